// The structure positions reader ("st_pos.dat", both forms) over arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "world/environment/StructurePosFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CStructurePosFile file;
    if (file.ReadFromMemory(data, size)) {
        // Volatile, so the reads of x and qw stay in the build and a count that overruns a kind's
        // records touches memory outside them.
        volatile float sum = 0.0f;
        for (int32_t kind = 0; kind < STRUCTURE_KIND_COUNT; ++kind) {
            const StructureRecord* records = nullptr;
            // Starts at zero, so a kind that GetKind leaves unset adds nothing.
            uint16_t count = 0;
            file.GetKind(kind, &records, &count);
            for (uint16_t i = 0; i < count; ++i) {
                sum = sum + records[i].x + records[i].qw;
            }
        }
    }
    return 0;
}
