// Host-only read-back for screenshots: the device's current render target
// (the back buffer unless a target is set) as ARGB pixels, rows top down.
#pragma once

#include <vector>

#include "host/gfx/D3D8.h"

bool GfxCaptureRenderTarget(IDirect3DDevice8* device, std::vector<uint32_t>* argb, uint32_t* width, uint32_t* height);
