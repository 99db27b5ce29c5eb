// A pre-transformed grid over the screen drawn as one indexed triangle
// strip: the rows of a regular lattice of vertices joined by repeating the
// last index of a row and the first of the next. Its thousands of thin
// triangles cost a software rasteriser far more than the pixels they
// cover; the device draws such a grid as one quad over its outline whose
// fragments rebuild the values the strip's triangles would have
// interpolated from the vertices' values, uploaded as a small texture.
#pragma once

#include <cstdint>

struct GlGridShape {
    uint32_t columns = 0, rows = 0; // vertices across and down
    bool operator==(const GlGridShape&) const = default;
};

// Where the lattice lies on the screen: its first vertex, the spacing of
// its columns and rows in pixels, and the depth of every vertex.
struct GlLattice {
    float x0 = 0, y0 = 0, dx = 0, dy = 0, z = 0;
};

// Whether `count` indices are the row-joined strip of a lattice of at
// least 2 × 2 vertices numbered row by row: each row of cells gives the
// lower vertex of a column, then the upper, from the first column to the
// last, so that every triangle turns the same way (clockwise when the
// rows run down the screen); the shape it covers.
bool GlRowJoinedStrip(const uint16_t* indices, uint32_t count, GlGridShape* shape);

// Whether the pre-transformed positions of the shape's vertices, `stride`
// bytes apart in `size` bytes, form a regular lattice on the screen: every
// column at one x and every row at one y, equally spaced to within a
// thousandth of a pixel, rows running down and columns to the right, one
// depth and a reciprocal w of 1 throughout.
bool GlScreenLattice(const uint8_t* vertices, uint32_t size, uint32_t stride, GlGridShape shape, GlLattice* lattice);
