/*
 * Lets the player set three conditions and then go on or back. COptionScreen runs the browsing and
 * choosing steps and calls StartChoice and ApplyChoice here, while this class supplies the
 * sprites, positions and values. A chosen value is held twice, in m_Values for display and in the
 * profile, and ApplyChoice updates both together with the label. The way out is stored in m_Result
 * before the leave begins and is read through GetResult.
 */
#include "frontend/screens/ConditionsScreen.h"

#include "engine/app/SharedResources.h"
#include "engine/platform/MusicPlayer.h"
#include "engine/platform/PlayerProfile.h"
#include "frontend/screens/MenuInput.h"

namespace {

constexpr float kConditionOptionX[OPTION_ROWS][3] = {{440, 440, 442}, {432, 416, 428}, {442, 442, 440}};

// The label of value v of condition r in "pb03.dds": three to a condition.
const MenuCell& ValueCell(int32_t r, int32_t v) { return MenuCellOf(CELL_VALUE_FINE, 3 * r + v); }

void MakeValueSprite(CSprite2D& s, IDirect3DDevice8* device, int32_t r, int32_t v, float x, float y, D3DCOLOR colour)
{
    MakeCellSprite(s, device, ValueCell(r, v), x, y, colour);
}

// Returns a pointer into the profile itself, so writing through it takes effect at once, or null
// without a profile. Any row other than 0 and 1 gives the time of day, so callers have to check
// the row first.
int32_t* ProfileField(CPlayerProfile* p, int32_t row)
{
    if (!p) {
        return nullptr;
    }
    switch (row) {
    case 0:
        return &p->m_Weather;
    case 1:
        return &p->m_FishCountChoice;
    default:
        return &p->m_TimeOfDay;
    }
}

} // namespace

float CConditionsScreen::OptionX(int32_t row, int32_t option) const { return kConditionOptionX[row][option]; }

HRESULT CConditionsScreen::Load(IDirect3DDevice8* device, CSoundDevice*, CSharedResources* shared,
                                CPlayerProfile* profile)
{
    m_ItemCount = 3;
    LayoutHitRects();
    m_Textures[MENU_TEX_BACKGROUND] = GetPackTexture("bg03.tpk", "bg03.dds");
    m_List.Load(device, 4, 3);
    MakeCellSprite(m_Caption, device, MenuCellOf(CELL_CAPTION_CONDITIONS), 213, 29, 0xFFFFFFFFu);
    m_TitleStrip.Load(device, 4);
    for (int32_t r = 0; r < OPTION_ROWS; ++r) {
        int32_t* field = ProfileField(profile, r);
        // The value picks a label cell and an option, so anything outside 0 to 2 is shown as 0.
        // The profile keeps its own number until a choice is made for that row.
        m_Values[r] = field && *field >= 0 && *field <= 2 ? *field : 0;
        for (int32_t v = 0; v < 3; ++v) {
            // All three options of a row start at the label's place with colour 0, fully
            // transparent; the rows lie at y 124, 156 and 188.
            MakeValueSprite(m_Options[r][v], device, r, v, 232, static_cast<float>(124 + 32 * r), 0);
        }
        MakeValueSprite(m_ValueLabels[r], device, r, m_Values[r], 232, static_cast<float>(124 + 32 * r), 0xFFFFFFFFu);
    }
    m_OptionAlpha = 1;
    CreateBox(device);
    m_Bar.SetMode(BUTTON_BAR_OK_BACK);
    m_Dialog.Load(device, m_Sounds, &shared->m_TextureLibrary);
    if (SUCCEEDED(shared->m_MusicPlayer.Select(MENU_MUSIC_CHOICES))) {
        shared->m_MusicPlayer.ApplyVolume();
        shared->m_MusicPlayer.Stop();
    }
    m_Choosing = 0;
    m_PreviousCursor = 3;
    m_Level = 0;
    m_Step = OPTION_STEP_FIRST_BROWSING;
    return 0;
}

