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

#include "engine/app/ScreenMetrics.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/render/Camera.h"
#include "engine/render/DefaultDeviceStates.h"
#include "engine/render/MathHelpers.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/SkinnedModel.h"
#include "engine/render/TextureLibrary.h"
#include "host/gfx/GfxCapture.h"
#include "support/GlTestDevice.h"
#include "support/ScopedWorkDir.h"
#include "world/fish/Angler.h"
#include "world/tackle/Boat.h"
#include "world/tackle/BoatLamp.h"
#include "world/tackle/CastDial.h"
#include "world/tackle/CastTarget.h"
#include "world/tackle/FishingLine.h"
#include "world/tackle/FishingRod.h"

namespace {

// Poses the boat, angler, rod and line in a GL test device, draws them, writes each frame as a PNG
// and checks chosen pixels. The fixture loads the parts, and its helpers pose, aim the camera,
// draw and sample. The order matters: the boat is placed before Pose, which reads its deck or seat
// matrix, and Pose comes before the line is set, which starts at the rod's tip. Sampling projects
// a world point through the matrices still held in m_Camera, so a picture must be sampled before
// the camera moves again.
constexpr uint32_t kWidth = 480, kHeight = 360;

// The layout must match D3DFVF_XYZ | D3DFVF_DIFFUSE, which Water hands to the device: three
// floats, then the packed colour.
struct WaterVertex {
    float x, y, z;
    D3DCOLOR colour;
};

// Expects kWidth * kHeight pixels, row by row; the PNG size is taken from the constants and not
// from the vector.
void WritePicture(const std::string& name, const std::vector<uint32_t>& argb)
{
    std::vector<uint8_t> rgb(argb.size() * 3);
    for (size_t i = 0; i < argb.size(); ++i) {
        // The casts keep the low eight bits, so alpha drops out: 0xFF9CC4E0 becomes the bytes 9C,
        // C4, E0.
        rgb[i * 3] = static_cast<uint8_t>(argb[i] >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(argb[i] >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(argb[i]);
    }
    std::string path = std::string(TARNWICK_DATA_ROOT) + "/" + name;
    // stbi_write_png returns 0 on failure. The check is not fatal, so the pixel checks still run
    // when a picture cannot be written.
    EXPECT_NE(stbi_write_png(path.c_str(), kWidth, kHeight, 3, rgb.data(), kWidth * 3), 0) << path;
}

// Each test gets a fresh fixture, so placements, motions and the line do not carry over from one
// test to the next.
class TacklePictureGlTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // The skip returns from SetUp and gtest then leaves out the test body, so machines without
        // GL report a skip and not a failure.
        if (!m_Gl.Create(kWidth, kHeight)) {
            GTEST_SKIP() << "no GL device here";
        }
        m_Device = m_Gl.Device();
        // The Load calls report success as 1 but the line's Create reports it as 0. A failed
        // assertion here also keeps the test body from running.
        ASSERT_EQ(m_Boat.Load(m_Device, &m_Models, &m_Textures), 1);
        ASSERT_EQ(m_Rod.Load(m_Device, &m_Models, &m_Textures), 1);
        ASSERT_EQ(m_Angler.Load(m_Device, &m_Models, &m_Textures), 1);
        ASSERT_EQ(m_Line.Create(m_Device), 0);
        m_Line.m_LineType = 2;
        m_Boat.m_Placement.GetWorldMatrix();
        DefaultStates();
    }

    // The game's default states; LookFrom sets the camera. The outing's fog
    // is no part of these pictures, but the lamp turns fog on when it has
    // drawn, so the fog's table mode is off.
    void DefaultStates()
    {
        D3DVIEWPORT8 viewport;
        m_Device->GetViewport(&viewport);
        SetDefaultDeviceStates(m_Device, viewport);
        m_Device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    }

    // Leaves the view and projection both on the device and in m_Camera; PixelAt and ShowsAround
    // use the second copy to find where a point was drawn.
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
        // A negative seat means the deck; any other value picks that seat's matrix.
        D3DXMATRIX place = seat < 0 ? m_Boat.GetDeckMatrix() : m_Boat.GetSeatMatrix(seat);
        m_Angler.m_Transform.m_Orientation = place;
        // The matrices are for row vectors, with the translation in _41 to _43. It is cleared from
        // the orientation and passed on as m_Position, so the move is held in one place.
        m_Angler.m_Transform.m_Orientation._41 = m_Angler.m_Transform.m_Orientation._42 =
            m_Angler.m_Transform.m_Orientation._43 = 0;
        m_Angler.m_Transform.m_Position = D3DXVECTOR3(place._41, place._42, place._43);
        m_Angler.m_Motion = motion;
        m_Angler.m_Clock = clock;
        // Motion and clock must be set before this, and the attach matrix read after it, or the
        // rod would sit in the hand of an earlier pose.
        m_Angler.ApplyMotion();
        D3DXMATRIX hand;
        if (frameB) {
            m_Angler.Skeleton()->GetAttachMatrixB(&hand);
        } else {
            m_Angler.Skeleton()->GetAttachMatrixA(&hand);
        }
        // With row vectors the left matrix acts first: the attach frame within the skeleton, then
        // the angler's place in the world.
        hand = hand * *m_Angler.m_Transform.GetWorldMatrix();
        m_Rod.m_Placement.m_Orientation = hand;
        m_Rod.m_Placement.m_Orientation._41 = m_Rod.m_Placement.m_Orientation._42 =
            m_Rod.m_Placement.m_Orientation._43 = 0;
        m_Rod.m_Placement.m_Position = D3DXVECTOR3(hand._41, hand._42, hand._43);
        m_Rod.m_Placement.GetWorldMatrix();
        // Done after the rod is placed; the tests then read m_Rod.m_Tip as the start of the line.
        m_Rod.Straighten();
    }

