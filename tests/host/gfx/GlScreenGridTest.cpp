// Which draws the GL device takes for a screen grid it may draw as one quad.
// A strip taken wrongly is drawn as another picture, so the cases are one
// index or one vertex out of place, strips turned the other way, and
// lattices whose spacing or depth varies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/gfx/gl/GlScreenGrid.h"

namespace {

// Builds the strip that should be accepted: each row of cells goes out as lower vertex then upper
// vertex, column by column. 4 by 3 gives 4 0 5 1 6 2 7 3, the join 3 8, then 8 4 9 5 10 6 11 7, 18
// indices in all.
std::vector<uint16_t> RowJoined(uint32_t columns, uint32_t rows)
{
    std::vector<uint16_t> s;
    for (uint32_t r = 0; r + 1 < rows; ++r) {
        const uint32_t o = r * columns;
        // Two extra indices join the rows, this one and the one pushed after the inner loop. They
        // make triangles with no area, and being an even number they let every row start with the
        // same winding.
        if (r > 0) s.push_back(static_cast<uint16_t>(o + columns));
        for (uint32_t k = 0; k < columns; ++k) {
            s.push_back(static_cast<uint16_t>(o + columns + k));
            s.push_back(static_cast<uint16_t>(o + k));
        }
        if (r + 2 < rows) s.push_back(static_cast<uint16_t>(o + columns - 1));
    }
    return s;
}

TEST(GlScreenGridTest, OnlyTheRowJoinedStripIsAGrid)
{
    struct Case {
        const char* what;
        uint32_t columns, rows;
        size_t at;    // the index changed (npos: none)
        uint16_t to;  // its new value
        int32_t trim; // indices dropped from the end
        bool grid;
    } cases[] = {
        {"32 by 128", 32, 128, std::string::npos, 0, 0, true},
        {"2 by 2", 2, 2, std::string::npos, 0, 0, true},
        {"3 by 5", 3, 5, std::string::npos, 0, 0, true},
        {"a cell's upper vertex moved", 32, 128, 7, 4, 0, false},
        {"a row's last index not repeated", 4, 3, 8, 12, 0, false},
        {"the next row's first index not repeated", 4, 3, 9, 0, 0, false},
        {"the last row's last index", 32, 128, 8379, 30, 0, false},
        {"a row short at the end", 4, 3, std::string::npos, 0, 2, false},
        {"upper vertex first: turned the other way", 4, 3, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> s = RowJoined(c.columns, c.rows);
        // Positions count in the strip as built: 32 by 128 has 127 * 64 + 126 * 2 = 8380 indices,
        // so 8379 is the last, and in 4 by 3 the join sits at 8 and 9.
        if (c.at != std::string::npos) s[c.at] = c.to;
        s.resize(s.size() - static_cast<size_t>(c.trim));
        GlGridShape shape;
        ASSERT_EQ(GlRowJoinedStrip(s.data(), static_cast<uint32_t>(s.size()), &shape), c.grid) << c.what;
        if (c.grid) {
            EXPECT_EQ(shape.columns, c.columns) << c.what;
            EXPECT_EQ(shape.rows, c.rows) << c.what;
        }
    }
    // The first index RowJoined writes equals the column count, so a strip starting at 1 claims a
    // single column, which has no cells.
    const uint16_t one[] = {1, 0, 1};
    GlGridShape shape;
    EXPECT_FALSE(GlRowJoinedStrip(one, 3, &shape)) << "one column";
}

// 28 bytes without padding; its size is the stride given to GlScreenLattice, with the position at
// the front.
struct Vertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};

TEST(GlScreenGridTest, TheVerticesMustFormARegularLattice)
{
    constexpr uint32_t kColumns = 32, kRows = 128;
    enum Change { NONE, X_OFF, Y_OFF, SKEW, DEPTH, RHW, ROWS_UP, SHORT };
    struct Case {
        const char* what;
        Change change;
        bool lattice;
    } cases[] = {
        {"the water's lattice", NONE, true},
        {"one vertex a hundredth of a pixel aside", X_OFF, false},
        {"one vertex a hundredth of a pixel lower", Y_OFF, false},
        {"every row a little further right", SKEW, false},
        {"one vertex nearer", DEPTH, false},
        {"one reciprocal w not 1", RHW, false},
        {"rows running up the screen", ROWS_UP, false},
        {"the bytes end inside the last position", SHORT, false},
    };
    for (const Case& c : cases) {
        std::vector<Vertex> v;
        for (uint32_t r = 0; r < kRows; ++r) {
            for (uint32_t i = 0; i < kColumns; ++i) {
                // As the water places them: i * width * (1 / 31), r * height * (1 / 127).
                float x = static_cast<float>(i) * 1280.0f * 0.032258064f;
                float y = static_cast<float>(r) * 1024.0f * 0.007874016f;
                // Spacing within each row stays even here; only comparing one row with another
                // shows the shift, 1.27 pixels by row 127.
                if (c.change == SKEW) x += 0.01f * static_cast<float>(r);
                if (c.change == ROWS_UP) y = 1024.0f - y;
                v.push_back({x, y, 0.25f, 1.0f, 0x80FFFFFFu, 0.0f, 0.0f});
            }
        }
        // Vertex 1287, in row 40 and column 7: well inside the lattice, so a check of the corners
        // or of the first row and column alone would miss the change.
        Vertex& some = v[40 * kColumns + 7];
        if (c.change == X_OFF) some.x += 0.01f;
        if (c.change == Y_OFF) some.y += 0.01f;
        if (c.change == DEPTH) some.z = 0.2f;
        if (c.change == RHW) some.rhw = 0.5f;
        auto size = static_cast<uint32_t>(v.size() * sizeof(Vertex));
        // Leaves 8 bytes of the last vertex, its x and y without z and rhw.
        if (c.change == SHORT) size -= sizeof(Vertex) - 8;
        GlLattice l;
        ASSERT_EQ(GlScreenLattice(reinterpret_cast<const uint8_t*>(v.data()), size, sizeof(Vertex),
                                  GlGridShape{kColumns, kRows}, &l),
                  c.lattice)
            << c.what;
        if (!c.lattice) continue;
        EXPECT_FLOAT_EQ(l.x0, 0.0f);
        EXPECT_FLOAT_EQ(l.y0, 0.0f);
        // The steps come from rounded reciprocals, hence a tolerance instead of float equality.
        EXPECT_NEAR(l.dx, 1280.0f / 31.0f, 1e-3f);
        EXPECT_NEAR(l.dy, 1024.0f / 127.0f, 1e-3f);
        EXPECT_FLOAT_EQ(l.z, 0.25f);
    }
}

} // namespace
