// One fish's swim actions and behaviours on a skeleton made in code (no
// files): the action table, free swimming and its view cone, chasing,
// fighting, landing and the collision responses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/GameRandom.h"
#include "world/fish/Fish.h"
#include "world/environment/WaterEffects.h"
#include "world/fish/FishSkeletonFixture.h"

namespace {

// A fish at (0, -2, 0) facing +z at scale 0.05, its body posed on the fixture.
struct TestFish {
    FishSkeletonFixture skeleton;
    CFish fish;
    explicit TestFish(D3DXVECTOR3 at = D3DXVECTOR3(0, -2, 0), float scale = 0.05f)
    {
        EXPECT_EQ(fish.m_Body.m_Animator.Bind(skeleton.Model()), 1);
        fish.m_Transform.m_Position = at;
        fish.m_Scale = scale;
        fish.m_ModelScale = scale;
        fish.m_Transform.Scale(scale);
        fish.m_Speed = 20.0f;
        fish.m_MayJump = 1;
        fish.m_PitchUp = 1;
        fish.m_Transform.GetWorldMatrix();
    }
};

// A camera at the origin looking along +z.
D3DXMATRIX ViewFromOrigin()
{
    D3DXMATRIX view;
    D3DXMatrixIdentity(&view);
    return view;
}

template <typename Records>
int Live(const Records& records)
{
    int n = 0;
    for (const auto& r : records) n += r.live ? 1 : 0;
    return n;
}

float HeadingDegrees(const CFish& f)
{
    return std::atan2(f.m_Transform.m_Orientation._31, f.m_Transform.m_Orientation._33) * 57.29578f;
}

} // namespace

TEST(FishTest, SetActionCodesCountdownsAndNoOps)
{
    struct Case {
        int32_t action;
        int32_t code;
        int32_t lo, hi; // default countdown range
    } cases[] = {
        {SWIM_RISE, 0, 10, 39},          {SWIM_SINK, 0, 10, 39},    {SWIM_DART, 3, 2, 4},
        {SWIM_STRIKE, 3, 2, 4},          {SWIM_BITE, 3, 2, 4},      {SWIM_HOLD, 3, 2, 4},
        {SWIM_CARRY_TURN_B, 13, 150, 150}, {SWIM_CARRY_TURN_A, 12, 150, 150}, {SWIM_SPIT, 11, 45, 104},
        {SWIM_GLIDE, 10, 60, 179},       {SWIM_BACK, 11, 45, 104},  {SWIM_TURN_A, 12, 150, 150},
        {SWIM_TURN_B, 13, 150, 150},     {SWIM_FLEE_TURN_A, 12, 150, 150}, {SWIM_FLEE_TURN_B, 13, 150, 150},
        {SWIM_RECOIL, 16, 45, 104},      {SWIM_JUMP, 3, 40, 40},
    };
    GameSrand(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        TestFish t;
        t.fish.SetAction(c.action, 33.0f, -1);
        EXPECT_EQ(t.fish.m_Action, c.action);
        EXPECT_EQ(t.fish.m_PreviousAction, SWIM_CRUISE);
        EXPECT_EQ(t.fish.m_Head.m_Code, c.code);
        EXPECT_EQ(t.fish.m_PectoralFins.m_Code, c.code);
        EXPECT_EQ(t.fish.m_BackFins.m_Code, c.code);
        EXPECT_GE(t.fish.m_Countdown, c.lo);
        EXPECT_LE(t.fish.m_Countdown, c.hi);
        if (c.code == 3) {
            EXPECT_FLOAT_EQ(t.fish.m_Head.m_WobbleSpeed, 12.0f);
        }
        // A duration is taken as given, except by the leap.
        t.fish.SetAction(SWIM_CRUISE, 0, -1);
        t.fish.SetAction(c.action, 0, 77);
        EXPECT_EQ(t.fish.m_Countdown, c.action == SWIM_JUMP ? 40 : 77);
    }
    // The same action again keeps its turn angle; cruise keeps the countdown;
    // an action above 17 changes nothing.
    TestFish t;
    t.fish.SetAction(SWIM_TURN_A, 30.0f, -1);
    t.fish.SetAction(SWIM_TURN_A, 80.0f, -1);
    EXPECT_FLOAT_EQ(t.fish.m_TurnAngle, 30.0f);
    t.fish.m_Countdown = 12;
    t.fish.SetAction(SWIM_CRUISE, 0, 99);
    EXPECT_EQ(t.fish.m_Countdown, 12);
    t.fish.SetAction(18, 0, -1);
    EXPECT_EQ(t.fish.m_Action, SWIM_CRUISE);
}

