// The cells of the outing's interface sheets ("pt00.dds" to "pt02.dds", 512 by
// 512 texels, and the demo logo "logo_s.dds", 256 by 64) that the HUD, the
// outing's panels, the results and the digit read-outs draw from: which
// sheet, where, and what is painted there. They take their texture
// rectangles from this table and the sample-data generator paints the sheets
// from it, so a cell is painted where it is drawn. Where two cells overlap,
// the later row is painted last.
#pragma once

#include <cstdint>

// What the generator paints in a cell.
enum class HudCellArt {
    WarmBanner,      // bold, slanted, gold to orange
    ShadedBanner,    // the same in light gold on a near-black band
    CoolBanner,      // bold, slanted, ice to blue
    Message,         // bold words on a soft dark band
    Label,           // condensed capitals, outlined
    MenuItem,        // a pause menu item: white, a wide dark outline
    HudLabel,        // a label on a dark plate of its own
    HudUnitLabel,    // the same, its plate 4 short of the cell's right end
    PlateLabel,      // the same on a plate that hides what lies behind
    HudGlyphs,       // glyphs on a plate that joins from cell to cell
    HudNarrowGlyphs, // the same, set in the left 12 of each 20
    WindTab,         // the wind label as a tab on the dial's rim
    TitleText,       // a heading on a panel of its own
    Panel,           // translucent blue-green, light rim
    PausePanel,      // the same, notched round the RESUME button
    RoundButton,     // a round face with a word
    SquareButton,    // a small bevelled face (text "pressed": its pressed tint)
    Cursor,          // a bright highlight frame
    Bar,             // a rounded bar in the colour (text "flat": no ends)
    RowGlow,         // a bar grown to its cell's edges (text "flat": no ends)
    Ribbon,          // a decorative band, the same read from either side
    PlaqueEnd,       // the left end of a plaque (text "R": the right end)
    PlaqueMiddle,    // a plaque's middle
    GaugeFrame,      // the tension gauge's frame and caption
    GaugeFill,       // green to red, left to right
    Glow,            // a soft radial glow
    AlertSign,       // a warning triangle with "!"
    WindDial,        // a compass ring
    OkMark,          // a tick
    CancelMark,      // a cross
    Logo,            // the game's name as a wordmark with a leaping fish
};

