// The school on the null device with hand-made positions files: spawning,
// depth conditions, the free-swim pass, the collision passes and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "world/fish/FishSchoolFixture.h"

namespace {

// A flat bed at height y and an upright wall x = wall, as the passes query them.
struct PlaneBottom {
    float y = -3.0f;
    int SphereQuery(const D3DXVECTOR3& c, float radius, D3DXVECTOR3* contact, D3DXVECTOR3* normal, float* distance)
    {
        float d = c.y - y;
        if (d >= radius) return 0;
        *contact = D3DXVECTOR3(c.x, y, c.z);
        *normal = D3DXVECTOR3(0, 1, 0);
        *distance = d;
        return 1;
    }
    int SegmentQuery(const D3DXVECTOR3& a, const D3DXVECTOR3& b, D3DXVECTOR3* point, D3DXVECTOR3* normal,
                     float* distance)
    {
        if (a.y < y || b.y >= y) return 0;
        float t = (a.y - y) / (a.y - b.y);
        *point = a + (b - a) * t;
        *normal = D3DXVECTOR3(0, 1, 0);
        D3DXVECTOR3 d = *point - a;
        *distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        return 1;
    }
};

struct Wall {
    float x = 1.0f;
    int HitSphere(const D3DXVECTOR3& c, float radius, D3DXVECTOR3* contact, D3DXVECTOR3* normal, float* depth)
    {
        float d = x - c.x;
        if (d < 0 || d >= radius) return 0;
        *contact = D3DXVECTOR3(x, c.y, c.z);
        *normal = D3DXVECTOR3(-1, 0, 0);
        *depth = d;
        return 1;
    }
    int HitSegment(const D3DXVECTOR3& a, const D3DXVECTOR3& b, D3DXVECTOR3* point, D3DXVECTOR3* normal, float* distance)
    {
        if (a.x >= x || b.x < x) return 0;
        float t = (x - a.x) / (b.x - a.x);
        *point = a + (b - a) * t;
        *normal = D3DXVECTOR3(-1, 0, 0);
        *distance = t * std::sqrt((b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z));
        return 1;
    }
};

D3DXMATRIX LookAlongZ()
{
    D3DXMATRIX v;
    D3DXMatrixIdentity(&v);
    return v;
}

} // namespace

using FishSchoolTest = FishSchoolFixture;

TEST_F(FishSchoolTest, SpawnsSpeciesValuesAndActiveShare)
{
    WritePositions({FishRow(60, -2.0f), FishRow(30, -2.5f, 0, 3), FishRow(20, -1.5f, 0, 6)});
    m_Profile.m_LakeSpot = 0;
    ASSERT_EQ(Load(100), 0);
    ASSERT_EQ(m_School.m_Count, 110u);
    EXPECT_STREQ(m_Models.m_PackName, "");
    EXPECT_STREQ(m_Textures.m_PackName, "");
    EXPECT_EQ(m_School.m_Engaged, -1);
    for (uint32_t i = 0; i < m_School.m_Count; ++i) {
        const CFish& f = *m_School.FishAt(i);
        int32_t group = i < 60 ? 0 : i < 90 ? 1 : 2;
        SCOPED_TRACE(i);
        EXPECT_EQ(f.m_Species, group);
        EXPECT_EQ(f.m_Active, 1u);
        EXPECT_EQ(f.m_Used, 1u);
        EXPECT_EQ(f.m_MayJump, group == 2 ? 0u : 1u);
        EXPECT_EQ(f.m_LureState, FISH_UNAWARE);
        if (group == 0) {
            EXPECT_GE(f.m_Weight, 383.0f);
            EXPECT_LT(f.m_Weight, 7000.0f);
        } else if (group == 1) {
            EXPECT_GE(f.m_Weight, 180.0f);
            EXPECT_LT(f.m_Weight, 3500.0f);
            EXPECT_FLOAT_EQ(f.m_StaminaMax, f.m_Weight + 3000.0f);
        } else {
            EXPECT_GE(f.m_Weight, 150.0f); // bluegill at the first spot
            EXPECT_LT(f.m_Weight, 500.0f);
            EXPECT_NEAR(f.m_ModelScale, f.m_Size + 0.01f, 1e-6f);
        }
        EXPECT_NEAR(f.m_Scale, f.m_ModelScale, 1e-6f);
        EXPECT_NEAR(f.m_Transform.m_Scale, f.m_ModelScale, 1e-6f);
        EXPECT_GE(f.m_Speed, 18.0f);
        EXPECT_LE(f.m_Speed, 32.0f);
        EXPECT_EQ(f.m_Home, f.m_Transform.m_Position);
        EXPECT_FLOAT_EQ(f.m_Transform.m_Position.y, group == 0 ? -2.0f : group == 1 ? -2.5f : -1.5f);
    }
    // The same local time spawns the same school.
    std::vector<float> weights;
    for (uint32_t i = 0; i < m_School.m_Count; ++i)
        weights.push_back(m_School.FishAt(i)->m_Weight);
    ASSERT_EQ(Load(100), 0);
    for (uint32_t i = 0; i < m_School.m_Count; ++i)
        EXPECT_EQ(m_School.FishAt(i)->m_Weight, weights[i]);
    // None active at 0 percent; at 50 about half.
    ASSERT_EQ(Load(0), 0);
    for (uint32_t i = 0; i < m_School.m_Count; ++i)
        EXPECT_EQ(m_School.FishAt(i)->m_Active, 0u);
    ASSERT_EQ(Load(50), 0);
    uint32_t active = 0;
    for (uint32_t i = 0; i < m_School.m_Count; ++i)
        active += m_School.FishAt(i)->m_Active;
    EXPECT_GT(active, 30u);
    EXPECT_LT(active, 80u);
}