// A free-swimming turn lasts 30 frames and turns the fish by -turnAngle
// degrees; outside the view cone the fish is frozen.
TEST(FishTest, FreeTurnTakesThirtyFramesAndTheConeFreezes)
{
    GameSrand(1);
    TestFish t(D3DXVECTOR3(0, -2, 5));
    t.fish.SetAction(SWIM_TURN_A, 45.0f, -1);
    float before = HeadingDegrees(t.fish);
    int frames = 0;
    while (t.fish.m_Action == SWIM_TURN_A && frames < 100) {
        t.fish.SwimFree(ViewFromOrigin(), 0);
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    EXPECT_NEAR(HeadingDegrees(t.fish) - before, -45.0f, 0.05f);
    EXPECT_EQ(t.fish.m_Action, SWIM_CRUISE);

    struct Cone {
        D3DXVECTOR3 at;
        int32_t viewMode;
        uint32_t full, low;
    } cones[] = {
        {{0, -2, 5}, 0, 1, 1},     {{0, -2, -5}, 0, 0, 0},    {{0, -2, 25}, 0, 0, 0},  // behind, too far
        {{12, -2, 5}, 0, 0, 0},    {{6, -2, 5}, 0, 1, 0},      // 67 degrees off; 50 to 55: full only
        {{0, -4, 5}, 0, 0, 0},     {{0, -2.2f, 5}, 0, 1, 1},   // 38 and 24 degrees down in mode 0
        {{0, 2.5f, 3}, 1, 0, 1},   {{0, -1, 5}, 1, 1, 1},      // 40 degrees up in mode 1
        {{0, -2, -5}, 2, 1, 0},                                // other modes swim unseen
    };
    for (const Cone& c : cones) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << "," << c.at.z << " mode " << c.viewMode);
        TestFish f(c.at);
        f.fish.SetAction(SWIM_GLIDE, 0, 50);
        f.fish.SwimFree(ViewFromOrigin(), c.viewMode);
        EXPECT_EQ(f.fish.m_VisibleFull, c.full);
        EXPECT_EQ(f.fish.m_VisibleLow, c.low);
        bool moved = f.fish.m_Transform.m_Position != c.at;
        EXPECT_EQ(moved, c.full == 1);
    }
}

TEST(FishTest, FreeSwimDepthAndActionEnds)
{
    GameSrand(3);
    // Near the surface the fish is pushed down; a dart ends in a glide above -0.8.
    TestFish t(D3DXVECTOR3(0, -0.3f, 5));
    t.fish.SetAction(SWIM_DART, 0, 5);
    t.fish.SwimFree(ViewFromOrigin(), 0);
    EXPECT_EQ(t.fish.m_Action, SWIM_GLIDE);
    EXPECT_LT(t.fish.m_Transform.m_Position.y, -0.3f);
    // Rising ends at its countdown with a dart when nothing is touched, else a cruise.
    TestFish r;
    r.fish.SetAction(SWIM_RISE, 0, 3);
    for (int i = 0; i < 4; ++i) r.fish.SwimFree(ViewFromOrigin(), 2);
    EXPECT_EQ(r.fish.m_Action, SWIM_DART);
    EXPECT_EQ(r.fish.m_WanderCountdown, 500);
    EXPECT_NEAR(r.fish.m_Pitch, -0.06f, 1e-5f);
}

