/*
 * Carries a caught fish from the lift through weighing and display to the reset at the boat.
 * EnterLanding comes first, because it stores the side, species, size and weight class that the
 * later steps read. EnterCatchShown then books the catch and restarts the counter that times the
 * voice and the answer. The step methods return the phase to go to next, and the same phase while
 * they are not done. During the show, the camera rig calls back into StartSwing and StepSwing to
 * get its path.
 */
#include "stage/play/parts/CatchDisplay.h"

#include <algorithm>

#include "engine/platform/KeyMouseInput.h"
#include "engine/platform/PlayerProfile.h"
#include "engine/render/MathHelpers.h"
#include "engine/render/SkinnedModel.h"
#include "stage/play/StageInput.h"
#include "stage/play/rules/CatchWeighing.h"
#include "world/tackle/Lure.h"

namespace {

const D3DXVECTOR3 kUp(0, 1, 0);

// Rows 0, 1 and 2 of a world matrix are its right, up and forward axes, which HangPoint uses to
// offset the fish in the angler's own frame.
D3DXVECTOR3 Row(const D3DXMATRIX& m, int row) { return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]); }

// Where the fish hangs in the angler's hand, by weight class, lifting or shown.
D3DXVECTOR3 HangPoint(const D3DXVECTOR3& hold, const D3DXMATRIX& angler, int32_t weightClass, bool lifting)
{
    const D3DXVECTOR3 R = Row(angler, 0);
    const D3DXVECTOR3 U = Row(angler, 1);
    const D3DXVECTOR3 F = Row(angler, 2);
    // Each class starts 0.05 in front of the hand, then shifts a little to the left by its own
    // amount.
    D3DXVECTOR3 p = hold + F * 0.05f;
    switch (weightClass) {
    case 0:
        p -= R * 0.01f;
        if (lifting) {
            p -= U * 0.01f;
        }
        break;
    case 1:
        // The 0.01 lift is along the world's up, while the lowering during the lift follows the
        // angler's up.
        p += D3DXVECTOR3(0, 0.01f, 0) - R * 0.02f;
        if (lifting) {
            p -= U * 0.01f;
        }
        break;
    // Every other weight class hangs the same whether lifting or shown.
    default:
        p += D3DXVECTOR3(0, 0.01f, 0) - R * 0.025f;
        break;
    }
    return p;
}

} // namespace

// ---- the landing ----------------------------------------------------------------------

void CCatchDisplay::EnterLanding(const CatchDisplayWorld& world)
{
    CFishSchool& school = world.tackle.school;
    CAngler& angler = world.tackle.angler;
    CBoat& boat = world.camera.boat;
    CTransform fish;
    // The fish's place is read before the school lands it further down, since its side of the boat
    // decides where the angler sits.
    school.GetEngagedFishTransform(&fish);
    D3DXVECTOR3 local;
    TransformToLocal(&local, fish.m_Position, *boat.m_Placement.GetWorldMatrix());
    const CFish* engaged = school.EngagedFish();
    // Without an engaged fish the catch is recorded with zeros. This must come before the seat and
    // the jingle are chosen, as both read what Land stores.
    Land(local.x, engaged ? engaged->m_Species : 0, engaged ? engaged->m_Size : 0.0f,
         engaged ? engaged->m_Weight : 0.0f);
    SetTransformFromMatrix(&angler.m_Transform, boat.GetSeatMatrix(m_LandingSide));
    world.sound.StopJingle(FightJingleOf(m_CatchSpecies), 1);
    angler.StartMotion(ANGLER_MOTION_LIFT);
    // The school is given the angler's matrix, so the angler has to be in the seat already.
    school.Land(*angler.m_Transform.GetWorldMatrix());
    // The fish is placed 1 unit below the angler until the motion's second event brings it to the
    // hand.
    CTransform below;
    below.CopyFrom(angler.m_Transform);
    below.MoveUp(-1.0f);
    school.UpdateLanded(below.m_Position);
    // One step is taken at once so that the first picture already has the angler, lure and line in
    // place.
    AdvanceLiftFish(world);
    world.cameraRig.Landing(world.camera);
}

