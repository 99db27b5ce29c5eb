/*
 * Runs the application from start-up to exit: it lists the display adapters, devices and modes,
 * creates the window and a Direct3D 8 device, then alternates between window messages and timed
 * frame steps. StartUp leads through EnumerateDevices, InitOnce and InitDevice; after that RunLoop
 * calls RunPass until WM_QUIT arrives. m_Active and m_Ready together gate the frame steps, and the
 * code that changes or resets the device clears m_Ready first in most paths and sets it again on
 * success. A derived class supplies the resource hooks, which go in pairs: create then reset when
 * a device is gained, lose then destroy when it is given up. Fatal errors are only recorded where
 * they happen and are shown once control is back in CreateApp or RunPass.
 */
#include "engine/app/AppShell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/app/AppTimer.h"
#include "host/os/HostFiles.h"
#include "host/os/HostMessageBox.h"

// The shell that StaticWindowProc forwards to. The constructor sets it and the destructor clears
// it, so it is null when no shell is registered.
CAppShell* g_AppShell = nullptr;

namespace {

constexpr uint32_t MIN_MODE_WIDTH = 640;
constexpr uint32_t MIN_MODE_HEIGHT = 400;

int32_t RectWidth(const RECT& r) { return r.right - r.left; }
int32_t RectHeight(const RECT& r) { return r.bottom - r.top; }

// Matches the three 16-bit formats by name, so a 640 by 480 mode in a 32-bit format is not taken
// here and is left to StartMode's second choice.
bool Is640x480SixteenBit(const AppModeInfo& m)
{
    return m.Width == 640 && m.Height == 480 &&
           (m.Format == D3DFMT_R5G6B5 || m.Format == D3DFMT_X1R5G5B5 || m.Format == D3DFMT_A1R5G5B5);
}

// The start mode: the first 640 by 480 mode in a 16-bit format (by the sort
// the highest of their codes), else the last 640 by 480 mode, else mode 0.
uint32_t StartMode(const AppDeviceInfo& device)
{
    // An empty mode list also gives 0, which is not a usable index then. BuildDeviceRecord returns
    // false for such a device, so it is not counted.
    uint32_t start = 0;
    for (uint32_t m = 0; m < device.NumModes; ++m) {
        const AppModeInfo& mode = device.Modes[m];
        if (Is640x480SixteenBit(mode)) {
            return m;
        }
        if (mode.Width == 640 && mode.Height == 480) {
            // Overwritten by each later match, so the last 640 by 480 mode wins. With such modes
            // at 3 and 9, neither of them 16-bit, the result is 9.
            start = m;
        }
    }
    return start;
}

// Depth-stencil candidates with the depth and stencil bits they offer.
struct DepthCandidate {
    D3DFORMAT format;
    uint32_t depthBits;
    uint32_t stencilBits;
};
// The order is the order of preference, because PickDepthFormat takes the first entry that is
// large enough and that the device accepts. D3DFMT_D16 therefore wins over the deeper formats when
// 16 depth bits and no stencil are enough.
constexpr DepthCandidate DEPTH_CANDIDATES[] = {
    {D3DFMT_D16, 16, 0},   {D3DFMT_D15S1, 15, 1},   {D3DFMT_D24X8, 24, 0},
    {D3DFMT_D24S8, 24, 8}, {D3DFMT_D24X4S4, 24, 4}, {D3DFMT_D32, 32, 0},
};

} // namespace

// RunPass sends its messages through here and so reaches the virtual WindowProc of the registered
// shell, including a derived class's override. Without a shell the message is answered with 0.
intptr_t StaticWindowProc(HostWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return g_AppShell ? g_AppShell->WindowProc(window, message, wParam, lParam) : 0;
}

// The shell constructed last receives the messages.
CAppShell::CAppShell() { g_AppShell = this; }

CAppShell::~CAppShell()
{
    // Clears the pointer only if it is still this shell's, so destroying an older shell does not
    // cut off a newer one.
    if (g_AppShell == this) {
        g_AppShell = nullptr;
    }
}

const char* CAppShell::ErrorText(HRESULT code)
{
    // The cast is needed because HRESULT is signed while these codes have the top bit set. A code
    // without its own case, such as the E_FAIL StartUp reports when the window cannot be created,
    // gets the general text at the end.
    switch (static_cast<uint32_t>(code)) {
    case 0x82000001u:
        return "Direct3Dを初期化できません. "
               "最新バージョンの\nDirectXが正しくインストールされているか確認\nしてください。";
    case 0x82000003u:
        return "使用可能なDirect3Dデバイスが見つかりません。";
    case 0x82000004u:
        return "このプログラムは現在のデスクトップ表示\nモードでは動作できません。\nデスクトップを16ビット、または32ビ"
               "ットモード\nに変更してから起動してください。";
    case 0x82000005u:
        return "ハードウェアデバイスが見つかりません\n";
    case 0x82000006u:
        return "このプログラムには、このマシンのDirect3D\nハードウェアアクセラレータのサポートして\nいない機能が必要で"
               "す。";
    case 0x82000007u:
        return "このDirect3Dハードウェアアクセラレータは\nウィンドウ内にレンダリングすることができません。";
    case 0x82000008u:
        return "このDirect3Dハードウェアアクセラレータは\n現在のデスクトップ表示モードではウィンドウ内に\nレンダリング"
               "することができません。";
    case 0x82000009u:
        return "このプログラムは現在のデスクトップ表示モードでは\nサポートされていない機能を使用しています。";
    case 0x8200000Au:
        return "D3Dオブジェクトの参照カウントが\n０でありません(クリーンアップ処理が)\n正しくないとおもわれます)。";
    case 0x8200000Cu:
        return "Direct3Dデバイスがリセットできません。";
    case 0x8876017Cu:
        return "ビデオメモリが足りません。";
    case 0x8007000Eu:
        return "メモリが足りません。";
    default:
        return "一般的なエラーです。";
    }
}

