// The fishing line: its length and strain rules, the straight and the
// simulated line for slack, taut and over-long ends and a line of length 0,
// its colour and its draw.
#include <gtest/gtest.h>

#include <cmath>

#include "host/gfx/null/NullGfxConfig.h"
#include "support/NullDeviceScope.h"
#include "world/tackle/FishingLine.h"

namespace {

// Guards against the NaN or infinity that dividing by a zero length would leave in a point.
bool Finite(const D3DXVECTOR3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Compares without tolerance, for points that must be copies of an end rather than results close
// to it. A NaN in either point makes it false.
bool Same(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

} // namespace

TEST(FishingLineTest, LengthAndStrainRules)
{
    struct Case {
        const char* what;
        float length, strain;
        // A plain function pointer is enough because the lambdas capture nothing; each applies a
        // single operation to the line it is given.
        void (*op)(CFishingLine&);
        float wantLength, wantStrain;
    };
    // Stretching only lengthens: ends 2 apart leave 5 alone, ends 7 apart raise it to 7. SetEnds
    // takes the given length as it is, even 1.5 for ends 7 apart. AddStrain adds first and then
    // takes off 0.01, so 1 + 2 gives 2.99, and 0.005 stops at 0 instead of going negative.
    const Case cases[] = {
        {"reel in past the end stops at 0", 3, 0, [](CFishingLine& l) { l.ReelIn(5); }, 0, 0},
        {"reel in part", 3, 0, [](CFishingLine& l) { l.ReelIn(1); }, 2, 0},
        {"stretch keeps a longer line", 5, 0,
         [](CFishingLine& l) {
             l.SetEndsAndStretch({0, 0, 0}, {0, 0, 2});
         },
         5, 0},
        {"stretch grows to the ends", 5, 0,
         [](CFishingLine& l) {
             l.SetEndsAndStretch({0, 0, 0}, {0, 0, 7});
         },
         7, 0},
        {"set ends sets a shorter line", 5, 0,
         [](CFishingLine& l) {
             l.SetEnds({0, 0, 0}, {0, 0, 7}, 1.5f);
         },
         1.5f, 0},
        {"strain decays by 0.01", 0, 0.5f, [](CFishingLine& l) { l.AddStrain(0); }, 0, 0.49f},
        {"strain stops at 0", 0, 0.005f, [](CFishingLine& l) { l.AddStrain(0); }, 0, 0},
        {"strain adds", 0, 1, [](CFishingLine& l) { l.AddStrain(2); }, 0, 2.99f},
    };
    for (const Case& c : cases) {
        // These rules work on the fields alone, so the line needs no device and Create is not
        // called.
        CFishingLine line;
        line.m_LineLength = c.length;
        line.m_Strain = c.strain;
        c.op(line);
        EXPECT_FLOAT_EQ(line.m_LineLength, c.wantLength) << c.what;
        EXPECT_FLOAT_EQ(line.m_Strain, c.wantStrain) << c.what;
    }
}

TEST(FishingLineTest, ColourOfEachLineType)
{
    // Types 1 to 4 have colours of their own; 0 and values outside the range, here 5 and -1, share
    // the grey. The top byte is the alpha, 0x57 or 87 of 255, so every line is about one third
    // opaque.
    const struct {
        int32_t type;
        D3DCOLOR colour;
    } cases[] = {{0, 0x577F7F7F}, {1, 0x57852D89}, {2, 0x574AC858}, {3, 0x57267EC2},
                 {4, 0x57C52C63}, {5, 0x577F7F7F}, {-1, 0x577F7F7F}};
    for (const auto& c : cases) {
        CFishingLine line;
        line.m_LineType = c.type;
        EXPECT_EQ(line.VertexColour(), c.colour) << "type " << c.type;
    }
}

TEST(FishingLineTest, StraightLine)
{
    NullDeviceScope gfx;
    CFishingLine line;
    ASSERT_EQ(line.Create(gfx.Device()), 0);
    // The 64 points have 63 gaps between them, so ends 6.3 apart put neighbours 0.1 apart and
    // point i at z 0.1 times i.
    line.SetEnds({0, 1, 0}, {0, 1, 6.3f}, 6.3f);
    EXPECT_EQ(line.Straighten(), D3D_OK);
    for (int i = 0; i < LINE_POINT_COUNT; ++i) {
        EXPECT_NEAR(line.m_Points[i].x, 0, 1e-6f);
        EXPECT_NEAR(line.m_Points[i].y, 1, 1e-6f);
        EXPECT_NEAR(line.m_Points[i].z, 0.1f * static_cast<float>(i), 1e-5f) << i;
    }

    // The lure at the rod tip: every point on the tip, none undefined.
    line.SetEnds({2, 1, 3}, {2, 1, 3}, 0);
    // With both ends in one place there is no direction to lay the points along, so the zero
    // distance must not be divided by.
    EXPECT_EQ(line.Straighten(), D3D_OK);
    for (const D3DXVECTOR3& p : line.m_Points) {
        EXPECT_TRUE(Same(p, D3DXVECTOR3(2, 1, 3)));
    }
}

// Slack, taut and over-long lines after some ticks of the simulation: the
// ends pinned exactly, every point defined, the sag by the slack.
TEST(FishingLineTest, SimulatedLineSagsByItsSlack)
{
    NullDeviceScope gfx;
    // A link's rest length is the line's length over 66, while 63 links span the ends. The taut
    // case therefore takes 6 * 66 / 63, whose links at rest add up to exactly 6; the slack one has
    // 9 / 66 * 63, about 8.6, to hang over the same 6.
    const struct {
        const char* what;
        float length;
        float minSag, maxSag; // the middle point's drop below the ends
    } cases[] = {
        {"slack", 9.0f, 1.0f, 4.0f},
        {"taut", 6.0f * 66.0f / 63.0f, 0.0f, 0.6f},
        {"over the limit", 3.0f, -0.01f, 0.05f},
        {"length 0 at the tip", 0.0f, -0.01f, 0.05f},
    };
    for (const auto& c : cases) {
        CFishingLine line;
        ASSERT_EQ(line.Create(gfx.Device()), 0);
        // Only the case of length 0 puts the lure on the rod tip; the others keep the ends 6 apart
        // at the same height, so the sag can be measured from y 2.
        D3DXVECTOR3 rod(0, 2, 0), lure(0, 2, c.length == 0.0f ? 0.0f : 6.0f);
        line.SetEnds(rod, lure, c.length);
        // The simulation moves the points from where they are, so it is given a straight line to
        // start from.
        line.Straighten();
        for (int tick = 0; tick < 200; ++tick) {
            EXPECT_EQ(line.Simulate(), D3D_OK);
        }
        EXPECT_TRUE(Same(line.m_Points[0], rod)) << c.what;
        EXPECT_TRUE(Same(line.m_Points[LINE_POINT_COUNT - 1], lure)) << c.what;
        for (const D3DXVECTOR3& p : line.m_Points) {
            ASSERT_TRUE(Finite(p)) << c.what;
        }
        // Point 32 is next to the middle of 0 to 63, where a line with level ends hangs lowest.
        float sag = 2.0f - line.m_Points[32].y;
        EXPECT_GE(sag, c.minSag) << c.what;
        EXPECT_LE(sag, c.maxSag) << c.what;
    }
}

TEST(FishingLineTest, PointsSinkFasterInTheAirThanInTheWater)
{
    NullDeviceScope gfx;
    for (float height : {0.0f, 1.0f}) {
        CFishingLine line;
        ASSERT_EQ(line.Create(gfx.Device()), 0);
        // A taut line whose links are at their rest length.
        line.SetEnds({0, height, 0}, {0, height, 6.3f}, 6.3f * 66.0f / 63.0f);
        line.Straighten();
        // One tick only: with the links at rest length there is next to nothing for them to
        // correct, so the drop is the sinking itself.
        line.Simulate();
        float drop = height - line.m_Points[32].y;
        // Height 0 counts as water. There point 32 sinks by 32 / 64 * 0.001 = 0.0005, a tenth of
        // the 0.005 it falls in the air; the tolerance is far below both.
        float want = height > 0 ? 0.005f : (64.0f - 32.0f) / 64.0f * 0.001f;
        EXPECT_NEAR(drop, want, 2e-5f) << "at height " << height;
    }
}

TEST(FishingLineTest, DrawsOneLineStripFromTheBuffer)
{
    NullDeviceScope gfx;
    CFishingLine line;
    // The type is chosen before the vertices are written, because the colour is stored in each
    // vertex.
    line.m_LineType = 2;
    ASSERT_EQ(line.Create(gfx.Device()), 0);
    line.SetEnds({0, 1, 0}, {0, 1, 6.3f}, 6.3f);
    line.Straighten();
    gfx.Null()->ClearCalls();
    EXPECT_EQ(line.Draw(gfx.Device()), D3D_OK);
    auto draws = gfx.Null()->Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->name, "DrawPrimitive");
    EXPECT_EQ(draws[0]->args[0], static_cast<uint32_t>(D3DPT_LINESTRIP));
    // A strip of 64 points has 63 segments, and the draw call counts segments. The stride of 16 is
    // three floats and a four-byte colour.
    EXPECT_EQ(draws[0]->args[2], 63u);
    EXPECT_EQ(draws[0]->stride, 16u);
    // Direct3D 8 takes a vertex format code in the place of a vertex shader handle, so the format
    // shows up in this field.
    EXPECT_EQ(draws[0]->vertexShader, LINE_FVF);
    auto vertices = NullDeviceScope::VerticesOf<LineVertex>(*draws[0]);
    ASSERT_EQ(vertices.size(), 64u);
    EXPECT_EQ(vertices[0].colour, 0x574AC858u);
    EXPECT_NEAR(vertices[63].z, 6.3f, 1e-5f);
}

TEST(FishingLineTest, DeviceFailuresAndReset)
{
    NullDeviceScope gfx;
    {
        CFishingLine line;
        // Makes the next call of that name fail once; later calls work again, as the two
        // Straighten results below show.
        NullGfxFailCall("CreateVertexBuffer", 1, E_OUTOFMEMORY);
        EXPECT_EQ(line.Create(gfx.Device()), E_OUTOFMEMORY);
        // A failed Create leaves neither the buffer nor the copy behind, and Draw then answers
        // with a failure code. The inner scope also destroys the line in this state.
        EXPECT_EQ(line.VertexBuffer(), nullptr);
        EXPECT_EQ(line.VertexCopy(), nullptr);
        EXPECT_LT(line.Draw(gfx.Device()), 0);
    }
    CFishingLine line;
    ASSERT_EQ(line.Create(gfx.Device()), 0);
    NullGfxFailCall("IDirect3DVertexBuffer8::Lock", 1, E_FAIL);
    // The error of the lock is handed to the caller unchanged, and the line stays usable: the next
    // call succeeds without a new Create.
    EXPECT_EQ(line.Straighten(), E_FAIL);
    EXPECT_EQ(line.Straighten(), D3D_OK);

    EXPECT_EQ(line.InvalidateDeviceObjects(), 0);
    EXPECT_EQ(line.VertexBuffer(), nullptr);
    EXPECT_LT(line.Simulate(), 0); // nothing to fill until restored
    EXPECT_EQ(line.RestoreDeviceObjects(gfx.Device()), 0);
    // Restoring is enough to go on; neither Create nor Straighten has to be called again.
    EXPECT_EQ(line.Simulate(), D3D_OK);
    // Release drops the copy as well as the buffer, and the line's destructor still runs after it
    // at the end of the test.
    line.Release();
    EXPECT_EQ(line.VertexBuffer(), nullptr);
    EXPECT_EQ(line.VertexCopy(), nullptr);
}
