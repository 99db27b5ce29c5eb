/*
 * Drives the game as a chain of scenes: a flow state names the current scene, frames update and
 * draw it, and once it is done its result picks the next state, for which a new scene is built.
 * The device callbacks create, restore, invalidate and delete the shared resources, the scene and
 * the quit overlay together. CreateDeviceResources has to succeed before the first frame, because
 * it makes the first scene. While the quit overlay is open the scene is drawn but not updated. The
 * profile, play clock and save data outlive the scenes and carry the game's state between them.
 */
#include "app/GameApp.h"

#include "engine/app/Scene.h"
#include "engine/app/ScreenMetrics.h"
#include "engine/platform/GameRandom.h"
#include "engine/platform/SoundClip.h"
#include "engine/platform/SoundDevice.h"
#include "engine/platform/SoundTable.h"
#include "engine/platform/TournamentRanks.h"
#include "engine/render/DefaultDeviceStates.h"
#include "frontend/scenes/ClosingPictureScene.h"
#include "frontend/scenes/EndingScene.h"
#include "frontend/scenes/LogoMovieScene.h"
#include "frontend/scenes/MenuScenes.h"
#include "frontend/scenes/NameEntryScene.h"
#include "frontend/scenes/SaveSlotScene.h"
#include "frontend/scenes/TitleScene.h"
#include "host/dx/DxMath.h"
#include "host/os/HostClock.h"
#include "stage/play/spots/StagePoint.h"

// The constructor and destructor compare addresses to tell this object from applications made
// elsewhere.
CGameApp g_GameApp;

namespace {

// The scene of a flow state; the stage states are made by CGameApp::CreateStage.
CScene* NewFlowScene(FlowState state)
{
    switch (state) {
    case FLOW_LOGO_MOVIE:
        return new CLogoMovieScene;
    case FLOW_TITLE:
        return new CTitleScene;
    case FLOW_MAIN_MENU:
        return new CMainMenuScene;
    case FLOW_NAME_ENTRY:
        return new CNameEntryScene;
    case FLOW_DISPLAY_SETTINGS:
        return new CDisplaySettingsScene;
    case FLOW_PICTURE_MENU:
        return new CPictureMenuScene;
    case FLOW_CONDITIONS:
        return new CConditionsScene;
    case FLOW_RANK_SELECT:
        return new CRankSelectScene;
    case FLOW_SPOT_SELECT:
        return new CSpotSelectScene;
    // Both save states share one scene; they differ in where AdvanceFlow goes afterwards, the main
    // menu or the title.
    case FLOW_SAVE_THEN_MENU:
    case FLOW_SAVE_THEN_TITLE:
        return new CSaveGameScene;
    case FLOW_LOAD:
        return new CLoadGameScene;
    case FLOW_ENDING:
        return new CEndingScene;
    case FLOW_CLOSING_PICTURE:
        return new CClosingPictureScene;
    // CreateFlowScene handles the stage states before it would call here, so they fall through to
    // the null return.
    case FLOW_DEMO_STAGE:
    case FLOW_STAGE:
        break;
    }
    return nullptr;
}

// The front-end scenes the stage's pause menu opens.
CScene* NewStageSubScene(StageSubScene kind)
{
    switch (kind) {
    case STAGE_SUBSCENE_SPOT_SELECT:
        return new CSpotSelectScene;
    case STAGE_SUBSCENE_DISPLAY_SETTINGS:
        return new CDisplaySettingsScene;
    case STAGE_SUBSCENE_CATCH_RECORDS:
        return new CCatchRecordsScene;
    }
    return nullptr;
}

} // namespace

CGameApp::CGameApp()
{
    m_Caption = "TARNWICK";
    m_CreationWidth = 640;
    m_CreationHeight = 480;
    m_UseDepthBuffer = 1;
    // Only made here; CreateDeviceResources opens it once there is a window to give it.
    m_SoundDevice = new CSoundDevice;
    SetStageSubSceneFactory(NewStageSubScene);
    // Only the one application answers for the window; the applications the
    // tests make leave the scenes asking it.
    if (this == &g_GameApp) SetAppWindow(this);
}

