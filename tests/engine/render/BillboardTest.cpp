/*
 * Checks textured billboards by loading frames through a texture library, reading back their
 * CPU-side vertices, and inspecting the draws that a null device records. A strip keeps four
 * vertices per frame so that each frame can carry its own alpha, while the quad tests look at one
 * set of four vertices and a texture chosen per frame. Facing and upright draws take their
 * rotation from process-wide matrices, which must be set from a view before the draw that uses
 * them. States, or texture and stream, are likewise set before drawing.
 */
#include "engine/render/Billboard.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/TextureLibrary.h"
#include "support/NullDeviceScope.h"

namespace {

constexpr float kEps = 1e-6f;

// Takes the plain D3DMATRIX base as its first argument, so both a recorded world transform and a
// D3DXMATRIX can be passed. A failure prints the row and column of the element that differs.
void ExpectMatrix(const D3DMATRIX& a, const D3DXMATRIX& b, float eps = kEps)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a.m[r][c], b.m[r][c], eps) << r << "," << c;
}

// The shared orientations are process-wide: every test leaves them as it found them.
class BillboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_SavedFacing = g_BillboardFacing;
        m_SavedUpright = g_BillboardUpright;
        m_Library.SetFolder("data\\Cmn\\");
    }
    void TearDown() override
    {
        g_BillboardFacing = m_SavedFacing;
        g_BillboardUpright = m_SavedUpright;
        m_Library.ReleaseAll();
    }
    // Gives null when nothing has been drawn yet, so a caller must either check the result or have
    // drawn just before.
    const NullGfxCall* LastDraw() const
    {
        auto draws = m_Scope.Null()->Draws();
        return draws.empty() ? nullptr : draws.back();
    }

    D3DXMATRIX m_SavedFacing, m_SavedUpright;
    // Declared before the library, so it is destroyed after it and the device outlives the
    // textures the library holds.
    NullDeviceScope m_Scope;
    CTextureLibrary m_Library;
};

} // namespace

TEST_F(BillboardTest, StripFramesFadeOut)
{
    struct Case {
        int32_t frames;
        std::vector<uint32_t> alphas;
    };
    // Frame i of n gets 255 * (n - i) / n with the fraction dropped: for four frames 191.25
    // becomes 191, 127.5 becomes 127 and 63.75 becomes 63. The first frame is opaque and the last
    // one is still faintly visible.
    const Case cases[] = {{4, {255, 191, 127, 63}}, {3, {255, 170, 85}}, {1, {255}}};
    for (const Case& c : cases) {
        CBillboardStrip strip;
        ASSERT_EQ(strip.LoadFrames(m_Scope.Device(), "spl.tpk", "spl%02d.dds", &m_Library, c.frames), 1);
        EXPECT_STREQ(m_Library.m_PackName, "");
        EXPECT_EQ(strip.FrameCount(), c.frames);
        const BillboardVertex* v = strip.Vertices();
        for (int32_t i = 0; i < c.frames; ++i) {
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(v[i * 4 + k].colour, c.alphas[i] << 24 | 0xFFFFFF) << "frame " << i;
        }
        // A 1 by 1 quad, fanned top-left, top-right, bottom-right, bottom-left.
        const float xs[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, ys[4] = {0.5f, 0.5f, -0.5f, -0.5f};
        const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(v[k].x, xs[k]);
            EXPECT_EQ(v[k].y, ys[k]);
            EXPECT_EQ(v[k].z, 0.0f);
            EXPECT_EQ(v[k].u, us[k]);
            EXPECT_EQ(v[k].v, vs[k]);
        }
    }
    auto creates = m_Scope.Null()->CallsNamed("CreateVertexBuffer");
    ASSERT_EQ(creates.size(), 3u);
    // One buffer serves the whole strip: 4 frames of 4 vertices at 24 bytes each is 4 * 96 = 384
    // bytes. The three creations counted above are therefore one per case, not one per frame.
    EXPECT_EQ(creates[0]->args, (std::vector<uint32_t>{4 * 96, D3DUSAGE_WRITEONLY, 0x142, D3DPOOL_MANAGED}));
}

