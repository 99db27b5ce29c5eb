/*
 * Turns stage states and play phases into trace names, answers two per-phase drawing questions,
 * and fills the play parameters for a standard or a demo outing. The lookups keep no state and
 * depend only on the number passed in. The two setters write into the caller's struct, and they
 * don't cover the same fields.
 */
#include "stage/play/StageTypes.h"

#include "world/fish/Angler.h"

// A switch rather than a table, because the state numbers have gaps: 4, 6 and 18 belong to no
// state and come out as "?".
const char* StageStateName(int32_t state)
{
    switch (state) {
    case STAGE_TIMED_PLAY:
        return "timed-play";
    case STAGE_FREE_PLAY:
        return "free-play";
    case STAGE_DEMO:
        return "demo";
    case STAGE_LURE_SELECT:
        return "lure-select";
    case STAGE_TIME_UP:
        return "time-up";
    case STAGE_QUIT_TO_RESULTS:
        return "quit-to-results";
    case STAGE_RESULTS_AFTER_TIME_UP:
        return "results-after-time-up";
    case STAGE_RESULTS_BOARD:
        return "results-board";
    case STAGE_RESULT_PANEL:
        return "result-panel";
    case STAGE_PAUSE_MENU:
        return "pause-menu";
    case STAGE_SPOT_SELECT:
        return "spot-select";
    case STAGE_DISPLAY_SETTINGS:
        return "display-settings";
    case STAGE_CATCH_RECORDS:
        return "catch-records";
    case STAGE_PAUSE_CONFIRM:
        return "pause-confirm";
    case STAGE_AFTER_BOARD:
        return "after-board";
    case STAGE_AFTER_PANEL:
        return "after-panel";
    case STAGE_LEAVING_FOR_SPOT:
        return "leaving-for-spot";
    default:
        return "?";
    }
}

const char* PlayPhaseName(int32_t phase)
{
    // Indexed by phase number, so the order must follow PlayPhase: entry 9 is "retrieve". A phase
    // added without its name here would leave a null pointer in the last slot.
    static const char* const NAMES[PLAY_PHASE_COUNT] = {
        "fly-through",      "fly-through-fade",
        "fade-in-at-boat",  "glide-to-boat",
        "boat-and-aim",     "cast-ready",
        "release",          "lure-flight",
        "landed-off-water", "retrieve",
        "lure-home",        "nibble",
        "strike-window",    "fight",
        "fish-lost",        "landing",
        "catch-shown",      "reset",
    };
    return phase >= 0 && phase < PLAY_PHASE_COUNT ? NAMES[phase] : "?";
}

bool LureSetDrawsLure(PlayPhase phase)
{
    // Each phase is listed and there is no default, so a compiler that checks enum switches can
    // point out a new phase left undecided.
    switch (phase) {
    case PHASE_FLY_THROUGH:
    case PHASE_FLY_THROUGH_FADE:
    case PHASE_FADE_IN_AT_BOAT:
    case PHASE_GLIDE_TO_BOAT:
    case PHASE_BOAT_AND_AIM:
    case PHASE_CAST_READY:
    case PHASE_RELEASE:
    case PHASE_LURE_FLIGHT:
    case PHASE_LANDED_OFF_WATER:
    case PHASE_RETRIEVE:
    case PHASE_LURE_HOME:
    case PHASE_NIBBLE:
        return true;
    case PHASE_STRIKE_WINDOW:
    case PHASE_FIGHT:
    case PHASE_FISH_LOST:
    case PHASE_LANDING:
    case PHASE_CATCH_SHOWN:
    case PHASE_RESET:
        return false;
    }
    // Reached only by a value outside the enum.
    return false;
}

bool LineDrawnLast(PlayPhase phase) { return phase == PHASE_CATCH_SHOWN || phase == PHASE_RESET; }

// Leaves biteThreshold as it was: 500 in a fresh struct, but still 400 if SetDemo ran on it
// before.
void StagePlayParams::SetStandard()
{
    boatSpeed = 0.08f;
    boatTurnRate = 0.45f;
    lineStrainLimit = 950.0f;
    pointsFactor = 2.0f;
    lineBreakFrames = 200;
    castStyle = ANGLER_MOTION_CAST;
}

// A full turn at full stick takes 1200 frames at 0.3 degrees, against 800 at the standard 0.45.
void StagePlayParams::SetDemo()
{
    boatSpeed = 0.03f;
    boatTurnRate = 0.3f;
    lineStrainLimit = 30000.0f;
    pointsFactor = 2.0f;
    lineBreakFrames = 30000;
    castStyle = ANGLER_MOTION_CAST;
    biteThreshold = 400;
}
