/*
 * Runs the spot select as a machine of steps: browsing reads the input, and two timed cross-fades
 * and a confirm dialog take its place until they hand control back. OnDecide and StartSpotStep
 * keep the old lake or spot, set the new one and reset the fade levels; FrameMove then turns those
 * levels into sprite colours call by call, and Render draws the shown and the previous picture.
 * Pictures and captions are shared by both lakes through one index from 0 to 4. The cursor row
 * doubles as the result, so it must be on the shown lake when the screen ends with a spot.
 */
#include "frontend/screens/SpotSelectScreen.h"

#include <cmath>

#include "engine/app/SharedResources.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/platform/MusicPlayer.h"
#include "frontend/screens/MenuInput.h"

namespace {

constexpr D3DCOLOR kArrowNormal = 0xFFBCD837u;
constexpr D3DCOLOR kArrowLit = 0xFFDCF857u;
constexpr float kPictureX = 248, kPictureY = 104;
constexpr int32_t kLeft = 0, kRight = 1;

constexpr MenuCellId kPictureCells[SPOT_PICTURES] = {CELL_SPOT_PICTURE_0, CELL_SPOT_PICTURE_1, CELL_SPOT_PICTURE_2,
                                                     CELL_SPOT_PICTURE_3, CELL_SPOT_PICTURE_4};

// The level becomes the alpha byte, so it has to stay within 0 to 255; the cast to unsigned keeps
// levels of 128 and more from shifting into a sign bit.
D3DCOLOR FlashColour(int32_t level) { return (static_cast<uint32_t>(level) << 24) | 0xECFF67u; }

// The arrow cell points right; the left arrow is it mirrored.
void MakeArrow(CSprite2D& s, IDirect3DDevice8* device, bool left, float x, D3DCOLOR colour)
{
    const MenuCell& c = MenuCellOf(CELL_ARROW);
    const float a = static_cast<float>(c.x), b = static_cast<float>(c.x + c.w);
    // Swapping the left and right texture edges mirrors the picture, so one cell serves both
    // arrows.
    MakeCellSprite(s, device, c.w, c.h, left ? b : a, c.y, left ? a : b, c.y + c.h, x, 368, colour);
}

// Turns the flash, a single sprite used for both arrows, to match the pressed one. SetUV takes
// fractions of the sheet, so the cell's texels are scaled by kSheetTexel first.
void SetArrowUV(CSprite2D& s, bool left)
{
    const MenuCell& c = MenuCellOf(CELL_ARROW);
    const float a = c.x * kSheetTexel, b = (c.x + c.w) * kSheetTexel;
    s.SetUV(left ? b : a, c.y * kSheetTexel, left ? a : b, (c.y + c.h) * kSheetTexel);
}

} // namespace

IDirect3DTexture8* CSpotSelectScreen::SheetOf(int32_t picture) const
{
    // Pictures 0 and 1 are on the first sheet, 2 and 3 on the second and 4 on the third.
    return m_SpotSheets[picture < 2 ? 0 : picture < 4 ? 1 : 2];
}

