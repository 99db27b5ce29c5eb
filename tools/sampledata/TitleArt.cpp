// The title's pictures ("data\shuhen\tl.tpk": "tl00.dds", a lake at dawn
// with a bass leaping from it, and "tl01.dds", the logo, the menu's labels,
// the highlight bar, the prompt and the bottom line) and the closing picture
// ("data\shuhen\demo.tpk": "demo.dds", the lake at dusk). Each sheet is 512
// by 512 texels; the full-screen pictures fill its top 480 rows.
#include <algorithm>
#include <cmath>

#include "MenuArt.h"
#include "PackWrite.h"
#include "SampleData.h"
#include "TextRaster.h"

namespace {

using namespace menuart;

// A soft round glow added over the picture.
void Glow(SampleImage& img, float cx, float cy, float radius, uint32_t colour, float strength)
{
    for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius); ++y) {
        for (int x = static_cast<int>(cx - radius); x <= static_cast<int>(cx + radius); ++x) {
            if (!Inside(img, x, y)) {
                continue;
            }
            const float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy) / radius;
            if (d < 1.0f) {
                const float a = strength * (1.0f - d) * (1.0f - d);
                Over(img.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)),
                     (static_cast<uint32_t>(a * 255.0f) << 24) | (colour & 0xFFFFFFu));
            }
        }
    }
}

// A bass boat's silhouette on the water, an angler standing in it with his rod.
void BoatSilhouette(SampleImage& img, float x, float y, float scale, uint32_t c)
{
    Triangle(img, x - 40 * scale, y, x + 44 * scale, y, x + 36 * scale, y + 8 * scale, c);
    Triangle(img, x - 40 * scale, y, x + 36 * scale, y + 8 * scale, x - 34 * scale, y + 8 * scale, c);
    Line(img, x + 30 * scale, y - 2 * scale, x + 34 * scale, y + 9 * scale, 3 * scale, c); // the outboard
    Line(img, x - 6 * scale, y, x - 6 * scale, y - 22 * scale, 4 * scale, c);              // the angler
    Ellipse(img, x - 6 * scale, y - 26 * scale, 3.2f * scale, 3.2f * scale, c);
    Line(img, x - 6 * scale, y - 16 * scale, x - 40 * scale, y - 44 * scale, 1.2f * scale, c); // the rod
    Line(img, x - 40 * scale, y - 44 * scale, x - 70 * scale, y + 2 * scale, 0.5f * scale,
         (c & 0xFFFFFFu) | 0x90000000u);
}

// ---- a largemouth bass leaping from the water ---------------------------------

struct Colour {
    float r, g, b, a;
};

