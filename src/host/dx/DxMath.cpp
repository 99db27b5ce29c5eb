/*
 * Carries out the matrix, vector, quaternion and plane arithmetic that is too long to sit inline
 * in the header. Matrix products and composed transforms go through D3DXMatrixMultiply, where the
 * left factor acts first on a row vector. Builders that take an axis or direction pass it through
 * D3DXVec3Normalize, so its zero result for a zero input carries on into them. Functions whose
 * output may be an input gather the result in a local or temporary before storing it. Nothing is
 * kept between calls, and pointers are used unchecked except the optional ones of D3DXVec3Project
 * and D3DXMatrixInverse.
 */
#include "host/dx/DxMath.h"

#include <cmath>

// ---- D3DXMATRIX -----------------------------------------------------------------

D3DXMATRIX::D3DXMATRIX(const float* f) : D3DMATRIX{}
{
    // Reads 16 floats row by row: f[12] goes to m[3][0], so f[12] to f[14] are the translation.
    for (int i = 0; i < 16; ++i)
        m[i / 4][i % 4] = f[i];
}

D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& b)
{
    // The output is also the left input here; this works only because D3DXMatrixMultiply finishes
    // its product in a local first. The same holds when b is this matrix.
    D3DXMatrixMultiply(this, this, &b);
    return *this;
}

D3DXMATRIX& D3DXMATRIX::operator+=(const D3DXMATRIX& b)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] += b.m[r][c];
    return *this;
}

D3DXMATRIX& D3DXMATRIX::operator-=(const D3DXMATRIX& b)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] -= b.m[r][c];
    return *this;
}

D3DXMATRIX& D3DXMATRIX::operator*=(float s)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] *= s;
    return *this;
}

// Multiplies by the reciprocal, so the last bit may differ from a true division. With s zero,
// nonzero elements become infinite and zero elements become NaN.
D3DXMATRIX& D3DXMATRIX::operator/=(float s) { return *this *= 1.0f / s; }

D3DXMATRIX D3DXMATRIX::operator-() const { return *this * -1.0f; }

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& b) const
{
    D3DXMATRIX out;
    D3DXMatrixMultiply(&out, this, &b);
    return out;
}

D3DXMATRIX D3DXMATRIX::operator+(const D3DXMATRIX& b) const
{
    D3DXMATRIX out(*this);
    return out += b;
}

D3DXMATRIX D3DXMATRIX::operator-(const D3DXMATRIX& b) const
{
    D3DXMATRIX out(*this);
    return out -= b;
}

D3DXMATRIX D3DXMATRIX::operator*(float s) const
{
    D3DXMATRIX out(*this);
    return out *= s;
}

D3DXMATRIX D3DXMATRIX::operator/(float s) const
{
    D3DXMATRIX out(*this);
    return out /= s;
}

// Exact comparison without tolerance: -0 equals 0, and a matrix holding a NaN does not even equal
// itself.
bool D3DXMATRIX::operator==(const D3DXMATRIX& b) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m[r][c] != b.m[r][c]) return false;
    return true;
}

// ---- vectors ----------------------------------------------------------------------

D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    *out = *a + *b;
    return out;
}

D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    *out = *a - *b;
    return out;
}

D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* out, const D3DXVECTOR3* v, float s)
{
    *out = *v * s;
    return out;
}

// The weight s is not clamped: 0 gives a, 0.5 the midpoint, and values outside 0..1 run on along
// the line.
D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float s)
{
    *out = *a + (*b - *a) * s;
    return out;
}

// Works per component, so the result is the low corner of the box around both points and may equal
// neither. fmin returns the other operand when one is NaN.
D3DXVECTOR3* D3DXVec3Minimize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    *out = D3DXVECTOR3(std::fmin(a->x, b->x), std::fmin(a->y, b->y), std::fmin(a->z, b->z));
    return out;
}

