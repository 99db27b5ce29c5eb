/*
 * Shows one category's record as three digit read-outs and a fish model, and cross-fades to
 * another category when its row is decided. Load prepares the fish of all categories up front, so
 * a switch only changes indices, digits and fade levels. OnDecide starts a fade by clearing
 * m_Idle, FrameMove steps it frame by frame and sets m_Idle again, and Render draws one or two
 * sets by the same flag. The device's light 0 is borrowed meanwhile: Load keeps a copy before
 * setting its own, and the copy goes back on leaving or on deletion.
 */
#include "frontend/screens/CatchRecordsScreen.h"

#include "engine/app/SharedResources.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/platform/MusicPlayer.h"
#include "frontend/screens/MenuInput.h"

namespace {

constexpr float kFishScale[CATCH_CATEGORY_COUNT] = {0.13f, 0.125f, 0.1f, 0.13f};
constexpr float kReadoutX[3] = {336, 396, 376};
constexpr float kReadoutY[3] = {280, 312, 344};
constexpr int kReadoutKind[3] = {HUD_DIGITS_COUNT, HUD_DIGITS_DECIMAL, HUD_DIGITS_WEIGHT};

// A value as the read-out of the kind shows it: truncated, nothing below 0
// and nothing above what its cells hold (a record from a save may be far
// larger than any catch).
int32_t ShownValue(float value, int kind)
{
    const int32_t largest = HudDigitsLargest(kind);
    // Written as a negated test so that a NaN also gives 0; converting one to an integer would be
    // undefined.
    if (!(value > 0.0f)) {
        return 0;
    }
    // The limit is tested before the cast, since casting a float beyond the integer's range is
    // undefined.
    return value >= static_cast<float>(largest) ? largest : static_cast<int32_t>(value);
}

} // namespace

CatchRecordValues CatchRecordValuesOf(const CatchRecord& record)
{
    const uint32_t largestCount = static_cast<uint32_t>(HudDigitsLargest(HUD_DIGITS_COUNT));
    // The count is compared unsigned, so a huge one is held to the limit instead of turning
    // negative. Scaling comes before truncation: a size of 0.5 becomes 5000, and a weight of 1234
    // becomes 123.4 and shows as 123, where the read-outs can hold that much.
    return {static_cast<int32_t>(record.count < largestCount ? record.count : largestCount),
            ShownValue(record.largestSize * 10000.0f, HUD_DIGITS_DECIMAL),
            ShownValue(record.largestWeight * 0.1f, HUD_DIGITS_WEIGHT)};
}

void CCatchRecordsScreen::ShowValues(CHudDigits* readouts, int32_t category)
{
    // Stays as it is when there is no profile or the category is out of range, so the read-outs
    // still get defined values.
    CatchRecord record{};
    if (m_Profile && category >= 0 && category < CATCH_CATEGORY_COUNT) {
        record = m_Profile->m_CatchRecords[category];
    }
    const CatchRecordValues v = CatchRecordValuesOf(record);
    const int32_t values[3] = {v.count, v.size, v.weight};
    for (int k = 0; k < 3; ++k) {
        readouts[k].SetValue(values[k]);
        readouts[k].UploadInPlace();
    }
}

