/*
 * Turns numbers into digit glyphs in a strip of six cells, for a plain read-out and three scaled
 * ones built on it. Creating one places the cells, makes the buffers and uploads. Setting a value
 * swaps the textures of the digit cells and picks the draw range, which hides leading cells by
 * starting later. A range starts at 6 per skipped cell, and k cells need a count of 6k - 2, so all
 * six need 34. When its buffer is made again, a scaled read-out needs layout, kept value and
 * upload in that order.
 */
#include "engine/ui/HudDigits.h"

#include "engine/app/ScreenMetrics.h"

namespace {

constexpr DigitGlyph D = DIGIT_GLYPH_DIGIT;
constexpr DigitGlyph P = DIGIT_GLYPH_POINT;
constexpr DigitGlyph S = DIGIT_GLYPH_SEPARATOR;

// A narrow of 6 or more, such as 10, is past the last cell and leaves the spacing even.
struct KindLayout {
    DigitGlyph glyphs[6];
    int narrow;
};

// Kind 0's sixth cell is never drawn.
constexpr KindLayout kKinds[3] = {
    {{D, P, D, D, DIGIT_GLYPH_L44, D}, 2},
    {{D, D, P, D, D, DIGIT_GLYPH_L40}, 3},
    {{D, D, D, D, D, D}, 10},
};

constexpr DigitGlyph kDecimalRow[6] = {D, P, D, D, D, DIGIT_GLYPH_L44};
constexpr DigitGlyph kLargeRow[6] = {D, D, P, D, D, DIGIT_GLYPH_L40};
constexpr DigitGlyph kCountRow[6] = {D, S, D, D, D, DIGIT_GLYPH_L52};

// -1 becomes 0 and 7 becomes 2, which keeps the index into kKinds within its three rows.
int ClampKind(int kind) { return kind < 0 ? 0 : (kind > 2 ? 2 : kind); }

} // namespace

int HudDigitsLargest(int kind) { return ClampKind(kind) == HUD_DIGITS_COUNT ? 999 : 9999; }

int CHudDigits::Create(IDirect3DDevice8* device, float x, float y, int kind)
{
    // Direct3D 8 has pixel centres at whole coordinates, so the half-pixel shift lines texels up
    // with pixels.
    m_X = x - 0.5f;
    m_Y = y - 0.5f;
    // Kind, narrow cell and position must be set before the loop, since SetCell reads m_X, m_Y and
    // m_Narrow.
    m_Kind = ClampKind(kind);
    m_Narrow = kKinds[m_Kind].narrow;
    for (int c = 0; c < 6; ++c)
        SetCell(c, kKinds[m_Kind].glyphs[c]);
    CreateBuffers(device);
    switch (m_Kind) {
    case HUD_DIGITS_DECIMAL:
        SetDrawRange(0, 28);
        break;
    case HUD_DIGITS_WEIGHT:
        SetDrawRange(0, 34);
        break;
    default:
        SetDrawRange(18, 16);
        break;
    }
    UploadInPlace();
    return 1;
}

void CHudDigits::SetCell(int cell, DigitGlyph glyph)
{
    if (cell < 0 || cell >= 6) return;
    // The row's placement for this one cell: 20 apart, 12 before the narrow cell.
    float left = m_X + 20.0f * static_cast<float>(cell);
    // With a narrow of 2 the cells start 0, 20, 32, 52, 72 and 92 right of m_X.
    if (cell >= m_Narrow) left -= 8.0f;
    PlaceCell(cell, glyph, left, m_Y, 1.0f, 1.0f);
}

void CHudDigits::SetDigit(int cell, int d) { SetCellUV(cell, InterfaceDigitUV(d)); }

void CHudDigits::SetValue(int value)
{
    const int n = ClampFourDigits(value);
    switch (m_Kind) {
    case HUD_DIGITS_DECIMAL:
        // 1234 reads 1.23: the units are dropped.
        SetDigit(0, DecimalDigit(n, 1000));
        SetDigit(2, DecimalDigit(n, 100));
        SetDigit(3, DecimalDigit(n, 10));
        SetDrawRange(0, 28);
        break;
    case HUD_DIGITS_WEIGHT:
        SetDigit(0, DecimalDigit(n, 1000));
        SetDigit(1, DecimalDigit(n, 100));
        SetDigit(3, DecimalDigit(n, 10));
        SetDigit(4, DecimalDigit(n, 1));
        // 987 starts at cell 1 and reads 9.87; 1234 reads 12.34.
        if (n < 1000)
            SetDrawRange(6, 28);
        else
            SetDrawRange(0, 34);
        break;
    default:
        // 47 fills the cells as 000047, and the range from cell 3 shows 047.
        SetDigit(0, 0);
        SetDigit(1, 0);
        SetDigit(2, DecimalDigit(n, 1000));
        SetDigit(3, DecimalDigit(n, 100));
        SetDigit(4, DecimalDigit(n, 10));
        SetDigit(5, DecimalDigit(n, 1));
        SetDrawRange(18, 16);
        break;
    }
}