D3DXVECTOR3* D3DXVec3Maximize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    *out = D3DXVECTOR3(std::fmax(a->x, b->x), std::fmax(a->y, b->y), std::fmax(a->z, b->z));
    return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v)
{
    float len = D3DXVec3Length(v);
    // Guards the reciprocal below: without it a zero vector would give 0 times infinity, which is
    // NaN. A vector such as (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
    if (len == 0.0f)
        *out = D3DXVECTOR3(0, 0, 0);
    else
        *out = *v * (1.0f / len);
    return out;
}

D3DXVECTOR3* D3DXVec3Hermite(D3DXVECTOR3* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* t1, const D3DXVECTOR3* p2,
                             const D3DXVECTOR3* t2, float s)
{
    float s2 = s * s;
    float s3 = s2 * s;
    // The four cubic weights. At s = 0 only h1 is 1 and at s = 1 only h3 is 1, so the curve passes
    // through p1 and p2. At s = 0.5 they are 0.5, 0.125, 0.5 and -0.125. h1 + h3 is 1 for any s,
    // which makes the curve move along with its end points.
    float h1 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h2 = s3 - 2.0f * s2 + s;
    float h3 = -2.0f * s3 + 3.0f * s2;
    float h4 = s3 - s2;
    *out = *p1 * h1 + *t1 * h2 + *p2 * h3 + *t2 * h4;
    return out;
}

D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    D3DXVECTOR4 r(
        v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + m->_41, v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + m->_42,
        v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + m->_43, v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + m->_44);
    *out = r;
    return out;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    D3DXVECTOR4 r;
    D3DXVec3Transform(&r, v, m);
    // A w of 0 has no finite quotient; using 0 as the factor keeps infinities and NaN from the
    // division out of the result.
    float inv = r.w != 0.0f ? 1.0f / r.w : 0.0f;
    *out = D3DXVECTOR3(r.x * inv, r.y * inv, r.z * inv);
    return out;
}

// The fourth row is left out, so translation has no effect. The length is not restored, and under
// uneven scaling a surface normal needs the inverse transpose of the matrix to stay perpendicular.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    D3DXVECTOR3 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31, v->x * m->_12 + v->y * m->_22 + v->z * m->_32,
                  v->x * m->_13 + v->y * m->_23 + v->z * m->_33);
    *out = r;
    return out;
}

D3DXVECTOR3* D3DXVec3Project(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT8* viewport,
                             const D3DXMATRIX* projection, const D3DXMATRIX* view, const D3DXMATRIX* world)
{
    D3DXMATRIX all;
    // Starting from the identity lets each null matrix simply be skipped. The order world, view,
    // projection must stay, since the left factor is applied first.
    D3DXMatrixIdentity(&all);
    if (world) D3DXMatrixMultiply(&all, &all, world);
    if (view) D3DXMatrixMultiply(&all, &all, view);
    if (projection) D3DXMatrixMultiply(&all, &all, projection);
    D3DXVECTOR3 p;
    D3DXVec3TransformCoord(&p, v, &all);
    // Without a viewport the coordinates after the division by w are returned as they are. Nothing
    // is clipped: a point behind the eye still gets a position, so the caller has to rule it out.
    if (viewport) {
        // Maps x from -1..1 to the viewport's width: with X = 0 and Width = 640, x = 0 lands at
        // 320.
        p.x = static_cast<float>(viewport->X) + (1.0f + p.x) * static_cast<float>(viewport->Width) * 0.5f;
        // y is flipped because it points up in clip space but down on the screen: y = 1 gives the
        // top edge, viewport->Y.
        p.y = static_cast<float>(viewport->Y) + (1.0f - p.y) * static_cast<float>(viewport->Height) * 0.5f;
        p.z = viewport->MinZ + p.z * (viewport->MaxZ - viewport->MinZ);
    }
    *out = p;
    return out;
}

