/*
 * Sends window messages straight to the application's WindowProc and checks the flags, device
 * calls and queued messages that result. StartedGameAppTest supplies a running application, and
 * SetUp empties its message queue so that a test finds only its own messages there. The table
 * tests share one application between rows: each row sets its state through SwitchTo, SetPaused
 * and the flags, and puts it back afterwards. Other tests follow sequences of messages, such as
 * losing focus during a pause or quitting through the queue.
 */
#include <gtest/gtest.h>

#include "app/AppTestSupport.h"
#include "app/GameApp.h"

namespace {

// One message and the state around it: windowed, ready and pauses are set up before it, and the
// fields from active on are what must hold after it.
struct MessageRow {
    const char* what;
    int32_t windowed;
    int32_t ready;
    int32_t pauses; // SetPaused(true) calls before the message
    uint32_t message;
    uintptr_t wParam;
    int32_t active;
    int32_t readyAfter;
    int32_t hasFocus;
    int32_t windowedAfter;
};

class AppShellMessageTest : public StartedGameAppTest {
protected:
    void SetUp() override
    {
        StartedGameAppTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the loop would use an application that did not start.
        if (HasFatalFailure()) {
            return;
        }
        // The window's own creation message.
        HostMessage msg;
        while (HostPeekMessage(&msg)) {
            m_App->WindowProc(msg.window, msg.message, msg.wParam, msg.lParam);
        }
    }