TEST_F(FishSchoolTest, TroutFromTheThirdSpotAndTheSpecialBass)
{
    // 161 records: record 160 is the last trout.
    WritePositions({FishRow(100, -2.0f), FishRow(50, -2.0f, 0, 3), FishRow(11, -3.0f, 0, 6)}, "data/Point5/fs_pos.dat");
    m_Profile.m_LakeSpot = 4;
    m_Profile.m_SpecialBass = 1;
    ASSERT_EQ(Load(0, "Data\\Point5\\"), 0);
    const CFish& special = *m_School.FishAt(160);
    EXPECT_EQ(special.m_Special, 1u);
    EXPECT_EQ(special.m_Species, 0);
    EXPECT_EQ(special.m_Active, 1u);
    EXPECT_GE(special.m_Weight, 6500.0f);
    EXPECT_LT(special.m_Weight, 10000.0f);
    EXPECT_FLOAT_EQ(special.m_StaminaMax, special.m_Weight + 9000.0f);
    EXPECT_EQ(special.m_MayJump, 1u);
    const CFish& trout = *m_School.FishAt(159);
    EXPECT_EQ(trout.m_Species, 2);
    EXPECT_GE(trout.m_Weight, 800.0f); // trout, not bluegill
    // Without the flag, or with fewer than 161 records, there is none.
    m_Profile.m_SpecialBass = 0;
    ASSERT_EQ(Load(0, "Data\\Point5\\"), 0);
    EXPECT_EQ(m_School.FishAt(160)->m_Special, 0u);
    m_Profile.m_SpecialBass = 1;
    WritePositions({FishRow(100, -2.0f), FishRow(50, -2.0f, 0, 3), FishRow(10, -3.0f, 0, 6)}, "data/Point5/fs_pos.dat");
    ASSERT_EQ(Load(0, "Data\\Point5\\"), 0);
    for (uint32_t i = 0; i < m_School.m_Count; ++i)
        EXPECT_EQ(m_School.FishAt(i)->m_Special, 0u);
}

TEST_F(FishSchoolTest, EventChoiceZeroReadsItsOwnFileWithEveryLargemouth)
{
    WritePositions({FishRow(5, -2.0f)});
    WritePositions({FishRow(8, -2.0f), FishRow(4, -2.0f, 0, 3)}, "data/Point1/fs_pos_m.dat");
    m_Profile.m_EventPicked = 1;
    m_Profile.m_EventChoice = 0;
    ASSERT_EQ(Load(0), 0);
    ASSERT_EQ(m_School.m_Count, 12u);
    for (uint32_t i = 0; i < 12; ++i)
        EXPECT_EQ(m_School.FishAt(i)->m_Active, i < 8 ? 1u : 0u);
    m_Profile.m_EventChoice = 1;
    ASSERT_EQ(Load(0), 0);
    EXPECT_EQ(m_School.m_Count, 5u);
}

