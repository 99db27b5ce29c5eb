/*
 * Turns a line of text into coverage masks and blends them onto an image. A font is loaded on
 * first use and kept in a cache shared by the calls, which has no lock, so drawing belongs on one
 * thread. The pixel height becomes a scale, the glyphs are gathered in one mask, that mask is
 * thickened for the outline and shadow, and the layers are blended from back to front. Fitting
 * text to a box settles size and position first, then takes the same path.
 */
#include "TextRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

const char* FaceFile(TextFace face)
{
    switch (face) {
    case TextFace::Sans:
        return "DejaVuSans.ttf";
    case TextFace::SansBold:
        return "DejaVuSans-Bold.ttf";
    case TextFace::SansOblique:
        return "DejaVuSans-Oblique.ttf";
    case TextFace::SansBoldOblique:
        return "DejaVuSans-BoldOblique.ttf";
    case TextFace::SansCondensed:
        return "DejaVuSansCondensed.ttf";
    case TextFace::SansCondensedBold:
        return "DejaVuSansCondensed-Bold.ttf";
    case TextFace::Mono:
        return "DejaVuSansMono.ttf";
    case TextFace::MonoBold:
        return "DejaVuSansMono-Bold.ttf";
    }
    // Reached when the value matches no enumerator; the switch has no default, so a compiler can
    // warn about a face left out.
    return "DejaVuSans.ttf";
}

// stb_truetype keeps a pointer to the font data inside info, so bytes must not grow or move once
// info is initialised.
struct LoadedFace {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    bool ok = false;
};

// Loads a face at the first request and returns the same object afterwards. A failed load is
// cached too, with ok false, so the file is not tried again and the message appears once per face.
LoadedFace& Face(TextFace face)
{
    static std::map<TextFace, std::unique_ptr<LoadedFace>> faces;
    // The lookup inserts an empty pointer for a new face. The object itself lives on the heap, so
    // references handed out earlier survive later insertions.
    std::unique_ptr<LoadedFace>& slot = faces[face];
    if (slot) return *slot;
    slot = std::make_unique<LoadedFace>();
    std::string path = std::string(kFontFolder) + FaceFile(face);
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        unsigned char chunk[65536];
        size_t n;
        // Stops at the end of the file, on a read error, or once 64u << 20 = 67108864 bytes are
        // held.
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && slot->bytes.size() < (64u << 20))
            slot->bytes.insert(slot->bytes.end(), chunk, chunk + n);
        std::fclose(f);
    }
    // The empty check comes first because the offset lookup reads the header bytes; a negative
    // offset means the data is not a font.
    if (!slot->bytes.empty() && stbtt_GetFontOffsetForIndex(slot->bytes.data(), 0) >= 0)
        slot->ok =
            stbtt_InitFont(&slot->info, slot->bytes.data(), stbtt_GetFontOffsetForIndex(slot->bytes.data(), 0)) != 0;
    if (!slot->ok)
        std::fprintf(stderr, "sampledata: cannot read the font %s (package fonts-dejavu-core)\n", path.c_str());
    return *slot;
}

// The scale that makes ascent minus descent pixelHeight tall, and the
// ascent in pixels at that scale.
void LineMetrics(const stbtt_fontinfo& info, float pixelHeight, float& scale, float& ascent)
{
    // Descent is negative for a font that reaches below the baseline, so a - d adds the two parts.
    // With a = 1900, d = -500 and a height of 24, scale is 0.01 and ascent is 19 pixels.
    int a = 0, d = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &a, &d, &gap);
    scale = (a - d) > 0 ? pixelHeight / float(a - d) : 0.0f;
    ascent = float(a) * scale;
}

// A coverage mask in float, 0 to 1.
struct Mask {
    int width = 0, height = 0;
    std::vector<float> value;
    // Reads outside the mask give 0, which lets Dilate and the slanted paint step past the edges
    // without checks of their own.
    float At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
        return value[size_t(y) * size_t(width) + size_t(x)];
    }
};

