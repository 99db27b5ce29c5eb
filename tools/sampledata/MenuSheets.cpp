// The front end's pictures: the interface sheets of "data\shuhen\pbm.tpk"
// ("pb00.dds" to "pb06.dds") and "pbs.tpk" ("pb07.dds"), the menu
// backgrounds "bg00.tpk" to "bg03.tpk", the lake maps of "lake.tpk", and
// the turning emblem of "rot.mpk" / "rot.tpk". Every label, picture and
// piece of chrome lies at its cell of the table below, which the tests read
// too; a later row wins where two cells overlap.
#include "MenuSheets.h"

#include <cmath>
#include <map>
#include <string>

#include "MenuArt.h"
#include "ModelWrite.h"
#include "PackWrite.h"
#include "SampleData.h"

using namespace menuart;

namespace {

// Interface colours.
constexpr uint32_t kPanelTop = 0xD0143E4Au;
constexpr uint32_t kPanelBottom = 0xD00A2430u;
constexpr uint32_t kRim = 0xFFB8E4DAu;
constexpr uint32_t kGold = 0xFFFFE08Au;
constexpr uint32_t kGoldDeep = 0xFFE89A2Cu;

TextBox BoxOf(const MenuCell& c) { return {c.x, c.y, c.x + c.w, c.y + c.h}; }

// Rows and labels: the screens draw a row not chosen at a third of its
// strength in half grey, which adds little to what lies behind it; the
// letters' dark outline is what sets them off then, so it is wide enough to
// be all that lies next to them.
constexpr float kLabelOutline = 3.0f;

void PaintLabel(SampleImage& img, const MenuCell& c)
{
    Letters(img, BoxOf(c), c.text, 17.0f, TextFace::SansBold, 0xFFFFFFFFu, TextAlign::Left, 0, kLabelOutline);
}

// A lure's label in the lure change: its name, and under it in smaller
// letters of another colour where the lure runs and in what weather it
// draws fish, the two split at '|'.
void PaintLureLabel(SampleImage& img, const MenuCell& c)
{
    const std::string text = c.text;
    const size_t bar = text.find('|');
    const std::string name = text.substr(0, bar);
    const std::string use = bar == std::string::npos ? "" : text.substr(bar + 1);
    Letters(img, {c.x, c.y, c.x + c.w, c.y + 14}, name.c_str(), 13.0f, TextFace::SansBold, 0xFFFFFFFFu, TextAlign::Left,
            0, 2.0f);
    Letters(img, {c.x, c.y + 13, c.x + c.w, c.y + c.h}, use.c_str(), 11.0f, TextFace::SansCondensedBold, 0xFFFFE08Au,
            TextAlign::Left, 0, 1.5f);
}

// A label that stands before its value (a save slot's NAME, POINTS and
// TIME): set against the cell's right edge, next to the value.
void PaintLabelRight(SampleImage& img, const MenuCell& c)
{
    Letters(img, BoxOf(c), c.text, 17.0f, TextFace::SansBold, 0xFFFFFFFFu, TextAlign::Right, 0, kLabelOutline);
}

// The unit after the rank select's points, which the screen draws in black
// on the pale plate of its background, right after the last digit: dark
// letters with a light edge, set a gap in from the digits' side.
void PaintUnit(SampleImage& img, const MenuCell& c)
{
    TextStyle style;
    style.fill = 0xFF0A1A20u;
    style.outline = 0xFFF2F6F0u;
    style.outlineWidth = 1.0f;
    DrawTextInBox(img, TextFace::SansBold, 15.0f, {c.x + 10, c.y, c.x + c.w - 1, c.y + c.h}, c.text, style,
                  TextAlign::Left);
}

// Values stand side by side in one column (the display settings' sizes and
// modes, the conditions' values): all the values of a sheet are set in one
// face at one size, the largest at which each fits its cell, so that
// "WINDOW" in its 72 texels stands as tall as "FULL" and "640 x 480".
constexpr float kValueSize = 17.0f, kValueOutline = kLabelOutline;
constexpr TextFace kValueFace = TextFace::SansCondensedBold;

float ValueSize(const char* sheet)
{
    float size = kValueSize;
    for (const MenuCell& c : kMenuCells) {
        if (c.art != MenuCellArt::Value || std::string(c.sheet) != sheet) continue;
        const float room = static_cast<float>(c.w) - 2.0f * kValueOutline - 1.0f;
        const float width = TextWidth(kValueFace, kValueSize, c.text);
        if (width > room) size = std::min(size, kValueSize * room / width);
    }
    return size;
}

void PaintValue(SampleImage& img, const MenuCell& c)
{
    // The whole cell is the value's: Letters keeps two texels in from the box.
    Letters(img, {c.x - 2, c.y, c.x + c.w + 2, c.y + c.h}, c.text, ValueSize(c.sheet), kValueFace, 0xFFFFF4C8u,
            TextAlign::Centre, 0, kValueOutline);
}

// A notice stands where the values do, in their face, as large as it fits.
void PaintNotice(SampleImage& img, const MenuCell& c)
{
    const float room = static_cast<float>(c.w) - 2.0f * kValueOutline - 1.0f;
    const float width = TextWidth(kValueFace, kValueSize, c.text);
    const float size = width > room ? kValueSize * room / width : kValueSize;
    Letters(img, {c.x - 2, c.y, c.x + c.w + 2, c.y + c.h}, c.text, size, kValueFace, 0xFFFFF4C8u, TextAlign::Centre, 0,
            kValueOutline);
}

// The screens put a caption at (213, 29) and run their title strip through
// y 54 to 78 under it: the lettering keeps to the cell's top 25 rows, and
// starts inside the caption frame, whose rim the emblem panel draws at x 209.
constexpr int kCaptionInset = 12;

void PaintCaption(SampleImage& img, const MenuCell& c)
{
    Letters(img, {c.x + kCaptionInset, c.y, c.x + c.w, c.y + 25}, c.text, 23.0f, TextFace::SansBold, 0xFFFFFFFFu,
            TextAlign::Left, 0xFFBFE6F0u);
}

void PaintTitle(SampleImage& img, const MenuCell& c)
{
    Letters(img, BoxOf(c), c.text, 19.0f, TextFace::SansBoldOblique, kGold, TextAlign::Centre, kGoldDeep, 2.0f);
}

void PaintTextPanel(SampleImage& img, const MenuCell& c)
{
    TextBox b = BoxOf(c);
    Panel(img, b, 6, kPanelTop, kPanelBottom, kRim, 2);
    // Up to three lines split at '|'.
    std::string text = c.text;
    std::vector<std::string> lines;
    size_t at = 0;
    while (true) {
        size_t bar = text.find('|', at);
        lines.push_back(text.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos) {
            break;
        }
        at = bar + 1;
    }
    const int n = static_cast<int>(lines.size());
    const int lineH = std::min(24, (c.h - 8) / std::max(1, n));
    int top = c.y + (c.h - lineH * n) / 2;
    for (int i = 0; i < n; ++i) {
        bool head = i == 0 && n > 1;
        Letters(img, {c.x + 10, top, c.x + c.w - 10, top + lineH}, lines[i].c_str(),
                static_cast<float>(lineH) * (head ? 0.8f : 0.68f), head ? TextFace::SansBold : TextFace::Sans,
                head ? kGold : 0xFFFFFFFFu, head ? TextAlign::Left : TextAlign::Left);
        top += lineH;
    }
}

// A question over its YES and NO answers: the answers lie under the
// marker's two places, 8 and 140 texels from the panel's left.
void PaintQuestion(SampleImage& img, const MenuCell& c)
{
    TextBox b = BoxOf(c);
    Panel(img, b, 6, kPanelTop, kPanelBottom, kRim, 2);
    Letters(img, {c.x + 6, c.y + 2, c.x + c.w - 6, c.y + 28}, c.text, 17.0f, TextFace::SansBold, 0xFFFFFFFFu);
    // The answer strip's top: the quit dialogs draw the strip under a question head of its own.
    for (int x = c.x + 2; x < c.x + c.w - 2; ++x)
        Put(img, x, c.y + 24, kRim), Put(img, x, c.y + 25, kRim);
    Letters(img, {c.x + 8, c.y + 28, c.x + 96, c.y + c.h}, "YES", 18.0f, TextFace::SansBold, kGold);
    Letters(img, {c.x + 140, c.y + 28, std::min(c.x + 228, c.x + c.w), c.y + c.h}, "NO", 18.0f, TextFace::SansBold,
            kGold);
}

// The quit dialogs draw a question at (208, 208) over their answer strip at
// (208, 230), the lower rows of a question panel: the question sits on the
// head of the same panel, rounded on top and closed below by the strip's
// rim, its fill the panel's upper rows, so that question and answers read as
// one dialog. The head keeps to the strip's 216 texels.
void PaintQuestionHead(SampleImage& img, const MenuCell& c)
{
    constexpr int kStripWidth = 216, kPanelHeight = 56;
    const int w = std::min(c.w, kStripWidth);
    SampleImage head(static_cast<uint32_t>(w), kPanelHeight);
    Panel(head, {0, 0, w, kPanelHeight}, 6, kPanelTop, kPanelBottom, kRim, 2);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < w; ++x)
            img.At(static_cast<uint32_t>(c.x + x), static_cast<uint32_t>(c.y + y)) =
                head.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    Letters(img, {c.x + 4, c.y + 1, c.x + w - 4, c.y + c.h - 1}, c.text, 17.0f, TextFace::SansBold, 0xFFFFF4C8u);
}

