// The play camera's operations: the bands kept clear above and below the
// water, the follow camera's depth bands over the lake bottom, the cast
// camera holding still, and the lens flare under cloud and rain.
#include <gtest/gtest.h>

#include <functional>

#include "stage/play/StagePlayFixture.h"

TEST(StageCamera, HeightBandsKeepTheCameraOffTheSurface)
{
    struct Op {
        const char* name;
        std::function<void(CStageSituation)> step;
        float rate; // the share of the way to its goal the camera moves in a step
    };
    const Op ops[] = {
        {"glide to the boat", [](CStageSituation s) { s.GlideCameraToBoat(); }, 0.07f},
        {"glide to the aim", [](CStageSituation s) { s.GlideCameraToAim(); }, 0.03f},
        {"near fight", [](CStageSituation s) { s.NearFightCamera(); }, 0.1f},
    };
    struct Case {
        int op;
        float freeY; // where the step alone would put the camera
        float y;     // where it ends
    } cases[] = {
        {0, 0.31f, 0.31f},
        {0, 0.2f, 0.3f},
        {0, 0.001f, 0.3f},
        {0, -0.001f, -0.1f},
        {0, -0.09f, -0.1f},
        {0, -0.11f, -0.11f},
        // The aiming camera's band edge is lower.
        {1, 0.2f, 0.3f},
        {1, -0.049f, 0.3f},
        {1, -0.051f, -0.1f},
        {1, -0.09f, -0.1f},
        {1, -0.11f, -0.11f},
        {2, 0.1f, 0.3f},
        {2, -0.001f, -0.1f},
        {2, -0.2f, -0.2f},
    };
    AimingOuting outing;
    ASSERT_TRUE(outing.StartAiming());
    CStageProbe s = outing.S();
    for (const Case& c : cases) {
        const Op& op = ops[c.op];
        SCOPED_TRACE(testing::Message() << op.name << " " << c.freeY);
        // At the goal first, then put at the height from which one step ends at freeY.
        for (int i = 0; i < 3000; ++i)
            op.step(outing.Situation());
        const D3DXVECTOR3 goal = s.m_CameraRig.Camera().m_Position;
        ASSERT_GT(goal.y, 1.0f);
        outing.Situation().PlaceCamera(D3DXVECTOR3(goal.x, (c.freeY - op.rate * goal.y) / (1.0f - op.rate), goal.z),
                                       s.m_CameraRig.Target());
        op.step(outing.Situation());
        EXPECT_NEAR(s.m_CameraRig.Camera().m_Position.y, c.y, 1e-5f);
        EXPECT_NEAR(s.m_CameraRig.Camera().m_Position.x, goal.x, 1e-4f);
        EXPECT_NEAR(s.m_CameraRig.Camera().m_Position.z, goal.z, 1e-4f);
    }
}