TEST_F(BillboardTest, StripColourKeepsEachFramesAlpha)
{
    CBillboardStrip strip;
    ASSERT_EQ(strip.LoadFrames(m_Scope.Device(), "suna.tpk", "Suna_%02d.dds", &m_Library, 4), 1);
    // The colour passed in has alpha FF, yet only its RGB part may show up in the vertices.
    // Overwriting the alpha as well would flatten the fade across the strip.
    strip.SetColour(0xFFFF8040);
    const uint32_t alphas[4] = {255, 191, 127, 63};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(strip.Vertices()[i].colour, alphas[i / 4] << 24 | 0xFF8040u);

    // What the device draws is the refilled buffer: frame 2's own quad.
    strip.SetStates(m_Scope.Device());
    strip.DrawUprightFrame(m_Scope.Device(), 0, 0, 0, 1, 2);
    const NullGfxCall* draw = LastDraw();
    ASSERT_NE(draw, nullptr);
    // Frame 2 starts at vertex 2 * 4 = 8, and a fan of two triangles covers its four vertices.
    EXPECT_EQ(draw->args, (std::vector<uint32_t>{D3DPT_TRIANGLEFAN, 8, 2}));
    auto v = NullDeviceScope::VerticesOf<BillboardVertex>(*draw);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].colour, 127u << 24 | 0xFF8040u);
    EXPECT_EQ(draw->stride, 24u);
}

TEST_F(BillboardTest, MissingFrameFailsAndClearsThePackName)
{
    CBillboardStrip strip;
    // Asking for 31 frames fails although 30 load in the quad test, so a single absent frame fails
    // the whole batch.
    EXPECT_EQ(strip.LoadFrames(m_Scope.Device(), "spl.tpk", "spl%02d.dds", &m_Library, 31), 0);
    EXPECT_STREQ(m_Library.m_PackName, "");
    CBillboardQuad quad;
    EXPECT_EQ(quad.LoadFrames(m_Scope.Device(), "nothere.tpk", "x%02d.dds", &m_Library, 2), 0);
    EXPECT_STREQ(m_Library.m_PackName, "");
    EXPECT_EQ(quad.LoadFrames(m_Scope.Device(), "spl.tpk", "spl%02d.dds", &m_Library, 0), 0);
    // Later loose requests are not sent to a stale pack.
    EXPECT_EQ(quad.LoadTexture(m_Scope.Device(), 2, 2, "nothere.dds", &m_Library), 0);
    // The base class refuses both kinds of load, even for a pack and frame names that the derived
    // classes accept.
    CBillboard base;
    EXPECT_EQ(base.LoadFrames(m_Scope.Device(), "spl.tpk", "spl%02d.dds", &m_Library, 2), 0);
    EXPECT_EQ(base.LoadTexture(m_Scope.Device(), 1, 1, "spl00.dds", &m_Library), 0);
}

TEST_F(BillboardTest, QuadTexturesAndStreams)
{
    CBillboardQuad quad;
    ASSERT_EQ(quad.LoadFrames(m_Scope.Device(), "spl.tpk", "spl%02d.dds", &m_Library, 30), 1);
    EXPECT_EQ(quad.FrameCount(), 30);
    // The quad insets its texture coordinates by 0.05 on each side, unlike the strip, which uses
    // the full 0 to 1 range.
    const float us[4] = {0.05f, 0.95f, 0.95f, 0.05f}, vs[4] = {0.05f, 0.05f, 0.95f, 0.95f};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(quad.Vertices()[k].u, us[k]);
        EXPECT_EQ(quad.Vertices()[k].v, vs[k]);
        EXPECT_EQ(quad.Vertices()[k].colour, 0xFFFFFFFFu);
        EXPECT_EQ(std::fabs(quad.Vertices()[k].x), 0.5f);
    }
    // Members of the pack stay cached after the batch: a loose request is a hit.
    CBillboardQuad single;
    // Width 4 and height 2 are centred on the origin, so the top-right corner, vertex 1, lies at
    // (2, 1).
    ASSERT_EQ(single.LoadTexture(m_Scope.Device(), 4, 2, "spl07.dds", &m_Library), 1);
    EXPECT_EQ(single.Vertices()[1].x, 2.0f);
    EXPECT_EQ(single.Vertices()[1].y, 1.0f);

    // Drops the calls recorded so far, so the count below covers just the draws that follow.
    m_Scope.Null()->ClearCalls();
    single.SetTextureAndStream(m_Scope.Device());
    single.DrawFacing(m_Scope.Device(), 0, 0, 0, 1);
    quad.SetStates(m_Scope.Device());
    quad.DrawFacingFrame(m_Scope.Device(), 0, 0, 0, 1, 7);
    quad.DrawFacingFrame(m_Scope.Device(), 0, 0, 0, 1, 30); // no such frame: nothing drawn
    auto draws = m_Scope.Null()->Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0]->textures[0], draws[1]->textures[0]); // frame 7 is "spl07.dds"
    EXPECT_NE(draws[0]->textures[0], nullptr);
    EXPECT_EQ(draws[0]->vertexShader, BILLBOARD_FVF);
}

