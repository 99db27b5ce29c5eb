// The sky, the sun's glow and the weather on the GL backend: the dome's
// cross-fade through the sky shader, the glow held back by depth, and the
// generated sky at every time of day and weather over open water, written
// into the build folder as pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/app/ScreenMetrics.h"
#include "engine/render/MathHelpers.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/PosList.h"
#include "engine/render/TextureLibrary.h"
#include "host/dx/D3DXRenderToSurface.h"
#include "support/GlTestDevice.h"
#include "support/PngWrite.h"
#include "world/environment/BaitSchool.h"
#include "world/environment/EnvironmentFixtures.h"
#include "world/environment/FogControl.h"
#include "world/environment/LensFlare.h"
#include "world/environment/Rain.h"
#include "world/environment/Sky.h"
#include "world/environment/SunLight.h"
#include "world/environment/WaterBirds.h"

namespace {

int Red(uint32_t c) { return int((c >> 16) & 0xFF); }
int Green(uint32_t c) { return int((c >> 8) & 0xFF); }
int Blue(uint32_t c) { return int(c & 0xFF); }
int Alpha(uint32_t c) { return int(c >> 24); }

// The render and texture-stage states the game sets after every reset.
void SetGameDefaults(IDirect3DDevice8* dev, uint32_t width, uint32_t height)
{
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, 0.87266463f, float(width) / float(height), 0.1f, 400.0f);
    dev->SetTransform(D3DTS_PROJECTION, &projection);
    dev->SetRenderState(D3DRS_LIGHTING, 1);
    dev->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    dev->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    dev->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    dev->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    dev->SetRenderState(D3DRS_ALPHAREF, 8);
    dev->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    dev->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_EXP2);
}

// The screen metrics of a GL test device, put back afterwards.
class ScreenMetricsScope {
public:
    ScreenMetricsScope(uint32_t width, uint32_t height)
        : m_Viewport(g_ScreenViewport), m_ScaleX(g_ScreenScaleX), m_ScaleY(g_ScreenScaleY)
    {
        g_ScreenViewport = D3DVIEWPORT8{0, 0, width, height, 0.0f, 1.0f};
        g_ScreenScaleX = LayoutScaleX(width);
        g_ScreenScaleY = LayoutScaleY(height);
    }
    ~ScreenMetricsScope()
    {
        g_ScreenViewport = m_Viewport;
        g_ScreenScaleX = m_ScaleX;
        g_ScreenScaleY = m_ScaleY;
    }

private:
    D3DVIEWPORT8 m_Viewport;
    float m_ScaleX, m_ScaleY;
};

// A headless GL device with the game's defaults and its screen metrics;
// Open is false when there is no headless GL here.
class GameGlDevice : public GlTestDevice {
public:
    bool Open(uint32_t width, uint32_t height)
    {
        if (!Create(width, height)) {
            return false;
        }
        m_Metrics.emplace(width, height);
        SetGameDefaults(Device(), width, height);
        return true;
    }

private:
    std::optional<ScreenMetricsScope> m_Metrics;
};

// The shared libraries over the generated "data\cmn\" folder, models from
// "cmn.mpk", emptied at the end (before the device goes).
struct CommonLibraries {
    CommonLibraries()
    {
        textures.SetFolder("data\\cmn\\");
        models.SetFolder("data\\cmn\\");
        models.SetPackName("cmn.mpk");
    }
    ~CommonLibraries()
    {
        models.ReleaseAll();
        textures.ReleaseAll();
    }
    CModelLibrary models;
    CTextureLibrary textures;
};

// The lens flare from a flare pack written into a fresh work folder, on a
// 640 by 480 device; released at the end.
struct FlareScene {
    // 1 ready, 0 no headless GL here, -1 the pack or the flare failed.
    int Open()
    {
        if (!cwd.Ok() || !envfixture::WriteFlarePack()) {
            return -1;
        }
        if (!gl.Open(640, 480)) {
            return 0;
        }
        textures.SetFolder("data\\Cmn\\");
        return flare.Load(gl.Device(), &textures) == 0 ? 1 : -1;
    }
    ~FlareScene()
    {
        flare.Release();
        textures.ReleaseAll();
    }
    ScopedWorkDir cwd;
    GameGlDevice gl;
    CTextureLibrary textures;
    CLensFlare flare;
};

