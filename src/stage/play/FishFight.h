// The fight as a part of the outing: the target tension the line strain
// follows, the count of frames the strain has been over the limit, and the
// loose line's end once the fish has swum off with the lure. The stage's
// fight steps advance it with what they read of the line and the fish, and it
// answers with the phase the fight goes to.
#pragma once

#include <cstdint>

#include "host/dx/DxMath.h"
#include "stage/play/FishingRules.h"
#include "stage/play/StageTypes.h"

// The line is in to this length when the fish is at the boat and is landed.
constexpr float FIGHT_LANDING_LINE_LENGTH = 1.2f;

class CFishFight {
public:
    // The hook set: the tension from the fish's weight, no frame over the limit.
    void Start(float fishWeight);
    // One frame's target tension, which the line strain then follows.
    float StepTension(const FightFrame& frame);
    // After a fight frame: the line breaks (PHASE_FISH_LOST) once the strain has
    // been over the limit for more than the allowed frames; else the fish is at
    // the boat (PHASE_LANDING) when the line is in below the landing length;
    // else the fight goes on (PHASE_FIGHT).
    PlayPhase Decide(float strain, float lineLength, float strainLimit, int32_t breakFrames);
    // The fish swims off with the lure: the loose line's end starts where the
    // lure is.
    void LooseLineFrom(const D3DXVECTOR3& lure);
    // The loose line's end drifts 0.003 a frame toward the rod tip, sinking
    // faster while it is above the water; returns where it is now.
    const D3DXVECTOR3& DriftLooseLine(const D3DXVECTOR3& tip);
    // The day is up in a fight: no frame over the limit is counted on.
    void Cut() { m_BreakCounter = 0; }

    const FightTension& Tension() const { return m_Tension; }
    int32_t BreakCounter() const { return m_BreakCounter; }
    const D3DXVECTOR3& LooseLineEnd() const { return m_LooseLineEnd; }

private:
    FightTension m_Tension;
    int32_t m_BreakCounter = 0;
    D3DXVECTOR3 m_LooseLineEnd{0, 0, 0};
};
