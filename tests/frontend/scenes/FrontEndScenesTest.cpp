// The quit overlay, the title and the closing picture, frame step by frame
// step on the virtual clock and the null device, with the generated data.
#include <gtest/gtest.h>

#include "engine/app/ScreenMetrics.h"
#include "engine/app/SharedResources.h"
#include "engine/platform/PlayerProfile.h"
#include "engine/platform/SoundDevice.h"
#include "frontend/scenes/ClosingPictureScene.h"
#include "frontend/scenes/QuitOverlay.h"
#include "frontend/scenes/SceneTestSupport.h"
#include "frontend/scenes/TitleScene.h"
#include "frontend/screens/MenuTestSupport.h"
#include "host/audio/HostAudio.h"
#include "support/NullDeviceScope.h"

TEST(QuitOverlayTest, AnswersByVariantChoiceAndGuard)
{
    NullDeviceScope scope;
    MenuTestInput in;
    struct Row {
        const char* what;
        int32_t variant;
        // The key held in each frame after the opening (0: none); then
        // empty frames until the overlay closes.
        std::vector<uint8_t> frames;
        int32_t answer;
    };
    const std::vector<Row> rows = {
        {"Return at once cancels: no is preselected", 0, {DIK_RETURN}, QUIT_ANSWER_CANCEL},
        {"left, then Return 150 ms later leaves",
         0,
         {DIK_NUMPAD4, 0, 0, 0, 0, 0, 0, 0, 0, 0, DIK_RETURN},
         QUIT_ANSWER_LEAVE},
        {"yes, yes saves and leaves",
         1,
         {DIK_LEFT, 0, 0, 0, 0, 0, 0, 0, 0, 0, DIK_RETURN, 0, 0, 0, 0, 0, 0, 0, 0, 0, DIK_RETURN},
         QUIT_ANSWER_SAVE_AND_LEAVE},
        {"Return held over the first yes does not answer the second",
         1,
         {DIK_LEFT,   0,         0, 0, 0, 0, 0, 0, 0, 0, DIK_RETURN, DIK_RETURN, DIK_RETURN,
          DIK_RETURN, DIK_RIGHT, 0, 0, 0, 0, 0, 0, 0, 0, 0,          DIK_RETURN},
         QUIT_ANSWER_LEAVE},
        {"yes, then no leaves without saving",
         1,
         {DIK_LEFT, 0, 0, 0, 0, 0, 0, 0, 0, 0, DIK_RETURN, DIK_RIGHT, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, DIK_RETURN},
         QUIT_ANSWER_LEAVE},
        {"no on the first question cancels", 1, {DIK_RETURN}, QUIT_ANSWER_CANCEL},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CQuitOverlay overlay;
        ASSERT_EQ(overlay.Init(scope.Device(), nullptr, nullptr, row.variant), 0);
        // Opening: 21 frame steps.
        for (int i = 0; i < 21; ++i) {
            ASSERT_EQ(overlay.Update(in.Next()), 0);
        }
        EXPECT_EQ(overlay.m_State, CQuitOverlay::FIRST_QUESTION);
        for (uint8_t key : row.frames) {
            ASSERT_EQ(overlay.Update(key ? in.Next({key}) : in.Next()), 0);
        }
        ASSERT_GE(overlay.m_State, CQuitOverlay::CLOSING_LEAVE);
        // Closing: 21 frame steps, the last of which reports it.
        int32_t closing = StepsUntil([&] { overlay.Update(in.Next()); }, [&] { return overlay.m_Counter > 20; });
        EXPECT_EQ(closing, 21);
        EXPECT_EQ(overlay.m_Answer, row.answer);
        overlay.Render();
    }
}

TEST(QuitOverlayTest, MovesWaitOutTheGuardAndClicksDecideAtOnce)
{
    NullDeviceScope scope;
    MenuTestInput in;
    CQuitOverlay overlay;
    ASSERT_EQ(overlay.Init(scope.Device(), nullptr, nullptr, 0), 0);
    for (int i = 0; i < 21; ++i) {
        overlay.Update(in.Next());
    }
    // Return within 150 ms of a move does not decide; after it does.
    overlay.Update(in.Next({DIK_NUMPAD4}));
    EXPECT_EQ(overlay.m_Choice, 0);
    for (int i = 0; i < 8; ++i) { // 8 frames: 133 ms
        overlay.Update(in.Next({DIK_RETURN}));
        EXPECT_EQ(overlay.m_State, CQuitOverlay::FIRST_QUESTION) << i;
    }
    // A click outside both buttons does nothing; one on the right button
    // takes it at once.
    const CIntRect right = overlay.m_ButtonRects[1];
    in.CursorAt(5, 5);
    overlay.Update(in.Next({}, true));
    overlay.Update(in.Next({}, false));
    EXPECT_EQ(overlay.m_State, CQuitOverlay::FIRST_QUESTION);
    in.CursorAt(right.m_Left + 4, right.m_Top + 4);
    overlay.Update(in.Next({}, true));
    overlay.Update(in.Next({}, false));
    EXPECT_EQ(overlay.m_State, CQuitOverlay::CLOSING_CANCEL);
    EXPECT_EQ(overlay.m_Answer, QUIT_ANSWER_CANCEL);
}