Colour Blend(const Colour& x, const Colour& y, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// The leap, in the 640 by 480 frame the picture is shown in: the snout, the
// heading from the snout to the tail, the length, the body's half depth and
// how far the body arches.
struct Leap {
    float snoutX, snoutY, heading, length, depth, arch;
};

// The body's half depth along its length (0 at the snout, 1 at the tail's
// tip) as a share of the deepest: a blunt head, a deep body, a narrow wrist.
float BodyDepth(float s)
{
    constexpr float kHalfPi = 1.5707963f;
    if (s < 0.3f) return 0.45f + 0.55f * std::sin(kHalfPi * s / 0.3f);
    if (s < 0.8f) return 0.27f + 0.73f * std::cos(kHalfPi * (s - 0.3f) / 0.5f);
    return 0.27f;
}

// Height of a fin's edge over a stretch of the body: a rounded lobe.
float Lobe(float s, float from, float to, float height)
{
    if (s <= from || s >= to) return 0.0f;
    return height * std::sin(3.1415926f * (s - from) / (to - from));
}

// The bass's colour at a point of the frame (alpha 0 off the fish). Dark
// olive back, green flanks with the dark blotched band of a largemouth, a
// cream belly, the gaping mouth, a gold eye, translucent fins; the low sun
// behind it lights the rim of its back.
Colour BassAt(const Leap& f, float x, float y)
{
    const float dx = x - f.snoutX, dy = y - f.snoutY;
    const float c = std::cos(f.heading), sn = std::sin(f.heading);
    const float s = (dx * c + dy * sn) / f.length;
    if (s < -0.02f || s > 1.02f) return {0, 0, 0, 0};
    // Across the body in depths, positive towards the belly; the middle of
    // the body arches towards the back.
    const float across = (-dx * sn + dy * c) / f.depth + f.arch * (1.0f - 4.0f * (s - 0.5f) * (s - 0.5f));
    const Colour back{0.16f, 0.24f, 0.11f, 1}, flank{0.44f, 0.54f, 0.25f, 1}, belly{0.92f, 0.90f, 0.76f, 1};
    const Colour fin{0.36f, 0.42f, 0.22f, 0.82f}, ray{0.20f, 0.25f, 0.12f, 0.9f}, rim{1.0f, 0.86f, 0.56f, 1};
    const float half = BodyDepth(std::clamp(s, 0.0f, 1.0f));

    // The tail: from the wrist it spreads into a fan with a shallow fork.
    if (s > 0.82f) {
        const float spread = 0.27f + 0.78f * (s - 0.82f) / 0.18f;
        const float t = std::fabs(across) / spread;
        if (t > 1.0f || s > 0.96f + 0.06f * t) return {0, 0, 0, 0};
        const bool onRay = std::fmod(std::fabs(across) * 9.0f + 0.5f, 1.0f) < 0.22f;
        return Blend(onRay ? ray : fin, back, 1.0f - (s - 0.82f) / 0.1f);
    }

    const float t = across / half; // -1 at the back, 1 at the belly
    if (std::fabs(t) > 1.0f) {
        // The fins past the outline.
        const float out = (std::fabs(t) - 1.0f) * half;
        float height = 0;
        if (t < 0)
            height = std::max(Lobe(s, 0.27f, 0.52f, 0.5f), Lobe(s, 0.5f, 0.76f, 0.58f));
        else
            height = std::max(Lobe(s, 0.3f, 0.42f, 0.42f), Lobe(s, 0.6f, 0.77f, 0.4f));
        if (out > height || s < 0.0f) return {0, 0, 0, 0};
        const bool onSpine = t < 0 && s < 0.52f && std::fmod(s * 70.0f, 1.0f) < 0.28f;
        return onSpine ? ray : Blend(fin, ray, out / std::max(height, 0.01f) * 0.5f);
    }
    if (s < 0.0f) return {0, 0, 0, 0};

    // The mouth gapes from the snout back to the jaw's hinge.
    const float gape = 0.6f * (1.0f - s / 0.17f);
    if (gape > 0 && std::fabs(t - 0.18f) < gape * 0.5f)
        return s < 0.025f ? Colour{0, 0, 0, 0} : Colour{0.36f, 0.1f, 0.08f, 1};

    Colour col = t < 0.2f ? Blend(back, flank, (t + 1.0f) / 1.2f) : Blend(flank, belly, (t - 0.2f) / 0.45f);
    // The dark band along the flank, ragged like a largemouth's.
    if (s > 0.2f && s < 0.84f) {
        const float ragged = 0.14f + 0.08f * std::sin(s * 61.0f) * std::sin(s * 23.0f + 1.3f);
        if (std::fabs(t - 0.05f) < ragged) col = Blend(col, {0.13f, 0.18f, 0.08f, 1}, 0.75f);
    }
    // The gill cover's edge and the jaw line.
    if (std::fabs(s - (0.27f + 0.04f * t * t)) < 0.007f && std::fabs(t) < 0.85f)
        col = Blend(col, {0.1f, 0.14f, 0.06f, 1}, 0.7f);
    if (s < 0.22f && std::fabs(t - 0.18f) < 0.04f) col = Blend(col, {0.1f, 0.1f, 0.05f, 1}, 0.8f);
    // A wet sheen along the upper flank and the sun on the rim of the back.
    col = Blend(col, {1, 1, 0.92f, 1}, 0.22f * std::exp(-std::pow((t + 0.45f) / 0.12f, 2.0f)));
    if (t < -0.8f) col = Blend(col, rim, (-0.8f - t) / 0.2f * 0.7f);
    // The eye: gold with a black pupil.
    const float ex = (s - 0.09f) * f.length, ey = (t + 0.3f) * half * f.depth;
    const float eye = std::hypot(ex, ey) / (f.length * 0.028f);
    if (eye < 1.0f) col = eye < 0.55f ? Colour{0.04f, 0.03f, 0.02f, 1} : Colour{0.86f, 0.62f, 0.16f, 1};
    return col;
}

// The bass over the picture, four by four samples a texel. The picture is
// 512 texels wide and shown 640 wide, so texel x stands at 1.25 x.
void LeapingBass(SampleImage& img, const Leap& f)
{
    const float reach = f.length * 0.6f + f.depth * 2;
    const float midX = f.snoutX + std::cos(f.heading) * f.length * 0.5f;
    const float midY = f.snoutY + std::sin(f.heading) * f.length * 0.5f;
    for (int y = static_cast<int>(midY - reach); y <= static_cast<int>(midY + reach); ++y) {
        for (int x = static_cast<int>((midX - reach) / 1.25f); x <= static_cast<int>((midX + reach) / 1.25f); ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int k = 0; k < 16; ++k) {
                const Colour c = BassAt(f, (static_cast<float>(x) + (static_cast<float>(k % 4) + 0.5f) / 4) * 1.25f,
                                        static_cast<float>(y) + (static_cast<float>(k / 4) + 0.5f) / 4);
                r += c.r * c.a;
                g += c.g * c.a;
                b += c.b * c.a;
                a += c.a;
            }
            if (a <= 0) continue;
            const auto channel = [&](float v) { return static_cast<uint32_t>(std::clamp(v / a, 0.0f, 1.0f) * 255.0f); };
            Put(img, x, y,
                (static_cast<uint32_t>(a / 16 * 255.0f) << 24) | channel(r) << 16 | channel(g) << 8 | channel(b));
        }
    }
}

