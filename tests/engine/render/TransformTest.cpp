/*
 * Checks the placement maths of transforms and cameras against hand-worked vectors and D3DX
 * results. A transform keeps its position apart from its orientation, whose rows 0, 1 and 2 are
 * the right, up and forward axes. Turns change those rows, moves step along them, and
 * GetWorldMatrix joins both parts. A camera's view matrix follows its placement only when
 * SetViewFromWorld is called.
 */
#include "engine/render/Transform.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"

namespace {

// Absorbs float rounding from sines and cosines: the cosine of a float quarter turn is about 4e-8
// in size, not zero. Results without trigonometry are compared exactly.
constexpr float kEps = 1e-5f;

void ExpectVec(const D3DXVECTOR3& got, float x, float y, float z, float eps = kEps)
{
    EXPECT_NEAR(got.x, x, eps);
    EXPECT_NEAR(got.y, y, eps);
    EXPECT_NEAR(got.z, z, eps);
}

// Takes one axis out of a matrix: row 0 is right, 1 up, 2 forward. The fourth column is left out.
D3DXVECTOR3 Row(const D3DXMATRIX& m, int r) { return D3DXVECTOR3(m.m[r][0], m.m[r][1], m.m[r][2]); }

void ExpectMatrix(const D3DXMATRIX& a, const D3DXMATRIX& b, float eps = kEps)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a.m[r][c], b.m[r][c], eps) << r << "," << c;
}

} // namespace

