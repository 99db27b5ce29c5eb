// The fight and the lost fish as a part of the outing: it sets the hook,
// runs every frame of the fight (the rod's pull, the school's step with the
// fish on the line, the target tension the line strain follows, the idle
// timer, the count of frames the strain has been over the limit) and answers
// whether the line breaks, the fish is at the boat or the fight goes on; it
// starts the lost fish (the fish swims off with the lure, or the day's end
// lets it go) and drifts the loose line's end until the lost-fish banner is
// over. The stage hands it what it moves of the outing as one FishFightWorld
// and enters the phase it answers.
#pragma once

#include <cstdint>

#include "engine/platform/GameSound.h"
#include "host/dx/DxMath.h"
#include "stage/hud/GameHud.h"
#include "stage/play/StageTypes.h"
#include "stage/play/parts/CameraRig.h"
#include "stage/play/parts/CatchDisplay.h"
#include "stage/play/parts/TackleWorld.h"
#include "stage/play/rules/FishingRules.h"

class CKeyMouseInput;

// The line is in to this length when the fish is at the boat and is landed.
constexpr float FIGHT_LANDING_LINE_LENGTH = 1.2f;
// The rod held still this many milliseconds makes the fight idle.
constexpr uint32_t FIGHT_IDLE_MS = 2000;

// What the fight and the lost fish move and read, handed over at each step.
struct FishFightWorld {
    TackleWorld tackle;
    CGameHud& hud;               // the strike and lost-fish banners, the rod-and-reel's angle
    CGameSound& sound;           // the hook sound, the fish's jingle, the music
    CCatchDisplay& catchDisplay; // the hooked fish's species
    CStageCameraRig& cameraRig;  // the fight's views, the lost fish's camera
    CameraRigWorld camera;
    const StagePlayParams& params; // the strain limit and the frames over it a line stands
    uint32_t sincePhaseStart;      // milliseconds since the phase start time, the fight's idle timer
};

// Why the fish is lost: it swims off with the lure (the line broke, or it let
// go in the strike window), or the day's end cuts the fight.
enum LostFishCause { LOST_FISH_SWIMS_OFF, LOST_FISH_AT_TIME_UP };

class CFishFight {
public:
    // One fight frame's answer: the phase the fight goes to, and whether the
    // rod moved, which starts the phase's guard (and the idle timer) again.
    struct FightAnswer {
        PlayPhase next;
        int32_t rodMoved;
    };

    // ---- the phases ----
    // The hook set, the fight's entry: the school hooks the holding fish, the
    // strike banner and the hook sound start, the music gives way to the
    // fish's jingle, the catch takes the species, the tension starts from
    // the fish's weight.
    void SetHook(const FishFightWorld& world);
    // One frame of the fight, then the camera's view of it and the decision.
    FightAnswer StepFight(const FishFightWorld& world, CKeyMouseInput* input);
    // The lost fish's entry. The fish swims off: it keeps the lure, the
    // camera watches it go, the lost-fish banner starts, the loose line
    // starts where the lure is. The day's end: the fish goes free, the strain
    // and its count are gone, no banner.
    void StartLostFish(const FishFightWorld& world, LostFishCause cause);
    // One frame of the lost fish: the school swims on with the lure, the
    // loose line drifts toward the tip and the camera looks at its end. Once
    // the lost-fish banner is over the fish's jingle stops and the music
    // plays again, and the answer is the next cast (PHASE_CAST_READY); else
    // PHASE_FISH_LOST.
    PlayPhase StepLostFish(const FishFightWorld& world);

    // ---- the rules the steps run ----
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
    // The fight frame's tackle and tension; whether the rod moved.
    int32_t AdvanceFight(const FishFightWorld& world, CKeyMouseInput* input);
    void AdvanceLostFish(const FishFightWorld& world);

    FightTension m_Tension;
    int32_t m_BreakCounter = 0;
    D3DXVECTOR3 m_LooseLineEnd{0, 0, 0};
};
