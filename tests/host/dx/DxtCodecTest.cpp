#include "host/dx/DxtCodec.h"

#include <gtest/gtest.h>

// Blocks put together by hand from the block layout.
TEST(DxtCodec, DecodesHandMadeBlocks)
{
    struct Case {
        const char* what;
        D3DFORMAT format;
        std::vector<uint8_t> block;
        uint32_t texel0, texel1;
    };
    const Case cases[] = {
        // Red over blue, four colours: index 2 is two thirds red, index 3 one third.
        {"dxt1 four colours", D3DFMT_DXT1, {0x00, 0xF8, 0x1F, 0x00, 0x0E, 0, 0, 0}, 0xFFAA0055, 0xFF5500AA},
        // c0 below c1: index 2 is the average, index 3 transparent black.
        {"dxt1 three colours", D3DFMT_DXT1, {0x1F, 0x00, 0x00, 0xF8, 0x0E, 0, 0, 0}, 0xFF7F007F, 0x00000000},
        // Explicit alpha: texel 0 has nibble F, texel 1 nibble 0; colours all index 0 (white).
        {"dxt3", D3DFMT_DXT3, {0x0F, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, 0xFFFFFFFF, 0x00FFFFFF},
        // Interpolated alpha 255 to 0: texel 0 index 1 (0), texel 1 index 2 (6/7 of 255).
        {"dxt5",
         D3DFMT_DXT5,
         {0xFF, 0x00, 0x11, 0, 0, 0, 0, 0, 0x00, 0x00, 0x00, 0x00, 0, 0, 0, 0},
         0x00000000,
         0xDA000000},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> texels = DxtDecode(c.format, c.block.data(), 4, 4);
        ASSERT_EQ(texels.size(), 16u);
        EXPECT_EQ(texels[0], c.texel0) << c.what << std::hex << " 0x" << texels[0];
        EXPECT_EQ(texels[1], c.texel1) << c.what << std::hex << " 0x" << texels[1];
    }
}

TEST(DxtCodec, EncodeThenDecodeKeepsColoursAndAlpha)
{
    // A 6 by 5 level: blocks that pass its edge repeat the edge texels.
    std::vector<uint32_t> argb(30);
    for (size_t i = 0; i < argb.size(); ++i) {
        argb[i] = (i % 6) < 3 ? 0xFF2040C0 : 0x80E0A020;
    }
    const D3DFORMAT formats[] = {D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5};
    for (D3DFORMAT f : formats) {
        std::vector<uint8_t> bits = DxtEncode(f, argb, 6, 5);
        EXPECT_EQ(bits.size(), (f == D3DFMT_DXT1 ? 8u : 16u) * 4);
        std::vector<uint32_t> back = DxtDecode(f, bits.data(), 6, 5);
        for (size_t i = 0; i < argb.size(); ++i) {
            for (int shift = 0; shift < 24; shift += 8) {
                EXPECT_NEAR(int((back[i] >> shift) & 255), int((argb[i] >> shift) & 255), 12) << f << " texel " << i;
            }
            if (f != D3DFMT_DXT1) {
                EXPECT_NEAR(int(back[i] >> 24), int(argb[i] >> 24), 17) << f << " texel " << i;
            }
        }
    }
}
