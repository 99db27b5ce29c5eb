/*
 * Lists the rows the player's points can reach, shows each one's panel and cost, and takes the
 * payment through a dialog. Load fixes the row count from the profile, and the row after the last
 * listed one is the back row. FrameMove runs Confirm while the dialog is open and Browse
 * otherwise, then steps the fades for whichever row is current. After a yes, Confirm counts
 * m_ShownPoints down to m_TargetPoints, and the profile is written only once the dialog has
 * closed. OnDecide and Confirm set m_Result, which GetResult returns.
 */
#include "frontend/screens/RankSelectScreen.h"

#include "engine/app/SharedResources.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/platform/MusicPlayer.h"
#include "engine/platform/PlayerProfile.h"
#include "frontend/screens/MenuInput.h"

namespace {

// The panel cell of ranks 1 to 5 in "pb02.dds"; ranks 2 and 3 share one.
constexpr int32_t kRankPanelCell[RANK_ROWS] = {0, 0, 1, 1, 2, 3};
constexpr uint32_t kPayGuardMs = 200;
// Given to the dialog as yesFrames. The points countdown runs while the dialog closes on a yes, so
// this has to leave it enough frames to finish.
constexpr int32_t kPayFrames = 91;

} // namespace

// Counts every affordable cost instead of stopping at the first one too high. The result works as
// a row limit only while the costs never fall from one row to the next. Points that cover just the
// first two ranks give 3 rows: the free one and two paid ones.
int32_t RankRowsFor(int32_t points)
{
    int32_t rows = 1;
    for (int32_t r = 1; r < RANK_ROWS; ++r) {
        rows += points >= kRankEntryCosts[r] ? 1 : 0;
    }
    return rows;
}

HRESULT CRankSelectScreen::Load(IDirect3DDevice8* device, CSoundDevice*, CSharedResources* shared,
                                CPlayerProfile* profile)
{
    const int32_t points = profile ? profile->m_Points : 0;
    m_RowCount = RankRowsFor(points);
    m_ItemCount = m_RowCount;
    LayoutHitRects();
    m_Textures[MENU_TEX_BACKGROUND] = GetPackTexture("bg00.tpk", "bg00.dds");
    // On this screen the PB03 slot holds "pb06.dds", which is where Render finds the free row's
    // panel.
    m_Textures[MENU_TEX_PB03] = GetPackTexture("pbm.tpk", "pb06.dds");
    // The list always opens six rows tall; only the listed rows are drawn.
    m_List.Load(device, 2, m_RowCount);
    MakeCellSprite(m_Caption, device, MenuCellOf(CELL_CAPTION_CHOOSE_A_RANK), 213, 29, 0xFFFFFFFFu);
    m_TitleStrip.Load(device, 2);
    MakeCellSprite(m_Panels[0], device, MenuCellOf(CELL_PANEL_PRACTICE_DAY), 256, 120, 0);
    for (int32_t r = 1; r < RANK_ROWS; ++r) {
        MakeCellSprite(m_Panels[r], device, MenuCellOf(CELL_PANEL_ROOKIE_CLASS, kRankPanelCell[r]), 256, 120, 0);
    }
    MakeCellSprite(m_PointsCaption, device, MenuCellOf(CELL_POINTS_CAPTION), 16, 370, 0xFFFFFFFFu);
    MakeCellSprite(m_PointsUnit, device, MenuCellOf(CELL_UNIT_PT), 180, 396, 0xFFFFFFFFu);
    MakeCellSprite(m_CostCaption, device, MenuCellOf(CELL_ENTRY_COST), 256, 152, 0);
    m_CostBar.Create(device, 0, 32, 368 * kSheetTexel, 352 * kSheetTexel, 368 * kSheetTexel, 480 * kSheetTexel);
    ColourSprite(m_CostBar, 0xFFFFFFFFu);
    m_DigitSheet = GetPackTexture("moji.tpk", "moji.dds");
    m_PointsReadout.Create(device, 104, 397, PANEL_DIGITS_NUMBER);
    m_CostReadout.Create(device, 422, 156, PANEL_DIGITS_NUMBER);
    CConfirmDialog::Style style;
    style.panel = CELL_QUESTION_PAY_THE_ENTRY;
    style.decideGuardMs = kPayGuardMs;
    style.yesFrames = kPayFrames;
    m_Confirm.LoadStyled(device, m_Sounds, m_Textures[MENU_TEX_PB00], m_Textures[MENU_TEX_PB02], style);
    m_ConfirmOpen = 0;
    HRESULT hr = m_Stripes.Create(device);
    if (FAILED(hr)) {
        return hr;
    }
    m_CostBarWidth = 0;
    m_CostBarSpeed = 2;
    m_Bar.SetMode(BUTTON_BAR_BACK);
    if (SUCCEEDED(shared->m_MusicPlayer.Select(MENU_MUSIC_CHOICES))) {
        shared->m_MusicPlayer.ApplyVolume();
        shared->m_MusicPlayer.Stop();
    }
    // Starting from the back row means no panel fades out when the screen opens.
    m_PreviousCursor = m_RowCount;
    for (int32_t& level : m_PanelLevels) {
        level = 0;
    }
    m_CostLevel = 0;
    m_TargetPoints = m_ShownPoints = points;
    // A placeholder: MoveTo puts in the row's own cost before a paid row brings the readout up
    // from level 0.
    m_ShownCost = 1000;
    m_PointsReadout.SetValue(points);
    m_PointsReadout.SetColour(0xFF000000u);
    m_PointsReadout.UploadInPlace();
    m_CostReadout.SetValue(m_ShownCost);
    m_CostReadout.SetColour(0);
    m_CostReadout.UploadInPlace();
    m_Result = RANK_RESULT_BACK;
    return 0;
}

