// The angler figure's per-frame cost (pose from the motion keys and skin on
// the processor) and the load of a skinned model with its motion file, on
// the null device. Run from the build folder, where data/ lives.
#include <benchmark/benchmark.h>

#include "BenchDevice.h"

#include "engine/render/KeyframeModel.h"
#include "host/gfx/D3D8.h"

namespace {

const uint32_t kCastStart = 30900;

void PoseAndSkinFigure(benchmark::State& state)
{
    BenchDevice gfx;
    CTextureLibrary textures;
    CKeyframeModel figure;
    if (!gfx.device ||
        !figure.LoadWithMotion(gfx.device, "data\\human\\woman.x", "data\\human\\Motion.xak", &textures)) {
        state.SkipWithError("no device or no data folder here");
        return;
    }
    const uint32_t starts[1] = {kCastStart};
    figure.BuildMotionIndex(starts, 1);
    uint32_t clock = 0;
    for (auto _ : state) {
        figure.m_KeyTime = kCastStart + clock;
        figure.Animate(0);
        figure.UpdateSkin();
        clock = (clock + 60) % 6900;
    }
}
BENCHMARK(PoseAndSkinFigure);

void LoadFigureWithMotion(benchmark::State& state)
{
    BenchDevice gfx;
    CTextureLibrary textures;
    for (auto _ : state) {
        CKeyframeModel figure;
        if (!figure.LoadWithMotion(gfx.device, "data\\human\\woman.x", "data\\human\\Motion.xak", &textures)) {
            state.SkipWithError("no data folder here");
            return;
        }
    }
}
BENCHMARK(LoadFigureWithMotion)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