CGameApp::~CGameApp()
{
    // Checked first, so that the end of a test's application does not unregister the game's own.
    if (AppWindow() == this) SetAppWindow(nullptr);
    // The scene was given the sound device in its Init, so it goes before the device does. After
    // ShutdownOnce the clip and the device are null and their deletes do nothing.
    DeleteScene();
    DeleteQuitOverlay();
    delete m_DummyClip;
    delete m_SoundDevice;
}

void CGameApp::DeleteScene()
{
    // The scene drops its device objects before it is deleted. The pointer is cleared, so a second
    // call, or a frame drawn in between, finds no scene.
    if (m_Scene) {
        m_Scene->DeleteDeviceObjects();
        delete m_Scene;
        m_Scene = nullptr;
    }
}

void CGameApp::DeleteQuitOverlay()
{
    if (m_QuitOverlay) {
        m_QuitOverlay->DeleteDeviceObjects();
        delete m_QuitOverlay;
        m_QuitOverlay = nullptr;
    }
}

// ---- set-up ---------------------------------------------------------------

HRESULT CGameApp::CheckDeviceCaps(const D3DCAPS8* caps, uint32_t behavior, D3DFORMAT format)
{
    if (behavior & D3DCREATE_PUREDEVICE) {
        return E_FAIL;
    }
    // Hardware vertex processing needs vertex shaders 1.1 on the card. Software processing passes
    // with any card, since Direct3D then runs the shaders on the processor.
    if ((behavior & D3DCREATE_HARDWARE_VERTEXPROCESSING) && caps->VertexShaderVersion < D3DVS_VERSION(1, 1)) {
        return E_FAIL;
    }
    return 0;
}

// Records, for each offered window size, the current device's first mode of that size that is not
// in X8R8G8B8. ModeIndex serves full screen; Fits and SizeIndex are set only if the desktop has
// room. On a 1024 by 768 desktop, a 1280 by 960 size with such a mode is available but does not
// fit.
void CGameApp::BuildWindowSizeTable()
{
    for (WindowSizeEntry& e : m_WindowSizeTable) {
        e = WindowSizeEntry{};
    }
    RECT desktop;
    HostGetDesktopRect(&desktop);
    AppDeviceInfo& device = CurrentDevice();
    for (uint32_t i = 0; i < WINDOW_SIZE_COUNT; ++i) {
        for (uint32_t m = 0; m < device.NumModes; ++m) {
            const AppModeInfo& mode = device.Modes[m];
            if (mode.Width != WINDOW_SIZES[i].Width || mode.Height != WINDOW_SIZES[i].Height ||
                mode.Format == D3DFMT_X8R8G8B8) {
                continue;
            }
            m_WindowSizeTable[i].Available = 1;
            m_WindowSizeTable[i].ModeIndex = m;
            if (desktop.right >= static_cast<int32_t>(mode.Width) &&
                desktop.bottom >= static_cast<int32_t>(mode.Height)) {
                m_WindowSizeTable[i].Fits = 1;
                m_WindowSizeTable[i].SizeIndex = i;
            }
            // The first matching mode wins; later ones of the same size are not looked at.
            break;
        }
    }
}

HRESULT CGameApp::InitOnce()
{
    // Reads the current device's mode list, so the devices must be enumerated before InitOnce
    // runs.
    BuildWindowSizeTable();
    m_SaveData.Read();
    m_OverlayOpen = 0;
    m_QuitRequest = 0;
    return 0;
}

