// The water on the GL backend, by pixels: the reflection laid over the
// see-through picture by the screen grid, the surface tile seen from below,
// the bed with its caustic frame seen from above, a ripple ring blended
// over the water.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "LakeFixtures.h"
#include "engine/render/Billboard.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureLibrary.h"
#include "host/dx/D3DXRenderToSurface.h"
#include "support/GlTestDevice.h"
#include "world/environment/LakeBottom.h"
#include "world/environment/WaterEffects.h"
#include "world/environment/WaterSurface.h"

using namespace lakefixtures;

namespace {

// The target is square, which is why the projections use an aspect of 1 and pixel (32, 32) serves
// as the centre.
constexpr uint32_t kSize = 64;

// Splits a 0xAARRGGBB pixel and compares each colour channel alone; alpha is ignored. The checks
// are not fatal, so one bad pixel reports all of its wrong channels.
void ExpectNear(uint32_t argb, int r, int g, int b, int tolerance, const char* what)
{
    int pr = (argb >> 16) & 0xFF, pg = (argb >> 8) & 0xFF, pb = argb & 0xFF;
    EXPECT_LE(std::abs(pr - r), tolerance) << what << ": red " << pr << " not " << r;
    EXPECT_LE(std::abs(pg - g), tolerance) << what << ": green " << pg << " not " << g;
    EXPECT_LE(std::abs(pb - b), tolerance) << what << ": blue " << pb << " not " << b;
}

// Sets up a small GL device and a work folder into which each test writes its own textures and
// models, so the expected pixels follow from colours chosen in the test. On a machine without
// headless GL the tests are skipped rather than failed.
class WaterGlPixelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!m_Gl.Create(kSize, kSize)) {
            GTEST_SKIP() << "no headless GL here";
        }
        ASSERT_TRUE(m_Cwd.Ok());
        IDirect3DDevice8* d = m_Gl.Device();
        // Stage 0 multiplies texture by vertex or material colour, and does the same for alpha.
        // The expected values below are such products, so a changed operation here would shift
        // them all. Fog is switched off for the same reason.
        d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
        d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        d->SetRenderState(D3DRS_FOGENABLE, 0);
    }
    // Also serves for looking up from below. The view direction must not be parallel to up, or the
    // look-at matrix breaks down; the callers look along y and so pass +z as up. 0.87266463 is 50
    // degrees in radians.
    void LookDown(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, const D3DXVECTOR3& up)
    {
        D3DXMATRIX view, projection;
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, 0.87266463f, 1.0f, 0.1f, 400.0f);
        m_Gl.Device()->SetTransform(D3DTS_VIEW, &view);
        m_Gl.Device()->SetTransform(D3DTS_PROJECTION, &projection);
        CBillboard board;
        board.SetFacingMatrix(view);
        board.SetUprightRotation(view);
    }
    GlTestDevice m_Gl;
    ScopedWorkDir m_Cwd;
};

} // namespace

// Half the reflection over the see-through, the reflection darkening from
// full at the top of the screen to nearly nothing at the bottom.
TEST_F(WaterGlPixelTest, TheGridLaysTheReflectionOverTheSeeThrough)
{
    // The pack has to be on disk before Create, which loads its frames from there.
    ASSERT_TRUE(WriteFramePack("data/Cmn/water.tpk", "wa_%02d.dds", 30));
    IDirect3DDevice8* d = m_Gl.Device();
    CTextureLibrary textures;
    CWaterSurface water;
    ASSERT_EQ(water.Create(d, 3, 3, 45, 45, &textures), 1);
    CRenderTexture reflection;
    // Success is 0 for the render texture but 1 for the water, so the two checks are not
    // interchangeable.
    ASSERT_EQ(reflection.Create(d), 0);
    ASSERT_EQ(reflection.BeginScene(), D3D_OK);
    // The reflection is one flat colour. The ten animation calls below move the grid's texture
    // coordinates, and on a flat picture that must not change any pixel, so only the grid's own
    // shading and alpha are left to measure.
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFF0C060u, 1.0f, 0);
    reflection.EndScene();
    for (int s = 0; s < 10; ++s)
        water.AnimateGrid();

    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF204080u, 1.0f, 0);
    d->BeginScene();
    d->SetRenderState(D3DRS_LIGHTING, 0);
    d->SetRenderState(D3DRS_ZENABLE, 0);
    // The grid's triangles turn clockwise on the screen and survive this mode; D3DCULL_CW would
    // remove the whole grid.
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    water.DrawGrid(d, reflection.Texture());
    d->EndScene();
    // The weight comes from the grid's vertex alpha, 0x7F. At the top, red is 0.498 x 240 + 0.502
    // x 32 = 135.6, so 136 is expected.
    const float a = 127.0f / 255.0f;
    auto blend = [a](int reflected, int under, float grey) {
        return static_cast<int>(std::lround(a * reflected * grey + (1 - a) * under));
    };
    ExpectNear(m_Gl.Pixel(32, 2), blend(0xF0, 0x20, 1), blend(0xC0, 0x40, 1), blend(0x60, 0x80, 1), 3, "top");
    // Row 96 of 127 (grey 127) lies at y = 96 / 127 of the screen.
    ExpectNear(m_Gl.Pixel(32, 48), blend(0xF0, 0x20, 0.5f), blend(0xC0, 0x40, 0.5f), blend(0x60, 0x80, 0.5f), 6,
               "three quarters down");
    // The last grid row has grey 3 of 255 and the one above it 7, that is 0.012 and 0.027; the
    // 0.02 used here lies between them.
    ExpectNear(m_Gl.Pixel(32, 63), blend(0xF0, 0x20, 0.02f), blend(0xC0, 0x40, 0.02f), blend(0x60, 0x80, 0.02f), 4,
               "bottom");
}

