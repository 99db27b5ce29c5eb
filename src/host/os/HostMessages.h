// Window messages, shaped like the platform's: the window's SDL events are
// translated into them, and the game posts its own (the window commands,
// the close request, the immediate quit). Everything goes through one
// queue that the message loop drains between frame steps, so a message never
// runs inside a scene's update.
#pragma once

#include <cstdint>

#include "host/os/HostWindow.h"

constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_ENTERSIZEMOVE = 0x0231;
constexpr uint32_t WM_EXITSIZEMOVE = 0x0232;
constexpr uint32_t WM_USER = 0x0400;

// The window command of the accelerator table: Alt+F4 posts it in a
// WM_COMMAND (quit at once, without asking the scene).
constexpr uintptr_t HOST_COMMAND_QUIT_AT_ONCE = 40006;

// WM_SIZE kinds.
constexpr uintptr_t SIZE_RESTORED = 0;
constexpr uintptr_t SIZE_MINIMIZED = 1;
constexpr uintptr_t SIZE_MAXHIDE = 4;

// WM_ACTIVATE states.
constexpr uintptr_t WA_INACTIVE = 0;
constexpr uintptr_t WA_ACTIVE = 1;

// The client position of a WM_MOUSEMOVE, packed into lParam as the platform does.
constexpr intptr_t MakeMouseLParam(int32_t x, int32_t y)
{
    return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}
constexpr int32_t MouseLParamX(intptr_t lParam) { return static_cast<int16_t>(lParam & 0xFFFF); }
constexpr int32_t MouseLParamY(intptr_t lParam) { return static_cast<int16_t>((lParam >> 16) & 0xFFFF); }

struct HostMessage {
    HostWindow* window = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// Queues a message for a window; the loop handles it before the next frame step.
void HostPostMessage(HostWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Queues WM_QUIT with an exit code.
void HostPostQuitMessage(int32_t exitCode);

// Takes the next message without waiting; first turns every waiting SDL
// event into messages. False when none is waiting.
bool HostPeekMessage(HostMessage* out);
// Waits for the next message. False when it is WM_QUIT (its exit code is in wParam).
bool HostGetMessage(HostMessage* out);

// Forgets every queued message (tests and the driver between runs).
void HostClearMessages();

// The window events the driver and the tests can cause, run through the same
// translation as the display's own.
enum class HostWindowEvent {
    Close,
    FocusGained,
    FocusLost,
    Minimized,
    Restored,
    Moved,
    Exposed,
    AltF4,
};
void HostInjectWindowEvent(HostWindow* window, HostWindowEvent event);
// A move of the window to a place on the desktop (Moved goes 8, 8 down and right).
void HostInjectWindowMove(HostWindow* window, int32_t x, int32_t y);
// A mouse motion to a client position (back-buffer pixels): the cursor goes
// there and the window gets the messages of the display's own motion.
void HostInjectMouseMotion(HostWindow* window, int32_t x, int32_t y);