float D3DXVec2Length(const D3DXVECTOR2* v) { return std::sqrt(v->x * v->x + v->y * v->y); }

float D3DXVec2Dot(const D3DXVECTOR2* a, const D3DXVECTOR2* b) { return a->x * b->x + a->y * b->y; }

D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v)
{
    float len = D3DXVec2Length(v);
    *out = len == 0.0f ? D3DXVECTOR2(0, 0) : *v * (1.0f / len);
    return out;
}

float D3DXVec4Dot(const D3DXVECTOR4* a, const D3DXVECTOR4* b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m)
{
    D3DXVECTOR4 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + v->w * m->_41,
                  v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + v->w * m->_42,
                  v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + v->w * m->_43,
                  v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + v->w * m->_44);
    *out = r;
    return out;
}

// ---- matrices -------------------------------------------------------------------------

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out)
{
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

bool D3DXMatrixIsIdentity(const D3DXMATRIX* m)
{
    D3DXMATRIX identity;
    // The test is exact, so a matrix that is off by rounding, such as a rotation by a full turn,
    // can fail it.
    return *m == *D3DXMatrixIdentity(&identity);
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* m1, const D3DXMATRIX* m2)
{
    // The product is built in a local because every element needs a whole row of m1 and a whole
    // column of m2; writing straight into out would spoil them when out is one of the inputs.
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m1->m[i][0] * m2->m[0][j] + m1->m[i][1] * m2->m[1][j] + m1->m[i][2] * m2->m[2][j] +
                        m1->m[i][3] * m2->m[3][j];
    *out = r;
    return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m)
{
    // The local is needed for transposing in place: a direct write would overwrite m[j][i] before
    // it is read.
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m->m[j][i];
    *out = r;
    return out;
}

namespace {

// The cofactor expansion shared by the determinant and the inverse: the twelve
// 2x2 minors of the upper and lower row pairs.
struct Minors {
    // s0 to s5 come from rows 1 and 2, c0 to c5 from rows 3 and 4. Each index stands for one
    // column pair, in the order 12, 13, 14, 23, 24, 34.
    float s0, s1, s2, s3, s4, s5;
    float c0, c1, c2, c3, c4, c5;

    explicit Minors(const D3DXMATRIX& a)
    {
        s0 = a._11 * a._22 - a._21 * a._12;
        s1 = a._11 * a._23 - a._21 * a._13;
        s2 = a._11 * a._24 - a._21 * a._14;
        s3 = a._12 * a._23 - a._22 * a._13;
        s4 = a._12 * a._24 - a._22 * a._14;
        s5 = a._13 * a._24 - a._23 * a._14;
        c5 = a._33 * a._44 - a._43 * a._34;
        c4 = a._32 * a._44 - a._42 * a._34;
        c3 = a._32 * a._43 - a._42 * a._33;
        c2 = a._31 * a._44 - a._41 * a._34;
        c1 = a._31 * a._43 - a._41 * a._33;
        c0 = a._31 * a._42 - a._41 * a._32;
    }

    // Each upper minor is paired with the lower minor of the two remaining columns, with
    // alternating signs by column pair. For a scaling by 2, 3, 4 only s0 = 6 and c5 = 4 count,
    // giving 24.
    float Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

} // namespace

float D3DXMatrixDeterminant(const D3DXMATRIX* m) { return Minors(*m).Determinant(); }

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m)
{
    const D3DXMATRIX& a = *m;
    Minors k(a);
    float det = k.Determinant();
    // Stored before the singularity test, so the caller gets the determinant even when null is
    // returned.
    if (determinant) *determinant = det;
    // Only an exact zero, an infinity or a NaN is refused; a nearly singular matrix still goes
    // through, with large and inexact elements.
    if (det == 0.0f || !std::isfinite(det)) return nullptr;
    float inv = 1.0f / det;
    D3DXMATRIX r;
    // The adjugate divided by the determinant: the first two columns use the lower minors, the
    // last two the upper ones. For a scaling by 2, 3, 4 this element is 3 * 4 / 24 = 0.5.
    r._11 = (a._22 * k.c5 - a._23 * k.c4 + a._24 * k.c3) * inv;
    r._12 = (-a._12 * k.c5 + a._13 * k.c4 - a._14 * k.c3) * inv;
    r._13 = (a._42 * k.s5 - a._43 * k.s4 + a._44 * k.s3) * inv;
    r._14 = (-a._32 * k.s5 + a._33 * k.s4 - a._34 * k.s3) * inv;
    r._21 = (-a._21 * k.c5 + a._23 * k.c2 - a._24 * k.c1) * inv;
    r._22 = (a._11 * k.c5 - a._13 * k.c2 + a._14 * k.c1) * inv;
    r._23 = (-a._41 * k.s5 + a._43 * k.s2 - a._44 * k.s1) * inv;
    r._24 = (a._31 * k.s5 - a._33 * k.s2 + a._34 * k.s1) * inv;
    r._31 = (a._21 * k.c4 - a._22 * k.c2 + a._24 * k.c0) * inv;
    r._32 = (-a._11 * k.c4 + a._12 * k.c2 - a._14 * k.c0) * inv;
    r._33 = (a._41 * k.s4 - a._42 * k.s2 + a._44 * k.s0) * inv;
    r._34 = (-a._31 * k.s4 + a._32 * k.s2 - a._34 * k.s0) * inv;
    r._41 = (-a._21 * k.c3 + a._22 * k.c1 - a._23 * k.c0) * inv;
    r._42 = (a._11 * k.c3 - a._12 * k.c1 + a._13 * k.c0) * inv;
    r._43 = (-a._41 * k.s3 + a._42 * k.s1 - a._43 * k.s0) * inv;
    r._44 = (a._31 * k.s3 - a._32 * k.s1 + a._33 * k.s0) * inv;
    *out = r;
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz)
{
    *out = D3DXMATRIX(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z)
{
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
    return out;
}

// A quarter turn takes +y to +z.
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle)
{
    float s = std::sin(angle), c = std::cos(angle);
    *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return out;
}

// A quarter turn takes +z to +x, which is why the minus sign sits in the first row here and not in
// the third.
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle)
{
    float s = std::sin(angle), c = std::cos(angle);
    *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return out;
}