void PaintButton(SampleImage& img, const MenuCell& c)
{
    Letters(img, BoxOf(c), c.text, 21.0f, TextFace::SansBold, 0xFFFFFFFFu, TextAlign::Centre, 0, 3.0f);
}

void PaintButtonBase(SampleImage& img, const MenuCell& c, bool pressed)
{
    TextBox b = BoxOf(c);
    // Dark, so that a face drawn at half strength over it (a button not
    // chosen) still reads; the rim and a lighter top keep it a button.
    Panel(img, {b.left + 2, b.top + 2, b.right - 2, b.bottom - 2}, 9, pressed ? 0xFF0A2E28u : 0xFF0E2C28u,
          pressed ? 0xFF061A18u : 0xFF030A0Au, pressed ? 0xFF8CC8BAu : 0xFFD8F4EAu, 2);
}

void PaintBase(SampleImage& img, const MenuCell& c) { PaintButtonBase(img, c, false); }
void PaintPressed(SampleImage& img, const MenuCell& c) { PaintButtonBase(img, c, true); }

void PaintGlow(SampleImage& img, const MenuCell& c)
{
    const float cx = static_cast<float>(c.x) + c.w / 2.0f, cy = static_cast<float>(c.y) + c.h / 2.0f;
    for (int y = c.y; y < c.y + c.h; ++y)
        for (int x = c.x; x < c.x + c.w; ++x) {
            float u = (static_cast<float>(x) + 0.5f - cx) / (c.w / 2.0f);
            float v = (static_cast<float>(y) + 0.5f - cy) / (c.h / 2.0f);
            float d = std::max(std::abs(u) * 0.9f, std::abs(v));
            float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            Put(img, x, y, (static_cast<uint32_t>(255.0f * std::min(1.0f, 2.5f * a)) << 24) | 0xFFFFFFu);
        }
}

void PaintPanel(SampleImage& img, const MenuCell& c) { Panel(img, BoxOf(c), 8, kPanelTop, kPanelBottom, kRim, 2); }

// The caption frame: the screens draw it at (230, 21), 368 by 80, and their
// caption and title strip from x 213: its left end is the emblem panel's
// (below), so this cell is open on the left, its fill running to the edge.
constexpr int kCaptionFrameX = 230, kCaptionFrameY = 21, kCaptionFrameH = 80;
constexpr int kCaptionFrameLeft = 209; // where the frame's left rim stands on screen

void PaintCaptionFrame(SampleImage& img, const MenuCell& c)
{
    SampleImage frame(static_cast<uint32_t>(c.w + 16), static_cast<uint32_t>(c.h));
    Panel(frame, {0, 0, c.w + 16, c.h}, 8, kPanelTop, kPanelBottom, kRim, 2);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            img.At(static_cast<uint32_t>(c.x + x), static_cast<uint32_t>(c.y + y)) =
                frame.At(static_cast<uint32_t>(x + 16), static_cast<uint32_t>(y));
}

