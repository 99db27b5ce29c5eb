#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <dirent.h>
#include <set>
#include <string>
#include <vector>

#include "audiocheck/AudioMeasures.h"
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

// The power in dB of each of n / 2 bins of a Hann-windowed stretch (n a
// power of two).
std::vector<double> Spectrum(const synth::Samples& s, size_t at, size_t n)
{
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n; ++i) {
        double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n));
        a[i] = w * (at + i < s.size() ? s[at + i] : 0.0f);
    }
    AudioFft(a);
    std::vector<double> db(n / 2);
    for (size_t k = 0; k < n / 2; ++k) {
        db[k] = 10.0 * std::log10(std::norm(a[k]) + 1e-20);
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

// Where the power of a clip lies (the mean spectrum of Hann windows of
// 4096): the strongest line under 300 Hz and the shares over 300 Hz and
// over 2 kHz.
struct Bands {
    double lowLineHz = 0.0;
    double over300 = 0.0;
    double over2000 = 0.0;
};

Bands PowerBands(const synth::Samples& s, uint32_t rate)
{
    const size_t n = 4096;
    // Half a window of silence first, so that the first window's middle
    // falls on the clip's attack.
    synth::Samples padded(n / 2, 0.0f);
    padded.insert(padded.end(), s.begin(), s.end());
    std::vector<double> power(n / 2, 0.0);
    for (size_t at = 0; at < padded.size(); at += n / 2) {
        std::vector<double> db = Spectrum(padded, at, n);
        for (size_t k = 1; k < n / 2; ++k) {
            power[k] += std::pow(10.0, db[k] / 10.0);
        }
    }
    const double binHz = static_cast<double>(rate) / n;
    size_t lowTop = 1;
    double total = 0.0;
    Bands b;
    for (size_t k = 1; k < n / 2; ++k) {
        const double hz = static_cast<double>(k) * binHz;
        total += power[k];
        b.over300 += hz > 300.0 ? power[k] : 0.0;
        b.over2000 += hz > 2000.0 ? power[k] : 0.0;
        lowTop = hz < 300.0 && power[k] > power[lowTop] ? k : lowTop;
    }
    b.lowLineHz = static_cast<double>(lowTop) * binHz;
    b.over300 /= total, b.over2000 /= total;
    return b;
}

// The sharp onsets of a clip: 5 ms frames at least 10 dB over the frame
// before them and no more than 40 dB under the loudest frame.
int Onsets(const synth::Samples& s, uint32_t rate)
{
    const size_t frame = rate / 200;
    std::vector<double> db;
    for (size_t at = 0; at + frame <= s.size(); at += frame) {
        double e = 0.0;
        for (size_t i = 0; i < frame; ++i) {
            e += s[at + i] * s[at + i];
        }
        db.push_back(10.0 * std::log10(e / static_cast<double>(frame) + 1e-12));
    }
    const double loudest = db.empty() ? 0.0 : *std::max_element(db.begin(), db.end());
    int onsets = 0;
    for (size_t i = 1; i < db.size(); ++i) {
        onsets += db[i] > db[i - 1] + 10.0 && db[i] > loudest - 40.0 ? 1 : 0;
    }
    return onsets;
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
    enum class Heard { Speech, SoftLoop, Tick, Engine, Sputter, StereoLoop };
    struct Case {
        const SoundFile& file;
        Heard heard;
    };
    const Case cases[] = {
        {kEffectFiles[GAME_SOUND_VOICE_LARGE_BASS], Heard::Speech},
        {kEffectFiles[GAME_SOUND_VOICE_COMMON_BASS], Heard::Speech},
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
        {kEffectFiles[GAME_SOUND_ENGINE], Heard::Engine},
        {kEffectFiles[GAME_SOUND_ENGINE_STOP], Heard::Sputter},
        {kRainLoopFile, Heard::StereoLoop},
        {kWaterfallFile, Heard::StereoLoop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file.path) + ": " + c.file.meaning);
        Wave wave;
        ASSERT_TRUE(ReadWave(c.file.path, wave));
        ASSERT_EQ(wave.channels, c.heard == Heard::StereoLoop ? 2 : 1);
        switch (c.heard) {
        case Heard::Speech: {
            SpeechReading r = ReadSpeech(wave.samples, wave.rate);
            EXPECT_GT(r.voicedShare, 0.3);
            EXPECT_GE(r.syllables, 2);
            EXPECT_GT(synth::Loudness(wave.samples, 1, wave.rate), -24.0);
            break;
        }
        case Heard::SoftLoop:
            // About 10 dB under the music (about -23 LUFS), heard through a
            // retrieve but not over the music, and dull: the water takes
            // the highs off a lure's sound.
            EXPECT_GT(synth::Loudness(wave.samples, 1, wave.rate), -31.0);
            EXPECT_LT(synth::Loudness(wave.samples, 1, wave.rate), -26.0);
            EXPECT_LT(Centroid(wave.samples, wave.rate), 2000.0);
            break;
        case Heard::Engine: {
            // An outboard a small speaker carries: its fundamental, the
            // strongest line under 300 Hz, at 80 to 150 Hz, and much of its
            // power in its harmonics and buzz above 300 Hz, some above 2 kHz.
            const Bands b = PowerBands(wave.samples, wave.rate);
            EXPECT_GE(b.lowLineHz, 80.0);
            EXPECT_LE(b.lowLineHz, 150.0);
            EXPECT_GT(b.over300, 0.3);
            EXPECT_GT(b.over2000, 0.02);
            break;
        }
        case Heard::Sputter: {
            // The outboard stopping coughs: its power above 300 Hz as the
            // running engine's, and firings heard one by one, each rising
            // sharply out of the quiet after the last.
            const Bands b = PowerBands(wave.samples, wave.rate);
            EXPECT_GT(b.over300, 0.3);
            EXPECT_GT(b.over2000, 0.02);
            EXPECT_GE(Onsets(wave.samples, wave.rate), 5);
            break;
        }
        case Heard::StereoLoop: {
            // Each side its own water: the two channels alike in level but
            // far from one signal.
            double ll = 0.0, rr = 0.0, lr = 0.0;
            for (size_t i = 0; i + 1 < wave.samples.size(); i += 2) {
                ll += wave.samples[i] * wave.samples[i];
                rr += wave.samples[i + 1] * wave.samples[i + 1];
                lr += wave.samples[i] * wave.samples[i + 1];
            }
            EXPECT_LT(std::fabs(10.0 * std::log10(ll / rr)), 1.0);
            EXPECT_LT(lr / std::sqrt(ll * rr), 0.5);
            break;
        }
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
            EXPECT_LT(StrongestLine(Spectrum(rolled, frame * 7, 4096)), 15.0);
            break;
        }
        }
    }
}

