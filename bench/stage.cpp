// The fishing outing on the null device: the cost of one frame step (the
// stage's update and the submission of its draws) at each lake spot, with
// the boat steering in the aiming phase, against the 16.67 ms step; and the
// time to load an outing once its files are in the caches.
#include <benchmark/benchmark.h>

#include "BenchOuting.h"
#include "host/input/DInputKeys.h"
#include "stage/play/StagePoint.h"

namespace {

void BM_OutingFrameStep(benchmark::State& state)
{
    auto app = BenchStartOuting(GfxBackend::Null, static_cast<int32_t>(state.range(0)));
    if (!app) {
        state.SkipWithError("the outing did not load");
        return;
    }
    // Into the aiming phase, then steer in a slow circle.
    for (int i = 0; i < 200; ++i) {
        BenchStep(*app);
    }
    HostInputSetKey(DIK_LEFT, true);
    HostInputSetKey(DIK_UP, true);
    for (auto _ : state) {
        BenchStep(*app);
    }
    auto* stage = dynamic_cast<CStage*>(app->m_Scene);
    state.counters["phase"] = stage ? stage->m_PlayPhase : -1;
    BenchEndOuting(app);
}
BENCHMARK(BM_OutingFrameStep)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// A second outing at the same spot: the stage's own files come from disk
// again, the shared ones from the libraries' caches as on a second day.
void BM_OutingLoadWarm(benchmark::State& state)
{
    auto app = BenchStartOuting(GfxBackend::Null, 0);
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
    BenchEndOuting(app);
}
BENCHMARK(BM_OutingLoadWarm)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
