/*
 * Owns the clips of one outing and turns the stage's requests into clip calls. Load has to succeed
 * before music can play, since it stores the profile that holds the music switch; it sets no
 * volumes, which is the work of ApplyVolumes. Effects and jingles are looked up by index, and an
 * index out of range or an empty slot makes the request do nothing. Starting, stopping or
 * rewinding the outing's music also switches the ambience's stopped flag.
 */
#include "engine/platform/GameSound.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/PlayerProfile.h"
#include "engine/platform/SoundDevice.h"

namespace {

// The music-level copy right after loading, before the volumes are applied.
constexpr int32_t kLoadedMusicLevel = 3;
// The ambience plays this far below the music, in hundredths of a decibel.
constexpr int32_t kAmbienceBelowMusic = 2000;

void StopAndRewind(CSoundClip* clip)
{
    clip->StopAll();
    clip->Rewind();
}

// Sets v when it is below the clip's volume.
void Lower(CSoundClip* clip, int32_t v)
{
    if (clip && v < clip->GetVolume()) {
        clip->SetVolume(v);
    }
}

} // namespace

// The tests run in order of priority. A tournament without a paid entry falls through to the music
// of its lake spot, while an event has its own music at any spot. A spot outside the table gives
// null, which Load reports as E_FAIL.
const char* CGameSound::BgmFileFor(const CPlayerProfile& profile)
{
    if (profile.m_GameMode == GAME_MODE_TOURNAMENT && profile.m_EntryPaid) {
        // Rank indexes 0 to 2 get the ordinary tournament music, and 3 and above the high one.
        return profile.m_RankIndex > 2 ? kHighTournamentMusicFile.path : kTournamentMusicFile.path;
    }
    if (profile.m_GameMode == GAME_MODE_EVENT) {
        return kEventMusicFile.path;
    }
    if (profile.m_LakeSpot < 0 || profile.m_LakeSpot >= GAME_SOUND_SPOT_COUNT) {
        return nullptr;
    }
    return kSpotMusicFiles[profile.m_LakeSpot].path;
}

HRESULT CGameSound::Load(CSoundDevice* device, CPlayerProfile* profile)
{
    if (m_Loaded) {
        return 1;
    }
    if (!device || !profile) {
        return E_INVALIDARG;
    }
    HRESULT hr;
    // The demo leaves every effect slot null, which is why the effect methods test the clip before
    // using it.
    if (profile->m_GameMode != GAME_MODE_DEMO) {
        for (int32_t id = 0; id < GAME_SOUND_EFFECT_COUNT; ++id) {
            hr = device->LoadClip(kEffectFiles[id].path, m_Effects[id]);
            if (FAILED(hr)) {
                return hr;
            }
        }
    }
    // The ambience reports success as 1, so only FAILED tells a failure here; comparing with 0
    // would reject a good load.
    hr = m_Ambience.Load(device, profile);
    if (FAILED(hr)) {
        return hr;
    }
    const char* bgm = BgmFileFor(*profile);
    if (!bgm) {
        return E_FAIL;
    }
    hr = device->LoadClip(bgm, m_Bgm);
    if (FAILED(hr)) {
        return hr;
    }
    for (int32_t i = 0; i < GAME_SOUND_JINGLE_COUNT; ++i) {
        hr = device->LoadClip(kJingleFiles[i].path, m_Jingles[i]);
        if (FAILED(hr)) {
            return hr;
        }
        StopAndRewind(m_Jingles[i].get());
    }
    hr = device->LoadClip(kResultsMusicFile.path, m_ResultsMusic);
    if (FAILED(hr)) {
        return hr;
    }
    StopAndRewind(m_Bgm.get());
    StopAndRewind(m_ResultsMusic.get());
    // Set last, so that a load that failed part way can be tried again instead of returning early
    // as loaded.
    m_Loaded = 1;
    m_Device = device;
    m_Profile = profile;
    m_MusicLevel = kLoadedMusicLevel;
    return 0;
}

const CSoundClip* CGameSound::GetEffect(int32_t id) const
{
    if (id < 0 || id >= GAME_SOUND_EFFECT_COUNT) {
        return nullptr;
    }
    return m_Effects[id].get();
}

CSoundClip* CGameSound::GetEffect(int32_t id)
{
    // The const overload holds the range check. Casting const away is valid because this object is
    // not const.
    return const_cast<CSoundClip*>(static_cast<const CGameSound*>(this)->GetEffect(id));
}

const CSoundClip* CGameSound::GetJingle(int32_t index) const
{
    if (index < 0 || index >= GAME_SOUND_JINGLE_COUNT) {
        return nullptr;
    }
    return m_Jingles[index].get();
}

CSoundClip* CGameSound::GetJingle(int32_t index)
{
    return const_cast<CSoundClip*>(static_cast<const CGameSound*>(this)->GetJingle(index));
}

// False until a load has completed, because the profile pointer is null before that.
bool CGameSound::MusicOn() const { return m_Profile && m_Profile->m_MusicSwitch; }

void CGameSound::PlayEffect(int32_t id, int32_t loop)
{
    if (CSoundClip* clip = GetEffect(id)) {
        clip->Rewind();
        clip->Play(0, loop ? DSBPLAY_LOOPING : 0);
    }
}

void CGameSound::PlayEffectNoRewind(int32_t id)
{
    if (CSoundClip* clip = GetEffect(id)) {
        clip->Play(0, 0);
    }
}

