#include "InterfaceArt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "TextRaster.h"

namespace interfaceart {
namespace {

constexpr uint32_t kInk = 0xFF0B1D24;       // outlines of light lettering
constexpr uint32_t kLabelFill = 0xFFF6F2D8; // warm white of labels
constexpr uint32_t kRim = 0xFFBFE6E2;       // light rim of panels

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Coverage of a pixel by a shape whose signed distance is d (one pixel of
// anti-aliasing).
float Cover(float d) { return Clamp01(0.5f - d); }

uint32_t Mix(uint32_t a, uint32_t b, float t)
{
    t = Clamp01(t);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
        out |= uint32_t(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

uint32_t WithAlpha(uint32_t argb, uint32_t alpha) { return (argb & 0xFFFFFFu) | (alpha << 24); }

// Signed distance from (x, y) to a rectangle with rounded corners.
float RoundRect(float x, float y, float left, float top, float right, float bottom, float radius)
{
    const float cx = (left + right) * 0.5f, cy = (top + bottom) * 0.5f;
    const float qx = std::fabs(x - cx) - ((right - left) * 0.5f - radius);
    const float qy = std::fabs(y - cy) - ((bottom - top) * 0.5f - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// Distance from (x, y) to the segment a-b.
float Segment(float x, float y, float ax, float ay, float bx, float by)
{
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = Clamp01((px * dx + py * dy) / std::max(1e-6f, dx * dx + dy * dy));
    return std::hypot(px - dx * t, py - dy * t);
}

// Paints every pixel with the colour the function gives and the coverage of
// the shape's distance.
template <typename Dist, typename Colour>
void Fill(SampleImage& img, Dist dist, Colour colour)
{
    for (uint32_t y = 0; y < img.height; ++y)
        for (uint32_t x = 0; x < img.width; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float c = Cover(dist(px, py));
            if (c > 0.0f) BlendTexel(img.At(x, y), colour(px, py), c);
        }
}

float W(const SampleImage& img) { return float(img.width); }
float H(const SampleImage& img) { return float(img.height); }

// A rounded panel: a vertical gradient, a light rim and a dark inner line.
void PanelShape(SampleImage& img, float inset, float radius, uint32_t top, uint32_t bottom, uint32_t rim,
                float rimWidth)
{
    const float l = inset, t = inset, r = W(img) - inset, b = H(img) - inset;
    Fill(
        img, [&](float x, float y) { return RoundRect(x, y, l, t, r, b, radius); },
        [&](float, float y) { return Mix(top, bottom, (y - t) / std::max(1.0f, b - t)); });
    Fill(
        img,
        [&](float x, float y) {
            return std::fabs(RoundRect(x, y, l, t, r, b, radius) + rimWidth * 0.5f) - rimWidth * 0.5f;
        },
        [&](float, float) { return rim; });
    Fill(
        img, [&](float x, float y) { return std::fabs(RoundRect(x, y, l, t, r, b, radius) + rimWidth + 0.5f) - 0.5f; },
        [&](float, float) { return 0x800A1418u; });
}

TextStyle LabelStyle(uint32_t fill)
{
    TextStyle s;
    s.fill = fill ? fill : kLabelFill;
    s.outline = kInk;
    s.outlineWidth = 1.5f;
    return s;
}

// Sets text in the cell, one line per '\n', each line in an equal share of
// the height.
void Words(SampleImage& img, TextFace face, float height, const char* text, const TextStyle& style,
           TextAlign align = TextAlign::Centre, int pad = 1)
{
    if (!text) return;
    const std::string all(text);
    const int lines = 1 + int(std::count(all.begin(), all.end(), '\n'));
    const int share = int(img.height) / lines;
    size_t start = 0;
    for (int i = 0; i < lines; ++i) {
        const size_t end = std::min(all.find('\n', start), all.size());
        const TextBox box{pad, share * i, int(img.width) - pad, share * (i + 1)};
        DrawTextInBox(img, face, height / float(lines), box, all.substr(start, end - start), style, align);
        start = end + 1;
    }
}

void BannerText(SampleImage& img, const char* text, uint32_t top, uint32_t bottom, uint32_t ink)
{
    TextStyle s;
    s.fill = top;
    s.fillBottom = bottom;
    s.outline = ink;
    s.outlineWidth = 2.5f;
    s.shadow = 0x90000000u;
    s.shadowDx = 3;
    s.shadowDy = 3;
    s.slant = 0.22f;
    Words(img, TextFace::SansBold, H(img) * 1.05f, text, s, TextAlign::Centre, 4);
}

} // namespace

void WarmBanner(SampleImage& cell, const HudCell& row)
{
    BannerText(cell, row.text, 0xFFFFF27Au, row.colour ? row.colour : 0xFFFF7A1Au, 0xFF3A1600u);
}

void ShadedBanner(SampleImage& cell, const HudCell& row)
{
    const float w = W(cell), h = H(cell);
    // Behind its words a near-black band, soft only at its very ends, so that
    // the words still stand out once a half-black veil lies over them.
    Fill(
        cell, [&](float x, float y) { return RoundRect(x, y, 2, 2, w - 2, h - 2, (h - 4) * 0.3f); },
        [&](float x, float) {
            const float edge = Clamp01(std::min(x, w - x) / (w * 0.06f));
            return WithAlpha(0x020404u, uint32_t(std::lround(250.0f * edge)));
        });
    BannerText(cell, row.text, 0xFFFFF880u, row.colour ? row.colour : 0xFFFFE870u, 0xFF000000u);
}

void CoolBanner(SampleImage& cell, const HudCell& row)
{
    BannerText(cell, row.text, 0xFFF0FAFFu, row.colour ? row.colour : 0xFF64AAF0u, 0xFF06142Cu);
}

void Message(SampleImage& cell, const HudCell& row)
{
    const float w = W(cell), h = H(cell);
    // A dark band, soft only at its very ends: the results' messages stand
    // over the board's rows, which must not show through the words.
    Fill(
        cell, [&](float x, float y) { return RoundRect(x, y, 2, 3, w - 2, h - 3, (h - 6) * 0.5f); },
        [&](float x, float) {
            const float edge = Clamp01(std::min(x, w - x) / (w * 0.03f));
            return WithAlpha(0x0E2A30u, uint32_t(std::lround(250.0f * edge)));
        });
    TextStyle s = LabelStyle(row.colour ? row.colour : 0xFFFFF6C8u);
    s.fillBottom = 0xFFF2C45Au;
    s.outlineWidth = 2.0f;
    Words(cell, TextFace::SansBold, h * 0.62f, row.text, s, TextAlign::Centre, 10);
}

void Label(SampleImage& cell, const HudCell& row)
{
    Words(cell, TextFace::SansCondensedBold, H(cell) * 0.82f, row.text, LabelStyle(row.colour));
}

namespace {

// The HUD's lettering stands on the lake itself, sky, glints and all: each
// of its cells lies on a dark plate of its own, soft at the ends, which the
// read-outs' glyphs, drawn side by side, join into one band.
constexpr uint32_t kHudPlate = 0xC8081A20u;
// The results' words over the board's rows hide what they stand on.
constexpr uint32_t kSolidPlate = 0xF4081A20u;

void HudPlate(SampleImage& cell, float round, uint32_t plate = kHudPlate)
{
    const float w = W(cell), h = H(cell);
    Fill(
        cell, [&](float x, float y) { return RoundRect(x, y, 0, 1, w, h - 1, std::min(round, h * 0.5f - 1)); },
        [plate](float, float) { return plate; });
}

} // namespace

void HudLabel(SampleImage& cell, const HudCell& row)
{
    HudPlate(cell, 6.0f);
    Label(cell, row);
}

void HudUnitLabel(SampleImage& cell, const HudCell& row)
{
    // The unit's quad lies 4 right of its place after its digits: its plate
    // ends as far short of the quad's right end, so that it keeps the same
    // gap on that side, the screen's edge where the line read-out ends.
    constexpr uint32_t kShort = 4;
    SampleImage plate(cell.width - kShort, cell.height, 0);
    HudLabel(plate, row);
    for (uint32_t y = 0; y < cell.height; ++y)
        for (uint32_t x = 0; x < plate.width; ++x)
            cell.At(x, y) = plate.At(x, y);
}

void PlateLabel(SampleImage& cell, const HudCell& row)
{
    HudPlate(cell, 6.0f, kSolidPlate);
    Label(cell, row);
}

void HudGlyphs(SampleImage& cell, const HudCell& row)
{
    HudPlate(cell, 0.0f);
    Glyphs(cell, row);
}

void HudNarrowGlyphs(SampleImage& cell, const HudCell& row)
{
    HudPlate(cell, 0.0f);
    NarrowGlyphs(cell, row);
}

// The wind label lies over the top of the compass dial (the label at
// (24, 72), 75 by 27; the dial at (20, 76), 83 across): a tab on the dial's
// rim, dark, with a light edge, that holds the word.
void WindTab(SampleImage& cell, const HudCell& row)
{
    const float w = W(cell), h = H(cell);
    Fill(
        cell, [&](float x, float y) { return RoundRect(x, y, 12, 1, w - 12, h - 4, 7); },
        [](float, float) { return 0xF0081A20u; });
    Fill(
        cell, [&](float x, float y) { return std::fabs(RoundRect(x, y, 12, 1, w - 12, h - 4, 7) + 0.75f) - 0.75f; },
        [](float, float) { return kRim; });
    TextStyle s = LabelStyle(row.colour);
    const TextBox box{14, 1, int(w) - 14, int(h) - 4};
    DrawTextInBox(cell, TextFace::SansCondensedBold, (h - 5) * 0.8f, box, row.text, s);
}

// The pause menu's items: their dark outline is wide enough to be all that
// lies next to the letters, which is what sets off an item drawn dimmed.
void MenuItem(SampleImage& cell, const HudCell& row)
{
    TextStyle s = LabelStyle(0xFFFFFFFFu);
    s.outlineWidth = 3.0f;
    Words(cell, TextFace::SansCondensedBold, H(cell) * 0.8f, row.text, s, TextAlign::Centre, 2);
}

void LabelLeft(SampleImage& cell, const HudCell& row)
{
    Words(cell, TextFace::SansCondensedBold, H(cell) * 0.82f, row.text, LabelStyle(row.colour), TextAlign::Left, 2);
}

namespace {

// Each character in an equal share of the width, centred at a fraction of
// its share, all at the height at which the widest digit fits its share.
void SetGlyphs(SampleImage& cell, const HudCell& row, float centre)
{
    if (!row.text || !*row.text) return;
    const int n = int(std::strlen(row.text));
    const float share = W(cell) / float(n);
    TextStyle s = LabelStyle(row.colour ? row.colour : 0xFFFFFFFFu);
    s.outlineWidth = std::max(1.5f, H(cell) / 16.0f);
    const TextFace face = TextFace::SansCondensedBold;
    float widest = 0;
    for (char d = '0'; d <= '9'; ++d)
        widest = std::max(widest, TextWidth(face, 1.0f, std::string(1, d)));
    const float room = share - 2.0f * (s.outlineWidth + 0.5f);
    const float height = std::min(H(cell) * 1.25f, room / std::max(widest, 1e-3f));
    const float y = H(cell) * 0.5f - height * 0.5f;
    for (int i = 0; i < n; ++i) {
        const std::string ch(1, row.text[i]);
        const float x = share * (float(i) + centre) - TextWidth(face, height, ch) * 0.5f;
        DrawText(cell, face, height, x, y, ch, s);
    }
}

} // namespace

void Glyphs(SampleImage& cell, const HudCell& row) { SetGlyphs(cell, row, 0.5f); }

void NarrowGlyphs(SampleImage& cell, const HudCell& row) { SetGlyphs(cell, row, 0.3f); }

void TitleText(SampleImage& cell, const HudCell& row)
{
    PanelShape(cell, 1.0f, std::min(10.0f, H(cell) * 0.3f), 0xE0245A62u, 0xE00E2A30u, kRim, 2.0f);
    TextStyle s = LabelStyle(row.colour ? row.colour : 0xFFFFF6C8u);
    s.outlineWidth = 2.0f;
    Words(cell, TextFace::SansBold, H(cell) * 0.6f, row.text, s, TextAlign::Centre, 8);
}

// The pause menu's panel: the menu draws it at (360, 152), 200 by 248, and
// its RESUME button after it at (512, 344), 120 across, whose round face
// (centred at 572, 404) the panel's corner would cover: the panel gives way
// round the button in a notch with its rim, so that the whole face shows.
void PausePanel(SampleImage& cell, const HudCell& row)
{
    (void)row;
    const float w = W(cell), h = H(cell);
    const float cx = 572.0f - 360.0f, cy = 404.0f - 152.0f, r = 120.0f * 0.44f + 7.0f;
    auto shape = [&](float x, float y) {
        return std::max(RoundRect(x, y, 1, 1, w - 1, h - 1, 14), -Circle(x, y, cx, cy, r));
    };
    // One calm mid tone: an item the moment does not allow is drawn at a
    // third of its strength in half grey, and reads best on such a backing.
    const uint32_t top = 0xF0406268u, bottom = 0xF0385A60u;
    Fill(cell, shape, [&](float, float y) { return Mix(top, bottom, y / h); });
    Fill(
        cell, [&](float x, float y) { return std::fabs(shape(x, y) + 1.25f) - 1.25f; },
        [](float, float) { return kRim; });
}

void Panel(SampleImage& cell, const HudCell& row)
{
    const uint32_t top = row.colour ? row.colour : 0xD8245058u;
    PanelShape(cell, 1.0f, std::min(14.0f, H(cell) * 0.25f), top, Mix(top, 0xFF000000u, 0.55f) | 0xD0000000u, kRim,
               2.5f);
    if (row.text) {
        TextStyle s = LabelStyle(0);
        s.outlineWidth = 2.0f;
        const TextBox box{8, 6, int(cell.width) - 8, 6 + 28};
        DrawTextInBox(cell, TextFace::SansBold, 22.0f, box, row.text, s);
    }
}

void RoundButton(SampleImage& cell, const HudCell& row)
{
    const float w = W(cell), h = H(cell), cx = w * 0.5f, cy = h * 0.5f, r = std::min(w, h) * 0.44f;
    const uint32_t face = row.colour ? row.colour : 0xFF2C7A84u;
    Fill(
        cell, [&](float x, float y) { return Circle(x, y, cx + 3, cy + 4, r); },
        [](float, float) { return 0x60000000u; });
    Fill(
        cell, [&](float x, float y) { return Circle(x, y, cx, cy, r); },
        [&](float x, float y) {
            const float t = Clamp01(std::hypot(x - cx + r * 0.35f, y - cy + r * 0.35f) / (r * 1.6f));
            // Dark enough that the word reads on it at the half strength
            // the HUD draws the button with when the mouse is away.
            return Mix(Mix(face, 0xFF000000u, 0.2f), Mix(face, 0xFF000000u, 0.72f), t);
        });
    Fill(
        cell, [&](float x, float y) { return std::fabs(Circle(x, y, cx, cy, r - 2)) - 2.0f; },
        [](float, float) { return kRim; });
    TextStyle s = LabelStyle(0xFFFFFFFFu);
    s.outlineWidth = 3.5f;
    const TextBox box{int(cx - r * 0.9f), int(cy - 17), int(cx + r * 0.9f), int(cy + 17)};
    if (row.text) DrawTextInBox(cell, TextFace::SansBold, 26.0f, box, row.text, s);
}

void SquareButton(SampleImage& cell, const HudCell& row)
{
    const bool pressed = row.text && std::strcmp(row.text, "pressed") == 0;
    const float w = W(cell), h = H(cell), d = pressed ? 2.0f : 0.0f;
    Fill(
        cell, [&](float x, float y) { return RoundRect(x, y, 3, 4, w - 1, h, 8); },
        [](float, float) { return 0x70000000u; });
    const uint32_t top = pressed ? 0xFF1A4A52u : 0xFF3C96A0u, bottom = pressed ? 0xFF2E7A84u : 0xFF174850u;
    Fill(
        cell, [&](float x, float y) { return RoundRect(x, y, 2 + d, 2 + d, w - 3 + d, h - 3 + d, 8); },
        [&](float, float y) { return Mix(top, bottom, y / h); });
    Fill(
        cell,
        [&](float x, float y) { return std::fabs(RoundRect(x, y, 2 + d, 2 + d, w - 3 + d, h - 3 + d, 8) + 1) - 1.0f; },
        [](float, float) { return kRim; });
}

void Cursor(SampleImage& cell, const HudCell& row)
{
    const float w = W(cell), h = H(cell), r = std::min(10.0f, h * 0.4f);
    const uint32_t rim = row.colour ? row.colour : 0xFFFFF0A0u;
    Fill(
        cell, [&](float x, float y) { return RoundRect(x, y, 2, 2, w - 2, h - 2, r); },
        [&](float, float y) { return Mix(0x60FFFFFFu, 0x20FFFFFFu, y / h); });
    Fill(
        cell, [&](float x, float y) { return std::fabs(RoundRect(x, y, 2, 2, w - 2, h - 2, r) + 1.5f) - 1.5f; },
        [&](float, float) { return rim; });
}

// The flat bar cells are stretched this many times across (the results
// board draws a 32-texel cell 392 wide): their rounded right end is shaped in
// the stretched frame, so that it shows round where the bar ends at the
// screen's right edge.
constexpr float kFlatBarStretch = 392.0f / 32.0f;

// A bar's outline at (x, y): a rounded box, or for a flat bar one open to the
// left whose right end rounds off just inside the cell.
float BarShape(float x, float y, float w, float h, bool flat, float margin)
{
    if (!flat) return RoundRect(x, y, margin, margin, w - margin, h - margin, (h - 2 * margin) * 0.5f);
    const float sx = kFlatBarStretch;
    return RoundRect(x * sx, y, -8.0f * sx, margin, (w - 1.0f) * sx, h - margin, 4.0f);
}

void Bar(SampleImage& cell, const HudCell& row)
{
    const float w = W(cell), h = H(cell);
    const uint32_t base = row.colour ? row.colour : 0xE0245058u;
    const bool flat = row.text && std::strcmp(row.text, "flat") == 0;
    auto shape = [&](float x, float y) {
        return flat ? BarShape(x, y, w, h, true, 4) : RoundRect(x, y, 2, 4, w - 2, h - 4, (h - 8) * 0.5f);
    };
    Fill(cell, shape, [&](float, float y) {
        const float t = (y - 4) / (h - 8);
        return t < 0.45f ? Mix(Mix(base, 0xFFFFFFFFu, 0.35f), base, t / 0.45f)
                         : Mix(base, Mix(base, 0xFF000000u, 0.4f), (t - 0.45f) / 0.55f);
    });
    Fill(
        cell, [&](float x, float y) { return std::fabs(shape(x, y) + 0.75f) - 0.75f; },
        [&](float, float) { return WithAlpha(kRim, 0xC0); });
}

void RowGlow(SampleImage& cell, const HudCell& row)
{
    const float w = W(cell), h = H(cell);
    const bool flat = row.text && std::strcmp(row.text, "flat") == 0;
    const uint32_t colour = row.colour ? row.colour : 0xFFFFFFFFu;
    Fill(
        cell,
        [&](float x, float y) { return flat ? BarShape(x, y, w, h, true, 0.5f) : BarShape(x, y, w, h, false, 0.5f); },
        [&](float, float) { return colour; });
}

// A long box with rounded ends and a gold rim, its ends a little inside the
// cell: wherever a reader lays it, even flush with or just past the screen's
// edge, both ends show finished inside the picture.
void Ribbon(SampleImage& cell, const HudCell& row)
{
    const float w = W(cell), h = H(cell);
    const uint32_t body = row.colour ? row.colour : 0xFF1C4A6Eu;
    const float inset = 12.0f, top = 3.0f, bottom = h - 3.0f, radius = 12.0f;
    auto shape = [&](float x, float y) { return RoundRect(x, y, inset, top, w - inset, bottom, radius); };
    Fill(cell, shape, [&](float x, float y) {
        const float v = y / h;
        uint32_t c = Mix(Mix(body, 0xFFFFFFFFu, 0.25f), Mix(body, 0xFF000000u, 0.35f), v);
        // Gold lines along the top and the bottom, and a soft wave between.
        const float line = std::min(std::fabs(y - 6.0f), std::fabs(y - (h - 6.0f)));
        if (line < 1.6f) c = Mix(c, 0xFFF2C45Au, 1.0f - line / 1.6f);
        const float wave = std::sin(x / w * 6.2831853f * 3.0f) * 0.5f + 0.5f;
        c = Mix(c, 0xFF7FC8E8u, 0.12f * wave * (1.0f - std::fabs(v - 0.5f) * 2.0f));
        return WithAlpha(c, 0xEB);
    });
    Fill(
        cell, [&](float x, float y) { return std::fabs(shape(x, y) + 1.0f) - 1.0f; },
        [](float, float) { return 0xFFF2C45Au; });
}

void PlaqueEnd(SampleImage& cell, const HudCell& row)
{
    // The plaque is 240 wide; this end holds one rounded side of it.
    const bool right = row.text && std::strcmp(row.text, "R") == 0;
    const float w = W(cell), h = H(cell), span = 4.0f * w;
    const uint32_t base = row.colour ? row.colour : 0xFF3E7A36u;
    auto dist = [&](float x, float y) {
        const float px = right ? x + span - w : x;
        return RoundRect(px, y, 2, 4, span - 2, h - 4, (h - 8) * 0.5f);
    };
    Fill(cell, dist,
         [&](float, float y) { return Mix(Mix(base, 0xFFFFFFFFu, 0.3f), Mix(base, 0xFF000000u, 0.45f), y / h); });
    Fill(
        cell, [&](float x, float y) { return std::fabs(dist(x, y) + 1.25f) - 1.25f; },
        [](float, float) { return 0xFFF2D27Au; });
}

void PlaqueMiddle(SampleImage& cell, const HudCell& row)
{
    const float h = H(cell);
    const uint32_t base = row.colour ? row.colour : 0xFF3E7A36u;
    Fill(
        cell, [&](float, float y) { return std::fabs(y - h * 0.5f) - (h * 0.5f - 4.0f); },
        [&](float, float y) { return Mix(Mix(base, 0xFFFFFFFFu, 0.3f), Mix(base, 0xFF000000u, 0.45f), y / h); });
    Fill(
        cell, [&](float, float y) { return std::min(std::fabs(y - 5.25f), std::fabs(y - (h - 5.25f))) - 1.25f; },
        [](float, float) { return 0xFFF2D27Au; });
}

// The gauge: a caption plate over the top half and a framed bar below it.
// The fill is drawn under the frame with the same height, so only its lower
// half shows; its upper half is free for other art.
constexpr float kGaugeBarTop = 27.0f, kGaugeBarBottom = 45.0f;

// The gauge's frame lies at (176, 424), 296 wide, centred under the rod and
// reel, which stand over the screen's middle (x 290 to 350 at the gauge's
// height): its label tab keeps to the frame's left 114 units, clear of them.
constexpr float kGaugeTabRight = 114.0f;

void GaugeFrame(SampleImage& cell, const HudCell& row)
{
    const float w = W(cell);
    const uint32_t rim = row.colour ? row.colour : 0xFFE8F0F0u;
    Fill(
        cell, [&](float x, float y) { return RoundRect(x, y, 1, 0, kGaugeTabRight, 24, 6); },
        [&](float, float y) { return Mix(0xFF245A62u, 0xFF0E2A30u, y / 24.0f); });
    Fill(
        cell, [&](float x, float y) { return std::fabs(RoundRect(x, y, 1, 0, kGaugeTabRight, 24, 6) + 1.0f) - 1.0f; },
        [&](float, float) { return WithAlpha(kRim, 0xE0); });
    TextStyle s = LabelStyle(0);
    DrawTextInBox(cell, TextFace::SansCondensedBold, 16.0f, TextBox{5, 1, int(kGaugeTabRight) - 3, 23},
                  row.text ? row.text : "", s);
    const float t = kGaugeBarTop - 3, b = kGaugeBarBottom + 3;
    Fill(
        cell, [&](float x, float y) { return std::fabs(RoundRect(x, y, 1, t, w - 1, b, 5) + 1.5f) - 1.5f; },
        [&](float, float) { return rim; });
    Fill(
        cell, [&](float x, float y) { return std::fabs(RoundRect(x, y, 4, t + 3, w - 4, b - 3, 3) + 0.5f) - 0.5f; },
        [](float, float) { return 0xC0102028u; });
    // Ticks every 14 units of fill, longer at every fifth.
    for (int i = 1; i < 21; ++i) {
        const float x = 4.0f + 14.0f * float(i);
        const float len = (i % 5 == 0) ? 6.0f : 3.0f;
        Fill(
            cell, [&](float px, float py) { return Segment(px, py, x, b - 3, x, b - 3 - len) - 0.6f; },
            [&](float, float) { return rim; });
    }
}

void GaugeFill(SampleImage& cell, const HudCell& row)
{
    (void)row;
    const float w = W(cell);
    Fill(
        cell, [&](float x, float y) { return RoundRect(x, y, 4, kGaugeBarTop, w - 4, kGaugeBarBottom, 3); },
        [&](float x, float y) {
            const float t = x / w;
            uint32_t c = t < 0.55f ? Mix(0xFF3CD25Au, 0xFFF2E040u, t / 0.55f)
                                   : Mix(0xFFF2E040u, 0xFFE8382Cu, (t - 0.55f) / 0.45f);
            const float shine = 1.0f - Clamp01(std::fabs(y - (kGaugeBarTop + 4.0f)) / 4.0f);
            return Mix(c, 0xFFFFFFFFu, 0.35f * shine);
        });
}

void Glow(SampleImage& cell, const HudCell& row)
{
    const float w = W(cell), h = H(cell);
    const uint32_t c = row.colour ? row.colour : 0xFFFF5030u;
    for (uint32_t y = 0; y < cell.height; ++y)
        for (uint32_t x = 0; x < cell.width; ++x) {
            const float dx = (float(x) + 0.5f - w * 0.5f) / (w * 0.5f), dy = (float(y) + 0.5f - h * 0.5f) / (h * 0.5f);
            const float d = std::sqrt(dx * dx + dy * dy);
            BlendTexel(cell.At(x, y), c, Clamp01(1.0f - d) * Clamp01(1.0f - d) * 1.2f);
        }
}

void AlertSign(SampleImage& cell, const HudCell& row)
{
    const float w = W(cell), h = H(cell);
    const float cx = w * 0.5f, top = 8.0f, bottom = h - 8.0f, half = (bottom - top) * 0.62f;
    auto tri = [&](float x, float y) {
        const float d1 = Segment(x, y, cx, top, cx - half, bottom),
                    d2 = Segment(x, y, cx - half, bottom, cx + half, bottom),
                    d3 = Segment(x, y, cx + half, bottom, cx, top);
        const float d = std::min({d1, d2, d3});
        // Inside: the point is above the base and between the two sides.
        const float t = (y - top) / (bottom - top);
        const bool inside = y <= bottom && y >= top && std::fabs(x - cx) <= half * t;
        return (inside ? -d : d) - 3.0f;
    };
    Fill(cell, tri, [&](float, float) { return kInk; });
    Fill(
        cell, [&](float x, float y) { return tri(x, y) + 3.5f; },
        [&](float, float y) {
            return Mix(row.colour ? row.colour : 0xFFFFE040u, 0xFFF29A1Au, (y - top) / (bottom - top));
        });
    TextStyle s;
    s.fill = kInk;
    const TextBox box{int(cx - 14), int(top + 14), int(cx + 14), int(bottom - 2)};
    DrawTextInBox(cell, TextFace::SansBold, (bottom - top) * 0.72f, box, "!", s);
}

void WindDial(SampleImage& cell, const HudCell& row)
{
    const float w = W(cell), h = H(cell), cx = w * 0.5f, cy = h * 0.5f, r = std::min(w, h) * 0.5f - 3.0f;
    const uint32_t rim = row.colour ? row.colour : kRim;
    Fill(
        cell, [&](float x, float y) { return Circle(x, y, cx, cy, r); }, [](float, float) { return 0x70102A30u; });
    Fill(
        cell, [&](float x, float y) { return std::fabs(Circle(x, y, cx, cy, r - 1.5f)) - 1.5f; },
        [&](float, float) { return rim; });
    for (int i = 0; i < 16; ++i) {
        const float a = float(i) * 0.39269908f, len = (i % 4 == 0) ? 9.0f : 4.0f;
        const float sx = cx + std::sin(a) * (r - 3), sy = cy - std::cos(a) * (r - 3);
        const float ex = cx + std::sin(a) * (r - 3 - len), ey = cy - std::cos(a) * (r - 3 - len);
        Fill(
            cell, [&](float x, float y) { return Segment(x, y, sx, sy, ex, ey) - (i % 4 == 0 ? 1.2f : 0.7f); },
            [&](float, float) { return rim; });
    }
    // North below the wind label's tab, which covers the dial's top rows.
    TextStyle s = LabelStyle(0xFFFFE080u);
    const TextBox box{int(cx - 9), int(cy - r + 17), int(cx + 9), int(cy - r + 31)};
    DrawTextInBox(cell, TextFace::SansBold, 15.0f, box, "N", s);
}

void Arrow(SampleImage& cell, const HudCell& row)
{
    (void)row;
    const float w = W(cell), h = H(cell);
    auto head = [&](float x, float y) {
        // A rounded triangle pointing right.
        const float ax = 8, ay = 4, bx = 8, by = h - 4, tx = w - 6, ty = h * 0.5f;
        const float d =
            std::min({Segment(x, y, ax, ay, tx, ty), Segment(x, y, tx, ty, bx, by), Segment(x, y, bx, by, ax, ay)});
        const float t = (x - ax) / (tx - ax);
        const bool inside = x >= ax && x <= tx && std::fabs(y - ty) <= (h * 0.5f - 4) * (1.0f - t);
        return (inside ? -d : d) - 2.0f;
    };
    Fill(
        cell, [&](float x, float y) { return head(x - 2, y - 2); }, [](float, float) { return 0x60000000u; });
    Fill(cell, head, [&](float, float y) { return Mix(0xFFFFFFFFu, 0xFFB8C4E8u, y / h); });
}

void OkMark(SampleImage& cell, const HudCell& row)
{
    (void)row;
    const float w = W(cell), h = H(cell);
    auto tick = [&](float x, float y) {
        return std::min(Segment(x, y, w * 0.24f, h * 0.52f, w * 0.43f, h * 0.72f),
                        Segment(x, y, w * 0.43f, h * 0.72f, w * 0.78f, h * 0.3f)) -
               4.0f;
    };
    Fill(
        cell, [&](float x, float y) { return tick(x, y) - 1.5f; }, [](float, float) { return 0xFF606060u; });
    Fill(cell, tick, [](float, float) { return 0xFFFFFFFFu; });
}

void CancelMark(SampleImage& cell, const HudCell& row)
{
    (void)row;
    const float w = W(cell), h = H(cell);
    auto cross = [&](float x, float y) {
        return std::min(Segment(x, y, w * 0.3f, h * 0.3f, w * 0.7f, h * 0.7f),
                        Segment(x, y, w * 0.7f, h * 0.3f, w * 0.3f, h * 0.7f)) -
               4.0f;
    };
    Fill(
        cell, [&](float x, float y) { return cross(x, y) - 1.5f; }, [](float, float) { return 0xFF606060u; });
    Fill(cell, cross, [](float, float) { return 0xFFFFFFFFu; });
}

void Logo(SampleImage& cell, const HudCell& row)
{
    const float w = W(cell), h = H(cell);
    Fill(
        cell, [&](float x, float y) { return RoundRect(x, y, 1, 1, w - 1, h - 1, 12); },
        [&](float, float y) { return Mix(0xB0183A44u, 0xB0081A20u, y / h); });
    // A leaping bass: a curved body of two arcs and a forked tail.
    const float fx = 34, fy = 34;
    Fill(
        cell,
        [&](float x, float y) {
            const float dx = (x - fx) / 22.0f, dy = (y - fy + 0.25f * (x - fx) * (x - fx) / 22.0f) / 8.0f;
            return (std::sqrt(dx * dx + dy * dy) - 1.0f) * 8.0f;
        },
        [&](float, float y) { return Mix(0xFF8CC84Au, 0xFFE8E8C0u, (y - 26) / 16.0f); });
    Fill(
        cell,
        [&](float x, float y) {
            return std::min(Segment(x, y, fx - 20, fy + 3, fx - 30, fy - 6),
                            Segment(x, y, fx - 20, fy + 3, fx - 29, fy + 10)) -
                   2.5f;
        },
        [](float, float) { return 0xFF8CC84Au; });
    TextStyle s;
    s.fill = 0xFFFFF27Au;
    s.fillBottom = 0xFFFF9A2Au;
    s.outline = 0xFF2A1200u;
    s.outlineWidth = 2.0f;
    s.slant = 0.15f;
    DrawTextInBox(cell, TextFace::SansBold, 34.0f, TextBox{62, 4, int(w) - 6, 44}, row.text ? row.text : "", s);
    TextStyle small = LabelStyle(0xFFBFE6E2u);
    DrawTextInBox(cell, TextFace::SansCondensedBold, 14.0f, TextBox{62, 42, int(w) - 6, int(h) - 3}, "DEMO PLAY",
                  small);
}

} // namespace interfaceart
