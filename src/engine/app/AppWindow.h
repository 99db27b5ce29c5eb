// What a scene may ask of the application's window besides its device:
// whether it is a window or full screen, which of the nine sizes fit on the
// desktop and which a full-screen mode offers, a size to take, and the
// window commands and close request, queued for the application to run
// between frame steps. The game application registers itself; a test puts
// its own in.
#pragma once

#include <cstdint>

// The nine window sizes, 640 by 480 (the last) by default.
constexpr int WINDOW_SIZE_COUNT = 9;
constexpr int WINDOW_SIZE_DEFAULT = 8;

class CAppWindow {
public:
    virtual ~CAppWindow() = default;
    virtual int32_t Windowed() = 0;
    virtual int32_t SizeFits(int32_t size) = 0;
    virtual int32_t SizeAvailable(int32_t size) = 0;
    // In full screen the size's mode becomes the current mode; in a window
    // the size becomes the window size.
    virtual void SelectWindowSize(int32_t size, int32_t fullScreen) = 0;
    virtual void PostCommand(uint32_t command) = 0;
    virtual void PostClose() = 0;
};

// The registered window; until one is registered, a window that is full
// screen, offers no size and drops what it is asked.
CAppWindow* AppWindow();
void SetAppWindow(CAppWindow* window);
