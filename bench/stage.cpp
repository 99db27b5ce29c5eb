// The fishing outing on the null device: the cost of one frame step (the
// stage's update and the submission of its draws) at each lake spot, with
// the boat steering in the aiming phase, against the 16.67 ms step (goal: 3 %
// of it, 500 us); the time to load an outing once its files are in the
// caches (goal: 0.3 s); and the process's resident memory in an outing at
// each spot after a game minute of fishing (goal: 150 MB). Each goal stands
// beside its figure as a counter.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "BenchMain.h"
#include "BenchOuting.h"
#include "host/gfx/GfxCapture.h"
#include "host/gfx/gl/GlDevice.h"
#include "host/input/DInputKeys.h"
#include "host/os/HostMemory.h"
#include "stage/play/spots/StagePoint.h"
#include "stage/seams/StageProbe.h"

// The game's own heap: the bytes the program's own code holds through
// operator new (the game, statically linked here), told apart from what the
// libraries allocate (the GL driver and its compiler) by the caller's
// address. Each block carries its size and whether it was counted.
extern "C" char __executable_start;
extern "C" char etext;

namespace {

std::atomic<int64_t> g_GameHeapBytes{0};
constexpr size_t kBlockHeader = 16;

void* CountedNew(size_t size, const void* caller)
{
    auto* block = static_cast<uint8_t*>(std::malloc(size + kBlockHeader));
    if (!block) {
        throw std::bad_alloc();
    }
    const bool own = caller >= &__executable_start && caller < &etext;
    auto* header = reinterpret_cast<size_t*>(block);
    header[0] = size;
    header[1] = own ? 1 : 0;
    if (own) {
        g_GameHeapBytes += static_cast<int64_t>(size);
    }
    return block + kBlockHeader;
}

void CountedDelete(void* p)
{
    if (!p) {
        return;
    }
    auto* block = static_cast<uint8_t*>(p) - kBlockHeader;
    auto* header = reinterpret_cast<size_t*>(block);
    if (header[1]) {
        g_GameHeapBytes -= static_cast<int64_t>(header[0]);
    }
    std::free(block);
}

} // namespace

void* operator new(size_t size) { return CountedNew(size, __builtin_return_address(0)); }
void* operator new[](size_t size) { return CountedNew(size, __builtin_return_address(0)); }
void operator delete(void* p) noexcept { CountedDelete(p); }
void operator delete[](void* p) noexcept { CountedDelete(p); }
void operator delete(void* p, size_t) noexcept { CountedDelete(p); }
void operator delete[](void* p, size_t) noexcept { CountedDelete(p); }

namespace {

void BM_OutingFrameStep(benchmark::State& state)
{
    auto app = BenchStartOuting(GfxBackend::Null, static_cast<int32_t>(state.range(0)));
    if (!app) {
        state.SkipWithError("the outing did not load");
        return;
    }
    BenchSteerInCircle(*app);
    for (auto _ : state) {
        BenchStep(*app);
    }
    auto* stage = dynamic_cast<CStage*>(app->m_Scene);
    state.counters["phase"] = stage ? CStageView(*stage).m_PlayPhase : -1;
    state.counters["goal_us"] = 500;
    BenchEndOuting(app);
}
BENCHMARK(BM_OutingFrameStep)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// A second outing at the same spot: the stage's own files come from disk
// again, the shared ones from the libraries' caches as on a second day. On
// GL (llvmpipe, headless) the load also uploads the textures and compiles
// the vertex shaders the outing makes ("vertex_stages" counts the vertex
// stages GL then holds compiled); the programs the first frames draw with
// stay linked from the first outing.
void BM_OutingLoadWarm(benchmark::State& state)
{
    auto app = BenchStartOuting(state.range(0) ? GfxBackend::OpenGL : GfxBackend::Null, 0);
    if (!app) {
        state.SkipWithError("the outing did not load");
        return;
    }
    for (auto _ : state) {
        CStage* stage = NewStageForSpot(0);
        HRESULT hr = stage->Init(app->m_Device, app->m_SoundDevice, &app->m_Shared, &app->m_Profile);
        benchmark::DoNotOptimize(hr);
        GfxFinishDrawing(app->m_Device);
        if (auto* gl = dynamic_cast<GlDevice*>(app->m_Device)) {
            state.counters["vertex_stages"] = static_cast<double>(gl->CompiledVertexStages());
        }
        stage->DeleteDeviceObjects();
        delete stage;
    }
    state.counters["goal_ms"] = state.range(0) ? 500 : 300;
    BenchEndOuting(app);
}
BENCHMARK(BM_OutingLoadWarm)
    ->ArgName("gl")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

// An outing loaded and fished for a while, on the null device for a game
// minute and on GL (llvmpipe, headless) for ten seconds of it: the boat
// steered a little, then casts, reeling and strikes by a fixed rhythm. The
// memory is the whole process's, so a spot run after others in the same
// process also counts what they left in the shared caches; run one alone
// (--benchmark_filter='BM_OutingMemory/spot:N/gl:G') for its own figure.
// "anon_MB" is the process's own part, "files_MB" the mapped code of the
// program and its libraries (on GL mostly the rasteriser's compiler);
// "heap_MB" is all the process's heap in use, "game_heap_MB" the part the
// game's own code holds (above).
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
        const struct mallinfo2 heap = mallinfo2();
        state.counters["heap_MB"] = static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
        state.counters["game_heap_MB"] = static_cast<double>(g_GameHeapBytes.load()) / (1024.0 * 1024.0);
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
