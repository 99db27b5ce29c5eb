// The eight-cell read-out of the results board: a weight in grams shown as
// kilograms with three decimals (d d d . d d d L40), placed and scaled per
// row, its rows stretched as the board unfolds.
#pragma once

#include "engine/ui/DigitStrip.h"

class CScoreReadout : public CDigitStrip {
public:
    CScoreReadout() : CDigitStrip(8) {}

    // The strip at the origin, every digit 0, all drawn. Returns 1.
    int Create(IDirect3DDevice8* device);
    // Keeps the rectangle of (x, y) and lays all cells out again, the label
    // 4 taller than the digits.
    void SetPosition(float x, float y);
    // Every cell, the label too, 23 k tall, centred on its row; kept until
    // the next SetPosition, also through a restore.
    void SetRowScale(float k);
    // Up to 999999; leading zeros before the thousands are not drawn.
    void SetValue(float value);
    HRESULT Restore(IDirect3DDevice8* device);

    float Value() const { return m_Value; }

private:
    void LayOut();

    float m_Left = -0.5f;
    float m_Right = 18.5f;
    float m_Top = -0.5f;
    float m_Bottom = 22.5f;
    float m_Value = 0;
    float m_RowScale = 1.0f;
    int32_t m_RowScaled = 0; // laid out by SetRowScale since the last SetPosition
};
