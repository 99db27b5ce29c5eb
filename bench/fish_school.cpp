// The fish school's cost per frame step at the busiest spot (the fifth, with
// the special bass) with every fish active and in view: the lure interplay,
// the free-swim pass, both collision passes, and the underwater draw of
// every fish, on the null device. Run from the build folder, where data/
// lives.
#include <benchmark/benchmark.h>

#include "BenchDevice.h"

#include "engine/platform/PlayerProfile.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "host/gfx/D3D8.h"
#include "host/gfx/null/NullDevice.h"
#include "world/fish/FishSchool.h"

namespace {

// A bed far below and no structures: every query is made, none hits.
struct OpenWater {
    int SphereQuery(const D3DXVECTOR3&, float, D3DXVECTOR3*, D3DXVECTOR3*, float*) { return 0; }
    int SegmentQuery(const D3DXVECTOR3&, const D3DXVECTOR3&, D3DXVECTOR3*, D3DXVECTOR3*, float*) { return 0; }
    int HitSphere(const D3DXVECTOR3&, float, D3DXVECTOR3*, D3DXVECTOR3*, float*) { return 0; }
    int HitSegment(const D3DXVECTOR3&, const D3DXVECTOR3&, D3DXVECTOR3*, D3DXVECTOR3*, float*) { return 0; }
};

void SchoolFrameStep(benchmark::State& state)
{
    BenchDevice gfx;
    CModelLibrary models;
    CTextureLibrary textures;
    CPlayerProfile profile;
    profile.m_LakeSpot = 4;
    profile.m_SpecialBass = 1;
    CFishSchool school;
    if (!gfx.device || school.Load(gfx.device, &profile, "Data\\Point5\\", &models, nullptr, &textures, 100) < 0) {
        state.SkipWithError("no school (run from the build folder)");
        return;
    }
    if (auto* null = dynamic_cast<NullDevice*>(gfx.device)) {
        null->SetLogLimit(0); // the draws, not their log
    }
    OpenWater water;
    D3DXMATRIX view;
    D3DXMatrixIdentity(&view);
    const D3DXVECTOR3 lure(0, -1, 0), rodTip(0, 1.5f, -10), boat(0, 0, -10);
    gfx.device->BeginScene();
    for (auto _ : state) {
        school.UpdateLureInterplay(3, lure, rodTip, boat, 12.0f, nullptr);
        // viewMode 2 skips the cone: the first five fish swim every step.
        school.UpdateFreeSwim(view, 2);
        for (uint32_t i = 0; i < school.m_Count; ++i) {
            school.FishAt(i)->m_VisibleFull = 1;
        }
        school.CollideGround(water);
        school.CollideStructures(water);
        school.DrawFull(gfx.device);
    }
    gfx.device->EndScene();
    state.counters["fish"] = static_cast<double>(school.m_Count);
}
BENCHMARK(SchoolFrameStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
