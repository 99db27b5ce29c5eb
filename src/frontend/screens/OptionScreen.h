// The machine that the conditions and display settings screens share: three
// rows, each with a value label; deciding a row opens its values in a box on
// the right (the current value slides out of its label, the others unfold
// below it), a glowing option cursor marks one, and deciding an option
// applies it at once and folds the box shut again. The screens say what the
// rows hold and what applying does.
#pragma once

#include <cstdint>

#include "frontend/screens/MenuScreen.h"

constexpr int32_t OPTION_ROWS = 3;
constexpr int32_t OPTION_MAX = 9;
constexpr int32_t OPTION_BOX_SPRITES = 13;

// Steps of the machine.
enum OptionStep : int32_t {
    OPTION_STEP_FIRST_BROWSING = 0,
    OPTION_STEP_OPENING = 1, // 1 to 3: the box of row step - 1 opens
    OPTION_STEP_PLACE_CURSOR = 4,
    OPTION_STEP_CHOOSING = 5,
    OPTION_STEP_CLOSING = 6, // 6 to 8: the box of row step - 6 closes
    OPTION_STEP_DIALOG = 9,
};

// The dim colour of the other rows' value labels while a box is open.
constexpr D3DCOLOR OptionDimColour(int32_t level)
{
    return (static_cast<uint32_t>(255 - 2 * (level / 3)) << 24) | static_cast<uint32_t>(255 - level / 2) * 0x010101u;
}

class COptionScreen : public CMenuScreen {
public:
    int32_t OnDecide() override;
    void LayoutScreenHitRects() override;
    HRESULT FrameMove(CKeyMouseInput* input) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device) override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;

    // What the screens fill in.
    virtual int32_t OptionCount(int32_t row) const = 0;
    virtual CSprite2D& Option(int32_t row, int32_t option) = 0;
    virtual float OptionX(int32_t row, int32_t option) const = 0;
    virtual int32_t CurrentValue(int32_t row) const = 0;
    // The value label a row shows now.
    virtual CSprite2D& ValueLabel(int32_t row) = 0;
    virtual bool Available(int32_t row, int32_t option) const { return true; }
    virtual void StartChoice() = 0;
    virtual void ApplyChoice() = 0;
    // Whether a key move onto the back row in the first browsing selects the bar's first button.
    virtual bool MoveToBackSelectsFirst() const { return true; }

    // Creates the option cursor and the box (both uploaded) and lays the
    // option rectangles out.
    void CreateBox(IDirect3DDevice8* device);
    void DrawBox(IDirect3DDevice8* device, IDirect3DTexture8* pb00);
    // The colour of an option at a level (unavailable ones grey at a third).
    D3DCOLOR OptionColour(int32_t row, int32_t option, int32_t level) const;

    CSprite2D m_OptionCursor;
    CSprite2D m_Box[OPTION_BOX_SPRITES];
    CIntRect m_OptionRects[OPTION_MAX];
    int32_t m_Choosing = 0;
    int32_t m_ChosenRow = 0;
    int32_t m_Step = OPTION_STEP_FIRST_BROWSING;
    int32_t m_OptionMark = 0;
    int32_t m_OptionCount = 0;
    int32_t m_Level = 0;
    int32_t m_OptionAlpha = 1;
    int32_t m_CloseStep = 0;
    int32_t m_OptionFalling = 0;

protected:
    // The option rectangle k for the box of a row, in client pixels.
    CIntRect OptionRect(int32_t row, int32_t option) const;
    void CloseBox();
    void Browse(CKeyMouseInput* input, bool first);
    void Choose(CKeyMouseInput* input);
    void MoveMark(int32_t direction);
    void DimOtherRows(int32_t row, int32_t level);
};
