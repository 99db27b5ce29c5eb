/*
 * Keeps a HostWindow record for each window and repeats its changes on the SDL window when there
 * is one. The getters answer from the record, so a virtual window follows the same paths and just
 * skips the SDL calls. Live windows stand in a list in order of creation, where events find their
 * window by SDL id; creation adds to it and HostDestroyWindow removes. The desktop size and the
 * present mapping are single values shared by the whole process.
 */
#include "host/os/HostWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "host/os/HostWindowRegistry.h"

namespace {

// A desktop size set by a test or the driver; 0 while none is set.
int32_t g_VirtualDesktopWidth = 0;
int32_t g_VirtualDesktopHeight = 0;

std::vector<HostWindow*>& LiveWindows()
{
    static std::vector<HostWindow*> windows;
    return windows;
}

bool IsFullScreenStyle(uint32_t style) { return (style & WS_POPUP) != 0; }

int32_t Width(const RECT& r) { return r.right - r.left; }
int32_t Height(const RECT& r) { return r.bottom - r.top; }

bool EnsureVideo()
{
    // SDL counts each start of a subsystem, so later windows reuse the running one instead of
    // adding to the count.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window: SDL video: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

void PlaceSdlWindow(HostWindow* window)
{
    if (!window->sdl) {
        return;
    }
    SDL_SetWindowPosition(window->sdl, window->rect.left, window->rect.top);
    // SDL needs a size of at least 1, so an empty or inverted rectangle gives a 1 by 1 window
    // while the record keeps the rectangle as given.
    SDL_SetWindowSize(window->sdl, std::max(1, Width(window->rect)), std::max(1, Height(window->rect)));
}

HostPresentMapping g_PresentMapping;

} // namespace

SDL_Window* HostWindowSdl(HostWindow* window) { return window ? window->sdl : nullptr; }

HostWindow* HostCreateWindow(const char* className, const char* title, uint32_t style, const RECT& rect,
                             bool virtualWindow)
{
    HostWindow* window = new HostWindow;
    window->style = style;
    window->rect = rect;
    window->savedRect = rect;
    if (!virtualWindow) {
        // Has to come before EnsureVideo, since SDL reads the class name when it starts X11 video.
        // The 0 leaves a value from the environment in place.
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", className, 0);
        if (!EnsureVideo()) {
            delete window;
            return nullptr;
        }
        uint32_t flags = SDL_WINDOW_OPENGL | ((style & WS_VISIBLE) != 0 ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
        window->sdl =
            SDL_CreateWindow(title, rect.left, rect.top, std::max(1, Width(rect)), std::max(1, Height(rect)), flags);
        if (!window->sdl) {
            std::fprintf(stderr, "window: %s\n", SDL_GetError());
            delete window;
            return nullptr;
        }
    }
    // Joins the list only when complete; the failures above delete the record before anything else
    // can find it.
    LiveWindows().push_back(window);
    if (IsFullScreenStyle(style)) {
        // HostSetWindowStyle acts on a change of WS_POPUP. With the bit already in the record it
        // would see none, and the window would stay at its windowed place.
        window->style = 0;
        HostSetWindowStyle(window, style);
    }
    return window;
}

void HostDestroyWindow(HostWindow* window)
{
    if (!window) {
        return;
    }
    auto& live = LiveWindows();
    // The list entry and the queued messages go before the memory does, so neither a lookup by id
    // nor the message loop can reach a deleted window.
    live.erase(std::remove(live.begin(), live.end(), window), live.end());
    HostDropMessagesFor(window);
    if (window->sdl) {
        SDL_DestroyWindow(window->sdl);
    }
    delete window;
}

HostWindow* HostWindowFromSdlId(uint32_t id)
{
    for (HostWindow* window : LiveWindows()) {
        // A virtual window has no SDL id and never matches.
        if (window->sdl && SDL_GetWindowID(window->sdl) == id) {
            return window;
        }
    }
    return nullptr;
}

// The oldest window still alive, used for SDL_QUIT, which names no window.
HostWindow* HostFirstLiveWindow()
{
    const auto& live = LiveWindows();
    return live.empty() ? nullptr : live.front();
}

uint32_t HostGetWindowStyle(const HostWindow* window) { return window ? window->style : 0; }

void HostSetWindowStyle(HostWindow* window, uint32_t style)
{
    if (!window) {
        return;
    }
    bool wasFull = IsFullScreenStyle(window->style);
    bool toFull = IsFullScreenStyle(style);
    // Any style is stored, but the window changes place only when WS_POPUP is gained or lost.
    // Setting a full-screen style twice thus cannot save the desktop's rectangle over the windowed
    // place.
    window->style = style;
    if (toFull && !wasFull) {
        // On a 1920 by 1080 desktop, a window at 100, 100, 900, 700 saves those edges and takes 0,
        // 0, 1920, 1080.
        window->savedRect = window->rect;
        HostGetDesktopRect(&window->rect);
        if (window->sdl) {
            // Cover the desktop first: where no window manager takes the
            // full-screen request, the window would keep its old place.
            SDL_SetWindowBordered(window->sdl, SDL_FALSE);
            PlaceSdlWindow(window);
            SDL_SetWindowFullscreen(window->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    } else if (!toFull && wasFull) {
        window->rect = window->savedRect;
        if (window->sdl) {
            // Full screen ends before the window is placed, as SDL does not move a window on the
            // desktop while it is full screen.
            SDL_SetWindowFullscreen(window->sdl, 0);
            SDL_SetWindowBordered(window->sdl, SDL_TRUE);
            PlaceSdlWindow(window);
        }
    }
}

void HostGetWindowRect(const HostWindow* window, RECT* out)
{
    if (window && out) {
        *out = window->rect;
    }
}

void HostGetClientRect(const HostWindow* window, RECT* out)
{
    if (window && out) {
        *out = RECT{0, 0, Width(window->rect), Height(window->rect)};
    }
}

void HostSetWindowRect(HostWindow* window, const RECT& rect)
{
    if (!window) {
        return;
    }
    if (IsFullScreenStyle(window->style)) {
        // rect stays the desktop's here; the new place is applied when WS_POPUP is taken away.
        window->savedRect = rect;
        return;
    }
    window->rect = rect;
    PlaceSdlWindow(window);
}

void HostShowWindow(HostWindow* window, bool show)
{
    if (!window || !window->sdl) {
        return;
    }
    if (show) {
        SDL_ShowWindow(window->sdl);
    } else {
        SDL_HideWindow(window->sdl);
    }
}

bool HostIsWindowMinimized(const HostWindow* window) { return window && window->minimized; }

void HostMinimizeWindow(HostWindow* window)
{
    if (!window) {
        return;
    }
    if (window->sdl) {
        SDL_MinimizeWindow(window->sdl);
    }
    // Set without waiting for SDL's event, so HostIsWindowMinimized is true straight after the
    // call, for a virtual window too. No message is queued here: a real window's WM_SIZE follows
    // when the event is translated.
    window->minimized = true;
}

void HostRestoreWindow(HostWindow* window)
{
    if (!window) {
        return;
    }
    if (window->sdl) {
        SDL_RestoreWindow(window->sdl);
    }
    window->minimized = false;
}

void HostAdjustWindowRect(RECT* rect, uint32_t style)
{
    (void)rect;
    (void)style;
}

void HostGetDesktopRect(RECT* out)
{
    if (!out) {
        return;
    }
    // Both sides must be positive; a size with just one set is ignored.
    if (g_VirtualDesktopWidth > 0 && g_VirtualDesktopHeight > 0) {
        *out = RECT{0, 0, g_VirtualDesktopWidth, g_VirtualDesktopHeight};
        return;
    }
    SDL_Rect bounds;
    // SDL gives a place and a size, RECT holds edges: a 1280 by 1024 display at 1920, 0 becomes
    // 1920, 0, 3200, 1024.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayBounds(0, &bounds) == 0) {
        *out = RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
        return;
    }
    *out = RECT{0, 0, 1280, 1024};
}

void HostSetVirtualDesktopSize(int32_t width, int32_t height)
{
    g_VirtualDesktopWidth = width;
    g_VirtualDesktopHeight = height;
}

void HostClipCursor(HostWindow* window, bool clip)
{
    if (window && window->sdl) {
        SDL_SetWindowGrab(window->sdl, clip ? SDL_TRUE : SDL_FALSE);
    }
}

void HostShowSystemCursor(bool show)
{
    // SDL keeps one cursor state for all its windows, which is why no window is passed.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
}

void HostDisableTextInput()
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_StopTextInput();
    }
}

void HostSetPresentMapping(const HostPresentMapping& mapping)
{
    // A scale of zero, below zero or NaN fails the test and stores the identity, so the stored
    // scale is always above zero and can be divided by.
    g_PresentMapping = mapping.scale > 0.0f ? mapping : HostPresentMapping{};
}

HostPresentMapping HostGetPresentMapping() { return g_PresentMapping; }
