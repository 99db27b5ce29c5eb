/*
 * Answers adapter, display mode and format questions from a list of adapter descriptions, and
 * builds devices through the backend's MakeDevice. Each public call runs Enter before it looks at
 * its arguments, and a failure there ends the call. Next come the index and pointer checks, which
 * give D3DERR_INVALIDCALL, and then HasDevice where a device type is asked for, which gives
 * D3DERR_NOTAVAILABLE. The queries only read m_Adapters, so they can come in any order.
 * CreateDevice checks the behaviour flags against the adapter's devCaps before a device is made.
 */
#include "host/gfx/GfxDirect3D.h"

#include <algorithm>
#include <cstdio>

#include "host/gfx/GfxFormat.h"

GfxDirect3D::GfxDirect3D(std::vector<GfxAdapterDesc> adapters) : m_Adapters(std::move(adapters)) {}

// The range test comes first so that m_Adapters is not indexed past its end. Device types other
// than HAL are refused on every adapter.
bool GfxDirect3D::HasDevice(uint32_t adapter, D3DDEVTYPE type) const
{
    return adapter < m_Adapters.size() && type == D3DDEVTYPE_HAL && m_Adapters[adapter].halDevice;
}

uint32_t GfxDirect3D::GetAdapterCount()
{
    // There is no HRESULT to return here, so a failing Enter shows up as zero adapters.
    return FAILED(Enter("GetAdapterCount")) ? 0 : static_cast<uint32_t>(m_Adapters.size());
}

HRESULT GfxDirect3D::GetAdapterIdentifier(uint32_t adapter, uint32_t flags, D3DADAPTER_IDENTIFIER8* id)
{
    HRESULT hr = Enter("GetAdapterIdentifier");
    if (FAILED(hr)) return hr;
    if (adapter >= m_Adapters.size() || !id) return D3DERR_INVALIDCALL;
    *id = D3DADAPTER_IDENTIFIER8();
    // The structure was reset just above, so fields not set here keep their defaults. snprintf
    // cuts a long name to fit the array and still ends it with a zero.
    std::snprintf(id->Driver, sizeof id->Driver, "%s", m_Adapters[adapter].driver.c_str());
    std::snprintf(id->Description, sizeof id->Description, "%s", m_Adapters[adapter].description.c_str());
    id->VendorId = m_Adapters[adapter].vendorId;
    id->DeviceId = m_Adapters[adapter].deviceId;
    return D3D_OK;
}

uint32_t GfxDirect3D::GetAdapterModeCount(uint32_t adapter)
{
    if (FAILED(Enter("GetAdapterModeCount")) || adapter >= m_Adapters.size()) return 0;
    return static_cast<uint32_t>(m_Adapters[adapter].modes.size());
}

HRESULT GfxDirect3D::EnumAdapterModes(uint32_t adapter, uint32_t mode, D3DDISPLAYMODE* out)
{
    HRESULT hr = Enter("EnumAdapterModes");
    if (FAILED(hr)) return hr;
    // The adapter index must be tested before the mode index, because the mode list is reached
    // through it.
    if (adapter >= m_Adapters.size() || mode >= m_Adapters[adapter].modes.size() || !out) return D3DERR_INVALIDCALL;
    *out = m_Adapters[adapter].modes[mode];
    return D3D_OK;
}

HRESULT GfxDirect3D::GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* out)
{
    HRESULT hr = Enter("GetAdapterDisplayMode");
    if (FAILED(hr)) return hr;
    if (adapter >= m_Adapters.size() || !out) return D3DERR_INVALIDCALL;
    *out = m_Adapters[adapter].desktop;
    return D3D_OK;
}

