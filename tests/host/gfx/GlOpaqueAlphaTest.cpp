// What the GL device may prove of a draw's alpha. A wrong "opaque" answer
// loses a blend or an alpha test the picture needs, so the cases below are
// the ones where one translucent input must spoil the proof.
#include <gtest/gtest.h>

#include "host/gfx/D3D8Types.h"
#include "host/gfx/gl/GlOpaqueAlpha.h"

namespace {

GlFragmentKey::Stage StageOf(uint32_t alphaOp, uint32_t arg1, uint32_t arg2, bool texture)
{
    GlFragmentKey::Stage s;
    s.colorOp = D3DTOP_MODULATE;
    s.colorArg1 = D3DTA_TEXTURE;
    s.colorArg2 = D3DTA_DIFFUSE;
    s.alphaOp = static_cast<uint8_t>(alphaOp);
    s.alphaArg1 = static_cast<uint8_t>(arg1);
    s.alphaArg2 = static_cast<uint8_t>(arg2);
    s.hasTexture = texture;
    return s;
}

TEST(GlOpaqueAlphaTest, StagesProveAlphaOneOnlyFromOpaqueInputs)
{
    const GlFragmentKey::Stage off{};
    GlFragmentKey::Stage disabled{};
    disabled.colorOp = D3DTOP_DISABLE;
    struct Case {
        const char* what;
        GlFragmentKey::Stage stage0, stage1;
        GlAlphaInputs in;
        bool one;
    } cases[] = {
        {"texture times opaque diffuse",
         StageOf(D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, true),
         off,
         {true, {true, false}, false},
         true},
        {"translucent texture",
         StageOf(D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, true),
         off,
         {true, {false, false}, false},
         false},
        {"translucent diffuse",
         StageOf(D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, true),
         off,
         {false, {true, false}, false},
         false},
        {"no texture bound reads white",
         StageOf(D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, false),
         off,
         {true, {false, false}, false},
         true},
        {"a sum with one opaque side",
         StageOf(D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, true),
         off,
         {false, {true, false}, false},
         true},
        {"the specular alpha is never known",
         StageOf(D3DTOP_SELECTARG1, D3DTA_SPECULAR, D3DTA_DIFFUSE, true),
         off,
         {true, {true, true}, true},
         false},
        {"the texture factor",
         StageOf(D3DTOP_SELECTARG2, D3DTA_DIFFUSE, D3DTA_TFACTOR, true),
         off,
         {false, {false, false}, true},
         true},
        {"alpha carried from the diffuse",
         StageOf(D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_DIFFUSE, true),
         off,
         {false, {true, false}, false},
         false},
        {"stage 1 takes its translucent texture",
         StageOf(D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, true),
         StageOf(D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEXTURE, true),
         {true, {true, false}, false},
         false},
        {"stage 1 disabled stops the stages",
         StageOf(D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, true),
         disabled,
         {true, {true, false}, false},
         true},
    };
    for (const Case& c : cases) {
        GlFragmentKey key;
        key.stages[0] = c.stage0;
        key.stages[1] = c.stage1;
        EXPECT_EQ(GlFragmentAlphaIsOne(key, c.in), c.one) << c.what;
    }
}

TEST(GlOpaqueAlphaTest, AlphaTestAndBlendOfAnOpaqueFragment)
{
    EXPECT_TRUE(GlAlphaTestKeepsOpaque(D3DCMP_GREATER, 0));
    EXPECT_TRUE(GlAlphaTestKeepsOpaque(D3DCMP_GREATEREQUAL, 255));
    EXPECT_FALSE(GlAlphaTestKeepsOpaque(D3DCMP_GREATER, 255));
    EXPECT_FALSE(GlAlphaTestKeepsOpaque(D3DCMP_LESS, 128));
    EXPECT_FALSE(GlAlphaTestKeepsOpaque(D3DCMP_NEVER, 0));
    EXPECT_FALSE(GlAlphaTestKeepsOpaque(99, 0)) << "an unknown function is not assumed to pass";
    EXPECT_TRUE(GlBlendCopiesOpaque(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA));
    EXPECT_TRUE(GlBlendCopiesOpaque(D3DBLEND_ONE, D3DBLEND_ZERO));
    EXPECT_FALSE(GlBlendCopiesOpaque(D3DBLEND_SRCALPHA, D3DBLEND_ONE)) << "adding keeps what is there";
    EXPECT_FALSE(GlBlendCopiesOpaque(D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCALPHA));
}

TEST(GlOpaqueAlphaTest, VertexColourScan)
{
    // Three 8-byte vertices, the colour at byte 4 (B, G, R, A).
    uint8_t v[24] = {};
    for (int i = 0; i < 3; ++i)
        v[i * 8 + 7] = 0xFF;
    EXPECT_TRUE(GlVertexColoursOpaque(v, 24, 8, 4));
    EXPECT_FALSE(GlVertexColoursOpaque(v, 24, 8, 0)) << "the bytes at offset 0 are not a colour of alpha 255";
    v[23] = 0x80;
    EXPECT_FALSE(GlVertexColoursOpaque(v, 24, 8, 4)) << "the last vertex is translucent";
    EXPECT_TRUE(GlVertexColoursOpaque(v, 23, 8, 4)) << "a vertex cut short is not drawn";
    EXPECT_TRUE(GlVertexColoursOpaque(v, 24, 0, 4)) << "stride 0 repeats the first vertex";
    EXPECT_FALSE(GlVertexColoursOpaque(v, 3, 8, 4)) << "no colour in reach";
    EXPECT_FALSE(GlVertexColoursOpaque(nullptr, 24, 8, 4));
}

} // namespace
