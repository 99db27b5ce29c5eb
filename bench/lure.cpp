// The current lure's cost per frame step as the retrieve runs it (reel tick,
// attachments in the scene, draw) for the costliest kinds: the soft bait
// with its skinned chain, the spinnerbait with arm, blade and two skirt
// layers, and the skirted jig. On the null device; run from the build
// folder, where data/ lives.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchDevice.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "world/environment/WaterEffects.h"
#include "world/tackle/Lure.h"
#include "world/tackle/LureSet.h"

namespace {

void LureFrameStep(benchmark::State& state, int32_t category, bool draw)
{
    BenchDevice gfx;
    CModelLibrary models;
    CTextureLibrary textures;
    CLureSet set;
    if (!gfx.device || !set.LoadLure(gfx.device, &models, &textures, category, category)) {
        state.SkipWithError("no device or no data folder here");
        return;
    }
    set.SelectSlot(category);
    CLure* lure = set.CurrentLure();
    CWaterEffects effects;
    lure->m_Transform.m_Position = D3DXVECTOR3(0, -1, 0);
    lure->ResetAttachments();
    const D3DXVECTOR3 tip(0, 2, 30);
    int tick = 0;
    gfx.device->BeginScene();
    for (auto _ : state) {
        float s = 0.006f + 0.004f * std::sin(0.05f * static_cast<float>(tick++));
        lure->UpdatePhysics(D3DXVECTOR3(0, 0.002f, s), tip, &effects, nullptr, 1);
        lure->SetGroundContact(0);
        lure->UpdateAttachmentsInScene(nullptr, nullptr, nullptr);
        if (draw) {
            set.Draw(gfx.device);
        }
        effects.Update();
    }
    gfx.device->EndScene();
}

void SoftBaitStep(benchmark::State& state) { LureFrameStep(state, 8, false); }
void SoftBaitStepAndDraw(benchmark::State& state) { LureFrameStep(state, 8, true); }
void SpinnerStep(benchmark::State& state) { LureFrameStep(state, 6, false); }
void SpinnerStepAndDraw(benchmark::State& state) { LureFrameStep(state, 6, true); }
void JigStepAndDraw(benchmark::State& state) { LureFrameStep(state, 7, true); }

BENCHMARK(SoftBaitStep);
BENCHMARK(SoftBaitStepAndDraw);
BENCHMARK(SpinnerStep);
BENCHMARK(SpinnerStepAndDraw);
BENCHMARK(JigStepAndDraw);

} // namespace

BENCHMARK_MAIN();
