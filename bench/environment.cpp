// The per-frame cost of the sky, sun lights, fogs, lens flare, birds, rain,
// dust and bait schools on the null device: each step's updates (as the
// environment drive makes them) and draws (as the spot passes make them),
// above water and under water. Run from the build folder, where data/ lives.
#include <benchmark/benchmark.h>

#include "engine/app/ScreenMetrics.h"
#include "engine/render/MathHelpers.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "host/gfx/D3D8.h"
#include "host/gfx/null/NullDevice.h"
#include "world/environment/BaitSchool.h"
#include "world/environment/FogControl.h"
#include "world/environment/LensFlare.h"
#include "world/environment/Rain.h"
#include "world/environment/Sky.h"
#include "world/environment/SunLight.h"
#include "world/environment/UnderwaterDust.h"
#include "world/environment/WaterBirds.h"
#include "world/environment/WaterEffects.h"

namespace {

// Owns the device and every part a benchmark needs. The constructor gives up by returning early
// with ok still false; the object then counts as built, so the destructor still runs in full and
// may meet a null device and parts that were never loaded.
struct Environment {
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    CModelLibrary models;
    CTextureLibrary textures;
    CSky sky;
    CSunLight above, below;
    CFogControl aboveFog, belowFog;
    CLensFlare flare;
    CWaterBirds birds;
    CRain rain;
    CUnderwaterDust dust;
    CBaitSchools bait;
    CWaterEffects effects;
    bool ok = false;

    Environment()
    {
        GfxSelectBackend(GfxBackend::Null);
        d3d = Direct3DCreate8(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS p;
        p.Windowed = 1;
        p.BackBufferWidth = 640;
        p.BackBufferHeight = 480;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.EnableAutoDepthStencil = 1;
        p.AutoDepthStencilFormat = D3DFMT_D16;
        if (!d3d ||
            FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device)))
            return;
        // The cast holds because the null backend was selected above. With no log kept, the loop
        // times the draws, not their recording.
        static_cast<NullDevice*>(device)->SetLogLimit(0);
        g_ScreenViewport = D3DVIEWPORT8{0, 0, 640, 480, 0.0f, 1.0f};
        g_ScreenScaleX = g_ScreenScaleY = 1.0f;
        // In the outing's order: common textures, flare, the dome with "cmn.mpk", the rest.
        textures.SetFolder("data\\cmn\\");
        if (!effects.Load(device, &textures) || FAILED(flare.Load(device, &textures))) return;
        models.SetFolder("Data\\Cmn\\");
        models.SetPackName("cmn.mpk");
        if (!sky.Load(device, "sky.xop", &models, &textures)) return;
        textures.SetPackName("aso.tpk");
        // The chain stops at the first load that fails, so the later ones are not tried and ok
        // stays false. The lines below run either way.
        ok = birds.Load(device, &models, &textures, 0) && bait.Load(device, "Data\\Point1\\", &models, &textures) &&
             dust.Load(device, &textures) && rain.Init(device);
        textures.SetPackName("");
        models.SetPackName("");
        for (int i = 0; i < 3; ++i) {
            above.SetPreset(i, 0xA6A688, 0x82826E);
            below.SetPreset(i, 0x669999, 0x4C664C);
        }
        birds.m_Shown = 1;
        rain.m_On = 1;
        flare.SetPreset(0);
        // One scene stays open through all the iterations and is ended by the destructor, so
        // opening and closing it is not timed.
        device->BeginScene();
    }
    // The members' own destructors run only after this body, when the device is already let go, so
    // what they hold is released by hand first, then the device, then d3d.
    ~Environment()
    {
        if (device) device->EndScene();
        sky.ReleaseShader();
        flare.Release();
        rain.Release();
        dust.Release();
        bait.Release();
        effects.Release();
        models.ReleaseAll();
        textures.ReleaseAll();
        SafeRelease(device);
        SafeRelease(d3d);
    }
};

// The loading is done before the loop and is not timed.
void EnvironmentAboveWater(benchmark::State& state)
{
    Environment env;
    if (!env.ok) {
        state.SkipWithError("no device or no data folder here");
        return;
    }
    CTransform camera;
    camera.m_Position = D3DXVECTOR3(0, 1.7f, 0);
    D3DXMATRIX view;
    // The camera never moves, so its view, the inverse of its world matrix, is worked out once.
    D3DXMatrixInverse(&view, nullptr, camera.GetWorldMatrix());
    env.sky.StepDayCycle(); // the dearer, blended sky
    float day = 0;
    for (auto _ : state) {
        env.birds.Update(&view);
        env.flare.m_Visible = 1;
        env.flare.SetSunScreenPos(300, 200);
        // The probe is read only on the passes that ask for it, so the time reported spreads that
        // cost over all of them.
        if (env.flare.IsProbeFrame()) env.flare.ReadProbe();
        env.rain.Update(*camera.GetWorldMatrix(), &env.effects);
        // The dust, the lower light and the lower fog are updated here too, though only the upper
        // side is drawn below.
        env.dust.Update(camera, &view);
        env.sky.Update();
        env.above.Update(day);
        env.below.Update(day);
        env.aboveFog.Update();
        env.belowFog.Update();
        env.flare.UpdateFade();
        // Climbs from 0 to about 1 in some 10000 passes, then starts again. It can end a hair over
        // 1: 0.99995 becomes 1.00005, and the next pass sets 0.
        day = day < 1 ? day + 0.0001f : 0;

        // The fog is applied ahead of the draws, and the ghosts come last, over the rain.
        env.aboveFog.Apply(env.device);
        env.birds.Draw(env.device);
        env.sky.Draw(env.device);
        env.flare.DrawSun(env.device);
        env.rain.Draw(env.device);
        env.flare.DrawGhosts(env.device);
    }
}
BENCHMARK(EnvironmentAboveWater);

// Birds and rain were switched on by the constructor but are neither updated nor drawn here.
void EnvironmentUnderWater(benchmark::State& state)
{
    Environment env;
    if (!env.ok) {
        state.SkipWithError("no device or no data folder here");
        return;
    }
    CTransform camera;
    camera.m_Position = D3DXVECTOR3(0, -2, 0);
    D3DXMATRIX view;
    D3DXMatrixInverse(&view, nullptr, camera.GetWorldMatrix());
    for (auto _ : state) {
        env.bait.Update(view);
        env.dust.Update(camera, &view);
        env.sky.Update();
        // The lights get a fixed midway value, where the other benchmark sweeps it.
        env.above.Update(0.5f);
        env.below.Update(0.5f);
        env.aboveFog.Update();
        env.belowFog.Update();
        env.flare.UpdateFade();

        env.belowFog.Apply(env.device);
        env.dust.Draw(env.device);
        env.bait.Draw(env.device);
    }
    state.counters["schools"] = double(env.bait.Count());
}
BENCHMARK(EnvironmentUnderWater);

} // namespace

// Defines main, so it must stand outside the unnamed namespace.
BENCHMARK_MAIN();
