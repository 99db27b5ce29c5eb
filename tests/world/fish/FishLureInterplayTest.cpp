// The school's lure interplay with hand-made positions: noticing, the
// approach and giving up, the nibble, the hold and letting go, the hook, the
// fight on the line, landing, respawning and resetting.
#include <gtest/gtest.h>

#include <cmath>

#include "world/fish/FishSchoolFixture.h"

namespace {

const D3DXVECTOR3 kRodTip(0, 1.5f, -12);
const D3DXVECTOR3 kBoat(0, 0, -12);

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    D3DXVECTOR3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

class FishLureInterplayTest : public FishSchoolFixture {
protected:
    // Fish facing +z at the given spots (group 0), all active.
    void Spawn(const std::vector<D3DXVECTOR3>& at)
    {
        std::vector<FishPosRecord> g;
        for (const D3DXVECTOR3& p : at)
            g.push_back({p.x, p.y, p.z, 0, 0, 0});
        WritePositions({g});
        ASSERT_EQ(Load(100), 0);
        GameSrand(99);
    }
    void Step(const D3DXVECTOR3& lure, float line = 12.0f, int32_t slot = 3, float* tension = nullptr)
    {
        m_School.UpdateLureInterplay(slot, lure, kRodTip, kBoat, line, tension);
    }
    CFish& Fish(uint32_t i) { return *m_School.FishAt(i); }
};

} // namespace

TEST_F(FishLureInterplayTest, NoticeRadiusByWeatherAndLure)
{
    struct Case {
        int32_t weather, slot;
        float distance;
        bool notices;
    } cases
        [] =
            {
                {0, 0, 1.7f, true},   {0, 5, 1.5f, false},  {0, 5, 1.2f, true},  {0, 9, 1.5f, false},
                {1, 1, 1.7f, true},   {1, 0, 1.5f, false},  {1, 0, 1.2f, true},  {2, 0, 0.01f, false},
                {2, 2, 0.01f, false}, {2, 3, 0.7f, true},   {2, 3, 0.9f, false}, {2, 7, 1.2f, true},
                {7, 3, 0.1f, false},  {0, 10, 0.1f, false}, // outside the table: never
            };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "weather " << c.weather << " slot " << c.slot << " at " << c.distance);
        Spawn({{0, -2, 0}});
        m_Profile.m_Weather = c.weather;
        Step(D3DXVECTOR3(0, -2, c.distance), 12.0f, c.slot);
        EXPECT_EQ(Fish(0).m_LureState == FISH_APPROACHING, c.notices);
        if (c.notices) {
            EXPECT_EQ(Fish(0).m_Interested, 1u);
            EXPECT_EQ(Fish(0).m_CloseApproach, 1u);
            EXPECT_GE(Fish(0).m_ApproachLimit, 4.2f);
            EXPECT_LE(Fish(0).m_ApproachLimit, 7.2f);
        }
    }
}

TEST_F(FishLureInterplayTest, AtMostTwoFishTakeNoticeAtOnce)
{
    const D3DXVECTOR3 lure(0, -2, 1);
    Spawn({{0, -2, 0}, {0.5f, -2, 0}, {-0.5f, -2, 0}, {0, -2, 30}});
    // Several may notice in one frame: the count is taken before the loop.
    Step(lure);
    EXPECT_EQ(Fish(0).m_LureState, FISH_APPROACHING);
    EXPECT_EQ(Fish(1).m_LureState, FISH_APPROACHING);
    EXPECT_EQ(Fish(2).m_LureState, FISH_APPROACHING);
    // Two fish out of the unaware state (a spooked one counts) hold the rest back.
    Spawn({{0, -2, 0}, {0.5f, -2, 0}, {0, -2, 30}});
    Fish(1).m_LureState = FISH_SPOOKED;
    Fish(2).m_LureState = FISH_SPOOKED; // 29 from the lure: it comes back beyond 20
    Step(lure);
    EXPECT_EQ(Fish(0).m_LureState, FISH_UNAWARE);
    EXPECT_EQ(Fish(2).m_LureState, FISH_UNAWARE);
    Step(lure);
    EXPECT_EQ(Fish(0).m_LureState, FISH_APPROACHING);
    EXPECT_EQ(Fish(1).m_LureState, FISH_SPOOKED);
}