void CHudDigits::ShowLargeDigits(float value)
{
    // Capping before the cast keeps a huge value within int. 12340 gives the digits 1, 2, 3 and 4
    // around the point.
    if (value > 999990.0f) value = 999990.0f;
    const int n = static_cast<int>(value);
    SetDigit(0, DecimalDigit(n, 10000));
    SetDigit(1, DecimalDigit(n, 1000));
    SetDigit(3, DecimalDigit(n, 100));
    SetDigit(4, DecimalDigit(n, 10));
}

// The draw range stays as it was, so after Create with the weight kind 5230 reads 05.23.
void CHudDigits::SetWeight(float value) { ShowLargeDigits(value); }

HRESULT CHudDigits::Restore(IDirect3DDevice8* device) { return RestoreBuffer(device); }

void CHudDigits::LayOutScaled(const DigitGlyph* glyphs, float x0, float y0, int narrow, bool shortLabels)
{
    // The scale is read at the time of the call, so a changed scale needs a new layout.
    m_Narrow = narrow;
    PlaceRow(glyphs, x0, y0, g_ScreenScaleX, g_ScreenScaleY, narrow, shortLabels);
}

HRESULT CHudDigits::RestoreScaled(IDirect3DDevice8* device, const DigitGlyph* glyphs, float x0, float y0, int narrow)
{
    HRESULT hr = CreateVertexBuffer(device);
    if (FAILED(hr)) return hr;
    LayOutScaled(glyphs, x0, y0, narrow);
    return 0;
}

int CDecimalReadout::Create(IDirect3DDevice8* device)
{
    LayOutScaled(kDecimalRow, 311.5f, 359.5f, 2);
    CreateBuffers(device);
    SetDrawRange(0, 34);
    SetValue(0);
    UploadInPlace();
    return 1;
}

void CDecimalReadout::SetValue(float value)
{
    // Kept before the cap, for Restore. 45.5 becomes 455 and reads 0.455.
    m_Value = value;
    if (value > 999.0f) value = 999.0f;
    const int n = static_cast<int>(value * 10.0f);
    SetDigit(0, DecimalDigit(n, 1000));
    SetDigit(2, DecimalDigit(n, 100));
    SetDigit(3, DecimalDigit(n, 10));
    SetDigit(4, DecimalDigit(n, 1));
    SetDrawRange(0, 34);
}

HRESULT CDecimalReadout::Restore(IDirect3DDevice8* device)
{
    HRESULT hr = RestoreScaled(device, kDecimalRow, 311.5f, 359.5f, 2);
    if (FAILED(hr)) return hr;
    SetValue(m_Value);
    Upload();
    return 0;
}

int CLargeReadout::Create(IDirect3DDevice8* device)
{
    LayOutScaled(kLargeRow, 311.5f, 327.5f, 3);
    CreateBuffers(device);
    SetValue(0);
    UploadInPlace();
    return 1;
}

void CLargeReadout::SetValue(float value)
{
    m_Value = value;
    ShowLargeDigits(value);
    // ShowLargeDigits caps its own copy, so the test for a leading 0 needs the same cap again.
    // 5230 hides cell 0 and reads 5.23.
    const float capped = value > 999990.0f ? 999990.0f : value;
    if (DecimalDigit(static_cast<int>(capped), 10000) == 0)
        SetDrawRange(6, 28);
    else
        SetDrawRange(0, 34);
}

HRESULT CLargeReadout::Restore(IDirect3DDevice8* device)
{
    HRESULT hr = RestoreScaled(device, kLargeRow, 311.5f, 327.5f, 3);
    if (FAILED(hr)) return hr;
    SetValue(m_Value);
    Upload();
    return 0;
}

int CCountReadout::Create(IDirect3DDevice8* device, float x, float y)
{
    m_CountX = x - 0.5f;
    m_CountY = y - 0.5f;
    LayOutScaled(kCountRow, m_CountX, m_CountY, 2);
    CreateBuffers(device);
    SetValue(0);
    UploadInPlace();
    return 1;
}

void CCountReadout::SetValue(int value)
{
    const int n = ClampFourDigits(value);
    m_Value = n;
    SetDigit(0, DecimalDigit(n, 1000));
    SetDigit(2, DecimalDigit(n, 100));
    SetDigit(3, DecimalDigit(n, 10));
    SetDigit(4, DecimalDigit(n, 1));
    // Below 1000 the separator goes with the thousands: 250 starts at cell 2, 45 at cell 3, and 0
    // still shows one digit and the label.
    if (n >= 1000)
        SetDrawRange(0, 34);
    else if (n >= 100)
        SetDrawRange(12, 22);
    else if (n >= 10)
        SetDrawRange(18, 16);
    else
        SetDrawRange(24, 10);
}

HRESULT CCountReadout::Restore(IDirect3DDevice8* device)
{
    HRESULT hr = RestoreScaled(device, kCountRow, m_CountX, m_CountY, 2);
    if (FAILED(hr)) return hr;
    SetValue(m_Value);
    Upload();
    return 0;
}
