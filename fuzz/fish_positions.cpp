// The fish positions reader over arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "world/fish/FishPosFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A fresh reader for each input, so no groups carry over from the one before.
    CFishPosFile file;
    if (file.ReadFromMemory(data, size)) {
        // The volatile total keeps the reads below from being optimised away; a group whose count
        // overruns its records then fails here.
        volatile float sum = 0.0f;
        for (uint32_t g = 0; g < file.GroupCount(); ++g) {
            const FishPosRecord* records = nullptr;
            uint32_t count = 0;
            file.GetGroup(g, &records, &count);
            for (uint32_t i = 0; i < count; ++i) {
                sum = sum + records[i].x + records[i].yaw;
            }
        }
    }
    return 0;
}
