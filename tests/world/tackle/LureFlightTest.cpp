#include "world/tackle/Lure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/platform/GameRandom.h"
#include "engine/render/CollisionMesh.h"
#include "engine/render/MathHelpers.h"
#include "engine/render/Model.h"
#include "support/NullDeviceScope.h"
#include "support/TriangleBuffers.h"

namespace {

using V = D3DXVECTOR3;

float Dist(const V& a, const V& b) { return Vec3Length(a - b); }

// A lure with the model-18 line eye, flown without any scene.
class TestLure : public CLure {
public:
    TestLure() { m_LineEye = V(0, 0.006084f, -0.031712f); }
};

TEST(LureCastTest, OverheadArcPeaksAboveTheLineAndEndsOnTick101)
{
    TestLure lure;
    lure.StartCast(V(0, 2, 0), V(0, 0, 10), 0.01f, CAST_OVERHEAD);
    EXPECT_EQ(lure.m_Transform.m_Position, V(0, 2, 0));
    V mid = lure.m_CastCurve.Evaluate(0.5f);
    EXPECT_NEAR(mid.x, 0.0f, 1e-5f);
    EXPECT_NEAR(mid.y, 1.7f, 1e-4f);
    EXPECT_NEAR(mid.z, 4.54f, 1e-3f);
    EXPECT_EQ(lure.m_FreshInWater, 1);
    EXPECT_EQ(lure.m_Skipping, 0);

    int doneOn = 0;
    for (int tick = 1; tick <= 120 && !doneOn; ++tick) {
        EXPECT_EQ(lure.UpdateCastFlight(nullptr, nullptr), 0);
        if (lure.m_FlightDone) {
            doneOn = tick;
        }
    }
    EXPECT_EQ(doneOn, 101);
    EXPECT_LT(Dist(lure.m_Transform.m_Position, V(0, 0, 10)), 1e-4f);
}

TEST(LureCastTest, CurveCastsBendToTheirSide)
{
    struct Case {
        int32_t type;
        float side; // sign of x at the middle of the arc, casting along +z
    };
    for (Case c : {Case{CAST_CURVE_LEFT, -1.0f}, Case{CAST_CURVE_RIGHT, 1.0f}}) {
        TestLure lure;
        lure.StartCast(V(0, 2, 0), V(0, 0, 10), 0.01f, c.type);
        V mid = lure.m_CastCurve.Evaluate(0.5f);
        EXPECT_NEAR(mid.x, 0.5f * c.side, 1e-4f) << c.type;
        EXPECT_EQ(lure.m_CastCurve.Evaluate(1.0f), V(0, 0, 10));
    }
}

// A skip cast lands short on the water, then hops on: the arcs' end points
// follow the seeded generator, the speed grows x4 once and x1.3 on the
// last hop, and the flight ends on the target.
TEST(LureCastTest, SkipCastHopsOntoTheTarget)
{
    for (uint32_t seed : {1u, 7u, 12345u}) {
        GameSrand(seed);
        TestLure lure;
        const V start(0, 2, 0), target(0, 0, 20);
        lure.StartCast(start, target, 0.01f, CAST_SKIP);
        // The same two draws made again leave the generator where the cast left it.
        GameSrand(seed);
        float e = 0.85f + 0.1f * GameRandFraction();
        int hops = (GameRand() & 1) + 3;
        EXPECT_EQ(lure.m_HopsLeft, hops);
        EXPECT_NEAR(lure.m_CastCurve.Evaluate(1.0f).z, e * 20.0f, 1e-4f);
        EXPECT_EQ(lure.m_CastCurve.Evaluate(1.0f).y, 0.0f);
        EXPECT_FLOAT_EQ(lure.m_FlightSpeed, 0.012f);

        std::vector<V> landings;
        std::vector<float> speeds;
        for (int tick = 0; tick < 1000 && !lure.m_FlightDone; ++tick) {
            float before = lure.m_CurveParam;
            lure.UpdateCastFlight(nullptr, nullptr);
            if (lure.m_CurveParam < before) {
                landings.push_back(lure.m_CastCurve.Evaluate(0.0f));
                speeds.push_back(lure.m_FlightSpeed);
            }
        }
        ASSERT_EQ(lure.m_FlightDone, 1);
        ASSERT_EQ(static_cast<int>(landings.size()), hops - 1) << seed;
        EXPECT_FLOAT_EQ(speeds[0], 0.048f);
        EXPECT_FLOAT_EQ(speeds.back(), 0.048f * 1.3f);
        // Each hop starts where the last one landed, on the water, nearer the target.
        for (size_t i = 1; i < landings.size(); ++i) {
            EXPECT_GT(landings[i].z, landings[i - 1].z);
        }
        EXPECT_LT(Dist(lure.m_Transform.m_Position, target), 1e-4f);
    }
}

TEST(LureCastTest, UnknownCastTypeFliesTheOverheadArc)
{
    TestLure a, b;
    a.StartCast(V(1, 2, 3), V(4, 0, 9), 0.01f, CAST_OVERHEAD);
    b.StartCast(V(1, 2, 3), V(4, 0, 9), 0.01f, 99);
    EXPECT_EQ(a.m_CastCurve.Evaluate(0.5f), b.m_CastCurve.Evaluate(0.5f));
}

// An obstacle mesh made of hand-placed triangles.
class LureObstacleTest : public ::testing::Test {
protected:
    // A triangle list of the positions, three to a triangle.
    void Build(const std::vector<V>& positions)
    {
        std::vector<uint16_t> indices;
        for (size_t i = 0; i < positions.size(); ++i) {
            indices.push_back(static_cast<uint16_t>(i));
        }
        ASSERT_EQ(m_Mesh.Build(m_Made.Make(positions, indices), 0), 1);
    }

