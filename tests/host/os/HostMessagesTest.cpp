/*
 * Feeds windows with injected events and real SDL events, then checks what comes out: queued
 * messages, the window's own state and the records handed to an input recorder. Calling
 * HostPeekMessage is what moves SDL events along, so the tests call it until it returns false,
 * which also leaves the queue empty for the next step. The queue, the input state, the present
 * mapping, the recorder and the desktop size are not tied to one test, so a value left behind
 * would reach the next one.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "host/input/HostInput.h"
#include "host/os/HostMessages.h"

namespace {

// The part of a message that the table compares; lParam is left out.
struct Expected {
    uint32_t message;
    uintptr_t wParam;
};

struct EventRow {
    const char* what;
    HostWindowEvent event;
    // In the order the queue must give them. Gaining focus sends WM_ACTIVATEAPP before
    // WM_ACTIVATE, and losing it sends them the other way round.
    std::vector<Expected> messages;
};

TEST(HostMessagesTest, WindowEventsBecomeMessages)
{
    HostClearMessages();
    HostWindow* window = HostCreateWindow("test", "test", WS_VISIBLE | WS_CAPTION, RECT{10, 20, 650, 500}, true);
    ASSERT_NE(window, nullptr);

    const EventRow rows[] = {
        {"close", HostWindowEvent::Close, {{WM_CLOSE, 0}}},
        {"focus gained", HostWindowEvent::FocusGained, {{WM_ACTIVATEAPP, 1}, {WM_ACTIVATE, WA_ACTIVE}}},
        {"focus lost", HostWindowEvent::FocusLost, {{WM_ACTIVATE, WA_INACTIVE}, {WM_ACTIVATEAPP, 0}}},
        {"minimised", HostWindowEvent::Minimized, {{WM_SIZE, SIZE_MINIMIZED}}},
        {"restored", HostWindowEvent::Restored, {{WM_SIZE, SIZE_RESTORED}}},
        {"moved", HostWindowEvent::Moved, {{WM_ENTERSIZEMOVE, 0}, {WM_EXITSIZEMOVE, 0}}},
        {"exposed", HostWindowEvent::Exposed, {{WM_PAINT, 0}}},
        {"Alt+F4 is the quit-at-once command", HostWindowEvent::AltF4, {{WM_COMMAND, 40006}}},
    };
    for (const EventRow& row : rows) {
        SCOPED_TRACE(row.what);
        HostInjectWindowEvent(window, row.event);
        std::vector<Expected> got;
        HostMessage msg;
        // Draining the queue here keeps one row's messages out of the next row's count.
        while (HostPeekMessage(&msg)) {
            EXPECT_EQ(msg.window, window);
            got.push_back({msg.message, msg.wParam});
        }
        // Stops the test on a mismatch, because the loop below indexes both lists by the same
        // count.
        ASSERT_EQ(got.size(), row.messages.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].message, row.messages[i].message);
            EXPECT_EQ(got[i].wParam, row.messages[i].wParam);
        }
    }

    // The window's state follows the events.
    HostInjectWindowEvent(window, HostWindowEvent::Minimized);
    EXPECT_TRUE(HostIsWindowMinimized(window));
    HostInjectWindowEvent(window, HostWindowEvent::Restored);
    EXPECT_FALSE(HostIsWindowMinimized(window));
    RECT rect;
    HostGetWindowRect(window, &rect);
    // Minimising and restoring leave the rectangle as created: 650 - 10 by 500 - 20.
    EXPECT_EQ(rect.right - rect.left, 640);
    EXPECT_EQ(rect.bottom - rect.top, 480);

    // A destroyed window's messages are gone; others stay.
    HostPostMessage(window, WM_CLOSE, 0, 0);
    // The quit message belongs to no window, so it outlives the one destroyed next. Its exit code
    // comes back as wParam.
    HostPostQuitMessage(3);
    HostDestroyWindow(window);
    HostMessage msg;
    ASSERT_TRUE(HostPeekMessage(&msg));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(HostPeekMessage(&msg));
    HostInputReset();
}

TEST(HostMessagesTest, MouseMotionCarriesTheClientPosition)
{
    HostClearMessages();
    HostWindow* window = HostCreateWindow("test", "test", WS_VISIBLE, RECT{0, 0, 640, 480}, true);
    HostInjectMouseMotion(window, 123, 45);
    HostMessage msg;
    // One motion makes two messages, and WM_SETCURSOR comes ahead of the move.
    ASSERT_TRUE(HostPeekMessage(&msg));
    EXPECT_EQ(msg.message, WM_SETCURSOR);
    ASSERT_TRUE(HostPeekMessage(&msg));
    EXPECT_EQ(msg.message, WM_MOUSEMOVE);
    EXPECT_EQ(MouseLParamX(msg.lParam), 123);
    EXPECT_EQ(MouseLParamY(msg.lParam), 45);
    HostDestroyWindow(window);
    HostInputReset();
}

// Filled by KeepRecord and cleared before each row, so it holds the records of a single cause.
std::vector<HostInputRecord> g_Records;

void KeepRecord(const HostInputRecord& record) { g_Records.push_back(record); }

// What the window's events gave the game reaches a recorder in the game's own
// terms: key codes, buttons, the cursor in back-buffer pixels, window events.
TEST(HostMessagesTest, TheWindowsInputReachesTheRecorder)
{
    using K = HostInputRecordKind;
    const int32_t moved = static_cast<int32_t>(HostWindowEvent::Moved);
    HostClearMessages();
    // A window of the display's own (the offscreen driver), without the GL
    // context the game's window would carry.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    HostWindow* window = HostCreateWindow("test", "test", WS_VISIBLE | WS_CAPTION, RECT{10, 20, 650, 500}, true);
    ASSERT_NE(window, nullptr);
    window->sdl = SDL_CreateWindow("test", 10, 20, 640, 480, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window->sdl, nullptr) << SDL_GetError();
    // SDL events name their window by this id, so the helpers below put it on each event they
    // build.
    const uint32_t id = SDL_GetWindowID(window->sdl);
    // SDL_PushEvent only queues the event. Peeking until nothing is left gets it translated and
    // recorded before the row is compared; the messages themselves are dropped.
    auto push = [&](SDL_Event ev) {
        SDL_PushEvent(&ev);
        HostMessage msg;
        while (HostPeekMessage(&msg)) {}
    };
    auto key = [&](SDL_Scancode code, bool down) {
        SDL_Event ev{};
        ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        ev.key.windowID = id;
        ev.key.keysym.scancode = code;
        push(ev);
    };
    auto motion = [&](int32_t x, int32_t y, int32_t dx, int32_t dy) {
        SDL_Event ev{};
        ev.type = SDL_MOUSEMOTION;
        ev.motion.windowID = id;
        ev.motion.x = x;
        ev.motion.y = y;
        ev.motion.xrel = dx;
        ev.motion.yrel = dy;
        push(ev);
    };
    auto button = [&](uint8_t which, bool down) {
        SDL_Event ev{};
        ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        ev.button.windowID = id;
        ev.button.button = which;
        push(ev);
    };
    auto wheel = [&](int32_t y) {
        SDL_Event ev{};
        ev.type = SDL_MOUSEWHEEL;
        ev.wheel.windowID = id;
        ev.wheel.y = y;
        push(ev);
    };
    struct Row {
        const char* what;
        std::function<void()> cause;
        std::vector<HostInputRecord> records; // kind, a, b, event
    };
    // Each list is the exact sequence expected, and an empty one means that nothing may be
    // recorded. Alt+F4 gives the F4 press, the command and then the release. The rows share one
    // window and run in this order.
    const Row rows[] = {
        {"a key",
         [&] {
             key(SDL_SCANCODE_RETURN, true);
             key(SDL_SCANCODE_RETURN, false);
         },
         {{K::Key, DIK_RETURN, 1, 0}, {K::Key, DIK_RETURN, 0, 0}}},
        {"a key the game has no code for", [&] { key(SDL_SCANCODE_F24, true); }, {}},
        {"motion in a picture scaled by 2 below a 32-pixel bar: back-buffer pixels",
         [&] { motion(401, 333, 7, -3); },
         {{K::Cursor, 200, 150, 0}, {K::Motion, 7, -3, 0}}},
        {"the echo of a cursor move is no motion",
         [&] {
             // This call itself gives the one cursor record of the row.
             HostInputMoveCursorTo(window, 100, 50);
             SDL_Event ev;
             // Throws away whatever motion SDL queued for the real move, so that only the echo
             // built next reaches the input code.
             while (SDL_PollEvent(&ev)) {}
             // Back-buffer (100, 50) lies at window point (100 * 2, 50 * 2 + 32) = (200, 132).
             // Motion arriving at that point is taken as the echo, so its deltas of 9 are dropped
             // and no second cursor record follows.
             motion(200, 132, 9, 9);
         },
         {{K::Cursor, 100, 50, 0}}},
        {"buttons, an unknown one left out",
         [&] {
             // SDL's right button is recorded as index 1, the place it has in the mouse state.
             button(SDL_BUTTON_RIGHT, true);
             button(9, true);
             button(SDL_BUTTON_RIGHT, false);
         },
         {{K::Button, 1, 1, 0}, {K::Button, 1, 0, 0}}},
        {"the wheel", [&] { wheel(-2); }, {{K::Wheel, -2 * HOST_WHEEL_DELTA, 0, 0}}},
        {"a move", [&] { HostInjectWindowMove(window, 300, 200); }, {{K::Window, 300, 200, moved}}},
        {"Alt+F4: its keys and the command",
         [&] { HostInjectWindowEvent(window, HostWindowEvent::AltF4); },
         {{K::Key, DIK_F4, 1, 0}, {K::Command, 40006, 0, 0}, {K::Key, DIK_F4, 0, 0}}},
        {"focus lost",
         [&] { HostInjectWindowEvent(window, HostWindowEvent::FocusLost); },
         {{K::Window, 0, 0, static_cast<int32_t>(HostWindowEvent::FocusLost)}}},
        {"the desktop asks to quit",
         [&] {
             SDL_Event ev{};
             // A quit event names no window, yet it is recorded just like a Close of this one.
             ev.type = SDL_QUIT;
             push(ev);
         },
         {{K::Window, 0, 0, static_cast<int32_t>(HostWindowEvent::Close)}}},
    };
    HostPresentMapping map;
    // The bar is taken off before dividing: (401, 333) becomes 401 / 2 = 200.5 and (333 - 32) / 2
    // = 150.5, cut to (200, 150). Motion deltas are not scaled, which is why 7 and -3 come through
    // unchanged.
    map.scale = 2.0f;
    map.offsetY = 32.0f;
    map.bufferWidth = 640;
    map.bufferHeight = 480;
    HostSetPresentMapping(map);
    // The causes are only stored in the table and first run in the loop below, so the mapping and
    // the recorder are both in place by then.
    HostInputSetRecorder(KeepRecord);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        g_Records.clear();
        row.cause();
        ASSERT_EQ(g_Records.size(), row.records.size());
        for (size_t i = 0; i < g_Records.size(); ++i) {
            EXPECT_EQ(g_Records[i].kind, row.records[i].kind) << i;
            EXPECT_EQ(g_Records[i].a, row.records[i].a) << i;
            EXPECT_EQ(g_Records[i].b, row.records[i].b) << i;
            EXPECT_EQ(g_Records[i].event, row.records[i].event) << i;
        }
    }
    HostInputSetRecorder(nullptr);

    // The window is told the cursor's client position, as the game reads it.
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.windowID = id;
    ev.motion.x = 401;
    ev.motion.y = 333;
    SDL_PushEvent(&ev);
    std::vector<HostMessage> got;
    HostMessage msg;
    while (HostPeekMessage(&msg)) {
        got.push_back(msg);
    }
    // As with an injected motion, two messages arrive and the move is the second.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].message, WM_MOUSEMOVE);
    EXPECT_EQ(MouseLParamX(got[1].lParam), 200);
    EXPECT_EQ(MouseLParamY(got[1].lParam), 150);

    // Puts the default mapping back; the scale and the bar would otherwise shift cursor positions
    // in later tests.
    HostSetPresentMapping(HostPresentMapping{});
    // The window goes first, while the video subsystem that its SDL window depends on is still
    // running.
    HostDestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    HostClearMessages();
    HostInputReset();
}

TEST(HostMessagesTest, FullScreenCoversTheDesktopAndComesBack)
{
    // A fixed desktop size makes the full-screen rectangle independent of the machine's display.
    HostSetVirtualDesktopSize(1600, 900);
    HostWindow* window = HostCreateWindow("test", "test", WS_VISIBLE | WS_CAPTION, RECT{480, 210, 1120, 690}, true);
    // Trading the caption for WS_POPUP is what makes the window cover the desktop; no rectangle is
    // passed.
    HostSetWindowStyle(window, WS_POPUP | WS_VISIBLE);
    RECT rect;
    HostGetWindowRect(window, &rect);
    EXPECT_EQ(rect.right, 1600);
    EXPECT_EQ(rect.bottom, 900);
    // The caption's return brings back the earlier rectangle, so the window has to remember it
    // while full screen.
    HostSetWindowStyle(window, WS_VISIBLE | WS_CAPTION);
    HostGetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 480);
    EXPECT_EQ(rect.right, 1120);
    HostDestroyWindow(window);
    HostSetVirtualDesktopSize(0, 0);
}

} // namespace
