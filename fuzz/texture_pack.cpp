// A texture pack (.tpk) as the texture library reads it: an LZ packed file
// whose directory and members are checked, each member made a texture.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzDevice.h"
#include "engine/platform/LzFile.h"
#include "engine/render/PackEntry.h"
#include "host/dx/D3DXTexture.h"

FUZZ_WITH_DEVICE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t* block = nullptr;
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    if (!LzExpandImage(data, size, &block, &bytes, &length)) {
        return 0;
    }
    std::vector<PackMemberView> members;
    if (PackReadDirectory(bytes, length, members)) {
        for (const PackMemberView& m : members) {
            IDirect3DTexture8* tex = nullptr;
            if (SUCCEEDED(D3DXCreateTextureFromFileInMemoryEx(
                    FuzzDevice(), m.bytes, m.entry.size, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
                    D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR, 0, nullptr, nullptr, &tex))) {
                tex->Release();
            }
        }
    }
    delete[] block;
    return 0;
}