// A quarter turn takes +x to +y.
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle)
{
    float s = std::sin(angle), c = std::cos(angle);
    *out = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle)
{
    D3DXVECTOR3 n;
    // The formula below holds for unit axes only. A zero axis stays zero and leaves cos(angle) on
    // the diagonal, which is no rotation, so callers must pass a nonzero axis.
    D3DXVec3Normalize(&n, axis);
    float s = std::sin(angle), c = std::cos(angle), t = 1.0f - c;
    *out = D3DXMATRIX(t * n.x * n.x + c, t * n.x * n.y + s * n.z, t * n.x * n.z - s * n.y, 0, t * n.x * n.y - s * n.z,
                      t * n.y * n.y + c, t * n.y * n.z + s * n.x, 0, t * n.x * n.z + s * n.y, t * n.y * n.z - s * n.x,
                      t * n.z * n.z + c, 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll)
{
    D3DXMATRIX rz, rx, ry;
    D3DXMatrixRotationZ(&rz, roll);
    D3DXMatrixRotationX(&rx, pitch);
    D3DXMatrixRotationY(&ry, yaw);
    // out holds roll times pitch until the second product adds the yaw. Rotations do not commute,
    // so changing the order changes the orientation.
    D3DXMatrixMultiply(out, &rz, &rx);
    return D3DXMatrixMultiply(out, out, &ry);
}

// Assumes a unit quaternion; there is no normalization here, and another length would bring in
// scaling and skew.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q)
{
    float x = q->x, y = q->y, z = q->z, w = q->w;
    *out = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0, 2 * (x * y - z * w),
                      1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0, 2 * (x * z + y * w), 2 * (y * z - x * w),
                      1 - 2 * (x * x + y * y), 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at, const D3DXVECTOR3* up)
{
    D3DXVECTOR3 zaxis, xaxis, yaxis, dir = *at - *eye;
    // The view axes are built in turn: forward from eye to target, right from up and forward, then
    // a true up from those two. With eye (0, 0, -5) looking at the origin and up (0, 1, 0), they
    // are the world axes and the last row holds z = 5, so the origin lies at depth 5.
    D3DXVec3Normalize(&zaxis, &dir);
    D3DXVec3Cross(&xaxis, up, &zaxis);
    // Needed because up is seldom perpendicular to the view direction, which shortens the cross
    // product. If up is parallel to it the product is zero and the matrix collapses, so callers
    // must avoid that.
    D3DXVec3Normalize(&xaxis, &xaxis);
    D3DXVec3Cross(&yaxis, &zaxis, &xaxis);
    *out = D3DXMATRIX(xaxis.x, yaxis.x, zaxis.x, 0, xaxis.y, yaxis.y, zaxis.y, 0, xaxis.z, yaxis.z, zaxis.z, 0,
                      -D3DXVec3Dot(&xaxis, eye), -D3DXVec3Dot(&yaxis, eye), -D3DXVec3Dot(&zaxis, eye), 1);
    return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zn, float zf)
{
    // fovY is the full vertical angle in radians: a quarter turn gives a scale of 1. aspect is
    // width over height.
    float yScale = 1.0f / std::tan(fovY * 0.5f);
    float xScale = yScale / aspect;
    // The 1 in the third row copies view depth into w, and q with -zn * q fixes the depth range
    // after the division. For zn = 1 and zf = 101, q is 1.01: depth 1 gives 0, and depth 101 gives
    // (102.01 - 1.01) / 101 = 1. zn and zf must differ.
    float q = zf / (zf - zn);
    *out = D3DXMATRIX(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, q, 1, 0, 0, -zn * q, 0);
    return out;
}

// ---- quaternions ------------------------------------------------------------------------

D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out)
{
    *out = D3DXQUATERNION(0, 0, 0, 1);
    return out;
}

