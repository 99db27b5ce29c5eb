/*
 * Checks the vector and matrix helpers and the two curve classes against values worked out by
 * hand. Results that floats hold exactly are compared with equality, while rotations, square roots
 * and curve points get a small tolerance. Several helpers return their output pointer, which lets
 * a call stand inside a check, and the output may be the same object as an input.
 */
#include "engine/render/MathHelpers.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/CubicSegment.h"
#include "engine/render/QuadCurve.h"

namespace {

// The default tolerance suits direct results; the slopes estimated from differences further down
// pass a wider one.
void ExpectVec(const D3DXVECTOR3& got, float x, float y, float z, float eps = 1e-5f)
{
    EXPECT_NEAR(got.x, x, eps);
    EXPECT_NEAR(got.y, y, eps);
    EXPECT_NEAR(got.z, z, eps);
}

} // namespace

TEST(MathHelpers, VectorHelpers)
{
    D3DXVECTOR3 v;
    EXPECT_EQ(SetVec3(&v, 1, 2, 3), &v);
    EXPECT_EQ(v, D3DXVECTOR3(1, 2, 3));
    D3DXVECTOR3 b(4, -5, 6);
    EXPECT_EQ(Vec3Add(v, b), D3DXVECTOR3(5, -3, 9));
    EXPECT_EQ(Vec3Sub(v, b), D3DXVECTOR3(-3, 7, -3));
    EXPECT_EQ(Vec3Scale(v, -2), D3DXVECTOR3(-2, -4, -6));
    // 16 + 25 + 36 = 77, and the length below is the root of 4 + 9 + 36 = 49.
    EXPECT_EQ(Vec3LengthSq(b), 77.0f);
    EXPECT_EQ(Vec3Length(D3DXVECTOR3(2, 3, 6)), 7.0f);
    EXPECT_EQ(Vec3Dot(v, b), 12.0f);
    D3DXVECTOR3 out;
    EXPECT_EQ(Vec3Cross(&out, D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0)), &out);
    EXPECT_EQ(out, D3DXVECTOR3(0, 0, 1));
    // All inputs must be read before anything is written. If x were stored first, y would come out
    // as 3 * 4 - 27 * 6 = -150 and not 3 * 4 - 1 * 6 = 6.
    Vec3Cross(&v, v, b); // out aliasing the first input
    EXPECT_EQ(v, D3DXVECTOR3(27, 6, -13));
}

TEST(MathHelpers, ConstantMatricesAndSineTable)
{
    D3DXVECTOR3 p;
    // The two opposite corners pin down the mapping: x from -1..1 goes to 0..640, and y is flipped
    // so that +1 is the top of the screen. Depth passes through unchanged.
    ExpectVec(*TransformCoord(&p, D3DXVECTOR3(-1, 1, 0.25f), g_ScreenMatrix640), 0, 0, 0.25f);
    ExpectVec(*TransformCoord(&p, D3DXVECTOR3(1, -1, 0), g_ScreenMatrix640), 640, 480, 0);
    ExpectVec(*TransformCoord(&p, D3DXVECTOR3(1, 2, 3), g_FlipZMatrix), 1, 2, -3);
    EXPECT_TRUE(D3DXMatrixIsIdentity(&g_IdentityMatrix));

    EXPECT_EQ(g_SineTable[0], 0.0f);
    // A quarter turn is 64 entries, so a full turn takes 256, and entry 32 is the sine of 45
    // degrees.
    EXPECT_NEAR(g_SineTable[64], 1.0f, 1e-7f);
    EXPECT_NEAR(g_SineTable[128], 0.0f, 1e-7f);
    EXPECT_NEAR(g_SineTable[192], -1.0f, 1e-7f);
    EXPECT_NEAR(g_SineTable[32], std::sqrt(0.5f), 1e-7f);
}

TEST(MathHelpers, TransformCoordMayAliasItsInput)
{
    // The 0.5 in the fourth column makes w depend on z, so the divide is tested too: (1, 2, 2)
    // becomes (1, 5, 7) with w = 2 * 0.5 + 1 = 2.
    D3DXMATRIX m(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0.5f, 3, 4, 5, 1);
    D3DXVECTOR3 p(1, 2, 2), separate;
    TransformCoord(&separate, p, m);
    TransformCoord(&p, p, m);
    EXPECT_EQ(p, separate);
    ExpectVec(p, 1.0f / 2, 5.0f / 2, 7.0f / 2);
}