void CGameSound::StopEffect(int32_t id)
{
    if (CSoundClip* clip = GetEffect(id)) {
        clip->StopAll();
    }
}

void CGameSound::StopAllEffects()
{
    for (std::unique_ptr<CSoundClip>& clip : m_Effects) {
        if (clip) {
            clip->StopAll();
        }
    }
}

// The music switch governs the music alone: with it off, the ambience is still let go, provided
// the outing is loaded.
void CGameSound::PlayBgm()
{
    if (MusicOn() && m_Bgm) {
        m_Bgm->Play(0, DSBPLAY_LOOPING);
    }
    if (m_Loaded) {
        m_Ambience.SetStopped(0);
    }
}

void CGameSound::StopBgm(int32_t rewind)
{
    if (m_Bgm) {
        m_Bgm->StopAll();
        if (rewind) {
            m_Bgm->Rewind();
        }
    }
    // Takes effect at the ambience's next update, which then cuts the dry sounds or lowers the
    // rain.
    m_Ambience.SetStopped(1);
}

void CGameSound::RewindBgm()
{
    if (m_Bgm) {
        m_Bgm->Rewind();
    }
    // Lets the ambience go again although the music itself is only rewound, not played.
    m_Ambience.SetStopped(0);
}

void CGameSound::PlayJingle(int32_t index)
{
    CSoundClip* clip = GetJingle(index);
    if (clip && MusicOn()) {
        clip->Play(0, DSBPLAY_LOOPING);
    }
}

void CGameSound::StopJingle(int32_t index, int32_t rewind)
{
    if (CSoundClip* clip = GetJingle(index)) {
        clip->StopAll();
        if (rewind) {
            clip->Rewind();
        }
    }
}

void CGameSound::PlayResultsMusic()
{
    if (m_ResultsMusic && MusicOn()) {
        m_ResultsMusic->Play(0, DSBPLAY_LOOPING);
    }
}

void CGameSound::StopResultsMusic(int32_t rewind)
{
    if (m_ResultsMusic) {
        m_ResultsMusic->StopAll();
        if (rewind) {
            m_ResultsMusic->Rewind();
        }
    }
}

// Can be called again whenever the levels change. Effects follow the effect level; music, jingles
// and ambience follow the music level. Clips that are not there are skipped, so it also works for
// the demo.
void CGameSound::ApplyVolumes(CPlayerProfile* profile)
{
    if (!profile) {
        return;
    }
    m_MusicLevel = profile->m_MusicLevel;
    for (std::unique_ptr<CSoundClip>& clip : m_Effects) {
        if (clip) {
            clip->SetVolumeLevel(profile->m_EffectLevel);
        }
    }
    // The jingles are listed by index here and in Release, so a change to their count needs both
    // lists changed.
    for (CSoundClip* clip : {m_Bgm.get(), m_ResultsMusic.get(), m_Jingles[0].get(), m_Jingles[1].get()}) {
        if (clip) {
            clip->SetVolumeLevel(m_MusicLevel);
        }
    }
    if (!m_Ambience.IsLoaded()) {
        return;
    }
    m_Ambience.SetVolumeLevel(m_MusicLevel);
    // The order of these three calls matters. The first turns the music level into a volume, which
    // is read back from sound 0 and lowered: -600 becomes -2600, and -9000 would pass the minimum
    // and is held at DSBVOLUME_MIN. This call lowers the rain as well, so the last one puts the
    // rain back at the full music level and records that as its base.
    m_Ambience.SetVolume(std::max(m_Ambience.GetSound(0)->GetVolume() - kAmbienceBelowMusic, DSBVOLUME_MIN));
    m_Ambience.SetRainLevel(m_MusicLevel);
}

void CGameSound::FadeBgm(float f)
{
    // With f at 1 this is 0, at 0.5 it is -2500 and at 0 it is -5000.
    const int32_t v = static_cast<int32_t>(5000.0f * f) - 5000;
    // The effects fade only with the music switch on, and not at all in the
    // demo outing, which has none.
    if (MusicOn() && m_Effects[0] && v < m_Effects[0]->GetVolume()) {
        for (std::unique_ptr<CSoundClip>& clip : m_Effects) {
            if (clip) {
                clip->SetVolume(v);
            }
        }
    }
    Lower(m_Bgm.get(), v);
    Lower(m_ResultsMusic.get(), v);
    // A fade only lowers: a jingle quieter than v keeps its volume.
    for (std::unique_ptr<CSoundClip>& jingle : m_Jingles) {
        Lower(jingle.get(), v);
    }
    CSoundClip* first = m_Ambience.GetSound(0);
    // Sound 0 likewise stands for the whole ambience, and the call sets the rain to v too.
    if (m_Ambience.IsLoaded() && first && v < first->GetVolume()) {
        m_Ambience.SetVolume(v);
    }
}

// Stops each clip before deleting it and clears the loaded flag, so that Load can fill the object
// again. Empty slots are skipped, which lets it run after a partial load or twice in a row.
void CGameSound::Release()
{
    for (std::unique_ptr<CSoundClip>& clip : m_Effects) {
        if (clip) {
            clip->StopAll();
            clip.reset();
        }
    }
    for (std::unique_ptr<CSoundClip>* clip : {&m_Bgm, &m_ResultsMusic, &m_Jingles[0], &m_Jingles[1]}) {
        if (*clip) {
            (*clip)->StopAll();
            clip->reset();
        }
    }
    m_Ambience.Release();
    m_Loaded = 0;
}
