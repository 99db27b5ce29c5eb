#include <gtest/gtest.h>

#include <vector>

#include "host/input/HostInput.h"
#include "host/os/HostMessages.h"

namespace {

struct Expected {
    uint32_t message;
    uintptr_t wParam;
};

struct EventRow {
    const char* what;
    HostWindowEvent event;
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
        while (HostPeekMessage(&msg)) {
            EXPECT_EQ(msg.window, window);
            got.push_back({msg.message, msg.wParam});
        }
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
    EXPECT_EQ(rect.right - rect.left, 640);
    EXPECT_EQ(rect.bottom - rect.top, 480);

    // A destroyed window's messages are gone; others stay.
    HostPostMessage(window, WM_CLOSE, 0, 0);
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
    ASSERT_TRUE(HostPeekMessage(&msg));
    EXPECT_EQ(msg.message, WM_SETCURSOR);
    ASSERT_TRUE(HostPeekMessage(&msg));
    EXPECT_EQ(msg.message, WM_MOUSEMOVE);
    EXPECT_EQ(MouseLParamX(msg.lParam), 123);
    EXPECT_EQ(MouseLParamY(msg.lParam), 45);
    HostDestroyWindow(window);
    HostInputReset();
}

TEST(HostMessagesTest, FullScreenCoversTheDesktopAndComesBack)
{
    HostSetVirtualDesktopSize(1600, 900);
    HostWindow* window = HostCreateWindow("test", "test", WS_VISIBLE | WS_CAPTION, RECT{480, 210, 1120, 690}, true);
    HostSetWindowStyle(window, WS_POPUP | WS_VISIBLE);
    RECT rect;
    HostGetWindowRect(window, &rect);
    EXPECT_EQ(rect.right, 1600);
    EXPECT_EQ(rect.bottom, 900);
    HostSetWindowStyle(window, WS_VISIBLE | WS_CAPTION);
    HostGetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 480);
    EXPECT_EQ(rect.right, 1120);
    HostDestroyWindow(window);
    HostSetVirtualDesktopSize(0, 0);
}

} // namespace
