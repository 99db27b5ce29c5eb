// The retrieve: the reel step with the lure kept out of structures, bottom
// and shore, the lure's way home to the rod, the bite test, the no-appeal
// rule and the strike window.
#include "stage/play/Stage.h"

#include <cmath>

#include "engine/platform/GameRandom.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/render/MathHelpers.h"
#include "host/os/HostClock.h"
#include "stage/play/StageInput.h"
#include "world/tackle/Lure.h"

namespace {

const D3DXVECTOR3 kUp(0, 1, 0);

// A contact whose normal leans less than this from the vertical only lifts
// the lure; a steeper one pushes it along the normal: 30 degrees on the
// structures, 50 on the lake bottom and the shore.
constexpr float kStructureLiftLimit = 0.5235988f;
constexpr float kGroundLiftLimit = 0.87266463f;

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    const D3DXVECTOR3 d = a - b;
    return D3DXVec3Length(&d);
}

// Moves the lure so that its line eye lands on the given point.
void PutEyeAt(CLure* lure, const D3DXVECTOR3& eye) { lure->m_Transform.m_Position += eye - lure->LineEyeWorld(); }

} // namespace

void CStage::AdvanceReel(CKeyMouseInput* input)
{
    CLure* lure = CurrentLure();
    if (!lure) {
        return;
    }
    const float r = ReelAmount(input);
    m_Line.ReelIn(r);
    const float w = -std::sin(m_Hud.m_RodReel.m_Angle);
    m_Angler.UpdateReelPose(w, r > 0.0f);
    if (m_Angler.m_Motion == ANGLER_MOTION_REST) {
        m_Angler.AdvanceMotion(ANGLER_TICK);
    }
    m_Angler.ApplyMotion();
    Tackle().RodInHand(1, TackleWorld::ROD_PLACED);
    m_Rod.Pull(lure->m_Transform.m_Position, m_Line.m_LineLength);

    const D3DXVECTOR3 tip = m_Rod.m_Tip;
    D3DXVECTOR3 toTip = tip - lure->m_Transform.m_Position;
    const float d = D3DXVec3Length(&toTip);
    D3DXVECTOR3 pull(0, 0, 0);
    if (d > 0.0f) {
        pull = toTip / d * std::max(0.0f, d - m_Line.m_LineLength);
    }
    const D3DXVECTOR3 oldEye = lure->LineEyeWorld();
    lure->UpdatePhysics(pull, tip, &m_WaterEffects, &m_GameSound, m_FishSchool.AnyApproaching());

    toTip = lure->m_Transform.m_Position - tip;
    const float after = D3DXVec3Length(&toTip);
    if (after > m_Line.m_LineLength && after > 0.0f) {
        lure->m_Transform.m_Position = tip + toTip / after * m_Line.m_LineLength;
    }

    const float R = lure->m_EyeRadius;
    int32_t contact = 0;
    bool scrape = false;
    D3DXVECTOR3 point;
    D3DXVECTOR3 normal;
    float amount;
    auto eyeMoved = [&](float limit) { return Distance(lure->LineEyeWorld(), oldEye) > limit; };
    auto push = [&](float depth, float verticalLimit) {
        if (LureAcos(normal.y) < verticalLimit) {
            lure->m_Transform.m_Position.y += (R - depth) * normal.y;
        } else {
            lure->m_Transform.m_Position += normal * (R - depth);
        }
    };

    if (m_Structures.HitSegment(oldEye, lure->LineEyeWorld(), &point, &normal, &amount)) {
        PutEyeAt(lure, point + normal * (R * 0.8f));
        contact = 1;
        scrape = scrape || eyeMoved(0.0005f);
    }
    if (m_Structures.HitSphere(lure->LineEyeWorld(), R, &point, &normal, &amount)) {
        push(amount, kStructureLiftLimit);
        contact = 1;
        scrape = scrape || eyeMoved(0.0005f);
    }
    if (m_LakeBottom.SegmentQuery(oldEye, lure->LineEyeWorld(), &point, &normal, &amount)) {
        PutEyeAt(lure, point + normal * (R * 0.5f));
        contact = 1;
        if (eyeMoved(0.0005f)) {
            scrape = true;
            m_GameSound.PlayEffectNoRewind(GAME_SOUND_SCRAPE);
        }
    }
    if (m_LakeBottom.SphereQuery(lure->LineEyeWorld(), R, &point, &normal, &amount)) {
        push(amount, kGroundLiftLimit);
        contact = 1;
        if (m_Structures.HitSegment(oldEye, lure->LineEyeWorld(), &point, &normal, &amount)) {
            PutEyeAt(lure, oldEye);
        } else if (m_Structures.HitSphere(lure->LineEyeWorld(), R, &point, &normal, &amount)) {
            const bool moved = eyeMoved(0.0008f);
            PutEyeAt(lure, oldEye);
            scrape = scrape || moved;
        }
        if (eyeMoved(0.0025f)) {
            scrape = true;
            m_GameSound.PlayEffectNoRewind(GAME_SOUND_SCRAPE);
        }
    }
    if (lure->LineEyeWorld().y > -0.3f) {
        const CCollisionMesh& shore = m_Collision.HitMesh();
        if (shore.HitSegment(oldEye, lure->LineEyeWorld(), &point, &normal, &amount)) {
            PutEyeAt(lure, point + normal * (R * 0.8f));
            contact = 1;
            scrape = scrape || eyeMoved(0.0005f);
        }
        if (shore.HitSphere(lure->LineEyeWorld(), R, &point, &normal, &amount)) {
            push(amount, kGroundLiftLimit);
            contact = 1;
            scrape = scrape || eyeMoved(0.0005f);
        }
    }
    if (m_LakeBottom.SegmentQuery(oldEye, lure->LineEyeWorld(), &point, &normal, &amount)) {
        PutEyeAt(lure, oldEye);
        contact = 1;
    }
    if (scrape && (GameRand() & 7) == 0) {
        const D3DXVECTOR3 eye = lure->LineEyeWorld();
        m_WaterEffects.SpawnSmallSandPuff(eye.x, eye.y, eye.z);
    }

    lure->SetGroundContact(contact);
    lure->UpdateAttachmentsInScene(&m_Collision.HitMesh(), &m_LakeBottom, &m_Structures);
    m_Line.SetEndsAndStretch(tip, lure->m_Transform.m_Position);
    m_Line.Simulate();
}

