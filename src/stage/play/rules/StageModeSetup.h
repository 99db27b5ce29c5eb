// What each game mode makes of an outing: the fish share, the bite
// threshold, the day clock, the weather and light, the read-outs shown, the
// event goal and the stage state and play phase it starts in. The stage
// applies the plan to its members; the plan itself is plain data.
#pragma once

#include <cstdint>

#include "engine/platform/PlayerProfile.h"
#include "stage/play/StageTypes.h"

// The light presets of the spot set-up by weather.
constexpr int32_t LIGHT_PRESET_FINE = 6;
constexpr int32_t LIGHT_PRESET_CLOUDY = 3;
constexpr int32_t LIGHT_PRESET_RAIN = 4;

struct StageWeather {
    int32_t weather = WEATHER_FINE; // ProfileWeather
    int32_t lightPreset = LIGHT_PRESET_FINE;
};

// The tournament's roll: r = rand() mod 100; below 50 fine, 50 to 79
// cloudy, from 80 rain.
StageWeather WeatherFromRoll(int32_t r);
StageWeather RollTournamentWeather();
StageWeather WeatherFromChoice(int32_t weather);
// Whether it rains on a day of that weather.
inline int32_t RainsIn(const StageWeather& day) { return day.weather == WEATHER_RAIN; }

// The share of a spot's fish that are active: 50 in tournament and event, by
// the fish-count choice 70 / 50 / 30 in free fishing, 100 in the demo.
int32_t FishActivePercent(const CPlayerProfile& profile);

// The weight still to be caught that an event goal starts with (0 for none).
float EventGoalTarget(int32_t goalType);

struct StageModeSetup {
    int32_t valid = 0;             // 0 for an unknown game mode
    int32_t notice = 0;            // a notice popup is created, loaded and started
    int32_t noticeIndex = 0;       // its message: the tournament's rank, the event's lake spot
    int32_t pointsFromProfile = 0; // the points read-out starts at the profile's points
    int32_t biteThreshold = 500;
    int32_t demoParameters = 0; // the demo column of the play parameters
    int32_t cameraPath = 0;     // the opening fly-through is loaded (failure fails)
    int32_t setHudShows = 0;    // the three read-out switches below are applied
    int32_t showClock = 0;
    int32_t showPoints = 0;
    int32_t showTargetWeight = 0;
    int32_t countdownValue = 60;
    int32_t countdownRunning = 1;
    int32_t skyPhase = 0; // 0 morning, 1 midday, 2 evening
    StageWeather weather;
    int32_t rainOn = 0;
    int32_t goalActive = 0;
    int32_t goalType = 0;
    float goalTarget = 0.0f; // added to the catch statistics
    int32_t placeBoatRandomly = 0;
    int32_t tensionGaugeOff = 0;
    int32_t lureSlot = -1;                    // the current lure slot the mode puts, or -1
    StageState stageState = STAGE_TIMED_PLAY; // also the saved state
    PlayPhase firstPhase = PHASE_FADE_IN_AT_BOAT;
    int32_t demoLogo = 0;
};

// The set-up for the profile's game mode. Draws the random numbers the mode
// needs (the tournament's weather roll, the demo's time of day), in that
// order, and writes the chosen weather into the profile.
StageModeSetup PlanModeSetup(CPlayerProfile* profile);
