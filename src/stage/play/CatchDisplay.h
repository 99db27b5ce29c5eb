// The catch as a part of the outing, from the hook set to the reset: the
// species, size, weight class and kind of the fish, the side of the boat it
// is landed on, the camera's swing round to the angler showing it (a Hermite
// curve run from 0 to 1 by 0.01 a frame) and the frames the catch has been
// on show. The stage's landing and catch steps advance it with what they read
// of the fish, the angler and the camera, and it answers when the catch
// shown ends in the reset.
#pragma once

#include <cstdint>

#include "host/dx/DxMath.h"
#include "stage/play/StageTypes.h"

class CCatchDisplay {
public:
    // The hook set: the species of the fish on the line.
    void Hook(int32_t species);
    // The fish at the boat, at the given x in the boat's frame (right of the
    // boat: side 0, else side 1): its species, size and weight class, the
    // swing not yet begun and the lift's sound still to play.
    void Land(float boatLocalX, int32_t species, float size, float weight);
    // True once per landing, when the lift's sound is to play.
    bool TakeLiftSound();
    // The fish weighed and booked as the given kind; the frames on show count
    // from 0 and the species' voice is still to be said.
    void Weighed(int32_t kind);

    // The swing's curve, set on its first frame.
    void StartSwing(const D3DXVECTOR3& start, const D3DXVECTOR3& startTangent, const D3DXVECTOR3& end,
                    const D3DXVECTOR3& endTangent);
    // The swing a step on (to at most 1); the camera's place on it.
    D3DXVECTOR3 StepSwing();
    bool SwingStarting() const { return m_DisplayProgress == 0.0f; }
    // The swing is over: the fish is in view.
    bool InView() const { return m_DisplayProgress >= 1.0f; }

    // A frame more on show; the count starts again when the catch panel opens.
    void Count() { ++m_CatchDisplayCounter; }
    void RestartCount() { m_CatchDisplayCounter = 0; }
    // The species' voice is said once the fish has been in view 30 frames:
    // true on the frame it is to start, and said from then on.
    bool StartSpeciesVoice();
    bool SpeciesVoiceSaid() const { return m_SpeciesVoiceSaid != 0; }
    // The catch shown ends (PHASE_RESET) once the panel has counted up and
    // more than 30 frames have passed since it opened, on a decide or after
    // 300 frames; else it stays (PHASE_CATCH_SHOWN).
    PlayPhase Decide(bool decided, bool panelCounted) const;

    int32_t LandingSide() const { return m_LandingSide; }
    int32_t WeightClass() const { return m_WeightClass; }
    float DisplayProgress() const { return m_DisplayProgress; }
    int32_t DisplayCounter() const { return m_CatchDisplayCounter; }
    int32_t Kind() const { return m_CatchKind; }
    int32_t Species() const { return m_CatchSpecies; }
    float Size() const { return m_CatchSize; }

private:
    int32_t m_LandingSide = 0;
    int32_t m_WeightClass = 0;
    float m_DisplayProgress = 0;
    int32_t m_CatchDisplayCounter = 0;
    int32_t m_CatchKind = 0;
    int32_t m_CatchSpecies = 0;
    float m_CatchSize = 0;
    int32_t m_LiftSoundDue = 0;
    int32_t m_SpeciesVoiceSaid = 0;
    D3DXVECTOR3 m_SwingStart{0, 0, 0};
    D3DXVECTOR3 m_SwingStartTangent{0, 0, 0};
    D3DXVECTOR3 m_SwingEnd{0, 0, 0};
    D3DXVECTOR3 m_SwingEndTangent{0, 0, 0};
};