void CRankSelectScreen::LayoutScreenHitRects() { m_Confirm.Layout(); }

// Shifts the current row to previous and clears the level of the row that drops out, unless that
// is the row being returned to, which carries on from its present level. The cost bar restarts
// from zero width on each move.
void CRankSelectScreen::MoveTo(int32_t row)
{
    const int32_t old = m_PreviousCursor;
    m_PreviousCursor = m_Cursor;
    m_Cursor = row;
    if (OnBackRow()) {
        m_Bar.m_Choice = 0;
    }
    if (row != old && OnItemRow(old)) {
        m_PanelLevels[old] = 0;
    }
    if (OnItemRow(m_Cursor)) {
        m_ShownCost = kRankEntryCosts[m_Cursor];
    }
    m_CostBarWidth = 0;
    m_CostBarSpeed = 2;
    PlaySound(BANK_SOUND_MOVE);
}

void CRankSelectScreen::Browse(CKeyMouseInput* input)
{
    const int32_t positions = m_RowCount + 1;
    if (MenuDown(input) && MenuGuardPassed(m_LastInputTime, MENU_GUARD_MS)) {
        MoveTo((m_Cursor + 1) % positions);
        m_LastInputTime = MenuNow();
    }
    if (MenuUp(input) && MenuGuardPassed(m_LastInputTime, MENU_GUARD_MS)) {
        MoveTo((m_Cursor + positions - 1) % positions);
        m_LastInputTime = MenuNow();
    }
    if (input->MouseMoved()) {
        for (int32_t i = 0; i < m_RowCount; ++i) {
            if (i != m_Cursor && MenuCursorIn(input, m_HitRects[i])) {
                MoveTo(i);
            }
        }
    }
    // Hovering the button bar selects the back row without MoveTo, so there is no move sound and
    // the bar's m_Choice is left as it is. The inner test matters because this runs on every
    // hovered frame: without it the back row would become its own previous row and cut off the old
    // panel's fade.
    if (m_Bar.m_Hovered) {
        if (!OnBackRow()) {
            m_PreviousCursor = m_Cursor;
            m_Cursor = m_RowCount;
        }
        m_CostBarWidth = 0;
        m_CostBarSpeed = 2;
    }
    // The bar widens faster each frame on a paid row: the widths drawn are 0, 2, 5, 9 and so on up
    // to 119. The next value, 135, is cut to 120 without an upload, so the bar settles at 119
    // pixels.
    if (m_CostBarWidth > 120) {
        m_CostBarWidth = 120;
    } else {
        m_CostBar.SetCorners(408, 162, 408 + m_CostBarWidth, 194);
        // The right texture edge moves one texel for each pixel of width, so the artwork is
        // uncovered from the left and not stretched.
        m_CostBar.SetUV(368 * kSheetTexel, 352 * kSheetTexel, (368 + m_CostBarWidth) * kSheetTexel, 480 * kSheetTexel);
        m_CostBar.Upload();
    }
    if (OnPaidRow()) {
        m_CostBarWidth += m_CostBarSpeed;
        m_CostBarSpeed += 1;
    }
}

