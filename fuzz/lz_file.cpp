// An LZ packed file image: header check and expansion.
#include <cstddef>
#include <cstdint>

#include "engine/platform/LzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t* block = nullptr;
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    if (LzExpandImage(data, size, &block, &bytes, &length)) {
        volatile uint8_t sink = length ? bytes[length - 1] : 0;
        (void)sink;
        delete[] block;
    }
    return 0;
}
