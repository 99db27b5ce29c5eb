// A model pack (.mpk) as the model library reads it: an LZ packed file whose
// directory and members are checked, each member loaded as an .xop image.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzDevice.h"
#include "engine/platform/LzFile.h"
#include "engine/render/Model.h"
#include "engine/render/PackEntry.h"
#include "engine/render/TextureLibrary.h"

FUZZ_WITH_DEVICE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CTextureLibrary textures;
    uint8_t* block = nullptr;
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    if (!LzExpandImage(data, size, &block, &bytes, &length)) {
        return 0;
    }
    std::vector<PackMemberView> members;
    if (PackReadDirectory(bytes, length, members)) {
        for (const PackMemberView& m : members) {
            CModel model;
            model.LoadXopFromMemory(FuzzDevice(), m.bytes, m.entry.size, 0, D3DPOOL_MANAGED, &textures, 1);
            model.Release();
        }
    }
    textures.ReleaseAll();
    delete[] block;
    return 0;
}