// Returns the code it was given, so a caller can report and return in one statement. Warnings and
// the notice about the reference device appear at once and block until closed; a fatal error is
// only stored for ShowPendingFatalBox.
HRESULT CAppShell::ShowErrorBox(HRESULT code, int kind)
{
    std::string text = ErrorText(code);
    if (kind == APP_BOX_FATAL) {
        // Shown from the loop, once: the caller may be deep inside a scene.
        if (!m_FatalPending && !m_FatalShown) {
            // A further fatal error is ignored while one is pending or after one was shown, so the
            // box names the first failure and not one that followed from it.
            m_FatalPending = true;
            m_FatalText = text + "\n\nこのプログラムは終了します。";
            // The box says what the platform's box says; what a player or a
            // packager can mend goes to the error output.
            const std::string file = HostLastFileProblem();
            std::fprintf(stderr, "%s: stopped by error 0x%08X%s%s\n", m_Caption, static_cast<uint32_t>(code),
                         file.empty() ? "" : "; the last file it could not use: ", file.c_str());
        }
        return code;
    }
    if (kind == APP_BOX_SWITCHEDTOREF) {
        text +=
            "\n\n完全なDirect3D機能をサポートする \nリファレンスラスタライザに切り替えます。\n処理速度は低下します。";
    }
    HostMessageBox(m_Caption, text.c_str(), MB_ICONWARNING);
    return code;
}

void CAppShell::ShowPendingFatalBox()
{
    if (!m_FatalPending) {
        return;
    }
    // Both flags change before the box opens, so an error reported while it is open cannot queue a
    // second one.
    m_FatalPending = false;
    m_FatalShown = true;
    HostMessageBox(m_Caption, m_FatalText.c_str(), MB_ICONERROR);
    // If start-up failed before the window existed there is nothing to close. Otherwise QuitAtOnce
    // runs here, outside the code that reported the error.
    if (m_MainWindow) {
        QuitAtOnce();
    }
}

// Start-up happens before RunLoop, so a fatal error stored by StartUp has to be shown here; no
// RunPass would do it.
HRESULT CAppShell::CreateApp()
{
    HRESULT hr = StartUp();
    ShowPendingFatalBox();
    return hr;
}

// Each step needs the one before it: devices are listed from m_D3D, InitOnce can rely on the
// window, and InitDevice needs both a chosen device and the window. InitOnce runs before any
// device exists, so overrides must leave device work to CreateDeviceResources. A failure after
// m_D3D was obtained releases it, also when it was handed in.
HRESULT CAppShell::StartUp()
{
    // A test may hand in a Direct3D object of its own.
    if (!m_D3D) {
        m_D3D = Direct3DCreate8(D3D_SDK_VERSION);
    }
    if (!m_D3D) {
        return ShowErrorBox(APPERR_NODIRECT3D, APP_BOX_FATAL);
    }
    HRESULT hr = EnumerateDevices();
    if (FAILED(hr)) {
        SafeRelease(m_D3D);
        return ShowErrorBox(hr, APP_BOX_FATAL);
    }

    if (!m_MainWindow) {
        RECT rect{0, 0, static_cast<int32_t>(m_CreationWidth), static_cast<int32_t>(m_CreationHeight)};
        // Grows the rectangle from the wanted client area to the full window with its frame, so
        // the drawable area keeps the creation size. The centring below then uses the outer size.
        HostAdjustWindowRect(&rect, APP_WINDOWED_STYLE);
        int32_t width = RectWidth(rect);
        int32_t height = RectHeight(rect);
        RECT desktop;
        HostGetDesktopRect(&desktop);
        int32_t left = (desktop.right - width) / 2;
        int32_t top = (desktop.bottom - height) / 2;
        RECT place{left, top, left + width, top + height};
        m_MainWindow = HostCreateWindow(APP_WINDOW_CLASS, m_Caption, APP_WINDOWED_STYLE, place, m_VirtualWindow);
        if (!m_MainWindow) {
            SafeRelease(m_D3D);
            return ShowErrorBox(E_FAIL, APP_BOX_FATAL);
        }
        // Posted, not called, so WM_CREATE is handled by the first passes of RunLoop, after
        // start-up has finished.
        HostPostMessage(m_MainWindow, WM_CREATE, 0, 0);
    }
    if (!m_FocusWindow) {
        m_FocusWindow = m_MainWindow;
    }
    // Kept as the windowed style. ApplyWindowStyle replaces the style in full screen and needs
    // this copy to restore the frame.
    m_WindowStyle = HostGetWindowStyle(m_MainWindow);
    ReadWindowRects();

    AppTimer(APPTIMER_START);

    hr = InitOnce();
    if (FAILED(hr)) {
        SafeRelease(m_D3D);
        return ShowErrorBox(hr, APP_BOX_FATAL);
    }
    hr = InitDevice();
    if (FAILED(hr)) {
        SafeRelease(m_D3D);
        return ShowErrorBox(hr, APP_BOX_FATAL);
    }
    m_Ready = 1;
    return 0;
}