    // Draws an 80 by 80 square at height 0, centred on the origin. Its alpha of 0xA0 (160 of 255)
    // is for blending over what is already drawn, so the hull's lower part has to come first.
    void Water()
    {
        const D3DCOLOR c = 0xA0306A80;
        const float s = 40;
        WaterVertex quad[4] = {{-s, 0, -s, c}, {-s, 0, s, c}, {s, 0, -s, c}, {s, 0, s, c}};
        m_Device->SetRenderState(D3DRS_LIGHTING, 0);
        m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        // Culling stays off when this returns, unlike blending and lighting, which are set again
        // below; Draw therefore sets D3DCULL_CW once more.
        m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // With no texture bound, the vertex colour alone gives the water its colour.
        m_Device->SetTexture(0, nullptr);
        m_Device->SetTransform(D3DTS_WORLD, &g_IdentityMatrix);
        m_Device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(WaterVertex));
        m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        m_Device->SetRenderState(D3DRS_LIGHTING, 1);
    }

    // The scene as the stage's passes draw it: the boat below, the water,
    // then the line, angler, boat and rod above.
    std::vector<uint32_t> Draw(const std::string& picture, uint32_t sky = 0xFF9CC4E0,
                               void (*extra)(TacklePictureGlTest*) = nullptr,
                               void (*beforeFigure)(TacklePictureGlTest*) = nullptr)
    {
        m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, sky, 1.0f, 0);
        m_Device->BeginScene();
        m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        m_Boat.DrawBelow(m_Device);
        Water();
        m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        // The rod goes before the line; the angler and the boat's upper part follow both.
        m_Rod.Draw(m_Device);
        m_Device->SetRenderState(D3DRS_LIGHTING, 0);
        m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        m_Line.Draw(m_Device);
        m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        m_Device->SetRenderState(D3DRS_LIGHTING, 1);
        // beforeFigure runs between the line and the angler, extra after the boat. Both run inside
        // the scene, so they can draw and even clear depth.
        if (beforeFigure) {
            beforeFigure(this);
        }
        m_Angler.Draw(m_Device);
        m_Boat.Draw(m_Device);
        if (extra) {
            extra(this);
        }
        m_Device->EndScene();
        std::vector<uint32_t> argb;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(GfxCaptureRenderTarget(m_Device, &argb, &w, &h));
        EXPECT_EQ(w, kWidth);
        WritePicture(picture, argb);
        return argb;
    }

    // The behind-boat camera of the play phases.
    void BehindBoat()
    {
        // Starts at the boat's position with its heading, goes up 1.98 and back 1.22, then turns
        // to a point 1.5 above the deck's origin. It reads the boat's m_World directly, so that
        // matrix must be current.
        m_Camera.Reset();
        m_Camera.m_Orientation = m_Boat.m_Placement.m_World;
        m_Camera.m_Orientation._41 = m_Camera.m_Orientation._42 = m_Camera.m_Orientation._43 = 0;
        m_Camera.m_Position = m_Boat.m_Placement.m_Position;
        m_Camera.m_Position.y += 1.98f;
        m_Camera.MoveForwardLevel(-1.22f);
        D3DXMATRIX deck = m_Boat.GetDeckMatrix();
        m_Camera.LookAt(D3DXVECTOR3(deck._41, deck._42 + 1.5f, deck._43), D3DXVECTOR3(0, 1, 0));
        m_Camera.GetWorldMatrix();
        m_Camera.SetViewFromWorld();
        m_Camera.SetProjection(kWidth, kHeight, 0.87266463f);
        m_Device->SetTransform(D3DTS_VIEW, &m_Camera.m_View);
        m_Device->SetTransform(D3DTS_PROJECTION, &m_Camera.m_Projection);
    }

    // Whether any pixel within two of where a world point lands differs from colour.
    bool ShowsAround(const std::vector<uint32_t>& argb, const D3DXVECTOR3& p, uint32_t colour)
    {
        // Tests a block of 5 by 5 pixels, which leaves room for rounding on thin parts such as the
        // rod. Pixels past the right or bottom edge are skipped. Alpha is masked off, so colour
        // must come without it, like kSky.
        D3DVIEWPORT8 viewport{0, 0, kWidth, kHeight, 0, 1};
        D3DXVECTOR3 s;
        D3DXVec3Project(&s, &p, &viewport, &m_Camera.m_Projection, &m_Camera.m_View, &g_IdentityMatrix);
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                auto x = static_cast<uint32_t>(s.x + static_cast<float>(dx));
                auto y = static_cast<uint32_t>(s.y + static_cast<float>(dy));
                if (x < kWidth && y < kHeight && (argb[y * kWidth + x] & 0xFFFFFF) != colour) {
                    return true;
                }
            }
        }
        return false;
    }

    // The pixel a world point lands on.
    uint32_t PixelAt(const std::vector<uint32_t>& argb, const D3DXVECTOR3& p)
    {
        // A point past the right or bottom edge reads as black, which fails the checks for red
        // hull and orange mark. The result has no alpha, so shifting by 16 gives red alone.
        D3DVIEWPORT8 viewport{0, 0, kWidth, kHeight, 0, 1};
        D3DXVECTOR3 s;
        D3DXVec3Project(&s, &p, &viewport, &m_Camera.m_Projection, &m_Camera.m_View, &g_IdentityMatrix);
        auto x = static_cast<uint32_t>(s.x), y = static_cast<uint32_t>(s.y);
        return x < kWidth && y < kHeight ? argb[y * kWidth + x] & 0xFFFFFF : 0;
    }

    // Declared first and so destroyed last, after the libraries and the parts loaded on its
    // device.
    GlTestDevice m_Gl;
    IDirect3DDevice8* m_Device = nullptr;
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};
    // Both libraries are passed by pointer to the Load calls; declared before the parts, they also
    // outlive them.
    CModelLibrary m_Models;
    CTextureLibrary m_Textures;
    CBoat m_Boat;
    CAngler m_Angler;
    CFishingRod m_Rod;
    CFishingLine m_Line;
    CCamera m_Camera;
    CCastTarget m_Target;
    CCastDial m_Dial;
    CBoatLamp m_Lamp;
    CKeyMouseInput m_Input;
};

