/*
 * Starts the OpenGL backend: a factory sizes one default adapter to the desktop, and each device
 * made from it later gets its own GL context on the focus window.
 */
#include "host/gfx/gl/GlDirect3D.h"

#include <SDL.h>

#include "host/gfx/gl/GlContext.h"
#include "host/gfx/gl/GlDevice.h"
#include "host/os/HostWindow.h"

GlDirect3D::GlDirect3D(std::vector<GfxAdapterDesc> adapters) : GfxDirect3D(std::move(adapters)) {}

GfxDevice* GlDirect3D::MakeDevice(const GfxAdapterDesc& adapter, uint32_t ordinal, HostWindow* focusWindow)
{
    std::shared_ptr<GlContext> context = GlContext::Create(HostWindowSdl(focusWindow));
    // Without a context no device is built, and the caller gets null.
    if (!context) {
        return nullptr;
    }
    return new GlDevice(std::move(context), adapter, ordinal, focusWindow);
}

IDirect3D8* GlCreateDirect3D()
{
    uint32_t width = 1280, height = 1024;
    SDL_DisplayMode mode;
    // Both sides must be positive before the casts to unsigned, or a negative size would turn into
    // a huge one.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        width = static_cast<uint32_t>(mode.w);
        height = static_cast<uint32_t>(mode.h);
    }
    return new GlDirect3D({GfxDefaultAdapter(width, height)});
}
