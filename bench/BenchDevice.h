// The null device the benchmarks draw on: a 64 by 64 windowed back buffer,
// hardware vertex processing. device stays null when it cannot be made.
#pragma once

#include "host/gfx/D3D8.h"

struct BenchDevice {
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    BenchDevice()
    {
        GfxSelectBackend(GfxBackend::Null);
        d3d = Direct3DCreate8(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS p{};
        p.Windowed = 1;
        p.BackBufferWidth = 64;
        p.BackBufferHeight = 64;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        if (d3d) {
            d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device);
        }
    }
    ~BenchDevice()
    {
        SafeRelease(device);
        SafeRelease(d3d);
    }
    BenchDevice(const BenchDevice&) = delete;
    BenchDevice& operator=(const BenchDevice&) = delete;
};