// The default sky of Draw without its alpha byte, as ShowsAround compares it.
constexpr uint32_t kSky = 0x9CC4E0;

} // namespace

TEST_F(TacklePictureGlTest, BoatFloatsAtTheWaterline)
{
    m_Boat.m_Placement.m_Position = D3DXVECTOR3(0, 0, 0);
    m_Boat.m_Placement.GetWorldMatrix();
    Pose(0, 0);
    // Both ends at the tip and no length: the line is folded into one point and stays out of these
    // pictures.
    m_Line.SetEnds(m_Rod.m_Tip, m_Rod.m_Tip, 0);
    m_Line.Straighten();
    LookFrom(D3DXVECTOR3(6.5f, 1.2f, 1.0f), D3DXVECTOR3(0, 0.4f, 0));
    std::vector<uint32_t> side = Draw("tackle_boat_side.png");
    // The red hull shows above the water; below it the water covers it.
    uint32_t above = PixelAt(side, D3DXVECTOR3(1.0f, 0.2f, 0)), below = PixelAt(side, D3DXVECTOR3(1.0f, -0.12f, 0));
    // Red must lead blue by more than 40. Bare sky fails this, with red 156 against blue 224.
    EXPECT_GT(above >> 16, (above & 0xFF) + 40) << std::hex << above;
    // Here blue must win; the water's own colour has red 48 and blue 128.
    EXPECT_GT(below & 0xFF, below >> 16) << std::hex << below;
    LookFrom(D3DXVECTOR3(-5, 4, -7), D3DXVECTOR3(0, 0.5f, 0.5f));
    Draw("tackle_boat_above.png");
}

