/*
 * Keeps the tension, the over-limit count and the loose line's end between the frames of a fight,
 * and leaves the tension and break rules to the functions it calls.
 */
#include "stage/play/FishFight.h"

void CFishFight::Start(float fishWeight)
{
    m_BreakCounter = 0;
    m_Tension.Start(fishWeight);
}

float CFishFight::StepTension(const FightFrame& frame) { return StepFightTension(&m_Tension, frame); }

PlayPhase CFishFight::Decide(float strain, float lineLength, float strainLimit, int32_t breakFrames)
{
    // Tested before the length, so a line that breaks at the boat loses the fish.
    if (StepLineBreak(&m_BreakCounter, strain, strainLimit, breakFrames)) {
        return PHASE_FISH_LOST;
    }
    return lineLength < FIGHT_LANDING_LINE_LENGTH ? PHASE_LANDING : PHASE_FIGHT;
}

void CFishFight::LooseLineFrom(const D3DXVECTOR3& lure) { m_LooseLineEnd = lure; }

const D3DXVECTOR3& CFishFight::DriftLooseLine(const D3DXVECTOR3& tip)
{
    // The sink is weighed against the level distance before scaling: 1 away and above the water,
    // the end falls about 0.0002 of its 0.003 step.
    D3DXVECTOR3 drift(tip.x - m_LooseLineEnd.x, m_LooseLineEnd.y > 0.0f ? -0.07f : -0.015f, tip.z - m_LooseLineEnd.z);
    D3DXVec3Normalize(&drift, &drift);
    m_LooseLineEnd += drift * 0.003f;
    return m_LooseLineEnd;
}
