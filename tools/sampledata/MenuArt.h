// Painting helpers for the front end's generated pictures: fills, gradients,
// framed panels, lettering in the interface style, simple lake scenes and
// fish, all drawn into SampleImages in texels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "DdsWrite.h"
#include "TextRaster.h"

namespace menuart {

// Paints into a SampleImage with colours packed as ARGB, alpha in the top byte. The shapes compute
// a colour per texel and hand it to Put, which drops texels outside the picture and blends the
// rest through Over, so later calls cover earlier ones and the order of calls is the order of
// layers. Clear and Dim write texels directly instead, and Letters passes a filled-in style to
// DrawTextInBox. Boxes exclude their right and bottom edges. The image is the one thing the calls
// share; a lake needs LakeSky before LakeHills, with the same box, scene and horizon.
inline uint32_t Mix(uint32_t a, uint32_t b, float t)
{
    // Callers may overshoot: Fish passes values a little below 0 and up to about 1.2. Unclamped, a
    // channel could leave 0 to 255 and spill into its neighbour's bits.
    t = std::clamp(t, 0.0f, 1.0f);
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        float ca = static_cast<float>((a >> s) & 0xFF), cb = static_cast<float>((b >> s) & 0xFF);
        out |= static_cast<uint32_t>(ca + (cb - ca) * t + 0.5f) << s;
    }
    return out;
}

// Source over destination, both ARGB.
inline void Over(uint32_t& dst, uint32_t src)
{
    float sa = static_cast<float>(src >> 24) / 255.0f;
    // Leaving here also means oa is above zero for the division below.
    if (sa <= 0.0f) {
        return;
    }
    float da = static_cast<float>(dst >> 24) / 255.0f;
    float oa = sa + da * (1 - sa);
    uint32_t out = static_cast<uint32_t>(oa * 255.0f + 0.5f) << 24;
    for (int s = 0; s < 24; s += 8) {
        float cs = static_cast<float>((src >> s) & 0xFF), cd = static_cast<float>((dst >> s) & 0xFF);
        // Colour is stored unmultiplied, so the weighted sum is divided by the resulting alpha.
        // Half-transparent white over an empty texel stays white (255) at half alpha instead of
        // turning grey from the empty texel's black.
        float c = oa > 0 ? (cs * sa + cd * da * (1 - sa)) / oa : 0;
        out |= static_cast<uint32_t>(std::clamp(c, 0.0f, 255.0f) + 0.5f) << s;
    }
    dst = out;
}

inline bool Inside(const SampleImage& img, int x, int y)
{
    return x >= 0 && y >= 0 && x < static_cast<int>(img.width) && y < static_cast<int>(img.height);
}

// Clips to the image, not to any box, so callers may loop past the picture's edges. Because it
// blends, painting a translucent colour twice on one texel makes it denser.
inline void Put(SampleImage& img, int x, int y, uint32_t c)
{
    if (Inside(img, x, y)) {
        Over(img.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)), c);
    }
}

// Replaces the texels of a box (clears a cell before it is painted).
inline void Clear(SampleImage& img, const TextBox& b, uint32_t c = 0)
{
    // Assigns rather than calling Put, since blending a colour with zero alpha would leave the old
    // texel as it was.
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x)
            if (Inside(img, x, y)) img.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) = c;
}

inline void VerticalGradient(SampleImage& img, const TextBox& b, uint32_t top, uint32_t bottom)
{
    // One less than the row count, so that the last row gets exactly the bottom colour: 10 rows
    // divide by 9, and row 9 gives 1. The minimum of 1 keeps a single-row box from dividing by
    // zero.
    int h = std::max(1, b.bottom - b.top - 1);
    for (int y = b.top; y < b.bottom; ++y) {
        uint32_t c = Mix(top, bottom, static_cast<float>(y - b.top) / static_cast<float>(h));
        for (int x = b.left; x < b.right; ++x)
            Put(img, x, y, c);
    }
}

