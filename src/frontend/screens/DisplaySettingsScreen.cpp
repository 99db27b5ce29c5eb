/*
 * Lets the player change the window size, window or full screen, and the music switch, using the
 * choosing steps of COptionScreen. Load takes the size and music from the profile but the mode
 * from the host. ApplyChoice records a choice in the screen and, for size and music, in the
 * profile; for size and mode it then tells the host which size to use and posts a command, leaving
 * the actual change to the host. m_Mode and m_Music double as indices into their label pairs, so
 * both have to stay 0 or 1.
 */
#include "frontend/screens/DisplaySettingsScreen.h"

#include "engine/app/AppShell.h"
#include "engine/app/AppWindow.h"
#include "engine/app/SharedResources.h"
#include "engine/platform/MusicPlayer.h"
#include "engine/platform/PlayerProfile.h"
#include "engine/platform/SoundBank.h"
#include "frontend/screens/MenuInput.h"

namespace {

// The window sizes' cells follow one another in the order of the sizes.
const MenuCell& SizeCell(int32_t size) { return MenuCellOf(CELL_SIZE_1280_1024, size); }
// Indexed by m_Mode: 0 is a window, 1 is full screen.
constexpr MenuCellId kModeCells[2] = {CELL_VALUE_WINDOW, CELL_VALUE_FULL};
constexpr MenuCellId kMusicCells[2] = {CELL_VALUE_OFF, CELL_VALUE_ON};

} // namespace

HRESULT CDisplaySettingsScreen::Load(IDirect3DDevice8* device, CSoundDevice*, CSharedResources* shared,
                                     CPlayerProfile* profile)
{
    m_ItemCount = 3;
    LayoutHitRects();
    m_Textures[MENU_TEX_BACKGROUND] = GetPackTexture("bg01.tpk", "bg01.dds");
    m_List.Load(device, 6, 3);
    MakeCellSprite(m_Caption, device, MenuCellOf(CELL_CAPTION_DISPLAY), 213, 29, 0xFFFFFFFFu);
    m_TitleStrip.Load(device, 6);
    // An index outside the known sizes falls back to the default, as it is used to pick cells and
    // flags.
    m_Size = profile && profile->m_WindowSizeIndex >= 0 && profile->m_WindowSizeIndex < DISPLAY_SIZES
                 ? profile->m_WindowSizeIndex
                 : WINDOW_SIZE_DEFAULT;
    m_PreviousSize = m_Size;
    m_Mode = m_Host->Windowed() ? 0 : 1;
    m_PreviousMode = m_Mode;
    // Any non-zero switch becomes exactly 1, because the value indexes the music labels. Without a
    // profile the music counts as on.
    m_Music = profile ? (profile->m_MusicSwitch != 0) : 1;
    for (int32_t s = 0; s < DISPLAY_SIZES; ++s) {
        // Asked once here and not again: Available uses the fits flags for a window and the
        // available flags for full screen.
        m_AvailableFlags[s] = m_Host->SizeAvailable(s);
        m_FitsFlags[s] = m_Host->SizeFits(s);
        MakeCellSprite(m_SizeOptions[s], device, SizeCell(s), 232, 124, 0);
    }
    // The size has a single label whose cell ShowSize swaps, while mode and music have a ready
    // label for each value and Render picks one.
    MakeCellSprite(m_SizeLabel, device, SizeCell(m_Size), 232, 124, 0xFFFFFFFFu);
    for (int32_t v = 0; v < 2; ++v) {
        MakeCellSprite(m_ModeOptions[v], device, MenuCellOf(kModeCells[v]), 232, 156, 0);
        MakeCellSprite(m_ModeLabels[v], device, MenuCellOf(kModeCells[v]), 232, 156, 0xFFFFFFFFu);
        MakeCellSprite(m_MusicOptions[v], device, MenuCellOf(kMusicCells[v]), 232, 188, 0);
        MakeCellSprite(m_MusicLabels[v], device, MenuCellOf(kMusicCells[v]), 232, 188, 0xFFFFFFFFu);
    }
    m_OptionAlpha = 1;
    CreateBox(device);
    m_Bar.SetMode(BUTTON_BAR_BACK);
    if (SUCCEEDED(shared->m_MusicPlayer.Select(MENU_MUSIC_MENUS))) {
        shared->m_MusicPlayer.ApplyVolume();
        shared->m_MusicPlayer.Stop();
    }
    m_Choosing = 0;
    m_PreviousCursor = 3;
    m_Level = 0;
    m_Step = OPTION_STEP_FIRST_BROWSING;
    return 0;
}

