// Each fish kind drawn on the GL backend from the generated data: the menu's
// display fish (plain head, gliding) at the top, a lake fish turning with its
// mouth open (the morphing head) in the middle, and the same fish at low
// detail at the bottom. The pictures are written into the build folder as
// fish_<kind>.png to be looked at.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/PlayerProfile.h"
#include "engine/render/DefaultDeviceStates.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "support/GlTestDevice.h"
#include "support/ScopedWorkDir.h"
#include "world/environment/LakeBottom.h"
#include "world/fish/Fish.h"
#include "world/fish/FishSchool.h"
#include "world/fish/FishSchoolFixture.h"
#include "world/fish/FishSpecies.h"
#include "world/fish/FishViewModel.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

constexpr uint32_t kWidth = 480, kHeight = 480;
constexpr uint32_t kWater = 0xFF2A4A5A;

// The game's default states, the camera on the fish.
void SetScene(IDirect3DDevice8* d)
{
    D3DVIEWPORT8 viewport;
    d->GetViewport(&viewport);
    SetDefaultDeviceStates(d, viewport);
    D3DXMATRIX view;
    D3DXVECTOR3 eye(9.0f, 1.0f, -0.2f), at(0, 0, -0.2f), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    d->SetTransform(D3DTS_VIEW, &view);
    d->SetRenderState(D3DRS_AMBIENT, 0);
    // Culled as the hooked fish is drawn: a part wound the wrong way shows holes.
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

void WritePng(const std::string& name, const std::vector<uint32_t>& argb, uint32_t w, uint32_t h)
{
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        rgb[3 * i] = static_cast<uint8_t>(argb[i] >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(argb[i] >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(argb[i]);
    }
    std::string path = std::string(TARNWICK_DATA_ROOT) + "/" + name;
    EXPECT_NE(stbi_write_png(path.c_str(), int(w), int(h), 3, rgb.data(), int(w) * 3), 0) << path;
}

} // namespace

TEST(FishGlPictureTest, EveryKindSwimsWithItsOwnLook)
{
    ScopedWorkDir cwd(TARNWICK_DATA_ROOT);
    GlTestDevice gl;
    if (!gl.Create(kWidth, kHeight)) {
        GTEST_SKIP() << "no GL device here";
    }
    IDirect3DDevice8* d = gl.Device();
    const char* names[FISH_KIND_COUNT] = {"lmbs", "smbs", "bgle", "trut", "f_bs"};
    std::vector<uint32_t> bodyColour(FISH_KIND_COUNT);
    for (int32_t kind = 0; kind < FISH_KIND_COUNT; ++kind) {
        SCOPED_TRACE(names[kind]);
        CModelLibrary models;
        CTextureLibrary textures;
        CFishViewModel display;
        ASSERT_EQ(display.Load(d, &models, &textures, kind), 1);
        // A lake fish below it, turning with its mouth opening.
        CFish fish;
        ASSERT_EQ(fish.LoadParts(d, &models, &textures, g_FishKinds[kind].folder, nullptr), 1);
        CFish far;
        ASSERT_EQ(far.LoadParts(d, &models, &textures, g_FishKinds[kind].folder, nullptr), 1);
        models.SetPackName("");
        textures.SetPackName("");

        display.m_Transform.m_Position = D3DXVECTOR3(0, 2.2f, 0);
        for (int i = 0; i < 20; ++i) {
            display.Animate();
        }
        fish.m_Transform.m_Position = D3DXVECTOR3(0, 0, 0);
        fish.m_Speed = 0;
        fish.SetAction(SWIM_TURN_A, 40.0f, -1);
        fish.m_Head.OpenMouth(0.25f);
        D3DXMATRIX view;
        D3DXMatrixIdentity(&view);
        for (int i = 0; i < 12; ++i) {
            fish.SwimFree(view, 2);
        }
        fish.m_Transform.YawWorld(-fish.m_Transform.m_AngleY); // side on again for the picture
        fish.SwimFree(view, 2);
        EXPECT_EQ(fish.m_Head.m_MouthState, MOUTH_OPEN);
        far.m_Transform.m_Position = D3DXVECTOR3(0, -2.2f, 0);
        far.m_Transform.GetWorldMatrix();
        far.m_VisibleLow = 1;

        SetScene(d);
        ASSERT_EQ(d->BeginScene(), D3D_OK);
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kWater, 1.0f, 0);
        display.Render(d);
        fish.Draw(d);
        far.DrawLowDetail(d);
        d->EndScene();

        std::vector<uint32_t> argb;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(GfxCaptureRenderTarget(d, &argb, &w, &h));
        WritePng(std::string("fish_") + names[kind] + ".png", argb, w, h);
        // The flank of each of the three.
        uint32_t flank = argb[(h * 27 / 100) * w + w / 2] & 0xFFFFFF;
        EXPECT_NE(flank, kWater & 0xFFFFFF);
        EXPECT_NE(argb[(h / 2) * w + w / 2] & 0xFFFFFF, kWater & 0xFFFFFF);
        EXPECT_NE(argb[(h * 73 / 100) * w + w / 2] & 0xFFFFFF, kWater & 0xFFFFFF);
        bodyColour[kind] = flank;
        models.ReleaseAll();
        textures.ReleaseAll();
    }
    // No two kinds look alike at the same spot of the flank.
    for (int a = 0; a < FISH_KIND_COUNT; ++a) {
        for (int b = a + 1; b < FISH_KIND_COUNT; ++b) {
            EXPECT_NE(bodyColour[a], bodyColour[b]) << names[a] << " " << names[b];
        }
    }
}

