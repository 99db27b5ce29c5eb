// The Direct3D object both backends share: adapters, modes and format
// checks over a list of synthetic adapters. A backend makes the device.
#pragma once

#include <vector>

#include "host/gfx/GfxAdapter.h"
#include "host/gfx/GfxDevice.h"

class GfxDirect3D : public IDirect3D8 {
public:
    explicit GfxDirect3D(std::vector<GfxAdapterDesc> adapters);

    uint32_t GetAdapterCount() override;
    HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags, D3DADAPTER_IDENTIFIER8* id) override;
    uint32_t GetAdapterModeCount(uint32_t adapter) override;
    HRESULT EnumAdapterModes(uint32_t adapter, uint32_t mode, D3DDISPLAYMODE* out) override;
    HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* out) override;
    HRESULT CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                            int32_t windowed) override;
    HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, uint32_t usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override;
    HRESULT CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) override;
    HRESULT GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS8* caps) override;
    HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, HostWindow* focusWindow, uint32_t behaviorFlags,
                         D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** device) override;

protected:
    // Called first by every call, as the device's Enter.
    virtual HRESULT Enter(const char* name) { return D3D_OK; }
    // A new device of the backend, not yet initialised; null on failure.
    virtual GfxDevice* MakeDevice(const GfxAdapterDesc& adapter, uint32_t ordinal, HostWindow* focusWindow) = 0;

private:
    bool HasDevice(uint32_t adapter, D3DDEVTYPE type) const;
    std::vector<GfxAdapterDesc> m_Adapters;
};