// The panel in the top left corner (the menus draw it at y 8, the name
// entry and the save slots at y 9, both at x 0): the emblem's box, and the
// left end of the caption frame beside it, so that the frame holds the
// caption and the title strip where they begin. The box ends above the
// menus' lists, which start at y 114.
void PaintEmblemPanel(SampleImage& img, const MenuCell& c)
{
    const int spriteY = c.text[0] == '9' ? 9 : 8;
    Panel(img, {c.x, c.y, c.x + kCaptionFrameLeft - 5, c.y + std::min(c.h, 104)}, 8, kPanelTop, kPanelBottom, kRim, 2);
    const int top = kCaptionFrameY - spriteY;
    const int w = kCaptionFrameX - kCaptionFrameLeft;
    SampleImage end(static_cast<uint32_t>(w + 16), static_cast<uint32_t>(kCaptionFrameH));
    Panel(end, {0, 0, w + 16, kCaptionFrameH}, 8, kPanelTop, kPanelBottom, kRim, 2);
    for (int y = 0; y < kCaptionFrameH && top + y < c.h; ++y)
        for (int x = 0; x < w; ++x)
            img.At(static_cast<uint32_t>(c.x + kCaptionFrameLeft + x), static_cast<uint32_t>(c.y + top + y)) =
                end.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
}

void PaintSolidPanel(SampleImage& img, const MenuCell& c)
{
    Panel(img, BoxOf(c), 0, 0xE0163C48u, 0xE00C2832u, 0xFF9ED2C8u, 2);
}

// The name entry's row bands, under the grid's black lettering, and the
// catch records' stripes: light cards shading down, each next one starting
// light again. They lie 30 apart and the lettering over them 32, so no
// band has a hard foot: a line there would cross the letters of one row
// or another.
void PaintStripe(SampleImage& img, const MenuCell& c)
{
    VerticalGradient(img, {c.x, c.y, c.x + c.w, c.y + c.h}, 0x9CDCEAE6u, 0x88B0C6C2u);
}

// Placed 4 rows below a list row's foot and 6 above the next row's head:
// the line lies at the cell's top, in the gap between the rows.
void PaintSeparator(SampleImage& img, const MenuCell& c)
{
    const int y = c.y + 2;
    for (int x = c.x; x < c.x + c.w; ++x) {
        float t = static_cast<float>(x - c.x) / static_cast<float>(c.w);
        float a = std::sin(t * 3.14159f);
        Put(img, x, y, (static_cast<uint32_t>(200 * a) << 24) | 0xB8E4DAu);
        Put(img, x, y + 1, (static_cast<uint32_t>(90 * a) << 24) | 0x000000u);
    }
}

void PaintHeader(SampleImage& img, const MenuCell& c)
{
    // One bar in three pieces; each piece is painted as its own part of it.
    // A thin ledge that the rows slide out from under.
    TextBox b = BoxOf(c);
    VerticalGradient(img, {b.left, b.top + 4, b.right, b.top + 12}, 0xF0B8E4DAu, 0xC02A8C78u);
    VerticalGradient(img, {b.left, b.top + 12, b.right, b.top + 30}, 0x900F4E44u, 0x000F4E44u);
}

// The record frame and the conditions' option box are built of these
// pieces, which overlap where they are drawn: a record panel's top at
// b + 112 (32 rows), its middle at b + 139 (23), its bottom at x 55 and
// b + 162 (32) beside the right piece at (342, b + 112), 80 rows; the option
// box's top at 108, its middles 23 apart from 135, and the top mirrored at
// 383 as its bottom. So the fill is one flat colour, the top holds it in its
// first 27 rows only (the next piece begins there), and the bottom closes
// with its rim on rows 28 and 29, in line with the right piece's, its left
// rim a column in, over the top's and the middle's.
constexpr uint32_t kFrameFill = 0xF01E4450u;
constexpr int kFrameTopRows = 27;

void PaintFrame(SampleImage& img, const MenuCell& c)
{
    TextBox b = BoxOf(c);
    const char piece = c.text[0];
    const int rows = piece == 'T' ? kFrameTopRows : piece == 'B' ? 30 : c.h;
    const int left = piece == 'B' ? b.left + 1 : b.left;
    const int right = b.right;
    Clear(img, {left, b.top, right, b.top + rows}, kFrameFill);
    if (piece == 'M') {
        // The middle is stretched from 18 rows to 23: the two rows either
        // side of it (free in the sheet) carry its fill too, so that the
        // filtered edges show no seam between the stacked middles.
        Clear(img, {left, b.top - 2, right, b.top}, kFrameFill);
        Clear(img, {left, b.bottom, right, b.bottom + 2}, kFrameFill);
        for (int y : {b.top - 2, b.top - 1, b.bottom, b.bottom + 1})
            img.At(static_cast<uint32_t>(left), static_cast<uint32_t>(y)) = kRim,
                                                img.At(static_cast<uint32_t>(left + 1), static_cast<uint32_t>(y)) =
                                                    kRim;
    }
    for (int x = left; x < right; ++x) {
        if (piece == 'T')
            img.At(static_cast<uint32_t>(x), static_cast<uint32_t>(b.top)) = kRim,
                                             img.At(static_cast<uint32_t>(x), static_cast<uint32_t>(b.top + 1)) = kRim;
        if (piece == 'B')
            img.At(static_cast<uint32_t>(x),
                   static_cast<uint32_t>(b.top + rows - 1)) = kRim,
                                                        img.At(static_cast<uint32_t>(x),
                                                               static_cast<uint32_t>(b.top + rows - 2)) = kRim;
    }
    for (int y = b.top; y < b.top + rows; ++y)
        img.At(static_cast<uint32_t>(left), static_cast<uint32_t>(y)) = kRim,
                                            img.At(static_cast<uint32_t>(left + 1), static_cast<uint32_t>(y)) = kRim;
    // The record panels lay the right piece over this one's last columns
    // (two of the top's and the middle's, one of the bottom's, drawn a
    // texel to the left): they stay clear, so that the two fills, faded on
    // a dim slot, do not darken a seam where they overlap.
    const int overlap = piece == 'B' ? 1 : 2;
    Clear(img, {right - overlap, piece == 'M' ? b.top - 2 : b.top, right, piece == 'M' ? b.bottom + 2 : b.top + rows});
}