D3DXMATRIX LookFrom(const D3DXVECTOR3& eye, const D3DXVECTOR3& at)
{
    D3DXMATRIX view;
    D3DXVECTOR3 up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    return view;
}

} // namespace

TEST(SkyGl, CrossFadeBlendsTheTargetOverTheCurrentTexture)
{
    ScopedWorkDir cwd;
    ASSERT_TRUE(cwd.Ok());
    // A wall three times 10 by 10 across, 30 ahead of the camera once mirrored.
    SampleMesh wall;
    wall.AddVertex(-10, -10, -10, 0, 0, 1, 0, 1);
    wall.AddVertex(-10, 10, -10, 0, 0, 1, 0, 0);
    wall.AddVertex(10, -10, -10, 0, 0, 1, 1, 1);
    wall.AddVertex(10, 10, -10, 0, 0, 1, 1, 0);
    wall.indices = {0, 1, 2, 3};
    SampleMaterial material;
    material.indexCount = 4;
    wall.materials = {material};
    ASSERT_TRUE(envfixture::WriteSkyData(wall));

    GameGlDevice gl;
    if (!gl.Open(64, 64)) GTEST_SKIP() << "no headless GL here";
    IDirect3DDevice8* dev = gl.Device();
    dev->SetRenderState(D3DRS_LIGHTING, 0);
    dev->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    dev->SetTransform(D3DTS_VIEW, &g_IdentityMatrix);

    CModelLibrary models;
    CTextureLibrary textures;
    models.SetFolder("data\\Cmn\\");
    textures.SetFolder("data\\Cmn\\");
    CSky sky;
    ASSERT_EQ(sky.Load(dev, "sky.xop", &models, &textures), 1);
    auto drawAt = [&](int steps) {
        for (int i = 0; i < steps; ++i)
            sky.Update();
        dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        dev->BeginScene();
        sky.Draw(dev);
        dev->EndScene();
        return gl.Pixel(32, 32);
    };
    uint32_t steady = drawAt(0);
    EXPECT_EQ(steady & 0xFFFFFF, 0xFF0000u) << "the sunrise texture, red";
    sky.StepDayCycle();
    uint32_t start = drawAt(1);
    EXPECT_GE(Red(start), 250);
    EXPECT_LE(Green(start), 3);
    uint32_t middle = drawAt(2999);
    EXPECT_NEAR(Red(middle), 127, 3) << std::hex << middle;
    EXPECT_NEAR(Green(middle), 128, 3) << std::hex << middle;
    EXPECT_EQ(Blue(middle), 0);
    uint32_t late = drawAt(2999);
    EXPECT_LE(Red(late), 3);
    EXPECT_GE(Green(late), 252);
    uint32_t done = drawAt(2);
    EXPECT_EQ(sky.State(), 1);
    EXPECT_EQ(done & 0xFFFFFF, 0x00FF00u) << "the plain draw of the target";
    sky.ReleaseShader();
    models.ReleaseAll();
    textures.ReleaseAll();
}

