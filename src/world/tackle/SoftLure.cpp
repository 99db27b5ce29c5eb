/*
 * Simulates a flexible body as a chain of points and turns the chain into bone frames for the
 * skinned mesh. UpdatePhysics moves and steers the head and sets the wiggle; the attachment
 * updates then run PinHead, Integrate, Relax, LimitBend and PoseFrames in that order, each working
 * on the positions left by the one before. PoseFrames ends the tick by storing the velocities that
 * the next Integrate uses. Before a successful Load m_SegmentCount is zero and the updates return
 * at once.
 */
#include "world/tackle/SoftLure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "engine/render/CollisionMesh.h"
#include "engine/render/LureMesh.h"
#include "engine/render/MathHelpers.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "world/environment/LakeBottom.h"
#include "world/environment/StructureSet.h"
#include "world/environment/WaterEffects.h"
#include "world/tackle/LureSet.h"

namespace {

const D3DXVECTOR3 kUp(0, 1, 0);

// v expressed in the frame of the orientation o (its transpose applied).
D3DXVECTOR3 IntoFrame(const D3DXVECTOR3& v, const D3DXMATRIX& o)
{
    return D3DXVECTOR3(v.x * o._11 + v.y * o._12 + v.z * o._13, v.x * o._21 + v.y * o._22 + v.z * o._23,
                       v.x * o._31 + v.y * o._32 + v.z * o._33);
}

// The turn of the quaternion (sin h x normalise(-l.y, l.x, 0), cos h).
void BendRotation(const D3DXVECTOR3& l, float h, D3DXMATRIX* out)
{
    // The axis lies across both +z and l, so the turn swings +z toward l, by 2h because a
    // quaternion holds half the angle. With l along z the axis has no length, which is why
    // PoseFrames skips an h of zero.
    D3DXVECTOR3 u = LureNormalize(D3DXVECTOR3(-l.y, l.x, 0));
    float s = std::sin(h);
    D3DXQUATERNION q(s * u.x, s * u.y, s * u.z, std::cos(h));
    D3DXMatrixRotationQuaternion(out, &q);
}

} // namespace

int CSoftLure::Load(IDirect3DDevice8* device, int32_t model, CModelLibrary* models, CTextureLibrary* textures)
{
    char name[32];
    std::snprintf(name, sizeof name, "lur_%02d.x", model);
    m_Body = models->GetLureMesh(device, name, textures);
    if (!m_Body) {
        return 0;
    }
    m_Body->BuildBonePalette();
    m_Reflection = textures->GetTexture(device, "ref.dds", 1);
    if (!m_Reflection) {
        return 0;
    }
    const int32_t n = m_Body->m_SegmentCount;
    int32_t count = 0;
    const D3DXVECTOR3* points = GetLureAttachPoints(model, &count);
    if (n < SOFT_LURE_MIN_SEGMENTS || count < 1) {
        return 0;
    }
    m_SegmentFrames.reset(new (std::nothrow) CTransform[static_cast<size_t>(n)]);
    m_RestChain.reset(new (std::nothrow) D3DXVECTOR3[static_cast<size_t>(n)]);
    m_Segments.reset(new (std::nothrow) SoftLureSegment[static_cast<size_t>(n)]);
    if (!m_SegmentFrames || !m_RestChain || !m_Segments) {
        Release();
        return 0;
    }
    m_SegmentCount = n;
    m_Body->GetBoneChain(m_RestChain.get());
    for (int32_t i = 0; i < n; ++i) {
        SoftLureSegment& s = m_Segments[i];
        s.position = s.previous = m_RestChain[i];
        s.velocity = D3DXVECTOR3(0, 0, 0);
        s.restLength = i < n - 1 ? Vec3Length(m_RestChain[i] - m_RestChain[i + 1]) : 0.0f;
    }
    m_TailKick = model == 10 || model == 23 ? 1 : 0;
    m_WigglePhase = 0;
    m_LineEye = points[0];
    m_EyeRadius = 0.022f;
    m_PrevPosition = m_Transform.m_Position;
    switch (model) {
    case 10:
    case 11:
        m_AppealStep = 1;
        break;
    case 23:
        m_AppealStep = 2;
        break;
    case 24:
        m_AppealStep = 3;
        break;
    default:
        m_AppealStep = 1;
        break;
    }
    return 1;
}

