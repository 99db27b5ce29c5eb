/*
 * Draws short texts with CBitmapFont on a null device and compares the recorded vertices, draw
 * calls and render states with values worked out by hand. The fixture's Init makes the device
 * first, then the font on it with the shared texture library, and TearDown takes them apart in
 * reverse. Glyph rectangles come from the font's own table, which one test checks against the
 * sheet layout, and the other tests reuse them as expected texture coordinates.
 */
#include "engine/ui/BitmapFont.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/render/Sprite2D.h"
#include "engine/render/TextureLibrary.h"
#include "support/NullDeviceScope.h"

namespace {

// Edges in screen pixels, with the half pixel already taken off.
struct GlyphBox {
    float left, top, right, bottom;
};

// The corners of glyph i of a draw: its six vertices are left-bottom,
// left-top, right-bottom, right-top, right-bottom, left-top.
void ExpectGlyph(const std::vector<SpriteVertex>& v, size_t glyph, GlyphBox pos, const CBitmapFont::GlyphRect& uv,
                 D3DCOLOR colour)
{
    // A failed ASSERT leaves only this helper; the calling test goes on with its next glyph.
    ASSERT_GE(v.size(), glyph * 6 + 6);
    const SpriteVertex* q = &v[glyph * 6];
    // The four tables run in the same vertex order as the comment above, so that entry i of each
    // describes one corner. The two triangles share the right-bottom and left-top corners.
    const float xs[6] = {pos.left, pos.left, pos.right, pos.right, pos.right, pos.left};
    const float ys[6] = {pos.bottom, pos.top, pos.bottom, pos.top, pos.bottom, pos.top};
    const float us[6] = {uv.left, uv.left, uv.right, uv.right, uv.right, uv.left};
    const float ts[6] = {uv.bottom, uv.top, uv.bottom, uv.top, uv.bottom, uv.top};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(q[i].x, xs[i]) << "glyph " << glyph << " vertex " << i;
        EXPECT_FLOAT_EQ(q[i].y, ys[i]) << "glyph " << glyph << " vertex " << i;
        EXPECT_EQ(q[i].u, us[i]);
        EXPECT_EQ(q[i].v, ts[i]);
        EXPECT_EQ(q[i].z, 0.9f);
        EXPECT_EQ(q[i].rhw, 1.0f);
        EXPECT_EQ(q[i].colour, colour);
    }
}

class BitmapFontTest : public ::testing::Test {
protected:
    // Has to be called first in each test, because the window size decides the scale. The calls
    // made while setting up are cleared at the end, so a test sees only its own.
    void Init(uint32_t width, uint32_t height, uint32_t fontFlags = 0)
    {
        m_Scope = std::make_unique<NullDeviceScope>(width, height);
        m_Font = std::make_unique<CBitmapFont>(16, fontFlags);
        ASSERT_EQ(m_Font->InitDeviceObjects(m_Scope->Device(), &m_Library), 0);
        m_Scope->Null()->ClearCalls();
    }
    // The font and the library let go of their device objects while the device still exists, so
    // the scope goes last. The check on m_Font covers a test that ends before the font is made.
    void TearDown() override
    {
        if (m_Font) m_Font->DeleteDeviceObjects();
        m_Font.reset();
        m_Library.ReleaseAll();
        m_Scope.reset();
    }
    std::vector<const NullGfxCall*> Draws() const { return m_Scope->Null()->Draws(); }

    CTextureLibrary m_Library;
    std::unique_ptr<NullDeviceScope> m_Scope;
    std::unique_ptr<CBitmapFont> m_Font;
};

} // namespace

TEST_F(BitmapFontTest, GlyphTableFollowsTheSheetLayout)
{
    Init(640, 480);
    struct Case {
        char code;
        float x, y, width; // texels; width 0: no cell
    };
    // The sheet is 512 by 128 texels in rows of 22. Capitals are 22 wide, and 23 of them fit a
    // row: W ends at 506, so X opens the next one. Small letters, digits and signs are 18 wide.
    // The signs run on from '/' in cell 14 to ':' in cell 15, leaving out the digits, which have
    // their own row.
    const Case cases[] = {
        {'A', 0, 0, 22},  {'W', 22 * 22, 0, 22},  {'X', 0, 22, 22},       {'Z', 44, 22, 22},
        {'!', 0, 88, 18}, {'/', 14 * 18, 88, 18}, {':', 15 * 18, 88, 18}, {'@', 21 * 18, 88, 18},
        {'0', 0, 66, 18}, {'9', 9 * 18, 66, 18},  {'a', 0, 44, 18},       {'z', 25 * 18, 44, 18},
        {' ', 0, 0, 0},   {'[', 0, 0, 0},         {'`', 0, 0, 0},         {'~', 0, 0, 0},
    };
    for (const Case& c : cases) {
        const CBitmapFont::GlyphRect& g = m_Font->Glyph(c.code);
        SCOPED_TRACE(std::string(1, c.code));
        // Exact comparison works here: dividing whole texels by 512 or 128, both powers of two,
        // loses nothing in a float.
        EXPECT_EQ(g.left, c.x / 512);
        EXPECT_EQ(g.right, (c.x + c.width) / 512);
        // A character without a cell has left and right both at 0; its top and bottom are left
        // open.
        if (c.width > 0) {
            EXPECT_EQ(g.top, c.y / 128);
            EXPECT_EQ(g.bottom, (c.y + 22) / 128);
        }
    }
    EXPECT_EQ(m_Font->Glyph('!').top, 0.6875f);
    EXPECT_EQ(m_Font->Glyph('!').bottom, 0.859375f);
    EXPECT_EQ(m_Font->Glyph('5').top, 0.515625f);
    // The sheet came from the font's pack and the pack name is cleared again.
    EXPECT_STREQ(m_Library.m_Folder, "data\\shuhen\\");
    EXPECT_STREQ(m_Library.m_PackName, "");
}

