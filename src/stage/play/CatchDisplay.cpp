/*
 * Holds the figures and timers of one catch and advances them a frame at a time. Land resets the
 * swing and arms the lift's sound, StartSwing must give the curve before StepSwing walks it, and
 * Weighed restarts the frame count that StartSpeciesVoice and Decide wait on.
 */
#include "stage/play/CatchDisplay.h"

#include <algorithm>

#include "stage/play/CatchWeighing.h"

void CCatchDisplay::Hook(int32_t species) { m_CatchSpecies = species; }

void CCatchDisplay::Land(float boatLocalX, int32_t species, float size, float weight)
{
    m_LandingSide = boatLocalX > 0.0f ? 0 : 1;
    m_DisplayProgress = 0.0f;
    m_CatchSpecies = species;
    m_CatchSize = size;
    m_WeightClass = WeightClassOf(weight);
    m_LiftSoundDue = 1;
}

bool CCatchDisplay::TakeLiftSound()
{
    const bool due = m_LiftSoundDue != 0;
    m_LiftSoundDue = 0;
    return due;
}

bool CCatchDisplay::StartSpeciesVoice()
{
    if (m_SpeciesVoiceSaid || m_CatchDisplayCounter <= 30) {
        return false;
    }
    m_SpeciesVoiceSaid = 1;
    return true;
}

void CCatchDisplay::Weighed(int32_t kind)
{
    m_CatchKind = kind;
    m_CatchDisplayCounter = 0;
    m_SpeciesVoiceSaid = 0;
}

void CCatchDisplay::StartSwing(const D3DXVECTOR3& start, const D3DXVECTOR3& startTangent, const D3DXVECTOR3& end,
                               const D3DXVECTOR3& endTangent)
{
    m_SwingStart = start;
    m_SwingStartTangent = startTangent;
    m_SwingEnd = end;
    m_SwingEndTangent = endTangent;
}

D3DXVECTOR3 CCatchDisplay::StepSwing()
{
    // Capped at 1 so that further steps stay on the curve's end, reached after about a hundred
    // calls.
    m_DisplayProgress = std::min(m_DisplayProgress + 0.01f, 1.0f);
    D3DXVECTOR3 at;
    D3DXVec3Hermite(&at, &m_SwingStart, &m_SwingStartTangent, &m_SwingEnd, &m_SwingEndTangent, m_DisplayProgress);
    return at;
}

PlayPhase CCatchDisplay::Decide(bool decided, bool panelCounted) const
{
    // Both ways out need the panel counted and at least 31 frames; without a decide the reset
    // comes at frame 301.
    return (decided || m_CatchDisplayCounter > 300) && panelCounted && m_CatchDisplayCounter > 30 ? PHASE_RESET
                                                                                                  : PHASE_CATCH_SHOWN;
}