// Where the bass broke out: a crown of spray, a ring of foam and rings
// spreading on the water, drawn in the 640 by 480 frame; drops fall from
// the tail back to it.
void Splash(SampleImage& img, float x, float y, float tailX, float tailY)
{
    const auto at = [](float fx) { return fx / 1.25f; };
    for (int ring = 0; ring < 3; ++ring) {
        const float rx = 40.0f + 26.0f * static_cast<float>(ring), ry = rx * 0.16f;
        const uint32_t alpha = static_cast<uint32_t>(110 - 30 * ring) << 24;
        for (int k = 0; k < 240; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / 240.0f;
            Ellipse(img, at(x + rx * std::cos(a)), y + 3.0f * static_cast<float>(ring) + ry * std::sin(a), 0.9f, 0.7f,
                    alpha | 0xE8F2F8u);
        }
    }
    Ellipse(img, at(x), y, at(36.0f), 6.5f, 0xB0F4F8FAu);
    Ellipse(img, at(x), y - 1.5f, at(24.0f), 4.0f, 0xE0FFFFFFu);
    for (int k = -6; k <= 6; ++k) {
        const float spread = static_cast<float>(k);
        const float height = 26.0f - 3.0f * std::fabs(spread) + 4.0f * std::sin(spread * 2.7f);
        // Each jet thins and fades as it rises, a drop flung off its tip.
        for (float t = 0; t <= 1.0f; t += 0.04f) {
            const uint32_t alpha = static_cast<uint32_t>(200.0f - 130.0f * t) << 24;
            Ellipse(img, at(x + spread * (4.5f + 2.0f * t)), y - 2.0f - (height - 2.0f) * t, 1.2f - 0.7f * t,
                    1.2f - 0.7f * t, alpha | 0xF2F8FFu);
        }
        Ellipse(img, at(x + spread * 7.0f), y - height - 3.0f, 1.3f, 1.6f, 0xC8FFFFFFu);
    }
    uint32_t r = 977u;
    for (int k = 0; k < 14; ++k) {
        r = r * 1103515245u + 12345u;
        const float t = static_cast<float>((r >> 8) % 1000u) / 1000.0f;
        r = r * 1103515245u + 12345u;
        const float jitter = static_cast<float>((r >> 8) % 1000u) / 1000.0f - 0.5f;
        const float dropX = tailX + (x - tailX) * t + jitter * 16.0f, dropY = tailY + (y - 8.0f - tailY) * t;
        const float size = 1.0f + 1.4f * (1.0f - t);
        Ellipse(img, at(dropX), dropY, size * 0.8f, size, 0xD8EEF6FFu);
    }
}

