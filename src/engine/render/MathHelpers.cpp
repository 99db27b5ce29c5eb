/*
 * Holds the constant matrices, the sine table and small vector and matrix routines. Matrices act
 * on row vectors, so the left factor of a product applies first; TransformToLocal builds on that
 * by inverting a rigid matrix and passing it to TransformCoord.
 */
#include "engine/render/MathHelpers.h"

#include <cmath>

constinit const D3DXMATRIX g_IdentityMatrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
constinit const D3DXMATRIX g_FlipZMatrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1);
// The corner (-1, 1) lands on (0, 0) and (1, -1) on (640, 480).
constinit const D3DXMATRIX g_ScreenMatrix640(320, 0, 0, 0, 0, -240, 0, 0, 0, 0, 1, 0, 320, 240, 0, 1);

float g_SineTable[256];

namespace {

struct SineTableFiller {
    SineTableFiller()
    {
        // A full turn is 256 steps: entry 64 is 1 and entry 192 is -1.
        for (int i = 0; i < 256; ++i)
            g_SineTable[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / 256.0));
    }
};
const SineTableFiller s_SineTableFiller;

} // namespace

D3DXVECTOR3* SetVec3(D3DXVECTOR3* v, float x, float y, float z)
{
    *v = D3DXVECTOR3(x, y, z);
    return v;
}

D3DXVECTOR3 Vec3Add(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a + b; }

D3DXVECTOR3 Vec3Sub(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a - b; }

D3DXVECTOR3 Vec3Scale(const D3DXVECTOR3& v, float s) { return v * s; }

float Vec3Length(const D3DXVECTOR3& v) { return std::sqrt(Vec3LengthSq(v)); }

float Vec3LengthSq(const D3DXVECTOR3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

float Vec3Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

D3DXVECTOR3* Vec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return D3DXVec3Cross(out, &a, &b);
}

D3DXVECTOR3* TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3& p, const D3DXMATRIX& m)
{
    // A local result keeps p readable until the transform is done.
    D3DXVECTOR3 r;
    D3DXVec3TransformCoord(&r, &p, &m);
    *out = r;
    return out;
}

D3DXMATRIX* InvertRigidMatrix(D3DXMATRIX* out, const D3DXMATRIX& m)
{
    D3DXMATRIX translation, rotation;
    D3DXMatrixTranslation(&translation, -m._41, -m._42, -m._43);
    // The transpose of R undoes the rotation; the translation stands on the left so that the
    // origin moves back first.
    rotation = D3DXMATRIX(m._11, m._21, m._31, 0, m._12, m._22, m._32, 0, m._13, m._23, m._33, 0, 0, 0, 0, 1);
    return D3DXMatrixMultiply(out, &translation, &rotation);
}

D3DXVECTOR3* TransformToLocal(D3DXVECTOR3* out, const D3DXVECTOR3& p, const D3DXMATRIX& m)
{
    D3DXMATRIX inverse;
    InvertRigidMatrix(&inverse, m);
    return TransformCoord(out, p, inverse);
}
