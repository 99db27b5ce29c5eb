/*
 * Checks the rectangle a CSprite2D lays out and what it sends to the null device. Layout calls
 * change vertices kept in memory, which Vertices() shows at once; Upload copies them to the vertex
 * buffer, and Draw issues calls from that buffer. Positions are in 640x480 units and are scaled to
 * the window when fitting is asked for. The later tests take the buffer away, by a reset or a
 * failed creation, and check that the kept layout survives to be uploaded again.
 */
#include "engine/render/Sprite2D.h"

#include <gtest/gtest.h>

#include "support/NullDeviceScope.h"
#include "support/TestPresentParams.h"

namespace {

// Corners come in triangle-strip order: top left, top right, bottom left, bottom right.
void ExpectCorners(const SpriteVertex* v, float left, float top, float right, float bottom)
{
    const float xs[4] = {left, right, left, right};
    const float ys[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, xs[i]) << "corner " << i;
        EXPECT_FLOAT_EQ(v[i].y, ys[i]) << "corner " << i;
    }
}

// What the last draw of the device showed.
std::vector<SpriteVertex> Drawn(const NullDeviceScope& scope)
{
    // Reads the vertices back from the recorded draw, so it shows what was uploaded and not merely
    // what the sprite keeps in memory. Empty when nothing was drawn.
    auto draws = scope.Null()->Draws();
    if (draws.empty()) return {};
    return NullDeviceScope::VerticesOf<SpriteVertex>(*draws.back());
}

} // namespace

TEST(Sprite2D, CreateBuildsOpaqueWhiteRectangleAtOrigin)
{
    NullDeviceScope scope;
    CSprite2D sprite;
    EXPECT_EQ(sprite.Create(scope.Device(), 64, 32, 0.25f, 0.5f, 0.75f, 1.0f), 1);
    const SpriteVertex* v = sprite.Vertices();
    // Edges sit half a pixel up and left of the whole numbers, so 64x32 at the origin runs from
    // -0.5 to 63.5 and 31.5. Direct3D 8 needs this shift for texels to line up with pixels.
    ExpectCorners(v, -0.5f, -0.5f, 63.5f, 31.5f);
    const float us[4] = {0.25f, 0.75f, 0.25f, 0.75f}, vs[4] = {0.5f, 0.5f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].z, 0.0f);
        EXPECT_EQ(v[i].rhw, 1.0f);
        EXPECT_EQ(v[i].colour, 0xFFFFFFFFu);
        EXPECT_EQ(v[i].u, us[i]);
        EXPECT_EQ(v[i].v, vs[i]);
    }
    auto creates = scope.Null()->CallsNamed("CreateVertexBuffer");
    ASSERT_EQ(creates.size(), 1u);
    // 112 bytes are four vertices of 28: position with rhw 16, colour 4, texture coordinates 8.
    // 0x144 is the vertex format for that layout.
    EXPECT_EQ(creates[0]->args, (std::vector<uint32_t>{112, 0x208, 0x144, D3DPOOL_DEFAULT}));
}

