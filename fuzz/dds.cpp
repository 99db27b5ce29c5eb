// A DDS texture file: header checks, level layout, texture creation with
// mip levels made where the file lacks them.
#include <cstddef>
#include <cstdint>

#include "FuzzDevice.h"
#include "host/dx/D3DXTexture.h"

FUZZ_WITH_DEVICE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    IDirect3DTexture8* tex = nullptr;
    uint32_t mips = size > 0 ? data[size - 1] % 3 : 1; // 0 (full chain), 1 or 2
    if (SUCCEEDED(D3DXCreateTextureFromFileInMemoryEx(FuzzDevice(), data, size, D3DX_DEFAULT, D3DX_DEFAULT, mips, 0,
                                                      D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR,
                                                      D3DX_FILTER_LINEAR, 0, nullptr, nullptr, &tex))) {
        tex->Release();
    }
    return 0;
}
