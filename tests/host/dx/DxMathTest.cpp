/*
 * Checks the D3DX style matrix, vector, quaternion and plane functions against values worked out
 * by hand and against each other. Vectors are rows, so in a product the leftmost matrix acts
 * first, and rotations and projections are left-handed. Small whole-number results are mostly
 * compared exactly, and rounded ones go through the two ExpectNear helpers. Several tests pass the
 * same object as input and output, since the functions must read their inputs before they
 * overwrite them.
 */
#include "host/dx/DxMath.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

constexpr float kEps = 1e-5f;

void ExpectNear(const D3DXMATRIX& a, const D3DXMATRIX& b, float eps = kEps)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a.m[r][c], b.m[r][c], eps) << "element _" << r + 1 << c + 1;
}

void ExpectNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float eps = kEps)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

D3DXMATRIX Identity()
{
    D3DXMATRIX m;
    // The function returns its output pointer, so the matrix is copied out before m goes away.
    return *D3DXMatrixIdentity(&m);
}

// Transforms v as a point with w = 1 and divides by the resulting w, so it serves for projections
// as well as for affine matrices.
D3DXVECTOR3 Coord(const D3DXVECTOR3& v, const D3DXMATRIX& m)
{
    D3DXVECTOR3 out;
    return *D3DXVec3TransformCoord(&out, &v, &m);
}

} // namespace

TEST(DxMathMatrix, MultiplyIsRowTimesColumnAndMayAlias)
{
    D3DXMATRIX a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    D3DXMATRIX b(2, 0, 1, 0, 0, 1, 0, 3, 1, 0, 0, 1, 0, 2, 1, 1);
    // The first element is row (1, 2, 3, 4) times column (2, 0, 1, 0), or 2 + 3 = 5. Column times
    // row would start with another value.
    D3DXMATRIX expected(5, 10, 5, 13, 17, 22, 13, 33, 29, 34, 21, 53, 41, 46, 29, 73);

    D3DXMATRIX out;
    D3DXMatrixMultiply(&out, &a, &b);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(a * b, expected);

    D3DXMATRIX first = a;
    // Output over the left factor and, further down, over the right one. Writing straight into the
    // output would spoil elements still needed for later sums.
    D3DXMatrixMultiply(&first, &first, &b);
    EXPECT_EQ(first, expected);
    D3DXMATRIX second = b;
    D3DXMatrixMultiply(&second, &a, &second);
    EXPECT_EQ(second, expected);
    D3DXMATRIX op = a;
    op *= b;
    EXPECT_EQ(op, expected);
}

