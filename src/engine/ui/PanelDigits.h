// The five-cell read-out. Its two layouts draw from the font sheet
// ("moji.dds", 512 by 128) in back-buffer pixels for the save-slot panel:
// layout 0 a number with its thousands separator, layout 1 a time as
// hours:minutes. The HUD's points read-out lays the same record out from
// the interface sheet in the 640 by 480 frame (CreateSeparated).
#pragma once

#include "engine/ui/DigitStrip.h"

enum PanelDigitsLayout { PANEL_DIGITS_NUMBER = 0, PANEL_DIGITS_TIME = 1 };

// Digit d, the colon and the separator of the font sheet.
DigitUV FontDigitUV(int d);
DigitUV FontColonUV();
DigitUV FontSeparatorUV();

class CPanelDigits : public CDigitStrip {
public:
    CPanelDigits() : CDigitStrip(5) {}

    // Keeps (x - 0.5, y - 0.5) and the layout, lays the cells out 16 apart,
    // makes the buffers, shows 0 and uploads. Returns 1.
    int Create(IDirect3DDevice8* device, float x, float y, int layout);
    // The points strip of the HUD: d , d d d from (103.5, 11.5), scaled.
    int CreateSeparated(IDirect3DDevice8* device);
    void SetCell(int cell, const DigitUV& uv);
    void SetDigit(int cell, int d);
    // The layout's rule: up to 9999; layout 0 draws from its first
    // non-zero digit, layout 1 every cell.
    void SetValue(int value);
    // The points strip's rule: up to 9999, every cell drawn.
    void SetSeparated(int value);
    // Makes the vertex buffer again; the points strip is laid out for the
    // new scale and shows its value again.
    HRESULT Restore(IDirect3DDevice8* device);

    int Layout() const { return m_Layout; }

private:
    float m_X = 0;
    float m_Y = 0;
    int m_Layout = 0;
    bool m_Separated = false;
    int m_Value = 0;
};
