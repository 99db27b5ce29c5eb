// Sound files for tests of the sound classes: every name the game loads from
// data\sound, each a constant level in 16-bit mono at 22050 Hz, so that the
// level of a sound in the captured mix shows its volume exactly.
#pragma once

#include <string>
#include <vector>

#include "sampledata/WaveWrite.h"
#include "support/ScopedWorkDir.h"

inline std::vector<std::string> GameSoundNames()
{
    std::vector<std::string> names = {"dammy"};
    for (int i : {0,  1,  2,  3,  4,  5,  6,  7,  8,  20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                  30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 50, 51, 52, 53, 54, 55, 56}) {
        names.push_back((i < 10 ? "se0" : "se") + std::to_string(i));
    }
    for (int i = 0; i <= 15; ++i) {
        names.push_back((i < 10 ? "bgm0" : "bgm") + std::to_string(i));
    }
    return names;
}

inline std::vector<uint8_t> ConstantSound(int level, float seconds)
{
    std::vector<float> s(static_cast<size_t>(seconds * 22050.0f), static_cast<float>(level) / 32767.0f);
    return wavewrite::WaveFromFloats(1, 22050, 16, s);
}

// Writes every sound into data/sound of the working directory at one level
// and length.
inline bool WriteGameSounds(int level, float seconds = 1.0f)
{
    for (const std::string& name : GameSoundNames()) {
        if (!ScopedWorkDir::Write("data/sound/" + name + ".wav", ConstantSound(level, seconds))) {
            return false;
        }
    }
    return true;
}