enum HudCellId : int32_t {
    // pt00
    HUD_CELL_STRIKE,
    HUD_CELL_GOT_AWAY,
    HUD_CELL_START,
    HUD_CELL_CONGRATULATIONS,
    HUD_CELL_OUT_OF_THE_TOP_TEN,
    HUD_CELL_GOAL_NOT_REACHED,
    HUD_CELL_COUNTDOWN_DIGITS,
    HUD_CELL_WEIGHT,
    HUD_CELL_LENGTH,
    HUD_CELL_NICE_CATCH,
    HUD_CELL_BIG_BASS,
    HUD_CELL_MONSTER,
    HUD_CELL_DIGITS,
    HUD_CELL_POINT_AND_SEPARATOR,
    HUD_CELL_POINTS,
    HUD_CELL_LINE,
    HUD_CELL_KG,
    HUD_CELL_M,
    HUD_CELL_CELSIUS,
    HUD_CELL_BEST,
    HUD_CELL_GOAL,
    HUD_CELL_WATER,
    HUD_CELL_PTS,
    HUD_CELL_LARGEMOUTH_BASS,
    HUD_CELL_SMALLMOUTH_BASS,
    HUD_CELL_BASS_PLAQUE_GAP_LEFT,
    HUD_CELL_BASS_PLAQUE_GAP_RIGHT,
    HUD_CELL_PANFISH_PLAQUE_GAP_LEFT,
    HUD_CELL_PANFISH_PLAQUE_GAP_RIGHT,
    HUD_CELL_BASS_PLAQUE_LEFT,
    HUD_CELL_BASS_PLAQUE_MIDDLE,
    HUD_CELL_BASS_PLAQUE_RIGHT,
    HUD_CELL_PANFISH_PLAQUE_LEFT,
    HUD_CELL_PANFISH_PLAQUE_MIDDLE,
    HUD_CELL_PANFISH_PLAQUE_RIGHT,
    HUD_CELL_WIND_TAB,
    HUD_CELL_WIND_DIAL,
    // pt01
    HUD_CELL_PAUSE_PANEL,
    HUD_CELL_PAUSE_CURSOR,
    HUD_CELL_CHANGE_LURE,
    HUD_CELL_CATCH_RECORDS,
    HUD_CELL_CHANGE_SPOT,
    HUD_CELL_DISPLAY,
    HUD_CELL_QUIT_FISHING,
    HUD_CELL_MENU_BUTTON,
    HUD_CELL_RESUME_BUTTON,
    HUD_CELL_SQUARE_BUTTON,
    HUD_CELL_SQUARE_BUTTON_PRESSED,
    HUD_CELL_OK_MARK,
    HUD_CELL_CANCEL_MARK,
    HUD_CELL_SELECT_A_LURE,
    HUD_CELL_RIBBON,
    HUD_CELL_RANK_1,
    HUD_CELL_RANK_2,
    HUD_CELL_RANK_3,
    HUD_CELL_RANK_4,
    HUD_CELL_RANK_5,
    HUD_CELL_BLUEGILL,
    HUD_CELL_TROUT,
    HUD_CELL_TIME_UP,
    // pt02
    HUD_CELL_RESULTS,
    HUD_CELL_PLACE_1ST,
    HUD_CELL_PLACE_2ND,
    HUD_CELL_PLACE_3RD,
    HUD_CELL_PLACE_4TH,
    HUD_CELL_PLACE_5TH,
    HUD_CELL_PLACE_6TH,
    HUD_CELL_PLACE_7TH,
    HUD_CELL_PLACE_8TH,
    HUD_CELL_PLACE_9TH,
    HUD_CELL_PLACE_10TH,
    HUD_CELL_BETTER_LUCK,
    HUD_CELL_IN_THE_TOP_TEN,
    HUD_CELL_CHAMPION,
    HUD_CELL_ROW_BAR,
    HUD_CELL_ROW_BAR_FLAT,
    HUD_CELL_ROW_GLOW,
    HUD_CELL_ROW_GLOW_FLAT,
    HUD_CELL_NOTICE_PANEL,
    HUD_CELL_ALERT_GLOW,
    HUD_CELL_ALERT_SIGN,
    HUD_CELL_GAUGE_FRAME,
    HUD_CELL_GAUGE_FILL,
    HUD_CELL_PRIZE,
    HUD_CELL_EVENT,
    HUD_CELL_PRIZE_PLATE,
    // logo_s
    HUD_CELL_LOGO,
    HUD_CELL_COUNT
};

// The art's main colours; 0 in a row gives the art's own default.
constexpr uint32_t kHudGold = 0xFFFFD75Au, kHudSilver = 0xFFE4ECF4u, kHudBronze = 0xFFFFBC7Cu;
constexpr uint32_t kHudCoolText = 0xFFD8ECFFu;
constexpr uint32_t kHudRowBar = 0xF6245058u;
constexpr uint32_t kHudBassPlaque = 0xFF3E7A36u, kHudPanfishPlaque = 0xFF35607Eu;

struct HudCell {
    HudCellId id;
    const char* sheet;
    int32_t x, y, w, h; // texels
    HudCellArt art;
    const char* text; // the words or glyphs painted, where the art has any
    uint32_t colour;  // the art's main colour; 0 gives its own default
};

