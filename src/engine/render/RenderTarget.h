// A texture of any size that a scene renders into, with a 16-bit depth
// surface when asked for. The menu screens and the ending use 1024 by 512
// with depth; the load, save and name-entry scenes 640 by 480 without.
// The texture lives in the default pool: Release it before a device reset
// and Restore it after.
#pragma once

#include <cstdint>

#include "host/gfx/D3D8.h"

class ID3DXRenderToSurface;

class CRenderTarget {
public:
    CRenderTarget() = default;
    ~CRenderTarget();
    CRenderTarget(const CRenderTarget&) = delete;
    CRenderTarget& operator=(const CRenderTarget&) = delete;

    // Returns 0, or the failing call's code.
    HRESULT Create(IDirect3DDevice8* device, uint32_t width, uint32_t height, int32_t withDepth);
    // Creates it again from the size and depth flag kept by Create.
    HRESULT Restore(IDirect3DDevice8* device);
    // Releases every object; returns 0.
    HRESULT Release();

    ID3DXRenderToSurface* m_RenderToSurface = nullptr;
    IDirect3DTexture8* m_Texture = nullptr;
    IDirect3DSurface8* m_DepthSurface = nullptr;
    IDirect3DSurface8* m_Surface = nullptr;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    int32_t m_WithDepth = 0;
};

// The texture both render-target kinds draw into: one level, default pool,
// in the display mode's format; a plain texture when the device refuses a
// render target of that format. Hands out the texture and its level 0.
HRESULT CreateRenderTargetTexture(IDirect3DDevice8* device, uint32_t width, uint32_t height,
                                  IDirect3DTexture8** texture, IDirect3DSurface8** surface, D3DSURFACE_DESC* desc);
