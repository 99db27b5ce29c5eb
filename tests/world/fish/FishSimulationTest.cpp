// A scripted outing on the first spot's generated school, bed and
// structures: a lure cast in front of a fish, held still, then reeled in
// steadily toward the boat, as the play phases drive the school (the
// interplay, the free-swim pass and both collision passes every frame, the
// strike roll while a fish follows, the nibble on a strike, the hook once it
// holds the lure). The fish must notice, follow, take the lure and, hooked,
// tire.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/platform/PlayerProfile.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"
#include "world/environment/LakeBottom.h"
#include "world/environment/StructureSet.h"
#include "world/fish/FishSchool.h"
#include "world/fish/FishSchoolFixture.h"

namespace {

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    D3DXVECTOR3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

} // namespace

TEST(FishSimulationTest, ALureWorkedPastAFishIsTakenAndTheHookedFishTires)
{
    FishFixedClock clock;
    ScopedWorkDir cwd(TARNWICK_DATA_ROOT);
    NullDeviceScope gfx;
    gfx.Null()->SetLogLimit(0);
    CModelLibrary models;
    CTextureLibrary textures;
    CPlayerProfile profile;
    profile.m_LakeSpot = 0;
    profile.m_Weather = WEATHER_FINE;
    CFishSchool school;
    models.SetFolder("Data\\Point1\\");
    models.SetPackName("point1.mpk");
    textures.SetFolder("Data\\Point1\\");
    textures.SetPackName("point1.tpk");
    CLakeBottom bottom;
    ASSERT_EQ(bottom.Load(gfx.Device(), "ug_%02d.xop", &models, &textures), 1);
    CStructureSet structures;
    ASSERT_EQ(structures.LoadKinds(gfx.Device(), &models, &textures), 1);
    ASSERT_EQ(structures.PlaceInstances("Data\\Point1\\"), 1);
    ASSERT_EQ(school.Load(gfx.Device(), &profile, "Data\\Point1\\", &models, nullptr, &textures, 100), 0);
    ASSERT_GE(school.m_Count, 150u);
    D3DXMATRIX view;
    D3DXMatrixIdentity(&view);
    GameSrand(2024);

    std::set<int32_t> reached;
    bool hooked = false;
    for (uint32_t cast = 0; cast < 20 && !hooked; ++cast) {
        // Cast 1 ahead of the next largemouth, the boat 12 behind the lure.
        CFish& target = *school.FishAt(cast * 3);
        ASSERT_EQ(target.m_Species, 0);
        school.ResetAll();
        D3DXVECTOR3 ahead(target.m_Transform.m_Orientation._31, 0, target.m_Transform.m_Orientation._33);
        ahead *= 1.0f / std::sqrt(ahead.x * ahead.x + ahead.z * ahead.z);
        D3DXVECTOR3 lure = target.m_Transform.m_Position + ahead;
        const D3DXVECTOR3 boat = D3DXVECTOR3(lure.x, 0, lure.z) - ahead * 12.0f;
        const D3DXVECTOR3 rodTip = boat + D3DXVECTOR3(0, 1.5f, 0);
        D3DXMATRIX boatWorld;
        D3DXMatrixTranslation(&boatWorld, boat.x, boat.y, boat.z);
        D3DXVECTOR3 up(0, 1, 0);
        D3DXMatrixLookAtLH(&view, &rodTip, &lure, &up);
        structures.UpdateVisibility(view);
        for (int frame = 0; frame < 3000; ++frame) {
            // Held still for 300 frames, then reeled in at 0.01 a frame.
            if (frame >= 300) {
                D3DXVECTOR3 toBoat = D3DXVECTOR3(boat.x, lure.y, boat.z) - lure;
                float left = std::sqrt(toBoat.x * toBoat.x + toBoat.z * toBoat.z);
                if (left < 1.0f) break;
                lure += toBoat * (0.01f / left);
            }
            float line = Distance(rodTip, lure);
            school.UpdateLureInterplay(3, lure, rodTip, boat, line, nullptr);
            school.UpdateFreeSwim(view, 2);
            school.CollideGround(bottom);
            school.CollideStructures(structures);
            for (uint32_t i = 0; i < school.m_Count; ++i) {
                reached.insert(school.FishAt(i)->m_LureState);
            }
            CFish* engaged = school.EngagedFish();
            if (engaged == nullptr || engaged->m_LureState == FISH_APPROACHING) {
                if (school.AnyApproaching() && school.RollStrike(lure)) {
                    school.BeginNibble(lure, 0);
                }
            } else if (engaged->m_LureState == FISH_HOLDING) {
                school.SetHook(boatWorld);
                hooked = true;
                break;
            } else if (engaged->m_LureState != FISH_NIBBLING) {
                break; // it spat the lure: cast again
            }
        }
    }
    EXPECT_TRUE(reached.count(FISH_APPROACHING));
    EXPECT_TRUE(reached.count(FISH_NIBBLING));
    EXPECT_TRUE(reached.count(FISH_HOLDING));
    ASSERT_TRUE(hooked);
    CFish& fish = *school.EngagedFish();
    ASSERT_EQ(fish.m_LureState, FISH_HOOKED);

    // The fight: the line reeled in to keep it taut; the fish comes in and tires.
    CTransform t;
    school.GetEngagedFishTransform(&t);
    D3DXVECTOR3 boat = t.m_Position + D3DXVECTOR3(0, 2, -10);
    boat.y = 0;
    D3DXVECTOR3 tip = boat + D3DXVECTOR3(0, 1.5f, 0);
    float start = Distance(fish.PointAhead(2.2f), tip);
    float maxTension = 0;
    for (int frame = 0; frame < 900; ++frame) {
        float line = std::fmax(1.0f, Distance(fish.PointAhead(2.2f), tip) - 0.05f);
        float tension = 0;
        school.UpdateLureInterplay(3, fish.PointAhead(2.2f), tip, boat, line, &tension);
        school.CollideGround(bottom);
        maxTension = std::fmax(maxTension, tension);
        ASSERT_FALSE(std::isnan(fish.m_Transform.m_Position.x));
    }
    EXPECT_EQ(fish.m_LureState, FISH_HOOKED);
    EXPECT_LT(fish.m_Stamina, fish.m_StaminaMax - 899.0f);
    EXPECT_GT(maxTension, 0.0f);
    EXPECT_LT(Distance(fish.PointAhead(2.2f), tip), start);
}

