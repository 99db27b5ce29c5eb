// The synthetic adapters that the Direct3D object reports: identity,
// desktop mode, display modes, capabilities and depth formats.
#pragma once

#include <string>
#include <vector>

#include "host/gfx/D3D8Types.h"

struct GfxAdapterDesc {
    std::string driver = "tarnwick";
    std::string description = "TARNWICK OpenGL adapter";
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    D3DDISPLAYMODE desktop;
    std::vector<D3DDISPLAYMODE> modes;
    bool halDevice = true;
    uint32_t caps2 = D3DCAPS2_CANRENDERWINDOWED;
    uint32_t devCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
    uint32_t primitiveMiscCaps = D3DPMISCCAPS_COLORWRITEENABLE;
    uint32_t vertexShaderVersion = D3DVS_VERSION(1, 1);
    std::vector<D3DFORMAT> depthFormats = {D3DFMT_D16};
};

// The window sizes the game offers, largest first.
constexpr uint32_t kGfxWindowSizes[9][2] = {{1280, 1024}, {1280, 960}, {1280, 768}, {1280, 720}, {1152, 864},
                                            {1024, 768},  {848, 480},  {800, 600},  {640, 480}};

// One HAL adapter with hardware T&L, vertex shaders 1.1 and windowed
// rendering; a 32-bit desktop of the given size; modes at the window sizes
// and the desktop size, each in R5G6B5 and X8R8G8B8.
GfxAdapterDesc GfxDefaultAdapter(uint32_t desktopWidth, uint32_t desktopHeight);

// The capabilities record of an adapter.
D3DCAPS8 GfxAdapterCaps(const GfxAdapterDesc& adapter, uint32_t ordinal);
