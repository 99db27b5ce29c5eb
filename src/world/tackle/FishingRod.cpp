/*
 * Poses the rod from the placement the caller has set, then draws handle and segments. A bend is
 * worked out from the previous pose: BendPass reads where each segment's tip was, turns the
 * segment part of the way toward it and hands the new frame to the next, from the handle outward.
 * Bend takes the pose as it was left and so lags behind a moved placement, while Pull first
 * overwrites the pose with AimAt. Straighten and the bends refresh m_Tip and m_PullPoint; AimAt
 * doesn't.
 */
#include "world/tackle/FishingRod.h"

#include <cmath>

#include "engine/render/MathHelpers.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"

namespace {

// Bend: every segment aims at its old tip with a quarter of the angle, the
// inner ones held within (g)^2; under load a twelfth, held within 50 g^2.
constexpr float SWING_FACTOR = -0.25f;
constexpr float SWING_LIMIT = 1.0f;
constexpr float LOAD_FACTOR = -0.083333336f;
// g runs from 1/9 to 1. An arc cosine is at most pi, so the load angle stays below 0.27 g and
// doesn't reach this limit; the swing limit does take hold, at 1/81 for the first segment.
constexpr float LOAD_LIMIT = 50.0f;

D3DXVECTOR3 UpRow(const D3DXMATRIX& m) { return D3DXVECTOR3(m._21, m._22, m._23); }

void SetTranslation(D3DXMATRIX* m, const D3DXVECTOR3& t)
{
    m->_41 = t.x;
    m->_42 = t.y;
    m->_43 = t.z;
}

} // namespace

CFishingRod::CFishingRod() : m_Tip(0, ROD_STRAIGHT_LENGTH, 0), m_PullPoint(0, ROD_STRAIGHT_LENGTH, 0)
{
    for (D3DXMATRIX& m : m_SegmentScales) {
        D3DXMatrixIdentity(&m);
    }
}

int CFishingRod::Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures)
{
    textures->SetFolder("data\\rod\\");
    textures->SetPackName("rod.tpk");
    models->SetFolder("data\\rod\\");
    models->SetPackName("rod.mpk");
    m_HandleModel = models->GetXop(device, "rd_1.xop", D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, textures, 1);
    m_SegmentModel = models->GetXop(device, "rd_0.xop", D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, textures, 1);
    textures->SetPackName("");
    models->SetPackName("");
    if (m_HandleModel == nullptr || m_SegmentModel == nullptr) {
        return 0;
    }
    for (int32_t i = 0; i < ROD_SEGMENT_COUNT; ++i) {
        m_Segments[i].Reset();
        m_Segments[i].m_Position = D3DXVECTOR3(0, ROD_HANDLE_LENGTH + ROD_SEGMENT_LENGTH * static_cast<float>(i), 0);
        // The width falls from 1.0 at the first segment to 0.2 at the ninth, while the length
        // along y stays unscaled.
        float s = static_cast<float>(ROD_SEGMENT_COUNT - i) * 0.11111111f * 0.9f + 0.1f;
        D3DXMatrixScaling(&m_SegmentScales[i], s, 1.0f, -s);
        m_BendAngles[i] = 0.0f;
    }
    m_Tip = D3DXVECTOR3(0, ROD_STRAIGHT_LENGTH, 0);
    m_PullPoint = m_Tip;
    return 1;
}

void CFishingRod::Straighten()
{
    CTransform t;
    t.CopyFrom(m_Placement);
    t.MoveUp(ROD_HANDLE_LENGTH);
    for (CTransform& segment : m_Segments) {
        segment.CopyFrom(t);
        t.MoveUp(ROD_SEGMENT_LENGTH);
    }
    m_Tip = t.m_Position;
    m_PullPoint = t.m_Position;
}

void CFishingRod::AimAt(const D3DXVECTOR3& point)
{
    CTransform t;
    t.m_Position = m_Placement.m_Position;
    t.LookAt(point, D3DXVECTOR3(0, 1, 0));
    // The up row points at the aim, the forward row takes the former up.
    for (int k = 0; k < 3; ++k) {
        // The bend reads just the position and up row of these transforms before resetting them,
        // so the handedness this swap reverses has no effect there.
        float up = t.m_Orientation.m[1][k];
        t.m_Orientation.m[1][k] = t.m_Orientation.m[2][k];
        t.m_Orientation.m[2][k] = up;
    }
    for (CTransform& segment : m_Segments) {
        segment.CopyFrom(t);
        t.MoveUp(ROD_SEGMENT_LENGTH);
    }
}

void CFishingRod::Bend() { BendPass(SWING_FACTOR, SWING_LIMIT); }

