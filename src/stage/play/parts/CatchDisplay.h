// The catch as a part of the outing, from the hook set to the reset: the
// species, size, weight class and kind of the fish, the side of the boat it
// is landed on, the camera's swing round to the angler showing it (a Hermite
// curve run from 0 to 1 by 0.01 a frame) and the frames the catch has been
// on show. It runs the landing, the catch shown and the reset on the world
// the stage hands it at each step: the lift into the boat with its sound, the
// weighing and booking with the catch panel, the fish shown in the angler's
// hand with the species' and the kind's voices, and the fade back to the boat
// for the next cast; each step answers the phase it goes to.
#pragma once

#include <cstdint>

#include "engine/platform/GameSound.h"
#include "host/dx/DxMath.h"
#include "host/gfx/D3D8.h"
#include "stage/hud/GameHud.h"
#include "stage/play/StageTypes.h"
#include "stage/play/parts/CameraRig.h"
#include "stage/play/parts/FishingDay.h"
#include "stage/play/parts/TackleWorld.h"
#include "stage/play/rules/StageRecords.h"

class CKeyMouseInput;
class CPlayerProfile;

// What the landing, the catch shown and the reset move and read beyond the
// tackle, handed over at each step.
struct CatchDisplayWorld {
    TackleWorld tackle;
    CStageCameraRig& cameraRig;
    CameraRigWorld camera;    // its boat is also the one the fish is landed beside
    IDirect3DDevice8* device; // the zoom's projection goes to it
    CGameSound& sound;
    CGameHud& hud; // the catch panel, the points and the target weight
    CFishingDay& day;
    CPlayerProfile* profile;
    CStageCondition& goal;
    const StagePlayParams& params;
    int32_t guard; // the phase's input guard has run out
};

class CCatchDisplay {
public:
    // ---- the phases ----
    // The landing's entry: the fish at the boat on the side it came to, the
    // angler seated there starting the lift, the fight's jingle stopped, the
    // fish out of the water and the first frame of the lift with the
    // landing's camera.
    void EnterLanding(const CatchDisplayWorld& world);
    // One frame of the lift; PHASE_CATCH_SHOWN once the lift's motion has
    // finished and the angler goes on to the showing motion.
    PlayPhase StepLanding(const CatchDisplayWorld& world);
    // The catch shown's entry: the weighing. The engaged fish booked for the
    // day (statistics, event goal, profile), the catch panel shown with what
    // it gained, the points and the day's total weight read out.
    void EnterCatchShown(const CatchDisplayWorld& world);
    // What a frame of the catch shown answers: the phase it goes to
    // (PHASE_RESET, or PHASE_CATCH_SHOWN while it stays), and whether the
    // phase's input guard starts again within it (a decide held while the
    // fish is in view and the panel still counts).
    struct ShownAnswer {
        PlayPhase phase;
        bool restartGuard;
    };
    ShownAnswer StepCatchShown(const CatchDisplayWorld& world, CKeyMouseInput* input);
    // One frame of the reset while the stage fades out: the fish still shown
    // and zoomed at. Once faded out, the angler, the camera and its
    // projection back behind the boat, the school respawned, the line slack
    // and the music again; PHASE_FADE_IN_AT_BOAT, else PHASE_RESET.
    PlayPhase StepReset(const CatchDisplayWorld& world, bool fadedOut);
    // Where the angler holds the fish: his hand's attach point A.
    static D3DXVECTOR3 HoldPoint(const CAngler& angler);

    // ---- the rules the phases follow ----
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
    void AdvanceLiftFish(const CatchDisplayWorld& world);
    void AdvanceShowFish(const CatchDisplayWorld& world);
    void AdvanceCatchDisplay(const CatchDisplayWorld& world);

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
