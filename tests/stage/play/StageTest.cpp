#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/platform/GameRandom.h"
#include "host/os/HostClock.h"
#include "stage/play/StageOuting.h"
#include "world/tackle/Lure.h"

namespace {

void FreeFishing(CPlayerProfile& p)
{
    p.m_GameMode = GAME_MODE_FREE_FISHING;
    p.m_LakeSpot = 0;
}

} // namespace

TEST(Stage, EachModeStartsInItsStateAndPhase)
{
    struct Case {
        GameMode mode;
        int32_t entryPaid;
        int32_t lakeSpot;
        int32_t state;
        int32_t phase;
        int32_t threshold;
    };
    const Case cases[] = {
        {GAME_MODE_TOURNAMENT, 1, 0, STAGE_TIMED_PLAY, PHASE_FLY_THROUGH, 500},
        {GAME_MODE_TOURNAMENT, 0, 1, STAGE_TIMED_PLAY, PHASE_FADE_IN_AT_BOAT, 500},
        {GAME_MODE_EVENT, 0, 2, STAGE_TIMED_PLAY, PHASE_FADE_IN_AT_BOAT, 500},
        {GAME_MODE_FREE_FISHING, 0, 3, STAGE_FREE_PLAY, PHASE_FADE_IN_AT_BOAT, 500},
        {GAME_MODE_FREE_FISHING, 0, 4, STAGE_FREE_PLAY, PHASE_FADE_IN_AT_BOAT, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        StageOuting outing;
        ASSERT_TRUE(outing.Start([&](CPlayerProfile& p) {
            p.m_GameMode = c.mode;
            p.m_EntryPaid = c.entryPaid;
            p.m_LakeSpot = c.lakeSpot;
        }));
        CStageProbe s = outing.Probe();
        EXPECT_EQ(s.GetPointNumber(), c.lakeSpot + 1);
        EXPECT_EQ(s.m_StageState, c.state);
        EXPECT_EQ(s.m_SavedState, c.state);
        EXPECT_EQ(s.m_PlayPhase, c.phase);
        EXPECT_EQ(s.m_Params.biteThreshold, c.threshold);
        EXPECT_NE(s.LureSet(), nullptr);
    }
}

TEST(Stage, DemoOutingShowsItsViewAndEndsOnDecide)
{
    StageOuting outing;
    ASSERT_TRUE(outing.Start([](CPlayerProfile&) {}, FLOW_DEMO_STAGE));
    CStageProbe s = outing.Probe();
    EXPECT_EQ(s.m_StageState, STAGE_DEMO);
    EXPECT_EQ(s.m_PlayPhase, PHASE_GLIDE_TO_BOAT);
    EXPECT_EQ(s.m_Params.boatSpeed, 0.03f);
    EXPECT_EQ(s.LureSet()->CurrentSlot(), 8);
    // The view from behind the boat, the angler on its deck.
    const D3DXVECTOR3 camera = s.m_CameraRig.Camera().m_Position;
    const D3DXVECTOR3 toBoat = s.BoatPosition() - camera;
    EXPECT_NEAR(D3DXVec3Length(&toBoat), 2.33f, 0.05f);
    const D3DXVECTOR3 toAngler = s.m_Angler.m_Transform.m_Position - s.DeckPosition();
    EXPECT_LT(D3DXVec3Length(&toAngler), 0.01f);
    // It fades in from black and stays.
    outing.Steps(10);
    EXPECT_EQ(s.m_Fader.Alpha(), 255 - 10 * 6);
    outing.Steps(40);
    EXPECT_EQ(s.m_Fader.Alpha(), 0);
    EXPECT_EQ(outing.App().m_FlowState, FLOW_DEMO_STAGE);
    EXPECT_EQ(outing.Probe().m_CameraRig.Camera().m_Position.x, camera.x);
    outing.Key(DIK_Z, true);
    outing.Steps(3);
    EXPECT_EQ(outing.App().m_FlowState, FLOW_TITLE);
}

TEST(Stage, FreeFishingReachesTheBoatAndSteers)
{
    StageOuting outing;
    ASSERT_TRUE(outing.Start(FreeFishing));
    ASSERT_TRUE(outing.UntilPhase(PHASE_BOAT_AND_AIM, 200));
    CStageProbe s = outing.Probe();
    const D3DXMATRIX before = s.m_Boat.m_Placement.m_Orientation;
    outing.Key(DIK_LEFT, true);
    outing.Step();
    outing.Key(DIK_LEFT, false);
    const D3DXMATRIX after = s.m_Boat.m_Placement.m_Orientation;
    const float turned = std::atan2(after._31, after._33) - std::atan2(before._31, before._33);
    EXPECT_NEAR(std::fabs(turned), 0.45f * 0.017453292f, 1e-4f);

    const D3DXVECTOR3 start = s.m_Boat.m_Placement.m_Position;
    outing.Key(DIK_UP, true);
    outing.Step();
    outing.Key(DIK_UP, false);
    const D3DXVECTOR3 moved = s.m_Boat.m_Placement.m_Position - start;
    EXPECT_NEAR(D3DXVec3Length(&moved), 0.08f, 1e-4f);
}

TEST(Stage, DecideClosesTheDialAndCastsOnceTheAimHasSettled)
{
    StageOuting outing;
    ASSERT_TRUE(outing.Start(FreeFishing));
    ASSERT_TRUE(outing.UntilPhase(PHASE_BOAT_AND_AIM, 200));
    outing.Steps(40);
    outing.Tap(DIK_Z);
    ASSERT_TRUE(outing.UntilPhase(PHASE_CAST_READY, 20));
    CStageProbe s = outing.Probe();
    // The target lies 20.5 ahead of the boat, inside the range.
    EXPECT_EQ(s.m_BoatAim.AimBlocked(), 0);
    ASSERT_TRUE(outing.StepUntil([](CStageProbe& st) { return st.m_CameraRig.AimSettled() != 0; }, 400));
    outing.Steps(20);
    outing.Tap(DIK_Z);
    ASSERT_TRUE(outing.UntilPhase(PHASE_LURE_FLIGHT, 200));
    // The flight ends on the water (or against the shore first) and the retrieve begins.
    ASSERT_TRUE(outing.StepUntil(
        [](CStageProbe& st) { return st.m_PlayPhase == PHASE_RETRIEVE || st.m_PlayPhase == PHASE_LANDED_OFF_WATER; },
        400));
    const CLure* lure = s.CurrentLure();
    ASSERT_NE(lure, nullptr);
    EXPECT_GT(s.m_Line.m_LineLength, 15.0f);
}

TEST(Stage, PauseMenuQuitEndsFreeFishingAtOnce)
{
    StageOuting outing;
    ASSERT_TRUE(outing.Start(FreeFishing));
    ASSERT_TRUE(outing.UntilPhase(PHASE_BOAT_AND_AIM, 200));
    outing.Steps(40);
    outing.Tap(DIK_ESCAPE);
    ASSERT_TRUE(outing.StepUntil([](CStageProbe& s) { return s.m_StageState == STAGE_PAUSE_MENU; }, 10));
    outing.Steps(40);
    for (int i = 0; i < 4; ++i) {
        outing.Tap(DIK_NUMPAD2);
        outing.Steps(10);
    }
    outing.Tap(DIK_Z);
    // The menu closes with its own fade before the confirmation opens.
    ASSERT_TRUE(outing.StepUntil([](CStageProbe& s) { return s.m_StageState == STAGE_PAUSE_CONFIRM; }, 100));
    outing.Steps(25);
    outing.Tap(DIK_LEFT);
    outing.Steps(10);
    outing.Tap(DIK_Z);
    outing.Steps(30);
    EXPECT_EQ(outing.App().m_FlowState, FLOW_CLOSING_PICTURE);
}

// When Escape opens the pause menu, as a player meets it: at the boat, from
// the first frame the boat can be steered (the fade-in at the boat outlasts
// the 31 frames the pause key waits after the cast's reset); not while the
// boat fades in; in aiming a tap only goes back to the boat, held it goes
// back and opens the menu 300 ms later. A decide held from the fly-through
// readies the cast as soon as the boat is reached, so the first Escape
// after it is taken by the aim.
TEST(Stage, EscapeOpensThePauseMenuAtTheBoatOnly)
{
    struct Row {
        const char* what;
        std::function<void(StageOuting&)> play;
        bool opened;
    };
    auto paused = [](const CStageProbe& s) { return s.m_StageState == STAGE_PAUSE_MENU; };
    auto toAim = [](StageOuting& o) {
        ASSERT_TRUE(o.UntilPhase(PHASE_BOAT_AND_AIM, 200));
        o.Steps(5);
        o.Tap(DIK_Z);
        ASSERT_TRUE(o.UntilPhase(PHASE_CAST_READY, 10));
        o.Steps(25);
    };
    const Row rows[] = {
        {"a tap at the first frame at the boat",
         [](StageOuting& o) {
             ASSERT_TRUE(o.UntilPhase(PHASE_BOAT_AND_AIM, 200));
             EXPECT_GT(o.Probe().m_FrameCounter, 30u);
             o.Tap(DIK_ESCAPE);
         },
         true},
        {"a tap while the boat fades in",
         [](StageOuting& o) {
             o.Steps(5);
             ASSERT_EQ(o.Probe().m_PlayPhase, PHASE_FADE_IN_AT_BOAT);
             o.Tap(DIK_ESCAPE);
             ASSERT_TRUE(o.UntilPhase(PHASE_BOAT_AND_AIM, 200));
             o.Steps(30);
         },
         false},
        {"a tap in aiming",
         [&](StageOuting& o) {
             toAim(o);
             o.Tap(DIK_ESCAPE);
             EXPECT_EQ(o.Probe().m_PlayPhase, PHASE_BOAT_AND_AIM);
             o.Steps(60);
         },
         false},
        {"Escape held in aiming",
         [&](StageOuting& o) {
             toAim(o);
             o.Key(DIK_ESCAPE, true);
             ASSERT_TRUE(o.UntilPhase(PHASE_BOAT_AND_AIM, 5));
             // Not within 300 ms of coming back to the boat, and soon after.
             EXPECT_FALSE(o.StepUntil(paused, 17));
             EXPECT_TRUE(o.StepUntil(paused, 5));
             o.Key(DIK_ESCAPE, false);
         },
         true},
        // A fish that got away readies the next cast with the frame counter
        // at 0; the right button leaves the aim without a guard, so the 31
        // frames outlast the boat's 300 ms.
        {"Escape held after the right button left a cast readied anew",
         [&](StageOuting& o) {
             toAim(o);
             CStageProbe s = o.Probe();
             o.Situation().SetFrameCounter(0);
             o.Situation().PhaseStartedAgo(0);
             HostInputSetButton(1, true);
             ASSERT_TRUE(o.UntilPhase(PHASE_BOAT_AND_AIM, 3));
             HostInputSetButton(1, false);
             o.Key(DIK_ESCAPE, true);
             ASSERT_TRUE(o.StepUntil(paused, 60));
             EXPECT_GT(s.m_FrameCounter, 30u);
             EXPECT_LE(s.m_FrameCounter, 33u);
             o.Key(DIK_ESCAPE, false);
         },
         true},
        {"a tap after a decide held from the start",
         [](StageOuting& o) {
             o.Key(DIK_Z, true);
             ASSERT_TRUE(o.UntilPhase(PHASE_CAST_READY, 300));
             o.Key(DIK_Z, false);
             o.Steps(25);
             o.Tap(DIK_ESCAPE);
             o.Steps(60);
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        StageOuting outing;
        ASSERT_TRUE(outing.Start(FreeFishing));
        row.play(outing);
        EXPECT_EQ(paused(outing.Probe()) || outing.Probe().PauseMenu() != nullptr, row.opened);
    }
}

TEST(Stage, EventGoalOnePlacesTheBoatAndHoldsIt)
{
    StageOuting outing;
    ASSERT_TRUE(outing.Start([](CPlayerProfile& p) {
        p.m_GameMode = GAME_MODE_EVENT;
        p.m_EventChoice = 1;
        p.m_EventPicked = 1;
        p.m_LakeSpot = 1;
    }));
    CStageProbe s = outing.Probe();
    EXPECT_TRUE(s.m_Goal.IsType(1));
    EXPECT_FLOAT_EQ(s.m_CatchStats.m_Total, 3000.0f);
    // Nothing caught yet: the whole target is still to catch.
    EXPECT_FLOAT_EQ(s.m_Goal.m_Amount, 3000.0f);
    EXPECT_EQ(s.m_Goal.IsMet(), 0);
    ASSERT_TRUE(outing.UntilPhase(PHASE_BOAT_AND_AIM, 200));
    const D3DXVECTOR3 start = s.m_Boat.m_Placement.m_Position;
    outing.Key(DIK_UP, true);
    outing.Steps(5);
    outing.Key(DIK_UP, false);
    EXPECT_EQ(s.m_Boat.m_Placement.m_Position.x, start.x);
    EXPECT_EQ(s.m_Boat.m_Placement.m_Position.z, start.z);
}

TEST(Stage, TimedDayRunsOutAndShowsTheResults)
{
    StageOuting outing;
    ASSERT_TRUE(outing.Start([](CPlayerProfile& p) {
        p.m_GameMode = GAME_MODE_TOURNAMENT;
        p.m_EntryPaid = 1;
        p.m_LakeSpot = 0;
    }));
    CStageProbe s = outing.Probe();
    // The day runs from 60 down; start near its end.
    outing.Situation().SetDayClock(1);
    ASSERT_TRUE(outing.UntilPhase(PHASE_FLY_THROUGH_FADE, 1000));
    ASSERT_TRUE(outing.StepUntil([](CStageProbe& st) { return st.m_StageState == STAGE_TIME_UP; }, 1000));
    ASSERT_TRUE(outing.StepUntil([](CStageProbe& st) { return st.m_StageState == STAGE_RESULTS_BOARD; }, 300));
    // Decide now and then moves the board on to its end.
    for (int i = 0; i < 40 && outing.Probe().m_StageState == STAGE_RESULTS_BOARD; ++i) {
        outing.Steps(40);
        outing.Tap(DIK_Z);
    }
    EXPECT_EQ(s.m_StageState, STAGE_AFTER_BOARD);
    outing.Steps(40);
    EXPECT_EQ(outing.App().m_FlowState, FLOW_CLOSING_PICTURE);
}
