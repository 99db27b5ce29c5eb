/*
 * Loads a fixed table of sound files into clips and plays them by their index in it. The loaded
 * flag is set after the last clip has loaded, so a failed LoadAll can be called again and starts
 * over from the first file.
 */
#include "engine/platform/SoundBank.h"

#include "engine/platform/PlayerProfile.h"
#include "engine/platform/SoundDevice.h"

HRESULT CSoundBank::LoadAll(CSoundDevice* device, CPlayerProfile* profile)
{
    if (m_Loaded) {
        return 1;
    }
    if (!device) {
        return CO_E_NOTINITIALIZED;
    }
    for (int32_t id = 0; id < SOUND_BANK_COUNT; ++id) {
        // A clip of an earlier, failed load is replaced, not leaked.
        HRESULT hr = device->LoadClip(kBankSoundFiles[id].path, m_Clips[id]);
        if (FAILED(hr)) {
            return hr;
        }
    }
    m_Device = device;
    m_Profile = profile;
    m_Loaded = 1;
    return 0;
}

HRESULT CSoundBank::Play(int32_t id, int32_t loop)
{
    CSoundClip* clip = GetClip(id);
    if (!clip) {
        return E_FAIL;
    }
    // The clip's own Play does not move the position, so without this a sound would resume where
    // it last stopped.
    clip->Rewind();
    return clip->Play(0, loop ? DSBPLAY_LOOPING : 0);
}

void CSoundBank::StopAll()
{
    for (std::unique_ptr<CSoundClip>& clip : m_Clips) {
        if (clip) {
            clip->StopAll();
        }
    }
}

void CSoundBank::ApplyVolume(CPlayerProfile* profile)
{
    if (!profile) {
        return;
    }
    for (std::unique_ptr<CSoundClip>& clip : m_Clips) {
        if (clip) {
            clip->SetVolumeLevel(profile->m_EffectLevel);
        }
    }
}

void CSoundBank::Release()
{
    if (!m_Loaded) {
        return;
    }
    for (std::unique_ptr<CSoundClip>& clip : m_Clips) {
        if (clip) {
            clip->StopAll();
            clip.reset();
        }
    }
    // Lets a later LoadAll fill the bank again.
    m_Loaded = 0;
}

CSoundClip* CSoundBank::GetClip(int32_t id) const
{
    if (id < 0 || id >= SOUND_BANK_COUNT) {
        return nullptr;
    }
    // Null as well for a slot that holds no clip, which Play reports as a failure.
    return m_Clips[id].get();
}
