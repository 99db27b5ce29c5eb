// The lake bed's collision queries as the fish's ground pass asks them at
// the first spot: for each of 16 fish spread over the water a step's sweep,
// the push-out sphere and the 20-unit look-ahead, all against the bed's real
// quadrant meshes, on the null device. Run from the build folder, where data/
// lives.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchDevice.h"

#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "world/environment/LakeBottom.h"

namespace {

constexpr int kFish = 16;

void BedGroundPass(benchmark::State& state)
{
    BenchDevice gfx;
    CModelLibrary models;
    CTextureLibrary textures;
    models.SetFolder("Data\\Point1\\");
    models.SetPackName("point1.mpk");
    textures.SetFolder("Data\\Point1\\");
    textures.SetPackName("point1.tpk");
    CLakeBottom bottom;
    if (!gfx.device || !bottom.Load(gfx.device, "ug_%02d.xop", &models, &textures)) {
        state.SkipWithError("no lake bed (run from the build folder)");
        return;
    }
    // Fish on a spiral over the water, 1.5 deep, each heading round it.
    D3DXVECTOR3 at[kFish], ahead[kFish];
    for (int k = 0; k < kFish; ++k) {
        const float a = 0.9f * static_cast<float>(k), r = 2.0f + 1.6f * static_cast<float>(k);
        at[k] = D3DXVECTOR3(r * std::sin(a), -1.5f, r * std::cos(a));
        ahead[k] = at[k] + D3DXVECTOR3(20.0f * std::cos(a), -0.5f, -20.0f * std::sin(a));
    }
    int hits = 0;
    for (auto _ : state) {
        for (int k = 0; k < kFish; ++k) {
            D3DXVECTOR3 point, normal;
            float distance = 0;
            const D3DXVECTOR3 before = at[k] + D3DXVECTOR3(0, 0.02f, 0.02f);
            hits += bottom.SegmentQuery(before, at[k], &point, &normal, &distance);
            hits += bottom.SphereQuery(at[k], 0.1f, &point, &normal, &distance);
            hits += bottom.SegmentQuery(at[k], ahead[k], &point, &normal, &distance);
        }
    }
    benchmark::DoNotOptimize(hits);
    uint32_t triangles = 0;
    for (int32_t q = 0; q < LAKE_QUADRANTS; ++q) {
        triangles += bottom.Mesh(q).GetTriangleCount();
    }
    state.counters["triangles"] = triangles;
    state.counters["queries"] = 3 * kFish;
}
BENCHMARK(BedGroundPass)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