TEST_F(FishLureInterplayTest, ApproachingFishGivesUpOnAShortLine)
{
    Spawn({{0, -2, 0}});
    Step(D3DXVECTOR3(0, -2, 1));
    ASSERT_EQ(Fish(0).m_LureState, FISH_APPROACHING);
    Step(D3DXVECTOR3(0, -2, 1), Fish(0).m_ApproachLimit + 0.01f);
    EXPECT_EQ(Fish(0).m_LureState, FISH_APPROACHING);
    Step(D3DXVECTOR3(0, -2, 1), Fish(0).m_ApproachLimit);
    EXPECT_EQ(Fish(0).m_LureState, FISH_SPOOKED);
    EXPECT_TRUE(Fish(0).m_Action == SWIM_FLEE_TURN_A || Fish(0).m_Action == SWIM_FLEE_TURN_B);
    EXPECT_EQ(Fish(0).m_Interested, 0u);
    // DropApproaching sends every follower away the same way.
    Spawn({{0, -2, 0}, {1, -2, 0}});
    Step(D3DXVECTOR3(0.5f, -2, 1));
    EXPECT_EQ(m_School.AnyApproaching(), 1);
    m_School.DropApproaching();
    Step(D3DXVECTOR3(0.5f, -2, 1));
    EXPECT_EQ(m_School.AnyApproaching(), 0);
}

TEST_F(FishLureInterplayTest, StrikeRollPicksTheNearestFacingFish)
{
    Spawn({{0, -2, 0}, {0.3f, -2, 0.5f}, {-0.3f, -2, 2.5f}});
    for (uint32_t i = 0; i < 3; ++i)
        Fish(i).m_LureState = FISH_APPROACHING;
    // The lure ahead of fish 0 and 1, behind fish 2: fish 1 is nearest.
    const D3DXVECTOR3 lure(0.2f, -2, 1.4f);
    m_School.RollStrike(lure);
    EXPECT_EQ(m_School.m_Engaged, 1);
    // All facing away: none, and no strike.
    m_School.FishAt(0)->m_Transform.Yaw(3.1415927f);
    m_School.FishAt(1)->m_Transform.Yaw(3.1415927f);
    EXPECT_EQ(m_School.RollStrike(lure), 0);
    EXPECT_EQ(m_School.m_Engaged, -1);
    // The chance follows the mask: a bluegill strikes one roll in 128.
    WritePositions({{}, {}, {{0, -2, 0, 0, 0, 0}}});
    ASSERT_EQ(Load(100), 0);
    GameSrand(5);
    Fish(0).m_LureState = FISH_APPROACHING;
    int strikes = 0;
    for (int k = 0; k < 12800; ++k)
        strikes += m_School.RollStrike(D3DXVECTOR3(0, -2, 1));
    EXPECT_GT(strikes, 60);
    EXPECT_LT(strikes, 140);
}

TEST_F(FishLureInterplayTest, NibbleHoldLetGoAndSpook)
{
    Spawn({{0, -2, 0}, {0, -0.1f, 0.5f}});
    const D3DXVECTOR3 lure(0, -2, 0.6f);
    Fish(0).m_LureState = FISH_APPROACHING;
    Fish(1).m_LureState = FISH_APPROACHING; // nearer, but above -0.2: not picked
    ASSERT_EQ(m_School.BeginNibble(lure, 1), 1);
    EXPECT_EQ(m_School.m_Engaged, 0);
    CFish& f = Fish(0);
    EXPECT_EQ(f.m_LureState, FISH_NIBBLING);
    EXPECT_EQ(f.m_Action, SWIM_STRIKE);
    EXPECT_EQ(f.m_NibbleCountdown, 180);
    EXPECT_EQ(f.m_HoldCountdown, f.m_Weight > 2500 ? 105 : f.m_Weight > 1200 ? 120 : 135);
    EXPECT_EQ(f.m_Stamina, f.m_StaminaMax);
    // The strike takes the lure into the mouth: holding.
    int frames = 0;
    while (f.m_LureState == FISH_NIBBLING && frames < 200) {
        Step(lure);
        ++frames;
    }
    ASSERT_EQ(f.m_LureState, FISH_HOLDING);
    EXPECT_EQ(m_School.IsEngagedFishHolding(), 1);
    EXPECT_EQ(m_School.IsEngagedFishBiting(), 1);
    // Held too long, the lure is spat out, and the fish loses interest.
    frames = 0;
    while (f.m_LureState == FISH_HOLDING && frames < 200) {
        Step(lure);
        ++frames;
    }
    EXPECT_EQ(f.m_LureState, FISH_LETTING_GO);
    EXPECT_EQ(m_School.m_LetGo, 1u);
    EXPECT_EQ(frames, f.m_Weight > 2500 ? 106 : f.m_Weight > 1200 ? 121 : 136);
    frames = 0;
    while (f.m_LureState == FISH_LETTING_GO && frames < 300) {
        Step(lure);
        ++frames;
    }
    EXPECT_EQ(f.m_LureState, FISH_SPOOKED);
    // A held lure stays within the line's length of the rod tip.
    Spawn({{0, -2, 0}});
    Fish(0).m_LureState = FISH_APPROACHING;
    m_School.BeginNibble(lure, 1);
    Fish(0).m_LureState = FISH_HOLDING;
    Step(lure, 5.0f);
    EXPECT_NEAR(Distance(Fish(0).PointAhead(2.3f), kRodTip), 5.0f, 1e-3f);
}

