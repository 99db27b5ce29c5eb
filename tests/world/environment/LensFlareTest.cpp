// The lens flare: the glow's colour fade, the sun's place on the screen and
// the ghosts along its line, the occlusion probe and the two draws.
#include "world/environment/LensFlare.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/MathHelpers.h"
#include "engine/render/TextureLibrary.h"
#include "host/gfx/null/NullGfxConfig.h"
#include "support/NullDeviceScope.h"
#include "world/environment/EnvironmentFixtures.h"

namespace {

// Gives each test a work folder holding a freshly written flare pack, a null device, a texture
// library pointed at the pack's folder and one flare. SetUp does not load the flare, so a test
// calls Load() itself before it needs textures, the probe or a draw. Members are destroyed in
// reverse order of declaration, so the flare and the library go before the device they were loaded
// on.
class LensFlareTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pack and the library's folder are relative paths, so the work folder must be in
        // place before either is used.
        ASSERT_TRUE(m_Cwd.Ok());
        ASSERT_TRUE(envfixture::WriteFlarePack());
        m_Textures.SetFolder("data\\Cmn\\");
    }
    void TearDown() override
    {
        // Both hold device objects, so they are let go while m_Gfx still has its device. TearDown
        // also runs after an assertion has ended the test early.
        m_Flare.Release();
        m_Textures.ReleaseAll();
    }
    HRESULT Load() { return m_Flare.Load(m_Gfx.Device(), &m_Textures); }
    NullDevice* Null() { return m_Gfx.Null(); }

    // Writes one probe texel.
    void SetProbeTexel(uint32_t column, uint32_t row, uint16_t value)
    {
        IDirect3DTexture8* probe = m_Flare.ProbeTexture();
        ASSERT_NE(probe, nullptr);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(probe->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Rows lie Pitch bytes apart, which may be more than the texels themselves take, so the
        // row offset comes from the lock and not from the width. The texel is then stored low byte
        // first: 0x0841 goes in as 0x41, 0x08.
        auto* row0 = static_cast<uint8_t*>(locked.pBits) + size_t(row) * locked.Pitch;
        row0[column * 2] = static_cast<uint8_t>(value);
        row0[column * 2 + 1] = static_cast<uint8_t>(value >> 8);
        probe->UnlockRect(0);
    }

    ScopedWorkDir m_Cwd;
    NullDeviceScope m_Gfx;
    CTextureLibrary m_Textures;
    CLensFlare m_Flare;
};

// The centre of a sprite from its vertices (which carry the -0.5 shift).
void SpriteCentre(const CSprite2D& sprite, float* x, float* y)
{
    // Vertices 0 and 3 are opposite corners, so their mean is the centre whatever the sprite's
    // size. A sprite centred on x = 320 has a corner mean of 319.5, and the added 0.5 brings it
    // back.
    const SpriteVertex* v = sprite.Vertices();
    *x = 0.5f * (v[0].x + v[3].x) + 0.5f;
    *y = 0.5f * (v[0].y + v[3].y) + 0.5f;
}

} // namespace

