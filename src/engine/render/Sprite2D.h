// A textured screen rectangle: four pre-transformed vertices laid out in the
// 640 by 480 layout frame, optionally scaled to the real viewport. The owner
// sets texture and render states; the sprite keeps a copy of its vertices so
// that it can be refitted and uploaded again after a device reset.
#pragma once

#include <cstdint>
#include <memory>

#include "host/gfx/D3D8.h"

// The pre-transformed vertex of all 2D drawing (sprites, the fader, the font).
struct SpriteVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};
static_assert(sizeof(SpriteVertex) == 28);

constexpr uint32_t SPRITE_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1; // 0x144

class CSprite2D {
public:
    CSprite2D() = default;
    virtual ~CSprite2D();
    CSprite2D(const CSprite2D&) = delete;
    CSprite2D& operator=(const CSprite2D&) = delete;

    // Builds the sprite width by height at (0, 0), opaque white. Returns 1;
    // without a vertex buffer Upload and Draw do nothing until a restore.
    virtual int Create(IDirect3DDevice8* device, float width, float height, float ua, float va, float ub, float vb);
    // Places the corners directly; the kept position and size stay.
    virtual void SetCorners(float left, float top, float right, float bottom);
    virtual void SetPosition(float x, float y, float z, int fit);
    virtual void SetColour(D3DCOLOR argb);
    // ua greater than ub mirrors the picture.
    virtual void SetUV(float ua, float va, float ub, float vb);
    // Zooms about an anchor given as a fraction of the sprite (0 left/top,
    // 0.5 centre, 1 right/bottom); the kept position and size stay.
    virtual void SetScale(float kx, float ky, float ax, float ay, int fit);
    virtual void Update();
    virtual HRESULT RestoreDeviceObjects(IDirect3DDevice8* device, int refit);
    virtual HRESULT InvalidateDeviceObjects();
    // The kept position and size scaled from the layout frame to the viewport.
    virtual void FitToScreen();
    virtual void Upload();
    virtual void Draw(IDirect3DDevice8* device);
    virtual void Release();

    const SpriteVertex* Vertices() const { return m_Vertices.get(); }

protected:
    std::unique_ptr<SpriteVertex[]> m_Vertices;
    IDirect3DVertexBuffer8* m_VertexBuffer = nullptr;
    float m_X = 0; // kept top-left, already shifted by -0.5
    float m_Y = 0;
    float m_Z = 0;
    float m_Width = 0;
    float m_Height = 0;

private:
    void SetRect(float left, float top, float right, float bottom);
    HRESULT CreateBuffer(IDirect3DDevice8* device);
};