TEST_F(FishSchoolTest, BrokenPositionsFilesFailCleanly)
{
    std::vector<uint8_t> good = FishPosBytes({FishRow(3, -2.0f), {}, FishRow(2, -2.0f)});
    std::vector<uint8_t> truncated(good.begin(), good.end() - 1), longer = good, lying = good;
    longer.push_back(0);
    lying[2] = 200; // a count the file does not hold
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int want;
        uint32_t count;
    } cases[] = {
        {"good, an empty group", good, 0, 5},
        {"no groups", FishPosBytes({}), 0, 0},
        {"truncated", truncated, -1, 0},
        {"bytes behind", longer, -1, 0},
        {"lying count", lying, -1, 0},
        {"one byte", {3}, -1, 0},
        {"four groups", FishPosBytes({FishRow(1, -2), FishRow(1, -2), FishRow(1, -2), FishRow(1, -2)}), -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedWorkDir::Write("data/Point1/fs_pos.dat", c.bytes);
        EXPECT_EQ(Load(100), c.want);
        EXPECT_EQ(m_School.m_Count, c.count);
    }
    ScopedWorkDir::Remove("data/Point1/fs_pos.dat");
    EXPECT_LT(Load(100), 0);
    // Every pass on an empty school does nothing.
    m_School.UpdateFreeSwim(LookAlongZ(), 0);
    m_School.UpdateLureInterplay(3, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 0, 0), 10, nullptr);
    m_School.Respawn();
    EXPECT_EQ(m_School.RollStrike(D3DXVECTOR3(0, 0, 0)), 0);
}