HRESULT CCatchRecordsScreen::Load(IDirect3DDevice8* device, CSoundDevice*, CSharedResources* shared, CPlayerProfile*)
{
    m_ItemCount = CATCH_CATEGORY_COUNT;
    m_OwnTextures[0] = GetPackTexture("pbm.tpk", "pb04.dds");
    m_OwnTextures[1] = GetPackTexture("pt.tpk", "pt00.dds");
    LayoutHitRects();
    m_Textures[MENU_TEX_BACKGROUND] = GetPackTexture("bg03.tpk", "bg03.dds");
    m_List.Load(device, 9, CATCH_CATEGORY_COUNT);
    MakeCellSprite(m_Caption, device, MenuCellOf(CELL_CAPTION_CATCH_RECORDS), 213, 29, 0xFFFFFFFFu);
    m_TitleStrip.Load(device, 9);
    MakeCellSprite(m_Captions[0], device, MenuCellOf(CELL_VALUE_COUNT), 312, 280, 0xFFFFFFFFu);
    MakeCellSprite(m_Captions[1], device, MenuCellOf(CELL_FISH_ICON), 472, 280, 0xFFFFFFFFu);
    MakeCellSprite(m_Captions[2], device, MenuCellOf(CELL_VALUE_LONGEST), 280, 312, 0xFFFFFFFFu);
    MakeCellSprite(m_Captions[3], device, MenuCellOf(CELL_VALUE_HEAVIEST), 280, 344, 0xFFFFFFFFu);
    for (int k = 0; k < 3; ++k) {
        m_New[k].Create(device, kReadoutX[k], kReadoutY[k], kReadoutKind[k]);
        m_Old[k].Create(device, kReadoutX[k], kReadoutY[k], kReadoutKind[k]);
        // The old set lies exactly over the new one and starts fully transparent; it gets digits
        // and a colour in the first cross-fade.
        m_Old[k].SetColour(0);
        m_Old[k].UploadInPlace();
    }
    ShowValues(m_New, 0);
    // Assumed good until a category fails. A failure returns before light 0 is touched, and the
    // cleared flag makes Render leave the models out.
    m_FishLoaded = 1;
    for (int32_t c = 0; c < CATCH_CATEGORY_COUNT; ++c) {
        CFishViewModel& fish = m_Fish[c];
        const int loaded = fish.Load(device, &shared->m_ModelLibrary, &shared->m_TextureLibrary, c);
        // The kind's packs are left set by the load: later look-ups must not search them.
        shared->m_ModelLibrary.SetPackName("");
        shared->m_TextureLibrary.SetPackName("");
        if (!loaded) {
            m_FishLoaded = 0;
            return E_FAIL;
        }
        fish.m_Transform.Scale(kFishScale[c]);
        fish.m_Transform.Yaw(-1.57f);
        // Category 2, which also has the smallest scale, is placed at y 0.15 instead of 0.2.
        fish.m_Transform.m_Position = D3DXVECTOR3(-0.58f, c == 2 ? 0.15f : 0.2f, 2.05f);
        fish.Animate();
    }
    HRESULT hr = m_Stripes.Create(device);
    if (FAILED(hr)) {
        return hr;
    }
    m_Bar.SetMode(BUTTON_BAR_BACK);
    // The copy must be taken before SetLight below overwrites light 0. GetLight can fail, and
    // m_LightKept then stops PutLightBack from setting a light that was never read.
    m_LightKept = SUCCEEDED(device->GetLight(0, &m_KeptLight)) ? 1 : 0;
    m_Light.Init();
    m_Light.SetDirection(0, 0, 1);
    device->SetLight(0, &m_Light);
    m_FishCamera.Reset();
    m_FishCamera.SetProjection(1024, 512, CAMERA_FOV_Y_LOWER);
    m_FishCamera.SetViewFromWorld();
    if (SUCCEEDED(shared->m_MusicPlayer.Select(MENU_MUSIC_MENUS))) {
        shared->m_MusicPlayer.ApplyVolume();
        shared->m_MusicPlayer.Stop();
    }
    m_PreviousCursor = 3;
    m_Shown = m_Previous = 0;
    // These are the levels a finished fade ends on, so the screen starts as if one had just
    // completed.
    m_NewLevel = 255;
    m_OldLevel = 0;
    m_FrameCount = 0;
    m_Idle = 1;
    return 0;
}

// May run more than once, since OnLeaveDone and DeleteDeviceObjects both call it; a repeat sets
// the same light again.
void CCatchRecordsScreen::PutLightBack()
{
    // The menus and the outing light their models with the device's usual light.
    if (m_LightKept && m_Device) {
        m_Device->SetLight(0, &m_KeptLight);
    }
}

HRESULT CCatchRecordsScreen::FrameMove(CKeyMouseInput* input)
{
    if (m_Idle) {
        // The back row counts as one more position after the items: four categories give positions
        // 0 to 4. Down from 4 gives 5 % 5 = 0, and up from 0 gives (0 + 5 - 1) % 5 = 4. Adding
        // positions first keeps the sum from going negative, which would read as no move.
        const int32_t positions = m_ItemCount + 1;
        int32_t moved = -1;
        if (MenuDown(input) && MenuGuardPassed(m_LastInputTime, MENU_GUARD_MS)) {
            moved = (m_Cursor + 1) % positions;
        } else if (MenuUp(input) && MenuGuardPassed(m_LastInputTime, MENU_GUARD_MS)) {
            moved = (m_Cursor + positions - 1) % positions;
        }
        if (moved >= 0) {
            m_PreviousCursor = m_Cursor;
            m_Cursor = moved;
            PlaySound(BANK_SOUND_MOVE);
            m_LastInputTime = MenuNow();
        }
        // Looked at only when the mouse has moved, so a resting pointer does not pull the cursor
        // back after a key press. This moves the cursor alone; the record shown changes on a
        // decide.
        if (input->MouseMoved()) {
            for (int32_t i = 0; i < m_ItemCount; ++i) {
                if (i != m_Cursor && MenuCursorIn(input, m_HitRects[i])) {
                    m_PreviousCursor = m_Cursor;
                    m_Cursor = i;
                    PlaySound(BANK_SOUND_MOVE);
                }
            }
        }
        return 0;
    }
    // Colours are uploaded before the levels step, so the first frame of a fade shows the old
    // values in full and the new ones not at all.
    for (int k = 0; k < 3; ++k) {
        m_New[k].SetColour(FadeWhite(m_NewLevel));
        m_New[k].UploadInPlace();
        m_Old[k].SetColour(FadeWhite(m_OldLevel));
        m_Old[k].UploadInPlace();
    }
    m_NewLevel = LevelUp(m_NewLevel, 8);
    m_OldLevel = LevelDown(m_OldLevel, 8);
    // Frame 32 uploads a new level of 8 * 31 = 248, still short of 255. One more frame is needed
    // to upload the end levels, so the fade ends on the 33rd.
    if (++m_FrameCount > 32) {
        m_FrameCount = 0;
        m_InputEnabled = 1;
        m_Idle = 1;
    }
    return 0;
}

