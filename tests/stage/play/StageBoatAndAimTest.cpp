// Boat control and aiming: steering into the shore and being undone, the
// engine sounds, and the bounds of the cast target's range.
#include <gtest/gtest.h>

#include "engine/app/ScreenMetrics.h"
#include "stage/play/StagePlayFixture.h"

namespace {

bool BoatTouches(CStageProbe& s)
{
    D3DXVECTOR3 push;
    return s.BoatHitsArea(&push) != 0 || s.BoatEdgesHit() != 0;
}

} // namespace

// Held on, ahead or turning, the boat makes no headway past the edge of its
// area and never enters it; the engine runs while a key is held and stops
// with its stop sound when both are let go.
TEST(StageBoat, SteeringIntoTheShoreStopsAndTheEngineFollowsTheKeys)
{
    // At the standard speed the hull is pushed off the shore; a boat fast
    // enough to reach past the shore's edge in one frame has that move undone.
    for (float speed : {3.0f, 0.08f}) {
        SCOPED_TRACE(speed);
        AimingOuting outing;
        ASSERT_TRUE(outing.StartAiming());
        CStageProbe s = outing.S();
        StagePlayParams params = s.m_Params;
        params.boatSpeed = speed;
        outing.Situation().SetPlayParams(params);
        ASSERT_FALSE(BoatTouches(s));
        outing.Key(DIK_UP, true);
        const D3DXVECTOR3 start = s.BoatPosition();
        float farthest = 0;
        int sinceFarther = 0;
        int undone = 0;
        for (int frame = 0; frame < 8000 && sinceFarther < 300; ++frame) {
            const D3DXVECTOR3 before = s.BoatPosition();
            outing.Step();
            ASSERT_FALSE(BoatTouches(s)) << "frame " << frame;
            ASSERT_TRUE(outing.Playing(0)) << "frame " << frame;
            undone += s.BoatPosition() == before ? 1 : 0;
            const D3DXVECTOR3 way = s.BoatPosition() - start;
            const float d = D3DXVec3Length(&way);
            if (d > farthest + 0.01f) {
                farthest = d;
                sinceFarther = 0;
            } else {
                ++sinceFarther;
            }
        }
        EXPECT_EQ(sinceFarther, 300) << "the boat never reached the shore";
        EXPECT_GT(farthest, 1.0f);
        EXPECT_LT(farthest, 200.0f);
        if (speed > 1.0f) {
            EXPECT_GT(undone, 250);
        }
        // Turning against the shore: each frame's turn is kept or undone
        // whole; a fast turn swings the hull into the shore.
        params.boatTurnRate = 45.0f;
        outing.Situation().SetPlayParams(params);
        outing.Key(DIK_UP, false);
        outing.Key(DIK_LEFT, true);
        int turnsUndone = 0;
        for (int i = 0; i < 300; ++i) {
            const D3DXMATRIX before = s.m_Boat.m_Placement.m_Orientation;
            outing.Step();
            ASSERT_FALSE(BoatTouches(s)) << "turning frame " << i;
            ASSERT_TRUE(outing.Playing(0));
            turnsUndone += s.m_Boat.m_Placement.m_Orientation == before ? 1 : 0;
        }
        if (speed < 1.0f) {
            EXPECT_GT(turnsUndone, 0);
        }
        outing.Key(DIK_UP, false);
        outing.Key(DIK_LEFT, false);
        outing.Step();
        EXPECT_FALSE(outing.Playing(0));
        EXPECT_TRUE(outing.Playing(1));
        // The stop sound plays once: played out, it does not come again.
        EXPECT_TRUE(outing.StepUntil([&](CStageProbe&) { return !outing.Playing(1); }, 600));
        outing.Steps(5);
        EXPECT_FALSE(outing.Playing(1));
        EXPECT_FALSE(outing.Playing(0));
    }
}