// A rounded panel: a gradient fill and a light rim.
inline void Panel(SampleImage& img, const TextBox& b, int radius, uint32_t top, uint32_t bottom, uint32_t rim,
                  int rimWidth)
{
    const int w = b.right - b.left, h = b.bottom - b.top;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Distance outside the rounded corner, for a soft edge.
            float dx = static_cast<float>(std::max({radius - x, x - (w - 1 - radius), 0}));
            float dy = static_cast<float>(std::max({radius - y, y - (h - 1 - radius), 0}));
            // Signed distance to the corner arc, negative inside. With radius 8 the texel (0, 0)
            // has dx = dy = 8, so d is about 3.3 and it is skipped.
            float d = std::sqrt(dx * dx + dy * dy) - static_cast<float>(radius);
            if (d > 0.5f) {
                continue;
            }
            float edge = std::min({static_cast<float>(x), static_cast<float>(y), static_cast<float>(w - 1 - x),
                                   static_cast<float>(h - 1 - y)});
            // In a corner the rim must follow the arc, not the straight sides. With radius 8,
            // texel (3, 3) lies 3 from both sides but only about 0.9 from the arc, so a rim 2 wide
            // still covers it.
            if (dx > 0 && dy > 0) {
                edge = -d;
            }
            uint32_t c = edge < static_cast<float>(rimWidth)
                             ? rim
                             : Mix(top, bottom, static_cast<float>(y) / static_cast<float>(h));
            if (d > -0.5f) {
                // Alpha falls from full at d = -0.5 to nothing at d = 0.5, half on the arc itself.
                uint32_t a = static_cast<uint32_t>(static_cast<float>(c >> 24) * (0.5f - d));
                c = (c & 0xFFFFFFu) | (a << 24);
            }
            Put(img, b.left + x, b.top + y, c);
        }
    }
}

inline void Ellipse(SampleImage& img, float cx, float cy, float rx, float ry, uint32_t c)
{
    for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y) {
        for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
            // Sampled at the texel's centre. Both radii divide here, so neither may be zero.
            float u = (static_cast<float>(x) + 0.5f - cx) / rx, v = (static_cast<float>(y) + 0.5f - cy) / ry;
            float d = std::sqrt(u * u + v * v);
            if (d <= 1.0f) {
                // Turns the relative distance into roughly texels from the rim, fading over the
                // last one: with radius 10, d = 0.95 gives 0.5. Circles of radius below 1
                // therefore never reach full strength in one stamp.
                float soft = std::clamp((1.0f - d) * std::min(rx, ry), 0.0f, 1.0f);
                Put(img, x, y, (c & 0xFFFFFFu) | (static_cast<uint32_t>(static_cast<float>(c >> 24) * soft) << 24));
            }
        }
    }
}

// A filled triangle.
inline void Triangle(SampleImage& img, float x0, float y0, float x1, float y1, float x2, float y2, uint32_t c)
{
    int minX = static_cast<int>(std::min({x0, x1, x2})), maxX = static_cast<int>(std::max({x0, x1, x2})) + 1;
    int minY = static_cast<int>(std::min({y0, y1, y2})), maxY = static_cast<int>(std::max({y0, y1, y2})) + 1;
    auto edge = [](float ax, float ay, float bx, float by, float px, float py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    // The sign tells the winding: (0,0), (4,0), (0,4) gives 16, and swapping two corners gives
    // -16. The test below accepts either order, and a triangle of zero area draws nothing.
    float area = edge(x0, y0, x1, y1, x2, y2);
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            float a = edge(x1, y1, x2, y2, px, py), b = edge(x2, y2, x0, y0, px, py), d = edge(x0, y0, x1, y1, px, py);
            if ((area > 0 && a >= 0 && b >= 0 && d >= 0) || (area < 0 && a <= 0 && b <= 0 && d <= 0)) Put(img, x, y, c);
        }
}

inline void Line(SampleImage& img, float x0, float y0, float x1, float y1, float width, uint32_t c)
{
    // At least 1, so that two equal end points draw a dot instead of dividing by zero.
    float len = std::max(1.0f, std::hypot(x1 - x0, y1 - y0));
    // Half-texel steps make the stamps overlap without gaps. Each stamp blends over the last, so a
    // translucent line comes out denser than its colour's alpha.
    for (float t = 0; t <= len; t += 0.5f) {
        float x = x0 + (x1 - x0) * t / len, y = y0 + (y1 - y0) * t / len;
        Ellipse(img, x, y, width / 2, width / 2, c);
    }
}

