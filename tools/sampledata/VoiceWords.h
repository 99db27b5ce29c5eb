// The words of the voices of an outing, by the effect id the game plays
// them by, and how espeak-ng speaks them: the angler's first words over a
// fish held up fit the fish they are said over (the plain words over most
// bass, the delighted ones over the largest), the catch panel's words are
// its banner's.
#pragma once

#include "engine/platform/SoundTable.h"

struct VoiceWords {
    GameSoundEffect id;
    const char* words;
    const char* voice; // espeak-ng's voice
    int pitch;         // 0 to 99
    int speed;         // words a minute
    float length;      // seconds the clip lasts, 0: as long as the words
};

// The angler's words hold up the catch panel until they end, so they keep
// the lengths the outing's pace was set by.
constexpr VoiceWords kVoiceWords[] = {
    {GAME_SOUND_VOICE_LARGE_BASS, "What a fish!", "en-us+m3", 56, 205, 0.55f},
    {GAME_SOUND_VOICE_COMMON_BASS, "Got one!", "en-us+m3", 45, 200, 0.5f},
    {GAME_SOUND_VOICE_OTHER_FISH, "What's this?", "en-us+m3", 48, 200, 0.6f},
    {GAME_SOUND_VOICE_BIG_BASS, "Big bass!", "en-us+m1", 62, 140, 0.0f},
    {GAME_SOUND_VOICE_NO_BANNER, "Not a bass!", "en-us+m1", 55, 150, 0.0f},
    {GAME_SOUND_VOICE_MONSTER, "Monster!", "en-us+m1", 66, 125, 0.0f},
    {GAME_SOUND_VOICE_NICE_CATCH, "Nice catch!", "en-us+m1", 60, 145, 0.0f},
};

// The row of a voice, null for an effect that is no voice.
constexpr const VoiceWords* VoiceWordsOf(GameSoundEffect id)
{
    for (const VoiceWords& v : kVoiceWords) {
        if (v.id == id) {
            return &v;
        }
    }
    return nullptr;
}