CSprite2D& CDisplaySettingsScreen::Option(int32_t row, int32_t option)
{
    return row == 0 ? m_SizeOptions[option] : row == 1 ? m_ModeOptions[option] : m_MusicOptions[option];
}

float CDisplaySettingsScreen::OptionX(int32_t row, int32_t option) const
{
    if (row == 0) {
        return 400;
    }
    if (row == 1) {
        return 416;
    }
    return option == 0 ? 436 : 440;
}

CSprite2D& CDisplaySettingsScreen::ValueLabel(int32_t row)
{
    return row == 0 ? m_SizeLabel : row == 1 ? m_ModeLabels[m_Mode] : m_MusicLabels[m_Music];
}

// Only sizes can be barred, and which ones depends on the current mode, so the same size may be
// open in one mode and closed in the other.
bool CDisplaySettingsScreen::Available(int32_t row, int32_t option) const
{
    if (row != 0) {
        return true;
    }
    return (m_Mode == 0 ? m_FitsFlags[option] : m_AvailableFlags[option]) != 0;
}

void CDisplaySettingsScreen::StartChoice()
{
    m_InputEnabled = 0;
    switch (m_Cursor) {
    // Each case marks the current value and puts the row into the step, as in OPTION_STEP_OPENING
    // + 1 for the mode. The back row falls to the default and leaves.
    case 0:
        m_Choosing = 1, m_OptionMark = m_Size, m_OptionCount = DISPLAY_SIZES, m_Step = OPTION_STEP_OPENING;
        break;
    case 1:
        m_Choosing = 1, m_OptionMark = m_Mode, m_OptionCount = 2, m_Step = OPTION_STEP_OPENING + 1;
        break;
    case 2:
        m_Choosing = 1, m_OptionMark = m_Music, m_OptionCount = 2, m_Step = OPTION_STEP_OPENING + 2;
        break;
    default:
        m_Choosing = 0;
        PlaySound(BANK_SOUND_DECISION);
        BeginLeave(1);
        break;
    }
}

void CDisplaySettingsScreen::ShowSize(int32_t size)
{
    SetCellUV(m_SizeLabel, SizeCell(size));
    m_SizeLabel.Upload();
}

