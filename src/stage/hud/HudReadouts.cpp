/*
 * Turns plain numbers into texture coordinates on strips of digit cells, and line tension into the
 * width of a textured quad. The usual path runs from a setter that keeps the value, through a step
 * that picks the digit cells, to an upload that hands them to the vertex buffer for Render. Load
 * has to succeed before the rest, as it lays out the cells and creates the buffers. After a device
 * loss, Restore reads the screen scale again and rebuilds from what the object still holds, so
 * callers need not feed the values again.
 */
#include "stage/hud/HudReadouts.h"

#include "engine/app/ScreenMetrics.h"
#include "engine/platform/GameRandom.h"
#include "engine/ui/CellSprite.h"

namespace {

constexpr DigitGlyph D = DIGIT_GLYPH_DIGIT;
// Cell 2 is the decimal point and cell 5 the closing glyph, so a number changes cells 0, 1, 3 and
// 4 and leaves these two alone.
constexpr DigitGlyph kDistanceRow[6] = {D, D, DIGIT_GLYPH_POINT, D, D, DIGIT_GLYPH_L44};
constexpr DigitGlyph kWeightRow[6] = {D, D, DIGIT_GLYPH_POINT, D, D, DIGIT_GLYPH_L40};

// The countdown's big digit d: the d-th of its cell's ten.
DigitUV CountdownDigitUV(int d)
{
    const HudCell& digits = HudCellOf(HUD_CELL_COUNTDOWN_DIGITS);
    // The ten digits lie side by side at equal widths, so digit 7 starts seven tenths of the way
    // across. d must stay within 0 to 9, or the part would fall outside the digits; the callers
    // clamp first.
    const int32_t w = digits.w / 10;
    return HudCellPartUV(digits.id, w * d, 0, w, digits.h);
}

// A label's cell a texel short of its right and bottom edges.
HudUV InsetLabelUV(HudCellId id)
{
    const HudCell& c = HudCellOf(id);
    return HudCellPartUV(id, 0, 0, c.w - 1, c.h - 1);
}

} // namespace

// A label beside its strip.

void CLabelledReadout::Render(IDirect3DDevice8* device)
{
    m_Label.Draw(device);
    // The strip belongs to the derived class and is reached through the virtual DigitCells, which
    // lets these shared steps work for strips of different types.
    DigitCells().Render(device);
}

HRESULT CLabelledReadout::Invalidate()
{
    m_Label.InvalidateDeviceObjects();
    return DigitCells().InvalidateBuffers();
}

void CLabelledReadout::Release()
{
    m_Label.Release();
    DigitCells().Release();
}

void CLabelledReadout::PlaceLabel(float x, float y)
{
    m_Label.SetPosition(x, y, 0, 1);
    m_Label.Upload();
}

// The countdown.

int CCountdownReadout::Load(IDirect3DDevice8* device)
{
    LayOut();
    m_Strip.SetColour(0xFFFFFFFFu);
    m_Strip.CreateBuffers(device);
    m_Value = 99;
    m_Strip.SetCellUV(0, CountdownDigitUV(9));
    m_Strip.SetCellUV(1, CountdownDigitUV(9));
    m_Strip.UploadInPlace();
    return 1;
}

void CCountdownReadout::LayOut()
{
    const float sx = g_ScreenScaleX, sy = g_ScreenScaleY;
    // Both cells are 44 by 52 layout units and meet at 319.5, the middle of the 640 frame less
    // half a unit.
    m_Strip.SetCellRect(0, 275.5f * sx, 15.5f * sy, 319.5f * sx, 67.5f * sy);
    m_Strip.SetCellRect(1, 319.5f * sx, 15.5f * sy, 363.5f * sx, 67.5f * sy);
}

void CCountdownReadout::Reset() { Show(99); }

void CCountdownReadout::Show(int32_t value)
{
    m_Value = value;
    // The value is kept as given and clamped just for display, because there are two cells: 120
    // shows 99 and -3 shows 00, while Value() still returns 120 or -3.
    const int n = value < 0 ? 0 : (value > 99 ? 99 : value);
    m_Strip.SetCellUV(0, CountdownDigitUV(n / 10));
    m_Strip.SetCellUV(1, CountdownDigitUV(n % 10));
    m_Strip.Upload();
}

void CCountdownReadout::SetValue(int32_t value)
{
    if (value <= 10) {
        // Green and blue fall together while red stays full. 10 gives 255, plain white; 5 gives
        // 127, or 0xFFFF7F7F; 0 and below give pure red. The tint is set ahead of Show, which ends
        // with the upload.
        const uint32_t gb = static_cast<uint32_t>(static_cast<float>(value < 0 ? 0 : value) * 0.1f * 255.0f);
        m_Strip.SetColour(0xFFFF0000u | (gb << 8) | gb);
    }
    Show(value);
}