void CStage::ReelLureHome()
{
    CLure* lure = CurrentLure();
    m_Angler.TickMotion();
    m_Angler.ApplyMotion();
    Tackle().RodInHand(m_Angler.m_Event1 ? 0 : 1, TackleWorld::ROD_STRAIGHT);
    m_Line.ReelIn((m_Line.m_LineLength - 0.2f) * 0.04f);
    if (lure) {
        lure->FollowRodTip(m_Rod.m_Tip, m_Line.m_LineLength);
        m_LureSet->UpdateAttachments();
        m_Line.SetEnds(m_Rod.m_Tip, lure->m_Transform.m_Position, m_Line.m_LineLength);
    }
    m_Line.Straighten();
    m_CameraRig.GlideToAim(CameraWorld());
}

PlayPhase CStage::ReadyNextCast()
{
    m_Angler.StartCastPoseForward();
    m_FishSchool.ResetAll();
    m_ReflectionToggle = 1;
    m_Line.m_Strain = 0.0f;
    m_CameraRig.UnsettleAim();
    return PHASE_CAST_READY;
}

int32_t CStage::CheckLureIgnored()
{
    CLure* lure = CurrentLure();
    return m_RetrieveRules.LureIgnored(m_FishSchool.AnyApproaching(), lure ? lure->m_Appeal : 0);
}

int32_t CStage::TestBite()
{
    CLure* lure = CurrentLure();
    return lure &&
           BiteConditionsHold(m_Line.m_LineLength, lure->m_Appeal, m_Params.biteThreshold,
                              lure->m_Transform.m_Position.y) &&
           m_FishSchool.RollStrike(lure->m_Transform.m_Position);
}

void CStage::AdvanceHoldStrike(CKeyMouseInput* input)
{
    CLure* lure = CurrentLure();
    if (!lure) {
        return;
    }
    Tackle().AdvanceSchool(*lure, m_Rod.m_Tip, m_Line.m_LineLength, nullptr);

    CTransform fish;
    if (m_FishSchool.GetEngagedFishTransform(&fish)) {
        const D3DXVECTOR3 oldEye = lure->LineEyeWorld();
        Tackle().LureIntoMouth(2.3f);
        const float R = lure->m_EyeRadius;
        D3DXVECTOR3 point;
        D3DXVECTOR3 normal;
        float amount;
        if (m_Structures.HitSegment(oldEye, lure->LineEyeWorld(), &point, &normal, &amount)) {
            PutEyeAt(lure, point + normal * (R * 0.95f));
        }
        if (m_LakeBottom.SegmentQuery(oldEye, lure->LineEyeWorld(), &point, &normal, &amount)) {
            PutEyeAt(lure, point + normal * (R * 0.95f));
        }
    } else {
        AdvanceReel(input);
    }
    lure->UpdateAttachments();
    m_Line.SetEndsAndStretch(m_Rod.m_Tip, lure->m_Transform.m_Position);
    m_Line.Simulate();
}

void CStage::StrikeWindowRules(CKeyMouseInput* input)
{
    if (m_FishSchool.m_LetGo) {
        const PlayPhase next = m_RetrieveRules.LetGoInStrikeWindow(GameRand());
        if (next == PHASE_FISH_LOST) {
            EnterAnswer(next);
        } else {
            m_FishSchool.ResetAll();
            if (CLure* lure = CurrentLure()) {
                lure->m_Appeal = 0;
            }
            EnterPhase(next, PHASE_GUARD_KEEP);
        }
        return;
    }
    const int32_t strikeHeld = Held(input->PadButtonC2(0));
    if (m_RetrieveRules.Strikes(strikeHeld, input->RightDown(), input->RightWasDown(), m_Hud.m_RodReel.IsSwinging()) &&
        m_FishSchool.IsEngagedFishHolding()) {
        EnterAnswer(PHASE_FIGHT);
    }
}
