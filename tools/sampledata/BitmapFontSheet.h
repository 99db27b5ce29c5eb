// The glyph sheet of the bitmap font ("moji.dds"): 512 by 128 texels, each
// character drawn white with a black outline into the cell the font reads it
// from, in the typeface of the menus.
#pragma once

#include <algorithm>
#include <cmath>

#include "DdsWrite.h"
#include "TextRaster.h"

struct GlyphCell {
    int x, y, width; // texels; every cell is 22 high
};

// The cell of a character, or width 0 for one without a cell.
inline GlyphCell GlyphCellOf(int code)
{
    if (code >= '!' && code <= '/') return {(code - 33) * 18, 88, 18};
    if (code >= '0' && code <= '9') return {(code - 48) * 18, 66, 18};
    if (code >= ':' && code <= '@') return {(code - 43) * 18, 88, 18};
    if (code >= 'A' && code <= 'Z') return {((code - 65) % 23) * 22, ((code - 65) / 23) * 22, 22};
    if (code >= 'a' && code <= 'z') return {(code - 97) * 18, 44, 18};
    return {0, 0, 0};
}

// The columns of a glyph image that hold a texel the font draws (the font's
// alpha test passes 8 and above): first and last, or -1 and -2 for none.
inline void InkColumns(const SampleImage& image, int& first, int& last)
{
    first = -1;
    last = -2;
    for (uint32_t x = 0; x < image.width; ++x)
        for (uint32_t y = 0; y < image.height; ++y)
            if ((image.At(x, y) >> 24) >= 8) {
                if (first < 0) first = int(x);
                last = int(x);
                break;
            }
}

// A glyph set at the menus' height into an image as wide as it needs (its
// advance and its outline's reach on both sides), then put into its cell
// centred by its own drawn width, so that a row of glyphs at a fixed
// advance keeps even gaps. A glyph wider than its cell less a clear column
// on either side (where the next glyph's quad begins) is narrowed to that by
// averaging columns, keeping the height of its neighbours rather than being
// set smaller.
inline SampleImage CellGlyph(const char* text, TextFace face, const TextStyle& style, int cellWidth)
{
    constexpr float kGlyphHeight = 24.0f;
    const float reach = style.outlineWidth + 1.0f;
    const int wide = std::max(cellWidth, int(std::ceil(TextWidth(face, kGlyphHeight, text) + 2 * reach)));
    SampleImage set(static_cast<uint32_t>(wide), 22, 0x00000000u);
    DrawTextInBox(set, face, kGlyphHeight, TextBox{0, 0, wide, 22}, text, style);
    int first, last;
    InkColumns(set, first, last);
    SampleImage glyph(static_cast<uint32_t>(cellWidth), 22, 0x00000000u);
    if (first < 0) return glyph;
    const int ink = last - first + 1, room = cellWidth - 2;
    if (ink <= room) {
        const int left = (cellWidth - ink) / 2;
        for (uint32_t y = 0; y < 22; ++y)
            for (int x = 0; x < ink; ++x)
                glyph.At(uint32_t(left + x), y) = set.At(uint32_t(first + x), y);
        return glyph;
    }
    // Each of the room's columns covers ink / room columns of the set glyph:
    // the colour is averaged by coverage, the coverage itself plainly.
    const float step = float(ink) / float(room);
    for (uint32_t y = 0; y < 22; ++y)
        for (int x = 0; x < room; ++x) {
            float sum[4] = {0, 0, 0, 0}, alpha = 0;
            const float from = float(first) + float(x) * step, to = from + step;
            for (int sx = int(from); sx <= last && float(sx) < to; ++sx) {
                const float share = std::min(to, float(sx + 1)) - std::max(from, float(sx));
                const uint32_t t = set.At(static_cast<uint32_t>(sx), y);
                const float a = float(t >> 24) / 255.0f * share;
                alpha += a;
                for (int c = 0; c < 3; ++c)
                    sum[c] += float((t >> (8 * c)) & 0xFF) * a;
            }
            uint32_t texel = uint32_t(std::lround(255.0f * alpha / step)) << 24;
            for (int c = 0; c < 3 && alpha > 0; ++c)
                texel |= uint32_t(std::lround(sum[c] / alpha)) << (8 * c);
            glyph.At(static_cast<uint32_t>(1 + x), y) = texel;
        }
    return glyph;
}

// Each glyph is white with a thin, half-clear black outline, centred in its
// cell, all at one height, its edges smooth. The letters are set in DejaVu
// Sans Mono, the capitals and signs bold, the small letters in the book
// face: its letters are all of one width (I, J, i, j and l carry serifs), so
// that names drawn at the font's fixed advance read as words, not as
// letters strewn at uneven gaps. The digits are in DejaVu Sans, whose
// figures are of one width too. The screens draw the font in any colour,
// black too (the name grid, the rank select's points), where the outline
// takes the face's colour: being half clear, it then only softens the
// letters' edges instead of thickening them, and the holes of a, e, 0 and 8
// and the gaps of " and = stay open.
inline SampleImage BuildGlyphSheet()
{
    SampleImage sheet(512, 128, 0x00000000u);
    TextStyle style;
    style.fill = 0xFFFFFFFFu;
    style.outline = 0x8C000000u;
    style.outlineWidth = 1.0f;
    for (int code = '!'; code <= 'z'; ++code) {
        GlyphCell cell = GlyphCellOf(code);
        if (cell.width == 0) continue;
        const char text[2] = {static_cast<char>(code), 0};
        const bool digit = code >= '0' && code <= '9', small = code >= 'a' && code <= 'z';
        const TextFace face = digit ? TextFace::Sans : (small ? TextFace::Mono : TextFace::MonoBold);
        const SampleImage glyph = CellGlyph(text, face, style, cell.width);
        for (int py = 0; py < 22; ++py)
            for (int px = 0; px < cell.width; ++px)
                sheet.At(static_cast<uint32_t>(cell.x + px), static_cast<uint32_t>(cell.y + py)) =
                    glyph.At(static_cast<uint32_t>(px), static_cast<uint32_t>(py));
    }
    // The panel read-outs take their colon and separator from the digit row,
    // right after the 9: copies of the ':' and ',' cells.
    for (int i = 0; i < 2; ++i) {
        const GlyphCell from = GlyphCellOf(i == 0 ? ':' : ',');
        const int toX = 180 + 18 * i;
        for (int py = 0; py < 22; ++py)
            for (int px = 0; px < 18; ++px)
                sheet.At(uint32_t(toX + px), uint32_t(66 + py)) =
                    sheet.At(uint32_t(from.x + px), uint32_t(from.y + py));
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
