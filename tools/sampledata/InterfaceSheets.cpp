// The outing's interface sheets: every cell the HUD, the outing's panels and
// the catch records read from "pt00.dds" to "pt02.dds" ("data\shuhen\pt.tpk",
// also written loose beside it for the readers that take them without the
// pack), and the demo logo. The menu sheets of "data\shuhen\pbm.tpk", which
// the pause confirm dialog and the lure overlay read too, are the menus'
// table (MenuSheets.h).
//
// One table lists every cell: its sheet, its rectangle in texels and what is
// painted there. A cell that two readers share is one row whose art fits
// both. To add a cell, add a row; to add a sheet, add it to kSheets.
#include <cstdio>
#include <string>
#include <vector>

#include "InterfaceArt.h"
#include "PackWrite.h"
#include "SampleData.h"
#include "TextRaster.h"

namespace {

using namespace interfaceart;

struct InterfaceSheet {
    const char* name; // without ".dds"
    uint32_t width, height;
    const char* folder; // where it is written loose, or nullptr
    const char* pack;   // the pack that holds it, or nullptr
};

constexpr InterfaceSheet kSheets[] = {
    {"pt00", 512, 512, "data/shuhen/", "data/shuhen/pt.tpk"},
    {"pt01", 512, 512, "data/shuhen/", "data/shuhen/pt.tpk"},
    {"pt02", 512, 512, "data/shuhen/", "data/shuhen/pt.tpk"},
    {"logo_s", 256, 64, "data/Cmn/", nullptr},
};

constexpr uint32_t kGold = 0xFFFFD75Au, kSilver = 0xFFE4ECF4u, kBronze = 0xFFFFBC7Cu;
constexpr uint32_t kCoolText = 0xFFD8ECFFu;
constexpr uint32_t kRowBar = 0xF6245058u;
constexpr uint32_t kBassPlaque = 0xFF3E7A36u, kPanfishPlaque = 0xFF35607Eu;

// The sheets' cells, in painting order (a later row paints over an earlier one).
const InterfaceCell kCells[] = {
    // pt00: banners, messages and the catch panel.
    {"pt00", 0, 0, 296, 48, WarmBanner, "STRIKE!", 0},
    {"pt00", 0, 48, 296, 96, CoolBanner, "GOT AWAY", 0},
    {"pt00", 0, 192, 296, 240, WarmBanner, "START", 0},
    // The board's top-ten message and the event's success message; the
    // wipe bar samples its left half.
    {"pt00", 0, 240, 296, 288, Message, "CONGRATULATIONS!", 0},
    {"pt00", 0, 288, 296, 336, Message, "OUT OF THE TOP TEN", kCoolText},
    {"pt00", 0, 444, 332, 492, Message, "GOAL NOT REACHED", kCoolText},
    {"pt00", 0, 336, 440, 387, HudGlyphs, "0123456789", 0}, // the countdown's digits, 44 by 51
    // The catch panel's captions stand on whatever the camera shows behind
    // the angler, a pale sky as often as not: each on a plate of its own.
    {"pt00", 0, 388, 100, 416, HudLabel, "WEIGHT", 0},
    {"pt00", 0, 416, 100, 444, HudLabel, "LENGTH", 0},
    // Kind banners 0, 1 and 2 (kind 3 shares the third); the flash samples them too.
    {"pt00", 296, 0, 480, 48, WarmBanner, "NICE CATCH!", 0},
    {"pt00", 296, 48, 480, 96, WarmBanner, "BIG BASS!", 0},
    {"pt00", 296, 96, 480, 144, WarmBanner, "MONSTER!", 0xFFFF4A2Au},
    // The read-outs' glyphs: digits 20 by 24, point and separator, unit labels.
    {"pt00", 296, 144, 496, 168, HudGlyphs, "0123456789", 0},
    // The point and the thousands' separator, in the left 12 of their 20:
    // the separator is a thin gap ("0 236", "5 200"), not a comma that reads
    // as a decimal mark before the points' leading zero.
    {"pt00", 296, 168, 336, 192, HudNarrowGlyphs, ". ", 0},
    {"pt00", 336, 168, 412, 196, HudLabel, "POINTS", 0},
    {"pt00", 412, 168, 476, 196, HudLabel, "LINE", 0},
    {"pt00", 296, 196, 336, 224, HudLabel, "kg", 0},    // L40
    {"pt00", 336, 196, 380, 224, HudUnitLabel, "m", 0}, // L44
    {"pt00", 456, 196, 488, 224, HudLabel,
     "\xB0"
     "C",
     0},
    {"pt00", 296, 224, 364, 252, HudLabel, "BEST", 0},
    {"pt00", 364, 224, 424, 252, HudLabel, "GOAL", 0},
    {"pt00", 424, 224, 508, 252, HudLabel, "WATER", 0},
    // L52, plated like kg and m: the prize's unit also stands over the results board's rows.
    {"pt00", 332, 436, 384, 464, HudLabel, "pts", 0},
    // Catch grades 0 and 1 (the bass) on plaques; the plaque is six letter
    // sprites: its left end, four stretched middles and its right end.
    {"pt00", 296, 252, 508, 284, Label, "LARGEMOUTH BASS", 0},
    {"pt00", 296, 284, 508, 316, Label, "SMALLMOUTH BASS", 0},
    {"pt00", 156, 388, 174, 436, PlaqueMiddle, nullptr, kBassPlaque}, // the gaps, so no piece samples a clear edge
    {"pt00", 190, 388, 212, 436, PlaqueMiddle, nullptr, kBassPlaque},
    {"pt00", 288, 388, 306, 436, PlaqueMiddle, nullptr, kPanfishPlaque},
    {"pt00", 322, 388, 344, 436, PlaqueMiddle, nullptr, kPanfishPlaque},
    {"pt00", 120, 388, 158, 436, PlaqueEnd, nullptr, kBassPlaque},
    {"pt00", 172, 388, 192, 436, PlaqueMiddle, nullptr, kBassPlaque},
    {"pt00", 210, 388, 248, 436, PlaqueEnd, "R", kBassPlaque},
    {"pt00", 252, 388, 290, 436, PlaqueEnd, nullptr, kPanfishPlaque},
    {"pt00", 304, 388, 324, 436, PlaqueMiddle, nullptr, kPanfishPlaque},
    {"pt00", 342, 388, 380, 436, PlaqueEnd, "R", kPanfishPlaque},
    {"pt00", 384, 388, 459, 415, WindTab, "WIND", 0},
    {"pt00", 384, 416, 467, 499, WindDial, nullptr, 0},

    // pt01: the pause menu, the HUD's buttons, the lure overlay's furniture,
    // the results' title and rank banners.
    {"pt01", 0, 0, 200, 248, PausePanel, nullptr, 0},
    {"pt01", 201, 0, 369, 32, Cursor, nullptr, 0},
    {"pt01", 201, 32, 345, 56, MenuItem, "CHANGE LURE", 0},
    {"pt01", 201, 56, 345, 80, MenuItem, "CATCH RECORDS", 0},
    {"pt01", 201, 80, 345, 104, MenuItem, "CHANGE SPOT", 0},
    {"pt01", 201, 104, 345, 128, MenuItem, "DISPLAY", 0},
    {"pt01", 201, 128, 345, 152, MenuItem, "QUIT FISHING", 0},
    {"pt01", 370, 0, 490, 120, RoundButton, "MENU", 0},
    {"pt01", 370, 120, 490, 240, RoundButton, "RESUME", 0xFFB8702Au},
    {"pt01", 200, 176, 248, 224, SquareButton, nullptr, 0},
    {"pt01", 248, 176, 296, 224, SquareButton, "pressed", 0},
    {"pt01", 296, 176, 344, 224, OkMark, nullptr, 0},
    {"pt01", 272, 224, 320, 272, CancelMark, nullptr, 0},
    {"pt01", 0, 256, 272, 296, TitleText, "SELECT A LURE", 0},
    // The results' title and the lure overlay's two bands (one mirrored):
    // a band that reads the same from either side.
    {"pt01", 0, 296, 504, 352, Ribbon, nullptr, 0},
    // The rank banners of the results board, which the notices also show
    // by lake spot.
    {"pt01", 0, 352, 256, 392, Label, "RANK 1 TOURNAMENT", kGold},
    {"pt01", 0, 392, 256, 432, Label, "RANK 2 TOURNAMENT", kGold},
    {"pt01", 0, 432, 256, 472, Label, "RANK 3 TOURNAMENT", kGold},
    {"pt01", 0, 472, 256, 512, Label, "RANK 4 TOURNAMENT", kGold},
    {"pt01", 256, 352, 512, 392, Label, "RANK 5 TOURNAMENT", kGold},
    {"pt01", 256, 392, 468, 424, Label, "BLUEGILL", 0}, // catch grades 2 and 3
    {"pt01", 256, 424, 468, 456, Label, "TROUT", 0},
    {"pt01", 256, 456, 488, 504, CoolBanner, "TIME UP", 0},

    // pt02: the results, the notice window, the alert and the tension gauge.
    // The board's sub-messages and prize label stand over its rows: each on
    // a dark plate of its own.
    {"pt02", 0, 0, 216, 48, WarmBanner, "RESULTS", 0},
    {"pt02", 312, 0, 376, 32, Label, "1ST", kGold},
    {"pt02", 376, 0, 440, 32, Label, "2ND", kSilver},
    {"pt02", 440, 0, 504, 32, Label, "3RD", kBronze},
    {"pt02", 216, 32, 280, 64, Label, "4TH", 0},
    {"pt02", 280, 32, 344, 64, Label, "5TH", 0},
    {"pt02", 344, 32, 408, 64, Label, "6TH", 0},
    {"pt02", 408, 32, 472, 64, Label, "7TH", 0},
    {"pt02", 216, 64, 280, 96, Label, "8TH", 0},
    {"pt02", 280, 64, 344, 96, Label, "9TH", 0},
    {"pt02", 344, 64, 408, 96, Label, "10TH", 0},
    {"pt02", 0, 48, 216, 112, PlateLabel, "BETTER LUCK\nNEXT TIME", kCoolText},
    {"pt02", 0, 112, 168, 144, PlateLabel, "IN THE TOP TEN", 0},
    {"pt02", 0, 144, 168, 176, PlateLabel, "CHAMPION!", kGold},
    // The rows' bars all but hide the lake, the angler and the cast dial
    // behind them; the player's highlight, drawn under them and tinted when
    // drawn, reaches past them to the cells' edges, a glow round the row.
    {"pt02", 168, 120, 368, 160, Bar, nullptr, kRowBar},
    {"pt02", 400, 120, 432, 160, Bar, "flat", kRowBar},
    {"pt02", 168, 160, 368, 200, RowGlow, nullptr, 0},
    {"pt02", 400, 160, 432, 200, RowGlow, "flat", 0},
    {"pt02", 0, 200, 376, 416, Panel, nullptr, 0},
    {"pt02", 376, 200, 488, 280, Glow, nullptr, 0},
    {"pt02", 376, 280, 488, 360, AlertSign, nullptr, 0},
    {"pt02", 0, 416, 296, 464, GaugeFrame, "LINE TENSION", 0},
    {"pt02", 0, 464, 296, 512, GaugeFill, nullptr, 0},
    // The event's prize label sits in the gauge fill's upper half, which
    // the gauge frame covers.
    {"pt02", 0, 464, 160, 488, Label, "PRIZE", kGold},
    // The event's heading lies under the result panel's half-black veil.
    {"pt02", 296, 416, 464, 456, ShadedBanner, "EVENT", 0},
    {"pt02", 296, 456, 456, 480, PlateLabel, "PRIZE", kGold},

    // The demo logo, shown whole at 255 by 63.
    {"logo_s", 0, 0, 256, 64, Logo, "TARNWICK", 0},
};

// Paints a cell by itself and lays it over the sheet, so that no cell's art
// reaches past its rectangle.
void PaintCell(SampleImage& sheet, const InterfaceCell& row)
{
    if (row.right <= row.left || row.bottom <= row.top || row.right > int(sheet.width) ||
        row.bottom > int(sheet.height))
        return;
    SampleImage cell(uint32_t(row.right - row.left), uint32_t(row.bottom - row.top), 0u);
    row.paint(cell, row);
    for (uint32_t y = 0; y < cell.height; ++y)
        for (uint32_t x = 0; x < cell.width; ++x) {
            const uint32_t c = cell.At(x, y);
            if (c >> 24)
                BlendTexel(sheet.At(uint32_t(row.left) + x, uint32_t(row.top) + y), c | 0xFF000000u,
                           float(c >> 24) / 255.0f);
        }
}

bool WriteInterfaceSheets(DataFolder& folder)
{
    for (const InterfaceSheet& s : kSheets) {
        SampleImage sheet(s.width, s.height, 0u);
        for (const InterfaceCell& row : kCells)
            if (std::string(row.sheet) == s.name) PaintCell(sheet, row);
        const Bytes dds = EncodeDds(sheet, D3DFMT_A8R8G8B8);
        const std::string file = std::string(s.name) + ".dds";
        if (s.pack) AddToPack(s.pack, file, dds);
        if (s.folder && !folder.Write(std::string(s.folder) + file, dds)) return false;
    }
    return true;
}

} // namespace

SAMPLEDATA_WRITER(interface_sheets, 30, WriteInterfaceSheets);
