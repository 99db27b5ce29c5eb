// Textured 3D quads that turn towards the viewer. CBillboard holds the
// drawing operations and refreshes the two shared orientations from the
// view; CBillboardStrip keeps one quad per animation frame with the alpha
// falling from frame to frame; CBillboardQuad keeps one quad and one or more
// frame textures.
#pragma once

#include <cstdint>
#include <memory>

#include "host/dx/DxMath.h"
#include "host/gfx/D3D8.h"

class CTextureLibrary;

struct BillboardVertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
static_assert(sizeof(BillboardVertex) == 24);

constexpr uint32_t BILLBOARD_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1; // 0x142

// Turns a quad fully towards the viewer; the fourth row is each draw's position.
extern D3DXMATRIX g_BillboardFacing;
// Turns a quad about the vertical axis only; the fourth row likewise.
extern D3DXMATRIX g_BillboardUpright;

class CBillboard {
public:
    CBillboard() = default;
    CBillboard(const CBillboard&) = delete;
    CBillboard& operator=(const CBillboard&) = delete;

    virtual void SetSize(float width, float height);
    virtual ~CBillboard();
    // Loaders return 1, or 0 when a texture or the vertex buffer is missing.
    virtual int LoadTexture(IDirect3DDevice8* device, float width, float height, const char* name,
                            CTextureLibrary* library);
    // Frame i is the texture named by format with i ("spl%02d.dds") from the pack.
    virtual int LoadFrames(IDirect3DDevice8* device, const char* pack, const char* format, CTextureLibrary* library,
                           int32_t frameCount);
    // Both refresh the shared orientations from the view matrix.
    virtual void SetFacingMatrix(const D3DXMATRIX& view);
    virtual void SetUprightRotation(const D3DXMATRIX& view);
    virtual void SetStates(IDirect3DDevice8* device);
    virtual void DrawFacing(IDirect3DDevice8* device, float x, float y, float z, float size);
    virtual void DrawFacingFrame(IDirect3DDevice8* device, float x, float y, float z, float size, int32_t frame);
    virtual void DrawUpright(IDirect3DDevice8* device, float x, float y, float z, float size);
    virtual void DrawUprightFrame(IDirect3DDevice8* device, float x, float y, float z, float size, int32_t frame);
    virtual void SetTextureAndStream(IDirect3DDevice8* device);
    virtual void Release();

    int32_t FrameCount() const { return m_FrameCount; }

protected:
    // Sets the world matrix Scaling(size) x shared (with the position in its
    // fourth row) and draws one fan from firstVertex.
    void DrawWith(IDirect3DDevice8* device, D3DXMATRIX& shared, float x, float y, float z, float size,
                  uint32_t firstVertex);
    bool HasFrame(int32_t frame) const { return frame >= 0 && frame < m_FrameCount; }
    // Steps shared by the loaders: the frame textures from the pack. The
    // library's pack name is "" again afterwards, also on failure.
    int LoadFrameTextures(IDirect3DDevice8* device, const char* pack, const char* format, CTextureLibrary* library,
                          int32_t frameCount);
    int CreateBuffer(IDirect3DDevice8* device, const BillboardVertex* vertices, uint32_t count);

    std::unique_ptr<IDirect3DTexture8*[]> m_Textures;
    int32_t m_FrameCount = 0;
    IDirect3DVertexBuffer8* m_VertexBuffer = nullptr;
};

class CBillboardStrip : public CBillboard {
public:
    ~CBillboardStrip() override;
    int LoadFrames(IDirect3DDevice8* device, const char* pack, const char* format, CTextureLibrary* library,
                   int32_t frameCount) override;
    void SetStates(IDirect3DDevice8* device) override;
    // Draws the frame's own quad, with its own alpha.
    void DrawUprightFrame(IDirect3DDevice8* device, float x, float y, float z, float size, int32_t frame) override;
    void Release() override;

    // A centred quad for frame i, texture coordinates 0 to 1.
    void SetFrameQuad(int32_t frame, float width, float height, D3DCOLOR colour);
    // Every vertex keeps its alpha and takes the RGB; the buffer is refilled.
    void SetColour(D3DCOLOR rgb);

    const BillboardVertex* Vertices() const { return m_Vertices.get(); }

private:
    std::unique_ptr<BillboardVertex[]> m_Vertices;
};

class CBillboardQuad : public CBillboard {
public:
    ~CBillboardQuad() override;
    // A centred quad, texture coordinates 0.05 to 0.95, opaque white.
    void SetSize(float width, float height) override;
    int LoadTexture(IDirect3DDevice8* device, float width, float height, const char* name,
                    CTextureLibrary* library) override;
    int LoadFrames(IDirect3DDevice8* device, const char* pack, const char* format, CTextureLibrary* library,
                   int32_t frameCount) override;
    void SetStates(IDirect3DDevice8* device) override;
    void SetTextureAndStream(IDirect3DDevice8* device) override;

    const BillboardVertex* Vertices() const { return m_Vertices; }

private:
    BillboardVertex m_Vertices[4] = {};
};