float D3DXQuaternionDot(const D3DXQUATERNION* a, const D3DXQUATERNION* b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

float D3DXQuaternionLength(const D3DXQUATERNION* q) { return std::sqrt(D3DXQuaternionDot(q, q)); }

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q)
{
    float len = D3DXQuaternionLength(q);
    *out = len == 0.0f ? D3DXQUATERNION(0, 0, 0, 0) : *q * (1.0f / len);
    return out;
}

D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle)
{
    D3DXVECTOR3 n;
    D3DXVec3Normalize(&n, axis);
    // Half the angle, because the quaternion enters twice when it is turned into a rotation.
    float s = std::sin(angle * 0.5f);
    *out = D3DXQUATERNION(n.x * s, n.y * s, n.z * s, std::cos(angle * 0.5f));
    return out;
}

D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m)
{
    // The inverse of D3DXMatrixRotationQuaternion; the largest of w, x, y, z is
    // found first so that the square root stays well away from zero.
    const D3DXMATRIX& a = *m;
    // For a unit quaternion the trace is 4w^2 - 1, so a positive trace means w is beyond 0.5 in
    // size and the root below is taken of more than 1.
    float trace = a._11 + a._22 + a._33;
    D3DXQUATERNION q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f; // 4w
        q = D3DXQUATERNION((a._23 - a._32) / s, (a._31 - a._13) / s, (a._12 - a._21) / s, 0.25f * s);
    } else if (a._11 >= a._22 && a._11 >= a._33) {
        // A half turn about x has the diagonal 1, -1, -1 and trace -1: s is 4, x becomes 1 and the
        // rest 0. In these three branches the chosen component is positive and w may be negative,
        // which still describes the same rotation.
        float s = std::sqrt(1.0f + a._11 - a._22 - a._33) * 2.0f; // 4x
        q = D3DXQUATERNION(0.25f * s, (a._12 + a._21) / s, (a._13 + a._31) / s, (a._23 - a._32) / s);
    } else if (a._22 >= a._33) {
        float s = std::sqrt(1.0f + a._22 - a._11 - a._33) * 2.0f; // 4y
        q = D3DXQUATERNION((a._12 + a._21) / s, 0.25f * s, (a._23 + a._32) / s, (a._31 - a._13) / s);
    } else {
        float s = std::sqrt(1.0f + a._33 - a._11 - a._22) * 2.0f; // 4z
        q = D3DXQUATERNION((a._13 + a._31) / s, (a._23 + a._32) / s, 0.25f * s, (a._12 - a._21) / s);
    }
    *out = q;
    return out;
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* q1, const D3DXQUATERNION* q2, float t)
{
    D3DXQUATERNION b = *q2;
    float cosom = D3DXQuaternionDot(q1, q2);
    // q and -q are the same rotation, so flipping the copy of q2 picks the shorter arc. At t = 1
    // the result may therefore be -q2.
    if (cosom < 0.0f) {
        cosom = -cosom;
        b = -b;
    }
    float k1, k2;
    // Also keeps acos in its range: rounding can push the dot product of unit quaternions just
    // above 1, and that case takes the linear branch.
    if (1.0f - cosom > 1e-5f) {
        float omega = std::acos(cosom);
        float sinom = std::sin(omega);
        // The weights keep the result at unit length for unit inputs. Between the identity and a
        // quarter turn, omega is 45 degrees; at t = 0.5 both weights are about 0.541 and w becomes
        // 0.924, the cosine of 22.5 degrees.
        k1 = std::sin((1.0f - t) * omega) / sinom;
        k2 = std::sin(t * omega) / sinom;
    } else {
        // Nearly the same rotation: the straight line is as good and has no 0/0.
        k1 = 1.0f - t;
        k2 = t;
    }
    *out = *q1 * k1 + b * k2;
    return out;
}