namespace {

// How closely the most alike two stretches of `window` seconds of a
// signal match, that do not overlap: each stretch read as the notes heard
// in it (the magnitude in semitone bands from C3 to B7, frame by frame,
// less each band's mean over the signal), compared by the cosine of the
// two readings. A stretch played again reads about 1; music that moves on
// reads well under.
double MostAlikeStretches(const synth::Samples& s, uint32_t rate, double window)
{
    const size_t n = 2048, hop = 1024, bands = 60;
    const int lowest = 48;
    const size_t frames = s.size() < n ? 0 : (s.size() - n) / hop + 1;
    std::vector<std::vector<double>> reading(frames, std::vector<double>(bands, 0.0));
    std::vector<double> mean(bands, 0.0);
    std::vector<double> hann(n);
    std::vector<std::complex<double>> spectrum(n);
    std::vector<long> bandOf(n / 2);
    for (size_t i = 0; i < n; ++i) {
        hann[i] = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / n);
    }
    for (size_t k = 1; k < n / 2; ++k) {
        bandOf[k] = std::lround(69.0 + 12.0 * std::log2(static_cast<double>(k) * rate / n / 440.0)) - lowest;
    }
    for (size_t f = 0; f < frames; ++f) {
        for (size_t i = 0; i < n; ++i) {
            spectrum[i] = hann[i] * s[f * hop + i];
        }
        AudioFft(spectrum);
        std::vector<double> power(bands, 0.0);
        for (size_t k = 1; k < n / 2; ++k) {
            if (bandOf[k] >= 0 && bandOf[k] < static_cast<long>(bands)) {
                power[static_cast<size_t>(bandOf[k])] += std::norm(spectrum[k]);
            }
        }
        for (size_t b = 0; b < bands; ++b) {
            reading[f][b] = std::sqrt(power[b]);
            mean[b] += reading[f][b] / static_cast<double>(frames);
        }
    }
    std::vector<double> norm(frames, 0.0);
    for (size_t f = 0; f < frames; ++f) {
        for (size_t b = 0; b < bands; ++b) {
            reading[f][b] -= mean[b];
            norm[f] += reading[f][b] * reading[f][b];
        }
    }
    const size_t w = static_cast<size_t>(std::lround(window * rate / hop));
    double best = -1.0;
    for (size_t lag = w; lag + w <= frames; ++lag) {
        std::vector<double> dot(frames - lag, 0.0);
        for (size_t f = 0; f + lag < frames; ++f) {
            double sum = 0.0;
            for (size_t b = 0; b < bands; ++b) {
                sum += reading[f][b] * reading[f + lag][b];
            }
            dot[f] = sum;
        }
        double d = 0.0, na = 0.0, nb = 0.0;
        for (size_t f = 0; f < w; ++f) {
            d += dot[f], na += norm[f], nb += norm[f + lag];
        }
        for (size_t f = 0;; ++f) {
            best = std::max(best, d / std::sqrt(na * nb + 1e-30));
            if (f + w + lag >= frames) {
                break;
            }
            d += dot[f + w] - dot[f];
            na += norm[f + w] - norm[f];
            nb += norm[f + w + lag] - norm[f + lag];
        }
    }
    return best;
}

