#include <gtest/gtest.h>

#include "engine/app/SharedResources.h"
#include "engine/platform/PlayerProfile.h"
#include "frontend/scenes/MenuScenes.h"
#include "frontend/screens/MenuTestSupport.h"
#include "support/NullDeviceScope.h"

namespace {

void Idle(CConditionsScene& scene, MenuTestInput& in, int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i) {
        scene.Update(in.Next());
    }
}

} // namespace

TEST(ConditionsScreen, ABoxOpensTakesAnEdgeDecideWritesTheProfileAndCloses)
{
    NullDeviceScope scope;
    MenuTestInput in;
    CSharedResources shared;
    CPlayerProfile profile;
    CConditionsScene scene;
    ASSERT_EQ(scene.Init(scope.Device(), nullptr, &shared, &profile), 0);
    CConditionsScreen& s = scene.m_Screen;
    // A new profile: fine weather, the middle fish count, morning.
    EXPECT_EQ(s.m_Values[0], 0);
    EXPECT_EQ(s.m_Values[1], 1);
    Idle(scene, in, 32 + 14);
    ASSERT_EQ(s.m_List.m_State, MENU_LIST_OPEN);

    // Row 1 (fish count): the box takes no input for 26 frames.
    scene.Update(in.Next({DIK_DOWN}));
    Idle(scene, in, 10);
    scene.Update(in.Next({DIK_RETURN}));
    EXPECT_EQ(s.m_Step, OPTION_STEP_OPENING + 1);
    int32_t frames = 0;
    while (s.m_Step != OPTION_STEP_CHOOSING && frames < 100) {
        scene.Update(in.Next({DIK_RETURN})); // held: level-triggered keys do not reach the box
        ++frames;
    }
    EXPECT_EQ(frames + 1, 26); // the decide's own frame slides first
    EXPECT_EQ(s.m_Choosing, 1);
    scene.Update(in.Next({DIK_RETURN}));
    EXPECT_EQ(s.m_Choosing, 1) << "a held Return is no new press";

    // Down moves the mark (wrapping), a fresh Return applies it at once.
    Idle(scene, in, 10);
    scene.Update(in.Next({DIK_DOWN}));
    EXPECT_EQ(s.m_OptionMark, 2);
    Idle(scene, in, 10);
    scene.Update(in.Next({DIK_DOWN}));
    EXPECT_EQ(s.m_OptionMark, 0);
    scene.Update(in.Next());
    scene.Update(in.Next({DIK_RETURN}));
    EXPECT_EQ(profile.m_FishCountChoice, 0);
    EXPECT_EQ(s.m_Step, OPTION_STEP_CLOSING + 1);
    frames = 0;
    while (s.m_Step != OPTION_STEP_CHOOSING && frames < 100) {
        scene.Update(in.Next());
        ++frames;
    }
    EXPECT_EQ(frames, 18);

    // Escape in an open box leaves the value as it was.
    Idle(scene, in, 10);
    scene.Update(in.Next({DIK_RETURN}));
    while (s.m_Step != OPTION_STEP_CHOOSING) {
        scene.Update(in.Next());
    }
    Idle(scene, in, 10);
    scene.Update(in.Next({DIK_DOWN}));
    Idle(scene, in, 10);
    scene.Update(in.Next({DIK_ESCAPE}));
    EXPECT_EQ(profile.m_FishCountChoice, 0);
    EXPECT_EQ(s.m_Choosing, 0);

    // Back keeps what was chosen and answers 0.
    while (s.m_Step != OPTION_STEP_CHOOSING) {
        scene.Update(in.Next());
    }
    Idle(scene, in, 10);
    scene.Update(in.Next({DIK_DOWN}));
    Idle(scene, in, 10);
    scene.Update(in.Next({DIK_DOWN}));
    ASSERT_TRUE(s.OnBackRow());
    Idle(scene, in, 10);
    scene.Update(in.Next({DIK_RIGHT}));
    EXPECT_EQ(s.m_Bar.m_Choice, 1);
    Idle(scene, in, 10);
    scene.Update(in.Next({DIK_RETURN}));
    frames = 0;
    while (!scene.m_Done && frames < 200) {
        scene.Update(in.Next());
        ++frames;
    }
    EXPECT_EQ(scene.GetResult(), 0);
    EXPECT_EQ(profile.m_FishCountChoice, 0);
}

TEST(ConditionsScreen, DimColourRunsFromWhiteToHalfGrey)
{
    EXPECT_EQ(OptionDimColour(0), 0xFFFFFFFFu);
    EXPECT_EQ(OptionDimColour(255), 0x55808080u);
}
