/*
 * Reads pictures back from a device, finding out by dynamic_cast what it can do: a GfxDevice can
 * give its render target, while finishing the drawing and keeping a presented picture need a
 * GlDevice. A null device fails the cast, so it gives false or is ignored. For the window's
 * picture, the request comes before the present and the fetch after it.
 */
#include "host/gfx/GfxCapture.h"

#include "host/gfx/GfxDevice.h"
#include "host/gfx/gl/GlDevice.h"

bool GfxCaptureRenderTarget(IDirect3DDevice8* device, std::vector<uint32_t>* argb, uint32_t* width, uint32_t* height)
{
    auto* gfx = dynamic_cast<GfxDevice*>(device);
    if (!gfx || !argb || !width || !height || !gfx->RenderTargetSurface()) {
        return false;
    }
    GfxSurface* target = gfx->RenderTargetSurface();
    *argb = target->ReadArgb();
    *width = target->Width();
    *height = target->Height();
    return true;
}

void GfxFinishDrawing(IDirect3DDevice8* device)
{
    if (auto* gl = dynamic_cast<GlDevice*>(device)) {
        gl->FinishDrawing();
    }
}

bool GfxRequestPresentedCapture(IDirect3DDevice8* device)
{
    auto* gl = dynamic_cast<GlDevice*>(device);
    return gl && gl->RequestWindowCapture();
}

bool GfxCapturePresented(IDirect3DDevice8* device, std::vector<uint32_t>* argb, uint32_t* width, uint32_t* height)
{
    auto* gl = dynamic_cast<GlDevice*>(device);
    return gl && argb && width && height && gl->TakeWindowCapture(argb, width, height);
}
