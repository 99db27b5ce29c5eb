/*
 * Scans a range of vertices held as raw bytes and stops at the first whose reciprocal w differs
 * from 1.
 */
#include "host/gfx/gl/GlUnitDepth.h"

#include <cstring>

namespace {

constexpr uint32_t kRhwOffset = 12; // x, y, z, then the reciprocal w
constexpr uint32_t kPositionBytes = 16;

} // namespace

bool GlVertexRhwAllOne(const uint8_t* data, uint32_t size, uint32_t stride, uint32_t first, uint32_t last)
{
    // The end is worked out in 64 bits, so a large last times stride cannot wrap round.
    if (!data || stride < kPositionBytes || last < first ||
        static_cast<uint64_t>(last) * stride + kPositionBytes > size) {
        return false;
    }
    for (uint32_t v = first; v <= last; ++v) {
        float rhw;
        std::memcpy(&rhw, data + static_cast<size_t>(v) * stride + kRhwOffset, sizeof rhw);
        if (rhw != 1.0f) {
            return false;
        }
    }
    return true;
}