// Every cell, in the order of HudCellId, which is the order they are painted in.
inline constexpr HudCell kHudCells[HUD_CELL_COUNT] = {
    // pt00: banners, messages and the catch panel.
    {HUD_CELL_STRIKE, "pt00.dds", 0, 0, 296, 48, HudCellArt::WarmBanner, "STRIKE!", 0},
    {HUD_CELL_GOT_AWAY, "pt00.dds", 0, 48, 296, 48, HudCellArt::CoolBanner, "GOT AWAY", 0},
    {HUD_CELL_START, "pt00.dds", 0, 192, 296, 48, HudCellArt::WarmBanner, "START", 0},
    // The board's top-ten message and the event's success message; the
    // wipe bar samples its left half.
    {HUD_CELL_CONGRATULATIONS, "pt00.dds", 0, 240, 296, 48, HudCellArt::Message, "CONGRATULATIONS!", 0},
    {HUD_CELL_OUT_OF_THE_TOP_TEN, "pt00.dds", 0, 288, 296, 48, HudCellArt::Message, "OUT OF THE TOP TEN", kHudCoolText},
    {HUD_CELL_GOAL_NOT_REACHED, "pt00.dds", 0, 444, 332, 48, HudCellArt::Message, "GOAL NOT REACHED", kHudCoolText},
    {HUD_CELL_COUNTDOWN_DIGITS, "pt00.dds", 0, 336, 440, 51, HudCellArt::HudGlyphs, "0123456789",
     0}, // the countdown's digits, 44 by 51
    // The catch panel's captions stand on whatever the camera shows behind
    // the angler, a pale sky as often as not: each on a plate of its own.
    {HUD_CELL_WEIGHT, "pt00.dds", 0, 388, 100, 28, HudCellArt::HudLabel, "WEIGHT", 0},
    {HUD_CELL_LENGTH, "pt00.dds", 0, 416, 100, 28, HudCellArt::HudLabel, "LENGTH", 0},
    // Kind banners 0, 1 and 2 (kind 3 shares the third); the flash samples them too.
    {HUD_CELL_NICE_CATCH, "pt00.dds", 296, 0, 184, 48, HudCellArt::WarmBanner, "NICE CATCH!", 0},
    {HUD_CELL_BIG_BASS, "pt00.dds", 296, 48, 184, 48, HudCellArt::WarmBanner, "BIG BASS!", 0},
    {HUD_CELL_MONSTER, "pt00.dds", 296, 96, 184, 48, HudCellArt::WarmBanner, "MONSTER!", 0xFFFF4A2Au},
    // The read-outs' glyphs: digits 20 by 24, point and separator, unit labels.
    {HUD_CELL_DIGITS, "pt00.dds", 296, 144, 200, 24, HudCellArt::HudGlyphs, "0123456789", 0},
    // The point and the thousands' separator, in the left 12 of their 20:
    // the separator is a thin gap ("0 236", "5 200"), not a comma that reads
    // as a decimal mark before the points' leading zero.
    {HUD_CELL_POINT_AND_SEPARATOR, "pt00.dds", 296, 168, 40, 24, HudCellArt::HudNarrowGlyphs, ". ", 0},
    {HUD_CELL_POINTS, "pt00.dds", 336, 168, 76, 28, HudCellArt::HudLabel, "POINTS", 0},
    // LINE's plate ends four rows short of the rows its label samples: the
    // degree sign's quad samples from four rows above its own cell, and finds
    // nothing there.
    {HUD_CELL_LINE, "pt00.dds", 412, 168, 64, 24, HudCellArt::HudLabel, "LINE", 0},
    {HUD_CELL_KG, "pt00.dds", 296, 196, 40, 28, HudCellArt::HudLabel, "kg", 0},   // L40
    {HUD_CELL_M, "pt00.dds", 336, 196, 44, 28, HudCellArt::HudUnitLabel, "m", 0}, // L44
    // The degree sign's plate is as tall as the temperature's digits beside it
    // where its quad draws it (32 rows into 28 from four rows above the cell).
    {HUD_CELL_CELSIUS, "pt00.dds", 456, 196, 32, 22, HudCellArt::HudLabel,
     "\xB0"
     "C",
     0},
    {HUD_CELL_BEST, "pt00.dds", 296, 224, 68, 28, HudCellArt::HudLabel, "BEST", 0},
    {HUD_CELL_GOAL, "pt00.dds", 364, 224, 60, 28, HudCellArt::HudLabel, "GOAL", 0},
    {HUD_CELL_WATER, "pt00.dds", 424, 224, 84, 28, HudCellArt::HudLabel, "WATER", 0},
    // L52, plated like kg and m: the prize's unit also stands over the results board's rows.
    {HUD_CELL_PTS, "pt00.dds", 332, 436, 52, 28, HudCellArt::HudLabel, "pts", 0},
    // Catch grades 0 and 1 (the bass) on plaques; the plaque is six letter
    // sprites: its left end, four stretched middles and its right end.
    {HUD_CELL_LARGEMOUTH_BASS, "pt00.dds", 296, 252, 212, 32, HudCellArt::Label, "LARGEMOUTH BASS", 0},
    {HUD_CELL_SMALLMOUTH_BASS, "pt00.dds", 296, 284, 212, 32, HudCellArt::Label, "SMALLMOUTH BASS", 0},
    {HUD_CELL_BASS_PLAQUE_GAP_LEFT, "pt00.dds", 156, 388, 18, 48, HudCellArt::PlaqueMiddle, nullptr,
     kHudBassPlaque}, // the gaps, so no piece samples a clear edge
    {HUD_CELL_BASS_PLAQUE_GAP_RIGHT, "pt00.dds", 190, 388, 22, 48, HudCellArt::PlaqueMiddle, nullptr, kHudBassPlaque},
    {HUD_CELL_PANFISH_PLAQUE_GAP_LEFT, "pt00.dds", 288, 388, 18, 48, HudCellArt::PlaqueMiddle, nullptr,
     kHudPanfishPlaque},
    {HUD_CELL_PANFISH_PLAQUE_GAP_RIGHT, "pt00.dds", 322, 388, 22, 48, HudCellArt::PlaqueMiddle, nullptr,
     kHudPanfishPlaque},
    {HUD_CELL_BASS_PLAQUE_LEFT, "pt00.dds", 120, 388, 38, 48, HudCellArt::PlaqueEnd, nullptr, kHudBassPlaque},
    {HUD_CELL_BASS_PLAQUE_MIDDLE, "pt00.dds", 172, 388, 20, 48, HudCellArt::PlaqueMiddle, nullptr, kHudBassPlaque},
    {HUD_CELL_BASS_PLAQUE_RIGHT, "pt00.dds", 210, 388, 38, 48, HudCellArt::PlaqueEnd, "R", kHudBassPlaque},
    {HUD_CELL_PANFISH_PLAQUE_LEFT, "pt00.dds", 252, 388, 38, 48, HudCellArt::PlaqueEnd, nullptr, kHudPanfishPlaque},
    {HUD_CELL_PANFISH_PLAQUE_MIDDLE, "pt00.dds", 304, 388, 20, 48, HudCellArt::PlaqueMiddle, nullptr,
     kHudPanfishPlaque},
    {HUD_CELL_PANFISH_PLAQUE_RIGHT, "pt00.dds", 342, 388, 38, 48, HudCellArt::PlaqueEnd, "R", kHudPanfishPlaque},
    {HUD_CELL_WIND_TAB, "pt00.dds", 384, 388, 75, 27, HudCellArt::WindTab, "WIND", 0},
    {HUD_CELL_WIND_DIAL, "pt00.dds", 384, 416, 83, 83, HudCellArt::WindDial, nullptr, 0},

    // pt01: the pause menu, the HUD's buttons, the lure overlay's furniture,
    // the results' title and rank banners.
    {HUD_CELL_PAUSE_PANEL, "pt01.dds", 0, 0, 200, 248, HudCellArt::PausePanel, nullptr, 0},
    {HUD_CELL_PAUSE_CURSOR, "pt01.dds", 201, 0, 168, 32, HudCellArt::Cursor, nullptr, 0},
    {HUD_CELL_CHANGE_LURE, "pt01.dds", 201, 32, 144, 24, HudCellArt::MenuItem, "CHANGE LURE", 0},
    {HUD_CELL_CATCH_RECORDS, "pt01.dds", 201, 56, 144, 24, HudCellArt::MenuItem, "CATCH RECORDS", 0},
    {HUD_CELL_CHANGE_SPOT, "pt01.dds", 201, 80, 144, 24, HudCellArt::MenuItem, "CHANGE SPOT", 0},
    {HUD_CELL_DISPLAY, "pt01.dds", 201, 104, 144, 24, HudCellArt::MenuItem, "DISPLAY", 0},
    {HUD_CELL_QUIT_FISHING, "pt01.dds", 201, 128, 144, 24, HudCellArt::MenuItem, "QUIT FISHING", 0},
    {HUD_CELL_MENU_BUTTON, "pt01.dds", 370, 0, 120, 120, HudCellArt::RoundButton, "MENU", 0},
    {HUD_CELL_RESUME_BUTTON, "pt01.dds", 370, 120, 120, 120, HudCellArt::RoundButton, "RESUME", 0xFFB8702Au},
    {HUD_CELL_SQUARE_BUTTON, "pt01.dds", 200, 176, 48, 48, HudCellArt::SquareButton, nullptr, 0},
    {HUD_CELL_SQUARE_BUTTON_PRESSED, "pt01.dds", 248, 176, 48, 48, HudCellArt::SquareButton, "pressed", 0},
    {HUD_CELL_OK_MARK, "pt01.dds", 296, 176, 48, 48, HudCellArt::OkMark, nullptr, 0},
    {HUD_CELL_CANCEL_MARK, "pt01.dds", 272, 224, 48, 48, HudCellArt::CancelMark, nullptr, 0},
    {HUD_CELL_SELECT_A_LURE, "pt01.dds", 0, 256, 272, 40, HudCellArt::TitleText, "SELECT A LURE", 0},
    // The results' title and the lure overlay's two bands (one mirrored):
    // a band that reads the same from either side.
    {HUD_CELL_RIBBON, "pt01.dds", 0, 296, 504, 56, HudCellArt::Ribbon, nullptr, 0},
    // The rank banners of the results board, which the notices also show
    // by lake spot.
    {HUD_CELL_RANK_1, "pt01.dds", 0, 352, 256, 40, HudCellArt::Label, "RANK 1 TOURNAMENT", kHudGold},
    {HUD_CELL_RANK_2, "pt01.dds", 0, 392, 256, 40, HudCellArt::Label, "RANK 2 TOURNAMENT", kHudGold},
    {HUD_CELL_RANK_3, "pt01.dds", 0, 432, 256, 40, HudCellArt::Label, "RANK 3 TOURNAMENT", kHudGold},
    {HUD_CELL_RANK_4, "pt01.dds", 0, 472, 256, 40, HudCellArt::Label, "RANK 4 TOURNAMENT", kHudGold},
    {HUD_CELL_RANK_5, "pt01.dds", 256, 352, 256, 40, HudCellArt::Label, "RANK 5 TOURNAMENT", kHudGold},
    {HUD_CELL_BLUEGILL, "pt01.dds", 256, 392, 212, 32, HudCellArt::Label, "BLUEGILL", 0}, // catch grades 2 and 3
    {HUD_CELL_TROUT, "pt01.dds", 256, 424, 212, 32, HudCellArt::Label, "TROUT", 0},
    {HUD_CELL_TIME_UP, "pt01.dds", 256, 456, 232, 48, HudCellArt::CoolBanner, "TIME UP", 0},

    // pt02: the results, the notice window, the alert and the tension gauge.
    // The board's sub-messages and prize label stand over its rows: each on
    // a dark plate of its own.
    {HUD_CELL_RESULTS, "pt02.dds", 0, 0, 216, 48, HudCellArt::WarmBanner, "RESULTS", 0},
    {HUD_CELL_PLACE_1ST, "pt02.dds", 312, 0, 64, 32, HudCellArt::Label, "1ST", kHudGold},
    {HUD_CELL_PLACE_2ND, "pt02.dds", 376, 0, 64, 32, HudCellArt::Label, "2ND", kHudSilver},
    {HUD_CELL_PLACE_3RD, "pt02.dds", 440, 0, 64, 32, HudCellArt::Label, "3RD", kHudBronze},
    {HUD_CELL_PLACE_4TH, "pt02.dds", 216, 32, 64, 32, HudCellArt::Label, "4TH", 0},
    {HUD_CELL_PLACE_5TH, "pt02.dds", 280, 32, 64, 32, HudCellArt::Label, "5TH", 0},
    {HUD_CELL_PLACE_6TH, "pt02.dds", 344, 32, 64, 32, HudCellArt::Label, "6TH", 0},
    {HUD_CELL_PLACE_7TH, "pt02.dds", 408, 32, 64, 32, HudCellArt::Label, "7TH", 0},
    {HUD_CELL_PLACE_8TH, "pt02.dds", 216, 64, 64, 32, HudCellArt::Label, "8TH", 0},
    {HUD_CELL_PLACE_9TH, "pt02.dds", 280, 64, 64, 32, HudCellArt::Label, "9TH", 0},
    {HUD_CELL_PLACE_10TH, "pt02.dds", 344, 64, 64, 32, HudCellArt::Label, "10TH", 0},
    {HUD_CELL_BETTER_LUCK, "pt02.dds", 0, 48, 216, 64, HudCellArt::PlateLabel, "BETTER LUCK\nNEXT TIME", kHudCoolText},
    {HUD_CELL_IN_THE_TOP_TEN, "pt02.dds", 0, 112, 168, 32, HudCellArt::PlateLabel, "IN THE TOP TEN", 0},
    {HUD_CELL_CHAMPION, "pt02.dds", 0, 144, 168, 32, HudCellArt::PlateLabel, "CHAMPION!", kHudGold},
    // The rows' bars all but hide the lake, the angler and the cast dial
    // behind them; the player's highlight, drawn under them and tinted when
    // drawn, reaches past them to the cells' edges, a glow round the row.
    {HUD_CELL_ROW_BAR, "pt02.dds", 168, 120, 200, 40, HudCellArt::Bar, nullptr, kHudRowBar},
    {HUD_CELL_ROW_BAR_FLAT, "pt02.dds", 400, 120, 32, 40, HudCellArt::Bar, "flat", kHudRowBar},
    {HUD_CELL_ROW_GLOW, "pt02.dds", 168, 160, 200, 40, HudCellArt::RowGlow, nullptr, 0},
    {HUD_CELL_ROW_GLOW_FLAT, "pt02.dds", 400, 160, 32, 40, HudCellArt::RowGlow, "flat", 0},
    {HUD_CELL_NOTICE_PANEL, "pt02.dds", 0, 200, 376, 216, HudCellArt::Panel, nullptr, 0},
    {HUD_CELL_ALERT_GLOW, "pt02.dds", 376, 200, 112, 80, HudCellArt::Glow, nullptr, 0},
    {HUD_CELL_ALERT_SIGN, "pt02.dds", 376, 280, 112, 80, HudCellArt::AlertSign, nullptr, 0},
    {HUD_CELL_GAUGE_FRAME, "pt02.dds", 0, 416, 296, 48, HudCellArt::GaugeFrame, "LINE TENSION", 0},
    {HUD_CELL_GAUGE_FILL, "pt02.dds", 0, 464, 296, 48, HudCellArt::GaugeFill, nullptr, 0},
    // The event's prize label sits in the gauge fill's upper half, which
    // the gauge frame covers.
    {HUD_CELL_PRIZE, "pt02.dds", 0, 464, 160, 24, HudCellArt::Label, "PRIZE", kHudGold},
    // The event's heading lies under the result panel's half-black veil.
    {HUD_CELL_EVENT, "pt02.dds", 296, 416, 168, 40, HudCellArt::ShadedBanner, "EVENT", 0},
    {HUD_CELL_PRIZE_PLATE, "pt02.dds", 296, 456, 160, 24, HudCellArt::PlateLabel, "PRIZE", kHudGold},

    // The demo logo, shown whole at 255 by 63.
    {HUD_CELL_LOGO, "logo_s.dds", 0, 0, 256, 64, HudCellArt::Logo, "TARNWICK", 0},
};