// The keyboard pushes the target a quarter a frame inside 5.5 aside and 20 to
// 25 ahead; beyond that it stays, and beyond 6 aside or outside 19.5 to 25.5
// ahead the cast is blocked. The mouse takes the target up where it is
// drawn; dragging it above the horizon leaves it where it was; below, the
// target is kept inside 5 aside and 20.5 to 24.5 ahead, at the far corners
// just under the horizon.
TEST(StageAim, TargetRangeAndBlockedBounds)
{
    AimingOuting outing;
    ASSERT_TRUE(outing.StartAiming());
    CStageProbe s = outing.S();
    // A heading with open water over the whole range.
    auto clear = [&]() {
        D3DXVECTOR3 p, n;
        float d;
        const D3DXVECTOR3 from(s.BoatPosition().x, -0.5f, s.BoatPosition().z);
        for (float x : {-6.5f, 0.0f, 6.5f}) {
            for (float z : {19.0f, 26.0f}) {
                D3DXVECTOR3 to = outing.BoatPoint(x, 0, z);
                to.y = -0.5f;
                if (s.m_Collision.HitMesh().HitSegment(from, to, &p, &n, &d)) return false;
            }
        }
        return true;
    };
    // Turned 5 degrees a frame by the left key, the turn rate made so.
    const StagePlayParams standard = s.m_Params;
    StagePlayParams turning = standard;
    turning.boatTurnRate = 5.0f;
    outing.Situation().SetPlayParams(turning);
    int turns = 0;
    for (; turns < 72 && !clear(); ++turns) {
        outing.Key(DIK_LEFT, true);
        outing.Step();
        outing.Key(DIK_LEFT, false);
    }
    ASSERT_LT(turns, 72);
    outing.Situation().SetPlayParams(standard);
    outing.PhaseStartedAgo(1000);
    outing.Tap(DIK_Z);
    ASSERT_TRUE(outing.UntilPhase(PHASE_CAST_READY, 20));

    struct Case {
        const char* what;
        float x, z; // the target, in the boat's frame
        uint8_t key;
        float wantX, wantZ;
        int32_t blocked;
    } cases[] = {
        {"inside", 0, 22, DIK_RIGHT, 0.25f, 22, 0},
        {"to 5.5 aside", 5.25f, 22, DIK_RIGHT, 5.5f, 22, 0},
        {"past 5.5 aside stays", 5.3f, 22, DIK_RIGHT, 5.3f, 22, 0},
        {"past 6 aside blocks", 5.9f, 22, DIK_RIGHT, 5.9f, 22, 1},
        {"past 5.5 on the left", -5.3f, 22, DIK_LEFT, -5.3f, 22, 0},
        {"past 25 ahead stays", 0, 24.9f, DIK_UP, 0, 24.9f, 0},
        {"past 25.5 ahead blocks", 0, 25.4f, DIK_UP, 0, 25.4f, 1},
        {"short of 20 stays", 0, 19.9f, DIK_DOWN, 0, 19.9f, 0},
        {"short of 19.5 blocks", 0, 19.6f, DIK_DOWN, 0, 19.6f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        outing.Situation().PlaceCastTarget(outing.BoatPoint(c.x, 0.05f, c.z));
        outing.Key(c.key, true);
        outing.Step();
        outing.Key(c.key, false);
        ASSERT_EQ(s.m_PlayPhase, PHASE_CAST_READY);
        const D3DXVECTOR3 local = outing.BoatLocal(s.m_CastTarget.m_Placement.m_Position);
        EXPECT_NEAR(local.x, c.wantX, 1e-3f);
        EXPECT_NEAR(local.z, c.wantZ, 1e-3f);
        EXPECT_EQ(s.m_BoatAim.AimBlocked(), c.blocked);
        EXPECT_EQ(s.m_CastTarget.m_Blocked, c.blocked);
    }

    // Dragged with the mouse, the left button held: taken up as a player
    // does, pressed on the target where it is drawn and moved (once the
    // target is back in range, as a blocked one cannot be taken up).
    ASSERT_EQ(g_ScreenViewport.Width, 640u);
    const D3DXVECTOR3 start = outing.BoatPoint(0, 0.05f, 22);
    outing.Situation().PlaceCastTarget(start);
    outing.Step();
    ASSERT_EQ(s.m_CastTarget.m_Blocked, 0);
    CCamera camera = s.m_CameraRig.Camera();
    camera.GetWorldMatrix();
    camera.SetViewFromWorld();
    D3DXVECTOR3 drawn;
    D3DXVec3Project(&drawn, &s.m_CastTarget.m_Placement.m_Position, &g_ScreenViewport, &camera.m_Projection,
                    &camera.m_View, &g_IdentityMatrix);
    HostInputSetCursor(static_cast<int32_t>(drawn.x), static_cast<int32_t>(drawn.y));
    HostInputSetButton(0, true);
    HostInputMoveMouse(1, 0);
    outing.Step();
    ASSERT_EQ(s.m_CastTarget.m_Dragging, 1);
    struct Drag {
        const char* what;
        int32_t cursorX, cursorY;
        bool moves;
        float cornerX; // the far corner the target is held at (0: none)
    } drags[] = {
        {"above the horizon", 320, 0, false, 0},
        {"down at the left", 0, 470, true, 0},
        {"down at the right", 639, 470, true, 0},
        {"far up at the right", 639, 250, true, 0},
        {"just under the horizon at the left", 0, 150, true, -5.0f},
        {"just under the horizon at the right", 639, 150, true, 5.0f},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.what);
        outing.Situation().PlaceCastTarget(start);
        HostInputSetCursor(d.cursorX, d.cursorY);
        outing.Step();
        ASSERT_EQ(s.m_CastTarget.m_Dragging, 1);
        const D3DXVECTOR3 local = outing.BoatLocal(s.m_CastTarget.m_Placement.m_Position);
        if (!d.moves) {
            EXPECT_NEAR(local.x, 0, 1e-3f);
            EXPECT_NEAR(local.z, 22, 1e-3f);
        } else {
            EXPECT_GT(std::fabs(local.x) + std::fabs(local.z - 22), 0.1f);
            EXPECT_GE(local.x, -5.0f - 1e-3f);
            EXPECT_LE(local.x, 5.0f + 1e-3f);
            EXPECT_GE(local.z, 20.5f - 1e-3f);
            EXPECT_LE(local.z, 24.5f + 1e-3f);
        }
        if (d.cornerX != 0) {
            EXPECT_NEAR(local.x, d.cornerX, 1e-3f);
            EXPECT_NEAR(local.z, 24.5f, 1e-3f);
        }
        EXPECT_EQ(s.m_BoatAim.AimBlocked(), 0);
    }
    HostInputReset();
}
