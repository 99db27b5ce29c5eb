// The play phases of one cast, from the opening fly-through to the reset for
// the next cast, and the steps several phases share.
#include "stage/play/Stage.h"

#include "engine/app/SharedResources.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/platform/PlayerProfile.h"
#include "host/os/HostClock.h"
#include "stage/play/CatchWeighing.h"
#include "stage/play/StageInput.h"
#include "world/tackle/Lure.h"

void SetTransformFromMatrix(CTransform* t, const D3DXMATRIX& m)
{
    t->m_Orientation = m;
    t->m_Orientation._41 = 0.0f;
    t->m_Orientation._42 = 0.0f;
    t->m_Orientation._43 = 0.0f;
    t->m_Position = D3DXVECTOR3(m._41, m._42, m._43);
    t->GetWorldMatrix();
}

// ---- shared steps -------------------------------------------------------------------

void CStage::AnglerOnDeck(int32_t apply)
{
    SetTransformFromMatrix(&m_Angler.m_Transform, m_Boat.GetDeckMatrix());
    if (apply) {
        m_Angler.ApplyMotion();
    }
}

void CStage::RodInHand(int32_t attachB, RodShape shape)
{
    D3DXMATRIX hand;
    if (attachB) {
        m_Angler.Skeleton()->GetAttachMatrixB(&hand);
    } else {
        m_Angler.Skeleton()->GetAttachMatrixA(&hand);
    }
    D3DXMATRIX rod;
    D3DXMatrixMultiply(&rod, &hand, m_Angler.m_Transform.GetWorldMatrix());
    SetTransformFromMatrix(&m_Rod.m_Placement, rod);
    if (shape == ROD_BENT) {
        m_Rod.Bend();
    } else if (shape == ROD_STRAIGHT) {
        m_Rod.Straighten();
    }
}

void CStage::LureOnTip()
{
    CLure* lure = CurrentLure();
    if (!lure) {
        return;
    }
    lure->FollowRodTip(m_Rod.m_Tip, 0.2f);
    m_LureSet->UpdateAttachments();
    m_Line.SetEnds(m_Rod.m_Tip, lure->m_Transform.m_Position, 0.2f);
    m_Line.Straighten();
}

void CStage::LampOnBoat() { SetTransformFromMatrix(&m_BoatLamp.m_Placement, *m_Boat.m_Placement.GetWorldMatrix()); }

D3DXVECTOR3 CStage::DeckPosition() const
{
    const D3DXMATRIX deck = m_Boat.GetDeckMatrix();
    return D3DXVECTOR3(deck._41, deck._42, deck._43);
}

void CStage::FreeFish()
{
    m_FishSchool.UpdateFreeSwim(m_CameraRig.Camera().m_View, m_CameraRig.UnderWater());
    m_FishSchool.CollideGround(m_LakeBottom);
    m_FishSchool.CollideStructures(m_Structures);
}

void CStage::AdvanceSchool(const CLure& lure, const D3DXVECTOR3& rodEnd, float lineLength, float* tensionOut,
                           SchoolCollisions order)
{
    m_FishSchool.UpdateLureInterplay(m_LureSet->CurrentSlot(), lure.m_Transform.m_Position, rodEnd, BoatPosition(),
                                     lineLength, tensionOut);
    if (order == GROUND_THEN_STRUCTURES) {
        FreeFish();
        return;
    }
    m_FishSchool.UpdateFreeSwim(m_CameraRig.Camera().m_View, m_CameraRig.UnderWater());
    m_FishSchool.CollideStructures(m_Structures);
    m_FishSchool.CollideGround(m_LakeBottom);
}

void CStage::Interplay(float* tensionOut)
{
    if (const CLure* lure = CurrentLure()) {
        AdvanceSchool(*lure, m_Rod.m_Tip, m_Line.m_LineLength, tensionOut);
    } else {
        FreeFish();
    }
}

void CStage::CastDialUpdate(CKeyMouseInput* input)
{
    m_CastDial.Update(input, m_CameraRig.Camera().m_Projection, m_CameraRig.Camera().m_View, m_CameraRig.WorldMatrix());
}

