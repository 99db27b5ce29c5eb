/*
 * Tests the motion of a lure and its hooks one tick at a time, with no scene, device or model
 * files. A cast sets up a curve, hanging from the rod tip moves the lure by gravity and line
 * length, and a hook swings on a short thread from its eye. The tilt and heading helpers are
 * checked on inputs where a plain formula could divide by zero.
 */
#include "world/tackle/Lure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/platform/GameRandom.h"
#include "engine/render/MathHelpers.h"

namespace {

using V = D3DXVECTOR3;

float Dist(const V& a, const V& b) { return Vec3Length(a - b); }

// A lure with the model-18 line eye, flown without any scene.
class TestLure : public CLure {
public:
    // No model is loaded, so the line eye is set by hand; the turn test needs it away from the
    // lure's origin.
    TestLure() { m_LineEye = V(0, 0.006084f, -0.031712f); }
};

TEST(LureCastTest, StartPlacesTheArcAboveTheAimLine)
{
    TestLure lure;
    lure.m_Appeal = 500;
    lure.StartCast(V(0, 2, 0), V(0, 0, 10), 0.01f, CAST_OVERHEAD);
    EXPECT_EQ(lure.m_Transform.m_Position, V(0, 2, 0));
    V mid = lure.m_CastCurve.Evaluate(0.5f);
    EXPECT_NEAR(mid.x, 0.0f, 1e-5f);
    // The middle of the straight line from (0, 2, 0) to (0, 0, 10) is (0, 1, 5), so the arc passes
    // 0.7 above it and 0.46 nearer the start.
    EXPECT_NEAR(mid.y, 1.7f, 1e-4f);
    EXPECT_NEAR(mid.z, 4.54f, 1e-3f);
    EXPECT_EQ(lure.m_CastCurve.Evaluate(1.0f), V(0, 0, 10));
    EXPECT_EQ(lure.m_FreshInWater, 1);
    EXPECT_EQ(lure.m_Appeal, 0);
    EXPECT_EQ(lure.m_FlightDone, 0);
}

TEST(LureHangTest, FallsOntoTheLineAndTurnsOnlyWhileMoving)
{
    TestLure lure;
    const V tip(0, 2, 0);
    lure.m_Transform.m_Position = V(0, 1.5f, 0);
    lure.FollowRodTip(tip, 1.0f);
    // The lure is 0.5 from the tip on a line of 1.0, so the line is slack and the first tick is a
    // free fall of 0.01.
    EXPECT_NEAR(lure.m_Transform.m_Position.y, 1.49f, 1e-6f);
    for (int i = 0; i < 200; ++i) {
        lure.FollowRodTip(tip, 1.0f);
    }
    EXPECT_NEAR(Dist(lure.m_Transform.m_Position, tip), 1.0f, 1e-4f);
    // At rest on the line it keeps whatever way it faced.
    D3DXMATRIX before = lure.m_Transform.m_Orientation;
    lure.FollowRodTip(tip, 1.0f);
    EXPECT_EQ(lure.m_Transform.m_Orientation, before);
    EXPECT_LT(Vec3Length(lure.m_Velocity), 0.001f);
}

TEST(LureHangTest, TurnAboutTheLineEyeKeepsTheEyeInPlace)
{
    TestLure lure;
    lure.m_Transform.m_Position = V(1, -0.5f, 2);
    V eye = lure.LineEyeWorld();
    for (int i = 0; i < 10; ++i) {
        lure.RotateAboutLineEye(0.3f);
    }
    EXPECT_LT(Dist(lure.LineEyeWorld(), eye), 1e-5f);
    // Ten turns of 0.3 add up to 3 radians about the vertical axis, and _31 holds the sine of that
    // angle. The lure's position has to shift with each turn to hold the eye still.
    EXPECT_NEAR(lure.m_Transform.m_Orientation._31, std::sin(3.0f), 1e-4f);
}

TEST(LureHookTest, HangsOnItsThreadAndSwingsLessUnderWater)
{
    struct Case {
        float y;
        float keep;
    };
    // The height picks the medium: above y = 0 is air, below is water. keep is not passed to the
    // hook; it just selects the tolerance further down, looser in air because the swing dies away
    // more slowly there.
    for (Case c : {Case{1.0f, 0.999f}, Case{-1.0f, 0.85f}}) {
        CLureHook hook;
        hook.Init(0, -0.003621f, -0.029574f);
        D3DXMATRIX world;
        D3DXMatrixTranslation(&world, 0, c.y, 0);
        hook.Reset(world);
        // Jerk the lure sideways: the end trails, then settles below the eye.
        D3DXMatrixTranslation(&world, 0.05f, c.y, 0);
        float swing = 0;
        for (int i = 0; i < 400; ++i) {
            hook.Update(world);
            V a = hook.m_Transform.m_Position;
            EXPECT_NEAR(Dist(hook.m_EndPoint, a), 0.01f, 1e-5f);
            // Sampled while the end still trails, to prove the hook did swing before it settled.
            if (i == 1) {
                swing = Vec3Length(hook.m_EndVelocity);
            }
        }
        EXPECT_GT(swing, 0.0f);
        V a = hook.m_Transform.m_Position;
        EXPECT_NEAR(hook.m_EndPoint.x, a.x, c.keep > 0.9f ? 5e-3f : 1e-5f);
        EXPECT_LT(hook.m_EndPoint.y, a.y);
    }
}

TEST(LureHookTest, TiltPointsTheHookAtItsEnd)
{
    // The vector runs from the hook's end to its eye, so (0, 0.01, 0) means the end is below and
    // (-0.01, 0, 0) means it is off to +x.
    D3DXMATRIX o;
    // End straight below: no tilt.
    LureHangingTilt(V(0, 0.01f, 0), &o);
    EXPECT_EQ(o, g_IdentityMatrix);
    // End off to +x: the hook's -y axis turns to +x.
    LureHangingTilt(V(-0.01f, 0, 0), &o);
    V down(0, -1, 0), turned;
    D3DXVec3TransformNormal(&turned, &down, &o);
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.y, 0.0f, 1e-5f);
    // Zero length gives no NaN.
    LureHangingTilt(V(0, 0, 0), &o);
    EXPECT_EQ(o, g_IdentityMatrix);
}

TEST(LureHeadingTest, MatchesAtan2AndIsFiniteOnTheAxis)
{
    for (auto [x, z] : {std::pair{1.0f, 0.5f}, {-1.0f, 0.5f}, {0.3f, -2.0f}, {-0.3f, -2.0f}}) {
        float h = LureHeadingOf(x, z);
        float want = std::atan2(-x, -z);
        // Compares modulo a full turn: 4.712 and -1.571 are the same heading and differ by about 0
        // here.
        float d = std::remainder(h - want, 6.2831853f);
        EXPECT_NEAR(d, 0.0f, 1e-5f) << x << " " << z;
    }
    EXPECT_TRUE(std::isfinite(LureHeadingOf(0, 1)));
    EXPECT_TRUE(std::isfinite(LureHeadingOf(0, -1)));
    EXPECT_TRUE(std::isfinite(LureHeadingOf(0, 0)));
}

} // namespace
