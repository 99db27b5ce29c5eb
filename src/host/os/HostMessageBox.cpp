/*
 * Gives a message to the first taker: the hook, then an SDL box, then stderr, which also gets it
 * when SDL fails to show the box.
 */
#include "host/os/HostMessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

HostMessageBoxHook g_Hook = nullptr;

// No box can be shown without a display, nor on the display-less drivers.
bool HasDisplay()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        return false;
    }
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

} // namespace

void HostSetMessageBoxHook(HostMessageBoxHook hook) { g_Hook = hook; }

void HostMessageBox(const char* caption, const char* text, uint32_t flags)
{
    caption = caption ? caption : "";
    text = text ? text : "";
    if (g_Hook) {
        g_Hook(caption, text, flags);
        return;
    }
    // MB_ICONWARNING (0x30) includes the bit of MB_ICONERROR (0x10), so the whole mask is
    // compared; testing for any common bit would show errors as warnings.
    uint32_t sdlFlags = (flags & MB_ICONWARNING) == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_ERROR;
    if (HasDisplay() && SDL_ShowSimpleMessageBox(sdlFlags, caption, text, nullptr) == 0) {
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption, text);
}
