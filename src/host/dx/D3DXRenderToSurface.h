// Render-to-surface objects in the shape of D3DX 8: an object made for one
// surface size and format, with a depth buffer of its own when asked for,
// that points the device at a surface for one scene and back again. Built
// over the device's SetRenderTarget, so it works on every backend.
#pragma once

#include <cstdint>

#include "host/gfx/D3D8.h"

class ID3DXRenderToSurface : public GfxObject {
public:
    // Keeps the device's render target, depth surface and viewport, sets the
    // surface (whose size and format must be the object's) with the object's
    // depth buffer and the viewport (the whole surface when null), and
    // begins a scene. A surface that is no render target is drawn through
    // one of the object's own and copied into it by EndScene.
    virtual HRESULT BeginScene(IDirect3DSurface8* surface, const D3DVIEWPORT8* viewport) = 0;
    // Ends the scene and gives the device back what BeginScene kept.
    virtual HRESULT EndScene() = 0;
};

// The depth buffer, when asked for, is a depth-stencil surface of the given
// size and depth format, created here.
HRESULT D3DXCreateRenderToSurface(IDirect3DDevice8* device, uint32_t width, uint32_t height, D3DFORMAT format,
                                  int32_t depthStencil, D3DFORMAT depthStencilFormat,
                                  ID3DXRenderToSurface** renderToSurface);
