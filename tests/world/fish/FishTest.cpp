// One fish's swim actions and behaviours on a skeleton made in code (no
// files): the action table, free swimming and its view cone, chasing,
// fighting, landing and the collision responses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/GameRandom.h"
#include "support/ScriptedRandom.h"
#include "world/environment/WaterEffects.h"
#include "world/fish/Fish.h"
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
    for (const auto& r : records)
        n += r.live ? 1 : 0;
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
        {SWIM_RISE, 0, 10, 39},
        {SWIM_SINK, 0, 10, 39},
        {SWIM_DART, 3, 2, 4},
        {SWIM_STRIKE, 3, 2, 4},
        {SWIM_BITE, 3, 2, 4},
        {SWIM_HOLD, 3, 2, 4},
        {SWIM_CARRY_TURN_B, 13, 150, 150},
        {SWIM_CARRY_TURN_A, 12, 150, 150},
        {SWIM_SPIT, 11, 45, 104},
        {SWIM_GLIDE, 10, 60, 179},
        {SWIM_BACK, 11, 45, 104},
        {SWIM_TURN_A, 12, 150, 150},
        {SWIM_TURN_B, 13, 150, 150},
        {SWIM_FLEE_TURN_A, 12, 150, 150},
        {SWIM_FLEE_TURN_B, 13, 150, 150},
        {SWIM_RECOIL, 16, 45, 104},
        {SWIM_JUMP, 3, 40, 40},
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
        {{0, -2, 5}, 0, 1, 1},   {{0, -2, -5}, 0, 0, 0},   {{0, -2, 25}, 0, 0, 0}, // behind, too far
        {{12, -2, 5}, 0, 0, 0},  {{6, -2, 5}, 0, 1, 0},    // 67 degrees off; 50 to 55: full only
        {{0, -4, 5}, 0, 0, 0},   {{0, -2.2f, 5}, 0, 1, 1}, // 38 and 24 degrees down in mode 0
        {{0, 2.5f, 3}, 1, 0, 1}, {{0, -1, 5}, 1, 1, 1},    // 40 degrees up in mode 1
        {{0, -2, -5}, 2, 1, 0},                            // other modes swim unseen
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
    for (int i = 0; i < 4; ++i)
        r.fish.SwimFree(ViewFromOrigin(), 2);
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
    for (int i = 0; i < 31 && s.fish.m_Action != SWIM_HOLD; ++i)
        s.fish.ChaseLure(near, rodTip);
    EXPECT_EQ(s.fish.m_Action, SWIM_HOLD);
}