// ---- the phases ---------------------------------------------------------------------

void CStage::UpdatePlay(CKeyMouseInput* input)
{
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
    m_LureDrawnBySet = LureSetDrawsLure(Phase());
    m_Flow.CountFrame();
}

// The camera along the fly-through's path, looking at the path's target.
void CStage::FlyAlongCameraPath()
{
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
    AnglerOnDeck(0);
    m_Angler.StepCastPoseForward();
    m_Angler.ApplyMotion();
    LampOnBoat();
    RodInHand(0, ROD_STRAIGHT);
    LureOnTip();
}

void CStage::UpdateFlyThrough(CKeyMouseInput* input)
{
    FlyAlongCameraPath();
    m_Fader.FadeIn(6);
    AnglerOnDeck(1);
    RodInHand(0, ROD_STRAIGHT);
    LureOnTip();
    const bool noticeFinished = !m_Notice || m_Notice->IsFinished();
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
    if (((mode == GAME_MODE_TOURNAMENT && m_Profile->m_EntryPaid) || mode == GAME_MODE_EVENT) && start &&
        !start->IsDone()) {
        start->Start();
    }
}

void CStage::UpdateGlideToBoat()
{
    if (m_CameraRig.GlideToBoat(CameraWorld()) < 0.01f) {
        m_CastDial.Reset();
        EnterPhase(PHASE_BOAT_AND_AIM, PHASE_GUARD_KEEP);
    }
}

