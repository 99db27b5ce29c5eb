/*
 * Sets up the main menu's panels, stripes, fish and music, then runs a cursor over the item rows
 * and the back row below them. FrameMove turns keys and mouse movement into cursor moves and fades
 * two panels a step: the one under the cursor up, the one it left down. Render draws just those
 * two, so MoveCursorTo has to keep m_Cursor, m_PreviousCursor and m_PanelLevels in step. OnDecide
 * either begins the leave or posts a close request.
 */
#include "frontend/screens/MainMenuScreen.h"

#include "engine/app/AppWindow.h"
#include "engine/app/SharedResources.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/platform/MusicPlayer.h"
#include "frontend/screens/MenuInput.h"

HRESULT CMainMenuScreen::Load(IDirect3DDevice8* device, CSoundDevice*, CSharedResources* shared, CPlayerProfile*)
{
    m_ItemCount = MAIN_MENU_ITEMS;
    LayoutHitRects();
    m_Textures[MENU_TEX_BACKGROUND] = GetPackTexture("bg01.tpk", "bg01.dds");
    m_List.Load(device, 1, MAIN_MENU_ITEMS);
    MakeCellSprite(m_Caption, device, MenuCellOf(CELL_CAPTION_MAIN_MENU), 213, 29, 0xFFFFFFFFu);
    m_TitleStrip.Load(device, 1);
    for (int32_t i = 0; i < MAIN_MENU_ITEMS; ++i) {
        // Colour 0 has no alpha, so a panel stays unseen until FrameMove fades it in.
        MakeCellSprite(m_Descriptions[i], device, MenuCellOf(CELL_PANEL_TOURNAMENT, i), 256, 126, 0);
    }
    HRESULT hr = m_Stripes.Create(device);
    if (FAILED(hr)) {
        return hr;
    }
    m_Bar.SetMode(BUTTON_BAR_SAVE_QUIT);
    m_FishLoaded = m_Fish.Load(device, &shared->m_ModelLibrary, &shared->m_TextureLibrary, 0);
    // The kind's packs are left set by the load: later look-ups must not search them.
    shared->m_ModelLibrary.SetPackName("");
    shared->m_TextureLibrary.SetPackName("");
    // Tested after the pack names are cleared, so that a failed load clears them too.
    if (!m_FishLoaded) {
        return E_FAIL;
    }
    m_Fish.m_Transform.Scale(0.186f);
    m_Fish.m_Transform.Yaw(-2.51f);
    m_Fish.m_Transform.m_Position = D3DXVECTOR3(-0.2f, -0.15f, 2.05f);
    m_Fish.Animate(); // posed once; the fish keeps still
    // The music goes on from the screen before when it is the same piece.
    if (SUCCEEDED(shared->m_MusicPlayer.Select(MENU_MUSIC_MENUS))) {
        shared->m_MusicPlayer.ApplyVolume();
    }
    m_FishCamera.Reset();
    m_FishCamera.SetProjection(1024, 512, CAMERA_FOV_Y_LOWER);
    // The previous row starts as the back row, which has no panel, so nothing fades out at first.
    m_PreviousCursor = MAIN_MENU_ITEMS;
    for (int32_t& level : m_PanelLevels) {
        level = 0;
    }
    return 0;
}

// Makes row the cursor and the old cursor the row that fades out. Going 0, 1, 2 takes panel 0 out
// of the drawn pair, so its level drops to 0 and it later fades in afresh; going 0, 1, 0 keeps its
// level, and the panel brightens from where it had faded to. The back row, 3, indexes the extra
// last entry of m_PanelLevels. Callers pass a row other than m_Cursor.
void CMainMenuScreen::MoveCursorTo(int32_t row)
{
    int32_t old = m_PreviousCursor;
    m_PreviousCursor = m_Cursor;
    m_Cursor = row;
    if (row != old) {
        m_PanelLevels[old] = 0;
    }
    PlaySound(BANK_SOUND_MOVE);
}

