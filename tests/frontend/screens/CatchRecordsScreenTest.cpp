/*
 * Checks how a catch record becomes the numbers of its read-outs, and drives the catch records
 * scene by keys on the null device. The scene test follows one visit in order: the scene's own
 * light goes in at Init, a decide on another row fades to that category, and leaving by the back
 * row restores the light set before.
 */
#include <gtest/gtest.h>

#include "engine/app/SharedResources.h"
#include "frontend/scenes/MenuScenes.h"
#include "frontend/screens/MenuTestSupport.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

TEST(CatchRecordsScreen, ReadoutValuesOfARecord)
{
    // The size is multiplied by 10000 and the weight divided by 10, both cut to whole numbers:
    // 0.4512 reads 4512, 2345 reads 234 and 99.9 reads 9.
    const struct {
        CatchRecord record;
        CatchRecordValues values;
    } rows[] = {
        {{0, 0.0f, 0.0f}, {0, 0, 0}},
        {{7, 0.4512f, 2345.0f}, {7, 4512, 234}},
        {{12, 0.0999f, 99.9f}, {12, 999, 9}},
    };
    for (const auto& r : rows) {
        CatchRecordValues v = CatchRecordValuesOf(r.record);
        EXPECT_EQ(v.count, r.values.count);
        EXPECT_EQ(v.size, r.values.size);
        EXPECT_EQ(v.weight, r.values.weight);
    }
}

TEST(CatchRecordsScreen, ADecideCrossFadesToAnotherCategoryAndLeavingPutsTheLightBack)
{
    NullDeviceScope scope;
    ScopedWorkDir cwd{TARNWICK_DATA_ROOT};
    MenuTestInput in;
    CSharedResources shared;
    CPlayerProfile profile;
    D3DLIGHT8 usual{};
    usual.Type = D3DLIGHT_DIRECTIONAL;
    usual.Direction = D3DVECTOR{-0.5f, -0.5f, -0.7f};
    scope.Device()->SetLight(0, &usual);
    CCatchRecordsScene scene;
    ASSERT_EQ(scene.Init(scope.Device(), nullptr, &shared, &profile), 0);
    CCatchRecordsScreen& s = scene.m_Screen;
    EXPECT_EQ(shared.m_TextureLibrary.m_PackName[0], '\0');
    EXPECT_EQ(shared.m_ModelLibrary.m_PackName[0], '\0');
    D3DLIGHT8 light{};
    scope.Device()->GetLight(0, &light);
    EXPECT_EQ(light.Direction.z, 1.0f);
    auto idle = [&](int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            scene.Update(in.Next());
        }
    };
    idle(32 + 18);
    // Moving alone changes nothing; a decide on another row cross-fades 33 frames.
    scene.Update(in.Next({DIK_DOWN}));
    idle(10);
    EXPECT_EQ(s.m_Shown, 0);
    scene.Update(in.Next({DIK_RETURN}));
    EXPECT_EQ(s.m_Shown, 1);
    int32_t frames = 0;
    while (!s.m_Idle && frames < 100) {
        scene.Update(in.Next());
        ++frames;
    }
    // The decide's own frame is the first of the fade, so 32 more in the loop make 33.
    EXPECT_EQ(frames + 1, 33);
    scene.Render(scope.Device());
    // Back (the one button) leaves; the usual light is back once it has.
    idle(10);
    // The first Up goes from row 1 to row 0, the second wraps round to the back row.
    scene.Update(in.Next({DIK_UP}));
    idle(10);
    scene.Update(in.Next({DIK_UP}));
    idle(10);
    ASSERT_TRUE(s.OnBackRow());
    scene.Update(in.Next({DIK_RETURN}));
    for (int32_t i = 0; i < 200 && !scene.m_Done; ++i) {
        scene.Update(in.Next());
    }
    ASSERT_EQ(scene.m_Done, 1);
    scope.Device()->GetLight(0, &light);
    EXPECT_EQ(light.Direction.z, -0.7f);
}