// Behind a lure far from the boat the camera keeps between 0.05 and 0.7 of
// the bottom's depth.
TEST(StageCamera, FollowingTheLureKeepsBetweenTheDepthBands)
{
    AimingOuting outing;
    ASSERT_TRUE(outing.StartAiming());
    CStageProbe s = outing.S();
    // Somewhere at least 4 deep and more than 10 from the boat.
    D3DXVECTOR3 spot(0, 0, 0);
    float depth = 0;
    for (int turn = 0; turn < 24 && depth > -4.0f; ++turn) {
        for (float ahead = 10.0f; ahead < 60.0f; ahead += 2.0f) {
            const float a = static_cast<float>(turn) * 0.2617994f;
            const D3DXVECTOR3 p = outing.BoatPoint(ahead * std::sin(a), 0, ahead * std::cos(a));
            const float y = outing.BottomY(p.x, p.z);
            if (y < -4.0f && y > -20.0f) {
                spot = p;
                depth = y;
                break;
            }
        }
    }
    ASSERT_LT(depth, -4.0f);
    struct Case {
        const char* what;
        float lureY;  // as a share of the depth
        float lo, hi; // the camera's height, as shares of the depth under it
    } cases[] = {
        {"near the surface: down to 0.05", 0.01f, 0.05f, 0.05f},
        {"near the bottom: up to 0.7", 0.95f, 0.7f, 0.7f},
        {"between: free", 0.4f, 0.3f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CLure* lure = outing.LureInWater(D3DXVECTOR3(spot.x, depth * c.lureY, spot.z), 40.0f);
        ASSERT_NE(lure, nullptr);
        // Starting between the lure and the boat, halfway down.
        const D3DXVECTOR3 toBoat = s.BoatPosition() - spot;
        D3DXVECTOR3 start = spot + toBoat * (1.2f / D3DXVec3Length(&toBoat));
        start.y = depth * 0.4f;
        outing.Situation().PlaceCamera(start, s.m_CameraRig.Target());
        for (int i = 0; i < 600; ++i)
            outing.Situation().FollowLureCamera();
        const D3DXVECTOR3 camera = s.m_CameraRig.Camera().m_Position;
        const float h = outing.BottomY(camera.x, camera.z);
        ASSERT_LT(h, -2.0f);
        EXPECT_GE(camera.y, h * c.hi - 1e-3f);
        EXPECT_LE(camera.y, h * c.lo + 1e-3f);
        // The camera looks at the lure.
        const D3DXVECTOR3 off = s.m_CameraRig.Target() - lure->m_Transform.m_Position;
        EXPECT_LT(D3DXVec3Length(&off), 1e-3f);
    }
}

// The cast camera stays put while the lure is within 8 of the rod tip and
// while it is within 0.3 of its goal; otherwise it moves 6 % of the way.
TEST(StageCamera, CastCameraHoldsStillNearTheRodAndNearTheLure)
{
    struct Case {
        const char* what;
        float fromTip;    // the lure in the air this far ahead of the rod tip
        D3DXVECTOR3 back; // the camera's place from the lure, in the boat's frame
        bool moves;
    } cases[] = {
        {"lure within 8 of the rod", 7.8f, {0, 0.5f, -3.0f}, false},
        {"lure past 8, camera behind", 8.2f, {0, 0.5f, -3.0f}, true},
        {"lure out, camera behind", 14.0f, {0, 0.5f, -3.0f}, true},
        {"lure out, camera at it", 14.0f, {0, 0.1f, -0.15f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AimingOuting outing;
        ASSERT_TRUE(outing.StartAiming());
        CStageProbe s = outing.S();
        const CLure* lure = s.CurrentLure();
        ASSERT_NE(lure, nullptr);
        const D3DXVECTOR3 forward = outing.BoatPoint(0, 0, 1.0f) - outing.BoatPoint(0, 0, 0);
        const D3DXVECTOR3 at = s.m_Rod.m_Tip + forward * c.fromTip;
        outing.Situation().PutLureInAir(at);
        ASSERT_EQ(lure->m_Transform.m_Position, at);
        const D3DXVECTOR3 camera = at + outing.BoatPoint(c.back.x, c.back.y, c.back.z) - outing.BoatPoint(0, 0, 0);
        const D3DXVECTOR3 target = outing.BoatPoint(0, 0, 1.0f);
        outing.Situation().PlaceCamera(camera, target);
        D3DXVECTOR3 p, n;
        float d;
        ASSERT_FALSE(s.m_Collision.HitMesh().HitSegment(camera, at, &p, &n, &d));
        outing.Situation().FollowCastCamera();
        const D3DXVECTOR3 moved = s.m_CameraRig.Camera().m_Position - camera;
        if (c.moves) {
            const D3DXVECTOR3 want = (at - camera) * 0.06f;
            const D3DXVECTOR3 off = moved - want;
            EXPECT_LT(D3DXVec3Length(&off), 1e-4f);
        } else {
            EXPECT_EQ(D3DXVec3Length(&moved), 0.0f);
        }
        // The camera turns toward the lure either way.
        const D3DXVECTOR3 turned = s.m_CameraRig.Target() - (target + (at - target) * 0.3f);
        EXPECT_LT(D3DXVec3Length(&turned), 1e-4f);
    }
}

// The lens flare shows only in fine weather, and only with the sun in view.
TEST(StageCamera, FlareShowsOnlyInFineWeather)
{
    struct Case {
        int32_t weather;
        bool lookAtSun;
        int32_t visible;
    } cases[] = {
        {WEATHER_FINE, true, 1},
        {WEATHER_FINE, false, 0},
        {WEATHER_CLOUDY, true, 0},
        {WEATHER_RAIN, true, 0},
    };
    AimingOuting outing;
    ASSERT_TRUE(outing.StartAiming());
    CStageProbe s = outing.S();
    const int32_t timeOfDay = s.m_SkyPhase;
    const D3DXVECTOR3 sun(s.m_SunLight.Position.x, s.m_SunLight.Position.y, s.m_SunLight.Position.z);
    // The flare's answer under the weather with the camera turned to or away
    // from the sun.
    auto flare = [&](int32_t weather, bool lookAtSun) {
        EXPECT_EQ(outing.Situation().SetWeatherAndTimeOfDay(weather, timeOfDay), 1);
        const D3DXVECTOR3 eye = s.m_CameraRig.Camera().m_Position;
        outing.Situation().PlaceCamera(eye, lookAtSun ? sun : eye + (eye - sun));
        outing.Situation().SetCameraView();
        outing.Situation().UpdateSunFlare();
        return s.m_LensFlare.m_Visible;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weather << " " << c.lookAtSun);
        // The flare first the other way: fine toward the sun shows it, cloud hides it.
        ASSERT_EQ(flare(c.visible ? WEATHER_CLOUDY : WEATHER_FINE, true), 1 - c.visible);
        EXPECT_EQ(flare(c.weather, c.lookAtSun), c.visible);
    }
}
