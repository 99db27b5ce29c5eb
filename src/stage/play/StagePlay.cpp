// The play phases of one cast, from the opening fly-through to the reset for
// the next cast, and the steps several phases share.
#include "stage/play/Stage.h"

#include "engine/app/SharedResources.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/platform/PlayerProfile.h"
#include "host/os/HostClock.h"
#include "stage/play/StageInput.h"
#include "world/tackle/Lure.h"

// ---- shared steps -------------------------------------------------------------------

TackleWorld CStage::Tackle()
{
    // The bundle is built anew on each call, so every step works with the lure set that m_LureSet
    // points to at that moment.
    return TackleWorld{.angler = m_Angler,
                       .rod = m_Rod,
                       .boat = m_Boat,
                       .line = m_Line,
                       .lureSet = m_LureSet,
                       .school = m_FishSchool,
                       .bottom = m_LakeBottom,
                       .structures = m_Structures,
                       .camera = m_CameraRig.Camera(),
                       .underWater = m_CameraRig.UnderWater()};
}

void CStage::LampOnBoat() { SetTransformFromMatrix(&m_BoatLamp.m_Placement, *m_Boat.m_Placement.GetWorldMatrix()); }

D3DXVECTOR3 CStage::DeckPosition() const
{
    // In Direct3D's row-vector matrices the fourth row holds the translation, so _41, _42 and _43
    // are the deck's x, y and z.
    const D3DXMATRIX deck = m_Boat.GetDeckMatrix();
    return D3DXVECTOR3(deck._41, deck._42, deck._43);
}

void CStage::CastDialUpdate(CKeyMouseInput* input)
{
    m_CastDial.Update(input, m_CameraRig.Camera().m_Projection, m_CameraRig.Camera().m_View, m_CameraRig.WorldMatrix());
}

// ---- the phases ---------------------------------------------------------------------

void CStage::UpdatePlay(CKeyMouseInput* input)
{
    // One handler runs per call. A phase that a handler enters gets its own first step on the next
    // call, not in the same frame.
    switch (Phase()) {
    case PHASE_FLY_THROUGH:
        UpdateFlyThrough(input);
        break;
    case PHASE_FLY_THROUGH_FADE:
        UpdateFlyThroughFade();
        break;
    case PHASE_FADE_IN_AT_BOAT:
        UpdateFadeInAtBoat();
        break;
    case PHASE_GLIDE_TO_BOAT:
        UpdateGlideToBoat();
        break;
    case PHASE_BOAT_AND_AIM:
        UpdateBoatAndAim(input);
        break;
    case PHASE_CAST_READY:
        UpdateCastReady(input);
        break;
    case PHASE_RELEASE:
        UpdateRelease();
        break;
    case PHASE_LURE_FLIGHT:
        UpdateLureFlight(input);
        break;
    case PHASE_LANDED_OFF_WATER:
        UpdateLandedOffWater(input);
        break;
    case PHASE_RETRIEVE:
        UpdateRetrieve(input);
        break;
    case PHASE_LURE_HOME:
        UpdateLureHome(input);
        break;
    case PHASE_NIBBLE:
        UpdateNibble(input);
        break;
    case PHASE_STRIKE_WINDOW:
        UpdateStrikeWindow(input);
        break;
    case PHASE_FIGHT:
        UpdateFight(input);
        break;
    case PHASE_FISH_LOST:
        UpdateFishLost(input);
        break;
    case PHASE_LANDING:
        UpdateLanding();
        break;
    case PHASE_CATCH_SHOWN:
        UpdateCatchShown(input);
        break;
    case PHASE_RESET:
        UpdateReset();
        break;
    }
    // Phase() is read again here because the handler may have just changed it; the flag must match
    // the phase that will be drawn.
    m_LureDrawnBySet = LureSetDrawsLure(Phase());
    m_Flow.CountFrame();
}

// The camera along the fly-through's path, looking at the path's target.
void CStage::FlyAlongCameraPath()
{
    // The path moves on first, so the eye and the target read below both belong to the new point.
    m_CameraPath.Advance();
    D3DXVECTOR3 eye;
    D3DXVECTOR3 target;
    m_CameraPath.GetEye(&eye);
    m_CameraPath.GetTarget(&target);
    m_CameraRig.LookAlong(eye, target);
}