// The record frame's right piece: the panels stretch this cell 298 wide, to
// the screen's edge, so it carries no upright rim of its own (stretched, it
// would be a bright bar); it goes on with the fill beside the frame, and
// with the frame's top and bottom rims, which stay lines however wide.
void PaintFrameRight(SampleImage& img, const MenuCell& c)
{
    // Stretched, its first column is filtered with the two before it (free
    // in the sheet): they carry the piece too, so that its left edge shows
    // no light seam where it meets the frame.
    Clear(img, {c.x - 2, c.y, c.x + c.w, c.y + c.h}, kFrameFill);
    for (int x = c.x - 2; x < c.x + c.w; ++x)
        for (int y : {c.y, c.y + 1, c.y + c.h - 2, c.y + c.h - 1})
            img.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) = kRim;
}

// Name entry's cursor, on the grid and on the name's next slot, where it
// holds the letter under the grid's cursor before it is entered: a bold
// gold box, so that the letter it holds reads as the one being chosen, not
// as one of the name's. The letters over it are black.
void PaintHighlight(SampleImage& img, const MenuCell& c)
{
    Panel(img, BoxOf(c), 8, 0xF0FFE27Au, 0xE0FFC440u, 0xFFB86A10u, 3);
}

// The YES / NO marker: the dialogs place its cell on an answer's left edge
// and 4 below the answers' top, and the answer strips end 75 texels past
// NO's and 32 below the marker's top (the quit dialogs' strip at 208 to 424
// and 230 to 262 with NO's marker at 349, 234; the confirm panel at 384 to
// 600 and down to 408 with it at 524, 380). The frame keeps to the cell's
// columns 4 to 72 and rows 1 to 27, inside the strip's rim.
void PaintAnswerHighlight(SampleImage& img, const MenuCell& c)
{
    Panel(img, {c.x + 4, c.y + 1, c.x + 72, c.y + c.h - 5}, 8, 0x50FFF0A0u, 0x30FFD060u, 0xFFFFE08Au, 2);
}

// A save slot's record panel draws its frame from x 56, its tab at
// (0, b + 117) over it, its slot label at (16, b + 120) and its name label
// at (184, b + 120). The tab is the plate behind the slot's number that
// pulses under the cursor: it lies inside the frame, clear of the frame's
// left rim and of the name label, and the number is centred on it.
constexpr int kSlotTabLeft = 62, kSlotTabRight = 166;

void PaintTab(SampleImage& img, const MenuCell& c)
{
    Panel(img, {c.x + kSlotTabLeft, c.y + 2, c.x + kSlotTabRight, c.y + 30}, 10, 0xF02A8C78u, 0xF00F4E44u, kRim, 2);
}

// The slot labels are drawn 16 to the right of the tab's left edge.
void PaintSlotLabel(SampleImage& img, const MenuCell& c)
{
    Letters(img, {c.x + kSlotTabLeft - 16, c.y, c.x + kSlotTabRight - 16, c.y + c.h}, c.text, 17.0f, TextFace::SansBold,
            0xFFFFFFFFu, TextAlign::Centre, 0, kLabelOutline);
}

void PaintBar(SampleImage& img, const MenuCell& c)
{
    TextBox b = BoxOf(c);
    Panel(img, {b.left, b.top + 4, b.right, b.bottom}, 12, 0xB0081C24u, 0xB0040E12u, 0x80B8E4DAu, 1);
}

void PaintArrow(SampleImage& img, const MenuCell& c)
{
    // Points right; the screen mirrors it for the left arrow. White, so the
    // sprite colour gives the green.
    const float x0 = static_cast<float>(c.x), y0 = static_cast<float>(c.y);
    Triangle(img, x0 + 8, y0 + 3, x0 + 36, y0 + 16, x0 + 8, y0 + 29, 0xFF202020u);
    Triangle(img, x0 + 10, y0 + 6, x0 + 33, y0 + 16, x0 + 10, y0 + 26, 0xFFFFFFFFu);
}

void PaintFishIcon(SampleImage& img, const MenuCell& c)
{
    Fish(img, static_cast<float>(c.x) + c.w / 2.0f - 1, static_cast<float>(c.y) + c.h / 2.0f,
         static_cast<float>(c.w) * 0.8f, 0xFF3E6A2Cu, 0xFFE8E0B0u, 0);
}

void PaintNameField(SampleImage& img, const MenuCell& c)
{
    VerticalGradient(img, BoxOf(c), 0xE0F2F6F0u, 0xE0C8D4D0u);
    for (int x = c.x; x < c.x + c.w; ++x)
        Put(img, x, c.y, kRim), Put(img, x, c.y + c.h - 1, 0xFF2A5A52u);
}

void PaintSlot(SampleImage& img, const MenuCell& c)
{
    Panel(img, {c.x + 2, c.y + 2, c.x + c.w - 2, c.y + c.h - 2}, 4, 0x80143E4Au, 0x800A2430u, 0xFF6FA89Cu, 1);
}

void PaintCostBar(SampleImage& img, const MenuCell& c) { VerticalGradient(img, BoxOf(c), 0xFFFFD866u, 0xFFE2701Eu); }

// A spot's marker: its number on a gold disc, on the lake maps where the
// spot lies and in the corner of the spot's picture, so that the picture
// shown names its place on the map.
void SpotMarker(SampleImage& img, float x, float y, const char* number)
{
    Ellipse(img, x, y, 13, 13, 0xFF101010u);
    Ellipse(img, x, y, 11, 11, kGoldDeep);
    Letters(img,
            {static_cast<int>(x) - 11, static_cast<int>(y) - 11, static_cast<int>(x) + 11, static_cast<int>(y) + 11},
            number, 16.0f, TextFace::SansBold);
}