TEST(FishTest, ChaseStrikeBiteAndCarry)
{
    GameSrand(11);
    TestFish t;
    const D3DXVECTOR3 rodTip(5, 1, 0);
    // A lure far ahead: the approaching fish darts at it.
    t.fish.BeginApproach();
    EXPECT_EQ(t.fish.m_CloseApproach, 1u);
    D3DXVECTOR3 lure(0, -2, 3);
    t.fish.ChaseLure(lure, rodTip);
    EXPECT_EQ(t.fish.m_Action, SWIM_DART);
    EXPECT_EQ(t.fish.m_Countdown, 100);
    // A lure behind turns the fish toward it.
    TestFish b;
    b.fish.ChaseLure(D3DXVECTOR3(1, -2, -3), rodTip);
    EXPECT_EQ(b.fish.m_Action, SWIM_TURN_A);
    EXPECT_LT(b.fish.m_TurnAngle, -90.0f);
    // The strike opens the mouth near the lure and bites closer still.
    TestFish s;
    s.fish.BeginStrike();
    EXPECT_EQ(s.fish.m_Action, SWIM_STRIKE);
    D3DXVECTOR3 near(0, -2, 0.11f); // inside 2.4 x scale
    s.fish.ChaseLure(near, rodTip);
    EXPECT_EQ(s.fish.m_Action, SWIM_BITE);
    EXPECT_EQ(s.fish.m_Head.m_MouthState, MOUTH_CLOSED); // it snapped shut at once
    // Once the mouth is shut the fish turns away from the rod (the rod on its +x side).
    int frames = 0;
    while (s.fish.m_Action == SWIM_BITE && frames < 20) {
        s.fish.ChaseLure(near, rodTip);
        ++frames;
    }
    EXPECT_EQ(s.fish.m_Action, SWIM_CARRY_TURN_A);
    EXPECT_GE(s.fish.m_TurnAngle, 70.0f);
    EXPECT_LE(s.fish.m_TurnAngle, 90.0f);
    for (int i = 0; i < 31 && s.fish.m_Action != SWIM_HOLD; ++i) s.fish.ChaseLure(near, rodTip);
    EXPECT_EQ(s.fish.m_Action, SWIM_HOLD);
}

TEST(FishTest, ChaseDepthRuleAndSurfaceSplash)
{
    struct Case {
        int32_t action;
        float y, want;
    } cases[] = {
        {SWIM_GLIDE, -0.05f, -0.1f},      // above -0.1: put back to -0.1
        {SWIM_GLIDE, -0.15f, -0.1575f},   // between: sinks by 0.0075
        {SWIM_STRIKE, 0.02f, 0.0175f},    // striking: may break the surface
        {SWIM_STRIKE, 0.06f, 0.06f},      // above 0.05 it stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        CWaterEffects effects;
        TestFish t(D3DXVECTOR3(0, c.y, 0));
        t.fish.m_WaterEffects = &effects;
        t.fish.SetAction(c.action, 0, 200);
        t.fish.m_Speed = 0; // no forward step
        t.fish.ChaseLure(D3DXVECTOR3(0, c.y, 2.0f), D3DXVECTOR3(5, 1, 0));
        EXPECT_NEAR(t.fish.m_Transform.m_Position.y, c.want, 1e-5f);
        // A strike splash: one splash and a ring.
        EXPECT_EQ(Live(effects.Splashes().Records()), c.want > -0.025f && c.want < 0.025f ? 1 : 0);
    }
}

TEST(FishTest, FightTurnsAwayFromTheBoatAndSplashes)
{
    GameSrand(5);
    CWaterEffects effects;
    // The run-to point straight ahead of the fish, the boat behind it: the
    // direction from the boat lies within 45 degrees ahead, so it turns away.
    TestFish t;
    t.fish.m_WaterEffects = &effects;
    t.fish.BeginFight();
    t.fish.Fight(D3DXVECTOR3(0.5f, -2, 40), D3DXVECTOR3(0, 0, -10), 1.0f, 0);
    EXPECT_EQ(Live(effects.Bubbles().Records()), 3);
    EXPECT_EQ(t.fish.m_Action, SWIM_TURN_A);
    EXPECT_GE(t.fish.m_TurnAngle, 30.0f);
    EXPECT_EQ(t.fish.m_BubbleCounter, 3 - 1); // three added, one frame of bubbles spent
    // A fish that has not moved turns by 60 to 100 degrees.
    TestFish s;
    s.fish.BeginFight();
    s.fish.Fight(D3DXVECTOR3(40, -2, 0), D3DXVECTOR3(0, 0, 0), 1.0f, 1);
    EXPECT_TRUE(s.fish.m_Action == SWIM_TURN_A || s.fish.m_Action == SWIM_TURN_B);
    EXPECT_GE(std::fabs(s.fish.m_TurnAngle), 60.0f);
    EXPECT_LE(std::fabs(s.fish.m_TurnAngle), 100.0f);
    // A fighting turn takes a tenth of its angle a frame and ends after 8 frames.
    int frames = 0;
    while (s.fish.m_Action != SWIM_CRUISE && frames < 20) {
        s.fish.Fight(D3DXVECTOR3(40, -2, 0), D3DXVECTOR3(0, 0, 0), 1.0f, 0);
        ++frames;
    }
    EXPECT_EQ(frames, 8);
    // At the surface the fish thrashes and sinks back.
    CWaterEffects surface;
    TestFish top(D3DXVECTOR3(0, -0.01f, 0));
    top.fish.m_WaterEffects = &surface;
    top.fish.SetAction(SWIM_GLIDE, 0, -1);
    top.fish.Fight(D3DXVECTOR3(40, -2, 0), D3DXVECTOR3(0, 0, 0), 1.0f, 0);
    EXPECT_EQ(Live(surface.Splashes().Records()), 2); // a thrash: two splashes and a ring
    EXPECT_EQ(top.fish.m_BubbleCounter, 59); // it stayed down: bubbles for 60 frames, one spent
    EXPECT_LT(top.fish.m_Transform.m_Position.y, -0.01f);
    // A leap is exempt from the sinking and ends above 5 x scale.
    TestFish jump(D3DXVECTOR3(0, 0.3f, 0));
    jump.fish.SetAction(SWIM_JUMP, 0, -1);
    jump.fish.Fight(D3DXVECTOR3(40, -2, 0), D3DXVECTOR3(0, 0, 0), 1.0f, 0);
    EXPECT_EQ(jump.fish.m_Action, SWIM_CRUISE);
}