// The angler on the deck stepping into the casting pose, with the lamp, the
// rod and the lure following.
void CStage::PoseForwardOnDeck()
{
    // The order matters: the angler is stood on the deck and posed, then the rod goes into the
    // hand, then the lure onto the rod's tip. Each step builds on the one before.
    Tackle().AnglerOnDeck(0);
    m_Angler.StepCastPoseForward();
    m_Angler.ApplyMotion();
    LampOnBoat();
    Tackle().RodInHand(0, TackleWorld::ROD_STRAIGHT);
    Tackle().LureOnTip();
}

void CStage::UpdateFlyThrough(CKeyMouseInput* input)
{
    FlyAlongCameraPath();
    m_Fader.FadeIn(6);
    Tackle().AnglerOnDeck(1);
    Tackle().RodInHand(0, TackleWorld::ROD_STRAIGHT);
    Tackle().LureOnTip();
    // A stage without a notice counts as having finished it, so the fly-through then ends as soon
    // as the fade in is done.
    const bool noticeFinished = !m_Notice || m_Notice->IsFinished();
    // Nothing leaves this phase before the fade in is done. After that a finished notice moves on
    // by itself, while an unfinished one needs a press that the guard lets through.
    if (m_Fader.m_Done && (noticeFinished || (DecideOrClick(input) && Guard()))) {
        m_Fader.SetColor(0);
        EnterPhase(PHASE_FLY_THROUGH_FADE, PHASE_GUARD_RESTART);
    }
}

void CStage::UpdateFlyThroughFade()
{
    FlyAlongCameraPath();
    m_Fader.FadeOut(6);
    PoseForwardOnDeck();
    if (m_Fader.m_Done) {
        // The camera jumps from the path to the boat only once the fade out is done, so the cut is
        // hidden. The opaque black set next is where the following fade in starts.
        m_CameraRig.PlaceBehindBoat(CameraWorld());
        m_Fader.SetColor(0xFF000000u);
        EnterPhase(PHASE_FADE_IN_AT_BOAT, PHASE_GUARD_KEEP);
    }
}

void CStage::UpdateFadeInAtBoat()
{
    m_Fader.FadeIn(6);
    PoseForwardOnDeck();
    m_CameraRig.PlaceBehindBoat(CameraWorld());
    if (!m_Fader.m_Done) {
        return;
    }
    m_CastDial.Close();
    EnterPhase(PHASE_GLIDE_TO_BOAT, PHASE_GUARD_KEEP);
    CSpinInEffect* start = m_Hud.StartBanner();
    const GameMode mode = m_Profile->m_GameMode;
    // A tournament shows the start banner only when its entry is paid; an event needs no such
    // check. A missing banner is skipped, and one already done is not started again.
    if (((mode == GAME_MODE_TOURNAMENT && m_Profile->m_EntryPaid) || mode == GAME_MODE_EVENT) && start &&
        !start->IsDone()) {
        start->Start();
    }
}

void CStage::UpdateGlideToBoat()
{
    // The glide is repeated each frame until its answer drops below 0.01; at exactly 0.01 the
    // phase still holds. Steering begins only after that.
    if (m_CameraRig.GlideToBoat(CameraWorld()) < 0.01f) {
        m_CastDial.Reset();
        EnterPhase(PHASE_BOAT_AND_AIM, PHASE_GUARD_KEEP);
    }
}

void CStage::UpdateBoatAndAim(CKeyMouseInput* input)
{
    // With the anchored-boat goal the boat is not steered at all; the angler's casting pose is
    // stepped here instead.
    if (m_Goal.IsType(EVENT_GOAL_ANCHORED_BOAT)) {
        m_Angler.StepCastPoseForward();
    } else {
        m_BoatAim.SteerBoat(input, AimWorld());
    }
    m_CameraRig.GlideToBoat(CameraWorld());
    CastDialUpdate(input);
    Tackle().AnglerOnDeck(1);
    LampOnBoat();
    Tackle().RodInHand(0, TackleWorld::ROD_STRAIGHT);
    Tackle().LureOnTip();
    Tackle().FreeFish();
    // The counter must pass 30, so frame 30 is still refused and 31 is the first accepted. Guard()
    // comes last and is asked only when the key is down.
    if (!m_Pause.PauseRequested() && m_Flow.FrameCounter() > 30 && PauseKey(input) && Guard()) {
        m_GameSound.StopEffect(GAME_SOUND_ENGINE);
        m_Shared->m_SoundBank.Play(BANK_SOUND_PAUSE_OPENED, 0);
        m_Pause.RequestPause();
    } else if (m_Flow.FrameCounter() > 30 && LureKey(input) && Guard()) {
        // With the one-lure goal the key does nothing, yet this branch is still taken, so the cast
        // flag and the decide key wait for the next frame.
        if (!m_Goal.IsType(EVENT_GOAL_ONE_LURE)) {
            m_GameSound.StopEffect(GAME_SOUND_ENGINE);
            m_Pause.RequestLureSelect();
        }
    } else if (m_CastDial.m_CastFlag) {
        StartCast(input);
    } else if (Decide(input) && Guard()) {
        // Deciding here only closes the dial. The cast itself starts in a frame where the dial's
        // cast flag is found set.
        m_CastDial.Close();
    }
}