void CFishingRod::BendUnderLoad() { BendPass(LOAD_FACTOR, LOAD_LIMIT); }

void CFishingRod::BendPass(float factor, float limitFactor)
{
    D3DXMATRIX parent = *m_Placement.GetWorldMatrix();
    D3DXVECTOR3 base = Vec3Add(m_Placement.m_Position, Vec3Scale(UpRow(parent), ROD_HANDLE_LENGTH));
    // With the segment's base as the parent's translation, the old tip comes out measured from
    // that base, y running along the parent's direction.
    SetTranslation(&parent, base);
    for (int32_t i = 0; i < ROD_SEGMENT_COUNT; ++i) {
        CTransform& segment = m_Segments[i];
        const D3DXMATRIX& w = *segment.GetWorldMatrix();
        // Has to be taken before the Reset below wipes the old pose.
        D3DXVECTOR3 oldTip = Vec3Add(D3DXVECTOR3(w._41, w._42, w._43), Vec3Scale(UpRow(w), ROD_SEGMENT_LENGTH));
        D3DXVECTOR3 local;
        TransformToLocal(&local, oldTip, parent);
        float g = static_cast<float>(i + 1) * 0.11111111f;
        float length = Vec3Length(local);
        // An old tip on the segment's own base gives no direction: no bend.
        float cosine = length > 0.0f ? local.y / length : 1.0f;
        cosine = cosine < -1.0f ? -1.0f : cosine > 1.0f ? 1.0f : cosine;
        float a = factor * g * std::acos(cosine);
        float limit = limitFactor * g * g;
        if (a < -limit) {
            a = -limit;
        } else if (a > limit) {
            a = limit;
        }
        segment.Reset();
        // Close to zero, x and z nearly vanish and give no reliable axis, so the segment keeps its
        // parent's direction.
        if (a > -0.0001f && a < 0.0001f) {
            a = 0.0f;
        } else {
            D3DXVECTOR3 axis(-local.z, 0, local.x);
            D3DXVec3Normalize(&axis, &axis);
            float s = std::sin(a);
            // a goes in as the half angle, so the segment turns by 2a. With the swing factor and
            // an old tip 0.4 rad off, the ninth segment gets a = -0.1 and turns 0.2 rad, the
            // negative sign taking it toward the old tip.
            D3DXQUATERNION q(axis.x * s, axis.y * s, axis.z * s, std::cos(a));
            D3DXMatrixRotationQuaternion(&segment.m_Orientation, &q);
        }
        m_BendAngles[i] = a;
        segment.ApplyParent(parent);
        segment.m_Position = base;
        parent = *segment.GetWorldMatrix();
        base = Vec3Add(segment.m_Position, Vec3Scale(UpRow(parent), ROD_SEGMENT_LENGTH));
        SetTranslation(&parent, base);
    }
    const CTransform& last = m_Segments[ROD_SEGMENT_COUNT - 1];
    m_Tip = Vec3Add(last.m_Position, Vec3Scale(UpRow(last.m_Orientation), ROD_SEGMENT_LENGTH));
    m_PullPoint = Vec3Add(m_Placement.m_Position, Vec3Scale(UpRow(m_Placement.m_Orientation), ROD_STRAIGHT_LENGTH));
}

void CFishingRod::Pull(const D3DXVECTOR3& lure, float length)
{
    // Measured from the pull point left by the last Straighten or bend, not from the bent tip, so
    // bending doesn't reduce the pull that causes it.
    D3DXVECTOR3 v = Vec3Sub(lure, m_PullPoint);
    float d = Vec3Length(v);
    if (!(d > length)) {
        Straighten();
        return;
    }
    D3DXVECTOR3 dir;
    D3DXVec3Normalize(&dir, &v);
    // The aim moves out by the excess: at distance 10 with a length of 8 it lies 2 beyond the pull
    // point toward the lure.
    AimAt(Vec3Add(m_PullPoint, Vec3Scale(dir, d - length)));
    BendUnderLoad();
}

void CFishingRod::Draw(IDirect3DDevice8* device)
{
    D3DXMATRIX world = g_FlipZMatrix * *m_Placement.GetWorldMatrix();
    device->SetTransform(D3DTS_WORLD, &world);
    if (m_HandleModel) {
        m_HandleModel->Draw(device);
    }
    for (int32_t i = 0; i < ROD_SEGMENT_COUNT; ++i) {
        world = m_SegmentScales[i] * *m_Segments[i].GetWorldMatrix();
        device->SetTransform(D3DTS_WORLD, &world);
        if (m_SegmentModel) {
            m_SegmentModel->Draw(device);
        }
    }
}