TEST_F(LensFlareTest, LoadsFromItsPackAndFailsOnAMissingTexture)
{
    ASSERT_EQ(Load(), 0);
    // Load must leave no pack selected in the library, here after success and below after a
    // failure, or the next user of the shared library would inherit the flare's pack name.
    EXPECT_STREQ(m_Textures.m_PackName, "");
    EXPECT_NE(m_Flare.SunTexture(), nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(m_Flare.GhostTexture(i), nullptr);
    EXPECT_NE(m_Flare.GhostTexture(0), m_Flare.GhostTexture(1));
    EXPECT_NE(m_Flare.ProbeRenderer(), nullptr);
    EXPECT_TRUE(m_Flare.ColourWriteMasking());
    EXPECT_EQ(m_Flare.State(), 0);

    // Each round leaves a different texture out of the pack. It needs its own work folder, so that
    // the complete pack from SetUp is not found instead, and its own library, which holds none of
    // the textures loaded above.
    for (int skip = 0; skip < 4; ++skip) {
        ScopedWorkDir cwd;
        ASSERT_TRUE(cwd.Ok());
        ASSERT_TRUE(envfixture::WriteFlarePack("data/Cmn/lnz.tpk", skip));
        CTextureLibrary textures;
        textures.SetFolder("data\\Cmn\\");
        CLensFlare flare;
        EXPECT_EQ(flare.Load(m_Gfx.Device(), &textures), E_FAIL) << skip;
        EXPECT_STREQ(textures.m_PackName, "");
    }
}

TEST_F(LensFlareTest, SunPositionSetsAlphaAndGhostsAlongItsLine)
{
    ASSERT_EQ(Load(), 0);
    m_Flare.SetPreset(0);
    struct Case {
        float x, y;
        uint32_t alpha;
    };
    // The expected alphas fit a straight fall from 255 at the centre to 0 at 400 pixels: 100
    // pixels away gives 255 * 0.75 = 191.25, cut to 191, and the corner gives 255 * 1.4 / 400 =
    // 0.89, cut to 0.
    const Case cases[] = {
        {320, 240, 255}, // the centre: every ghost on the centre too
        {220, 240, 191}, // 100 left
        {1, 1, 0},       // a corner: distance 398.6, alpha 0
        {700, 700, 0},   // beyond the fade distance: held at 0, not wrapped
    };
    for (const Case& c : cases) {
        m_Flare.SetSunScreenPos(c.x, c.y);
        EXPECT_EQ(CLensFlare::AlphaAt(c.x, c.y), c.alpha) << c.x;
        const SpriteVertex* sun = m_Flare.SunSprite().Vertices();
        // Alpha sits in the top byte over the glow's preset colour, while the ghosts checked below
        // carry the same alpha over plain white. The glow's z of 1 is the far plane, so nearer
        // depth can hide it; the ghosts stand at z = 0.
        EXPECT_EQ(sun[0].colour, (c.alpha << 24) | 0xFFFF64u) << c.x;
        EXPECT_FLOAT_EQ(sun[0].z, 1.0f);
        float sx, sy;
        SpriteCentre(m_Flare.SunSprite(), &sx, &sy);
        EXPECT_NEAR(sx, c.x, 1e-3f);
        EXPECT_NEAR(sy, c.y, 1e-3f);
        // The step factors add up from ghost to ghost, so each place depends on those before it.
        // The running sum is a fraction of the way from the sun to the screen centre: 0 is on the
        // sun, 1 is on the centre and more than 1 is past it.
        float along = 0;
        for (int i = 0; i < LENS_FLARE_GHOST_COUNT; ++i) {
            along += LENS_FLARE_GHOSTS[i].stepFactor * 0.2375f;
            float gx, gy;
            SpriteCentre(m_Flare.GhostSprite(i), &gx, &gy);
            EXPECT_NEAR(gx, c.x + along * (320 - c.x), 1e-3f) << c.x << " ghost " << i;
            EXPECT_NEAR(gy, c.y + along * (240 - c.y), 1e-3f) << c.x << " ghost " << i;
            EXPECT_EQ(m_Flare.GhostSprite(i).Vertices()[0].colour, (c.alpha << 24) | 0xFFFFFFu);
            EXPECT_FLOAT_EQ(m_Flare.GhostSprite(i).Vertices()[0].z, 0.0f);
        }
    }
    // The same rule with fixed numbers: the centre lies 100 to the right and ghost 0 moves 42.75
    // of that, a fraction of 0.4275, which is a step factor of 1.8 times 0.2375. The sun is level
    // with the centre, so y does not change.
    m_Flare.SetSunScreenPos(220, 240);
    float gx, gy;
    SpriteCentre(m_Flare.GhostSprite(0), &gx, &gy);
    EXPECT_NEAR(gx, 262.75f, 1e-3f);
    EXPECT_NEAR(gy, 240.0f, 1e-3f);
}

TEST(LensFlareProjection, TheSunOnTheScreenBehindTheCameraOrOffTheEdge)
{
    D3DXMATRIX view, projection;
    D3DXVECTOR3 eye(0, 2, 0), at(0, 2, 10), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.87266463f, 4.0f / 3.0f, 0.1f, 400.0f);
    struct Case {
        const char* what;
        D3DXVECTOR3 sun;
        int32_t visible;
        float x, y;
    };
    // With a half angle of 25 degrees, the sun 50 up at distance 300 lands 240 * (1/6) / 0.4663 =
    // 85.8 pixels above the centre. The sun straight behind would divide out to the exact centre,
    // so only the sign of its depth can reject it, and the one beside the camera has depth 0,
    // where no division is possible. The one to the right comes out at about 2.1 times the half
    // width.
    const Case cases[] = {
        {"straight ahead", {0, 2, 300}, 1, 320, 240},
        {"ahead and up", {0, 52, 300}, 1, 320, 240 - 240 * (50.0f / 300) / std::tan(0.43633232f)},
        {"behind the camera", {0, 2, -300}, 0, 0, 0},
        {"off the right edge", {400, 2, 300}, 0, 0, 0},
        {"beside the camera", {300, 2, 0}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        float x = -1, y = -1;
        EXPECT_EQ(LensFlareProjectSun(c.sun, view, projection, &x, &y), c.visible) << c.what;
        if (c.visible) {
            EXPECT_NEAR(x, c.x, 0.01f) << c.what;
            EXPECT_NEAR(y, c.y, 0.01f) << c.what;
        }
    }
}

TEST_F(LensFlareTest, ColourFadesThroughTheTimesOfDay)
{
    ASSERT_EQ(Load(), 0);
    // Setting the evening first and the morning after it shows that SetPreset replaces the colour
    // at once, with no fade between them.
    m_Flare.SetPreset(2);
    EXPECT_EQ(m_Flare.Colour(), 0xC8B45Au);
    m_Flare.SetPreset(0);
    EXPECT_EQ(m_Flare.Colour(), 0xFFFF64u);
    m_Flare.StartNextPreset();
    EXPECT_EQ(m_Flare.State(), PRESET_FADING);
    // A fade takes 180 steps, so blue rises from 100 to 255 by about 0.86 a step. The colour is
    // cut to whole numbers, so the first step shows no change.
    m_Flare.UpdateFade();
    EXPECT_EQ(m_Flare.Colour(), 0xFFFF64u) << "recomputed on the fade: blue 100.86, truncated";
    for (int i = 1; i < 90; ++i)
        m_Flare.UpdateFade();
    EXPECT_EQ(m_Flare.Colour() & 0xFFFF00u, 0xFFFF00u);
    // Ninety steps are done by now, which puts blue at 100 + 77.5 = 177.5. The tolerance of 1
    // allows for rounding in the summed floats.
    EXPECT_NEAR(static_cast<int>(m_Flare.Colour() & 0xFF), 177, 1);
    // If this call restarted the fade or moved its target on, the state would not reach 1 on
    // exactly the 180th step below.
    m_Flare.StartNextPreset(); // ignored while fading
    for (int i = 90; i < 179; ++i)
        m_Flare.UpdateFade();
    EXPECT_EQ(m_Flare.State(), PRESET_FADING);
    m_Flare.UpdateFade(); // the 180th step ends it (float arithmetic)
    EXPECT_EQ(m_Flare.State(), 1);
    EXPECT_EQ(m_Flare.Colour(), 0xFFFFFFu);
    m_Flare.StartNextPreset();
    for (int i = 0; i < 180; ++i)
        m_Flare.UpdateFade();
    EXPECT_EQ(m_Flare.State(), 2);
    m_Flare.StartNextPreset();
    for (int i = 0; i < 180; ++i)
        m_Flare.UpdateFade();
    EXPECT_EQ(m_Flare.State(), 0) << "evening fades back to morning";
    EXPECT_EQ(m_Flare.Colour(), 0xFFFF64u);
}

// A day that starts at midday or in the evening fades the glow on from the
// colour it started with.
TEST(LensFlareFade, TheFadeStartsFromThePresetSet)
{
    struct Case {
        int32_t start;
        int32_t next;
        D3DCOLOR halfway; // each channel within 1
        D3DCOLOR nextColour;
    };
    // The halfway colours are channel means, cut to whole numbers. From 0xFFFFFF to 0xC8B45A, red
    // is (255 + 200) / 2 = 227.5 or 0xE3, green 217.5 or 0xD9 and blue 172.5 or 0xAC. No device or
    // Load is needed, as the fade is arithmetic alone.
    const Case cases[] = {{0, 1, 0xFFFFB1u, 0xFFFFFFu}, {1, 2, 0xE3D9ACu, 0xC8B45Au}, {2, 0, 0xE3D95Fu, 0xFFFF64u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        CLensFlare flare; // a new outing's, in the morning state
        flare.SetPreset(c.start);
        EXPECT_EQ(flare.State(), c.start);
        flare.StartNextPreset();
        for (int i = 0; i < 90; ++i)
            flare.UpdateFade();
        // Channels are compared one at a time, because an error of 1 in a low channel could carry
        // into the next if the packed values were compared.
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>((flare.Colour() >> shift) & 0xFF),
                        static_cast<int>((c.halfway >> shift) & 0xFF), 1)
                << "channel at bit " << shift;
        for (int i = 90; i < 180; ++i)
            flare.UpdateFade();
        EXPECT_EQ(flare.State(), c.next);
        EXPECT_EQ(flare.Colour(), c.nextColour);
    }
}

TEST_F(LensFlareTest, ProbeEveryOtherFrameWhileVisible)
{
    ASSERT_EQ(Load(), 0);
    m_Flare.m_Visible = 1;
    EXPECT_EQ(m_Flare.IsProbeFrame(), 1) << "the first call after loading";
    EXPECT_EQ(m_Flare.IsProbeFrame(), 0);
    EXPECT_EQ(m_Flare.IsProbeFrame(), 1);
    m_Flare.m_Visible = 0;
    // Two calls are needed here. The last visible call returned 1, so plain alternation would give
    // 0 next anyway; only the second 0 shows that a hidden sun stops the probe.
    EXPECT_EQ(m_Flare.IsProbeFrame(), 0);
    EXPECT_EQ(m_Flare.IsProbeFrame(), 0);
}

TEST_F(LensFlareTest, ProbeReadsTheTexelNearestTheSun)
{
    ASSERT_EQ(Load(), 0);
    struct Case {
        float x, y;
        uint32_t column, row;
    };
    // The 640 by 480 screen maps onto 16 by 16 texels of 40 by 30 pixels, rounded to the nearest.
    // So 19.9 / 40 = 0.4975 goes to column 0 and 20 / 40 = 0.5 to column 1. Results are held to
    // 0..15: 630 / 40 = 15.75 would round to 16, and negative places would fall before the first
    // texel.
    const Case cases[] = {
        {320, 240, 8, 8},     {630, 240, 15, 8}, {639, 479, 15, 15}, {10, 10, 0, 0},
        {19.9f, 14.9f, 0, 0}, {20, 15, 1, 1},    {-300, -200, 0, 0},
    };
    for (const Case& c : cases) {
        uint32_t column = 99, row = 99;
        CLensFlare::ProbeTexel(c.x, c.y, &column, &row);
        EXPECT_EQ(column, c.column) << c.x;
        EXPECT_EQ(row, c.row) << c.y;

        SetProbeTexel(c.column, c.row, 0);
        m_Flare.m_SunX = c.x;
        m_Flare.m_SunY = c.y;
        m_Flare.ReadProbe();
        EXPECT_EQ(m_Flare.m_SunClear, 1) << "black: nothing covers the sun at " << c.x;
        SetProbeTexel(c.column, c.row, 0x0841);
        m_Flare.ReadProbe();
        EXPECT_EQ(m_Flare.m_SunClear, 0) << "covered at " << c.x;
        SetProbeTexel(c.column, c.row, 0);
    }
}

TEST_F(LensFlareTest, DrawSunMarksTheWaterDepthThenDrawsTheGlow)
{
    ASSERT_EQ(Load(), 0);
    IDirect3DDevice8* dev = m_Gfx.Device();
    m_Flare.SetPreset(1);
    m_Flare.SetSunScreenPos(300, 200);
    Null()->ClearCalls();
    m_Flare.DrawSun(dev);
    EXPECT_TRUE(Null()->Draws().empty()) << "nothing while the sun is not visible";

    // Two different masks are tried, because a draw that always put back 0xF would pass with the
    // first and fail with the second.
    for (uint32_t before : {0xFu, 0x7u}) {
        dev->SetRenderState(D3DRS_COLORWRITEENABLE, before);
        dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        m_Flare.m_Visible = 1;
        Null()->ClearCalls();
        m_Flare.DrawSun(dev);
        auto draws = Null()->Draws();
        ASSERT_EQ(draws.size(), 2u);
        const NullGfxCall& mark = *draws[0];
        EXPECT_EQ(mark.name, "DrawPrimitiveUP");
        // The first draw must change depth alone: colour writes are off, so the quad cannot be
        // seen, and depth writes are on, so it can hide the glow drawn at the far plane after it.
        EXPECT_EQ(mark.renderStates[D3DRS_COLORWRITEENABLE], 0u);
        EXPECT_EQ(mark.renderStates[D3DRS_ZWRITEENABLE], 1u);
        EXPECT_EQ(mark.renderStates[D3DRS_ALPHABLENDENABLE], 0u);
        EXPECT_EQ(mark.renderStates[D3DRS_CULLMODE], uint32_t(D3DCULL_CW));
        EXPECT_EQ(mark.vertexShader, 0x42u);
        EXPECT_EQ(mark.textures[0], nullptr);
        auto quad = NullDeviceScope::VerticesOf<FlareQuadVertex>(mark);
        ASSERT_EQ(quad.size(), 4u);
        EXPECT_FLOAT_EQ(quad[0].x, 100.0f);
        EXPECT_FLOAT_EQ(quad[3].z, -100.0f);
        const NullGfxCall& glow = *draws[1];
        EXPECT_EQ(glow.renderStates[D3DRS_COLORWRITEENABLE], before) << "the mask in force before comes back";
        EXPECT_EQ(glow.renderStates[D3DRS_ALPHABLENDENABLE], 1u);
        EXPECT_EQ(glow.renderStates[D3DRS_ZWRITEENABLE], 0u);
        EXPECT_EQ(glow.renderStates[D3DRS_CULLMODE], uint32_t(D3DCULL_CCW));
        EXPECT_EQ(glow.textures[0], m_Flare.SunTexture());
        auto sprite = NullDeviceScope::VerticesOf<SpriteVertex>(glow);
        ASSERT_EQ(sprite.size(), 4u);
        EXPECT_FLOAT_EQ(sprite[0].z, 1.0f);
        // The caller's depth write and culling settings must be back after the glow, which itself
        // needed both changed.
        uint32_t zwrite = 0, cull = 0;
        dev->GetRenderState(D3DRS_ZWRITEENABLE, &zwrite);
        dev->GetRenderState(D3DRS_CULLMODE, &cull);
        EXPECT_EQ(zwrite, 1u);
        EXPECT_EQ(cull, uint32_t(D3DCULL_CW));
    }
}

TEST_F(LensFlareTest, WithoutColourWriteMaskingTheMarkGoesToASpareTarget)
{
    NullGfxConfig config = NullGfxDefaultConfig();
    // With no misc caps the device reports no colour write mask. This has to be set before the
    // device is made, since Load asks the device for its caps.
    config.adapters[0].primitiveMiscCaps = 0;
    envfixture::CustomNullDevice custom(config, D3DCREATE_HARDWARE_VERTEXPROCESSING);
    ASSERT_NE(custom.Device(), nullptr);
    CTextureLibrary textures;
    textures.SetFolder("data\\Cmn\\");
    CLensFlare flare;
    ASSERT_EQ(flare.Load(custom.Device(), &textures), 0);
    EXPECT_FALSE(flare.ColourWriteMasking());
    flare.m_Visible = 1;
    flare.SetPreset(1);
    flare.SetSunScreenPos(320, 240);
    custom.Null()->ClearCalls();
    flare.DrawSun(custom.Device());
    std::vector<std::string> names;
    for (const NullGfxCall& c : custom.Null()->Calls()) {
        // Only target switches and draws are kept, so the check is about their order: switch away,
        // mark, switch back, then the glow. A glow drawn before the switch back would land in the
        // spare target.
        if (c.name == "SetRenderTarget" || c.IsDraw()) names.push_back(c.name);
    }
    const std::vector<std::string> expected = {"SetRenderTarget", "DrawPrimitiveUP", "SetRenderTarget",
                                               "DrawPrimitive"};
    EXPECT_EQ(names, expected);
    IDirect3DSurface8* target = nullptr;
    ASSERT_EQ(custom.Device()->GetRenderTarget(&target), D3D_OK);
    EXPECT_EQ(static_cast<GfxObject*>(target), static_cast<GfxObject*>(custom.Null()->BackBufferSurface()))
        << "the kept target is the target again";
    // GetRenderTarget adds a reference, which must be given back or the surface would outlive its
    // device's use.
    target->Release();
    // The spare target is a default-pool object: gone on loss, back on restore.
    EXPECT_EQ(flare.InvalidateDeviceObjects(), 0);
    EXPECT_EQ(flare.RestoreDeviceObjects(custom.Device()), 0);
    flare.Release();
    textures.ReleaseAll();
}

TEST_F(LensFlareTest, GhostsOnlyWhileTheSunIsVisibleAndClear)
{
    ASSERT_EQ(Load(), 0);
    IDirect3DDevice8* dev = m_Gfx.Device();
    m_Flare.SetSunScreenPos(200, 150);
    struct Case {
        int32_t visible, clear;
        size_t draws;
    };
    // Both flags must be set before any ghost draws; then all eight do, in table order, sharing
    // the three ghost textures by index.
    for (const Case c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{0, 1, 0}, Case{1, 1, 8}}) {
        m_Flare.m_Visible = c.visible;
        m_Flare.m_SunClear = c.clear;
        Null()->ClearCalls();
        m_Flare.DrawGhosts(dev);
        auto draws = Null()->Draws();
        ASSERT_EQ(draws.size(), c.draws);
        for (size_t i = 0; i < draws.size(); ++i) {
            EXPECT_EQ(draws[i]->renderStates[D3DRS_ZENABLE], 0u);
            EXPECT_EQ(draws[i]->textures[0], m_Flare.GhostTexture(LENS_FLARE_GHOSTS[i].texture));
        }
    }
    uint32_t z = 0;
    dev->GetRenderState(D3DRS_ZENABLE, &z);
    EXPECT_EQ(z, 1u);
}