HRESULT CSpotSelectScreen::Load(IDirect3DDevice8* device, CSoundDevice*, CSharedResources* shared, CPlayerProfile*)
{
    // LayoutScreenHitRects sizes the row area from this count, so it has to be set before the
    // layout runs.
    m_ItemCount = SPOT_LAKES;
    LayoutHitRects();
    m_Textures[MENU_TEX_BACKGROUND] = GetPackTexture("lake.tpk", "lake1.dds");
    m_SecondMap = GetPackTexture("lake.tpk", "lake2.dds");
    m_SecondBackground.Create(device, 640, 480, 0, 0, 1, 0.9375f);
    PlaceSprite(m_SecondBackground, 0, 0, 0xFFFFFFFFu);
    m_List.Load(device, 5, SPOT_LAKES);
    MakeCellSprite(m_Caption, device, MenuCellOf(CELL_CAPTION_CHOOSE_A_SPOT), 213, 29, 0xFFFFFFFFu);
    m_TitleStrip.Load(device, 5);
    for (int32_t i = 0; i < SPOT_LAKES; ++i) {
        MakeCellSprite(m_LakeCaptions[i], device, MenuCellOf(CELL_LAKE_NORTH_SPOTS, i), 256, 126, 0);
    }
    m_SpotSheets[0] = GetPackTexture("pbm.tpk", "pb04.dds");
    m_SpotSheets[1] = GetPackTexture("pbm.tpk", "pb05.dds");
    m_SpotSheets[2] = GetPackTexture("pbm.tpk", "pb06.dds");
    // All five pictures are made at the same place. Only number 0, the first lake's first spot,
    // starts visible; the cross-fades raise and lower the others.
    for (int32_t p = 0; p < SPOT_PICTURES; ++p) {
        MakeCellSprite(m_Pictures[p], device, MenuCellOf(kPictureCells[p]), kPictureX, kPictureY,
                       p == 0 ? 0xFFFFFFFFu : 0);
        MakeCellSprite(m_Captions[p], device, MenuCellOf(CELL_VALUE_THE_FALLS, p), 360, 372, p == 0 ? 0xFFFFFFFFu : 0);
    }
    m_ShownSpot = m_PreviousSpot = 0;
    m_ShownLake = m_PreviousLake = 0;
    m_Cursor = 0;
    MakeArrow(m_LeftArrow, device, true, 288, kArrowNormal);
    MakeArrow(m_RightArrow, device, false, 496, kArrowNormal);
    // Colour 0 keeps the flash invisible until a spot step puts it over an arrow.
    MakeArrow(m_Flash, device, false, 496, 0);
    m_Confirm.LoadStyled(device, m_Sounds, m_Textures[MENU_TEX_PB00], m_Textures[MENU_TEX_PB02],
                         CConfirmDialog::Style{});
    m_Bar.SetMode(BUTTON_BAR_OK_BACK);
    if (SUCCEEDED(shared->m_MusicPlayer.Select(MENU_MUSIC_SPOT_SELECT))) {
        shared->m_MusicPlayer.ApplyVolume();
        shared->m_MusicPlayer.Stop();
    }
    m_Step = SPOT_STEP_BROWSING;
    // Row 2 lies below the two lakes, so neither lake counts as the row the cursor has just left.
    m_PreviousCursor = 2;
    m_FrameCount = 0;
    return 0;
}

// The numbers are in the 640 by 480 layout and are scaled to the real screen. The arrow areas
// start where Load places the arrow sprites, so moving one means moving the other. Rows are 34
// high: two lakes reach from 121 to 189.
void CSpotSelectScreen::LayoutScreenHitRects()
{
    m_LeftRect = ScaledRect(288, 368, 328, 400, m_ScaleX, m_ScaleY);
    m_RightRect = ScaledRect(496, 368, 536, 400, m_ScaleX, m_ScaleY);
    m_RowsRect = ScaledRect(33, 121, 201, static_cast<float>(121 + 34 * m_ItemCount), m_ScaleX, m_ScaleY);
    m_Confirm.Layout();
}

// The lake is taken from the cursor, not from m_ShownLake. The second lake's spots follow the
// first lake's two, so its third spot (2) gives 4.
int32_t CSpotSelectScreen::ChosenSpot() const
{
    switch (m_Cursor) {
    case 0:
        return m_ShownSpot;
    case 1:
        return m_ShownSpot + 2;
    default:
        return SPOT_SELECT_BACK;
    }
}

