// Which draws the GL device may skip as wholly outside the view. A wrong
// "outside" loses triangles from the picture, so the cases are the boxes
// that touch the view, cross it or lie just past an edge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "host/dx/DxMath.h"
#include "host/gfx/gl/GlViewCull.h"

namespace {

GlBox Box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    GlBox b;
    b.min[0] = x0;
    b.min[1] = y0;
    b.min[2] = z0;
    b.max[0] = x1;
    b.max[1] = y1;
    b.max[2] = z1;
    return b;
}

TEST(GlViewCullTest, BoxesOutsideOneSideOnly)
{
    // The camera at the origin looking along +z, a quarter turn of view
    // both ways: at depth 10 the edges stand at x and y = +-10.
    D3DXMATRIX view, projection, identity, moved;
    const D3DXVECTOR3 eye(0, 0, 0), at(0, 0, 1), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 1.5707964f, 1.0f, 1.0f, 100.0f);
    D3DXMatrixIdentity(&identity);
    D3DXMatrixTranslation(&moved, -100.0f, 0.0f, 10.0f);
    struct Case {
        const char* what;
        GlBox box;
        const D3DXMATRIX* world;
        bool outside;
    } cases[] = {
        {"in front", Box(-1, -1, 9, 1, 1, 11), &identity, false},
        {"left of the view", Box(-30, -1, 9, -20, 1, 11), &identity, true},
        {"right of the view", Box(20, -1, 9, 30, 1, 11), &identity, true},
        {"above the view", Box(-1, 20, 9, 1, 30, 11), &identity, true},
        {"below the view", Box(-1, -30, 9, 1, -20, 11), &identity, true},
        {"behind the camera across its axis", Box(-5, -5, -9, 5, 5, -2), &identity, true},
        {"across the near plane", Box(-1, -1, -5, 1, 1, 5), &identity, false},
        {"across the left edge", Box(-12, -1, 9, -8, 1, 11), &identity, false},
        {"corners past opposite edges, the faces between them in view", Box(-30, -1, 9, 30, 1, 11), &identity, false},
        {"past the right edge by less than the margin", Box(10.001f, -1, 10, 11, 1, 10), &identity, false},
        {"past the right edge by a pixel", Box(10.2f, -1, 10, 11, 1, 10), &identity, true},
        {"beyond the far plane (left to GL)", Box(-1, -1, 200, 1, 1, 300), &identity, false},
        {"moved out by the world matrix", Box(-1, -1, -1, 1, 1, 1), &moved, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GlBoxOutsideView(c.box, *c.world, view, projection, 640.0f, 640.0f), c.outside) << c.what;
    }
    EXPECT_FALSE(GlBoxOutsideView(Box(20, -1, 9, 30, 1, 11), identity, view, projection, 0.0f, 640.0f))
        << "no viewport";
}

TEST(GlViewCullTest, BoundsOfAVertexRange)
{
    // Vertices of 20 bytes: a position and two more floats that are not one.
    const float vertices[4][5] = {{9, 9, 9, 100, 100}, {-1, 2, 3, 500, -500}, {4, -5, 6, 0, 0}, {9, 9, 9, 0, 0}};
    std::vector<uint8_t> bytes(sizeof vertices);
    std::memcpy(bytes.data(), vertices, sizeof vertices);
    GlBox box;
    ASSERT_TRUE(GlVertexBounds(bytes.data(), static_cast<uint32_t>(bytes.size()), 20, 1, 2, &box));
    EXPECT_EQ(box.min[0], -1.0f);
    EXPECT_EQ(box.min[1], -5.0f);
    EXPECT_EQ(box.min[2], 3.0f);
    EXPECT_EQ(box.max[0], 4.0f);
    EXPECT_EQ(box.max[1], 2.0f);
    EXPECT_EQ(box.max[2], 6.0f);
    // The last vertex needs only its position within the bytes.
    EXPECT_TRUE(GlVertexBounds(bytes.data(), 3 * 20 + 12, 20, 0, 3, &box));
    EXPECT_FALSE(GlVertexBounds(bytes.data(), 3 * 20 + 11, 20, 0, 3, &box)) << "a position cut short";
    EXPECT_FALSE(GlVertexBounds(bytes.data(), static_cast<uint32_t>(bytes.size()), 20, 2, 1, &box)) << "no vertex";
    EXPECT_FALSE(GlVertexBounds(bytes.data(), static_cast<uint32_t>(bytes.size()), 8, 0, 1, &box))
        << "a stride shorter than a position";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(bytes.data() + 2 * 20 + 4, &nan, sizeof nan);
    EXPECT_FALSE(GlVertexBounds(bytes.data(), static_cast<uint32_t>(bytes.size()), 20, 1, 2, &box))
        << "a position that is not a number";
}

} // namespace
