// The presentation the device tests make their devices with: windowed,
// X8R8G8B8, one back buffer of the given size, and a 16-bit depth buffer
// unless told not to.
#pragma once

#include "host/gfx/D3D8Types.h"

inline D3DPRESENT_PARAMETERS TestPresentParams(uint32_t width, uint32_t height, bool depth = true)
{
    D3DPRESENT_PARAMETERS p;
    p.Windowed = 1;
    p.BackBufferWidth = width;
    p.BackBufferHeight = height;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    if (depth) {
        p.EnableAutoDepthStencil = 1;
        p.AutoDepthStencilFormat = D3DFMT_D16;
    }
    return p;
}