// Rasterises the line into a mask with a margin of pad pixels on every side;
// the line's pen starts at (pad + fracX, pad) and its baseline sits at
// pad + ascent.
Mask LineMask(const stbtt_fontinfo& info, float scale, float ascent, float pixelHeight, float fracX,
              std::string_view text, int pad)
{
    // This sum follows the same advances and kerning as the pen below, so the mask is sized for
    // where the pen ends. Each byte counts as one code point; the unsigned cast keeps bytes above
    // 127 from turning negative.
    float width = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info, (unsigned char)text[i], &advance, &lsb);
        width += float(advance) * scale;
        if (i + 1 < text.size())
            width +=
                float(stbtt_GetCodepointKernAdvance(&info, (unsigned char)text[i], (unsigned char)text[i + 1])) * scale;
    }
    Mask mask;
    mask.width = int(std::ceil(width + fracX)) + 2 * pad + 2;
    mask.height = int(std::ceil(pixelHeight)) + 2 * pad + 2;
    mask.value.assign(size_t(mask.width) * size_t(mask.height), 0.0f);

    float pen = float(pad) + fracX;
    const float baseline = float(pad) + ascent;
    std::vector<unsigned char> glyph;
    for (size_t i = 0; i < text.size(); ++i) {
        const int cp = (unsigned char)text[i];
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info, cp, &advance, &lsb);
        // The fraction goes to the rasteriser and the whole part to the glyph's position. A pen at
        // 12.75 gives a shift of 0.75 and a column of 12, so letter spacing is not rounded to
        // whole pixels.
        const float shiftX = pen - std::floor(pen);
        const float shiftY = baseline - std::floor(baseline);
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBoxSubpixel(&info, cp, scale, scale, shiftX, shiftY, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        // A space has an empty box: nothing is drawn, but the pen still advances below.
        if (gw > 0 && gh > 0) {
            glyph.assign(size_t(gw) * size_t(gh), 0);
            stbtt_MakeCodepointBitmapSubpixel(&info, glyph.data(), gw, gh, gw, scale, scale, shiftX, shiftY, cp);
            const int ox = int(std::floor(pen)) + x0, oy = int(std::floor(baseline)) + y0;
            for (int y = 0; y < gh; ++y) {
                for (int x = 0; x < gw; ++x) {
                    const int mx = ox + x, my = oy + y;
                    if (mx < 0 || my < 0 || mx >= mask.width || my >= mask.height) continue;
                    float& v = mask.value[size_t(my) * size_t(mask.width) + size_t(mx)];
                    // Glyph boxes may overlap, so coverage is added and capped at 1 instead of one
                    // glyph overwriting its neighbour.
                    v = std::min(1.0f, v + float(glyph[size_t(y) * size_t(gw) + size_t(x)]) / 255.0f);
                }
            }
        }
        pen += float(advance) * scale;
        if (i + 1 < text.size())
            pen += float(stbtt_GetCodepointKernAdvance(&info, cp, (unsigned char)text[i + 1])) * scale;
    }
    return mask;
}

// The mask grown by a disc of the radius, with a pixel of soft edge.
Mask Dilate(const Mask& mask, float radius)
{
    // Results go to a copy because each texel reads its neighbours from the ungrown mask. The size
    // stays the same, so the caller's padding must already hold the growth.
    Mask out = mask;
    const int r = int(std::ceil(radius + 0.5f));
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            float best = 0.0f;
            for (int dy = -r; dy <= r; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    const float d = std::sqrt(float(dx * dx + dy * dy));
                    // With radius 2, a neighbour at distance 1 counts fully, one at 2 counts half,
                    // and one at 2.5 or more counts nothing.
                    const float weight = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
                    if (weight > 0.0f) best = std::max(best, mask.At(x + dx, y + dy) * weight);
                }
            }
            out.value[size_t(y) * size_t(mask.width) + size_t(x)] = best;
        }
    }
    return out;
}

// Mixes all four bytes, alpha included. t must lie in 0 to 1, or a channel could spill into the
// next byte.
uint32_t Lerp(uint32_t a, uint32_t b, float t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
        out |= uint32_t(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

// Source-over of a colour with coverage onto an unpremultiplied ARGB texel.
void Blend(uint32_t& dst, uint32_t colour, float coverage)
{
    const float sa = float(colour >> 24) / 255.0f * std::clamp(coverage, 0.0f, 1.0f);
    // Leaving here also keeps oa above zero for the division below.
    if (sa <= 0.0f) return;
    const float da = float(dst >> 24) / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    uint32_t out = uint32_t(std::lround(oa * 255.0f)) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const float sc = float((colour >> shift) & 0xFF), dc = float((dst >> shift) & 0xFF);
        // Opaque white at half coverage over opaque black gives 127.5, rounded to 128. Over a
        // fully transparent texel da is 0, so the source colour is kept whole and just the alpha
        // carries the coverage.
        const float oc = (sc * sa + dc * da * (1.0f - sa)) / oa;
        out |= uint32_t(std::clamp(std::lround(oc), 0l, 255l)) << shift;
    }
    dst = out;
}

} // namespace

void BlendTexel(uint32_t& dst, uint32_t colour, float coverage) { Blend(dst, colour, coverage); }

// The bytes belong to the cache, so the caller must not free them.
const unsigned char* TextFaceData(TextFace face)
{
    LoadedFace& f = Face(face);
    return f.ok ? f.bytes.data() : nullptr;
}

// Gives 0 for an unreadable face or empty text. Outline, slant and any ink beyond the advance are
// not counted; DrawTextInBox allows for the first two itself.
float TextWidth(TextFace face, float pixelHeight, std::string_view text)
{
    LoadedFace& f = Face(face);
    if (!f.ok) return 0.0f;
    float scale, ascent;
    LineMetrics(f.info, pixelHeight, scale, ascent);
    float width = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&f.info, (unsigned char)text[i], &advance, &lsb);
        width += float(advance) * scale;
        if (i + 1 < text.size())
            width += float(stbtt_GetCodepointKernAdvance(&f.info, (unsigned char)text[i], (unsigned char)text[i + 1])) *
                     scale;
    }
    return width;
}

