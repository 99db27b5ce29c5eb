// The vocabulary of a fishing outing: the stage's states, the play phases of
// one cast, and the play parameters that tune boat, line and points.
#pragma once

#include <cstdint>

enum StageState : int32_t {
    STAGE_TIMED_PLAY = 0,
    STAGE_FREE_PLAY = 1,
    STAGE_DEMO = 2,
    STAGE_LURE_SELECT = 3,
    STAGE_TIME_UP = 5,
    STAGE_QUIT_TO_RESULTS = 7,
    STAGE_RESULTS_AFTER_TIME_UP = 8,
    STAGE_RESULTS_BOARD = 9,
    STAGE_RESULT_PANEL = 10,
    STAGE_PAUSE_MENU = 11,
    STAGE_SPOT_SELECT = 12,
    STAGE_DISPLAY_SETTINGS = 13,
    STAGE_CATCH_RECORDS = 14,
    STAGE_PAUSE_CONFIRM = 15,
    STAGE_AFTER_BOARD = 16,
    STAGE_AFTER_PANEL = 17,
    STAGE_LEAVING_FOR_SPOT = 19,
};

// The stage states' numbers lie below this; some numbers between have no state.
constexpr int32_t STAGE_STATE_LIMIT = STAGE_LEAVING_FOR_SPOT + 1;

enum PlayPhase : int32_t {
    PHASE_FLY_THROUGH = 0,
    PHASE_FLY_THROUGH_FADE = 1,
    PHASE_FADE_IN_AT_BOAT = 2,
    PHASE_GLIDE_TO_BOAT = 3,
    PHASE_BOAT_AND_AIM = 4,
    PHASE_CAST_READY = 5,
    PHASE_RELEASE = 6,
    PHASE_LURE_FLIGHT = 7,
    PHASE_LANDED_OFF_WATER = 8,
    PHASE_RETRIEVE = 9,
    PHASE_LURE_HOME = 10,
    PHASE_NIBBLE = 11,
    PHASE_STRIKE_WINDOW = 12,
    PHASE_FIGHT = 13,
    PHASE_FISH_LOST = 14,
    PHASE_LANDING = 15,
    PHASE_CATCH_SHOWN = 16,
    PHASE_RESET = 17,
};

constexpr int32_t PLAY_PHASE_COUNT = 18;

// Names for traces, by value; "?" for values without a state.
const char* StageStateName(int32_t state);
const char* PlayPhaseName(int32_t phase);

struct StagePlayParams {
    float boatSpeed = 0.08f;        // forward distance per frame at full stick
    float boatTurnRate = 0.45f;     // degrees per frame at full stick
    float lineStrainLimit = 950.0f; // the break counter runs above it
    float pointsFactor = 2.0f;      // points per fish = weight x 0.05 x this
    int32_t lineBreakFrames = 200;  // frames above the limit before the line breaks
    int32_t castStyle = 16;         // the cast motion and cast type, always 16
    int32_t biteThreshold = 500;    // appeal the bite test must exceed

    // Everything but the bite threshold as a standard outing has it.
    void SetStandard();
    // The demo outing's column, threshold included.
    void SetDemo();
};
