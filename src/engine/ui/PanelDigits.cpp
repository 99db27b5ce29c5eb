/*
 * Shows a number of up to four digits in a row of five textured cells by changing their texture
 * coordinates. Create places the row in back-buffer pixels using the font sheet, CreateSeparated
 * scales it using the interface sheet, and m_Separated tells SetDigit which sheet to read. The
 * value setters also choose the draw range, and an upload follows them.
 */
#include "engine/ui/PanelDigits.h"

#include "engine/app/ScreenMetrics.h"

namespace {

// Ten digits take u from 0 to 10 * 18 / 512 = 0.3515625, where the colon begins; the separator
// sits one cell further on.
constexpr float kFontCell = 0.03515625f; // 18 of 512 texels
constexpr float kFontTop = 0.515625f;    // rows 66 to 88 of 128
constexpr float kFontBottom = 0.6875f;

constexpr DigitGlyph kPointsRow[5] = {DIGIT_GLYPH_DIGIT, DIGIT_GLYPH_SEPARATOR, DIGIT_GLYPH_DIGIT, DIGIT_GLYPH_DIGIT,
                                      DIGIT_GLYPH_DIGIT};

} // namespace

DigitUV FontDigitUV(int d)
{
    const float u0 = kFontCell * static_cast<float>(d);
    return {u0, kFontTop, u0 + kFontCell, kFontBottom};
}

DigitUV FontColonUV() { return {0.3515625f, kFontTop, 0.38671875f, kFontBottom}; }

DigitUV FontSeparatorUV() { return {0.38671875f, kFontTop, 0.421875f, kFontBottom}; }

int CPanelDigits::Create(IDirect3DDevice8* device, float x, float y, int layout)
{
    // Direct3D 8 has pixel centres on whole coordinates, so the half-pixel shift lines texels up
    // with pixels.
    m_X = x - 0.5f;
    m_Y = y - 0.5f;
    m_Layout = layout == PANEL_DIGITS_TIME ? PANEL_DIGITS_TIME : PANEL_DIGITS_NUMBER;
    m_Separated = false;
    for (int c = 0; c < 5; ++c) {
        const float left = m_X + 16.0f * static_cast<float>(c);
        // Cells are 18 wide but 16 apart, so neighbours overlap by two pixels.
        SetCellRect(c, left, m_Y, left + 18.0f, m_Y + 21.5f);
        if (c == 1 && m_Layout == PANEL_DIGITS_NUMBER)
            SetCell(c, FontSeparatorUV());
        else if (c == 2 && m_Layout == PANEL_DIGITS_TIME)
            SetCell(c, FontColonUV());
        else
            SetCell(c, FontDigitUV(0));
    }
    CreateBuffers(device);
    SetValue(0);
    UploadInPlace();
    return 1;
}

int CPanelDigits::CreateSeparated(IDirect3DDevice8* device)
{
    m_Separated = true;
    m_Layout = PANEL_DIGITS_NUMBER;
    PlaceRow(kPointsRow, 103.5f, 11.5f, g_ScreenScaleX, g_ScreenScaleY, 2);
    CreateBuffers(device);
    SetSeparated(0);
    UploadInPlace();
    return 1;
}

void CPanelDigits::SetCell(int cell, const DigitUV& uv) { SetCellUV(cell, uv); }

void CPanelDigits::SetDigit(int cell, int d) { SetCellUV(cell, m_Separated ? InterfaceDigitUV(d) : FontDigitUV(d)); }

void CPanelDigits::SetValue(int value)
{
    const int n = ClampFourDigits(value);
    m_Value = n;
    const int thousands = DecimalDigit(n, 1000), hundreds = DecimalDigit(n, 100), tens = DecimalDigit(n, 10);
    // A time arrives as hours * 100 + minutes: 905 shows 09:05, and the colon in cell 2 is left
    // alone.
    if (m_Layout == PANEL_DIGITS_TIME) {
        SetDigit(0, thousands);
        SetDigit(1, hundreds);
        SetDigit(3, tens);
        SetDigit(4, DecimalDigit(n, 1));
        SetDrawRange(0, 28);
        return;
    }
    SetDigit(0, thousands);
    SetDigit(2, hundreds);
    SetDigit(3, tens);
    SetDigit(4, DecimalDigit(n, 1));
    // Cells start six vertices apart and each range ends at 28, so a later start drops leading
    // cells. For 45 the range (18, 10) draws cells 3 and 4, and 0 still draws its last digit.
    // Starting at cell 2 hides the separator too.
    if (thousands != 0)
        SetDrawRange(0, 28);
    else if (hundreds != 0)
        SetDrawRange(12, 16);
    else if (tens != 0)
        SetDrawRange(18, 10);
    else
        SetDrawRange(24, 4);
}

void CPanelDigits::SetSeparated(int value)
{
    const int n = ClampFourDigits(value);
    m_Value = n;
    SetDigit(0, DecimalDigit(n, 1000));
    SetDigit(2, DecimalDigit(n, 100));
    SetDigit(3, DecimalDigit(n, 10));
    SetDigit(4, DecimalDigit(n, 1));
    SetDrawRange(0, 28);
}

HRESULT CPanelDigits::Restore(IDirect3DDevice8* device)
{
    if (!m_Separated) return RestoreBuffer(device);
    HRESULT hr = CreateVertexBuffer(device);
    if (FAILED(hr)) return hr;
    PlaceRow(kPointsRow, 103.5f, 11.5f, g_ScreenScaleX, g_ScreenScaleY, 2);
    SetSeparated(m_Value);
    Upload();
    return 0;
}
