/*
 * Recognises, from a draw's raw indices and vertices, a triangle strip that covers a regular
 * lattice on the screen. GlRowJoinedStrip derives the lattice's size from the indices alone;
 * GlScreenLattice takes that shape and tests the positions against it. Both write their result
 * only when they return true.
 */
#include "host/gfx/gl/GlScreenGrid.h"

#include <cmath>
#include <cstring>

bool GlRowJoinedStrip(const uint16_t* indices, uint32_t count, GlGridShape* shape)
{
    if (count < 4 || indices[1] != 0) return false;
    // The second index is the first column's upper vertex, 0, so the first, the vertex below it,
    // equals the number of columns.
    const uint32_t columns = indices[0];
    // (rows - 1) rows of cells of 2 × columns indices, and 2 joining ones
    // between two rows of cells.
    if (columns < 2 || (count + 2) % (2 * columns + 2) != 0) return false;
    // Three columns and 14 indices give 16 / 8 + 1 = 3 rows: 3 0 4 1 5 2, then 2 6 to join, then 6
    // 3 7 4 8 5.
    const uint32_t rows = (count + 2) / (2 * columns + 2) + 1;
    if (static_cast<uint64_t>(rows) * columns > 65536) return false;
    uint32_t n = 0;
    for (uint32_t r = 0; r + 1 < rows; ++r) {
        const uint32_t o = r * columns;
        if (r > 0 && indices[n++] != o + columns) return false;
        for (uint32_t k = 0; k < columns; ++k) {
            if (indices[n++] != o + columns + k || indices[n++] != o + k) return false;
        }
        if (r + 2 < rows && indices[n++] != o + columns - 1) return false;
    }
    shape->columns = columns;
    shape->rows = rows;
    return true;
}

bool GlScreenLattice(const uint8_t* vertices, uint32_t size, uint32_t stride, GlGridShape shape, GlLattice* lattice)
{
    const uint64_t count = static_cast<uint64_t>(shape.columns) * shape.rows;
    // Two columns and rows at least keep the divisors below above zero; the last vertex needs only
    // its 16 position bytes, not a whole stride.
    if (shape.columns < 2 || shape.rows < 2 || stride < 16 || (count - 1) * stride + 16 > size) return false;
    auto position = [&](uint32_t column, uint32_t row, float out[4]) {
        std::memcpy(out, vertices + (static_cast<size_t>(row) * shape.columns + column) * stride, 16);
    };
    float first[4], last[4];
    position(0, 0, first);
    position(shape.columns - 1, shape.rows - 1, last);
    GlLattice l;
    l.x0 = first[0];
    l.y0 = first[1];
    l.z = first[2];
    l.dx = (last[0] - first[0]) / static_cast<float>(shape.columns - 1);
    l.dy = (last[1] - first[1]) / static_cast<float>(shape.rows - 1);
    // Negated comparisons, so that a NaN spacing fails too.
    if (!(l.dx > 0.0f) || !(l.dy > 0.0f)) return false;
    constexpr float kSlack = 1.0f / 1024.0f;
    for (uint32_t r = 0; r < shape.rows; ++r) {
        float rowStart[4];
        position(0, r, rowStart);
        if (std::fabs(rowStart[1] - (l.y0 + static_cast<float>(r) * l.dy)) > kSlack) return false;
        for (uint32_t c = 0; c < shape.columns; ++c) {
            float p[4], top[4];
            position(c, r, p);
            position(c, 0, top);
            if (p[0] != top[0] || p[1] != rowStart[1] || p[2] != l.z || p[3] != 1.0f) return false;
            // One row is enough, as the others must repeat its x values exactly.
            if (r == 0 && std::fabs(p[0] - (l.x0 + static_cast<float>(c) * l.dx)) > kSlack) return false;
        }
    }
    *lattice = l;
    return true;
}
