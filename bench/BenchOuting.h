// A free-fishing outing for the benchmarks: the game application started in
// the stage on the virtual clock, stepped one frame step at a time, and
// ended. The null backend keeps no call log.
#pragma once

#include <memory>

#include "engine/app/GameApp.h"
#include "host/gfx/null/NullDevice.h"
#include "host/input/HostInput.h"
#include "host/os/HostClock.h"
#include "host/os/HostMessageBox.h"

inline void BenchQuietBox(const char*, const char*, uint32_t) {}

// Null when the outing does not load.
inline std::unique_ptr<CGameApp> BenchStartOuting(GfxBackend backend, int32_t lakeSpot)
{
    HostClockUseVirtual(true);
    HostClockSetMicros(1000000);
    HostSetMessageBoxHook(BenchQuietBox);
    GfxSelectBackend(backend);
    auto app = std::make_unique<CGameApp>();
    app->m_VirtualWindow = true;
    app->m_StartFlowState = FLOW_STAGE;
    app->m_Profile.m_GameMode = GAME_MODE_FREE_FISHING;
    app->m_Profile.m_LakeSpot = lakeSpot;
    if (FAILED(app->CreateApp())) {
        return nullptr;
    }
    if (backend == GfxBackend::Null) {
        static_cast<NullDevice*>(app->m_Device)->SetLogLimit(0);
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

inline void BenchEndOuting(std::unique_ptr<CGameApp>& app)
{
    app->WindowProc(app->m_MainWindow, WM_APP_QUIT_AT_ONCE, 0, 0);
    HostClearMessages();
    HostInputReset();
    app.reset();
    HostClockUseVirtual(false);
}
