// The game application on the null device, a virtual window and the virtual
// clock, with every message box taken instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/app/Scene.h"
#include "engine/app/ScreenMetrics.h"
#include "engine/platform/GameRandom.h"
#include "host/gfx/null/NullDevice.h"
#include "host/gfx/null/NullGfxConfig.h"
#include "host/input/HostInput.h"
#include "host/os/HostClock.h"
#include "host/os/HostMessageBox.h"

struct TakenBox {
    std::string text;
    uint32_t flags;
};

inline std::vector<TakenBox>& TakenBoxes()
{
    static std::vector<TakenBox> boxes;
    return boxes;
}

inline void TakeBox(const char*, const char* text, uint32_t flags) { TakenBoxes().push_back({text, flags}); }

// The game seeds its generators from the local time (the stage its lake's
// sounds, the school its fish): a fixed time makes every run the same.
inline void UseFixedLocalTime()
{
    HostLocalTime start;
    start.year = 2026;
    start.month = 4;
    start.day = 1;
    start.hour = 10;
    HostClockSetLocalTime(start);
}

// Sets the host up for an application run and puts it back afterwards.
class HostForApp {
public:
    HostForApp()
    {
        m_Viewport = g_ScreenViewport;
        m_ScaleX = g_ScreenScaleX;
        m_ScaleY = g_ScreenScaleY;
        m_RandState = GameRandState();
        HostClockUseVirtual(true);
        HostClockSetMicros(5000000);
        GfxSelectBackend(GfxBackend::Null);
        NullGfxResetConfig();
        HostClearMessages();
        HostInputReset();
        HostSetVirtualDesktopSize(1920, 1080);
        TakenBoxes().clear();
        HostSetMessageBoxHook(TakeBox);
    }
    ~HostForApp()
    {
        HostSetMessageBoxHook(nullptr);
        HostSetVirtualDesktopSize(0, 0);
        HostInputReset();
        HostClearMessages();
        NullGfxResetConfig();
        GfxSelectBackend(GfxBackend::OpenGL);
        HostClockUseVirtual(false);
        GameSrand(m_RandState);
        g_ScreenViewport = m_Viewport;
        g_ScreenScaleX = m_ScaleX;
        g_ScreenScaleY = m_ScaleY;
    }

private:
    D3DVIEWPORT8 m_Viewport;
    float m_ScaleX;
    float m_ScaleY;
    uint32_t m_RandState;
};

// Ends a started application as Alt+F4 would.
inline void EndApp(CAppShell& app)
{
    if (app.m_MainWindow) {
        app.WindowProc(app.m_MainWindow, WM_APP_QUIT_AT_ONCE, 0, 0);
    }
    HostClearMessages();
}

// Runs up to the given number of loop passes, a millisecond apart on the
// virtual clock; true once the loop has taken WM_QUIT.
inline bool RunPassesUntilQuit(CAppShell& app, int passes)
{
    for (int pass = 0; pass < passes; ++pass) {
        if (app.RunPass(false)) {
            return true;
        }
        HostClockAdvanceMicros(1000);
    }
    return false;
}

// The game application started in a virtual window on the null device.
inline std::unique_ptr<CGameApp> StartGameApp()
{
    auto app = std::make_unique<CGameApp>();
    app->m_VirtualWindow = true;
    if (FAILED(app->CreateApp())) {
        return nullptr;
    }
    return app;
}

// A fixture with a started game application, ended after each test.
class StartedGameAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_App = StartGameApp();
        ASSERT_NE(m_App, nullptr);
    }
    void TearDown() override
    {
        if (m_App) {
            EndApp(*m_App);
        }
        m_App.reset();
    }

    HostForApp m_Host;
    std::unique_ptr<CGameApp> m_App;
};

// A scene that answers what the test says and notes its device steps.
class ScriptedScene : public CScene {
public:
    ScriptedScene(std::vector<std::string>* log, int32_t answer = 0, int32_t allowsOverlay = 1)
        : m_Log(log), m_Answer(answer), m_AllowsOverlay(allowsOverlay)
    {}
    HRESULT Init(IDirect3DDevice8*, CSoundDevice*, CSharedResources*, CPlayerProfile*) override { return m_InitResult; }
    HRESULT Update(CKeyMouseInput*) override
    {
        Note("Update");
        return m_UpdateResult;
    }
    HRESULT Render(IDirect3DDevice8*) override { return 0; }
    HRESULT DeleteDeviceObjects() override
    {
        Note("Delete");
        return 0;
    }
    HRESULT RestoreDeviceObjects(IDirect3DDevice8*) override
    {
        Note("Restore");
        return m_RestoreResult;
    }
    HRESULT InvalidateDeviceObjects() override
    {
        Note("Invalidate");
        return 0;
    }
    int32_t GetResult() override { return m_Answer; }
    void OnActivate() override { Note("Activate"); }
    int32_t AllowsQuitOverlay() override { return m_AllowsOverlay; }

    HRESULT m_InitResult = 0;
    HRESULT m_UpdateResult = 0;
    HRESULT m_RestoreResult = 0;

private:
    void Note(const char* what)
    {
        if (m_Log) {
            m_Log->push_back(what);
        }
    }
    std::vector<std::string>* m_Log;
    int32_t m_Answer;
    int32_t m_AllowsOverlay;
};

// Puts a scene in place of the current one.
inline void ReplaceScene(CGameApp& app, CScene* scene)
{
    if (app.m_Scene) {
        app.m_Scene->DeleteDeviceObjects();
        delete app.m_Scene;
    }
    app.m_Scene = scene;
}
