// The sound generator's building blocks: a fixed noise source, tones,
// glides, filtered noise and clicks added into mono float samples, and the
// writing of a clip of the sound table as a RIFF WAVE file. Everything here
// is plain single-precision arithmetic in a fixed order, so that every run
// and every compiler writes the same bytes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "SampleData.h"
#include "WaveWrite.h"
#include "engine/platform/SoundTable.h"

namespace synth {

constexpr float kPi = 3.14159265f;
constexpr uint32_t kRate = 22050;
constexpr uint32_t kAmbienceRate = 11025;

using Samples = std::vector<float>;

// A fixed noise source, so that every run writes the same files.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_State(seed ? seed : 1) {}
    float Next()
    {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return static_cast<float>(m_State & 0xFFFF) / 32767.5f - 1.0f;
    }

private:
    uint32_t m_State;
};

inline float Midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

inline size_t Frames(float seconds, uint32_t rate = kRate)
{
    return static_cast<size_t>(seconds * static_cast<float>(rate));
}

// A plucked or chimed tone added into out (mono) at a start time: a sine with
// a touch of its octave and fifth above, a short attack and an exponential
// decay. The music is thousands of these, so the sine is a phasor turned by
// one step per sample and the decay one factor per sample; the octave and
// the fifth come from the sine and cosine by the multiple-angle formulas.
inline void AddTone(Samples& out, float start, float freq, float length, float gain, float decay, uint32_t rate = kRate,
                    float bright = 0.3f)
{
    size_t first = Frames(start, rate);
    size_t n = Frames(length, rate);
    const double step = 2.0 * kPi * freq / rate;
    const double stepCos = std::cos(step), stepSin = std::sin(step);
    const double fall = std::exp(-static_cast<double>(decay) / rate);
    const float scale = gain / (1.0f + 1.5f * bright);
    double c = 1.0, s = 0.0, fade = 1.0;
    for (size_t i = 0; i < n && first + i < out.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        float attack = std::min(1.0f, t / 0.005f);
        float release = std::min(1.0f, static_cast<float>(n - i) / (0.01f * static_cast<float>(rate)));
        float env = attack * release * static_cast<float>(fade);
        float s1 = static_cast<float>(s), c1 = static_cast<float>(c);
        float tone = s1 + bright * 2.0f * s1 * c1 + 0.5f * bright * s1 * (3.0f - 4.0f * s1 * s1);
        out[first + i] += scale * env * tone;
        double turned = c * stepCos - s * stepSin;
        s = c * stepSin + s * stepCos;
        c = turned;
        fade *= fall;
    }
}

// A tone gliding from one frequency to another.
inline void AddGlide(Samples& out, float start, float from, float to, float length, float gain, uint32_t rate = kRate)
{
    size_t first = Frames(start, rate);
    size_t n = Frames(length, rate);
    float phase = 0.0f;
    for (size_t i = 0; i < n && first + i < out.size(); ++i) {
        float k = static_cast<float>(i) / static_cast<float>(n);
        float freq = from + (to - from) * k;
        phase += 2.0f * kPi * freq / static_cast<float>(rate);
        float env = std::sin(kPi * k);
        out[first + i] += gain * env * std::sin(phase);
    }
}

// Noise through a one-pole low-pass, shaped by an envelope function of the
// time fraction 0..1.
template <typename Env>
void AddNoise(Samples& out, float start, float length, float gain, float cutoff, uint32_t seed, Env env,
              uint32_t rate = kRate)
{
    Noise noise(seed);
    size_t first = Frames(start, rate);
    size_t n = Frames(length, rate);
    float a = 1.0f - std::exp(-2.0f * kPi * cutoff / static_cast<float>(rate));
    float y = 0.0f;
    for (size_t i = 0; i < n && first + i < out.size(); ++i) {
        y += a * (noise.Next() - y);
        float k = static_cast<float>(i) / static_cast<float>(n);
        out[first + i] += gain * env(k) * y;
    }
}

inline float Decay(float k, float rate) { return std::exp(-k * rate); }

// A biquad section, direct form I.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    double Step(double x)
    {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The loudness of samples as the game plays them, in LUFS: K-weighted and
// gated in 400 ms blocks that overlap by three quarters (a clip shorter
// than a block is one block). A mono clip plays on both channels, so it
// counts twice. Stereo samples are interleaved.
inline double Loudness(const Samples& s, int channels, uint32_t rate = kRate)
{
    const double pi = 3.14159265358979323846;
    const size_t frames = s.size() / static_cast<size_t>(channels);
    std::vector<double> power(frames, 0.0);
    for (int c = 0; c < channels; ++c) {
        // The high shelf and the high pass of the K-weighting, for this rate.
        double k = std::tan(pi * 1681.974450955533 / rate);
        const double vh = std::pow(10.0, 3.999843853973347 / 20.0), vb = std::pow(vh, 0.4996667741545416);
        const double q1 = 0.7071752369554196;
        double a0 = 1.0 + k / q1 + k * k;
        Biquad shelf{(vh + vb * k / q1 + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q1 + k * k) / a0,
                     2.0 * (k * k - 1.0) / a0, (1.0 - k / q1 + k * k) / a0};
        k = std::tan(pi * 38.13547087602444 / rate);
        const double q2 = 0.5003270373238773;
        a0 = 1.0 + k / q2 + k * k;
        Biquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q2 + k * k) / a0};
        for (size_t i = 0; i < frames; ++i) {
            double y = highPass.Step(shelf.Step(s[i * static_cast<size_t>(channels) + static_cast<size_t>(c)]));
            power[i] += y * y * (channels == 1 ? 2.0 : 1.0);
        }
    }
    const size_t block = std::min<size_t>(frames, rate * 4 / 10);
    const size_t hop = std::max<size_t>(1, block / 4);
    std::vector<double> blocks;
    for (size_t at = 0; block > 0 && at + block <= frames; at += hop) {
        double sum = 0.0;
        for (size_t i = at; i < at + block; ++i) {
            sum += power[i];
        }
        blocks.push_back(sum / static_cast<double>(block));
    }
    auto gated = [&](double floor) {
        double sum = 0.0;
        size_t n = 0;
        for (double b : blocks) {
            if (b > floor) {
                sum += b, ++n;
            }
        }
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    const double absolute = std::pow(10.0, (-70.0 + 0.691) / 10.0);
    double mean = gated(absolute);
    if (mean <= 0.0) {
        return -100.0;
    }
    mean = gated(std::max(absolute, mean * 0.1));
    return -0.691 + 10.0 * std::log10(mean);
}

