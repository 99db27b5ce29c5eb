// The pictures of the interface sheets: banners, labels, digits, panels,
// buttons, bars and marks, each painted into a cell of its own size. The
// sheets' writer (InterfaceSheets.cpp) lists which painter fills which cell.
#pragma once

#include <cstdint>

#include "DdsWrite.h"

struct InterfaceCell;

// Paints one cell: the image is the cell's size and starts transparent.
using CellPainter = void (*)(SampleImage& cell, const InterfaceCell& row);

struct InterfaceCell {
    const char* sheet;            // the sheet's name without ".dds" ("pt00")
    int left, top, right, bottom; // texels of the sheet; right and bottom exclusive
    CellPainter paint;
    const char* text; // the words or glyphs drawn, where the art has any
    uint32_t colour;  // the art's main colour; 0 gives its own default
};

namespace interfaceart {

// Lettering.
void WarmBanner(SampleImage& cell, const InterfaceCell& row);   // bold, slanted, gold to orange
void ShadedBanner(SampleImage& cell, const InterfaceCell& row); // the same in light gold on a near-black band
void CoolBanner(SampleImage& cell, const InterfaceCell& row);   // bold, slanted, ice to blue
void Message(SampleImage& cell, const InterfaceCell& row);      // bold words on a soft dark band
void Label(SampleImage& cell, const InterfaceCell& row);        // condensed capitals, outlined
void LabelLeft(SampleImage& cell, const InterfaceCell& row);    // the same, set from the left edge
void MenuItem(SampleImage& cell, const InterfaceCell& row);     // a pause menu item: white, a wide dark outline
void HudLabel(SampleImage& cell, const InterfaceCell& row);     // a label on a dark plate of its own
void HudUnitLabel(SampleImage& cell, const InterfaceCell& row); // the same, its plate 4 short of the cell's right end
void PlateLabel(SampleImage& cell, const InterfaceCell& row);   // the same on a plate that hides what lies behind
void HudGlyphs(SampleImage& cell, const InterfaceCell& row);    // glyphs on a plate that joins from cell to cell
void HudNarrowGlyphs(SampleImage& cell, const InterfaceCell& row);
void WindTab(SampleImage& cell, const InterfaceCell& row); // the wind label as a tab on the dial's rim
void Glyphs(SampleImage& cell, const InterfaceCell& row);  // each character of text in an equal share of the width
void NarrowGlyphs(SampleImage& cell,
                  const InterfaceCell& row); // the same, set in the left 12 of 20 (a narrow cell's point)
void TitleText(SampleImage& cell, const InterfaceCell& row); // a heading on a panel of its own

// Shapes.
void Panel(SampleImage& cell, const InterfaceCell& row);        // translucent blue-green, light rim
void PausePanel(SampleImage& cell, const InterfaceCell& row);   // the same, notched round the RESUME button
void RoundButton(SampleImage& cell, const InterfaceCell& row);  // a round face with a word
void SquareButton(SampleImage& cell, const InterfaceCell& row); // a small bevelled face (colour: pressed tint)
void Cursor(SampleImage& cell, const InterfaceCell& row);       // a bright highlight frame
void Bar(SampleImage& cell, const InterfaceCell& row);          // a rounded bar in the colour
void RowGlow(SampleImage& cell, const InterfaceCell& row);      // a bar grown to its cell's edges ("flat": no ends)
void Ribbon(SampleImage& cell, const InterfaceCell& row);       // a decorative band, the same read from either side
void PlaqueEnd(SampleImage& cell, const InterfaceCell& row);    // the left end of a plaque ("R" in text: the right end)
void PlaqueMiddle(SampleImage& cell, const InterfaceCell& row);
void GaugeFrame(SampleImage& cell, const InterfaceCell& row);
void GaugeFill(SampleImage& cell, const InterfaceCell& row);  // green to red, left to right
void Glow(SampleImage& cell, const InterfaceCell& row);       // a soft radial glow in the colour
void AlertSign(SampleImage& cell, const InterfaceCell& row);  // a warning triangle with "!"
void WindDial(SampleImage& cell, const InterfaceCell& row);   // a compass ring
void Arrow(SampleImage& cell, const InterfaceCell& row);      // a right-pointing arrow head, white
void OkMark(SampleImage& cell, const InterfaceCell& row);     // a tick
void CancelMark(SampleImage& cell, const InterfaceCell& row); // a cross
void Logo(SampleImage& cell, const InterfaceCell& row);       // the game's name as a wordmark with a leaping fish

} // namespace interfaceart