TEST_F(FishLureInterplayTest, LiftedOrExpiredNibbleGoesBackToApproaching)
{
    Spawn({{0, -2, 0}});
    Fish(0).m_LureState = FISH_APPROACHING;
    ASSERT_EQ(m_School.BeginNibble(D3DXVECTOR3(0, -2, 3), 1), 1);
    EXPECT_EQ(m_School.m_LetGo, 0u);
    Step(D3DXVECTOR3(0, 0.01f, 3)); // out of the water
    EXPECT_EQ(Fish(0).m_LureState, FISH_APPROACHING);
    EXPECT_EQ(m_School.m_LetGo, 1u);
    ASSERT_EQ(m_School.BeginNibble(D3DXVECTOR3(0, -2, 3), 0), 1);
    Fish(0).m_NibbleCountdown = 0;
    Fish(0).m_Speed = 0; // it never reaches the lure
    Step(D3DXVECTOR3(0, -2, 3));
    EXPECT_EQ(Fish(0).m_LureState, FISH_APPROACHING);
}

TEST_F(FishLureInterplayTest, HookOnlyAHoldingFish)
{
    D3DXMATRIX boat;
    D3DXMatrixTranslation(&boat, 0, 0, -12);
    struct Case {
        int32_t engagedState;
        int32_t want;
    } cases[] = {{FISH_HOLDING, FISH_HOOKED}, {FISH_NIBBLING, FISH_SPOOKED}, {FISH_LETTING_GO, FISH_SPOOKED}};
    for (const Case& c : cases) {
        Spawn({{0, -2, 0}, {2, -2, 0}, {4, -2, 0}});
        Fish(0).m_LureState = FISH_APPROACHING;
        ASSERT_EQ(m_School.BeginNibble(D3DXVECTOR3(0, -2, 1), 1), 1);
        Fish(0).m_LureState = c.engagedState;
        Fish(2).m_LureState = FISH_APPROACHING;
        m_School.SetHook(boat);
        EXPECT_EQ(Fish(0).m_LureState, c.want);
        EXPECT_EQ(Fish(1).m_LureState, FISH_SPOOKED);
        EXPECT_EQ(Fish(2).m_LureState, FISH_SPOOKED);
        EXPECT_EQ(m_School.m_RunTo, D3DXVECTOR3(0, 0, 28)); // 40 ahead of the boat
    }
    // The forced hook calms the others and hooks the engaged fish at once.
    Fish(0).m_LureState = FISH_APPROACHING;
    m_School.ForceHook();
    EXPECT_EQ(Fish(0).m_LureState, FISH_HOOKED);
    EXPECT_EQ(Fish(0).m_ForcedFight, 1u);
    EXPECT_EQ(Fish(0).m_Action, SWIM_DART);
    EXPECT_EQ(Fish(1).m_LureState, FISH_UNAWARE);
    EXPECT_EQ(m_School.m_RunTo, D3DXVECTOR3(0, 0, 28));
}

