// The fishing outing on the null device: the cost of one frame step (the
// stage's update and the submission of its draws) at each lake spot, with
// the boat steering in the aiming phase, against the 16.67 ms step (goal: 3 %
// of it, 500 us); the time to load an outing once its files are in the
// caches (goal: 0.3 s); and the process's resident memory in an outing at
// each spot after a game minute of fishing (goal: 150 MB). Each goal stands
// beside its figure as a counter.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BenchMain.h"
#include "BenchOuting.h"
#include "host/input/DInputKeys.h"
#include "host/os/HostMemory.h"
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
    state.counters["goal_us"] = 500;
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
    state.counters["goal_ms"] = 300;
    BenchEndOuting(app);
}
BENCHMARK(BM_OutingLoadWarm)->Unit(benchmark::kMillisecond)->Iterations(5);

// An outing loaded and fished for a while, on the null device for a game
// minute and on GL (llvmpipe, headless) for ten seconds of it: the boat
// steered a little, then casts, reeling and strikes by a fixed rhythm. The
// memory is the whole process's, so a spot run after others in the same
// process also counts what they left in the shared caches; run one alone
// (--benchmark_filter='BM_OutingMemory/spot:N/gl:G') for its own figure.
// "anon_MB" is the process's own part, "files_MB" the mapped code of the
// program and its libraries (on GL mostly the rasteriser's compiler).
void BM_OutingMemory(benchmark::State& state)
{
    const bool gl = state.range(1) != 0;
    const int steps = gl ? 600 : 3600;
    for (auto _ : state) {
        auto app = BenchStartOuting(gl ? GfxBackend::OpenGL : GfxBackend::Null, static_cast<int32_t>(state.range(0)));
        if (!app) {
            state.SkipWithError("the outing did not load");
            return;
        }
        for (int step = 0; step < steps; ++step) {
            HostInputSetKey(DIK_UP, step >= 200 && step < 400);
            HostInputSetKey(DIK_Z, step >= 400 && step % 97 < 2);
            HostInputSetKey(DIK_V, step >= 400 && step % 180 < 170);
            HostInputSetKey(DIK_C, step >= 400 && step % 21 < 2);
            BenchStep(*app);
        }
        const HostMemoryUse memory = HostGetMemoryUse();
        state.counters["rss_MB"] = static_cast<double>(memory.residentKb) / 1024.0;
        state.counters["peak_MB"] = static_cast<double>(memory.peakResidentKb) / 1024.0;
        state.counters["anon_MB"] = static_cast<double>(memory.residentAnonKb) / 1024.0;
        state.counters["files_MB"] = static_cast<double>(memory.residentFileKb) / 1024.0;
        state.counters["goal_MB"] = 150;
        BenchEndOuting(app);
    }
}
BENCHMARK(BM_OutingMemory)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->ArgNames({"spot", "gl"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) { return BenchMainOnSoftwareGl(argc, argv); }
