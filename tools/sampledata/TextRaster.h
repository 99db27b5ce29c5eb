// Lettering for generated pictures: Debian's DejaVu faces rasterised with
// stb_truetype, drawn into a SampleImage with an optional outline, drop
// shadow, vertical gradient and slant. Every sheet, banner and screen that
// carries words uses this one typeface family.
#pragma once

#include <cstdint>
#include <string_view>

#include "DdsWrite.h"

enum class TextFace {
    Sans,
    SansBold,
    SansOblique,
    SansBoldOblique,
    SansCondensed,
    SansCondensedBold,
    Mono,
    MonoBold,
};

struct TextStyle {
    uint32_t fill = 0xFFFFFFFFu; // ARGB of the letters (the top, with a gradient)
    uint32_t fillBottom = 0;     // with a non-zero alpha: the letters shade from fill down to this
    uint32_t outline = 0xFF000000u;
    float outlineWidth = 0.0f; // pixels around the letters; 0 draws none
    uint32_t shadow = 0;       // with a non-zero alpha: a copy of the outlined letters behind them
    int shadowDx = 0;
    int shadowDy = 0;
    float slant = 0.0f; // horizontal shift per pixel above the baseline (0.2 for a banner)
};

enum class TextAlign { Left, Centre, Right };

struct TextBox {
    int left, top, right, bottom; // pixels; right and bottom exclusive
};

// The TrueType file behind a face, or nullptr when it cannot be read.
const unsigned char* TextFaceData(TextFace face);

// The advance width of a line of text at a pixel height (ascent to descent).
float TextWidth(TextFace face, float pixelHeight, std::string_view text);

// Draws one line of text whose line box (ascent to descent, pixelHeight tall)
// has its top-left corner at (x, y). False when the face cannot be read.
bool DrawText(SampleImage& image, TextFace face, float pixelHeight, float x, float y, std::string_view text,
              const TextStyle& style);

// Draws one line of text inside a box: centred vertically, aligned
// horizontally, and shrunk below pixelHeight where it would not fit the
// box's width (outline included).
bool DrawTextInBox(SampleImage& image, TextFace face, float pixelHeight, const TextBox& box, std::string_view text,
                   const TextStyle& style, TextAlign align = TextAlign::Centre);

// Source-over of a colour with a coverage of 0 to 1 onto an unpremultiplied
// ARGB texel: the blend the lettering uses, for shapes drawn beside it.
void BlendTexel(uint32_t& dst, uint32_t colour, float coverage);