void CSpotSelectScreen::StartSpotStep(int32_t direction)
{
    CSprite2D& pressed = direction == kLeft ? m_LeftArrow : m_RightArrow;
    CSprite2D& other = direction == kLeft ? m_RightArrow : m_LeftArrow;
    ColourSprite(pressed, kArrowLit);
    ColourSprite(other, kArrowNormal);
    m_FlashScale = 1.0f;
    SetArrowUV(m_Flash, direction == kLeft);
    // The flash moves onto the pressed arrow but stays transparent until the first frame of the
    // step colours it.
    PlaceSprite(m_Flash, direction == kLeft ? 288.0f : 496.0f, 368, 0);
    m_PreviousSpot = m_ShownSpot;
    const int32_t count = kLakeSpotCounts[m_ShownLake];
    // Adding the count before taking one off keeps the left side of % from going negative: from
    // spot 0 of a lake with three spots, left gives (0 + 2) % 3 = 2.
    m_ShownSpot = direction == kLeft ? (m_ShownSpot + count - 1) % count : (m_ShownSpot + 1) % count;
    m_Direction = direction;
    m_OldPictureLevel = m_OldCaptionLevel = 255;
    m_NewPictureLevel = m_NewCaptionLevel = 0;
    m_Turn = 0;
    m_FrameCount = 0;
    // An arrow can be clicked while the cursor is on the other lake or on the back row; this puts
    // it back on the lake whose spots are changing.
    m_Cursor = m_ShownLake;
    m_Step = SPOT_STEP_SPOT_CHANGE;
    PlaySound(BANK_SOUND_MOVE);
}

// Each level is applied before it is stepped, so the first call shows the exact starting values. A
// spot change passes the shown lake as the previous one. The two indices differ in either kind of
// change, because each lake has at least two spots and the lakes share no index; otherwise the
// second colour would overwrite the first.
void CSpotSelectScreen::CrossFadeCaptions(int32_t previousLake)
{
    ColourSprite(m_Captions[SpotPictureIndex(m_ShownLake, m_ShownSpot)], FadeWhite(m_NewCaptionLevel));
    m_NewCaptionLevel = LevelUp(m_NewCaptionLevel, 8);
    ColourSprite(m_Captions[SpotPictureIndex(previousLake, m_PreviousSpot)], FadeWhite(m_OldCaptionLevel));
    m_OldCaptionLevel = LevelDown(m_OldCaptionLevel, 8);
}

