// The fight: the hook set, the target tension the line strain follows, the
// line break and the fish that swims off with the lure.
#include "stage/play/Stage.h"

#include <cmath>

#include "engine/platform/KeyMouseInput.h"
#include "engine/render/MathHelpers.h"
#include "host/os/HostClock.h"
#include "stage/play/CatchWeighing.h"
#include "stage/play/StageInput.h"
#include "world/tackle/Lure.h"

namespace {

const D3DXVECTOR3 kUp(0, 1, 0);

} // namespace

void CStage::SetHook()
{
    m_FishSchool.SetHook(*m_Boat.m_Placement.GetWorldMatrix());
    if (m_Hud.StrikeBanner()) {
        m_Hud.StrikeBanner()->Start();
    }
    m_GameSound.PlayEffect(GAME_SOUND_HOOK, 0);
    m_GameSound.StopBgm(1);
    const CFish* fish = m_FishSchool.EngagedFish();
    m_Catch.Hook(fish ? fish->m_Species : 0);
    m_GameSound.PlayJingle(FightJingleOf(m_Catch.Species()));
    m_Flow.ResetFrames();
    m_Fight.Start(fish ? fish->m_Weight : 0.0f);
}

void CStage::AdvanceFight(CKeyMouseInput* input)
{
    CLure* lure = CurrentLure();
    const CFish* fish = m_FishSchool.EngagedFish();
    if (!lure || !fish) {
        return;
    }
    const int32_t rodMove = input->MouseDX() + input->PadAxisX(0);
    const int32_t moving = rodMove != 0;
    const float r = ReelAmount(input);
    const float w = -std::sin(m_Hud.m_RodReel.m_Angle);
    m_Line.ReelIn(r);

    m_Angler.UpdatePullPose(w);
    m_Angler.ApplyMotion();
    Tackle().RodInHand(1, TackleWorld::ROD_PLACED);
    m_Rod.Pull(lure->m_Transform.m_Position, m_Line.m_LineLength);

    const D3DXVECTOR3 pullPoint = m_Rod.m_PullPoint;
    D3DXVECTOR3 away = lure->m_Transform.m_Position - pullPoint;
    const float reach = m_Line.m_LineLength + 1.5f;
    const float awayLength = D3DXVec3Length(&away);
    if (awayLength > reach) {
        lure->m_Transform.m_Position = pullPoint + away / awayLength * reach;
    }

    float fishPull = 0.0f;
    Tackle().AdvanceSchool(*lure, pullPoint, m_Line.m_LineLength + 1.0f, &fishPull);

    Tackle().LureIntoMouth(2.2f);
    m_Line.SetEnds(m_Rod.m_Tip, lure->m_Transform.m_Position, m_Line.m_LineLength);

    const D3DXVECTOR3 toLure = m_Rod.m_Tip - lure->m_Transform.m_Position;
    const float taut = m_Line.m_LineLength - D3DXVec3Length(&toLure) < 0.25f ? r : 0.0f;

    int32_t idle = 0;
    if (moving) {
        RestartGuard();
    } else if (m_Flow.SincePhaseStart(HostGetMilliseconds()) > 2000) {
        idle = 1;
    }

    CTransform look;
    look.CopyFrom(m_Boat.m_Placement);
    CTransform fishTransform;
    m_FishSchool.GetEngagedFishTransform(&fishTransform);
    look.LookAt(fishTransform.m_Position, kUp);
    D3DXVECTOR3 local;
    TransformToLocal(&local, pullPoint, *look.GetWorldMatrix());

    FightFrame frame;
    frame.weight = fish->m_Weight;
    frame.stamina = fish->m_Stamina;
    frame.maxStamina = fish->m_StaminaMax;
    frame.rodAngle = std::atan2(local.x, local.z);
    frame.moving = moving;
    frame.idle = idle;
    frame.fishPull = fishPull;
    frame.tautReel = taut;
    const float J = m_Fight.StepTension(frame);
    m_Line.AddStrain((J - m_Line.m_Strain) * 0.05f);

    m_LureSet->UpdateAttachments();
    m_Line.Simulate();
}

void CStage::StartLostFish()
{
    m_FishSchool.ForceHook();
    m_CameraRig.LostFish(CameraWorld());
    if (m_Hud.LostFishBanner()) {
        m_Hud.LostFishBanner()->Start();
    }
    if (CLure* lure = CurrentLure()) {
        m_Fight.LooseLineFrom(lure->m_Transform.m_Position);
    }
}

bool CStage::CutFightAtTimeUp()
{
    // The fish's jingle plays from the hook set until the catch is shown or
    // the lost banner is over; the day's end stops it before the results.
    for (int32_t jingle = 0; jingle < GAME_SOUND_JINGLE_COUNT; ++jingle) {
        m_GameSound.StopJingle(jingle, 1);
    }
    if (Phase() != PHASE_FIGHT) {
        return false;
    }
    // A fish still on the line goes free, and nothing of the fight runs on
    // under the time-up banner and the results.
    m_FishSchool.ResetAll();
    m_Line.m_Strain = 0.0f;
    m_Fight.Cut();
    return true;
}

void CStage::AdvanceLostFish()
{
    CLure* lure = CurrentLure();
    if (!lure) {
        return;
    }
    float tension = 0.0f;
    Tackle().AdvanceSchool(*lure, m_Rod.m_PullPoint, m_Line.m_LineLength + 100.0f, &tension);
    Tackle().LureIntoMouth(2.3f);
    m_LureSet->UpdateAttachments();

    const D3DXVECTOR3 tip = m_Rod.m_Tip;
    const D3DXVECTOR3 looseEnd = m_Fight.DriftLooseLine(tip);
    m_Line.SetEnds(tip, looseEnd, m_Line.m_LineLength);
    m_Line.Simulate();
    m_CameraRig.LookAtLooseLine(looseEnd);
}