TEST(SkyGl, SunGlowShowsOnlyWhereDepthIsStillAtTheFarPlane)
{
    FlareScene scene;
    const int open = scene.Open();
    ASSERT_GE(open, 0) << "the flare pack or the flare";
    if (!open) GTEST_SKIP() << "no headless GL here";
    GameGlDevice& gl = scene.gl;
    IDirect3DDevice8* dev = gl.Device();
    CLensFlare& flare = scene.flare;
    flare.SetPreset(1);

    // Looking level over the water from 1.7 up: the near water quad fills
    // the screen below the horizon.
    D3DXMATRIX view = LookFrom(D3DXVECTOR3(0, 1.7f, 0), D3DXVECTOR3(0, 1.7f, 10));
    dev->SetTransform(D3DTS_VIEW, &view);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    dev->BeginScene();
    // A grey shore in the upper left, drawn with depth.
    dev->SetRenderState(D3DRS_LIGHTING, 0);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    dev->SetTexture(0, nullptr);
    DrawRhwQuad(dev, 60, 60, 200, 200, 0xFF404040, 0.5f);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    flare.m_Visible = 1;
    flare.SetSunScreenPos(240, 160);
    flare.DrawSun(dev);
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    dev->EndScene();

    uint32_t sky = gl.Pixel(240, 230), shore = gl.Pixel(180, 180), water = gl.Pixel(240, 300);
    EXPECT_GT(Red(sky), 100) << "the glow over the sky " << std::hex << sky;
    EXPECT_GT(Blue(sky), 40) << "tinted by the glow texture " << std::hex << sky;
    EXPECT_EQ(shore & 0xFFFFFF, 0x404040u) << "the shore hides the glow " << std::hex << shore;
    EXPECT_EQ(water & 0xFFFFFF, 0u) << "the water quad's depth hides it " << std::hex << water;

    // The depth mark leaves the colour writes as they were: a later render
    // target keeps the alpha it is drawn with.
    IDirect3DTexture8* target = nullptr;
    IDirect3DSurface8* surface = nullptr;
    ASSERT_EQ(dev->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target), D3D_OK);
    ASSERT_EQ(target->GetSurfaceLevel(0, &surface), D3D_OK);
    IDirect3DSurface8* back = nullptr;
    IDirect3DSurface8* depth = nullptr;
    dev->GetRenderTarget(&back);
    dev->GetDepthStencilSurface(&depth);
    ASSERT_EQ(dev->SetRenderTarget(surface, nullptr), D3D_OK);
    dev->SetRenderState(D3DRS_ZENABLE, 0);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000, 1.0f, 0);
    dev->BeginScene();
    DrawRhwQuad(dev, 0, 0, 32, 32, 0x80FFFFFF, 0.5f);
    dev->EndScene();
    uint32_t drawn = gl.Pixel(16, 16);
    EXPECT_NEAR(Alpha(drawn), 0x80, 1) << std::hex << drawn;
    dev->SetRenderTarget(back, depth);
    SafeRelease(back);
    SafeRelease(depth);
    SafeRelease(surface);
    SafeRelease(target);
}

TEST(SkyGl, RainStreaksShowOverTheWater)
{
    GameGlDevice gl;
    constexpr uint32_t kW = 160, kH = 120;
    if (!gl.Open(kW, kH)) GTEST_SKIP() << "no headless GL here";
    IDirect3DDevice8* dev = gl.Device();
    D3DXMATRIX view = LookFrom(D3DXVECTOR3(0, 1.7f, 0), D3DXVECTOR3(0, 1.7f, 10));
    dev->SetTransform(D3DTS_VIEW, &view);
    CRain rain;
    ASSERT_EQ(rain.Init(dev), 1);
    rain.m_On = 1;
    // Every streak a vertical line from 4 up to the water, 5 ahead, spread
    // across the left half of the view.
    RainVertex* v = rain.Vertices();
    for (int32_t i = 0; i < RAIN_STREAK_COUNT; ++i) {
        float x = -2.2f + 2.2f * float(i % 30) / 30.0f;
        v[2 * i].x = v[2 * i + 1].x = x;
        v[2 * i].z = v[2 * i + 1].z = 5.0f;
        v[2 * i].y = 4.0f;
        v[2 * i + 1].y = 0.0f;
    }
    ASSERT_EQ(rain.RestoreDeviceObjects(dev), 0); // uploads the copy
    const uint32_t water = 0xFF203840;
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, water, 1.0f, 0);
    dev->BeginScene();
    dev->SetRenderState(D3DRS_LIGHTING, 0);
    dev->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    rain.Draw(dev);
    dev->EndScene();
    std::vector<uint32_t> argb;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(GfxCaptureRenderTarget(dev, &argb, &w, &h));
    int lit = 0, litRight = 0, brighterLow = 0, brighterHigh = 0;
    for (uint32_t y = 0; y < kH; ++y) {
        for (uint32_t x = 0; x < kW; ++x) {
            uint32_t c = argb[y * kW + x];
            if (c == water) continue;
            EXPECT_GT(Red(c), Red(water)) << "the streaks lighten the water";
            ++(x < kW / 2 ? lit : litRight);
        }
    }
    // Lower ends are more opaque than the tops: the streak fades upward.
    for (uint32_t x = 0; x < kW / 2; ++x) {
        brighterLow = std::max(brighterLow, Red(argb[(kH / 2 + 20) * kW + x]));
        brighterHigh = std::max(brighterHigh, Red(argb[(kH / 2 - 30) * kW + x]));
    }
    EXPECT_GT(lit, 200) << "streaks on the left";
    EXPECT_EQ(litRight, 0) << "none on the right";
    EXPECT_GT(brighterLow, brighterHigh);
}