// The lake spots' pictures, one scene each, as seen from the boat by day
// (an outing may be at any time of day): each shows the landmark its lake
// is known by.
void PaintSpot(SampleImage& img, const MenuCell& c)
{
    const int p = c.text[0] - '0';
    static const Scene kScenes[5] = {
        {0xFF3E78B8u, 0xFFD0E4F0u, 0xFF24502Au, 0xFF5A7A70u, 0xFF2E6A7Cu, 0xFF0E2E3Au, 1.4f},
        {0xFF4A86C8u, 0xFFE6F0E0u, 0xFF3A6A2Eu, 0xFF7A9A86u, 0xFF467E84u, 0xFF143C40u, 2.3f},
        {0xFF6E9CC8u, 0xFFF0E6D0u, 0xFF4E5E3Au, 0xFF8A9490u, 0xFF4C7A8Cu, 0xFF163446u, 4.1f},
        {0xFF5A92CCu, 0xFFEAF0E4u, 0xFF46603Au, 0xFF82968Cu, 0xFF4A7C80u, 0xFF173A40u, 5.7f},
        {0xFF5C9AD8u, 0xFFD8ECF4u, 0xFF2F5A2Au, 0xFF6E8E8Au, 0xFF3E7890u, 0xFF123848u, 0.7f},
    };
    TextBox b = BoxOf(c);
    LakeScene(img, b, kScenes[p % 5], 0.5f);
    const float x = static_cast<float>(c.x), y = static_cast<float>(c.y);
    const float hy = y + c.h * 0.5f;
    switch (p) {
    case 0: // the river's falls into the lake, ahead and to the right, between rock cliffs
        VerticalGradient(img, {c.x + 176, c.y + 58, c.x + 310, static_cast<int>(hy)}, 0xFF6A6458u, 0xFF4A463Eu);
        Triangle(img, x + 150, hy, x + 176, y + 58, x + 176, hy, 0xFF5A5A4Au);
        Triangle(img, x + 176, y + 58, x + 310, y + 50, x + 310, y + 58, 0xFF3E5A2Eu);
        VerticalGradient(img, {c.x + 214, c.y + 62, c.x + 270, static_cast<int>(hy)}, 0xFFF4FAFFu, 0xFFB8D8E8u);
        Ellipse(img, x + 242, hy + 5, 40, 7, 0xC0FFFFFFu);
        break;
    case 1: // a willow on the point
        Line(img, x + 250, hy, x + 246, hy - 60, 6.0f, 0xFF4A3420u);
        Ellipse(img, x + 246, hy - 70, 48, 36, 0xFF4E7A2Eu);
        for (int i = 0; i < 14; ++i)
            Line(img, x + 206 + i * 6, hy - 70, x + 204 + i * 6, hy - 10, 1.5f, 0xFF5E8A36u);
        break;
    case 2: // the dam wall across the far end, its spillways running
        VerticalGradient(img, {c.x + 60, static_cast<int>(hy) - 34, c.x + 280, static_cast<int>(hy)}, 0xFFB8B0A0u,
                         0xFF8A8274u);
        for (int i = 0; i < 8; ++i)
            VerticalGradient(img,
                             {c.x + 80 + i * 26, static_cast<int>(hy) - 20, c.x + 88 + i * 26, static_cast<int>(hy)},
                             0xFFE8F0F4u, 0xFF9AB4C0u);
        break;
    case 3: // the old bridge over the creek, reeds along the shore
        for (int i = 0; i < 4; ++i)
            Line(img, x + 40 + i * 80, hy - 28, x + 40 + i * 80, hy + 2, 6.0f, 0xFF3A2A20u);
        Line(img, x, hy - 30, x + c.w, hy - 30, 7.0f, 0xFF4A3626u);
        for (int i = 0; i < 30; ++i) {
            float rx = x + 6 + static_cast<float>((i * 53) % 324);
            Line(img, rx, hy + 4, rx + 2, hy - 10 - static_cast<float>((i * 7) % 12), 2.0f, 0xFF5A5A26u);
        }
        break;
    default: // dark pines on the steep shore under the high ridges
        for (int i = 0; i < 16; ++i) {
            float px = x + 10 + static_cast<float>(i * 21 + (i * 7) % 9);
            float top = hy - 30 - static_cast<float>((i * 17) % 22);
            Triangle(img, px - 9, hy, px, top, px + 9, hy, 0xFF1C3A22u);
        }
        break;
    }
    const char number[2] = {static_cast<char>('1' + p % 5), 0};
    SpotMarker(img, x + 22, y + 22, number);
    // A frame so the picture reads as one.
    for (int i = 0; i < 3; ++i) {
        for (int xx = c.x; xx < c.x + c.w; ++xx)
            Put(img, xx, c.y + i, kRim), Put(img, xx, c.y + c.h - 1 - i, kRim);
        for (int yy = c.y; yy < c.y + c.h; ++yy)
            Put(img, c.x + i, yy, kRim), Put(img, c.x + c.w - 1 - i, yy, kRim);
    }
}

