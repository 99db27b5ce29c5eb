// A light record exactly as the device takes it, with a directional default.
// Owners call Init and hand the record to SetLight and LightEnable.
#pragma once

#include "host/gfx/D3D8Types.h"

class CLight : public D3DLIGHT8 {
public:
    // Every field 0, then a white directional light from (-1, -1, -1)
    // (not normalised) with ambient 0.6 and range 1000.
    void Init();
    void SetDiffuse(float r, float g, float b, float a);
    void SetAmbient(float r, float g, float b, float a);
    void SetPosition(float x, float y, float z);
    void SetDirection(float x, float y, float z);
};

static_assert(sizeof(CLight) == sizeof(D3DLIGHT8));
