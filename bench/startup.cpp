// Start-up to the title without the logo movie (as the driver's --start
// gives it): from the application's creation (the window, the device, the
// input and sound devices, the shared resources, the title's files) to the
// end of the title's first frame step, on the null device and on GL
// (llvmpipe through EGL, headless). The goal is 1 s or less. The first
// iteration of a run is the cold one: the counter "first_ms" keeps it apart
// from the mean, which later starts reach with the libraries' caches warm.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "BenchMain.h"
#include "BenchOuting.h"

namespace {

// Argument: 0 the null device, 1 GL.
void BM_StartupToTitle(benchmark::State& state)
{
    const GfxBackend backend = state.range(0) == 0 ? GfxBackend::Null : GfxBackend::OpenGL;
    double firstMs = -1;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto app = BenchNewApp(backend, FLOW_TITLE);
        if (!BenchCreateApp(*app)) {
            state.SkipWithError("start-up failed");
            return;
        }
        BenchStep(*app);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / 1000.0);
        if (firstMs < 0) {
            firstMs = took.count();
        }
        if (app->m_FlowState != FLOW_TITLE || app->m_FrameSteps != 1) {
            state.SkipWithError("the first frame step was not the title's");
        }
        BenchEndOuting(app);
    }
    state.counters["first_ms"] = firstMs;
    state.counters["goal_ms"] = 1000;
}
BENCHMARK(BM_StartupToTitle)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("gl")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char** argv) { return BenchMainOnSoftwareGl(argc, argv); }