SampleImage TitlePicture()
{
    SampleImage img(512, 512, 0xFF000000u);
    // Dawn: pale gold at the horizon, soft blue above; the water mirrors it.
    // The low sun to the right rises behind the hills, its path on the water.
    const TextBox frame{0, 0, 512, 480};
    const Scene dawn{0xFF5F86B8u, 0xFFF4D79Au, 0xFF27402Eu, 0xFF6C7C86u, 0xFFD8C090u, 0xFF1F3C52u, 3.7f};
    LakeSky(img, frame, dawn, 0.5f);
    Glow(img, 440, 146, 160, 0xFFFFE6A8u, 0.6f);
    Ellipse(img, 440, 146, 15, 15, 0xFFFFF4D0u);
    LakeHills(img, frame, dawn, 0.5f);
    Glow(img, 440, 150, 90, 0xFFFFE6A8u, 0.25f);
    for (int y = 242; y < 470; y += 3) {
        const float t = static_cast<float>(y - 242) / 228.0f;
        const float half = 5.0f + t * 36.0f;
        Line(img, 440 - half, static_cast<float>(y), 440 + half, static_cast<float>(y), 1.0f,
             (static_cast<uint32_t>((1.0f - t) * 80.0f) << 24) | 0xFFEEC0u);
    }
    BoatSilhouette(img, 150, 330, 1.3f, 0xFF182430u);
    // The menu's column (its items at x 268 to 372, y 236 to 396, 0.8 texels
    // a unit across) lies on a calm patch of water in one mid tone, soft at
    // its edges: the items not chosen are drawn at a third of their strength
    // in half grey, and read best on such a backing.
    for (int y = 222; y < 408; ++y)
        for (int x = 166; x < 346; ++x) {
            const int dx = std::max({186 - x, x - 325, 0}), dy = std::max({242 - y, y - 387, 0});
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy)) / 20.0f;
            if (d < 1.0f) Put(img, x, y, (static_cast<uint32_t>(240.0f * (1.0f - d * d)) << 24) | 0x3E5C66u);
        }
    // A bass breaks the water to the right, clear of the menu, in the sun's path.
    const Leap leap{484, 272, 0.86f, 118, 17, 0.35f};
    const float tailX = leap.snoutX + std::cos(leap.heading) * leap.length;
    const float tailY = leap.snoutY + std::sin(leap.heading) * leap.length;
    Splash(img, tailX + 10, tailY + 22, tailX, tailY);
    LeapingBass(img, leap);
    return img;
}

SampleImage ClosingPicture()
{
    SampleImage img(512, 512, 0xFF000000u);
    // Dusk: orange and rose to violet, the sun going down behind the hills,
    // the boat heading home.
    const TextBox frame{0, 0, 512, 480};
    const Scene dusk{0xFF3A2C5Cu, 0xFFF08A52u, 0xFF22182Au, 0xFF5A3C5Au, 0xFFB0705Au, 0xFF1A1830u, 5.3f};
    LakeSky(img, frame, dusk, 0.52f);
    Glow(img, 180, 190, 170, 0xFFFFB070u, 0.6f);
    Ellipse(img, 180, 190, 20, 20, 0xFFFFD8A0u);
    LakeHills(img, frame, dusk, 0.52f);
    Glow(img, 180, 192, 110, 0xFFFFB070u, 0.25f);
    // The sun's path on the water below it.
    for (int y = 254; y < 470; y += 3) {
        const float t = static_cast<float>(y - 254) / 216.0f;
        const float half = 6.0f + t * 40.0f;
        Line(img, 180 - half, static_cast<float>(y), 180 + half, static_cast<float>(y), 1.0f,
             (static_cast<uint32_t>((1.0f - t) * 90.0f) << 24) | 0xFFC080u);
    }
    BoatSilhouette(img, 360, 345, 1.1f, 0xFF120E1Au);
    TextStyle style;
    style.fill = 0xFFFFF0C8u;
    style.fillBottom = 0xFFF0A050u;
    style.outline = 0xFF2A1020u;
    style.outlineWidth = 2.5f;
    style.shadow = 0x80000000u;
    style.shadowDx = 2;
    style.shadowDy = 2;
    style.slant = 0.15f;
    DrawTextInBox(img, TextFace::SansBoldOblique, 44, {16, 48, 496, 104}, "THANKS FOR FISHING", style);
    TextStyle small;
    small.fill = 0xFFF6E6D0u;
    small.outlineWidth = 1.5f;
    small.outline = 0xFF2A1020u;
    DrawTextInBox(img, TextFace::SansBold, 20, {16, 408, 496, 440}, "SEE YOU ON THE WATER", small);
    return img;
}

