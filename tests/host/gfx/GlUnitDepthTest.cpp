// Which pre-transformed draws the GL device fogs by one factor worked out in
// the vertex stage. A wrong "at depth 1" fogs the pixels at the wrong depth,
// so the cases are the vertices that are almost 1, outside the range drawn,
// and the bytes that end before the last vertex does.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/gfx/gl/GlUnitDepth.h"

namespace {

struct Vertex {
    float x, y, z, rhw;
    uint32_t colour;
};

TEST(GlUnitDepthTest, EveryVertexDrawnMustHaveRhwOne)
{
    std::vector<Vertex> v(6, Vertex{10.0f, 20.0f, 0.0f, 1.0f, 0x7FFFFFFFu});
    v[5].rhw = 0.5f; // past the range of most cases
    const auto* bytes = reinterpret_cast<const uint8_t*>(v.data());
    const auto size = static_cast<uint32_t>(v.size() * sizeof(Vertex));
    struct Case {
        const char* what;
        float rhw1; // the second vertex's
        uint32_t size, stride, first, last;
        bool atOne;
    } cases[] = {
        {"all one", 1.0f, size, sizeof(Vertex), 0, 4, true},
        {"a vertex at 0.5 past the range", 1.0f, size, sizeof(Vertex), 1, 4, true},
        {"the range takes it in", 1.0f, size, sizeof(Vertex), 0, 5, false},
        {"one just under 1", 0.99999994f, size, sizeof(Vertex), 0, 4, false},
        {"one just over 1", 1.0000001f, size, sizeof(Vertex), 0, 4, false},
        {"depth 0 is no reciprocal", 0.0f, size, sizeof(Vertex), 0, 4, false},
        {"the bytes end inside the last vertex", 1.0f, 5 * sizeof(Vertex) - 5, sizeof(Vertex), 0, 4, false},
        {"a stride shorter than the position", 1.0f, size, 12, 0, 4, false},
        {"last before first", 1.0f, size, sizeof(Vertex), 3, 2, false},
    };
    for (const Case& c : cases) {
        v[1].rhw = c.rhw1;
        EXPECT_EQ(GlVertexRhwAllOne(bytes, c.size, c.stride, c.first, c.last), c.atOne) << c.what;
    }
    EXPECT_FALSE(GlVertexRhwAllOne(nullptr, size, sizeof(Vertex), 0, 4)) << "no data";
}

} // namespace
