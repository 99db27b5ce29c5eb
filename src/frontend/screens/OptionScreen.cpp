/*
 * Lets the player open a row's options in place, pick one and close them again, as a small state
 * machine on m_Step. OnDecide notes the row; FrameMove then slides out the current value, unfolds
 * the options, places the mark and hands input to Choose. CloseBox starts the fade back, after
 * which Browse moves the row cursor again. m_Level drives the fades and m_ScreenPhase splits the
 * opening in two, so both must be reset when a step begins.
 */
#include "frontend/screens/OptionScreen.h"

#include "engine/platform/KeyMouseInput.h"
#include "frontend/screens/MenuInput.h"

namespace {

constexpr float kRowY0 = 124.0f;
constexpr float kValueX = 232.0f;
constexpr float OptionRowY(int32_t row) { return kRowY0 + 32.0f * static_cast<float>(row); }

} // namespace

void COptionScreen::CreateBox(IDirect3DDevice8* device)
{
    // Colour 0 keeps the mark invisible until FrameMove gives it an alpha.
    MakeCellSprite(m_OptionCursor, device, MenuCellOf(CELL_GLOW), 376, 120, 0);
    const MenuCell& top = MenuCellOf(CELL_FRAME_TOP);
    MakeCellSprite(m_Box[0], device, top, 360, 108, 0xFFFFFFFFu);
    // The eleven middle pieces are 23 high; the last spans 365 to 388, and the bottom piece at 383
    // is drawn over its end.
    for (int k = 0; k < 11; ++k) {
        MakeCellSprite(m_Box[1 + k], device, 288, 23, MenuCellOf(CELL_FRAME_MIDDLE), 360,
                       static_cast<float>(135 + 23 * k), 0xFFFFFFFFu);
    }
    // The bottom is the top's cell turned upside down.
    MakeCellSprite(m_Box[12], device, top.w, top.h, top.x, top.y + top.h, top.x + top.w, top.y, 360, 383, 0xFFFFFFFFu);
    LayoutScreenHitRects();
}

