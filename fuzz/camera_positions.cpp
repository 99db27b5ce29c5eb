// The fly-through positions reader ("cam_pos.dat") over arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "world/environment/CamPosFile.h"

// Walks both tracks of a file the reader accepts; one it refuses ends the run at once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CCamPosFile file;
    if (file.ReadFromMemory(data, size)) {
        // Volatile, so the reads stay in the build and a count larger than its points shows up as
        // a bad read.
        volatile float sum = 0.0f;
        for (int32_t track = 0; track < 2; ++track) {
            const D3DXVECTOR3* points = nullptr;
            uint16_t count = 0;
            file.GetTrack(track, &points, &count);
            for (uint16_t i = 0; i < count; ++i) {
                sum = sum + points[i].x + points[i].z;
            }
        }
    }
    return 0;
}