void CConditionsScreen::StartChoice()
{
    m_InputEnabled = 0;
    if (OnItemRow(m_Cursor)) {
        m_Choosing = 1;
        // The mark opens on the value in force, so confirming without moving changes nothing.
        m_OptionMark = m_Values[m_Cursor];
        m_OptionCount = 3;
        // The step carries the row as well: opening row 2 gives OPTION_STEP_OPENING + 2.
        m_Step = OPTION_STEP_OPENING + m_Cursor;
        return;
    }
    m_Choosing = 0;
    // Only the back row gets here, and the bar's chosen button tells its two meanings apart.
    if (m_Bar.m_Choice == 0) {
        PlaySound(BANK_SOUND_DECIDED);
        m_Result = CONDITIONS_GO_ON;
        BeginLeave(1);
    } else {
        PlaySound(BANK_SOUND_BACK);
        m_Result = CONDITIONS_BACK;
        BeginLeave(1);
    }
}

void CConditionsScreen::ApplyChoice()
{
    const int32_t r = m_Cursor;
    if (!OnItemRow(r)) {
        return;
    }
    m_Values[r] = m_OptionMark;
    if (int32_t* field = ProfileField(m_Profile, r)) {
        *field = m_OptionMark;
    }
    CSprite2D& label = m_ValueLabels[r];
    // Only the texture coordinates change, so the label keeps its place and colour; the upload is
    // what brings them to the vertex buffer. Row 1 with value 2 uses cell 3 * 1 + 2 = 5 of the
    // run.
    SetCellUV(label, ValueCell(r, m_OptionMark));
    label.Upload();
}

HRESULT CConditionsScreen::FrameMove(CKeyMouseInput* input)
{
    if (m_Step != OPTION_STEP_DIALOG) {
        return COptionScreen::FrameMove(input);
    }
    // Nothing opens the dialog; its answer is handled all the same.
    if (m_Dialog.Update(input)) {
        // Meaningful only once Update has returned 1, as it stays 0 while the question is running.
        if (m_Dialog.m_Confirmed) {
            m_Result = CONDITIONS_GO_ON;
            BeginLeave(0);
        } else {
            // A no resumes the choosing step instead of leaving the screen.
            SetPaused(false);
            m_Step = OPTION_STEP_CHOOSING;
        }
    }
    return 0;
}

void CConditionsScreen::RenderItemLabels(IDirect3DDevice8* device)
{
    device->SetTexture(0, m_Textures[MENU_TEX_PB03]);
    m_List.DrawRows(device);
}

void CConditionsScreen::RenderOverlay(IDirect3DDevice8* device)
{
    device->SetTexture(0, m_Textures[MENU_TEX_PB03]);
    m_Caption.Draw(device);
}

HRESULT CConditionsScreen::Render(IDirect3DDevice8* device)
{
    device->SetTexture(0, m_Textures[MENU_TEX_PB03]);
    for (CSprite2D& s : m_ValueLabels) {
        s.Draw(device);
    }
    // Drawn over the value labels and under the options. It is handed another texture, so the
    // labels' texture is bound again afterwards.
    DrawBox(device, m_Textures[MENU_TEX_PB00]);
    device->SetTexture(0, m_Textures[MENU_TEX_PB03]);
    for (auto& row : m_Options) {
        for (CSprite2D& s : row) {
            s.Draw(device);
        }
    }
    // Comes last so that its dimmer and panel cover the rest of what this method draws.
    m_Dialog.Render(device);
    return 0;
}

HRESULT CConditionsScreen::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    HRESULT hr = COptionScreen::RestoreDeviceObjects(device);
    // Runs even if the base class failed, so the dialog is not left without its buffers; the
    // base's error takes precedence in the result.
    HRESULT dialog = m_Dialog.Restore(device);
    return FAILED(hr) ? hr : dialog;
}

HRESULT CConditionsScreen::InvalidateDeviceObjects()
{
    m_Dialog.Invalidate();
    return COptionScreen::InvalidateDeviceObjects();
}

HRESULT CConditionsScreen::DeleteDeviceObjects()
{
    m_Dialog.Delete();
    return COptionScreen::DeleteDeviceObjects();
}
