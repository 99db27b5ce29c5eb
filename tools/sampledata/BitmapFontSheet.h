// The glyph sheet of the bitmap font ("moji.dds"): 512 by 128 texels, each
// character of the pixel font drawn three times enlarged, white with a black
// outline, into the cell the font reads it from.
#pragma once

#include "DdsWrite.h"
#include "PixelFont.h"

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

constexpr int kGlyphScale = 3;

// Where the glyph's enlarged pixels start inside its cell.
inline int GlyphInsetX(const GlyphCell& cell) { return (cell.width - 5 * kGlyphScale) / 2; }

inline SampleImage BuildGlyphSheet()
{
    SampleImage sheet(512, 128, 0x00000000u);
    for (const PixelGlyph& g : kPixelFont) {
        GlyphCell cell = GlyphCellOf(static_cast<unsigned char>(g.code));
        if (cell.width == 0)
            continue;
        const int inset = GlyphInsetX(cell);
        auto lit = [&](int px, int py) {
            int gx = px - inset, gy = py;
            if (gx < 0 || gy < 0)
                return false;
            return PixelGlyphBit(g, gx / kGlyphScale, gy / kGlyphScale);
        };
        for (int py = 0; py < 22; ++py) {
            for (int px = 0; px < cell.width; ++px) {
                uint32_t& texel = sheet.At(static_cast<uint32_t>(cell.x + px), static_cast<uint32_t>(cell.y + py));
                if (lit(px, py)) {
                    texel = 0xFFFFFFFFu;
                    continue;
                }
                bool edge = false;
                for (int dy = -1; dy <= 1 && !edge; ++dy)
                    for (int dx = -1; dx <= 1 && !edge; ++dx)
                        edge = lit(px + dx, py + dy);
                if (edge)
                    texel = 0xFF000000u;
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