TEST(DxMathMatrix, FloatListAndArrayConstructorsFillRows)
{
    const float f[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    D3DXMATRIX a(f);
    EXPECT_EQ(a._12, 2.0f);
    EXPECT_EQ(a._21, 5.0f);
    EXPECT_EQ(a._43, 15.0f);
    // The call operator counts from 0, so (3, 2) is the member _43.
    EXPECT_EQ(a(3, 2), 15.0f);
    EXPECT_EQ(a, D3DXMATRIX(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16));
    // A default matrix is all zeros and not the identity.
    EXPECT_EQ(D3DXMATRIX(), D3DXMATRIX(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
}

TEST(DxMathMatrix, InverseOfHandWorkedMatrix)
{
    D3DXMATRIX m(2, 0, 0, 1, 1, 3, 0, 0, 0, 1, 4, 0, 0, 0, 1, 5);
    // These are the cofactors before division. The determinant is the diagonal product 2 * 3 * 4 *
    // 5 = 120 less the product 1 * 1 * 1 * 1 of the four other entries, which form an odd
    // permutation.
    D3DXMATRIX expected(60, -1, 3, -12, -20, 40, -1, 4, 5, -10, 30, -1, -1, 2, -6, 24);
    expected /= 119.0f;

    D3DXMATRIX inv;
    float det = 0;
    ASSERT_NE(D3DXMatrixInverse(&inv, &det, &m), nullptr);
    EXPECT_NEAR(det, 119.0f, kEps);
    EXPECT_NEAR(D3DXMatrixDeterminant(&m), 119.0f, kEps);
    ExpectNear(inv, expected);
    // Both orders are tried, because an inverse has to work from the left and from the right.
    ExpectNear(inv * m, Identity());
    ExpectNear(m * inv, Identity());
}

TEST(DxMathMatrix, InverseTimesMatrixIsIdentity)
{
    D3DXMATRIX r, s, t;
    D3DXMatrixRotationYawPitchRoll(&r, 0.3f, -1.1f, 2.0f);
    D3DXMatrixScaling(&s, 2.0f, 0.5f, 3.0f);
    D3DXMatrixTranslation(&t, 4.0f, -7.0f, 1.5f);
    D3DXMATRIX proj;
    D3DXMatrixPerspectiveFovLH(&proj, 0.8f, 1.5f, 0.5f, 100.0f);
    // Scale, rotation and translation together, a rigid transform, a projection, and a translation
    // followed by a projection. The last two have a fourth column other than (0, 0, 0, 1), so an
    // inverse meant for affine matrices alone would fail.
    const D3DXMATRIX cases[] = {s * r * t, r * t, proj, t * proj};
    for (const D3DXMATRIX& m : cases) {
        D3DXMATRIX inv;
        // The determinant pointer may be null.
        ASSERT_NE(D3DXMatrixInverse(&inv, nullptr, &m), nullptr);
        // Wider than kEps, since the rounding of the inverse and of the product add up.
        ExpectNear(inv * m, Identity(), 1e-4f);
    }
}

TEST(DxMathMatrix, InverseOfSingularMatrixFailsAndLeavesOutput)
{
    // The second row is twice the first, so the determinant is 0.
    D3DXMATRIX m(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1);
    D3DXMATRIX out = Identity();
    // Set to a non-zero value, so reading 0 afterwards proves that the determinant is written even
    // when the inverse fails.
    float det = 5;
    EXPECT_EQ(D3DXMatrixInverse(&out, &det, &m), nullptr);
    EXPECT_EQ(det, 0.0f);
    EXPECT_EQ(out, Identity());
}

TEST(DxMathMatrix, TransposeSwapsRowsAndColumns)
{
    D3DXMATRIX m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // In place: each pair across the diagonal has to be swapped, not copied one way.
    D3DXMatrixTranspose(&m, &m);
    EXPECT_EQ(m, D3DXMATRIX(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16));
}

// Left-handed rotations by a quarter turn, as seen by row vectors.
TEST(DxMathMatrix, QuarterTurnsMoveAxesLeftHanded)
{
    const float q = D3DX_PI / 2;
    struct Case {
        const char* name;
        D3DXMATRIX m;
        D3DXVECTOR3 in, out;
    };
    D3DXMATRIX rx, ry, rz, ax, ay, az;
    // The z axis has length 2 on purpose, since the axis rotation must normalise its axis.
    D3DXVECTOR3 xAxis(1, 0, 0), yAxis(0, 1, 0), zAxis(0, 0, 2);
    D3DXMatrixRotationX(&rx, q);
    D3DXMatrixRotationY(&ry, q);
    D3DXMatrixRotationZ(&rz, q);
    D3DXMatrixRotationAxis(&ax, &xAxis, q);
    D3DXMatrixRotationAxis(&ay, &yAxis, q);
    D3DXMatrixRotationAxis(&az, &zAxis, q);
    // The first five cases fix the direction of the single-axis functions, and the last three
    // require the general axis rotation to turn the same way.
    const Case cases[] = {
        {"X: up turns to forward", rx, {0, 1, 0}, {0, 0, 1}},
        {"X: forward turns to down", rx, {0, 0, 1}, {0, -1, 0}},
        {"Y: forward turns to right", ry, {0, 0, 1}, {1, 0, 0}},
        {"Y: right turns to back", ry, {1, 0, 0}, {0, 0, -1}},
        {"Z: right turns to up", rz, {1, 0, 0}, {0, 1, 0}},
        {"axis X", ax, {0, 1, 0}, {0, 0, 1}},
        {"axis Y", ay, {0, 0, 1}, {1, 0, 0}},
        {"axis Z (not unit)", az, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(Coord(c.in, c.m), c.out);
    }
}

TEST(DxMathMatrix, AxisRotationMatchesAxisAlignedAndKeepsTheAxis)
{
    D3DXMATRIX rx, ax;
    D3DXVECTOR3 x(3, 0, 0);
    D3DXMatrixRotationX(&rx, 0.7f);
    D3DXMatrixRotationAxis(&ax, &x, 0.7f);
    // An axis of length 3 must give the same matrix as a plain rotation about x.
    ExpectNear(ax, rx);

    D3DXVECTOR3 axis(1, 1, 1);
    D3DXMATRIX m;
    D3DXMatrixRotationAxis(&m, &axis, 1.3f);
    // Points on the axis do not move, whatever the angle.
    ExpectNear(Coord(axis, m), axis);
    // A third of a turn about (1, 1, 1) cycles the axes.
    D3DXMatrixRotationAxis(&m, &axis, 2 * D3DX_PI / 3);
    ExpectNear(Coord({1, 0, 0}, m), {0, 1, 0});
}

TEST(DxMathMatrix, YawPitchRollIsRollThenPitchThenYaw)
{
    D3DXMATRIX ypr, rz, rx, ry;
    // The arguments are yaw, pitch, roll, so 0.4 turns about y, -0.9 about x and 1.7 about z. The
    // product below lists them in the order they act on a row vector.
    D3DXMatrixRotationYawPitchRoll(&ypr, 0.4f, -0.9f, 1.7f);
    D3DXMatrixRotationZ(&rz, 1.7f);
    D3DXMatrixRotationX(&rx, -0.9f);
    D3DXMatrixRotationY(&ry, 0.4f);
    ExpectNear(ypr, rz * rx * ry);
}

TEST(DxMathMatrix, ScalingAndTranslation)
{
    D3DXMATRIX s, t;
    D3DXMatrixScaling(&s, 2, 3, 4);
    D3DXMatrixTranslation(&t, 10, 20, 30);
    // Scaling first gives (2, 3, 4), then the offset is added. In the other order the offset is
    // scaled too: (11, 21, 31) becomes (22, 63, 124).
    ExpectNear(Coord({1, 1, 1}, s * t), {12, 23, 34});
    ExpectNear(Coord({1, 1, 1}, t * s), {22, 63, 124});
    EXPECT_TRUE(D3DXMatrixIsIdentity(&s) == false);
    D3DXMATRIX i = Identity();
    EXPECT_TRUE(D3DXMatrixIsIdentity(&i));
}

TEST(DxMathMatrix, PerspectiveMapsNearAndFarToDepthZeroAndOne)
{
    D3DXMATRIX p;
    const float fov = D3DX_PI / 2;
    D3DXMatrixPerspectiveFovLH(&p, fov, 2.0f, 0.1f, 400.0f);
    // The vertical scale is the cotangent of half the field of view, 1 for a right angle, and the
    // horizontal one is that divided by the aspect ratio of 2.
    EXPECT_NEAR(p._11, 0.5f, kEps);
    EXPECT_NEAR(p._22, 1.0f, kEps);
    // This element carries the view depth into w, so the divide by w is a divide by depth. With
    // _44 at 0 nothing else is added to it.
    EXPECT_EQ(p._34, 1.0f);
    EXPECT_EQ(p._44, 0.0f);
    // x and y divide by the depth; z is q (1 - zn / z) with q = zf / (zf - zn).
    struct Case {
        D3DXVECTOR3 view;
        float x, y, z;
    };
    const float q = 400 / 399.9f;
    // For the point (2, 1, 1), x is 2 * 0.5 / 1 = 1 and z is q * (1 - 0.1) = q * 0.9.
    const Case cases[] = {
        {{0, 0, 0.1f}, 0, 0, 0},
        {{0, 0, 400}, 0, 0, 1},
        {{2, 1, 1}, 1, 1, q * 0.9f},
        {{-2, -3, 3}, -1.0f / 3, -1, q * (1 - 0.1f / 3)},
    };
    for (const Case& c : cases) {
        D3DXVECTOR3 got = Coord(c.view, p);
        EXPECT_NEAR(got.x, c.x, kEps);
        EXPECT_NEAR(got.y, c.y, kEps);
        EXPECT_NEAR(got.z, c.z, kEps);
    }
}

TEST(DxMathMatrix, LookAtPutsEyeAtOriginLookingDownZ)
{
    D3DXVECTOR3 eye(0, 5, -10), at(0, 5, 0), up(0, 1, 0);
    D3DXMATRIX v;
    D3DXMatrixLookAtLH(&v, &eye, &at, &up);
    // The axes stay as they are and the last row is the eye position negated, so the eye itself
    // lands on the origin.
    ExpectNear(v, D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -5, 10, 1));

    // Looking along +x from the origin: +x lands on +z, +z (to the left) on -x.
    D3DXVECTOR3 o(0, 0, 0), px(1, 0, 0);
    D3DXMatrixLookAtLH(&v, &o, &px, &up);
    ExpectNear(Coord({3, 0, 0}, v), {0, 0, 3});
    ExpectNear(Coord({0, 0, 1}, v), {-1, 0, 0});
    ExpectNear(Coord({0, 2, 0}, v), {0, 2, 0});
}

TEST(DxMathVector, TransformsCoordNormalAndFourVector)
{
    // The fourth column is (0, 0, 1, 1), so w becomes z + 1 and the functions can be told apart by
    // how they treat it.
    D3DXMATRIX m(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 5, 6, 7, 1);
    D3DXVECTOR3 v(1, 2, 3);
    // w = 3 + 1 = 4.
    ExpectNear(Coord(v, m), {6.0f / 4, 8.0f / 4, 10.0f / 4});
    D3DXVECTOR3 n;
    D3DXVec3TransformNormal(&n, &v, &m);
    // A normal ignores both the translation row and the fourth column, so this matrix leaves it as
    // it was.
    ExpectNear(n, {1, 2, 3});
    D3DXVECTOR4 v4;
    D3DXVec3Transform(&v4, &v, &m);
    EXPECT_EQ(v4, D3DXVECTOR4(6, 8, 10, 4));
    D3DXVECTOR4 w0(1, 2, 3, 0), r4;
    D3DXVec4Transform(&r4, &w0, &m);
    // With w = 0 the translation drops out, but the fourth column still yields w = 3, and no
    // divide follows.
    EXPECT_EQ(r4, D3DXVECTOR4(1, 2, 3, 3));

    // The divide needs w from the old x, y and z, so they must all be read before v is
    // overwritten.
    D3DXVec3TransformCoord(&v, &v, &m);
    ExpectNear(v, {1.5f, 2, 2.5f});

    // A point on the projection's eye plane has w = 0: no infinities.
    D3DXMATRIX proj;
    D3DXMatrixPerspectiveFovLH(&proj, 1.0f, 1.0f, 0.1f, 10.0f);
    EXPECT_EQ(Coord({1, 2, 0}, proj), D3DXVECTOR3(0, 0, 0));
}

TEST(DxMathVector, BasicOperations)
{
    D3DXVECTOR3 a(1, 2, 3), b(4, 5, 6), out;
    EXPECT_EQ(D3DXVec3Dot(&a, &b), 32.0f);
    EXPECT_EQ(*D3DXVec3Cross(&out, &a, &b), D3DXVECTOR3(-3, 6, -3));
    // Overwrites the first operand: the later components still need the old x and y.
    D3DXVec3Cross(&a, &a, &b);
    EXPECT_EQ(a, D3DXVECTOR3(-3, 6, -3));
    D3DXVECTOR3 c(3, 4, 0);
    EXPECT_EQ(D3DXVec3Length(&c), 5.0f);
    EXPECT_EQ(D3DXVec3LengthSq(&c), 25.0f);
    ExpectNear(*D3DXVec3Normalize(&out, &c), {0.6f, 0.8f, 0});
    D3DXVECTOR3 zero(0, 0, 0);
    // A zero vector has no direction. It stays zero instead of turning into a division by zero.
    EXPECT_EQ(*D3DXVec3Normalize(&out, &zero), zero);
    D3DXVECTOR3 p(0, 0, 0), q(10, -2, 4);
    EXPECT_EQ(*D3DXVec3Lerp(&out, &p, &q, 0.25f), D3DXVECTOR3(2.5f, -0.5f, 1));
    EXPECT_EQ(c * 2.0f, D3DXVECTOR3(6, 8, 0));
    // Exact comparison holds here because small whole numbers have exact floats.
    EXPECT_EQ(2.0f * c - c, c);
    EXPECT_EQ(-c / 2.0f, D3DXVECTOR3(-1.5f, -2, 0));
}

TEST(DxMathVector, HermiteHitsEndsWithTheirTangents)
{
    D3DXVECTOR3 p1(0, 0, 0), t1(1, 0, 0), p2(1, 1, 0), t2(0, 3, 0), out;
    EXPECT_EQ(*D3DXVec3Hermite(&out, &p1, &t1, &p2, &t2, 0), p1);
    EXPECT_EQ(*D3DXVec3Hermite(&out, &p1, &t1, &p2, &t2, 1), p2);
    // h(0.5) = (p1 + p2) / 2 + (t1 - t2) / 8.
    ExpectNear(*D3DXVec3Hermite(&out, &p1, &t1, &p2, &t2, 0.5f), {0.5f + 0.125f, 0.5f - 0.375f, 0});
    D3DXVECTOR3 a, b;
    const float h = 1e-3f;
    D3DXVec3Hermite(&a, &p1, &t1, &p2, &t2, 1 - h);
    D3DXVec3Hermite(&b, &p1, &t1, &p2, &t2, 1);
    // A difference over a small step stands in for the slope at the end. The curvature there is
    // (-4, 6, 0), so the error is about half of that times h, at most 0.003, and fits the
    // tolerance.
    ExpectNear((b - a) / h, t2, 5e-3f);
}

TEST(DxMathVector, ProjectMapsToViewportPixels)
{
    D3DVIEWPORT8 vp;
    vp.X = 10;
    vp.Y = 20;
    vp.Width = 640;
    vp.Height = 480;
    vp.MinZ = 0;
    vp.MaxZ = 1;
    D3DXMATRIX proj, view, world;
    D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 2, 640.0f / 480.0f, 1.0f, 100.0f);
    D3DXMatrixIdentity(&view);
    // Moves the points one unit forward, so z = 0 lies on the near plane at 1 and has depth 0.
    D3DXMatrixTranslation(&world, 0, 0, 1);
    D3DXVECTOR3 out, centre(0, 0, 0), corner(4.0f / 3.0f, 1, 0);
    // The centre is 10 + 640 / 2 and 20 + 480 / 2, so the viewport's offset counts.
    ExpectNear(*D3DXVec3Project(&out, &centre, &vp, &proj, &view, &world), {330, 260, 0});
    // At depth 1 the point (4/3, 1) is the top right corner of the view. Screen y runs downwards,
    // so the top is at 20, not 500.
    ExpectNear(*D3DXVec3Project(&out, &corner, &vp, &proj, &view, &world), {650, 20, 0});
    D3DXVECTOR3 far(0, 0, 99);
    // 99 + 1 is the far plane, which has depth 1. A null view matrix counts as the identity.
    EXPECT_NEAR(D3DXVec3Project(&out, &far, &vp, &proj, nullptr, &world)->z, 1.0f, kEps);
}

TEST(DxMathQuaternion, MatrixRoundTripsAndMatchesAxisRotation)
{
    struct Case {
        D3DXVECTOR3 axis;
        float angle;
    };
    // Angles that exercise each branch of the matrix-to-quaternion conversion.
    const Case cases[] = {{{0, 1, 0}, 0.5f}, {{1, 0, 0}, 3.0f},  {{0, 1, 0}, 3.0f},
                          {{0, 0, 1}, 3.0f}, {{1, 2, -1}, 2.5f}, {{0, 1, 0}, 0.0f}};
    for (const Case& c : cases) {
        D3DXQUATERNION q, back;
        D3DXQuaternionRotationAxis(&q, &c.axis, c.angle);
        D3DXMATRIX fromQ, fromAxis;
        D3DXMatrixRotationQuaternion(&fromQ, &q);
        D3DXMatrixRotationAxis(&fromAxis, &c.axis, c.angle);
        // Ties the quaternion's direction of turn to that of the axis rotation. The round trip
        // alone would also pass if both conversions turned the wrong way.
        ExpectNear(fromQ, fromAxis);
        D3DXQuaternionRotationMatrix(&back, &fromQ);
        // q and -q are the same rotation, so the way back may return either. The sign of the dot
        // product lines them up before the parts are compared.
        float sign = D3DXQuaternionDot(&q, &back) < 0 ? -1.0f : 1.0f;
        EXPECT_NEAR(back.x * sign, q.x, 1e-5f);
        EXPECT_NEAR(back.y * sign, q.y, 1e-5f);
        EXPECT_NEAR(back.z * sign, q.z, 1e-5f);
        EXPECT_NEAR(back.w * sign, q.w, 1e-5f);
    }
}

TEST(DxMathQuaternion, SlerpTakesTheShorterArc)
{
    D3DXQUATERNION id, quarter, half, out;
    D3DXQuaternionIdentity(&id);
    D3DXVECTOR3 y(0, 1, 0);
    D3DXQuaternionRotationAxis(&quarter, &y, D3DX_PI / 2);
    D3DXQuaternionRotationAxis(&half, &y, D3DX_PI / 4);
    D3DXQuaternionSlerp(&out, &id, &quarter, 0.5f);
    // Halfway to a quarter turn is an eighth of a turn, which is what half holds.
    EXPECT_NEAR(out.y, half.y, kEps);
    EXPECT_NEAR(out.w, half.w, kEps);
    // The same rotation written with the opposite sign still goes the short way.
    D3DXQUATERNION negated = -quarter;
    // The dot product with the identity is negative here, so one end must be flipped first;
    // otherwise the path would take the long way round.
    D3DXQuaternionSlerp(&out, &id, &negated, 0.5f);
    // The result may carry either sign, so sizes are compared.
    EXPECT_NEAR(std::fabs(out.y), half.y, kEps);
    EXPECT_NEAR(std::fabs(out.w), half.w, kEps);
    // Equal ends give that end, not a 0/0.
    D3DXQuaternionSlerp(&out, &quarter, &quarter, 0.3f);
    EXPECT_NEAR(out.y, quarter.y, kEps);
    EXPECT_NEAR(out.w, quarter.w, kEps);
    // At 0 the first end comes back exactly, without rounding.
    EXPECT_EQ(*D3DXQuaternionSlerp(&out, &id, &quarter, 0), id);

    D3DXQUATERNION big(0, 3, 0, 4);
    D3DXQuaternionNormalize(&out, &big);
    EXPECT_NEAR(out.y, 0.6f, kEps);
    EXPECT_NEAR(out.w, 0.8f, kEps);
}

TEST(DxMathPlane, FromPointsAndLineIntersection)
{
    D3DXVECTOR3 a(0, 2, 0), b(0, 2, 1), c(1, 2, 0);
    D3DXPLANE p;
    D3DXPlaneFromPoints(&p, &a, &b, &c);
    // (b - a) x (c - a) = (0, 0, 1) x (1, 0, 0) = (0, 1, 0).
    EXPECT_NEAR(p.a, 0, kEps);
    EXPECT_NEAR(p.b, 1, kEps);
    EXPECT_NEAR(p.c, 0, kEps);
    // The plane is y = 2, written as y - 2 = 0.
    EXPECT_NEAR(p.d, -2, kEps);
    D3DXVECTOR3 above(3, 7, 1);
    // With a unit normal this is the signed distance: 7 - 2 = 5, positive on the side the normal
    // points to.
    EXPECT_NEAR(D3DXPlaneDotCoord(&p, &above), 5, kEps);

    struct Case {
        D3DXVECTOR3 v1, v2;
        bool hits;
        D3DXVECTOR3 at;
    };
    // In the first case y falls from 5 to -1 and meets 2 halfway. In the second the crossing is at
    // twice the distance between the points.
    const Case cases[] = {
        {{1, 5, 1}, {1, -1, 1}, true, {1, 2, 1}},
        {{0, 0, 0}, {1, 1, 1}, true, {2, 2, 2}}, // beyond the segment: the line is infinite
        {{0, 3, 0}, {5, 3, 5}, false, {}},       // parallel
    };
    for (const Case& k : cases) {
        D3DXVECTOR3 out(-9, -9, -9);
        D3DXVECTOR3* r = D3DXPlaneIntersectLine(&out, &p, &k.v1, &k.v2);
        EXPECT_EQ(r != nullptr, k.hits);
        // The point is compared only when the call reports a hit.
        if (k.hits) ExpectNear(out, k.at);
    }
}
