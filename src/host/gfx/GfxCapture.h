// Host-only read-back for screenshots, as ARGB pixels, rows top down: the
// device's current render target (the back buffer unless a target is set),
// or the picture a present put into the window.
#pragma once

#include <vector>

#include "host/gfx/D3D8.h"

bool GfxCaptureRenderTarget(IDirect3DDevice8* device, std::vector<uint32_t>* argb, uint32_t* width, uint32_t* height);

// Waits until the device has drawn everything it was given (for timing the
// GL backend, whose rasteriser runs behind the calls); nothing on the null
// backend.
void GfxFinishDrawing(IDirect3DDevice8* device);

// Asks the device to keep the window's picture of its next present: the back
// buffer as scaled into the window, with the cursor on top. False for a
// device that presents into no window (the null backend).
bool GfxRequestPresentedCapture(IDirect3DDevice8* device);
// The picture kept; false when no present has kept one since the request.
bool GfxCapturePresented(IDirect3DDevice8* device, std::vector<uint32_t>* argb, uint32_t* width, uint32_t* height);