bool DrawText(SampleImage& image, TextFace face, float pixelHeight, float x, float y, std::string_view text,
              const TextStyle& style)
{
    LoadedFace& f = Face(face);
    if (!f.ok) return false;
    // Nothing to draw counts as success; false is kept for an unreadable face.
    if (text.empty() || pixelHeight <= 0.0f) return true;
    float scale, ascent;
    LineMetrics(f.info, pixelHeight, scale, ascent);
    // Room for Dilate's growth and soft edge: an outline of 2.5 gives a pad of 5.
    const int pad = int(std::ceil(style.outlineWidth)) + 2;
    // Floor also suits negative positions: x = -0.25 becomes column -1 with a fraction of 0.75.
    // The vertical position is rounded down to a whole row.
    const float fracX = x - std::floor(x);
    const Mask fill = LineMask(f.info, scale, ascent, pixelHeight, fracX, text, pad);
    const Mask rim = style.outlineWidth > 0.0f ? Dilate(fill, style.outlineWidth) : fill;
    const int originX = int(std::floor(x)) - pad, originY = int(std::floor(y)) - pad;
    const float baseline = float(pad) + ascent;
    const bool gradient = (style.fillBottom >> 24) != 0;

    // Draws a mask at an offset, sheared by the slant about the baseline.
    auto paint = [&](const Mask& mask, int dx, int dy, auto colourAt) {
        for (int my = 0; my < mask.height; ++my) {
            // With a slant of 0.2, a row 12 above the baseline moves by 2.4, split into shift 2
            // and frac 0.4. Rows below the baseline move the other way.
            const float shear = style.slant * (baseline - float(my));
            const int shift = int(std::floor(shear));
            const float frac = shear - float(shift);
            const int iy = originY + my + dy;
            if (iy < 0 || iy >= int(image.height)) continue;
            // Running on to mask.width gives the fractional part of the last column a texel to
            // land in.
            for (int mx = -1; mx <= mask.width; ++mx) {
                // Linear blend of the two mask texels the shear falls between.
                const float cover = mask.At(mx, my) * (1.0f - frac) + mask.At(mx - 1, my) * frac;
                if (cover <= 0.0f) continue;
                const int ix = originX + mx + shift + dx;
                // Checked while still signed, since a negative column would wrap to a huge value
                // in the cast below.
                if (ix < 0 || ix >= int(image.width)) continue;
                Blend(image.At(uint32_t(ix), uint32_t(iy)), colourAt(my), cover);
            }
        }
    };
    // Order matters: each later layer covers the one before, so the letters end up on top. Without
    // an outline, rim equals fill and the shadow takes the shape of the bare letters.
    if ((style.shadow >> 24) != 0) paint(rim, style.shadowDx, style.shadowDy, [&](int) { return style.shadow; });
    if (style.outlineWidth > 0.0f) paint(rim, 0, 0, [&](int) { return style.outline; });
    // The gradient runs from three quarters of the height above the baseline down to it, 30 rows
    // for a height of 40. The clamp gives parts below the baseline the full bottom colour.
    const float top = float(pad) + ascent - pixelHeight * 0.75f, bottom = float(pad) + ascent;
    paint(fill, 0, 0, [&](int my) {
        if (!gradient) return style.fill;
        const float t = std::clamp((float(my) - top) / std::max(1.0f, bottom - top), 0.0f, 1.0f);
        return Lerp(style.fill, style.fillBottom, t);
    });
    return true;
}

bool DrawTextInBox(SampleImage& image, TextFace face, float pixelHeight, const TextBox& box, std::string_view text,
                   const TextStyle& style, TextAlign align)
{
    if (!TextFaceData(face)) return false;
    // The outline and its soft pixel reach past the advance on both sides.
    const float margin = style.outlineWidth > 0.0f ? style.outlineWidth + 1.0f : 1.0f;
    const float boxWidth = float(box.right - box.left) - 2.0f * margin;
    float height = pixelHeight;
    // The slant moves the top of the line sideways relative to its bottom, by 6.6 pixels at a
    // slant of 0.15 and a height of 44.
    float width = TextWidth(face, height, text) + std::fabs(style.slant) * height;
    // Width grows in proportion to height, so one correction is enough: 250 wide at height 40 in a
    // space of 200 becomes height 32. A box narrower than its margins gives height 0, and DrawText
    // then draws nothing and returns true.
    if (width > boxWidth && width > 0.0f) {
        height *= std::max(0.0f, boxWidth) / width;
        width = TextWidth(face, height, text) + std::fabs(style.slant) * height;
    }
    float x = float(box.left) + margin;
    if (align == TextAlign::Centre)
        x = float(box.left + box.right) * 0.5f - width * 0.5f;
    else if (align == TextAlign::Right)
        x = float(box.right) - margin - width;
    // Centres the ascent-to-descent line box, not the visible ink, so different words of one size
    // share a baseline.
    const float y = float(box.top + box.bottom) * 0.5f - height * 0.5f;
    return DrawText(image, face, height, x, y, text, style);
}
