// The main window: an SDL window standing in for the platform's window, its
// messages translated into the shell's message handling.
#pragma once

#include "host/os/HostTypes.h"

struct SDL_Window;

// The SDL window behind a host window. Only the host layer (the GL backend)
// may call this.
SDL_Window* HostWindowSdl(HostWindow* window);