// The event pictures: what each goal asks for, with a line of lettering.
void PaintEvent(SampleImage& img, const MenuCell& c)
{
    const int e = c.text[0] - '0';
    TextBox b = BoxOf(c);
    LakeScene(img, b, {0xFF4C88C8u, 0xFFDCEAF2u, 0xFF2E5A2Cu, 0xFF6E8E8Au, 0xFF3E7890u, 0xFF0E3040u, 1.0f + e}, 0.35f);
    const float x = static_cast<float>(c.x), y = static_cast<float>(c.y);
    switch (e) {
    case 0:
        Fish(img, x + 128, y + 120, 170, 0xFF3E6A2Cu, 0xFFE8E0B0u, 0xFF243E1Au);
        Letters(img, {c.x, c.y + 160, c.x + c.w, c.y + 196}, "LARGEMOUTH ONLY", 22.0f, TextFace::SansBold, kGold);
        break;
    case 1: // an anchored boat
        Triangle(img, x + 60, y + 100, x + 196, y + 100, x + 176, y + 124, 0xFFE8E4D8u);
        Triangle(img, x + 60, y + 100, x + 176, y + 124, x + 80, y + 124, 0xFFC8C0B0u);
        Line(img, x + 150, y + 124, x + 150, y + 150, 2.0f, 0xFF202020u);
        Line(img, x + 138, y + 150, x + 162, y + 150, 3.0f, 0xFF303030u);
        Letters(img, {c.x, c.y + 160, c.x + c.w, c.y + 196}, "ANCHORED AT RANDOM", 22.0f, TextFace::SansBold, kGold);
        break;
    case 2: { // the one lure, the spinnerbait, in the colours the game gives it
        const uint32_t wire = 0xFFD0D4DAu, red = 0xFFD04040u, white = 0xFFF4F4F4u;
        // The bent wire from the line tie: the arm up to the blade, the
        // lower wire down to the head.
        Line(img, x + 58, y + 104, x + 150, y + 50, 2.5f, wire);
        Line(img, x + 58, y + 104, x + 108, y + 118, 2.5f, wire);
        // The willow blade behind the arm's end.
        Ellipse(img, x + 174, y + 54, 28, 11, 0xFFA8802Au);
        Ellipse(img, x + 172, y + 52, 23, 7, 0xFFF2CC5Au);
        // The skirt streaming back from the head, the hook up through it.
        for (int i = 0; i < 15; ++i)
            Line(img, x + 122, y + 118, x + 200, y + 98 + 3.0f * float(i), 3.5f, i % 4 == 1 ? red : white);
        Line(img, x + 122, y + 121, x + 190, y + 121, 2.5f, wire);
        Line(img, x + 190, y + 121, x + 185, y + 106, 2.5f, wire);
        Ellipse(img, x + 114, y + 118, 13, 11, white);
        Ellipse(img, x + 109, y + 115, 4, 4, red);
        Letters(img, {c.x, c.y + 160, c.x + c.w, c.y + 196}, "SPINNERBAIT ONLY", 22.0f, TextFace::SansBold, kGold);
        break;
    }
    case 3: // the tension gauge switched off
        Ellipse(img, x + 128, y + 104, 44, 44, 0xFF283840u);
        Ellipse(img, x + 128, y + 104, 38, 38, 0xFFE8ECE8u);
        Line(img, x + 128, y + 104, x + 150, y + 80, 3.0f, 0xFFC02020u);
        Line(img, x + 88, y + 64, x + 168, y + 144, 6.0f, 0xFFD02A2Au);
        Letters(img, {c.x, c.y + 160, c.x + c.w, c.y + 196}, "NO TENSION GAUGE", 20.0f, TextFace::SansBold, kGold);
        break;
    default: // a heavy bag on the scale
        Ellipse(img, x + 128, y + 112, 40, 30, 0xFF6A5030u);
        Fish(img, x + 128, y + 76, 90, 0xFF3E6A2Cu, 0xFFE8E0B0u, 0);
        Letters(img, {c.x, c.y + 160, c.x + c.w, c.y + 196}, "FISHING AT NIGHT", 22.0f, TextFace::SansBold, kGold);
        break;
    }
}

using Painter = void (*)(SampleImage&, const MenuCell&);

const std::map<MenuCellArt, Painter>& Painters()
{
    static const std::map<MenuCellArt, Painter> painters = {
        {MenuCellArt::Label, PaintLabel},
        {MenuCellArt::LureLabel, PaintLureLabel},
        {MenuCellArt::Value, PaintValue},
        {MenuCellArt::Notice, PaintNotice},
        {MenuCellArt::LabelRight, PaintLabelRight},
        {MenuCellArt::Unit, PaintUnit},
        {MenuCellArt::Caption, PaintCaption},
        {MenuCellArt::Title, PaintTitle},
        {MenuCellArt::TextPanel, PaintTextPanel},
        {MenuCellArt::Question, PaintQuestion},
        {MenuCellArt::QuestionHead, PaintQuestionHead},
        {MenuCellArt::Button, PaintButton},
        {MenuCellArt::ButtonBase, PaintBase},
        {MenuCellArt::ButtonPressed, PaintPressed},
        {MenuCellArt::Glow, PaintGlow},
        {MenuCellArt::Panel, PaintPanel},
        {MenuCellArt::SolidPanel, PaintSolidPanel},
        {MenuCellArt::EmblemPanel, PaintEmblemPanel},
        {MenuCellArt::AnswerHighlight, PaintAnswerHighlight},
        {MenuCellArt::CaptionFrame, PaintCaptionFrame},
        {MenuCellArt::Stripe, PaintStripe},
        {MenuCellArt::Separator, PaintSeparator},
        {MenuCellArt::Header, PaintHeader},
        {MenuCellArt::Frame, PaintFrame},
        {MenuCellArt::FrameRight, PaintFrameRight},
        {MenuCellArt::Highlight, PaintHighlight},
        {MenuCellArt::Tab, PaintTab},
        {MenuCellArt::SlotLabel, PaintSlotLabel},
        {MenuCellArt::Bar, PaintBar},
        {MenuCellArt::Arrow, PaintArrow},
        {MenuCellArt::FishIcon, PaintFishIcon},
        {MenuCellArt::NameField, PaintNameField},
        {MenuCellArt::Slot, PaintSlot},
        {MenuCellArt::SpotPicture, PaintSpot},
        {MenuCellArt::EventPicture, PaintEvent},
        {MenuCellArt::CostBar, PaintCostBar},
    };
    return painters;
}

} // namespace

SampleImage BuildMenuSheet(const char* sheet, uint32_t width, uint32_t height)
{
    SampleImage img(width, height, 0);
    for (const MenuCell& c : kMenuCells) {
        if (std::string(c.sheet) != sheet) {
            continue;
        }
        Clear(img, BoxOf(c));
        Painters().at(c.art)(img, c);
    }
    return img;
}

namespace {

// A background: 512 by 512 texels whose top 480 rows hold the 640 by 480
// picture (0.8 texels a unit across). Behind the menus' list column (x 17
// to 233, from the list's top at y 114 down past its longest list) the lake
// gives way to a calm mist of one mid tone, soft at its edges (the save
// slots' frames lie over it too): the rows not chosen are drawn
// at a third of their strength in half grey, and such a row reads best on
// a plain backing of about this lightness (a darker or lighter one, or the
// lake's hills and glints, take from what little it adds). A screen with
// dimmed values beside its rows (the conditions) has the plate run under
// them too, and the save slots' picture (the main menu's too, which covers
// it with its own panel) has it run under the slots' words to the edge.
constexpr int kPlateRight[4] = {236, 660, 236, 340};
// The catch records lay their translucent stripes over x 240 to 592, y 104
// to 404 of their picture, which the list's plate above reaches into: the
// same mist runs under the whole of the stripes, so that they read as one
// panel with no edge down it, and the list's plate ends level with it (on
// the conditions, which share the picture, the option box covers the most
// of it).
constexpr TextBox kStripesPlate = {240 * 4 / 5, 104, 592 * 4 / 5, 404};
constexpr uint32_t kListPlate = 0xFF3C5C62u;

// Lays a colour over a box, full within it and fading out over `soft`
// texels outside it.
void CalmPlate(SampleImage& img, const TextBox& b, uint32_t colour, int soft)
{
    for (int y = b.top - soft; y < b.bottom + soft; ++y)
        for (int x = b.left - soft; x < b.right + soft; ++x) {
            const int dx = std::max({b.left - x, x - (b.right - 1), 0});
            const int dy = std::max({b.top - y, y - (b.bottom - 1), 0});
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy)) / static_cast<float>(soft);
            if (d < 1.0f) Put(img, x, y, (colour & 0xFFFFFFu) | (static_cast<uint32_t>(255.0f * (1.0f - d * d)) << 24));
        }
}

