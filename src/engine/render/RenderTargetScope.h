// Drawing into a render target for a while: keeps the device's own target
// and depth surface, sets the given ones, and puts the kept ones back at End
// (or when the scope goes).
#pragma once

#include "host/gfx/D3D8.h"

class CRenderTargetScope {
public:
    CRenderTargetScope(IDirect3DDevice8* device, IDirect3DSurface8* surface, IDirect3DSurface8* depth)
        : m_Device(device)
    {
        device->GetRenderTarget(&m_KeptTarget);
        device->GetDepthStencilSurface(&m_KeptDepth);
        device->SetRenderTarget(surface, depth);
    }
    ~CRenderTargetScope() { End(); }
    CRenderTargetScope(const CRenderTargetScope&) = delete;
    CRenderTargetScope& operator=(const CRenderTargetScope&) = delete;

    void End()
    {
        if (m_Device) {
            m_Device->SetRenderTarget(m_KeptTarget, m_KeptDepth);
            SafeRelease(m_KeptTarget);
            SafeRelease(m_KeptDepth);
            m_Device = nullptr;
        }
    }

private:
    IDirect3DDevice8* m_Device;
    IDirect3DSurface8* m_KeptTarget = nullptr;
    IDirect3DSurface8* m_KeptDepth = nullptr;
};
