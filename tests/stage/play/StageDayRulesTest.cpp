// The rules of a timed day as the stage runs them: the day clock standing
// still while the opening fly-through, a landing or a catch is shown; the
// ONE LURE event refusing the lure change wherever it is asked for; and the
// frame on which the player asks for the pause menu or the lure change,
// drawn without the HUD.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "stage/play/StagePlayFixture.h"

namespace {

void PaidTournament(CPlayerProfile& p)
{
    p.m_GameMode = GAME_MODE_TOURNAMENT;
    p.m_EntryPaid = 1;
    p.m_LakeSpot = 0;
}

std::function<void(CPlayerProfile&)> Event(int32_t goal)
{
    return [goal](CPlayerProfile& p) {
        p.m_GameMode = GAME_MODE_EVENT;
        p.m_EventChoice = goal;
        p.m_EventPicked = 1;
        p.m_LakeSpot = 0;
    };
}

// An outing of a timed day, and what the tests read of it.
class DayOuting : public AimingOuting {
public:
    // The frames of the day clock gone by since the day began.
    uint32_t ClockTicks()
    {
        const CCountdown& clock = S().m_Countdown;
        return static_cast<uint32_t>(CCountdown::START_VALUE - clock.m_Value) * (CCountdown::PERIOD + 1) +
               clock.m_Counter;
    }

    // The HUD's draws in the frame just run: the draws with one of its
    // sheets bound.
    int HudDraws()
    {
        CStageProbe s = S();
        std::set<const IDirect3DTexture8*> sheets;
        for (int i = HUD_SHEET_PT00; i <= HUD_SHEET_PT02; ++i) {
            sheets.insert(s.m_Hud.Sheet(i));
        }
        int draws = 0;
        for (const NullGfxCall* call : Device().Draws()) {
            draws += sheets.count(call->textures[0]) ? 1 : 0;
        }
        return draws;
    }

    NullDevice& Device() { return *static_cast<NullDevice*>(App().m_Device); }
};

} // namespace

// A paid tournament day walked from its fly-through to the next cast after
// a catch: on every frame the clock moves on one tick, but in the
// fly-through, the landing and the catch shown, where it stands still.
TEST(StageDayClock, StandsStillInTheFlyThroughTheLandingAndTheCatchShown)
{
    const std::map<int32_t, bool> runs = {
        {PHASE_FLY_THROUGH, false},  {PHASE_FLY_THROUGH_FADE, true}, {PHASE_FADE_IN_AT_BOAT, true},
        {PHASE_GLIDE_TO_BOAT, true}, {PHASE_BOAT_AND_AIM, true},     {PHASE_RETRIEVE, true},
        {PHASE_NIBBLE, true},        {PHASE_STRIKE_WINDOW, true},    {PHASE_FIGHT, true},
        {PHASE_LANDING, false},      {PHASE_CATCH_SHOWN, false},     {PHASE_RESET, true},
    };
    DayOuting outing;
    ASSERT_TRUE(outing.Start(PaidTournament));
    CStageProbe s = outing.S();
    ASSERT_EQ(s.m_PlayPhase, PHASE_FLY_THROUGH);
    std::map<int32_t, int> frames;
    auto step = [&] {
        const uint32_t before = outing.ClockTicks();
        outing.Step();
        const int32_t phase = s.m_PlayPhase;
        ++frames[phase];
        const auto rule = runs.find(phase);
        ASSERT_NE(rule, runs.end()) << PlayPhaseName(phase);
        ASSERT_EQ(outing.ClockTicks() - before, rule->second ? 1u : 0u) << PlayPhaseName(phase);
    };
    auto stepUntil = [&](int32_t phase, int limit) {
        for (int i = 0; i < limit && s.m_PlayPhase != phase && !testing::Test::HasFatalFailure(); ++i) {
            step();
        }
        return s.m_PlayPhase == phase;
    };
    // The fly-through until it has faded in and the guard has passed, then
    // skipped.
    for (int i = 0; i < 60; ++i) {
        ASSERT_NO_FATAL_FAILURE(step());
    }
    outing.Key(DIK_Z, true);
    ASSERT_NO_FATAL_FAILURE(step());
    outing.Key(DIK_Z, false);
    ASSERT_TRUE(stepUntil(PHASE_BOAT_AND_AIM, 400));
    for (int i = 0; i < 20; ++i) {
        ASSERT_NO_FATAL_FAILURE(step());
    }
    // A fish in the strike window, struck, fought and brought in.
    const CFish* fish = outing.IntoTheStrikeWindow(false);
    ASSERT_NE(fish, nullptr);
    outing.Key(DIK_C, true);
    ASSERT_NO_FATAL_FAILURE(step());
    outing.Key(DIK_C, false);
    ASSERT_EQ(s.m_PlayPhase, PHASE_FIGHT);
    for (int i = 0; i < 10; ++i) {
        ASSERT_NO_FATAL_FAILURE(step());
    }
    outing.BringToTheBoat();
    ASSERT_TRUE(stepUntil(PHASE_CATCH_SHOWN, 600));
    ASSERT_TRUE(stepUntil(PHASE_FADE_IN_AT_BOAT, 2000));
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    for (int32_t phase : {PHASE_FLY_THROUGH, PHASE_FLY_THROUGH_FADE, PHASE_BOAT_AND_AIM, PHASE_FIGHT, PHASE_LANDING,
                          PHASE_CATCH_SHOWN, PHASE_RESET}) {
        EXPECT_GT(frames[phase], 5) << PlayPhaseName(phase);
    }
}