TEST(Transform, NewWorldIsIdentityAndMovesAlongRows)
{
    CTransform t;
    EXPECT_TRUE(D3DXMatrixIsIdentity(t.GetWorldMatrix()));
    EXPECT_EQ(t.m_Scale, 1.0f);
    t.MoveForward(2);
    D3DXMATRIX expected;
    D3DXMatrixTranslation(&expected, 0, 0, 2);
    EXPECT_EQ(*t.GetWorldMatrix(), expected);
    t.MoveRight(3);
    t.MoveUp(-1);
    ExpectVec(t.m_Position, 3, -1, 2);

    // A quarter yaw takes the forward row from (0, 0, 1) to (1, 0, 0), so a step of 1 moves x from
    // 3 to 4.
    t.Yaw(D3DX_PI / 2); // forward now +x
    t.MoveForward(1);
    ExpectVec(t.m_Position, 4, -1, 2);
    t.Reset();
    EXPECT_EQ(t.m_Position, D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(t.m_AngleY, 0.0f);
    EXPECT_TRUE(D3DXMatrixIsIdentity(&t.m_Orientation));
}

TEST(Transform, OwnAxisAndWorldAxisTurns)
{
    const float a = D3DX_PI / 2, b = D3DX_PI / 4;
    // Yaw then pitch: the pitch is about the turned right axis (now -z).
    CTransform own;
    own.Yaw(a);
    own.Pitch(b);
    const float s = std::sqrt(0.5f);
    // After the yaw, forward is +x. Pitching by 45 degrees keeps cos 45 of it and takes sin 45 of
    // up away, giving (0.707, -0.707, 0). A positive pitch thus lowers the nose.
    ExpectVec(Row(own.m_Orientation, 2), s, -s, 0);
    ExpectVec(Row(own.m_Orientation, 0), 0, 0, -1);

    // Pitch then a world yaw: the nose keeps its dip and swings about world y.
    CTransform world;
    world.Pitch(b);
    world.YawWorld(a);
    // Same result as above: turning about own axes in one order equals turning about world axes in
    // the reverse order.
    ExpectVec(Row(world.m_Orientation, 2), s, -s, 0);
    ExpectVec(Row(world.m_Orientation, 0), 0, 0, -1);

    // Pitch then an own-axis yaw turns about the tilted up axis instead.
    CTransform tilted;
    tilted.Pitch(b);
    tilted.Yaw(a);
    // Here forward swings a quarter turn within the tilted plane onto the right axis, which the
    // pitch had left at +x, so the dip is gone.
    ExpectVec(Row(tilted.m_Orientation, 2), 1, 0, 0);

    EXPECT_FLOAT_EQ(own.m_AngleY, a);
    // World and own-axis yaws are both recorded in the same angle field.
    EXPECT_FLOAT_EQ(world.m_AngleY, a);
    EXPECT_FLOAT_EQ(world.m_AngleX, b);
    CTransform roll;
    roll.Roll(a);
    ExpectVec(Row(roll.m_Orientation, 0), 0, 1, 0);
    EXPECT_FLOAT_EQ(roll.m_AngleZ, a);
}

TEST(Transform, ScaleMultipliesFactorAndOrientation)
{
    CTransform t;
    t.Scale(2);
    t.Scale(1.5f);
    EXPECT_FLOAT_EQ(t.m_Scale, 3.0f);
    // The scale goes into the axis rows too, 2 * 1.5 = 3, so they are no longer unit length. _44
    // must stay 1 or it would scale positions again through w.
    ExpectVec(Row(t.m_Orientation, 0), 3, 0, 0);
    ExpectVec(Row(t.m_Orientation, 2), 0, 0, 3);
    EXPECT_EQ(t.m_Orientation._44, 1.0f);
}

// The forward row is flattened and brought back to unit length before the step. Pitched down 45
// degrees its level part is only 0.707 long, so without that a step of -3 would cover just -2.12.
TEST(Transform, MoveForwardLevelKeepsHeightAndFullStep)
{
    struct Case {
        const char* name;
        float pitch;
        float d;
        D3DXVECTOR3 move;
    };
    const Case cases[] = {
        {"level", 0, 2, {0, 0, 2}},
        {"pitched down 45 degrees, backwards", D3DX_PI / 4, -3, {0, 0, -3}},
        {"pitched up 60 degrees", -D3DX_PI / 3, 1.5f, {0, 0, 1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTransform t;
        t.m_Position = D3DXVECTOR3(1, 2, 3);
        t.Pitch(c.pitch);
        t.MoveForwardLevel(c.d);
        ExpectVec(t.m_Position, 1 + c.move.x, 2 + c.move.y, 3 + c.move.z);
    }

    // Looking straight down the step goes along the up row.
    CTransform down;
    // Right is +x, up is +z and forward exactly -y, so forward has no level part to normalise. A
    // float quarter pitch would leave a tiny one.
    down.m_Orientation = D3DXMATRIX(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1);
    down.MoveForwardLevel(2);
    ExpectVec(down.m_Position, 0, 0, 2);
}

TEST(Transform, ApplyParentMultipliesOutAndSplitsPosition)
{
    CTransform child;
    child.m_Position = D3DXVECTOR3(1, 0, 0);
    D3DXMATRIX rot, move, parent;
    D3DXMatrixRotationY(&rot, D3DX_PI / 2);
    D3DXMatrixTranslation(&move, 10, 0, 0);
    // Rotation first, then the move: the child's (1, 0, 0) turns to (0, 0, -1) and shifts to (10,
    // 0, -1). In the other order the shift itself would be turned.
    D3DXMatrixMultiply(&parent, &rot, &move);
    EXPECT_EQ(child.ApplyParent(parent), 0);
    ExpectVec(child.m_Position, 10, 0, -1);
    // The product's translation now lives in the position alone; left in the orientation as well,
    // it would be held twice.
    EXPECT_EQ(child.m_Orientation._41, 0.0f);
    EXPECT_EQ(child.m_Orientation._43, 0.0f);
    ExpectVec(Row(child.m_Orientation, 2), 1, 0, 0);
    // Overwriting move is harmless, since parent was already multiplied out.
    ExpectMatrix(*child.GetWorldMatrix(), *D3DXMatrixTranslation(&move, 1, 0, 0) * parent);
}

TEST(Transform, LookAtBuildsRowsAndFallsBack)
{
    CTransform t;
    t.LookAt(D3DXVECTOR3(0, 0, 10), D3DXVECTOR3(0, 1, 0));
    EXPECT_TRUE(D3DXMatrixIsIdentity(&t.m_Orientation));

    // Towards +x with a slanted up: up is made perpendicular, right = up x forward.
    t.m_Orientation._14 = 0.25f; // the fourth column is kept
    t.LookAt(D3DXVECTOR3(4, 0, 0), D3DXVECTOR3(1, 1, 0));
    // Taking the part along +x out of (1, 1, 0) leaves (0, 1, 0), and its cross product with
    // forward is (0, 0, -1).
    ExpectVec(Row(t.m_Orientation, 2), 1, 0, 0);
    ExpectVec(Row(t.m_Orientation, 1), 0, 1, 0);
    ExpectVec(Row(t.m_Orientation, 0), 0, 0, -1);
    EXPECT_EQ(t.m_Orientation._14, 0.25f);

    // Up parallel to the direction: the world's vertical is used instead...
    CTransform p;
    p.LookAt(D3DXVECTOR3(5, 0, 0), D3DXVECTOR3(2, 0, 0));
    ExpectVec(Row(p.m_Orientation, 1), 0, 1, 0);
    // ...and when looking straight down, the world's z.
    CTransform d;
    // Both the given up and the world's vertical are parallel to this direction, so two choices
    // fail before z is taken.
    d.LookAt(D3DXVECTOR3(0, -3, 0), D3DXVECTOR3(0, 1, 0));
    ExpectVec(Row(d.m_Orientation, 2), 0, -1, 0);
    ExpectVec(Row(d.m_Orientation, 1), 0, 0, 1);
    ExpectVec(Row(d.m_Orientation, 0), 1, 0, 0);

    // No direction at all: nothing changes.
    CTransform same;
    // The turn makes the matrix differ from identity, so a reset could not pass for "unchanged".
    same.Yaw(0.3f);
    D3DXMATRIX before = same.m_Orientation;
    same.LookAt(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
    EXPECT_EQ(same.m_Orientation, before);
    same.m_Position = D3DXVECTOR3(1, 1, 1);
    // A distance of about 5e-7 counts as no direction, though it is not exactly zero.
    same.LookAt(D3DXVECTOR3(1, 1, 1.0000005f), D3DXVECTOR3(0, 1, 0));
    EXPECT_EQ(same.m_Orientation, before);
}

TEST(Camera, ViewIsInverseOfPlacement)
{
    CCamera cam;
    EXPECT_TRUE(D3DXMatrixIsIdentity(&cam.m_View));
    cam.m_Position = D3DXVECTOR3(0, 5, -10);
    cam.SetViewFromWorld();
    // With no turn, the inverse is just the negated position: (0, 5, -10) gives (0, -5, 10) in the
    // last row.
    ExpectMatrix(cam.m_View, D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -5, 10, 1));

    // A turned camera: the view agrees with the look-at matrix of the same eye.
    cam.LookAt(D3DXVECTOR3(3, 1, 2), D3DXVECTOR3(0, 1, 0));
    cam.SetViewFromWorld();
    D3DXVECTOR3 eye(0, 5, -10), at(3, 1, 2), up(0, 1, 0);
    D3DXMATRIX look;
    D3DXMatrixLookAtLH(&look, &eye, &at, &up);
    ExpectMatrix(cam.m_View, look);
}

TEST(Camera, ProjectionUsesFloatAspectAndPlanes)
{
    CCamera cam;
    cam.SetProjection(640, 480, 0.8f);
    EXPECT_EQ(cam.m_FovY, 0.8f);
    D3DXMATRIX expected;
    D3DXMatrixPerspectiveFovLH(&expected, 0.8f, 640.0f / 480.0f, 0.1f, 400.0f);
    EXPECT_EQ(cam.m_Projection, expected);
    // _22 / _11 equals the aspect ratio. Integer division of 640 by 480 would give 1 instead of
    // 1.333.
    EXPECT_NEAR(cam.m_Projection._22 / cam.m_Projection._11, 1.33333f, 1e-4f);

    cam.SetProjectionFar(800, 600, 1.0f, 50.0f);
    D3DXVECTOR3 nearP(0, 0, 0.1f), farP(0, 0, 50), out;
    // TransformCoord divides by w, so the near plane at 0.1 must land on depth 0 and the chosen
    // far plane at 50 on depth 1.
    D3DXVec3TransformCoord(&out, &nearP, &cam.m_Projection);
    EXPECT_NEAR(out.z, 0, kEps);
    D3DXVec3TransformCoord(&out, &farP, &cam.m_Projection);
    EXPECT_NEAR(out.z, 1, kEps);
}