// The structure pass against the first spot's own structures: a fish that
// touches a rock is pushed out of it, and a darting fish that sees the rock
// ahead slows to a glide.
TEST(FishSimulationTest, FishTouchingARockIsPushedOutOfIt)
{
    FishFixedClock clock;
    ScopedWorkDir cwd(TARNWICK_DATA_ROOT);
    NullDeviceScope gfx;
    gfx.Null()->SetLogLimit(0);
    CModelLibrary models;
    CTextureLibrary textures;
    CStructureSet structures;
    ASSERT_EQ(structures.LoadKinds(gfx.Device(), &models, &textures), 1);
    ASSERT_EQ(structures.PlaceInstances("Data\\Point1\\"), 1);
    ASSERT_GT(structures.InstanceCount(2), 0u);
    const D3DXVECTOR3 rock = structures.Instances(2)[0].position;
    D3DXVECTOR3 eye = rock + D3DXVECTOR3(0, 1, -3), up(0, 1, 0);
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &eye, &rock, &up);
    structures.UpdateVisibility(view);

    CPlayerProfile profile;
    CFishSchool school;
    ASSERT_EQ(school.Load(gfx.Device(), &profile, "Data\\Point1\\", &models, nullptr, &textures, 100), 0);
    // The first point out from the rock's middle where a fish's sphere touches it.
    D3DXVECTOR3 at(0, 0, 0), point, normal;
    float depth = 0;
    bool found = false;
    for (float d = 0.0f; d < 3.0f && !found; d += 0.05f) {
        at = rock + D3DXVECTOR3(d, 0.4f, 0);
        found = structures.HitSphere(at, 0.1f, &point, &normal, &depth) != 0 &&
                !structures.HitSphere(at + D3DXVECTOR3(0.05f, 0, 0), 0.1f, &point, &normal, &depth);
    }
    ASSERT_TRUE(found);
    CFish& fish = *school.FishAt(0);
    fish.m_Transform.m_Position = at;
    fish.m_PreviousPosition = at;
    fish.m_VisibleFull = 1;
    for (uint32_t i = 1; i < school.m_Count; ++i)
        school.FishAt(i)->m_VisibleFull = 0;
    structures.HitSphere(at, 0.1f, &point, &normal, &depth);
    school.CollideStructures(structures);
    D3DXVECTOR3 moved = fish.m_Transform.m_Position - at;
    EXPECT_NEAR(moved.x, normal.x * (0.1f - depth), 1e-4f);
    EXPECT_NEAR(moved.z, normal.z * (0.1f - depth), 1e-4f);

    // A dart toward the rock from two units off sees it ahead and glides.
    fish.m_Transform.m_Position = rock + D3DXVECTOR3(-2.5f, 0.4f, 0);
    fish.m_Transform.LookAt(rock + D3DXVECTOR3(0, 0.4f, 0), up);
    fish.m_Transform.Scale(0.12f); // 20 model units ahead end just short of the rock's middle
    fish.SetAction(SWIM_DART, 0, -1);
    fish.m_LureState = FISH_UNAWARE;
    school.CollideStructures(structures);
    EXPECT_EQ(fish.m_Action, SWIM_GLIDE);
    EXPECT_EQ(fish.m_Contact, 1u);
}