void CDisplaySettingsScreen::ApplyChoice()
{
    const int32_t m = m_OptionMark;
    if (m_Cursor == 0) {
        // A barred size leaves the screen, the profile and the host as they were.
        if (!Available(0, m)) {
            return;
        }
        m_PreviousSize = m_Size;
        m_Size = m;
        if (m_Profile) {
            m_Profile->m_WindowSizeIndex = m;
        }
        ShowSize(m);
        // The host has to know the size before it handles the command posted below. Choosing the
        // same size again posts nothing.
        m_Host->SelectWindowSize(m, m_Mode);
        if (m_Size != m_PreviousSize) {
            m_Host->PostCommand(m_Mode == 0 ? APP_COMMAND_WINDOW_SIZE : APP_COMMAND_DEFAULT_FULLSCREEN);
        }
    } else if (m_Cursor == 1) {
        // m_Mode takes the new value at once, so each path below that cannot switch has to put the
        // previous one back.
        m_PreviousMode = m_Mode;
        m_Mode = m;
        const int32_t index = m_Profile ? m_Profile->m_WindowSizeIndex : m_Size;
        if (m == 0) {
            if (m_PreviousMode == 0) {
                return;
            }
            // Takes the first size from the profile's index onwards that fits as a window; earlier
            // ones are not tried. If index 0 does not fit and 1 does, size 1 is used and also
            // written to the profile. A negative index starts at 0, and one past the end finds
            // nothing.
            for (int32_t i = index < 0 ? 0 : index; i < DISPLAY_SIZES; ++i) {
                if (m_FitsFlags[i]) {
                    if (m_Profile) {
                        m_Profile->m_WindowSizeIndex = i;
                    }
                    m_Host->SelectWindowSize(i, 0);
                    m_Host->PostCommand(APP_COMMAND_TOGGLE_WINDOWED);
                    m_PreviousSize = m_Size;
                    m_Size = i;
                    ShowSize(i);
                    return;
                }
            }
            // No size fits, so the screen stays in full screen and its label says so.
            m_Mode = m_PreviousMode;
        } else if (m_PreviousMode == 0 && index >= 0 && index < DISPLAY_SIZES && m_AvailableFlags[index]) {
            // Reached only from a window, with a valid index whose size is available in full
            // screen. The size itself does not change, so the label needs no update.
            m_Host->SelectWindowSize(index, 1);
            m_Host->PostCommand(APP_COMMAND_TOGGLE_WINDOWED);
        } else {
            // Also the way out when full screen was chosen while already in it; the previous mode
            // is then the same value.
            m_Mode = m_PreviousMode;
        }
    } else if (m_Cursor == 2) {
        m_Music = m;
        if (m_Profile) {
            m_Profile->m_MusicSwitch = m;
        }
        if (m == 0) {
            if (m_Sounds) {
                // Switching the music off silences the sound bank too, not just the music player.
                m_Sounds->StopAll();
            }
            if (m_Shared) {
                m_Shared->m_MusicPlayer.Stop();
            }
        } else if (m_Shared) {
            // Starts the track that Load selected and stopped.
            m_Shared->m_MusicPlayer.Play(MUSIC_LOOPED);
        }
    }
}

void CDisplaySettingsScreen::OnLeaveDone()
{
    if (m_Shared) {
        m_Shared->m_MusicPlayer.Stop();
    }
}

HRESULT CDisplaySettingsScreen::Render(IDirect3DDevice8* device)
{
    device->SetTexture(0, m_Textures[MENU_TEX_PB01]);
    m_SizeLabel.Draw(device);
    m_ModeLabels[m_Mode].Draw(device);
    m_MusicLabels[m_Music].Draw(device);
    // Lies over the labels and under the options. It is given another texture, which is why the
    // labels' texture is bound again.
    DrawBox(device, m_Textures[MENU_TEX_PB00]);
    device->SetTexture(0, m_Textures[MENU_TEX_PB01]);
    for (CSprite2D& s : m_SizeOptions) {
        s.Draw(device);
    }
    for (int32_t v = 0; v < 2; ++v) {
        m_ModeOptions[v].Draw(device);
    }
    for (int32_t v = 0; v < 2; ++v) {
        m_MusicOptions[v].Draw(device);
    }
    return 0;
}

HRESULT CDisplaySettingsScreen::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    HRESULT first = COptionScreen::RestoreDeviceObjects(device);
    // The labels of the values not shown now.
    MenuRestore(m_ModeLabels[1 - m_Mode], device, &first);
    // The index 1 - m_Music turns 0 into 1 and 1 into 0, giving the label that ValueLabel does not
    // return.
    MenuRestore(m_MusicLabels[1 - m_Music], device, &first);
    if (FAILED(first)) {
        return first;
    }
    // Read from the host only now. Changing m_Mode any earlier would make 1 - m_Mode above name
    // the wrong label.
    m_Mode = m_Host->Windowed() ? 0 : 1;
    return 0;
}

HRESULT CDisplaySettingsScreen::InvalidateDeviceObjects()
{
    // Restoring picks the hidden labels by the same indices, so m_Mode and m_Music must not change
    // between this call and the restore.
    m_ModeLabels[1 - m_Mode].InvalidateDeviceObjects();
    m_MusicLabels[1 - m_Music].InvalidateDeviceObjects();
    return COptionScreen::InvalidateDeviceObjects();
}

HRESULT CDisplaySettingsScreen::DeleteDeviceObjects()
{
    // Releases both labels of each pair, so it does not matter which value is shown.
    for (int32_t v = 0; v < 2; ++v) {
        m_ModeLabels[v].Release();
        m_MusicLabels[v].Release();
    }
    return COptionScreen::DeleteDeviceObjects();
}
