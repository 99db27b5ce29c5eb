// The ten lures of the set drawn on GL as the lure selection shows them,
// side on under the default light, into lure_carousel.png in the build
// folder; each lure's cell must hold lure-coloured pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/render/Light.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "host/gfx/GfxCapture.h"
#include "support/GlTestDevice.h"
#include "support/ScopedWorkDir.h"
#include "world/tackle/Lure.h"
#include "world/tackle/LureSet.h"

namespace {

constexpr uint32_t kWidth = 800, kHeight = 400;
// Clear fills the target with this and the pixel count compares against it exactly, alpha
// included.
constexpr uint32_t kBackground = 0xFF203848;

// Drops the alpha and packs each pixel as three bytes in red, green, blue order, so 0xFF203848
// becomes 20 38 48. argb must hold no more than w * h pixels. A failed write is reported but lets
// the test go on.
void WritePng(const std::string& path, const std::vector<uint32_t>& argb, uint32_t w, uint32_t h)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < argb.size(); ++i) {
        rgb[i * 3 + 0] = static_cast<uint8_t>(argb[i] >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(argb[i] >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(argb[i]);
    }
    EXPECT_NE(
        stbi_write_png(path.c_str(), static_cast<int>(w), static_cast<int>(h), 3, rgb.data(), static_cast<int>(w * 3)),
        0);
}

void SetDefaults(IDirect3DDevice8* device)
{
    D3DXMATRIX proj, view;
    D3DXMatrixPerspectiveFovLH(&proj, 50.0f * 0.017453292f, static_cast<float>(kWidth) / kHeight, 0.01f, 10.0f);
    // At about 0.42 from the origin, a 50 degree view shows roughly 0.196 up and down and 0.39 to
    // each side, which leaves room for cells at x = -0.3 to 0.3.
    D3DXVECTOR3 eye(0, 0.02f, -0.42f), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    device->SetTransform(D3DTS_PROJECTION, &proj);
    device->SetTransform(D3DTS_VIEW, &view);
    CLight light;
    light.Init();
    // Shines down and away from the camera, so the sides facing the viewer are lit.
    light.SetDirection(-0.57735f, -0.57735f, 0.57735f);
    light.SetDiffuse(0.7f, 0.7f, 0.7f, 1);
    light.SetAmbient(0.3f, 0.3f, 0.3f, 1);
    device->SetLight(0, &light);
    device->LightEnable(0, 1);
    device->SetRenderState(D3DRS_LIGHTING, 1);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_AMBIENT, 0xFF404040);
    for (uint32_t stage = 0; stage < 2; ++stage) {
        device->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    }
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
}

TEST(LureCarouselGlTest, EveryCategoryDraws)
{
    GlTestDevice gl;
    if (!gl.Create(kWidth, kHeight)) {
        GTEST_SKIP() << "no headless GL";
    }
    ScopedWorkDir cwd(TARNWICK_DATA_ROOT);
    IDirect3DDevice8* device = gl.Device();
    CModelLibrary models;
    CTextureLibrary textures;
    CLureSet set;
    for (int32_t c = 0; c < LURE_CATEGORY_COUNT; ++c) {
        // Lure c is loaded under its own number, which is why GetLure(c) and SelectSlot(c) below
        // find it.
        ASSERT_EQ(set.LoadLure(device, &models, &textures, c, c), 1) << c;
    }

    SetDefaults(device);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0), D3D_OK);
    device->BeginScene();
    // Two rows of five, each lure side on, its nose to the right, under water.
    struct Cell {
        float x, y;
    } cells[LURE_CATEGORY_COUNT];
    for (int32_t c = 0; c < LURE_CATEGORY_COUNT; ++c) {
        // For example c = 7 falls in the third column of the lower row, at x = 0, y = -0.085.
        cells[c] = {-0.3f + 0.15f * static_cast<float>(c % 5), c < 5 ? 0.075f : -0.085f};
        CLure* lure = set.GetLure(c);
        lure->m_Transform.Reset();
        // The lure's origin sits 0.03 right of the cell centre, about 30 pixels, while the pixel
        // count stays centred on the cell.
        lure->m_Transform.m_Position = D3DXVECTOR3(cells[c].x + 0.03f, cells[c].y, 0);
        lure->m_Transform.Yaw(1.5707964f);
        lure->m_Transform.Pitch(0.15f);
        // Comes after the placing, so the attachments start from the new pose; the updates that
        // follow give them time to settle before the draw.
        lure->ResetAttachments();
        for (int t = 0; t < 30; ++t) {
            lure->UpdateAttachments();
        }
        // Draw takes no slot number, so the slot has to be selected first.
        set.SelectSlot(c);
        set.Draw(device);
    }
    device->EndScene();

    std::vector<uint32_t> argb;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(GfxCaptureRenderTarget(device, &argb, &w, &h));
    // Written before the pixel checks, so a failing run still leaves a picture to look at.
    WritePng(std::string(TARNWICK_DATA_ROOT) + "/lure_carousel.png", argb, w, h);

    // Project each cell's centre and look for drawn pixels around it.
    D3DXMATRIX view, proj, vp;
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &proj);
    vp = view * proj;
    for (int32_t c = 0; c < LURE_CATEGORY_COUNT; ++c) {
        D3DXVECTOR4 p;
        D3DXVECTOR3 centre(cells[c].x, cells[c].y, 0);
        D3DXVec3Transform(&p, &centre, &vp);
        // Divides by w, then maps -1..1 to pixels with y flipped, as rows count downward. Cell 0
        // lands near x = 91, so its window runs from about 21 to 160. Columns are about 150 pixels
        // apart, so windows 140 wide do not count a neighbour's cell.
        int cx = static_cast<int>((p.x / p.w * 0.5f + 0.5f) * w), cy = static_cast<int>((0.5f - p.y / p.w * 0.5f) * h);
        int drawn = 0;
        for (int y = cy - 40; y < cy + 40; ++y) {
            for (int x = cx - 70; x < cx + 70; ++x) {
                // The bounds are tested before the pixel is read, as a window may reach past the
                // image edge.
                if (x >= 0 && y >= 0 && x < static_cast<int>(w) && y < static_cast<int>(h) &&
                    argb[static_cast<size_t>(y) * w + x] != kBackground) {
                    ++drawn;
                }
            }
        }
        // The window holds 140 x 80 = 11200 pixels, so a little over one percent must differ from
        // the background. Each failing category is reported by number, and the loop goes on.
        EXPECT_GT(drawn, 150) << "category " << c;
    }
    // The lures go before the libraries that supplied their models and textures, all while the
    // device still exists.
    set.Release();
    models.ReleaseAll();
    textures.ReleaseAll();
}

} // namespace
