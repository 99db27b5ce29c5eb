// The stage state and the play phase as a part of their own: the state, the
// state to return to after a sub-scene, the phase, the phase start time (the
// reference of every 300 ms input guard of the phases) and the frame counter
// of the play phases. The stage's doors (EnterState, EnterPhase,
// RestartGuard) change them; everything else reads them.
#pragma once

#include <cstdint>

#include "stage/play/StageTypes.h"

// The input guard of the play phases: this many milliseconds after the phase
// start time.
constexpr uint32_t PHASE_GUARD_MS = 300;

class CStageFlow {
public:
    void EnterState(StageState state) { m_StageState = state; }
    // The state a sub-scene returns to.
    void SetSavedState(StageState state) { m_SavedState = state; }
    void EnterPhase(PlayPhase phase) { m_PlayPhase = phase; }
    // The phase start time set to now: the guard runs again.
    void RestartGuard(uint32_t now) { m_PhaseStartTime = now; }
    // The milliseconds since the phase start time.
    uint32_t SincePhaseStart(uint32_t now) const { return now - m_PhaseStartTime; }
    // The guard has run out: more than 300 ms since the phase start time.
    int32_t Guard(uint32_t now) const { return SincePhaseStart(now) > PHASE_GUARD_MS; }
    // One more frame of the play phases, or the count started again.
    void CountFrame() { ++m_FrameCounter; }
    void ResetFrames() { m_FrameCounter = 0; }

    const StageState& State() const { return m_StageState; }
    const StageState& SavedState() const { return m_SavedState; }
    const PlayPhase& Phase() const { return m_PlayPhase; }
    const uint32_t& FrameCounter() const { return m_FrameCounter; }

private:
    StageState m_SavedState = STAGE_TIMED_PLAY;
    StageState m_StageState = STAGE_TIMED_PLAY;
    PlayPhase m_PlayPhase = PHASE_FLY_THROUGH;
    uint32_t m_PhaseStartTime = 0;
    uint32_t m_FrameCounter = 0;
};
