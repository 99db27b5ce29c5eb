// The landing: the angler lifts the fish into the boat, the fish is weighed
// and booked, and the catch is shown in the angler's hand while the catch
// panel counts up.
#include "stage/play/Stage.h"

#include "engine/platform/KeyMouseInput.h"
#include "engine/platform/PlayerProfile.h"
#include "engine/render/MathHelpers.h"
#include "host/os/HostClock.h"
#include "stage/play/CatchWeighing.h"
#include "stage/play/StageInput.h"
#include "world/tackle/Lure.h"

namespace {

const D3DXVECTOR3 kUp(0, 1, 0);

D3DXVECTOR3 Row(const D3DXMATRIX& m, int row) { return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]); }

// Where the fish hangs in the angler's hand, by weight class, lifting or shown.
D3DXVECTOR3 HangPoint(const D3DXVECTOR3& hold, const D3DXMATRIX& angler, int32_t weightClass, bool lifting)
{
    const D3DXVECTOR3 R = Row(angler, 0);
    const D3DXVECTOR3 U = Row(angler, 1);
    const D3DXVECTOR3 F = Row(angler, 2);
    D3DXVECTOR3 p = hold + F * 0.05f;
    switch (weightClass) {
    case 0:
        p -= R * 0.01f;
        if (lifting) {
            p -= U * 0.01f;
        }
        break;
    case 1:
        p += D3DXVECTOR3(0, 0.01f, 0) - R * 0.02f;
        if (lifting) {
            p -= U * 0.01f;
        }
        break;
    default:
        p += D3DXVECTOR3(0, 0.01f, 0) - R * 0.025f;
        break;
    }
    return p;
}

} // namespace

void CStage::LandFish()
{
    CTransform fish;
    m_FishSchool.GetEngagedFishTransform(&fish);
    D3DXVECTOR3 local;
    TransformToLocal(&local, fish.m_Position, *m_Boat.m_Placement.GetWorldMatrix());
    const CFish* engaged = m_FishSchool.EngagedFish();
    m_Catch.Land(local.x, engaged ? engaged->m_Species : 0, engaged ? engaged->m_Size : 0.0f,
                 engaged ? engaged->m_Weight : 0.0f);
    SetTransformFromMatrix(&m_Angler.m_Transform, m_Boat.GetSeatMatrix(m_Catch.LandingSide()));
    m_GameSound.StopJingle(FightJingleOf(m_Catch.Species()), 1);
    m_Angler.StartMotion(ANGLER_MOTION_LIFT);
    m_Flow.ResetFrames();
    m_FishSchool.Land(*m_Angler.m_Transform.GetWorldMatrix());
    CTransform below;
    below.CopyFrom(m_Angler.m_Transform);
    below.MoveUp(-1.0f);
    m_FishSchool.UpdateLanded(below.m_Position);
    AdvanceLiftFish();
    m_CameraRig.Landing(CameraWorld());
    m_ReflectionToggle = 1;
}

void CStage::AdvanceLiftFish()
{
    m_Angler.TickMotion();
    m_Angler.ApplyMotion();
    if (!m_Angler.m_Event1) {
        Tackle().RodInHand(1, TackleWorld::ROD_STRAIGHT);
    }
    if (m_Angler.m_Event2) {
        m_FishSchool.UpdateLanded(
            HangPoint(HoldPoint(), *m_Angler.m_Transform.GetWorldMatrix(), m_Catch.WeightClass(), true));
        if (m_Catch.TakeLiftSound()) {
            m_GameSound.PlayEffect(m_Catch.Size() * 1000.0f < 60.0f ? GAME_SOUND_LIFT : GAME_SOUND_LIFT_LARGE, 0);
        }
    }
    CLure* lure = CurrentLure();
    CTransform fish;
    if (lure && m_FishSchool.GetEngagedFishTransform(&fish)) {
        lure->m_Transform.m_Position = fish.m_Position;
        CTransform mouth;
        mouth.CopyFrom(fish);
        mouth.MoveForward(1.8f);
        lure->m_Transform.LookAt(mouth.m_Position, kUp);
        lure->m_Transform.m_Position = mouth.m_Position;
        m_LureSet->UpdateAttachments();
        m_Line.SetEndsAndStretch(m_Rod.m_Tip, lure->m_Transform.m_Position);
        m_Line.Simulate();
    }
}

