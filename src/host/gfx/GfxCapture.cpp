#include "host/gfx/GfxCapture.h"

#include "host/gfx/GfxDevice.h"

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
