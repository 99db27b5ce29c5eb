// The null backend's Direct3D object: the adapters of the null config,
// devices that record instead of drawing, and the config's faults.
#pragma once

#include "host/gfx/GfxDirect3D.h"

class NullDirect3D : public GfxDirect3D {
public:
    NullDirect3D();

protected:
    HRESULT Enter(const char* name) override;
    GfxDevice* MakeDevice(const GfxAdapterDesc& adapter, uint32_t ordinal, HostWindow* focusWindow) override;
};
