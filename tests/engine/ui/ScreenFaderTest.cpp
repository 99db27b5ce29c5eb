/*
 * Drives the screen fader on the null device and reads back its alpha, its done flag, its vertices
 * and the device calls it makes. A fade step changes the alpha and the vertex colours together,
 * and a later draw sends those vertices as one quad. The device buffer can be missing, dropped or
 * made again between steps, and the fade's state has to live on through that.
 */
#include "engine/ui/ScreenFader.h"

#include <gtest/gtest.h>

#include "support/NullDeviceScope.h"

namespace {

// SetStreamSource is cut down to its bare name, so its arguments take no part in the comparison;
// the other calls are compared with their arguments.
std::vector<std::string> CallTexts(const NullDevice& device)
{
    std::vector<std::string> out;
    for (const NullGfxCall& c : device.Calls())
        out.push_back(c.name == "SetStreamSource" ? "SetStreamSource" : c.Text());
    return out;
}

} // namespace

TEST(ScreenFader, CoversTheViewportAtTwoSizes)
{
    struct Case {
        uint32_t width, height;
    };
    for (Case c : {Case{640, 480}, Case{1024, 768}}) {
        NullDeviceScope scope(c.width, c.height);
        CScreenFader fader;
        // Create answers 1 for success and 0 for failure, unlike RestoreDeviceObjects, which
        // returns 0 for success and an error code otherwise.
        ASSERT_EQ(fader.Create(scope.Device(), 0xFF102030), 1);
        EXPECT_EQ(fader.Alpha(), 255);
        EXPECT_EQ(fader.m_Colour, 0x102030u);
        EXPECT_EQ(fader.m_Done, 0);
        auto creates = scope.Null()->CallsNamed("CreateVertexBuffer");
        ASSERT_EQ(creates.size(), 1u);
        // 112 bytes are four vertices of 28 bytes, seven four-byte values each. The vertex format
        // 0x144 comes back as 324 in the SetVertexShader call below.
        EXPECT_EQ(creates[0]->args, (std::vector<uint32_t>{112, 0x208, 0x144, D3DPOOL_DEFAULT}));

        // Drops the calls made by Create, so that the lists below hold the draw's calls alone.
        scope.Null()->ClearCalls();
        fader.Draw(scope.Device());
        auto draws = scope.Null()->Draws();
        ASSERT_EQ(draws.size(), 1u);
        auto v = NullDeviceScope::VerticesOf<SpriteVertex>(*draws[0]);
        ASSERT_EQ(v.size(), 4u);
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        // The corners run top left, top right, bottom left, bottom right, the order a strip of two
        // triangles needs.
        const float xs[4] = {0, w, 0, w}, ys[4] = {0, 0, h, h};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(v[i].x, xs[i]);
            EXPECT_EQ(v[i].y, ys[i]);
            EXPECT_EQ(v[i].z, 0.0f);
            EXPECT_EQ(v[i].rhw, 1.0f);
            EXPECT_EQ(v[i].colour, 0xFF102030u);
            EXPECT_EQ(v[i].u, 0.0f);
            EXPECT_EQ(v[i].v, 0.0f);
        }
        // The whole order is fixed: states first, then the draw, then depth, lighting and fog on
        // again and blending off, for whatever is drawn next.
        EXPECT_EQ(CallTexts(*scope.Null()), (std::vector<std::string>{
                                                "SetRenderState(ZENABLE, 0)",
                                                "SetRenderState(LIGHTING, 0)",
                                                "SetRenderState(FOGENABLE, 0)",
                                                "SetRenderState(CULLMODE, 3)",
                                                "SetRenderState(ALPHABLENDENABLE, 1)",
                                                "SetTexture(0, 0)",
                                                "SetVertexShader(324)",
                                                "SetStreamSource",
                                                "DrawPrimitive(5, 0, 2)",
                                                "SetRenderState(ZENABLE, 1)",
                                                "SetRenderState(LIGHTING, 1)",
                                                "SetRenderState(FOGENABLE, 1)",
                                                "SetRenderState(ALPHABLENDENABLE, 0)",
                                            }));
    }
}