// The occlusion probe as the stage renders it: the view drawn black-cleared
// into the 16 by 16 target, read back at the sun's texel.
TEST(SkyGl, ProbeFindsTheSunCoveredOnlyBehindTheShore)
{
    FlareScene scene;
    const int open = scene.Open();
    ASSERT_GE(open, 0) << "the flare pack or the flare";
    if (!open) GTEST_SKIP() << "no headless GL here";
    GameGlDevice& gl = scene.gl;
    IDirect3DDevice8* dev = gl.Device();
    CLensFlare& flare = scene.flare;
    // A bright shore over the left third of the probe's view.
    ASSERT_NE(flare.ProbeRenderer(), nullptr);
    ASSERT_EQ(flare.ProbeRenderer()->BeginScene(flare.ProbeSurface(), nullptr), D3D_OK);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    dev->SetRenderState(D3DRS_LIGHTING, 0);
    dev->SetRenderState(D3DRS_ZENABLE, 0);
    dev->SetTexture(0, nullptr);
    DrawRhwQuad(dev, 0, 0, 5, 16, 0xFFC0C0A0, 0.5f);
    ASSERT_EQ(flare.ProbeRenderer()->EndScene(), D3D_OK);
    struct Case {
        float x, y;
        int32_t clear;
    };
    for (const Case c : {Case{40, 240, 0}, Case{150, 100, 0}, Case{320, 240, 1}, Case{630, 20, 1}}) {
        flare.m_SunX = c.x;
        flare.m_SunY = c.y;
        flare.ReadProbe();
        EXPECT_EQ(flare.m_SunClear, c.clear) << c.x << ", " << c.y;
    }
}

// ---- the generated sky over open water -------------------------------------------------

namespace {

struct WaterVertex {
    float x, y, z, nx, ny, nz;
};

// Open water to the fog: a wide plane at y = 0, lit by the sun light.
void DrawWater(IDirect3DDevice8* dev)
{
    const float r = 390.0f;
    const WaterVertex quad[4] = {{-r, 0, r, 0, 1, 0}, {r, 0, r, 0, 1, 0}, {-r, 0, -r, 0, 1, 0}, {r, 0, -r, 0, 1, 0}};
    D3DMATERIAL8 water{};
    water.Diffuse = {0.20f, 0.32f, 0.36f, 1.0f};
    water.Ambient = {0.16f, 0.26f, 0.30f, 1.0f};
    dev->SetMaterial(&water);
    dev->SetTexture(0, nullptr);
    dev->SetTransform(D3DTS_WORLD, &g_IdentityMatrix);
    dev->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL);
    dev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(WaterVertex));
}

struct Outlook {
    const char* name;
    int32_t skyState;  // 0 to 5
    float dayFraction; // when the picture is taken
    uint32_t diffuse, ambient;
    FogColour fog;
    float density;
    bool sun;      // fine weather: the glow is drawn where the sun stands
    float heading; // where the camera looks, radians from +z (ignored with the sun)
};

} // namespace