inline float Peak(const Samples& s)
{
    float m = 0.0f;
    for (float v : s) {
        m = std::max(m, std::fabs(v));
    }
    return m;
}

inline void Normalise(Samples& s, float peak)
{
    const float m = Peak(s);
    if (m > 0.0f) {
        for (float& v : s) {
            v *= peak / m;
        }
    }
}

// Scales samples to a loudness as played (LUFS), but never past a sample
// peak; returns the loudness reached.
inline double ScaleToLoudness(Samples& s, int channels, double lufs, float maxPeak, uint32_t rate = kRate)
{
    const double now = Loudness(s, channels, rate);
    const float peak = Peak(s);
    if (now <= -100.0 || peak <= 0.0f) {
        return now;
    }
    float gain = static_cast<float>(std::pow(10.0, (lufs - now) / 20.0));
    gain = std::min(gain, maxPeak / peak);
    for (float& v : s) {
        v *= gain;
    }
    return now + 20.0 * std::log10(static_cast<double>(gain));
}

// A clip that starts from silence eases in over its first milliseconds, so
// that its first sample is no step out of the quiet before it.
inline void FadeIn(Samples& s, int channels, float seconds, uint32_t rate = kRate)
{
    const size_t ch = static_cast<size_t>(channels);
    const size_t n = std::min(s.size() / ch, Frames(seconds, rate));
    for (size_t i = 0; i < n; ++i) {
        for (size_t c = 0; c < ch; ++c) {
            s[i * ch + c] *= static_cast<float>(i) / static_cast<float>(n);
        }
    }
}

// A loop turned round so that it begins at its quietest few frames among
// the first `seconds` (the loop itself is unchanged, only where the file starts
// in it): played from its start out of silence, it begins at about zero
// rather than with a step.
inline void StartLoopQuietly(Samples& s, int channels, float seconds, uint32_t rate = kRate)
{
    const size_t ch = static_cast<size_t>(channels);
    const size_t frames = s.size() / ch;
    const size_t n = std::min(frames, Frames(seconds, rate));
    size_t best = 0;
    float quietest = 6.0f;
    for (size_t i = 0; i + 1 < n; ++i) {
        // With the frames either side, so that it begins slowly and the
        // loop's join, now before it, stays as smooth as anywhere else.
        const size_t before = i == 0 ? frames - 1 : i - 1;
        float level = 0.0f;
        for (size_t c = 0; c < ch; ++c) {
            level = std::max(level,
                             std::fabs(s[before * ch + c]) + std::fabs(s[i * ch + c]) + std::fabs(s[(i + 1) * ch + c]));
        }
        if (level < quietest) {
            quietest = level, best = i;
        }
    }
    std::rotate(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(best * ch), s.end());
}

// The data folder's name of a file of the sound table.
inline std::string DataPath(const SoundFile& file)
{
    std::string path = file.path;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

inline bool WriteClip(DataFolder& folder, const SoundFile& file, const Samples& s, int channels = 1, uint16_t bits = 16,
                      uint32_t rate = kRate)
{
    return folder.Write(DataPath(file), wavewrite::WaveFromFloats(static_cast<uint16_t>(channels), rate, bits, s));
}

// A mono clip at a peak level, eased in over 2 ms: for the short sounds,
// whose loudness a player hears as their attack.
inline bool WriteMono(DataFolder& folder, const SoundFile& file, Samples s, float peak = 0.5f, uint16_t bits = 16,
                      uint32_t rate = kRate)
{
    FadeIn(s, 1, 0.002f, rate);
    Normalise(s, peak);
    return WriteClip(folder, file, s, 1, bits, rate);
}

// A clip at a loudness as played, its peaks kept below maxPeak: for the
// loops, the voices and the music, which a player hears over time.
inline bool WriteAtLoudness(DataFolder& folder, const SoundFile& file, Samples s, double lufs, int channels = 1,
                            float maxPeak = 0.5f, uint16_t bits = 16, uint32_t rate = kRate)
{
    ScaleToLoudness(s, channels, lufs, maxPeak, rate);
    return WriteClip(folder, file, s, channels, bits, rate);
}

} // namespace synth