HRESULT CSpotSelectScreen::FrameMove(CKeyMouseInput* input)
{
    switch (m_Step) {
    case SPOT_STEP_BROWSING: {
        // One time stamp serves all four directions, so a press in one also holds back the next in
        // another.
        if (MenuDown(input) && MenuGuardPassed(m_LastInputTime, MENU_GUARD_MS)) {
            m_Cursor = (m_Cursor + 1) % 3;
            PlaySound(BANK_SOUND_MOVE);
            m_LastInputTime = MenuNow();
            return 0;
        }
        if (MenuUp(input) && MenuGuardPassed(m_LastInputTime, MENU_GUARD_MS)) {
            // One row up among three, written as two down so that it cannot go negative: row 0
            // goes to row 2.
            m_Cursor = (m_Cursor + 2) % 3;
            PlaySound(BANK_SOUND_MOVE);
            m_LastInputTime = MenuNow();
            return 0;
        }
        // Only a moving mouse picks a row, so a resting pointer does not override the keys. The
        // row already under the cursor is skipped, which keeps the sound from repeating.
        if (input->MouseMoved() && (MenuCursorIn(input, m_RowsRect) || MenuCursorIn(input, m_HitRects[m_ItemCount]))) {
            for (int32_t i = 0; i < m_ItemCount; ++i) {
                if (i != m_Cursor && MenuCursorIn(input, m_HitRects[i])) {
                    m_Cursor = i;
                    PlaySound(BANK_SOUND_MOVE);
                    break;
                }
            }
        }
        if (OnItemRow(m_Cursor)) {
            if (MenuLeft(input) && MenuGuardPassed(m_LastInputTime, MENU_GUARD_MS)) {
                m_LastInputTime = MenuNow();
                StartSpotStep(kLeft);
                // Leaving here keeps the arrow that StartSpotStep has lit; the lines below would
                // set it back to normal.
                return 0;
            }
            ColourSprite(m_LeftArrow, kArrowNormal);
            if (MenuRight(input) && MenuGuardPassed(m_LastInputTime, MENU_GUARD_MS)) {
                m_LastInputTime = MenuNow();
                StartSpotStep(kRight);
                return 0;
            }
            ColourSprite(m_RightArrow, kArrowNormal);
        }
        // Clicks work from any row and do not wait for the guard time.
        if (input->ClickedIn(m_LeftRect)) {
            StartSpotStep(kLeft);
        } else if (input->ClickedIn(m_RightRect)) {
            StartSpotStep(kRight);
        }
        if (MenuCursorIn(input, m_LeftRect)) {
            ColourSprite(m_LeftArrow, kArrowLit);
        } else {
            ColourSprite(m_LeftArrow, kArrowNormal);
            ColourSprite(m_RightArrow, MenuCursorIn(input, m_RightRect) ? kArrowLit : kArrowNormal);
        }
        return 0;
    }
    case SPOT_STEP_LAKE_CHANGE: {
        // Only the old map fades. The new one lies below it at full strength since OnDecide, so
        // the background never turns see-through.
        ColourSprite(BackgroundOf(m_PreviousLake), FadeWhite(m_MapLevel));
        m_MapLevel = LevelDown(m_MapLevel, 8);
        ColourSprite(m_Pictures[SpotPictureIndex(m_ShownLake, m_ShownSpot)], FadeWhite(m_NewPictureLevel));
        m_NewPictureLevel = LevelUp(m_NewPictureLevel, 8);
        ColourSprite(m_Pictures[SpotPictureIndex(m_PreviousLake, m_PreviousSpot)], FadeWhite(m_OldPictureLevel));
        m_OldPictureLevel = LevelDown(m_OldPictureLevel, 8);
        CrossFadeCaptions(m_PreviousLake);
        // The count is raised before the test, so this step lasts 41 calls, and the spot change,
        // which tests with >=, lasts 40.
        if (++m_FrameCount > 40) {
            m_FrameCount = 0;
            m_Step = SPOT_STEP_BROWSING;
        }
        return 0;
    }
    case SPOT_STEP_SPOT_CHANGE: {
        // The pictures circle each other on a flat ellipse, 10 units to either side and 2.5 up and
        // down, always on opposite sides of the resting place. The factor turns degrees into
        // radians. At 0 degrees the new picture is 2.5 below and the old one 2.5 above; at 180
        // they have changed places. Going right mirrors the sideways part.
        const float a = static_cast<float>(m_Turn) * 0.017453292f;
        float x = 10.0f * std::sin(a);
        const float y = 2.5f * std::cos(a);
        if (m_Direction == kRight) {
            x = -x;
        }
        PlaceSprite(m_Pictures[SpotPictureIndex(m_ShownLake, m_ShownSpot)], kPictureX + x, kPictureY + y,
                    FadeWhite(m_NewPictureLevel));
        m_NewPictureLevel = LevelUp(m_NewPictureLevel, 8);
        PlaceSprite(m_Pictures[SpotPictureIndex(m_ShownLake, m_PreviousSpot)], kPictureX - x, kPictureY - y,
                    FadeWhite(m_OldPictureLevel));
        m_OldPictureLevel = LevelDown(m_OldPictureLevel, 8);
        // At 12 degrees a call the turn is complete after 30 calls; the last ten of the step hold
        // 360.
        m_Turn = m_Turn + 12 > 360 ? 360 : m_Turn + 12;
        CrossFadeCaptions(m_ShownLake);
        // CrossFadeCaptions has just lowered this level, so the flash fades out together with the
        // old caption. It grows as it fades, from a scale of 1 to 2.95 in the 40th call.
        m_Flash.SetColour(FlashColour(m_OldCaptionLevel));
        m_Flash.SetScale(m_FlashScale, m_FlashScale, 0.5f, 0.5f, 0);
        m_Flash.Upload();
        m_FlashScale += 0.05f;
        if (++m_FrameCount >= 40) {
            m_FrameCount = 0;
            m_Step = SPOT_STEP_BROWSING;
        }
        return 0;
    }
    case SPOT_STEP_CONFIRM:
        UpdateConfirm(input);
        return 0;
    default:
        return 0;
    }
}

