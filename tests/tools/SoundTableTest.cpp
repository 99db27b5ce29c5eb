#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <dirent.h>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/SoundTable.h"
#include "host/os/HostFiles.h"
#include "sampledata/SoundSynth.h"
#include "support/ScopedWorkDir.h"

// The generated sound files, heard by what the game plays them as: every
// file of the sound table written once and nothing else, each voice speaking
// words, the lures' sounds soft and dull enough for a whole retrieve, the
// count tick a click rather than a tone.
namespace {

struct Wave {
    int channels = 0;
    uint32_t rate = 0;
    synth::Samples samples; // interleaved, -1..1
};

uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

bool ReadWave(const char* path, Wave& wave)
{
    std::vector<uint8_t> b;
    if (!HostReadFile(path, b) || b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0) {
        return false;
    }
    int bits = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = U32(b, at + 4);
        if (at + 8 + size > b.size()) {
            return false;
        }
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
            wave.channels = b[at + 10];
            wave.rate = U32(b, at + 12);
            bits = b[at + 22];
        } else if (std::memcmp(&b[at], "data", 4) == 0 && bits) {
            for (size_t i = at + 8; i < at + 8 + size; i += static_cast<size_t>(bits / 8)) {
                wave.samples.push_back(bits == 8 ? (static_cast<float>(b[i]) - 128.0f) / 128.0f
                                                 : static_cast<float>(static_cast<int16_t>(b[i] | (b[i + 1] << 8))) /
                                                       32768.0f);
            }
            return true;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

std::vector<const SoundFile*> TableFiles()
{
    std::vector<const SoundFile*> files;
    for (const SoundFile& f : kBankSoundFiles) {
        files.push_back(&f);
    }
    for (const SoundFile& f : kEffectFiles) {
        files.push_back(&f);
    }
    for (const SoundFile& f : kMenuMusicFiles) {
        files.push_back(&f);
    }
    for (const SoundFile& f : kSpotMusicFiles) {
        files.push_back(&f);
    }
    for (const SoundFile& f : kJingleFiles) {
        files.push_back(&f);
    }
    for (const auto& set : kAmbienceFiles) {
        for (const SoundFile& f : set) {
            files.push_back(&f);
        }
    }
    for (const SoundFile* f : {&kTournamentMusicFile, &kHighTournamentMusicFile, &kEventMusicFile, &kEndingMusicFile,
                               &kRainLoopFile, &kWaterfallFile, &kDummySoundFile}) {
        files.push_back(f);
    }
    return files;
}

// The power in dB of each of n / 2 bins of a Hann-windowed stretch.
std::vector<double> Spectrum(const synth::Samples& s, size_t at, size_t n)
{
    std::vector<double> db(n / 2);
    for (size_t k = 0; k < n / 2; ++k) {
        double re = 0.0, im = 0.0;
        for (size_t i = 0; i < n; ++i) {
            double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n));
            double x = w * (at + i < s.size() ? s[at + i] : 0.0f);
            re += x * std::cos(2.0 * M_PI * static_cast<double>(k * i) / static_cast<double>(n));
            im -= x * std::sin(2.0 * M_PI * static_cast<double>(k * i) / static_cast<double>(n));
        }
        db[k] = 10.0 * std::log10(re * re + im * im + 1e-20);
    }
    return db;
}

// How far the strongest bin stands over the mean power of the bins within
// a quarter octave around it, in dB: a tone stands far out, noise and
// clicks do not.
double StrongestLine(const std::vector<double>& db)
{
    size_t top = 1;
    for (size_t k = 1; k < db.size(); ++k) {
        top = db[k] > db[top] ? k : top;
    }
    const size_t lo = std::max<size_t>(1, top * 84 / 100), hi = std::min(db.size() - 1, top * 119 / 100 + 2);
    double sum = 0.0;
    for (size_t k = lo; k <= hi; ++k) {
        sum += std::pow(10.0, db[k] / 10.0);
    }
    return db[top] - 10.0 * std::log10(sum / static_cast<double>(hi - lo + 1));
}

// Speech: voiced stretches (a pitch of 70 to 400 Hz in the normalised
// autocorrelation) and at least two syllables (peaks of the 20 ms energy
// with a dip of 6 dB between them).
struct SpeechReading {
    double voicedShare;
    int syllables;
};

SpeechReading ReadSpeech(const synth::Samples& s, uint32_t rate)
{
    const size_t frame = rate * 30 / 1000;
    int voiced = 0, loud = 0;
    for (size_t at = 0; at + 2 * frame < s.size(); at += frame) {
        double e = 0.0;
        for (size_t i = 0; i < frame; ++i) {
            e += s[at + i] * s[at + i];
        }
        if (e / static_cast<double>(frame) < 1e-4) {
            continue;
        }
        ++loud;
        double best = 0.0;
        for (size_t lag = rate / 400; lag <= rate / 70; ++lag) {
            double c = 0.0, a = 0.0, b = 0.0;
            for (size_t i = 0; i < frame; ++i) {
                c += s[at + i] * s[at + i + lag];
                a += s[at + i] * s[at + i];
                b += s[at + i + lag] * s[at + i + lag];
            }
            best = std::max(best, c / std::sqrt(a * b + 1e-20));
        }
        voiced += best > 0.6 ? 1 : 0;
    }
    std::vector<double> energy;
    const size_t hop = rate / 50;
    for (size_t at = 0; at + hop <= s.size(); at += hop) {
        double e = 0.0;
        for (size_t i = 0; i < hop; ++i) {
            e += s[at + i] * s[at + i];
        }
        energy.push_back(10.0 * std::log10(e / static_cast<double>(hop) + 1e-12));
    }
    int syllables = 0;
    double peak = -200.0, dip = 200.0;
    bool rising = true;
    for (double e : energy) {
        if (rising) {
            peak = std::max(peak, e);
            if (peak > -40.0 && e < peak - 6.0) {
                ++syllables, rising = false, dip = e;
            }
        } else {
            dip = std::min(dip, e);
            if (e > dip + 6.0) {
                rising = true, peak = e;
            }
        }
    }
    syllables += rising && peak > -40.0 ? 1 : 0;
    return {loud ? static_cast<double>(voiced) / loud : 0.0, syllables};
}

