// What a digit read-out shows, read back from the texture rectangles of the
// cells its draw range covers.
#pragma once

#include <cmath>
#include <string>

#include "engine/ui/DigitStrip.h"

// What a cell shows: "0".."9", ".", ",", ":", "L44", "L40", "L52", or "?".
// fontSheet: the cell draws from the font sheet ("moji.dds") rather than the
// interface sheet.
inline std::string GlyphOf(const SpriteVertex* cell, bool fontSheet = false)
{
    const float u = cell[0].u, v = cell[0].v;
    if (fontSheet) {
        if (std::fabs(u - 0.3515625f) < 1e-6f) return ":";
        if (std::fabs(u - 0.38671875f) < 1e-6f) return ",";
        const float d = u / 0.03515625f;
        return std::fabs(d - std::round(d)) < 1e-4f ? std::to_string(static_cast<int>(std::round(d))) : "?";
    }
    if (std::fabs(v - 0.28125f) < 1e-6f) {
        const float d = (u - 0.578125f) / 0.0390625f;
        return std::fabs(d - std::round(d)) < 1e-4f ? std::to_string(static_cast<int>(std::round(d))) : "?";
    }
    if (std::fabs(v - 0.328125f) < 1e-6f) return std::fabs(u - 0.578125f) < 1e-6f ? "." : ",";
    if (std::fabs(v - 0.8515625f) < 1e-6f) return "L52";
    if (std::fabs(v - 0.3828125f) < 1e-6f) return std::fabs(u - 0.65625f) < 1e-6f ? "L44" : "L40";
    return "?";
}

// The glyphs of the cells the draw range covers, left to right.
inline std::string Shown(const CDigitStrip& strip, bool fontSheet = false)
{
    std::string out;
    const int firstCell = strip.FirstIndex() / 6;
    const int lastCell = (strip.FirstIndex() + strip.IndexCount() - 1) / 6;
    for (int c = firstCell; c <= lastCell; ++c) {
        if (!out.empty()) out += ' ';
        out += GlyphOf(strip.Vertices() + 4 * c, fontSheet);
    }
    return out;
}
