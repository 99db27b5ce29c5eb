// The fishing outing on the null device: the cost of one frame step (the
// stage's update and the submission of its draws) at each lake spot, with
// the boat steering in the aiming phase, against the 16.67 ms step; and the
// time to load an outing once its files are in the caches.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/GameApp.h"
#include "host/gfx/null/NullDevice.h"
#include "host/gfx/null/NullGfxConfig.h"
#include "host/input/DInputKeys.h"
#include "host/input/HostInput.h"
#include "host/os/HostClock.h"
#include "host/os/HostMessageBox.h"
#include "stage/play/StagePoint.h"

namespace {

void Quiet(const char*, const char*, uint32_t) {}

std::unique_ptr<CGameApp> StartOuting(int32_t lakeSpot)
{
    HostClockUseVirtual(true);
    HostClockSetMicros(1000000);
    HostSetMessageBoxHook(Quiet);
    GfxSelectBackend(GfxBackend::Null);
    auto app = std::make_unique<CGameApp>();
    app->m_VirtualWindow = true;
    app->m_StartFlowState = FLOW_STAGE;
    app->m_Profile.m_GameMode = GAME_MODE_FREE_FISHING;
    app->m_Profile.m_LakeSpot = lakeSpot;
    if (FAILED(app->CreateApp())) {
        return nullptr;
    }
    static_cast<NullDevice*>(app->m_Device)->SetLogLimit(0);
    return app;
}

void Step(CGameApp& app)
{
    HostClockAdvanceMicros(16670);
    app.m_LastStepTime -= 0.0001f;
    app.StepFrame();
}

void EndOuting(std::unique_ptr<CGameApp>& app)
{
    app->WindowProc(app->m_MainWindow, WM_APP_QUIT_AT_ONCE, 0, 0);
    HostClearMessages();
    HostInputReset();
    app.reset();
    HostClockUseVirtual(false);
}

void BM_OutingFrameStep(benchmark::State& state)
{
    auto app = StartOuting(static_cast<int32_t>(state.range(0)));
    if (!app) {
        state.SkipWithError("the outing did not load");
        return;
    }
    // Into the aiming phase, then steer in a slow circle.
    for (int i = 0; i < 200; ++i) {
        Step(*app);
    }
    HostInputSetKey(DIK_LEFT, true);
    HostInputSetKey(DIK_UP, true);
    for (auto _ : state) {
        Step(*app);
    }
    auto* stage = dynamic_cast<CStage*>(app->m_Scene);
    state.counters["phase"] = stage ? stage->m_PlayPhase : -1;
    EndOuting(app);
}
BENCHMARK(BM_OutingFrameStep)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// A second outing at the same spot: the stage's own files come from disk
// again, the shared ones from the libraries' caches as on a second day.
void BM_OutingLoadWarm(benchmark::State& state)
{
    auto app = StartOuting(0);
    if (!app) {
        state.SkipWithError("the outing did not load");
        return;
    }
    for (auto _ : state) {
        CStage* stage = NewStageForSpot(0);
        HRESULT hr = stage->Init(app->m_Device, app->m_SoundDevice, &app->m_Shared, &app->m_Profile);
        benchmark::DoNotOptimize(hr);
        stage->DeleteDeviceObjects();
        delete stage;
    }
    EndOuting(app);
}
BENCHMARK(BM_OutingLoadWarm)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
