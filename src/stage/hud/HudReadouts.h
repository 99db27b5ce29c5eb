// The read-outs of the HUD: the day's countdown, the line distance, the
// target or best weight, the points, the lake temperature and the line
// tension. Four pair a label sprite with a digit strip; the countdown and
// the temperature have small strips of their own; the gauge is a frame
// sprite over a fill quad. All are laid out in the 640 by 480 frame and
// scaled; the HUD binds "pt00.dds" before they draw (the gauge: "pt02.dds").
#pragma once

#include <cstdint>

#include "engine/render/Sprite2D.h"
#include "engine/ui/DigitStrip.h"
#include "engine/ui/HudDigits.h"
#include "engine/ui/PanelDigits.h"

// Two big digits at the top centre, tinted toward red over the last ten.
class CCountdownReadout {
public:
    CCountdownReadout() : m_Strip(2) {}
    // Both cells show 9, white. Returns 1.
    int Load(IDirect3DDevice8* device);
    void Reset();
    void SetValue(int32_t value);
    void Render(IDirect3DDevice8* device);
    HRESULT Restore(IDirect3DDevice8* device);
    HRESULT Invalidate();
    void Release();

    const CDigitStrip& Strip() const { return m_Strip; }
    int32_t Value() const { return m_Value; }

private:
    void LayOut();
    void Show(int32_t value);

    CDigitStrip m_Strip;
    int32_t m_Value = 99;
};

// A label sprite beside a digit strip: the device steps and the drawing
// the distance, target-weight, points and temperature read-outs share.
class CLabelledReadout {
public:
    virtual ~CLabelledReadout() = default;
    void Render(IDirect3DDevice8* device);
    HRESULT Invalidate();
    void Release();

protected:
    virtual CDigitStrip& DigitCells() = 0;
    // The label placed in the layout frame and uploaded.
    void PlaceLabel(float x, float y);

    CSprite2D m_Label;
};

// The line's length in metres with two decimals, up to 99.99.
class CDistanceReadout : public CLabelledReadout {
public:
    int Load(IDirect3DDevice8* device);
    void Reset();
    void SetValue(float value);
    HRESULT Restore(IDirect3DDevice8* device);

    const CHudDigits& Strip() const { return m_Strip; }

private:
    CDigitStrip& DigitCells() override { return m_Strip; }
    void LayOut();
    void Show(float value);

    CHudDigits m_Strip;
    float m_Value = 0;
};

// The event's target weight, or the day's best weight, in kilograms.
class CTargetWeightReadout : public CLabelledReadout {
public:
    // goalLabel: the event's "goal" label, else the plain one.
    int Load(IDirect3DDevice8* device, int goalLabel);
    void Reset();
    // Shows a weight in grams and keeps it as the value shown.
    void SetWeight(float grams);
    // The label and the whole strip, or only its first cell.
    void Render(IDirect3DDevice8* device);
    HRESULT Restore(IDirect3DDevice8* device);

    const CHudDigits& Strip() const { return m_Strip; }
    float Value() const { return m_Value; }

    int m_OneCell = 0; // draw only the first cell (an event whose goal is a count)

private:
    CDigitStrip& DigitCells() override { return m_Strip; }
    void LayOut();

    CHudDigits m_Strip;
    float m_Value = 0;
};

// The player's points with a thousands separator.
class CPointsReadout : public CLabelledReadout {
public:
    int Load(IDirect3DDevice8* device);
    void Reset();
    void SetValue(int32_t points);
    HRESULT Restore(IDirect3DDevice8* device);

    const CPanelDigits& Strip() const { return m_Strip; }
    int32_t Value() const { return m_Value; }

private:
    CDigitStrip& DigitCells() override { return m_Strip; }

    CPanelDigits m_Strip;
    int32_t m_Value = 0;
};

// The lake's water temperature, drifting now and then by a degree.
class CTemperatureReadout : public CLabelledReadout {
public:
    CTemperatureReadout() : m_Strip(3) {}
    int Load(IDirect3DDevice8* device);
    // A first temperature within the spot's range.
    void Start(int32_t lakeSpot);
    void Update();
    HRESULT Restore(IDirect3DDevice8* device);

    static void RangeOf(int32_t lakeSpot, int32_t* minimum, int32_t* maximum);

    const CDigitStrip& Strip() const { return m_Strip; }
    int32_t m_Temperature = 0;
    int32_t m_LakeSpot = 0;

private:
    CDigitStrip& DigitCells() override { return m_Strip; }
    void LayOut();
    void Show();

    CDigitStrip m_Strip;
};

// The line-tension gauge: a fill that grows in steps of 14 under a frame.
class CTensionGauge {
public:
    int Load(IDirect3DDevice8* device);
    void Reset();
    void SetValue(int32_t tension);
    void Render(IDirect3DDevice8* device);
    HRESULT Restore(IDirect3DDevice8* device);
    HRESULT Invalidate();
    void Release();

    float FillWidth() const { return m_FillWidth; }
    const SpriteVertex* FillVertices() const { return m_Fill; }

private:
    void ReadScale(IDirect3DDevice8* device);
    void LayOutFill();

    CSprite2D m_Frame;
    SpriteVertex m_Fill[4] = {};
    float m_FillWidth = 0;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
};