TEST(FishTest, ChaseDepthRuleAndSurfaceSplash)
{
    struct Case {
        int32_t action;
        float y, want;
    } cases[] = {
        {SWIM_GLIDE, -0.05f, -0.1f},    // above -0.1: put back to -0.1
        {SWIM_GLIDE, -0.15f, -0.1575f}, // between: sinks by 0.0075
        {SWIM_STRIKE, 0.02f, 0.0175f},  // striking: may break the surface
        {SWIM_STRIKE, 0.06f, 0.06f},    // above 0.05 it stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        CWaterEffects effects;
        TestFish t(D3DXVECTOR3(0, c.y, 0));
        t.fish.SetWaterEffects(&effects);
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
    t.fish.SetWaterEffects(&effects);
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
    top.fish.SetWaterEffects(&surface);
    top.fish.SetAction(SWIM_GLIDE, 0, -1);
    top.fish.Fight(D3DXVECTOR3(40, -2, 0), D3DXVECTOR3(0, 0, 0), 1.0f, 0);
    EXPECT_EQ(Live(surface.Splashes().Records()), 2); // a thrash: two splashes and a ring
    EXPECT_EQ(top.fish.m_BubbleCounter, 59);          // it stayed down: bubbles for 60 frames, one spent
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
        {{0, -2, 1}, 0.5f, 0, true},   // straight ahead
        {{1, -2, 0}, 0.5f, 0, false},  // beside
        {{1, -2, 0}, 0.1f, 0, true},   // beside but close
        {{0, -2, 0}, 0.5f, 0, false},  // at the centre: no direction, far enough
        {{0, -2, 1}, 0.05f, 1, false}, // kept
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

// The rare draws of a cruising fish: a turn either way (1 in 2000 each, only
// once its countdown has run out), a dart (1 in 3000, only with nothing
// touched) and, once the wander count has run out, a rise (below the
// surface) or a sink (1 in 2000 each).
TEST(FishTest, CruiseRareDrawsPickTheNextAction)
{
    struct Case {
        const char* what;
        int32_t countdown, wander;
        uint32_t contact;
        float y;
        std::initializer_list<int> draws;
        int32_t action;
        float turn; // the turn angle, for the turns
    } cases[] = {
        {"turn A on 0", 0, 10, 0, -2, {0, 25}, SWIM_TURN_A, 35},
        {"turn A on 2000", 0, 10, 0, -2, {2000, 13}, SWIM_TURN_A, 23},
        {"turn B", 0, 10, 0, -2, {1, 4000, 5}, SWIM_TURN_B, -15},
        {"dart", 0, 10, 0, -2, {1, 1, 3000}, SWIM_DART, 0},
        {"no dart on 2000", 0, 10, 0, -2, {1, 1, 2000}, SWIM_CRUISE, 0},
        {"touching: no dart", 0, 10, 1, -2, {1, 1, 0}, SWIM_CRUISE, 0},
        {"counting down: no turn", 5, 10, 0, -2, {0}, SWIM_DART, 0},
        {"rise", 5, 0, 1, -2, {0}, SWIM_RISE, 0},
        {"sink", 5, 0, 1, -2, {1, 0}, SWIM_SINK, 0},
        {"neither", 5, 0, 1, -2, {1, 1}, SWIM_CRUISE, 0},
        {"wandering on: neither", 5, 10, 1, -2, {0}, SWIM_CRUISE, 0},
        {"at the surface: no rise", 5, 0, 1, 0, {0}, SWIM_SINK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFish t(D3DXVECTOR3(0, c.y, 5));
        t.fish.m_Countdown = c.countdown;
        t.fish.m_WanderCountdown = c.wander;
        t.fish.m_Contact = c.contact;
        ScriptedRandom draws(c.draws);
        t.fish.SwimFree(ViewFromOrigin(), 0);
        EXPECT_EQ(t.fish.m_Action, c.action);
        if (c.action == SWIM_TURN_A || c.action == SWIM_TURN_B) {
            EXPECT_FLOAT_EQ(t.fish.m_TurnAngle, c.turn);
        }
    }
}

// A fish that has risen or sunk cruises 500 frames before it may do so
// again; a sink ends at its countdown or nose straight down.
TEST(FishTest, RiseAndSinkWaitForTheWanderCount)
{
    ScriptedRandom draws({0});
    TestFish t;
    t.fish.m_Countdown = 10000; // no turns
    t.fish.m_WanderCountdown = 500;
    int frames = 0;
    while (t.fish.m_Action == SWIM_CRUISE && frames < 1000) {
        t.fish.m_Contact = 1; // no darts
        t.fish.SwimFree(ViewFromOrigin(), 2);
        ++frames;
    }
    EXPECT_EQ(frames, 501);
    EXPECT_EQ(t.fish.m_Action, SWIM_RISE);

    struct Case {
        int32_t duration;
        uint32_t contact;
        int frames;
        int32_t next;
    } sinks[] = {
        {500, 1, 105, SWIM_CRUISE}, // nose down past 90 degrees at 0.015 a frame
        {20, 0, 21, SWIM_DART},     // the countdown first
    };
    for (const Case& c : sinks) {
        SCOPED_TRACE(c.duration);
        TestFish s;
        s.fish.SetAction(SWIM_SINK, 0, c.duration);
        int n = 0;
        while (s.fish.m_Action == SWIM_SINK && n < 1000) {
            s.fish.m_Contact = c.contact;
            s.fish.SwimFree(ViewFromOrigin(), 2);
            ++n;
        }
        EXPECT_EQ(n, c.frames);
        EXPECT_EQ(s.fish.m_Action, c.next);
        EXPECT_EQ(s.fish.m_WanderCountdown, 500);
    }
}

// How a chase ends, by distance and by the draw: the dart at the lure, the
// cruise that darts, the glide, the backing off, the spit and the recoil.
TEST(FishTest, ChaseExitsByDistanceAndDraw)
{
    const D3DXVECTOR3 rodTip(5, 1, 0);
    struct Case {
        const char* what;
        int32_t action;
        uint32_t closeApproach;
        D3DXVECTOR3 lure; // the fish at (0, -2, 0) facing +z
        int draw;
        int32_t next;
    } cases[] = {
        // A close approach darts from 0.6 + 0.4r, another from 2 + r.
        {"close, 0.8 away, r 0", SWIM_CRUISE, 1, {0, -2.01f, 0.8f}, 0, SWIM_DART},
        {"close, 0.8 away, r 1", SWIM_CRUISE, 1, {0, -2.01f, 0.8f}, GAME_RAND_MAX, SWIM_CRUISE},
        {"far, 2.5 away, r 0", SWIM_CRUISE, 0, {0, -2.01f, 2.5f}, 0, SWIM_DART},
        {"far, 2.5 away, r 1", SWIM_CRUISE, 0, {0, -2.01f, 2.5f}, GAME_RAND_MAX, SWIM_CRUISE},
        // The dart stops within 0.8 + 0.1r of the lure.
        {"dart 0.85 away, r 0", SWIM_DART, 1, {0, -2, 0.86f}, 0, SWIM_DART},
        {"dart 0.85 away, r 1", SWIM_DART, 1, {0, -2, 0.86f}, GAME_RAND_MAX, SWIM_CRUISE},
        {"dart 0.95 away, r 1", SWIM_DART, 1, {0, -2, 0.96f}, GAME_RAND_MAX, SWIM_DART},
        {"glide, near", SWIM_GLIDE, 0, {0, -2, 0.5f}, 0, SWIM_CRUISE},
        {"glide, mid", SWIM_GLIDE, 0, {0, -2, 2.0f}, 0, SWIM_GLIDE},
        {"glide, far", SWIM_GLIDE, 0, {0, -2, 4.5f}, 0, SWIM_CRUISE},
        {"back, close and deep", SWIM_BACK, 0, {0, -2, 0.2f}, 0, SWIM_BACK},
        {"back, lure away", SWIM_BACK, 0, {0, -2, 0.5f}, 0, SWIM_CRUISE},
        {"rise", SWIM_RISE, 0, {0, -2, 2.0f}, 0, SWIM_CRUISE},
        {"sink", SWIM_SINK, 0, {0, -2, 2.0f}, 0, SWIM_CRUISE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFish t;
        t.fish.SetAction(c.action, 0, 100);
        t.fish.m_CloseApproach = c.closeApproach;
        ScriptedRandom draws({c.draw});
        t.fish.ChaseLure(c.lure, rodTip);
        EXPECT_EQ(t.fish.m_Action, c.next);
        if (c.action == SWIM_DART && c.next == SWIM_CRUISE) {
            EXPECT_EQ(t.fish.m_CloseApproach, 0u);
        }
    }
    // A fish backing off near the surface cruises again.
    TestFish shallow(D3DXVECTOR3(0, -0.5f, 0));
    shallow.fish.SetAction(SWIM_BACK, 0, 100);
    shallow.fish.ChaseLure(D3DXVECTOR3(0, -0.5f, 0.2f), rodTip);
    EXPECT_EQ(shallow.fish.m_Action, SWIM_CRUISE);

    // The spit ends in a flee turn of 60 to 90 degrees, odd draws to the
    // one side, even to the other, and the fish loses interest.
    struct Spit {
        std::initializer_list<int> draws;
        int32_t next;
        float turn;
    } spits[] = {
        {{1, 0}, SWIM_FLEE_TURN_A, 60.0f},
        {{0, GAME_RAND_MAX}, SWIM_FLEE_TURN_B, -90.0f},
    };
    for (const Spit& c : spits) {
        TestFish t;
        t.fish.LetGo();
        t.fish.m_Interested = 1;
        t.fish.m_Countdown = 0;
        ScriptedRandom draws(c.draws);
        t.fish.ChaseLure(D3DXVECTOR3(0, -2, 1), rodTip);
        EXPECT_EQ(t.fish.m_Action, c.next);
        EXPECT_NEAR(t.fish.m_TurnAngle, c.turn, 0.01f);
        EXPECT_EQ(t.fish.m_Interested, 0u);
    }
    // The recoil cruises once its countdown has run out.
    TestFish r;
    r.fish.SetAction(SWIM_RECOIL, 0, 1);
    r.fish.ChaseLure(D3DXVECTOR3(0, -2, 2), rodTip);
    EXPECT_EQ(r.fish.m_Action, SWIM_RECOIL);
    r.fish.ChaseLure(D3DXVECTOR3(0, -2, 2), rodTip);
    EXPECT_EQ(r.fish.m_Action, SWIM_CRUISE);
}

// A fighting dart ends when its countdown runs out at a cycle's restart: an
// odd draw cruises on, else a second draw turns it 50 to 95 degrees with a
// burst of bubbles.
TEST(FishTest, FightDartEndsByTheDraw)
{
    struct Case {
        std::initializer_list<int> draws;
        int32_t next;
        float turn;
        bool bubbles;
    } cases[] = {
        {{1}, SWIM_CRUISE, 0, false},
        {{0, 1, 0}, SWIM_TURN_A, 50.0f, true},
        {{0, 0, GAME_RAND_MAX}, SWIM_TURN_B, -95.0f, true},
    };
    for (const Case& c : cases) {
        TestFish t;
        t.fish.BeginForcedFight();
        t.fish.m_Countdown = 0;
        const D3DXVECTOR3 runTo(0, -2, 40), boat(0, 0, -10);
        ScriptedRandom draws(c.draws);
        int frames = 0;
        while (t.fish.m_Action == SWIM_DART && frames < 200) {
            t.fish.Fight(runTo, boat, 1.0f, 0);
            ++frames;
        }
        ASSERT_LT(frames, 200);
        EXPECT_EQ(t.fish.m_Action, c.next);
        if (c.next != SWIM_CRUISE) {
            EXPECT_NEAR(t.fish.m_TurnAngle, c.turn, 0.01f);
        }
        EXPECT_EQ(t.fish.m_BubbleCounter > 0, c.bubbles);
    }
    // A dart that has not moved for a while turns at once, 60 to 100 degrees.
    TestFish still;
    still.fish.BeginForcedFight();
    ScriptedRandom draws({0, GAME_RAND_MAX});
    still.fish.Fight(D3DXVECTOR3(0, -2, 40), D3DXVECTOR3(0, 0, -10), 1.0f, 1);
    EXPECT_EQ(still.fish.m_Action, SWIM_TURN_B);
    EXPECT_NEAR(still.fish.m_TurnAngle, -100.0f, 0.01f);
}

// A landed fish thrashes at the surface: always the first time, then on one
// draw in 12; it turns to and fro, even draws first to the A side, and
// after a turn A a draw of 0 in the low two bits lets it hang still.
TEST(FishTest, LandedFishSplashesAndTurnsByTheDraw)
{
    struct Splash {
        float pointY;
        int draw;
        int32_t splashes; // after five frames
    } splashes[] = {
        {0.05f, 1, 1},  // at the surface: the first frame only
        {0.05f, 12, 5}, // every frame on a draw of 12
        {1.0f, 0, 0},   // held high: never
    };
    for (const Splash& c : splashes) {
        SCOPED_TRACE(testing::Message() << c.pointY << " " << c.draw);
        CWaterEffects effects;
        TestFish t;
        t.fish.SetWaterEffects(&effects);
        D3DXMATRIX pose;
        D3DXMatrixIdentity(&pose);
        t.fish.PoseLanded(pose);
        t.fish.m_Transform.Scale(t.fish.m_ModelScale);
        ScriptedRandom draws({c.draw});
        for (int i = 0; i < 5; ++i)
            t.fish.HoldLanded(D3DXVECTOR3(0, c.pointY, 0));
        EXPECT_EQ(t.fish.m_SplashCount, c.splashes);
        EXPECT_EQ(Live(effects.Splashes().Records()) > 0, c.splashes > 0);
    }

    struct Turns {
        int draw;
        int32_t sequence[4]; // the actions it takes after the first glide
    } turns[] = {
        {1, {SWIM_TURN_B, SWIM_TURN_A, SWIM_TURN_B, SWIM_TURN_A}},
        {0, {SWIM_TURN_A, SWIM_GLIDE, SWIM_TURN_A, SWIM_GLIDE}},
        {2, {SWIM_TURN_A, SWIM_TURN_B, SWIM_TURN_A, SWIM_TURN_B}},
    };
    for (const Turns& c : turns) {
        SCOPED_TRACE(c.draw);
        TestFish t;
        D3DXMATRIX pose;
        D3DXMatrixIdentity(&pose);
        t.fish.PoseLanded(pose);
        t.fish.m_Transform.Scale(t.fish.m_ModelScale);
        ScriptedRandom draws({c.draw});
        std::vector<int32_t> seen;
        int32_t last = t.fish.m_Action;
        for (int i = 0; i < 2000 && seen.size() < 4; ++i) {
            t.fish.HoldLanded(D3DXVECTOR3(0, 1.0f, 0));
            if (t.fish.m_Action != last) {
                last = t.fish.m_Action;
                seen.push_back(last);
                if (last == SWIM_TURN_A || last == SWIM_TURN_B) {
                    EXPECT_GE(std::fabs(t.fish.m_TurnAngle), 20.0f);
                    EXPECT_LE(std::fabs(t.fish.m_TurnAngle), 30.0f);
                    EXPECT_EQ(t.fish.m_TurnAngle > 0, last == SWIM_TURN_A);
                }
            }
        }
        ASSERT_EQ(seen.size(), 4u);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(seen[k], c.sequence[k]) << k;
    }
}
