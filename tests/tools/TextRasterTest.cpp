#include <gtest/gtest.h>

#include "sampledata/BitmapFontSheet.h"
#include "sampledata/TextRaster.h"

#include <algorithm>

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
        if ((texel >> 24) > 0x80 && (texel & 0xFF) < 0x80)
            ++rimSeen;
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

// The screens draw the font in any colour, black in the name grid and on
// the rank select's pale plate too, where a glyph's outline takes the colour
// of its face: the holes of a, 0, 6, 8 and 9 must stay open past the
// outline, or they read as blots.
TEST(GlyphSheet, HolesStayOpenPastTheOutline)
{
    const SampleImage sheet = BuildGlyphSheet();
    struct Case {
        char code;
        int row; // the row through a hole, from the cell's top
    };
    const Case cases[] = {{'a', 14}, {'0', 11}, {'6', 13}, {'8', 6}, {'8', 13}, {'9', 7}};
    for (const Case& c : cases) {
        const GlyphCell cell = GlyphCellOf(c.code);
        // The longest run of clear texels with opaque texels on both sides.
        int best = 0, run = 0;
        bool inside = false;
        for (int x = 0; x < cell.width; ++x) {
            const bool clear = (sheet.At(uint32_t(cell.x + x), uint32_t(cell.y + c.row)) >> 24) == 0;
            if (!clear) {
                if (inside)
                    best = std::max(best, run);
                inside = true;
                run = 0;
            } else if (inside) {
                ++run;
            }
        }
        EXPECT_GE(best, 3) << c.code << " row " << c.row;
    }
}