TEST(ScreenFader, FadeInReachesZeroOnTheThirtySecondStepOfEight)
{
    NullDeviceScope scope;
    CScreenFader fader;
    fader.Create(scope.Device(), 0xFF000000);
    // 31 steps of 8 take 248 from 255 and leave 7, so the fade must not report its end yet.
    for (int i = 1; i <= 31; ++i) {
        fader.FadeIn(8);
        ASSERT_EQ(fader.m_Done, 0) << "step " << i;
    }
    EXPECT_EQ(fader.Alpha(), 7);
    fader.Draw(scope.Device());
    auto draws = scope.Null()->Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(NullDeviceScope::VerticesOf<SpriteVertex>(*draws[0])[3].colour, 0x07000000u);

    // 7 - 8 would fall below zero; the alpha is held at 0 instead of wrapping round, and this same
    // step sets the done flag.
    fader.FadeIn(8);
    EXPECT_EQ(fader.Alpha(), 0);
    EXPECT_EQ(fader.m_Done, 1);
    EXPECT_EQ(fader.Vertices()[0].colour, 0x00000000u);
    scope.Null()->ClearCalls();
    // A fader that has faded away makes no device calls at all, not even render states.
    fader.Draw(scope.Device());
    EXPECT_TRUE(scope.Null()->Calls().empty());
}

TEST(ScreenFader, FadeOutStopsAtFullAndSetColorStartsAgain)
{
    NullDeviceScope scope;
    CScreenFader fader;
    fader.Create(scope.Device(), 0x00FFFFFF);
    struct Step {
        int32_t step, alpha, done;
    };
    // 254 is one short of full and not done. The next 100 would give 354, which is held at 255 and
    // ends the fade; a further step changes nothing.
    const Step steps[] = {{100, 100, 0}, {100, 200, 0}, {54, 254, 0}, {100, 255, 1}, {8, 255, 1}};
    for (const Step& s : steps) {
        fader.FadeOut(s.step);
        EXPECT_EQ(fader.Alpha(), s.alpha);
        EXPECT_EQ(fader.m_Done, s.done);
        EXPECT_EQ(fader.Vertices()[1].colour, static_cast<uint32_t>(s.alpha) << 24 | 0xFFFFFF);
    }
    // A new colour also replaces the alpha and clears the done flag, so a finished fader can be
    // used again.
    fader.SetColor(0x80FF0000);
    EXPECT_EQ(fader.m_Done, 0);
    EXPECT_EQ(fader.Alpha(), 0x80);
    EXPECT_EQ(fader.Vertices()[2].colour, 0x80FF0000u);
    // 0x80 - 0x80 lands on zero exactly, and the red stays in the vertices under the zero alpha.
    fader.FadeIn(0x80);
    EXPECT_EQ(fader.Vertices()[2].colour, 0x00FF0000u);
}

TEST(ScreenFader, DeviceStepsAndFailures)
{
    NullDeviceScope scope(640, 480);
    CScreenFader fader;
    NullGfxFailCall("CreateVertexBuffer", 1, E_OUTOFMEMORY);
    EXPECT_EQ(fader.Create(scope.Device(), 0xFF000000), 0);
    fader.FadeIn(8); // nothing to fill, nothing breaks
    fader.Draw(scope.Device());
    EXPECT_TRUE(scope.Null()->Draws().empty());

    // A restore after the window changed size takes the new viewport.
    D3DVIEWPORT8 vp{0, 0, 320, 200, 0, 1};
    scope.Device()->SetViewport(&vp);
    EXPECT_EQ(fader.RestoreDeviceObjects(scope.Device()), 0);
    fader.Draw(scope.Device());
    auto draws = scope.Null()->Draws();
    ASSERT_EQ(draws.size(), 1u);
    auto v = NullDeviceScope::VerticesOf<SpriteVertex>(*draws[0]);
    EXPECT_EQ(v[3].x, 320.0f);
    EXPECT_EQ(v[3].y, 200.0f);
    // The fade step taken without a buffer still counted: 255 - 8 is 247, or 0xF7, and the restore
    // fills the new buffer from that state.
    EXPECT_EQ(v[3].colour, 0xF7000000u);

    fader.InvalidateDeviceObjects();
    EXPECT_EQ(fader.VertexBuffer(), nullptr);
    NullGfxFailCall("CreateVertexBuffer", 1, D3DERR_OUTOFVIDEOMEMORY);
    // The device's own error code comes through unchanged, and Release then has to cope with a
    // fader that holds no buffer.
    EXPECT_EQ(fader.RestoreDeviceObjects(scope.Device()), D3DERR_OUTOFVIDEOMEMORY);
    fader.Release();
}
