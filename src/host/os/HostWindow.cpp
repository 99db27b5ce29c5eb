#include "host/os/HostWindow.h"

SDL_Window* HostWindowSdl(HostWindow* window)
{
    return window ? window->sdl : nullptr;
}