int32_t CSpotSelectScreen::OnDecide()
{
    // During a lake change a press only brings the cursor back to the new lake's row.
    if (m_Step == SPOT_STEP_LAKE_CHANGE) {
        m_Cursor = m_ShownLake;
        return 1;
    }
    if (m_Step == SPOT_STEP_SPOT_CHANGE || m_Step == SPOT_STEP_CONFIRM) {
        // Not while the pictures are still moving.
        return 0;
    }
    if (OnBackRow()) {
        if (m_Bar.m_Choice == 0) {
            m_Confirm.Open();
            // The pause lasts as long as the dialog; UpdateConfirm lifts it when the answer is no.
            SetPaused(true);
            m_Step = SPOT_STEP_CONFIRM;
            PlaySound(BANK_SOUND_CONFIRM);
        } else if (m_Bar.m_Choice == 1) {
            PlaySound(BANK_SOUND_BACK);
            BeginLeave(1);
        }
        return 1;
    }
    // The lake on this row is already shown, so there is nothing to change.
    if (m_Cursor == m_ShownLake) {
        return 0;
    }
    m_PreviousLake = m_ShownLake;
    m_ShownLake = m_Cursor;
    // This map may have faded to nothing when its lake was last left, so it is made opaque before
    // it is drawn under the old one.
    ColourSprite(BackgroundOf(m_ShownLake), 0xFFFFFFFFu);
    // The old spot has to be kept before m_ShownSpot goes to 0 below, because the fade needs it to
    // find the outgoing picture.
    m_PreviousSpot = m_ShownSpot;
    m_Step = SPOT_STEP_LAKE_CHANGE;
    m_FrameCount = 0;
    m_NewPictureLevel = m_NewCaptionLevel = 0;
    m_OldPictureLevel = m_OldCaptionLevel = m_MapLevel = 255;
    m_ShownSpot = 0;
    PlaySound(BANK_SOUND_DECISION);
    return 1;
}

void CSpotSelectScreen::UpdateConfirm(CKeyMouseInput* input)
{
    if (!m_Confirm.Update(input)) {
        return;
    }
    if (m_Confirm.m_Confirmed) {
        // The dialog was opened from the back row, for which ChosenSpot would report back, so the
        // cursor returns to the shown lake first. The cursor sprite is made transparent so that
        // this move does not show.
        m_Cursor = m_ShownLake;
        ColourSprite(m_CursorSprite, 0);
        m_CursorFollows = 0;
        m_State = MENU_STATE_FADE_OUT;
        BeginLeave(0);
    } else {
        m_Step = SPOT_STEP_BROWSING;
        SetPaused(false);
    }
}

void CSpotSelectScreen::OnLeaveDone()
{
    if (m_Shared) {
        m_Shared->m_MusicPlayer.Stop();
    }
}

void CSpotSelectScreen::RenderBackground(IDirect3DDevice8* device)
{
    if (m_Step == SPOT_STEP_LAKE_CHANGE) {
        // The new lake's map under the old one, which fades away.
        device->SetTexture(0, MapOf(m_ShownLake));
        BackgroundOf(m_ShownLake).Draw(device);
        device->SetTexture(0, MapOf(m_PreviousLake));
        BackgroundOf(m_PreviousLake).Draw(device);
        return;
    }
    device->SetTexture(0, MapOf(m_ShownLake));
    BackgroundOf(m_ShownLake).Draw(device);
}

void CSpotSelectScreen::RenderListMask(IDirect3DDevice8* device)
{
    // While the maps fade, the mask uses the old lake's map, the one RenderBackground draws on
    // top.
    device->SetTexture(0, MapOf(m_Step == SPOT_STEP_LAKE_CHANGE ? m_PreviousLake : m_ShownLake));
    m_List.DrawMask(device);
}

