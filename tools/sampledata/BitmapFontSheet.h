// The glyph sheet of the bitmap font ("moji.dds"): 512 by 128 texels, each
// character drawn white with a black outline into the cell the font reads it
// from, in the menus' typeface.
#pragma once

#include "DdsWrite.h"
#include "TextRaster.h"

struct GlyphCell {
    int x, y, width; // texels; every cell is 22 high
};

// The cell of a character, or width 0 for one without a cell.
inline GlyphCell GlyphCellOf(int code)
{
    if (code >= '!' && code <= '/')
        return {(code - 33) * 18, 88, 18};
    if (code >= '0' && code <= '9')
        return {(code - 48) * 18, 66, 18};
    if (code >= ':' && code <= '@')
        return {(code - 43) * 18, 88, 18};
    if (code >= 'A' && code <= 'Z')
        return {((code - 65) % 23) * 22, ((code - 65) / 23) * 22, 22};
    if (code >= 'a' && code <= 'z')
        return {(code - 97) * 18, 44, 18};
    return {0, 0, 0};
}

// Each glyph is white with a black outline, centred in its cell: the
// capitals and signs in DejaVu Sans Bold, the small letters and the digits
// in DejaVu Sans. The screens draw the font in any colour, black too (the
// name grid, the rank select's points), where the outline takes the face's
// colour: the bold face's small holes (a, e, 0, 8) then close, the book
// face's stay open. Texels are either opaque or clear, so that glyphs keep
// crisp edges however the font's quads are filtered and blended.
inline SampleImage BuildGlyphSheet()
{
    SampleImage sheet(512, 128, 0x00000000u);
    TextStyle style;
    style.fill = 0xFFFFFFFFu;
    style.outline = 0xFF000000u;
    style.outlineWidth = 1.25f;
    for (int code = '!'; code <= 'z'; ++code) {
        GlyphCell cell = GlyphCellOf(code);
        if (cell.width == 0)
            continue;
        SampleImage glyph(static_cast<uint32_t>(cell.width), 22, 0x00000000u);
        const char text[2] = {static_cast<char>(code), 0};
        const bool plain = (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9');
        DrawTextInBox(glyph, plain ? TextFace::Sans : TextFace::SansBold, 24.0f, TextBox{0, 0, cell.width, 22}, text,
                      style);
        for (int py = 0; py < 22; ++py) {
            for (int px = 0; px < cell.width; ++px) {
                const uint32_t texel = glyph.At(static_cast<uint32_t>(px), static_cast<uint32_t>(py));
                sheet.At(static_cast<uint32_t>(cell.x + px), static_cast<uint32_t>(cell.y + py)) =
                    (texel >> 24) >= 0x60 ? (texel | 0xFF000000u) : 0x00000000u;
            }
        }
    }
    // The panel read-outs take their colon and separator from the digit row,
    // right after the 9: copies of the ':' and ',' cells.
    for (int i = 0; i < 2; ++i) {
        const GlyphCell from = GlyphCellOf(i == 0 ? ':' : ',');
        const int toX = 180 + 18 * i;
        for (int py = 0; py < 22; ++py)
            for (int px = 0; px < 18; ++px)
                sheet.At(uint32_t(toX + px), uint32_t(66 + py)) = sheet.At(uint32_t(from.x + px), uint32_t(from.y + py));
    }
    // The rank select's cost bar, x 368 to 488 and y 88 to 120: a warm bar
    // that grows under the entry cost. It covers the '?' and '@' cells,
    // which the name entry cannot type.
    for (uint32_t y = 88; y < 120; ++y)
        for (uint32_t x = 368; x < 488; ++x) {
            const float t = float(y - 88) / 31.0f;
            const uint32_t g = uint32_t(232 - 90 * t), b = uint32_t(140 - 110 * t);
            const bool rim = y == 88 || y == 119;
            sheet.At(x, y) = rim ? 0xFFFFF4C0u : (0xFFFF0000u | (g << 8) | b);
        }
    return sheet;
}