SampleImage Background(const Scene& scene, bool pointsPlate, int plateRight, bool stripesPlate)
{
    SampleImage img(512, 512, 0xFF000000u);
    LakeScene(img, {0, 0, 512, 480}, scene, 0.42f);
    Dim(img, {0, 0, 512, 480}, 0.72f);
    CalmPlate(img, {12, 110, plateRight * 4 / 5, stripesPlate ? kStripesPlate.bottom : 362}, kListPlate, 8);
    if (stripesPlate) CalmPlate(img, kStripesPlate, kListPlate, 3);
    if (pointsPlate) {
        // A pale plate under the rank select's points, which it draws in black
        // (the layout's x 96 to 224 is 0.8 texels a unit here).
        Panel(img, {76, 390, 180, 424}, 6, 0xFFE8F0E8u, 0xFFC0D0C8u, 0xFF6FA89Cu, 2);
    }
    return img;
}

// A lake map from above: land, the lake's outline and a marker with the
// number of each of its spots.
SampleImage LakeMap(int lake)
{
    SampleImage img(512, 512, 0xFF000000u);
    VerticalGradient(img, {0, 0, 512, 480}, 0xFF4A6A34u, 0xFF2E4A24u);
    uint32_t r = 77u + static_cast<uint32_t>(lake);
    for (int i = 0; i < 4000; ++i) {
        r = r * 1103515245u + 12345u;
        int x = static_cast<int>((r >> 8) % 512u);
        r = r * 1103515245u + 12345u;
        int y = static_cast<int>((r >> 8) % 480u);
        Put(img, x, y, 0x30102008u);
    }
    struct Blob {
        float x, y, rx, ry;
    };
    // The spots lie where the menu leaves the map in view: left of the
    // spot's picture and below it, the shores no higher than y 202, below
    // the separator under the lakes' rows.
    const Blob lake1[] = {{120, 310, 100, 80}, {200, 385, 90, 50}, {80, 250, 50, 40}};
    const Blob lake2[] = {{110, 280, 90, 70}, {190, 370, 110, 50}, {300, 410, 90, 32}, {58, 238, 40, 28}};
    auto blobs = [&](const Blob* b, int n, float grow, uint32_t colour) {
        for (int i = 0; i < n; ++i)
            Ellipse(img, b[i].x, b[i].y, b[i].rx + grow, b[i].ry + grow, colour);
    };
    if (lake == 0) {
        blobs(lake1, 3, 8, 0xFFC8B88Au);
        blobs(lake1, 3, 0, 0xFF2E6E96u);
        blobs(lake1, 3, -30, 0xFF245A80u);
    } else {
        blobs(lake2, 4, 8, 0xFFC8B88Au);
        blobs(lake2, 4, 0, 0xFF2E6E96u);
        blobs(lake2, 4, -30, 0xFF245A80u);
    }
    struct Marker {
        float x, y;
        const char* number;
    };
    const Marker m1[] = {{96, 300, "1"}, {176, 390, "2"}};
    const Marker m2[] = {{80, 260, "3"}, {160, 362, "4"}, {300, 412, "5"}};
    const Marker* m = lake == 0 ? m1 : m2;
    for (int i = 0; i < (lake == 0 ? 2 : 3); ++i)
        SpotMarker(img, m[i].x, m[i].y, m[i].number);
    Letters(img, {20, 440, 300, 474}, lake == 0 ? "NORTH LAKE" : "SOUTH LAKE", 26.0f, TextFace::SansBold, kGold,
            TextAlign::Left);
    Dim(img, {0, 0, 512, 480}, 0.8f);
    return img;
}

