/*
 * Builds ten textured stripes once in a vertex buffer and keeps the two shadows as plain vertices
 * in the object. Create must come before Render, which draws the stripes from the buffer and the
 * shadows straight from memory.
 */
#include "frontend/screens/MenuStripes.h"

#include <cstring>

#include "engine/ui/MenuCells.h"

namespace {

constexpr int kStripes = 10;
constexpr uint32_t kStripeBytes = kStripes * 4 * sizeof(SpriteVertex); // 1120

} // namespace

HRESULT CMenuStripes::Create(IDirect3DDevice8* device)
{
    // Lets Create be called again without leaking the earlier buffer.
    Release();
    HRESULT hr = device->CreateVertexBuffer(kStripeBytes, D3DUSAGE_WRITEONLY, SPRITE_FVF, D3DPOOL_MANAGED, &m_Stripes);
    if (FAILED(hr)) {
        m_Stripes = nullptr;
        return hr;
    }
    const MenuCellUV uv = CellUV(MenuCellOf(CELL_STRIPE));
    SpriteVertex v[kStripes * 4];
    for (int i = 0; i < kStripes; ++i) {
        // The half-pixel offset lines texels up with pixels in Direct3D 8. Stripe 9 runs from
        // 373.5 to 403.5, so the column ends where the bottom shadow starts, at 404.
        float top = 103.5f + 30.0f * static_cast<float>(i);
        v[4 * i + 0] = {239.5f, top, 0, 1, 0xFFFFFFFFu, uv.u0, uv.v0};
        v[4 * i + 1] = {591.5f, top, 0, 1, 0xFFFFFFFFu, uv.u1, uv.v0};
        v[4 * i + 2] = {239.5f, top + 30.0f, 0, 1, 0xFFFFFFFFu, uv.u0, uv.v1};
        v[4 * i + 3] = {591.5f, top + 30.0f, 0, 1, 0xFFFFFFFFu, uv.u1, uv.v1};
    }
    uint8_t* data = nullptr;
    if (SUCCEEDED(m_Stripes->Lock(0, kStripeBytes, &data, 0)) && data) {
        std::memcpy(data, v, kStripeBytes);
        m_Stripes->Unlock();
    }
    // Both shadows share the slanted edge from (592, 404) to (600, 412) with equal colours there,
    // so the corner shows no seam.
    m_RightShadow[0] = {592, 112, 0, 1, 0x7F000000u};
    m_RightShadow[1] = {600, 112, 0, 1, 0x5F000000u};
    m_RightShadow[2] = {592, 404, 0, 1, 0x3F000000u};
    m_RightShadow[3] = {600, 412, 0, 1, 0x1F000000u};
    m_BottomShadow[0] = {248, 404, 0, 1, 0x7F000000u};
    m_BottomShadow[1] = {592, 404, 0, 1, 0x3F000000u};
    m_BottomShadow[2] = {248, 412, 0, 1, 0x5F000000u};
    m_BottomShadow[3] = {600, 412, 0, 1, 0x1F000000u};
    return 0;
}

void CMenuStripes::Render(IDirect3DDevice8* device, IDirect3DTexture8* pb00)
{
    if (m_Stripes) {
        device->SetTexture(0, pb00);
        device->SetVertexShader(SPRITE_FVF);
        device->SetStreamSource(0, m_Stripes, sizeof(SpriteVertex));
        for (uint32_t i = 0; i < kStripes; ++i) {
            // Each stripe is its own strip of two triangles, starting at vertex 4 * i.
            device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4 * i, 2);
        }
    }
    // Leaves no texture bound, so whatever is drawn next must bind its own.
    device->SetTexture(0, nullptr);
    device->SetVertexShader(SHADOW_FVF);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_RightShadow, sizeof(ShadowVertex));
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_BottomShadow, sizeof(ShadowVertex));
}

void CMenuStripes::Release() { SafeRelease(m_Stripes); }
