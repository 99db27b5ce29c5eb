#include <gtest/gtest.h>

#include "engine/app/SharedResources.h"
#include "frontend/scenes/MenuScenes.h"
#include "frontend/screens/MenuTestSupport.h"
#include "support/NullDeviceScope.h"

TEST(PictureMenuScreen, AnEntryAsksAndYesEndsWithTheEntryNoComesBack)
{
    NullDeviceScope scope;
    MenuTestInput in;
    CSharedResources shared;
    CPictureMenuScene scene;
    ASSERT_EQ(scene.Init(scope.Device(), nullptr, &shared, nullptr), 0);
    CPictureMenuScreen& s = scene.m_Screen;
    auto idle = [&](int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            scene.Update(in.Next());
        }
    };
    idle(32 + 22);
    ASSERT_EQ(s.m_List.m_State, MENU_LIST_OPEN);
    scene.Update(in.Next({DIK_DOWN}));
    idle(10);
    scene.Update(in.Next({DIK_DOWN}));
    idle(10);
    ASSERT_EQ(s.m_Cursor, 2);

    // No: the entry's picture and the input come back.
    scene.Update(in.Next({DIK_RETURN}));
    EXPECT_EQ(s.m_ConfirmOpen, 1);
    EXPECT_EQ(s.m_InputEnabled, 0);
    idle(21);
    scene.Update(in.Next({DIK_RETURN}));
    idle(23);
    EXPECT_EQ(s.m_ConfirmOpen, 0);
    EXPECT_EQ(s.m_InputEnabled, 1);
    EXPECT_EQ(s.m_Cursor, 2);

    // Yes on entry 2 ends some 42 frames after the decide, then the fade.
    idle(10);
    scene.Update(in.Next({DIK_RETURN}));
    idle(21);
    scene.Update(in.Next({DIK_LEFT}));
    idle(10);
    scene.Update(in.Next({DIK_RETURN}));
    int32_t frames = 0;
    while (!scene.m_Done && frames < 200) {
        scene.Update(in.Next());
        ++frames;
    }
    // 21 closing updates, the leave taken on the next, 32 of fade, one to notice.
    EXPECT_EQ(frames, 21 + 1 + 32 + 1);
    EXPECT_EQ(scene.GetResult(), 2);
}
