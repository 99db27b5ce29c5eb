// The fish parts' own state machines: the body's configuration by code, the
// head's mouth and wobble, and the fins' angles.
#include <gtest/gtest.h>

#include <cmath>

#include "world/fish/FishBody.h"
#include "world/fish/FishFins.h"
#include "world/fish/FishHead.h"
#include "world/fish/FishSkeletonFixture.h"

// Each code runs against an animator already set to values no table entry sets, so a field that
// SetAction leaves alone can be told from one it writes.
TEST(FishBodyTest, ActionCodeConfiguresTheSwim)
{
    const float d = 0.017453292f;
    struct Case {
        int32_t code;
        // Amplitude and maxStep are in degrees here and in radians in the animator, hence the
        // factor d in the checks: 5 degrees is about 0.0873.
        float speed, amplitude, maxStep, phaseStep;
        // Codes 4 and 6 swim exactly as 3 and are stored as 3, so the code read back is not always
        // the one passed in.
        int32_t storedCode;
        bool restarts;
    } cases[] = {
        {0, 2.5f, 5, 1.5f, 80, 0, false},   {3, 10, 15, 2, 20, 3, true},      {4, 10, 15, 2, 20, 3, true},
        {6, 10, 15, 2, 20, 3, true},        {10, 5, 15, 1.5f, 40, 10, false}, {11, 2.5f, 5, 1.5f, 80, 11, false},
        {16, 2.5f, 5, 1.5f, 80, 16, false}, {12, 2.0f, 20, 3, 0, 12, true},   {13, 2.0f, 20, 3, 0, 13, true},
        {1, 1.0f, 3, 0.25f, 40, 7, false}, // outside the table: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The model is declared before the body bound to it, so it is destroyed after it. Fresh
        // objects in each round keep one code's settings out of the next.
        FishSkeletonFixture f;
        CFishBody body;
        ASSERT_EQ(body.m_Animator.Bind(f.Model()), 1);
        // These four values and code 7 are what the last case expects back.
        body.m_Animator.Configure(1.0f, 3.0f, 0.25f, 40.0f);
        body.m_Code = 7;
        // Phase 100 and quarter 2 mark a cycle under way. A restart sets them to 0 and -1, while
        // the other codes change the swim without a jump in the phase.
        body.m_Animator.m_Phase = 100;
        body.m_Animator.m_Quarter = 2;
        body.SetAction(c.code, 40.0f);
        EXPECT_FLOAT_EQ(body.m_Animator.m_Speed, c.speed);
        EXPECT_NEAR(body.m_Animator.m_Amplitude, c.amplitude * d, 1e-6f);
        EXPECT_NEAR(body.m_Animator.m_MaxStep, c.maxStep * d, 1e-6f);
        EXPECT_FLOAT_EQ(body.m_Animator.m_PhaseStep, c.phaseStep);
        EXPECT_EQ(body.m_Code, c.storedCode);
        EXPECT_EQ(body.m_Animator.m_Phase, c.restarts ? 0u : 100u);
        EXPECT_EQ(body.m_Animator.m_Quarter, c.restarts ? -1 : 2);
    }
}