TEST_F(FishSchoolTest, DepthConditionsBringDeepFishUp)
{
    WritePositions(
        {{{0, -0.5f, 0, 0, 0, 0}, {2, -3.0f, 0, 0, 0, 0}, {4, -6.0f, 0, 0, 0, 0}}, {}, FishRow(1, -6.0f, 0, 5)});
    ASSERT_EQ(Load(100), 0);
    struct Case {
        int32_t condition;
        float limit;
    } cases[] = {{0, -0.7f}, {1, -2.0f}, {2, -4.0f}, {3, -2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        m_School.ApplyDepthCondition(c.condition);
        for (uint32_t i = 0; i < 3; ++i) {
            const CFish& f = *m_School.FishAt(i);
            if (c.limit < f.m_Home.y) {
                EXPECT_EQ(f.m_Transform.m_Position, f.m_Home);
            } else {
                EXPECT_LE(f.m_Transform.m_Position.y, c.limit + 1e-5f);
                EXPECT_GE(f.m_Transform.m_Position.y, f.m_Home.y - 1e-5f);
            }
        }
        EXPECT_EQ(m_School.FishAt(3)->m_Transform.m_Position.y, -6.0f); // bluegill stay
    }
    // The same condition again leaves the fish where they swam.
    m_School.FishAt(2)->m_Transform.m_Position.y = -9.0f;
    m_School.ApplyDepthCondition(3);
    EXPECT_EQ(m_School.FishAt(2)->m_Transform.m_Position.y, -9.0f);
}

TEST_F(FishSchoolTest, OnlyFiveVisibleFishSwimAndCloseFishPushApart)
{
    // Seven fish ahead of the camera, 0.1 apart at first.
    std::vector<FishPosRecord> row;
    for (int i = 0; i < 7; ++i)
        row.push_back({0.1f * static_cast<float>(i), -2.0f, 5, 0, 0, 0});
    WritePositions({row});
    ASSERT_EQ(Load(100), 0);
    std::vector<D3DXVECTOR3> before;
    for (uint32_t i = 0; i < 7; ++i)
        before.push_back(m_School.FishAt(i)->m_Transform.m_Position);
    m_School.UpdateFreeSwim(LookAlongZ(), 0);
    for (uint32_t i = 0; i < 7; ++i) {
        bool moved = m_School.FishAt(i)->m_Transform.m_Position != before[i];
        EXPECT_EQ(moved, i < 5) << i;
    }
    // Pushed until no visible pair is closer than 0.3 (a few passes).
    for (int k = 0; k < 40; ++k)
        m_School.UpdateFreeSwim(LookAlongZ(), 0);
    for (uint32_t i = 0; i < 5; ++i) {
        for (uint32_t j = i + 1; j < 5; ++j) {
            D3DXVECTOR3 d = m_School.FishAt(i)->m_Transform.m_Position - m_School.FishAt(j)->m_Transform.m_Position;
            EXPECT_GT(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 0.25f) << i << " " << j;
        }
    }
    EXPECT_EQ(m_School.FishAt(6)->m_Transform.m_Position, before[6]);
    // Coincident fish are not pushed to nowhere.
    WritePositions({{{0, -2, 5, 0, 0, 0}, {0, -2, 5, 0, 0, 0}}});
    ASSERT_EQ(Load(100), 0);
    m_School.UpdateFreeSwim(LookAlongZ(), 0);
    EXPECT_FALSE(std::isnan(m_School.FishAt(0)->m_Transform.m_Position.x));
}

TEST_F(FishSchoolTest, GroundAndStructurePasses)
{
    WritePositions({{{0, -2.95f, 5, 0, 0, 0}, {0.95f, -2.0f, 8, 0, 0, 0}, {-3, -2.5f, 8, 0, 0, 0}}});
    CWaterEffects effects;
    ASSERT_EQ(m_School.Load(Dev(), &m_Profile, "Data\\Point1\\", &m_Models, &effects, &m_Textures, 100), 0);
    for (uint32_t i = 0; i < 3; ++i)
        m_School.FishAt(i)->m_VisibleFull = 1;
    PlaneBottom bottom;
    Wall wall;
    // A fish swept through the bed lands on it, 0.03 above.
    CFish& deep = *m_School.FishAt(0);
    deep.m_PreviousPosition = D3DXVECTOR3(0, -2.9f, 5);
    deep.m_Transform.m_Position = D3DXVECTOR3(0, -3.2f, 5);
    m_School.CollideGround(bottom);
    EXPECT_GE(deep.m_Transform.m_Position.y, -3.0f + 0.03f - 1e-4f);
    EXPECT_EQ(deep.m_Action, SWIM_RECOIL); // the bed touched close by
    // A sand puff comes with one touch in eight.
    for (int k = 0; k < 40; ++k) {
        deep.m_Transform.m_Position.y = -2.95f;
        deep.m_PreviousPosition = deep.m_Transform.m_Position;
        m_School.CollideGround(bottom);
    }
    int puffs = 0;
    for (const SplashRecord& r : effects.SandPuffs().Records())
        puffs += r.live ? 1 : 0;
    EXPECT_GT(puffs, 0);
    EXPECT_LT(puffs, 20);
    // The wall pushes the fish beside it off by the overlap.
    CFish& side = *m_School.FishAt(1);
    m_School.CollideStructures(wall);
    EXPECT_NEAR(side.m_Transform.m_Position.x, 0.9f, 1e-4f);
    // A hooked fish pushed up across -0.2 goes back where it was.
    CFish& hooked = *m_School.FishAt(2);
    hooked.m_LureState = FISH_HOOKED;
    hooked.m_PreviousPosition = D3DXVECTOR3(-3, -0.25f, 8);
    hooked.m_Transform.m_Position = D3DXVECTOR3(-3, -0.21f, 8);
    bottom.y = -0.28f;
    m_School.CollideGround(bottom);
    EXPECT_EQ(hooked.m_Transform.m_Position, D3DXVECTOR3(-3, -0.25f, 8));
    // Looking ahead: an unaware fish facing the wall 20 model units off sees it.
    WritePositions({{{0, -2.0f, 5, 0, 1.5707964f, 0}}});
    ASSERT_EQ(Load(100), 0);
    CFish& looker = *m_School.FishAt(0);
    // Half a unit to the wall: 20 model units at scale 0.05 reach it.
    D3DXMATRIX turn, scale;
    D3DXMatrixRotationY(&turn, 1.5707964f);
    D3DXMatrixScaling(&scale, 0.05f, 0.05f, 0.05f);
    looker.m_Transform.m_Orientation = scale * turn;
    wall.x = 0.5f;
    looker.m_VisibleFull = 1;
    looker.SetAction(SWIM_DART, 0, -1);
    m_School.CollideStructures(wall);
    EXPECT_EQ(looker.m_Action, SWIM_GLIDE);
    EXPECT_EQ(looker.m_Contact, 1u);
}

TEST_F(FishSchoolTest, DrawPassesPickDetailAndRestoreCulling)
{
    WritePositions({{{0, -2.0f, 5, 0, 0, 0}, {1, -2.0f, 5, 0, 0, 0}, {2, 0.3f, 5, 0, 0, 0}}});
    ASSERT_EQ(Load(100), 0);
    for (uint32_t i = 0; i < 3; ++i) {
        CFish& f = *m_School.FishAt(i);
        f.m_VisibleFull = f.m_VisibleLow = 1;
        f.m_Transform.GetWorldMatrix();
    }
    m_School.FishAt(1)->m_LureState = FISH_HOOKED;
    Dev()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_Gfx.Null()->ClearCalls();
    m_School.Draw(Dev(), 1);
    auto draws = m_Gfx.Null()->Draws();
    // fish 0 low detail: one draw; fish 1 in full (head, body's two materials, four fins) culled CCW.
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws.front()->renderStates[D3DRS_CULLMODE], static_cast<uint32_t>(D3DCULL_NONE));
    EXPECT_EQ(draws.back()->renderStates[D3DRS_CULLMODE], static_cast<uint32_t>(D3DCULL_CCW));
    EXPECT_EQ(m_Gfx.Null()->State().renderStates[D3DRS_CULLMODE], static_cast<uint32_t>(D3DCULL_NONE));
    size_t aboveWater = draws.size();
    m_Gfx.Null()->ClearCalls();
    m_School.Draw(Dev(), 0); // only the fish above the surface
    size_t leaping = m_Gfx.Null()->Draws().size();
    EXPECT_GT(leaping, 0u);
    EXPECT_LT(leaping, aboveWater);
    m_Gfx.Null()->ClearCalls();
    m_School.DrawFull(Dev());
    EXPECT_EQ(m_Gfx.Null()->Draws().size(), 3 * leaping);
}

