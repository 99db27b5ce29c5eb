// The swim animator on a skeleton made in code: the tail wave, the front
// turn, the quarter reports and the skin matrices.
#include <gtest/gtest.h>

#include <cmath>

#include "world/fish/FishSkeletonFixture.h"
#include "world/fish/SwimAnimator.h"

namespace {

void ExpectMatrixNear(const D3DXMATRIX& a, const D3DXMATRIX& b, float eps = 1e-5f)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(a.m[r][c], b.m[r][c], eps) << r << "," << c;
        }
    }
}

// The combined matrix of bone b from poses given per bone (rest elsewhere).
D3DXMATRIX Combined(FishSkeletonFixture& f, int b, const CSwimAnimator& a)
{
    D3DXMATRIX m = a.Pose(static_cast<uint32_t>(b));
    for (int p = FishFixtureParent(b); p >= 0; p = FishFixtureParent(p)) {
        m = m * a.Pose(static_cast<uint32_t>(p));
    }
    (void)f;
    return m;
}

} // namespace

TEST(SwimAnimatorTest, BindNeedsTwelveBones)
{
    FishSkeletonFixture small(11), enough(12), body(13);
    CSwimAnimator a;
    EXPECT_EQ(a.Bind(small.Model()), 0);
    EXPECT_EQ(a.Bind(nullptr), 0);
    EXPECT_EQ(a.Bind(enough.Model()), 1);
    EXPECT_EQ(a.m_Count, 11u);
    ASSERT_EQ(a.Bind(body.Model()), 1);
    EXPECT_EQ(a.m_Count, 12u);
    EXPECT_EQ(a.SkinMatrixCount(), 13u); // one per bone, all computed
    EXPECT_EQ(a.m_Angles.size(), 12u);
}

// The wave: bone i takes sin((phase + (i - 1) phaseStep) speed 2pi/240) amplitude,
// limited in its step and clamped to 35 degrees; bones 1 to count - 7 only.
TEST(SwimAnimatorTest, WaveRunsDownTheTail)
{
    struct Case {
        float speed, amplitude, maxStep, phaseStep;
        uint32_t ticks;
    } cases[] = {
        {1.0f, 10.0f, 90.0f, 40.0f, 30}, // free: the sine itself
        {2.5f, 5.0f, 1.5f, 80.0f, 17},   // cruise: the step limit bites
        {10.0f, 50.0f, 90.0f, 20.0f, 7}, // beyond 35 degrees: clamped
        {2.0f, 20.0f, 3.0f, 0.0f, 45},   // a turn: every bone alike
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        FishSkeletonFixture f;
        CSwimAnimator a;
        ASSERT_EQ(a.Bind(f.Model()), 1);
        a.Configure(c.speed, c.amplitude, c.maxStep, c.phaseStep);
        a.Update(c.ticks);
        const float amp = c.amplitude * 0.017453292f, step = c.maxStep * 0.017453292f;
        float t = static_cast<float>(c.ticks);
        for (uint32_t i = 1; i <= 5; ++i) {
            float want = std::sin(t * c.speed * 0.02617994f) * amp;
            want = std::fmax(-step, std::fmin(step, want)); // from 0 at bind
            want = std::fmax(-0.6108652f, std::fmin(0.6108652f, want));
            EXPECT_NEAR(a.m_Angles[i], want, 1e-5f) << i;
            D3DXMATRIX rot, rest, pose;
            D3DXMatrixRotationY(&rot, want);
            D3DXVECTOR3 p = FishFixtureBonePosition(static_cast<int>(i)) -
                            FishFixtureBonePosition(FishFixtureParent(static_cast<int>(i)));
            D3DXMatrixTranslation(&rest, p.x, p.y, p.z);
            pose = rot * rest;
            ExpectMatrixNear(a.Pose(i), pose);
            // The frame holds the bone's combined placement, the skin matrix offset x combined.
            D3DXMATRIX combined = Combined(f, static_cast<int>(i), a);
            ExpectMatrixNear(f.Bone(static_cast<int>(i))->m_Combined, combined);
            D3DXMATRIX offset;
            D3DXVECTOR3 q = FishFixtureBonePosition(static_cast<int>(i));
            D3DXMatrixTranslation(&offset, -q.x, -q.y, -q.z);
            ExpectMatrixNear(a.SkinMatrices()[i], offset * combined);
            t += c.phaseStep;
            if (t > 240.0f) t -= 240.0f;
        }
        EXPECT_EQ(a.m_Angles[6], 0.0f); // the front chain is not waved
    }
}

