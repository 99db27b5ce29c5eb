// The cost of one frame step of the game application on the null device:
// input poll, the scene's update and render, present.
#include <benchmark/benchmark.h>

#include "app/GameApp.h"
#include "host/gfx/null/NullDevice.h"
#include "host/gfx/null/NullGfxConfig.h"
#include "host/os/HostClock.h"
#include "host/os/HostMessageBox.h"

namespace {

void Quiet(const char*, const char*, uint32_t) {}

void BM_GameAppFrameStep(benchmark::State& state)
{
    HostClockUseVirtual(true);
    HostClockSetMicros(1000000);
    HostSetMessageBoxHook(Quiet);
    GfxSelectBackend(GfxBackend::Null);
    auto app = std::make_unique<CGameApp>();
    app->m_VirtualWindow = true;
    if (FAILED(app->CreateApp())) {
        state.SkipWithError("start-up failed");
        return;
    }
    static_cast<NullDevice*>(app->m_Device)->SetLogLimit(0);
    for (auto _ : state) {
        // One step on, and the last step time a little back, so that every
        // pass finds a whole step whatever the float rounding.
        HostClockAdvanceMicros(16670);
        app->m_LastStepTime -= 0.0001f;
        benchmark::DoNotOptimize(app->StepFrame());
    }
    app->WindowProc(app->m_MainWindow, WM_APP_QUIT_AT_ONCE, 0, 0);
    HostClearMessages();
    HostClockUseVirtual(false);
}
BENCHMARK(BM_GameAppFrameStep);

} // namespace

BENCHMARK_MAIN();
