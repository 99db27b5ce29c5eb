// The 256 by 256 texture the stage renders the water reflection into. Its
// render-to-surface object carries its own 16-bit depth buffer. Created
// again after every device reset; invalidated before one.
#pragma once

#include "host/gfx/D3D8.h"

class ID3DXRenderToSurface;

constexpr uint32_t RENDER_TEXTURE_SIZE = 256;

class CRenderTexture {
public:
    CRenderTexture() = default;
    ~CRenderTexture();
    CRenderTexture(const CRenderTexture&) = delete;
    CRenderTexture& operator=(const CRenderTexture&) = delete;

    // Returns 0, or the failing call's code.
    HRESULT Create(IDirect3DDevice8* device);
    // Releases the three objects; returns 0.
    HRESULT InvalidateDeviceObjects();
    void Release();

    // What is drawn from BeginScene to EndScene goes into the texture, the
    // device's own target and depth kept aside meanwhile. The render-to-
    // surface object's code, or E_FAIL while the texture is not made.
    HRESULT BeginScene();
    HRESULT EndScene();

    // Made, and not released since.
    bool IsMade() const { return m_RenderToSurface != nullptr; }
    // The texture to draw with (null while not made).
    IDirect3DTexture8* Texture() { return m_Texture; }
    const IDirect3DTexture8* Texture() const { return m_Texture; }

private:
    ID3DXRenderToSurface* m_RenderToSurface = nullptr;
    IDirect3DTexture8* m_Texture = nullptr;
    IDirect3DSurface8* m_Surface = nullptr;
};