// The emblem: a gold medal, the lake's mark on both faces and a broad rim,
// about four units across its radius. It turns about its upright axis, so
// its faces swell towards the middle: seen edge on it is still a lens
// half as thick as it is tall, never a line.
SampleMesh Emblem()
{
    SampleMesh m;
    const int n = 24, rings = 4;
    const float radius = 26.0f, rimHalf = 6.0f, middleHalf = 12.0f;
    // The face's height over the middle plane at a share t of the radius.
    auto height = [&](float t) { return rimHalf + (middleHalf - rimHalf) * (1 - t * t); };
    auto face = [&](float side) {
        const uint16_t centre = static_cast<uint16_t>(m.vertexCount);
        m.AddVertex(0, 0, side * middleHalf, 0, 0, side, 0.5f, 0.5f);
        for (int k = 1; k <= rings; ++k) {
            const float t = static_cast<float>(k) / rings, slope = 2 * (middleHalf - rimHalf) * t / radius;
            const float len = std::sqrt(1 + slope * slope);
            for (int i = 0; i <= n; ++i) {
                float a = 2 * 3.14159265f * static_cast<float>(i) / n, c = std::cos(a), sn = std::sin(a);
                m.AddVertex(radius * t * c, radius * t * sn, side * height(t), slope * c / len, slope * sn / len,
                            side / len, 0.5f + 0.5f * t * c, 0.5f - 0.5f * t * sn);
            }
        }
        // Both windings, so the medal shows whichever way the camera culls.
        for (int i = 0; i < n; ++i) {
            uint16_t a = static_cast<uint16_t>(centre + 1 + i), b = static_cast<uint16_t>(a + 1);
            m.indices.insert(m.indices.end(), {centre, a, b, centre, b, a});
            m.attributes.insert(m.attributes.end(), {0, 0});
        }
        for (int k = 1; k < rings; ++k)
            for (int i = 0; i < n; ++i) {
                uint16_t a = static_cast<uint16_t>(centre + 1 + (k - 1) * (n + 1) + i),
                         b = static_cast<uint16_t>(a + 1);
                uint16_t c2 = static_cast<uint16_t>(a + n + 1), d = static_cast<uint16_t>(c2 + 1);
                m.indices.insert(m.indices.end(), {a, c2, b, b, c2, d, a, b, c2, b, d, c2});
                m.attributes.insert(m.attributes.end(), {0, 0, 0, 0});
            }
    };
    face(-1);
    face(1);
    uint16_t base = static_cast<uint16_t>(m.vertexCount);
    for (int i = 0; i <= n; ++i) {
        float a = 2 * 3.14159265f * static_cast<float>(i) / n, c = std::cos(a), s = std::sin(a);
        // The rim takes the gold of the mark's outer ring (the menus draw the
        // emblem unlit, so only its texture gives it colour).
        const float u = 0.5f + 0.78f * 0.5f * c, v = 0.5f - 0.78f * 0.5f * s;
        m.AddVertex(radius * c, radius * s, -rimHalf, c, s, 0, u, v);
        m.AddVertex(radius * c, radius * s, rimHalf, c, s, 0, u, v);
    }
    for (int i = 0; i < n; ++i) {
        uint16_t a = static_cast<uint16_t>(base + 2 * i), b = static_cast<uint16_t>(a + 1),
                 c2 = static_cast<uint16_t>(a + 2), d = static_cast<uint16_t>(a + 3);
        m.indices.insert(m.indices.end(), {a, b, c2, c2, b, d, a, c2, b, c2, d, b});
        for (int k = 0; k < 4; ++k)
            m.attributes.push_back(1);
    }
    SampleMaterial gold;
    gold.diffuse[0] = 1.0f, gold.diffuse[1] = 0.86f, gold.diffuse[2] = 0.5f;
    gold.ambient[0] = 0.6f, gold.ambient[1] = 0.5f, gold.ambient[2] = 0.3f;
    gold.specular[0] = gold.specular[1] = gold.specular[2] = 0.9f;
    gold.power = 20;
    gold.texture = "kaiten.dds";
    SampleMaterial rim = gold;
    m.materials = {gold, rim};
    return m;
}

SampleImage EmblemTexture()
{
    SampleImage img(128, 128, 0xFFFFFFFFu);
    for (uint32_t y = 0; y < 128; ++y)
        for (uint32_t x = 0; x < 128; ++x) {
            float u = (static_cast<float>(x) - 64) / 64, v = (static_cast<float>(y) - 64) / 64;
            float d = std::sqrt(u * u + v * v);
            img.At(x, y) = Mix(0xFFFFE9A0u, 0xFFC88A2Au, d);
            if (d > 0.86f && d < 0.94f) img.At(x, y) = 0xFF7A4A10u;
        }
    Fish(img, 62, 64, 92, 0xFF5A3A10u, 0xFF8A5A18u, 0);
    return img;
}

bool WriteMenuSheets(DataFolder& folder)
{
    static const char* const kPbm[] = {"pb00.dds", "pb01.dds", "pb02.dds", "pb03.dds",
                                       "pb04.dds", "pb05.dds", "pb06.dds"};
    for (const char* name : kPbm) {
        AddToPack("data/shuhen/pbm.tpk", name, EncodeDds(BuildMenuSheet(name), D3DFMT_A8R8G8B8));
    }
    AddToPack("data/shuhen/pbs.tpk", "pb07.dds", EncodeDds(BuildMenuSheet("pb07.dds"), D3DFMT_A8R8G8B8));

    const Scene kBackgrounds[4] = {
        {0xFF2A2A5Au, 0xFFE89A5Au, 0xFF1E3020u, 0xFF5A4A4Au, 0xFF7A5A50u, 0xFF101828u, 3.3f}, // tournament dusk
        {0xFF3A7AC0u, 0xFFDCEAF0u, 0xFF26502Au, 0xFF6E8E8Au, 0xFF3E7890u, 0xFF0E2E3Eu, 0.9f}, // morning
        {0xFF4A90D8u, 0xFFF0F4E8u, 0xFF2E5E2Au, 0xFF7E9E8Au, 0xFF4A8AA0u, 0xFF123A4Au, 2.2f}, // midday
        {0xFF202048u, 0xFF8A5A8Au, 0xFF141E1Cu, 0xFF3A3450u, 0xFF3A3A5Au, 0xFF0A1020u, 4.6f}, // evening
    };
    for (int i = 0; i < 4; ++i) {
        std::string name = "bg0" + std::to_string(i);
        std::vector<PackMember> members(1);
        members[0].name = name + ".dds";
        members[0].bytes = EncodeDds(Background(kBackgrounds[i], i == 0, kPlateRight[i], i == 3), D3DFMT_X8R8G8B8);
        Bytes pack;
        if (!BuildPackFile(members, pack) || !folder.Write("data/shuhen/" + name + ".tpk", pack)) {
            return false;
        }
    }
    std::vector<PackMember> maps(2);
    maps[0].name = "lake1.dds";
    maps[0].bytes = EncodeDds(LakeMap(0), D3DFMT_X8R8G8B8);
    maps[1].name = "lake2.dds";
    maps[1].bytes = EncodeDds(LakeMap(1), D3DFMT_X8R8G8B8);
    Bytes lakes;
    if (!BuildPackFile(maps, lakes) || !folder.Write("data/shuhen/lake.tpk", lakes)) {
        return false;
    }
    std::vector<PackMember> model(1), texture(1);
    model[0].name = "kaiten.xop";
    model[0].bytes = EncodeXop(Emblem(), 4);
    texture[0].name = "kaiten.dds";
    texture[0].bytes = EncodeDds(EmblemTexture(), D3DFMT_A8R8G8B8);
    Bytes rotModels, rotTextures;
    return BuildPackFile(model, rotModels) && BuildPackFile(texture, rotTextures) &&
           folder.Write("data/shuhen/rot.mpk", rotModels) && folder.Write("data/shuhen/rot.tpk", rotTextures);
}

} // namespace

SAMPLEDATA_WRITER(menu_sheets, 60, WriteMenuSheets);