TEST_F(LensFlareTest, DeviceLossAndAFailedRestore)
{
    ASSERT_EQ(Load(), 0);
    m_Flare.m_Visible = 1;
    EXPECT_EQ(m_Flare.InvalidateDeviceObjects(), 0);
    EXPECT_EQ(m_Flare.ProbeRenderer(), nullptr);
    EXPECT_NE(m_Flare.ProbeTexture(), nullptr) << "the managed probe stays";
    EXPECT_EQ(m_Flare.IsProbeFrame(), 0) << "no probe without its renderer";
    EXPECT_EQ(m_Flare.RestoreDeviceObjects(m_Gfx.Device()), 0);
    EXPECT_NE(m_Flare.ProbeRenderer(), nullptr);

    m_Flare.InvalidateDeviceObjects();
    // The third buffer creation fails, so two ghosts have theirs and the rest have none. The error
    // must reach the caller, yet the flare must still be usable.
    NullGfxFailCall("CreateVertexBuffer", 3, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(m_Flare.RestoreDeviceObjects(m_Gfx.Device()), D3DERR_OUTOFVIDEOMEMORY);
    // The fault is cleared before drawing so that it cannot reach later creations or other tests.
    NullGfxClearFaults();
    // What did come back draws; nothing that failed is bound.
    m_Flare.SetSunScreenPos(320, 240);
    m_Flare.m_SunClear = 1;
    Null()->ClearCalls();
    m_Flare.DrawGhosts(m_Gfx.Device());
    EXPECT_EQ(Null()->Draws().size(), 2u) << "the two ghosts restored before the failure";
    // A stream source of null would mean that a sprite without a buffer had been drawn.
    for (const NullGfxCall* c : Null()->CallsNamed("SetStreamSource"))
        EXPECT_NE(c->args[1], 0u);
}