void CCountdownReadout::Render(IDirect3DDevice8* device) { m_Strip.RenderTriangles(device, 0, 8); }

HRESULT CCountdownReadout::Restore(IDirect3DDevice8* device)
{
    // The screen scale may differ after a reset, so the corners are worked out again before the
    // buffer is rebuilt from them.
    LayOut();
    return m_Strip.RestoreBuffer(device);
}

HRESULT CCountdownReadout::Invalidate() { return m_Strip.InvalidateBuffers(); }

void CCountdownReadout::Release() { m_Strip.Release(); }

// The distance.

// The texel rows the LINE label and the degree sign sample.
constexpr int kLineLabelRows = 27;
constexpr int kCelsiusRows = 32;

int CDistanceReadout::Load(IDirect3DDevice8* device)
{
    const HudCell& line = HudCellOf(HUD_CELL_LINE);
    // A label that cannot be made ends the load here, before the strip has any buffers.
    if (!CreateCellSprite(m_Label, device, 64, 30, HudCellPartUV(line.id, 0, 0, line.w, kLineLabelRows))) return 0;
    LayOut();
    m_Strip.CreateBuffers(device);
    m_Strip.SetDrawRange(0, 34);
    Show(0);
    m_Strip.UploadInPlace();
    return 1;
}

void CDistanceReadout::LayOut() { m_Strip.LayOutScaled(kDistanceRow, 499.5f, 11.5f, 3, true); }

void CDistanceReadout::Reset()
{
    PlaceLabel(432, 12);
    Show(0);
    m_Strip.Upload();
}

// Fills the digit cells without uploading. The callers choose the next step: Load uploads in
// place, SetValue and Reset use the ordinary upload, and Restore rebuilds the buffer afterwards.
void CDistanceReadout::Show(float value)
{
    m_Value = value;
    // The clamp keeps every digit within 0 to 9. m_Value above still holds the unclamped length.
    if (value < 0.0f) value = 0.0f;
    if (value > 99.99f) value = 99.99f;
    const int n = static_cast<int>(value);
    m_Strip.SetDigit(0, n / 10);
    m_Strip.SetDigit(1, n % 10);
    // Decimals are cut off, not rounded. 12.375 gives n = 12 and f = 3.75, so tenths is 3; the
    // remaining 0.75 times ten is 7.5, cut to 7, and the strip reads 12.37.
    const float f = (value - static_cast<float>(n)) * 10.0f;
    const int tenths = static_cast<int>(f);
    m_Strip.SetDigit(3, tenths);
    m_Strip.SetDigit(4, static_cast<int>((f - static_cast<float>(tenths)) * 10.0f));
}

void CDistanceReadout::SetValue(float value)
{
    Show(value);
    m_Strip.Upload();
}

HRESULT CDistanceReadout::Restore(IDirect3DDevice8* device)
{
    HRESULT hr = m_Label.RestoreDeviceObjects(device, 1);
    if (FAILED(hr)) return hr;
    LayOut();
    // The row of glyphs has just been laid out afresh, so the digits are put back from the kept
    // value before the buffer is restored.
    Show(m_Value);
    return m_Strip.RestoreBuffer(device);
}

// The target weight.

int CTargetWeightReadout::Load(IDirect3DDevice8* device, int goalLabel)
{
    // The two labels differ in width as well as in cell, so the choice is made once, when the
    // sprite is created.
    const int made = goalLabel ? CreateCellSprite(m_Label, device, 60, 30, HudCellUV(HUD_CELL_GOAL))
                               : CreateCellSprite(m_Label, device, 67, 30, InsetLabelUV(HUD_CELL_BEST));
    if (!made) return 0;
    m_OneCell = 0;
    LayOut();
    m_Strip.CreateBuffers(device);
    m_Strip.SetDrawRange(0, 34);
    m_Strip.SetWeight(0);
    m_Strip.UploadInPlace();
    return 1;
}

void CTargetWeightReadout::LayOut() { m_Strip.LayOutScaled(kWeightRow, 499.5f, 39.5f, 3, true); }

void CTargetWeightReadout::Reset()
{
    PlaceLabel(432, 40);
    SetWeight(0);
}

void CTargetWeightReadout::SetWeight(float grams)
{
    m_Value = grams;
    m_Strip.SetWeight(grams);
    m_Strip.Upload();
}

