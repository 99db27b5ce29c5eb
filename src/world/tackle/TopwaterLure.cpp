/*
 * Supplies the steps from which a surface lure builds its tick. HoldAtSurface corrects height and
 * facing, SwingSide compares the direction to the tip with the stored one, and ApplyDrift and
 * SmoothHeading work on the movement since a position the caller saved. The caller has to store
 * the new direction itself, after SwingSide has read the old one.
 */
#include "world/tackle/TopwaterLure.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MathHelpers.h"

namespace {

const D3DXVECTOR3 kUp(0, 1, 0);

} // namespace

D3DXVECTOR3 LureTurnY(const D3DXVECTOR3& v, float angle)
{
    D3DXMATRIX r;
    D3DXMatrixRotationY(&r, angle);
    D3DXVECTOR3 out;
    D3DXVec3TransformNormal(&out, &v, &r);
    return out;
}

D3DXVECTOR3 CTopwaterLure::DirectionToTip(const D3DXVECTOR3& rodTip) const
{
    const D3DXVECTOR3& p = m_Transform.m_Position;
    return LureNormalize(D3DXVECTOR3(rodTip.x - p.x, 0, rodTip.z - p.z));
}

void CTopwaterLure::HoldAtSurface(const D3DXVECTOR3& rodTip, float airHeight)
{
    D3DXVECTOR3& p = m_Transform.m_Position;
    if (p.y >= 0.002f) {
        m_Velocity.y -= m_GroundContact ? 0.003f : 0.004f;
    }
    // The lift stops at the water line: -0.003 becomes 0, while -0.012 becomes -0.007 and needs
    // further ticks.
    if (p.y < 0.0f) {
        p.y += 0.005f;
        if (p.y > 0.0f) {
            p.y = 0.0f;
        }
    }
    if (!m_GroundContact && p.y > airHeight) {
        m_Transform.LookAt(rodTip, kUp);
        m_YawAdj = 0;
        m_Drift = D3DXVECTOR3(0, 0, 0);
    } else {
        m_Transform.LookAt(D3DXVECTOR3(rodTip.x, p.y, rodTip.z), kUp);
    }
}

int32_t CTopwaterLure::SwingSide(const D3DXVECTOR3& dir, D3DXVECTOR3* side) const
{
    *side = LureTurnY(dir, 1.5707964f);
    // For unit directions this is the sine of the turn since last tick, so the dead band of 0.002
    // is about 0.1 degrees.
    float c = Vec3Dot(*side, m_PrevDir);
    if (c < -0.002f) {
        return 1;
    }
    if (c > 0.002f) {
        return -1;
    }
    return 0;
}

void CTopwaterLure::ApplyDrift(const D3DXVECTOR3& a)
{
    m_Transform.m_Position += m_Drift;
    // The drift feeds itself: 0.002 carried plus a step of 0.0035 the same way leaves 0.005225 for
    // the next tick.
    m_Drift = (m_Transform.m_Position - a) * 0.95f;
}

void CTopwaterLure::SmoothHeading(const D3DXVECTOR3& start)
{
    const D3DXVECTOR3& p = m_Transform.m_Position;
    float dx = p.x - start.x, dz = p.z - start.z;
    if (!(std::sqrt(dx * dx + dz * dz) > 0.001f)) {
        return;
    }
    D3DXVECTOR3 m = LureNormalize(p - start);
    const D3DXMATRIX& o = m_Transform.m_Orientation;
    D3DXVECTOR3 f = LureNormalize(D3DXVECTOR3(o._31, o._32, o._33));
    // Rounding can push the dot product just over 1, outside the range of acos. The angle comes
    // without a sign, so the test below takes it from the side the motion lies on.
    float g = LureAcos(std::min(Vec3Dot(f, m), 1.0f));
    if (Vec3Dot(LureTurnY(f, 1.5707964f), m) < 0.0f) {
        g = -g;
    }
    // An angle of 0.4 held from rest gives 0.06, then 0.111.
    m_YawAdj += (g - m_YawAdj) * 0.15f;
}

float CTopwaterLure::WakeHeading() const
{
    const D3DXMATRIX& o = m_Transform.m_Orientation;
    return LureHeadingOf(o._31, o._33) + m_YawAdj;
}
