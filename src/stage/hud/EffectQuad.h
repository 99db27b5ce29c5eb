// The outing's banners: a textured quad in front of the HUD's own camera
// that flies toward or away from it, swings or flips, and fades. The HUD
// owns one of each kind, creates them and steps and draws them every frame;
// the stage starts them and reads their active and done flags.
//
//   CSpinInEffect        the start of the day: flips in, four turns slowing to rest
//   CRiseEffect          a strike: comes forward from the distance with growing echoes
//   CSpinGrowFastEffect  a lost fish: rocks about the view axis while it flies away
//   CGrowEffect          time up: flies out and stays
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Transform.h"
#include "engine/ui/HudCells.h"
#include "host/gfx/D3D8.h"

// The banner vertex: a position in the banner's frame, a colour and a
// texture coordinate.
struct EffectVertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
static_assert(sizeof(EffectVertex) == 24);

constexpr uint32_t EFFECT_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

class CEffectQuad {
public:
    CEffectQuad() = default;
    virtual ~CEffectQuad();
    CEffectQuad(const CEffectQuad&) = delete;
    CEffectQuad& operator=(const CEffectQuad&) = delete;

    // The banner's cell of the sheet the HUD binds.
    virtual void SetCell() {}
    // The quad 14.8 by 2.4 about the origin, white, with the class's cell,
    // in a vertex buffer; inactive. Returns 1; a buffer that cannot be made
    // stays null and is never locked or drawn.
    virtual int Create(IDirect3DDevice8* device);
    virtual void Init();
    virtual void Start() {}
    virtual void Update() {}
    // While active: the quad with the banner's world matrix. The texture,
    // the view, the projection and the blending are the HUD's.
    virtual void Render(IDirect3DDevice8* device);
    // Default-pool buffers are made again and refilled; the others survive.
    virtual HRESULT Restore(IDirect3DDevice8* device);
    virtual HRESULT Invalidate();
    virtual void Release();

    int32_t IsActive() const { return m_Active; }
    int32_t IsDone() const { return m_Done; }
    const EffectVertex* Vertices() const { return m_Vertices.get(); }

    CTransform m_Transform;
    int32_t m_Active = 0;
    int32_t m_Done = 0;

protected:
    std::unique_ptr<EffectVertex[]> m_Vertices; // four, once created
    IDirect3DVertexBuffer8* m_VertexBuffer = nullptr;

    void SetQuadCell(HudCellId cell);
    void SetColour(D3DCOLOR argb);
    // Makes a buffer for four vertices: managed, or dynamic in the default pool.
    static IDirect3DVertexBuffer8* MakeBuffer(IDirect3DDevice8* device, bool dynamic);
    static void Fill(IDirect3DVertexBuffer8* buffer, const EffectVertex* vertices, bool dynamic);
    void DrawBuffer(IDirect3DDevice8* device, IDirect3DVertexBuffer8* buffer);
    // Builds the vertices and the buffer; the subclasses choose the pool.
    int CreateQuad(IDirect3DDevice8* device, bool dynamic);

    bool m_Dynamic = false;
};

// The lost-fish banner.
class CSpinGrowFastEffect : public CEffectQuad {
public:
    void SetCell() override;
    int Create(IDirect3DDevice8* device) override;
    void Init() override {}
    void Start() override;
    void Update() override;

    int32_t m_Counter = 0;
    int32_t m_SwingIndex = 0;
};

// The strike banner.
class CRiseEffect : public CEffectQuad {
public:
    ~CRiseEffect() override;
    void SetCell() override;
    int Create(IDirect3DDevice8* device) override;
    void Init() override {}
    void Start() override;
    void Update() override;
    void Render(IDirect3DDevice8* device) override;
    HRESULT Restore(IDirect3DDevice8* device) override;
    HRESULT Invalidate() override;
    void Release() override;

    // The scale of each echo over the one before it.
    float EchoScale() const;

    EffectVertex m_EchoVertices[4] = {};
    int32_t m_Counter = 0;

private:
    IDirect3DVertexBuffer8* m_EchoBuffer = nullptr;
};

// The start-of-day banner.
class CSpinInEffect : public CEffectQuad {
public:
    void SetCell() override;
    void Init() override;
    void Start() override;
    void Update() override;
    void Render(IDirect3DDevice8* device) override;

    int32_t m_Counter = 0;
    int32_t m_FlipStep = 0;
    CTransform m_Flip;
};

// The time-up banner.
class CGrowEffect : public CEffectQuad {
public:
    void SetCell() override;
    void Init() override;
    void Start() override;
    void Update() override;

    int32_t m_Counter = 0;
};