TEST_F(BillboardTest, FacingAndUprightWorldMatrices)
{
    CBillboardQuad quad;
    ASSERT_EQ(quad.LoadFrames(m_Scope.Device(), "spl.tpk", "spl%02d.dds", &m_Library, 1), 1);
    quad.SetTextureAndStream(m_Scope.Device());

    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    quad.SetFacingMatrix(identity);
    quad.DrawFacing(m_Scope.Device(), 1, 2, 3, 0.5f);
    // D3DX uses row vectors: the scale sits on the diagonal and the position in the fourth row,
    // where the 0.5 scale does not touch it.
    ExpectMatrix(LastDraw()->world, D3DXMATRIX(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 1, 2, 3, 1));

    // A view turned about y: the facing matrix is its transposed rotation, so
    // the quad's plane ends up square to the viewer.
    D3DXMATRIX view, turn, shift;
    D3DXMatrixRotationYawPitchRoll(&turn, 0.7f, 0.3f, 0.1f);
    D3DXMatrixTranslation(&shift, 4, 5, 6);
    // The shift gives the view a translation that must not leak into the facing matrix, which is
    // built from the rotation alone.
    view = turn * shift;
    quad.SetFacingMatrix(view);
    quad.DrawFacing(m_Scope.Device(), 0, 0, 0, 1);
    D3DXMATRIX world(LastDraw()->world), toView = world * view;
    // Only the upper 3 by 3 part should cancel to identity. The view's own translation remains in
    // the product, so the fourth row is replaced before comparing. The wider tolerance allows for
    // rounding in the matrix products.
    ExpectMatrix(D3DXMATRIX(toView._11, toView._12, toView._13, 0, toView._21, toView._22, toView._23, 0, toView._31,
                            toView._32, toView._33, 0, 0, 0, 0, 1),
                 identity, 1e-5f);

    struct Case {
        const char* name;
        D3DXMATRIX view;
        float angle;
    };
    D3DXMATRIX yaw;
    D3DXMatrixRotationY(&yaw, 0.4f);
    // The expected angles agree with atan2(-_31, _33) of the view: the first case gives atan2(1,
    // 0), a quarter turn, and a view yawed by 0.4 gives -0.4, which undoes the yaw.
    const Case cases[] = {
        {"third row (-1, 0, 0)", D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1), D3DX_PI / 2},
        {"identity", identity, 0},
        {"yawed view", yaw, -0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quad.SetUprightRotation(c.view);
        D3DXMATRIX expected;
        D3DXMatrixRotationY(&expected, c.angle);
        ExpectMatrix(g_BillboardUpright, expected, 1e-6f);
    }
    // Uses the rotation left by the last case of the loop, the yawed view.
    quad.DrawUpright(m_Scope.Device(), 7, 8, 9, 2);
    D3DXMATRIX s;
    D3DXMatrixScaling(&s, 2, 2, 2);
    D3DXMATRIX up = g_BillboardUpright;
    // The position is written into the rotation's fourth row before the scale is multiplied in
    // from the left, so the result is scaled by 2 but still placed at exactly (7, 8, 9).
    up._41 = 7;
    up._42 = 8;
    up._43 = 9;
    ExpectMatrix(LastDraw()->world, s * up);

    // Looking straight down there is no horizontal direction: the last one stays.
    D3DXMATRIX before = g_BillboardUpright;
    // Here _31 and _33 are both zero, so no angle can be derived. The comparison that follows is
    // exact, since the old matrix must stay untouched rather than be recomputed.
    quad.SetUprightRotation(D3DXMATRIX(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1));
    EXPECT_EQ(g_BillboardUpright, before);
}
