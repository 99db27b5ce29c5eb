/*
 * Builds small packs and DDS images in memory and checks their bytes at fixed offsets, so a change
 * to either layout shows up here.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "sampledata/DdsWrite.h"
#include "sampledata/PackWrite.h"

namespace {

uint32_t U32At(const Bytes& b, size_t at)
{
    // Low byte first. The top byte is widened before its shift, since 0xFF shifted by 24 would not
    // fit a signed int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

} // namespace

TEST(SampleWriters, PackImageHasCountDirectoryAndMembers)
{
    Bytes image;
    ASSERT_TRUE(BuildPackImage({{"a.dds", {1, 2, 3}}, {"fifteen_chars.x", {9}}}, image));
    // A 2-byte count, two 20-byte entries (16 for the name, 4 for the size) and 3 + 1 data bytes
    // make 46. The entries start at 2 and 22, the data at 42.
    ASSERT_EQ(image.size(), 2u + 2 * 20 + 4);
    EXPECT_EQ(image[0] | (image[1] << 8), 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(&image[2]), "a.dds");
    EXPECT_EQ(U32At(image, 18), 3u);
    EXPECT_STREQ(reinterpret_cast<const char*>(&image[22]), "fifteen_chars.x");
    EXPECT_EQ(image[22 + 15], 0);
    EXPECT_EQ(U32At(image, 38), 1u);
    EXPECT_EQ(Bytes(image.begin() + 42, image.end()), (Bytes{1, 2, 3, 9}));

    // Sixteen characters would leave no room for the name's closing zero; fifteen just fit.
    EXPECT_FALSE(BuildPackImage({{"sixteen_chars.xx", {1}}}, image));
    EXPECT_FALSE(BuildPackImage({{"", {1}}}, image));
}

TEST(SampleWriters, DdsHeaderAndLevelSizes)
{
    struct Case {
        D3DFORMAT format;
        int mips;
        size_t dataBytes; // all levels of an 8 by 4 image
    };
    // The full chain is 8x4, 4x2, 2x1 and 1x1, 43 texels. DXT stores blocks of 4x4 texels, so the
    // small levels still take a whole block each.
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, 1, 8 * 4 * 4},
        {D3DFMT_R5G6B5, 1, 8 * 4 * 2},
        {D3DFMT_X1R5G5B5, 0, (32 + 8 + 2 + 1) * 2}, // 0: the full chain
        {D3DFMT_A4R4G4B4, 4, (32 + 8 + 2 + 1) * 2},
        {D3DFMT_DXT1, 4, (2 + 1 + 1 + 1) * 8},
        {D3DFMT_DXT5, 9, (2 + 1 + 1 + 1) * 16}, // more than the chain: the full chain
    };
    SampleImage img(8, 4, 0xFF336699);
    for (const Case& c : cases) {
        Bytes dds = EncodeDds(img, c.format, c.mips);
        ASSERT_EQ(dds.size(), 128 + c.dataBytes) << c.format;
        EXPECT_EQ(std::memcmp(dds.data(), "DDS ", 4), 0);
        EXPECT_EQ(U32At(dds, 4), 124u);
        EXPECT_EQ(U32At(dds, 12), 4u); // height
        EXPECT_EQ(U32At(dds, 16), 8u); // width
        // A single level is written as 0, not 1; requests for 0 or 9 levels both give 4.
        EXPECT_EQ(U32At(dds, 28), c.mips == 1 ? 0u : (c.mips == 0 || c.mips > 4) ? 4u : uint32_t(c.mips));
        EXPECT_EQ(U32At(dds, 76), 32u); // pixel format size
    }
    Bytes argb = EncodeDds(img, D3DFMT_A8R8G8B8, 1);
    EXPECT_EQ(U32At(argb, 128), 0xFF336699u);
    Bytes rgb565 = EncodeDds(img, D3DFMT_R5G6B5, 1);
    // Low bits are cut off, not rounded: 6, 25 and 19 pack to 0x3333.
    EXPECT_EQ(rgb565[128] | (rgb565[129] << 8), (0x33 >> 3) << 11 | (0x66 >> 2) << 5 | (0x99 >> 3));
}
