#include <gtest/gtest.h>

#include "host/gfx/GfxFormat.h"

namespace {

TEST(GfxFormatTest, TexelsToArgbAndBack)
{
    struct Case {
        D3DFORMAT format;
        uint8_t bytes[4];
        uint32_t argb;
    } cases[] = {
        {D3DFMT_A8R8G8B8, {0x33, 0x22, 0x11, 0x80}, 0x80112233},
        {D3DFMT_X8R8G8B8, {0x33, 0x22, 0x11, 0x00}, 0xFF112233},
        {D3DFMT_R5G6B5, {0x1F, 0xF8}, 0xFFFF00FF}, // red and blue full, green 0
        {D3DFMT_R5G6B5, {0xE0, 0x07}, 0xFF00FF00},
        {D3DFMT_X1R5G5B5, {0x1F, 0x00}, 0xFF0000FF},
        {D3DFMT_A1R5G5B5, {0x00, 0xFC}, 0xFFFF0000},
        {D3DFMT_A1R5G5B5, {0x00, 0x7C}, 0x00FF0000},
        {D3DFMT_A4R4G4B4, {0x21, 0x43}, 0x44332211},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GfxTexelToArgb(c.format, c.bytes), c.argb) << c.format;
        uint8_t back[4] = {};
        GfxArgbToTexel(c.format, c.argb, back);
        uint32_t size = GfxGetFormatInfo(c.format).bytesPerUnit;
        for (uint32_t i = 0; i < size; ++i) {
            uint8_t want = c.bytes[i];
            if (c.format == D3DFMT_X8R8G8B8 && i == 3) want = 0xFF; // the X byte is written opaque
            if (c.format == D3DFMT_X1R5G5B5 && i == 1) want |= 0x80;
            EXPECT_EQ(back[i], want) << c.format << " byte " << i;
        }
    }
}

TEST(GfxFormatTest, LevelSizesRoundBlocksUp)
{
    EXPECT_EQ(GfxLevelSize(D3DFMT_DXT1, 1, 1), 8u);
    EXPECT_EQ(GfxLevelSize(D3DFMT_DXT1, 6, 5), 32u);
    EXPECT_EQ(GfxLevelSize(D3DFMT_DXT5, 8, 8), 64u);
    EXPECT_EQ(GfxLevelSize(D3DFMT_R5G6B5, 3, 2), 12u);
    EXPECT_EQ(GfxLevelSize(D3DFMT_UNKNOWN, 4, 4), 0u);
}

TEST(GfxFormatTest, DecodesBlockFormats)
{
    // DXT1: colour 0 pure red (0xF800), colour 1 pure blue (0x001F); c0 > c1,
    // so index 2 is 2/3 red + 1/3 blue. Texel 0 index 0, texel 1 index 1,
    // texel 2 index 2, texel 3 index 3 (1/3 red + 2/3 blue), the rest 0.
    const uint8_t dxt1[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x00, 0x00, 0x00};
    uint32_t out[16] = {};
    GfxDecodeLevel(D3DFMT_DXT1, dxt1, 4, 4, out);
    EXPECT_EQ(out[0], 0xFFFF0000u);
    EXPECT_EQ(out[1], 0xFF0000FFu);
    EXPECT_EQ(out[2], 0xFFAA0055u);
    EXPECT_EQ(out[3], 0xFF5500AAu);
    EXPECT_EQ(out[4], 0xFFFF0000u);
    // DXT1 with c0 <= c1: index 3 is transparent black.
    const uint8_t punch[8] = {0x1F, 0x00, 0x00, 0xF8, 0x03, 0x00, 0x00, 0x00};
    GfxDecodeLevel(D3DFMT_DXT1, punch, 4, 4, out);
    EXPECT_EQ(out[0], 0x00000000u);
    // DXT3: explicit 4-bit alpha, texel 0 alpha 0x8 -> 0x88; colour block white.
    const uint8_t dxt3[16] = {0x08, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    GfxDecodeLevel(D3DFMT_DXT3, dxt3, 4, 4, out);
    EXPECT_EQ(out[0], 0x88FFFFFFu);
    EXPECT_EQ(out[1], 0x00FFFFFFu);
    // DXT5: alpha 0 = 255, alpha 1 = 0, texel 0 index 1 (0), texel 1 index 2
    // (6/7 x 255 = 218), the rest index 0.
    const uint8_t dxt5[16] = {0xFF, 0x00, 0x11, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    GfxDecodeLevel(D3DFMT_DXT5, dxt5, 4, 4, out);
    EXPECT_EQ(out[0] >> 24, 0u);
    EXPECT_EQ(out[1] >> 24, 218u);
    EXPECT_EQ(out[2] >> 24, 255u);
    // A 2 by 2 level reads only its corner of the block.
    uint32_t small[4] = {};
    GfxDecodeLevel(D3DFMT_DXT1, dxt1, 2, 2, small);
    EXPECT_EQ(small[2], 0xFFFF0000u);
}

} // namespace
