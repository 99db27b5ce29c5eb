/*
 * Keeps one loaded clip that Select swaps and the other calls act on, so Bind must come before
 * Select and Select before Play. Without a clip, playing, stopping and setting the volume do
 * nothing and still return 0.
 */
#include "engine/platform/MusicPlayer.h"

#include "engine/platform/PlayerProfile.h"
#include "engine/platform/SoundDevice.h"

HRESULT CMusicPlayer::Bind(CSoundDevice* device, CPlayerProfile* profile)
{
    m_Device = device;
    m_Profile = profile;
    return 0;
}

HRESULT CMusicPlayer::Select(int32_t index)
{
    if (index < 0 || index >= MUSIC_PLAYER_COUNT) {
        return E_INVALIDARG;
    }
    if (m_Clip && m_Index == index) {
        return 0;
    }
    Release();
    if (!m_Device) {
        return CO_E_NOTINITIALIZED;
    }
    HRESULT hr = m_Device->LoadClip(kMenuMusicFiles[index].path, m_Clip);
    if (FAILED(hr)) {
        return hr;
    }
    // Set only once the load succeeds; until then it stays at the -1 that Release left.
    m_Index = index;
    return 0;
}

HRESULT CMusicPlayer::Play(int32_t loop)
{
    // The switch is read only at this point, so turning it off later does not silence a playing
    // clip.
    if (!m_Profile || !m_Profile->m_MusicSwitch || !m_Clip) {
        return 0;
    }
    return m_Clip->Play(0, loop ? DSBPLAY_LOOPING : 0);
}

HRESULT CMusicPlayer::Stop()
{
    if (m_Clip) {
        m_Clip->StopAll();
        m_Clip->Rewind();
    }
    return 0;
}

HRESULT CMusicPlayer::ApplyVolume()
{
    if (!m_Clip || !m_Profile) {
        return 0;
    }
    return m_Clip->SetVolumeLevel(m_Profile->m_EffectLevel);
}

void CMusicPlayer::Release()
{
    if (m_Clip) {
        m_Clip->StopAll();
        m_Clip->Rewind();
        m_Clip.reset();
    }
    m_Index = -1;
}
