/*
 * Loads, restores and fades the shared picture that a menu-like scene draws into. A scene calls
 * Load for the textures and CreateTarget for the target and its quad, then steps a fade while
 * Render draws. After a device reset RestoreTarget has to come before RestoreView, because the
 * quad is made from the target.
 */
#include "frontend/screens/MenuCanvas.h"

#include <cstddef>

#include "engine/app/ScreenMetrics.h"
#include "engine/app/SharedResources.h"
#include "frontend/screens/MenuInput.h"

void CMenuCanvas::ReadScale(IDirect3DDevice8* device)
{
    const D3DVIEWPORT8 vp = ViewportOf(device);
    m_ScaleX = LayoutScaleX(vp.Width);
    m_ScaleY = LayoutScaleY(vp.Height);
}

void CMenuCanvas::Load(IDirect3DDevice8* device, CSharedResources& shared, std::span<const char* const> names,
                       std::span<IDirect3DTexture8*> sheets)
{
    CTextureLibrary& textures = shared.m_TextureLibrary;
    // The emblem's load leaves the texture library's folder at "data\shuhen\", so the look-ups
    // below run with that folder set.
    m_Emblem.Load(device, shared.m_ModelLibrary, textures);
    textures.SetPackName("bg01.tpk");
    m_Background = textures.GetTexture(device, "bg01.dds", 1);
    textures.SetPackName("pbm.tpk");
    // Stops at the shorter of the two spans, so a name without a slot is not loaded.
    for (size_t i = 0; i < names.size() && i < sheets.size(); ++i) {
        sheets[i] = textures.GetTexture(device, names[i], 1);
    }
    textures.SetPackName("");
}

HRESULT CMenuCanvas::CreateTarget(IDirect3DDevice8* device)
{
    if (FAILED(m_RenderTarget.Create(device, 1024, 512, 0))) {
        return E_FAIL;
    }
    if (FAILED(m_ScreenQuad.CreateForTarget(device, m_RenderTarget))) {
        return E_FAIL;
    }
    return 0;
}

HRESULT CMenuCanvas::RestoreTarget(IDirect3DDevice8* device, std::span<CSprite2D> sprites)
{
    HRESULT hr = m_RenderTarget.Restore(device);
    if (FAILED(hr)) {
        return hr;
    }
    // A sprite that fails does not stop the rest from being restored.
    HRESULT first = 0;
    for (CSprite2D& s : sprites) {
        MenuRestore(s, device, &first);
    }
    return first;
}

HRESULT CMenuCanvas::RestoreView(IDirect3DDevice8* device)
{
    HRESULT hr = m_ScreenQuad.CreateForTarget(device, m_RenderTarget);
    if (FAILED(hr)) {
        return hr;
    }
    ReadScale(device);
    return 0;
}

bool CMenuCanvas::FadeIn()
{
    m_Fader.FadeIn(6);
    if (!m_Fader.m_Done) {
        return false;
    }
    // Render goes on drawing the fader after the fade, so it is left at colour 0, which has no
    // alpha.
    m_Fader.SetColor(0);
    return true;
}

bool CMenuCanvas::FadeOut()
{
    m_Fader.FadeOut(8);
    return m_Fader.m_Done != 0;
}

void CMenuCanvas::SetRenderStates(IDirect3DDevice8* device)
{
    // Needed on each Render, since the emblem's Draw leaves the culling clockwise.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
}
