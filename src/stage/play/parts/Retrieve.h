// The retrieve as a part of the outing: the phases from the lure's landing
// to the strike or the lure's way home (landed off the water, the retrieve,
// the lure home, the nibble and the strike window). Each step does its
// phase's whole work on the world it is handed: the reel step with the lure
// kept out of the structures, the bottom and the shore, the bite test, the
// rule that fish give up a lure without appeal, the fish holding the lure in
// the strike window and the strike. It answers the phase that follows, or
// its own phase when nothing changes, and the stage enters the answer; the
// lure home's entry work is its own too. It keeps its counts through a cast:
// how long approaching fish have met a lure without appeal, whether the
// strike key has been let go since the fish bit, and the line the lure comes
// home on.
#pragma once

#include <cstdint>

#include "engine/platform/GameSound.h"
#include "engine/render/CollisionMesh.h"
#include "stage/hud/HudWidgets.h"
#include "stage/play/StageTypes.h"
#include "stage/play/parts/CameraRig.h"
#include "stage/play/parts/TackleWorld.h"
#include "world/environment/WaterEffects.h"

class CKeyMouseInput;

// What the retrieve's phases move and read beyond the tackle, handed over at
// each step. The camera's world is made with it at the step's start (the
// lure followed and the glide to the aim read the boat, the deck, the lure,
// the target and the lake of it).
struct RetrieveWorld {
    TackleWorld tackle;
    CStageCameraRig& cameraRig;
    CameraRigWorld camera;
    CRodReelWidget& rodReel; // its angle leans the angler; a landing centres it
    CWaterEffects& waterEffects;
    CGameSound& sound;
    const CCollisionMesh& shore; // what the lure is kept out of above the water
    const StagePlayParams& params;
    int32_t guard; // the input guard has run out
};

class CRetrieve {
public:
    // ---- the phases: each step answers the phase that follows ----
    // The lure landed off the water reeled in: into the water (the splash,
    // the retrieve), or home once the line is short.
    PlayPhase StepLandedOffWater(const RetrieveWorld& world, CKeyMouseInput* input);
    // The reel step and the school's interplay: a bite begins the nibble; a
    // short line or a cancel brings the lure home.
    PlayPhase StepRetrieve(const RetrieveWorld& world, CKeyMouseInput* input);
    // The lure reeled home to the rod tip: the cast ready once the angler's
    // reel-home motion is over.
    PlayPhase StepLureHome(const RetrieveWorld& world);
    // The fish nibbling while the reel goes on: the strike window once it
    // bites, the retrieve once it lets go.
    PlayPhase StepNibble(const RetrieveWorld& world, CKeyMouseInput* input);
    // The fish holding the lure in its mouth: a strike (PHASE_FIGHT, which
    // the stage enters with the hook set) or the fish letting go.
    PlayPhase StepStrikeWindow(const RetrieveWorld& world, CKeyMouseInput* input);
    // The lure-home phase's entry work, whoever asked for it: the angler's
    // reel-home motion and the line set to the length the answering step
    // gave (which may lengthen it).
    void EnterLureHome(const TackleWorld& tackle);

    // ---- the rules the steps apply ----
    // The lure lands in the water: the no-appeal count starts again.
    void LureLanded() { m_NoAppealCounter = 0; }
    // One retrieve frame: whether the approaching fish now give up the lure.
    int32_t LureIgnored(int32_t anyApproaching, int32_t appeal);
    // The fish bites: the strike key counts only once let go when it is held
    // now.
    void FishBites(int32_t strikeKeyHeld) { m_StrikeRearm = !strikeKeyHeld; }
    // One strike-window frame: whether the input strikes. A strike key let
    // go re-arms it; a strike keeps the re-arm, so a key held on strikes
    // every frame.
    int32_t Strikes(int32_t strikeKeyHeld, int32_t rightDown, int32_t rightWasDown, int32_t widgetSwinging);
    // The fish lets go of the lure in the strike window: on an odd draw it
    // swims off with it (the fish is lost), otherwise the retrieve goes on
    // with the no-appeal count started again.
    PlayPhase LetGoInStrikeWindow(int draw);
    // The fish lets go while nibbling: the retrieve goes on with the
    // no-appeal count started again.
    PlayPhase LetGoInNibble();

    int32_t NoAppealCounter() const { return m_NoAppealCounter; }
    int32_t StrikeRearm() const { return m_StrikeRearm; }

private:
    PlayPhase BackToRetrieve();
    // The lure home answered, to come home on a line of this length.
    PlayPhase ComeHome(float lineLength);
    // One reel frame: the line reeled in, the angler's lean, the rod pulled,
    // the lure's physics on the line, kept out of the structures, the bottom
    // and the shore (scraping and puffing sand as it goes), the line after it.
    void AdvanceReel(const RetrieveWorld& world, CKeyMouseInput* input);
    // One strike-window frame of the tackle: the lure in the holding fish's
    // mouth, kept out of the structures and the bottom, or reeled when no
    // fish holds it.
    void AdvanceHoldStrike(const RetrieveWorld& world, CKeyMouseInput* input);
    // The stage's bite conditions, then the school's strike roll.
    int32_t TestBite(const RetrieveWorld& world) const;

    int32_t m_NoAppealCounter = 0;
    int32_t m_StrikeRearm = 0;
    float m_HomeLineLength = 0;
};
