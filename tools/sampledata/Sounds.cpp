// The sounds of data/sound: interface sounds, the effects and ambience of an
// outing, and the music, all synthesised here as RIFF WAVE files. Effects
// are short mono clips, the ambience is 8-bit at 11025 Hz, the music short
// looping tunes (the menu tune in stereo), so the game's mixer meets every
// format it converts.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "SampleData.h"
#include "WaveWrite.h"

namespace {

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

float Midi(int note)
{
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

size_t Frames(float seconds, uint32_t rate = kRate)
{
    return static_cast<size_t>(seconds * static_cast<float>(rate));
}

// A plucked or chimed tone added into out (mono) at a start time: a sine with
// a touch of its octave and fifth above, a short attack and an exponential
// decay. The music is thousands of these, so the sine is a phasor turned by
// one step per sample and the decay one factor per sample; the octave and
// the fifth come from the sine and cosine by the multiple-angle formulas.
void AddTone(Samples& out, float start, float freq, float length, float gain, float decay, uint32_t rate = kRate,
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
void AddGlide(Samples& out, float start, float from, float to, float length, float gain, uint32_t rate = kRate)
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

// Short clicks at a steady rate: a reel, a rattle, a drag.
void AddClicks(Samples& out, float start, float length, float perSecond, float gain, float pitch, uint32_t rate = kRate)
{
    float step = 1.0f / perSecond;
    for (float t = 0.0f; t < length; t += step) {
        AddTone(out, start + t, pitch, 0.012f, gain, 300.0f, rate, 0.8f);
    }
}

float Decay(float k, float rate) { return std::exp(-k * rate); }

void Normalise(Samples& s, float peak)
{
    float m = 0.0f;
    for (float v : s) {
        m = std::max(m, std::fabs(v));
    }
    if (m > 0.0f) {
        for (float& v : s) {
            v *= peak / m;
        }
    }
}

bool WriteMono(DataFolder& folder, const char* name, Samples s, float peak = 0.5f, uint16_t bits = 16,
               uint32_t rate = kRate)
{
    Normalise(s, peak);
    return folder.Write(std::string("data/sound/") + name, wavewrite::WaveFromFloats(1, rate, bits, s));
}

// ---- interface sounds ----------------------------------------------------------

bool WriteInterfaceSounds(DataFolder& folder)
{
    bool ok = true;
    Samples s;

    s.assign(Frames(0.45f), 0.0f); // a screen has faded in: a soft rising pair
    AddTone(s, 0.0f, Midi(76), 0.4f, 0.6f, 8.0f);
    AddTone(s, 0.09f, Midi(83), 0.36f, 0.6f, 8.0f);
    ok &= WriteMono(folder, "se00.wav", s, 0.5f);

    s.assign(Frames(0.25f), 0.0f); // back: a falling pair
    AddTone(s, 0.0f, Midi(79), 0.12f, 0.6f, 20.0f);
    AddTone(s, 0.08f, Midi(72), 0.17f, 0.6f, 18.0f);
    ok &= WriteMono(folder, "se01.wav", s);

    s.assign(Frames(0.3f), 0.0f); // a decision: a bright fifth
    AddTone(s, 0.0f, Midi(84), 0.3f, 0.6f, 12.0f, kRate, 0.6f);
    AddTone(s, 0.0f, Midi(91), 0.3f, 0.4f, 14.0f, kRate, 0.6f);
    ok &= WriteMono(folder, "se02.wav", s);

    s.assign(Frames(0.5f), 0.0f); // an item decided or a screen left: an arpeggio
    AddTone(s, 0.0f, Midi(72), 0.45f, 0.5f, 7.0f);
    AddTone(s, 0.06f, Midi(76), 0.4f, 0.5f, 7.0f);
    AddTone(s, 0.12f, Midi(79), 0.38f, 0.5f, 7.0f);
    ok &= WriteMono(folder, "se03.wav", s);

    s.assign(Frames(0.06f), 0.0f); // a cursor move: a short blip
    AddTone(s, 0.0f, Midi(88), 0.06f, 0.6f, 40.0f, kRate, 0.1f);
    ok &= WriteMono(folder, "se04.wav", s, 0.5f);

    s.assign(Frames(0.4f), 0.0f); // the pause menu opened: a rising sweep and a chime
    AddGlide(s, 0.0f, 300.0f, 900.0f, 0.18f, 0.4f);
    AddTone(s, 0.15f, Midi(81), 0.25f, 0.5f, 10.0f);
    ok &= WriteMono(folder, "se05.wav", s);

    s.assign(Frames(0.2f), 0.0f); // a menu closed: a falling sweep
    AddGlide(s, 0.0f, 900.0f, 350.0f, 0.2f, 0.6f);
    ok &= WriteMono(folder, "se06.wav", s);

    s.assign(Frames(0.5f), 0.0f); // a confirmation: ding-dong
    AddTone(s, 0.0f, Midi(79), 0.3f, 0.6f, 6.0f);
    AddTone(s, 0.18f, Midi(74), 0.32f, 0.6f, 6.0f);
    ok &= WriteMono(folder, "se07.wav", s);

    s.assign(Frames(0.03f), 0.0f); // a count tick
    AddTone(s, 0.0f, 2200.0f, 0.03f, 0.6f, 120.0f, kRate, 0.2f);
    ok &= WriteMono(folder, "se08.wav", s, 0.45f);

    s.assign(Frames(0.6f), 0.0f); // an alert peak: three quick beeps
    for (int i = 0; i < 3; ++i) {
        AddTone(s, 0.18f * i, Midi(81), 0.12f, 0.6f, 4.0f, kRate, 0.9f);
    }
    ok &= WriteMono(folder, "se56.wav", s, 0.45f);

    s.assign(Frames(0.9f), 0.0f); // a little fanfare
    const int fanfare[] = {67, 72, 76, 79, 84};
    for (int i = 0; i < 5; ++i) {
        AddTone(s, 0.08f * i, Midi(fanfare[i]), 0.9f - 0.08f * i, 0.5f, 4.0f, kRate, 0.5f);
    }
    ok &= WriteMono(folder, "se50.wav", s);

    // Loaded once at start-up and never played.
    s.assign(Frames(0.05f, kAmbienceRate), 0.0f);
    ok &= folder.Write("data/sound/dammy.wav", wavewrite::WaveFromFloats(1, kAmbienceRate, 8, s));
    return ok;
}

// ---- effects of an outing ----------------------------------------------------------

Samples Splash(float length, float cutoff, uint32_t seed, float dropPitch)
{
    Samples s(Frames(length), 0.0f);
    AddNoise(s, 0.0f, length, 0.9f, cutoff, seed, [](float k) { return std::min(1.0f, k * 40.0f) * Decay(k, 5.0f); });
    AddNoise(s, 0.0f, length, 0.4f, cutoff * 3.0f, seed + 7, [](float k) { return Decay(k, 12.0f); });
    if (dropPitch > 0.0f) {
        AddGlide(s, length * 0.15f, dropPitch, dropPitch * 1.8f, 0.06f, 0.25f);
        AddGlide(s, length * 0.35f, dropPitch * 1.3f, dropPitch * 2.2f, 0.05f, 0.15f);
    }
    return s;
}

Samples Voice(float f0, float formant1, float formant2, float length)
{
    // A sung vowel: a buzz of harmonics weighted around two formants.
    Samples s(Frames(length), 0.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float k = t / length;
        float f = f0 * (1.0f + 0.08f * std::sin(kPi * k)) * (1.0f + 0.01f * std::sin(2.0f * kPi * 5.5f * t));
        float env = std::min(1.0f, k * 12.0f) * std::min(1.0f, (1.0f - k) * 6.0f);
        float v = 0.0f;
        for (int h = 1; h <= 24; ++h) {
            float fh = f * static_cast<float>(h);
            float w = std::exp(-std::pow((fh - formant1) / 250.0f, 2.0f)) +
                      0.6f * std::exp(-std::pow((fh - formant2) / 350.0f, 2.0f)) + 0.05f / static_cast<float>(h);
            v += w * std::sin(2.0f * kPi * fh * t);
        }
        s[i] = env * v;
    }
    return s;
}

bool WriteEffects(DataFolder& folder)
{
    bool ok = true;
    Samples s;

    // 0: the boat's engine, looped: a low hum with a sputter. One second,
    // whole cycles of every part, so that the loop has no seam.
    s.assign(Frames(1.0f), 0.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float hum = std::sin(2.0f * kPi * 55.0f * t) + 0.5f * std::sin(2.0f * kPi * 110.0f * t) +
                    0.25f * std::sin(2.0f * kPi * 165.0f * t);
        float putt = 0.6f + 0.4f * std::sin(2.0f * kPi * 12.0f * t);
        s[i] = hum * putt;
    }
    AddNoise(s, 0.0f, 1.0f, 0.3f, 400.0f, 11, [](float k) { return std::sin(kPi * k) * 0.5f + 0.5f; });
    ok &= WriteMono(folder, "se20.wav", s, 0.5f);

    // 1: the engine stopping.
    s.assign(Frames(0.7f), 0.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float k = t / 0.7f;
        float f = 55.0f * (1.0f - 0.4f * k);
        s[i] = (std::sin(2.0f * kPi * f * t) + 0.5f * std::sin(4.0f * kPi * f * t)) * Decay(k, 4.0f) *
               (0.6f + 0.4f * std::sin(2.0f * kPi * 12.0f * (1.0f - 0.5f * k) * t));
    }
    ok &= WriteMono(folder, "se21.wav", s, 0.5f);

    // 2: the cast, a whoosh of the rod.
    s.assign(Frames(0.45f), 0.0f);
    AddNoise(s, 0.0f, 0.45f, 1.0f, 2500.0f, 21, [](float k) { return std::pow(std::sin(kPi * k), 2.0f); });
    ok &= WriteMono(folder, "se22.wav", s, 0.45f);

    ok &= WriteMono(folder, "se23.wav", Splash(0.4f, 1800.0f, 23, 700.0f)); // 3: the lure lands
    ok &= WriteMono(folder, "se24.wav", Splash(0.15f, 2500.0f, 24, 0.0f), 0.4f); // 4: a wake

    // 5, 9: lures wobbling in the water: a soft burble.
    s.assign(Frames(0.25f), 0.0f);
    AddGlide(s, 0.0f, 300.0f, 520.0f, 0.08f, 0.5f);
    AddGlide(s, 0.1f, 350.0f, 600.0f, 0.07f, 0.4f);
    AddNoise(s, 0.0f, 0.25f, 0.3f, 900.0f, 25, [](float k) { return std::sin(kPi * k); });
    ok &= WriteMono(folder, "se25.wav", s, 0.4f);
    s.assign(Frames(0.25f), 0.0f);
    AddGlide(s, 0.0f, 420.0f, 700.0f, 0.06f, 0.5f);
    AddGlide(s, 0.09f, 380.0f, 640.0f, 0.06f, 0.4f);
    AddGlide(s, 0.17f, 450.0f, 760.0f, 0.06f, 0.3f);
    ok &= WriteMono(folder, "se29.wav", s, 0.4f);

    // 6: a diving lure's rattle.
    s.assign(Frames(0.3f), 0.0f);
    AddClicks(s, 0.0f, 0.28f, 40.0f, 0.5f, 3200.0f);
    ok &= WriteMono(folder, "se26.wav", s, 0.4f);

    ok &= WriteMono(folder, "se27.wav", Splash(0.3f, 2200.0f, 27, 900.0f)); // 7: a surface splash

    // 8: scraping the bottom.
    s.assign(Frames(0.2f), 0.0f);
    AddNoise(s, 0.0f, 0.2f, 1.0f, 5000.0f, 28, [](float k) { return std::sin(kPi * k) * (0.6f + 0.4f * std::sin(60.0f * k)); });
    ok &= WriteMono(folder, "se28.wav", s, 0.35f);

    // 10, 11: a fish lifted out of the water, dripping.
    ok &= WriteMono(folder, "se37.wav", Splash(0.7f, 1500.0f, 37, 600.0f));
    ok &= WriteMono(folder, "se38.wav", Splash(0.9f, 1200.0f, 38, 500.0f));

    // 12 to 14: the angler's voice.
    ok &= WriteMono(folder, "se39.wav", Voice(150.0f, 750.0f, 1150.0f, 0.55f), 0.5f);
    ok &= WriteMono(folder, "se40.wav", Voice(165.0f, 500.0f, 900.0f, 0.5f), 0.5f);
    ok &= WriteMono(folder, "se41.wav", Voice(140.0f, 450.0f, 1900.0f, 0.6f), 0.5f);

    // 15: the reel, a click train.
    s.assign(Frames(0.5f), 0.0f);
    AddClicks(s, 0.0f, 0.5f, 28.0f, 0.6f, 2400.0f);
    ok &= WriteMono(folder, "se51.wav", s, 0.45f);

    // 16: the line under strain, a thin squeak.
    s.assign(Frames(0.5f), 0.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float k = t / 0.5f;
        s[i] = std::sin(2.0f * kPi * (1800.0f * t + 6.0f * std::sin(2.0f * kPi * 7.0f * t))) * std::sin(kPi * k);
    }
    ok &= WriteMono(folder, "se52.wav", s, 0.25f);

    ok &= WriteMono(folder, "se53.wav", Splash(0.6f, 1300.0f, 53, 450.0f)); // 17: a fish thrashing

    // 18: the drag giving line, a fast buzz of clicks.
    s.assign(Frames(0.5f), 0.0f);
    AddClicks(s, 0.0f, 0.5f, 70.0f, 0.6f, 1900.0f);
    ok &= WriteMono(folder, "se54.wav", s, 0.45f);

    // 19: the hook set: a zip and a thump.
    s.assign(Frames(0.4f), 0.0f);
    AddGlide(s, 0.0f, 600.0f, 1800.0f, 0.12f, 0.5f);
    AddTone(s, 0.1f, 70.0f, 0.3f, 1.0f, 12.0f, kRate, 0.2f);
    AddNoise(s, 0.1f, 0.25f, 0.5f, 1500.0f, 55, [](float k) { return Decay(k, 8.0f); });
    ok &= WriteMono(folder, "se55.wav", s);
    return ok;
}

// ---- ambience ----------------------------------------------------------------

// Birdsong: a few quick chirps gliding up and down.
Samples Birds(uint32_t seed, int chirps, float low, float high, float length)
{
    Samples s(Frames(length, kAmbienceRate), 0.0f);
    Noise noise(seed);
    for (int i = 0; i < chirps; ++i) {
        float at = (static_cast<float>(i) + 0.3f * (noise.Next() + 1.0f)) * (length - 0.2f) / static_cast<float>(chirps);
        float from = low + (high - low) * 0.5f * (noise.Next() + 1.0f);
        float to = from * (noise.Next() > 0.0f ? 1.4f : 0.7f);
        AddGlide(s, at, from, to, 0.09f, 0.6f, kAmbienceRate);
    }
    return s;
}

bool WriteAmbience(DataFolder& folder)
{
    bool ok = true;
    // se33 / se34 (evening at the spots): a frog's croak and crickets.
    Samples s(Frames(1.2f, kAmbienceRate), 0.0f);
    for (int i = 0; i < 3; ++i) {
        for (int p = 0; p < 6; ++p) {
            AddTone(s, 0.35f * i + 0.02f * p, 130.0f, 0.03f, 0.7f, 60.0f, kAmbienceRate, 0.9f);
        }
    }
    ok &= WriteMono(folder, "se33.wav", s, 0.45f, 8, kAmbienceRate);
    s.assign(Frames(1.5f, kAmbienceRate), 0.0f);
    for (float t = 0.0f; t < 1.4f; t += 0.05f) {
        AddTone(s, t, 4200.0f, 0.025f, 0.5f, 30.0f, kAmbienceRate, 0.0f);
    }
    ok &= WriteMono(folder, "se34.wav", s, 0.4f, 8, kAmbienceRate);
    // se35 / se36 (morning and midday): birdsong.
    ok &= WriteMono(folder, "se35.wav", Birds(35, 6, 2000.0f, 3200.0f, 1.4f), 0.5f, 8, kAmbienceRate);
    ok &= WriteMono(folder, "se36.wav", Birds(36, 8, 2600.0f, 4200.0f, 1.6f), 0.5f, 8, kAmbienceRate);
    // se30 (rare): a fish jumping somewhere on the lake.
    s.assign(Frames(0.6f, kAmbienceRate), 0.0f);
    AddNoise(s, 0.0f, 0.5f, 1.0f, 1200.0f, 30, [](float k) { return std::min(1.0f, k * 30.0f) * Decay(k, 6.0f); },
             kAmbienceRate);
    ok &= WriteMono(folder, "se30.wav", s, 0.5f, 8, kAmbienceRate);

    // se31: rain, looped; se32: the waterfall, looped. Soft noise of an even
    // level, so that the loop has no seam.
    s.assign(Frames(2.0f), 0.0f);
    AddNoise(s, 0.0f, 2.0f, 1.0f, 3000.0f, 31, [](float) { return 1.0f; });
    ok &= WriteMono(folder, "se31.wav", s, 0.35f);
    s.assign(Frames(2.0f), 0.0f);
    AddNoise(s, 0.0f, 2.0f, 1.0f, 700.0f, 32, [](float) { return 1.0f; });
    AddNoise(s, 0.0f, 2.0f, 0.4f, 4000.0f, 33, [](float) { return 1.0f; });
    ok &= WriteMono(folder, "se32.wav", s, 0.45f);
    return ok;
}

// ---- music ---------------------------------------------------------------------

struct Tune {
    const char* name;
    int root;      // MIDI note of the key
    bool minor;
    float bpm;
    int bars;      // of four beats
    int pattern;   // picks the melody's shape
    bool stereo;
    bool loops;    // a loop ends clean on the bar; a piece played once rings out
};

// A short tune over a four-chord progression: a bass note per beat, a soft
// chord per bar and a pentatonic melody of eighth notes.
Samples MakeTune(const Tune& tune)
{
    const float beat = 60.0f / tune.bpm;
    const float bar = 4.0f * beat;
    const float length = bar * static_cast<float>(tune.bars) + (tune.loops ? 0.0f : 1.5f);
    Samples left(Frames(length), 0.0f);
    Samples right(Frames(length), 0.0f);

    const int majorChords[4][3] = {{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}};  // I V vi IV
    const int minorChords[4][3] = {{0, 3, 7}, {8, 12, 15}, {3, 7, 10}, {10, 14, 17}}; // i VI III VII
    const int majorScale[5] = {0, 2, 4, 7, 9};
    const int minorScale[5] = {0, 3, 5, 7, 10};
    const int (*chords)[3] = tune.minor ? minorChords : majorChords;
    const int* scale = tune.minor ? minorScale : majorScale;

    // Notes that would ring past the loop point are cut short there.
    auto room = [&](float at, float want) { return tune.loops ? std::min(want, length - at) : want; };

    uint32_t walk = static_cast<uint32_t>(tune.pattern) * 2654435761u + 12345u;
    int degree = 2;
    for (int b = 0; b < tune.bars; ++b) {
        const int* chord = chords[b % 4];
        float barStart = bar * static_cast<float>(b);
        for (int n = 0; n < 3; ++n) {
            float at = barStart;
            AddTone(left, at, Midi(tune.root + chord[n]), room(at, bar), 0.12f, 1.2f, kRate, 0.1f);
            AddTone(right, at, Midi(tune.root + chord[n]), room(at, bar), 0.12f, 1.2f, kRate, 0.1f);
        }
        for (int q = 0; q < 4; ++q) {
            float at = barStart + beat * static_cast<float>(q);
            int bass = tune.root - 24 + chord[q == 2 ? 2 : 0];
            AddTone(left, at, Midi(bass), room(at, beat * 0.9f), 0.35f, 3.0f, kRate, 0.4f);
            AddTone(right, at, Midi(bass), room(at, beat * 0.9f), 0.35f, 3.0f, kRate, 0.4f);
        }
        for (int e = 0; e < 8; ++e) {
            walk = walk * 1103515245u + 12345u;
            int r = static_cast<int>((walk >> 16) % 7);
            if (r == 0 && e != 0) {
                continue; // a rest now and then
            }
            degree += (r % 3) - 1;
            if (e == 0) {
                degree = 5; // each bar starts on the chord's root an octave up
            }
            degree = std::clamp(degree, 2, 9);
            int note = tune.root + 12 + 12 * (degree / 5) - 12 + scale[degree % 5];
            if (e == 0) {
                note = tune.root + 12 + chord[0];
            }
            float at = barStart + beat * 0.5f * static_cast<float>(e);
            float pan = 0.5f + 0.3f * std::sin(static_cast<float>(e + b));
            AddTone(left, at, Midi(note), room(at, beat * 0.8f), 0.3f * (1.2f - pan), 5.0f, kRate, 0.35f);
            AddTone(right, at, Midi(note), room(at, beat * 0.8f), 0.3f * (0.2f + pan), 5.0f, kRate, 0.35f);
        }
        // A light shaker on the off-beats.
        for (int e = 1; e < 8; e += 2) {
            float at = barStart + beat * 0.5f * static_cast<float>(e);
            AddNoise(left, at, 0.05f, 0.06f, 6000.0f, 100 + e, [](float k) { return Decay(k, 8.0f); });
            AddNoise(right, at, 0.05f, 0.06f, 6000.0f, 200 + e, [](float k) { return Decay(k, 8.0f); });
        }
    }
    if (!tune.loops) {
        float at = bar * static_cast<float>(tune.bars);
        for (int n = 0; n < 3; ++n) {
            AddTone(left, at, Midi(tune.root + 12 + chords[0][n]), 1.5f, 0.25f, 2.0f);
            AddTone(right, at, Midi(tune.root + 12 + chords[0][n]), 1.5f, 0.25f, 2.0f);
        }
    }
    if (!tune.stereo) {
        for (size_t i = 0; i < left.size(); ++i) {
            left[i] = 0.5f * (left[i] + right[i]);
        }
        return left;
    }
    Samples both(left.size() * 2);
    for (size_t i = 0; i < left.size(); ++i) {
        both[2 * i] = left[i];
        both[2 * i + 1] = right[i];
    }
    return both;
}

bool WriteMusic(DataFolder& folder)
{
    const Tune tunes[] = {
        {"bgm00.wav", 60, false, 112.0f, 4, 1, true, true},  // menus
        {"bgm01.wav", 65, false, 96.0f, 4, 2, false, false},  // name entry, played once
        {"bgm02.wav", 62, false, 120.0f, 4, 3, false, true},
        {"bgm03.wav", 57, true, 104.0f, 4, 4, false, true},
        {"bgm04.wav", 64, false, 100.0f, 4, 5, false, true},  // the five lake spots
        {"bgm05.wav", 67, false, 108.0f, 4, 6, false, true},
        {"bgm06.wav", 62, true, 92.0f, 4, 7, false, true},
        {"bgm07.wav", 60, false, 116.0f, 4, 8, false, true},
        {"bgm08.wav", 58, true, 100.0f, 4, 9, false, true},
        {"bgm09.wav", 64, true, 126.0f, 4, 10, false, true}, // tournaments
        {"bgm10.wav", 61, true, 132.0f, 4, 11, false, true},
        {"bgm11.wav", 69, false, 120.0f, 4, 12, false, true}, // events
        {"bgm12.wav", 60, false, 84.0f, 8, 13, true, false},  // the ending, played once
        {"bgm13.wav", 67, false, 110.0f, 4, 14, false, true}, // results and the closing picture
        {"bgm14.wav", 72, false, 140.0f, 1, 15, false, true}, // jingles
        {"bgm15.wav", 65, true, 140.0f, 1, 16, false, true},
    };
    bool ok = true;
    for (const Tune& tune : tunes) {
        Samples s = MakeTune(tune);
        Normalise(s, 0.4f);
        ok &= folder.Write(std::string("data/sound/") + tune.name,
                           wavewrite::WaveFromFloats(tune.stereo ? 2 : 1, kRate, 16, s));
    }
    return ok;
}

bool WriteSounds(DataFolder& folder)
{
    return WriteInterfaceSounds(folder) && WriteEffects(folder) && WriteAmbience(folder) && WriteMusic(folder);
}

} // namespace

SAMPLEDATA_WRITER(sounds, 40, WriteSounds);