// A turn of codes 12 and 13 restarts the cycle and reaches its second quarter
// after 30 one-tick updates.
TEST(FishBodyTest, TurnReachesItsSecondQuarterAfterThirtyTicks)
{
    FishSkeletonFixture f;
    CFishBody body;
    ASSERT_EQ(body.m_Animator.Bind(f.Model()), 1);
    body.SetAction(12, 40.0f);
    int frames = 0, q = -1;
    // Quarters count from 0, so 1 is the second. The cap ends the loop if that quarter never
    // comes, and the frame check then fails.
    while (q != 1 && frames < 100) {
        q = body.Update(1);
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    // Gliding arches the front bones toward 20 degrees, a degree per step.
    body.SetAction(10, 0);
    // From straight, 20 steps would do; running 30 also shows that the arch stops at its target.
    for (int i = 0; i < 30; ++i)
        body.Update(1);
    EXPECT_NEAR(body.m_Animator.m_TurnFront, 0.34906587f, 1e-5f);
}

TEST(FishHeadTest, MouthOpensAndClosesAtItsRate)
{
    CFishHead head;
    D3DXMATRIX parent;
    D3DXMatrixTranslation(&parent, 1, 2, 3);
    head.OpenMouth(0.4f);
    // The third step would reach 1.2 and is cut to 1, which also ends the movement.
    const float open[] = {0.4f, 0.8f, 1.0f};
    for (float want : open) {
        head.Update(parent);
        EXPECT_NEAR(head.m_Mouth, want, 1e-6f);
    }
    EXPECT_EQ(head.m_MouthState, MOUTH_OPEN);
    EXPECT_EQ(head.m_MouthMoving, 0u);
    head.CloseMouth(0.3f);
    // Three steps of 0.3 leave the mouth at about 0.1, still closing. The fourth would pass zero,
    // so it stops at exactly 0 and the state changes.
    for (int i = 0; i < 3; ++i)
        head.Update(parent);
    EXPECT_EQ(head.m_MouthState, MOUTH_CLOSING);
    head.Update(parent);
    EXPECT_EQ(head.m_MouthState, MOUTH_CLOSED);
    EXPECT_EQ(head.m_Mouth, 0.0f);
    // Closing a closed mouth finishes on the next update.
    head.CloseMouth(0.2f);
    head.Update(parent);
    EXPECT_EQ(head.m_MouthState, MOUTH_CLOSED);
    EXPECT_EQ(head.m_MouthMoving, 0u);
    EXPECT_NEAR(head.m_World._41, 1.0f, 1e-6f);
    EXPECT_NEAR(head.m_World._43, 3.0f, 1e-6f);
}

TEST(FishHeadTest, WobbleWhileFastAndDecayAfter)
{
    CFishHead head;
    D3DXMATRIX parent;
    D3DXMatrixIdentity(&parent);
    head.m_Code = 3;
    head.m_WobbleSpeed = 12.0f;
    head.m_WobbleAmplitude = 0.0873f;
    float largest = 0;
    // The limit must hold on each update, while the peak only has to come near it once in the 40.
    for (int i = 0; i < 40; ++i) {
        head.Update(parent);
        largest = std::fmax(largest, std::fabs(head.m_Wobble));
        EXPECT_LE(std::fabs(head.m_Wobble), 0.0873f + 1e-6f);
    }
    EXPECT_GT(largest, 0.08f);
    head.m_Wobble = 0.002f;
    head.m_Code = 0;
    // With code 0 the wobble shrinks by 0.05 degrees an update: 0.002, 0.00113, 0.00025, then
    // exactly 0 rather than a swing to the other side.
    head.Update(parent);
    EXPECT_NEAR(head.m_Wobble, 0.002f - 0.00087266f, 1e-7f);
    head.Update(parent);
    head.Update(parent);
    EXPECT_EQ(head.m_Wobble, 0.0f);
}

TEST(FishFinsTest, FlapFoldAndFreeze)
{
    D3DXMATRIX parent;
    D3DXMatrixIdentity(&parent);
    CFishFins fins;
    fins.m_Code = 0;
    for (int i = 0; i < 60; ++i) {
        // Yaw may turn by at most 3 degrees an update, so the angles from before the update are
        // needed; roll is held to 8 degrees in all.
        float yl = fins.m_YawLeft, yr = fins.m_YawRight;
        fins.Update(parent);
        EXPECT_LE(std::fabs(fins.m_YawLeft - yl), 0.05235988f + 1e-6f);
        EXPECT_LE(std::fabs(fins.m_YawRight - yr), 0.05235988f + 1e-6f);
        EXPECT_LE(std::fabs(fins.m_RollLeft), 0.13962634f + 1e-6f);
    }
    EXPECT_LT(fins.m_YawLeft, 0.0f); // spread out from the body on both sides
    EXPECT_GT(fins.m_YawRight, 0.0f);
    // Folded: the yaws snap to +-5 degrees, the rolls die away.
    fins.m_Code = 10;
    for (int i = 0; i < 20; ++i)
        fins.Update(parent);
    EXPECT_NEAR(fins.m_YawLeft, 0.08726647f, 1e-6f);
    EXPECT_NEAR(fins.m_YawRight, -0.08726647f, 1e-6f);
    // An unknown code keeps every angle.
    fins.m_Code = 1;
    // A nonzero roll is needed here: a fold would shrink it, and zero would look the same either
    // way.
    fins.m_RollLeft = 0.05f;
    fins.Update(parent);
    EXPECT_EQ(fins.m_RollLeft, 0.05f);
    // The fin turns about its hinge: the hinge itself stays in place.
    fins.m_YawLeft = 0.4f;
    fins.m_RollLeft = 0.3f;
    // Code 1 still applies, so the angles set by hand survive the update and only the matrices
    // follow them. With an identity parent, the hinge must map onto itself.
    fins.Update(parent);
    D3DXVECTOR3 hinge(0.6f, 0.18f, 0), moved;
    D3DXVec3TransformCoord(&moved, &hinge, &fins.m_LeftWorld);
    EXPECT_NEAR(moved.x, 0.6f, 1e-5f);
    EXPECT_NEAR(moved.y, 0.18f, 1e-5f);

    CFishBackFins back;
    back.m_Code = 3;
    back.m_YawLeft = 0.1f;
    back.Update(parent);
    EXPECT_NEAR(back.m_YawLeft, 0.095f, 1e-6f);
    D3DXVECTOR3 backHinge(-0.45f, -0.85f, 0);
    // The hinge must stay put at whatever yaw the update leaves, so the check needs no exact
    // angle, only one that is not zero.
    back.m_YawRight = 0.3f;
    back.Update(parent);
    D3DXVec3TransformCoord(&moved, &backHinge, &back.m_RightWorld);
    EXPECT_NEAR(moved.x, -0.45f, 1e-5f);
    EXPECT_NEAR(moved.y, -0.85f, 1e-5f);
}