// From below: the tile lit by the light from beneath, see-through (0.3).
TEST_F(WaterGlPixelTest, TheSurfaceTileShowsFromBelow)
{
    ASSERT_TRUE(WriteFramePack("data/Cmn/water.tpk", "wa_%02d.dds", 30));
    IDirect3DDevice8* d = m_Gl.Device();
    CTextureLibrary textures;
    CWaterSurface water;
    // A single 40 x 40 tile is centred on the origin, so the camera 5 below looks straight at its
    // middle.
    ASSERT_EQ(water.Create(d, 1, 1, 40, 40, &textures), 1);
    LookDown(D3DXVECTOR3(0, -5, 0), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1));
    D3DLIGHT8 up{};
    up.Type = D3DLIGHT_DIRECTIONAL;
    up.Diffuse = D3DCOLORVALUE{0.8f, 0.8f, 0.8f, 1};
    // The direction is the way the light travels. Going up, it meets the tile's downward normal
    // head on, so the diffuse term is at full strength and no angle enters the sum.
    up.Direction = D3DVECTOR{0, 1, 0};
    d->SetLight(0, &up);
    d->LightEnable(0, 1);
    // Black behind the tile means the blended pixel is the tile's share alone.
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    d->BeginScene();
    d->SetRenderState(D3DRS_LIGHTING, 1);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    water.Draw(d);
    d->EndScene();
    // The frame is grey 0x80: 0.8 x (0.5, 1, 0.9) x 0.5 at a third of its weight.
    const float grey = 128.0f / 255.0f;
    // In numbers, green is 0.3 x 0.8 x 128 = 31, red half of that at 15, and blue nine tenths at
    // 28.
    ExpectNear(m_Gl.Pixel(32, 32), std::lround(0.3f * 0.8f * 0.5f * grey * 255), std::lround(0.3f * 0.8f * grey * 255),
               std::lround(0.3f * 0.8f * 0.9f * grey * 255), 3, "centre");
}