// The base class's Render is not virtual, so this one runs only when called through
// CTargetWeightReadout itself. Through a base reference m_OneCell would have no effect.
void CTargetWeightReadout::Render(IDirect3DDevice8* device)
{
    m_Label.Draw(device);
    // Two triangles make up the first cell; 32 cover the whole row of six.
    m_Strip.RenderTriangles(device, 0, m_OneCell ? 2 : 32);
}

HRESULT CTargetWeightReadout::Restore(IDirect3DDevice8* device)
{
    HRESULT hr = m_Label.RestoreDeviceObjects(device, 1);
    if (FAILED(hr)) return hr;
    LayOut();
    m_Strip.SetWeight(m_Value);
    return m_Strip.RestoreBuffer(device);
}

// The points.

int CPointsReadout::Load(IDirect3DDevice8* device)
{
    const HudCell& points = HudCellOf(HUD_CELL_POINTS);
    if (!CreateCellSprite(m_Label, device, 76, 28, HudCellPartUV(points.id, 0, 0, points.w, points.h - 1))) return 0;
    // This class has no layout step of its own: CreateSeparated here and the strip's Restore later
    // stand where the other read-outs call LayOut.
    m_Strip.CreateSeparated(device);
    return 1;
}

void CPointsReadout::Reset()
{
    PlaceLabel(24, 12);
    SetValue(0);
}

void CPointsReadout::SetValue(int32_t points)
{
    m_Value = points;
    m_Strip.SetSeparated(points);
    m_Strip.Upload();
}

HRESULT CPointsReadout::Restore(IDirect3DDevice8* device)
{
    HRESULT hr = m_Label.RestoreDeviceObjects(device, 1);
    if (FAILED(hr)) return hr;
    return m_Strip.Restore(device);
}

// The temperature.

void CTemperatureReadout::RangeOf(int32_t lakeSpot, int32_t* minimum, int32_t* maximum)
{
    // Spots 0 and 1, and any negative number, get 16 to 20 degrees; the rest get 17 to 23.
    const bool near = lakeSpot <= 1;
    *minimum = near ? 16 : 17;
    *maximum = near ? 20 : 23;
}

int CTemperatureReadout::Load(IDirect3DDevice8* device)
{
    if (!CreateCellSprite(m_Label, device, 83, 27, InsetLabelUV(HUD_CELL_WATER))) return 0;
    LayOut();
    m_Strip.CreateBuffers(device);
    m_Strip.SetDrawRange(0, 16);
    // Start has not run yet, so a fresh object shows 00 here.
    Show();
    m_Strip.UploadInPlace();
    return 1;
}

void CTemperatureReadout::LayOut()
{
    const float sx = g_ScreenScaleX, sy = g_ScreenScaleY;
    for (int c = 0; c < 2; ++c) {
        // The digits span 127.5 to 147.5 and 147.5 to 167.5; the sign follows after a gap of four
        // units.
        const float left = 127.5f + 20.0f * static_cast<float>(c);
        m_Strip.SetCellRect(c, left * sx, 39.5f * sy, (left + 20.0f) * sx, 62.0f * sy);
    }
    m_Strip.SetCellRect(2, 171.5f * sx, 39.5f * sy, 203.5f * sx, 67.5f * sy);
    // The degree sign's cell and the four rows below the LINE label's plate
    // above it.
    const HudCell& celsius = HudCellOf(HUD_CELL_CELSIUS);
    m_Strip.SetCellUV(2, HudCellPartUV(celsius.id, 0, -4, celsius.w, kCelsiusRows));
}

void CTemperatureReadout::Show()
{
    const int n = m_Temperature < 0 ? 0 : (m_Temperature > 99 ? 99 : m_Temperature);
    m_Strip.SetCellUV(0, InterfaceDigitUV(n / 10, true));
    m_Strip.SetCellUV(1, InterfaceDigitUV(n % 10, true));
}

void CTemperatureReadout::Start(int32_t lakeSpot)
{
    m_LakeSpot = lakeSpot;
    PlaceLabel(24, 40);
    int32_t lo, hi;
    RangeOf(lakeSpot, &lo, &hi);
    // Draws again until the remainder reaches the minimum. A remainder by hi stays below hi, so
    // the first temperature is 16 to 19 for the cooler spots and 17 to 22 for the others; the
    // maximum itself can be reached later by drifting.
    do {
        m_Temperature = GameRand() % hi;
    } while (m_Temperature < lo || m_Temperature > hi);
    Show();
    m_Strip.Upload();
}