// The dial readied the cast: the target 20.5 ahead of the boat and the camera
// on its way to the aiming view.
void CStage::StartCast(CKeyMouseInput* input)
{
    m_GameSound.StopEffect(GAME_SOUND_ENGINE);
    m_Angler.StartCastPoseBackward();
    CTransform ahead;
    // The distance is applied to a copy of the boat's placement, so the boat itself stays where it
    // is.
    ahead.CopyFrom(m_Boat.m_Placement);
    ahead.MoveForwardLevel(20.5f);
    m_CastTarget.m_Placement.CopyFrom(ahead);
    m_CastTarget.m_Placement.GetWorldMatrix();
    m_BoatAim.AimCast(input, AimWorld());
    m_CameraRig.GlideToAim(CameraWorld());
    m_ReflectionToggle = 1;
    // This comes after the first glide step, so the release in the next phase has to wait until
    // the camera settles for this cast.
    m_CameraRig.UnsettleAim();
    EnterPhase(PHASE_CAST_READY, PHASE_GUARD_RESTART);
}

void CStage::UpdateCastReady(CKeyMouseInput* input)
{
    Tackle().AnglerOnDeck(0);
    m_BoatAim.AimCast(input, AimWorld());
    m_CameraRig.GlideToAim(CameraWorld());
    CastDialUpdate(input);
    m_Angler.StepIdle();
    m_Angler.ApplyMotion();
    Tackle().RodInHand(0, TackleWorld::ROD_STRAIGHT);
    Tackle().LureOnTip();
    Tackle().FreeFish();
    // The target's own release request does not pass through the guard; only the key press does.
    const bool release = (Decide(input) && Guard()) || m_CastTarget.m_ReleaseRequest;
    // Cancelling is tested first and so wins over a release in the same frame. The right button
    // skips the guard.
    if ((Cancel(input) && Guard()) || input->RightDown()) {
        m_Angler.StartCastPoseForward();
        m_CastDial.Reset();
        EnterPhase(PHASE_BOAT_AND_AIM, PHASE_GUARD_RESTART);
    } else if (m_Flow.FrameCounter() > 30 && LureKey(input) && Guard() && !m_Goal.IsType(EVENT_GOAL_ONE_LURE)) {
        m_Pause.RequestLureSelect();
    } else if (release && !m_BoatAim.AimBlocked() && m_CameraRig.AimSettled()) {
        m_Angler.StartMotion(m_Params.castStyle);
        // Cleared for each cast so that UpdateRelease plays the sound once, even if the motion's
        // event stays set for several frames.
        m_CastSoundPlayed = 0;
        EnterPhase(PHASE_RELEASE, PHASE_GUARD_RESTART);
    }
}

void CStage::UpdateRelease()
{
    CLure* lure = CurrentLure();
    m_Angler.TickMotion();
    m_Angler.ApplyMotion();
    Tackle().RodInHand(0, TackleWorld::ROD_BENT);
    Tackle().LureOnTip();
    Tackle().FreeFish();
    if (!m_CastSoundPlayed && m_Angler.m_Event1) {
        m_GameSound.PlayEffect(GAME_SOUND_CAST, 0);
        m_CastSoundPlayed = 1;
    }
    if (m_Angler.m_Event2 && lure) {
        // The flight starts from where LureOnTip has just put the lure. Without a current lure the
        // phase stays at the release.
        lure->StartCast(lure->m_Transform.m_Position, m_CastTarget.m_Placement.m_Position, 0.01f, m_Params.castStyle);
        lure->m_InWater = 0;
        EnterPhase(PHASE_LURE_FLIGHT, PHASE_GUARD_KEEP);
    }
}