double MeanSquare(const synth::Samples& s, size_t from, size_t count)
{
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double v = s[(from + i) % s.size()];
        sum += v * v;
    }
    return sum / static_cast<double>(count);
}

} // namespace

// The music as a player hears it: each looped tune joins its end to its
// start with no step and no gap in the bass, and does not play a stretch of
// a bar or so again for as long as a player stays with it at the least (a
// menu visit, an outing's first minute, a fight); the pieces played once end
// in silence.
TEST(SoundTableMusic, TunesLoopWithoutSeamGapOrRepeatAndEndCleanOnce)
{
    ScopedWorkDir cwd{TARNWICK_DATA_ROOT};
    struct Case {
        const SoundFile& file;
        double heard;    // seconds a player hears it looped at the least; 0: never looped
        bool playedOnce; // also played once through
    };
    const Case cases[] = {
        {kMenuMusicFiles[MENU_MUSIC_TITLE], 45.0, false},
        {kMenuMusicFiles[MENU_MUSIC_MENUS], 45.0, true}, // looped in the menus, once in name entry
        {kMenuMusicFiles[MENU_MUSIC_SPOT_SELECT], 45.0, false},
        {kMenuMusicFiles[MENU_MUSIC_CHOICES], 45.0, false},
        {kMenuMusicFiles[MENU_MUSIC_RESULTS], 45.0, false},
        {kSpotMusicFiles[0], 60.0, false},
        {kSpotMusicFiles[1], 60.0, false},
        {kSpotMusicFiles[2], 60.0, false},
        {kSpotMusicFiles[3], 60.0, false},
        {kSpotMusicFiles[4], 60.0, false},
        {kTournamentMusicFile, 60.0, false},
        {kHighTournamentMusicFile, 60.0, false},
        {kEventMusicFile, 60.0, false},
        {kJingleFiles[GAME_SOUND_JINGLE_BASS], 30.0, false},
        {kJingleFiles[GAME_SOUND_JINGLE_OTHER_FISH], 30.0, false},
        {kEndingMusicFile, 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file.path) + ": " + c.file.meaning);
        Wave wave;
        ASSERT_TRUE(ReadWave(c.file.path, wave));
        const size_t channels = static_cast<size_t>(wave.channels);
        const size_t frames = wave.samples.size() / channels;
        synth::Samples mono(frames, 0.0f);
        for (size_t i = 0; i < frames; ++i) {
            for (size_t ch = 0; ch < channels; ++ch) {
                mono[i] += wave.samples[i * channels + ch] / static_cast<float>(channels);
            }
        }
        if (c.playedOnce) {
            // Its last 10 ms fall silent: no step when the clip ends.
            float tail = 0.0f;
            for (size_t i = wave.samples.size() - channels * (wave.rate / 100); i < wave.samples.size(); ++i) {
                tail = std::max(tail, std::fabs(wave.samples[i]));
            }
            EXPECT_LT(tail, 0.02f * synth::Peak(wave.samples));
        }
        if (c.heard == 0.0) {
            continue;
        }
        EXPECT_GE(static_cast<double>(frames) / wave.rate, c.heard);
        // The seam: the step from the last sample to the first no larger
        // than the steps of the music around it.
        for (size_t ch = 0; ch < channels; ++ch) {
            double steps = 0.0;
            for (size_t i = 1; i < frames; ++i) {
                const double d = wave.samples[i * channels + ch] - wave.samples[(i - 1) * channels + ch];
                steps += d * d;
            }
            const double typical = std::sqrt(steps / static_cast<double>(frames - 1));
            EXPECT_LE(std::fabs(wave.samples[ch] - wave.samples[(frames - 1) * channels + ch]), 3.0 * typical);
        }
        // The bass below 200 Hz never drops out for half a second, also
        // where the loop comes round.
        synth::Samples bass(frames);
        const float a = 1.0f - std::exp(-2.0f * static_cast<float>(M_PI) * 200.0f / static_cast<float>(wave.rate));
        float y1 = 0.0f, y2 = 0.0f;
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; i < frames; ++i) {
                y1 += a * (mono[i] - y1);
                y2 += a * (y1 - y2);
                bass[i] = y2;
            }
        }
        const double bassMean = MeanSquare(bass, 0, frames);
        const size_t half = wave.rate / 2;
        double quietest = bassMean;
        for (size_t at = 0; at < frames; at += half / 4) {
            quietest = std::min(quietest, MeanSquare(bass, at, half));
        }
        EXPECT_GT(10.0 * std::log10(quietest / bassMean), -20.0);
        // Played looped for as long as a player hears it, no two stretches
        // of two seconds alike.
        synth::Samples heard(static_cast<size_t>(c.heard * wave.rate));
        for (size_t i = 0; i < heard.size(); ++i) {
            heard[i] = mono[i % frames];
        }
        EXPECT_LT(MostAlikeStretches(heard, wave.rate, 2.0), 0.95);
    }
}