HRESULT CMainMenuScreen::FrameMove(CKeyMouseInput* input)
{
    // Three items and the back row make four positions: down from 3 gives 4 % 4 = 0, up from 0
    // gives 3 % 4 = 3. An accepted down restarts the guard, which then holds back an up in the
    // same step.
    const int32_t positions = m_ItemCount + 1;
    if (MenuDown(input) && MenuGuardPassed(m_LastInputTime, MENU_GUARD_MS)) {
        MoveCursorTo((m_Cursor + 1) % positions);
        m_LastInputTime = MenuNow();
    }
    if (MenuUp(input) && MenuGuardPassed(m_LastInputTime, MENU_GUARD_MS)) {
        MoveCursorTo((m_Cursor + positions - 1) % positions);
        m_LastInputTime = MenuNow();
    }
    // A pointer at rest on an item must not undo a move made by key, so the rectangles count only
    // when the mouse has moved.
    if (input->MouseMoved()) {
        for (int32_t i = 0; i < m_ItemCount; ++i) {
            if (i != m_Cursor && MenuCursorIn(input, m_HitRects[i])) {
                MoveCursorTo(i);
            }
        }
    }
    // The colour is set before the level steps, so a fresh panel is first shown at 0. Steps of 16
    // reach 240 after fifteen and are held at 255 on the sixteenth.
    if (OnItemRow(m_Cursor)) {
        int32_t& level = m_PanelLevels[m_Cursor];
        ColourSprite(m_Descriptions[m_Cursor], FadeWhite(level));
        level = LevelUp(level, 16);
    }
    if (OnItemRow(m_PreviousCursor)) {
        int32_t& level = m_PanelLevels[m_PreviousCursor];
        ColourSprite(m_Descriptions[m_PreviousCursor], FadeWhite(level));
        level = LevelDown(level, 16);
    }
    return 0;
}

int32_t CMainMenuScreen::OnDecide()
{
    if (!OnBackRow()) {
        PlaySound(BANK_SOUND_DECIDED);
        BeginLeave(1);
    } else if (m_Bar.m_Choice == 0) {
        PlaySound(BANK_SOUND_DECIDED);
        BeginLeave(1);
    } else if (m_Bar.m_Choice == 1) {
        PlaySound(BANK_SOUND_DECISION);
        // The close request goes through the message queue; the application
        // opens the quit overlay over this screen between frame steps.
        AppWindow()->PostClose();
    }
    return 1;
}

HRESULT CMainMenuScreen::Render(IDirect3DDevice8* device)
{
    m_Stripes.Render(device, m_Textures[MENU_TEX_PB00]);
    device->SetTexture(0, m_Textures[MENU_TEX_PB02]);
    // The panel fading out goes first, so the one fading in lies over it.
    if (OnItemRow(m_PreviousCursor)) {
        m_Descriptions[m_PreviousCursor].Draw(device);
    }
    if (OnItemRow(m_Cursor)) {
        m_Descriptions[m_Cursor].Draw(device);
    }
    if (m_FishLoaded) {
        // Unlit, under the emblem's view.
        BeginModelPass(device, m_FishCamera, false);
        m_Fish.Render(device);
        EndModelPass(device);
    }
    return 0;
}

HRESULT CMainMenuScreen::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    HRESULT first = 0;
    for (CSprite2D& s : m_Descriptions) {
        MenuRestore(s, device, &first);
    }
    return first;
}

HRESULT CMainMenuScreen::InvalidateDeviceObjects()
{
    for (CSprite2D& s : m_Descriptions) {
        s.InvalidateDeviceObjects();
    }
    return 0;
}

HRESULT CMainMenuScreen::DeleteDeviceObjects()
{
    for (CSprite2D& s : m_Descriptions) {
        s.Release();
    }
    m_Stripes.Release();
    m_Fish.Release();
    // Keeps Render from drawing the released fish.
    m_FishLoaded = 0;
    return 0;
}
