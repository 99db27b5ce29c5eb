/*
 * Defines the shared screen values, starting at the unscaled layout frame, and reads a device's
 * viewport without storing it in them.
 */
#include "engine/app/ScreenMetrics.h"

#include "host/gfx/D3D8.h"

D3DVIEWPORT8 g_ScreenViewport = kLayoutViewport;
float g_ScreenScaleX = 1.0f;
float g_ScreenScaleY = 1.0f;

D3DVIEWPORT8 ViewportOf(IDirect3DDevice8* device)
{
    D3DVIEWPORT8 vp = kLayoutViewport;
    if (device) {
        device->GetViewport(&vp);
    }
    return vp;
}