TEST(TitleSceneTest, PromptItemsWrapAndTheDecidedItemIsTheAnswer)
{
    NullDeviceScope scope;
    MenuTestInput in;
    SceneSound sound;
    ASSERT_TRUE(sound.m_Ok);
    CTitleScene title;
    ASSERT_EQ(title.Init(scope.Device(), &sound.m_Device, &sound.m_Shared, &sound.m_Profile), 1);
    // 32 frames of fade (255 / 8 rounded up), one more, then the prompt fades in for 21.
    EXPECT_EQ(StepsUntil([&] { title.Update(in.Next()); }, [&] { return title.m_State == CTitleScene::PROMPT; }), 33);
    EXPECT_EQ(StepsUntil([&] { title.Update(in.Next()); }, [&] { return title.m_State == CTitleScene::WAITING; }), 21);
    // A click outside the prompt does nothing; Return takes it.
    in.CursorAt(2, 2);
    title.Update(in.Next({}, true));
    EXPECT_EQ(title.m_State, CTitleScene::WAITING);
    title.Update(in.Next({DIK_RETURN}));
    EXPECT_EQ(title.m_State, CTitleScene::ITEMS_APPEAR);
    // Return held on does not decide the first item while the items appear.
    for (int i = 0; i < 21; ++i) {
        title.Update(in.Next({DIK_RETURN}));
    }
    EXPECT_EQ(title.m_State, CTitleScene::MENU);
    // Up from item 0 wraps to 3, down from 3 back to 0, then down to 1.
    struct Move {
        uint8_t key;
        int32_t item;
    };
    for (const Move& m : {Move{DIK_UP, 3}, Move{DIK_DOWN, 0}, Move{DIK_DOWN, 1}}) {
        StepsUntil([&] { title.Update(in.Next()); }, [] { return false; }, 12);
        title.Update(in.Next({m.key}));
        EXPECT_EQ(title.m_Item, m.item);
    }
    StepsUntil([&] { title.Update(in.Next()); }, [] { return false; }, 14);
    title.Update(in.Next({DIK_RETURN}));
    EXPECT_EQ(title.m_State, CTitleScene::LEAVING);
    EXPECT_EQ(StepsUntil([&] { title.Update(in.Next()); }, [&] { return title.m_Done != 0; }), 32);
    EXPECT_EQ(title.GetResult(), TITLE_LOAD);
}

TEST(TitleSceneTest, LeftAloneForAMinuteItAnswersFour)
{
    NullDeviceScope scope;
    MenuTestInput in;
    SceneSound sound;
    ASSERT_TRUE(sound.m_Ok);
    CTitleScene title;
    ASSERT_EQ(title.Init(scope.Device(), &sound.m_Device, &sound.m_Shared, &sound.m_Profile), 1);
    // Input does not reset the idle count: the prompt taken, moves made.
    StepsUntil([&] { title.Update(in.Next()); }, [&] { return title.m_State == CTitleScene::WAITING; });
    title.Update(in.Next({DIK_RETURN}));
    const int32_t steps =
        StepsUntil([&] { title.Update(in.Next()); }, [&] { return title.m_State == CTitleScene::TIMED_OUT; });
    EXPECT_EQ(title.m_Idle, CTitleScene::kIdleLimit + 1);
    EXPECT_GT(steps, 3000);
    StepsUntil([&] { title.Update(in.Next()); }, [&] { return title.m_Done != 0; });
    EXPECT_EQ(title.GetResult(), TITLE_TIMED_OUT);
}

TEST(ClosingPictureSceneTest, ShowsForTenSecondsOrUntilAKey)
{
    NullDeviceScope scope;
    SceneSound sound;
    ASSERT_TRUE(sound.m_Ok);
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "a key held" : "no input");
        MenuTestInput in;
        CClosingPictureScene scene;
        ASSERT_EQ(scene.Init(scope.Device(), &sound.m_Device, &sound.m_Shared, &sound.m_Profile), 0);
        EXPECT_NE(scene.m_Picture, nullptr);
        auto step = [&] { scene.Update(key ? in.Next({DIK_Z}) : in.Next()); };
        EXPECT_EQ(StepsUntil(step, [&] { return scene.m_State == CClosingPictureScene::SHOWING; }), 64);
        const uint32_t shown = scene.m_ShownAt;
        StepsUntil(step, [&] { return scene.m_State == CClosingPictureScene::FADING_OUT; });
        const uint32_t held = HostGetMilliseconds() - shown;
        if (key) {
            EXPECT_GT(held, 150u);
            EXPECT_LT(held, 190u);
        } else {
            EXPECT_GT(held, 10000u);
            EXPECT_LT(held, 10040u);
        }
        EXPECT_EQ(StepsUntil(step, [&] { return scene.m_Done != 0; }), 64);
        scene.Render(scope.Device());
    }
}