HRESULT CGameApp::CreateDeviceResources()
{
    // The steps run in order of need and stop at the first failure: the sound device before the
    // clip and the music player that use it, and the first scene last, because its Init receives
    // the device, the sound device and the shared resources.
    HRESULT hr = m_DeviceCursor.Load(m_Device);
    if (FAILED(hr)) {
        return hr;
    }
    hr = m_DeviceCursor.Apply();
    if (FAILED(hr)) {
        return hr;
    }
    // ShutdownOnce leaves this null, and nothing here makes another, so resources cannot be
    // created after shutdown.
    if (!m_SoundDevice) {
        return E_FAIL;
    }
    hr = m_SoundDevice->Init(m_MainWindow, DSSCL_PRIORITY, 2, 22050, 16);
    if (FAILED(hr)) {
        return hr;
    }
    hr = m_SoundDevice->CreateClip(&m_DummyClip, kDummySoundFile.path, 0, GUID_NULL, 1);
    if (FAILED(hr)) {
        return hr;
    }
    m_DummyClip->StopAll();
    hr = m_Input.Init(m_Device, m_MainWindow);
    if (FAILED(hr)) {
        return hr;
    }
    hr = m_Shared.m_MusicPlayer.Bind(m_SoundDevice, &m_Profile);
    if (FAILED(hr)) {
        return hr;
    }

    // The seed is the sum of minute, second and millisecond, and also sets how many first numbers
    // are thrown away. At 59 minutes, 59 seconds and 999 milliseconds it is 1117, and 1117 % 1024
    // drops 93 numbers.
    HostLocalTime now;
    HostGetLocalTime(&now);
    uint32_t seed = static_cast<uint32_t>(now.minute) + now.second + now.milliseconds;
    GameSrand(seed);
    for (uint32_t i = 0; i < seed % 1024; ++i) {
        GameRand();
    }

    // The first scene is set up against the layout's viewport; ResetDeviceResources later puts the
    // device's real one here.
    g_ScreenViewport = kLayoutViewport;
    HostShowSystemCursor(true);
    m_FlowState = m_StartFlowState;
    m_DeviceCursorShown = 1;
    return CreateFlowScene();
}

HRESULT CGameApp::ResetDeviceResources()
{
    m_DeviceCursor.Apply();
    D3DVIEWPORT8 vp;
    m_Device->GetViewport(&vp);

    // The viewport and both scales are renewed before anything is restored, so objects rebuilt
    // below see the new back buffer's size.
    g_ScreenViewport = vp;
    g_ScreenScaleX = LayoutScaleX(vp.Width);
    g_ScreenScaleY = LayoutScaleY(vp.Height);
    SetDefaultDeviceStates(m_Device, vp);

    if (m_FirstRestore) {
        // The scene's Init has just created everything.
        m_FirstRestore = 0;
    } else {
        // Shared resources come back before the scene that uses them.
        HRESULT hr = m_Shared.RestoreDeviceObjects(m_Device);
        if (FAILED(hr)) {
            return hr;
        }
        if (m_Scene) {
            hr = m_Scene->RestoreDeviceObjects(m_Device);
            if (FAILED(hr)) {
                return hr;
            }
        }
    }
    // Outside the branch above, so an open overlay is restored whether or not this is the first
    // call.
    if (m_QuitOverlay) {
        HRESULT hr = m_QuitOverlay->RestoreDeviceObjects();
        if (FAILED(hr)) {
            return hr;
        }
    }
    return 0;
}

HRESULT CGameApp::LoseDeviceResources()
{
    // Direct3D 8 refuses a reset while default-pool resources are alive, so everything that holds
    // them must let go here. Whatever is added to this list needs its counterpart in
    // ResetDeviceResources.
    m_Shared.InvalidateDeviceObjects();
    if (m_Scene) {
        m_Scene->InvalidateDeviceObjects();
    }
    if (m_QuitOverlay) {
        m_QuitOverlay->InvalidateDeviceObjects();
    }
    return 0;
}

HRESULT CGameApp::DestroyDeviceResources()
{
    // Scene and overlay go first, as both were initialised with the shared resources deleted after
    // them.
    DeleteScene();
    DeleteQuitOverlay();
    m_Shared.DeleteDeviceObjects();
    m_Shared.ReleaseSoundBank();
    return 0;
}

HRESULT CGameApp::ShutdownOnce()
{
    m_DeviceCursor.Release();
    m_Input.Release();
    // The clip was made by the sound device and is deleted before it. Both pointers are cleared
    // because the destructor deletes them again.
    delete m_DummyClip;
    m_DummyClip = nullptr;
    // The sound device's destructor releases its DirectSound object.
    delete m_SoundDevice;
    m_SoundDevice = nullptr;
    return 0;
}

// ---- frame ----------------------------------------------------------------