void CSoftLure::Release()
{
    m_SegmentFrames.reset();
    m_RestChain.reset();
    m_Segments.reset();
    m_SegmentCount = 0;
}

// Carries the first two rest points into world space; together they fix the place and the
// direction of the chain. Setting previous as well keeps the lure's own travel from counting as
// segment motion.
void CSoftLure::PinHead()
{
    const D3DXMATRIX& world = *m_Transform.GetWorldMatrix();
    TransformCoord(&m_Head0, m_RestChain[0], world);
    TransformCoord(&m_Head1, m_RestChain[1], world);
    m_Segments[0].position = m_Segments[0].previous = m_Head0;
    m_Segments[1].position = m_Segments[1].previous = m_Head1;
}

// Pulls the links toward their rest lengths. Each end takes the share k of the error: a link at
// 0.020 with rest 0.010 and k 0.2 moves each end by 0.002 and comes to 0.016. Mending one link
// disturbs its neighbour, hence the repeated passes.
void CSoftLure::Relax(float k)
{
    const int32_t n = m_SegmentCount;
    for (int pass = 0; pass < 10; ++pass) {
        // The link from 1 to 2 shifts segment 1 as well, so both head points are put back before
        // each pass.
        m_Segments[0].position = m_Head0;
        m_Segments[1].position = m_Head1;
        for (int32_t j = 1; j <= n - 2; ++j) {
            D3DXVECTOR3& a = m_Segments[j].position;
            D3DXVECTOR3& b = m_Segments[j + 1].position;
            D3DXVECTOR3 d = b - a;
            float len = Vec3Length(d);
            if (len == 0.0f) {
                continue;
            }
            D3DXVECTOR3 c = d * ((m_Segments[j].restLength - len) * k / len);
            a -= c;
            b += c;
        }
    }
}

// Works from head to tail, so each segment is measured against parents already corrected.
// halfAngle is half the allowed bend: 0.1745329 allows 20 degrees, so a segment bent by 60 has an
// h of 30 degrees and is set back to 20, toward the same side and at its rest length.
void CSoftLure::LimitBend(float halfAngle)
{
    for (int32_t i = 2; i < m_SegmentCount; ++i) {
        CTransform frame;
        frame.m_Position = m_Segments[i - 2].position;
        frame.LookAt(m_Segments[i - 1].position, kUp);
        D3DXVECTOR3 l =
            LureNormalize(IntoFrame(m_Segments[i].position - m_Segments[i - 1].position, frame.m_Orientation));
        float h = 0.5f * LureAcos(std::min(l.z, 1.0f));
        if (h > halfAngle) {
            D3DXMATRIX r;
            BendRotation(l, halfAngle, &r);
            D3DXVECTOR3 along(0, 0, m_Segments[i - 1].restLength);
            D3DXVECTOR3 turned;
            D3DXVec3TransformNormal(&turned, &along, &r);
            D3DXVec3TransformNormal(&turned, &turned, &frame.m_Orientation);
            m_Segments[i].position = m_Segments[i - 1].position + turned;
        }
    }
}

// Gives each inner joint a bone rotation equal to the bend between the links on either side of it.
// The two end segments lack a second neighbour and are left out, so the tail's velocity stays at
// the zero from Load and it follows by gravity and its link.
void CSoftLure::PoseFrames(float keep, bool stillVelocities)
{
    const int32_t n = m_SegmentCount;
    m_SegmentFrames[0].Reset();
    for (int32_t i = 1; i <= n - 2; ++i) {
        CTransform frame;
        frame.m_Position = m_Segments[i].position;
        frame.LookAt(m_Segments[i - 1].position, kUp);
        D3DXVECTOR3 l =
            LureNormalize(IntoFrame(m_Segments[i].position - m_Segments[i + 1].position, frame.m_Orientation));
        float h = 0.5f * LureAcos(std::min(l.z, 1.0f));
        m_SegmentFrames[i].Reset();
        if (h != 0.0f) {
            BendRotation(l, h, &m_SegmentFrames[i].m_Orientation);
        }
        SoftLureSegment& s = m_Segments[i];
        // Measured after the corrections, so a segment held back by its link or a contact loses
        // that speed too.
        s.velocity = stillVelocities ? D3DXVECTOR3(0, 0, 0) : (s.position - s.previous) * keep;
    }
    if (m_Body) {
        m_Body->UpdateBones(m_SegmentFrames.get());
    }
}