void CStage::WeighFish()
{
    const CFish* fish = m_FishSchool.EngagedFish();
    LandedFish landed;
    if (fish) {
        landed.species = fish->m_Species;
        landed.special = fish->m_Special;
        landed.weight = fish->m_Weight;
        landed.size = fish->m_Size;
    }
    const CatchBooking booking =
        m_Day.Book(landed, m_Profile, m_Goal.m_Active ? m_Goal.m_Type : 0, m_Params.pointsFactor, &m_Goal);
    const GameMode mode = m_Profile->m_GameMode;
    if ((mode == GAME_MODE_TOURNAMENT || mode == GAME_MODE_EVENT) && m_Hud.m_ShowPoints) {
        m_Hud.m_Points.SetValue(m_Profile->m_Points);
    }
    m_Hud.m_CatchPanel.Show(booking.kind, booking.category, landed.weight, booking.sizeValue, booking.pointsGained);
    m_Hud.m_TargetWeight.SetWeight(m_Day.CatchStats().m_Total);
    m_Catch.Weighed(booking.kind);
}

void CStage::AdvanceShowFish()
{
    m_Angler.AdvanceMotion(ANGLER_TICK);
    m_Angler.ApplyMotion();
    m_FishSchool.UpdateLanded(
        HangPoint(HoldPoint(), *m_Angler.m_Transform.GetWorldMatrix(), m_Catch.WeightClass(), false));
}

// The catch on show: the fish comes into view; then the voice for its species
// and size, and once that has been said the catch panel with its kind's voice
// while the camera zooms in.
void CStage::AdvanceCatchDisplay()
{
    CCatchPanel& panel = m_Hud.m_CatchPanel;
    AdvanceShowFish();
    if (!m_Catch.InView()) {
        m_CameraRig.ShowFish(CameraWorld(), m_Catch, HoldPoint());
    } else {
        if (m_Catch.StartSpeciesVoice()) {
            m_GameSound.PlayEffect(ShowVoiceOf(m_Catch.Species(), m_Catch.Size()), 0);
        }
        if (m_Catch.SpeciesVoiceSaid()) {
            bool voicePlaying = false;
            for (int32_t id = GAME_SOUND_VOICE_LARGE_BASS; id <= GAME_SOUND_VOICE_OTHER_FISH; ++id) {
                CSoundClip* clip = m_GameSound.GetEffect(id);
                voicePlaying = voicePlaying || (clip && clip->IsPlaying());
            }
            if (!voicePlaying) {
                if (!panel.m_Active) {
                    panel.m_Active = 1;
                    m_GameSound.PlayEffect(KindVoiceOf(m_Catch.Kind()), 0);
                    m_Catch.RestartCount();
                }
                m_CameraRig.ShowFishZoom(m_Device, HoldPoint());
            }
        }
        m_Catch.Count();
    }
}

void CStage::UpdateCatchShown(CKeyMouseInput* input)
{
    CCatchPanel& panel = m_Hud.m_CatchPanel;
    if ((Held(input->PadButtonZ(0)) || input->LeftDown()) && m_Catch.InView() && !panel.m_Counted) {
        RestartGuard();
    }
    AdvanceCatchDisplay();
    const bool decide = DecideOrClick(input);
    const bool decided = decide && Guard();
    if (m_Catch.Decide(decided, panel.m_Counted) == PHASE_RESET) {
        m_Fader.SetColor(0);
        EnterPhase(PHASE_RESET, PHASE_GUARD_RESTART);
    }
}