TEST_F(TacklePictureGlTest, AnglerCastsAndReels)
{
    // Each row gives a motion, the clock within it and which of the two attach frames holds the
    // rod.
    const struct {
        const char* picture;
        int32_t motion, clock;
        bool frameB;
    } poses[] = {
        {"tackle_ready.png", 0, 0, false},
        {"tackle_cast_back.png", 16, 1500, false},
        {"tackle_cast_release.png", 16, 2850, false},
        {"tackle_after_cast.png", 16, 6900, true},
        {"tackle_reel.png", 12, 670, true},
        {"tackle_pull_left.png", 10, 1500, true},
        {"tackle_steer.png", 4, 1500, false},
    };
    LookFrom(D3DXVECTOR3(4.5f, 2.2f, -1.0f), D3DXVECTOR3(0, 1.2f, 2.0f));
    for (const auto& p : poses) {
        Pose(p.motion, p.clock, p.frameB);
        D3DXVECTOR3 lure(1.5f, 0, 12);
        // The line is 5% longer than the straight way from tip to lure, so it has slack: a
        // distance of 10 gives a length of 10.5.
        m_Line.SetEnds(m_Rod.m_Tip, lure, Vec3Length(Vec3Sub(lure, m_Rod.m_Tip)) * 1.05f);
        m_Line.Straighten();
        // The line starts out straight; these steps let the slack take shape before it is drawn.
        for (int i = 0; i < 30; ++i) {
            m_Line.Simulate();
        }
        std::vector<uint32_t> picture = Draw(p.picture);
        // The rod is drawn at its middle and the line leaves its tip.
        D3DXVECTOR3 mid =
            Vec3Add(m_Rod.m_Placement.m_Position,
                    Vec3Scale(D3DXVECTOR3(m_Rod.m_Placement.m_Orientation._21, m_Rod.m_Placement.m_Orientation._22,
                                          m_Rod.m_Placement.m_Orientation._23),
                              0.7f));
        // The second matrix row is the rod's own y axis in the world, so mid lies 0.7 along it
        // from the rod's position.
        EXPECT_TRUE(ShowsAround(picture, mid, kSky)) << p.picture;
        // Exact equality is meant: the first point must still be the tip after thirty steps of
        // simulation.
        EXPECT_EQ(m_Line.m_Points[0].x, m_Rod.m_Tip.x) << p.picture;
    }
    // The last two poses use seat 0 in place of the deck and are drawn without sampling.
    Pose(23, 6750, false, 0);
    Draw("tackle_land.png");
    Pose(24, 0, false, 0);
    Draw("tackle_show.png");
}

