// A flexible vertex format code decoded into its stride and the offset of
// each attribute, once per code.
#pragma once

#include <cstdint>

struct FvfLayout {
    uint32_t fvf = 0;
    uint32_t stride = 0;
    bool transformed = false;    // x, y, z, rhw in screen pixels
    uint32_t weights = 0;        // blend weights after the position (XYZB1..XYZB5)
    bool lastBetaUByte4 = false; // the last "weight" holds four matrix indices
    int32_t weightOffset = -1;
    int32_t normalOffset = -1;
    int32_t pointSizeOffset = -1;
    int32_t diffuseOffset = -1;
    int32_t specularOffset = -1;
    uint32_t texCount = 0;
    int32_t texOffset[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    uint32_t texSize[8] = {}; // floats per coordinate set
};

// Fills layout from the code; false for a code outside the formats the
// device draws (no position, unknown bits, a blend without XYZ).
bool FvfDecode(uint32_t fvf, FvfLayout* layout);

// The vertex size of a code, 0 when it does not decode.
uint32_t FvfVertexSize(uint32_t fvf);
