// "cam_pos.dat" of a lake spot: the opening fly-through's two tracks of
// points, little-endian: u16 eye point count E, u16 target point count T,
// then E and T points of three floats. An empty file is valid and holds two
// empty tracks; a file whose counts promise more points than it holds is
// refused, and bytes after the points are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "host/dx/DxMath.h"

class CCamPosFile {
public:
    // Reads folder + "cam_pos.dat"; 1, or 0 when it is missing or short.
    int Read(const char* folder);
    // The same over the bytes of a file in memory.
    int ReadFromMemory(const uint8_t* bytes, size_t size);
    // Track 0 is the eye, 1 the target; the points stay owned by the file.
    // Any other index leaves the outputs untouched.
    void GetTrack(int32_t index, const D3DXVECTOR3** points, uint16_t* count) const;
    void Free();

private:
    std::unique_ptr<D3DXVECTOR3[]> m_Tracks[2];
    uint16_t m_Counts[2] = {0, 0};
};
