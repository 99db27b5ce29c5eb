// The OpenGL backend's Direct3D object.
#pragma once

#include "host/gfx/GfxDirect3D.h"

class GlDirect3D : public GfxDirect3D {
public:
    explicit GlDirect3D(std::vector<GfxAdapterDesc> adapters);

protected:
    GfxDevice* MakeDevice(const GfxAdapterDesc& adapter, uint32_t ordinal, HostWindow* focusWindow) override;
};

// One adapter like the null backend's default, with the desktop size of the
// first display (1280 by 1024 when there is none); null on failure.
IDirect3D8* GlCreateDirect3D();
