// The fishing outing on the GL backend (llvmpipe, headless through EGL): the
// frames per second of a free-fishing outing at each lake spot, in the
// aiming phase with the boat steering, at 640 by 480 and at 1280 by 1024
// full screen, drawing as fast as it can (every frame step updates, draws
// and waits for the rasteriser). The goal is 60 frames per second or more at
// 1280 by 1024. Mesa's rasteriser threads come from LP_NUM_THREADS (8 unless
// set). The CPU column is the whole process's, the rasteriser's threads
// included: a steadier measure than the frame rate on a loaded machine.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BenchMain.h"
#include "BenchOuting.h"
#include "host/gfx/GfxCapture.h"
#include "host/input/DInputKeys.h"
#include "stage/play/spots/StagePoint.h"
#include "stage/seams/StageProbe.h"

namespace {

// An outing at a spot, switched to the full-screen size of that index of the
// game's window sizes; null when it does not load.
std::unique_ptr<CGameApp> StartOuting(int32_t lakeSpot, int32_t sizeIndex)
{
    auto app = BenchStartOuting(GfxBackend::OpenGL, lakeSpot);
    if (!app) {
        return nullptr;
    }
    app->SelectWindowSize(sizeIndex, 1);
    if (FAILED(app->UseDefaultFullscreenMode())) {
        BenchEndOuting(app);
        return nullptr;
    }
    return app;
}

// Arguments: the lake spot (0 to 4) and the window size index.
void BM_OutingFramesGl(benchmark::State& state)
{
    const auto sizeIndex = static_cast<int32_t>(state.range(1));
    auto app = StartOuting(static_cast<int32_t>(state.range(0)), sizeIndex);
    if (!app) {
        state.SkipWithError("the outing did not load on GL");
        return;
    }
    // Into the aiming phase (the first frames also compile the programs),
    // then steer in a slow circle.
    for (int i = 0; i < 200; ++i) {
        BenchStep(*app);
    }
    HostInputSetKey(DIK_LEFT, true);
    HostInputSetKey(DIK_UP, true);
    for (int i = 0; i < 20; ++i) {
        BenchStep(*app);
    }
    GfxFinishDrawing(app->m_Device);
    for (auto _ : state) {
        BenchStep(*app);
        GfxFinishDrawing(app->m_Device);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    auto* stage = dynamic_cast<CStage*>(app->m_Scene);
    state.counters["phase"] = stage ? CStageView(*stage).m_PlayPhase : -1;
    state.counters["width"] = WINDOW_SIZES[sizeIndex].Width;
    BenchEndOuting(app);
}
BENCHMARK(BM_OutingFramesGl)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {WINDOW_SIZE_DEFAULT, 0}})
    ->ArgNames({"spot", "size"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) { return BenchMainOnSoftwareGl(argc, argv); }
