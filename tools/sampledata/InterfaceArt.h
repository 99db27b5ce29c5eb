// The pictures of the interface sheets: banners, labels, digits, panels,
// buttons, bars and marks, each painted into a cell of its own size. The
// sheets' writer (InterfaceSheets.cpp) lists which painter fills which cell.
#pragma once

#include <cstdint>

#include "DdsWrite.h"
#include "engine/ui/HudCells.h"

// Paints one cell: the image is the cell's size and starts transparent.
using CellPainter = void (*)(SampleImage& cell, const HudCell& row);

namespace interfaceart {

// Lettering.
void WarmBanner(SampleImage& cell, const HudCell& row);   // bold, slanted, gold to orange
void ShadedBanner(SampleImage& cell, const HudCell& row); // the same in light gold on a near-black band
void CoolBanner(SampleImage& cell, const HudCell& row);   // bold, slanted, ice to blue
void Message(SampleImage& cell, const HudCell& row);      // bold words on a soft dark band
void Label(SampleImage& cell, const HudCell& row);        // condensed capitals, outlined
void LabelLeft(SampleImage& cell, const HudCell& row);    // the same, set from the left edge
void MenuItem(SampleImage& cell, const HudCell& row);     // a pause menu item: white, a wide dark outline
void HudLabel(SampleImage& cell, const HudCell& row);     // a label on a dark plate of its own
void HudUnitLabel(SampleImage& cell, const HudCell& row); // the same, its plate 4 short of the cell's right end
void PlateLabel(SampleImage& cell, const HudCell& row);   // the same on a plate that hides what lies behind
void HudGlyphs(SampleImage& cell, const HudCell& row);    // glyphs on a plate that joins from cell to cell
void HudNarrowGlyphs(SampleImage& cell, const HudCell& row);
void WindTab(SampleImage& cell, const HudCell& row); // the wind label as a tab on the dial's rim
void Glyphs(SampleImage& cell, const HudCell& row);  // each character of text in an equal share of the width
void NarrowGlyphs(SampleImage& cell,
                  const HudCell& row);                 // the same, set in the left 12 of 20 (a narrow cell's point)
void TitleText(SampleImage& cell, const HudCell& row); // a heading on a panel of its own

// Shapes.
void Panel(SampleImage& cell, const HudCell& row);        // translucent blue-green, light rim
void PausePanel(SampleImage& cell, const HudCell& row);   // the same, notched round the RESUME button
void RoundButton(SampleImage& cell, const HudCell& row);  // a round face with a word
void SquareButton(SampleImage& cell, const HudCell& row); // a small bevelled face (colour: pressed tint)
void Cursor(SampleImage& cell, const HudCell& row);       // a bright highlight frame
void Bar(SampleImage& cell, const HudCell& row);          // a rounded bar in the colour
void RowGlow(SampleImage& cell, const HudCell& row);      // a bar grown to its cell's edges ("flat": no ends)
void Ribbon(SampleImage& cell, const HudCell& row);       // a decorative band, the same read from either side
void PlaqueEnd(SampleImage& cell, const HudCell& row);    // the left end of a plaque ("R" in text: the right end)
void PlaqueMiddle(SampleImage& cell, const HudCell& row);
void GaugeFrame(SampleImage& cell, const HudCell& row);
void GaugeFill(SampleImage& cell, const HudCell& row);  // green to red, left to right
void Glow(SampleImage& cell, const HudCell& row);       // a soft radial glow in the colour
void AlertSign(SampleImage& cell, const HudCell& row);  // a warning triangle with "!"
void WindDial(SampleImage& cell, const HudCell& row);   // a compass ring
void Arrow(SampleImage& cell, const HudCell& row);      // a right-pointing arrow head, white
void OkMark(SampleImage& cell, const HudCell& row);     // a tick
void CancelMark(SampleImage& cell, const HudCell& row); // a cross
void Logo(SampleImage& cell, const HudCell& row);       // the game's name as a wordmark with a leaping fish

} // namespace interfaceart
