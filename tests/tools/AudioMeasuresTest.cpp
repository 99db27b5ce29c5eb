#include "audiocheck/AudioMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sampledata/WaveWrite.h"
#include "support/ScopedWorkDir.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = 22050.0;

// Seconds of stereo frames, both channels the value of fn at each frame.
AudioMix Make(double seconds, const std::function<double(size_t)>& fn)
{
    AudioMix mix;
    const size_t frames = static_cast<size_t>(seconds * kRate);
    for (size_t f = 0; f < frames; ++f) {
        const int16_t v = static_cast<int16_t>(std::lrint(fn(f)));
        mix.samples.push_back(v);
        mix.samples.push_back(v);
    }
    return mix;
}

// A full-scale amplitude at a level in dBFS.
double Amplitude(double db) { return 32768.0 * std::pow(10.0, db / 20.0); }

std::function<double(size_t)> Sine(double hz, double db, double phase = 0.0)
{
    return [=](size_t f) { return Amplitude(db) * std::sin(2.0 * kPi * hz * static_cast<double>(f) / kRate + phase); };
}

// White noise from a generator of a fixed seed, evenly spread over
// +-amplitude.
std::function<double(size_t)> Noise(double db, uint32_t seed = 12345u)
{
    auto state = std::make_shared<uint32_t>(seed);
    return [=](size_t) {
        *state = *state * 1664525u + 1013904223u;
        return Amplitude(db) * (static_cast<double>(*state >> 8) / 8388608.0 - 1.0);
    };
}

TEST(AudioMeasuresTest, LoudnessAndPeaksAgreeWithTheirDefinitions)
{
    // A 997 Hz sine at -20 dBFS in both channels measures -20 LUFS; a sine
    // at a quarter of the rate, sampled 45 degrees off its crests, peaks 3 dB
    // over its samples.
    const AudioMix sine = Make(5.0, Sine(997.0, -20.0));
    const AudioSpanFigures s = MeasureAudioSpan(sine, 0, sine.Frames());
    EXPECT_NEAR(s.loudness, -20.0, 0.3);
    EXPECT_NEAR(s.truePeak, -20.0, 0.2);
    EXPECT_EQ(s.fullScale, 0u);
    EXPECT_NEAR(AudioWindowLoudness(sine, 22050, 33075), -20.0, 0.3);

    const AudioMix offCrest = Make(2.0, Sine(kRate / 4.0, -6.0, kPi / 4.0));
    const AudioSpanFigures o = MeasureAudioSpan(offCrest, 0, offCrest.Frames());
    EXPECT_NEAR(20.0 * std::log10(o.peak / 32768.0), -9.0, 0.1);
    EXPECT_NEAR(o.truePeak, -6.0, 0.3);
    EXPECT_EQ(o.overMinusOne, 0u);

    // Clipped: every sample of a square at the rails counts.
    const AudioMix square = Make(1.0, [](size_t f) { return (f / 50) % 2 ? 32767.0 : -32768.0; });
    const AudioSpanFigures q = MeasureAudioSpan(square, 0, square.Frames());
    EXPECT_EQ(q.fullScale, square.samples.size());
    EXPECT_EQ(q.overMinusOne, square.samples.size());
    EXPECT_GE(q.truePeak, 0.0);

    // Silence has no loudness.
    const AudioMix silence = Make(1.0, [](size_t) { return 0.0; });
    EXPECT_LT(AudioWindowLoudness(silence, 0, silence.Frames()), -100.0);
}

TEST(AudioMeasuresTest, APureToneStandsOutAndNoiseDoesNot)
{
    struct Case {
        const char* name;
        std::function<double(size_t)> fn;
        bool tone;
    };
    const double frame = kRate / 60.0; // frames of one game frame step
    std::function<double(size_t)> burst = Noise(-20.0);
    std::vector<double> firstFrame;
    for (size_t f = 0; f < 368; ++f) {
        firstFrame.push_back(burst(f) * std::exp(-static_cast<double>(f) / 60.0));
    }
    const std::function<double(size_t)> bed = Noise(-50.0);
    const Case cases[] = {
        {"a 2200 Hz tone", [&](size_t f) { return Sine(2200.0, -15.0)(f) + bed(f); }, true},
        {"the tone restarted every frame step",
         [&](size_t f) {
             const double in = std::fmod(static_cast<double>(f), frame);
             return Amplitude(-15.0) * std::sin(2.0 * kPi * 2200.0 * in / kRate) + bed(f);
         },
         true},
        {"white noise", Noise(-20.0), false},
        {"a noisy tick restarted every frame step",
         [&](size_t f) { return firstFrame[static_cast<size_t>(std::fmod(static_cast<double>(f), frame))] + bed(f); },
         false},
    };
    for (const Case& c : cases) {
        const AudioMix mix = Make(1.0, c.fn);
        const std::vector<AudioLine> lines = AudioSpectralLines(mix, 0, mix.Frames());
        ASSERT_FALSE(lines.empty()) << c.name;
        if (c.tone) {
            EXPECT_GT(lines[0].excess, 20.0) << c.name;
            EXPECT_NEAR(lines[0].hz, 2200.0, 50.0) << c.name;
        } else {
            EXPECT_LT(lines[0].excess, 12.0) << c.name;
        }
    }
}

