// The device viewport as of the last device reset and the two scale factors
// by which layouts in the 640 by 480 frame are scaled. The game application
// sets them after every reset.
#pragma once

#include "host/gfx/D3D8Types.h"

extern D3DVIEWPORT8 g_ScreenViewport; // 0, 0, 640, 480, 0, 1 until the first restore
extern float g_ScreenScaleX;          // viewport width * 0.0015625
extern float g_ScreenScaleY;          // viewport height * 0.0020833334