// Posing starts from the rest locals every time: the same phase gives the
// same matrices however often it is reached, on every fish sharing a model.
TEST(SwimAnimatorTest, PosesDoNotAccumulate)
{
    FishSkeletonFixture f;
    CSwimAnimator a, b;
    ASSERT_EQ(a.Bind(f.Model()), 1);
    a.Configure(1.0f, 10.0f, 90.0f, 40.0f);
    a.TurnBones(0.05f, 0.3f);
    a.Update(60);
    std::vector<D3DXMATRIX> first(a.SkinMatrices(), a.SkinMatrices() + a.SkinMatrixCount());
    for (int k = 0; k < 5; ++k) {
        a.Update(240); // a whole cycle: the same phase again
    }
    ASSERT_EQ(b.Bind(f.Model()), 1); // a second fish on the same model
    a.Update(240);
    for (uint32_t i = 0; i < a.SkinMatrixCount(); ++i) {
        ExpectMatrixNear(a.SkinMatrices()[i], first[i]);
    }
    // The root and the spare bone stay at rest.
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    ExpectMatrixNear(a.SkinMatrices()[0], identity);
    ExpectMatrixNear(a.SkinMatrices()[12], identity);
}

TEST(SwimAnimatorTest, QuarterReports)
{
    FishSkeletonFixture f;
    CSwimAnimator a;
    ASSERT_EQ(a.Bind(f.Model()), 1);
    a.Configure(2.0f, 5.0f, 90.0f, 0.0f); // a cycle of 120 ticks
    struct Step {
        uint32_t ticks;
        int want;
    } steps[] = {{1, 0}, {1, -1}, {27, -1}, {2, 1}, {30, 2}, {28, -1}, {2, 3}, {30, 0}, {60, 2}};
    for (const Step& s : steps) {
        EXPECT_EQ(a.Update(s.ticks), s.want) << "phase " << a.m_Phase;
    }
    // After a reset of the quarter the current one is reported again.
    a.m_Quarter = -1;
    EXPECT_EQ(a.Update(0), 2);
}

TEST(SwimAnimatorTest, TurnBendsTheFrontBones)
{
    FishSkeletonFixture f;
    CSwimAnimator a;
    ASSERT_EQ(a.Bind(f.Model()), 1);
    const float target = 0.34906587f, sway = 0.08f;
    for (int call = 1; call <= 25; ++call) {
        a.TurnBones(sway, target);
        float want = std::fmin(target, 0.017453292f * static_cast<float>(call));
        EXPECT_NEAR(a.m_TurnFront, want, 1e-5f) << call;
        EXPECT_NEAR(a.m_TurnBack, want, 1e-5f) << call;
    }
    // Bone 6 pitches by -turnFront and sways; bone 8 sways the other way by
    // half as much again; bone 10 pitches back and sways by 2.25 times;
    // 7, 9 and 11 keep their rest.
    struct Bone {
        int k;
        float pitch, sway;
    } bones[] = {{6, -target, sway}, {8, 0.0f, sway * -1.5f}, {10, target, sway * 2.25f}};
    for (const Bone& b : bones) {
        D3DXVECTOR3 p = FishFixtureBonePosition(b.k) - FishFixtureBonePosition(FishFixtureParent(b.k));
        D3DXMATRIX to, back, r, y, rest;
        D3DXMatrixTranslation(&to, p.x, p.y, p.z);
        D3DXMatrixTranslation(&back, -p.x, -p.y, -p.z);
        D3DXMatrixRotationX(&r, b.pitch);
        D3DXMatrixRotationY(&y, b.sway);
        rest = to;
        ExpectMatrixNear(a.Pose(static_cast<uint32_t>(b.k)), to * r * y * back * rest);
        D3DXMATRIX restNext;
        D3DXVECTOR3 q = FishFixtureBonePosition(b.k + 1) - FishFixtureBonePosition(b.k);
        D3DXMatrixTranslation(&restNext, q.x, q.y, q.z);
        ExpectMatrixNear(a.Pose(static_cast<uint32_t>(b.k + 1)), restNext);
    }
}
