// The small vector and matrix helpers of all 3D code, the shared constant
// matrices and the sine table.
#pragma once

#include "host/dx/DxMath.h"

// Set by static initialisation, never changed afterwards.
extern const D3DXMATRIX g_IdentityMatrix;
// diag(1, 1, -1, 1): the world transform of models authored with the other handedness.
extern const D3DXMATRIX g_FlipZMatrix;
// Projected x and y (-1 to 1) into the 640 by 480 layout frame: x' = 320 x + 320, y' = 240 - 240 y.
extern const D3DXMATRIX g_ScreenMatrix640;
// Entry i is sin(2 pi i / 256).
extern float g_SineTable[256];

D3DXVECTOR3* SetVec3(D3DXVECTOR3* v, float x, float y, float z);
D3DXVECTOR3 Vec3Add(const D3DXVECTOR3& a, const D3DXVECTOR3& b);
D3DXVECTOR3 Vec3Sub(const D3DXVECTOR3& a, const D3DXVECTOR3& b);
D3DXVECTOR3 Vec3Scale(const D3DXVECTOR3& v, float s);
float Vec3Length(const D3DXVECTOR3& v);
float Vec3LengthSq(const D3DXVECTOR3& v);
float Vec3Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b);
// out = a x b; out may be a or b.
D3DXVECTOR3* Vec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3& a, const D3DXVECTOR3& b);

// (p, 1) x m divided by w; out may be p.
D3DXVECTOR3* TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3& p, const D3DXMATRIX& m);
// The inverse of a rotation-plus-translation matrix: Translation(-t) x R'. The
// fourth column of m is ignored; exact only when R is orthonormal.
D3DXMATRIX* InvertRigidMatrix(D3DXMATRIX* out, const D3DXMATRIX& m);
// The world point p in the local frame of the rigid matrix m; out may be p.
D3DXVECTOR3* TransformToLocal(D3DXVECTOR3* out, const D3DXVECTOR3& p, const D3DXMATRIX& m);
