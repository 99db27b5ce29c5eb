/*
 * Runs a menu that shows one entry's artwork at a time and asks for a yes before it leaves with
 * that entry. FrameMove either feeds the open dialog or moves the cursor, then steps the
 * brightness levels that Render's sprites take their colour from. Only two entries are live at
 * once, m_Cursor fading in and m_PreviousCursor fading out, so Render draws just those two.
 * OnDecide opens the dialog, and from then on m_ConfirmOpen keeps FrameMove away from the browsing
 * code until the answer is no.
 */
#include "frontend/screens/PictureMenuScreen.h"

#include "engine/app/SharedResources.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/platform/MusicPlayer.h"
#include "frontend/screens/MenuInput.h"

// The device and shared must be valid, while the sound and profile arguments go unused. Nothing
// here fills the PB00 and PB02 textures given to the dialog, so they must be in place before this
// runs.
HRESULT CPictureMenuScreen::Load(IDirect3DDevice8* device, CSoundDevice*, CSharedResources* shared, CPlayerProfile*)
{
    m_ItemCount = PICTURE_MENU_ENTRIES;
    LayoutHitRects();
    m_OwnTextures[0] = GetPackTexture("pbm.tpk", "pb06.dds");
    m_OwnTextures[1] = GetPackTexture("pbs.tpk", "pb07.dds");
    m_Textures[MENU_TEX_BACKGROUND] = GetPackTexture("bg02.tpk", "bg02.dds");
    m_List.Load(device, 3, PICTURE_MENU_ENTRIES);
    MakeCellSprite(m_Caption, device, MenuCellOf(CELL_CAPTION_CHOOSE_AN_EVENT), 213, 29, 0xFFFFFFFFu);
    m_TitleStrip.Load(device, 3);
    for (int32_t i = 0; i < PICTURE_MENU_ENTRIES; ++i) {
        const EventGoalRules& goal = kEventGoals[i];
        MakeCellSprite(m_Titles[i], device, MenuCellOf(goal.title), 256, 112, 0);
        MakeCellSprite(m_Pictures[i], device, MenuCellOf(goal.picture), 288, 144, 0);
        MakeCellSprite(m_Labels[i], device, MenuCellOf(goal.wording), 265, 352, 0);
    }
    MakeCellSprite(m_LabelFrame, device, MenuCellOf(CELL_GOAL_FRAME), 264, 376, 0);
    CConfirmDialog::Style style;
    style.dimmerShare = 0.8f;
    m_Confirm.LoadStyled(device, m_Sounds, m_Textures[MENU_TEX_PB00], m_Textures[MENU_TEX_PB02], style);
    m_Bar.SetMode(BUTTON_BAR_BACK);
    if (SUCCEEDED(shared->m_MusicPlayer.Select(MENU_MUSIC_CHOICES))) {
        shared->m_MusicPlayer.ApplyVolume();
        shared->m_MusicPlayer.Stop();
    }
    // Row 3 stands in as the entry being left. Its level starts at 0 like the others, so it has no
    // brightness to fade from.
    m_PreviousCursor = 3;
    for (int32_t& level : m_EntryLevels) {
        level = 0;
    }
    m_FrameLevel = 0;
    m_ConfirmOpen = 0;
    return 0;
}

int32_t CPictureMenuScreen::OnDecide()
{
    if (OnBackRow()) {
        PlaySound(BANK_SOUND_BACK);
        BeginLeave(1);
        return 1;
    }
    SetPaused(true);
    m_Confirm.Open();
    m_ConfirmOpen = 1;
    PlaySound(BANK_SOUND_CONFIRM);
    return 1;
}

// A yes leaves m_ConfirmOpen at 1 and the screen paused, so the cursor cannot move off the chosen
// entry while the screen leaves. Only a no hands control back to browsing.
void CPictureMenuScreen::UpdateConfirm(CKeyMouseInput* input)
{
    if (!m_Confirm.Update(input)) {
        return;
    }
    if (m_Confirm.m_Confirmed) {
        // The entry under the cursor is the answer.
        BeginLeave(0);
    } else {
        m_ConfirmOpen = 0;
        SetPaused(false);
    }
}

// The colour is taken before the level steps, so an entry that starts at level 0 is coloured for 0
// on its first frame and brightens from the next one.
void CPictureMenuScreen::FadeEntry(int32_t entry, bool in)
{
    int32_t& level = m_EntryLevels[entry];
    const D3DCOLOR colour = FadeWhite(level);
    ColourSprite(m_Titles[entry], colour);
    ColourSprite(m_Pictures[entry], colour);
    ColourSprite(m_Labels[entry], colour);
    level = in ? LevelUp(level, 16) : LevelDown(level, 16);
}