void CCatchDisplay::AdvanceLiftFish(const CatchDisplayWorld& world)
{
    const TackleWorld& tackle = world.tackle;
    CAngler& angler = tackle.angler;
    angler.TickMotion();
    angler.ApplyMotion();
    // The rod stays in the hand until the motion raises its first event.
    if (!angler.m_Event1) {
        tackle.RodInHand(1, TackleWorld::ROD_STRAIGHT);
    }
    if (angler.m_Event2) {
        tackle.school.UpdateLanded(
            HangPoint(HoldPoint(angler), *angler.m_Transform.GetWorldMatrix(), m_WeightClass, true));
        if (TakeLiftSound()) {
            // The size is scaled by 1000 for the test: 0.05 gives 50 and the ordinary sound, 0.07
            // gives 70 and the large one.
            world.sound.PlayEffect(m_CatchSize * 1000.0f < 60.0f ? GAME_SOUND_LIFT : GAME_SOUND_LIFT_LARGE, 0);
        }
    }
    CLure* lure = tackle.Lure();
    CTransform fish;
    if (lure && tackle.school.GetEngagedFishTransform(&fish)) {
        // The lure is first put at the fish's own position so that LookAt has a direction toward
        // the mouth, 1.8 ahead. Only then is it moved to the mouth; looking from there would have
        // no direction.
        lure->m_Transform.m_Position = fish.m_Position;
        CTransform mouth;
        mouth.CopyFrom(fish);
        mouth.MoveForward(1.8f);
        lure->m_Transform.LookAt(mouth.m_Position, kUp);
        lure->m_Transform.m_Position = mouth.m_Position;
        tackle.lureSet->UpdateAttachments();
        // The line is stretched last, when both the rod tip and the lure have their places for
        // this step.
        tackle.line.SetEndsAndStretch(tackle.rod.m_Tip, lure->m_Transform.m_Position);
        tackle.line.Simulate();
    }
}

PlayPhase CCatchDisplay::StepLanding(const CatchDisplayWorld& world)
{
    AdvanceLiftFish(world);
    world.cameraRig.Landing(world.camera);
    // The phase holds until the lift motion has finished; the next motion is started only on the
    // step that leaves.
    if (!world.tackle.angler.m_Finished) {
        return PHASE_LANDING;
    }
    world.tackle.angler.NextMotion();
    return PHASE_CATCH_SHOWN;
}

// ---- the catch shown ------------------------------------------------------------------

void CCatchDisplay::EnterCatchShown(const CatchDisplayWorld& world)
{
    // With no engaged fish the default values of LandedFish are booked.
    const CFish* fish = world.tackle.school.EngagedFish();
    LandedFish landed;
    if (fish) {
        landed.species = fish->m_Species;
        landed.special = fish->m_Special;
        landed.weight = fish->m_Weight;
        landed.size = fish->m_Size;
    }
    CStageCondition& goal = world.goal;
    const CatchBooking booking =
        world.day.Book(landed, world.profile, goal.m_Active ? goal.m_Type : 0, world.params.pointsFactor, &goal);
    CGameHud& hud = world.hud;
    const GameMode mode = world.profile->m_GameMode;
    // The points are read back from the profile, so this follows the booking.
    if ((mode == GAME_MODE_TOURNAMENT || mode == GAME_MODE_EVENT) && hud.m_ShowPoints) {
        hud.m_Points.SetValue(world.profile->m_Points);
    }
    hud.m_CatchPanel.Show(booking.kind, booking.category, landed.weight, booking.sizeValue, booking.pointsGained);
    hud.m_TargetWeight.SetWeight(world.day.CatchStats().m_Total);
    Weighed(booking.kind);
}

void CCatchDisplay::AdvanceShowFish(const CatchDisplayWorld& world)
{
    CAngler& angler = world.tackle.angler;
    angler.AdvanceMotion(ANGLER_TICK);
    angler.ApplyMotion();
    world.tackle.school.UpdateLanded(
        HangPoint(HoldPoint(angler), *angler.m_Transform.GetWorldMatrix(), m_WeightClass, false));
}

// The catch on show: the fish comes into view; then the voice for its species
// and size, and once that has been said the catch panel with its kind's voice
// while the camera zooms in.
void CCatchDisplay::AdvanceCatchDisplay(const CatchDisplayWorld& world)
{
    CCatchPanel& panel = world.hud.m_CatchPanel;
    CGameSound& sound = world.sound;
    AdvanceShowFish(world);
    const D3DXVECTOR3 hold = HoldPoint(world.tackle.angler);
    // The swing runs alone until the fish is in view, and the counter does not advance before
    // then.
    if (!InView()) {
        world.cameraRig.ShowFish(world.camera, *this, hold);
    } else {
        if (StartSpeciesVoice()) {
            sound.PlayEffect(ShowVoiceOf(m_CatchSpecies, m_CatchSize), 0);
        }
        // The voice said is only a voice started, so the clips themselves are asked whether one
        // still plays. A missing clip counts as silent.
        if (SpeciesVoiceSaid()) {
            bool voicePlaying = false;
            for (int32_t id = GAME_SOUND_VOICE_LARGE_BASS; id <= GAME_SOUND_VOICE_OTHER_FISH; ++id) {
                CSoundClip* clip = sound.GetEffect(id);
                voicePlaying = voicePlaying || (clip && clip->IsPlaying());
            }
            if (!voicePlaying) {
                // The panel opens once. The count starts over there, so the waits in Decide are
                // measured from the panel and not from the species voice.
                if (!panel.m_Active) {
                    panel.m_Active = 1;
                    sound.PlayEffect(KindVoiceOf(m_CatchKind), 0);
                    RestartCount();
                }
                world.cameraRig.ShowFishZoom(world.device, hold);
            }
        }
        Count();
    }
}

