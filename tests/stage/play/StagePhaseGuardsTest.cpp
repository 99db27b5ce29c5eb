// The keys of the play phases and their guards: 300 ms since the phase
// began, 30 frames since the frame counter was reset, and the line-length
// rule of a lure that landed off the water.
#include <gtest/gtest.h>

#include <algorithm>

#include "stage/play/StagePlayFixture.h"

namespace {

// Into the cast-ready phase the way a player gets there.
bool IntoCastReady(AimingOuting& outing)
{
    outing.PhaseStartedAgo(1000);
    outing.Tap(DIK_Z);
    return outing.UntilPhase(PHASE_CAST_READY, 20);
}

} // namespace

TEST(StagePhaseGuards, KeysWaitForTheGuardAndTheFrameGate)
{
    enum Setup { AIMING, CAST_READY, RETRIEVE };
    enum Press { ESCAPE, SPACE, X, RIGHT };
    enum Outcome { PAUSE, LURE_SELECT, PHASE };
    struct Case {
        const char* what;
        Setup setup;
        uint32_t frameCounter;
        uint32_t startedAgo; // ms
        Press press;
        Outcome outcome;
        int32_t expected; // the request flag, or the phase
    } cases[] = {
        {"pause at frame 30", AIMING, 30, 1000, ESCAPE, PAUSE, 0},
        {"pause at frame 31", AIMING, 31, 1000, ESCAPE, PAUSE, 1},
        {"pause inside 300 ms", AIMING, 100, 0, ESCAPE, PAUSE, 0},
        {"lure at frame 30", AIMING, 30, 1000, SPACE, LURE_SELECT, 0},
        {"lure at frame 31", AIMING, 31, 1000, SPACE, LURE_SELECT, 1},
        {"lure inside 300 ms", AIMING, 100, 0, SPACE, LURE_SELECT, 0},
        {"ready: lure at frame 30", CAST_READY, 30, 1000, SPACE, LURE_SELECT, 0},
        {"ready: lure at frame 31", CAST_READY, 31, 1000, SPACE, LURE_SELECT, 1},
        {"ready: lure inside 300 ms", CAST_READY, 100, 0, SPACE, LURE_SELECT, 0},
        {"ready: cancel inside 300 ms", CAST_READY, 100, 0, X, PHASE, PHASE_CAST_READY},
        {"ready: cancel after 300 ms", CAST_READY, 100, 1000, X, PHASE, PHASE_BOAT_AND_AIM},
        {"ready: right button at once", CAST_READY, 100, 0, RIGHT, PHASE, PHASE_BOAT_AND_AIM},
        {"retrieve: cancel inside 300 ms", RETRIEVE, 100, 0, X, PHASE, PHASE_RETRIEVE},
        {"retrieve: cancel after 300 ms", RETRIEVE, 100, 1000, X, PHASE, PHASE_LURE_HOME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AimingOuting outing;
        ASSERT_TRUE(outing.StartAiming());
        CStageProbe s = outing.S();
        if (c.setup == CAST_READY) {
            ASSERT_TRUE(IntoCastReady(outing));
        } else if (c.setup == RETRIEVE) {
            ASSERT_NE(outing.LureInWater(outing.BoatPoint(0, -1.0f, 9.0f), 9.5f), nullptr);
        }
        outing.Situation().SetFrameCounter(c.frameCounter);
        outing.PhaseStartedAgo(c.startedAgo);
        switch (c.press) {
        case ESCAPE:
            outing.Key(DIK_ESCAPE, true);
            break;
        case SPACE:
            outing.Key(DIK_SPACE, true);
            break;
        case X:
            outing.Key(DIK_X, true);
            break;
        case RIGHT:
            HostInputSetButton(1, true);
            break;
        }
        outing.Step();
        HostInputReset();
        switch (c.outcome) {
        case PAUSE:
            EXPECT_EQ(s.m_PauseRequest, c.expected);
            break;
        case LURE_SELECT:
            EXPECT_EQ(s.m_LureSelectRequest, c.expected);
            break;
        case PHASE:
            EXPECT_EQ(s.m_PlayPhase, c.expected);
            break;
        }
    }
}

// Decide in the aiming phase closes the dial once the guard has passed; the
// cast starts on the following frame.
TEST(StagePhaseGuards, DecideClosesTheDialAfterTheGuard)
{
    for (uint32_t ago : {0u, 1000u}) {
        SCOPED_TRACE(ago);
        AimingOuting outing;
        ASSERT_TRUE(outing.StartAiming());
        CStageProbe s = outing.S();
        outing.PhaseStartedAgo(ago);
        outing.Key(DIK_Z, true);
        outing.Step();
        outing.Key(DIK_Z, false);
        EXPECT_EQ(s.m_PlayPhase, PHASE_BOAT_AND_AIM);
        EXPECT_EQ(s.m_CastDial.m_CastFlag, ago > 300 ? 1 : 0);
        outing.Step();
        EXPECT_EQ(s.m_PlayPhase, ago > 300 ? PHASE_CAST_READY : PHASE_BOAT_AND_AIM);
    }
}

// The opening fly-through of a tournament day: decide skips it only after
// its first 300 ms; once the notice has finished it ends by itself.
TEST(StagePhaseGuards, FlyThroughSkipsOnlyAfterTheGuard)
{
    struct Case {
        const char* what;
        bool decide;
        uint32_t startedAgo;
        bool noticeFinished;
        int32_t phase;
    } cases[] = {
        {"decide inside 300 ms", true, 0, false, PHASE_FLY_THROUGH},
        {"decide after 300 ms", true, 1000, false, PHASE_FLY_THROUGH_FADE},
        {"no key, notice showing", false, 1000, false, PHASE_FLY_THROUGH},
        {"no key, notice finished", false, 0, true, PHASE_FLY_THROUGH_FADE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AimingOuting outing;
        ASSERT_TRUE(outing.Start([](CPlayerProfile& p) {
            p.m_GameMode = GAME_MODE_TOURNAMENT;
            p.m_EntryPaid = 1;
            p.m_LakeSpot = 0;
        }));
        CStageProbe s = outing.S();
        ASSERT_EQ(s.m_PlayPhase, PHASE_FLY_THROUGH);
        ASSERT_NE(s.Notice(), nullptr);
        // The fade-in from black has ended; the notice is still up.
        ASSERT_TRUE(outing.StepUntil([](CStageProbe& st) { return st.m_Fader.m_Done != 0; }, 100));
        ASSERT_EQ(s.m_PlayPhase, PHASE_FLY_THROUGH);
        ASSERT_FALSE(s.Notice()->IsFinished());
        if (c.noticeFinished) {
            outing.Situation().FinishNotice();
        }
        outing.PhaseStartedAgo(c.startedAgo);
        outing.Key(DIK_Z, c.decide);
        outing.Step();
        outing.Key(DIK_Z, false);
        EXPECT_EQ(s.m_PlayPhase, c.phase);
    }
}

// A lure that struck shore, a structure or the bottom lies until it is in the
// water (the retrieve) or within 3.5 of the rod (home), home winning when both
// happen in one frame.
TEST(StagePhaseGuards, LandedOffTheWaterGoesHomeOnAShortLine)
{
    struct Case {
        const char* what;
        bool inWater;
        float line;
        int32_t phase;
    } cases[] = {
        {"in the water, long line", true, 9.5f, PHASE_RETRIEVE},
        {"in the water, short line", true, 3.45f, PHASE_LURE_HOME},
        {"out of the water, short line", false, 3.45f, PHASE_LURE_HOME},
        {"out of the water, long line", false, 9.5f, PHASE_LANDED_OFF_WATER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AimingOuting outing;
        ASSERT_TRUE(outing.StartAiming());
        CStageProbe s = outing.S();
        // Within the line's reach of the rod tip, ahead of the bow.
        const D3DXVECTOR3 tip = s.m_Rod.m_Tip;
        // Under the rod tip: in the water as far down as the line allows.
        D3DXVECTOR3 at = tip;
        at.y = c.inWater ? std::max(tip.y - (c.line - 0.2f), -0.3f) : tip.y - 1.0f;
        ASSERT_TRUE(c.inWater ? at.y < -0.05f : at.y > 0.5f);
        ASSERT_LT(outing.BottomY(at.x, at.z), -0.6f);
        const auto lure = outing.LureInWater(at, c.line);
        ASSERT_NE(lure, nullptr);
        // Come down there out of the water.
        ASSERT_TRUE(outing.Situation().PutLureAt(at, c.line, false));
        outing.Situation().EnterPhase(PHASE_LANDED_OFF_WATER);
        const D3DXVECTOR3 toTip = at - tip;
        ASSERT_LT(D3DXVec3Length(&toTip), c.line - 0.1f);
        outing.Step();
        EXPECT_EQ(s.m_PlayPhase, c.phase);
        // Touching the water splashes, whichever way the phase went.
        EXPECT_EQ(outing.Playing(3), c.inWater);
        EXPECT_EQ(lure->m_InWater, c.inWater ? 1 : 0);
    }
}
