// A Direct3D object and device for the shell's tests: adapters described by
// the test, a device that records the calls the shell and the game make and
// can be told to fail its reset or to report a lost device.
#pragma once

#include <string>
#include <vector>

#include "host/gfx/D3D8.h"

// One adapter as a test describes it. The defaults make a HAL-only adapter with hardware transform
// and lighting, a pure device and a D16 depth buffer, so a test sets just what it wants different.
// The mode list starts empty and has to be filled for mode enumeration to find anything.
struct FakeAdapter {
    // The mode GetAdapterDisplayMode reports; it isn't added to modes, so it is enumerated only if
    // the test lists it there too.
    D3DDISPLAYMODE desktop{1280, 1024, 60, D3DFMT_X8R8G8B8};
    std::vector<D3DDISPLAYMODE> modes;
    // Whether GetDeviceCaps succeeds for each device type. CreateDevice doesn't consult these two
    // flags.
    bool hal = true;
    bool ref = false;
    // Windowed rendering is allowed by default for both types; clearing the bit in one of them
    // makes that type full-screen only.
    uint32_t halCaps2 = D3DCAPS2_CANRENDERWINDOWED;
    uint32_t refCaps2 = D3DCAPS2_CANRENDERWINDOWED;
    uint32_t devCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
    uint32_t primitiveMiscCaps = 0;
    // The version macro packs major and minor into the low two bytes, so 1.1 is 0xFFFE0101.
    uint32_t vertexShaderVersion = D3DVS_VERSION(1, 1);
    std::vector<D3DFORMAT> rejectedFormats;  // CheckDeviceType fails for these
    // Read by both CheckDeviceFormat and CheckDepthStencilMatch. Emptying it makes an adapter
    // without depth support.
    std::vector<D3DFORMAT> depthFormats{D3DFMT_D16};
    // Makes HAL creation fail while the HAL caps still succeed, which tests the path where a
    // device looks usable but can't be made.
    bool halCreateFails = false;
};

// Modes at the nine window sizes in R5G6B5 and X8R8G8B8, as the host offers.
std::vector<D3DDISPLAYMODE> FakeWindowSizeModes(bool sixteenBit, bool thirtyTwoBit);

// Declared ahead because FakeDirect3D keeps a pointer to a device, while the class itself follows.
class FakeDevice;

// The enumeration and creation side. An adapter's position in the vector is its ordinal. The four
// plain adapter queries check that ordinal, while the check, caps and creation calls index
// directly and need one below GetAdapterCount.
class FakeDirect3D : public IDirect3D8 {
public:
    // Takes the list by value and moves it in, so a test's own copy is unaffected by later changes
    // to m_Adapters.
    explicit FakeDirect3D(std::vector<FakeAdapter> adapters) : m_Adapters(std::move(adapters)) {}

    uint32_t GetAdapterCount() override { return static_cast<uint32_t>(m_Adapters.size()); }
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

    // Read afresh by each query, so a test may change an adapter between calls, for instance to
    // set halCreateFails before a second attempt.
    std::vector<FakeAdapter> m_Adapters;
    // Every device made, in order; the test may look at them after release.
    std::vector<std::string> m_CreateLog;
    // The device from the latest successful CreateDevice, null before the first. It lets a test
    // reach the logs and settings of a device the shell created itself.
    FakeDevice* m_LastDevice = nullptr;
};

// The recording device. Selected calls append a line to m_Log and the rest mostly just return a
// fixed result, so a test checks order and arguments without any drawing. The public fields work
// both ways: a test sets m_Cooperative and m_ResetResult to steer the shell, and reads the
// counters and the log afterwards.
class FakeDevice : public IDirect3DDevice8 {
public:
    explicit FakeDevice(const D3DPRESENT_PARAMETERS& params) : m_Params(params) {}

    // The calls of interest, in order ("Reset", "Present", "SetRenderState 137 1", ...).
    std::vector<std::string> m_Log;
    // The parameters of creation or of the last successful reset; the back buffer and viewport
    // sizes follow them.
    D3DPRESENT_PARAMETERS m_Params;
    // Filled by FakeDirect3D::CreateDevice straight after construction, not by the constructor.
    D3DCAPS8 m_Caps;
    // What TestCooperativeLevel reports. A test sets an error here to simulate a lost device, and
    // it lasts until a reset succeeds or the test changes it.
    HRESULT m_Cooperative = D3D_OK;
    // What Reset returns. A failure code stays in force for every later reset until the test puts
    // D3D_OK back.
    HRESULT m_ResetResult = D3D_OK;
    // Present succeeds and is counted even while m_Cooperative holds an error; the loss is visible
    // only through TestCooperativeLevel.
    int m_Presents = 0;
    int m_Resets = 0;