TEST_F(BitmapFontTest, LinesAndAdvanceIn640Frame)
{
    Init(640, 480);
    ASSERT_EQ(m_Font->DrawText(100, 50, 0xFFFFC000, "AB\nc", 24, 0), 0);
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    // Three glyphs of two triangles each go out in one call; the line feed adds no vertices.
    EXPECT_EQ(draws[0]->args, (std::vector<uint32_t>{D3DPT_TRIANGLELIST, 0, 6}));
    auto v = NullDeviceScope::VerticesOf<SpriteVertex>(*draws[0]);
    ASSERT_EQ(v.size(), 18u);
    // Half a pixel is taken off the position, which lines texels up with pixels in Direct3D 8. B
    // starts one advance further on, 99.5 + 24 = 123.5, whatever the width of A.
    ExpectGlyph(v, 0, {99.5f, 49.5f, 121.5f, 71.5f}, m_Font->Glyph('A'), 0xFFFFC000);
    ExpectGlyph(v, 1, {123.5f, 49.5f, 145.5f, 71.5f}, m_Font->Glyph('B'), 0xFFFFC000);
    // The line feed: back to the line start, down by the advance; small
    // letters sit two pixels in and are 18 wide.
    ExpectGlyph(v, 2, {101.5f, 73.5f, 119.5f, 95.5f}, m_Font->Glyph('c'), 0xFFFFC000);
}

TEST_F(BitmapFontTest, ScaledFlagAtAnotherWindowSize)
{
    Init(1280, 960);
    ASSERT_EQ(m_Font->DrawText(10, 20, 0xFFFFFFFF, "a 1", 16, FONT_SCALED), 0);
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    auto v = NullDeviceScope::VerticesOf<SpriteVertex>(*draws[0]);
    ASSERT_EQ(v.size(), 12u);
    // At 1280 by 960 the scale is 2, applied before the half pixel comes off: (10 + 2) * 2 - 0.5 =
    // 23.5, and the width is 18 * 2 = 36. The '1' is two advances on: (10 + 32 + 2) * 2 - 0.5 =
    // 87.5.
    ExpectGlyph(v, 0, {23.5f, 39.5f, 59.5f, 83.5f}, m_Font->Glyph('a'), 0xFFFFFFFF);
    ExpectGlyph(v, 1, {87.5f, 39.5f, 123.5f, 83.5f}, m_Font->Glyph('1'), 0xFFFFFFFF); // the space advanced too

    // Without the flag the same call is in pixels.
    m_Scope->Null()->ClearCalls();
    m_Font->DrawText(10, 20, 0xFFFFFFFF, "a", 16, 0);
    v = NullDeviceScope::VerticesOf<SpriteVertex>(*Draws()[0]);
    ExpectGlyph(v, 0, {11.5f, 19.5f, 29.5f, 41.5f}, m_Font->Glyph('a'), 0xFFFFFFFF);
}

TEST_F(BitmapFontTest, StretchedGlyphsKeepTheirMiddleLine)
{
    Init(640, 480);
    ASSERT_EQ(m_Font->DrawTextStretched(0, 100, 0.5f, 0x80FFFFFF, "Q", 20, 0), 0);
    auto v = NullDeviceScope::VerticesOf<SpriteVertex>(*Draws()[0]);
    // Only the height shrinks, from 22 to 11. Unstretched, the glyph would span 99.5 to 121.5 with
    // its middle at 110.5, and 105 to 116 has the same middle.
    ExpectGlyph(v, 0, {-0.5f, 105, 21.5f, 116}, m_Font->Glyph('Q'), 0x80FFFFFF);
}

