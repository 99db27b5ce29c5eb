/*
 * Turns a flexible vertex format code into byte offsets by walking the attributes in their memory
 * order (position, blend weights, normal, point size, diffuse, specular, texture coordinates) and
 * adding each size to a running offset, which ends as the stride. FvfDecode builds the result in a
 * local and writes it out only on success, so a failed call leaves the caller's layout as it was.
 * FvfVertexSize runs the same decode and keeps the stride.
 */
#include "host/gfx/FvfLayout.h"

#include "host/gfx/D3D8Types.h"

bool FvfDecode(uint32_t fvf, FvfLayout* out)
{
    constexpr uint32_t kKnownBits = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_PSIZE | D3DFVF_DIFFUSE |
                                    D3DFVF_SPECULAR | D3DFVF_TEXCOUNT_MASK | D3DFVF_LASTBETA_UBYTE4 | 0xFFFF0000u;
    if ((fvf & ~kKnownBits) != 0) {
        return false;
    }
    FvfLayout l;
    l.fvf = fvf;
    uint32_t pos = fvf & D3DFVF_POSITION_MASK;
    uint32_t offset = 0;
    switch (pos) {
    case D3DFVF_XYZ:
        offset = 12;
        break;
    case D3DFVF_XYZRHW:
        l.transformed = true;
        offset = 16;
        break;
    case D3DFVF_XYZB1:
    case D3DFVF_XYZB2:
    case D3DFVF_XYZB3:
    case D3DFVF_XYZB4:
    case D3DFVF_XYZB5:
        // The XYZB codes go up in steps of 2 from XYZRHW (4): XYZB3 is 10, so (10 - 4) / 2 gives 3
        // weights and the next attribute starts at 12 + 12 = 24.
        l.weights = (pos - D3DFVF_XYZRHW) / 2;
        l.weightOffset = 12;
        offset = 12 + 4 * l.weights;
        break;
    default:
        return false;
    }
    if ((fvf & D3DFVF_LASTBETA_UBYTE4) != 0) {
        if (l.weights == 0) {
            return false;
        }
        l.lastBetaUByte4 = true;
    }
    if (fvf & D3DFVF_NORMAL) {
        if (l.transformed) {
            return false;
        }
        l.normalOffset = static_cast<int32_t>(offset);
        offset += 12;
    }
    if (fvf & D3DFVF_PSIZE) {
        l.pointSizeOffset = static_cast<int32_t>(offset);
        offset += 4;
    }
    if (fvf & D3DFVF_DIFFUSE) {
        l.diffuseOffset = static_cast<int32_t>(offset);
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR) {
        l.specularOffset = static_cast<int32_t>(offset);
        offset += 4;
    }
    l.texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (l.texCount > 8) {
        return false;
    }
    for (uint32_t i = 0; i < 8; ++i) {
        uint32_t sizeCode = (fvf >> (16 + 2 * i)) & 3;
        if (i >= l.texCount) {
            if (sizeCode != 0) {
                return false;
            }
            continue;
        }
        // Size code 0 stands for two floats, so a format that leaves these bits clear gets u, v
        // pairs.
        static const uint32_t kFloats[4] = {2, 3, 4, 1};
        l.texSize[i] = kFloats[sizeCode];
        l.texOffset[i] = static_cast<int32_t>(offset);
        offset += 4 * l.texSize[i];
    }
    l.stride = offset;
    *out = l;
    return true;
}

uint32_t FvfVertexSize(uint32_t fvf)
{
    FvfLayout l;
    return FvfDecode(fvf, &l) ? l.stride : 0;
}