TEST(SkyGl, EveryTimeOfDayAndWeatherOverTheWater)
{
    ScopedWorkDir cwd(TARNWICK_DATA_ROOT);
    ASSERT_TRUE(cwd.Ok());
    GameGlDevice gl;
    constexpr uint32_t kW = 640, kH = 480;
    if (!gl.Open(kW, kH)) GTEST_SKIP() << "no headless GL here";
    IDirect3DDevice8* dev = gl.Device();

    CommonLibraries libs;
    CModelLibrary& models = libs.models;
    CTextureLibrary& textures = libs.textures;
    CSky sky;
    ASSERT_EQ(sky.Load(dev, "sky.xop", &models, &textures), 1);
    models.SetPackName("");
    CLensFlare flare;
    ASSERT_EQ(flare.Load(dev, &textures), 0);

    // The first spot's presets (the night from the third spot's night event).
    const Outlook outlooks[] = {
        {"morning", 0, 0.04f, 0xA6A688, 0x82826E, {129, 118, 115}, 0.007f, true, 0},
        {"noon", 1, 0.5f, 0xF0F0F0, 0xA0A0A0, {128, 128, 128}, 0.002f, false, 2.6f},
        {"evening", 2, 0.92f, 0xA69C88, 0x827864, {128, 42, 20}, 0.0058f, true, 0},
        {"cloud", 3, 0.5f, 0x828282, 0x6E6E6E, {90, 90, 90}, 0.015f, false, 1.0f},
        {"rain", 4, 0.5f, 0x6E6E6E, 0x646464, {70, 70, 70}, 0.018f, false, -1.2f},
        {"night", 5, 0.5f, 0x202030, 0x202030, {32, 32, 32}, 0.015f, false, 0.4f},
    };
    for (const Outlook& o : outlooks) {
        SCOPED_TRACE(o.name);
        CSunLight sun;
        for (int i = 0; i < 3; ++i)
            sun.SetPreset(i, o.diffuse, o.ambient);
        sun.ApplyPreset(0);
        sun.Update(o.dayFraction);
        CFogControl fog;
        for (int i = 0; i < 3; ++i) {
            fog.m_ColourPresets[i] = o.fog;
            fog.m_DensityPresets[i] = o.density;
        }
        fog.ApplyPreset(0);
        // The dome has turned with the day as far as this picture's time.
        sky.m_Transform.Reset();
        sky.m_Transform.Scale(3.0f);
        sky.SetState(o.skyState);
        for (int i = 0; i < int(o.dayFraction * 18000.0f); ++i)
            sky.Update();

        // From the boat, 1.7 up, looking toward the sun when it shows.
        float heading = o.heading;
        if (o.sun) // the sun off to the left, so the ghosts string out across the view
            heading = std::atan2(sun.Position.x, sun.Position.z) + 0.3f;
        D3DXVECTOR3 eye(0, 1.7f, 0);
        D3DXVECTOR3 at(std::sin(heading) * 10, 1.7f + (o.sun ? 1.2f : 1.8f), std::cos(heading) * 10);
        D3DXMATRIX view = LookFrom(eye, at);
        D3DXMATRIX projection;
        dev->GetTransform(D3DTS_PROJECTION, &projection);
        dev->SetTransform(D3DTS_VIEW, &view);

        dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        dev->BeginScene();
        dev->SetLight(0, &sun);
        dev->LightEnable(0, 1);
        fog.Apply(dev);
        // The sky as the day pass draws it: unlit, unfogged, no depth writes.
        dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        dev->SetRenderState(D3DRS_FOGENABLE, 0);
        dev->SetRenderState(D3DRS_LIGHTING, 0);
        dev->SetRenderState(D3DRS_ZWRITEENABLE, 0);
        sky.Draw(dev);
        dev->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        // The water, lit and fogged.
        dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        dev->SetRenderState(D3DRS_LIGHTING, 1);
        dev->SetRenderState(D3DRS_FOGENABLE, 1);
        DrawWater(dev);
        dev->SetRenderState(D3DRS_FOGENABLE, 0);
        dev->SetRenderState(D3DRS_LIGHTING, 0);
        float sx = 0, sy = 0;
        flare.m_Visible = o.sun ? LensFlareProjectSun(sun.Position, view, projection, &sx, &sy) : 0;
        if (o.sun) {
            EXPECT_EQ(flare.m_Visible, 1) << "the sun stands in view";
            flare.SetPreset(o.skyState);
            flare.SetSunScreenPos(sx, sy);
            dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
            dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
            flare.DrawSun(dev);
            // Nothing covers the sun over open water: the ghosts too, after
            // the depth clear that ends the day pass.
            dev->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
            flare.m_SunClear = 1;
            dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
            flare.DrawGhosts(dev);
            dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        }
        if (o.skyState == 4) {
            // The rain as the day pass draws it, after falling a while about
            // the spot ahead of the camera.
            CRain rain;
            ASSERT_EQ(rain.Init(dev), 1);
            rain.m_On = 1;
            D3DXMATRIX world;
            D3DXMatrixInverse(&world, nullptr, &view);
            for (int i = 0; i < 300; ++i)
                rain.Update(world, nullptr);
            dev->SetRenderState(D3DRS_ZWRITEENABLE, 0);
            dev->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
            rain.Draw(dev);
            dev->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
            dev->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        }
        dev->EndScene();

        std::vector<uint32_t> argb;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(GfxCaptureRenderTarget(dev, &argb, &w, &h));
        std::string path = std::string(TARNWICK_DATA_ROOT) + "/sky_" + o.name + ".png";
        EXPECT_TRUE(WritePngPicture(path, argb, w, h)) << path;

        // The sky high up, the sky just over the horizon, the water near by:
        // each the mean of a band across the picture.
        auto band = [&](uint32_t y0, uint32_t y1, uint32_t x0, uint32_t x1) {
            uint64_t sum[3] = {0, 0, 0}, n = 0;
            for (uint32_t y = y0; y < y1; ++y)
                for (uint32_t x = x0; x < x1; ++x, ++n)
                    for (int k = 0; k < 3; ++k)
                        sum[k] += (argb[y * kW + x] >> (16 - 8 * k)) & 0xFF;
            return 0xFF000000u | uint32_t(sum[0] / n) << 16 | uint32_t(sum[1] / n) << 8 | uint32_t(sum[2] / n);
        };
        uint32_t high = band(10, 60, 0, kW), low = band(250, 290, kW / 4, kW * 3 / 4);
        uint32_t water = band(kH - 40, kH - 10, 0, kW);
        auto grey = [](uint32_t c) { return std::abs(Red(c) - Blue(c)) < 24 && std::abs(Red(c) - Green(c)) < 24; };
        auto bright = [](uint32_t c) { return (Red(c) + Green(c) + Blue(c)) / 3; };
        EXPECT_NE(high & 0xFFFFFF, 0u) << "the dome covers the view";
        EXPECT_NE(high & 0xFFFFFF, water & 0xFFFFFF);
        switch (o.skyState) {
        case 0: // a pale violet sky over a warm glow about the rising sun
            EXPECT_GE(Blue(high) + 12, Red(high)) << std::hex << high;
            EXPECT_GT(Red(low), Blue(low) + 30) << std::hex << low;
            EXPECT_GT(bright(low), 150);
            break;
        case 1: // deep blue
            EXPECT_GT(Blue(high), Red(high) + 60) << std::hex << high;
            EXPECT_GT(bright(low), bright(water));
            break;
        case 2: // a warm orange glow low, fading to a dusky violet-blue above
            EXPECT_GT(Red(low), Green(low) + 40) << std::hex << low;
            EXPECT_GT(Green(low), Blue(low)) << std::hex << low;
            EXPECT_LT(bright(high), bright(low)) << std::hex << high;
            EXPECT_GT(Blue(high), Green(high)) << std::hex << high;
            EXPECT_GE(Blue(high), Red(high)) << std::hex << high;
            break;
        case 3: // grey overcast
        case 4:
            EXPECT_TRUE(grey(high)) << std::hex << high;
            EXPECT_TRUE(grey(low)) << std::hex << low;
            EXPECT_GT(bright(high), 80);
            EXPECT_LT(bright(high), 170);
            break;
        case 5: // dark, bluish
            EXPECT_LT(bright(high), 40) << std::hex << high;
            EXPECT_GE(Blue(high), Red(high));
            EXPECT_LT(bright(water), 50);
            break;
        }
    }
    flare.Release();
    sky.ReleaseShader();
}