TEST(AudioMeasuresTest, ATickRestartedEveryFrameStepShowsItsRing)
{
    // Restarted at the game's steps (17, 17 and 16 ms on its millisecond
    // clock), any tick is a comb of lines; what tells a ringing tick from a
    // dry click is the hump its ring puts into the comb's colour.
    const auto restarted = [](std::function<double(size_t)> tick) {
        return [tick](size_t f) {
            const size_t period = 1103; // three steps, 50 ms
            const size_t in = f % period;
            const size_t since = in >= 750 ? in - 750 : in >= 375 ? in - 375 : in;
            return tick(since);
        };
    };
    const std::function<double(size_t)> bed = Noise(-60.0, 7u);
    std::function<double(size_t)> burst = Noise(-20.0, 99u);
    std::vector<double> noisy(400);
    for (size_t f = 0; f < noisy.size(); ++f) {
        noisy[f] = burst(f) * std::exp(-static_cast<double>(f) / 40.0);
    }
    struct Case {
        const char* name;
        std::function<double(size_t)> tick;
        bool rings;
    };
    const Case cases[] = {
        {"a click with a 420 Hz ring of 12 ms",
         [&](size_t f) {
             const double t = static_cast<double>(f) / kRate;
             return noisy[std::min<size_t>(f, 399)] * (f < 400) +
                    Amplitude(-20.0) * std::sin(2.0 * kPi * 420.0 * t) * std::exp(-t / 0.012);
         },
         true},
        {"a dry pulse",
         [](size_t f) {
             const double x = (static_cast<double>(f) / kRate - 0.0024) / 0.00012;
             return Amplitude(-12.0) * x * std::exp(-0.5 * x * x);
         },
         false},
    };
    for (const Case& c : cases) {
        const std::function<double(size_t)> tick = restarted(c.tick);
        const AudioMix mix = Make(1.0, [&](size_t f) { return tick(f) + bed(f); });
        const AudioBandPeak peak = MeasureAudioBandPeak(mix, 0, mix.Frames());
        ASSERT_TRUE(peak.found) << c.name;
        if (c.rings) {
            EXPECT_GT(peak.excess, 8.0) << c.name;
            EXPECT_NEAR(peak.hz, 420.0, 40.0) << c.name;
        } else {
            EXPECT_LT(peak.excess, 4.0) << c.name;
        }
    }
    const AudioMix noise = Make(1.0, Noise(-20.0));
    EXPECT_LT(MeasureAudioBandPeak(noise, 0, noise.Frames()).excess, 3.0);
    EXPECT_FALSE(MeasureAudioBandPeak(noise, 0, 100).found);
}

TEST(AudioMeasuresTest, ACutIsTheStepIntoTheSilenceAfterIt)
{
    // A level of 6000 held for half a second, then cut: at once, or over a
    // 5 ms ramp (110 frames); a mix that never falls silent has no cut.
    const auto held = [](size_t ramp) {
        return [=](size_t f) {
            if (f < 11025) {
                return 6000.0;
            }
            return f < 11025 + ramp ? 6000.0 * static_cast<double>(11025 + ramp - f) / (ramp + 1) : 0.0;
        };
    };
    const AudioMix hard = Make(1.0, held(0));
    const AudioCut h = MeasureAudioCut(hard, 0, hard.Frames());
    ASSERT_TRUE(h.found);
    EXPECT_EQ(h.at, 11025u);
    EXPECT_EQ(h.into, 6000);
    EXPECT_EQ(h.before, 0);

    const AudioMix ramped = Make(1.0, held(110));
    const AudioCut r = MeasureAudioCut(ramped, 0, ramped.Frames());
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.at, 11135u);
    EXPECT_LE(r.into, 6000 / 110 + 1);
    EXPECT_LE(r.fading, 6000 / 110 + 1);

    const AudioMix steady = Make(1.0, Sine(440.0, -20.0, 1.0));
    EXPECT_FALSE(MeasureAudioCut(steady, 0, steady.Frames()).found);
    // A silence the window starts in is no cut.
    EXPECT_FALSE(MeasureAudioCut(hard, 12000, hard.Frames()).found);
}