HRESULT CGameApp::UpdateFrame()
{
    m_Input.Poll();
    // An open overlay takes the input alone: the scene is not updated and the play clock does not
    // tick until it closes.
    if (m_OverlayOpen) {
        if (m_QuitOverlay->Update(&m_Input) != 0) {
            HRESULT hr = OnQuitOverlayClosed();
            if (FAILED(hr)) {
                return hr;
            }
            // Deleted only now, since OnQuitOverlayClosed still reads its answer.
            DeleteQuitOverlay();
        }
        return 0;
    }
    // A scene that finishes in one frame is replaced at the start of the next, so its last state
    // is still drawn. The new scene gets its first update in this same frame.
    if (m_Scene->m_Done) {
        HRESULT hr = AdvanceFlow();
        if (FAILED(hr)) {
            return hr;
        }
    }
    if (FAILED(m_Scene->Update(&m_Input))) {
        return E_FAIL;
    }
    m_PlayClock.Tick();
    return 0;
}

HRESULT CGameApp::DrawFrame()
{
    m_Device->BeginScene();
    if (m_Scene) {
        m_Scene->Render(m_Device);
    }
    // Drawn after the scene, so it lies on top.
    if (m_OverlayOpen && m_QuitOverlay) {
        m_QuitOverlay->Render();
    }
    m_Device->EndScene();
    return 0;
}

// ---- flow -------------------------------------------------------------------