    NullDeviceScope m_Null{NullDeviceScope::DeviceOnly{}};
    TriangleBuffers m_Made{m_Null.Device()};
    CCollisionMesh m_Mesh;
};

// A wall across the flight at z = 5 facing the caster: the flight stops on
// the tick it reaches the wall, the line eye in front of it and at rest.
TEST_F(LureObstacleTest, FlightStopsAgainstAWall)
{
    // Facing -z: seen from the caster the triangle winds clockwise.
    Build({V(-10, -10, 5), V(0, 20, 5), V(10, -10, 5)});
    ASSERT_GT(m_Mesh.GetTriangleCount(), 0u);
    TestLure lure;
    lure.StartCast(V(0, 2, 0), V(0, 0, 10), 0.01f, CAST_OVERHEAD);
    int hitOn = 0;
    for (int tick = 1; tick <= 200 && !hitOn; ++tick) {
        if (lure.UpdateCastFlight(&m_Mesh, nullptr)) {
            hitOn = tick;
        }
    }
    ASSERT_GT(hitOn, 0);
    EXPECT_EQ(lure.m_FlightDone, 0);
    EXPECT_EQ(lure.m_Velocity, V(0, 0, 0));
    V eye = lure.LineEyeWorld();
    EXPECT_LT(eye.z, 5.0f);
    EXPECT_GE(5.0f - eye.z, 0.024f - 1e-4f);
    EXPECT_LE(5.0f - eye.z, 0.03f + 1e-4f);
}

// A sphere contact lifts the lure straight up off a floor flatter than 50
// degrees and pushes it along the normal off anything steeper.
TEST_F(LureObstacleTest, SphereContactLiftsOffFloorsAndPushesOffWalls)
{
    struct Case {
        float tiltDegrees;
        bool straightUp;
    };
    for (Case c : {Case{0, true}, Case{45, true}, Case{55, false}}) {
        SCOPED_TRACE(c.tiltDegrees);
        m_Mesh.Free();
        // A plane through the origin tilted about z, facing up.
        float t = c.tiltDegrees * 0.017453292f;
        V u(std::cos(t), std::sin(t), 0), w(0, 0, 1);
        Build({u * -5 + w * -5, u * 0 + w * 5, u * 5 + w * -5});
        ASSERT_GT(m_Mesh.GetTriangleCount(), 0u);
        V n = m_Mesh.GetTriangles()[0].n;
        ASSERT_GT(n.y, 0.0f);

        TestLure lure;
        lure.m_LineEye = V(0, 0, 0);
        lure.m_CastCurve.SetPoints(n * 0.01f, n * 0.01f, n * 0.01f);
        lure.m_FlightSpeed = 0.01f;
        lure.m_Transform.m_Position = n * 0.01f;
        ASSERT_EQ(lure.UpdateCastFlight(&m_Mesh, nullptr), 1);
        V moved = lure.m_Transform.m_Position - n * 0.01f;
        if (c.straightUp) {
            EXPECT_NEAR(moved.x, 0.0f, 1e-6f);
            EXPECT_NEAR(moved.y, 0.02f, 1e-5f);
        } else {
            EXPECT_NEAR(Vec3Dot(moved, n), 0.02f, 1e-5f);
            EXPECT_NEAR(Vec3Length(moved), 0.02f, 1e-5f);
        }
    }
}

} // namespace