void COptionScreen::DrawBox(IDirect3DDevice8* device, IDirect3DTexture8* pb00)
{
    device->SetTexture(0, pb00);
    for (CSprite2D& s : m_Box) {
        s.Draw(device);
    }
    // Additive blending makes the mark brighten what lies under it. The normal factors must be put
    // back, since RenderCommon does not set them and later sprites would glow too.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    m_OptionCursor.Draw(device);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// Lays the rectangles out as if row 0 were open; OptionRect moves them down for other rows.
void COptionScreen::LayoutScreenHitRects()
{
    for (int32_t k = 0; k < OPTION_MAX; ++k) {
        m_OptionRects[k] = ScaledRect(376, static_cast<float>(120 + 32 * k), 544, static_cast<float>(148 + 32 * k),
                                      m_ScaleX, m_ScaleY);
    }
}

// An open list starts at its own row, so the shift is one 32-unit pitch per row: row 2 at a
// vertical scale of 1.5 moves by 96 pixels.
CIntRect COptionScreen::OptionRect(int32_t row, int32_t option) const
{
    CIntRect r = m_OptionRects[option];
    const int32_t shift = static_cast<int32_t>(32.0f * static_cast<float>(row) * m_ScaleY);
    r.m_Top += shift;
    r.m_Bottom += shift;
    return r;
}

// An unavailable option is grey at a third of the level: 255 gives alpha 85, or 0x557F7F7F.
D3DCOLOR COptionScreen::OptionColour(int32_t row, int32_t option, int32_t level) const
{
    if (!Available(row, option)) {
        return (static_cast<uint32_t>(level / 3) << 24) | 0x7F7F7Fu;
    }
    return FadeWhite(level);
}

void COptionScreen::DimOtherRows(int32_t row, int32_t level)
{
    for (int32_t r = 0; r < OPTION_ROWS; ++r) {
        if (r != row) {
            ColourSprite(ValueLabel(r), OptionDimColour(level));
        }
    }
}

// Unlike the base version this does not leave the screen by itself. m_ChosenRow is set before
// StartChoice, and phase 0 makes an opening begin with the slide.
int32_t COptionScreen::OnDecide()
{
    m_ScreenPhase = 0;
    m_ChosenRow = m_Cursor;
    StartChoice();
    PlaceSprite(m_OptionCursor, 376, static_cast<float>(120 + 32 * m_OptionMark), 0);
    if (!OnBackRow()) {
        PlaySound(BANK_SOUND_DECISION);
    }
    return 1;
}

void COptionScreen::CloseBox()
{
    m_Level = 255;
    m_ScreenPhase = 0;
    // Spreads the mark's fade over the closing: an alpha of 224 loses 14 per update and is gone
    // after 16 of the 18 updates.
    m_CloseStep = m_OptionAlpha / 16;
    // Must come before m_ChosenRow is overwritten, because the closing step belongs to the row
    // that was open.
    m_Step = OPTION_STEP_CLOSING + m_ChosenRow;
    m_ChosenRow = m_Cursor;
    m_Choosing = 0;
    PlaySound(BANK_SOUND_DECISION);
}

// Moves the cursor over the items and the back row, wrapping at both ends. With three items there
// are four positions, so up from 0 gives (0 + 4 - 1) % 4 = 3, the back row.
void COptionScreen::Browse(CKeyMouseInput* input, bool first)
{
    const int32_t positions = m_ItemCount + 1;
    int32_t moved = -1;
    if (MenuDown(input) && MenuGuardPassed(m_LastInputTime, MENU_GUARD_MS)) {
        moved = (m_Cursor + 1) % positions;
        m_LastInputTime = MenuNow();
    } else if (MenuUp(input) && MenuGuardPassed(m_LastInputTime, MENU_GUARD_MS)) {
        moved = (m_Cursor + positions - 1) % positions;
        m_LastInputTime = MenuNow();
    }
    if (moved >= 0) {
        if (first) {
            m_PreviousCursor = m_Cursor;
        }
        m_Cursor = moved;
        if (first && OnBackRow() && MoveToBackSelectsFirst()) {
            m_Bar.m_Choice = 0;
        }
        PlaySound(BANK_SOUND_MOVE);
    }
    // Tested only when the mouse has moved, so a resting pointer does not pull the cursor back
    // after a key press.
    if (input->MouseMoved()) {
        for (int32_t i = 0; i < m_ItemCount; ++i) {
            if (i != m_Cursor && MenuCursorIn(input, m_HitRects[i])) {
                if (first) {
                    m_PreviousCursor = m_Cursor;
                }
                m_Cursor = i;
                PlaySound(BANK_SOUND_MOVE);
                if (!first) {
                    break;
                }
            }
        }
    }
}

void COptionScreen::MoveMark(int32_t direction)
{
    // Unavailable options are skipped; with none available the mark stays.
    int32_t mark = m_OptionMark;
    for (int32_t tries = 0; tries < m_OptionCount; ++tries) {
        // Adding the count keeps the remainder from going negative: with four options, -1 from 0
        // gives 3. The last try returns to the starting mark.
        mark = (mark + direction + m_OptionCount) % m_OptionCount;
        if (Available(m_ChosenRow, mark)) {
            m_OptionMark = mark;
            break;
        }
    }
    PlaySound(BANK_SOUND_MOVE);
}

void COptionScreen::Choose(CKeyMouseInput* input)
{
    // The row cursor stands still while the box is open; the browsing branch of FrameMove starts
    // its blink again.
    m_BlinkEnabled = 0;
    if (MenuDecideEdge(input)) {
        ApplyChoice();
        CloseBox();
        m_LastInputTime = MenuNow();
    } else {
        for (int32_t k = 0; k < m_OptionCount; ++k) {
            if (Available(m_ChosenRow, k) && input->ClickedIn(OptionRect(m_ChosenRow, k))) {
                m_OptionMark = k;
                ApplyChoice();
                CloseBox();
                break;
            }
        }
    }
    // The guard time holds back the pad and Backspace but not the right button. Cancelling closes
    // the box without ApplyChoice.
    bool cancel =
        ((input->PadButtonCancel(0) || MenuBackspace(input)) && MenuGuardPassed(m_LastInputTime, MENU_GUARD_MS)) ||
        MenuRightPressed(input);
    if (cancel) {
        CloseBox();
        m_LastInputTime = MenuNow();
        return;
    }
    if (MenuDown(input) && MenuGuardPassed(m_LastInputTime, MENU_GUARD_MS)) {
        MoveMark(1);
        m_LastInputTime = MenuNow();
    } else if (MenuUp(input) && MenuGuardPassed(m_LastInputTime, MENU_GUARD_MS)) {
        MoveMark(-1);
        m_LastInputTime = MenuNow();
    }
    if (input->MouseMoved()) {
        for (int32_t k = 0; k < m_OptionCount; ++k) {
            if (k != m_OptionMark && Available(m_ChosenRow, k) && MenuCursorIn(input, OptionRect(m_ChosenRow, k))) {
                m_OptionMark = k;
                PlaySound(BANK_SOUND_MOVE);
                break;
            }
        }
    }
    if (!m_OptionFalling) {
        m_OptionAlpha += 6;
        if (m_OptionAlpha > 224) {
            m_OptionAlpha = 224;
            m_OptionFalling = 1;
        }
    } else {
        m_OptionAlpha -= 6;
        if (m_OptionAlpha < 32) {
            m_OptionAlpha = 32;
            m_OptionFalling = 0;
        }
    }
    // Row 1 with mark 2 gives 216, the unscaled top of the same option's hit rectangle.
    PlaceSprite(m_OptionCursor, 376, static_cast<float>(120 + 32 * (m_OptionMark + m_ChosenRow)),
                CursorColour(m_OptionAlpha));
}

// UpdateCommon calls this even while row input is off, which is how the open box keeps getting
// input.
HRESULT COptionScreen::FrameMove(CKeyMouseInput* input)
{
    switch (m_Step) {
    case OPTION_STEP_FIRST_BROWSING:
        Browse(input, true);
        break;
    case OPTION_STEP_OPENING:
    case OPTION_STEP_OPENING + 1:
    case OPTION_STEP_OPENING + 2: {
        const int32_t r = m_Step - OPTION_STEP_OPENING;
        const int32_t v = CurrentValue(r);
        const float y = OptionRowY(r);
        if (m_ScreenPhase == 0) {
            m_Level = LevelUp(m_Level, 15);
            // The factor is 1/255, turning the level into 0 to 1 for the slide from the value
            // column to the option's place.
            const float t = static_cast<float>(m_Level) * 0.003921569f;
            PlaceSprite(Option(r, v), kValueX + (OptionX(r, v) - kValueX) * t, y, FadeWhite(m_Level));
            if (m_Level == 255) {
                m_Level = 0;
                m_ScreenPhase = 1;
            }
        } else {
            // From 0 the eighth step passes 255 and is clamped, so the options are drawn at their
            // final places before the next step begins.
            m_Level += 32;
            if (m_Level > 255) {
                m_Level = 255;
                m_OptionAlpha = 0;
                m_OptionFalling = 0;
                m_Step = OPTION_STEP_PLACE_CURSOR;
            }
            const float w = static_cast<float>(m_Level) * 0.003921569f;
            for (int32_t i = 0; i < OptionCount(r); ++i) {
                CSprite2D& s = Option(r, i);
                s.SetPosition(OptionX(r, i), y + 32.0f * static_cast<float>(i) * w, 0, 0);
                // The current value is already fully lit from the slide, so only the others fade
                // in.
                if (i != v) {
                    s.SetColour(OptionColour(r, i, m_Level));
                }
                s.Upload();
            }
            DimOtherRows(r, m_Level);
        }
        break;
    }
    case OPTION_STEP_PLACE_CURSOR:
        PlaceSprite(m_OptionCursor, 376, static_cast<float>(120 + 32 * (m_OptionMark + m_ChosenRow)),
                    CursorColour(m_OptionAlpha));
        m_OptionAlpha += 8;
        m_Level = 255;
        m_Step = OPTION_STEP_CHOOSING;
        break;
    case OPTION_STEP_CHOOSING:
        if (m_Choosing) {
            Choose(input);
        } else {
            m_InputEnabled = 1;
            m_BlinkEnabled = 1;
            Browse(input, false);
        }
        break;
    case OPTION_STEP_CLOSING:
    case OPTION_STEP_CLOSING + 1:
    case OPTION_STEP_CLOSING + 2: {
        const int32_t r = m_Step - OPTION_STEP_CLOSING;
        // Colours are set before the level drops, so the last of the 18 updates draws level 0 and
        // nothing stays half faded.
        for (int32_t i = 0; i < OptionCount(r); ++i) {
            ColourSprite(Option(r, i), OptionColour(r, i, m_Level));
        }
        DimOtherRows(r, m_Level);
        m_Level -= 15;
        if (m_Level < 0) {
            m_Level = 0;
            m_Step = OPTION_STEP_CHOOSING;
            m_InputEnabled = 1;
        }
        m_OptionAlpha = m_OptionAlpha - m_CloseStep < 0 ? 0 : m_OptionAlpha - m_CloseStep;
        ColourSprite(m_OptionCursor, CursorColour(m_OptionAlpha));
        break;
    }
    default:
        break;
    }
    return 0;
}

// This, the invalidate and the delete walk the same sprites, so a sprite added to one belongs in
// all three.
HRESULT COptionScreen::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    HRESULT first = 0;
    for (int32_t r = 0; r < OPTION_ROWS; ++r) {
        MenuRestore(ValueLabel(r), device, &first);
        for (int32_t i = 0; i < OptionCount(r); ++i) {
            MenuRestore(Option(r, i), device, &first);
        }
    }
    MenuRestore(m_OptionCursor, device, &first);
    for (CSprite2D& s : m_Box) {
        MenuRestore(s, device, &first);
    }
    return first;
}

HRESULT COptionScreen::InvalidateDeviceObjects()
{
    for (int32_t r = 0; r < OPTION_ROWS; ++r) {
        ValueLabel(r).InvalidateDeviceObjects();
        for (int32_t i = 0; i < OptionCount(r); ++i) {
            Option(r, i).InvalidateDeviceObjects();
        }
    }
    m_OptionCursor.InvalidateDeviceObjects();
    for (CSprite2D& s : m_Box) {
        s.InvalidateDeviceObjects();
    }
    return 0;
}

HRESULT COptionScreen::DeleteDeviceObjects()
{
    for (int32_t r = 0; r < OPTION_ROWS; ++r) {
        ValueLabel(r).Release();
        for (int32_t i = 0; i < OptionCount(r); ++i) {
            Option(r, i).Release();
        }
    }
    m_OptionCursor.Release();
    for (CSprite2D& s : m_Box) {
        s.Release();
    }
    return 0;
}