void CStage::UpdateBoatAndAim(CKeyMouseInput* input)
{
    if (m_Goal.IsType(EVENT_GOAL_ANCHORED_BOAT)) {
        m_Angler.StepCastPoseForward();
    } else {
        m_BoatAim.SteerBoat(input, AimWorld());
    }
    m_CameraRig.GlideToBoat(CameraWorld());
    CastDialUpdate(input);
    AnglerOnDeck(1);
    LampOnBoat();
    RodInHand(0, ROD_STRAIGHT);
    LureOnTip();
    FreeFish();
    if (!m_Pause.m_PauseRequest && m_Flow.FrameCounter() > 30 && PauseKey(input) && Guard()) {
        m_GameSound.StopEffect(GAME_SOUND_ENGINE);
        m_Shared->m_SoundBank.Play(BANK_SOUND_PAUSE_OPENED, 0);
        m_Pause.m_PauseRequest = 1;
    } else if (m_Flow.FrameCounter() > 30 && LureKey(input) && Guard()) {
        if (!m_Goal.IsType(EVENT_GOAL_ONE_LURE)) {
            m_GameSound.StopEffect(GAME_SOUND_ENGINE);
            m_Pause.m_LureSelectRequest = 1;
        }
    } else if (m_CastDial.m_CastFlag) {
        StartCast(input);
    } else if (Decide(input) && Guard()) {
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
    ahead.CopyFrom(m_Boat.m_Placement);
    ahead.MoveForwardLevel(20.5f);
    m_CastTarget.m_Placement.CopyFrom(ahead);
    m_CastTarget.m_Placement.GetWorldMatrix();
    m_BoatAim.AimCast(input, AimWorld());
    m_CameraRig.GlideToAim(CameraWorld());
    m_ReflectionToggle = 1;
    m_CameraRig.UnsettleAim();
    EnterPhase(PHASE_CAST_READY, PHASE_GUARD_RESTART);
}

void CStage::UpdateCastReady(CKeyMouseInput* input)
{
    AnglerOnDeck(0);
    m_BoatAim.AimCast(input, AimWorld());
    m_CameraRig.GlideToAim(CameraWorld());
    CastDialUpdate(input);
    m_Angler.StepIdle();
    m_Angler.ApplyMotion();
    RodInHand(0, ROD_STRAIGHT);
    LureOnTip();
    FreeFish();
    const bool release = (Decide(input) && Guard()) || m_CastTarget.m_ReleaseRequest;
    if ((Cancel(input) && Guard()) || input->RightDown()) {
        m_Angler.StartCastPoseForward();
        m_CastDial.Reset();
        EnterPhase(PHASE_BOAT_AND_AIM, PHASE_GUARD_RESTART);
    } else if (m_Flow.FrameCounter() > 30 && LureKey(input) && Guard() && !m_Goal.IsType(EVENT_GOAL_ONE_LURE)) {
        m_Pause.m_LureSelectRequest = 1;
    } else if (release && !m_BoatAim.AimBlocked() && m_CameraRig.AimSettled()) {
        m_Angler.StartMotion(m_Params.castStyle);
        m_CastSoundPlayed = 0;
        EnterPhase(PHASE_RELEASE, PHASE_GUARD_RESTART);
    }
}

void CStage::UpdateRelease()
{
    CLure* lure = CurrentLure();
    m_Angler.TickMotion();
    m_Angler.ApplyMotion();
    RodInHand(0, ROD_BENT);
    LureOnTip();
    FreeFish();
    if (!m_CastSoundPlayed && m_Angler.m_Event1) {
        m_GameSound.PlayEffect(GAME_SOUND_CAST, 0);
        m_CastSoundPlayed = 1;
    }
    if (m_Angler.m_Event2 && lure) {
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
        EnterPhase(PHASE_LANDED_OFF_WATER, PHASE_GUARD_KEEP);
    }
    lure->m_Transform.LookAt(m_Rod.m_Tip, D3DXVECTOR3(0, 1, 0));
    m_LureSet->UpdateAttachments();
    RodInHand(m_Angler.m_Event3 ? 1 : 0, ROD_BENT);
    m_Line.SetEndsAndStretch(m_Rod.m_Tip, lure->m_Transform.m_Position);
    m_Line.Simulate();
    m_CameraRig.FollowCast(CameraWorld());
    FreeFish();
    if (Phase() == PHASE_LANDED_OFF_WATER) {
        return;
    }
    if (lure->m_FlightDone) {
        EnterPhase(LandOnWater(input), PHASE_GUARD_KEEP);
    } else if (lure->m_CurveParam > 0.85f) {
        m_CameraRig.PlaceLanding(CameraWorld());
    }
}

void CStage::UpdateLandedOffWater(CKeyMouseInput* input)
{
    CLure* lure = CurrentLure();
    if (!lure) {
        return;
    }
    AdvanceReel(input);
    FollowLureCamera();
    Interplay(nullptr);
    if (lure->m_Transform.m_Position.y <= 0.0f) {
        const D3DXVECTOR3& p = lure->m_Transform.m_Position;
        m_WaterEffects.SpawnLandingSplash(p.x, p.y, p.z);
        m_GameSound.PlayEffect(GAME_SOUND_SPLASH, 0);
        m_RetrieveRules.LureLanded();
        lure->m_InWater = 1;
        m_Hud.m_RodReel.CenterCursor(input);
        EnterPhase(PHASE_RETRIEVE, PHASE_GUARD_KEEP);
    }
    if (m_Line.m_LineLength < 3.5f) {
        StartLureHome(*lure, m_Line.m_LineLength + 0.7f);
    }
}

void CStage::UpdateRetrieve(CKeyMouseInput* input)
{
    CLure* lure = CurrentLure();
    if (!lure) {
        return;
    }
    AdvanceReel(input);
    Interplay(nullptr);
    if (TestBite() && m_FishSchool.BeginNibble(lure->m_Transform.m_Position, 0)) {
        EnterPhase(PHASE_NIBBLE, PHASE_GUARD_RESTART);
    }
    if (CheckLureIgnored()) {
        m_FishSchool.DropApproaching();
    }
    FollowLureCamera();
    if (lure->m_Transform.m_Position.y <= 0.05f) {
        lure->m_InWater = 1;
    }
    if (Phase() == PHASE_RETRIEVE &&
        (m_Line.m_LineLength < 3.5f || ((Cancel(input) || input->RightDown()) && Guard()))) {
        StartLureHome(*lure, 4.2f);
    }
}

// The lure comes home: the angler's reel-home motion, the line set to the
// length the caller gives (which may lengthen it), then the lure-home phase.
// The retrieve calls it when the lure has come close or the player cancels at
// any distance, the landed-off-water phase when the lure lies close.
void CStage::StartLureHome(CLure& lure, float lineLength)
{
    m_Angler.StartMotion(ANGLER_MOTION_LURE_HOME);
    m_Line.SetEnds(m_Rod.m_Tip, lure.m_Transform.m_Position, lineLength);
    EnterPhase(PHASE_LURE_HOME, PHASE_GUARD_RESTART);
}

void CStage::UpdateLureHome(CKeyMouseInput* input)
{
    ReelLureHome();
    float tension = 0.0f;
    Interplay(&tension);
    if (m_Angler.m_Finished) {
        EnterPhase(ReadyNextCast(), PHASE_GUARD_KEEP);
    }
}

void CStage::UpdateNibble(CKeyMouseInput* input)
{
    CLure* lure = CurrentLure();
    if (!lure) {
        return;
    }
    AdvanceReel(input);
    AdvanceSchool(*lure, m_Rod.m_Tip, m_Line.m_LineLength, nullptr, STRUCTURES_THEN_GROUND);
    FollowLureCamera();
    if (m_FishSchool.IsEngagedFishBiting()) {
        EnterPhase(PHASE_STRIKE_WINDOW, PHASE_GUARD_KEEP);
        m_RetrieveRules.FishBites(Held(input->PadButtonC2(0)));
    } else if (m_FishSchool.m_LetGo) {
        m_FishSchool.ResetAll();
        EnterPhase(m_RetrieveRules.LetGoInNibble(), PHASE_GUARD_KEEP);
    }
}

void CStage::UpdateStrikeWindow(CKeyMouseInput* input)
{
    AdvanceHoldStrike(input);
    FollowLureCamera();
    StrikeWindowRules(input);
}

void CStage::UpdateFight(CKeyMouseInput* input)
{
    AdvanceFight(input);
    m_CameraRig.FightView(CameraWorld(), m_Line.m_LineLength);
    const PlayPhase next =
        m_Fight.Decide(m_Line.m_Strain, m_Line.m_LineLength, m_Params.lineStrainLimit, m_Params.lineBreakFrames);
    if (next != PHASE_FIGHT) {
        EnterAnswer(next);
    }
}

void CStage::UpdateFishLost(CKeyMouseInput* input)
{
    AdvanceLostFish();
    if (!m_Hud.LostFishBanner() || !m_Hud.LostFishBanner()->IsActive()) {
        const PlayPhase next = ReadyNextCast();
        m_GameSound.StopJingle(FightJingleOf(m_Catch.Species()), 1);
        m_GameSound.PlayBgm();
        m_Flow.ResetFrames();
        EnterPhase(next, PHASE_GUARD_RESTART);
    }
}

void CStage::UpdateLanding()
{
    AdvanceLiftFish();
    m_CameraRig.Landing(CameraWorld());
    if (m_Angler.m_Finished) {
        m_Angler.NextMotion();
        WeighFish();
        EnterPhase(PHASE_CATCH_SHOWN, PHASE_GUARD_KEEP);
    }
}

void CStage::UpdateReset()
{
    m_Fader.FadeOut(6);
    AdvanceShowFish();
    m_CameraRig.ShowFishZoom(m_Device, HoldPoint());
    if (!m_Fader.m_Done) {
        return;
    }
    m_Angler.StartCastPoseBackward();
    m_CameraRig.PlaceBehindBoat(CameraWorld());
    m_CameraRig.SetProjection(m_Device, CAMERA_FOV_Y_LOWER, 400.0f);
    m_FishSchool.Respawn();
    m_FishSchool.ResetAll();
    m_Flow.ResetFrames();
    m_Angler.StartCastPoseForward();
    m_CastDial.Reset();
    m_Line.m_Strain = 0.0f;
    m_Fader.SetColor(0xFF000000u);
    EnterPhase(PHASE_FADE_IN_AT_BOAT, PHASE_GUARD_KEEP);
    m_GameSound.PlayBgm();
}
