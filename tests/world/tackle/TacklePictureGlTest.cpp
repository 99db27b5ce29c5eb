// The angler in the boat with rod and line, drawn on the GL backend from the
// generated data, written as pictures into the build folder
// (tackle_*.png) and sampled where the parts must show.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/render/Camera.h"
#include "engine/render/MathHelpers.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/SkinnedModel.h"
#include "engine/render/TextureLibrary.h"
#include "host/gfx/GfxCapture.h"
#include "support/GlTestDevice.h"
#include "support/ScopedWorkDir.h"
#include "world/fish/Angler.h"
#include "world/tackle/Boat.h"
#include "world/tackle/FishingLine.h"
#include "world/tackle/FishingRod.h"

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;

struct WaterVertex {
    float x, y, z;
    D3DCOLOR colour;
};

void WritePicture(const std::string& name, const std::vector<uint32_t>& argb)
{
    std::vector<uint8_t> rgb(argb.size() * 3);
    for (size_t i = 0; i < argb.size(); ++i) {
        rgb[i * 3] = static_cast<uint8_t>(argb[i] >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(argb[i] >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(argb[i]);
    }
    std::string path = std::string(TARNWICK_DATA_ROOT) + "/" + name;
    EXPECT_NE(stbi_write_png(path.c_str(), kWidth, kHeight, 3, rgb.data(), kWidth * 3), 0) << path;
}

class TacklePictureGlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!m_Gl.Create(kWidth, kHeight)) {
            GTEST_SKIP() << "no GL device here";
        }
        m_Device = m_Gl.Device();
        ASSERT_EQ(m_Boat.Load(m_Device, &m_Models, &m_Textures), 1);
        ASSERT_EQ(m_Rod.Load(m_Device, &m_Models, &m_Textures), 1);
        ASSERT_EQ(m_Angler.Load(m_Device, &m_Models, &m_Textures), 1);
        ASSERT_EQ(m_Line.Create(m_Device), 0);
        m_Line.m_LineType = 2;
        m_Boat.m_Placement.GetWorldMatrix();
        DefaultStates();
    }

    void DefaultStates()
    {
        D3DLIGHT8 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = D3DCOLORVALUE{0.7f, 0.7f, 0.7f, 1.0f};
        light.Ambient = D3DCOLORVALUE{0.3f, 0.3f, 0.3f, 1.0f};
        D3DXVECTOR3 direction(-1.0f, -1.0f, -1.0f);
        D3DXVec3Normalize(&direction, &direction);
        light.Direction = D3DVECTOR{direction.x, direction.y, direction.z};
        light.Range = 1000.0f;
        m_Device->SetLight(0, &light);
        m_Device->LightEnable(0, 1);
        m_Device->SetRenderState(D3DRS_LIGHTING, 1);
        m_Device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        m_Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        m_Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        m_Device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        m_Device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        m_Device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        m_Device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    }

    void LookFrom(const D3DXVECTOR3& eye, const D3DXVECTOR3& at)
    {
        m_Camera.Reset();
        m_Camera.m_Position = eye;
        m_Camera.LookAt(at, D3DXVECTOR3(0, 1, 0));
        m_Camera.GetWorldMatrix();
        m_Camera.SetViewFromWorld();
        m_Camera.SetProjection(kWidth, kHeight, 0.87266463f);
        m_Device->SetTransform(D3DTS_VIEW, &m_Camera.m_View);
        m_Device->SetTransform(D3DTS_PROJECTION, &m_Camera.m_Projection);
    }

    // The angler on the deck (or a seat) in a motion, the rod in the hand.
    void Pose(int32_t motion, int32_t clock, bool frameB = false, int32_t seat = -1)
    {
        D3DXMATRIX place = seat < 0 ? m_Boat.GetDeckMatrix() : m_Boat.GetSeatMatrix(seat);
        m_Angler.m_Transform.m_Orientation = place;
        m_Angler.m_Transform.m_Orientation._41 = m_Angler.m_Transform.m_Orientation._42 =
            m_Angler.m_Transform.m_Orientation._43 = 0;
        m_Angler.m_Transform.m_Position = D3DXVECTOR3(place._41, place._42, place._43);
        m_Angler.m_Motion = motion;
        m_Angler.m_Clock = clock;
        m_Angler.ApplyMotion();
        D3DXMATRIX hand;
        if (frameB) {
            m_Angler.m_Skeleton->GetAttachMatrixB(&hand);
        } else {
            m_Angler.m_Skeleton->GetAttachMatrixA(&hand);
        }
        hand = hand * *m_Angler.m_Transform.GetWorldMatrix();
        m_Rod.m_Placement.m_Orientation = hand;
        m_Rod.m_Placement.m_Orientation._41 = m_Rod.m_Placement.m_Orientation._42 =
            m_Rod.m_Placement.m_Orientation._43 = 0;
        m_Rod.m_Placement.m_Position = D3DXVECTOR3(hand._41, hand._42, hand._43);
        m_Rod.m_Placement.GetWorldMatrix();
        m_Rod.Straighten();
    }

    void Water()
    {
        const D3DCOLOR c = 0xA0306A80;
        const float s = 40;
        WaterVertex quad[4] = {{-s, 0, -s, c}, {-s, 0, s, c}, {s, 0, -s, c}, {s, 0, s, c}};
        m_Device->SetRenderState(D3DRS_LIGHTING, 0);
        m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        m_Device->SetTexture(0, nullptr);
        m_Device->SetTransform(D3DTS_WORLD, &g_IdentityMatrix);
        m_Device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(WaterVertex));
        m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        m_Device->SetRenderState(D3DRS_LIGHTING, 1);
    }

    // The scene as the stage's passes draw it: the boat below, the water,
    // then the line, angler, boat and rod above.
    std::vector<uint32_t> Draw(const std::string& picture)
    {
        m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF9CC4E0, 1.0f, 0);
        m_Device->BeginScene();
        m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        m_Boat.DrawBelow(m_Device);
        Water();
        m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        m_Rod.Draw(m_Device);
        m_Device->SetRenderState(D3DRS_LIGHTING, 0);
        m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        m_Line.Draw(m_Device);
        m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        m_Device->SetRenderState(D3DRS_LIGHTING, 1);
        m_Angler.Draw(m_Device);
        m_Boat.Draw(m_Device);
        m_Device->EndScene();
        std::vector<uint32_t> argb;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(GfxCaptureRenderTarget(m_Device, &argb, &w, &h));
        EXPECT_EQ(w, kWidth);
        WritePicture(picture, argb);
        return argb;
    }

    // The pixel a world point lands on.
    uint32_t PixelAt(const std::vector<uint32_t>& argb, const D3DXVECTOR3& p)
    {
        D3DVIEWPORT8 viewport{0, 0, kWidth, kHeight, 0, 1};
        D3DXVECTOR3 s;
        D3DXVec3Project(&s, &p, &viewport, &m_Camera.m_Projection, &m_Camera.m_View, &g_IdentityMatrix);
        auto x = static_cast<uint32_t>(s.x), y = static_cast<uint32_t>(s.y);
        return x < kWidth && y < kHeight ? argb[y * kWidth + x] & 0xFFFFFF : 0;
    }

    GlTestDevice m_Gl;
    IDirect3DDevice8* m_Device = nullptr;
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};
    CModelLibrary m_Models;
    CTextureLibrary m_Textures;
    CBoat m_Boat;
    CAngler m_Angler;
    CFishingRod m_Rod;
    CFishingLine m_Line;
    CCamera m_Camera;
};