// The pt sheets' size in texels.
constexpr int32_t kHudSheetSize = 512;

constexpr bool HudCellsInIdOrder()
{
    for (int32_t i = 0; i < HUD_CELL_COUNT; ++i) {
        if (kHudCells[i].id != i) {
            return false;
        }
    }
    return true;
}
static_assert(HudCellsInIdOrder(), "kHudCells lists every cell at its id");

constexpr bool HudCellsInsideTheirSheets()
{
    for (const HudCell& c : kHudCells) {
        const int32_t width = c.id == HUD_CELL_LOGO ? 256 : kHudSheetSize;
        const int32_t height = c.id == HUD_CELL_LOGO ? 64 : kHudSheetSize;
        if (c.x < 0 || c.y < 0 || c.w <= 0 || c.h <= 0 || c.x + c.w > width || c.y + c.h > height) {
            return false;
        }
    }
    return true;
}
static_assert(HudCellsInsideTheirSheets(), "every cell lies inside its sheet");

inline constexpr const HudCell& HudCellOf(HudCellId id) { return kHudCells[id]; }
// Cell id + i, for runs of cells the HUD draws by index.
inline constexpr const HudCell& HudCellOf(HudCellId first, int32_t i) { return kHudCells[first + i]; }

// A rectangle of a pt sheet in texture coordinates.
struct HudUV {
    float u0, v0, u1, v1;
};

// One texel of a pt sheet in texture coordinates: texel counts times it are exact.
constexpr float kHudTexel = 1.0f / kHudSheetSize;

// A cell's rectangle in texture coordinates.
constexpr HudUV HudCellUV(const HudCell& c)
{
    return {c.x * kHudTexel, c.y * kHudTexel, (c.x + c.w) * kHudTexel, (c.y + c.h) * kHudTexel};
}
constexpr HudUV HudCellUV(HudCellId id) { return HudCellUV(HudCellOf(id)); }

// The part of a cell that starts dx, dy texels from its top-left corner and is
// w by h texels, in texture coordinates: a glyph of a glyph row, or a sprite
// that samples a cell a texel or two short of its edges.
constexpr HudUV HudCellPartUV(HudCellId id, int32_t dx, int32_t dy, int32_t w, int32_t h)
{
    const HudCell& c = HudCellOf(id);
    return HudCellUV(HudCell{id, c.sheet, c.x + dx, c.y + dy, w, h, c.art, c.text, c.colour});
}