HRESULT CSpotSelectScreen::Render(IDirect3DDevice8* device)
{
    device->SetTexture(0, m_Textures[MENU_TEX_PB02]);
    for (int32_t row : {m_PreviousCursor, m_Cursor}) {
        // The back row has no caption and would index past the end of m_LakeCaptions.
        if (OnItemRow(row)) {
            m_LakeCaptions[row].Draw(device);
        }
    }
    const int32_t shown = SpotPictureIndex(m_ShownLake, m_ShownSpot);
    // Outside a lake change the previous spot belongs to the shown lake, so m_PreviousLake must
    // not be used for it.
    const int32_t previousLake = m_Step == SPOT_STEP_LAKE_CHANGE ? m_PreviousLake : m_ShownLake;
    const int32_t previous = SpotPictureIndex(previousLake, m_PreviousSpot);
    device->SetTexture(0, SheetOf(shown));
    m_Pictures[shown].Draw(device);
    // Drawing the same picture twice would blend it over itself, as would happen right after Load,
    // when both indices are 0.
    if (previous != shown) {
        device->SetTexture(0, SheetOf(previous));
        m_Pictures[previous].Draw(device);
    }
    // The captions, both arrows and the flash all draw with this sheet, so no other texture may be
    // bound between them.
    device->SetTexture(0, m_SpotSheets[0]);
    m_Captions[shown].Draw(device);
    if (previous != shown) {
        m_Captions[previous].Draw(device);
    }
    m_LeftArrow.Draw(device);
    m_RightArrow.Draw(device);
    m_Flash.Draw(device);
    m_Confirm.Render(device);
    return 0;
}

// A failing sprite does not stop the others from being restored; a sprite's failure takes
// precedence over the dialog's result.
HRESULT CSpotSelectScreen::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    HRESULT first = 0;
    for (CSprite2D& s : m_LakeCaptions) {
        MenuRestore(s, device, &first);
    }
    for (int32_t p = 0; p < SPOT_PICTURES; ++p) {
        MenuRestore(m_Pictures[p], device, &first);
        MenuRestore(m_Captions[p], device, &first);
    }
    MenuRestore(m_SecondBackground, device, &first);
    MenuRestore(m_LeftArrow, device, &first);
    MenuRestore(m_RightArrow, device, &first);
    MenuRestore(m_Flash, device, &first);
    HRESULT hr = m_Confirm.Restore(device);
    return FAILED(first) ? first : hr;
}

HRESULT CSpotSelectScreen::InvalidateDeviceObjects()
{
    for (CSprite2D& s : m_LakeCaptions) {
        s.InvalidateDeviceObjects();
    }
    for (int32_t p = 0; p < SPOT_PICTURES; ++p) {
        m_Pictures[p].InvalidateDeviceObjects();
        m_Captions[p].InvalidateDeviceObjects();
    }
    m_SecondBackground.InvalidateDeviceObjects();
    m_LeftArrow.InvalidateDeviceObjects();
    m_RightArrow.InvalidateDeviceObjects();
    m_Flash.InvalidateDeviceObjects();
    return m_Confirm.Invalidate();
}

HRESULT CSpotSelectScreen::DeleteDeviceObjects()
{
    for (CSprite2D& s : m_LakeCaptions) {
        s.Release();
    }
    for (int32_t p = 0; p < SPOT_PICTURES; ++p) {
        m_Pictures[p].Release();
        m_Captions[p].Release();
    }
    m_SecondBackground.Release();
    m_LeftArrow.Release();
    m_RightArrow.Release();
    m_Flash.Release();
    // The pack textures are only forgotten here, while the sprites release what they own.
    m_SecondMap = nullptr;
    for (IDirect3DTexture8*& t : m_SpotSheets) {
        t = nullptr;
    }
    return m_Confirm.Delete();
}
