/*
 * Makes a fixed-size texture with a helper that redirects drawing into it. Create must succeed
 * before BeginScene can, and each successful BeginScene needs its EndScene. Invalidating drops all
 * three objects, after which both scene calls fail until the next Create.
 */
#include "engine/render/RenderTexture.h"

#include "engine/render/RenderTarget.h"
#include "host/dx/D3DXRenderToSurface.h"

CRenderTexture::~CRenderTexture() { Release(); }

HRESULT CRenderTexture::Create(IDirect3DDevice8* device)
{
    Release();
    D3DSURFACE_DESC desc;
    HRESULT hr =
        CreateRenderTargetTexture(device, RENDER_TEXTURE_SIZE, RENDER_TEXTURE_SIZE, &m_Texture, &m_Surface, &desc);
    if (SUCCEEDED(hr)) {
        hr = D3DXCreateRenderToSurface(device, desc.Width, desc.Height, desc.Format, 1, D3DFMT_D16, &m_RenderToSurface);
    }
    if (FAILED(hr)) {
        Release(); // nothing half-made stays behind to hold up a reset
        return hr;
    }
    return 0;
}

HRESULT CRenderTexture::InvalidateDeviceObjects()
{
    SafeRelease(m_RenderToSurface);
    SafeRelease(m_Texture);
    SafeRelease(m_Surface);
    return 0;
}

void CRenderTexture::Release() { InvalidateDeviceObjects(); }

HRESULT CRenderTexture::BeginScene()
{
    // No depth surface is passed because the helper was created with a D16 one.
    return m_RenderToSurface ? m_RenderToSurface->BeginScene(m_Surface, nullptr) : E_FAIL;
}

HRESULT CRenderTexture::EndScene() { return m_RenderToSurface ? m_RenderToSurface->EndScene() : E_FAIL; }
