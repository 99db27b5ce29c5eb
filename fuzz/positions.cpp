// The positions-file reader over arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "engine/render/PosList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPosList list;
    if (list.LoadFromMemory(data, size)) {
        D3DXVECTOR3* points = nullptr;
        uint32_t count = 0;
        list.GetPoints(&points, &count);
        // Volatile, so all three coordinates of each point are really read and a count beyond the
        // points held is noticed. A refused file is not read.
        volatile float sum = 0.0f;
        for (uint32_t i = 0; i < count; ++i) {
            sum = sum + points[i].x + points[i].y + points[i].z;
        }
    }
    return 0;
}