HRESULT CGameApp::AdvanceFlow()
{
    // Read now, because CreateFlowScene deletes the scene at the end of this method.
    const int32_t r = m_Scene->GetResult();
    CPlayerProfile& p = m_Profile;
    // A result that no case below matches keeps the state, and the same kind of scene is then
    // built afresh.
    FlowState next = m_FlowState;

    switch (m_FlowState) {
    case FLOW_LOGO_MOVIE:
        next = FLOW_TITLE;
        break;
    case FLOW_TITLE:
        switch (r) {
        case TITLE_NEW_GAME:
            p.m_NewGame = 1;
            p.m_Points = 0;
            m_PlayClock.Reset();
            next = FLOW_NAME_ENTRY;
            break;
        case TITLE_LOAD:
            p.m_NewGame = 0;
            next = FLOW_LOAD;
            break;
        case TITLE_DISPLAY_SETTINGS:
            next = FLOW_DISPLAY_SETTINGS;
            break;
        case TITLE_QUIT:
            // The state stays at the title, so a new title scene is made while the quit request
            // waits.
            m_QuitRequest = 1;
            break;
        case TITLE_TIMED_OUT:
            // Time-outs alternate between the demo and the logo movie; the flag flips each time,
            // and both lead back to the title.
            next = m_IdleGoesToDemo ? FLOW_DEMO_STAGE : FLOW_LOGO_MOVIE;
            m_IdleGoesToDemo = !m_IdleGoesToDemo;
            break;
        default:
            break;
        }
        break;
    case FLOW_DEMO_STAGE:
        next = FLOW_TITLE;
        break;
    case FLOW_MAIN_MENU:
        p.m_StageSpotSelect = 0;
        switch (r) {
        case MAIN_MENU_TOURNAMENT:
            p.m_GameMode = GAME_MODE_TOURNAMENT;
            p.m_EntryPaid = 1;
            next = FLOW_RANK_SELECT;
            break;
        case MAIN_MENU_EVENT:
            p.m_GameMode = GAME_MODE_EVENT;
            // No paid entry of an earlier tournament decides how an event ends.
            p.m_EntryPaid = 0;
            next = FLOW_PICTURE_MENU;
            break;
        case MAIN_MENU_FREE_FISHING:
            p.m_GameMode = GAME_MODE_FREE_FISHING;
            p.m_EntryPaid = 0;
            next = FLOW_CONDITIONS;
            break;
        case MAIN_MENU_SAVE:
            next = FLOW_SAVE_THEN_MENU;
            break;
        default:
            break;
        }
        break;
    case FLOW_NAME_ENTRY:
        if (r == NAME_ENTRY_BACK) {
            next = FLOW_TITLE;
        } else if (r == NAME_ENTRY_DONE) {
            next = FLOW_MAIN_MENU;
        }
        break;
    case FLOW_DISPLAY_SETTINGS:
        next = FLOW_TITLE;
        break;
    case FLOW_PICTURE_MENU:
        p.m_EventChoice = r;
        // A result that names no event gives null and is then tested for the way back.
        if (const EventGoalRules* goal = EventGoalOf(r)) {
            p.m_EventPicked = 1;
            // No spots of its own means that the player picks one. This test also keeps the
            // remainder below from dividing by zero.
            if (goal->spotCount == 0) {
                next = FLOW_SPOT_SELECT;
            } else {
                // With firstSpot 3 and spotCount 2 the remainder is 0 or 1, so the outing is at
                // spot 3 or 4.
                p.m_LakeSpot = goal->firstSpot + GameRand() % goal->spotCount;
                next = FLOW_STAGE;
            }
        } else if (r == PICTURE_MENU_BACK) {
            p.m_EventPicked = 0;
            next = FLOW_MAIN_MENU;
        }
        break;
    case FLOW_CONDITIONS:
        next = r != CONDITIONS_BACK ? FLOW_SPOT_SELECT : FLOW_MAIN_MENU;
        break;
    case FLOW_RANK_SELECT:
        if (r == RANK_RESULT_PAID) {
            p.m_EntryPaid = 1;
            next = FLOW_SPOT_SELECT;
        } else if (r == RANK_RESULT_BACK) {
            p.m_EntryPaid = 0;
            next = FLOW_MAIN_MENU;
        } else if (r == RANK_RESULT_FREE) {
            p.m_EntryPaid = 0;
            next = FLOW_SPOT_SELECT;
        }
        break;
    case FLOW_SPOT_SELECT:
        // Results below SPOT_SELECT_BACK are themselves spot numbers.
        if (r >= 0 && r < SPOT_SELECT_BACK) {
            p.m_LakeSpot = r;
            next = FLOW_STAGE;
        } else if (r == SPOT_SELECT_BACK) {
            switch (p.m_GameMode) {
            case GAME_MODE_TOURNAMENT:
                // Going back before the outing returns the entry's points. The flag keeps an
                // unpaid entry from earning them.
                if (p.m_EntryPaid) {
                    p.m_Points += TournamentEntry(p.m_RankIndex);
                }
                next = FLOW_RANK_SELECT;
                break;
            case GAME_MODE_EVENT:
                next = FLOW_PICTURE_MENU;
                break;
            case GAME_MODE_FREE_FISHING:
                next = FLOW_CONDITIONS;
                break;
            case GAME_MODE_DEMO:
                break;
            }
        }
        break;
    case FLOW_STAGE:
        // The answer is read but not used. The outing whose results first
        // set the profile's special-bass flag leads to the ending.
        next = (m_SpecialBassAtStageStart == 0 && p.m_SpecialBass != 0) ? FLOW_ENDING : FLOW_CLOSING_PICTURE;
        break;
    case FLOW_SAVE_THEN_MENU:
        next = FLOW_MAIN_MENU;
        break;
    case FLOW_SAVE_THEN_TITLE:
        next = FLOW_TITLE;
        break;
    case FLOW_LOAD:
        if (r == SAVE_SLOT_BACK) {
            next = FLOW_TITLE;
        } else if (r == SAVE_SLOT_LOADED) {
            p.m_LoadedFromSave = 1;
            next = FLOW_MAIN_MENU;
        }
        break;
    case FLOW_ENDING:
        next = FLOW_LOGO_MOVIE;
        break;
    case FLOW_CLOSING_PICTURE:
        next = FLOW_TITLE;
        break;
    }

    // Set before the call, since CreateFlowScene chooses the scene from it.
    m_FlowState = next;
    return CreateFlowScene();
}

// Builds from the profile's spot, so m_LakeSpot must be set before a stage state is entered.
CScene* CGameApp::CreateStage() { return NewStageForSpot(m_Profile.m_LakeSpot); }

