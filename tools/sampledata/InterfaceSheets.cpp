// The outing's interface sheets: every cell the HUD, the outing's panels and
// the catch records read from "pt00.dds" to "pt02.dds" ("data\shuhen\pt.tpk",
// also written loose beside it for the readers that take them without the
// pack), and the demo logo. The menu sheets of "data\shuhen\pbm.tpk", which
// the pause confirm dialog and the lure overlay read too, are the menus'
// table (MenuSheets.h).
//
// The cells are the HUD's table (engine/ui/HudCells.h): its sheet, its
// rectangle in texels and what is painted there, which the HUD reads for
// where it draws from. A cell that two readers share is one row whose art
// fits both. To add a cell, add a row there; to add a sheet, add it to kSheets.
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

// The painter of a cell's art.
CellPainter PainterOf(HudCellArt art)
{
    switch (art) {
    case HudCellArt::WarmBanner:
        return WarmBanner;
    case HudCellArt::ShadedBanner:
        return ShadedBanner;
    case HudCellArt::CoolBanner:
        return CoolBanner;
    case HudCellArt::Message:
        return Message;
    case HudCellArt::Label:
        return Label;
    case HudCellArt::MenuItem:
        return MenuItem;
    case HudCellArt::HudLabel:
        return HudLabel;
    case HudCellArt::HudUnitLabel:
        return HudUnitLabel;
    case HudCellArt::PlateLabel:
        return PlateLabel;
    case HudCellArt::HudGlyphs:
        return HudGlyphs;
    case HudCellArt::HudNarrowGlyphs:
        return HudNarrowGlyphs;
    case HudCellArt::WindTab:
        return WindTab;
    case HudCellArt::TitleText:
        return TitleText;
    case HudCellArt::Panel:
        return Panel;
    case HudCellArt::PausePanel:
        return PausePanel;
    case HudCellArt::RoundButton:
        return RoundButton;
    case HudCellArt::SquareButton:
        return SquareButton;
    case HudCellArt::Cursor:
        return Cursor;
    case HudCellArt::Bar:
        return Bar;
    case HudCellArt::RowGlow:
        return RowGlow;
    case HudCellArt::Ribbon:
        return Ribbon;
    case HudCellArt::PlaqueEnd:
        return PlaqueEnd;
    case HudCellArt::PlaqueMiddle:
        return PlaqueMiddle;
    case HudCellArt::GaugeFrame:
        return GaugeFrame;
    case HudCellArt::GaugeFill:
        return GaugeFill;
    case HudCellArt::Glow:
        return Glow;
    case HudCellArt::AlertSign:
        return AlertSign;
    case HudCellArt::WindDial:
        return WindDial;
    case HudCellArt::OkMark:
        return OkMark;
    case HudCellArt::CancelMark:
        return CancelMark;
    case HudCellArt::Logo:
        return Logo;
    }
    return nullptr;
}

// Paints a cell by itself and lays it over the sheet, so that no cell's art
// reaches past its rectangle.
void PaintCell(SampleImage& sheet, const HudCell& row)
{
    const CellPainter paint = PainterOf(row.art);
    if (!paint || row.x + row.w > int(sheet.width) || row.y + row.h > int(sheet.height)) return;
    SampleImage cell(uint32_t(row.w), uint32_t(row.h), 0u);
    paint(cell, row);
    for (uint32_t y = 0; y < cell.height; ++y)
        for (uint32_t x = 0; x < cell.width; ++x) {
            const uint32_t c = cell.At(x, y);
            if (c >> 24)
                BlendTexel(sheet.At(uint32_t(row.x) + x, uint32_t(row.y) + y), c | 0xFF000000u,
                           float(c >> 24) / 255.0f);
        }
}

bool WriteInterfaceSheets(DataFolder& folder)
{
    for (const InterfaceSheet& s : kSheets) {
        SampleImage sheet(s.width, s.height, 0u);
        const std::string file = std::string(s.name) + ".dds";
        for (const HudCell& row : kHudCells)
            if (file == row.sheet) PaintCell(sheet, row);
        const Bytes dds = EncodeDds(sheet, D3DFMT_A8R8G8B8);
        if (s.pack) AddToPack(s.pack, file, dds);
        if (s.folder && !folder.Write(std::string(s.folder) + file, dds)) return false;
    }
    return true;
}

} // namespace

SAMPLEDATA_WRITER(interface_sheets, 30, WriteInterfaceSheets);
