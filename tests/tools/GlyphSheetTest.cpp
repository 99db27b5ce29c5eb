// The bitmap font's glyph sheet as the generator draws it.
#include <gtest/gtest.h>

#include <algorithm>

#include "sampledata/BitmapFontSheet.h"

namespace {

// The rows of a glyph's cell that hold an opaque texel: its drawn height.
int DrawnHeight(const SampleImage& sheet, char code)
{
    const GlyphCell cell = GlyphCellOf(code);
    int top = 22, bottom = -1;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < cell.width; ++x)
            if (sheet.At(uint32_t(cell.x + x), uint32_t(cell.y + y)) >> 24) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return bottom - top + 1;
}

} // namespace

// A glyph wider than its cell stands as tall as a narrow one of its kind
// beside it: the name entry's grid shows them in one row.
TEST(GlyphSheet, WideGlyphsKeepTheHeightOfTheirRow)
{
    ASSERT_NE(TextFaceData(TextFace::SansBold), nullptr) << "DejaVu Sans Bold must be installed";
    const SampleImage sheet = BuildGlyphSheet();
    const char pairs[][2] = {{'M', 'N'}, {'W', 'V'}, {'m', 'n'}, {'w', 'v'}, {'%', '0'}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::string(1, p[0]) + " beside " + p[1]);
        const int wide = DrawnHeight(sheet, p[0]), narrow = DrawnHeight(sheet, p[1]);
        EXPECT_GE(narrow, 12);
        EXPECT_GE(wide, narrow - 1);
    }
    // Every cell keeps a clear column at each side, where the next glyph begins.
    for (char code : {'M', 'W', 'm', 'w'}) {
        const GlyphCell cell = GlyphCellOf(code);
        for (int y = 0; y < 22; ++y) {
            EXPECT_EQ(sheet.At(uint32_t(cell.x), uint32_t(cell.y + y)) >> 24, 0u) << code << " row " << y;
            EXPECT_EQ(sheet.At(uint32_t(cell.x + cell.width - 1), uint32_t(cell.y + y)) >> 24, 0u) << code;
        }
    }
}

// The screens draw the font in any colour, black in the name grid and on
// the rank select's pale plate too, where a glyph's outline takes the colour
// of its face: the holes of a, 0, 6, 8 and 9 must stay open past the
// outline, or they read as blots. A texel counts as open where it covers
// less than a quarter of what lies behind it, and as the hole's edge where it
// covers half or more (the glyphs' edges are smooth).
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
        // The most open texels between two edge texels.
        int best = 0, run = 0;
        bool inside = false;
        for (int x = 0; x < cell.width; ++x) {
            const uint32_t alpha = sheet.At(uint32_t(cell.x + x), uint32_t(cell.y + c.row)) >> 24;
            if (alpha >= 0x80) {
                if (inside) best = std::max(best, run);
                inside = true;
                run = 0;
            } else if (inside && alpha < 0x40) {
                ++run;
            }
        }
        EXPECT_GE(best, 3) << c.code << " row " << c.row;
    }
}
