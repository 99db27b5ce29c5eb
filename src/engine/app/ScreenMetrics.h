// The device viewport as of the last device reset and the two scale factors
// by which layouts in the 640 by 480 frame are scaled. The game application
// sets them after every reset.
#pragma once

#include <cstdint>

#include "host/gfx/D3D8Types.h"

class IDirect3DDevice8;

// The 640 by 480 layout frame as a viewport.
constexpr D3DVIEWPORT8 kLayoutViewport = {0, 0, 640, 480, 0.0f, 1.0f};

extern D3DVIEWPORT8 g_ScreenViewport; // 0, 0, 640, 480, 0, 1 until the first restore
extern float g_ScreenScaleX;          // LayoutScaleX of the viewport width
extern float g_ScreenScaleY;          // LayoutScaleY of the viewport height

// The scale from the 640 by 480 layout frame to a viewport width or height,
// the one formula of the 2D scale: code that lays out for the viewport it
// reads itself (a render target's, the device's at load) scales by these.
inline float LayoutScaleX(uint32_t width) { return static_cast<float>(width) * 0.0015625f; }
inline float LayoutScaleY(uint32_t height) { return static_cast<float>(height) * 0.0020833334f; }

// The device's viewport; the layout frame where there is no device.
D3DVIEWPORT8 ViewportOf(IDirect3DDevice8* device);