// The first spot's school at home: the camera under water a little off the
// first largemouth, which holds by a structure with others round it, the bed
// drawn behind them.
// Written as fish_school_point1.png.
TEST(FishGlPictureTest, SchoolGathersRoundTheFirstSpotsStructure)
{
    ScopedWorkDir cwd(TARNWICK_DATA_ROOT);
    FishFixedClock clock;
    GlTestDevice gl;
    if (!gl.Create(kWidth, kHeight)) {
        GTEST_SKIP() << "no GL device here";
    }
    IDirect3DDevice8* d = gl.Device();
    CModelLibrary models;
    CTextureLibrary textures;
    models.SetFolder("Data\\Point1\\");
    models.SetPackName("point1.mpk");
    textures.SetFolder("Data\\Point1\\");
    textures.SetPackName("point1.tpk");
    CLakeBottom bottom;
    ASSERT_EQ(bottom.Load(d, "ug_%02d.xop", &models, &textures), 1);
    CPlayerProfile profile;
    CFishSchool school;
    ASSERT_EQ(school.Load(d, &profile, "Data\\Point1\\", &models, nullptr, &textures, 100), 0);
    const D3DXVECTOR3 at = school.FishAt(0)->m_Transform.m_Position;
    D3DXVECTOR3 eye(at.x + 1.6f, at.y + 0.25f, at.z - 0.6f), up(0, 1, 0);
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    for (uint32_t i = 0; i < school.m_Count; ++i) {
        for (int k = 0; k < 10; ++k) {
            school.FishAt(i)->SwimFree(view, 2);
        }
    }
    SetScene(d);
    d->SetTransform(D3DTS_VIEW, &view);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    ASSERT_EQ(d->BeginScene(), D3D_OK);
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kWater, 1.0f, 0);
    bottom.Draw(d);
    school.DrawFull(d);
    d->EndScene();
    std::vector<uint32_t> argb;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(GfxCaptureRenderTarget(d, &argb, &w, &h));
    WritePng("fish_school_point1.png", argb, w, h);
    size_t drawn = 0;
    for (uint32_t c : argb)
        drawn += (c & 0xFFFFFF) != (kWater & 0xFFFFFF) ? 1 : 0;
    EXPECT_GT(drawn, argb.size() / 4);
}