// Interface lettering: white (or the fill given) with a dark outline.
// The game's name as the title, the logo movie and the ending letter it:
// gold shading to orange, a dark outline and shadow `edge` pixels wide, slanted.
inline TextStyle GameNameStyle(int edge)
{
    TextStyle name;
    name.fill = 0xFFFFF2B0u;
    name.fillBottom = 0xFFF08A2Au;
    name.outline = 0xFF20140Au;
    name.outlineWidth = static_cast<float>(edge);
    name.shadow = 0xA0000000u;
    name.shadowDx = edge;
    name.shadowDy = edge;
    name.slant = 0.18f;
    return name;
}

inline void Letters(SampleImage& img, const TextBox& b, const char* text, float px, TextFace face = TextFace::SansBold,
                    uint32_t fill = 0xFFFFFFFFu, TextAlign align = TextAlign::Centre, uint32_t fillBottom = 0,
                    float outlineWidth = 0)
{
    TextStyle style;
    style.fill = fill;
    style.fillBottom = fillBottom;
    style.outline = 0xFF06161Cu;
    // Zero or less means a width chosen by letter size, so passing 0 does not remove the outline.
    style.outlineWidth = outlineWidth > 0 ? outlineWidth : px >= 20 ? 2.0f : 1.5f;
    style.shadow = 0x90000000u;
    style.shadowDx = 1;
    style.shadowDy = 1;
    TextBox inner{b.left + 2, b.top, b.right - 2, b.bottom};
    DrawTextInBox(img, face, px, inner, text, style, align);
}

// A side view of a fish facing left: body, tail, fins, eye and a dark back.
inline void Fish(SampleImage& img, float cx, float cy, float length, uint32_t back, uint32_t belly, uint32_t stripe)
{
    // The centre is the body's, not the whole fish's. At length 100 the body reaches 36 to either
    // side, while the tail ends about 52 to the right.
    float rx = length * 0.36f, ry = length * 0.14f;
    // Tail and fin go first, so that the body covers where they join it.
    Triangle(img, cx + rx * 0.85f, cy, cx + rx * 1.45f, cy - ry * 1.3f, cx + rx * 1.45f, cy + ry * 1.3f, back);
    Triangle(img, cx - rx * 0.2f, cy - ry * 0.8f, cx + rx * 0.5f, cy - ry * 1.7f, cx + rx * 0.6f, cy - ry * 0.6f, back);
    for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y) {
        float t = (static_cast<float>(y) - (cy - ry)) / (2 * ry);
        // Reaches the full belly colour five sixths of the way down; Mix clamps the rest.
        uint32_t c = Mix(back, belly, t * 1.2f);
        for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
            float u = (static_cast<float>(x) - cx) / rx, v = (static_cast<float>(y) - cy) / ry;
            if (u * u + v * v <= 1.0f) Put(img, x, y, c);
        }
    }
    // A stripe colour with zero alpha means no stripe.
    if (stripe >> 24) {
        Line(img, cx - rx * 0.7f, cy, cx + rx * 0.8f, cy + ry * 0.1f, std::max(1.5f, ry * 0.25f), stripe);
    }
    Ellipse(img, cx - rx * 0.72f, cy - ry * 0.2f, ry * 0.2f, ry * 0.2f, 0xFFF2E8C0u);
    Ellipse(img, cx - rx * 0.72f, cy - ry * 0.2f, ry * 0.1f, ry * 0.1f, 0xFF101010u);
    Line(img, cx - rx * 0.9f, cy + ry * 0.25f, cx - rx * 0.6f, cy + ry * 0.3f, 1.2f, 0xFF302010u);
}

// The seed shifts the ridges and starts the ripple sequence, so equal scenes in equal boxes repeat
// exactly. It must not be negative, as it is converted to an unsigned number.
struct Scene {
    uint32_t skyTop, skyHorizon, hills, farHills, waterTop, waterBottom;
    float seed;
};