void CTemperatureReadout::Update()
{
    // A drift needs a draw that 65536 divides, so the temperature usually holds for a very long
    // run of updates.
    if (GameRand() % 65536 != 0) return;
    m_Temperature += (GameRand() & 1) ? 1 : -1;
    int32_t lo, hi;
    RangeOf(m_LakeSpot, &lo, &hi);
    // At a limit the step is lost: 20 plus 1 at spot 0 stays 20.
    m_Temperature = m_Temperature < lo ? lo : (m_Temperature > hi ? hi : m_Temperature);
    Show();
    m_Strip.Upload();
}

HRESULT CTemperatureReadout::Restore(IDirect3DDevice8* device)
{
    HRESULT hr = m_Label.RestoreDeviceObjects(device, 1);
    if (FAILED(hr)) return hr;
    LayOut();
    Show();
    return m_Strip.RestoreBuffer(device);
}

// The tension gauge.

int CTensionGauge::Load(IDirect3DDevice8* device)
{
    if (!CreateCellSprite(m_Frame, device, 296, 48, HudCellUV(HUD_CELL_GAUGE_FRAME))) return 0;
    m_Frame.SetPosition(176, 424, 0, 1);
    m_Frame.Upload();
    // The scale must be known before Reset, which lays the fill out with it.
    ReadScale(device);
    // Sets what LayOutFill never touches: depth, the 1.0 after it and the white colour. Later
    // layouts write just position and texture coordinates.
    for (SpriteVertex& v : m_Fill)
        v = SpriteVertex{0, 0, 0, 1.0f, 0xFFFFFFFFu, 0, 0};
    Reset();
    return 1;
}

void CTensionGauge::ReadScale(IDirect3DDevice8* device)
{
    const D3DVIEWPORT8 vp = ViewportOf(device);
    m_ScaleX = LayoutScaleX(vp.Width);
    m_ScaleY = LayoutScaleY(vp.Height);
}

void CTensionGauge::Reset()
{
    m_FillWidth = 0;
    LayOutFill();
}

void CTensionGauge::SetValue(int32_t tension)
{
    // A tension of 1000 spans the frame's 296 units. 500 gives 148, which holds ten whole steps of
    // 14, so the fill is 140 wide. A full gauge stops at 21 steps, or 294. The new width reaches
    // the vertices at the next Render.
    float w = static_cast<float>(tension) * 0.296f;
    if (w > 296.0f) w = 296.0f;
    if (w < 0.0f) w = 0.0f;
    m_FillWidth = static_cast<float>(static_cast<int>(w / 14.0f)) * 14.0f;
}

void CTensionGauge::LayOutFill()
{
    // The half pixel comes off after scaling, since Direct3D 8 puts pixel centres on whole
    // coordinates; this lines texels up with pixels.
    const float left = 176.0f * m_ScaleX - 0.5f, right = (176.0f + m_FillWidth) * m_ScaleX - 0.5f;
    const float top = 424.0f * m_ScaleY - 0.5f, bottom = 472.0f * m_ScaleY - 0.5f;
    // The fill's cell from its left edge, as wide as the fill.
    const HudUV fill = HudCellUV(HUD_CELL_GAUGE_FILL);
    // The right texture edge moves with the width, one texel per layout unit, so a growing fill
    // uncovers more of the picture and does not stretch it.
    const float u1 = fill.u0 + m_FillWidth * kHudTexel;
    const float xs[4] = {left, right, left, right}, ys[4] = {top, top, bottom, bottom};
    const float us[4] = {fill.u0, u1, fill.u0, u1}, vs[4] = {fill.v0, fill.v0, fill.v1, fill.v1};
    for (int i = 0; i < 4; ++i) {
        m_Fill[i].x = xs[i];
        m_Fill[i].y = ys[i];
        m_Fill[i].u = us[i];
        m_Fill[i].v = vs[i];
    }
}

void CTensionGauge::Render(IDirect3DDevice8* device)
{
    if (!device) return;
    LayOutFill();
    device->SetVertexShader(SPRITE_FVF);
    // The vertices are drawn straight from memory, so the fill has no buffer to lose or restore.
    // The frame is drawn afterwards to lie over it.
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_Fill, sizeof(SpriteVertex));
    m_Frame.Draw(device);
}

HRESULT CTensionGauge::Restore(IDirect3DDevice8* device)
{
    ReadScale(device);
    return m_Frame.RestoreDeviceObjects(device, 1);
}

HRESULT CTensionGauge::Invalidate() { return m_Frame.InvalidateDeviceObjects(); }

void CTensionGauge::Release() { m_Frame.Release(); }