// The bar behind the chosen item: a soft light band with bright ends.
void HighlightBar(SampleImage& img, const TextBox& b)
{
    const float cx = static_cast<float>(b.left + b.right) / 2, cy = static_cast<float>(b.top + b.bottom) / 2;
    const float hw = static_cast<float>(b.right - b.left) / 2, hh = static_cast<float>(b.bottom - b.top) / 2;
    for (int y = b.top; y < b.bottom; ++y) {
        for (int x = b.left; x < b.right; ++x) {
            const float u = (static_cast<float>(x) + 0.5f - cx) / hw, v = (static_cast<float>(y) + 0.5f - cy) / hh;
            const float edge = std::max(0.0f, 1.0f - std::pow(std::fabs(u), 6.0f)) * std::max(0.0f, 1.0f - v * v);
            img.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) =
                (static_cast<uint32_t>(edge * 170.0f) << 24) | 0x9FE0FFu;
        }
    }
}

SampleImage TitleSheet()
{
    SampleImage img(512, 512, 0x00000000u);
    HighlightBar(img, {0, 0, 256, 48});
    // The items, each 104 by 40.
    // The items: a dark outline wide enough to be all that lies next to the
    // letters, which is what sets off an item drawn dimmed.
    constexpr float kItemOutline = 3.0f;
    Letters(img, {256, 0, 360, 40}, "NEW GAME", 19, TextFace::SansBold, 0xFFFFFFFFu, TextAlign::Centre, 0,
            kItemOutline);
    Letters(img, {256, 40, 360, 80}, "LOAD", 19, TextFace::SansBold, 0xFFFFFFFFu, TextAlign::Centre, 0, kItemOutline);
    Letters(img, {256, 80, 360, 120}, "DISPLAY", 19, TextFace::SansBold, 0xFFFFFFFFu, TextAlign::Centre, 0,
            kItemOutline);
    Letters(img, {360, 0, 464, 40}, "QUIT", 19, TextFace::SansBold, 0xFFFFFFFFu, TextAlign::Centre, 0, kItemOutline);
    Letters(img, {0, 48, 184, 80}, "PRESS ENTER", 22, TextFace::SansBold, 0xFFFFF4C8u);
    Letters(img, {0, 80, 256, 104}, "(C) 2026 TARNWICK", 15, TextFace::Sans, 0xFFE8EEF4u);

    // The logo, 416 by 192: the name, the subtitle below.
    const TextBox logo{0, 120, 416, 312};
    const TextStyle name = GameNameStyle(4);
    DrawTextInBox(img, TextFace::SansBoldOblique, 96, {logo.left + 4, logo.top + 40, logo.right - 4, logo.top + 150},
                  "TARNWICK", name);
    TextStyle sub;
    sub.fill = 0xFFDDF2FFu;
    sub.outline = 0xFF0A1A28u;
    sub.outlineWidth = 2.0f;
    DrawTextInBox(img, TextFace::SansBold, 26, {logo.left + 40, logo.top + 150, logo.right - 40, logo.bottom - 6},
                  "BASS FISHING", sub);
    return img;
}

bool WriteTitleArt(DataFolder&)
{
    AddToPack("data/shuhen/tl.tpk", "tl00.dds", EncodeDds(TitlePicture(), D3DFMT_X8R8G8B8));
    AddToPack("data/shuhen/tl.tpk", "tl01.dds", EncodeDds(TitleSheet(), D3DFMT_A8R8G8B8));
    AddToPack("data/shuhen/demo.tpk", "demo.dds", EncodeDds(ClosingPicture(), D3DFMT_X8R8G8B8));
    return true;
}

} // namespace

SAMPLEDATA_WRITER(title_art, 60, WriteTitleArt);