// Aiming: the target on the water ahead with its range strip from the
// angler, and the dial before the camera, as the aiming phases draw them.
TEST_F(TacklePictureGlTest, AimingWithTheDialAndTheTarget)
{
    // These globals are shared with other tests in the process, so they are saved here and put
    // back at the end.
    D3DVIEWPORT8 saved = g_ScreenViewport;
    float savedX = g_ScreenScaleX, savedY = g_ScreenScaleY;
    g_ScreenViewport = D3DVIEWPORT8{0, 0, kWidth, kHeight, 0, 1};
    g_ScreenScaleX = LayoutScaleX(kWidth);
    g_ScreenScaleY = LayoutScaleY(kHeight);
    // The pack names are set around these three loads and reset after them.
    m_Models.SetPackName("cmn.mpk");
    m_Textures.SetPackName("aso.tpk");
    ASSERT_EQ(m_Target.Load(m_Device, &m_Models, &m_Textures), 1);
    ASSERT_EQ(m_Lamp.Load(m_Device, &m_Models, &m_Textures), 1);
    ASSERT_EQ(m_Dial.Load(m_Device, &m_Models, &m_Textures), 1);
    m_Models.SetPackName("");
    m_Textures.SetPackName("");

    m_Boat.m_Placement.m_Position = D3DXVECTOR3(0, 0, 0);
    m_Boat.m_Placement.GetWorldMatrix();
    Pose(0, 0);
    // The line hangs straight down from the tip, its length equal to the 0.2 between its ends.
    m_Line.SetEnds(m_Rod.m_Tip, Vec3Add(m_Rod.m_Tip, D3DXVECTOR3(0, -0.2f, 0)), 0.2f);
    m_Line.Straighten();
    BehindBoat();
    // The target 12 ahead and a little right; the range runs from the angler.
    m_Target.m_Placement.m_Position = D3DXVECTOR3(2.5f, 0, 12);
    D3DXMATRIX frame;
    D3DXMatrixTranslation(&frame, m_Angler.m_Transform.m_Position.x, 0.05f, m_Angler.m_Transform.m_Position.z);
    for (int i = 0; i < 10; ++i) {
        m_Target.Update(&m_Input, frame, m_Camera);
        m_Dial.Update(&m_Input, m_Camera.m_Projection, m_Camera.m_View, m_Camera.m_World);
    }
    // The dial gets twenty updates beyond the ten it shared with the target, thirty in all before
    // it is steered.
    for (int i = 0; i < 20; ++i) {
        m_Dial.Update(&m_Input, m_Camera.m_Projection, m_Camera.m_View, m_Camera.m_World);
    }
    // Set after those updates, then followed by one more so that the dial takes up the angle
    // before it is drawn.
    m_Dial.m_SteerAngle = 0.6f;
    m_Dial.Update(&m_Input, m_Camera.m_Projection, m_Camera.m_View, m_Camera.m_World);
    std::vector<uint32_t> aim = Draw("tackle_aim.png", 0xFF9CC4E0, [](TacklePictureGlTest* t) {
        t->m_Device->SetRenderState(D3DRS_LIGHTING, 1);
        t->m_Target.Draw(t->m_Device);
        t->m_Device->SetRenderState(D3DRS_LIGHTING, 0);
        // Clears depth alone: the picture stays, and the boat and angler can no longer hide the
        // dial.
        t->m_Device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        t->m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        t->m_Dial.Draw(t->m_Device);
        t->m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    });
    // The mark shows in its orange on the water.
    uint32_t mark = PixelAt(aim, D3DXVECTOR3(2.5f + 0.5f, 0.04f, 12));
    // Sampled half a unit right of the target's centre. Plain water could not pass, as its blue is
    // above its red.
    EXPECT_GT(mark >> 16, (mark & 0xFF) + 80) << std::hex << mark;

    // Night: the lamp's beam and flare ahead of the boat.
    D3DXMATRIX* boat = m_Boat.m_Placement.GetWorldMatrix();
    // The lamp takes the boat's heading and position, split as in Pose.
    m_Lamp.m_Placement.m_Orientation = *boat;
    m_Lamp.m_Placement.m_Orientation._41 = m_Lamp.m_Placement.m_Orientation._42 = m_Lamp.m_Placement.m_Orientation._43 =
        0;
    m_Lamp.m_Placement.m_Position = m_Boat.m_Placement.m_Position;
    // As the night pass: the beam before the angler and the boat, the flare after.
    std::vector<uint32_t> night = Draw(
        "tackle_night.png", 0xFF0A1226,
        [](TacklePictureGlTest* t) {
            t->m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
            t->m_Lamp.DrawFlare(t->m_Device);
            t->m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        },
        [](TacklePictureGlTest* t) {
            t->m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
            t->m_Lamp.DrawBeam(t->m_Device);
            t->m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        });
    auto beamBefore = [](TacklePictureGlTest* t) {
        t->m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        t->m_Lamp.DrawBeam(t->m_Device);
        t->m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    };
    auto flareAfter = [](TacklePictureGlTest* t) {
        t->m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        t->m_Lamp.DrawFlare(t->m_Device);
        t->m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    };
    LookFrom(D3DXVECTOR3(9, 3.5f, 3), D3DXVECTOR3(0, 0, 6));
    // Draw takes the later hook first, so flareAfter stands before beamBefore in the call although
    // the beam is drawn earlier.
    std::vector<uint32_t> side = Draw("tackle_night_side.png", 0xFF0A1226, flareAfter, beamBefore);
    // The pool of light on the water ahead is brighter than the water beside it.
    uint32_t pool = PixelAt(side, D3DXVECTOR3(0, 0, 9.8f));
    uint32_t dark = PixelAt(side, D3DXVECTOR3(0, 0, 15));
    // Compares green at two points straight ahead of the boat, 9.8 and 15 away: if the far one
    // reads 40, the near one must be at least 61.
    EXPECT_GT((pool >> 8) & 0xFF, ((dark >> 8) & 0xFF) + 20) << std::hex << pool << " " << dark;
    m_Dial.Release();
    m_Lamp.Release();
    g_ScreenViewport = saved;
    g_ScreenScaleX = savedX;
    g_ScreenScaleY = savedY;
}
