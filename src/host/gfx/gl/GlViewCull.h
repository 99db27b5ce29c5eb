// Draws that lie wholly outside the view. The software rasteriser shades
// every vertex of a draw before it clips the triangles away, and an outing
// gives a third of its triangles in meshes off the screen: the device skips
// a draw whose box of positions lies beyond one side of the clip volume as
// GL sees it, where no triangle of it can reach a pixel. Only the sides the
// picture cannot be changed through are used (the four edges and the near
// plane, each with a margin for rounding), and only for draws whose
// positions the device knows: untransformed vertices moved by one world
// matrix, no vertex shader, no blending of matrices.
#pragma once

#include <cstdint>

#include "host/gfx/D3D8Types.h"

// The corners of an axis-aligned box of positions.
struct GlBox {
    float min[3] = {0, 0, 0};
    float max[3] = {0, 0, 0};
};

// The box of the positions (three floats at the start of each vertex) of
// vertices first to last of `stride` bytes in `size` bytes of `data`; false
// when a vertex is not wholly within the bytes or a coordinate is not finite.
bool GlVertexBounds(const uint8_t* data, uint32_t size, uint32_t stride, uint32_t first, uint32_t last, GlBox* box);

// Whether the box, through world x view x projection and the half-pixel
// shift of a viewport `viewportWidth` by `viewportHeight`, lies beyond the
// left, right, top or bottom edge or before the near plane, all its corners
// on the outer side with a margin.
bool GlBoxOutsideView(const GlBox& box, const D3DMATRIX& world, const D3DMATRIX& view, const D3DMATRIX& projection,
                      float viewportWidth, float viewportHeight);