// The level goes into red, green and blue alike with full alpha, so 0 gives black and 128 gives
// 0xFF808080. It must stay within 0 to 255, or the channels would run into each other.
void CRankSelectScreen::SetPointsGrey(int32_t level)
{
    const uint32_t l = static_cast<uint32_t>(level);
    m_PointsReadout.SetColour(0xFF000000u | (l << 16) | (l << 8) | l);
    m_PointsReadout.UploadInPlace();
}

// The dialog's state is read before Update, so a change of state can be seen by comparing it with
// the state afterwards.
void CRankSelectScreen::Confirm(CKeyMouseInput* input)
{
    const int32_t before = m_Confirm.m_State;
    const int32_t level = m_Confirm.m_Level;
    if (before == CONFIRM_OPENING || before == CONFIRM_CLOSING_NO) {
        SetPointsGrey(level);
    }
    if (before == CONFIRM_CLOSING_YES) {
        // Each step that lands at or above the target ticks; a step past it is pulled back to the
        // target in silence.
        m_ShownPoints -= m_Step;
        if (m_ShownPoints < m_TargetPoints) {
            m_ShownPoints = m_TargetPoints;
        } else {
            PlaySound(BANK_SOUND_TICK);
        }
        m_PointsReadout.SetValue(m_ShownPoints);
        m_PointsReadout.UploadInPlace();
    }
    const int32_t closed = m_Confirm.Update(input);
    // This holds only on the frame the answer turns to yes, so the cost is taken off once. The
    // countdown itself starts on the next frame.
    if (before == CONFIRM_ASKING && m_Confirm.m_State == CONFIRM_CLOSING_YES) {
        const int32_t cost = kRankEntryCosts[m_Cursor];
        m_TargetPoints = m_ShownPoints - cost;
        // The division drops the remainder: a cost of 1000 gives steps of 16 and reaches the
        // target on the 63rd frame. A cost below 60 would give a step of 0 and no countdown.
        m_Step = cost / 60;
    }
    if (!closed) {
        return;
    }
    m_ConfirmOpen = 0;
    if (m_Confirm.m_Confirmed) {
        BeginLeave(0);
        m_Result = RANK_RESULT_PAID;
        if (m_Profile) {
            // The count shown is what gets stored, so it must have reached m_TargetPoints by the
            // time the dialog closes.
            m_Profile->m_Points = m_ShownPoints;
            // Row 0 is the free row, so row 1 is stored as rank index 0.
            m_Profile->m_RankIndex = m_Cursor - 1;
        }
    } else {
        SetPaused(false);
    }
}

HRESULT CRankSelectScreen::FrameMove(CKeyMouseInput* input)
{
    if (m_ConfirmOpen) {
        Confirm(input);
    } else if (m_InputEnabled) {
        Browse(input);
    }
    if (OnItemRow(m_Cursor)) {
        int32_t& level = m_PanelLevels[m_Cursor];
        ColourSprite(m_Panels[m_Cursor], FadeWhite(level));
        level = LevelUp(level, 16);
    }
    ColourSprite(m_CostCaption, FadeWhite(m_CostLevel));
    m_CostReadout.SetColour(FadeBlack(m_CostLevel));
    // The level depends only on being on a paid row, so moving between two paid rows changes the
    // figure without fading it.
    m_CostLevel = OnPaidRow() ? LevelUp(m_CostLevel, 16) : LevelDown(m_CostLevel, 16);
    if (OnItemRow(m_PreviousCursor)) {
        int32_t& level = m_PanelLevels[m_PreviousCursor];
        ColourSprite(m_Panels[m_PreviousCursor], FadeWhite(level));
        level = LevelDown(level, 16);
    }
    m_CostReadout.SetValue(m_ShownCost);
    m_CostReadout.UploadInPlace();
    return 0;
}

