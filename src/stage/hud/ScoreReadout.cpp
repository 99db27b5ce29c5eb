/*
 * Shows a number as six digits around a fixed point and a label, each in its own cell of one
 * strip. Placing, row scaling and restoring all go through LayOut, which rebuilds every rectangle
 * and glyph from the members; SetValue then picks the digits and how much of the strip is drawn.
 * Because the members hold the whole layout, a restore needs only a new vertex buffer and an
 * upload.
 */
#include "stage/hud/ScoreReadout.h"

#include "engine/app/ScreenMetrics.h"

namespace {

// Where each cell starts after the strip's left edge, and its width.
constexpr float kCellLeft[8] = {0, 20, 40, 60, 72, 92, 112, 136};
constexpr float kCellWidth[8] = {19, 20, 20, 20, 20, 20, 20, 40};
constexpr int kPointCell = 3;
constexpr int kLabelCell = 7;
constexpr int kDigitCells[6] = {0, 1, 2, 4, 5, 6};
constexpr int kDigitUnits[6] = {100000, 10000, 1000, 100, 10, 1};

} // namespace

int CScoreReadout::Create(IDirect3DDevice8* device)
{
    m_Left = -0.5f;
    m_Right = 18.5f;
    m_Top = -0.5f;
    m_Bottom = 22.5f;
    m_RowScale = 1.0f;
    m_RowScaled = 0;
    LayOut();
    CreateBuffers(device);
    SetValue(0);
    // SetValue(0) has just narrowed the range to the last digits, so the full strip is set again.
    SetDrawRange(0, 46);
    Upload();
    return 1;
}

void CScoreReadout::SetPosition(float x, float y)
{
    m_Left = x - 0.5f;
    m_Right = m_Left + 19.0f;
    m_Top = y - 0.5f;
    m_Bottom = m_Top + 23.0f;
    m_RowScaled = 0;
    LayOut();
}

void CScoreReadout::SetRowScale(float k)
{
    m_RowScale = k;
    m_RowScaled = 1;
    LayOut();
}

void CScoreReadout::LayOut()
{
    const float sx = g_ScreenScaleX, sy = g_ScreenScaleY;
    const float tall = 23.0f * m_RowScale;
    // Half the growth goes above and half below: at a scale of 2 a row is 46 tall and its top
    // rises by 11.5.
    const float lift = (tall - 23.0f) * 0.5f;
    for (int c = 0; c < 8; ++c) {
        const float left = m_Left + kCellLeft[c];
        float top = m_Top, bottom = m_Bottom;
        if (m_RowScaled) {
            // A row's cells, the label too, are all as tall as the row.
            top = m_Top - lift;
            bottom = m_Top + tall - lift;
        } else if (c == kLabelCell) {
            bottom += 4.0f;
        }
        SetCellRect(c, sx * left, sy * top, sx * (left + kCellWidth[c]), sy * bottom);
    }
    SetCellUV(kPointCell, InterfaceGlyphUV(DIGIT_GLYPH_POINT));
    SetCellUV(kLabelCell, InterfaceGlyphUV(DIGIT_GLYPH_L40));
    SetValue(m_Value);
}

void CScoreReadout::SetValue(float value)
{
    m_Value = value;
    const float capped = value > 999999.0f ? 999999.0f : (value < 0 ? 0.0f : value);
    const int n = static_cast<int>(capped);
    for (int i = 0; i < 6; ++i)
        SetCellUV(kDigitCells[i], InterfaceDigitUV(DecimalDigit(n, kDigitUnits[i]), true));
    // Each skipped digit moves the start on by 6 and cuts the count by 6, so the range still ends
    // at the label: 12345 skips one digit and reads 12.345, 500 skips two and reads 0.500.
    if (DecimalDigit(n, 100000) != 0)
        SetDrawRange(0, 46);
    else if (DecimalDigit(n, 10000) != 0)
        SetDrawRange(6, 40);
    else
        SetDrawRange(12, 34);
}

HRESULT CScoreReadout::Restore(IDirect3DDevice8* device)
{
    HRESULT hr = CreateVertexBuffer(device);
    if (FAILED(hr)) return hr;
    LayOut();
    Upload();
    return 0;
}
