/*
 * Answers capability questions from the adapter descriptions a test supplies, and turns device
 * calls into text a test can compare. FakeDirect3D looks up an adapter by index for each query.
 * CreateDevice then builds a FakeDevice holding copies of the presentation parameters and of the
 * caps for that adapter and type. From there the device works from its own copies: Reset replaces
 * the parameters, and the back buffer and viewport are derived from them.
 */
#include "support/FakeDirect3D.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/GameApp.h"

namespace {

// A surface that can only be described: it holds no pixels, so both lock calls fail.
class FakeSurface : public IDirect3DSurface8 {
public:
    explicit FakeSurface(const D3DSURFACE_DESC& desc) : m_Desc(desc) {}
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override { *desc = m_Desc; return D3D_OK; }
    HRESULT LockRect(D3DLOCKED_RECT*, const RECT*, uint32_t) override { return D3DERR_INVALIDCALL; }
    HRESULT UnlockRect() override { return D3DERR_INVALIDCALL; }

private:
    D3DSURFACE_DESC m_Desc;
};

// A linear search; an empty list contains nothing, so an empty reject list rejects nothing and an
// empty depth list supports nothing.
bool Has(const std::vector<D3DFORMAT>& list, D3DFORMAT f)
{
    return std::find(list.begin(), list.end(), f) != list.end();
}

// Builds one log line from up to two numbers. A format with a single placeholder still gets a
// second argument, which printf formatting ignores. Results are cut at 95 characters.
std::string Text(const char* fmt, uint32_t a, uint32_t b)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

} // namespace

std::vector<D3DDISPLAYMODE> FakeWindowSizeModes(bool sixteenBit, bool thirtyTwoBit)
{
    std::vector<D3DDISPLAYMODE> modes;
    for (const WindowSize& s : WINDOW_SIZES) {
        // With both flags set, each size gives its 16-bit mode and then its 32-bit mode, so the
        // list stays grouped by size. With neither, the list is empty.
        if (sixteenBit) {
            modes.push_back({s.Width, s.Height, 60, D3DFMT_R5G6B5});
        }
        if (thirtyTwoBit) {
            modes.push_back({s.Width, s.Height, 60, D3DFMT_X8R8G8B8});
        }
    }
    return modes;
}

HRESULT FakeDirect3D::GetAdapterIdentifier(uint32_t adapter, uint32_t, D3DADAPTER_IDENTIFIER8* id)
{
    if (adapter >= m_Adapters.size()) {
        return D3DERR_INVALIDCALL;
    }
    *id = D3DADAPTER_IDENTIFIER8{};
    std::snprintf(id->Description, sizeof id->Description, "fake adapter %u", adapter);
    return D3D_OK;
}

uint32_t FakeDirect3D::GetAdapterModeCount(uint32_t adapter)
{
    // An unknown adapter has no modes, so a loop over the count ends at once instead of seeing an
    // error.
    return adapter < m_Adapters.size() ? static_cast<uint32_t>(m_Adapters[adapter].modes.size()) : 0;
}

HRESULT FakeDirect3D::EnumAdapterModes(uint32_t adapter, uint32_t mode, D3DDISPLAYMODE* out)
{
    // Valid modes run from 0 to the count less one; on failure the output is left untouched.
    if (adapter >= m_Adapters.size() || mode >= m_Adapters[adapter].modes.size()) {
        return D3DERR_INVALIDCALL;
    }
    *out = m_Adapters[adapter].modes[mode];
    return D3D_OK;
}

HRESULT FakeDirect3D::GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* out)
{
    if (adapter >= m_Adapters.size()) {
        return D3DERR_INVALIDCALL;
    }
    *out = m_Adapters[adapter].desktop;
    return D3D_OK;
}

HRESULT FakeDirect3D::CheckDeviceType(uint32_t adapter, D3DDEVTYPE, D3DFORMAT displayFormat, D3DFORMAT, int32_t)
{
    // Only the display format decides: back-buffer format, device type and windowed flag are
    // ignored. The adapter index must be in range.
    return Has(m_Adapters[adapter].rejectedFormats, displayFormat) ? D3DERR_NOTAVAILABLE : D3D_OK;
}

