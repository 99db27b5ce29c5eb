/*
 * Builds the starting plan of an outing from the player's profile. PlanModeSetup picks the branch
 * for the game mode, fills a StageModeSetup over its defaults, then derives the rain flag and
 * writes the weather back to the profile. The small helpers turn choices and rolls into weather,
 * countdown and goal values, while FishActivePercent is a separate query on the same profile.
 */
#include "stage/play/rules/StageModeSetup.h"

#include "engine/platform/GameRandom.h"
#include "stage/play/StageTypes.h"

namespace {

// Free fishing's countdown by time of day: the value sets the fish depth
// band and the sun; the clock does not run.
int32_t CountdownForTimeOfDay(int32_t timeOfDay)
{
    // On the 60-step clock these values stand for day fractions of -0.5 for 90, about 0.08 for 55
    // and about 0.83 for 10.
    switch (timeOfDay) {
    case SKY_PHASE_MORNING:
        return 90;
    case SKY_PHASE_MIDDAY:
        return 55;
    default:
        return 10;
    }
}

int32_t ClampTimeOfDay(int32_t timeOfDay)
{
    return timeOfDay < SKY_PHASE_MORNING ? SKY_PHASE_MORNING
                                         : (timeOfDay > SKY_PHASE_EVENING ? SKY_PHASE_EVENING : timeOfDay);
}

} // namespace

StageWeather WeatherFromRoll(int32_t r)
{
    if (r < 50) {
        return {WEATHER_FINE, LIGHT_PRESET_FINE};
    }
    if (r < 80) {
        return {WEATHER_CLOUDY, LIGHT_PRESET_CLOUDY};
    }
    return {WEATHER_RAIN, LIGHT_PRESET_RAIN};
}

// A roll of 0 to 99 makes fine weather 50%, cloudy 30% and rain 20% of the outcomes, as far as the
// random numbers are even.
StageWeather RollTournamentWeather() { return WeatherFromRoll(GameRand() % 100); }

StageWeather WeatherFromChoice(int32_t weather)
{
    switch (weather) {
    case WEATHER_CLOUDY:
        return {WEATHER_CLOUDY, LIGHT_PRESET_CLOUDY};
    case WEATHER_RAIN:
        return {WEATHER_RAIN, LIGHT_PRESET_RAIN};
    // An unknown choice falls back to fine, so weather and light preset always form a matching
    // pair.
    default:
        return {WEATHER_FINE, LIGHT_PRESET_FINE};
    }
}

int32_t FishActivePercent(const CPlayerProfile& profile)
{
    switch (profile.m_GameMode) {
    case GAME_MODE_FREE_FISHING:
        switch (profile.m_FishCountChoice) {
        case 0:
            return 70;
        case 2:
            return 30;
        // Choice 1 and any out-of-range choice share the middle value.
        default:
            return 50;
        }
    case GAME_MODE_DEMO:
        return 100;
    default:
        return 50;
    }
}

float EventGoalTarget(int32_t goalType)
{
    const EventGoalRules* goal = EventGoalOf(goalType);
    // A goal type without rules gives 0 instead of reading through a null pointer.
    return goal ? goal->target : 0.0f;
}

StageModeSetup PlanModeSetup(CPlayerProfile* profile)
{
    StageModeSetup s;
    s.valid = 1;
    switch (profile->m_GameMode) {
    case GAME_MODE_TOURNAMENT: {
        static const int32_t THRESHOLDS[3] = {300, 500, 700};
        const int32_t d = profile->m_Difficulty;
        s.notice = 1;
        s.noticeIndex = profile->m_RankIndex;
        s.pointsFromProfile = 1;
        // The difficulty is clamped to the table: -1 reads 300 and 5 reads 700.
        s.biteThreshold = THRESHOLDS[d < 0 ? 0 : (d > 2 ? 2 : d)];
        s.cameraPath = 1;
        s.setHudShows = 1;
        s.showClock = 1;
        s.showPoints = 1;
        s.showTargetWeight = 0;
        s.countdownValue = 60;
        s.countdownRunning = 1;
        s.skyPhase = 0;
        s.weather = RollTournamentWeather();
        s.stageState = STAGE_TIMED_PLAY;
        s.firstPhase = profile->m_EntryPaid ? PHASE_FLY_THROUGH : PHASE_FADE_IN_AT_BOAT;
        break;
    }
    case GAME_MODE_EVENT:
        s.notice = 1;
        s.noticeIndex = profile->m_LakeSpot;
        s.pointsFromProfile = 1;
        s.biteThreshold = 500;
        s.cameraPath = 1;
        s.setHudShows = 1;
        s.showClock = 1;
        s.showPoints = 1;
        s.showTargetWeight = 1;
        s.countdownValue = 60;
        s.countdownRunning = 1;
        s.skyPhase = 0;
        s.weather = WeatherFromChoice(WEATHER_FINE);
        s.goalActive = 1;
        s.goalType = profile->m_EventChoice;
        s.goalTarget = EventGoalTarget(s.goalType);
        s.placeBoatRandomly = s.goalType == EVENT_GOAL_ANCHORED_BOAT;
        // Slot 6 is forced for the one-lure goal only; -1 means that the mode puts no slot.
        s.lureSlot = s.goalType == EVENT_GOAL_ONE_LURE ? 6 : -1;
        s.tensionGaugeOff = s.goalType == EVENT_GOAL_NO_GAUGE;
        s.stageState = STAGE_TIMED_PLAY;
        s.firstPhase = PHASE_FADE_IN_AT_BOAT;
        break;
    case GAME_MODE_FREE_FISHING: {
        // Clamped once and used for both the countdown and the sky phase, so the two cannot
        // disagree on the time of day.
        const int32_t timeOfDay = ClampTimeOfDay(profile->m_TimeOfDay);
        s.pointsFromProfile = 1;
        s.biteThreshold = 500;
        // With the three show flags left at 0, this switches those read-outs off. The demo leaves
        // setHudShows at 0, so there they are not applied at all.
        s.setHudShows = 1;
        s.countdownValue = CountdownForTimeOfDay(timeOfDay);
        s.countdownRunning = 0;
        s.skyPhase = timeOfDay;
        s.weather = WeatherFromChoice(profile->m_Weather);
        s.stageState = STAGE_FREE_PLAY;
        s.firstPhase = PHASE_FADE_IN_AT_BOAT;
        break;
    }
    case GAME_MODE_DEMO: {
        const int32_t timeOfDay = GameRand() % 3;
        s.biteThreshold = 400;
        s.demoParameters = 1;
        s.countdownValue = CountdownForTimeOfDay(timeOfDay);
        s.countdownRunning = 0;
        s.skyPhase = timeOfDay;
        s.weather = WeatherFromChoice(WEATHER_FINE);
        s.stageState = STAGE_DEMO;
        s.firstPhase = PHASE_GLIDE_TO_BOAT;
        s.lureSlot = 8;
        s.demoLogo = 1;
        break;
    }
    default:
        // Returns before the write-back below, so an unknown mode leaves the profile's weather as
        // it was.
        s.valid = 0;
        return s;
    }
    // Overwrites the player's choice too: event and demo leave fine weather in the profile, and
    // the tournament leaves its roll.
    profile->m_Weather = s.weather.weather;
    s.rainOn = RainsIn(s.weather);
    return s;
}