void CAppShell::ReadWindowRects()
{
    HostGetWindowRect(m_MainWindow, &m_WindowRect);
    HostGetClientRect(m_MainWindow, &m_ClientRect);
}

// ---- enumeration ------------------------------------------------------------

bool CAppShell::FindVertexProcessing(const D3DCAPS8& caps, D3DFORMAT format, uint32_t* behavior)
{
    // Four entries are the most that can be added: pure, hardware, mixed and software. They are
    // tried from fastest to slowest, and the virtual CheckDeviceCaps decides, so a derived class
    // can refuse a kind of processing. A device without hardware transform and lighting is asked
    // about software only.
    uint32_t tries[4];
    int count = 0;
    if (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) {
        if (caps.DevCaps & D3DDEVCAPS_PUREDEVICE) {
            tries[count++] = D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING;
        }
        tries[count++] = D3DCREATE_HARDWARE_VERTEXPROCESSING;
        tries[count++] = D3DCREATE_MIXED_VERTEXPROCESSING;
    }
    tries[count++] = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    for (int i = 0; i < count; ++i) {
        if (SUCCEEDED(CheckDeviceCaps(&caps, tries[i], format))) {
            *behavior = tries[i];
            return true;
        }
    }
    return false;
}

HRESULT CAppShell::PickDepthFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT format, D3DFORMAT* depthFormat)
{
    for (const DepthCandidate& c : DEPTH_CANDIDATES) {
        // Skips formats below the required minimum. With 16 depth bits and 4 stencil bits
        // required, D16, D15S1, D24X8 and D32 drop out, leaving D24S8 and then D24X4S4.
        if (m_MinDepthBits > c.depthBits || m_MinStencilBits > c.stencilBits) {
            continue;
        }
        // Two questions: whether the format exists as a depth surface on this device, and whether
        // it works with a render target of this colour format. The format is passed twice because
        // display and back buffer share it.
        if (SUCCEEDED(
                m_D3D->CheckDeviceFormat(adapter, type, format, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, c.format)) &&
            SUCCEEDED(m_D3D->CheckDepthStencilMatch(adapter, type, format, format, c.format))) {
            *depthFormat = c.format;
            return 0;
        }
    }
    return E_FAIL;
}

// An adapter's display modes as the enumeration collects them: the distinct
// modes of at least 640 by 400 (refresh rate 0), at most 100, sorted by
// format code descending, then width, then height; and their formats, the
// desktop format first, at most 20.
struct CAppShell::CollectedModes {
    D3DDISPLAYMODE modes[APP_MAX_COLLECTED_MODES];
    uint32_t numModes = 0;
    D3DFORMAT formats[APP_MAX_FORMATS];
    uint32_t numFormats = 0;
};

void CAppShell::CollectModes(uint32_t adapter, D3DFORMAT desktopFormat, CollectedModes* out)
{
    // Index 0 must hold the desktop format, even if no listed mode uses it: BuildDeviceRecord
    // reads accepted[0] to decide whether the device can draw in a window.
    out->formats[out->numFormats++] = desktopFormat;
    uint32_t modeCount = m_D3D->GetAdapterModeCount(adapter);
    for (uint32_t m = 0; m < modeCount; ++m) {
        D3DDISPLAYMODE mode;
        if (FAILED(m_D3D->EnumAdapterModes(adapter, m, &mode))) {
            continue;
        }
        if (mode.Width < MIN_MODE_WIDTH || mode.Height < MIN_MODE_HEIGHT) {
            continue;
        }
        D3DDISPLAYMODE* modesEnd = out->modes + out->numModes;
        // The refresh rate is left out of the comparison, so 640 by 480 at 60 and at 75 Hz in one
        // format count as a single mode.
        bool known = std::any_of(out->modes, modesEnd, [&](const D3DDISPLAYMODE& k) {
            return k.Width == mode.Width && k.Height == mode.Height && k.Format == mode.Format;
        });
        if (known || out->numModes == APP_MAX_COLLECTED_MODES) {
            continue;
        }
        // A refresh rate of 0 asks Direct3D for its default rate, which suits an entry that stands
        // for several rates.
        mode.RefreshRate = 0;
        out->modes[out->numModes++] = mode;
        D3DFORMAT* formatsEnd = out->formats + out->numFormats;
        if (std::find(out->formats, formatsEnd, mode.Format) == formatsEnd && out->numFormats < APP_MAX_FORMATS) {
            out->formats[out->numFormats++] = mode.Format;
        }
    }
    std::sort(out->modes, out->modes + out->numModes, [](const D3DDISPLAYMODE& x, const D3DDISPLAYMODE& y) {
        if (x.Format != y.Format) {
            return x.Format > y.Format;
        }
        if (x.Width != y.Width) {
            return x.Width < y.Width;
        }
        return x.Height < y.Height;
    });
}

