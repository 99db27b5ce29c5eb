/*
 * Moves and turns an object by editing its position and the rows of its orientation matrix
 * directly. The turning and scaling methods multiply m_Orientation, whose translation row stays
 * zero because the position is kept apart. WorldMatrix joins the two, and m_World is only a stored
 * copy that goes stale after a change until GetWorldMatrix runs again.
 */
#include "engine/render/Transform.h"

#include <cmath>

#include "engine/render/MathHelpers.h"

namespace {

D3DXVECTOR3 Row(const D3DXMATRIX& m, int row) { return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]); }

} // namespace

CTransform::CTransform() { Reset(); }

void CTransform::Reset()
{
    m_Position = D3DXVECTOR3(0, 0, 0);
    D3DXMatrixIdentity(&m_Orientation);
    D3DXMatrixIdentity(&m_World);
    m_AngleX = 0;
    m_AngleY = 0;
    m_AngleZ = 0;
    m_Scale = 1;
}

void CTransform::CopyFrom(const CTransform& other) { *this = other; }

// Steps along the row as it stands, so a scaled orientation lengthens the step: after Scale(2) on
// a fresh transform, MoveForward(1) moves 2 units along z.
void CTransform::MoveForward(float d) { m_Position += Row(m_Orientation, 2) * d; }

void CTransform::MoveRight(float d) { m_Position += Row(m_Orientation, 0) * d; }

void CTransform::MoveUp(float d) { m_Position += Row(m_Orientation, 1) * d; }

void CTransform::MoveForwardLevel(float d)
{
    float hx = d * m_Orientation._31;
    float hz = d * m_Orientation._33;
    float len = std::sqrt(hx * hx + hz * hz);
    if (len == 0.0f) {
        MoveUp(d);
        return;
    }
    // Rescales the flattened step to |d| while hx and hz keep the sign of d. With d = -2 and _31 =
    // 0.3, _33 = 0.4, the step is (-0.6, -0.8), len is 1 and k is 2, giving (-1.2, -1.6), which is
    // 2 long.
    float k = std::fabs(d) / len;
    m_Position.x += hx * k;
    m_Position.z += hz * k;
}

void CTransform::Pitch(float a)
{
    D3DXMATRIX r;
    D3DXMatrixRotationX(&r, a);
    // Vectors are rows here, so a rotation multiplied on the left acts in the object's own axes
    // before the existing orientation.
    D3DXMatrixMultiply(&m_Orientation, &r, &m_Orientation);
    m_AngleX += a;
}

void CTransform::Yaw(float a)
{
    D3DXMATRIX r;
    D3DXMatrixRotationY(&r, a);
    D3DXMatrixMultiply(&m_Orientation, &r, &m_Orientation);
    m_AngleY += a;
}

void CTransform::YawWorld(float a)
{
    D3DXMATRIX r;
    D3DXMatrixRotationY(&r, a);
    // The rotation goes on the right, after the orientation, which makes it turn about the world
    // axis; swapping the factors would make this the same as Yaw.
    D3DXMatrixMultiply(&m_Orientation, &m_Orientation, &r);
    m_AngleY += a;
}

void CTransform::Roll(float a)
{
    D3DXMATRIX r;
    D3DXMatrixRotationZ(&r, a);
    D3DXMatrixMultiply(&m_Orientation, &r, &m_Orientation);
    m_AngleZ += a;
}

void CTransform::Scale(float k)
{
    m_Scale *= k;
    D3DXMATRIX s;
    D3DXMatrixScaling(&s, k, k, k);
    D3DXMatrixMultiply(&m_Orientation, &s, &m_Orientation);
}

int CTransform::ApplyParent(const D3DXMATRIX& parent)
{
    // The product overwrites m_Orientation, so the full world matrix is taken first. m_World keeps
    // the matrix from before the parent until GetWorldMatrix is called again.
    D3DXMATRIX m = *GetWorldMatrix();
    D3DXMatrixMultiply(&m_Orientation, &m, &parent);
    m_Position = Row(m_Orientation, 3);
    m_Orientation._41 = 0;
    m_Orientation._42 = 0;
    m_Orientation._43 = 0;
    return 0;
}

void CTransform::LookAt(const D3DXVECTOR3& target, const D3DXVECTOR3& up)
{
    const float kMin = 1e-6f;
    D3DXVECTOR3 dir = target - m_Position;
    float len = Vec3Length(dir);
    if (len < kMin) return;
    D3DXVECTOR3 f = dir * (1.0f / len);

    // Removes the part of up that lies along f, leaving a perpendicular vector. If up is parallel
    // to f nothing is left, and world y, then world z, is tried instead.
    D3DXVECTOR3 u = up - f * Vec3Dot(up, f);
    if (Vec3Length(u) < kMin) {
        u = D3DXVECTOR3(0, 1, 0) - f * f.y;
        if (Vec3Length(u) < kMin) {
            u = D3DXVECTOR3(0, 0, 1) - f * f.z;
            if (Vec3Length(u) < kMin) return;
        }
    }
    u = u * (1.0f / Vec3Length(u));
    D3DXVECTOR3 r;
    // The order u, f gives the right axis of a left-handed frame: up (0,1,0) and forward (0,0,1)
    // give (1,0,0).
    Vec3Cross(&r, u, f);

    const D3DXVECTOR3 rows[3] = {r, u, f};
    for (int i = 0; i < 3; ++i) {
        m_Orientation.m[i][0] = rows[i].x;
        m_Orientation.m[i][1] = rows[i].y;
        m_Orientation.m[i][2] = rows[i].z;
    }
    m_Orientation._41 = 0;
    m_Orientation._42 = 0;
    m_Orientation._43 = 0;
}

D3DXMATRIX* CTransform::GetWorldMatrix()
{
    m_World = WorldMatrix();
    return &m_World;
}

D3DXMATRIX CTransform::WorldMatrix() const
{
    D3DXMATRIX world = m_Orientation;
    world._41 = m_Position.x;
    world._42 = m_Position.y;
    world._43 = m_Position.z;
    return world;
}

void SetTransformFromMatrix(CTransform* t, const D3DXMATRIX& m)
{
    t->m_Orientation = m;
    t->m_Orientation._41 = 0.0f;
    t->m_Orientation._42 = 0.0f;
    t->m_Orientation._43 = 0.0f;
    t->m_Position = D3DXVECTOR3(m._41, m._42, m._43);
    t->GetWorldMatrix();
}