double Centroid(const synth::Samples& s, uint32_t rate)
{
    const size_t n = 1024;
    double num = 0.0, den = 0.0;
    for (size_t at = 0; at + n <= s.size(); at += n) {
        std::vector<double> db = Spectrum(s, at, n);
        for (size_t k = 1; k < db.size(); ++k) {
            double p = std::pow(10.0, db[k] / 10.0);
            num += p * static_cast<double>(k) * rate / n;
            den += p;
        }
    }
    return den > 0.0 ? num / den : 0.0;
}

} // namespace

TEST(SoundTable, EveryFileOfTheTableIsWrittenAndNothingElse)
{
    ScopedWorkDir cwd{TARNWICK_DATA_ROOT};
    std::set<std::string> listed;
    for (const SoundFile* f : TableFiles()) {
        SCOPED_TRACE(f->path);
        std::string name = synth::DataPath(*f);
        listed.insert(name.substr(name.rfind('/') + 1));
        Wave wave;
        EXPECT_TRUE(ReadWave(f->path, wave));
        EXPECT_FALSE(wave.samples.empty() && f != &kDummySoundFile);
        EXPECT_STRNE(f->meaning, "");
    }
    // Two rows name one file only where both sets of the lake share their
    // rare sound.
    EXPECT_EQ(listed.size(), TableFiles().size() - 1);

    DIR* dir = opendir("data/sound");
    ASSERT_NE(dir, nullptr);
    std::set<std::string> written;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] != '.') {
            written.insert(e->d_name);
        }
    }
    closedir(dir);
    EXPECT_EQ(written, listed);
}

TEST(SoundTable, EachSoundIsWhatItsIdNames)
{
    ScopedWorkDir cwd{TARNWICK_DATA_ROOT};
    enum class Heard { Speech, SoftLoop, Tick };
    struct Case {
        const SoundFile& file;
        Heard heard;
    };
    const Case cases[] = {
        {kEffectFiles[GAME_SOUND_VOICE_BASS], Heard::Speech},
        {kEffectFiles[GAME_SOUND_VOICE_SMALL_BASS], Heard::Speech},
        {kEffectFiles[GAME_SOUND_VOICE_OTHER_FISH], Heard::Speech},
        {kEffectFiles[GAME_SOUND_VOICE_BIG_BASS], Heard::Speech},
        {kEffectFiles[GAME_SOUND_VOICE_NO_BANNER], Heard::Speech},
        {kEffectFiles[GAME_SOUND_VOICE_MONSTER], Heard::Speech},
        {kEffectFiles[GAME_SOUND_VOICE_NICE_CATCH], Heard::Speech},
        // Played every tick while the lure moves, so heard through a whole
        // retrieve.
        {kEffectFiles[GAME_SOUND_BLADES], Heard::SoftLoop},
        {kEffectFiles[GAME_SOUND_WOBBLE], Heard::SoftLoop},
        {kEffectFiles[GAME_SOUND_DEEP_WOBBLE], Heard::SoftLoop},
        {kEffectFiles[GAME_SOUND_RATTLE], Heard::SoftLoop},
        {kBankSoundFiles[BANK_SOUND_TICK], Heard::Tick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file.path) + ": " + c.file.meaning);
        Wave wave;
        ASSERT_TRUE(ReadWave(c.file.path, wave));
        ASSERT_EQ(wave.channels, 1);
        switch (c.heard) {
        case Heard::Speech: {
            SpeechReading r = ReadSpeech(wave.samples, wave.rate);
            EXPECT_GT(r.voicedShare, 0.3);
            EXPECT_GE(r.syllables, 2);
            EXPECT_GT(synth::Loudness(wave.samples, 1, wave.rate), -24.0);
            break;
        }
        case Heard::SoftLoop:
            // Well under the music (about -23 LUFS), and dull: the water
            // takes the highs off a lure's sound.
            EXPECT_LT(synth::Loudness(wave.samples, 1, wave.rate), -30.0);
            EXPECT_LT(Centroid(wave.samples, wave.rate), 2000.0);
            break;
        case Heard::Tick: {
            // Restarted every frame: its first 1/60 s, repeated for a second.
            synth::Samples rolled;
            const size_t frame = wave.rate / 60;
            for (int i = 0; i < 60; ++i) {
                rolled.insert(rolled.end(), wave.samples.begin(),
                              wave.samples.begin() + static_cast<std::ptrdiff_t>(std::min(frame, wave.samples.size())));
                rolled.resize(rolled.size() + (frame > wave.samples.size() ? frame - wave.samples.size() : 0), 0.0f);
            }
            // A window that is not a whole number of repeats, as the frames
            // fall on the output.
            EXPECT_LT(StrongestLine(Spectrum(rolled, frame * 7, 4096)), 20.0);
            break;
        }
        }
    }
}
