// The sounds of one fishing outing: twenty effects, the outing's music, two
// jingles, the results music and the lake ambience. The stage loads it with
// the outing and plays effects by id; the lures play theirs through it.
// Volumes come from the profile's music and effect levels. In the demo
// outing the effects are absent and every operation on them does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/platform/Ambience.h"
#include "engine/platform/SoundClip.h"
#include "engine/platform/SoundTable.h"
#include "host/os/HostTypes.h"

class CPlayerProfile;
class CSoundDevice;

class CGameSound {
public:
    CGameSound() = default;
    ~CGameSound() { Release(); }
    CGameSound(const CGameSound&) = delete;
    CGameSound& operator=(const CGameSound&) = delete;

    // Returns 1 when loaded already, 0 once loaded, or the first failure.
    HRESULT Load(CSoundDevice* device, CPlayerProfile* profile);

    void PlayEffect(int32_t id, int32_t loop); // from the start
    void PlayEffectNoRewind(int32_t id);       // once, from where it is
    void StopEffect(int32_t id);
    void StopAllEffects();

    // The outing's music, looped (when the music switch is on); the ambience
    // starts with it.
    void PlayBgm();
    void StopBgm(int32_t rewind);
    void RewindBgm();
    void PlayJingle(int32_t index);
    void StopJingle(int32_t index, int32_t rewind);
    void PlayResultsMusic();
    void StopResultsMusic(int32_t rewind);

    void ApplyVolumes(CPlayerProfile* profile);
    // Lowers every sound towards -5000 as f goes from 1 to 0; never raises one.
    void FadeBgm(float f);
    void Release();

    CAmbience& GetAmbience() { return m_Ambience; }
    CSoundClip* GetEffect(int32_t id);
    CSoundClip* GetBgm() { return m_Bgm.get(); }
    CSoundClip* GetJingle(int32_t index);
    CSoundClip* GetResultsMusic() { return m_ResultsMusic.get(); }
    const CSoundClip* GetEffect(int32_t id) const;
    const CSoundClip* GetBgm() const { return m_Bgm.get(); }
    const CSoundClip* GetJingle(int32_t index) const;
    const CSoundClip* GetResultsMusic() const { return m_ResultsMusic.get(); }
    int32_t GetMusicLevel() const { return m_MusicLevel; }

    // The outing music's file for the profile's mode, rank and lake spot.
    static const char* BgmFileFor(const CPlayerProfile& profile);

private:
    bool MusicOn() const;

    CSoundDevice* m_Device = nullptr;
    CPlayerProfile* m_Profile = nullptr;
    std::array<std::unique_ptr<CSoundClip>, GAME_SOUND_EFFECT_COUNT> m_Effects;
    CAmbience m_Ambience;
    std::unique_ptr<CSoundClip> m_Bgm;
    std::array<std::unique_ptr<CSoundClip>, GAME_SOUND_JINGLE_COUNT> m_Jingles;
    std::unique_ptr<CSoundClip> m_ResultsMusic;
    int32_t m_MusicLevel = 0;
    int32_t m_Loaded = 0;
};
