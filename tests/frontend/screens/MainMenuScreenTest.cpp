#include <gtest/gtest.h>

#include "engine/app/SharedResources.h"
#include "frontend/scenes/MenuScenes.h"
#include "frontend/screens/MenuTestSupport.h"
#include "host/gfx/null/NullGfxConfig.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

namespace {

// Steps the scene with no keys until pred holds; the number of steps taken.
template <typename Scene, typename Pred>
int32_t StepUntil(Scene& scene, MenuTestInput& in, Pred pred, int32_t limit = 400)
{
    int32_t n = 0;
    while (!pred() && n < limit) {
        scene.Update(in.Next());
        ++n;
    }
    return n;
}

} // namespace

TEST(MainMenuScreen, FadesInOpensTakesMovesAndLeavesWithTheItem)
{
    NullDeviceScope scope;
    ScopedWorkDir cwd{TARNWICK_DATA_ROOT};
    MenuTestInput in;
    CSharedResources shared;
    CMainMenuScene scene;
    ASSERT_EQ(scene.Init(scope.Device(), nullptr, &shared, nullptr), 0);
    CMainMenuScreen& s = scene.m_Screen;
    EXPECT_EQ(StepUntil(scene, in, [&] { return s.m_State == MENU_STATE_INTERACTIVE; }), 32);
    EXPECT_EQ(StepUntil(scene, in, [&] { return s.m_List.m_State == MENU_LIST_OPEN; }), 14);

    // Down from row 2 reaches the back row, Down again wraps to row 0; each
    // move waits out 150 ms.
    struct Move {
        uint8_t key;
        int32_t cursor;
    };
    const Move moves[] = {{DIK_DOWN, 1}, {DIK_DOWN, 2}, {DIK_DOWN, 3}, {DIK_DOWN, 0}, {DIK_UP, 3}};
    for (const Move& m : moves) {
        scene.Update(in.Next({m.key}));
        EXPECT_EQ(s.m_Cursor, m.cursor);
        scene.Update(in.Next({m.key})); // held: too soon to move again
        EXPECT_EQ(s.m_Cursor, m.cursor);
        StepUntil(
            scene, in, [] { return false; }, 9);
    }
    EXPECT_EQ(s.m_Bar.m_Highlight, 1);
    scene.Update(in.Next({DIK_UP}));
    StepUntil(
        scene, in, [] { return false; }, 9);
    scene.Update(in.Next({DIK_UP}));
    ASSERT_EQ(s.m_Cursor, 1);
    StepUntil(
        scene, in, [] { return false; }, 9);

    // The event item: the list takes the close request on the next frame,
    // slides shut in 14, then the 32-frame fade; the scene sees done one
    // frame later.
    scene.Update(in.Next({DIK_RETURN}));
    EXPECT_EQ(s.m_Leaving, 1);
    int32_t frames = StepUntil(scene, in, [&] { return scene.m_Done != 0; });
    EXPECT_EQ(frames, 1 + 14 + 32 + 1);
    EXPECT_EQ(scene.GetResult(), 1);
}

TEST(MainMenuScreen, TheSaveButtonAnswersThree)
{
    NullDeviceScope scope;
    ScopedWorkDir cwd{TARNWICK_DATA_ROOT};
    MenuTestInput in;
    CSharedResources shared;
    CMainMenuScene scene;
    ASSERT_EQ(scene.Init(scope.Device(), nullptr, &shared, nullptr), 0);
    StepUntil(scene, in, [&] { return scene.m_Screen.m_List.m_State == MENU_LIST_OPEN; });
    scene.Update(in.Next({DIK_UP}));
    StepUntil(
        scene, in, [] { return false; }, 10);
    scene.Update(in.Next({DIK_RETURN}));
    StepUntil(scene, in, [&] { return scene.m_Done != 0; });
    EXPECT_EQ(scene.GetResult(), MAIN_MENU_SAVE);
}

TEST(MenuScene, InitFailsWithoutItsBass)
{
    // No data folder here: the bass cannot be loaded.
    NullDeviceScope scope;
    ScopedWorkDir cwd;
    CSharedResources shared;
    CMainMenuScene scene;
    EXPECT_TRUE(FAILED(scene.Init(scope.Device(), nullptr, &shared, nullptr)));
    EXPECT_EQ(shared.m_ModelLibrary.m_PackName[0], '\0');
}

TEST(MenuScene, InitFailsWhenTheScreenCannotBeMade)
{
    const char* calls[] = {"CreateVertexBuffer", "CreateDepthStencilSurface"};
    for (const char* call : calls) {
        SCOPED_TRACE(call);
        NullDeviceScope scope;
        ScopedWorkDir cwd{TARNWICK_DATA_ROOT};
        CSharedResources shared;
        NullGfxFailCall(call, 1, E_OUTOFMEMORY, 100);
        CMainMenuScene scene;
        EXPECT_TRUE(FAILED(scene.Init(scope.Device(), nullptr, &shared, nullptr)));
        // The scene still updates and draws harmlessly before it is deleted.
        MenuTestInput in;
        scene.Update(in.Next());
        scene.Render(scope.Device());
    }
}