// What the enumeration notes of the adapters' HAL devices, for the box that
// says why a reference device was chosen.
struct CAppShell::HalNotes {
    // These start false and are only ever raised, so a flag is true as soon as one HAL device on
    // any adapter meets it.
    bool exists = false;
    bool hasModes = false;
    bool canWindow = false;
    bool desktopFormat = false;
};

// Fills the record and returns whether it has a usable mode. The formats are tested first, once
// each, and the results are then copied to the modes that use them.
bool CAppShell::BuildDeviceRecord(uint32_t adapter, D3DDEVTYPE type, const CollectedModes& collected,
                                  AppDeviceInfo* device, HalNotes* hal)
{
    *device = AppDeviceInfo{};
    device->DeviceType = type;
    if (FAILED(m_D3D->GetDeviceCaps(adapter, type, &device->Caps))) {
        return false;
    }
    bool accepted[APP_MAX_FORMATS] = {};
    uint32_t behavior[APP_MAX_FORMATS] = {};
    D3DFORMAT depth[APP_MAX_FORMATS] = {};
    for (uint32_t f = 0; f < collected.numFormats; ++f) {
        D3DFORMAT format = collected.formats[f];
        // The tests stop at the first failure. The depth test is skipped when no depth buffer is
        // used, and depth[f] then keeps its zero value.
        accepted[f] = SUCCEEDED(m_D3D->CheckDeviceType(adapter, type, format, format, 0)) &&
                      FindVertexProcessing(device->Caps, format, &behavior[f]) &&
                      (!m_UseDepthBuffer || SUCCEEDED(PickDepthFormat(adapter, type, format, &depth[f])));
    }
    bool canWindow = (device->Caps.Caps2 & D3DCAPS2_CANRENDERWINDOWED) != 0;

    for (uint32_t m = 0; m < collected.numModes && device->NumModes < APP_MAX_MODES; ++m) {
        const D3DDISPLAYMODE& mode = collected.modes[m];
        uint32_t f = static_cast<uint32_t>(
            std::find(collected.formats, collected.formats + collected.numFormats, mode.Format) - collected.formats);
        // The search returns numFormats when a mode's format found no room in the full format
        // list. Such a mode is dropped here, before accepted is read past its valid entries.
        if (f < collected.numFormats && accepted[f]) {
            device->Modes[device->NumModes++] =
                AppModeInfo{mode.Width, mode.Height, mode.Format, behavior[f], depth[f]};
        }
    }
    // Chosen from the filtered list, because CurrentMode indexes device->Modes and not the
    // collected modes.
    device->CurrentMode = StartMode(*device);
    if (accepted[0] && canWindow) {
        device->CanDoWindowed = 1;
        device->Windowed = 1;
    }
    if (type == D3DDEVTYPE_HAL) {
        hal->exists = true;
        hal->canWindow = hal->canWindow || canWindow;
        hal->desktopFormat = hal->desktopFormat || accepted[0];
        hal->hasModes = hal->hasModes || device->NumModes > 0;
    }
    return device->NumModes > 0;
}

HRESULT CAppShell::EnumerateDevices()
{
    const D3DDEVTYPE deviceTypes[] = {D3DDEVTYPE_HAL, D3DDEVTYPE_REF};
    HalNotes hal;

    m_NumAdapters = 0;
    uint32_t adapterCount = m_D3D->GetAdapterCount();
    for (uint32_t a = 0; a < adapterCount && m_NumAdapters < APP_MAX_ADAPTERS; ++a) {
        // The slot is counted only if a device was found. An adapter without one leaves
        // m_NumAdapters unchanged, and the next adapter overwrites its entry.
        AppAdapterInfo& adapter = m_Adapters[m_NumAdapters];
        adapter = AppAdapterInfo{};
        m_D3D->GetAdapterIdentifier(a, 0, &adapter.Id);
        m_D3D->GetAdapterDisplayMode(a, &adapter.DesktopMode);

        CollectedModes collected;
        CollectModes(a, adapter.DesktopMode.Format, &collected);
        for (D3DDEVTYPE type : deviceTypes) {
            // The record is built in the next free slot and kept only on success, so a rejected
            // HAL record is overwritten by the reference device.
            if (BuildDeviceRecord(a, type, collected, &adapter.Devices[adapter.NumDevices], &hal)) {
                ++adapter.NumDevices;
            }
        }
        if (adapter.NumDevices > 0) {
            ++m_NumAdapters;
        }
    }

    if (m_NumAdapters == 0) {
        return APPERR_NOCOMPATIBLEDEVICES;
    }
    // Takes the first device that can draw in a window. HAL stands before REF in each adapter, so
    // a reference device is picked only if no HAL device of that adapter or an earlier one
    // qualifies. If none can, start-up fails.
    for (uint32_t a = 0; a < m_NumAdapters; ++a) {
        for (uint32_t d = 0; d < m_Adapters[a].NumDevices; ++d) {
            if (!m_Adapters[a].Devices[d].Windowed) {
                continue;
            }
            m_CurrentAdapter = a;
            m_Adapters[a].CurrentDevice = d;
            m_Windowed = 1;
            if (m_Adapters[a].Devices[d].DeviceType == D3DDEVTYPE_REF) {
                // Reports the first condition that no HAL device met. If HAL devices exist and
                // have modes but none can render in a window, the reason is APPERR_NOWINDOWEDHAL;
                // the last code is left for when every note is true.
                HRESULT why = !hal.exists          ? APPERR_NOHARDWAREDEVICE
                              : !hal.hasModes      ? APPERR_HALNOTCOMPATIBLE
                              : !hal.canWindow     ? APPERR_NOWINDOWEDHAL
                              : !hal.desktopFormat ? APPERR_NODESKTOPHAL
                                                   : APPERR_NOHALTHISMODE;
                ShowErrorBox(why, APP_BOX_SWITCHEDTOREF);
            }
            return 0;
        }
    }
    return APPERR_NOWINDOWABLEDEVICES;
}