HRESULT CGameApp::CreateFlowScene()
{
    // The old scene goes before the new one is made, so the two never hold resources at the same
    // time.
    DeleteScene();
    switch (m_FlowState) {
    case FLOW_DEMO_STAGE:
        // The demo overwrites the player's mode and spot; the main menu's choices set the mode
        // again.
        m_Profile.m_GameMode = GAME_MODE_DEMO;
        m_Profile.m_LakeSpot = 0;
        // The demo outing is an outing: it plays its own music, not the menu's.
        m_Shared.ReleaseForStage();
        m_Scene = CreateStage();
        break;
    case FLOW_STAGE:
        m_Shared.ReleaseForStage();
        // Kept for AdvanceFlow, which compares it with the flag after the outing: 0 before and
        // nonzero after leads to the ending, a flag already set does not.
        m_SpecialBassAtStageStart = m_Profile.m_SpecialBass;
        m_Scene = CreateStage();
        break;
    default:
        m_Scene = NewFlowScene(m_FlowState);
        break;
    }
    if (!m_Scene) {
        return E_FAIL;
    }
    // The save and load scenes get the save data before their Init runs.
    if (m_FlowState == FLOW_SAVE_THEN_MENU || m_FlowState == FLOW_SAVE_THEN_TITLE || m_FlowState == FLOW_LOAD) {
        m_Scene->SetSaveImage(&m_SaveData);
    }
    // The stage answers 1 for a good start; any success is one here.
    const HRESULT hr = m_Scene->Init(m_Device, m_SoundDevice, &m_Shared, &m_Profile);
    return FAILED(hr) ? hr : 0;
}

// ---- close request and quit overlay ----------------------------------------

HRESULT CGameApp::CloseApp(HostWindow* window)
{
    // A scene that allows the overlay gets the question first. Otherwise the logo movie and the
    // title quit at once, and in other states the close request has no effect unless a quit is
    // already pending.
    if (m_Scene && m_Scene->AllowsQuitOverlay()) {
        // A second close request while the question is open does not make another overlay.
        if (!m_OverlayOpen) {
            m_OverlayOpen = 1;
            m_QuitOverlay = new CQuitOverlay;
            // Leaving an outing asks a second question, whether to save: the
            // flow goes from an outing to the title, where a new game starts
            // from no points, so a day's prizes and ranks are kept only by a
            // save made before the outing is left.
            const int32_t variant = m_FlowState == FLOW_STAGE ? 1 : 0;
            // If the question cannot be shown, the close request is honoured without it.
            if (FAILED(m_QuitOverlay->Init(m_Device, &m_Shared.m_SoundBank, &m_Profile, variant))) {
                m_OverlayOpen = 0;
                delete m_QuitOverlay;
                m_QuitOverlay = nullptr;
                m_QuitRequest = 1;
            }
        }
        // The question would go unseen in a minimised window.
        if (HostIsWindowMinimized(m_MainWindow)) {
            HostRestoreWindow(m_MainWindow);
        }
    } else if (m_FlowState == FLOW_LOGO_MOVIE || m_FlowState == FLOW_TITLE) {
        m_QuitRequest = 1;
    }
    if (m_QuitRequest) {
        QuitAtOnce();
    }
    return 0;
}

HRESULT CGameApp::OnQuitOverlayClosed()
{
    m_OverlayOpen = 0;
    int32_t answer = m_QuitOverlay->m_Answer;
    // Answer 2 returns to the game: the scene and state stay as they were. Answer 1 saves and then
    // goes to the title; any other leaves without saving.
    if (answer == 2) {
        return 0;
    }
    DeleteScene();
    if (answer == 1) {
        m_FlowState = FLOW_SAVE_THEN_TITLE;
    } else {
        // An outing left this way still shows the closing picture, which leads on to the title.
        m_FlowState = m_FlowState == FLOW_STAGE ? FLOW_CLOSING_PICTURE : FLOW_TITLE;
    }
    // The states set above are all front-end ones, so NewFlowScene does not return null here.
    m_Scene = NewFlowScene(m_FlowState);
    if (answer == 1) {
        m_Scene->SetSaveImage(&m_SaveData);
    }
    return m_Scene->Init(m_Device, m_SoundDevice, &m_Shared, &m_Profile);
}

// ---- window -------------------------------------------------------------------