// The birds and a bait school up close, drawn under the passes' states: the
// birds through the z mirror under clockwise culling, the bait fish as they
// are under counter-clockwise culling. A face wound the wrong way would be
// culled and show the clear colour through the body.
TEST(SkyGl, BirdsAndBaitFishUpClose)
{
    ScopedWorkDir cwd(TARNWICK_DATA_ROOT);
    ASSERT_TRUE(cwd.Ok());
    GameGlDevice gl;
    constexpr uint32_t kW = 480, kH = 240;
    if (!gl.Open(kW, kH)) GTEST_SKIP() << "no headless GL here";
    IDirect3DDevice8* dev = gl.Device();
    CommonLibraries libs;
    CModelLibrary& models = libs.models;
    CTextureLibrary& textures = libs.textures;
    textures.SetPackName("aso.tpk");
    CWaterBirds ducks, herons;
    ASSERT_EQ(ducks.Load(dev, &models, &textures, 0), 1);
    ASSERT_EQ(herons.Load(dev, &models, &textures, 3), 1);
    CPosList one;
    Bytes file;
    PutU32(file, 1);
    for (float f : {0.0f, 0.0f, 0.0f})
        PutF32(file, f);
    ASSERT_EQ(one.LoadFromMemory(file.data(), file.size()), 1);
    CBaitSchools bait;
    ASSERT_EQ(bait.LoadFromPoints(dev, one, &models, &textures), 1);
    textures.SetPackName("");
    models.SetPackName("");

    CSunLight sun;
    sun.SetPreset(0, 0xF0F0F0, 0xA0A0A0);
    sun.ApplyPreset(0);
    sun.Update(0.3f);
    const uint32_t clear = 0xFF6080A0;

    // Side on, each bird turned to face right, the heron beside the duck.
    auto drawBirds = [&](const D3DXVECTOR3& eye, const D3DXVECTOR3& at, const char* name) {
        D3DXMATRIX view = LookFrom(eye, at);
        dev->SetTransform(D3DTS_VIEW, &view);
        dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0);
        dev->BeginScene();
        dev->SetLight(0, &sun);
        dev->LightEnable(0, 1);
        dev->SetRenderState(D3DRS_LIGHTING, 1);
        dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        for (CWaterBirds* birds : {&ducks, &herons}) {
            birds->m_Shown = 1;
            for (int32_t i = 0; i < WATER_BIRD_COUNT; ++i) {
                CTransform& t = birds->Bird(i).transform;
                t.Reset();
                t.Yaw(1.5707963f);
                t.m_Position = D3DXVECTOR3(birds == &ducks ? -0.6f : 0.6f, 0, i == 0 ? 0.0f : 50.0f);
            }
            birds->Draw(dev);
        }
        dev->EndScene();
        std::vector<uint32_t> argb;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(GfxCaptureRenderTarget(dev, &argb, &w, &h));
        EXPECT_TRUE(WritePngPicture(std::string(TARNWICK_DATA_ROOT) + "/" + name, argb, w, h));
        return argb;
    };
    std::vector<uint32_t> side = drawBirds(D3DXVECTOR3(0, 0.45f, -2.2f), D3DXVECTOR3(0, 0.4f, 0), "birds_side.png");
    // The duck on the left and the heron on the right each cover a good part
    // of their half: no face is lost to culling.
    int left = 0, right = 0;
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x)
            if ((side[y * kW + x] & 0xFFFFFF) != (clear & 0xFFFFFF)) ++(x < kW / 2 ? left : right);
    EXPECT_GT(left, 1500) << "the duck";
    EXPECT_GT(right, 1500) << "the heron";
    drawBirds(D3DXVECTOR3(-1.6f, 1.4f, -1.6f), D3DXVECTOR3(0, 0.3f, 0), "birds_above.png");

    // The bait school from a little way off, under water.
    D3DXMATRIX view = LookFrom(D3DXVECTOR3(0, 0.1f, -1.6f), D3DXVECTOR3(0, 0, 0));
    dev->SetTransform(D3DTS_VIEW, &view);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF103838, 1.0f, 0);
    dev->BeginScene();
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    bait.School(0).m_Active = 1;
    bait.Draw(dev);
    dev->EndScene();
    std::vector<uint32_t> argb;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(GfxCaptureRenderTarget(dev, &argb, &w, &h));
    EXPECT_TRUE(WritePngPicture(std::string(TARNWICK_DATA_ROOT) + "/bait_school.png", argb, w, h));
    int fish = 0;
    for (uint32_t c : argb)
        fish += (c & 0xFFFFFF) != 0x103838u;
    EXPECT_GT(fish, 200) << "fifty small fish show";
}
