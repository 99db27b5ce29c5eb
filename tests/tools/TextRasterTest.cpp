#include <gtest/gtest.h>

#include "sampledata/TextRaster.h"

TEST(TextRaster, LettersAreFilledOutlinedAndStayInTheirBox)
{
    ASSERT_NE(TextFaceData(TextFace::SansBold), nullptr) << "DejaVu Sans Bold must be installed";

    SampleImage image(96, 48, 0x00000000u);
    TextStyle style;
    style.fill = 0xFFFFFFFFu;
    style.outline = 0xFF000000u;
    style.outlineWidth = 2.0f;
    const TextBox box{8, 8, 88, 40};
    ASSERT_TRUE(DrawTextInBox(image, TextFace::SansBold, 32.0f, box, "I", style));

    // The stem of a centred "I" runs down the box's middle: white at its
    // centre, a dark rim beside it, nothing far from it.
    const uint32_t centre = image.At(48, 24);
    EXPECT_EQ(centre >> 24, 0xFFu);
    EXPECT_GT(centre & 0xFF, 0xF0u);
    int rimSeen = 0;
    for (uint32_t x = 36; x < 48; ++x) {
        const uint32_t texel = image.At(x, 24);
        if ((texel >> 24) > 0x80 && (texel & 0xFF) < 0x80) ++rimSeen;
    }
    EXPECT_GE(rimSeen, 1);
    EXPECT_EQ(image.At(12, 24) >> 24, 0u);

    // A long line is shrunk to the box: nothing lands outside it.
    SampleImage wide(96, 48, 0x00000000u);
    ASSERT_TRUE(DrawTextInBox(wide, TextFace::Sans, 32.0f, box, "A LINE FAR TOO LONG FOR IT", style));
    int inside = 0;
    for (uint32_t y = 0; y < wide.height; ++y) {
        for (uint32_t x = 0; x < wide.width; ++x) {
            const bool in = int(x) >= box.left && int(x) < box.right && int(y) >= box.top && int(y) < box.bottom;
            if ((wide.At(x, y) >> 24) != 0) {
                EXPECT_TRUE(in) << x << "," << y;
                inside += in;
            }
        }
    }
    EXPECT_GT(inside, 50);
}

TEST(TextRaster, WidthGrowsWithTheTextAndTheHeight)
{
    const float one = TextWidth(TextFace::Sans, 20.0f, "M");
    EXPECT_GT(one, 10.0f);
    EXPECT_NEAR(TextWidth(TextFace::Sans, 20.0f, "MM"), 2 * one, 0.5f);
    EXPECT_NEAR(TextWidth(TextFace::Sans, 40.0f, "M"), 2 * one, 0.5f);
    EXPECT_EQ(TextWidth(TextFace::Sans, 20.0f, ""), 0.0f);
}
