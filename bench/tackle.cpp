// The tackle's cost per frame step on the null device: the angler ticking
// and posing both its figures (the drawn one skinned, the skeleton's hand
// markers read back), the rod placed in the hand and bent, and the line's
// simulation with its upload. Run from the build folder, where data/ lives.
#include <benchmark/benchmark.h>

#include "BenchDevice.h"

#include <cmath>

#include "engine/render/ModelLibrary.h"
#include "engine/render/SkinnedModel.h"
#include "engine/render/TextureLibrary.h"
#include "host/gfx/D3D8.h"
#include "world/fish/Angler.h"
#include "world/tackle/FishingLine.h"
#include "world/tackle/FishingRod.h"

namespace {

void PlaceRod(CFishingRod& rod, const D3DXMATRIX& hand)
{
    rod.m_Placement.m_Orientation = hand;
    rod.m_Placement.m_Orientation._41 = rod.m_Placement.m_Orientation._42 = rod.m_Placement.m_Orientation._43 = 0;
    rod.m_Placement.m_Position = D3DXVECTOR3(hand._41, hand._42, hand._43);
}

// One tick of the cast's release: the angler's motion, both poses, the rod
// from the hand trailing the swing.
void AnglerCastStep(benchmark::State& state)
{
    BenchDevice gfx;
    CModelLibrary models;
    CTextureLibrary textures;
    CAngler angler;
    CFishingRod rod;
    if (!gfx.device || !angler.Load(gfx.device, &models, &textures) || !rod.Load(gfx.device, &models, &textures)) {
        state.SkipWithError("no device or no data folder here");
        return;
    }
    for (auto _ : state) {
        if (angler.m_Finished) {
            angler.m_Motion = 16;
            angler.m_Clock = 0;
        }
        angler.TickMotion();
        angler.ApplyMotion();
        D3DXMATRIX hand;
        angler.Skeleton()->GetAttachMatrixA(&hand);
        PlaceRod(rod, hand * *angler.m_Transform.GetWorldMatrix());
        rod.Bend();
        benchmark::DoNotOptimize(rod.m_Tip);
    }
}
BENCHMARK(AnglerCastStep);

// One tick of a free line: the sinking and twenty relaxation passes, then
// the upload into the dynamic buffer.
void LineSimulation(benchmark::State& state)
{
    BenchDevice gfx;
    CFishingLine line;
    if (!gfx.device || line.Create(gfx.device) != 0) {
        state.SkipWithError("no device here");
        return;
    }
    line.SetEnds(D3DXVECTOR3(0, 2, 0), D3DXVECTOR3(3, 0, 20), 22);
    line.Straighten();
    for (auto _ : state) {
        line.Simulate();
        benchmark::DoNotOptimize(line.m_Points[32]);
    }
}
BENCHMARK(LineSimulation);

// A fight tick's rod: pulled by a lure beyond the line's reach.
void RodUnderLoad(benchmark::State& state)
{
    CFishingRod rod;
    D3DXMATRIX hand;
    D3DXMatrixTranslation(&hand, 0, 1.5f, 0);
    PlaceRod(rod, hand);
    rod.Straighten();
    float t = 0;
    for (auto _ : state) {
        rod.Pull(D3DXVECTOR3(std::sin(t), 0, 8), 6.0f);
        t += 0.01f;
        benchmark::DoNotOptimize(rod.m_Tip);
    }
}
BENCHMARK(RodUnderLoad);

} // namespace

BENCHMARK_MAIN();
