// A list of 3D points read from a plain positions file: a 32-bit point count
// N, then N points of three floats (all little-endian). The bait-fish
// schools read one per lake spot.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/dx/DxMath.h"

class CPosList {
public:
    CPosList() = default;
    ~CPosList();
    CPosList(const CPosList&) = delete;
    CPosList& operator=(const CPosList&) = delete;

    // Reads the file. Returns 1, or 0 with an empty list when the file is
    // missing or holds fewer points than it announces.
    int Load(const char* fileName);
    // The same over the bytes of a file already in memory.
    int LoadFromMemory(const uint8_t* bytes, size_t size);
    // The points stay owned by the list.
    void GetPoints(D3DXVECTOR3** points, uint32_t* count) const;
    void Free();

private:
    D3DXVECTOR3* m_Points = nullptr;
    uint32_t m_Count = 0;
};