TEST(Sprite2D, LayoutsAtTwoWindowSizes)
{
    struct Case {
        const char* name;
        uint32_t width, height;
        int fit;
        float left, top, right, bottom;
    };
    // Fitting scales the edges after the half-pixel shift: at 1280 wide the left edge is (100 -
    // 0.5) * 2 = 199, not 199.5, and at 800 wide it is 99.5 * 1.25 = 124.375. At 640x480 the
    // factor is 1, so both settings agree.
    const Case cases[] = {
        {"640x480 without fit", 640, 480, 0, 99.5f, 49.5f, 163.5f, 81.5f},
        {"640x480 with fit", 640, 480, 1, 99.5f, 49.5f, 163.5f, 81.5f},
        {"1280x960 without fit", 1280, 960, 0, 99.5f, 49.5f, 163.5f, 81.5f},
        {"1280x960 with fit", 1280, 960, 1, 199, 99, 327, 163},
        {"800x600 with fit", 800, 600, 1, 124.375f, 61.875f, 204.375f, 101.875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NullDeviceScope scope(c.width, c.height);
        CSprite2D sprite;
        sprite.Create(scope.Device(), 64, 32, 0, 0, 1, 1);
        sprite.SetPosition(100, 50, 0.25f, c.fit);
        sprite.SetColour(0x80FF2010);
        sprite.Upload();
        // Drops the calls made by creating and uploading, so the log holds Draw's alone.
        scope.Null()->ClearCalls();
        sprite.Draw(scope.Device());

        std::vector<std::string> calls;
        for (const NullGfxCall& call : scope.Null()->Calls())
            calls.push_back(call.name);
        // Draw sets no texture and no render state; those are left to the caller.
        EXPECT_EQ(calls, (std::vector<std::string>{"SetVertexShader", "SetStreamSource", "DrawPrimitive"}));
        EXPECT_EQ(scope.Null()->Calls()[0].args[0], 0x144u);
        EXPECT_EQ(scope.Null()->Calls()[1].args[2], 28u);
        EXPECT_EQ(scope.Null()->Calls()[2].args, (std::vector<uint32_t>{D3DPT_TRIANGLESTRIP, 0, 2}));

        auto v = Drawn(scope);
        ASSERT_EQ(v.size(), 4u);
        ExpectCorners(v.data(), c.left, c.top, c.right, c.bottom);
        for (const SpriteVertex& p : v) {
            EXPECT_EQ(p.z, 0.25f);
            EXPECT_EQ(p.colour, 0x80FF2010u);
        }
        EXPECT_EQ(v[0].u, 0.0f);
        EXPECT_EQ(v[3].u, 1.0f);
        EXPECT_EQ(v[3].v, 1.0f);
    }
}

TEST(Sprite2D, ScaleZoomsAboutTheAnchor)
{
    struct Case {
        float kx, ky, ax, ay;
        int fit;
        float left, top, right, bottom;
    };
    // The anchor is a fraction of the sprite's size and stays put while the rest grows around it.
    // First case: x spans 100 to 164 with its centre at 132, the doubled width is 128, so left is
    // 132 - 64 - 0.5 = 67.5. The fitted case is the same rectangle times 2.
    const Case cases[] = {
        {2, 2, 0.5f, 0.5f, 0, 67.5f, 33.5f, 195.5f, 97.5f}, // about the centre
        {2, 2, 0, 0, 0, 99.5f, 49.5f, 227.5f, 113.5f},      // top-left kept
        {0.5f, 1, 1, 0, 0, 131.5f, 49.5f, 163.5f, 81.5f},   // right edge kept
        {2, 2, 0.5f, 0.5f, 1, 135, 67, 391, 195},           // fitted to 1280x960
    };
    NullDeviceScope scope(1280, 960);
    for (const Case& c : cases) {
        CSprite2D sprite;
        sprite.Create(scope.Device(), 64, 32, 0, 0, 1, 1);
        sprite.SetPosition(100, 50, 0, 0);
        sprite.SetScale(c.kx, c.ky, c.ax, c.ay, c.fit);
        ExpectCorners(sprite.Vertices(), c.left, c.top, c.right, c.bottom);
    }
}

TEST(Sprite2D, MirroredUVAndCornersLeaveTheKeptLayout)
{
    NullDeviceScope scope(1280, 960);
    CSprite2D sprite;
    sprite.Create(scope.Device(), 64, 32, 0, 0, 1, 1);
    // Arguments run left u, top v, right u, bottom v, so a left u above the right one mirrors the
    // picture.
    sprite.SetUV(1, 0, 0, 1);
    EXPECT_EQ(sprite.Vertices()[0].u, 1.0f);
    EXPECT_EQ(sprite.Vertices()[1].u, 0.0f);
    EXPECT_EQ(sprite.Vertices()[2].u, 1.0f);
    EXPECT_EQ(sprite.Vertices()[3].u, 0.0f);

    sprite.SetPosition(100, 50, 0, 0);
    sprite.SetCorners(10, 20, 30, 40);
    ExpectCorners(sprite.Vertices(), 9.5f, 19.5f, 29.5f, 39.5f);
    // Fitting starts again from the kept position and size, (100, 50) and 64x32, and discards the
    // corners set by hand. Scaling those corners would have given 19, 39, 59, 79.
    sprite.FitToScreen();
    ExpectCorners(sprite.Vertices(), 199, 99, 327, 163);
}

TEST(Sprite2D, RestoreRefitsAndUploadsAfterReset)
{
    NullDeviceScope scope(640, 480);
    CSprite2D sprite;
    sprite.Create(scope.Device(), 64, 32, 0, 0, 1, 1);
    sprite.SetPosition(100, 50, 0, 1);
    sprite.Upload();
    const D3DPRESENT_PARAMETERS params = TestPresentParams(1280, 960, false);
    // Reset may write to the structure it is given, so it gets a copy, renewed before the second
    // try.
    D3DPRESENT_PARAMETERS again = params;
    // The scene is closed for the reset and opened again after it, before any drawing.
    scope.Device()->EndScene();
    EXPECT_EQ(scope.Device()->Reset(&again), D3DERR_INVALIDCALL) << "the default-pool buffer holds up a reset";
    EXPECT_EQ(sprite.InvalidateDeviceObjects(), 0);
    again = params;
    ASSERT_EQ(scope.Device()->Reset(&again), D3D_OK);
    scope.Device()->BeginScene();
    scope.Null()->ClearCalls();
    sprite.Draw(scope.Device());
    EXPECT_TRUE(scope.Null()->Calls().empty()) << "no buffer, no draw";

    // The window grew to 1280x960 while the device was away.
    g_ScreenViewport.Width = 1280;
    g_ScreenViewport.Height = 960;
    // No Upload follows, so the new corners can reach the draw only if the restore itself refits
    // and fills the new buffer.
    EXPECT_EQ(sprite.RestoreDeviceObjects(scope.Device(), 1), 0);
    sprite.Draw(scope.Device());
    auto v = Drawn(scope);
    ASSERT_EQ(v.size(), 4u);
    ExpectCorners(v.data(), 199, 99, 327, 163);
}

TEST(Sprite2D, RestoreOfNeverCreatedSpriteUploadsNothing)
{
    NullDeviceScope scope;
    CSprite2D sprite;
    EXPECT_EQ(sprite.RestoreDeviceObjects(scope.Device(), 1), 0);
    // The buffer is made even though there is no rectangle to put in it.
    EXPECT_EQ(scope.Null()->CallsNamed("CreateVertexBuffer").size(), 1u);
    EXPECT_EQ(sprite.Vertices(), nullptr);
}

TEST(Sprite2D, BufferFailures)
{
    NullDeviceScope scope;
    CSprite2D sprite;
    NullGfxFailCall("CreateVertexBuffer", 1, E_OUTOFMEMORY);
    // Create still reports 1 when its buffer could not be made. The sprite keeps its layout, and
    // Upload and Draw must cope with having no buffer.
    EXPECT_EQ(sprite.Create(scope.Device(), 10, 10, 0, 0, 1, 1), 1);
    sprite.Upload();
    scope.Null()->ClearCalls();
    sprite.Draw(scope.Device());
    EXPECT_TRUE(scope.Null()->Calls().empty());

    NullGfxFailCall("CreateVertexBuffer", 1, D3DERR_OUTOFVIDEOMEMORY);
    // Unlike Create, the restore passes the device's error code on. The failure is used up by this
    // call, so the same call succeeds next time and the sprite can be drawn.
    EXPECT_EQ(sprite.RestoreDeviceObjects(scope.Device(), 0), D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(sprite.RestoreDeviceObjects(scope.Device(), 0), 0);
    sprite.Draw(scope.Device());
    EXPECT_EQ(Drawn(scope).size(), 4u);

    sprite.Release();
    EXPECT_EQ(sprite.Vertices(), nullptr);
    sprite.Release(); // twice is harmless
}