TEST(MathHelpers, InvertRigidMatrixUndoesRotationAndTranslation)
{
    D3DXMATRIX rot, move, m;
    D3DXMatrixRotationY(&rot, D3DX_PI / 2);
    D3DXMatrixTranslation(&move, 5, 0, 0);
    // With row vectors the left matrix applies first, so the frame is turned and then moved, and
    // its origin lies at (5, 0, 0).
    D3DXMatrixMultiply(&m, &rot, &move);

    D3DXMATRIX inv;
    EXPECT_EQ(InvertRigidMatrix(&inv, m), &inv);
    D3DXVECTOR3 p;
    ExpectVec(*TransformCoord(&p, D3DXVECTOR3(5, 0, 0), inv), 0, 0, 0);
    ExpectVec(*TransformToLocal(&p, D3DXVECTOR3(5, 0, 0), m), 0, 0, 0);
    // One unit along world +x from the origin of the frame is its local -z
    // (the frame's forward axis points along world +x).
    ExpectVec(*TransformToLocal(&p, D3DXVECTOR3(6, 0, 0), m), 0, 0, 1);

    // The fourth column of the input plays no part.
    D3DXMATRIX odd = m;
    odd._14 = 7;
    odd._44 = 3;
    D3DXMATRIX inv2;
    InvertRigidMatrix(&inv2, odd);
    EXPECT_EQ(inv2, inv);
    EXPECT_EQ(inv._14, 0.0f);
    EXPECT_EQ(inv._44, 1.0f);
}

TEST(QuadCurve, PassesThroughEndsAndBendsTowardsControlPoint)
{
    CQuadCurve curve;
    // A curve whose points have not been set evaluates to the origin.
    ExpectVec(curve.Evaluate(0.7f), 0, 0, 0);
    curve.SetPoints(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 2, 0), D3DXVECTOR3(2, 0, 0));
    struct Case {
        float t, x, y;
    };
    // The middle point pulls the curve without lying on it. At t = 0.25 the weights are 0.5625,
    // 0.375 and 0.0625, giving x = 0.375 + 0.125 = 0.5 and y = 0.375 * 2 = 0.75.
    const Case cases[] = {{0, 0, 0}, {0.5f, 1, 1}, {1, 2, 0}, {0.25f, 0.5f, 0.75f}};
    for (const Case& c : cases)
        ExpectVec(curve.Evaluate(c.t), c.x, c.y, 0);
}

TEST(CubicSegment, CatmullRomTangentsAndCoefficients)
{
    CCubicSegment seg;
    D3DXVECTOR3* k0 =
        seg.SetPoints(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(2, 0, 0), D3DXVECTOR3(3, 0, 0));
    EXPECT_EQ(k0, &seg.m_K0);
    EXPECT_EQ(seg.m_T1, D3DXVECTOR3(1, 0, 0));
    EXPECT_EQ(seg.m_T2, D3DXVECTOR3(1, 0, 0));
    EXPECT_EQ(seg.m_K3, D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(seg.m_K2, D3DXVECTOR3(0, 0, 0));
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f})
        ExpectVec(seg.Evaluate(t), 1 + t, 0, 0);

    // A bent path: the ends are hit and the end tangents are those of Catmull-Rom.
    seg.SetPoints(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 1, 0), D3DXVECTOR3(2, 0, 4), D3DXVECTOR3(5, 2, 0));
    ExpectVec(seg.Evaluate(0), 1, 1, 0);
    ExpectVec(seg.Evaluate(1), 2, 0, 4);
    // The slopes are estimated over a short step and so are slightly off, hence the wide
    // tolerance. The exact values are (2, 0, 4) / 2 = (1, 0, 2) and (4, 1, 0) / 2 = (2, 0.5, 0).
    const float h = 1e-3f;
    D3DXVECTOR3 start = (seg.Evaluate(h) - seg.Evaluate(0)) / h;
    D3DXVECTOR3 end = (seg.Evaluate(1) - seg.Evaluate(1 - h)) / h;
    ExpectVec(start, 1, 0, 2, 5e-2f);
    ExpectVec(end, 2, 0.5f, 0, 5e-2f);
}
