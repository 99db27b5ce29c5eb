/*
 * Builds a texture to render into, its level 0 surface, a D3DX render-to-surface helper and, on
 * request, a separate depth surface. Create starts by releasing what it held, and Restore is
 * Create with the remembered size and depth flag.
 */
#include "engine/render/RenderTarget.h"

#include "host/dx/D3DXRenderToSurface.h"
#include "host/dx/D3DXTexture.h"

HRESULT CreateRenderTargetTexture(IDirect3DDevice8* device, uint32_t width, uint32_t height,
                                  IDirect3DTexture8** texture, IDirect3DSurface8** surface, D3DSURFACE_DESC* desc)
{
    D3DDISPLAYMODE mode;
    HRESULT hr = device->GetDisplayMode(&mode);
    if (FAILED(hr)) {
        return hr;
    }
    hr = D3DXCreateTexture(device, width, height, 1, D3DUSAGE_RENDERTARGET, mode.Format, D3DPOOL_DEFAULT, texture);
    if (FAILED(hr)) {
        hr = D3DXCreateTexture(device, width, height, 1, 0, mode.Format, D3DPOOL_DEFAULT, texture);
        if (FAILED(hr)) {
            return hr;
        }
    }
    hr = (*texture)->GetSurfaceLevel(0, surface);
    if (FAILED(hr)) {
        // The texture is already handed out at this point, so a caller must release it even on
        // failure; CRenderTarget::Create does so through Release.
        return hr;
    }
    return (*surface)->GetDesc(desc);
}

CRenderTarget::~CRenderTarget() { Release(); }

HRESULT CRenderTarget::Create(IDirect3DDevice8* device, uint32_t width, uint32_t height, int32_t withDepth)
{
    Release();
    D3DSURFACE_DESC desc;
    HRESULT hr = CreateRenderTargetTexture(device, width, height, &m_Texture, &m_Surface, &desc);
    if (SUCCEEDED(hr)) {
        // D3DX may adjust a requested texture size, so the helper takes the size and format the
        // surface really has.
        hr = D3DXCreateRenderToSurface(device, desc.Width, desc.Height, desc.Format, withDepth ? 1 : 0,
                                       withDepth ? D3DFMT_D16 : D3DFMT_UNKNOWN, &m_RenderToSurface);
    }
    if (SUCCEEDED(hr) && withDepth) {
        hr = device->CreateDepthStencilSurface(width, height, D3DFMT_D16, D3DMULTISAMPLE_NONE, &m_DepthSurface);
    }
    // The size is kept even when creation fails, so that a later Restore
    // tries the same target again.
    m_Width = width;
    m_Height = height;
    m_WithDepth = withDepth;
    if (FAILED(hr)) {
        Release(); // nothing half-made stays behind to hold up a reset
        return hr;
    }
    return 0;
}

HRESULT CRenderTarget::Restore(IDirect3DDevice8* device) { return Create(device, m_Width, m_Height, m_WithDepth); }

// Leaves the size and depth flag alone, since Restore needs them afterwards. The surface is
// released as well as the texture because GetSurfaceLevel added a reference of its own.
HRESULT CRenderTarget::Release()
{
    SafeRelease(m_RenderToSurface);
    SafeRelease(m_Texture);
    SafeRelease(m_DepthSurface);
    SafeRelease(m_Surface);
    return 0;
}