intptr_t CGameApp::WindowProc(HostWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (window && window == m_MainWindow) {
        if (message == WM_ACTIVATE) {
            // The low word of wParam holds the activation state. DirectInput devices can lose
            // their acquisition when the window goes to the background, so both are acquired again
            // on its return.
            if ((wParam & 0xFFFF) != WA_INACTIVE) {
                if (m_Input.m_MouseDevice) {
                    m_Input.m_MouseDevice->Acquire();
                }
                if (m_Input.m_KeyboardDevice) {
                    m_Input.m_KeyboardDevice->Acquire();
                }
            }
            if (m_Scene) {
                m_Scene->OnActivate();
            }
        } else if (message == WM_COMMAND && (wParam & 0xFFFF) == APP_COMMAND_WINDOW_SIZE) {
            // The size change resets the device, so it goes through RunResetCommand. Returning 0
            // ends the message here; the others, WM_ACTIVATE included, go on to the shell.
            RunResetCommand([this] { return ApplyWindowSize(); });
            return 0;
        }
    }
    return CAppShell::WindowProc(window, message, wParam, lParam);
}

HRESULT CGameApp::ToggleWindowed()
{
    const WindowSize& size = WINDOW_SIZES[m_WindowSizeIndex];
    return SwitchWindowed(size.Width, size.Height);
}

HRESULT CGameApp::ApplyWindowSize()
{
    m_Ready = 0;
    if (!m_Windowed) {
        return 0;
    }
    const WindowSize& size = WINDOW_SIZES[m_WindowSizeIndex];
    const D3DDISPLAYMODE& desktopMode = CurrentAdapter().DesktopMode;
    if (size.Width > desktopMode.Width || size.Height > desktopMode.Height) {
        return 0;
    }
    RECT desktop;
    HostGetDesktopRect(&desktop);
    // Centres the client area on the desktop. For 800 by 600 on 1920 by 1080 the centre is 960,
    // 540 and the rectangle runs from 560, 240 to 1360, 840, before the frame is added.
    int32_t cx = (desktop.right - desktop.left) / 2;
    int32_t cy = (desktop.bottom - desktop.top) / 2;
    int32_t halfW = static_cast<int32_t>(size.Width / 2);
    int32_t halfH = static_cast<int32_t>(size.Height / 2);
    RECT rect{cx - halfW, cy - halfH, cx + halfW, cy + halfH};
    HostAdjustWindowRect(&rect, m_WindowStyle);
    // The frame can push a large window past the desktop's edges, so these edges are pulled back
    // in.
    if (rect.left < desktop.left) {
        rect.left = desktop.left;
    }
    if (rect.top < desktop.top) {
        rect.top = desktop.top;
    }
    if (rect.right > desktop.right) {
        rect.right = desktop.right;
    }
    // Hidden while it is moved and the device is reset; shown again only after the reset succeeds.
    HostShowWindow(m_MainWindow, false);
    HostSetWindowRect(m_MainWindow, rect);
    // Must follow the move. The back buffer takes the client area the window really got, which the
    // limits above may have made smaller than the chosen size.
    ReadWindowRects();
    m_PresentParams.BackBufferWidth = static_cast<uint32_t>(m_ClientRect.right - m_ClientRect.left);
    m_PresentParams.BackBufferHeight = static_cast<uint32_t>(m_ClientRect.bottom - m_ClientRect.top);
    HRESULT hr = ResetDevice();
    if (FAILED(hr)) {
        ShowErrorBox(hr, APP_BOX_FATAL);
        return E_FAIL;
    }
    HostShowWindow(m_MainWindow, true);
    m_Ready = 1;
    return 0;
}

void CGameApp::SelectWindowSize(int32_t sizeIndex, int32_t fullScreen)
{
    // An index outside the table is ignored and the earlier choice stays.
    if (sizeIndex < 0 || sizeIndex >= WINDOW_SIZE_COUNT) {
        return;
    }
    // Only notes the choice; ApplyWindowSize or ToggleWindowed puts a window size into effect.
    const WindowSizeEntry& entry = m_WindowSizeTable[sizeIndex];
    if (fullScreen) {
        CurrentDevice().CurrentMode = entry.ModeIndex;
    } else {
        m_WindowSizeIndex = entry.SizeIndex;
    }
}

// Posted rather than called, so WindowProc handles the command later and a scene is not caught by
// a device reset inside its own update.
void CGameApp::PostCommand(uint32_t command) { HostPostMessage(m_MainWindow, WM_COMMAND, command, 0); }

void CGameApp::PostClose() { HostPostMessage(m_MainWindow, WM_CLOSE, 0, 0); }