    HRESULT TestCooperativeLevel() override { return m_Cooperative; }
    HRESULT GetDeviceCaps(D3DCAPS8* caps) override { *caps = m_Caps; return D3D_OK; }
    HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override { return D3D_OK; }
    HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;
    HRESULT Present(const RECT*, const RECT*, HostWindow*, const void*) override;
    HRESULT GetBackBuffer(uint32_t index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) override;
    HRESULT SetCursorProperties(uint32_t, uint32_t, IDirect3DSurface8*) override { return D3D_OK; }
    void SetCursorPosition(int32_t x, int32_t y, uint32_t) override;
    int32_t ShowCursor(int32_t show) override;
    // Textures, buffers, depth surfaces and vertex shaders can't be created here, so code run on
    // this device has to cope with their absence.
    HRESULT CreateTexture(uint32_t, uint32_t, uint32_t, uint32_t, D3DFORMAT, D3DPOOL, IDirect3DTexture8**) override
    {
        return D3DERR_NOTAVAILABLE;
    }
    HRESULT CreateVertexBuffer(uint32_t, uint32_t, uint32_t, D3DPOOL, IDirect3DVertexBuffer8**) override
    {
        return D3DERR_NOTAVAILABLE;
    }
    HRESULT CreateIndexBuffer(uint32_t, uint32_t, D3DFORMAT, D3DPOOL, IDirect3DIndexBuffer8**) override
    {
        return D3DERR_NOTAVAILABLE;
    }
    HRESULT CreateDepthStencilSurface(uint32_t, uint32_t, D3DFORMAT, D3DMULTISAMPLE_TYPE, IDirect3DSurface8**) override
    {
        return D3DERR_NOTAVAILABLE;
    }
    HRESULT SetRenderTarget(IDirect3DSurface8*, IDirect3DSurface8*) override { return D3D_OK; }
    HRESULT GetRenderTarget(IDirect3DSurface8**) override { return D3DERR_NOTAVAILABLE; }
    HRESULT GetDepthStencilSurface(IDirect3DSurface8**) override { return D3DERR_NOTAVAILABLE; }
    // Scene boundaries share the log with Present and the state calls, so a test can check that a
    // frame is closed before it is shown.
    HRESULT BeginScene() override { m_Log.push_back("BeginScene"); return D3D_OK; }
    HRESULT EndScene() override { m_Log.push_back("EndScene"); return D3D_OK; }
    HRESULT Clear(uint32_t, const D3DRECT*, uint32_t, D3DCOLOR, float, uint32_t) override { return D3D_OK; }
    // Accepted but not stored: GetViewport keeps reporting the whole back buffer.
    HRESULT SetViewport(const D3DVIEWPORT8*) override { return D3D_OK; }
    HRESULT GetViewport(D3DVIEWPORT8* viewport) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE, D3DMATRIX*) override { return D3D_OK; }
    HRESULT SetMaterial(const D3DMATERIAL8*) override { return D3D_OK; }
    HRESULT GetMaterial(D3DMATERIAL8*) override { return D3D_OK; }
    HRESULT SetLight(uint32_t index, const D3DLIGHT8* light) override;
    HRESULT GetLight(uint32_t, D3DLIGHT8*) override { return D3D_OK; }
    HRESULT LightEnable(uint32_t index, int32_t enable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE, uint32_t*) override { return D3D_OK; }
    HRESULT SetClipPlane(uint32_t, const float*) override { return D3D_OK; }
    HRESULT SetTexture(uint32_t, IDirect3DTexture8*) override { return D3D_OK; }
    HRESULT GetTexture(uint32_t, IDirect3DTexture8**) override { return D3D_OK; }
    HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) override;
    HRESULT GetTextureStageState(uint32_t, D3DTEXTURESTAGESTATETYPE, uint32_t*) override { return D3D_OK; }
    HRESULT BeginStateBlock() override { return D3D_OK; }
    HRESULT EndStateBlock(uint32_t*) override { return D3D_OK; }
    HRESULT ApplyStateBlock(uint32_t) override { return D3D_OK; }
    HRESULT CaptureStateBlock(uint32_t) override { return D3D_OK; }
    HRESULT DeleteStateBlock(uint32_t) override { return D3D_OK; }
    HRESULT CreateVertexShader(const uint32_t*, const uint32_t*, uint32_t*, uint32_t) override
    {
        return D3DERR_NOTAVAILABLE;
    }
    HRESULT SetVertexShader(uint32_t) override { return D3D_OK; }
    HRESULT GetVertexShader(uint32_t*) override { return D3D_OK; }
    HRESULT DeleteVertexShader(uint32_t) override { return D3D_OK; }
    HRESULT SetVertexShaderConstant(uint32_t reg, const void* data, uint32_t count) override;
    HRESULT SetStreamSource(uint32_t, IDirect3DVertexBuffer8*, uint32_t) override { return D3D_OK; }
    HRESULT SetIndices(IDirect3DIndexBuffer8*, uint32_t) override { return D3D_OK; }
    // Draw calls succeed without being logged or reading their vertex data.
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE, uint32_t, uint32_t) override { return D3D_OK; }
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE, uint32_t, uint32_t, uint32_t, uint32_t) override { return D3D_OK; }
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE, uint32_t, const void*, uint32_t) override { return D3D_OK; }
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE, uint32_t, uint32_t, uint32_t, const void*, D3DFORMAT, const void*,
                                   uint32_t) override
    {
        return D3D_OK;
    }
};