constexpr uint32_t kSky = 0x9CC4E0;

} // namespace

TEST_F(TacklePictureGlTest, BoatFloatsAtTheWaterline)
{
    m_Boat.m_Placement.m_Position = D3DXVECTOR3(0, 0, 0);
    m_Boat.m_Placement.GetWorldMatrix();
    Pose(0, 0);
    m_Line.SetEnds(m_Rod.m_Tip, m_Rod.m_Tip, 0);
    m_Line.Straighten();
    LookFrom(D3DXVECTOR3(6.5f, 1.2f, 1.0f), D3DXVECTOR3(0, 0.4f, 0));
    std::vector<uint32_t> side = Draw("tackle_boat_side.png");
    // The red hull shows above the water; below it the water covers it.
    uint32_t above = PixelAt(side, D3DXVECTOR3(1.0f, 0.2f, 0)), below = PixelAt(side, D3DXVECTOR3(1.0f, -0.12f, 0));
    EXPECT_GT(above >> 16, (above & 0xFF) + 40) << std::hex << above;
    EXPECT_GT(below & 0xFF, below >> 16) << std::hex << below;
    LookFrom(D3DXVECTOR3(-5, 4, -7), D3DXVECTOR3(0, 0.5f, 0.5f));
    Draw("tackle_boat_above.png");
}

TEST_F(TacklePictureGlTest, AnglerCastsAndReels)
{
    const struct {
        const char* picture;
        int32_t motion, clock;
        bool frameB;
    } poses[] = {
        {"tackle_ready.png", 0, 0, false},        {"tackle_cast_back.png", 16, 1500, false},
        {"tackle_cast_release.png", 16, 2850, false}, {"tackle_after_cast.png", 16, 6900, true},
        {"tackle_reel.png", 12, 670, true},        {"tackle_pull_left.png", 10, 1500, true},
        {"tackle_steer.png", 4, 1500, false},
    };
    LookFrom(D3DXVECTOR3(4.5f, 2.2f, -1.0f), D3DXVECTOR3(0, 1.2f, 2.0f));
    for (const auto& p : poses) {
        Pose(p.motion, p.clock, p.frameB);
        D3DXVECTOR3 lure(1.5f, 0, 12);
        m_Line.SetEnds(m_Rod.m_Tip, lure, Vec3Length(Vec3Sub(lure, m_Rod.m_Tip)) * 1.05f);
        m_Line.Straighten();
        for (int i = 0; i < 30; ++i) {
            m_Line.Simulate();
        }
        std::vector<uint32_t> picture = Draw(p.picture);
        // The rod is drawn at its middle and the line leaves its tip.
        D3DXVECTOR3 mid = Vec3Add(m_Rod.m_Placement.m_Position, Vec3Scale(D3DXVECTOR3(m_Rod.m_Placement.m_Orientation._21,
                                                                                      m_Rod.m_Placement.m_Orientation._22,
                                                                                      m_Rod.m_Placement.m_Orientation._23),
                                                                          0.7f));
        EXPECT_NE(PixelAt(picture, mid), kSky) << p.picture;
        EXPECT_EQ(m_Line.m_Points[0].x, m_Rod.m_Tip.x) << p.picture;
    }
    Pose(23, 6750, false, 0);
    Draw("tackle_land.png");
    Pose(24, 0, false, 0);
    Draw("tackle_show.png");
}