    // Brings the application into a window (1) or full screen (0) by the window switch.
    void SwitchTo(int32_t windowed)
    {
        // The command toggles, so it is sent only when the state differs. It is ignored during a
        // pause, which is why callers must leave the application running before the next switch.
        if (m_App->m_Windowed != windowed) {
            m_App->WindowProc(m_App->m_MainWindow, WM_COMMAND, APP_COMMAND_TOGGLE_WINDOWED, 0);
        }
        EXPECT_EQ(m_App->m_Windowed, windowed);
    }
};

TEST_F(AppShellMessageTest, MessagesChangeTheShellsFlags)
{
    // Pauses are counted: with two open, one WM_EXITSIZEMOVE leaves the application stopped, with
    // one open it runs again. Losing focus stops it only in a window, and regaining focus does not
    // override an open pause.
    const MessageRow rows[] = {
        {"minimised", 0, 1, 0, WM_SIZE, SIZE_MINIMIZED, 0, 1, 1, 0},
        {"hidden by a maximised window", 0, 1, 0, WM_SIZE, SIZE_MAXHIDE, 0, 1, 1, 0},
        {"restored", 0, 1, 0, WM_SIZE, SIZE_RESTORED, 1, 1, 1, 0},
        {"focus lost in full screen keeps running", 0, 1, 0, WM_ACTIVATEAPP, 0, 1, 1, 0, 0},
        {"focus lost in a window stops", 1, 1, 0, WM_ACTIVATEAPP, 0, 1, 0, 0, 1},
        {"focus gained in a window runs", 1, 0, 0, WM_ACTIVATEAPP, 1, 1, 1, 1, 1},
        {"focus gained while running stays running", 1, 1, 0, WM_ACTIVATEAPP, 1, 1, 1, 1, 1},
        {"focus gained in a window during a pause stays paused", 1, 0, 1, WM_ACTIVATEAPP, 1, 1, 0, 1, 1},
        {"size-move start pauses", 0, 1, 0, WM_ENTERSIZEMOVE, 0, 1, 0, 1, 0},
        {"size-move end inside a second pause", 0, 1, 2, WM_EXITSIZEMOVE, 0, 1, 0, 1, 0},
        {"size-move end of the last pause", 0, 1, 1, WM_EXITSIZEMOVE, 0, 1, 1, 1, 0},
        {"window switch while paused is ignored", 0, 1, 1, WM_COMMAND, APP_COMMAND_TOGGLE_WINDOWED, 1, 0, 1, 0},
        {"window switch", 0, 1, 0, WM_COMMAND, APP_COMMAND_TOGGLE_WINDOWED, 1, 1, 1, 1},
        {"window size in full screen does nothing", 0, 1, 0, WM_COMMAND, APP_COMMAND_WINDOW_SIZE, 1, 1, 1, 0},
        {"default full-screen mode in a window does nothing", 1, 1, 0, WM_COMMAND, APP_COMMAND_DEFAULT_FULLSCREEN, 1, 1,
         1, 1},
    };
    for (const MessageRow& row : rows) {
        SCOPED_TRACE(row.what);
        CGameApp& app = *m_App;
        SwitchTo(row.windowed);
        // The minimised row and the rows that lose focus leave these at 0, so both start from 1
        // each time.
        app.m_Active = 1;
        app.m_HasFocus = 1;
        for (int i = 0; i < row.pauses; ++i) {
            app.SetPaused(true);
        }
        // Set directly to stand for a window that has already stopped without a pause. An open
        // pause forces 0, keeping the flag consistent with the pause count.
        app.m_Ready = row.ready && row.pauses == 0;

        app.WindowProc(app.m_MainWindow, row.message, row.wParam, 0);
        EXPECT_EQ(app.m_Active, row.active);
        EXPECT_EQ(app.m_Ready, row.readyAfter);
        EXPECT_EQ(app.m_HasFocus, row.hasFocus);
        EXPECT_EQ(app.m_Windowed, row.windowedAfter);

        // Closes the pauses the row opened or the message left behind. The next row's SwitchTo
        // would otherwise be ignored.
        while (app.m_PauseCount > 0) {
            app.SetPaused(false);
        }
        app.m_Ready = 1;
        EXPECT_TRUE(TakenBoxes().empty());
    }
}

// One paint or cursor message, with its return value and the number of presents and ShowCursor
// calls it must cause.
struct PaintRow {
    const char* what;
    int32_t windowed;
    int32_t ready;
    uint32_t message;
    intptr_t result;
    uint32_t presents;
    uint32_t cursorShows;
};

// A window that steps presents its picture anyway, so WM_PAINT draws only when the steps have
// stopped. WM_SETCURSOR returns 1 when the device's cursor is shown and 0 when the desktop's is
// left in charge.
TEST_F(AppShellMessageTest, PaintAndCursorMessagesByState)
{
    const PaintRow rows[] = {
        {"paint of a window that does not step draws it", 1, 0, WM_PAINT, 0, 1, 0},
        {"paint of a window that steps is left to the step", 1, 1, WM_PAINT, 0, 0, 0},
        {"paint in full screen draws nothing", 0, 0, WM_PAINT, 0, 0, 0},
        {"cursor while running: the device's cursor", 0, 1, WM_SETCURSOR, 1, 0, 1},
        {"cursor while not ready: the desktop's", 1, 0, WM_SETCURSOR, 0, 0, 0},
    };
    for (const PaintRow& row : rows) {
        SCOPED_TRACE(row.what);
        CGameApp& app = *m_App;
        SwitchTo(row.windowed);
        auto* device = static_cast<NullDevice*>(app.m_Device);
        // Comes after the switch, so that calls made while changing the window do not count.
        device->ClearCalls();
        uint32_t presents = device->PresentCount();
        app.m_Ready = row.ready;
        EXPECT_EQ(app.WindowProc(app.m_MainWindow, row.message, 0, 0), row.result);
        EXPECT_EQ(device->PresentCount() - presents, row.presents);
        EXPECT_EQ(device->CallsNamed("ShowCursor").size(), row.cursorShows);
        // The window switch of the next row needs a running application.
        app.m_Ready = 1;
    }
}

// The pause and the loss of focus overlap and end in the order they began. Once both are over the
// application must run, which would fail if each message merely flipped the flag.
TEST_F(AppShellMessageTest, FocusLostDuringAPauseDoesNotInvertReady)
{
    CGameApp& app = *m_App;
    SwitchTo(1);
    app.WindowProc(app.m_MainWindow, WM_ENTERSIZEMOVE, 0, 0);
    app.WindowProc(app.m_MainWindow, WM_ACTIVATEAPP, 0, 0);
    app.WindowProc(app.m_MainWindow, WM_EXITSIZEMOVE, 0, 0);
    app.WindowProc(app.m_MainWindow, WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(app.m_Ready, 1);
}

TEST_F(AppShellMessageTest, ActivationReacquiresTheInputAndTellsTheScene)
{
    CGameApp& app = *m_App;
    std::vector<std::string> log;
    ReplaceScene(app, new ScriptedScene(&log));
    HostInputSetForeground(false);
    // The scene is told of deactivation as well as activation, hence two entries in the log.
    app.WindowProc(app.m_MainWindow, WM_ACTIVATE, WA_INACTIVE, 0);
    HostInputSetForeground(true);
    // The key is pressed while the application is not yet active, so the poll can see it only if
    // the keyboard was acquired again.
    HostInputSetKey(DIK_RETURN, true);
    app.WindowProc(app.m_MainWindow, WM_ACTIVATE, WA_ACTIVE, 0);
    // Acquired again: the next poll reads the keyboard.
    app.m_Input.Poll();
    EXPECT_EQ(app.m_Input.PadButtonEnter(0), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Activate", "Activate"}));
    // The scene holds a pointer to the local log, and the application outlives this function, so
    // the scene has to go first.
    ReplaceScene(app, nullptr);
}

TEST_F(AppShellMessageTest, QuitAtOnceGoesThroughTheQueue)
{
    CGameApp& app = *m_App;
    // Loaded so that the check below can tell that quitting releases the sounds.
    ASSERT_EQ(app.m_Shared.m_SoundBank.LoadAll(app.m_SoundDevice, &app.m_Profile), S_OK);
    // The command only posts a second message. The release happens when that one is handled,
    // outside the code that sent the command.
    app.WindowProc(app.m_MainWindow, WM_COMMAND, APP_COMMAND_QUIT_AT_ONCE, 0);
    // Nothing is released under the caller.
    EXPECT_NE(app.m_Device, nullptr);
    HostMessage msg;
    ASSERT_TRUE(HostPeekMessage(&msg));
    EXPECT_EQ(msg.message, WM_APP_QUIT_AT_ONCE);
    app.WindowProc(msg.window, msg.message, msg.wParam, msg.lParam);
    EXPECT_EQ(app.m_Device, nullptr);
    EXPECT_EQ(app.m_D3D, nullptr);
    EXPECT_EQ(app.m_MainWindow, nullptr);
    EXPECT_EQ(app.m_Active, 0);
    EXPECT_EQ(app.m_Scene, nullptr);
    EXPECT_EQ(app.m_Shared.m_SoundBank.IsLoaded(), 0);
    // Everything is released before WM_QUIT is queued, so the message loop ends with nothing left
    // to free.
    ASSERT_TRUE(HostPeekMessage(&msg));
    EXPECT_EQ(msg.message, WM_QUIT);
}

TEST_F(AppShellMessageTest, TheCursorFollowsTheMouse)
{
    CGameApp& app = *m_App;
    auto* device = static_cast<NullDevice*>(app.m_Device);
    device->ClearCalls();
    EXPECT_EQ(app.WindowProc(app.m_MainWindow, WM_SETCURSOR, 0, 0), 1);
    auto shows = device->CallsNamed("ShowCursor");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0]->args[0], 1u);

    // Full screen: client coordinates.
    app.WindowProc(app.m_MainWindow, WM_MOUSEMOVE, 0, MakeMouseLParam(30, 40));
    // In a window: desktop coordinates.
    SwitchTo(1);
    app.WindowProc(app.m_MainWindow, WM_MOUSEMOVE, 0, MakeMouseLParam(30, 40));
    auto moves = device->CallsNamed("SetCursorPosition");
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0]->args[0], 30u);
    EXPECT_EQ(moves[0]->args[1], 40u);
    // The device takes desktop coordinates in a window, so the client point (30, 40) becomes (670,
    // 340) with the window at (640, 300).
    EXPECT_EQ(static_cast<int32_t>(moves[1]->args[0]), app.m_WindowRect.left + 30);
    EXPECT_EQ(static_cast<int32_t>(moves[1]->args[1]), app.m_WindowRect.top + 40);
    // The 640 by 480 window centred on the 1920 by 1080 desktop.
    EXPECT_EQ(app.m_WindowRect.left, 640);
    EXPECT_EQ(app.m_WindowRect.top, 300);
}

// A move leaves the client size unchanged, so the device needs no reset, and whatever messages it
// brings must leave no pause open.
TEST_F(AppShellMessageTest, AMovedWindowKeepsItsBackBuffer)
{
    CGameApp& app = *m_App;
    SwitchTo(1);
    auto* device = static_cast<NullDevice*>(app.m_Device);
    device->ClearCalls();
    HostInjectWindowEvent(app.m_MainWindow, HostWindowEvent::Moved);
    HostMessage msg;
    while (HostPeekMessage(&msg)) {
        app.WindowProc(msg.window, msg.message, msg.wParam, msg.lParam);
    }
    EXPECT_TRUE(device->CallsNamed("Reset").empty());
    EXPECT_EQ(app.m_Ready, 1);
    EXPECT_EQ(app.m_PauseCount, 0);
}

} // namespace
