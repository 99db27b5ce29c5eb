/*
 * Holds the mechanics that lures share: headings, swinging hooks, the setup of a cast, the tether
 * to the rod tip, the appeal counter and the reflection states. StartCast lays the curve and
 * clears the counters that later ticks build on. The water surface is at y = 0. Hooks and the
 * tethered lure take their velocity from the distance really covered after the length constraint,
 * so that constraint feeds into the next tick.
 */
#include "world/tackle/Lure.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/GameRandom.h"
#include "engine/render/MathHelpers.h"

// Maps a vector to u = 0.5x + 0.5z and v = -0.5y + 0.5z, so (0, 0, 1) lands on the texture's
// centre at 0.5, 0.5.
const D3DXMATRIX g_LureTexMatrix(0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0.5f, 0.5f, 1, 0, 0, 0, 0, 1);

namespace {

const D3DXVECTOR3 kUp(0, 1, 0);

} // namespace

D3DXVECTOR3 LureNormalize(const D3DXVECTOR3& v)
{
    D3DXVECTOR3 out;
    D3DXVec3Normalize(&out, &v);
    return out;
}

float LureAcos(float c) { return std::acos(std::clamp(c, -1.0f, 1.0f)); }

float LureHeadingOf(float x, float z)
{
    if (x == 0.0f) {
        // atan(-z / x) runs off to plus or minus a right angle as x goes to 0.
        return z > 0.0f ? -3.1415927f : 0.0f;
    }
    float a = std::atan(-z / x);
    // atan covers half a circle, so the sign of x picks the half: (1, 0) gives -pi/2 and (-1, 0)
    // gives pi/2.
    return x >= 0.0f ? a - 1.5707964f : a + 1.5707964f;
}

// Taken from the forward row, and half a turn away from what LureHeadingOf gives for the same x
// and z: (1, 0) is pi/2 here.
float LureHeadingOfWorld(const D3DXMATRIX& lureWorld) { return std::atan2(-lureWorld._33, lureWorld._31) + 1.5707964f; }

void LureHangingTilt(const D3DXVECTOR3& toAttach, D3DXMATRIX* orientation)
{
    D3DXMatrixIdentity(orientation);
    float len = Vec3Length(toAttach);
    if (len == 0.0f) {
        return;
    }
    float c = std::min(toAttach.y / len, 1.0f);
    // Half the angle, as the quaternion below needs. A toAttach of (1, 0, 0) is 90 degrees off,
    // and the up row ends along +x.
    float tilt = -0.5f * LureAcos(c);
    if (tilt == 0.0f) {
        return;
    }
    D3DXVECTOR3 u = LureNormalize(D3DXVECTOR3(-toAttach.z, 0, toAttach.x));
    float s = std::sin(tilt);
    D3DXQUATERNION q(s * u.x, s * u.y, s * u.z, std::cos(tilt));
    D3DXMatrixRotationQuaternion(orientation, &q);
}

// ---- CLureHook ----------------------------------------------------------------

const LureSwing g_HookSwing = {0.01f, 0.001f, 0.0005f, 1, 0.999f, 0.85f};

void CLureHook::Init(float x, float y, float z, float length)
{
    m_Transform.Reset();
    m_AttachPoint = D3DXVECTOR3(x, y, z);
    // Still in the lure's own space; Reset has to put the end into world space before Swing works
    // on it.
    m_EndPoint = m_PrevEndPoint = D3DXVECTOR3(x, y - length, z);
    m_EndVelocity = D3DXVECTOR3(0, 0, 0);
}

void CLureHook::Reset(const D3DXMATRIX& lureWorld, float length)
{
    D3DXVECTOR3 a;
    TransformCoord(&a, m_AttachPoint, lureWorld);
    m_EndPoint = m_PrevEndPoint = D3DXVECTOR3(a.x, a.y - length, a.z);
    m_EndVelocity = D3DXVECTOR3(0, 0, 0);
}

