// Pre-transformed draws whose every vertex has a reciprocal w of exactly 1.
// Such a draw lies at depth 1 all over, so the depth its table fog reads is
// the same at every pixel: the vertex stage works the fog factor out once per
// vertex, with the same formula the pixel stage would use, and hands it on
// unchanged, in place of an exponential per pixel (the water's screen-wide
// grid is one such draw, fogged, at every size).
#pragma once

#include <cstdint>

// Whether the reciprocal w (the fourth float of each vertex) of vertices
// first to last of `stride` bytes in `size` bytes of `data` is exactly 1;
// false when a vertex is not wholly within the bytes.
bool GlVertexRhwAllOne(const uint8_t* data, uint32_t size, uint32_t stride, uint32_t first, uint32_t last);