#include <algorithm>
#include <cstdio>

#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "support/ScopedWorkDir.h"
#include "world/environment/LakeBottom.h"

namespace {

// The first spot's generated bed.
class LureBedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Cwd.Ok());
        m_Models.SetFolder("Data\\Point1\\");
        m_Models.SetPackName("point1.mpk");
        m_Textures.SetFolder("Data\\Point1\\");
        m_Textures.SetPackName("point1.tpk");
        ASSERT_EQ(m_Bottom.Load(m_Null.Device(), "ug_%02d.xop", &m_Models, &m_Textures), 1);
    }

    float BedBelow(float x, float z) const
    {
        V p, n;
        float d = 0;
        EXPECT_TRUE(m_Bottom.SegmentQuery(V(x, 1, z), V(x, -100, z), &p, &n, &d));
        return p.y;
    }

    NullDeviceScope m_Null{NullDeviceScope::DeviceOnly{}};
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};
    CModelLibrary m_Models;
    CTextureLibrary m_Textures;
    CLakeBottom m_Bottom;
};

// A cast aimed into the ground stops on the bed, its line eye resting on it.
TEST_F(LureBedTest, FlightStopsOnTheBed)
{
    TestLure lure;
    lure.StartCast(V(0, 1, 0), V(0, -60, 4), 0.01f, CAST_OVERHEAD);
    int hitOn = 0;
    for (int tick = 1; tick <= 200 && !hitOn; ++tick) {
        if (lure.UpdateCastFlight(nullptr, &m_Bottom)) {
            hitOn = tick;
        }
    }
    ASSERT_GT(hitOn, 0);
    EXPECT_EQ(lure.m_FlightDone, 0);
    V eye = lure.LineEyeWorld();
    float bed = BedBelow(eye.x, eye.z);
    EXPECT_GE(eye.y, bed - 1e-3f);
    EXPECT_LT(eye.y, bed + 0.05f);
}

} // namespace

#include "world/tackle/LureSet.h"
#include "world/tackle/SoftLure.h"

namespace {

// A soft bait lying on the bed: the segments the collision tests (every
// fourth) stay on it, the rest of the body may sag into it.
TEST_F(LureBedTest, SoftBaitBodyCollidesEveryFourthSegment)
{
    CModelLibrary models;
    CTextureLibrary textures;
    CLureSet set;
    ASSERT_EQ(set.LoadLure(m_Null.Device(), &models, &textures, 9, 9), 1);
    auto* soft = dynamic_cast<CSoftLure*>(set.GetLure(9));
    ASSERT_NE(soft, nullptr);
    ASSERT_GE(soft->m_SegmentCount, 9);
    const float bed = BedBelow(0, 6);
    // Hanging from above and dragged down onto the bed and along it, the
    // body trails behind the head over the ground.
    soft->m_Transform.m_Position = V(0, bed + 0.2f, 6);
    soft->m_Transform.LookAt(V(0, bed + 0.2f, 10), V(0, 1, 0));
    soft->ResetAttachments();
    for (int t = 0; t < 400; ++t) {
        V& p = soft->m_Transform.m_Position;
        p.z += 0.003f;
        p.y = BedBelow(p.x, p.z) + 0.02f + 0.18f * std::max(0.0f, 1.0f - static_cast<float>(t) / 150.0f);
        soft->UpdateAttachmentsInScene(nullptr, &m_Bottom, nullptr);
    }
    for (int32_t i = 4; i < soft->m_SegmentCount; i += 4) {
        const V& p = soft->Segment(i).position;
        EXPECT_GT(p.y, BedBelow(p.x, p.z) - 0.005f) << i;
    }
}

} // namespace
