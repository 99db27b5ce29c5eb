// The main window: an SDL window standing in for the platform's window, its
// messages translated into the shell's message handling.
//
// The window is always created with SDL_WINDOW_OPENGL so that the GL
// backend can make its context on it.
#pragma once

#include "host/os/HostTypes.h"

struct SDL_Window;

struct HostWindow {
    SDL_Window* sdl = nullptr;
};

// The SDL window behind a host window (null for a window-less device, which
// the GL backend then renders off screen). Only the host layer may call this.
SDL_Window* HostWindowSdl(HostWindow* window);