TEST(FishTest, LandedFishHangsNoseUpFromThePoint)
{
    GameSrand(9);
    TestFish t;
    D3DXMATRIX pose;
    D3DXMatrixTranslation(&pose, 7, 8, 9);
    t.fish.PoseLanded(pose);
    t.fish.m_Transform.Scale(t.fish.m_ModelScale);
    EXPECT_EQ(t.fish.m_Action, SWIM_GLIDE);
    EXPECT_FLOAT_EQ(t.fish.m_Pitch, -1.5707964f);
    D3DXVECTOR3 point(1, 0.5f, 2);
    t.fish.HoldLanded(point);
    // The mouth, two model units ahead of the origin, is at the point.
    D3DXVECTOR3 mouth = t.fish.PointAhead(2.0f);
    EXPECT_NEAR(mouth.x, 1.0f, 1e-4f);
    EXPECT_NEAR(mouth.y, 0.5f, 1e-4f);
    EXPECT_NEAR(mouth.z, 2.0f, 1e-4f);
    EXPECT_LT(t.fish.m_Transform.m_Position.y, 0.5f); // hanging below it
}

TEST(FishTest, ObstacleResponses)
{
    GameSrand(2);
    struct Case {
        D3DXVECTOR3 contact;
        float distance;
        uint32_t keep;
        bool recoils;
    } cases[] = {
        {{0, -2, 1}, 0.5f, 0, true},     // straight ahead
        {{1, -2, 0}, 0.5f, 0, false},    // beside
        {{1, -2, 0}, 0.1f, 0, true},     // beside but close
        {{0, -2, 0}, 0.5f, 0, false},    // at the centre: no direction, far enough
        {{0, -2, 1}, 0.05f, 1, false},   // kept
    };
    for (const Case& c : cases) {
        TestFish t;
        t.fish.OnObstacle(c.contact, D3DXVECTOR3(0, 1, 0), c.distance, 0.04f, c.keep);
        EXPECT_EQ(t.fish.m_Action == SWIM_RECOIL, c.recoils);
        EXPECT_NEAR(t.fish.m_Transform.m_Position.y, -1.96f, 1e-6f);
        EXPECT_FALSE(std::isnan(t.fish.m_Transform.m_Position.x));
    }
    TestFish a;
    a.fish.SetAction(SWIM_DART, 0, -1);
    a.fish.OnObstacleAhead(5.0f);
    EXPECT_EQ(a.fish.m_Action, SWIM_GLIDE);
    a.fish.OnObstacleAhead(0.9f);
    EXPECT_EQ(a.fish.m_Action, SWIM_CRUISE);
    a.fish.m_Countdown = -1;
    a.fish.OnObstacleAhead(0.4f);
    EXPECT_TRUE(a.fish.m_Action == SWIM_TURN_A || a.fish.m_Action == SWIM_TURN_B);
    EXPECT_GE(std::fabs(a.fish.m_TurnAngle), 50.0f);
    EXPECT_EQ(a.fish.m_Contact, 1u);
}