// From above: the bed's caustic material shows the current caustic frame.
TEST_F(WaterGlPixelTest, TheBedShowsItsCausticsFromAbove)
{
    std::vector<PackMember> frames;
    for (int i = 0; i < 30; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "uw_%02d.dds", i);
        // Frame 0 has one colour and all the others another, so the centre pixel shows whether the
        // animation has left frame 0.
        frames.push_back({name, EncodeDds(SampleImage(4, 4, i == 0 ? 0xFFC08040u : 0xFF40A0E0u), D3DFMT_A8R8G8B8)});
    }
    ASSERT_TRUE(WritePack("data/cmn/caust.tpk", frames));
    // Builds the bed from four 20 x 20 quads that meet at the origin, one in each quadrant: 1 is
    // +x +z, 2 is +x -z, 3 is -x -z and 4 is -x +z.
    for (int q = 1; q <= 4; ++q) {
        const float sx = (q == 1 || q == 2) ? 1.0f : -1.0f, sz = (q == 1 || q == 4) ? 1.0f : -1.0f;
        MeshBuilder m;
        uint16_t a = m.Add(0, -2, 0, 0, 1, 0, 0, 0), b = m.Add(20 * sx, -2, 0, 0, 1, 0, 1, 0);
        uint16_t c = m.Add(20 * sx, -2, 20 * sz, 0, 1, 0, 1, 1), e = m.Add(0, -2, 20 * sz, 0, 1, 0, 0, 1);
        m.Quad(a, b, c, e);
        // Mirroring a quad on one axis reverses its winding, so pieces 2 and 4 turn the other way
        // from 1 and 3. With both sides present, each piece can be seen under a single cull mode.
        m.MakeDoubleSided();
        char name[64];
        std::snprintf(name, sizeof name, "data/Point1/ug_%02d.xop", q);
        ASSERT_TRUE(ScopedWorkDir::Write(name, Xop(m, {"uw_00.dds"}, false, true)));
    }
    IDirect3DDevice8* d = m_Gl.Device();
    CModelLibrary models;
    CTextureLibrary textures;
    models.SetFolder("data\\Point1\\");
    textures.SetFolder("data\\Point1\\");
    CLakeBottom bed;
    ASSERT_EQ(bed.Load(d, "ug_%02d.xop", &models, &textures), 1);
    // Aiming at (3, 3) puts the centre pixel well inside the first piece, away from the seams
    // along x = 0 and z = 0.
    LookDown(D3DXVECTOR3(3, 4, 3), D3DXVECTOR3(3, -2, 3), D3DXVECTOR3(0, 0, 1));
    for (int step = 0; step < 2; ++step) {
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        d->BeginScene();
        // With no lighting and no blending the texture colour should arrive unchanged, which
        // allows the tight tolerance of 2.
        d->SetRenderState(D3DRS_LIGHTING, 0);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        bed.Draw(d);
        d->EndScene();
        if (step == 0) {
            ExpectNear(m_Gl.Pixel(32, 32), 0xC0, 0x80, 0x40, 2, "frame 0");
            // One frame lasts four calls, so this moves the caustics from frame 0 to frame 1
            // before the second pass.
            for (int s = 0; s < 4; ++s)
                bed.NextCausticFrame();
        } else {
            ExpectNear(m_Gl.Pixel(32, 32), 0x40, 0xA0, 0xE0, 2, "frame 1");
        }
    }
}

// A ring seen from above: its bright rim over the water, its clear middle
// leaving the water as it was.
TEST(WaterGlRingTest, ARippleRingBlendsOverTheWater)
{
    GlTestDevice gl;
    if (!gl.Create(kSize, kSize)) {
        GTEST_SKIP() << "no headless GL here";
    }
    // This test needs the game's own ring texture, so it works in the data root and stands apart
    // from the fixture with its empty folder.
    ScopedWorkDir cwd{TARNWICK_DATA_ROOT};
    ASSERT_TRUE(cwd.Ok());
    IDirect3DDevice8* d = gl.Device();
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    CTextureLibrary textures;
    CWaterEffects effects;
    ASSERT_EQ(effects.Load(d, &textures), 1);
    effects.SpawnRipple(0, 0, 0, 0);
    // Twenty steps take the ring from life 63 to 43, and at 1.03 a step it grows to about 1.8
    // times its first size.
    for (int s = 0; s < 20; ++s)
        effects.Update();
    const float size = effects.Rings().Records()[0].size;
    // Straight down from a height where the ring spans half the picture.
    const float height = size / std::tan(0.43633232f) * 1.0f;
    D3DXVECTOR3 eye(0, height, 0), at(0, 0, 0), up(0, 0, 1);
    D3DXMATRIX view, projection;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.87266463f, 1.0f, 0.1f, 400.0f);
    d->SetTransform(D3DTS_VIEW, &view);
    d->SetTransform(D3DTS_PROJECTION, &projection);
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF183048u, 1.0f, 0);
    d->BeginScene();
    d->SetRenderState(D3DRS_LIGHTING, 0);
    d->SetRenderState(D3DRS_FOGENABLE, 0);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    d->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    effects.DrawSurface(d);
    d->EndScene();
    ExpectNear(gl.Pixel(32, 32), 0x18, 0x30, 0x48, 2, "the ring's clear middle");
    // Along a line from the middle outward the rim is the brightest.
    int brightest = 0;
    // Scans right from the centre to the edge and keeps the highest red. The rim's exact radius in
    // the texture therefore does not matter.
    for (uint32_t x = 32; x < 64; ++x) {
        uint32_t p = gl.Pixel(x, 32);
        brightest = std::max(brightest, int((p >> 16) & 0xFF));
    }
    // The water's red is 24, so the rim has to reach more than 64 somewhere on the line.
    EXPECT_GT(brightest, 0x18 + 40) << "the rim adds light (source alpha, destination one)";
}
