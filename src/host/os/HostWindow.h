// The main window: an SDL window standing in for the platform's window, its
// events translated into window messages (HostMessages.h) for the shell's
// message handling.
//
// The window is always created with SDL_WINDOW_OPENGL so that the GL
// backend can make its context on it. A virtual window (no SDL window) keeps
// the same state without a display: the null backend, the unit tests and the
// driver's null runs use it.
//
// The window manager draws the frame outside the client area, so a window's
// rectangle is its client area placed on the desktop and the frame adjustment
// of a style is empty.
#pragma once

#include <cstdint>

#include "host/os/HostTypes.h"

struct SDL_Window;

// Window styles, with the platform's values.
constexpr uint32_t WS_POPUP = 0x80000000u;
constexpr uint32_t WS_VISIBLE = 0x10000000u;
constexpr uint32_t WS_CAPTION = 0x00C00000u;
constexpr uint32_t WS_SYSMENU = 0x00080000u;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000u;

struct HostWindow {
    SDL_Window* sdl = nullptr;
    uint32_t style = 0;
    RECT rect;      // client area on the desktop
    RECT savedRect; // the window's place before it went full screen
    bool minimized = false;
};

// The SDL window behind a host window (null for a virtual window, which the
// GL backend then renders off screen). Only the host layer may call this.
SDL_Window* HostWindowSdl(HostWindow* window);

// Creates the window with a class name (the X11 window class, unless the
// environment names one), a title, a style and a rectangle on the desktop.
// A style with WS_POPUP makes it full screen: a borderless window over the
// whole desktop. Null when SDL cannot make the window.
HostWindow* HostCreateWindow(const char* className, const char* title, uint32_t style, const RECT& rect,
                             bool virtualWindow);
void HostDestroyWindow(HostWindow* window);

uint32_t HostGetWindowStyle(const HostWindow* window);
void HostSetWindowStyle(HostWindow* window, uint32_t style);

void HostGetWindowRect(const HostWindow* window, RECT* out);
// The client area in client coordinates: 0, 0, width, height.
void HostGetClientRect(const HostWindow* window, RECT* out);
// Places the window; in full screen the place is kept for the way back.
void HostSetWindowRect(HostWindow* window, const RECT& rect);
void HostShowWindow(HostWindow* window, bool show);

bool HostIsWindowMinimized(const HostWindow* window);
void HostMinimizeWindow(HostWindow* window);
void HostRestoreWindow(HostWindow* window);

// Grows a client rectangle by the frame of a style (empty, see above).
void HostAdjustWindowRect(RECT* rect, uint32_t style);

// The desktop's rectangle: a size set by a test or the driver, else the
// first display's bounds, else 1280 by 1024 when no display is in use.
void HostGetDesktopRect(RECT* out);
// Sets that size; 0, 0 goes back to the display's.
void HostSetVirtualDesktopSize(int32_t width, int32_t height);

// Keeps the mouse inside the window (full screen) or lets it go.
void HostClipCursor(HostWindow* window, bool clip);
// Shows or hides the desktop's own mouse cursor over the window.
void HostShowSystemCursor(bool show);
// Turns the text-input method off for the game's window.
void HostDisableTextInput();

// Where the back buffer lands in the window, in window coordinates: the
// present scales it to fit, aspect kept, and centres it. The mouse is mapped
// through it, so that the game sees back-buffer pixels as it would on a
// display running in the back buffer's mode (where the cursor cannot leave
// the picture, so positions in the bars are kept at its edge). Identity until
// a present says otherwise.
struct HostPresentMapping {
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    int32_t bufferWidth = 0; // 0: no edge to keep to
    int32_t bufferHeight = 0;
};
void HostSetPresentMapping(const HostPresentMapping& mapping);
HostPresentMapping HostGetPresentMapping();