// A lake scene in the box, in two steps so that a sun can be set between
// them, low behind the hills: the sky and the open water, then two rows of
// hills with their soft reflection and light streaks on the water.
inline void LakeSky(SampleImage& img, const TextBox& b, const Scene& s, float horizon = 0.45f)
{
    const int h = b.bottom - b.top;
    const int hy = static_cast<int>(static_cast<float>(h) * horizon);
    VerticalGradient(img, {b.left, b.top, b.right, b.top + hy}, s.skyTop, s.skyHorizon);
    VerticalGradient(img, {b.left, b.top + hy, b.right, b.bottom}, s.waterTop, s.waterBottom);
}

inline void LakeHills(SampleImage& img, const TextBox& b, const Scene& s, float horizon = 0.45f)
{
    const int w = b.right - b.left, h = b.bottom - b.top;
    // Must come out the same as in LakeSky, or the hills would not stand on the waterline.
    const int hy = static_cast<int>(static_cast<float>(h) * horizon);
    auto ridge = [&](float x, float scale, float phase) {
        float f = static_cast<float>(x) / static_cast<float>(w);
        // The weights add up to 1 at most and 0 at least, so a ridge stays between 0 and scale.
        return (0.5f + 0.3f * std::sin(f * 6.1f + phase) + 0.2f * std::sin(f * 13.7f + phase * 2.3f)) * scale;
    };
    for (int x = 0; x < w; ++x) {
        float far = ridge(static_cast<float>(x), static_cast<float>(hy) * 0.45f, s.seed);
        float near = ridge(static_cast<float>(x), static_cast<float>(hy) * 0.3f, s.seed + 2.1f);
        for (int y = 0; y < static_cast<int>(far); ++y) {
            Put(img, b.left + x, b.top + hy - 1 - y, s.farHills);
            // Stops the reflection at the box's bottom when the hill is taller than the water is
            // deep.
            if (y < h - hy) {
                // The colour's own alpha is replaced by 0x50, about 31 percent, so the water
                // gradient shows through.
                Put(img, b.left + x, b.top + hy + y, (s.farHills & 0xFFFFFF) | 0x50000000u);
            }
        }
        // Drawn after the far row in each column, so the nearer hills stand in front.
        for (int y = 0; y < static_cast<int>(near); ++y) {
            Put(img, b.left + x, b.top + hy - 1 - y, s.hills);
            if (y < h - hy) {
                Put(img, b.left + x, b.top + hy + y, (s.hills & 0xFFFFFF) | 0x60000000u);
            }
        }
    }
    // Ripples: short light streaks that widen towards the viewer.
    uint32_t r = static_cast<uint32_t>(s.seed * 1000.0f) | 1u;
    // One streak for every 180 texels of water.
    for (int i = 0; i < w * (h - hy) / 180; ++i) {
        r = r * 1103515245u + 12345u;
        // The low bits of such a generator repeat in short cycles, so they are shifted out first.
        float fx = static_cast<float>((r >> 8) % static_cast<uint32_t>(w));
        r = r * 1103515245u + 12345u;
        float t = static_cast<float>((r >> 8) % 1000u) / 1000.0f;
        // Squaring t crowds the streaks towards the horizon: t = 0.5 lands a quarter of the way
        // down, with a length of 10.
        float fy = static_cast<float>(hy) + t * t * static_cast<float>(h - hy);
        float len = 3.0f + t * 14.0f;
        for (int k = 0; k < static_cast<int>(len); ++k) {
            Put(img, b.left + static_cast<int>(fx) + k, b.top + static_cast<int>(fy), 0x30FFFFFFu);
        }
    }
}

inline void LakeScene(SampleImage& img, const TextBox& b, const Scene& s, float horizon = 0.45f)
{
    LakeSky(img, b, s, horizon);
    LakeHills(img, b, s, horizon);
}

// Darkens a box towards black (backgrounds behind panels).
inline void Dim(SampleImage& img, const TextBox& b, float keep)
{
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x)
            if (Inside(img, x, y)) {
                uint32_t& c = img.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
                // Mix scales alpha along with the colour, so the texel's own alpha is put back. A
                // keep of 1 changes nothing, 0.5 turns 200 into 100, and 0 gives black.
                c = (c & 0xFF000000u) | (Mix(0, c, keep) & 0xFFFFFFu);
            }
}

} // namespace menuart