void CLureHook::Swing(const D3DXMATRIX& lureWorld, const LureSwing& swing)
{
    float heading = LureHeadingOfWorld(lureWorld);
    D3DXVECTOR3 a;
    TransformCoord(&a, m_AttachPoint, lureWorld);
    m_Transform.m_Position = a;
    bool inAir = a.y > 0.0f;

    m_PrevEndPoint = m_EndPoint;
    // Without carryInWater the velocity is still recorded below, but not applied until the attach
    // point is in the air.
    if (inAir || swing.carryInWater) {
        m_EndPoint += m_EndVelocity;
    }
    m_EndPoint.y -= inAir ? swing.gravityAir : swing.gravityWater;

    D3DXVECTOR3 d = a - m_EndPoint;
    float len = Vec3Length(d);
    if (len > 0.0f) {
        // Puts the end exactly swing.length from the attach point, pulling in or pushing out: at
        // 0.05 with a length of 0.04 it moves a fifth of d.
        m_EndPoint += d * ((len - swing.length) / len);
    } else {
        // The end sits on the attach point: hang it straight down again.
        m_EndPoint = D3DXVECTOR3(a.x, a.y - swing.length, a.z);
        d = D3DXVECTOR3(0, swing.length, 0);
    }
    LureHangingTilt(d, &m_Transform.m_Orientation);
    // The tilt is rebuilt from identity, so the heading has to be added after it.
    m_Transform.Yaw(heading);
    m_EndVelocity = (m_EndPoint - m_PrevEndPoint) * (inAir ? swing.keepAir : swing.keepWater);
}

// ---- CLure: the base operations ----------------------------------------------

CLure::CLure() { m_Transform.Reset(); }

int CLure::Load(IDirect3DDevice8*, int32_t, CModelLibrary*, CTextureLibrary*) { return 1; }

void CLure::UpdateAttachments() {}

void CLure::UpdateAttachmentsInScene(const CCollisionMesh*, const CLakeBottom*, const CStructureSet*)
{
    UpdateAttachments();
}

void CLure::UpdatePhysics(const D3DXVECTOR3&, const D3DXVECTOR3&, CWaterEffects*, CGameSound*, int32_t) {}

void CLure::Draw(IDirect3DDevice8*) {}

void CLure::DrawFaded(IDirect3DDevice8*, float) {}

HRESULT CLure::RestoreDeviceObjects(IDirect3DDevice8*) { return 0; }

HRESULT CLure::InvalidateDeviceObjects() { return 0; }

void CLure::Release() {}

void CLure::ResetAttachments() {}

void CLure::SetGroundContact(int32_t) {}

// ---- cast flight --------------------------------------------------------------

void CLure::StartCast(const D3DXVECTOR3& start, const D3DXVECTOR3& target, float speed, int32_t castType)
{
    CTransform guide;
    guide.m_Position = start;
    guide.LookAt(target, kUp);
    float d = Vec3Length(start - target);

    switch (castType) {
    case CAST_SKIP: {
        guide.MoveForwardLevel(0.4f * d);
        guide.m_Position.y += 0.3f;
        m_CastTarget = target;
        // The first hop ends short of the target, on the surface: a fraction of 0.5 gives e = 0.9,
        // or 9 of 10 units. The full target stays in m_CastTarget.
        float e = 0.85f + 0.1f * GameRandFraction();
        D3DXVECTOR3 landing(start.x + e * (target.x - start.x), 0, start.z + e * (target.z - start.z));
        m_Skipping = 1;
        m_FirstHopDone = 0;
        m_FlightSpeed = 1.2f * speed;
        m_HopsLeft = (GameRand() & 1) + 3;
        m_CastCurve.SetPoints(start, guide.m_Position, landing);
        break;
    }
    case CAST_CURVE_LEFT:
    case CAST_CURVE_RIGHT:
        guide.MoveForwardLevel(0.5f * d);
        // The middle point lies 1 unit to the side whatever the distance.
        guide.MoveRight(castType == CAST_CURVE_LEFT ? -1.0f : 1.0f);
        m_Skipping = 0;
        m_FlightSpeed = speed;
        m_CastCurve.SetPoints(start, guide.m_Position, target);
        break;
    default:
        // CAST_OVERHEAD; a type the game does not know flies the same arc
        // rather than on whatever curve the last cast left.
        guide.MoveForwardLevel(0.4f * d);
        guide.m_Position.y += 0.4f;
        m_Skipping = 0;
        m_FlightSpeed = speed;
        m_CastCurve.SetPoints(start, guide.m_Position, target);
        break;
    }

    m_Transform.m_Position = m_CastCurve.Evaluate(0);
    m_CurveParam = 0;
    m_Velocity = D3DXVECTOR3(0, 0, 0);
    m_FlightDone = 0;
    // Together with m_FreshInWater below, the zero count marks the first water tick for
    // CFloatingLure.
    m_WaterTicks = 0;
    m_Appeal = 0;
    m_MovingTicks = 0;
    m_StillTicks = 0;
    m_FreshInWater = 1;
}