// Segments 0 and 1 are left to PinHead. The head's height picks the gravity for the whole chain,
// even for a tail on the other side of the surface.
void CSoftLure::Integrate(float gravityWater)
{
    const float gravity = m_Transform.m_Position.y > 0.0f ? 0.001f : gravityWater;
    for (int32_t i = 2; i < m_SegmentCount; ++i) {
        SoftLureSegment& s = m_Segments[i];
        s.previous = s.position;
        s.position += s.velocity;
        s.position.y -= gravity;
    }
}

void CSoftLure::ResetAttachments()
{
    if (m_SegmentCount < SOFT_LURE_MIN_SEGMENTS) {
        return;
    }
    PinHead();
    // Hangs the rest straight down from the second head point; if the head faces another way,
    // LimitBend fans them out in steps of at most 20 degrees.
    for (int32_t i = 2; i < m_SegmentCount; ++i) {
        SoftLureSegment& s = m_Segments[i];
        s.position = m_Segments[i - 1].position - D3DXVECTOR3(0, m_Segments[i - 1].restLength, 0);
        s.previous = s.position;
    }
    Relax(0.2f);
    LimitBend(0.1745329f);
    PoseFrames(0.0f, true);
}

void CSoftLure::UpdateAttachments()
{
    if (m_SegmentCount < SOFT_LURE_MIN_SEGMENTS) {
        return;
    }
    PinHead();
    Integrate(0.0001f);
    Relax(0.2f);
    LimitBend(0.1745329f);
    PoseFrames(0.99f, false);
}

void CSoftLure::UpdateAttachmentsInScene(const CCollisionMesh* obstacles, const CLakeBottom* bottom,
                                         const CStructureSet* structures)
{
    if (m_SegmentCount < SOFT_LURE_MIN_SEGMENTS) {
        return;
    }
    PinHead();
    Integrate(0.0005f);
    // Only every fourth segment is tested, 4 and 8 in a chain of ten; Relax then spreads the push
    // to the neighbours. Each test starts from where the one before left the point, so the
    // obstacles have the last word.
    for (int32_t i = 4; i < m_SegmentCount; i += 4) {
        D3DXVECTOR3& p = m_Segments[i].position;
        D3DXVECTOR3 contact, normal;
        float depth = 0;
        if (structures && structures->HitSphere(p, m_EyeRadius, &contact, &normal, &depth)) {
            p += normal * (m_EyeRadius - depth);
        }
        if (bottom && bottom->SphereQuery(p, m_EyeRadius, &contact, &normal, &depth)) {
            p += normal * (m_EyeRadius - depth);
        }
        if (obstacles && obstacles->HitSphere(p, m_EyeRadius, &contact, &normal, &depth)) {
            p += normal * (m_EyeRadius - depth);
        }
    }
    Relax(0.35f);
    // Comes after Relax, whose passes would even the kick out, and before LimitBend, which still
    // bounds it. The axis circles in the plane across the link as the phase grows, so the 8 degree
    // kick goes round.
    if (m_TailKick && m_Wriggling) {
        D3DXVECTOR3 axis(std::cos(m_WigglePhase), std::sin(m_WigglePhase), 0);
        CTransform frame;
        frame.m_Position = m_Segments[3].position;
        frame.LookAt(m_Segments[4].position, kUp);
        D3DXMATRIX kick;
        D3DXMatrixRotationAxis(&kick, &axis, 0.139626f);
        frame.m_Orientation = kick * frame.m_Orientation;
        D3DXVECTOR3 along(0, 0, Vec3Length(m_Segments[3].position - m_Segments[4].position));
        D3DXVECTOR3 turned;
        D3DXVec3TransformNormal(&turned, &along, &frame.m_Orientation);
        m_Segments[4].position += turned;
    }
    LimitBend(0.3490659f);
    PoseFrames(0.8f, false);
}

