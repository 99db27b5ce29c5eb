/*
 * Checks the planning of a stage's start without starting a stage: each test fills a
 * CPlayerProfile, calls PlanModeSetup or one of the small helpers beside it, and compares the
 * fields that come back. The planner takes the profile by pointer because it also writes the day's
 * weather into it. It draws from the shared random generator as well, so a test that predicts a
 * roll seeds the generator, makes the same draw itself, and seeds it again before planning.
 */
#include "stage/play/rules/StageModeSetup.h"

#include <gtest/gtest.h>

#include "engine/platform/GameRandom.h"
#include "stage/play/StageTypes.h"

TEST(StageModeSetup, WeatherRollBounds)
{
    struct Case {
        int32_t r;
        int32_t weather;
        int32_t preset;
    };
    // Both ends of each band, so a boundary moved by one fails: 0 to 49 is weather 0, 50 to 79
    // weather 1 and 80 to 99 weather 2.
    const Case cases[] = {{0, 0, 6}, {49, 0, 6}, {50, 1, 3}, {79, 1, 3}, {80, 2, 4}, {99, 2, 4}};
    for (const Case& c : cases) {
        StageWeather w = WeatherFromRoll(c.r);
        EXPECT_EQ(w.weather, c.weather) << c.r;
        EXPECT_EQ(w.lightPreset, c.preset) << c.r;
    }
}

TEST(StageModeSetup, EachModeStartsAsItsRulesSay)
{
    struct Case {
        GameMode mode;
        int32_t difficulty;
        int32_t entryPaid;
        int32_t timeOfDay;
        int32_t weatherChoice;
        int32_t threshold;
        int32_t countdown;
        int32_t running;
        int32_t state;
        int32_t phase;
        int32_t cameraPath;
    };
    // Difficulty moves the bite threshold in the tournament rows, 300 at 0 and 700 at 2, while the
    // event stays at 500 even at 2. A paid entry opens the tournament with the fly-through; the
    // paid event still fades in at the boat. In free fishing the countdown value follows the time
    // of day (90, 55, 10) and does not run.
    const Case cases[] = {
        {GAME_MODE_TOURNAMENT, 0, 1, 0, 0, 300, 60, 1, STAGE_TIMED_PLAY, PHASE_FLY_THROUGH, 1},
        {GAME_MODE_TOURNAMENT, 2, 0, 0, 0, 700, 60, 1, STAGE_TIMED_PLAY, PHASE_FADE_IN_AT_BOAT, 1},
        {GAME_MODE_EVENT, 2, 1, 0, 2, 500, 60, 1, STAGE_TIMED_PLAY, PHASE_FADE_IN_AT_BOAT, 1},
        {GAME_MODE_FREE_FISHING, 2, 0, 0, 1, 500, 90, 0, STAGE_FREE_PLAY, PHASE_FADE_IN_AT_BOAT, 0},
        {GAME_MODE_FREE_FISHING, 0, 0, 1, 2, 500, 55, 0, STAGE_FREE_PLAY, PHASE_FADE_IN_AT_BOAT, 0},
        {GAME_MODE_FREE_FISHING, 0, 0, 2, 0, 500, 10, 0, STAGE_FREE_PLAY, PHASE_FADE_IN_AT_BOAT, 0},
    };
    for (const Case& c : cases) {
        CPlayerProfile p;
        p.m_GameMode = c.mode;
        p.m_Difficulty = c.difficulty;
        p.m_EntryPaid = c.entryPaid;
        p.m_TimeOfDay = c.timeOfDay;
        p.m_Weather = c.weatherChoice;
        GameSrand(7);
        StageModeSetup s = PlanModeSetup(&p);
        EXPECT_EQ(s.valid, 1);
        EXPECT_EQ(s.biteThreshold, c.threshold) << c.mode;
        EXPECT_EQ(s.countdownValue, c.countdown) << c.mode;
        EXPECT_EQ(s.countdownRunning, c.running) << c.mode;
        EXPECT_EQ(s.stageState, c.state) << c.mode;
        EXPECT_EQ(s.firstPhase, c.phase) << c.mode;
        EXPECT_EQ(s.cameraPath, c.cameraPath) << c.mode;
        if (c.mode == GAME_MODE_FREE_FISHING) {
            EXPECT_EQ(s.skyPhase, c.timeOfDay);
            EXPECT_EQ(s.weather.weather, c.weatherChoice);
            EXPECT_EQ(s.rainOn, c.weatherChoice == 2);
            // One sum covers three flags: with each 0 or 1, it is 0 when none is shown.
            EXPECT_EQ(s.showClock + s.showPoints + s.showTargetWeight, 0);
        }
        if (c.mode == GAME_MODE_EVENT) {
            // An event is always fine weather, whatever the profile held.
            EXPECT_EQ(p.m_Weather, 0);
            EXPECT_EQ(s.weather.lightPreset, LIGHT_PRESET_FINE);
            EXPECT_EQ(s.showTargetWeight, 1);
        }
        if (c.mode == GAME_MODE_TOURNAMENT) {
            EXPECT_EQ(s.showClock, 1);
            EXPECT_EQ(s.showPoints, 1);
            EXPECT_EQ(s.showTargetWeight, 0);
            EXPECT_EQ(s.notice, 1);
        }
    }
}