int32_t CCatchRecordsScreen::OnDecide()
{
    if (OnBackRow()) {
        PlaySound(BANK_SOUND_DECISION);
        BeginLeave(1);
    } else if (m_Cursor != m_Shown) {
        // The row shown so far must be saved before m_Shown is overwritten. Deciding the row
        // already shown does nothing.
        m_Previous = m_Shown;
        m_Shown = m_Cursor;
        // Input stays off until FrameMove ends the fade and turns it on again.
        m_InputEnabled = 0;
        m_Idle = 0;
        m_NewLevel = 0;
        m_OldLevel = 255;
        ShowValues(m_New, m_Shown);
        // The old set takes over the outgoing digits, because the new set has just been given the
        // incoming ones.
        ShowValues(m_Old, m_Previous);
    }
    return 1;
}

void CCatchRecordsScreen::OnLeaveDone()
{
    PutLightBack();
    if (m_Shared) {
        m_Shared->m_MusicPlayer.Stop();
    }
}

void CCatchRecordsScreen::RenderItemLabels(IDirect3DDevice8* device)
{
    device->SetTexture(0, m_OwnTextures[0]);
    m_List.DrawRows(device);
}

HRESULT CCatchRecordsScreen::Render(IDirect3DDevice8* device)
{
    m_Stripes.Render(device, m_Textures[MENU_TEX_PB00]);
    device->SetTexture(0, m_OwnTextures[0]);
    for (CSprite2D& s : m_Captions) {
        s.Draw(device);
    }
    device->SetTexture(0, m_OwnTextures[1]);
    for (int k = 0; k < 3; ++k) {
        m_New[k].Render(device);
    }
    if (!m_Idle) {
        for (int k = 0; k < 3; ++k) {
            m_Old[k].Render(device);
        }
    }
    // The sprites and digits are already drawn here, so a failed model load costs only the fish.
    if (!m_FishLoaded) {
        return 0;
    }
    BeginModelPass(device, m_FishCamera, true);
    if (m_Idle) {
        m_Fish[m_Shown].Render(device);
    } else {
        // The factor is 1/255 and turns a level into an opacity from 0 to 1: level 128 gives about
        // 0.5.
        m_Fish[m_Previous].RenderFaded(device, static_cast<float>(m_OldLevel) * 0.003921569f);
        // Both fish stand in nearly the same place. Without clearing the depth, the outgoing one
        // would hide parts of the incoming one even when almost transparent.
        device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        m_Fish[m_Shown].RenderFaded(device, static_cast<float>(m_NewLevel) * 0.003921569f);
    }
    EndModelPass(device);
    return 0;
}

HRESULT CCatchRecordsScreen::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    // A failure does not stop the loops: everything gets its restore, and the first error is what
    // the caller sees.
    HRESULT first = 0;
    for (CSprite2D& s : m_Captions) {
        MenuRestore(s, device, &first);
    }
    for (int k = 0; k < 3; ++k) {
        for (CHudDigits* d : {&m_New[k], &m_Old[k]}) {
            HRESULT hr = d->Restore(device);
            if (FAILED(hr) && first == 0) {
                first = hr;
            }
        }
    }
    if (FAILED(first)) {
        return first;
    }
    // A device reset drops the light settings, so the screen's own light has to be set again. The
    // kept copy is left alone, as it still holds the light from before Load.
    device->SetLight(0, &m_Light);
    return 0;
}

HRESULT CCatchRecordsScreen::InvalidateDeviceObjects()
{
    for (CSprite2D& s : m_Captions) {
        s.InvalidateDeviceObjects();
    }
    for (int k = 0; k < 3; ++k) {
        m_New[k].InvalidateBuffers();
        m_Old[k].InvalidateBuffers();
    }
    return 0;
}

HRESULT CCatchRecordsScreen::DeleteDeviceObjects()
{
    // Must come before the flag is cleared, which turns later calls into no-ops and keeps them
    // from setting an outdated light.
    PutLightBack();
    m_LightKept = 0;
    for (CSprite2D& s : m_Captions) {
        s.Release();
    }
    for (int k = 0; k < 3; ++k) {
        m_New[k].Release();
        m_Old[k].Release();
    }
    for (CFishViewModel& fish : m_Fish) {
        fish.Release();
    }
    // Keeps Render away from the fish just released.
    m_FishLoaded = 0;
    m_Stripes.Release();
    // The pointers are only dropped; this screen does not release the textures.
    m_OwnTextures[0] = m_OwnTextures[1] = nullptr;
    return 0;
}
