/*
 * Builds an adapter description from the desktop size and turns such a description into a
 * capabilities record. The display modes come from the table of window sizes, repeated per pixel
 * format. Several limits in the record are the constants that the device checks its calls against,
 * so the two must stay in step.
 */
#include "host/gfx/GfxAdapter.h"

#include "host/gfx/GfxState.h"

GfxAdapterDesc GfxDefaultAdapter(uint32_t desktopWidth, uint32_t desktopHeight)
{
    GfxAdapterDesc a;
    a.desktop.Width = desktopWidth;
    a.desktop.Height = desktopHeight;
    a.desktop.RefreshRate = 60;
    a.desktop.Format = D3DFMT_X8R8G8B8;
    bool desktopListed = false;
    for (const auto& size : kGfxWindowSizes) {
        desktopListed = desktopListed || (size[0] == desktopWidth && size[1] == desktopHeight);
    }
    for (D3DFORMAT format : {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}) {
        for (const auto& size : kGfxWindowSizes) {
            a.modes.push_back({size[0], size[1], 60, format});
        }
        // A desktop size outside the table gets its own mode, so a full-screen device at that size
        // finds a match; a listed one is not added twice.
        if (!desktopListed) {
            a.modes.push_back({desktopWidth, desktopHeight, 60, format});
        }
    }
    return a;
}

D3DCAPS8 GfxAdapterCaps(const GfxAdapterDesc& adapter, uint32_t ordinal)
{
    D3DCAPS8 caps;
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.AdapterOrdinal = ordinal;
    caps.Caps2 = adapter.caps2;
    caps.DevCaps = adapter.devCaps;
    caps.PrimitiveMiscCaps = adapter.primitiveMiscCaps;
    caps.MaxTextureWidth = 4096;
    caps.MaxTextureHeight = 4096;
    caps.MaxSimultaneousTextures = kGfxBlendStages;
    caps.MaxActiveLights = kGfxMaxActiveLights;
    caps.MaxUserClipPlanes = kGfxClipPlaneCount;
    caps.MaxStreams = kGfxStreamCount;
    caps.MaxPrimitiveCount = 0xFFFFF;
    caps.MaxVertexIndex = 0xFFFF;
    caps.VertexShaderVersion = adapter.vertexShaderVersion;
    caps.MaxVertexShaderConst = kGfxVsConstCount;
    caps.PixelShaderVersion = 0;
    return caps;
}
