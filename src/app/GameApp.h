// The game: the application shell filled with the engine's service objects,
// the shared resources, the player profile, the play clock, the save image,
// the current scene and the flow state machine that decides which scene
// follows a finished one and writes the profile values the next scene needs.
#pragma once

#include <cstdint>

#include "engine/app/AppShell.h"
#include "engine/app/AppWindow.h"
#include "engine/app/DeviceCursor.h"
#include "engine/app/SharedResources.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/platform/PlayClock.h"
#include "engine/platform/PlayerProfile.h"
#include "engine/platform/SaveData.h"
#include "frontend/scenes/QuitOverlay.h"

class CScene;
class CSoundClip;
class CSoundDevice;

enum FlowState : int32_t {
    FLOW_LOGO_MOVIE = 0,
    FLOW_TITLE = 1,
    FLOW_DEMO_STAGE = 2,
    FLOW_MAIN_MENU = 3,
    FLOW_NAME_ENTRY = 4,
    FLOW_DISPLAY_SETTINGS = 5,
    FLOW_PICTURE_MENU = 6,
    FLOW_CONDITIONS = 7,
    FLOW_RANK_SELECT = 8,
    FLOW_SPOT_SELECT = 9,
    FLOW_STAGE = 10,
    FLOW_SAVE_THEN_MENU = 11,
    FLOW_SAVE_THEN_TITLE = 12,
    FLOW_LOAD = 13,
    FLOW_ENDING = 14,
    FLOW_CLOSING_PICTURE = 15,
};
constexpr int FLOW_STATE_COUNT = 16;

struct WindowSize {
    uint32_t Width;
    uint32_t Height;
};

// The window-size table: the nine sizes by index.
constexpr WindowSize WINDOW_SIZES[WINDOW_SIZE_COUNT] = {
    {1280, 1024}, {1280, 960}, {1280, 768}, {1280, 720}, {1152, 864}, {1024, 768}, {848, 480}, {800, 600}, {640, 480},
};

struct WindowSizeEntry {
    int32_t Available = 0;  // a full-screen mode offers the size
    uint32_t ModeIndex = 0; // that mode
    int32_t Fits = 0;       // the size fits on the desktop in a window
    uint32_t SizeIndex = 0; // the size's own index, when it fits
};

class CGameApp : public CAppShell, public CAppWindow {
public:
    CGameApp();
    ~CGameApp() override;

    HRESULT CheckDeviceCaps(const D3DCAPS8* caps, uint32_t behavior, D3DFORMAT format) override;
    HRESULT InitOnce() override;
    HRESULT CreateDeviceResources() override;
    HRESULT ResetDeviceResources() override;
    HRESULT UpdateFrame() override;
    HRESULT DrawFrame() override;
    HRESULT LoseDeviceResources() override;
    HRESULT DestroyDeviceResources() override;
    HRESULT ShutdownOnce() override;
    intptr_t WindowProc(HostWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    HRESULT CloseApp(HostWindow* window) override;
    HRESULT ToggleWindowed() override;

    // From the display settings: in full screen the current mode becomes the
    // size's mode; in a window the chosen window size becomes the size (its
    // fits entry, 0 when it does not fit).
    void SelectWindowSize(int32_t sizeIndex, int32_t fullScreen) override;
    int32_t Windowed() override { return m_Windowed; }
    int32_t SizeFits(int32_t size) override { return m_WindowSizeTable[size].Fits; }
    int32_t SizeAvailable(int32_t size) override { return m_WindowSizeTable[size].Available; }
    // Queued: the application runs them, a command with its device reset,
    // between frame steps.
    void PostCommand(uint32_t command) override;
    void PostClose() override;

    void BuildWindowSizeTable();
    HRESULT ApplyWindowSize();
    HRESULT AdvanceFlow();
    HRESULT CreateFlowScene();
    CScene* CreateStage();
    HRESULT OnQuitOverlayClosed();

    CDeviceCursor m_DeviceCursor;
    CSoundDevice* m_SoundDevice = nullptr;
    // "data\sound\dammy.wav": loaded once and stopped, never played.
    CSoundClip* m_DummyClip = nullptr;
    CKeyMouseInput m_Input;
    CSharedResources m_Shared;
    CPlayerProfile m_Profile;
    CScene* m_Scene = nullptr;
    CPlayClock m_PlayClock;
    CSaveData m_SaveData{&m_PlayClock};
    CQuitOverlay* m_QuitOverlay = nullptr;
    FlowState m_FlowState = FLOW_LOGO_MOVIE;
    // The state the flow starts in once the device exists: the logo movie,
    // or another state a test or the driver chooses with a prepared profile.
    FlowState m_StartFlowState = FLOW_LOGO_MOVIE;
    int32_t m_FirstRestore = 1;
    int32_t m_OverlayOpen = 0;

    WindowSizeEntry m_WindowSizeTable[WINDOW_SIZE_COUNT];
    uint32_t m_WindowSizeIndex = WINDOW_SIZE_DEFAULT;

    // The title's idle answer alternates between the demo outing and the logo.
    int32_t m_IdleGoesToDemo = 1;
    // The special-bass flag as the current outing found it.
    uint32_t m_SpecialBassAtStageStart = 0;

private:
    void DeleteScene();
    void DeleteQuitOverlay();
};

extern CGameApp g_GameApp;
