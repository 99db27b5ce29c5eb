/*
 * Keeps a scene's picture on screen by stretching the used corner of its render target over the
 * viewport. Creation bakes the viewport size and the texture reach into the vertices, so a change
 * of either needs a new Create, while recolouring only rewrites the colours in place. Ending a
 * target goes through the same Draw as a direct call. Without a buffer, recolouring and drawing do
 * nothing.
 */
#include "frontend/screens/ScreenQuad.h"

#include <cstring>

#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTargetScope.h"
#include "engine/render/Sprite2D.h"

namespace {

constexpr uint32_t kQuadBytes = 4 * sizeof(SpriteVertex);

} // namespace

HRESULT CScreenQuad::Create(IDirect3DDevice8* device, float u, float v, D3DCOLOR colour)
{
    Release();
    HRESULT hr = device->CreateVertexBuffer(kQuadBytes, D3DUSAGE_WRITEONLY, SPRITE_FVF, D3DPOOL_DEFAULT, &m_Buffer);
    // A call that succeeds but yields no buffer also counts as a failure and becomes E_FAIL.
    if (FAILED(hr) || !m_Buffer) {
        m_Buffer = nullptr;
        return FAILED(hr) ? hr : E_FAIL;
    }
    D3DVIEWPORT8 vp{};
    device->GetViewport(&vp);
    // Direct3D 8 puts pixel centres on whole numbers, so the half unit lines texels up with
    // pixels: a width of 640 runs from -0.5 to 639.5.
    const float w = static_cast<float>(vp.Width) - 0.5f;
    const float h = static_cast<float>(vp.Height) - 0.5f;
    const SpriteVertex quad[4] = {
        {-0.5f, -0.5f, 0, 1, colour, 0, 0},
        {w, -0.5f, 0, 1, colour, u, 0},
        {-0.5f, h, 0, 1, colour, 0, v},
        {w, h, 0, 1, colour, u, v},
    };
    uint8_t* data = nullptr;
    if (FAILED(m_Buffer->Lock(0, kQuadBytes, &data, 0)) || !data) {
        Release();
        return E_FAIL;
    }
    std::memcpy(data, quad, kQuadBytes);
    m_Buffer->Unlock();
    return 0;
}

HRESULT CScreenQuad::CreateForTarget(IDirect3DDevice8* device, const CRenderTarget& target, D3DCOLOR colour)
{
    // A 1024 by 512 texture gives 0.625 and 0.9375, the same values as the fallback.
    const float u = target.m_Width ? 640.0f / static_cast<float>(target.m_Width) : 0.625f;
    const float v = target.m_Height ? 480.0f / static_cast<float>(target.m_Height) : 0.9375f;
    return Create(device, u, v, colour);
}

void CScreenQuad::SetColour(D3DCOLOR colour)
{
    uint8_t* data = nullptr;
    // Lock flags of 0 keep the old contents, so positions and texture coordinates survive a write
    // of the colours alone.
    if (!m_Buffer || FAILED(m_Buffer->Lock(0, kQuadBytes, &data, 0)) || !data) {
        return;
    }
    auto* vertices = reinterpret_cast<SpriteVertex*>(data);
    for (int i = 0; i < 4; ++i) {
        vertices[i].colour = colour;
    }
    m_Buffer->Unlock();
}

void CScreenQuad::Draw(IDirect3DDevice8* device, IDirect3DTexture8* texture) const
{
    if (!m_Buffer) {
        return;
    }
    device->SetVertexShader(SPRITE_FVF);
    device->SetStreamSource(0, m_Buffer, sizeof(SpriteVertex));
    device->SetTexture(0, texture);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    device->SetTexture(0, nullptr);
}

void CScreenQuad::EndTarget(IDirect3DDevice8* device, CRenderTargetScope& target, IDirect3DTexture8* picture,
                            bool relight) const
{
    if (relight) {
        device->SetRenderState(D3DRS_LIGHTING, 1);
        device->SetRenderState(D3DRS_FOGENABLE, 1);
    }
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    // The target has to end before Draw, or the quad would be drawn into the texture it reads.
    target.End();
    if (relight) {
        device->SetRenderState(D3DRS_LIGHTING, 0);
        device->SetRenderState(D3DRS_FOGENABLE, 0);
    }
    Draw(device, picture);
}
