// The base of the one application object: the window, the Direct3D object
// and device, the adapters, device types and display modes it may use, the
// presentation parameters, the message loop with its fixed-step frame, the
// pause counter and the error box. It knows nothing of scenes or of the game:
// everything game-specific happens in its virtual operations.
#pragma once

#include <cstdint>
#include <string>

#include "host/gfx/D3D8.h"
#include "host/os/HostMessages.h"

constexpr uint32_t APP_MAX_ADAPTERS = 10;
constexpr uint32_t APP_MAX_DEVICES = 5;
constexpr uint32_t APP_MAX_MODES = 150;
constexpr uint32_t APP_MAX_COLLECTED_MODES = 100;
constexpr uint32_t APP_MAX_FORMATS = 20;

// The window commands.
constexpr uintptr_t APP_COMMAND_TOGGLE_WINDOWED = 40003;
constexpr uintptr_t APP_COMMAND_QUIT_AT_ONCE = HOST_COMMAND_QUIT_AT_ONCE; // Alt+F4 sends it
constexpr uintptr_t APP_COMMAND_DEFAULT_FULLSCREEN = 40007;
constexpr uintptr_t APP_COMMAND_WINDOW_SIZE = 40008;
// Releases everything and ends the loop, without asking the scene.
constexpr uint32_t WM_APP_QUIT_AT_ONCE = WM_USER + 1;

// The shell's result codes.
constexpr HRESULT APPERR_NODIRECT3D = static_cast<HRESULT>(0x82000001u);
constexpr HRESULT APPERR_NOCOMPATIBLEDEVICES = static_cast<HRESULT>(0x82000003u);
constexpr HRESULT APPERR_NOWINDOWABLEDEVICES = static_cast<HRESULT>(0x82000004u);
constexpr HRESULT APPERR_NOHARDWAREDEVICE = static_cast<HRESULT>(0x82000005u);
constexpr HRESULT APPERR_HALNOTCOMPATIBLE = static_cast<HRESULT>(0x82000006u);
constexpr HRESULT APPERR_NOWINDOWEDHAL = static_cast<HRESULT>(0x82000007u);
constexpr HRESULT APPERR_NODESKTOPHAL = static_cast<HRESULT>(0x82000008u);
constexpr HRESULT APPERR_NOHALTHISMODE = static_cast<HRESULT>(0x82000009u);
constexpr HRESULT APPERR_NONZEROREFCOUNT = static_cast<HRESULT>(0x8200000Au);
constexpr HRESULT APPERR_RESETFAILED = static_cast<HRESULT>(0x8200000Cu);
constexpr HRESULT APPERR_NULLREFDEVICE = static_cast<HRESULT>(0x8200000Du);

// Error box kinds.
constexpr int APP_BOX_WARNING = 0;
constexpr int APP_BOX_FATAL = 1;
constexpr int APP_BOX_SWITCHEDTOREF = 2;

// The window styles of the two presentations.
constexpr uint32_t APP_WINDOWED_STYLE = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX; // 0x10CA0000
constexpr uint32_t APP_FULLSCREEN_STYLE = WS_POPUP | WS_VISIBLE | WS_SYSMENU;                  // 0x90080000

constexpr const char APP_WINDOW_CLASS[] = "D3D Window";

// The fixed frame step in seconds (the single-precision constant, not 1/60).
constexpr float APP_FRAME_STEP = 0.01667f;

struct AppModeInfo {
    uint32_t Width = 0;
    uint32_t Height = 0;
    D3DFORMAT Format = D3DFMT_UNKNOWN;
    uint32_t Behavior = 0;
    D3DFORMAT DepthStencilFormat = D3DFMT_UNKNOWN;
};

struct AppDeviceInfo {
    D3DDEVTYPE DeviceType = D3DDEVTYPE_HAL;
    D3DCAPS8 Caps;
    int32_t CanDoWindowed = 0;
    uint32_t NumModes = 0;
    AppModeInfo Modes[APP_MAX_MODES];
    uint32_t CurrentMode = 0;
    int32_t Windowed = 0;
};

struct AppAdapterInfo {
    D3DADAPTER_IDENTIFIER8 Id;
    D3DDISPLAYMODE DesktopMode;
    uint32_t NumDevices = 0;
    AppDeviceInfo Devices[APP_MAX_DEVICES];
    uint32_t CurrentDevice = 0;
};

class CAppShell {
public:
    CAppShell();
    virtual ~CAppShell();
    CAppShell(const CAppShell&) = delete;
    CAppShell& operator=(const CAppShell&) = delete;

