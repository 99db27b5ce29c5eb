// The stage states around the play phases, driven through the pause menu's
// choices and the sub-scenes' answers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/FishSpeciesId.h"
#include "stage/play/StageOuting.h"
#include "world/environment/PresetFade.h"

namespace {

void FreeFishingAtSpot1(CPlayerProfile& p)
{
    p.m_GameMode = GAME_MODE_FREE_FISHING;
    p.m_LakeSpot = 0;
}

// A menu scene left as a player leaves it: once it has come in, up from its
// first row to the back row, and decide.
void LeaveByTheBackRow(StageOuting& outing)
{
    outing.Steps(60);
    outing.Tap(DIK_UP);
    outing.Steps(10);
    outing.Tap(DIK_Z);
}

} // namespace

TEST(StageStates, PauseMenuChoicesLeadToTheirStates)
{
    struct Case {
        int32_t choice;
        int32_t state;
    };
    const Case cases[] = {
        {0, STAGE_LURE_SELECT},      {1, STAGE_CATCH_RECORDS}, {2, STAGE_SPOT_SELECT},
        {3, STAGE_DISPLAY_SETTINGS}, {4, STAGE_PAUSE_CONFIRM}, {5, STAGE_FREE_PLAY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        StageOuting outing;
        ASSERT_TRUE(outing.Start(FreeFishingAtSpot1));
        ASSERT_TRUE(outing.OpenPauseMenu());
        CStageProbe s = outing.Probe();
        // The lure item is offered in the aiming phase of free fishing.
        EXPECT_EQ(s.PauseMenu()->m_LureEnabled, 1);
        outing.ChoosePauseItem(c.choice);
        EXPECT_EQ(s.m_StageState, c.state);
        EXPECT_EQ(s.PauseMenu(), nullptr);
        EXPECT_EQ(outing.App().m_Profile.m_StageSpotSelect, c.choice == 2 ? 1 : 0);
    }
}

TEST(StageStates, SubScenesReturnToThePauseMenu)
{
    struct Case {
        int32_t choice;
        const CScene* (*scene)(const CStageProbe& s);
        int32_t menuCursor; // where the menu opens again
    };
    const Case cases[] = {
        {1, [](const CStageProbe& s) -> const CScene* { return s.CatchRecords(); }, 1},
        {3, [](const CStageProbe& s) -> const CScene* { return s.DisplaySettings(); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        StageOuting outing;
        ASSERT_TRUE(outing.Start(FreeFishingAtSpot1));
        ASSERT_TRUE(outing.OpenPauseMenu());
        outing.ChoosePauseItem(c.choice);
        CStageProbe s = outing.Probe();
        ASSERT_NE(c.scene(s), nullptr);
        LeaveByTheBackRow(outing);
        EXPECT_TRUE(outing.StepUntil([&c](CStageProbe& st) { return c.scene(st) == nullptr; }, 200));
        EXPECT_EQ(s.m_StageState, STAGE_PAUSE_MENU);
        ASSERT_NE(s.PauseMenu(), nullptr);
        EXPECT_EQ(s.PauseMenu()->m_Cursor, c.menuCursor);
    }
}

TEST(StageStates, LureOverlayFromTheMenuComesBackToTheMenu)
{
    StageOuting outing;
    ASSERT_TRUE(outing.Start(FreeFishingAtSpot1));
    ASSERT_TRUE(outing.OpenPauseMenu());
    outing.ChoosePauseItem(0);
    CStageProbe s = outing.Probe();
    ASSERT_NE(s.LureOverlay(), nullptr);
    // Once it is browsing, Backspace closes it on the lure it opened with.
    ASSERT_TRUE(outing.StepUntil(
        [](CStageProbe& st) { return st.LureOverlay()->m_OverlayState == LURE_OVERLAY_BROWSING; }, 200));
    outing.Tap(DIK_BACK);
    EXPECT_TRUE(outing.StepUntil([](CStageProbe& st) { return st.LureOverlay() == nullptr; }, 200));
    EXPECT_EQ(s.m_StageState, STAGE_PAUSE_MENU);
    EXPECT_EQ(s.m_OverlayFromPause, 0);
}

TEST(StageStates, SameSpotRestartsTheDayAnotherSpotLeaves)
{
    for (int32_t answer : {0, 3}) {
        SCOPED_TRACE(answer);
        StageOuting outing;
        ASSERT_TRUE(outing.Start(FreeFishingAtSpot1));
        ASSERT_TRUE(outing.OpenPauseMenu());
        outing.ChoosePauseItem(2);
        CStageProbe s = outing.Probe();
        ASSERT_NE(s.SpotSelect(), nullptr);
        // The spot select answers the lake spot chosen; the outing is at spot 0.
        outing.AnswerSpotSelect(answer);
        outing.Step();
        EXPECT_EQ(outing.App().m_Profile.m_StageSpotSelect, 0);
        if (answer == 0) {
            // A new day at the same spot: free play from the fade-in again.
            EXPECT_EQ(s.m_StageState, STAGE_FREE_PLAY);
            EXPECT_EQ(s.m_PlayPhase, PHASE_FADE_IN_AT_BOAT);
            EXPECT_EQ(outing.App().m_FlowState, FLOW_STAGE);
        } else {
            EXPECT_EQ(s.m_StageState, STAGE_LEAVING_FOR_SPOT);
            EXPECT_EQ(outing.Stage()->GetResult(), STAGE_EXIT_OTHER_SPOT);
            EXPECT_EQ(outing.App().m_Profile.m_LakeSpot, 3);
            outing.Steps(40);
            // The flow closes the outing through the closing picture.
            EXPECT_EQ(outing.App().m_FlowState, FLOW_CLOSING_PICTURE);
        }
    }
}

TEST(StageStates, ConfirmDialogAnswers)
{
    struct Case {
        GameMode mode;
        int32_t entryPaid;
        int32_t answer; // 1 continue, 0 quit
        int32_t state;  // after the answer, when the stage goes on
        bool done;
    };
    const Case cases[] = {
        {GAME_MODE_FREE_FISHING, 0, 1, STAGE_FREE_PLAY, false},
        {GAME_MODE_FREE_FISHING, 0, 0, STAGE_FREE_PLAY, true},
        {GAME_MODE_TOURNAMENT, 0, 0, STAGE_TIMED_PLAY, true},
        {GAME_MODE_TOURNAMENT, 1, 0, STAGE_QUIT_TO_RESULTS, false},
        {GAME_MODE_EVENT, 0, 0, STAGE_TIMED_PLAY, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.entryPaid << " " << c.answer);
        StageOuting outing;
        ASSERT_TRUE(outing.Start([&](CPlayerProfile& p) {
            p.m_GameMode = c.mode;
            p.m_EntryPaid = c.entryPaid;
            p.m_LakeSpot = 1;
        }));
        CStageProbe s = outing.Probe();
        if (s.m_PlayPhase == PHASE_FLY_THROUGH) {
            outing.Situation().EnterPhase(PHASE_FADE_IN_AT_BOAT);
        }
        ASSERT_TRUE(outing.OpenPauseMenu());
        outing.ChoosePauseItem(4);
        ASSERT_EQ(s.m_StageState, STAGE_PAUSE_CONFIRM);
        ASSERT_NE(s.ConfirmDialog(), nullptr);
        // The dialog fades in, takes the answer and fades out.
        outing.Steps(25);
        if (c.answer == 0) {
            // The dialog opens on continue; left moves to quit.
            outing.Tap(DIK_LEFT);
            outing.Steps(10);
        }
        outing.Tap(DIK_Z);
        ASSERT_TRUE(
            outing.StepUntil([](CStageProbe& st) { return st.m_StageState != STAGE_PAUSE_CONFIRM || st.m_Done; }, 60));
        if (c.done) {
            EXPECT_EQ(s.m_Done, 1);
        } else {
            EXPECT_EQ(s.m_StageState, c.state);
            EXPECT_EQ(s.ConfirmDialog(), nullptr);
        }
    }
}

TEST(StageStates, EventResultPanelEndsWithExitCodeOne)
{
    StageOuting outing;
    ASSERT_TRUE(outing.Start([](CPlayerProfile& p) {
        p.m_GameMode = GAME_MODE_EVENT;
        p.m_EventChoice = 0;
        p.m_EventPicked = 1;
        p.m_LakeSpot = 0;
    }));
    CStageProbe s = outing.Probe();
    outing.Situation().SetDayClock(1);
    // A largemouth bass was landed.
    outing.Situation().BookCatch(LandedFish{FISH_SPECIES_LARGEMOUTH, 0, 1500.0f, 0.045f});
    ASSERT_TRUE(outing.StepUntil([](CStageProbe& st) { return st.m_StageState == STAGE_TIME_UP; }, 1000));
    EXPECT_EQ(outing.App().m_Profile.m_EventGoalMet, 1);
    ASSERT_TRUE(outing.StepUntil([](CStageProbe& st) { return st.m_StageState == STAGE_RESULT_PANEL; }, 300));
    // Decide now and then moves the panel through its prize to its end.
    for (int i = 0; i < 40 && s.m_StageState == STAGE_RESULT_PANEL; ++i) {
        outing.Steps(40);
        outing.Tap(DIK_Z);
    }
    EXPECT_EQ(s.m_StageState, STAGE_AFTER_PANEL);
    EXPECT_EQ(s.m_ResultPanel.Result(), RESULT_PANEL_SUCCESS);
    ASSERT_TRUE(outing.StepUntil([](CStageProbe& st) { return st.m_Done != 0; }, 60));
    EXPECT_EQ(outing.Stage()->GetResult(), STAGE_EXIT_DAY_ENDED);
}

TEST(StageStates, DayCycleStepsAtFiftyFiveAndTwentyFiveOnce)
{
    StageOuting outing;
    ASSERT_TRUE(outing.Start([](CPlayerProfile& p) {
        p.m_GameMode = GAME_MODE_TOURNAMENT;
        p.m_EntryPaid = 0;
        p.m_LakeSpot = 1;
    }));
    CStageProbe s = outing.Probe();
    ASSERT_TRUE(outing.UntilPhase(PHASE_BOAT_AND_AIM, 200));
    // Whatever the day's roll, a fine morning: a sky that can fade.
    ASSERT_EQ(outing.Situation().SetWeatherAndTimeOfDay(WEATHER_FINE, SKY_PHASE_MORNING), 1);
    outing.Situation().SetDayClock(56, CCountdown::PERIOD);
    outing.Step();
    EXPECT_EQ(s.m_Countdown.m_Value, 55);
    // The sky fades toward the next time of day.
    EXPECT_EQ(s.m_Sky.State(), 7);
    const float fade = s.m_Sky.Fade();
    outing.Steps(3);
    EXPECT_LT(s.m_Sky.Fade(), fade);
    outing.Situation().SetDayClock(41, CCountdown::PERIOD);
    outing.Step();
    EXPECT_EQ(s.m_SkyPhase, 1);

    // The sky, the sun lights and the fogs rest on a time of day; the clock
    // ticks over to a value. Only the ticks to 55 and to 25 start their
    // fades, toward the next time of day.
    auto restOn = [&outing](int32_t preset) {
        ASSERT_EQ(outing.Situation().SetWeatherAndTimeOfDay(WEATHER_FINE, preset), 1);
    };
    auto states = [&s] {
        return std::vector<int32_t>{s.m_Sky.State(), s.m_SunLight.State(), s.m_UnderwaterSunLight.State(),
                                    s.m_Fog.State(), s.m_UnderwaterFog.State()};
    };
    const std::vector<int32_t> fading(5, PRESET_FADING);
    struct Tick {
        int32_t preset, value;
        bool steps;
    };
    const Tick ticks[] = {{0, 55, true}, {1, 54, false}, {1, 40, false}, {1, 26, false},
                          {1, 25, true}, {2, 24, false}, {2, 15, false}, {0, 1, false}};
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.value);
        restOn(t.preset);
        outing.Situation().SetDayClock(t.value + 1, CCountdown::PERIOD);
        outing.Step();
        ASSERT_EQ(s.m_Countdown.m_Value, t.value);
        if (!t.steps) {
            EXPECT_EQ(states(), std::vector<int32_t>(5, t.preset));
            continue;
        }
        EXPECT_EQ(states(), fading);
        EXPECT_EQ(s.m_Sky.CurrentTexture(), t.preset);
        EXPECT_EQ(s.m_Sky.TargetTexture(), t.preset + 1);

        // Once: while the clock stays on the value, nothing starts again,
        // even with every fade at rest on its target.
        restOn(t.preset + 1);
        outing.Steps(30);
        EXPECT_EQ(s.m_Countdown.m_Value, t.value);
        EXPECT_EQ(states(), std::vector<int32_t>(5, t.preset + 1));
    }
}