// The ONE LURE event keeps the spinnerbait: Space at the boat and in aiming
// asks for nothing, and the pause menu opens without its lure item, a
// decide there taking the catch records instead. Another event's day opens
// the lure change from each.
TEST(StageOneLure, RefusesTheLureChangeFromTheBoatAimingAndThePauseMenu)
{
    enum Where { BOAT, AIMING, PAUSE_MENU };
    struct Row {
        const char* what;
        int32_t goal;
        Where where;
        int32_t state; // where the request leads
    } rows[] = {
        {"one lure, Space at the boat", EVENT_GOAL_ONE_LURE, BOAT, STAGE_TIMED_PLAY},
        {"one lure, Space in aiming", EVENT_GOAL_ONE_LURE, AIMING, STAGE_TIMED_PLAY},
        {"one lure, the pause menu", EVENT_GOAL_ONE_LURE, PAUSE_MENU, STAGE_CATCH_RECORDS},
        {"bass hunt, Space at the boat", EVENT_GOAL_BASS_HUNT, BOAT, STAGE_LURE_SELECT},
        {"bass hunt, Space in aiming", EVENT_GOAL_BASS_HUNT, AIMING, STAGE_LURE_SELECT},
        {"bass hunt, the pause menu", EVENT_GOAL_BASS_HUNT, PAUSE_MENU, STAGE_LURE_SELECT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        DayOuting outing;
        ASSERT_TRUE(outing.Start(Event(row.goal)));
        CStageProbe s = outing.S();
        ASSERT_TRUE(outing.UntilPhase(PHASE_BOAT_AND_AIM, 300));
        outing.Steps(30);
        switch (row.where) {
        case BOAT:
            outing.Tap(DIK_SPACE);
            break;
        case AIMING:
            outing.Tap(DIK_Z);
            ASSERT_TRUE(outing.UntilPhase(PHASE_CAST_READY, 10));
            outing.Steps(30);
            outing.Tap(DIK_SPACE);
            break;
        case PAUSE_MENU:
            outing.Tap(DIK_ESCAPE);
            ASSERT_EQ(s.m_StageState, STAGE_PAUSE_MENU);
            ASSERT_NE(s.PauseMenu(), nullptr);
            EXPECT_EQ(s.PauseMenu()->m_LureEnabled, row.goal == EVENT_GOAL_ONE_LURE ? 0 : 1);
            outing.Steps(40);
            outing.Tap(DIK_Z);
            ASSERT_TRUE(outing.StepUntil([](CStageProbe& st) { return st.m_StageState != STAGE_PAUSE_MENU; }, 100));
            break;
        }
        outing.Steps(5);
        EXPECT_EQ(s.m_StageState, row.state);
        EXPECT_EQ(s.m_LureSelectRequest, 0);
        EXPECT_EQ(s.LureOverlay() != nullptr, row.state == STAGE_LURE_SELECT);
        if (row.state != STAGE_LURE_SELECT) {
            EXPECT_EQ(s.LureSet()->CurrentSlot(), 6) << "the spinnerbait";
        }
    }
}

// The frame on which the pause menu or the lure change is asked for, by a
// key at the boat or a click on MENU, shows the lake without the HUD; the
// menu or the overlay opens on the next.
TEST(StageRequestFrame, IsDrawnWithoutTheHud)
{
    enum Ask { NOTHING, ESCAPE, SPACE, MENU_CLICK };
    struct Row {
        const char* what;
        Ask ask;
        int32_t nextState;
    } rows[] = {
        {"a frame at the boat", NOTHING, STAGE_FREE_PLAY},
        {"Escape", ESCAPE, STAGE_PAUSE_MENU},
        {"Space", SPACE, STAGE_LURE_SELECT},
        {"a click on MENU", MENU_CLICK, STAGE_PAUSE_MENU},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        DayOuting outing;
        ASSERT_TRUE(outing.StartAiming());
        CStageProbe s = outing.S();
        outing.Steps(30);
        const CIntRect& menu = s.m_Hud.m_Button.m_Hot;
        HostInputSetCursor((menu.m_Left + menu.m_Right) / 2, (menu.m_Top + menu.m_Bottom) / 2);
        outing.Steps(2);
        outing.Device().SetLogLimit(1u << 20);
        outing.Step();
        ASSERT_GT(outing.HudDraws(), 0) << "a frame before the request";
        switch (row.ask) {
        case NOTHING:
            break;
        case ESCAPE:
            outing.Key(DIK_ESCAPE, true);
            break;
        case SPACE:
            outing.Key(DIK_SPACE, true);
            break;
        case MENU_CLICK:
            HostInputSetButton(0, true);
            break;
        }
        outing.Device().ClearCalls();
        outing.Step();
        EXPECT_EQ(outing.HudDraws() > 0, row.ask == NOTHING);
        EXPECT_EQ(s.m_StageState, STAGE_FREE_PLAY);
        HostInputReset();
        outing.Step();
        EXPECT_EQ(s.m_StageState, row.nextState);
    }
}
