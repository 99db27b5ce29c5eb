#include "world/tackle/LureSkirt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/GameRandom.h"
#include "engine/render/MathHelpers.h"
#include "support/NullDeviceScope.h"
#include "world/tackle/Lure.h"
#include "world/tackle/SpinnerArm.h"

namespace {

using V = D3DXVECTOR3;

float AngleBetween(const V& a, const V& b) { return LureAcos(Vec3Dot(a, b) / (Vec3Length(a) * Vec3Length(b))); }

// Every segment is 0.014 long and bends at most 40 degrees against the one
// before it (the first against the line from the attach point to the root).
void ExpectStrandShape(const CLureSkirt& skirt)
{
    // The skirt's frame stands at the attach point.
    const V p = skirt.m_Transform.m_Position;
    for (const auto* layer : {&skirt.m_LayerA, &skirt.m_LayerB}) {
        for (const SkirtStrand& s : *layer) {
            const V chain[4] = {p, skirt.RootWorld(s), s.points[1], s.points[2]};
            for (int f = 1; f <= 3; ++f) {
                V seg = s.points[f] - chain[f];
                EXPECT_NEAR(Vec3Length(seg), SKIRT_SEGMENT, 1e-5f);
                EXPECT_LE(AngleBetween(chain[f] - chain[f - 1], seg), 0.6981317f + 1e-3f) << f;
            }
        }
    }
}

D3DXMATRIX Placed(float x, float y, float z)
{
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

TEST(LureSkirtTest, StrandsKeepTheirShapeBehindAMovingLureAndSettle)
{
    GameSrand(3);
    const uint32_t colours[2] = {0xFF808000, 0xFF203040};
    CLureSkirt skirt;
    skirt.Init(nullptr, 0, -0.0049f, -0.0168f, colours, 2);
    for (const auto& rgb : skirt.m_Colours) {
        bool first = rgb[0] == 128.0f / 255.0f && rgb[2] == 0.0f;
        bool second = rgb[0] == 32.0f / 255.0f && rgb[2] == 64.0f / 255.0f;
        EXPECT_TRUE(first || second);
    }
    // Under water, pulled along +z (the lure faces forward along +z).
    skirt.TakeWorld(Placed(0, -1, 0));
    skirt.Reset();
    float x = 0;
    for (int t = 0; t < 600; ++t) {
        skirt.TakeWorld(Placed(0, -1, x));
        skirt.Update();
        ExpectStrandShape(skirt);
        x += 0.005f;
    }
    // Once the lure stops, the strands' kept motion dies away.
    for (int t = 0; t < 2000; ++t) {
        skirt.TakeWorld(Placed(0, -1, x));
        skirt.Update();
    }
    float speed = 0;
    for (const SkirtStrand& s : skirt.m_LayerB) {
        speed = std::max(speed, Vec3Length(s.velocities[3]));
    }
    EXPECT_LT(speed, 1e-3f);
    ExpectStrandShape(skirt);
}

TEST(LureSkirtTest, StrandsKeepTheirMotion)
{
    // Jerk the lure once: with the motion kept, the tips move on for several
    // ticks after the lure has stopped.
    const uint32_t colour = 0xFF503060;
    CLureSkirt skirt;
    skirt.Init(nullptr, 0, 0, 0, &colour, 1);
    skirt.TakeWorld(Placed(0, -1, 0));
    skirt.Reset();
    skirt.TakeWorld(Placed(0.01f, -1, 0));
    skirt.Update();
    skirt.Update();
    V a = skirt.m_LayerA[0].points[3];
    skirt.Update();
    V b = skirt.m_LayerA[0].points[3];
    EXPECT_GT(Vec3Length(b - a), 1e-4f);
}

TEST(LureSkirtTest, ResetHangsEveryStrandWithinTheBendLimit)
{
    const uint32_t colour = 0xFF503060;
    CLureSkirt skirt;
    skirt.Init(nullptr, 0, 0.002f, -0.01f, &colour, 1);
    skirt.TakeWorld(Placed(2, 1, 3));
    skirt.Reset();
    ExpectStrandShape(skirt);
    for (const SkirtStrand& s : skirt.m_LayerA) {
        for (const V& v : s.velocities) {
            EXPECT_EQ(v, V(0, 0, 0));
        }
        EXPECT_LT(s.points[3].y, s.points[1].y);
    }
}

// Draws 2 layers x 4 ribbons x 16 strands as two-triangle strips, unlit and
// unculled, and leaves the cull mode off.
TEST(LureSkirtTest, DrawsRibbonsWithoutCulling)
{
    NullDeviceScope null;
    const uint32_t colour = 0xFF503060;
    CLureSkirt skirt;
    skirt.Init(null.Device(), 0, 0, 0, &colour, 1);
    skirt.TakeWorld(Placed(0, -1, 0));
    skirt.Reset();
    null.Null()->ClearCalls();
    skirt.Draw(null.Device());
    auto draws = null.Null()->Draws();
    ASSERT_EQ(draws.size(), 128u);
    struct Vertex {
        float x, y, z;
        uint32_t colour;
    };
    auto v = NullDeviceScope::VerticesOf<Vertex>(*draws[0]);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].colour, 0xFF503060u);
    uint32_t cull = 0, lighting = 0;
    null.Device()->GetRenderState(D3DRS_CULLMODE, &cull);
    null.Device()->GetRenderState(D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(cull, static_cast<uint32_t>(D3DCULL_NONE));
    EXPECT_EQ(lighting, 1u);

    null.Null()->ClearCalls();
    skirt.DrawFaded(null.Device(), 0.5f);
    EXPECT_TRUE(null.Null()->Draws().empty());
}

TEST(SpinnerArmTest, LinksKeepTheirLengthsAndHangUnderWater)
{
    CSpinnerArm arm;
    arm.Init(0, 0.025193f, -0.049738f);
    EXPECT_EQ(arm.m_Joints[1], V(0, 0.015193f, -0.049738f));
    arm.Reset(Placed(0, -1, 0));
    float x = 0;
    for (int t = 0; t < 300; ++t) {
        arm.Update(Placed(x, -1, 0));
        EXPECT_NEAR(Vec3Length(arm.m_Joints[0] - arm.m_Joints[1]), 0.01f, 0.0015f);
        EXPECT_NEAR(Vec3Length(arm.m_Joints[1] - arm.m_Joints[2]), 0.037f, 0.003f);
        x += t < 100 ? 0.004f : 0.0f;
    }
    // Five relaxation passes leave the links a little stretched while pulled.
    // At rest the blade hangs below its swivel, the links placed at their joints.
    EXPECT_LT(arm.m_Joints[2].y, arm.m_Joints[1].y);
    EXPECT_NEAR(arm.m_Joints[2].x, arm.m_Joints[1].x, 0.005f);
    EXPECT_EQ(arm.m_LinkA.m_Position, arm.m_Joints[0]);
    EXPECT_EQ(arm.m_LinkB.m_Position, arm.m_Joints[1]);
}

} // namespace

namespace {

// Init lays the strands out about the model's origin; the first update
// hangs them at the lure wherever it is instead of letting them fly there.
TEST(LureSkirtTest, FirstUpdateHangsTheStrandsAtTheLure)
{
    const uint32_t colour = 0xFF503060;
    CLureSkirt skirt;
    skirt.Init(nullptr, 0, 0, 0, &colour, 1);
    skirt.TakeWorld(Placed(30, -2, 40));
    skirt.Update();
    for (const SkirtStrand& s : skirt.m_LayerA) {
        EXPECT_LT(Vec3Length(s.points[3] - V(30, -2, 40)), 0.06f);
        EXPECT_EQ(s.velocities[3], V(0, 0, 0));
    }
    skirt.TakeWorld(Placed(30, -2, 40.01f));
    skirt.Update();
    EXPECT_GT(Vec3Length(skirt.m_LayerA[0].velocities[1]), 0.0f);
}

} // namespace
