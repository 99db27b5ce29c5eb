/*
 * Feeds the shared Direct3D object from the null config: adapters at construction, a fault lookup
 * by name in Enter, and a NullDevice on request.
 */
#include "host/gfx/null/NullDirect3D.h"

#include "host/gfx/null/NullDevice.h"
#include "host/gfx/null/NullGfxConfig.h"

NullDirect3D::NullDirect3D() : GfxDirect3D(NullGfxGetConfig().adapters) {}

HRESULT NullDirect3D::Enter(const char* name)
{
    HRESULT result = D3D_OK;
    return NullGfxShouldFail(name, &result) ? result : D3D_OK;
}

GfxDevice* NullDirect3D::MakeDevice(const GfxAdapterDesc& adapter, uint32_t ordinal, HostWindow* focusWindow)
{
    return new NullDevice(adapter, ordinal, focusWindow);
}
