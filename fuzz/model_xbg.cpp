// An own-format model image (.xbg): every count, offset and size checked
// against the bytes, buffers and textures made, the model drawn and released.
#include <cstddef>
#include <cstdint>

#include "FuzzDevice.h"
#include "engine/render/Model.h"
#include "engine/render/TextureLibrary.h"

FUZZ_WITH_DEVICE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CTextureLibrary textures; // texture names resolve to nothing here
    IDirect3DDevice8* device = FuzzDevice();
    CModel model;
    if (model.LoadXbgFromMemory(device, data, size, 0, D3DPOOL_MANAGED, &textures, 1)) {
        device->BeginScene();
        model.Draw(device);
        device->EndScene();
    }
    model.Release();
    textures.ReleaseAll();
    return 0;
}