TEST_F(BitmapFontTest, LongTextIsDrawnInBatchesWithoutLosingGlyphs)
{
    Init(640, 480);
    std::string text(100, 'x');
    text[50] = '\t'; // skipped: no advance, no glyph
    ASSERT_EQ(m_Font->DrawText(0, 0, 0xFFFFFFFF, text.c_str(), 5, 0), 0);
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    // A full batch holds 42 glyphs, which is 84 triangles. The 99 visible glyphs split into 42, 42
    // and 15, and the last 15 make 30 triangles.
    EXPECT_EQ(draws[0]->args[2], 84u);
    EXPECT_EQ(draws[1]->args[2], 84u);
    EXPECT_EQ(draws[2]->args[2], 30u);
    // Counts on across the batches, so a glyph lost or doubled at a seam would shift the expected
    // place of all that follow. Vertex 1 of each glyph is its left-top corner.
    size_t glyph = 0;
    for (const NullGfxCall* d : draws) {
        auto v = NullDeviceScope::VerticesOf<SpriteVertex>(*d);
        for (size_t i = 0; i < v.size() / 6; ++i, ++glyph) {
            float left = 2.0f + 5.0f * static_cast<float>(glyph) - 0.5f;
            EXPECT_FLOAT_EQ(v[i * 6 + 1].x, left) << "glyph " << glyph;
        }
    }
    EXPECT_EQ(glyph, 99u);
}

TEST_F(BitmapFontTest, DrawsWithTextStatesAndGivesTheCallersBack)
{
    Init(640, 480, FONT_ZENABLE);
    IDirect3DDevice8* d = m_Scope->Device();
    // These values differ from the ones the font draws with, for otherwise a state that was never
    // given back would go unnoticed.
    d->SetRenderState(D3DRS_ALPHAREF, 100);
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    d->SetRenderState(D3DRS_FOGENABLE, 1);
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    ASSERT_EQ(m_Font->DrawText(0, 0, 0xFFFFFFFF, "Hi", 20, 0), 0);

    auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    // The states as they stood at the moment of the draw, recorded with the call; the device
    // itself is asked further down, after DrawText has put them back.
    const auto& rs = draws[0]->renderStates;
    EXPECT_EQ(rs[D3DRS_ALPHAREF], 8u);
    // Depth testing is on because the font was made with FONT_ZENABLE.
    EXPECT_EQ(rs[D3DRS_ZENABLE], static_cast<uint32_t>(D3DZB_TRUE));
    EXPECT_EQ(rs[D3DRS_ALPHABLENDENABLE], 1u);
    EXPECT_EQ(rs[D3DRS_ALPHATESTENABLE], 1u);
    EXPECT_EQ(rs[D3DRS_FOGENABLE], 0u);
    // In Direct3D 8 the vertex format is set through SetVertexShader, so the format code shows up
    // as the shader.
    EXPECT_EQ(draws[0]->vertexShader, SPRITE_FVF);
    EXPECT_NE(draws[0]->textures[0], nullptr);

    uint32_t value = 0;
    d->GetRenderState(D3DRS_ALPHAREF, &value);
    EXPECT_EQ(value, 100u);
    d->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(value, static_cast<uint32_t>(D3DZB_FALSE));
    d->GetRenderState(D3DRS_FOGENABLE, &value);
    EXPECT_EQ(value, 1u);
    d->GetTextureStageState(1, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, static_cast<uint32_t>(D3DTOP_MODULATE));
}

TEST_F(BitmapFontTest, FailuresAreReported)
{
    // No device yet, and after the device is gone.
    CBitmapFont font(16, 0);
    EXPECT_EQ(font.DrawText(0, 0, 0xFFFFFFFF, "A", 10, 0), E_FAIL);

    NullDeviceScope scope;
    CTextureLibrary library;
    NullGfxFailCall("CreateVertexBuffer", 1, E_OUTOFMEMORY);
    EXPECT_TRUE(FAILED(font.InitDeviceObjects(scope.Device(), &library)));
    EXPECT_EQ(font.DrawText(0, 0, 0xFFFFFFFF, "A", 10, 0), E_FAIL);
    // The failed Init still kept the device and the sheet: a restore alone, once the single fault
    // is used up, makes the font able to draw.
    EXPECT_EQ(font.RestoreDeviceObjects(), 0);
    EXPECT_EQ(font.DrawText(0, 0, 0xFFFFFFFF, "A", 10, 0), 0);
    // This font was declared before the scope and so outlives it; it has to give up its device
    // objects here, while the device is still there.
    EXPECT_EQ(font.DeleteDeviceObjects(), 0);
    EXPECT_EQ(font.DrawText(0, 0, 0xFFFFFFFF, "A", 10, 0), E_FAIL);

    // A sheet that is not there.
    CBitmapFont missing(16, 0);
    // Empties the library so that the sheet loaded for the first font cannot serve the second one,
    // and the texture really has to be created again.
    library.ReleaseAll();
    NullGfxFailCall("CreateTexture", 1, E_OUTOFMEMORY, 0);
    EXPECT_EQ(missing.InitDeviceObjects(scope.Device(), &library), E_FAIL);
    // The pack name is cleared on the failing path too; left set, it would still apply to whatever
    // the library loads next.
    EXPECT_STREQ(library.m_PackName, "");
    NullGfxClearFaults();
    missing.DeleteDeviceObjects();
    library.ReleaseAll();
}
