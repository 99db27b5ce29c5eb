// The vocabulary of a fishing outing: the stage's states, the play phases of
// one cast, and the play parameters that tune boat, line and points.
#pragma once

#include <cstdint>

#include "engine/platform/SkyPhase.h"

enum StageState : int32_t {
    STAGE_TIMED_PLAY = 0,            // timed play (tournament, event)
    STAGE_FREE_PLAY = 1,             // free play (free fishing)
    STAGE_DEMO = 2,                  // demo outing
    STAGE_LURE_SELECT = 3,           // lure selection overlay
    STAGE_TIME_UP = 5,               // time up
    STAGE_QUIT_TO_RESULTS = 7,       // quit to the results
    STAGE_RESULTS_AFTER_TIME_UP = 8, // results after time up
    STAGE_RESULTS_BOARD = 9,         // results board (tournament)
    STAGE_RESULT_PANEL = 10,         // result panel (event)
    STAGE_PAUSE_MENU = 11,           // pause menu
    STAGE_SPOT_SELECT = 12,          // spot select
    STAGE_DISPLAY_SETTINGS = 13,     // display settings
    STAGE_CATCH_RECORDS = 14,        // catch records
    STAGE_PAUSE_CONFIRM = 15,        // pause confirm dialog
    STAGE_AFTER_BOARD = 16,          // after the results board
    STAGE_AFTER_PANEL = 17,          // after the result panel
    STAGE_LEAVING_FOR_SPOT = 19,     // leaving after another spot was chosen
};

// The stage states' numbers lie below this; some numbers between have no state.
constexpr int32_t STAGE_STATE_LIMIT = STAGE_LEAVING_FOR_SPOT + 1;

enum PlayPhase : int32_t {
    PHASE_FLY_THROUGH = 0,      // opening fly-through
    PHASE_FLY_THROUGH_FADE = 1, // fly-through fade-out
    PHASE_FADE_IN_AT_BOAT = 2,  // fade-in at the boat
    PHASE_GLIDE_TO_BOAT = 3,    // camera glide to the boat
    PHASE_BOAT_AND_AIM = 4,     // boat control and aiming
    PHASE_CAST_READY = 5,       // cast ready (wind-up)
    PHASE_RELEASE = 6,          // release
    PHASE_LURE_FLIGHT = 7,      // lure flight
    PHASE_LANDED_OFF_WATER = 8, // lure landed off the water
    PHASE_RETRIEVE = 9,         // retrieve
    PHASE_LURE_HOME = 10,       // lure back to the rod
    PHASE_NIBBLE = 11,          // nibble
    PHASE_STRIKE_WINDOW = 12,   // strike window
    PHASE_FIGHT = 13,           // fight
    PHASE_FISH_LOST = 14,       // fish lost
    PHASE_LANDING = 15,         // landing and weighing
    PHASE_CATCH_SHOWN = 16,     // catch shown
    PHASE_RESET = 17,           // reset
};

constexpr int32_t PLAY_PHASE_COUNT = PHASE_RESET + 1;

// What the stage answers the flow when its outing is over (its exit code).
enum StageExit : int32_t {
    STAGE_EXIT_OTHER_SPOT = 0, // another lake spot was chosen from the pause menu
    STAGE_EXIT_DAY_ENDED = 1,  // the day ended: quit, or its results shown
    STAGE_EXIT_ALL_RANKS = 2,  // the results board: every rank won for the first time
};

// Names for traces, by value; "?" for values without a state.
const char* StageStateName(int32_t state);
const char* PlayPhaseName(int32_t phase);

// Whether the lure set draws the lure in this phase: from the fly-through to
// the nibble; from the strike window on the fish carries it.
bool LureSetDrawsLure(PlayPhase phase);

// Whether the line is drawn after the angler, the boat and the fish in this
// phase (from the catch shown on); before it, it is drawn over everything.
bool LineDrawnLast(PlayPhase phase);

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