TEST(StageModeSetup, TournamentWeatherIsRolledAndWritten)
{
    CPlayerProfile p;
    p.m_GameMode = GAME_MODE_TOURNAMENT;
    GameSrand(1234);
    // Holds as long as the weather is the planner's first draw after seeding; an earlier draw
    // there would shift the roll.
    const int32_t expectedRoll = GameRand() % 100;
    GameSrand(1234);
    StageModeSetup s = PlanModeSetup(&p);
    EXPECT_EQ(s.weather.weather, WeatherFromRoll(expectedRoll).weather);
    EXPECT_EQ(p.m_Weather, s.weather.weather);
}

TEST(StageModeSetup, EventGoalsAndDemo)
{
    struct Goal {
        int32_t type;
        float target;
        int32_t placeBoat;
        int32_t lureSlot;
        int32_t gaugeOff;
    };
    // One row for each goal type: 1 places the boat at random, 2 fixes lure slot 6, 3 turns the
    // tension gauge off, and 0 and 4 do none of these. A lure slot of -1 means the goal sets none.
    const Goal goals[] = {
        {0, 0.0f, 0, -1, 0},    {1, 3000.0f, 1, -1, 0}, {2, 3000.0f, 0, 6, 0},
        {3, 4000.0f, 0, -1, 1}, {4, 4000.0f, 0, -1, 0},
    };
    for (const Goal& g : goals) {
        CPlayerProfile p;
        p.m_GameMode = GAME_MODE_EVENT;
        p.m_EventChoice = g.type;
        StageModeSetup s = PlanModeSetup(&p);
        EXPECT_EQ(s.goalActive, 1);
        EXPECT_EQ(s.goalType, g.type);
        EXPECT_EQ(s.goalTarget, g.target) << g.type;
        EXPECT_EQ(s.placeBoatRandomly, g.placeBoat) << g.type;
        EXPECT_EQ(s.lureSlot, g.lureSlot) << g.type;
        EXPECT_EQ(s.tensionGaugeOff, g.gaugeOff) << g.type;
    }

    CPlayerProfile demo;
    demo.m_GameMode = GAME_MODE_DEMO;
    GameSrand(99);
    // The demo's time of day has to be its first draw, for the same reason as the tournament's
    // weather.
    const int32_t timeOfDay = GameRand() % 3;
    GameSrand(99);
    StageModeSetup s = PlanModeSetup(&demo);
    EXPECT_EQ(s.stageState, STAGE_DEMO);
    EXPECT_EQ(s.firstPhase, PHASE_GLIDE_TO_BOAT);
    EXPECT_EQ(s.biteThreshold, 400);
    EXPECT_EQ(s.skyPhase, timeOfDay);
    EXPECT_EQ(s.lureSlot, 8);
    EXPECT_EQ(s.demoParameters, 1);
    EXPECT_EQ(s.setHudShows, 0);

    CPlayerProfile unknown;
    // A mode the planner does not know is reported through valid, and the rest of the plan is not
    // checked.
    unknown.m_GameMode = static_cast<GameMode>(7);
    EXPECT_EQ(PlanModeSetup(&unknown).valid, 0);
}

TEST(StageModeSetup, FishShareAndPlayParameters)
{
    struct Case {
        GameMode mode;
        int32_t choice;
        int32_t percent;
    };
    // The choice counts in free fishing alone: 2 gives 30 percent there, but the event row with
    // the same choice stays at 50.
    const Case cases[] = {
        {GAME_MODE_TOURNAMENT, 0, 50},   {GAME_MODE_EVENT, 2, 50},        {GAME_MODE_FREE_FISHING, 0, 70},
        {GAME_MODE_FREE_FISHING, 1, 50}, {GAME_MODE_FREE_FISHING, 2, 30}, {GAME_MODE_DEMO, 0, 100},
    };
    for (const Case& c : cases) {
        CPlayerProfile p;
        p.m_GameMode = c.mode;
        p.m_FishCountChoice = c.choice;
        EXPECT_EQ(FishActivePercent(p), c.percent);
    }

    StagePlayParams params;
    params.SetDemo();
    EXPECT_EQ(params.boatSpeed, 0.03f);
    EXPECT_EQ(params.lineBreakFrames, 30000);
    EXPECT_EQ(params.biteThreshold, 400);
    // SetDemo writes the threshold but SetStandard leaves it alone, so the 700 put in between must
    // survive.
    params.biteThreshold = 700;
    params.SetStandard();
    EXPECT_EQ(params.boatTurnRate, 0.45f);
    EXPECT_EQ(params.lineStrainLimit, 950.0f);
    EXPECT_EQ(params.biteThreshold, 700);
}