    virtual HRESULT ApplyWindowStyle();
    virtual HRESULT CheckDeviceCaps(const D3DCAPS8* caps, uint32_t behavior, D3DFORMAT format) { return 0; }
    virtual HRESULT InitOnce() { return 0; }
    virtual HRESULT CreateDeviceResources() { return 0; }
    virtual HRESULT ResetDeviceResources() { return 0; }
    virtual HRESULT UpdateFrame() { return 0; }
    virtual HRESULT DrawFrame() { return 0; }
    virtual HRESULT LoseDeviceResources() { return 0; }
    virtual HRESULT DestroyDeviceResources() { return 0; }
    virtual HRESULT ShutdownOnce() { return 0; }
    // Start-up: the Direct3D object, enumeration, the window, the device.
    // A fatal error is shown before it returns.
    virtual HRESULT CreateApp();
    // Runs until WM_QUIT; returns its exit code.
    virtual int RunLoop();
    virtual intptr_t WindowProc(HostWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual void SetPaused(bool pause);
    virtual HRESULT CloseApp(HostWindow* window);
    virtual HRESULT ToggleWindowed();

    // Shows the box of a code (kind 0 warning, 1 fatal, 2 switched to the
    // reference device) and returns the code. A fatal box is shown once the
    // call stack has unwound to the loop, and then the application closes.
    HRESULT ShowErrorBox(HRESULT code, int kind);
    HRESULT StepFrame();
    HRESULT ReleaseDevice();
    HRESULT ResetDevice();
    HRESULT InitDevice();
    HRESULT EnumerateDevices();
    HRESULT PickDepthFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT format, D3DFORMAT* depthFormat);
    HRESULT UseDefaultFullscreenMode();
    HRESULT FallBackToWindowed();

    // One pass of the message loop: one message if one waits (or, with wait,
    // after waiting for it), otherwise a frame step when active and ready.
    // Returns true once WM_QUIT has been taken.
    bool RunPass(bool wait);
    // The text of a code as the error box shows it.
    static const char* ErrorText(HRESULT code);

    AppAdapterInfo& CurrentAdapter() { return m_Adapters[m_CurrentAdapter]; }
    AppDeviceInfo& CurrentDevice() { return CurrentAdapter().Devices[CurrentAdapter().CurrentDevice]; }
    AppModeInfo& CurrentMode() { return CurrentDevice().Modes[CurrentDevice().CurrentMode]; }

    AppAdapterInfo m_Adapters[APP_MAX_ADAPTERS];
    uint32_t m_NumAdapters = 0;
    uint32_t m_CurrentAdapter = 0;

    int32_t m_Windowed = 0;
    int32_t m_Active = 0;
    int32_t m_Ready = 0;
    int32_t m_HasFocus = 0;
    int32_t m_DeviceCursorShown = 0;
    int32_t m_QuitRequest = 0;

    D3DPRESENT_PARAMETERS m_PresentParams;
    HostWindow* m_MainWindow = nullptr;
    HostWindow* m_FocusWindow = nullptr;
    IDirect3D8* m_D3D = nullptr;
    IDirect3DDevice8* m_Device = nullptr;
    D3DCAPS8 m_Caps;
    D3DSURFACE_DESC m_BackBufferDesc;
    uint32_t m_BehaviorFlags = 0;

    uint32_t m_WindowStyle = 0;
    RECT m_WindowRect;
    RECT m_ClientRect;

    const char* m_Caption = "D3D8 Application";
    int32_t m_UseDepthBuffer = 0;
    uint32_t m_MinDepthBits = 16;
    uint32_t m_MinStencilBits = 0;
    uint32_t m_CreationWidth = 400;
    uint32_t m_CreationHeight = 300;
    int32_t m_ClipCursorWhenFullscreen = 1;

    float m_LastStepTime = 0.0f;
    int32_t m_PauseCount = 0;

    // The window is virtual (no display): the null backend, tests, the driver.
    bool m_VirtualWindow = false;
    // Frame steps run so far (the driver counts its script in them).
    uint64_t m_FrameSteps = 0;
    // The exit code of the WM_QUIT that ended the loop.
    int m_ExitCode = 0;

protected:
    // The window switch into a window of the given size or back to full screen.
    HRESULT SwitchWindowed(uint32_t width, uint32_t height);
    // A window command that resets the device: only when active and ready,
    // paused while it runs; a failure closes the application.
    template <typename Command>
    void RunResetCommand(Command command)
    {
        if (!m_Active || !m_Ready) {
            return;
        }
        SetPaused(true);
        if (FAILED(command())) {
            ShowErrorBox(APPERR_RESETFAILED, APP_BOX_FATAL);
            return;
        }
        SetPaused(false);
    }
    void ReadBackBufferDesc();
    void ClipCursorToWindow();
    void ReadWindowRects();
    void DestroyMainWindow();
    // What WM_APP_QUIT_AT_ONCE does.
    void QuitAtOnce();
    void ShowPendingFatalBox();

private:
    struct CollectedModes;
    struct HalNotes;
    HRESULT StartUp();
    void CollectModes(uint32_t adapter, D3DFORMAT desktopFormat, CollectedModes* out);
    bool FindVertexProcessing(const D3DCAPS8& caps, D3DFORMAT format, uint32_t* behavior);
    // Fills the record of one device type of an adapter; true when it has a mode.
    bool BuildDeviceRecord(uint32_t adapter, D3DDEVTYPE type, const CollectedModes& collected, AppDeviceInfo* device,
                           HalNotes* hal);

    bool m_FatalPending = false;
    bool m_FatalShown = false;
    std::string m_FatalText;
};

// The application object, reached by the window procedure.
extern CAppShell* g_AppShell;

// Forwards every message to the application object's WindowProc.
intptr_t StaticWindowProc(HostWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