// The free-swim pass keeps a list of the fully visible fish instead of
// asking every fish for every push. Fish round the edge of the view cone,
// closer than the push distance, with last frame's flags set at random,
// some on the line (never swimming, always pushing while visible) and some
// not taking part: frame after frame every fish ends where the plain pass,
// asking each fish's flags as it goes, puts it, to the bit.
TEST_F(FishSchoolTest, FreeSwimPushesAsThePlainPassDoes)
{
    std::vector<FishPosRecord> row;
    for (int i = 0; i < 40; ++i) {
        const float x = 0.9f + 0.11f * static_cast<float>(i % 8), z = 0.8f + 0.13f * static_cast<float>(i / 8);
        row.push_back({(i % 3 ? 1.0f : -1.0f) * x, -0.3f + 0.02f * static_cast<float>(i % 5), z, 0, 0, 0});
    }
    WritePositions({row});
    ASSERT_EQ(Load(100), 0);
    CFishSchool plain;
    ASSERT_EQ(plain.Load(Dev(), &m_Profile, "Data\\Point1\\", &m_Models, nullptr, &m_Textures, 100), 0);
    ASSERT_EQ(plain.m_Count, 40u);
    for (uint32_t i = 0; i < 40; ++i) {
        for (CFishSchool* school : {&m_School, &plain}) {
            CFish& f = *school->FishAt(i);
            f.m_VisibleFull = (i * 7 + 3) % 5 < 2 ? 1 : 0;
            f.m_Active = i % 11 == 4 ? 0 : 1;
            f.m_LureState = i % 9 == 2 ? FISH_HOOKED : FISH_UNAWARE;
        }
    }
    auto push = [](D3DXVECTOR3& p, const D3DXVECTOR3& q) {
        const D3DXVECTOR3 d = p - q;
        const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (len < 0.3f && len > 0) {
            p += d * ((0.3f - len) / len);
        }
    };
    int flips = 0;
    for (int frame = 0; frame < 12; ++frame) {
        std::vector<uint32_t> flagsBefore;
        for (uint32_t i = 0; i < 40; ++i)
            flagsBefore.push_back(plain.FishAt(i)->m_VisibleFull);
        GameSrand(100 + frame);
        m_School.UpdateFreeSwim(LookAlongZ(), 0);
        GameSrand(100 + frame);
        uint32_t visible = 0;
        for (uint32_t i = 0; i < plain.m_Count && visible < 5; ++i) {
            CFish& f = *plain.FishAt(i);
            if (!f.m_Active || (f.m_LureState != FISH_UNAWARE && f.m_LureState != FISH_SPOOKED)) continue;
            f.m_PreviousPosition = f.m_Transform.m_Position;
            f.SwimFree(LookAlongZ(), 0);
            if (!f.m_VisibleFull) continue;
            ++visible;
            for (uint32_t j = 0; j < plain.m_Count; ++j) {
                const CFish& o = *plain.FishAt(j);
                if (j != i && o.m_Active && o.m_VisibleFull) push(f.m_Transform.m_Position, o.m_Transform.m_Position);
            }
        }
        for (uint32_t i = 0; i < 40; ++i) {
            const CFish& got = *m_School.FishAt(i);
            const CFish& want = *plain.FishAt(i);
            ASSERT_EQ(std::memcmp(&got.m_Transform.m_Position, &want.m_Transform.m_Position, sizeof(D3DXVECTOR3)), 0)
                << "frame " << frame << " fish " << i;
            ASSERT_EQ(got.m_VisibleFull, want.m_VisibleFull) << "frame " << frame << " fish " << i;
            flips += want.m_VisibleFull != flagsBefore[i];
        }
    }
    // The flags do change within the passes, both ways.
    EXPECT_GE(flips, 5);
}