TEST(AudioMeasuresTest, AProjectionFindsTheGainOfALoopingSound)
{
    // A sound (a burst of noise) of 0.3 s looping from frame 1000 at half
    // its level, under other noise as loud as it; then the noise alone.
    const AudioMix sound = Make(0.3, Noise(-10.0));
    const std::function<double(size_t)> noise = Noise(-16.0, 777u);
    const size_t length = sound.Frames();
    const AudioMix mix = Make(3.0, [&](size_t f) {
        const double s = f >= 1000 && f < 44100 ? 0.5 * sound.samples[2 * ((f - 1000) % length)] : 0.0;
        return s + noise(f);
    });
    EXPECT_NEAR(AudioProjection(mix, sound, 1000, 22050, 44100), 0.5, 0.02);
    EXPECT_NEAR(AudioProjection(mix, sound, 1000, 44100, 66150), 0.0, 0.02);
    // Laid out of step, the sound is not found.
    EXPECT_NEAR(AudioProjection(mix, sound, 1017, 22050, 44100), 0.0, 0.02);
}

TEST(AudioMeasuresTest, ALevelIsTheSoundAgainstTheRestOfTheMixWherePrintedStartsAreLate)
{
    // A burst of noise played once at three places, at a quarter of its
    // level (-12 dB), over a bed of other noise; the starts given are a
    // step late, as the driver prints them. Looping from one start, the
    // same burst over the same bed at half its level.
    const AudioMix sound = Make(0.3, Noise(-10.0));
    const std::function<double(size_t)> bed = Noise(-20.0, 777u);
    const size_t length = sound.Frames();
    const std::vector<size_t> played = {5000, 20000, 41000};
    const AudioMix once = Make(3.0, [&](size_t f) {
        double s = 0.0;
        for (size_t at : played) {
            s += f >= at && f < at + length ? 0.25 * sound.samples[2 * (f - at)] : 0.0;
        }
        return s + bed(f);
    });
    const std::function<double(size_t)> bed2 = Noise(-20.0, 777u);
    const AudioMix looped = Make(
        3.0, [&](size_t f) { return (f >= 3000 ? 0.5 * sound.samples[2 * ((f - 3000) % length)] : 0.0) + bed2(f); });
    struct Case {
        const AudioMix& mix;
        std::vector<size_t> starts;
        bool loop;
        double gain, db, seconds;
    };
    const Case cases[] = {
        {once, {5367, 20368, 41367}, false, 0.25, -10.0 - 12.0 + 20.0, 0.9},
        {looped, {3367}, true, 0.5, -10.0 - 6.0 + 20.0, 3.0 - 3000.0 / kRate},
    };
    for (const Case& c : cases) {
        const AudioLevel l = MeasureAudioLevel(c.mix, sound, c.starts, c.loop, 0, c.mix.Frames(), 800);
        ASSERT_TRUE(l.found);
        EXPECT_NEAR(l.gain, c.gain, 0.01);
        EXPECT_NEAR(l.level - l.bed, c.db, 0.5);
        EXPECT_NEAR(l.seconds, c.seconds, 0.01);
    }
    // Given too little slack to find where it really starts, the sound is
    // not found in the mix.
    EXPECT_NEAR(MeasureAudioLevel(once, sound, {5367, 20368, 41367}, false, 0, once.Frames(), 100).gain, 0.0, 0.02);
}

TEST(AudioMeasuresTest, WaveFilesAreReadAsTheMixerPlaysThem)
{
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.Ok());
    // Silent WAVE files of 100 frames: 8-bit mono at 11025 Hz, and the
    // recording's own format.
    auto write = [](const char* name, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t frames) {
        const std::vector<float> silence(static_cast<size_t>(frames) * channels, 0.0f);
        const std::vector<uint8_t> bytes = wavewrite::WaveFromFloats(channels, rate, bits, silence);
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write("clip.wav", 1, 11025, 8, 100);
    write("mix.wav", 2, 22050, 16, 100);
    AudioMix clip;
    ASSERT_TRUE(ReadAudioMix("clip.wav", true, &clip));
    EXPECT_EQ(clip.Frames(), 200u);
    EXPECT_FALSE(ReadAudioMix("clip.wav", false, &clip));
    AudioMix mix;
    ASSERT_TRUE(ReadAudioMix("mix.wav", false, &mix));
    EXPECT_EQ(mix.Frames(), 100u);
    EXPECT_FALSE(ReadAudioMix("missing.wav", true, &mix));
}

} // namespace
