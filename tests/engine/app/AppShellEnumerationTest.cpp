#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/app/GameApp.h"
#include "engine/app/AppTestSupport.h"

namespace {

// An adapter as the test describes it: modes, devices and what they accept.
struct FakeAdapter {
    D3DDISPLAYMODE desktop{1280, 1024, 60, D3DFMT_X8R8G8B8};
    std::vector<D3DDISPLAYMODE> modes;
    bool hal = true;
    bool ref = false;
    uint32_t halCaps2 = D3DCAPS2_CANRENDERWINDOWED;
    uint32_t devCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
    uint32_t vertexShaderVersion = D3DVS_VERSION(1, 1);
    std::vector<D3DFORMAT> halRejects; // CheckDeviceType fails for these on the HAL
    std::vector<D3DFORMAT> depthFormats{D3DFMT_D16};
};

bool Has(const std::vector<D3DFORMAT>& v, D3DFORMAT f) { return std::find(v.begin(), v.end(), f) != v.end(); }

// The Direct3D object of the enumeration tests; it makes no devices.
class FakeDirect3D : public IDirect3D8 {
public:
    explicit FakeDirect3D(std::vector<FakeAdapter> adapters) : m_Adapters(std::move(adapters)) {}
    uint32_t GetAdapterCount() override { return static_cast<uint32_t>(m_Adapters.size()); }
    HRESULT GetAdapterIdentifier(uint32_t, uint32_t, D3DADAPTER_IDENTIFIER8* id) override
    {
        *id = D3DADAPTER_IDENTIFIER8{};
        return D3D_OK;
    }
    uint32_t GetAdapterModeCount(uint32_t a) override { return static_cast<uint32_t>(m_Adapters[a].modes.size()); }
    HRESULT EnumAdapterModes(uint32_t a, uint32_t m, D3DDISPLAYMODE* out) override
    {
        *out = m_Adapters[a].modes[m];
        return D3D_OK;
    }
    HRESULT GetAdapterDisplayMode(uint32_t a, D3DDISPLAYMODE* out) override
    {
        *out = m_Adapters[a].desktop;
        return D3D_OK;
    }
    HRESULT CheckDeviceType(uint32_t a, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT, int32_t) override
    {
        return type == D3DDEVTYPE_HAL && Has(m_Adapters[a].halRejects, display) ? D3DERR_NOTAVAILABLE : D3D_OK;
    }
    HRESULT CheckDeviceFormat(uint32_t a, D3DDEVTYPE, D3DFORMAT, uint32_t, D3DRESOURCETYPE, D3DFORMAT check) override
    {
        return Has(m_Adapters[a].depthFormats, check) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    HRESULT CheckDepthStencilMatch(uint32_t a, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, D3DFORMAT depth) override
    {
        return Has(m_Adapters[a].depthFormats, depth) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    HRESULT GetDeviceCaps(uint32_t a, D3DDEVTYPE type, D3DCAPS8* caps) override
    {
        const FakeAdapter& f = m_Adapters[a];
        if ((type == D3DDEVTYPE_HAL && !f.hal) || (type == D3DDEVTYPE_REF && !f.ref)) {
            return D3DERR_NOTAVAILABLE;
        }
        *caps = D3DCAPS8{};
        caps->DeviceType = type;
        caps->Caps2 = type == D3DDEVTYPE_HAL ? f.halCaps2 : D3DCAPS2_CANRENDERWINDOWED;
        caps->DevCaps = f.devCaps;
        caps->VertexShaderVersion = f.vertexShaderVersion;
        return D3D_OK;
    }
    HRESULT CreateDevice(uint32_t, D3DDEVTYPE, HostWindow*, uint32_t, D3DPRESENT_PARAMETERS*,
                         IDirect3DDevice8**) override
    {
        return D3DERR_NOTAVAILABLE;
    }

private:
    std::vector<FakeAdapter> m_Adapters;
};

std::vector<D3DDISPLAYMODE> WindowSizeModes(std::vector<D3DFORMAT> formats)
{
    std::vector<D3DDISPLAYMODE> modes;
    for (const WindowSize& s : WINDOW_SIZES) {
        for (D3DFORMAT f : formats) {
            modes.push_back({s.Width, s.Height, 60, f});
        }
    }
    return modes;
}

struct EnumRow {
    const char* what;
    std::vector<FakeAdapter> adapters;
    HRESULT result;
    // The chosen adapter's device, its start mode and its count of modes.
    D3DDEVTYPE type;
    AppModeInfo mode;
    uint32_t modeCount;
    HRESULT box; // the reference-device box, 0 for none
};

FakeAdapter With(std::vector<D3DDISPLAYMODE> modes)
{
    FakeAdapter a;
    a.modes = std::move(modes);
    return a;
}

class AppShellEnumerationTest : public ::testing::Test {
protected:
    HostForApp m_Host;
};

TEST_F(AppShellEnumerationTest, AdaptersModesAndTheStartMode)
{
    const uint32_t HW = D3DCREATE_HARDWARE_VERTEXPROCESSING;
    const uint32_t MIXED = D3DCREATE_MIXED_VERTEXPROCESSING;

    FakeAdapter x1r5g5b5 = With({{640, 480, 60, D3DFMT_R5G6B5}, {640, 480, 60, D3DFMT_X1R5G5B5},
                                  {640, 480, 60, D3DFMT_X8R8G8B8}});
    FakeAdapter only32 = With({{640, 480, 60, D3DFMT_X8R8G8B8}, {640, 480, 60, D3DFMT_A8R8G8B8},
                                {800, 600, 60, D3DFMT_X8R8G8B8}});
    FakeAdapter no640 = With({{1024, 768, 60, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_R5G6B5}});
    FakeAdapter small = With({{320, 240, 60, D3DFMT_R5G6B5}, {640, 399, 60, D3DFMT_R5G6B5},
                               {639, 480, 60, D3DFMT_R5G6B5}, {640, 400, 60, D3DFMT_X8R8G8B8},
                               {640, 400, 75, D3DFMT_X8R8G8B8}});
    FakeAdapter noWindow = With(WindowSizeModes({D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}));
    noWindow.halCaps2 = 0;
    FakeAdapter refOnly = With(WindowSizeModes({D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}));
    refOnly.hal = false;
    refOnly.ref = true;
    FakeAdapter halNoWindowRef = noWindow;
    halNoWindowRef.ref = true;
    FakeAdapter halNotDesktopRef = With(WindowSizeModes({D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}));
    halNotDesktopRef.halRejects = {D3DFMT_X8R8G8B8};
    halNotDesktopRef.ref = true;
    FakeAdapter halNoModesRef = With(WindowSizeModes({D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}));
    halNoModesRef.halRejects = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5};
    halNoModesRef.ref = true;
    FakeAdapter noDepth = With(WindowSizeModes({D3DFMT_R5G6B5}));
    noDepth.depthFormats = {};
    FakeAdapter depthOrder = With(WindowSizeModes({D3DFMT_R5G6B5}));
    depthOrder.depthFormats = {D3DFMT_D32, D3DFMT_D24S8, D3DFMT_D24X8};
    FakeAdapter stencilOnly = With(WindowSizeModes({D3DFMT_R5G6B5}));
    stencilOnly.depthFormats = {D3DFMT_D15S1, D3DFMT_D24X4S4};
    FakeAdapter oldShaders = With(WindowSizeModes({D3DFMT_R5G6B5}));
    oldShaders.vertexShaderVersion = D3DVS_VERSION(1, 0);
    FakeAdapter noTnl = With(WindowSizeModes({D3DFMT_R5G6B5}));
    noTnl.devCaps = 0;
    FakeAdapter many;
    for (uint32_t i = 0; i < 130; ++i) {
        many.modes.push_back({640 + i, 480, 60, D3DFMT_X8R8G8B8});
    }
    FakeAdapter noModes = With({});
    noModes.desktop.Format = D3DFMT_R5G6B5;
    noModes.halRejects = {D3DFMT_R5G6B5};

    const EnumRow rows[] = {
        {"16-bit modes present: 640 by 480 in R5G6B5", {With(WindowSizeModes({D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}))},
         S_OK, D3DDEVTYPE_HAL, {640, 480, D3DFMT_R5G6B5, HW, D3DFMT_D16}, 18, 0},
        {"the highest 16-bit code wins", {x1r5g5b5}, S_OK, D3DDEVTYPE_HAL, {640, 480, D3DFMT_X1R5G5B5, HW, D3DFMT_D16},
         3, 0},
        {"only 32-bit modes: the last 640 by 480", {only32}, S_OK, D3DDEVTYPE_HAL,
         {640, 480, D3DFMT_A8R8G8B8, HW, D3DFMT_D16}, 3, 0},
        {"no 640 by 480: mode 0 (R5G6B5 sorts first)", {no640}, S_OK, D3DDEVTYPE_HAL,
         {800, 600, D3DFMT_R5G6B5, HW, D3DFMT_D16}, 2, 0},
        {"small modes dropped, refresh rates merged", {small}, S_OK, D3DDEVTYPE_HAL,
         {640, 400, D3DFMT_X8R8G8B8, HW, D3DFMT_D16}, 1, 0},
        {"at most 100 distinct modes", {many}, S_OK, D3DDEVTYPE_HAL, {640, 480, D3DFMT_X8R8G8B8, HW, D3DFMT_D16}, 100,
         0},
        {"no windowed cap", {noWindow}, APPERR_NOWINDOWABLEDEVICES, D3DDEVTYPE_HAL, {}, 0, 0},
        {"no usable format", {noModes}, APPERR_NOCOMPATIBLEDEVICES, D3DDEVTYPE_HAL, {}, 0, 0},
        {"no depth format", {noDepth}, APPERR_NOCOMPATIBLEDEVICES, D3DDEVTYPE_HAL, {}, 0, 0},
        {"depth candidates in order", {depthOrder}, S_OK, D3DDEVTYPE_HAL, {640, 480, D3DFMT_R5G6B5, HW, D3DFMT_D24X8},
         9, 0},
        {"16 depth bits rule out D15S1", {stencilOnly}, S_OK, D3DDEVTYPE_HAL,
         {640, 480, D3DFMT_R5G6B5, HW, D3DFMT_D24X4S4}, 9, 0},
        {"vertex shaders below 1.1: mixed processing", {oldShaders}, S_OK, D3DDEVTYPE_HAL,
         {640, 480, D3DFMT_R5G6B5, MIXED, D3DFMT_D16}, 9, 0},
        {"no hardware transform: software processing", {noTnl}, S_OK, D3DDEVTYPE_HAL,
         {640, 480, D3DFMT_R5G6B5, D3DCREATE_SOFTWARE_VERTEXPROCESSING, D3DFMT_D16}, 9, 0},
        {"second adapter when the first cannot window", {noWindow, With(WindowSizeModes({D3DFMT_R5G6B5}))}, S_OK,
         D3DDEVTYPE_HAL, {640, 480, D3DFMT_R5G6B5, HW, D3DFMT_D16}, 9, 0},
        {"reference device, no HAL", {refOnly}, S_OK, D3DDEVTYPE_REF, {640, 480, D3DFMT_R5G6B5, HW, D3DFMT_D16}, 18,
         APPERR_NOHARDWAREDEVICE},
        {"reference device, HAL without modes", {halNoModesRef}, S_OK, D3DDEVTYPE_REF,
         {640, 480, D3DFMT_R5G6B5, HW, D3DFMT_D16}, 18, APPERR_HALNOTCOMPATIBLE},
        {"reference device, HAL cannot window", {halNoWindowRef}, S_OK, D3DDEVTYPE_REF,
         {640, 480, D3DFMT_R5G6B5, HW, D3DFMT_D16}, 18, APPERR_NOWINDOWEDHAL},
        {"reference device, HAL not in the desktop format", {halNotDesktopRef}, S_OK, D3DDEVTYPE_REF,
         {640, 480, D3DFMT_R5G6B5, HW, D3DFMT_D16}, 18, APPERR_NODESKTOPHAL},
    };

    for (const EnumRow& row : rows) {
        SCOPED_TRACE(row.what);
        TakenBoxes().clear();
        auto app = std::make_unique<CGameApp>();
        app->m_D3D = new FakeDirect3D(row.adapters);
        ASSERT_EQ(app->EnumerateDevices(), row.result);
        if (row.result == S_OK) {
            EXPECT_EQ(app->m_Windowed, 1);
            const AppDeviceInfo& device = app->CurrentDevice();
            EXPECT_EQ(device.DeviceType, row.type);
            EXPECT_EQ(device.NumModes, row.modeCount);
            const AppModeInfo& mode = app->CurrentMode();
            EXPECT_EQ(mode.Width, row.mode.Width);
            EXPECT_EQ(mode.Height, row.mode.Height);
            EXPECT_EQ(mode.Format, row.mode.Format);
            EXPECT_EQ(mode.Behavior, row.mode.Behavior);
            EXPECT_EQ(mode.DepthStencilFormat, row.mode.DepthStencilFormat);
            // Sorted: higher format code first, then width, then height.
            for (uint32_t m = 1; m < device.NumModes; ++m) {
                const AppModeInfo& a = device.Modes[m - 1];
                const AppModeInfo& b = device.Modes[m];
                EXPECT_TRUE(a.Format > b.Format || (a.Format == b.Format && (a.Width < b.Width ||
                                                                            (a.Width == b.Width && a.Height < b.Height))));
            }
        }
        if (row.box != 0) {
            ASSERT_EQ(TakenBoxes().size(), 1u);
            EXPECT_EQ(TakenBoxes()[0].flags, MB_ICONWARNING);
            EXPECT_EQ(TakenBoxes()[0].text.rfind(CAppShell::ErrorText(row.box), 0), 0u);
            EXPECT_NE(TakenBoxes()[0].text.find("リファレンスラスタライザに切り替えます。"), std::string::npos);
        } else {
            EXPECT_TRUE(TakenBoxes().empty());
        }
        SafeRelease(app->m_D3D);
    }
}

struct SizeRow {
    const char* what;
    std::vector<D3DFORMAT> formats;
    int32_t desktopWidth;
    int32_t desktopHeight;
    const char* available; // one character per size index, '1' = set
    const char* fits;
};

TEST_F(AppShellEnumerationTest, WindowSizeTable)
{
    const SizeRow rows[] = {
        {"16-bit modes, large desktop", {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}, 1920, 1080, "111111111", "111111111"},
        {"16-bit modes, 1280 by 1000 desktop", {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}, 1280, 1000, "111111111", "011111111"},
        {"16-bit modes, 1280 by 1024 desktop", {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}, 1280, 1024, "111111111", "111111111"},
        {"16-bit modes, 1024 by 768 desktop", {D3DFMT_R5G6B5}, 1024, 768, "111111111", "000001111"},
        {"X1R5G5B5 counts too", {D3DFMT_X1R5G5B5}, 800, 600, "111111111", "000000011"},
        {"only X8R8G8B8 modes", {D3DFMT_X8R8G8B8}, 1920, 1200, "000000000", "000000000"},
    };
    for (const SizeRow& row : rows) {
        SCOPED_TRACE(row.what);
        auto app = std::make_unique<CGameApp>();
        app->m_D3D = new FakeDirect3D({With(WindowSizeModes(row.formats))});
        ASSERT_EQ(app->EnumerateDevices(), S_OK);
        HostSetVirtualDesktopSize(row.desktopWidth, row.desktopHeight);
        app->BuildWindowSizeTable();
        for (int i = 0; i < WINDOW_SIZE_COUNT; ++i) {
            SCOPED_TRACE(i);
            const WindowSizeEntry& e = app->m_WindowSizeTable[i];
            EXPECT_EQ(e.Available, row.available[i] == '1');
            EXPECT_EQ(e.Fits, row.fits[i] == '1');
            if (e.Available) {
                const AppModeInfo& m = app->CurrentDevice().Modes[e.ModeIndex];
                EXPECT_EQ(m.Width, WINDOW_SIZES[i].Width);
                EXPECT_EQ(m.Height, WINDOW_SIZES[i].Height);
                EXPECT_NE(m.Format, D3DFMT_X8R8G8B8);
            }
            EXPECT_EQ(e.SizeIndex, e.Fits ? static_cast<uint32_t>(i) : 0u);
        }
        // Choosing sizes: a fitting one is taken, one that does not fit gives index 0.
        app->SelectWindowSize(7, 0);
        EXPECT_EQ(app->m_WindowSizeIndex, row.fits[7] == '1' ? 7u : 0u);
        if (row.available[5] == '1') {
            app->SelectWindowSize(5, 1);
            EXPECT_EQ(app->CurrentMode().Width, 1024u);
            EXPECT_EQ(app->CurrentMode().Height, 768u);
        }
        SafeRelease(app->m_D3D);
    }
}

} // namespace