// ---- device ---------------------------------------------------------------

HRESULT CAppShell::ApplyWindowStyle()
{
    HostSetWindowStyle(m_MainWindow, m_Windowed ? m_WindowStyle : APP_FULLSCREEN_STYLE);
    return 0;
}

void CAppShell::ReadBackBufferDesc()
{
    IDirect3DSurface8* backBuffer = nullptr;
    if (SUCCEEDED(m_Device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) {
        backBuffer->GetDesc(&m_BackBufferDesc);
        backBuffer->Release();
    }
}

void CAppShell::ClipCursorToWindow()
{
    if (m_ClipCursorWhenFullscreen) {
        HostClipCursor(m_MainWindow, !m_Windowed);
    }
}

HRESULT CAppShell::InitDevice()
{
    // Runs at most twice: once for the chosen device and, if creating a HAL device fails, once
    // more for the reference device of the same adapter. The references are fetched again on each
    // pass because CurrentDevice may have changed.
    for (;;) {
        AppAdapterInfo& adapter = CurrentAdapter();
        AppDeviceInfo& device = CurrentDevice();
        AppModeInfo& mode = CurrentMode();

        // The device is created in full screen, whatever the enumeration noted, with its size and
        // format taken from the current mode.
        device.Windowed = 0;
        m_Windowed = 0;
        ApplyWindowStyle();

        m_PresentParams = D3DPRESENT_PARAMETERS{};
        m_PresentParams.BackBufferWidth = mode.Width;
        m_PresentParams.BackBufferHeight = mode.Height;
        m_PresentParams.BackBufferFormat = mode.Format;
        m_PresentParams.BackBufferCount = 1;
        m_PresentParams.MultiSampleType = D3DMULTISAMPLE_NONE;
        m_PresentParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
        m_PresentParams.hDeviceWindow = m_MainWindow;
        m_PresentParams.Windowed = 0;
        m_PresentParams.EnableAutoDepthStencil = m_UseDepthBuffer;
        m_PresentParams.AutoDepthStencilFormat = mode.DepthStencilFormat;

        if (device.Caps.PrimitiveMiscCaps & D3DPMISCCAPS_NULLREFERENCE) {
            ShowErrorBox(APPERR_NULLREFDEVICE, APP_BOX_WARNING);
        }

        HRESULT hr = m_D3D->CreateDevice(m_CurrentAdapter, device.DeviceType, m_FocusWindow,
                                         mode.Behavior | D3DCREATE_MULTITHREADED, &m_PresentParams, &m_Device);
        if (SUCCEEDED(hr)) {
            m_Device->GetDeviceCaps(&m_Caps);
            m_BehaviorFlags = mode.Behavior;
            ReadBackBufferDesc();
            ClipCursorToWindow();
            // Both hooks must succeed before m_Active lets frames run. If either fails, the lose
            // and destroy hooks still run, so overrides have to cope with resources that were only
            // partly made.
            hr = CreateDeviceResources();
            if (SUCCEEDED(hr)) {
                hr = ResetDeviceResources();
            }
            if (SUCCEEDED(hr)) {
                m_Active = 1;
                return 0;
            }
            // The device itself works: what failed is the game's, and a
            // reference device would fail the same way.
            LoseDeviceResources();
            DestroyDeviceResources();
            SafeRelease(m_Device);
            return hr;
        }

        if (device.DeviceType != D3DDEVTYPE_HAL) {
            return hr;
        }
        // NumDevices serves as the mark for not found, as it is one past the last valid index.
        uint32_t ref = adapter.NumDevices;
        for (uint32_t d = 0; d < adapter.NumDevices; ++d) {
            if (adapter.Devices[d].DeviceType == D3DDEVTYPE_REF) {
                ref = d;
            }
        }
        if (ref == adapter.NumDevices) {
            return hr;
        }
        adapter.CurrentDevice = ref;
        m_Windowed = adapter.Devices[ref].Windowed;
        HostSetWindowRect(m_MainWindow, m_WindowRect);
        ApplyWindowStyle();
        ShowErrorBox(hr, APP_BOX_SWITCHEDTOREF);
    }
}

// Applies m_PresentParams, so callers fill it in beforehand. Direct3D 8 refuses a reset while
// default-pool resources exist, which is why the lose hook comes first. The back buffer is
// described anew before the reset hook, because its size or format may have changed.
HRESULT CAppShell::ResetDevice()
{
    LoseDeviceResources();
    HRESULT hr = m_Device->Reset(&m_PresentParams);
    if (FAILED(hr)) {
        return hr;
    }
    ReadBackBufferDesc();
    ClipCursorToWindow();
    hr = ResetDeviceResources();
    if (FAILED(hr)) {
        return hr;
    }
    return 0;
}

HRESULT CAppShell::UseDefaultFullscreenMode()
{
    m_Ready = 0;
    if (m_Windowed) {
        return 0;
    }
    // The mode is copied into m_PresentParams because ResetDevice looks only there and not at
    // CurrentMode.
    AppModeInfo& mode = CurrentMode();
    m_PresentParams.BackBufferWidth = mode.Width;
    m_PresentParams.BackBufferHeight = mode.Height;
    m_PresentParams.BackBufferFormat = mode.Format;
    m_PresentParams.AutoDepthStencilFormat = mode.DepthStencilFormat;
    m_PresentParams.Windowed = 0;
    m_PresentParams.hDeviceWindow = m_MainWindow;
    HRESULT hr = ResetDevice();
    if (FAILED(hr)) {
        return ShowErrorBox(hr, APP_BOX_FATAL);
    }
    m_Ready = 1;
    return 0;
}

HRESULT CAppShell::FallBackToWindowed()
{
    // If the current device cannot draw in a window, the first one in the table that can becomes
    // current, possibly on another adapter. A different device cannot be reached by a reset, so
    // the old one is released and InitDevice runs again.
    if (!CurrentDevice().CanDoWindowed) {
        bool found = false;
        for (uint32_t a = 0; a < m_NumAdapters && !found; ++a) {
            for (uint32_t d = 0; d < m_Adapters[a].NumDevices && !found; ++d) {
                if (m_Adapters[a].Devices[d].CanDoWindowed) {
                    m_CurrentAdapter = a;
                    m_Adapters[a].CurrentDevice = d;
                    found = true;
                }
            }
        }
        if (!found) {
            return E_FAIL;
        }
    }
    CurrentDevice().Windowed = 1;
    m_Windowed = 1;
    m_Ready = 0;
    LoseDeviceResources();
    DestroyDeviceResources();
    // The count must reach zero once the hooks have let go of everything. A remainder means some
    // object still holds the device, and this is treated as fatal.
    if (m_Device && m_Device->Release() != 0) {
        m_Device = nullptr;
        return ShowErrorBox(APPERR_NONZEROREFCOUNT, APP_BOX_FATAL);
    }
    m_Device = nullptr;
    HRESULT hr = InitDevice();
    if (FAILED(hr)) {
        return ShowErrorBox(hr, APP_BOX_FATAL);
    }
    m_Ready = 1;
    return 0;
}

// The size matters only on the way into a window; full screen uses the current mode. m_Ready stays
// 0 until the end, so no frame step runs on a half-changed device.
HRESULT CAppShell::SwitchWindowed(uint32_t width, uint32_t height)
{
    if (!m_Windowed && !CurrentDevice().CanDoWindowed) {
        return FallBackToWindowed();
    }
    m_Ready = 0;
    m_Windowed = !m_Windowed;
    CurrentDevice().Windowed = m_Windowed;
    ApplyWindowStyle();
    m_PresentParams.Windowed = m_Windowed;
    m_PresentParams.MultiSampleType = D3DMULTISAMPLE_NONE;
    m_PresentParams.AutoDepthStencilFormat = CurrentMode().DepthStencilFormat;
    m_PresentParams.hDeviceWindow = m_MainWindow;

    RECT windowRect{};
    if (m_Windowed) {
        const D3DDISPLAYMODE& desktop = CurrentAdapter().DesktopMode;
        int32_t halfW = static_cast<int32_t>(width / 2);
        int32_t halfH = static_cast<int32_t>(height / 2);
        int32_t cx = static_cast<int32_t>(desktop.Width / 2);
        int32_t cy = static_cast<int32_t>(desktop.Height / 2);
        // Centres the client area on the desktop. For 640 by 480 on 1024 by 768 the centre is
        // (512, 384), giving left 192, top 144, right 832 and bottom 624 before the frame is
        // added.
        windowRect = RECT{cx - halfW, cy - halfH, cx + halfW, cy + halfH};
        HostAdjustWindowRect(&windowRect, m_WindowStyle);
        windowRect.left = std::max(windowRect.left, 0);
        windowRect.top = std::max(windowRect.top, 0);
        windowRect.right = std::min(windowRect.right, static_cast<int32_t>(desktop.Width));
        RECT frame{0, 0, 0, 0};
        // Adjusting an empty rectangle yields the frame's own width and height. Subtracting them
        // gives the client size left after the limits above, so the back buffer matches what the
        // window can show.
        HostAdjustWindowRect(&frame, m_WindowStyle);
        m_PresentParams.BackBufferWidth = static_cast<uint32_t>(RectWidth(windowRect) - RectWidth(frame));
        m_PresentParams.BackBufferHeight = static_cast<uint32_t>(RectHeight(windowRect) - RectHeight(frame));
        // A windowed back buffer takes the desktop's format here, and Direct3D 8 accepts only the
        // default presentation interval, 0, in a window.
        m_PresentParams.BackBufferFormat = desktop.Format;
        m_PresentParams.FullScreen_PresentationInterval = 0;
    } else {
        m_PresentParams.BackBufferWidth = CurrentMode().Width;
        m_PresentParams.BackBufferHeight = CurrentMode().Height;
        m_PresentParams.BackBufferFormat = CurrentMode().Format;
    }

    HRESULT hr = ResetDevice();
    if (FAILED(hr)) {
        ShowErrorBox(hr, APP_BOX_FATAL);
        return E_FAIL;
    }
    if (m_Windowed) {
        HostShowWindow(m_MainWindow, false);
        HostSetWindowRect(m_MainWindow, windowRect);
        HostShowWindow(m_MainWindow, true);
        // The stored rectangles must follow the move, because WM_MOUSEMOVE adds the window's
        // position and WM_EXITSIZEMOVE compares against the old client size.
        ReadWindowRects();
    }
    m_Ready = 1;
    return 0;
}

HRESULT CAppShell::ToggleWindowed() { return SwitchWindowed(CurrentMode().Width, CurrentMode().Height); }

HRESULT CAppShell::ReleaseDevice()
{
    m_Active = 0;
    m_Ready = 0;
    if (m_Device) {
        LoseDeviceResources();
        DestroyDeviceResources();
        SafeRelease(m_Device);
        SafeRelease(m_D3D);
    }
    return ShutdownOnce();
}

void CAppShell::DestroyMainWindow()
{
    HostDestroyWindow(m_MainWindow);
    // The focus window may be a different one, as StartUp fills it in only when it is empty; it is
    // forgotten only if it is the window just destroyed.
    if (m_FocusWindow == m_MainWindow) {
        m_FocusWindow = nullptr;
    }
    m_MainWindow = nullptr;
}

// The device goes before the window it presents to. ReleaseDevice also clears m_Active, so the
// next pass of RunLoop waits for a message and receives the quit message posted here.
void CAppShell::QuitAtOnce()
{
    ReleaseDevice();
    DestroyMainWindow();
    HostPostQuitMessage(0);
}

HRESULT CAppShell::CloseApp(HostWindow* window)
{
    QuitAtOnce();
    return 0;
}

// ---- pause, frame step, loop ----------------------------------------------

void CAppShell::SetPaused(bool pause)
{
    // Pauses nest. After two pauses and one resume the count is 1, so frames stay off and the
    // timer stays stopped; the second resume brings it to 0 and restarts both.
    m_PauseCount += pause ? 1 : -1;
    m_Ready = m_PauseCount == 0;
    if (pause && m_PauseCount == 1) {
        AppTimer(APPTIMER_STOP);
    }
    if (m_PauseCount == 0) {
        AppTimer(APPTIMER_START);
    }
}

HRESULT CAppShell::StepFrame()
{
    HRESULT hr = m_Device->TestCooperativeLevel();
    if (FAILED(hr)) {
        if (hr == D3DERR_DEVICELOST) {
            // A lost device cannot be reset yet. Reporting success skips the frame, and the next
            // pass asks again.
            return 0;
        }
        if (hr == D3DERR_DEVICENOTRESET) {
            // The desktop format may have changed while the device was lost, and a windowed back
            // buffer has to follow it, so it is read again before the reset.
            if (m_Windowed) {
                D3DDISPLAYMODE desktop;
                m_D3D->GetAdapterDisplayMode(m_CurrentAdapter, &desktop);
                CurrentAdapter().DesktopMode = desktop;
                m_PresentParams.BackBufferFormat = desktop.Format;
            }
            return ResetDevice();
        }
        return hr;
    }

    AppTimer(APPTIMER_APPTIME);
    if (AppTimer(APPTIMER_ELAPSED) == 0.0) {
        return 0;
    }
    // If the timer now reads earlier than the last step, the reference moves back to it; otherwise
    // the absolute difference below would count as elapsed time.
    if (AppTimer(APPTIMER_ABSOLUTE) < m_LastStepTime) {
        m_LastStepTime = static_cast<float>(AppTimer(APPTIMER_ABSOLUTE));
    }
    long double d = std::fabs(static_cast<long double>(AppTimer(APPTIMER_ABSOLUTE)) - m_LastStepTime);
    if (d < APP_FRAME_STEP) {
        return 0;
    }
    long double last = m_LastStepTime;
    // Removes whole steps and keeps the remainder for later. After 2.5 steps the reference
    // advances by 2 and half a step carries over. Only one update and one draw follow, so missed
    // steps are dropped, not caught up.
    do {
        d -= APP_FRAME_STEP;
        last += APP_FRAME_STEP;
    } while (d >= APP_FRAME_STEP);
    m_LastStepTime = static_cast<float>(last);

    ++m_FrameSteps;
    hr = UpdateFrame();
    if (FAILED(hr)) {
        return hr;
    }
    hr = DrawFrame();
    if (FAILED(hr)) {
        return hr;
    }
    // The result is not needed here: a device lost at this point is noticed by
    // TestCooperativeLevel at the start of the next step.
    m_Device->Present(nullptr, nullptr, nullptr, nullptr);
    return 0;
}

// Handles one message or, if none is waiting, one frame step; messages therefore take precedence.
// Returns true only for WM_QUIT, whose wParam becomes the exit code.
bool CAppShell::RunPass(bool wait)
{
    HostMessage msg;
    bool got = true;
    if (wait) {
        HostGetMessage(&msg);
    } else {
        got = HostPeekMessage(&msg);
    }
    if (got) {
        if (msg.message == WM_QUIT) {
            m_ExitCode = static_cast<int>(msg.wParam);
            return true;
        }
        StaticWindowProc(msg.window, msg.message, msg.wParam, msg.lParam);
    } else if (m_Active && m_Ready) {
        HRESULT hr = StepFrame();
        if (FAILED(hr)) {
            ShowErrorBox(hr, APP_BOX_FATAL);
        } else if (m_QuitRequest && m_MainWindow) {
            // A quit request is acted on after the step has returned, so the device and scene are
            // not torn down beneath running frame code. It goes through WindowProc and so takes
            // the same path as the window's close button.
            WindowProc(m_MainWindow, WM_CLOSE, 0, 0);
        }
    }
    ShowPendingFatalBox();
    return false;
}

int CAppShell::RunLoop()
{
    // While inactive, for instance minimised, the pass blocks until a message comes instead of
    // spinning.
    while (!RunPass(!m_Active)) {}
    return m_ExitCode;
}

// ---- messages ---------------------------------------------------------------

intptr_t CAppShell::WindowProc(HostWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (window != m_MainWindow || !window) {
        // A message for a window that is gone.
        return 0;
    }
    switch (message) {
    case WM_CREATE:
        HostDisableTextInput();
        break;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED || wParam == SIZE_MAXHIDE) {
            m_Active = 0;
            if (!m_Windowed && m_ClipCursorWhenFullscreen) {
                HostClipCursor(m_MainWindow, false);
            }
        } else {
            m_Active = 1;
        }
        break;
    case WM_PAINT:
        // Redraws only while frame steps are held back, such as during a window drag; otherwise
        // StepFrame presents the picture itself.
        if (m_Device && !m_Ready && m_Windowed) {
            DrawFrame();
            m_Device->Present(nullptr, nullptr, nullptr, nullptr);
        }
        break;
    case WM_CLOSE:
        CloseApp(window);
        return 0;
    case WM_ACTIVATEAPP:
        m_HasFocus = wParam != 0;
        if (m_Windowed) {
            // In a window, losing focus stops the frames. Regaining it restarts them only if no
            // pause is still open.
            m_Ready = m_HasFocus && m_PauseCount == 0;
        }
        break;
    case WM_SETCURSOR:
        if (m_Active && m_Ready) {
            HostShowSystemCursor(false);
            if (m_Device) {
                m_Device->ShowCursor(m_DeviceCursorShown);
            }
            // A result of 1 tells the window system that the cursor has been dealt with.
            return 1;
        }
        break;
    case WM_MOUSEMOVE:
        if (m_Active && m_Ready && m_Device) {
            int32_t x = MouseLParamX(lParam);
            int32_t y = MouseLParamY(lParam);
            if (m_Windowed) {
                x += m_WindowRect.left;
                y += m_WindowRect.top;
            }
            m_Device->SetCursorPosition(x, y, 0);
        }
        break;
    case WM_ENTERSIZEMOVE:
        // Paired with WM_EXITSIZEMOVE. The pause holds the frames during the drag, and the size is
        // examined once at its end, so a long resize costs a single device reset.
        SetPaused(true);
        break;
    case WM_EXITSIZEMOVE:
        SetPaused(false);
        if (m_Active && m_Windowed) {
            RECT oldClient = m_ClientRect;
            ReadWindowRects();
            // A plain move changes only the position, for which rereading the rectangles is
            // enough. The device is reset only if the client area has a new width or height.
            if (RectWidth(oldClient) != RectWidth(m_ClientRect) || RectHeight(oldClient) != RectHeight(m_ClientRect)) {
                m_Ready = 0;
                m_PresentParams.BackBufferWidth = static_cast<uint32_t>(RectWidth(m_ClientRect));
                m_PresentParams.BackBufferHeight = static_cast<uint32_t>(RectHeight(m_ClientRect));
                if (FAILED(ResetDevice())) {
                    ShowErrorBox(APPERR_RESETFAILED, APP_BOX_FATAL);
                    return 0;
                }
                m_Ready = 1;
            }
        }
        break;
    case WM_COMMAND:
        // The command number is in the low 16 bits of wParam; the upper bits are ignored.
        switch (wParam & 0xFFFF) {
        case APP_COMMAND_TOGGLE_WINDOWED:
            RunResetCommand([this] { return ToggleWindowed(); });
            return 0;
        case APP_COMMAND_QUIT_AT_ONCE:
            // Posted so that the shutdown runs from a later pass, after the code that sent the
            // command has returned.
            HostPostMessage(m_MainWindow, WM_APP_QUIT_AT_ONCE, 0, 0);
            return 0;
        case APP_COMMAND_DEFAULT_FULLSCREEN:
            RunResetCommand([this] { return UseDefaultFullscreenMode(); });
            return 0;
        default:
            break;
        }
        break;
    case WM_APP_QUIT_AT_ONCE:
        QuitAtOnce();
        return 0;
    default:
        break;
    }
    return 0;
}
