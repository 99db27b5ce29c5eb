// The device states every scene starts from, set again after each device
// reset: the perspective projection over the viewport, one white directional
// light, lighting and the depth test on, no culling, linear filtering on the
// first two texture stages, the alpha test at 8, the texture modulated by the
// diffuse colour, alpha blending's factors, exponential fog in white and the
// vertex shader's two constant rows.
#pragma once

#include "host/gfx/D3D8.h"

void SetDefaultDeviceStates(IDirect3DDevice8* device, const D3DVIEWPORT8& viewport);
