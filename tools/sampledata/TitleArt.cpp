// The title's pictures ("data\shuhen\tl.tpk": "tl00.dds", a lake at dawn,
// and "tl01.dds", the logo, the menu's labels, the highlight bar, the prompt
// and the bottom line) and the closing picture ("data\shuhen\demo.tpk":
// "demo.dds", the lake at dusk). Each sheet is 512 by 512 texels; the
// full-screen pictures fill its top 480 rows.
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
    Line(img, x - 40 * scale, y - 44 * scale, x - 70 * scale, y + 2 * scale, 0.5f * scale, (c & 0xFFFFFFu) | 0x90000000u);
}

SampleImage TitlePicture()
{
    SampleImage img(512, 512, 0xFF000000u);
    // Dawn: pale gold at the horizon, soft blue above; the water mirrors it.
    LakeScene(img, {0, 0, 512, 480}, {0xFF5F86B8u, 0xFFF4D79Au, 0xFF27402Eu, 0xFF6C7C86u, 0xFFD8C090u, 0xFF1F3C52u, 3.7f},
              0.5f);
    // The low sun to the right, above the hills, and its path on the water.
    Glow(img, 440, 168, 160, 0xFFFFE6A8u, 0.6f);
    Ellipse(img, 440, 172, 15, 15, 0xFFFFF4D0u);
    for (int y = 242; y < 470; y += 3) {
        const float t = static_cast<float>(y - 242) / 228.0f;
        const float half = 5.0f + t * 36.0f;
        Line(img, 440 - half, static_cast<float>(y), 440 + half, static_cast<float>(y), 1.0f,
             (static_cast<uint32_t>((1.0f - t) * 80.0f) << 24) | 0xFFEEC0u);
    }
    BoatSilhouette(img, 150, 330, 1.3f, 0xFF182430u);
    return img;
}

SampleImage ClosingPicture()
{
    SampleImage img(512, 512, 0xFF000000u);
    // Dusk: orange and rose to violet, the boat heading home.
    LakeScene(img, {0, 0, 512, 480}, {0xFF3A2C5Cu, 0xFFF08A52u, 0xFF22182Au, 0xFF5A3C5Au, 0xFFB0705Au, 0xFF1A1830u, 5.3f},
              0.52f);
    Glow(img, 180, 248, 170, 0xFFFFB070u, 0.6f);
    Ellipse(img, 180, 250, 20, 20, 0xFFFFD8A0u);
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
    Letters(img, {256, 0, 360, 40}, "NEW GAME", 19);
    Letters(img, {256, 40, 360, 80}, "LOAD", 19);
    Letters(img, {256, 80, 360, 120}, "DISPLAY", 19);
    Letters(img, {360, 0, 464, 40}, "QUIT", 19);
    Letters(img, {0, 48, 184, 80}, "PRESS ENTER", 22, TextFace::SansBold, 0xFFFFF4C8u);
    Letters(img, {0, 80, 256, 104}, "(C) 2026 TARNWICK", 15, TextFace::Sans, 0xFFE8EEF4u);

    // The logo, 416 by 192: a leaping bass behind the name, the subtitle below.
    const TextBox logo{0, 120, 416, 312};
    Fish(img, 300, 150, 150, 0xD0405A30u, 0xD0D8E0B0u, 0);
    TextStyle name;
    name.fill = 0xFFFFF2B0u;
    name.fillBottom = 0xFFF08A2Au;
    name.outline = 0xFF20140Au;
    name.outlineWidth = 4.0f;
    name.shadow = 0xA0000000u;
    name.shadowDx = 4;
    name.shadowDy = 4;
    name.slant = 0.18f;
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
