/*
 * Checks how the shell turns what Direct3D reports about adapters, devices, formats and modes into
 * a sorted mode list, a start mode and a table of window sizes. Each case describes its adapters
 * as GfxAdapterDesc values, passes them to the null backend through MakeDirect3D, stores the
 * object it gets in m_D3D and then runs EnumerateDevices or the whole of CreateApp.
 * WithReferenceDevice adds a second device type, which separates "the HAL falls short" from
 * "nothing is usable at all". A fall back to that device shows up as a warning in TakenBoxes, so
 * the tests check the boxes as well as the chosen device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/AppTestSupport.h"
#include "app/GameApp.h"
#include "host/gfx/null/NullDirect3D.h"

namespace {

// The null backend's Direct3D object with a reference device beside the
// adapter's HAL (the host itself never offers one): it has the HAL's
// capabilities, renders in a window, takes every format and a 16-bit depth
// buffer. halRejectsDepth makes the HAL refuse every depth format.
class WithReferenceDevice : public NullDirect3D {
public:
    // The reference capabilities start from the same adapter description as the HAL's, so a row
    // that lowers the shader version or devCaps would change both devices.
    HRESULT GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS8* caps) override
    {
        if (type != D3DDEVTYPE_REF) {
            return NullDirect3D::GetDeviceCaps(adapter, type, caps);
        }
        *caps = GfxAdapterCaps(NullGfxGetConfig().adapters[adapter], adapter);
        caps->DeviceType = D3DDEVTYPE_REF;
        // Set even when the row gives the adapter caps2 = 0. That is how the row with noWindow and
        // a reference device still finds something that renders in a window.
        caps->Caps2 |= D3DCAPS2_CANRENDERWINDOWED;
        return D3D_OK;
    }
    HRESULT CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT back,
                            int32_t windowed) override
    {
        return type == D3DDEVTYPE_REF ? D3D_OK : NullDirect3D::CheckDeviceType(adapter, type, display, back, windowed);
    }
    // The answer for the reference device depends on the checked format alone, not on the
    // adapter's depthFormats. With an empty list the HAL has no depth buffer while the reference
    // device still gets D16.
    HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, uint32_t usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT check) override
    {
        if (type == D3DDEVTYPE_REF) {
            return check == D3DFMT_D16 ? D3D_OK : D3DERR_NOTAVAILABLE;
        }
        return NullDirect3D::CheckDeviceFormat(adapter, type, adapterFormat, usage, resourceType, check);
    }
    // Must agree with CheckDeviceFormat: a depth format accepted there and refused here, or the
    // reverse, would leave the reference device without a usable pair.
    HRESULT CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT target,
                                   D3DFORMAT depth) override
    {
        if (type == D3DDEVTYPE_REF) {
            return depth == D3DFMT_D16 ? D3D_OK : D3DERR_NOTAVAILABLE;
        }
        return NullDirect3D::CheckDepthStencilMatch(adapter, type, adapterFormat, target, depth);
    }
    // The reference device is made as the null backend makes a HAL device.
    HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, HostWindow* focusWindow, uint32_t behavior,
                         D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** device) override
    {
        // Stored before the call to the base, so a creation that fails leaves its flags here too,
        // until the next attempt overwrites them.
        createdWith = behavior;
        // The requested type is replaced by HAL because the base knows no reference device. The
        // shell's own record of the device type is therefore what tests must look at, not the
        // created device.
        return NullDirect3D::CreateDevice(adapter, D3DDEVTYPE_HAL, focusWindow, behavior, params, device);
    }
    uint32_t createdWith = 0; // the behaviour flags of the last device creation
};

// Gives one 60 Hz mode for each pairing of a window size and a format, grouped by size. With nine
// sizes and two formats that is 18 modes, and their order is not the one the shell sorts into, so
// the sort has work to do.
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

// An adapter with a 1280 by 1024 desktop in X8R8G8B8 and the given modes.
GfxAdapterDesc With(std::vector<D3DDISPLAYMODE> modes)
{
    GfxAdapterDesc a;
    // The desktop stays in X8R8G8B8 whatever formats the modes have. A list with R5G6B5 modes only
    // therefore describes an adapter whose HAL cannot run in the desktop's format.
    a.desktop = D3DDISPLAYMODE{1280, 1024, 60, D3DFMT_X8R8G8B8};
    a.modes = std::move(modes);
    return a;
}

// Starts the null backend with the adapters (and a reference device when asked).
IDirect3D8* MakeDirect3D(const std::vector<GfxAdapterDesc>& adapters, bool reference)
{
    // Only the adapters differ from the default configuration. It is set before the object is
    // made, and WithReferenceDevice reads it again at each reference GetDeviceCaps call, so one
    // configuration must stay in force while a test uses its object.
    NullGfxConfig config;
    config.adapters = adapters;
    NullGfxSetConfig(config);
    // The caller gets a reference and has to release it, which the tests do with SafeRelease or by
    // ending the application.
    return reference ? new WithReferenceDevice : Direct3DCreate8(D3D_SDK_VERSION);
}

// One enumeration case. When result is a failure, type, mode and modeCount are not compared, so
// those rows fill them with placeholders; box is compared in every row.
struct EnumRow {
    const char* what;
    std::vector<GfxAdapterDesc> adapters;
    bool reference;
    HRESULT result;
    // The chosen adapter's device, its start mode and its count of modes.
    D3DDEVTYPE type;
    // In the order width, height, format, vertex processing behaviour, depth format.
    AppModeInfo mode;
    uint32_t modeCount;
    HRESULT box; // the reference-device box, 0 for none
};

class AppShellEnumerationTest : public ::testing::Test {
protected:
    HostForApp m_Host;
};

TEST_F(AppShellEnumerationTest, AdaptersModesAndTheStartMode)
{
    const uint32_t HW = D3DCREATE_HARDWARE_VERTEXPROCESSING;
    const uint32_t MIXED = D3DCREATE_MIXED_VERTEXPROCESSING;

    const auto both = WindowSizeModes({D3DFMT_R5G6B5, D3DFMT_X8R8G8B8});
    // The codes are 24 for X1R5G5B5, 23 for R5G6B5 and 22 for X8R8G8B8, so after sorting the
    // X1R5G5B5 mode stands first although it is listed second here.
    GfxAdapterDesc x1r5g5b5 =
        With({{640, 480, 60, D3DFMT_R5G6B5}, {640, 480, 60, D3DFMT_X1R5G5B5}, {640, 480, 60, D3DFMT_X8R8G8B8}});
    // A8R8G8B8 has code 21 and sorts behind both X8R8G8B8 modes. The order becomes 640 by 480, 800
    // by 600, then 640 by 480 in A8R8G8B8, and with no 16-bit mode the last 640 by 480 is the
    // start mode.
    GfxAdapterDesc only32 =
        With({{640, 480, 60, D3DFMT_X8R8G8B8}, {640, 480, 60, D3DFMT_A8R8G8B8}, {800, 600, 60, D3DFMT_X8R8G8B8}});
    GfxAdapterDesc no640 = With({{1024, 768, 60, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_R5G6B5}});
    // The first three modes each miss the minimum of 640 by 400: one in both directions, one by a
    // line, one by a column. The last two differ only in refresh rate and count as one, which
    // leaves a single mode.
    GfxAdapterDesc small = With({{320, 240, 60, D3DFMT_R5G6B5},
                                 {640, 399, 60, D3DFMT_R5G6B5},
                                 {639, 480, 60, D3DFMT_R5G6B5},
                                 {640, 400, 60, D3DFMT_X8R8G8B8},
                                 {640, 400, 75, D3DFMT_X8R8G8B8}});
    GfxAdapterDesc noWindow = With(both);
    // Takes away the windowed capability and nothing else, so the modes and depth formats cannot
    // be the reason for the failure.
    noWindow.caps2 = 0;
    GfxAdapterDesc noHal = With(both);
    noHal.halDevice = false;
    GfxAdapterDesc halNoDepth = With(both);
    halNoDepth.depthFormats = {};
    GfxAdapterDesc halNotDesktop = With(WindowSizeModes({D3DFMT_R5G6B5}));
    GfxAdapterDesc noModes = With({});
    // Without modes the desktop format is the only one left to try, and it has no mode to go with
    // it.
    noModes.desktop.Format = D3DFMT_R5G6B5;
    GfxAdapterDesc depthOrder = With(both);
    // Listed with D32 first, yet the row expects D24X8: the shell's own order of candidates
    // decides, not the order in which the adapter names them.
    depthOrder.depthFormats = {D3DFMT_D32, D3DFMT_D24S8, D3DFMT_D24X8};
    GfxAdapterDesc stencilOnly = With(both);
    stencilOnly.depthFormats = {D3DFMT_D15S1, D3DFMT_D24X4S4};
    GfxAdapterDesc oldShaders = With(both);
    // One minor version under the 1.1 that full hardware processing needs, which makes it the
    // nearest value that must give mixed processing.
    oldShaders.vertexShaderVersion = D3DVS_VERSION(1, 0);
    GfxAdapterDesc noTnl = With(both);
    noTnl.devCaps = 0;
    GfxAdapterDesc many = With({});
    // Widths run from 640 to 769, so all 130 modes are distinct and large enough. Only the limit
    // of 100 can shorten the list.
    for (uint32_t i = 0; i < 130; ++i) {
        many.modes.push_back({640 + i, 480, 60, D3DFMT_X8R8G8B8});
    }
    // The desktop format and 30 more: only the first 20 formats count.
    GfxAdapterDesc manyFormats = With({{640, 480, 60, D3DFMT_X8R8G8B8}});
    // The added codes run from 200 to 229 with one mode each. The desktop format and 19 of these
    // fill the 20 places, giving 20 modes; the 640 by 480 mode survives because its format is the
    // desktop's.
    for (uint32_t i = 0; i < 30; ++i) {
        manyFormats.modes.push_back({800, 600, 60, static_cast<D3DFORMAT>(200 + i)});
    }
    // Ten adapters that cannot render in a window before one that can.
    std::vector<GfxAdapterDesc> elevenAdapters(10, noWindow);
    elevenAdapters.push_back(With(both));

    const EnumRow rows[] = {
        {"16-bit modes present: 640 by 480 in R5G6B5",
         {With(both)},
         false,
         S_OK,
         D3DDEVTYPE_HAL,
         {640, 480, D3DFMT_R5G6B5, HW, D3DFMT_D16},
         18,
         0},
        {"the highest 16-bit code wins",
         {x1r5g5b5},
         false,
         S_OK,
         D3DDEVTYPE_HAL,
         {640, 480, D3DFMT_X1R5G5B5, HW, D3DFMT_D16},
         3,
         0},
        {"only 32-bit modes: the last 640 by 480",
         {only32},
         false,
         S_OK,
         D3DDEVTYPE_HAL,
         {640, 480, D3DFMT_A8R8G8B8, HW, D3DFMT_D16},
         3,
         0},
        {"no 640 by 480: mode 0 (R5G6B5 sorts first)",
         {no640},
         false,
         S_OK,
         D3DDEVTYPE_HAL,
         {800, 600, D3DFMT_R5G6B5, HW, D3DFMT_D16},
         2,
         0},
        {"small modes dropped, refresh rates merged",
         {small},
         false,
         S_OK,
         D3DDEVTYPE_HAL,
         {640, 400, D3DFMT_X8R8G8B8, HW, D3DFMT_D16},
         1,
         0},
        {"at most 100 distinct modes",
         {many},
         false,
         S_OK,
         D3DDEVTYPE_HAL,
         {640, 480, D3DFMT_X8R8G8B8, HW, D3DFMT_D16},
         100,
         0},
        {"at most 20 formats",
         {manyFormats},
         false,
         S_OK,
         D3DDEVTYPE_HAL,
         {640, 480, D3DFMT_X8R8G8B8, HW, D3DFMT_D16},
         20,
         0},
        {"no windowed cap", {noWindow}, false, APPERR_NOWINDOWABLEDEVICES, D3DDEVTYPE_HAL, {}, 0, 0},
        {"at most 10 adapters", elevenAdapters, false, APPERR_NOWINDOWABLEDEVICES, D3DDEVTYPE_HAL, {}, 0, 0},
        {"no usable format", {noModes}, false, APPERR_NOCOMPATIBLEDEVICES, D3DDEVTYPE_HAL, {}, 0, 0},
        {"no depth format", {halNoDepth}, false, APPERR_NOCOMPATIBLEDEVICES, D3DDEVTYPE_HAL, {}, 0, 0},
        {"depth candidates in order",
         {depthOrder},
         false,
         S_OK,
         D3DDEVTYPE_HAL,
         {640, 480, D3DFMT_R5G6B5, HW, D3DFMT_D24X8},
         18,
         0},
        {"16 depth bits rule out D15S1",
         {stencilOnly},
         false,
         S_OK,
         D3DDEVTYPE_HAL,
         {640, 480, D3DFMT_R5G6B5, HW, D3DFMT_D24X4S4},
         18,
         0},
        {"vertex shaders below 1.1: mixed processing",
         {oldShaders},
         false,
         S_OK,
         D3DDEVTYPE_HAL,
         {640, 480, D3DFMT_R5G6B5, MIXED, D3DFMT_D16},
         18,
         0},
        {"no hardware transform: software processing",
         {noTnl},
         false,
         S_OK,
         D3DDEVTYPE_HAL,
         {640, 480, D3DFMT_R5G6B5, D3DCREATE_SOFTWARE_VERTEXPROCESSING, D3DFMT_D16},
         18,
         0},
        {"second adapter when the first cannot window",
         {noWindow, With(both)},
         false,
         S_OK,
         D3DDEVTYPE_HAL,
         {640, 480, D3DFMT_R5G6B5, HW, D3DFMT_D16},
         18,
         0},
        {"reference device, no HAL",
         {noHal},
         true,
         S_OK,
         D3DDEVTYPE_REF,
         {640, 480, D3DFMT_R5G6B5, HW, D3DFMT_D16},
         18,
         APPERR_NOHARDWAREDEVICE},
        {"reference device, HAL without modes",
         {halNoDepth},
         true,
         S_OK,
         D3DDEVTYPE_REF,
         {640, 480, D3DFMT_R5G6B5, HW, D3DFMT_D16},
         18,
         APPERR_HALNOTCOMPATIBLE},
        {"reference device, HAL cannot window",
         {noWindow},
         true,
         S_OK,
         D3DDEVTYPE_REF,
         {640, 480, D3DFMT_R5G6B5, HW, D3DFMT_D16},
         18,
         APPERR_NOWINDOWEDHAL},
        {"reference device, HAL not in the desktop format",
         {halNotDesktop},
         true,
         S_OK,
         D3DDEVTYPE_REF,
         {640, 480, D3DFMT_R5G6B5, HW, D3DFMT_D16},
         9,
         APPERR_NODESKTOPHAL},
    };
    for (const EnumRow& row : rows) {
        SCOPED_TRACE(row.what);
        // The list of boxes outlives a row, so a warning from the row before would otherwise be
        // counted here.
        TakenBoxes().clear();
        auto app = std::make_unique<CGameApp>();
        app->m_D3D = MakeDirect3D(row.adapters, row.reference);
        ASSERT_EQ(app->EnumerateDevices(), row.result);
        if (row.result == S_OK) {
            // The adapter and device choice after enumeration alone is for a window, including the
            // rows that end on the reference device.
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
                // The comparison is strict, so two equal neighbours fail as well and the loop also
                // proves that duplicates were merged. For the 18-mode rows it puts the nine R5G6B5
                // modes (23) before the nine X8R8G8B8 ones (22).
                EXPECT_TRUE(
                    a.Format > b.Format ||
                    (a.Format == b.Format && (a.Width < b.Width || (a.Width == b.Width && a.Height < b.Height))));
            }
        }
        if (row.box != 0) {
            ASSERT_EQ(TakenBoxes().size(), 1u);
            EXPECT_EQ(TakenBoxes()[0].flags, MB_ICONWARNING);
            // rfind with start position 0 can match only at the beginning, so this checks that the
            // text starts with the reason; the sentence about switching to the reference
            // rasterizer follows somewhere after it.
            EXPECT_EQ(TakenBoxes()[0].text.rfind(CAppShell::ErrorText(row.box), 0), 0u);
            EXPECT_NE(TakenBoxes()[0].text.find("リファレンスラスタライザに切り替えます。"), std::string::npos);
        } else {
            EXPECT_TRUE(TakenBoxes().empty());
        }
        // The application here was never started, so EndApp is not used and the Direct3D reference
        // is given back by hand.
        SafeRelease(app->m_D3D);
    }
}

// Start-up picks the HAL, its creation fails once, and the shell must try again with the reference
// device instead of giving up.
TEST_F(AppShellEnumerationTest, AFailedHardwareDeviceFallsBackToTheReferenceDevice)
{
    auto app = std::make_unique<CGameApp>();
    app->m_VirtualWindow = true;
    auto* d3d = static_cast<WithReferenceDevice*>(
        MakeDirect3D({With(WindowSizeModes({D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}))}, true));
    app->m_D3D = d3d;
    d3d->AddRef(); // the test's own, read after start-up
    // Only the first creation fails. The second one, for the reference device, goes through and
    // leaves its flags in createdWith.
    NullGfxFailCall("CreateDevice", 1, D3DERR_OUTOFVIDEOMEMORY);
    ASSERT_EQ(app->CreateApp(), S_OK);
    EXPECT_EQ(app->CurrentDevice().DeviceType, D3DDEVTYPE_REF);
    // The movie renderer hands frames over from its own thread.
    EXPECT_EQ(d3d->createdWith, D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED);
    EXPECT_NE(app->m_Device, nullptr);
    // Unlike enumeration alone, a completed start-up ends in full screen.
    EXPECT_EQ(app->m_Windowed, 0);
    ASSERT_EQ(TakenBoxes().size(), 1u);
    EXPECT_EQ(TakenBoxes()[0].flags, MB_ICONWARNING);
    EXPECT_EQ(TakenBoxes()[0].text.rfind(CAppShell::ErrorText(D3DERR_OUTOFVIDEOMEMORY), 0), 0u);
    EXPECT_NE(TakenBoxes()[0].text.find("リファレンスラスタライザに切り替えます。"), std::string::npos);
    EndApp(*app);
    d3d->Release();
}

// One case of the window size table. Both strings are indexed like WINDOW_SIZES, so "000001111"
// means sizes 5 to 8.
struct SizeRow {
    const char* what;
    std::vector<D3DFORMAT> formats;
    int32_t desktopWidth;
    int32_t desktopHeight;
    const char* available; // one character per size index, '1' = set
    const char* fits;
};

// A size is available when the device has a 16-bit mode of that size, and fits when it is
// available and no larger than the desktop. The X8R8G8B8 row shows the dependence: nothing fits
// there, even on a 1920 by 1200 desktop.
TEST_F(AppShellEnumerationTest, WindowSizeTable)
{
    const SizeRow rows[] = {
        {"16-bit modes, large desktop", {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}, 1920, 1080, "111111111", "111111111"},
        {"16-bit modes, 1280 by 1000 desktop", {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}, 1280, 1000, "111111111", "011111111"},
        {"16-bit modes, 1280 by 1024 desktop", {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}, 1280, 1024, "111111111", "111111111"},
        {"16-bit modes, 1024 by 768 desktop", {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}, 1024, 768, "111111111", "000001111"},
        {"X1R5G5B5 counts too", {D3DFMT_X1R5G5B5, D3DFMT_X8R8G8B8}, 800, 600, "111111111", "000000011"},
        {"only X8R8G8B8 modes", {D3DFMT_X8R8G8B8}, 1920, 1200, "000000000", "000000000"},
    };
    for (const SizeRow& row : rows) {
        SCOPED_TRACE(row.what);
        auto app = std::make_unique<CGameApp>();
        app->m_D3D = MakeDirect3D({With(WindowSizeModes(row.formats))}, false);
        ASSERT_EQ(app->EnumerateDevices(), S_OK);
        // This is the desktop that sizes are measured against, not the one in the adapter
        // description, and it must be set before the table is built. Size 0 fits 1024 lines but
        // not 1000, hence the two neighbouring rows.
        HostSetVirtualDesktopSize(row.desktopWidth, row.desktopHeight);
        app->BuildWindowSizeTable();
        for (int i = 0; i < WINDOW_SIZE_COUNT; ++i) {
            SCOPED_TRACE(i);
            const WindowSizeEntry& e = app->m_WindowSizeTable[i];
            EXPECT_EQ(e.Available, row.available[i] == '1');
            EXPECT_EQ(e.Fits, row.fits[i] == '1');
            // ModeIndex is read only for available sizes. The format check makes sure it leads to
            // the 16-bit mode and not to the X8R8G8B8 mode of the same size.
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
        // With 1 as the second argument availability is enough. On the 800 by 600 desktop size 5
        // does not fit, yet it still becomes the current mode.
        if (row.available[5] == '1') {
            app->SelectWindowSize(5, 1);
            EXPECT_EQ(app->CurrentMode().Width, 1024u);
            EXPECT_EQ(app->CurrentMode().Height, 768u);
        }
        SafeRelease(app->m_D3D);
    }
}

} // namespace
