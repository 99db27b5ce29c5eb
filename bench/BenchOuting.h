// The game application for the benchmarks: started in a flow state (a
// free-fishing outing, the title) on the virtual clock, stepped one frame
// step at a time, and ended. The null backend keeps no call log.
#pragma once

#include <memory>

#include "app/GameApp.h"
#include "host/gfx/null/NullDevice.h"
#include "host/input/DInputKeys.h"
#include "host/input/HostInput.h"
#include "host/os/HostClock.h"
#include "host/os/HostMessageBox.h"

inline void BenchQuietBox(const char*, const char*, uint32_t) {}

// The application set to start in a flow state, not yet created: the
// caller may prepare its profile first.
inline std::unique_ptr<CGameApp> BenchNewApp(GfxBackend backend, FlowState start)
{
    HostClockUseVirtual(true);
    HostClockSetMicros(1000000);
    HostSetMessageBoxHook(BenchQuietBox);
    GfxSelectBackend(backend);
    auto app = std::make_unique<CGameApp>();
    app->m_VirtualWindow = true;
    app->m_StartFlowState = start;
    return app;
}

// Creates the application; false when it does not start.
inline bool BenchCreateApp(CGameApp& app)
{
    if (FAILED(app.CreateApp())) {
        return false;
    }
    if (auto* null = dynamic_cast<NullDevice*>(app.m_Device)) {
        null->SetLogLimit(0);
    }
    return true;
}

// Null when the outing does not load.
inline std::unique_ptr<CGameApp> BenchStartOuting(GfxBackend backend, int32_t lakeSpot)
{
    auto app = BenchNewApp(backend, FLOW_STAGE);
    app->m_Profile.m_GameMode = GAME_MODE_FREE_FISHING;
    app->m_Profile.m_LakeSpot = lakeSpot;
    if (!BenchCreateApp(*app)) {
        return nullptr;
    }
    return app;
}

// One frame step of the game's loop.
inline void BenchStep(CGameApp& app)
{
    HostClockAdvanceMicros(16670);
    app.m_LastStepTime -= 0.0001f;
    app.StepFrame();
}

// Into an outing's aiming phase, then the boat steered in a slow circle:
// the null device's frame step is timed so.
inline void BenchSteerInCircle(CGameApp& app)
{
    constexpr int32_t kStepsToAim = 200;
    for (int32_t i = 0; i < kStepsToAim; ++i) {
        BenchStep(app);
    }
    HostInputSetKey(DIK_LEFT, true);
    HostInputSetKey(DIK_UP, true);
}

// Ends the application, in an outing or any other scene.
inline void BenchEndOuting(std::unique_ptr<CGameApp>& app)
{
    app->WindowProc(app->m_MainWindow, WM_APP_QUIT_AT_ONCE, 0, 0);
    HostClearMessages();
    HostInputReset();
    app.reset();
    HostClockUseVirtual(false);
}
