/*
 * Loads and drives the background sounds of the lake, either random single sounds in dry weather
 * or a looping rain clip. Load picks the clips and the weather from the profile, and Update then
 * runs once per frame step and decides what is heard. The loaded flag guards the clips, while the
 * stopped flag, which the owner clears and sets, holds back the random sounds. The profile is kept
 * by pointer and read again during Update, so it has to outlive the loaded state.
 */
#include "engine/platform/Ambience.h"

#include "engine/platform/GameRandom.h"
#include "engine/platform/PlayerProfile.h"
#include "engine/platform/SkyPhase.h"
#include "engine/platform/SoundDevice.h"

HRESULT CAmbience::Load(CSoundDevice* device, CPlayerProfile* profile)
{
    if (!device || !profile) {
        return E_INVALIDARG;
    }
    // Spots 0 and 1 share the first set of files; spots from 2 on use the second.
    const int set = profile->m_LakeSpot <= 1 ? 0 : 1;
    for (int32_t i = 0; i < AMBIENCE_SOUND_COUNT; ++i) {
        HRESULT hr = device->LoadClip(kAmbienceFiles[set][i].path, m_Sounds[i]);
        if (FAILED(hr)) {
            return hr;
        }
    }
    HRESULT hr = device->LoadClip(kRainLoopFile.path, m_Rain);
    if (FAILED(hr)) {
        return hr;
    }
    m_Rainy = profile->m_Weather == WEATHER_RAIN ? 1 : 0;
    m_Device = device;
    m_Profile = profile;
    m_Stopped = 1;
    // Set only after every clip has loaded, because Update and the volume setters use the clips
    // without null checks once it is set.
    m_Loaded = 1;
    return 1;
}

void CAmbience::Update(int32_t underwater, int32_t timeOfDay)
{
    // Being stopped does not silence rain: the dry sounds are cut, but the rain loop goes on at
    // the lower volume.
    if (m_Stopped || underwater) {
        if (!m_Loaded) {
            return;
        }
        if (!m_Rainy) {
            for (std::unique_ptr<CSoundClip>& sound : m_Sounds) {
                sound->StopAll();
            }
        } else {
            // Muffled: twice the base volume in hundredths of a decibel.
            m_Rain->SetVolume(2 * m_RainBaseVolume);
            m_Rain->Play(0, DSBPLAY_LOOPING);
        }
        return;
    }
    if (!m_Loaded) {
        return;
    }
    if (!m_Rainy) {
        // Each dry step draws twice from the shared generator, so a sound starts about once in 300
        // steps and the rare one about once in 5000. Rainy or stopped steps draw nothing, which
        // shifts the sequence other callers see.
        if (GameRand() % 300 == 0) {
            m_Sounds[timeOfDay == SKY_PHASE_EVENING ? AMBIENCE_EVENING : AMBIENCE_DAY]->Play(0, 0);
        }
        if (GameRand() % 5000 == 0) {
            m_Sounds[AMBIENCE_RARE]->Play(0, 0);
        }
    } else {
        m_Rain->SetVolumeLevel(m_Profile->m_MusicLevel);
        m_Rain->Play(0, DSBPLAY_LOOPING);
    }
}

void CAmbience::StopAll()
{
    for (std::unique_ptr<CSoundClip>& sound : m_Sounds) {
        if (sound) {
            sound->StopAll();
        }
    }
    if (m_Rain) {
        m_Rain->StopAll();
    }
    m_Stopped = 1;
}

void CAmbience::SetVolume(int32_t volume)
{
    if (!m_Loaded) {
        return;
    }
    for (std::unique_ptr<CSoundClip>& sound : m_Sounds) {
        sound->SetVolume(volume);
    }
    m_Rain->SetVolume(volume);
}

void CAmbience::SetVolumeLevel(int32_t level)
{
    if (!m_Loaded) {
        return;
    }
    for (std::unique_ptr<CSoundClip>& sound : m_Sounds) {
        sound->SetVolumeLevel(level);
    }
    m_Rain->SetVolumeLevel(level);
}

void CAmbience::SetRainLevel(int32_t level)
{
    if (!m_Loaded) {
        return;
    }
    m_Rain->SetVolumeLevel(level);
    // Read back from the clip, so that the base is a volume and not a level; Update doubles it,
    // for example from -600 to -1200.
    m_RainBaseVolume = m_Rain->GetVolume();
}

void CAmbience::Release()
{
    if (m_Loaded) {
        for (std::unique_ptr<CSoundClip>& sound : m_Sounds) {
            sound->StopAll();
        }
        m_Rain->StopAll();
    }
    // Clips of a load that failed part way go too.
    for (std::unique_ptr<CSoundClip>& sound : m_Sounds) {
        sound.reset();
    }
    m_Rain.reset();
    m_Loaded = 0;
    m_Stopped = 1;
}

CSoundClip* CAmbience::GetSound(int32_t index) const
{
    if (index < 0 || index >= AMBIENCE_SOUND_COUNT) {
        return nullptr;
    }
    return m_Sounds[index].get();
}
