// The six-cell read-outs. CHudDigits is the record and its three layouts
// for owners that pass back-buffer pixels (the save-slot panel, the rank and
// records screens); CDecimalReadout, CLargeReadout and CCountReadout are the
// catch panel's and the results' read-outs, laid out in the 640 by 480
// frame and scaled, each with its own value rule.
#pragma once

#include "engine/ui/DigitStrip.h"

// CHudDigits kinds:
//   0: d . d d L44 (thousands, hundreds, tens of up to 9999)
//   1: d d . d d L40 (up to 99.99; a value below 1000 hides the first cell)
//   2: six digits of which the last three are drawn
enum HudDigitsKind { HUD_DIGITS_DECIMAL = 0, HUD_DIGITS_WEIGHT = 1, HUD_DIGITS_COUNT = 2 };

class CHudDigits : public CDigitStrip {
public:
    CHudDigits() : CDigitStrip(6) {}

    // Keeps (x - 0.5, y - 0.5) and the kind, lays the cells out unscaled,
    // makes the buffers and uploads. Returns 1.
    int Create(IDirect3DDevice8* device, float x, float y, int kind);
    // Places one cell of the kind's row and gives it a glyph.
    void SetCell(int cell, DigitGlyph glyph);
    // The texture of a cell becomes digit d; its place stays.
    void SetDigit(int cell, int d);
    // The kind's value rule and draw range.
    void SetValue(int value);
    // The target-weight rule: as CLargeReadout, without hiding a cell.
    void SetWeight(float value);
    // Makes the vertex buffer again and uploads the kept vertices.
    HRESULT Restore(IDirect3DDevice8* device);

    int Kind() const { return m_Kind; }

    // The cells of a fixed layout from (x0, y0) of the 640 by 480 frame,
    // scaled to the viewport of the last reset.
    void LayOutScaled(const DigitGlyph* glyphs, float x0, float y0, int narrow, bool shortLabels = false);

protected:
    // Makes the vertex buffer again and lays the cells out for the new
    // scale; the caller shows its value again and uploads.
    HRESULT RestoreScaled(IDirect3DDevice8* device, const DigitGlyph* glyphs, float x0, float y0, int narrow);
    // Shows n in cells 0, 1, 3, 4 as its ten-thousands to tens.
    void ShowLargeDigits(float value);

    float m_X = 0;
    float m_Y = 0;
    int m_Kind = 0;
    int m_Narrow = 10; // none
};

// The catch panel's size: d . d d d L44 at (311.5, 359.5); up to 999.9 shown
// as tenths.
class CDecimalReadout : public CHudDigits {
public:
    int Create(IDirect3DDevice8* device);
    void SetValue(float value);
    HRESULT Restore(IDirect3DDevice8* device);

private:
    float m_Value = 0;
};

// The catch panel's weight: d d . d d L40 at (311.5, 327.5); grams up to
// 999990 shown as kilograms with two decimals, a leading 0 hidden.
class CLargeReadout : public CHudDigits {
public:
    int Create(IDirect3DDevice8* device);
    void SetValue(float value);
    HRESULT Restore(IDirect3DDevice8* device);

private:
    float m_Value = 0;
};

// A count of 0 to 9999 with its separator and unit label, right-aligned.
class CCountReadout : public CHudDigits {
public:
    int Create(IDirect3DDevice8* device, float x, float y);
    void SetValue(int value);
    HRESULT Restore(IDirect3DDevice8* device);

private:
    float m_CountX = 0;
    float m_CountY = 0;
    int m_Value = 0;
};
