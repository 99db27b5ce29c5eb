/*
 * Swings a chain of three joints whose top is pinned to the lure. Update moves the lower joints,
 * restores the link lengths, poses both links and keeps the resulting motion as velocity. Init
 * leaves the joints in the lure's model space; Reset hangs them in world space, where Update
 * works.
 */
#include "world/tackle/SpinnerArm.h"

#include "engine/render/MathHelpers.h"
#include "world/tackle/Lure.h"

namespace {

constexpr float kLinkA = 0.01f;
constexpr float kLinkB = 0.037f;

// Moves both ends of a link half way toward its rest length.
void Relax(D3DXVECTOR3& upper, D3DXVECTOR3& lower, float rest)
{
    D3DXVECTOR3 d = upper - lower;
    float len = Vec3Length(d);
    if (len == 0.0f) {
        return;
    }
    // Each end takes half the error: a link of 0.014 with rest 0.010 moves both ends by 0.002.
    D3DXVECTOR3 e = d * ((len - rest) * 0.5f / len);
    upper -= e;
    lower += e;
}

} // namespace

void CSpinnerArm::Hang(const D3DXVECTOR3& top)
{
    m_Joints[0] = top;
    m_Joints[1] = m_Joints[0] - D3DXVECTOR3(0, kLinkA, 0);
    m_Joints[2] = m_Joints[1] - D3DXVECTOR3(0, kLinkB, 0);
    for (int i = 0; i < 3; ++i) {
        m_PrevJoints[i] = m_Joints[i];
        m_JointVelocities[i] = D3DXVECTOR3(0, 0, 0);
    }
    m_LinkA.Reset();
    m_LinkB.Reset();
    m_LinkA.m_Position = m_Joints[0];
    m_LinkB.m_Position = m_Joints[1];
}

void CSpinnerArm::Init(float x, float y, float z)
{
    m_AttachPoint = D3DXVECTOR3(x, y, z);
    Hang(m_AttachPoint);
}

void CSpinnerArm::Reset(const D3DXMATRIX& lureWorld)
{
    D3DXVECTOR3 a;
    TransformCoord(&a, m_AttachPoint, lureWorld);
    Hang(a);
}

void CSpinnerArm::PlaceLinks(float heading)
{
    CTransform* links[2] = {&m_LinkA, &m_LinkB};
    for (int i = 0; i < 2; ++i) {
        CTransform& link = *links[i];
        link.Reset();
        LureHangingTilt(m_Joints[i] - m_Joints[i + 1], &link.m_Orientation);
        link.Yaw(heading);
        link.m_Position = m_Joints[i];
    }
}

void CSpinnerArm::Update(const D3DXMATRIX& lureWorld)
{
    const float heading = LureHeadingOfWorld(lureWorld);
    D3DXVECTOR3 a;
    TransformCoord(&a, m_AttachPoint, lureWorld);

    m_PrevJoints[1] = m_Joints[1];
    m_PrevJoints[2] = m_Joints[2];
    // The stored velocity carries the joints only in the air; in the water the arm sinks and
    // trails by its links.
    if (a.y > 0.0f) {
        m_Joints[1] += m_JointVelocities[1];
        m_Joints[2] += m_JointVelocities[2];
        m_Joints[2].y -= 0.002f;
    } else {
        m_Joints[2].y -= 0.003f;
    }
    // Mending the second link disturbs the first, and mending the first moves the pinned top, so
    // both are repeated and the top is put back each time.
    for (int pass = 0; pass < 5; ++pass) {
        m_Joints[0] = a;
        Relax(m_Joints[0], m_Joints[1], kLinkA);
        Relax(m_Joints[1], m_Joints[2], kLinkB);
    }
    m_Joints[0] = a;
    PlaceLinks(heading);
    for (int i = 1; i < 3; ++i) {
        m_JointVelocities[i] = (m_Joints[i] - m_PrevJoints[i]) * 0.999f;
    }
}