int32_t CRankSelectScreen::OnDecide()
{
    if (OnBackRow()) {
        m_Result = RANK_RESULT_BACK;
        PlaySound(BANK_SOUND_BACK);
        BeginLeave(1);
    } else if (m_Cursor == 0) {
        m_Result = RANK_RESULT_FREE;
        PlaySound(BANK_SOUND_DECIDED);
        // The free row needs no dialog and leaves at once.
        BeginLeave(1);
    } else if (kRankEntryCosts[m_Cursor] <= m_ShownPoints) {
        m_Confirm.Open();
        m_ConfirmOpen = 1;
        SetPaused(true);
        PlaySound(BANK_SOUND_CONFIRM);
    }
    return 1;
}

HRESULT CRankSelectScreen::Render(IDirect3DDevice8* device)
{
    m_Stripes.Render(device, m_Textures[MENU_TEX_PB00]);
    for (int32_t row : {m_PreviousCursor, m_Cursor}) {
        if (OnItemRow(row)) {
            device->SetTexture(0, row == 0 ? m_Textures[MENU_TEX_PB03] : m_Textures[MENU_TEX_PB02]);
            m_Panels[row].Draw(device);
        }
    }
    device->SetTexture(0, m_DigitSheet);
    m_CostBar.Draw(device);
    m_CostReadout.Render(device);
    device->SetTexture(0, m_Textures[MENU_TEX_PB02]);
    m_CostCaption.Draw(device);
    // The points are drawn after the dimmer so that they stay readable while the dialog is up,
    // which is also why SetPointsGrey lightens them as it opens. The panel comes last, on top of
    // everything.
    m_Confirm.RenderDimmer(device);
    device->SetTexture(0, m_DigitSheet);
    m_PointsReadout.Render(device);
    m_Confirm.RenderHighlight(device);
    device->SetTexture(0, m_Textures[MENU_TEX_PB02]);
    m_PointsCaption.Draw(device);
    m_PointsUnit.Draw(device);
    m_Confirm.RenderPanel(device);
    return 0;
}

HRESULT CRankSelectScreen::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    HRESULT first = 0;
    for (CSprite2D& s : m_Panels) {
        MenuRestore(s, device, &first);
    }
    MenuRestore(m_PointsCaption, device, &first);
    MenuRestore(m_PointsUnit, device, &first);
    MenuRestore(m_CostCaption, device, &first);
    MenuRestore(m_CostBar, device, &first);
    for (CPanelDigits* d : {&m_PointsReadout, &m_CostReadout}) {
        HRESULT hr = d->Restore(device);
        // The readouts return their own result, so the first failure is kept by hand here while
        // the remaining objects are still restored.
        if (FAILED(hr) && first == 0) {
            first = hr;
        }
    }
    HRESULT hr = m_Confirm.Restore(device);
    return FAILED(first) ? first : hr;
}

HRESULT CRankSelectScreen::InvalidateDeviceObjects()
{
    for (CSprite2D& s : m_Panels) {
        s.InvalidateDeviceObjects();
    }
    m_PointsCaption.InvalidateDeviceObjects();
    m_PointsUnit.InvalidateDeviceObjects();
    m_CostCaption.InvalidateDeviceObjects();
    m_CostBar.InvalidateDeviceObjects();
    m_PointsReadout.InvalidateBuffers();
    m_CostReadout.InvalidateBuffers();
    return m_Confirm.Invalidate();
}

HRESULT CRankSelectScreen::DeleteDeviceObjects()
{
    for (CSprite2D& s : m_Panels) {
        s.Release();
    }
    m_PointsCaption.Release();
    m_PointsUnit.Release();
    m_CostCaption.Release();
    m_CostBar.Release();
    m_PointsReadout.Release();
    m_CostReadout.Release();
    m_Stripes.Release();
    m_DigitSheet = nullptr;
    return m_Confirm.Delete();
}
