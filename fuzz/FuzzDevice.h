// The null device the fuzz targets create resources on, made once per
// process (from LLVMFuzzerInitialize, so that it is no input's allocation).
#pragma once

#include "host/gfx/D3D8.h"
#include "host/gfx/null/NullDevice.h"

struct FuzzGfx {
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
};

inline FuzzGfx& FuzzGfxObjects()
{
    static FuzzGfx gfx = [] {
        FuzzGfx g;
        GfxSelectBackend(GfxBackend::Null);
        g.d3d = Direct3DCreate8(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS params;
        params.Windowed = 1;
        params.BackBufferWidth = 64;
        params.BackBufferHeight = 64;
        params.BackBufferFormat = D3DFMT_X8R8G8B8;
        params.BackBufferCount = 1;
        if (g.d3d) {
            g.d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &g.device);
        }
        // The call log would only grow over millions of inputs.
        if (auto* null = dynamic_cast<NullDevice*>(g.device)) {
            null->SetLogLimit(0);
        }
        return g;
    }();
    return gfx;
}

inline IDirect3DDevice8* FuzzDevice() { return FuzzGfxObjects().device; }

#define FUZZ_WITH_DEVICE                                                                                               \
    extern "C" int LLVMFuzzerInitialize(int*, char***)                                                                 \
    {                                                                                                                  \
        FuzzDevice();                                                                                                  \
        return 0;                                                                                                      \
    }