HRESULT GfxDirect3D::CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                                     D3DFORMAT backBufferFormat, int32_t windowed)
{
    HRESULT hr = Enter("CheckDeviceType");
    if (FAILED(hr)) return hr;
    if (adapter >= m_Adapters.size()) return D3DERR_INVALIDCALL;
    if (!HasDevice(adapter, type)) return D3DERR_NOTAVAILABLE;
    const GfxAdapterDesc& a = m_Adapters[adapter];
    // The two formats must be equal, with one exception: an X8R8G8B8 display also takes an
    // A8R8G8B8 back buffer. The reverse pair is refused.
    if (backBufferFormat != displayFormat &&
        !(displayFormat == D3DFMT_X8R8G8B8 && backBufferFormat == D3DFMT_A8R8G8B8)) {
        return D3DERR_NOTAVAILABLE;
    }
    // A window shares the desktop, so its format must be the current desktop format and the mode
    // list is not asked. Full screen needs at least one listed mode in the format, whatever its
    // size.
    if (windowed) {
        if (!(a.caps2 & D3DCAPS2_CANRENDERWINDOWED) || displayFormat != a.desktop.Format) return D3DERR_NOTAVAILABLE;
        return D3D_OK;
    }
    bool listed =
        std::any_of(a.modes.begin(), a.modes.end(), [&](const D3DDISPLAYMODE& m) { return m.Format == displayFormat; });
    return listed ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT GfxDirect3D::CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, uint32_t usage,
                                       D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat)
{
    HRESULT hr = Enter("CheckDeviceFormat");
    if (FAILED(hr)) return hr;
    if (adapter >= m_Adapters.size()) return D3DERR_INVALIDCALL;
    if (!HasDevice(adapter, type)) return D3DERR_NOTAVAILABLE;
    const GfxAdapterDesc& a = m_Adapters[adapter];
    // Depth-stencil usage is settled here from the adapter's own list, so the colour format rules
    // below do not see it.
    if (usage & D3DUSAGE_DEPTHSTENCIL) {
        bool listed = std::find(a.depthFormats.begin(), a.depthFormats.end(), checkFormat) != a.depthFormats.end();
        return listed && (resourceType == D3DRTYPE_SURFACE || resourceType == D3DRTYPE_TEXTURE) ? D3D_OK
                                                                                                : D3DERR_NOTAVAILABLE;
    }
    if (resourceType != D3DRTYPE_SURFACE && resourceType != D3DRTYPE_TEXTURE) return D3DERR_NOTAVAILABLE;
    // This turns away unknown formats and also depth formats asked for without
    // D3DUSAGE_DEPTHSTENCIL.
    if (!GfxIsTextureFormat(checkFormat)) return D3DERR_NOTAVAILABLE;
    // A block format such as DXT1 passes as a plain texture but not as a render target.
    if ((usage & D3DUSAGE_RENDERTARGET) && GfxGetFormatInfo(checkFormat).compressed) return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT GfxDirect3D::CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                            D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat)
{
    HRESULT hr = Enter("CheckDepthStencilMatch");
    if (FAILED(hr)) return hr;
    if (adapter >= m_Adapters.size()) return D3DERR_INVALIDCALL;
    if (!HasDevice(adapter, type)) return D3DERR_NOTAVAILABLE;
    const auto& formats = m_Adapters[adapter].depthFormats;
    return std::find(formats.begin(), formats.end(), depthStencilFormat) != formats.end() ? D3D_OK
                                                                                          : D3DERR_NOTAVAILABLE;
}

HRESULT GfxDirect3D::GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS8* caps)
{
    HRESULT hr = Enter("GetDeviceCaps");
    if (FAILED(hr)) return hr;
    if (adapter >= m_Adapters.size() || !caps) return D3DERR_INVALIDCALL;
    if (!HasDevice(adapter, type)) return D3DERR_NOTAVAILABLE;
    *caps = GfxAdapterCaps(m_Adapters[adapter], adapter);
    return D3D_OK;
}

HRESULT GfxDirect3D::CreateDevice(uint32_t adapter, D3DDEVTYPE type, HostWindow* focusWindow, uint32_t behaviorFlags,
                                  D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** device)
{
    HRESULT hr = Enter("CreateDevice");
    if (FAILED(hr)) return hr;
    // Both pointers are tested before *device is cleared. From there on, a failing return leaves
    // the caller with a null device.
    if (!device || !params || adapter >= m_Adapters.size()) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (!HasDevice(adapter, type)) return D3DERR_NOTAVAILABLE;
    const GfxAdapterDesc& a = m_Adapters[adapter];
    // Exactly one of the three processing bits must be set. No bit leaves 0 and two bits leave a
    // combined value, and neither equals one of the constants compared below.
    uint32_t processing = behaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                           D3DCREATE_MIXED_VERTEXPROCESSING);
    if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING && processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_MIXED_VERTEXPROCESSING) {
        return D3DERR_INVALIDCALL;
    }
    if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING && !(a.devCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT)) {
        return D3DERR_INVALIDCALL;
    }
    // A pure device needs the capability and hardware processing; mixed processing is not enough.
    if ((behaviorFlags & D3DCREATE_PUREDEVICE) &&
        (!(a.devCaps & D3DDEVCAPS_PUREDEVICE) || processing != D3DCREATE_HARDWARE_VERTEXPROCESSING)) {
        return D3DERR_INVALIDCALL;
    }
    // The window given in params wins over the focus window here, while the creation parameters
    // below still record the focus window as passed.
    GfxDevice* made = MakeDevice(a, adapter, params->hDeviceWindow ? params->hDeviceWindow : focusWindow);
    if (!made) return D3DERR_NOTAVAILABLE;
    D3DDEVICE_CREATION_PARAMETERS creation;
    creation.AdapterOrdinal = adapter;
    creation.DeviceType = type;
    creation.hFocusWindow = focusWindow;
    creation.BehaviorFlags = behaviorFlags;
    made->SetCreationParameters(creation);
    // On failure the new device is released and *device is still null. On success *params is
    // overwritten with the device's own present parameters, so the caller should read them again.
    hr = made->Initialise(*params);
    if (FAILED(hr)) {
        made->Release();
        return hr;
    }
    *params = made->PresentParameters();
    *device = made;
    return D3D_OK;
}