TEST_F(FishLureInterplayTest, HookedFishPullsTheLineAndTires)
{
    Spawn({{0, -2, 0}});
    D3DXMATRIX boat;
    D3DXMatrixTranslation(&boat, 0, 0, -12);
    Fish(0).m_LureState = FISH_APPROACHING;
    m_School.BeginNibble(D3DXVECTOR3(0, -2, 1), 1);
    Fish(0).m_LureState = FISH_HOLDING;
    m_School.SetHook(boat);
    ASSERT_EQ(Fish(0).m_LureState, FISH_HOOKED);
    CFish& f = Fish(0);
    // Slack: the tension is negative and the fish is not pulled.
    float tension = 0;
    Step(D3DXVECTOR3(0, 0, 0), 40.0f, 3, &tension);
    EXPECT_LT(tension, 0.0f);
    // Taut: positive, and the fish comes toward the rod tip by at most the line pull.
    float d0 = Distance(f.PointAhead(2.2f), kRodTip);
    for (int k = 0; k < 60; ++k) {
        float line = d0 - 1.0f;
        D3DXVECTOR3 before = f.m_Transform.m_Position;
        Step(D3DXVECTOR3(0, 0, 0), line, 3, &tension);
        D3DXVECTOR3 moved = f.m_Transform.m_Position - before;
        EXPECT_LT(std::sqrt(moved.x * moved.x + moved.z * moved.z), 0.2f);
        d0 = Distance(f.PointAhead(2.2f), kRodTip);
    }
    EXPECT_GT(tension, 0.0f);
    EXPECT_FLOAT_EQ(f.m_Stamina, f.m_StaminaMax - 61.0f);
    // A fish that does not move for more than 30 frames turns away.
    f.SetAction(SWIM_GLIDE, 0, -1);
    f.m_Speed = 0;
    f.m_StillFrames = 31;
    f.m_PreviousPosition = f.m_Transform.m_Position;
    f.SetAction(SWIM_CRUISE, 0, -1);
    Step(D3DXVECTOR3(0, 0, 0), 40.0f);
    EXPECT_TRUE(f.m_Action == SWIM_TURN_A || f.m_Action == SWIM_TURN_B);
    EXPECT_GE(std::fabs(f.m_TurnAngle), 60.0f);
    // Stamina ends at 0.
    f.m_Stamina = 0.5f;
    Step(D3DXVECTOR3(0, 0, 0), 40.0f);
    EXPECT_EQ(f.m_Stamina, 0.0f);
}

TEST_F(FishLureInterplayTest, LandRespawnAndReset)
{
    Spawn({{0, -2, 0}, {2, -2, 0}, {4, -2, 0}});
    Fish(2).m_Active = 0;
    Fish(2).m_Used = 0;
    Fish(0).m_LureState = FISH_APPROACHING;
    m_School.BeginNibble(D3DXVECTOR3(0, -2, 1), 1);
    D3DXMATRIX pose;
    D3DXMatrixTranslation(&pose, 1, 0.5f, -11);
    m_School.Land(pose);
    EXPECT_EQ(Fish(0).m_LureState, FISH_LANDED);
    EXPECT_NEAR(Fish(0).m_Transform.m_Scale, Fish(0).m_ModelScale * Fish(0).m_ModelScale, 1e-7f);
    m_School.UpdateLanded(D3DXVECTOR3(1, 0.5f, -11));
    EXPECT_EQ(Fish(0).m_VisibleFull, 1u);
    CTransform t;
    EXPECT_EQ(m_School.GetEngagedFishTransform(&t), 1);
    EXPECT_EQ(t.m_Position, Fish(0).m_Transform.m_Position);
    // The landed fish leaves; the one never used takes its place.
    m_School.Respawn();
    EXPECT_EQ(Fish(0).m_Active, 0u);
    EXPECT_EQ(Fish(0).m_LureState, FISH_UNAWARE);
    EXPECT_EQ(Fish(2).m_Active, 1u);
    EXPECT_EQ(Fish(2).m_Used, 1u);
    EXPECT_EQ(m_School.m_Engaged, 0);
    // Reset: every active fish out of the unaware state returns to it.
    Fish(1).m_LureState = FISH_SPOOKED;
    Fish(1).SetAction(SWIM_DART, 0, -1);
    m_School.ResetAll();
    EXPECT_EQ(Fish(1).m_LureState, FISH_UNAWARE);
    EXPECT_EQ(Fish(1).m_Action, SWIM_CRUISE);
    EXPECT_EQ(Fish(1).m_Head.m_MouthState, MOUTH_CLOSING);
    EXPECT_EQ(m_School.m_Engaged, -1);
    // With none engaged, every engaged-fish operation does nothing.
    D3DXMATRIX boat;
    D3DXMatrixIdentity(&boat);
    m_School.SetHook(boat);
    m_School.ForceHook();
    m_School.Land(pose);
    m_School.UpdateLanded(D3DXVECTOR3(0, 0, 0));
    m_School.Respawn();
    EXPECT_EQ(m_School.GetEngagedFishTransform(&t), 0);
    EXPECT_EQ(m_School.IsEngagedFishBiting(), 0);
    EXPECT_EQ(m_School.IsEngagedFishHolding(), 0);
    EXPECT_EQ(m_School.BeginNibble(D3DXVECTOR3(0, 0, 0), 0), 0);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Fish(i).m_LureState, FISH_UNAWARE);
}