CCatchDisplay::ShownAnswer CCatchDisplay::StepCatchShown(const CatchDisplayWorld& world, CKeyMouseInput* input)
{
    const CCatchPanel& panel = world.hud.m_CatchPanel;
    // A decide held while the panel counts keeps the guard closed: the press
    // that hurries the panel does not also end the catch shown once it has
    // counted.
    const bool restartGuard = (Held(input->PadButtonZ(0)) || input->LeftDown()) && InView() && !panel.m_Counted;
    // The guard above was judged on the panel as it stood before this step, while the phase below
    // uses the panel as it stands after it.
    AdvanceCatchDisplay(world);
    // A press counts only when the caller's guard is open and this step does not ask for it to be
    // closed again.
    const bool decided = DecideOrClick(input) && world.guard && !restartGuard;
    return ShownAnswer{.phase = Decide(decided, panel.m_Counted), .restartGuard = restartGuard};
}

// ---- the reset ------------------------------------------------------------------------

PlayPhase CCatchDisplay::StepReset(const CatchDisplayWorld& world, bool fadedOut)
{
    CAngler& angler = world.tackle.angler;
    // Fish and zoom keep moving while the screen fades, so the picture does not freeze before it
    // is dark.
    AdvanceShowFish(world);
    world.cameraRig.ShowFishZoom(world.device, HoldPoint(angler));
    if (!fadedOut) {
        return PHASE_RESET;
    }
    angler.StartCastPoseBackward();
    world.cameraRig.PlaceBehindBoat(world.camera);
    // Undoes the narrow field of view left by ShowFishZoom, which would otherwise stay on in play.
    world.cameraRig.SetProjection(world.device, CAMERA_FOV_Y_LOWER, 400.0f);
    world.tackle.school.Respawn();
    world.tackle.school.ResetAll();
    angler.StartCastPoseForward();
    world.tackle.line.m_Strain = 0.0f;
    world.sound.PlayBgm();
    return PHASE_FADE_IN_AT_BOAT;
}

D3DXVECTOR3 CCatchDisplay::HoldPoint(const CAngler& angler)
{
    D3DXMATRIX hand;
    angler.Skeleton()->GetAttachMatrixA(&hand);
    const D3DXMATRIX world = angler.m_Transform.WorldMatrix();
    D3DXMATRIX held;
    // The hand matrix is relative to the angler, so it goes first in the product; the last row of
    // the result is the hand's place in the world.
    D3DXMatrixMultiply(&held, &hand, &world);
    return D3DXVECTOR3(held._41, held._42, held._43);
}

// ---- the rules ------------------------------------------------------------------------

void CCatchDisplay::Hook(int32_t species) { m_CatchSpecies = species; }

// A fish to the right of the boat gives side 0; one to the left or exactly on the middle line
// gives side 1. Clearing the progress readies a new swing, and the sound flag allows one lift
// sound.
void CCatchDisplay::Land(float boatLocalX, int32_t species, float size, float weight)
{
    m_LandingSide = boatLocalX > 0.0f ? 0 : 1;
    m_DisplayProgress = 0.0f;
    m_CatchSpecies = species;
    m_CatchSize = size;
    m_WeightClass = WeightClassOf(weight);
    m_LiftSoundDue = 1;
}

// Reads and clears the flag together, so the sound plays once although the lift asks on each step.
bool CCatchDisplay::TakeLiftSound()
{
    const bool due = m_LiftSoundDue != 0;
    m_LiftSoundDue = 0;
    return due;
}

// True a single time, once the counter has passed 30; Weighed arms it again for the next catch.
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
    // The progress grows before the curve is read, so the first point is already 0.01 along. After
    // about 100 calls it stays at 1, which is exactly the swing's end.
    m_DisplayProgress = std::min(m_DisplayProgress + 0.01f, 1.0f);
    D3DXVECTOR3 at;
    D3DXVec3Hermite(&at, &m_SwingStart, &m_SwingStartTangent, &m_SwingEnd, &m_SwingEndTangent, m_DisplayProgress);
    return at;
}

PlayPhase CCatchDisplay::Decide(bool decided, bool panelCounted) const
{
    // A counted panel and a count above 30 are needed in both cases. A press at 40 then leaves, a
    // press at 20 does not, and without any press the show ends at 301.
    return (decided || m_CatchDisplayCounter > 300) && panelCounted && m_CatchDisplayCounter > 30 ? PHASE_RESET
                                                                                                  : PHASE_CATCH_SHOWN;
}