HRESULT FakeDirect3D::CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE, D3DFORMAT, uint32_t usage, D3DRESOURCETYPE,
                                        D3DFORMAT checkFormat)
{
    // Textures and render targets are accepted in any format; only depth-stencil use is checked
    // against the adapter's list.
    if (usage != D3DUSAGE_DEPTHSTENCIL) {
        return D3D_OK;
    }
    return Has(m_Adapters[adapter].depthFormats, checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT FakeDirect3D::CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, D3DFORMAT depth)
{
    // Uses the same list as CheckDeviceFormat, so the two depth answers agree for an adapter,
    // whatever the render target format.
    return Has(m_Adapters[adapter].depthFormats, depth) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT FakeDirect3D::GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS8* caps)
{
    const FakeAdapter& a = m_Adapters[adapter];
    // A software device is refused whatever the adapter says. With the default adapter HAL
    // succeeds and REF fails.
    if ((type == D3DDEVTYPE_HAL && !a.hal) || (type == D3DDEVTYPE_REF && !a.ref) || type == D3DDEVTYPE_SW) {
        return D3DERR_NOTAVAILABLE;
    }
    *caps = D3DCAPS8{};
    caps->DeviceType = type;
    caps->AdapterOrdinal = adapter;
    // Caps2 is the one capability that differs between HAL and REF; the others below are shared by
    // both types.
    caps->Caps2 = type == D3DDEVTYPE_HAL ? a.halCaps2 : a.refCaps2;
    caps->DevCaps = a.devCaps;
    caps->PrimitiveMiscCaps = a.primitiveMiscCaps;
    caps->VertexShaderVersion = a.vertexShaderVersion;
    return D3D_OK;
}

HRESULT FakeDirect3D::CreateDevice(uint32_t adapter, D3DDEVTYPE type, HostWindow*, uint32_t behaviorFlags,
                                   D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** device)
{
    // Logged before the failure test, so refused attempts appear too. A HAL device with hardware
    // vertex processing gives "CreateDevice type 1 behavior 0x40".
    m_CreateLog.push_back(Text("CreateDevice type %u behavior 0x%x", type, behaviorFlags));
    // Affects HAL alone, so a fallback to REF can still succeed. On this path m_LastDevice keeps
    // its earlier value.
    if (type == D3DDEVTYPE_HAL && m_Adapters[adapter].halCreateFails) {
        return D3DERR_NOTAVAILABLE;
    }
    FakeDevice* d = new FakeDevice(*params);
    // Taken once here, so later changes to the adapter don't alter the caps of a device already
    // made.
    GetDeviceCaps(adapter, type, &d->m_Caps);
    m_LastDevice = d;
    *device = d;
    return D3D_OK;
}

HRESULT FakeDevice::Reset(D3DPRESENT_PARAMETERS* params)
{
    // Counted and logged before the result is decided, so failed resets show up as well.
    ++m_Resets;
    m_Log.push_back(Text("Reset %ux%u", params->BackBufferWidth, params->BackBufferHeight));
    // A failed reset keeps the old parameters and the cooperative level, so a lost device stays
    // lost.
    if (FAILED(m_ResetResult)) {
        return m_ResetResult;
    }
    m_Params = *params;
    // Success ends the lost state: the next TestCooperativeLevel returns D3D_OK.
    m_Cooperative = D3D_OK;
    return D3D_OK;
}

HRESULT FakeDevice::Present(const RECT*, const RECT*, HostWindow*, const void*)
{
    ++m_Presents;
    m_Log.push_back("Present");
    return D3D_OK;
}

HRESULT FakeDevice::GetBackBuffer(uint32_t, D3DBACKBUFFER_TYPE, IDirect3DSurface8** surface)
{
    D3DSURFACE_DESC desc;
    // Size and format come from the current parameters, so a surface fetched after a successful
    // reset describes the new back buffer.
    desc.Width = m_Params.BackBufferWidth;
    desc.Height = m_Params.BackBufferHeight;
    desc.Format = m_Params.BackBufferFormat;
    *surface = new FakeSurface(desc);
    return D3D_OK;
}

void FakeDevice::SetCursorPosition(int32_t x, int32_t y, uint32_t)
{
    // The casts only fit Text's unsigned arguments; %d prints them signed again, so -1 is logged
    // as -1.
    m_Log.push_back(Text("SetCursorPosition %d %d", static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
}

int32_t FakeDevice::ShowCursor(int32_t show)
{
    m_Log.push_back(Text("ShowCursor %u", static_cast<uint32_t>(show), 0));
    return 0;
}

HRESULT FakeDevice::GetViewport(D3DVIEWPORT8* viewport)
{
    *viewport = D3DVIEWPORT8{0, 0, m_Params.BackBufferWidth, m_Params.BackBufferHeight, 0.0f, 1.0f};
    return D3D_OK;
}

HRESULT FakeDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX*)
{
    m_Log.push_back(Text("SetTransform %u", state, 0));
    return D3D_OK;
}

HRESULT FakeDevice::SetLight(uint32_t index, const D3DLIGHT8* light)
{
    m_Log.push_back(Text("SetLight %u type %u", index, light->Type));
    return D3D_OK;
}

HRESULT FakeDevice::LightEnable(uint32_t index, int32_t enable)
{
    m_Log.push_back(Text("LightEnable %u %u", index, static_cast<uint32_t>(enable)));
    return D3D_OK;
}

HRESULT FakeDevice::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value)
{
    m_Log.push_back(Text("SetRenderState %u 0x%x", state, value));
    return D3D_OK;
}

HRESULT FakeDevice::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value)
{
    // Text takes two numbers, so the line is joined from two parts: stage 0, type 4, value 2 gives
    // "SetTextureStageState 0 4 2".
    m_Log.push_back(Text("SetTextureStageState %u ", stage, 0) + Text("%u %u", type, value));
    return D3D_OK;
}

HRESULT FakeDevice::SetVertexShaderConstant(uint32_t reg, const void*, uint32_t count)
{
    m_Log.push_back(Text("SetVertexShaderConstant %u %u", reg, count));
    return D3D_OK;
}
