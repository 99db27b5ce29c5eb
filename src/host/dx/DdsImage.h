// DDS texture files: the header read and checked, the levels located in the
// file's bytes. Formats: A8R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5,
// A4R4G4B4 and DXT1 to DXT5, each with an optional mip chain.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/gfx/D3D8Types.h"

constexpr uint32_t DDS_MAX_DIMENSION = 16384;
constexpr uint32_t DDS_MAX_LEVELS = 15;
constexpr size_t DDS_HEADER_BYTES = 128; // magic and the 124-byte surface description

struct DdsLevel {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t rowBytes = 0; // one row of texels, or of 4x4 blocks
    uint32_t rows = 0;     // texel rows, or block rows
    const uint8_t* bits = nullptr;
    size_t size = 0;
};

struct DdsImage {
    uint32_t width = 0;
    uint32_t height = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    uint32_t levelCount = 0;
    DdsLevel levels[DDS_MAX_LEVELS];
};

bool DdsIsCompressed(D3DFORMAT format);

// The number of levels of a full mip chain down to 1 by 1.
uint32_t DdsFullMipCount(uint32_t width, uint32_t height);

// The layout of one level of a texture in the format.
DdsLevel DdsLevelLayout(D3DFORMAT format, uint32_t width, uint32_t height);

// Reads the header and locates every level inside the bytes (which must
// outlive the image). False for a wrong magic or header, an unknown format,
// zero or oversized dimensions, or levels that run past the bytes.
bool DdsParse(const uint8_t* bytes, size_t size, DdsImage* image);