void CLure::ClearWobble() { m_WobblePhase[0] = m_WobblePhase[1] = m_WobblePhase[2] = 0; }

void CLure::ComeDownAt(const D3DXVECTOR3& at, bool inWater)
{
    m_Transform.m_Position = at;
    m_InWater = inWater ? 1 : 0;
    m_FlightDone = 1;
}

D3DXVECTOR3 CLure::LineEyeWorld() const
{
    D3DXVECTOR3 e;
    TransformCoord(&e, m_LineEye, m_Transform.WorldMatrix());
    return e;
}

void CLure::FollowRodTip(const D3DXVECTOR3& tip, float length)
{
    D3DXVECTOR3 old = m_Transform.m_Position;
    D3DXVECTOR3& p = m_Transform.m_Position;
    p += m_Velocity;
    p.y -= 0.01f;
    D3DXVECTOR3 d = tip - p;
    float len = Vec3Length(d);
    // The line pulls only when taut; a lure closer than length falls freely. At 2 from the tip
    // with a length of 1.5 it moves a quarter of d.
    if (len > length) {
        p += d * ((len - length) / len);
    }
    m_Velocity = (p - old) * 0.95f;
    if (Vec3Length(m_Velocity) >= 0.001f) {
        m_Transform.LookAt(tip, kUp);
    }
}

void CLure::SetFromMatrix(const D3DXMATRIX& m)
{
    m_Transform.m_World = m;
    m_Transform.m_Orientation = m;
    // The orientation is kept free of translation because the position has its own field; world,
    // orientation and position must agree.
    m_Transform.m_Orientation._41 = 0;
    m_Transform.m_Orientation._42 = 0;
    m_Transform.m_Orientation._43 = 0;
    m_Transform.m_Position = D3DXVECTOR3(m._41, m._42, m._43);
}

void CLure::RotateAboutLineEye(float angle)
{
    D3DXMATRIX to, turn, back, m;
    D3DXMatrixTranslation(&to, -m_LineEye.x, -m_LineEye.y, -m_LineEye.z);
    D3DXMatrixRotationY(&turn, angle);
    D3DXMatrixTranslation(&back, m_LineEye.x, m_LineEye.y, m_LineEye.z);
    // Row vectors apply left to right, so the turn happens in the lure's own space about the eye,
    // and the eye keeps its world position.
    m = to * turn * back * *m_Transform.GetWorldMatrix();
    SetFromMatrix(m);
}

// ---- the common retrieve steps -----------------------------------------------

void CLure::AirFall(int32_t groundContact)
{
    if (m_Transform.m_Position.y > 0.0f) {
        // The last step may pass the surface: from 0.01 a step of 0.02 ends at -0.01, and the fall
        // stops there.
        m_Transform.m_Position.y -= groundContact ? 0.001f : 0.02f;
    }
}

void CLure::CountAppeal(int32_t approaching, float measure, float threshold, int32_t increment, int32_t movingLimit,
                        int32_t stillLimit)
{
    if (!approaching) {
        m_Appeal = 0;
        return;
    }
    if (measure >= threshold) {
        m_StillTicks = 0;
        if (movingLimit > 0) {
            m_MovingTicks += 1;
            if (m_MovingTicks > movingLimit) {
                // Past the limit the appeal falls by 1 a tick until a still tick clears the count.
                m_Appeal = std::max(m_Appeal - 1, 0);
                return;
            }
        }
        m_Appeal = std::min(m_Appeal + increment, 1000);
    } else {
        m_MovingTicks = 0;
        m_StillTicks += 1;
        // Up to stillLimit ticks of rest leave the appeal as it is; after that it falls by 2 a
        // tick.
        if (m_StillTicks > stillLimit) {
            m_Appeal = std::max(m_Appeal - 2, 0);
        }
    }
}

// ---- reflection draw ----------------------------------------------------------

void CLure::BeginReflection(IDirect3DDevice8* device, IDirect3DTexture8* reflection)
{
    device->SetTexture(1, reflection);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    device->SetTransform(D3DTS_TEXTURE1, &g_LureTexMatrix);
    device->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    // The coordinates come from the camera-space reflection vector instead of the vertices, and
    // pass through the texture matrix set above.
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
}

void CLure::EndReflection(IDirect3DDevice8* device, uint32_t texCoordIndex)
{
    // Has to follow each BeginReflection, or later draws would get the reflection added too.
    device->SetTexture(1, nullptr);
    device->SetTransform(D3DTS_TEXTURE1, &g_IdentityMatrix);
    device->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, texCoordIndex);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
}