void CSoftLure::UpdatePhysics(const D3DXVECTOR3& pull, const D3DXVECTOR3& rodTip, CWaterEffects* effects, CGameSound*,
                              int32_t approaching)
{
    D3DXVECTOR3& p = m_Transform.m_Position;
    float dx = p.x - m_PrevPosition.x, dz = p.z - m_PrevPosition.z;
    int32_t falling = 1;
    // Compares with where the last call left the lure, so only moves made between calls count: a
    // rise above 0.0025 with less than 0.0025 sideways is a lift, not a fall.
    if (std::sqrt(dx * dx + dz * dz) < 0.0025f && p.y > m_PrevPosition.y + 0.0025f) {
        falling = 0;
    }
    p += pull;
    if (p.y <= 0.0f) {
        p.y -= 0.0075f;
    } else if (m_GroundContact) {
        p.y -= 0.001f;
        falling = 0;
    } else {
        p.y -= 0.02f;
        falling = 1;
    }
    p += m_Velocity;
    m_Velocity *= 0.85f;

    const float speed = Vec3Length(pull);
    CTransform facing;
    facing.CopyFrom(m_Transform);
    if (speed > 0.001f && p.y < 0.0f) {
        facing.LookAt(rodTip, kUp);
        m_Wriggling = 1;
        m_WigglePhase += speed * 55.0f;
    } else if (m_GroundContact) {
        facing.LookAt(D3DXVECTOR3(rodTip.x, p.y, rodTip.z), kUp);
        m_Wriggling = 0;
    } else if (falling) {
        D3DXVECTOR3 u = LureNormalize(rodTip - p);
        // Almost straight down with a slight lean toward the rod tip: a direction parallel to kUp
        // would give LookAt no sideways axis.
        facing.LookAt(D3DXVECTOR3(p.x + 0.01f * u.x, p.y - 1.0f, p.z + 0.01f * u.z), kUp);
        m_Wriggling = 1;
        m_WigglePhase += 0.15f;
    } else {
        facing.LookAt(rodTip, kUp);
        m_Wriggling = 0;
    }
    if (m_WigglePhase > 6.282985f) {
        m_WigglePhase -= 6.282985f;
    }

    D3DXVECTOR3 f;
    TransformCoord(&f, D3DXVECTOR3(0, 0, 1), *facing.GetWorldMatrix());
    D3DXVECTOR3 l;
    TransformToLocal(&l, f, *m_Transform.GetWorldMatrix());
    l = LureNormalize(l);
    float h = 0.5f * LureAcos(l.z);
    if (std::fabs(h) > 0.001f) {
        D3DXVECTOR3 axis = LureNormalize(D3DXVECTOR3(-l.y, l.x, 0));
        D3DXMATRIX turn;
        // h is half the angle to the wanted facing, so each tick turns a twentieth of what
        // remains: 40 degrees off gives an h of 20 and a turn of 2. The turn stands on the left to
        // act in the lure's own frame.
        D3DXMatrixRotationAxis(&turn, &axis, 0.1f * h);
        m_Transform.m_Orientation = turn * m_Transform.m_Orientation;
    }
    m_PrevPosition = p;
    LandingBubbles(effects, 3, 60, 0.0f);
    CountAppeal(approaching, speed, 0.005f, m_AppealStep, 0, 240);
}

void CSoftLure::Draw(IDirect3DDevice8* device)
{
    device->SetTexture(1, m_Reflection);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    // The body has one set of texture coordinates; stage 1 reads it too.
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    device->SetTransform(D3DTS_WORLD, m_Transform.GetWorldMatrix());
    if (m_Body) {
        m_Body->Draw(device);
    }
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTexture(1, nullptr);
}
