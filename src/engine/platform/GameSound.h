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
#include "host/os/HostTypes.h"

class CPlayerProfile;
class CSoundDevice;

constexpr int32_t GAME_SOUND_EFFECT_COUNT = 20;
constexpr int32_t GAME_SOUND_JINGLE_COUNT = 2;

// The effects the stage's play phases play and stop, by id (the lures play
// ids 3 to 9 of their own).
enum GameSoundEffect : int32_t {
    GAME_SOUND_ENGINE = 0,          // the outboard's loop while the boat is steered
    GAME_SOUND_ENGINE_STOP = 1,     // the outboard stopping
    GAME_SOUND_CAST = 2,            // the cast's whoosh
    GAME_SOUND_SPLASH = 3,          // the lure landing on the water; the surface lure's pop
    GAME_SOUND_BLADES = 4,          // the spinnerbait's blades turning
    GAME_SOUND_WOBBLE = 5,          // the floating lure landing; the shallow diver's wobble
    GAME_SOUND_DEEP_WOBBLE = 6,     // the deep diver's wobble
    GAME_SOUND_SURFACE_LANDING = 7, // the surface lure dropping onto the water
    GAME_SOUND_SCRAPE = 8,          // the lure scraping the bottom or a structure
    GAME_SOUND_RATTLE = 9,          // the vibration lure's rattle
    GAME_SOUND_LIFT_SMALL = 10,     // a fish lifted out, under 60 mm
    GAME_SOUND_LIFT_LARGE = 11,     // a fish lifted out
    // The first voice over a landed fish held up: a bass, a bass under 60 mm,
    // a bluegill or trout.
    GAME_SOUND_VOICE_BASS = 12,
    GAME_SOUND_VOICE_SMALL_BASS = 13,
    GAME_SOUND_VOICE_OTHER_FISH = 14,
    // The voice the catch panel starts with, by the kind of catch it shows.
    GAME_SOUND_VOICE_BIG_BASS = 15,   // "BIG BASS!"
    GAME_SOUND_VOICE_NO_BANNER = 16,  // a bluegill or trout, shown without a kind banner
    GAME_SOUND_VOICE_MONSTER = 17,    // "MONSTER!"
    GAME_SOUND_VOICE_NICE_CATCH = 18, // "NICE CATCH!"
    GAME_SOUND_HOOK = 19,             // the hook set
};

// The jingles, played looped through a fight: with a bass, with a bluegill
// or trout.
enum GameSoundJingle : int32_t {
    GAME_SOUND_JINGLE_BASS = 0,
    GAME_SOUND_JINGLE_OTHER_FISH = 1,
};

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
    CSoundClip* GetEffect(int32_t id) const;
    CSoundClip* GetBgm() const { return m_Bgm.get(); }
    CSoundClip* GetJingle(int32_t index) const;
    CSoundClip* GetResultsMusic() const { return m_ResultsMusic.get(); }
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