HRESULT CPictureMenuScreen::FrameMove(CKeyMouseInput* input)
{
    if (m_ConfirmOpen) {
        UpdateConfirm(input);
        return 0;
    }
    const int32_t positions = m_ItemCount + 1;
    // The entry left two moves ago drops out of the drawn pair, so its level is cleared for a
    // fresh fade next time. Going from 2 to 3 and back to 2 makes row equal old, and entry 2 then
    // brightens from wherever its fade had got to. The old row can be the back row, which is why
    // m_EntryLevels has one element more than there are entries.
    auto moveTo = [&](int32_t row) {
        int32_t old = m_PreviousCursor;
        m_PreviousCursor = m_Cursor;
        m_Cursor = row;
        if (row != old) {
            m_EntryLevels[old] = 0;
        }
        PlaySound(BANK_SOUND_MOVE);
    };
    if (MenuDown(input) && MenuGuardPassed(m_LastInputTime, MENU_GUARD_MS)) {
        moveTo((m_Cursor + 1) % positions);
        m_LastInputTime = MenuNow();
    } else if (MenuUp(input) && MenuGuardPassed(m_LastInputTime, MENU_GUARD_MS)) {
        // Adding positions first keeps the left side of the remainder from going negative: with 6
        // positions, up from row 0 gives 5, the back row.
        moveTo((m_Cursor + positions - 1) % positions);
        m_LastInputTime = MenuNow();
    }
    if (input->MouseMoved()) {
        for (int32_t i = 0; i < m_ItemCount; ++i) {
            if (i != m_Cursor && MenuCursorIn(input, m_HitRects[i])) {
                moveTo(i);
            }
        }
    }
    if (OnItemRow(m_Cursor)) {
        FadeEntry(m_Cursor, true);
    }
    if (OnItemRow(m_PreviousCursor)) {
        FadeEntry(m_PreviousCursor, false);
    }
    // The frame follows whether any entry is selected, not which one, so it holds steady between
    // events and fades out only on the back row.
    m_FrameLevel = OnItemRow(m_Cursor) ? LevelUp(m_FrameLevel, 16) : LevelDown(m_FrameLevel, 16);
    ColourSprite(m_LabelFrame, FadeWhite(m_FrameLevel));
    return 0;
}

HRESULT CPictureMenuScreen::Render(IDirect3DDevice8* device)
{
    // The entry being left is drawn first, so the arriving one blends over it.
    for (int32_t entry : {m_PreviousCursor, m_Cursor}) {
        if (!OnItemRow(entry)) {
            continue;
        }
        device->SetTexture(0, m_OwnTextures[0]);
        m_Titles[entry].Draw(device);
        // Entry 0 has its picture on a different sheet from the rest, so the label's texture must
        // be bound again afterwards.
        device->SetTexture(0, entry == 0 ? m_Textures[MENU_TEX_PB03] : m_OwnTextures[1]);
        m_Pictures[entry].Draw(device);
        device->SetTexture(0, m_Textures[MENU_TEX_PB03]);
        m_Labels[entry].Draw(device);
    }
    device->SetTexture(0, m_Textures[MENU_TEX_PB03]);
    m_LabelFrame.Draw(device);
    m_Confirm.Render(device);
    return 0;
}

// A failure does not stop the loop; every sprite is still tried, and a sprite's error is returned
// ahead of the dialog's.
HRESULT CPictureMenuScreen::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    HRESULT first = 0;
    for (int32_t i = 0; i < PICTURE_MENU_ENTRIES; ++i) {
        MenuRestore(m_Titles[i], device, &first);
        MenuRestore(m_Pictures[i], device, &first);
        MenuRestore(m_Labels[i], device, &first);
    }
    MenuRestore(m_LabelFrame, device, &first);
    HRESULT hr = m_Confirm.Restore(device);
    return FAILED(first) ? first : hr;
}

HRESULT CPictureMenuScreen::InvalidateDeviceObjects()
{
    for (int32_t i = 0; i < PICTURE_MENU_ENTRIES; ++i) {
        m_Titles[i].InvalidateDeviceObjects();
        m_Pictures[i].InvalidateDeviceObjects();
        m_Labels[i].InvalidateDeviceObjects();
    }
    m_LabelFrame.InvalidateDeviceObjects();
    return m_Confirm.Invalidate();
}

HRESULT CPictureMenuScreen::DeleteDeviceObjects()
{
    for (int32_t i = 0; i < PICTURE_MENU_ENTRIES; ++i) {
        m_Titles[i].Release();
        m_Pictures[i].Release();
        m_Labels[i].Release();
    }
    m_LabelFrame.Release();
    // The texture pointers are only dropped, with no Release call here.
    m_OwnTextures[0] = m_OwnTextures[1] = nullptr;
    return m_Confirm.Delete();
}