void CStage::UpdateLureFlight(CKeyMouseInput* input)
{
    CLure* lure = CurrentLure();
    if (!lure) {
        return;
    }
    m_Angler.TickMotion();
    m_Angler.ApplyMotion();
    if (lure->UpdateCastFlight(&m_Collision.HitMesh(), &m_LakeBottom)) {
        m_Angler.StartMotion(ANGLER_MOTION_LURE_DOWN);
        // The handler carries on after this so that the lure, rod and line are still updated this
        // frame. The phase test further down then keeps the landing code from replacing the new
        // phase.
        EnterPhase(PHASE_LANDED_OFF_WATER, PHASE_GUARD_KEEP);
    }
    lure->m_Transform.LookAt(m_Rod.m_Tip, D3DXVECTOR3(0, 1, 0));
    m_LureSet->UpdateAttachments();
    Tackle().RodInHand(m_Angler.m_Event3 ? 1 : 0, TackleWorld::ROD_BENT);
    m_Line.SetEndsAndStretch(m_Rod.m_Tip, lure->m_Transform.m_Position);
    m_Line.Simulate();
    m_CameraRig.FollowCast(CameraWorld());
    Tackle().FreeFish();
    if (Phase() == PHASE_LANDED_OFF_WATER) {
        return;
    }
    if (lure->m_FlightDone) {
        EnterPhase(LandOnWater(input), PHASE_GUARD_KEEP);
    } else if (lure->m_CurveParam > 0.85f) {
        // This runs after FollowCast and so has the last word on the camera: at 0.80 the view
        // still follows the cast, at 0.90 it is the landing view.
        m_CameraRig.PlaceLanding(CameraWorld());
    }
}

void CStage::UpdateLandedOffWater(CKeyMouseInput* input)
{
    // The retrieve rules return the phase to be in and the stage enters it; the retrieve, nibble
    // and strike handlers below work the same way.
    EnterAnswer(m_Retrieve.StepLandedOffWater(ReelWorld(), input));
}

void CStage::UpdateRetrieve(CKeyMouseInput* input) { EnterAnswer(m_Retrieve.StepRetrieve(ReelWorld(), input)); }

void CStage::UpdateLureHome(CKeyMouseInput* input) { EnterAnswer(m_Retrieve.StepLureHome(ReelWorld())); }

void CStage::UpdateNibble(CKeyMouseInput* input) { EnterAnswer(m_Retrieve.StepNibble(ReelWorld(), input)); }

void CStage::UpdateStrikeWindow(CKeyMouseInput* input) { EnterAnswer(m_Retrieve.StepStrikeWindow(ReelWorld(), input)); }

void CStage::UpdateFight(CKeyMouseInput* input)
{
    const CFishFight::FightAnswer answer = m_Fight.StepFight(FightWorld(), input);
    if (answer.rodMoved) {
        // The guard restarts whenever the rod moved, even if the fight's answer brings no new
        // phase.
        RestartGuard();
    }
    EnterAnswer(answer.next);
}

void CStage::UpdateFishLost(CKeyMouseInput* input)
{
    // The next cast after a lost fish waits out the guard afresh.
    if (m_Fight.StepLostFish(FightWorld()) != PHASE_FISH_LOST) {
        m_Flow.ResetFrames();
        // Any answer other than PHASE_FISH_LOST ends the wait, and the stage then goes to the
        // cast-ready phase whatever that answer was.
        EnterAnswer(PHASE_CAST_READY);
        RestartGuard();
    }
}

void CStage::UpdateLanding() { EnterAnswer(m_Catch.StepLanding(CatchWorld())); }

// The fade out is the stage's; once it is done the catch display has put the
// angler, the camera, the school and the line back for the next cast, and
// the stage starts the frame count, the dial and the fade in again.
void CStage::UpdateReset()
{
    m_Fader.FadeOut(6);
    // The fade is stepped first, so the catch display learns in the same frame that the screen is
    // dark.
    const PlayPhase next = m_Catch.StepReset(CatchWorld(), m_Fader.m_Done);
    if (next != PHASE_RESET) {
        m_Flow.ResetFrames();
        m_CastDial.Reset();
        m_Fader.SetColor(0xFF000000u);
        EnterAnswer(next);
    }
}
