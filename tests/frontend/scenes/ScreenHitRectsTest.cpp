// Every screen that takes the mouse, opened at 640 by 480 in the game
// application on the null device, then taken through window sizes and full
// screen modes by the application's own resets: after each one, everything
// the mouse can hit lies where the screen is drawn at the new size.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/AppTestSupport.h"
#include "app/GameApp.h"
#include "frontend/scenes/MenuScenes.h"
#include "frontend/scenes/NameEntryScene.h"
#include "frontend/scenes/QuitOverlay.h"
#include "frontend/scenes/SaveSlotScene.h"
#include "frontend/scenes/TitleScene.h"
#include "host/audio/HostAudio.h"
#include "host/input/DInputKeys.h"
#include "host/input/HostInput.h"
#include "stage/play/StageOuting.h"
#include "stage/seams/StageProbe.h"
#include "stage/seams/StageSituation.h"
#include "support/ScopedWorkDir.h"

namespace {

using Rects = std::vector<CIntRect>;

void Add(Rects& out, const CIntRect* rects, int count) { out.insert(out.end(), rects, rects + count); }

void AddMenu(Rects& out, const CMenuScreen& s)
{
    // One rectangle more than there are items is taken, but never more than MENU_HIT_RECTS, which
    // keeps the copy within that bound when the menu is full.
    Add(out, s.m_HitRects, s.m_ItemCount + 1 < MENU_HIT_RECTS ? s.m_ItemCount + 1 : MENU_HIT_RECTS);
    Add(out, s.m_Bar.m_Rects, s.m_Bar.m_Count);
}

// The cast gives null when the running scene is of another type. The callers here use the result
// unchecked, so they may only run while the flow state that owns the scene is current.
template <typename Scene>
Scene* As(CGameApp& app)
{
    return dynamic_cast<Scene*>(app.m_Scene);
}

CStageProbe StageOf(CGameApp& app) { return CStageProbe(*As<CStage>(app)); }

// One frame step.
void StepFrame(CGameApp& app)
{
    // A pass need not step a frame, so passes run, with the clock moved 1 ms after each, until the
    // step counter changes. After 100 passes, 100 ms of clock, the function returns even if it has
    // not.
    const uint64_t before = app.m_FrameSteps;
    for (int pass = 0; pass < 100 && app.m_FrameSteps == before; ++pass) {
        app.RunPass(false);
        HostClockAdvanceMicros(1000);
    }
}

// Frame steps until the condition holds; false when it never did.
bool StepUntil(CGameApp& app, const std::function<bool()>& condition, int frames)
{
    // The condition is tested before each step, so one that already holds costs no frame. With 5
    // frames there are up to 5 steps and 6 tests, the last one after the loop.
    for (int i = 0; i < frames; ++i) {
        if (condition()) {
            return true;
        }
        StepFrame(app);
    }
    return condition();
}

// Opens the outing's pause menu from the aiming phase.
bool OpenPause(CGameApp& app)
{
    if (!StepUntil(
            app, [&] { return StageOf(app).m_PlayPhase == PHASE_BOAT_AND_AIM; }, 300)) {
        return false;
    }
    // The pause key, the phase's frame count and 300 ms guard past.
    CStageSituation(*As<CStage>(app)).SetFrameCounter(31);
    // Setting the phase's start 1000 ms back gets past the 300 ms guard without running those
    // frames.
    CStageSituation(*As<CStage>(app)).PhaseStartedAgo(1000);
    // The key stays down across as many as 5 steps, then is let go whether the menu opened or not,
    // so that it is not still held for the key presses that follow.
    HostInputSetKey(DIK_ESCAPE, true);
    const bool open = StepUntil(
        app, [&] { return StageOf(app).PauseMenu() != nullptr; }, 5);
    HostInputSetKey(DIK_ESCAPE, false);
    return open;
}

// Chooses a pause menu item by its keys; true once what it opens is there.
bool ChoosePauseItem(CGameApp& app, int32_t item, const std::function<bool()>& opened)
{
    if (!OpenPause(app)) {
        return false;
    }
    const auto step = [&app] {
        StepFrame(app);
        return true;
    };
    return ChoosePauseItemByKeys(*As<CStage>(app), step, item) && StepUntil(app, opened, 5);
}

// One screen of the test. Both functions take the application and look the scene up in it, so that
// no pointer into a scene is held across a reset.
struct Screen {
    const char* name;
    FlowState flow;
    std::function<bool(CGameApp&)> open; // reaches the screen once the flow state has begun
    // Must list the rectangles in the same order and number on each call, since the test pairs
    // them by index with the first reading.
    std::function<Rects(CGameApp&)> rects;
};

bool AtOnce(CGameApp&) { return true; }

const std::vector<Screen>& Screens()
{
    static const std::vector<Screen> screens = {
        {"title", FLOW_TITLE, AtOnce,
         [](CGameApp& a) {
             Rects r{As<CTitleScene>(a)->m_PromptRect};
             Add(r, As<CTitleScene>(a)->m_ItemRects, CTitleScene::kItems);
             return r;
         }},
        {"quit overlay", FLOW_MAIN_MENU,
         [](CGameApp& a) {
             // WM_CLOSE goes straight to the window procedure, so the overlay must be open when
             // the call returns; both the flag and the object are checked before its two buttons
             // are read.
             a.WindowProc(a.m_MainWindow, WM_CLOSE, 0, 0);
             return a.m_OverlayOpen != 0 && a.m_QuitOverlay != nullptr;
         },
         [](CGameApp& a) { return Rects(a.m_QuitOverlay->m_ButtonRects, a.m_QuitOverlay->m_ButtonRects + 2); }},
        {"name entry", FLOW_NAME_ENTRY, AtOnce,
         [](CGameApp& a) {
             Rects r{As<CNameEntryScene>(a)->m_GridRect};
             Add(r, As<CNameEntryScene>(a)->m_ButtonRects, 2);
             return r;
         }},
        {"main menu", FLOW_MAIN_MENU, AtOnce,
         [](CGameApp& a) {
             Rects r;
             AddMenu(r, As<CMainMenuScene>(a)->m_Screen);
             return r;
         }},
        {"picture menu", FLOW_PICTURE_MENU, AtOnce,
         [](CGameApp& a) {
             Rects r;
             const CPictureMenuScreen& s = As<CPictureMenuScene>(a)->m_Screen;
             AddMenu(r, s);
             // The confirm dialog's two rectangles are compared although nothing here opens the
             // dialog: they have to follow the size while it is closed too.
             Add(r, s.m_Confirm.m_Rects, 2);
             return r;
         }},
        {"conditions", FLOW_CONDITIONS, AtOnce,
         [](CGameApp& a) {
             Rects r;
             const CConditionsScreen& s = As<CConditionsScene>(a)->m_Screen;
             AddMenu(r, s);
             Add(r, s.m_OptionRects, OPTION_MAX);
             Add(r, s.m_Dialog.m_Rects, 2);
             return r;
         }},
        {"rank select", FLOW_RANK_SELECT, AtOnce,
         [](CGameApp& a) {
             Rects r;
             const CRankSelectScreen& s = As<CRankSelectScene>(a)->m_Screen;
             AddMenu(r, s);
             Add(r, s.m_Confirm.m_Rects, 2);
             return r;
         }},
        {"spot select", FLOW_SPOT_SELECT, AtOnce,
         [](CGameApp& a) {
             Rects r;
             const CSpotSelectScreen& s = As<CSpotSelectScene>(a)->m_Screen;
             AddMenu(r, s);
             r.insert(r.end(), {s.m_LeftRect, s.m_RightRect, s.m_RowsRect});
             Add(r, s.m_Confirm.m_Rects, 2);
             return r;
         }},
        {"display settings", FLOW_DISPLAY_SETTINGS, AtOnce,
         [](CGameApp& a) {
             Rects r;
             const CDisplaySettingsScreen& s = As<CDisplaySettingsScene>(a)->m_Screen;
             AddMenu(r, s);
             Add(r, s.m_OptionRects, OPTION_MAX);
             return r;
         }},
        {"save", FLOW_SAVE_THEN_MENU, AtOnce,
         [](CGameApp& a) {
             // The save and load screens are one scene class reached through different flow
             // states, so both rows read the same rectangles.
             const CSaveSlotScene* s = As<CSaveSlotScene>(a);
             Rects r(s->m_SlotRects, s->m_SlotRects + SAVE_SCENE_SLOTS);
             r.insert(r.end(), {s->m_YesRect, s->m_NoRect});
             Add(r, s->m_Bar.m_Rects, s->m_Bar.m_Count);
             return r;
         }},
        {"load", FLOW_LOAD, AtOnce,
         [](CGameApp& a) {
             const CSaveSlotScene* s = As<CSaveSlotScene>(a);
             Rects r(s->m_SlotRects, s->m_SlotRects + SAVE_SCENE_SLOTS);
             r.insert(r.end(), {s->m_YesRect, s->m_NoRect});
             Add(r, s->m_Bar.m_Rects, s->m_Bar.m_Count);
             return r;
         }},
        {"outing at the boat", FLOW_STAGE,
         [](CGameApp& a) {
             return StepUntil(
                 a, [&] { return StageOf(a).m_PlayPhase == PHASE_BOAT_AND_AIM; }, 300);
         },
         [](CGameApp& a) {
             const CStageProbe s = StageOf(a);
             return Rects{s.m_Hud.m_Button.m_Hot, s.m_CastDial.m_DragRect, s.m_CastDial.m_ButtonRect};
         }},
        {"pause menu", FLOW_STAGE, OpenPause,
         [](CGameApp& a) {
             const CPauseMenu* m = StageOf(a).PauseMenu();
             Rects r(m->m_ItemRects, m->m_ItemRects + CPauseMenu::kItems);
             r.push_back(m->m_ResumeRect);
             return r;
         }},
        {"quit fishing", FLOW_STAGE,
         [](CGameApp& a) { return ChoosePauseItem(a, 4, [&] { return StageOf(a).ConfirmDialog() != nullptr; }); },
         [](CGameApp& a) {
             const CPauseConfirmDialog* d = StageOf(a).ConfirmDialog();
             return Rects(d->m_ChoiceRects, d->m_ChoiceRects + 2);
         }},
        {"lure change", FLOW_STAGE,
         [](CGameApp& a) { return ChoosePauseItem(a, 0, [&] { return StageOf(a).LureOverlay() != nullptr; }); },
         [](CGameApp& a) {
             const CLureSelectOverlay* o = StageOf(a).LureOverlay();
             return Rects{o->m_CancelRect, o->m_OkRect, o->m_LeftRect, o->m_RightRect};
         }},
        {"catch records", FLOW_STAGE,
         [](CGameApp& a) { return ChoosePauseItem(a, 1, [&] { return StageOf(a).CatchRecords() != nullptr; }); },
         [](CGameApp& a) {
             Rects r;
             AddMenu(r, dynamic_cast<const CCatchRecordsScene*>(StageOf(a).CatchRecords())->m_Screen);
             return r;
         }},
    };
    return screens;
}

struct Size {
    const char* what;
    std::function<void(CGameApp&)> change;
    uint32_t width, height;
    // Kept per axis because they can differ: 1280 x 1024 gives 1280 / 640 = 2.0 and 1024 / 480 =
    // 2.1333, which shows up a screen that scales both axes by one factor.
    float scaleX, scaleY; // the size over the 640 by 480 layout
};

// The order of the rows matters, for one application goes through them in turn: the first leaves
// full screen, the next two resize the window, the fourth toggles back and the last changes the
// full screen mode.
const std::vector<Size>& Sizes()
{
    // Posts the command, so it is handled in a later pass, not here. The rows copy this lambda by
    // [=] because the static list outlives the local.
    auto command = [](CGameApp& a, uintptr_t id) { HostPostMessage(a.m_MainWindow, WM_COMMAND, id, 0); };
    static const std::vector<Size> sizes = {
        {"a window of 1024 x 768",
         [=](CGameApp& a) {
             // The second argument is 0 in the rows for a window and 1 in the row for full screen.
             // The selection comes first, so that the command finds it made.
             a.SelectWindowSize(5, 0);
             command(a, APP_COMMAND_TOGGLE_WINDOWED);
         },
         1024, 768, 1.6f, 1.6f},
        {"a window of 800 x 600",
         [=](CGameApp& a) {
             a.SelectWindowSize(7, 0);
             command(a, APP_COMMAND_WINDOW_SIZE);
         },
         800, 600, 1.25f, 1.25f},
        {"a window of 1280 x 1024",
         [=](CGameApp& a) {
             a.SelectWindowSize(0, 0);
             command(a, APP_COMMAND_WINDOW_SIZE);
         },
         1280, 1024, 2.0f, 2.1333333f},
        {"back to full screen", [=](CGameApp& a) { command(a, APP_COMMAND_TOGGLE_WINDOWED); }, 640, 480, 1.0f, 1.0f},
        {"full screen at 848 x 480",
         [=](CGameApp& a) {
             a.SelectWindowSize(6, 1);
             command(a, APP_COMMAND_DEFAULT_FULLSCREEN);
         },
         848, 480, 1.325f, 1.0f},
    };
    return sizes;
}

// A rectangle of the 640 by 480 layout, where the screens place it at a
// scale (truncated; one pixel either way for the screens that scale in
// integers).
void ExpectScaled(const CIntRect& actual, const CIntRect& layout, float sx, float sy, const std::string& what)
{
    // Each edge is scaled by itself, not the width and height. A left edge of 213 at 1.6 is 340.8,
    // cut to 340, so 339 to 341 pass.
    const CIntRect want(static_cast<int32_t>(static_cast<float>(layout.m_Left) * sx),
                        static_cast<int32_t>(static_cast<float>(layout.m_Top) * sy),
                        static_cast<int32_t>(static_cast<float>(layout.m_Right) * sx),
                        static_cast<int32_t>(static_cast<float>(layout.m_Bottom) * sy));
    EXPECT_NEAR(actual.m_Left, want.m_Left, 1) << what;
    EXPECT_NEAR(actual.m_Top, want.m_Top, 1) << what;
    EXPECT_NEAR(actual.m_Right, want.m_Right, 1) << what;
    EXPECT_NEAR(actual.m_Bottom, want.m_Bottom, 1) << what;
}

} // namespace

