// Each fish kind drawn on the GL backend from the generated data: the menu's
// display fish (plain head, gliding) above and the lake fish's parts (the
// morphing head with the mouth open, the body turning) below. The pictures
// are written into the build folder as fish_<kind>.png to be looked at.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "support/GlTestDevice.h"
#include "support/ScopedWorkDir.h"
#include "world/fish/FishHead.h"
#include "world/fish/FishSpecies.h"
#include "world/fish/FishViewModel.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

constexpr uint32_t kWidth = 480, kHeight = 360;
constexpr uint32_t kWater = 0xFF2A4A5A;

void SetScene(IDirect3DDevice8* d)
{
    D3DXMATRIX view, projection;
    D3DXVECTOR3 eye(7.0f, 1.0f, -0.2f), at(0, 0, -0.2f), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.87266463f, static_cast<float>(kWidth) / kHeight, 0.1f, 400.0f);
    d->SetTransform(D3DTS_VIEW, &view);
    d->SetTransform(D3DTS_PROJECTION, &projection);
    D3DLIGHT8 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = D3DCOLORVALUE{0.7f, 0.7f, 0.7f, 1.0f};
    light.Ambient = D3DCOLORVALUE{0.3f, 0.3f, 0.3f, 1.0f};
    D3DXVECTOR3 dir(-1, -1, -1);
    D3DXVec3Normalize(&dir, &dir);
    light.Direction = D3DVECTOR{dir.x, dir.y, dir.z};
    light.Range = 1000;
    d->SetLight(0, &light);
    d->LightEnable(0, 1);
    d->SetRenderState(D3DRS_LIGHTING, 1);
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    d->SetRenderState(D3DRS_AMBIENT, 0);
    // Culled as the hooked fish is drawn: a part wound the wrong way shows holes.
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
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
        // The lake fish's parts, placed below the display fish.
        CFishBody body;
        CFishHead head;
        CFishFins fins;
        CFishBackFins backFins;
        ASSERT_EQ(body.Load(d, &models, &textures), 1);
        ASSERT_EQ(head.Load(d, &models, &textures), 1);
        ASSERT_EQ(fins.Load(d, &models, &textures), 1);
        ASSERT_EQ(backFins.Load(d, &models, &textures), 1);
        models.SetPackName("");
        textures.SetPackName("");

        display.m_Transform.m_Position = D3DXVECTOR3(0, 1.5f, 0);
        for (int i = 0; i < 20; ++i) {
            display.Animate();
        }
        body.SetAction(12, 40.0f);
        head.m_Code = 12;
        fins.m_Code = 0;
        backFins.m_Code = 0;
        head.OpenMouth(0.25f);
        D3DXMATRIX world;
        D3DXMatrixTranslation(&world, 0, -1.6f, 0);
        for (int i = 0; i < 12; ++i) {
            body.Update(1);
            head.Update(world);
            fins.Update(world);
            backFins.Update(world);
        }
        EXPECT_EQ(head.m_MouthState, MOUTH_OPEN);

        SetScene(d);
        ASSERT_EQ(d->BeginScene(), D3D_OK);
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kWater, 1.0f, 0);
        display.Render(d);
        head.Draw(d);
        d->SetTransform(D3DTS_WORLD, &head.m_World);
        body.Draw(d);
        fins.Draw(d);
        backFins.Draw(d);
        d->EndScene();

        std::vector<uint32_t> argb;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(GfxCaptureRenderTarget(d, &argb, &w, &h));
        WritePng(std::string("fish_") + names[kind] + ".png", argb, w, h);
        // The display fish's flank in the upper half, the lake fish's below.
        uint32_t flank = argb[(h / 4) * w + w / 2] & 0xFFFFFF;
        uint32_t lower = argb[(3 * h / 4) * w + w / 2] & 0xFFFFFF;
        EXPECT_NE(flank, kWater & 0xFFFFFF);
        EXPECT_NE(lower, kWater & 0xFFFFFF);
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
