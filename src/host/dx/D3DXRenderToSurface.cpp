/*
 * Draws one scene at a time into a caller's surface and then puts the device back as it was.
 * BeginScene checks the surface, keeps the device's target, depth surface and viewport, and
 * switches to the new ones; EndScene reverses that, so the two calls must come in pairs. When the
 * surface is no render target, drawing goes to a staging texture, made at first need and reused,
 * and EndScene copies the result across. The kept pointers, m_Target and m_ThroughStaging carry
 * the state from one call to the other.
 */
#include "host/dx/D3DXRenderToSurface.h"

namespace {

class RenderToSurface final : public ID3DXRenderToSurface {
public:
    RenderToSurface(IDirect3DDevice8* device, uint32_t width, uint32_t height, D3DFORMAT format)
        : m_Device(device), m_Width(width), m_Height(height), m_Format(format)
    {
        m_Device->AddRef();
    }

    HRESULT CreateDepth(D3DFORMAT depthFormat)
    {
        return m_Device->CreateDepthStencilSurface(m_Width, m_Height, depthFormat, D3DMULTISAMPLE_NONE, &m_Depth);
    }

    HRESULT BeginScene(IDirect3DSurface8* surface, const D3DVIEWPORT8* viewport) override;
    HRESULT EndScene() override;

private:
    ~RenderToSurface() override
    {
        ReleaseKept();
        SafeRelease(m_Target);
        SafeRelease(m_Staging);
        SafeRelease(m_StagingTexture);
        SafeRelease(m_Depth);
        SafeRelease(m_Device);
    }

    void ReleaseKept()
    {
        SafeRelease(m_KeptTarget);
        SafeRelease(m_KeptDepth);
    }

    // Makes the staging texture and its level 0 surface once; later calls find m_Staging set and
    // return at once.
    HRESULT MakeStaging();

    IDirect3DDevice8* m_Device = nullptr;
    uint32_t m_Width;
    uint32_t m_Height;
    D3DFORMAT m_Format;
    IDirect3DSurface8* m_Depth = nullptr;
    // A render target of the object's own for surfaces that are none.
    IDirect3DTexture8* m_StagingTexture = nullptr;
    IDirect3DSurface8* m_Staging = nullptr;
    // During a scene: the surface drawn to, and what the device had before.
    IDirect3DSurface8* m_Target = nullptr;
    bool m_InScene = false;
    bool m_ThroughStaging = false;
    IDirect3DSurface8* m_KeptTarget = nullptr;
    IDirect3DSurface8* m_KeptDepth = nullptr;
    D3DVIEWPORT8 m_KeptViewport;
};

HRESULT RenderToSurface::MakeStaging()
{
    if (m_Staging) {
        return S_OK;
    }
    HRESULT hr = m_Device->CreateTexture(m_Width, m_Height, 1, D3DUSAGE_RENDERTARGET, m_Format, D3DPOOL_DEFAULT,
                                         &m_StagingTexture);
    if (FAILED(hr)) {
        return hr;
    }
    hr = m_StagingTexture->GetSurfaceLevel(0, &m_Staging);
    if (FAILED(hr)) {
        // Without this, a later retry would overwrite a texture pointer that still holds a
        // reference.
        SafeRelease(m_StagingTexture);
    }
    return hr;
}

HRESULT RenderToSurface::BeginScene(IDirect3DSurface8* surface, const D3DVIEWPORT8* viewport)
{
    if (m_InScene || !surface) {
        return D3DERR_INVALIDCALL;
    }
    D3DSURFACE_DESC desc;
    HRESULT hr = surface->GetDesc(&desc);
    if (FAILED(hr)) {
        return hr;
    }
    // The depth buffer and the staging surface are made for this size, and the closing copy needs
    // equal formats.
    if (desc.Width != m_Width || desc.Height != m_Height || desc.Format != m_Format) {
        return D3DERR_INVALIDCALL;
    }
    IDirect3DSurface8* drawTo = surface;
    m_ThroughStaging = !(desc.Usage & D3DUSAGE_RENDERTARGET);
    if (m_ThroughStaging) {
        hr = MakeStaging();
        if (FAILED(hr)) {
            return hr;
        }
        drawTo = m_Staging;
    }

    // The getters add references, which ReleaseKept gives back once the old target is set again.
    hr = m_Device->GetRenderTarget(&m_KeptTarget);
    if (FAILED(hr)) {
        return hr;
    }
    if (FAILED(m_Device->GetDepthStencilSurface(&m_KeptDepth))) {
        m_KeptDepth = nullptr; // the device draws without a depth buffer
    }
    m_Device->GetViewport(&m_KeptViewport);

    // m_Depth is null when no depth buffer was asked for. The viewport has to follow this call,
    // because setting a render target resets it to the full surface.
    hr = m_Device->SetRenderTarget(drawTo, m_Depth);
    if (SUCCEEDED(hr)) {
        D3DVIEWPORT8 whole;
        whole.X = 0;
        whole.Y = 0;
        whole.Width = m_Width;
        whole.Height = m_Height;
        whole.MinZ = 0.0f;
        whole.MaxZ = 1.0f;
        hr = m_Device->SetViewport(viewport ? viewport : &whole);
    }
    if (SUCCEEDED(hr)) {
        hr = m_Device->BeginScene();
    }
    // Undoes a partial switch; m_InScene is still false, so the caller may try again.
    if (FAILED(hr)) {
        m_Device->SetRenderTarget(m_KeptTarget, m_KeptDepth);
        m_Device->SetViewport(&m_KeptViewport);
        ReleaseKept();
        return hr;
    }
    // Held until EndScene, which may have to copy into it.
    surface->AddRef();
    m_Target = surface;
    m_InScene = true;
    return S_OK;
}

HRESULT RenderToSurface::EndScene()
{
    if (!m_InScene) {
        return D3DERR_INVALIDCALL;
    }
    m_InScene = false;
    HRESULT hr = m_Device->EndScene();
    HRESULT back = m_Device->SetRenderTarget(m_KeptTarget, m_KeptDepth);
    m_Device->SetViewport(&m_KeptViewport);
    ReleaseKept();
    // The copy waits until the scene is over and the staging surface is no longer the target. Null
    // rectangles with a count of 0 mean the whole surface.
    if (SUCCEEDED(hr) && m_ThroughStaging) {
        hr = m_Device->CopyRects(m_Staging, nullptr, 0, m_Target, nullptr);
    }
    SafeRelease(m_Target);
    // A failed scene or copy is reported ahead of a failed return to the old target.
    return FAILED(hr) ? hr : back;
}

} // namespace

HRESULT D3DXCreateRenderToSurface(IDirect3DDevice8* device, uint32_t width, uint32_t height, D3DFORMAT format,
                                  int32_t depthStencil, D3DFORMAT depthStencilFormat,
                                  ID3DXRenderToSurface** renderToSurface)
{
    if (!renderToSurface) {
        return D3DERR_INVALIDCALL;
    }
    *renderToSurface = nullptr;
    if (!device || width == 0 || height == 0) {
        return D3DERR_INVALIDCALL;
    }
    RenderToSurface* object = new RenderToSurface(device, width, height, format);
    if (depthStencil) {
        HRESULT hr = object->CreateDepth(depthStencilFormat);
        if (FAILED(hr)) {
            object->Release();
            return hr;
        }
    }
    *renderToSurface = object;
    return S_OK;
}