// ---- planes ----------------------------------------------------------------------------------

float D3DXPlaneDotCoord(const D3DXPLANE* p, const D3DXVECTOR3* v)
{
    // With a unit normal this is the signed distance, positive on the side the normal points to.
    return p->a * v->x + p->b * v->y + p->c * v->z + p->d;
}

float D3DXPlaneDotNormal(const D3DXPLANE* p, const D3DXVECTOR3* v) { return p->a * v->x + p->b * v->y + p->c * v->z; }

D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2, const D3DXVECTOR3* p3)
{
    D3DXVECTOR3 e1 = *p2 - *p1, e2 = *p3 - *p1, n;
    // The order of the points decides which way the normal faces; swapping p2 and p3 flips the
    // plane. Points on one line give a zero normal and so an all-zero plane.
    D3DXVec3Cross(&n, &e1, &e2);
    D3DXVec3Normalize(&n, &n);
    *out = D3DXPLANE(n.x, n.y, n.z, -D3DXVec3Dot(&n, p1));
    return out;
}

D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* p, const D3DXVECTOR3* v1, const D3DXVECTOR3* v2)
{
    D3DXVECTOR3 dir = *v2 - *v1;
    float denom = D3DXPlaneDotNormal(p, &dir);
    if (denom == 0.0f) return nullptr;
    // t is the fraction of the way from v1 to v2 and is not limited to 0..1, so the hit may lie
    // outside the segment. For the plane z = 2 and a line from the origin to (0, 0, 4), t = 2 / 4
    // = 0.5.
    float t = -D3DXPlaneDotCoord(p, v1) / denom;
    *out = *v1 + dir * t;
    return out;
}