// Each screen runs in an application of its own, and the rectangles read at 640 by 480 serve as
// the measure for all five sizes. The test thus checks that they scale, not that their first
// places are right.
TEST(ScreenHitRects, FollowEveryChangeOfTheWindowSize)
{
    // A fresh folder that sees the generated data and holds no save file.
    ScopedWorkDir cwd;
    ASSERT_TRUE(cwd.Ok());
    std::error_code ec;
    std::filesystem::create_directory_symlink(std::filesystem::path(TARNWICK_DATA_ROOT) / "data", "data", ec);
    ASSERT_FALSE(ec) << ec.message();
    for (const Screen& screen : Screens()) {
        SCOPED_TRACE(screen.name);
        HostForApp host;
        UseFixedLocalTime();
        HostAudioSelectOutput(HostAudioOutput::Null);
        CGameApp app;
        app.m_VirtualWindow = true;
        // The flow state and profile are filled in before CreateApp, so the application comes up
        // in the wanted state without going through the menus.
        app.m_StartFlowState = screen.flow;
        app.m_Profile.m_GameMode = GAME_MODE_FREE_FISHING;
        app.m_Profile.m_LakeSpot = 0;
        ASSERT_FALSE(FAILED(app.CreateApp()));
        static_cast<NullDevice*>(app.m_Device)->SetLogLimit(0);
        ASSERT_TRUE(screen.open(app));
        ASSERT_EQ(app.m_BackBufferDesc.Width, 640u);
        const Rects layout = screen.rects(app);
        // An empty list would let the comparisons below pass without checking anything.
        ASSERT_FALSE(layout.empty());
        for (const Size& size : Sizes()) {
            SCOPED_TRACE(size.what);
            size.change(app);
            // Forty passes of 1 ms give the posted command time to be handled and the reset to
            // finish; the size checks after them fail if it takes longer.
            for (int pass = 0; pass < 40; ++pass) {
                app.RunPass(false);
                HostClockAdvanceMicros(1000);
            }
            ASSERT_EQ(app.m_BackBufferDesc.Width, size.width);
            ASSERT_EQ(app.m_BackBufferDesc.Height, size.height);
            // The reset must leave the same flow state running, as the lookup of the rectangles
            // casts to that state's scene.
            ASSERT_EQ(app.m_FlowState, screen.flow);
            const Rects now = screen.rects(app);
            ASSERT_EQ(now.size(), layout.size());
            for (size_t i = 0; i < now.size(); ++i) {
                ExpectScaled(now[i], layout[i], size.scaleX, size.scaleY, "rectangle " + std::to_string(i));
            }
        }
        EndApp(app);
        HostAudioSelectOutput(HostAudioOutput::Sdl);
    }
}
