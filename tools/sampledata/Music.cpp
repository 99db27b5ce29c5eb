// The music of data/sound: the menu tunes, the outing tunes by spot and
// mode, the fight's jingles, the results tune and the ending, each written
// to the file of the sound table that plays it.
//
// Each tune is composed and then played by a small band:
// - its form is a row of sections (an intro, a theme, its return, a bridge,
//   a turnaround), each over a chord progression of its own;
// - a theme's melody grows from a motif: stated, sequenced over the next
//   chord, developed, and closed by a cadence, and varied each time the
//   section comes back;
// - the band is picked by the tune's feel and by how full each section is:
//   a plucked string (guitar, a driven guitar for the fights), soft keys,
//   mallets, pads, a flute, a bass and light drums;
// - a room (an echo and a short reverberation) on a send.
// A looped tune is rendered with a tail past its end and the tail is added
// into its start, as a player hears it when the loop comes round, so the
// notes ringing over the seam go on and the seam has no step.
#include <array>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "SoundSynth.h"

namespace {

using namespace synth;

// Every tune is written at one loudness as played, so that the menus, the
// outings and the jingles sit at the same level; the peaks stay well clear
// of full scale for the effects and voices mixed over them.
constexpr double kMusicLoudness = -22.5;
constexpr float kMusicPeak = 0.4f;
constexpr float kQuietStartSeconds = 0.025f; // where a looped tune may begin
constexpr float kFadeInSeconds = 0.003f;

// Rendered past a loop's end: the longest ring and the room's decay.
constexpr float kTailSeconds = 5.0f;

// The tunes rendered at once (each takes some 60 MB while it is made).
constexpr int kRenderThreads = 4;

// ---- chance ------------------------------------------------------------------------

// A fixed source of choices, so that every run composes the same tunes.
class Dice {
public:
    explicit Dice(uint32_t seed) : m_State(seed * 2654435761u + 0x9E3779B9u) { Next(); }
    uint32_t Next()
    {
        m_State = m_State * 1664525u + 1013904223u;
        uint32_t x = m_State;
        x ^= x >> 15;
        x *= 0x2C1B3C6Du;
        x ^= x >> 12;
        return x;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }
    bool Chance(float p) { return Unit() < p; }
    float Around(float spread) { return (2.0f * Unit() - 1.0f) * spread; }

private:
    uint32_t m_State;
};

// ---- the band's output -----------------------------------------------------------

// The dry left and right, the send to the room, and the driven guitar's own
// line, which is distorted as a whole (so its chords growl as one).
struct Band {
    explicit Band(size_t n) : frames(n), left(n, 0.0f), right(n, 0.0f), room(n, 0.0f), drive(n, 0.0f) {}
    size_t frames;
    Samples left, right, room, drive;
};

// Where a voice sounds: its first frame and its gains into left, right and
// the room.
struct Place {
    size_t first;
    float left, right, room;
};

// pan: -1 left .. 1 right.
Place At(float seconds, float pan, float room)
{
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * kPi;
    return {Frames(std::max(0.0f, seconds)), std::cos(angle), std::sin(angle), room};
}

// How many frames of a voice fit from its place to the end.
size_t Fit(const Band& band, const Place& p, size_t want)
{
    return p.first >= band.frames ? 0 : std::min(want, band.frames - p.first);
}

inline void Put(Band& band, const Place& p, size_t i, float v)
{
    const size_t k = p.first + i;
    band.left[k] += p.left * v;
    band.right[k] += p.right * v;
    band.room[k] += p.room * v;
}

// ---- voices --------------------------------------------------------------------------

// A plucked string (Karplus-Strong): a burst of low-passed noise circulating
// in a delay line of one period, each pass averaged with its neighbour, so
// the highs fade first as on a real string. A first-order all-pass tunes
// the fraction of a sample. Held for `hold` seconds, then damped by a finger.
void Pluck(Band& band, const Place& p, float freq, float hold, float gain, float bright, float ring, uint32_t seed,
           bool driven = false)
{
    const float period = static_cast<float>(kRate) / freq;
    const int n = std::max(2, static_cast<int>(period - 0.6f));
    // The all-pass's share of the period, and its coefficient for that
    // delay at the string's own frequency.
    const float d = period - 0.5f - static_cast<float>(n);
    const float w = 2.0f * kPi * freq / static_cast<float>(kRate);
    const float c = std::sin(0.5f * (1.0f - d) * w) / std::sin(0.5f * (1.0f + d) * w);
    std::vector<float> line(static_cast<size_t>(n));
    Noise noise(seed);
    float y = 0.0f, mean = 0.0f;
    for (float& v : line) {
        y += bright * (noise.Next() - y);
        v = y;
        mean += y;
    }
    mean /= static_cast<float>(n);
    float power = 0.0f;
    for (float& v : line) {
        v -= mean;
        power += v * v;
    }
    const float norm = gain / std::sqrt(power / static_cast<float>(n) + 1e-9f);
    const float loss = std::pow(10.0f, -3.0f / (ring * freq));
    const float damped = std::pow(10.0f, -3.0f / (0.07f * freq));
    const size_t held = Frames(hold);
    const size_t total = Fit(band, p, Frames(std::min(ring, hold + 0.12f)));
    const size_t attack = Frames(0.002f), fade = Frames(0.006f);
    float prev = 0.0f, apIn = 0.0f, apOut = 0.0f;
    size_t at = 0;
    for (size_t i = 0; i < total; ++i) {
        const float cur = line[at];
        const float x = (i < held ? loss : damped) * 0.5f * (cur + prev);
        prev = cur;
        const float ap = c * x + apIn - c * apOut;
        apIn = x;
        apOut = ap;
        line[at] = ap;
        at = at + 1 == line.size() ? 0 : at + 1;
        float env = std::min(1.0f, static_cast<float>(i + 1) / static_cast<float>(attack));
        env *= std::min(1.0f, static_cast<float>(total - i) / static_cast<float>(fade));
        const float v = norm * env * cur;
        if (driven) {
            band.drive[p.first + i] += v;
        } else {
            Put(band, p, i, v);
        }
    }
}

// A tone of six harmonics: a body that falls to a sustain level, and a
// brighter attack that fades faster (a key's or a mallet's strike).
struct Envelope {
    float attack;    // seconds
    float ring;      // seconds for the body to fall 60 dB toward its sustain (0: it holds)
    float sustain;   // the level the body falls to
    float shineRing; // seconds for the attack's brightness to fall 60 dB
    float release;   // seconds
    float vibrato;   // depth as a fraction of the frequency
};

struct Timbre {
    std::array<float, 6> body;
    std::array<float, 6> shine;
    Envelope env;
};

// The harmonics come from one phasor by the recurrence
// sin((k+1)x) = 2 cos x sin kx - sin (k-1)x; the vibrato turns the phasor's
// step every 64 frames.
void Voice(Band& band, const Place& p, float freq, float hold, float gain, const Timbre& t)
{
    int harmonics = 6;
    while (harmonics > 1 && (freq * static_cast<float>(harmonics) > 0.42f * static_cast<float>(kRate) ||
                             (t.body[static_cast<size_t>(harmonics - 1)] == 0.0f &&
                              t.shine[static_cast<size_t>(harmonics - 1)] == 0.0f))) {
        --harmonics;
    }
    const size_t held = Frames(hold), release = std::max<size_t>(1, Frames(t.env.release));
    const size_t total = Fit(band, p, held + release);
    const size_t attack = std::max<size_t>(1, Frames(t.env.attack));
    const double fall = t.env.ring > 0.0f ? std::pow(10.0, -3.0 / (t.env.ring * kRate)) : 1.0;
    const double shineFall = std::pow(10.0, -3.0 / (std::max(0.001f, t.env.shineRing) * kRate));
    const double base = 2.0 * kPi * freq / kRate;
    double stepCos = std::cos(base), stepSin = std::sin(base);
    double c = 1.0, s = 0.0, decay = 1.0, shine = 1.0;
    for (size_t i = 0; i < total; ++i) {
        if ((i & 63) == 0 && i > 0) {
            const double norm = 1.5 - 0.5 * (c * c + s * s);
            c *= norm, s *= norm;
            if (t.env.vibrato > 0.0f) {
                const float sec = static_cast<float>(i) / static_cast<float>(kRate);
                const float depth = t.env.vibrato * std::min(1.0f, sec / 0.5f);
                const double step = base * (1.0 + depth * std::sin(2.0f * kPi * 5.2f * sec));
                stepCos = std::cos(step), stepSin = std::sin(step);
            }
        }
        float env = std::min(1.0f, static_cast<float>(i + 1) / static_cast<float>(attack));
        if (i >= held) {
            env *= 1.0f - static_cast<float>(i - held) / static_cast<float>(release);
        }
        const float bodyEnv = env * (t.env.sustain + (1.0f - t.env.sustain) * static_cast<float>(decay));
        const float shineEnv = env * static_cast<float>(shine);
        const float s1 = static_cast<float>(s), c2 = 2.0f * static_cast<float>(c);
        float before = 0.0f, now = s1;
        float body = t.body[0] * now, bright = t.shine[0] * now;
        for (int k = 1; k < harmonics; ++k) {
            const float next = c2 * now - before;
            before = now;
            now = next;
            body += t.body[static_cast<size_t>(k)] * now;
            bright += t.shine[static_cast<size_t>(k)] * now;
        }
        Put(band, p, i, gain * (bodyEnv * body + shineEnv * bright));
        const double turned = c * stepCos - s * stepSin;
        s = c * stepSin + s * stepCos;
        c = turned;
        decay *= fall;
        shine *= shineFall;
    }
}

const Timbre kKeys = {{1.0f, 0.22f, 0.06f, 0.02f, 0.0f, 0.0f},
                      {0.0f, 0.35f, 0.12f, 0.05f, 0.0f, 0.12f},
                      {0.004f, 3.0f, 0.0f, 0.35f, 0.18f, 0.0f}};
const Timbre kMallet = {{1.0f, 0.0f, 0.04f, 0.0f, 0.0f, 0.0f},
                        {0.0f, 0.0f, 0.0f, 0.55f, 0.0f, 0.12f},
                        {0.002f, 1.1f, 0.0f, 0.12f, 0.08f, 0.0f}};
const Timbre kPad = {{1.0f, 0.38f, 0.18f, 0.08f, 0.0f, 0.0f},
                     {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                     {0.45f, 0.0f, 1.0f, 1.0f, 0.7f, 0.003f}};
const Timbre kFlute = {{1.0f, 0.16f, 0.06f, 0.02f, 0.0f, 0.0f},
                       {0.0f, 0.25f, 0.1f, 0.0f, 0.0f, 0.0f},
                       {0.05f, 4.0f, 0.7f, 0.08f, 0.12f, 0.006f}};
const Timbre kBass = {{1.0f, 0.42f, 0.14f, 0.05f, 0.0f, 0.0f},
                      {0.0f, 0.3f, 0.25f, 0.15f, 0.08f, 0.0f},
                      {0.006f, 2.2f, 0.25f, 0.09f, 0.06f, 0.0f}};
const Timbre kSynthLead = {{1.0f, 0.1f, 0.33f, 0.05f, 0.2f, 0.03f},
                           {0.0f, 0.3f, 0.0f, 0.2f, 0.0f, 0.14f},
                           {0.012f, 2.5f, 0.55f, 0.2f, 0.08f, 0.005f}};
const Timbre kBrass = {{1.0f, 0.7f, 0.5f, 0.32f, 0.2f, 0.12f},
                       {0.0f, 0.2f, 0.2f, 0.2f, 0.1f, 0.05f},
                       {0.03f, 1.2f, 0.5f, 0.15f, 0.09f, 0.002f}};
const Timbre kStrings = {{1.0f, 0.5f, 0.33f, 0.25f, 0.2f, 0.16f},
                         {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                         {0.008f, 0.5f, 0.3f, 1.0f, 0.07f, 0.0f}};

// ---- drums -------------------------------------------------------------------------

// A falling sine with a click: the kick (and, higher, the toms).
void Thump(Band& band, const Place& p, float gain, float top, float bottom, float fall, float length)
{
    const size_t n = Fit(band, p, Frames(length));
    Noise noise(77);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kRate);
        const float freq = bottom + (top - bottom) * std::exp(-t / 0.025f);
        phase += 2.0 * kPi * freq / kRate;
        const float env = std::min(1.0f, t / 0.001f) * std::exp(-t / fall);
        const float click = t < 0.004f ? 0.25f * noise.Next() * (1.0f - t / 0.004f) : 0.0f;
        Put(band, p, i, gain * (env * static_cast<float>(std::sin(phase)) + click));
    }
}

// A second-order high- or low-pass section (Butterworth) at a corner.
Biquad Butterworth(float corner, bool high)
{
    const double k = std::tan(3.14159265358979 * corner / kRate), q = 0.70710678, a0 = 1.0 + k / q + k * k;
    const double b0 = high ? 1.0 / a0 : k * k / a0;
    return {b0, (high ? -2.0 : 2.0) * b0, b0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// Noise between two corners, with an attack and a decay.
void Hiss(Band& band, const Place& p, float gain, float low, float high, float attack, float fall, float length,
          uint32_t seed)
{
    const size_t n = Fit(band, p, Frames(length));
    Noise noise(seed);
    Biquad hp = Butterworth(low, true), lp = Butterworth(std::min(high, 0.45f * static_cast<float>(kRate)), false);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kRate);
        const float x = static_cast<float>(lp.Step(hp.Step(noise.Next())));
        const float env = std::min(1.0f, t / attack) * std::exp(-t / fall) * std::min(1.0f, (length - t) / 0.005f);
        Put(band, p, i, gain * env * x);
    }
}

enum class Drum { Kick, Snare, Hat, OpenHat, Shaker, Rim, Clap, TomHigh, TomLow, Crash };

void Hit(Band& band, Drum drum, float at, float vel, uint32_t seed)
{
    switch (drum) {
    case Drum::Kick:
        Thump(band, At(at, 0.0f, 0.02f), 0.9f * vel, 150.0f, 48.0f, 0.11f, 0.4f);
        break;
    case Drum::Snare:
        Thump(band, At(at, 0.05f, 0.15f), 0.3f * vel, 240.0f, 185.0f, 0.04f, 0.12f);
        Hiss(band, At(at, 0.05f, 0.25f), 0.9f * vel, 1200.0f, 8000.0f, 0.001f, 0.06f, 0.22f, seed);
        break;
    case Drum::Hat:
        Hiss(band, At(at, 0.3f, 0.05f), 0.45f * vel, 6500.0f, 10500.0f, 0.0008f, 0.018f, 0.06f, seed);
        break;
    case Drum::OpenHat:
        Hiss(band, At(at, 0.3f, 0.1f), 0.4f * vel, 6000.0f, 10500.0f, 0.001f, 0.12f, 0.35f, seed);
        break;
    case Drum::Shaker:
        Hiss(band, At(at, -0.3f, 0.08f), 0.35f * vel, 3500.0f, 9000.0f, 0.012f, 0.03f, 0.09f, seed);
        break;
    case Drum::Rim:
        Thump(band, At(at, -0.1f, 0.2f), 0.35f * vel, 900.0f, 820.0f, 0.012f, 0.05f);
        Hiss(band, At(at, -0.1f, 0.2f), 0.3f * vel, 1500.0f, 6000.0f, 0.0005f, 0.008f, 0.03f, seed);
        break;
    case Drum::Clap:
        for (int k = 0; k < 3; ++k) {
            Hiss(band, At(at + 0.011f * static_cast<float>(k), 0.1f, 0.3f), 0.5f * vel, 900.0f, 3500.0f, 0.001f,
                 k == 2 ? 0.07f : 0.006f, k == 2 ? 0.25f : 0.012f, seed + static_cast<uint32_t>(k));
        }
        break;
    case Drum::TomHigh:
        Thump(band, At(at, 0.35f, 0.2f), 0.55f * vel, 260.0f, 165.0f, 0.13f, 0.35f);
        break;
    case Drum::TomLow:
        Thump(band, At(at, -0.35f, 0.2f), 0.6f * vel, 180.0f, 105.0f, 0.16f, 0.4f);
        break;
    case Drum::Crash:
        Hiss(band, At(at, -0.4f, 0.2f), 0.3f * vel, 3000.0f, 10500.0f, 0.002f, 0.5f, 1.8f, seed);
        break;
    }
}

// ---- harmony -------------------------------------------------------------------------

enum class Mode { Major, Minor, Dorian, Mixolydian };

const int kModeSteps[4][7] = {{0, 2, 4, 5, 7, 9, 11},
                              {0, 2, 3, 5, 7, 8, 10},
                              {0, 2, 3, 5, 7, 9, 10},
                              {0, 2, 4, 5, 7, 9, 10}};

int Wrap(int v, int n) { return ((v % n) + n) % n; }
int FloorDiv(int v, int n) { return (v - Wrap(v, n)) / n; }

// A chord: its root in semitones above the key's and its tones above the root.
struct Chord {
    int root = 0;
    int tones[4] = {0, 4, 7, 0};
    int count = 3;
};

// A chord in roman numerals over the key: "I", "vi", "bVII", "V7", "ii7",
// "IVM7" (major seventh), "Vs" (suspended fourth), "I9" (added ninth),
// "i5" (a bare fifth), "viio" (diminished).
Chord ParseChord(const std::string& token)
{
    Chord ch;
    size_t i = 0;
    int shift = 0;
    if (i < token.size() && (token[i] == 'b' || token[i] == '#')) {
        shift = token[i++] == 'b' ? -1 : 1;
    }
    std::string numeral;
    while (i < token.size() && std::strchr("IViv", token[i])) {
        numeral += static_cast<char>(std::toupper(static_cast<unsigned char>(token[i++])));
    }
    const bool minor = !token.empty() && std::islower(static_cast<unsigned char>(token[shift ? 1 : 0]));
    const char* const numerals[7] = {"I", "II", "III", "IV", "V", "VI", "VII"};
    const int degrees[7] = {0, 2, 4, 5, 7, 9, 11};
    for (int d = 0; d < 7; ++d) {
        if (numeral == numerals[d]) {
            ch.root = Wrap(degrees[d] + shift, 12);
        }
    }
    const std::string suffix = token.substr(i);
    ch.tones[1] = minor ? 3 : 4;
    if (suffix == "7") {
        ch.tones[3] = 10, ch.count = 4;
    } else if (suffix == "M7") {
        ch.tones[3] = 11, ch.count = 4;
    } else if (suffix == "9") {
        ch.tones[3] = 14, ch.count = 4;
    } else if (suffix == "6") {
        ch.tones[3] = 9, ch.count = 4;
    } else if (suffix == "s") {
        ch.tones[1] = 5;
    } else if (suffix == "5") {
        ch.tones[1] = 7, ch.tones[2] = 12;
    } else if (suffix == "o") {
        ch.tones[1] = 3, ch.tones[2] = 6;
    }
    return ch;
}

// The scale a melody moves in over a chord: the key's mode with the chord's
// own tones put in place of their neighbours (the raised seventh over a
// major V in a minor key).
struct Harmony {
    int key;      // MIDI note of the key's root, in the melody's octave
    int steps[7]; // semitones above it
    Chord chord;

    Harmony(int keyNote, Mode mode, const Chord& c) : key(keyNote), chord(c)
    {
        std::memcpy(steps, kModeSteps[static_cast<int>(mode)], sizeof steps);
        for (int t = 0; t < c.count; ++t) {
            const int pc = Wrap(c.root + c.tones[t], 12);
            bool found = false;
            for (int s : steps) {
                found |= s == pc;
            }
            for (int d = 0; d < 7 && !found; ++d) {
                if (std::abs(steps[d] - pc) == 1 && !IsTone(steps[d]) && (d == 0 || steps[d - 1] < pc) &&
                    (d == 6 || steps[d + 1] > pc)) {
                    steps[d] = pc, found = true;
                }
            }
        }
    }
    bool IsTone(int pc) const
    {
        for (int t = 0; t < chord.count; ++t) {
            if (Wrap(chord.root + chord.tones[t], 12) == Wrap(pc, 12)) {
                return true;
            }
        }
        return false;
    }
    int Pitch(int degree) const { return key + 12 * FloorDiv(degree, 7) + steps[Wrap(degree, 7)]; }
    bool IsChordTone(int degree) const { return IsTone(steps[Wrap(degree, 7)]); }
    // The chord tone nearest a degree, looking first the way the line moves.
    int NearestChordTone(int degree, int way) const
    {
        const int first = way < 0 ? -1 : 1;
        for (int d = 0; d < 4; ++d) {
            if (IsChordTone(degree + first * d)) {
                return degree + first * d;
            }
            if (IsChordTone(degree - first * d)) {
                return degree - first * d;
            }
        }
        return degree;
    }
    int Root(int near) const
    {
        for (int d = 0; d < 7; ++d) {
            for (int s : {near - d, near + d}) {
                if (Wrap(steps[Wrap(s, 7)] - chord.root, 12) == 0) {
                    return s;
                }
            }
        }
        return near;
    }
};

// A chord's tones as a close voicing around a centre note.
std::vector<int> Voicing(const Chord& ch, int key, int centre, bool skipRoot = false)
{
    std::vector<int> notes;
    for (int t = skipRoot ? 1 : 0; t < ch.count; ++t) {
        const int pc = Wrap(key + ch.root + ch.tones[t], 12);
        notes.push_back(centre - 6 + Wrap(pc - (centre - 6), 12));
    }
    std::sort(notes.begin(), notes.end());
    return notes;
}

// The lowest note of a pitch class at or above a floor.
int NoteAbove(int pc, int floor) { return floor + Wrap(pc - floor, 12); }

// ---- the tunes ---------------------------------------------------------------------

enum class Feel { Calm, Lively, Drive, Bright, Warm };

struct Tune {
    const SoundFile& file;
    int root; // MIDI note of the key
    Mode mode;
    float bpm; // quarter notes a minute
    int meter; // 4: four beats a bar; 6: six eighths
    Feel feel;
    float swing; // the off-beat eighths' delay, in sixteenths
    uint32_t seed;
    // The sections: a letter (i intro, A B C themes, t turnaround, e close),
    // how full the band is (1 to 3) and a transposition ("A3+2").
    const char* form;
    // The progressions of the intro and turnaround, the themes A, B and C,
    // and the close: a chord a bar, two when joined by a comma.
    const char* intro;
    const char* a;
    const char* b;
    const char* c;
    const char* close;
    bool stereo;
    bool loops;
};

// A bar's chords: one, or two sharing it.
using Bar = std::vector<Chord>;

std::vector<Bar> ParseProgression(const char* text)
{
    std::vector<Bar> bars;
    std::string token;
    Bar bar;
    for (const char* c = text;; ++c) {
        if (*c == ',' || *c == ' ' || *c == 0) {
            if (!token.empty()) {
                bar.push_back(ParseChord(token));
                token.clear();
            }
            if ((*c == ' ' || *c == 0) && !bar.empty()) {
                bars.push_back(bar);
                bar.clear();
            }
            if (*c == 0) {
                break;
            }
        } else {
            token += *c;
        }
    }
    return bars;
}

struct Section {
    char letter;
    int fullness;
    int transpose;
    int occurrence; // how many times the letter came before
    std::vector<Bar> bars;
};

std::vector<Section> ParseForm(const Tune& tune)
{
    std::vector<Section> form;
    int seen[128] = {};
    for (const char* c = tune.form; *c;) {
        if (*c == ' ') {
            ++c;
            continue;
        }
        Section s{*c++, 2, 0, 0, {}};
        if (*c >= '1' && *c <= '3') {
            s.fullness = *c++ - '0';
        }
        if (*c == '+' || *c == '-') {
            const int sign = *c++ == '+' ? 1 : -1;
            s.transpose = sign * (*c++ - '0');
        }
        s.occurrence = seen[static_cast<int>(s.letter)]++;
        const char* chords = s.letter == 'A'   ? tune.a
                             : s.letter == 'B' ? tune.b
                             : s.letter == 'C' ? tune.c
                             : s.letter == 'e' ? tune.close
                                               : tune.intro;
        s.bars = ParseProgression(chords);
        form.push_back(s);
    }
    return form;
}

// A tune's time runs in sixteenths: sixteen a bar of four beats, twelve a
// bar of six eighths.
float TickSeconds(const Tune& tune) { return 60.0f / tune.bpm / 4.0f; }
int TicksPerBar(const Tune& tune) { return tune.meter == 6 ? 12 : 16; }

float FormSeconds(const Tune& tune)
{
    float length = 0.0f;
    for (const Section& s : ParseForm(tune)) {
        length += TickSeconds(tune) * static_cast<float>(TicksPerBar(tune)) * static_cast<float>(s.bars.size());
    }
    return length;
}

// A melody's motif: a bar's rhythm ('x' a note, '-' held, '.' a rest in
// sixteenths), the steps between its notes in the scale, the rhythm that
// answers it in the phrase's third bar, and how its second bar moves.
struct Motif {
    std::string cell, answer;
    std::vector<int> steps;
    int sequence;
};

const char* const kCells4[] = {
    "x---x---x-x-x---", "x-----x-x---x---", "x---x-x-x-------", "x-x-x---x---x---", "--x-x---x---x-x-",
    "x-----x-----x---", "x---x---x--x--x-", "x-x---x-x---x---", "x--x--x-x-------",
};
const char* const kDriveCells4[] = {
    "x-xxx-x-x-xxx-x-", "x-x-xx-xx-x-xx-x", "x--x--x-x--x--x-",
    "xxx-x-x-xxx-x-x-", "x-x-x-xxx-x-x---", "x--x--x-x-x-x---",
};
const char* const kCells6[] = {"x---x-x---x-", "x-x-x-x-----", "x-----x-x-x-", "x---x-x-x-x-", "x-x-x-x---x-"};
const char* const kCadences4[] = {"x---x---x-------", "x-x-x-----------", "x-----x-x-------", "x---x-----------"};
const char* const kCadences6[] = {"x---x-x-----", "x-----x-----", "x-x-x-------"};

template <size_t N>
const char* Pick(Dice& dice, const char* const (&cells)[N])
{
    return cells[dice.Below(static_cast<int>(N))];
}

Motif MakeMotif(Dice& dice, const Tune& tune)
{
    Motif m;
    auto cell = [&] {
        if (tune.meter == 6) {
            return std::string(Pick(dice, kCells6));
        }
        return std::string(tune.feel == Feel::Drive ? Pick(dice, kDriveCells4) : Pick(dice, kCells4));
    };
    m.cell = cell();
    do {
        m.answer = cell();
    } while (m.answer == m.cell);
    const int notes = static_cast<int>(std::count(m.cell.begin(), m.cell.end(), 'x'));
    const int shape = dice.Below(4); // rising, falling, an arch, a valley
    for (int k = 1; k < std::max(notes, 4); ++k) {
        int size = dice.Chance(0.6f) ? 1 : dice.Chance(0.75f) ? 2 : 3;
        const bool firstHalf = 2 * k < notes;
        int way = shape == 0 ? 1 : shape == 1 ? -1 : shape == 2 ? (firstHalf ? 1 : -1) : (firstHalf ? -1 : 1);
        if (dice.Chance(0.2f)) {
            way = -way;
        }
        m.steps.push_back(way * size);
    }
    const int sequences[4] = {-1, 1, -2, 2};
    m.sequence = sequences[dice.Below(4)];
    return m;
}

// A note of a line, in sixteenths from the section's start.
struct Note {
    int tick;
    int length;
    int pitch;
    float vel;
};

struct Onset {
    int tick, length;
};

std::vector<Onset> Onsets(const std::string& cell)
{
    std::vector<Onset> out;
    for (int t = 0; t < static_cast<int>(cell.size()); ++t) {
        if (cell[static_cast<size_t>(t)] == 'x') {
            int len = 1;
            while (t + len < static_cast<int>(cell.size()) && cell[static_cast<size_t>(t + len)] == '-') {
                ++len;
            }
            out.push_back({t, len});
        }
    }
    return out;
}

// A rhythm varied: a long note split in two, or two short ones joined.
std::string VaryCell(const std::string& cell, Dice& dice)
{
    std::string c = cell;
    std::vector<Onset> on = Onsets(c);
    std::vector<size_t> longNotes;
    for (size_t k = 0; k < on.size(); ++k) {
        if (on[k].length >= 4) {
            longNotes.push_back(k);
        }
    }
    if (on.size() > 2 && (longNotes.empty() || dice.Chance(0.5f))) {
        // Join a note with the one before.
        const size_t k = 1 + static_cast<size_t>(dice.Below(static_cast<int>(on.size()) - 1));
        c[static_cast<size_t>(on[k].tick)] = '-';
    } else if (!longNotes.empty()) {
        const Onset& o = on[longNotes[static_cast<size_t>(dice.Below(static_cast<int>(longNotes.size())))]];
        c[static_cast<size_t>(o.tick + o.length / 2)] = 'x';
    }
    return c;
}

// ---- composing and playing -------------------------------------------------------

enum class Instrument { Guitar, Steel, Keys, Mallet, Pad, Flute, Bass, SynthLead, Brass, Strings, Power };

class Player {
public:
    Player(const Tune& tune, Band& band)
        : m_Tune(tune), m_Band(band), m_Dice(tune.seed), m_Tick(TickSeconds(tune)), m_TicksPerBar(TicksPerBar(tune))
    {}

    float BarSeconds() const { return m_Tick * static_cast<float>(m_TicksPerBar); }

    // The whole form, section by section.
    void PlayForm()
    {
        std::vector<Section> form = ParseForm(m_Tune);
        Motif motifs[3];
        for (Motif& m : motifs) {
            m = MakeMotif(m_Dice, m_Tune);
        }
        float start = 0.0f;
        for (size_t s = 0; s < form.size(); ++s) {
            const Section& sec = form[s];
            const bool last = s + 1 == form.size();
            const int nextFull = last ? form[0].fullness : form[s + 1].fullness;
            const Chord after = last ? form[0].bars[0][0] : form[s + 1].bars[0][0];
            const char* themes = "ABC";
            const char* theme = std::strchr(themes, sec.letter);
            PlaySection(sec, start, theme ? &motifs[theme - themes] : nullptr, s > 0, nextFull >= sec.fullness, after);
            start += BarSeconds() * static_cast<float>(sec.bars.size());
        }
    }

private:
    // The time of a sixteenth in a bar, with the swing on the off-beat eighths.
    float TimeOf(float barStart, int tick) const
    {
        float t = static_cast<float>(tick);
        if (m_Tune.meter == 4 && tick % 4 == 2) {
            t += m_Tune.swing;
        }
        return barStart + t * m_Tick;
    }

    static const Chord& ChordAt(const Bar& bar, int tick, int ticksPerBar)
    {
        const size_t k =
            std::min(bar.size() - 1, static_cast<size_t>(tick * static_cast<int>(bar.size()) / ticksPerBar));
        return bar[k];
    }

    int Key(const Section& sec) const { return m_Tune.root + sec.transpose; }

    // The melody's key note: the key's root between E3 and D#4, so that the
    // melody sits about an octave above it.
    int MelodyKey(const Section& sec) const { return 52 + Wrap(m_Tune.root - 52, 12) + sec.transpose; }

    void Play(Instrument inst, float at, int pitch, float hold, float vel, float pan)
    {
        at += m_Dice.Around(0.004f);
        vel *= 1.0f + m_Dice.Around(0.08f);
        const float f = Midi(pitch);
        const uint32_t seed = m_Dice.Next() | 1u;
        switch (inst) {
        case Instrument::Guitar:
            Pluck(m_Band, At(at, pan, 0.25f), f, hold, 0.5f * vel, 0.45f, 2.2f, seed);
            break;
        case Instrument::Steel:
            Pluck(m_Band, At(at, pan, 0.2f), f, hold, 0.17f * vel, 0.7f, 1.6f, seed);
            break;
        case Instrument::Keys:
            Voice(m_Band, At(at, pan, 0.3f), f, hold, 0.36f * vel, kKeys);
            break;
        case Instrument::Mallet:
            Voice(m_Band, At(at, pan, 0.3f), f, std::min(hold, 0.9f), 0.5f * vel, kMallet);
            break;
        case Instrument::Pad: {
            // Each note a little off the pitch and to a side, the next the
            // other way, so the chord beats softly and spreads.
            m_PadSide = -m_PadSide;
            Voice(m_Band, At(at, pan + 0.4f * m_PadSide, 0.5f), f * (1.0f + 0.0018f * m_PadSide), hold, 0.075f * vel,
                  kPad);
            break;
        }
        case Instrument::Flute:
            Voice(m_Band, At(at, pan, 0.4f), f, hold, 0.34f * vel, kFlute);
            break;
        case Instrument::Bass:
            Voice(m_Band, At(at, 0.0f, 0.02f), f, hold, 0.35f * vel, kBass);
            break;
        case Instrument::SynthLead:
            Voice(m_Band, At(at, pan, 0.3f), f, hold, 0.26f * vel, kSynthLead);
            break;
        case Instrument::Brass:
            Voice(m_Band, At(at, pan, 0.3f), f, hold, 0.2f * vel, kBrass);
            break;
        case Instrument::Strings:
            Voice(m_Band, At(at, pan, 0.35f), f, hold, 0.2f * vel, kStrings);
            break;
        case Instrument::Power:
            Pluck(m_Band, At(at, 0.0f, 0.0f), f, hold, 0.28f * vel, 0.8f, 1.8f, seed, true);
            break;
        }
    }

    // Which voice carries a theme, by the feel, the theme and its return.
    Instrument Lead(char letter, int occurrence) const
    {
        const int k = (letter - 'A') + occurrence;
        switch (m_Tune.feel) {
        case Feel::Calm: {
            const Instrument lead[4] = {Instrument::Keys, Instrument::Flute, Instrument::Guitar, Instrument::Mallet};
            return lead[Wrap(k + static_cast<int>(m_Tune.seed), 4)];
        }
        case Feel::Lively: {
            const Instrument lead[3] = {Instrument::Mallet, Instrument::Keys, Instrument::Flute};
            return lead[Wrap(k + static_cast<int>(m_Tune.seed), 3)];
        }
        case Feel::Drive: {
            const Instrument lead[3] = {Instrument::SynthLead, Instrument::Brass, Instrument::SynthLead};
            return lead[Wrap(k, 3)];
        }
        case Feel::Bright: {
            const Instrument lead[3] = {Instrument::Brass, Instrument::Mallet, Instrument::Keys};
            return lead[Wrap(k, 3)];
        }
        case Feel::Warm: {
            const Instrument lead[3] = {Instrument::Keys, Instrument::Flute, Instrument::Guitar};
            return lead[Wrap(k, 3)];
        }
        }
        return Instrument::Keys;
    }

    // A theme's melody over a section: four-bar phrases of the motif, its
    // sequence, its development and a cadence; varied on each return.
    std::vector<Note> Melody(const Section& sec, const Motif& motif, Dice& dice) const
    {
        std::vector<Note> notes;
        const int v = sec.occurrence;
        const int key = MelodyKey(sec);
        const int centre = 7 + (v >= 2 ? 2 : 0), lo = centre - 5, hi = centre + 7;
        int start = centre, degree = centre, way = 1;
        const int count = static_cast<int>(sec.bars.size());
        for (int b = 0; b < count; ++b) {
            const int p = b % 4, q = b / 4;
            const bool close = p == 3 || b == count - 1;
            const int barTick = b * m_TicksPerBar;
            auto harmonyAt = [&](int tick) {
                return Harmony(key, m_Tune.mode, ChordAt(sec.bars[static_cast<size_t>(b)], tick, m_TicksPerBar));
            };
            if (close) {
                // Step down (or up) onto a tone of the chord: its root where
                // the section or an eight-bar phrase ends, else its third or
                // fifth.
                std::string cell = m_Tune.meter == 6 ? Pick(dice, kCadences6) : Pick(dice, kCadences4);
                std::vector<Onset> on = Onsets(cell);
                const Harmony h = harmonyAt(on.back().tick);
                const bool full = b == count - 1 || q % 2 == 1;
                int goal = full ? h.Root(degree) : h.NearestChordTone(degree + (dice.Chance(0.5f) ? 1 : -1), -way);
                if (h.Pitch(goal) == h.Pitch(h.Root(goal)) && !full) {
                    goal = h.NearestChordTone(goal + 2, 1);
                }
                // Kept in range by octaves, so it stays a tone of the chord.
                while (goal > hi) {
                    goal -= 7;
                }
                while (goal < lo) {
                    goal += 7;
                }
                // A return comes onto it from the other side.
                const int dir = (degree >= goal ? 1 : -1) * (v % 2 == 1 ? -1 : 1);
                const int n = static_cast<int>(on.size());
                for (int k = 0; k < n; ++k) {
                    const int d = goal + dir * std::min(n - 1 - k, 3);
                    notes.push_back({barTick + on[static_cast<size_t>(k)].tick, on[static_cast<size_t>(k)].length,
                                     harmonyAt(on[static_cast<size_t>(k)].tick).Pitch(d), k == 0 ? 1.0f : 0.85f});
                }
                degree = goal;
                continue;
            }
            std::string cell = motif.cell;
            std::vector<int> steps = motif.steps;
            if (p == 0) {
                // The statement; the second phrase states it a third higher.
                start = centre + (v % 2 == 1 ? 2 : 0) + (q % 2 == 1 ? 2 : 0);
                if (v >= 1 || q >= 1) {
                    cell = VaryCell(cell, dice);
                }
            } else if (p == 1) {
                // The sequence over the next chord; in the second phrase
                // mirrored.
                start += motif.sequence * (v % 2 == 1 ? -1 : 1);
                if (q % 2 == 1) {
                    for (int& s : steps) {
                        s = -s;
                    }
                }
                if (v >= 2 || q >= 1) {
                    cell = VaryCell(cell, dice);
                }
            } else {
                cell = motif.answer;
                start = centre + 2 + (q % 2) - v % 3;
                if (q % 2 == 0) {
                    for (int& s : steps) {
                        s = -s;
                    }
                } else {
                    std::reverse(steps.begin(), steps.end());
                }
                if (v >= 1) {
                    cell = VaryCell(cell, dice);
                }
            }
            const std::vector<Onset> on = Onsets(cell);
            degree = start;
            for (size_t k = 0; k < on.size(); ++k) {
                if (k > 0) {
                    const int step = steps[(k - 1) % steps.size()];
                    degree += step;
                    way = step < 0 ? -1 : 1;
                }
                if (degree > hi) {
                    degree = 2 * hi - degree;
                }
                if (degree < lo) {
                    degree = 2 * lo - degree;
                }
                const Harmony h = harmonyAt(on[k].tick);
                const int beat = m_Tune.meter == 6 ? 6 : 8;
                const bool strong = on[k].tick % beat == 0 || on[k].length >= 6;
                // A long note a semitone off a chord tone would grate: it
                // takes the chord tone.
                const int pc = h.steps[Wrap(degree, 7)];
                const bool grates = on[k].length >= 4 && !h.IsTone(pc) && (h.IsTone(pc + 1) || h.IsTone(pc + 11));
                if (strong || grates) {
                    degree = h.NearestChordTone(degree, way);
                }
                notes.push_back({barTick + on[k].tick, on[k].length, h.Pitch(degree), strong ? 1.0f : 0.82f});
            }
        }
        return notes;
    }

    void PlayMelody(const std::vector<Note>& notes, Instrument inst, float start, float level, int octave, float pan)
    {
        for (size_t k = 0; k < notes.size(); ++k) {
            const Note& n = notes[k];
            const int bar = n.tick / m_TicksPerBar, tick = n.tick % m_TicksPerBar;
            const float at = TimeOf(start + BarSeconds() * static_cast<float>(bar), tick);
            // Legato: held to the next note, less a breath.
            const float hold = std::max(0.08f, static_cast<float>(n.length) * m_Tick - 0.03f);
            Play(inst, at, n.pitch + 12 * octave, hold, level * n.vel, pan);
        }
    }

    // A second voice a third or a sixth under the melody's long notes.
    void PlayCounter(const Section& sec, const std::vector<Note>& notes, Instrument inst, float start, float level)
    {
        for (const Note& n : notes) {
            if (n.length < 6) {
                continue;
            }
            const int bar = n.tick / m_TicksPerBar, tick = n.tick % m_TicksPerBar;
            const Harmony h(MelodyKey(sec), m_Tune.mode,
                            ChordAt(sec.bars[static_cast<size_t>(bar)], tick, m_TicksPerBar));
            // The degree of the melody's note, then the chord tone under it.
            int degree = 0;
            while (h.Pitch(degree) < n.pitch) {
                ++degree;
            }
            while (h.Pitch(degree) > n.pitch) {
                --degree;
            }
            const int under = h.NearestChordTone(degree - 2, -1);
            const float at = TimeOf(start + BarSeconds() * static_cast<float>(bar), tick) + 0.02f;
            Play(inst, at, h.Pitch(under == degree ? degree - 3 : under), static_cast<float>(n.length) * m_Tick, level,
                 -0.45f);
        }
    }

    void PlaySection(const Section& sec, float start, const Motif* motif, bool notFirst, bool intoFuller,
                     const Chord& after)
    {
        Dice dice(m_Tune.seed * 7919u + static_cast<uint32_t>(sec.letter) * 131u +
                  static_cast<uint32_t>(sec.occurrence) * 17u + static_cast<uint32_t>(sec.transpose) * 3u);
        const int count = static_cast<int>(sec.bars.size());
        const bool closing = sec.letter == 'e';
        if (motif) {
            std::vector<Note> melody = Melody(sec, *motif, dice);
            const Instrument lead = Lead(sec.letter, sec.occurrence);
            const int octave = lead == Instrument::Flute && sec.fullness == 3 ? 1 : 0;
            PlayMelody(melody, lead, start, sec.fullness == 1 ? 1.3f : 1.6f, octave, 0.05f);
            if (sec.fullness == 3) {
                const Instrument counter = m_Tune.feel == Feel::Drive  ? Instrument::Strings
                                           : m_Tune.feel == Feel::Warm ? Instrument::Pad
                                           : lead == Instrument::Flute ? Instrument::Keys
                                                                       : Instrument::Flute;
                PlayCounter(sec, melody, counter, start, 0.55f);
            }
        }
        for (int b = 0; b < count; ++b) {
            const float barStart = start + BarSeconds() * static_cast<float>(b);
            const Bar& bar = sec.bars[static_cast<size_t>(b)];
            const Chord& next = b + 1 < count ? sec.bars[static_cast<size_t>(b + 1)][0] : after;
            const bool lastBar = b == count - 1;
            if (closing && lastBar) {
                CloseBar(sec, bar[0], barStart);
                continue;
            }
            Accompany(sec, bar, b, barStart, dice);
            PlayBass(sec, bar, next, b, barStart, dice);
            PlayDrums(sec, b, barStart, dice, notFirst && b == 0,
                      lastBar && (intoFuller || sec.letter == 't') && sec.fullness >= 2);
        }
    }

    // The last bar of a piece that may also be played once: the tonic
    // struck and held through the bar, so that looped it leads on without a
    // gap, and every note let go just as the bar ends.
    void CloseBar(const Section& sec, const Chord& ch, float barStart)
    {
        const int key = Key(sec);
        const float bar = BarSeconds();
        for (int n : Voicing(ch, key, 62)) {
            Play(Instrument::Keys, barStart, n, bar - 0.25f, 0.55f, 0.1f);
            Play(Instrument::Pad, barStart, n, bar - 0.8f, 0.7f, 0.0f);
        }
        const int root = NoteAbove(Wrap(key + ch.root, 12), 40);
        for (int k = 0; k < 3; ++k) {
            Play(Instrument::Guitar, barStart + bar * 0.25f * static_cast<float>(k), root + 7 * k - (k == 2 ? 2 : 0),
                 bar * (1.0f - 0.25f * static_cast<float>(k)) - 0.15f, 0.6f, -0.2f);
        }
        Play(Instrument::Bass, barStart, NoteAbove(Wrap(key + ch.root, 12), 28), bar - 0.1f, 0.9f, 0.0f);
        Hit(m_Band, Drum::Kick, barStart, 0.5f, 5);
        Hit(m_Band, Drum::Shaker, barStart, 0.5f, 6);
    }

    void Accompany(const Section& sec, const Bar& bar, int b, float barStart, Dice& dice)
    {
        const int key = Key(sec), full = sec.fullness;
        // A theme's return, and its second phrase, are played another way.
        const int variant = sec.occurrence + (sec.letter == 'B' ? 1 : 0) + (sec.letter == 'C' ? 2 : 0) + b / 4;
        const Feel feel = m_Tune.feel;
        const size_t segments = bar.size();
        const int segTicks = m_TicksPerBar / static_cast<int>(segments);
        for (size_t g = 0; g < segments; ++g) {
            const Chord& ch = bar[g];
            const float segStart = barStart + m_Tick * static_cast<float>(segTicks * static_cast<int>(g));
            const float segLength = m_Tick * static_cast<float>(segTicks);
            const int rootPc = Wrap(key + ch.root, 12);
            const bool pad = (feel == Feel::Calm && (full == 1 || full == 3)) || feel == Feel::Warm ||
                             (feel == Feel::Drive && full == 3) || (feel == Feel::Lively && full == 1);
            if (pad) {
                const Instrument inst = feel == Feel::Drive ? Instrument::Strings : Instrument::Pad;
                for (int n : Voicing(ch, key, feel == Feel::Drive ? 64 : 60)) {
                    Play(inst, segStart, n, segLength - 0.05f, feel == Feel::Drive ? 0.5f : 0.9f, 0.0f);
                }
            }
            switch (feel) {
            case Feel::Calm:
            case Feel::Warm:
                if (feel == Feel::Warm && full == 1) {
                    Arpeggio(Instrument::Keys, Voicing(ch, key, 60), segStart, segTicks, 4, 0.5f, variant);
                } else {
                    Picking(ch, key, segStart, segTicks, variant, full >= 2 ? 1.0f : 0.8f);
                }
                if (full == 3 && feel == Feel::Calm) {
                    Comp(Instrument::Keys, Voicing(ch, key, 67, true), segStart, segTicks, variant, 0.45f, dice);
                }
                break;
            case Feel::Lively:
                if (full >= 2) {
                    Strum(ch, key, segStart, segTicks, variant, dice);
                }
                if (full != 2 || variant % 2 == 1) {
                    Comp(Instrument::Keys, Voicing(ch, key, 64), segStart, segTicks, variant + 1, 0.55f, dice);
                }
                break;
            case Feel::Drive:
                PowerChords(rootPc, segStart, segTicks, variant + (b % 4 == 3 ? 1 : 0), full, dice);
                if (full >= 2) {
                    Stabs(Voicing(ch, key, 67), segStart, segTicks, variant, dice);
                }
                break;
            case Feel::Bright:
                Arpeggio(Instrument::Mallet, Voicing(ch, key, 72), segStart, segTicks, 2, 0.38f, variant);
                if (full >= 2) {
                    Comp(Instrument::Brass, Voicing(ch, key, 65), segStart, segTicks, variant, 0.6f, dice);
                }
                if (full == 3) {
                    Strum(ch, key, segStart, segTicks, variant + 1, dice);
                }
                break;
            }
        }
    }

    // Each stroke of a rhythm of sixteenths over a stretch: its sixteenth, its
    // mark, and the sixteenths to the next stroke.
    template <typename Fn>
    static void Strokes(const char* pattern, int ticks, const char* marks, Fn fn)
    {
        const int period = static_cast<int>(std::strlen(pattern));
        auto isStroke = [&](int t) { return std::strchr(marks, pattern[t % period]) != nullptr; };
        for (int t = 0; t < ticks; ++t) {
            if (isStroke(t)) {
                int gap = 1;
                while (t + gap < ticks && !isStroke(t + gap)) {
                    ++gap;
                }
                fn(t, pattern[t % period], gap);
            }
        }
    }

    // Fingerpicking: the thumb on the bass strings on the beats, the fingers
    // on the chord's upper notes between.
    void Picking(const Chord& ch, int key, float start, int ticks, int variant, float level)
    {
        const int bass = NoteAbove(Wrap(key + ch.root, 12), 40);
        const int fifth = bass + 7;
        std::vector<int> up = Voicing(ch, key, 62, false);
        while (up.size() < 3) {
            up.push_back(up.back() + 12);
        }
        // Indices: 0 the bass, 1 the fifth, 2.. the upper notes low to high.
        const int patterns4[3][8] = {{0, 3, 4, 3, 1, 3, 4, 2}, {0, 2, 3, 4, 1, 4, 3, 2}, {0, 4, 1, 3, 0, 4, 1, 2}};
        const int patterns6[2][6] = {{0, 2, 3, 4, 3, 2}, {0, 3, 4, 1, 4, 3}};
        const int steps = ticks / 2;
        for (int e = 0; e < steps; ++e) {
            const int which =
                m_Tune.meter == 6 ? patterns6[Wrap(variant, 2)][e % 6] : patterns4[Wrap(variant, 3)][e % 8];
            const int note = which == 0 ? bass : which == 1 ? fifth : up[static_cast<size_t>(std::min(which - 2, 2))];
            const float at = TimeOf(start, e * 2);
            const float hold = m_Tick * static_cast<float>(which <= 1 ? 6 : 4);
            Play(Instrument::Guitar, at, note, hold, level * (which <= 1 ? 0.53f : 0.35f), which <= 1 ? -0.1f : -0.35f);
        }
    }

    // A strummed steel guitar: down strokes low to high, up strokes over the
    // top strings, each let ring to the next stroke.
    void Strum(const Chord& ch, int key, float start, int ticks, int variant, Dice& dice)
    {
        const char* patterns[3] = {"D-D-UD-UD-D-UD-U", "D---D-UD--UDU-U-", "D-UD-UD-D-UD-UDU"};
        const char* pattern = patterns[Wrap(variant, 3)];
        std::vector<int> notes = {NoteAbove(Wrap(key + ch.root, 12), 40)};
        for (int n : Voicing(ch, key, 57)) {
            notes.push_back(n);
        }
        for (int n : Voicing(ch, key, 66)) {
            notes.push_back(n);
        }
        std::sort(notes.begin(), notes.end());
        notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
        Strokes(pattern, ticks, "DU", [&](int t, char stroke, int gap) {
            const float at = TimeOf(start, t);
            const float hold = m_Tick * static_cast<float>(gap);
            const float vel = (stroke == 'D' ? 0.8f : 0.5f) * (t % 4 == 0 ? 1.0f : 0.85f) + dice.Around(0.05f);
            const size_t from = stroke == 'D' ? 0 : notes.size() / 2;
            for (size_t k = from; k < notes.size(); ++k) {
                const size_t idx = stroke == 'D' ? k : notes.size() - 1 - (k - from);
                Play(Instrument::Steel, at + 0.008f * static_cast<float>(k - from), notes[idx], hold, vel, 0.35f);
            }
        });
    }

    // Chords on the keys in a rhythm of the variant.
    void Comp(Instrument inst, const std::vector<int>& chord, float start, int ticks, int variant, float level,
              Dice& dice)
    {
        const char* rhythms4[4] = {"x-----x-----x---", "x-------x--x----", "--x---x---x---x-", "x-----x---x-----"};
        const char* rhythms6[2] = {"x-----x-----", "x-----x---x-"};
        const std::string r = m_Tune.meter == 6 ? rhythms6[Wrap(variant, 2)] : rhythms4[Wrap(variant, 4)];
        const std::vector<Onset> on = Onsets(r);
        for (const Onset& o : on) {
            if (o.tick >= ticks) {
                continue;
            }
            const float hold = m_Tick * static_cast<float>(std::min(o.length, ticks - o.tick)) - 0.04f;
            const float vel = level * (o.tick % 8 == 0 ? 1.0f : 0.8f) * (1.0f + dice.Around(0.06f));
            for (size_t k = 0; k < chord.size(); ++k) {
                Play(inst, TimeOf(start, o.tick) + 0.006f * static_cast<float>(k), chord[k], hold, vel, -0.35f);
            }
        }
    }

    // Broken chords: up and down the chord over two octaves.
    void Arpeggio(Instrument inst, std::vector<int> chord, float start, int ticks, int every, float level, int variant)
    {
        const size_t n = chord.size();
        for (size_t k = 0; k < n; ++k) {
            chord.push_back(chord[k] + 12);
        }
        const int steps = ticks / every;
        for (int e = 0; e < steps; ++e) {
            const int span = static_cast<int>(chord.size());
            int idx = e % (2 * span - 2);
            idx = idx < span ? idx : 2 * span - 2 - idx;
            if (variant % 3 == 1) {
                idx = span - 1 - idx;
            } else if (variant % 3 == 2) {
                // Broken: up two, back one.
                idx = e / 2 % std::max(1, span - 2) + (e % 2) * 2;
            }
            const float hold = m_Tick * static_cast<float>(every) * 2.0f;
            Play(inst, TimeOf(start, e * every), chord[static_cast<size_t>(idx)], hold,
                 level * (e % 4 == 0 ? 1.0f : 0.75f), 0.45f);
        }
    }

    // The driven guitar: a root, its fifth and octave, palm-muted on the
    // eighths with open accents.
    void PowerChords(int rootPc, float start, int ticks, int variant, int full, Dice& dice)
    {
        const char* patterns[4] = {"o-m-m-m-o-m-m-m-", "o-mmm-mmo-mmm-m-", "o--m--o-m-m-o---", "o-m-mmo-m-mmo-mm"};
        const char* pattern = patterns[Wrap(variant + (full == 3 ? 1 : 0), 4)];
        const int root = NoteAbove(rootPc, 40);
        Strokes(pattern, ticks, "om", [&](int t, char c, int gap) {
            const bool open = c == 'o';
            const float hold = open ? m_Tick * static_cast<float>(gap) - 0.02f : 0.07f;
            const float vel = (open ? 1.0f : 0.65f) + dice.Around(0.05f);
            for (int interval : {0, 7, 12}) {
                Play(Instrument::Power, TimeOf(start, t) + 0.004f * static_cast<float>(interval / 7), root + interval,
                     hold, vel, 0.0f);
            }
        });
    }

    // Short string chords on the off-beats.
    void Stabs(const std::vector<int>& chord, float start, int ticks, int variant, Dice& dice)
    {
        const char* patterns[3] = {"------x-------x-", "---x------x---x-", "--x---x---x---x-"};
        const char* pattern = patterns[Wrap(variant, 3)];
        for (int t = 0; t < ticks; ++t) {
            if (pattern[t % 16] != 'x') {
                continue;
            }
            for (int n : chord) {
                Play(Instrument::Strings, TimeOf(start, t), n, m_Tick * 1.5f, 0.75f + dice.Around(0.05f), 0.3f);
            }
        }
    }

    void PlayBass(const Section& sec, const Bar& bar, const Chord& next, int b, float barStart, Dice& dice)
    {
        const int key = Key(sec), full = sec.fullness;
        const int variant = sec.occurrence + (sec.letter == 'B' ? 2 : 0) + b / 4;
        // Each step: its sixteenth, length, and what it plays: R the root,
        // F the fifth, O the octave, T the third, A a note leading to the next chord.
        struct Step {
            int tick, length;
            char what;
        };
        static const std::vector<Step> roots = {{0, 6, 'R'}, {8, 5, 'F'}, {14, 2, 'A'}};
        static const std::vector<Step> walk = {{0, 4, 'R'}, {4, 4, 'T'}, {8, 4, 'F'}, {12, 4, 'A'}};
        static const std::vector<Step> pedal = {{0, 15, 'R'}};
        static const std::vector<Step> sync = {{0, 3, 'R'}, {6, 2, 'R'}, {8, 3, 'F'}, {10, 2, 'O'}, {14, 2, 'A'}};
        static const std::vector<Step> drive = {{0, 2, 'R'}, {2, 2, 'R'},  {4, 2, 'O'},  {6, 2, 'R'},
                                                {8, 2, 'R'}, {10, 2, 'R'}, {12, 2, 'O'}, {14, 2, 'A'}};
        static const std::vector<Step> gallop = {{0, 2, 'R'}, {3, 1, 'R'},  {4, 2, 'R'},  {6, 2, 'O'},
                                                 {8, 2, 'R'}, {11, 1, 'R'}, {12, 2, 'F'}, {14, 2, 'A'}};
        static const std::vector<Step> bounce = {{0, 3, 'R'}, {4, 2, 'O'},  {6, 2, 'F'},
                                                 {8, 3, 'R'}, {12, 2, 'T'}, {14, 2, 'A'}};
        static const std::vector<Step> lilt = {{0, 5, 'R'}, {6, 3, 'F'}, {10, 2, 'A'}};
        static const std::vector<Step> lilt2 = {{0, 3, 'R'}, {4, 2, 'F'}, {6, 3, 'O'}, {10, 2, 'A'}};
        const std::vector<Step>* pattern = &roots;
        if (m_Tune.meter == 6) {
            pattern = full >= 2 && variant % 2 == 1 ? &lilt2 : &lilt;
        } else if (sec.letter == 'i' && full == 1) {
            pattern = &pedal;
        } else {
            switch (m_Tune.feel) {
            case Feel::Calm:
                pattern = full == 3 || variant % 3 == 2 ? &walk : &roots;
                break;
            case Feel::Warm:
                pattern = full == 3 ? &roots : &pedal;
                break;
            case Feel::Lively:
                pattern = full == 1 ? &roots : variant % 2 == 1 ? &bounce : &sync;
                break;
            case Feel::Drive:
                pattern = full == 3 || (b % 4 == 3) ? &gallop : &drive;
                break;
            case Feel::Bright:
                pattern = variant % 2 == 0 ? &bounce : &sync;
                break;
            }
        }
        for (const Step& s : *pattern) {
            if (s.tick >= m_TicksPerBar) {
                continue;
            }
            const Chord& ch = ChordAt(bar, s.tick, m_TicksPerBar);
            const bool secondHalf = bar.size() > 1 && s.tick < m_TicksPerBar / 2;
            const Chord& coming = secondHalf ? bar[1] : next;
            const int root = NoteAbove(Wrap(key + ch.root, 12), 28);
            int note = root;
            switch (s.what) {
            case 'F':
                note = root + ch.tones[2] == root + 12 ? root + 7 : root + ch.tones[2];
                break;
            case 'O':
                note = root + 12;
                break;
            case 'T':
                note = root + ch.tones[1];
                break;
            case 'A': {
                const int target = NoteAbove(Wrap(key + coming.root, 12), 28);
                note = target == root ? root + 7 : target + (dice.Chance(0.5f) ? -1 : (target > root ? -2 : 2));
                break;
            }
            default:
                break;
            }
            const float hold = m_Tick * static_cast<float>(s.length) - 0.02f;
            const float vel = (s.tick % 8 == 0 ? 1.0f : 0.8f) * (s.what == 'A' ? 0.75f : 1.0f);
            Play(Instrument::Bass, TimeOf(barStart, s.tick), note, hold, vel, 0.0f);
        }
    }

    // The drums: a groove by the feel and how full the section is, ghost notes
    // by chance, a fill into a fuller section and a crash at its start.
    struct Groove {
        const char* kick;
        const char* snare;
        const char* hat;
        const char* shaker;
        const char* rim;
        const char* clap;
    };

    Groove GrooveOf(int full, int variant) const
    {
        const char* none = "................";
        if (m_Tune.meter == 6) {
            const char* n6 = "............";
            switch (full) {
            case 1:
                return {n6, n6, n6, "4.2.3.4.2.3.", n6, n6};
            case 2:
                return {"6...........", n6, n6, "4.2.3.4.2.3.", "......5.....", n6};
            default:
                return {"7.....4.....", n6, "..3.3...3.3.", "4.2.3.4.2.3.", "......6.....", n6};
            }
        }
        // The kick of the fuller grooves has two ways, taken by turns.
        const bool turn = variant % 2 == 1;
        switch (m_Tune.feel) {
        case Feel::Calm:
        case Feel::Warm: {
            const char* shaker = m_Tune.feel == Feel::Warm ? none : "3.2.3.2.3.2.3.2.";
            const char* kick = turn ? "7.....3.6......." : "7.......6.....4.";
            if (full == 1) {
                return {none, none, none, shaker, none, none};
            }
            if (full == 2) {
                return {"6.......5.......", none, none, "4.2.4.2.4.2.4.2.", "....5.......5...", none};
            }
            return {kick, none, "..3...3...3...3.", "4.2.4.2.4.2.4.2.", "....6.......6...", none};
        }
        case Feel::Lively: {
            const char* kick = turn ? "8.....4.7......." : "8.......7..4....";
            if (full == 1) {
                return {"6.......6.......", none, "4.2.4.2.4.2.4.2.", none, none, none};
            }
            if (full == 2) {
                return {kick, "....7.......7...", "5.3.5.3.5.3.5.3.", none, none, none};
            }
            return {"8.....5.8.4.....", "....8.......8...", "5353535353535353", none, none, none};
        }
        case Feel::Drive: {
            const char* kick = turn ? "9.....6.8.6....." : "9.6.....9.....6.";
            if (full == 1) {
                return {"8...8...8...8...", none, "6.4.6.4.6.4.6.4.", none, none, none};
            }
            if (full == 2) {
                return {kick, "....9.......9...", "6464646464646464", none, none, none};
            }
            return {"9.6...6.9.6...6.", "....9.......9..4", "7575757575757575", none, none, none};
        }
        case Feel::Bright: {
            const char* kick = full == 3 ? "8.....5.8......." : "8.......8.......";
            if (full == 1) {
                return {"7.......7.......", none, none, "4242424242424242", none, none};
            }
            return {kick, none, "..5...5...5...5.", "4.2.4.2.4.2.4.2.", none, "....8.......8..."};
        }
        }
        return {none, none, none, none, none, none};
    }

    void PlayDrums(const Section& sec, int b, float barStart, Dice& dice, bool crash, bool fill)
    {
        // The drums sit under the band: lowest on the lake, a little higher
        // where they drive it.
        const float level = m_Tune.feel == Feel::Drive                               ? 0.63f
                            : m_Tune.feel == Feel::Calm || m_Tune.feel == Feel::Warm ? 1.0f
                                                                                     : 0.85f;
        auto hit = [&](Drum drum, float at, float v, uint32_t seed) { Hit(m_Band, drum, at, level * v, seed); };
        const int full = sec.fullness;
        const int variant = sec.occurrence + (sec.letter == 'B' ? 1 : 0);
        const Groove g = GrooveOf(full, variant + b / 4);
        const uint32_t seed = dice.Next();
        const int fillFrom = fill ? m_TicksPerBar - (full == 3 ? 8 : 4) : m_TicksPerBar;
        const bool loud = m_Tune.feel == Feel::Lively || m_Tune.feel == Feel::Drive || m_Tune.feel == Feel::Bright;
        auto vel = [](char c) { return c >= '1' && c <= '9' ? static_cast<float>(c - '0') / 9.0f : 0.0f; };
        if (crash && full >= 2 && loud) {
            hit(Drum::Crash, barStart, 0.8f, seed);
        }
        for (int t = 0; t < m_TicksPerBar; ++t) {
            const float at = TimeOf(barStart, t) + dice.Around(0.002f);
            const uint32_t s = seed + static_cast<uint32_t>(t) * 97u;
            if (t >= fillFrom) {
                // The fill: sixteenths on the snare and toms, rising.
                const float rise =
                    0.5f + 0.5f * static_cast<float>(t - fillFrom) / static_cast<float>(m_TicksPerBar - fillFrom);
                const Drum drum = !loud                     ? Drum::Rim
                                  : (t - fillFrom) % 4 == 3 ? Drum::TomLow
                                  : (t - fillFrom) % 4 == 2 ? Drum::TomHigh
                                                            : Drum::Snare;
                if (loud || t % 2 == 0) {
                    hit(drum, at, rise * (loud ? 0.8f : 0.5f), s);
                }
                if (t == fillFrom) {
                    hit(Drum::Kick, at, 0.8f, s);
                }
                continue;
            }
            const size_t i = static_cast<size_t>(t);
            if (float v = vel(g.kick[i])) {
                hit(Drum::Kick, at, v, s);
            }
            if (float v = vel(g.snare[i])) {
                hit(Drum::Snare, at, v, s + 1);
            } else if (loud && full >= 2 && t % 2 == 1 && dice.Chance(0.12f)) {
                hit(Drum::Snare, at, 0.18f, s + 1);
            }
            if (float v = vel(g.hat[i])) {
                hit(t == m_TicksPerBar - 2 && b % 2 == 1 && loud ? Drum::OpenHat : Drum::Hat, at,
                    v * (1.0f + dice.Around(0.15f)), s + 2);
            }
            if (float v = vel(g.shaker[i])) {
                hit(Drum::Shaker, at, v * (1.0f + dice.Around(0.2f)), s + 3);
            }
            if (float v = vel(g.rim[i])) {
                hit(Drum::Rim, at, v, s + 4);
            } else if (!loud && full >= 2 && t % 2 == 1 && dice.Chance(0.08f)) {
                hit(Drum::Rim, at, 0.25f, s + 4);
            }
            if (float v = vel(g.clap[i])) {
                hit(Drum::Clap, at, v, s + 5);
            }
        }
    }

    const Tune& m_Tune;
    Band& m_Band;
    Dice m_Dice;
    float m_PadSide = 1.0f;
    float m_Tick;
    int m_TicksPerBar;
};

// ---- the mix ---------------------------------------------------------------------

// The driven guitar's line: a soft clip, then the highs taken off and the
// lows below the strings', as a small amplifier does.
void DriveGuitar(Band& band)
{
    const float aLow = 1.0f - std::exp(-2.0f * kPi * 90.0f / static_cast<float>(kRate));
    const float aHigh = 1.0f - std::exp(-2.0f * kPi * 3200.0f / static_cast<float>(kRate));
    float low = 0.0f, high1 = 0.0f, high2 = 0.0f;
    for (size_t i = 0; i < band.frames; ++i) {
        const float x = 5.0f * band.drive[i];
        const float y = x / (1.0f + std::fabs(x));
        low += aLow * (y - low);
        high1 += aHigh * ((y - low) - high1);
        high2 += aHigh * (high1 - high2);
        const float v = 0.32f * high2;
        band.left[i] += 0.8f * v;
        band.right[i] += 0.95f * v;
        band.room[i] += 0.1f * v;
    }
}

// The room: a ping-pong echo of the send, then a reverberation of four
// damped combs and two all-passes, a different pair of combs to each side.
void AddRoom(Band& band, float echoSeconds, float echo, float reverb)
{
    const size_t n = band.frames;
    const size_t d = std::max<size_t>(1, Frames(echoSeconds));
    Samples echoL(n, 0.0f), echoR(n, 0.0f);
    float lpL = 0.0f, lpR = 0.0f;
    for (size_t i = d; i < n; ++i) {
        lpL += 0.5f * (echoR[i - d] - lpL);
        lpR += 0.5f * (echoL[i - d] - lpR);
        echoL[i] = band.room[i - d] + 0.38f * lpL;
        echoR[i] = 0.38f * lpR;
    }
    const size_t combs[4] = {617, 677, 733, 791};
    const size_t passes[2] = {223, 97};
    std::vector<Samples> comb(4);
    float damp[4] = {};
    size_t at[4] = {};
    for (int c = 0; c < 4; ++c) {
        comb[static_cast<size_t>(c)].assign(combs[c], 0.0f);
    }
    std::vector<Samples> pass = {Samples(passes[0], 0.0f), Samples(passes[1], 0.0f), Samples(passes[0] + 11, 0.0f),
                                 Samples(passes[1] + 7, 0.0f)};
    size_t pAt[4] = {};
    for (size_t i = 0; i < n; ++i) {
        const float in = 0.25f * band.room[i];
        float sum[2] = {0.0f, 0.0f};
        for (int c = 0; c < 4; ++c) {
            Samples& line = comb[static_cast<size_t>(c)];
            const float out = line[at[c]];
            damp[c] += 0.35f * (out - damp[c]);
            line[at[c]] = in + 0.8f * damp[c];
            at[c] = at[c] + 1 == line.size() ? 0 : at[c] + 1;
            sum[c % 2] += out;
        }
        for (int side = 0; side < 2; ++side) {
            float x = sum[side];
            for (int k = 0; k < 2; ++k) {
                const size_t idx = static_cast<size_t>(side * 2 + k);
                Samples& line = pass[idx];
                const float stored = line[pAt[idx]];
                const float y = stored - 0.5f * x;
                line[pAt[idx]] = x + 0.5f * y;
                pAt[idx] = pAt[idx] + 1 == line.size() ? 0 : pAt[idx] + 1;
                x = y;
            }
            (side == 0 ? band.left : band.right)[i] += reverb * x + echo * (side == 0 ? echoL[i] : echoR[i]);
        }
    }
}

// Keeps a mix's peaks under a ceiling. The gain each frame needs is held
// for a few milliseconds ahead of its peak, recovers over about a tenth of
// a second, and is smoothed over the look-ahead, so it never falls short
// of what a frame needs and never steps. A loop is limited as it plays
// round: its start takes the gain its end leads into.
void Limit(Samples& s, int channels, float ceiling, bool loops)
{
    const size_t ch = static_cast<size_t>(channels), frames = s.size() / ch;
    const size_t ahead = Frames(0.004f);
    std::vector<float> need(frames, 1.0f);
    for (size_t i = 0; i < frames; ++i) {
        float peak = 0.0f;
        for (size_t c = 0; c < ch; ++c) {
            peak = std::max(peak, std::fabs(s[i * ch + c]));
        }
        if (peak > ceiling) {
            const float g = ceiling / peak;
            for (size_t k = 0; k <= ahead; ++k) {
                const size_t j = i + frames - k;
                if (loops || k <= i) {
                    need[j % frames] = std::min(need[j % frames], g);
                }
            }
        }
    }
    // Recover toward unity; a loop goes round twice so that its end's
    // state carries into its start.
    const float recover = 1.0f - std::exp(-1.0f / (0.12f * static_cast<float>(kRate)));
    std::vector<float> held(frames, 1.0f);
    float r = 1.0f;
    for (size_t pass = 0; pass < (loops ? 2u : 1u); ++pass) {
        for (size_t i = 0; i < frames; ++i) {
            if (r < 1.0f || need[i] < 1.0f) {
                r = std::min(need[i], r + (1.0f - r) * recover);
                r = r > 0.9999f ? 1.0f : r;
            }
            held[i] = r;
        }
    }
    // The average over the look-ahead up to each frame: every value in it
    // covers the frame's own need. Before the start lies a loop's end, or
    // the start's own value.
    std::vector<float> gain(frames, 1.0f);
    double sum = 0.0;
    for (size_t k = 1; k < ahead; ++k) {
        sum += held[loops ? frames - k : 0];
    }
    for (size_t i = 0; i < frames; ++i) {
        sum += held[i];
        if (sum < static_cast<double>(ahead)) {
            gain[i] = static_cast<float>(sum / static_cast<double>(ahead));
        }
        sum -= held[i + 1 >= ahead ? i + 1 - ahead : loops ? frames + i + 1 - ahead : 0];
    }
    for (size_t k = 0; k < s.size(); ++k) {
        s[k] *= gain[k / ch];
    }
}

Samples MakeTune(const Tune& tune)
{
    const size_t loopFrames = Frames(FormSeconds(tune));
    Band band(loopFrames + Frames(kTailSeconds));
    Player(tune, band).PlayForm();
    DriveGuitar(band);
    AddRoom(band, 3.0f * 60.0f / tune.bpm / 2.0f, tune.feel == Feel::Drive ? 0.12f : 0.2f, 0.5f);

    size_t frames = band.frames;
    if (tune.loops) {
        // What rings past the loop's end sounds over its start when it comes round.
        for (size_t i = loopFrames; i < band.frames; ++i) {
            band.left[i - loopFrames] += band.left[i];
            band.right[i - loopFrames] += band.right[i];
        }
        frames = loopFrames;
    }
    if (!tune.stereo) {
        Samples mono(frames);
        for (size_t i = 0; i < frames; ++i) {
            mono[i] = 0.5f * (band.left[i] + band.right[i]);
        }
        return mono;
    }
    Samples both(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        both[2 * i] = band.left[i];
        both[2 * i + 1] = band.right[i];
    }
    return both;
}

// A tune's sections brought closer to one loudness: the loudness of every
// stretch of a few seconds is measured, and each is turned part of the way
// towards the tune's own, by a gain that glides from the middle of one
// stretch to the next (round the end to the start when the tune loops), so
// that a quiet opening and a full middle sit within a decibel or so of each
// other as a player hears an outing's first minute.
void LevelSections(Samples& s, int channels, bool loops)
{
    constexpr float kStretchSeconds = 4.0f;
    constexpr double kShare = 0.75; // of the difference taken away
    constexpr double kMostDb = 6.0; // the largest turn either way
    const size_t ch = static_cast<size_t>(channels), frames = s.size() / ch;
    const size_t stretch = Frames(kStretchSeconds);
    const size_t count = frames / stretch;
    if (count < 2) {
        return;
    }
    const double whole = Loudness(s, channels);
    std::vector<double> gainDb(count);
    for (size_t b = 0; b < count; ++b) {
        // The last stretch takes the frames left over as well.
        const size_t end = b + 1 == count ? frames : (b + 1) * stretch;
        Samples part(s.begin() + static_cast<std::ptrdiff_t>(b * stretch * ch),
                     s.begin() + static_cast<std::ptrdiff_t>(end * ch));
        const double l = Loudness(part, channels);
        gainDb[b] = l <= -100.0 ? 0.0 : std::clamp(kShare * (whole - l), -kMostDb, kMostDb);
    }
    const double centre0 = 0.5 * static_cast<double>(stretch);
    for (size_t i = 0; i < frames; ++i) {
        // Between the middles of the stretches on either side of frame i.
        const double at = (static_cast<double>(i) - centre0) / static_cast<double>(stretch);
        double g;
        if (at < 0.0 || at >= static_cast<double>(count - 1)) {
            const double into = at < 0.0 ? at + 1.0 : at - static_cast<double>(count - 1);
            // Before the first middle or after the last: towards the other end when looping, else held.
            const double w = loops ? 0.5 - 0.5 * std::cos(3.14159265358979 * into) : (at < 0.0 ? 1.0 : 0.0);
            g = loops ? gainDb[count - 1] + (gainDb[0] - gainDb[count - 1]) * w
                      : (at < 0.0 ? gainDb[0] : gainDb[count - 1]);
        } else {
            const size_t b = static_cast<size_t>(at);
            const double w = 0.5 - 0.5 * std::cos(3.14159265358979 * (at - static_cast<double>(b)));
            g = gainDb[b] + (gainDb[b + 1] - gainDb[b]) * w;
        }
        const float gain = static_cast<float>(std::pow(10.0, g / 20.0));
        for (size_t c = 0; c < ch; ++c) {
            s[i * ch + c] *= gain;
        }
    }
}

// A tune brought to the loudness with its few highest peaks limited, and
// again, until the peaks that are left fit under the music's peak. (Not
// inlined into the threads that call it: gcc 12's vectoriser fails on the
// whole at -O3.)
Samples LevelledTune(const Tune& tune)
{
    Samples s = MakeTune(tune);
    const int channels = tune.stereo ? 2 : 1;
    LevelSections(s, channels, tune.loops);
    for (int pass = 0; pass < 2; ++pass) {
        ScaleToLoudness(s, channels, kMusicLoudness, 1.0f);
        Limit(s, channels, 0.97f * kMusicPeak, tune.loops);
    }
    // What rings on over a looped tune's start is heard from its first
    // sample when it first plays.
    if (tune.loops) {
        StartLoopQuietly(s, channels, kQuietStartSeconds);
    } else {
        FadeIn(s, channels, kFadeInSeconds);
    }
    return s;
}

bool WriteMusic(DataFolder& folder)
{
    const Tune tunes[] = {
        // The title: an open, inviting theme.
        {kMenuMusicFiles[MENU_MUSIC_TITLE], 62, Mode::Major, 100.0f, 4, Feel::Lively, 0.0f, 1, "i1 A2 B2 A3", "IVM7 Vs",
         "I V vi IV I V IV V", "vi iii IV I ii7 V IV,iii ii7,V", "", "", true, true},
        // The menus: laid back, closing on the tonic so it may also be played once.
        {kMenuMusicFiles[MENU_MUSIC_MENUS], 65, Mode::Major, 92.0f, 4, Feel::Calm, 0.3f, 2, "i1 A2 B2 A3 e2", "IM7 IV",
         "I vi ii7 V I iii IV V", "IV V iii vi ii7 V IV V", "", "IV,V I", false, true},
        {kMenuMusicFiles[MENU_MUSIC_SPOT_SELECT], 67, Mode::Major, 108.0f, 4, Feel::Lively, 0.0f, 3, "i1 A2 B3 A3",
         "I bVII", "I IV vi V I IV ii7 V", "IV I vi V IV I ii7,iii IV,V", "", "", false, true},
        {kMenuMusicFiles[MENU_MUSIC_CHOICES], 57, Mode::Dorian, 96.0f, 4, Feel::Calm, 0.0f, 4, "i1 A2 B2 A3", "i7 IV",
         "i7 IV i7 bVII bVI bVII IV v", "bIII bVII IV i bVI bIII IV V", "", "", false, true},
        // The five spots: a river mouth, a wide open lake, a reedy bay, a
        // rocky narrow lake, a wooded pond.
        {kSpotMusicFiles[0], 64, Mode::Major, 96.0f, 4, Feel::Calm, 0.0f, 5, "i1 A2 A3 B2 C2 A3", "I9 IV9",
         "I V vi iii IV I ii7 V", "IV V iii vi IV V I I", "vi IV I V vi IV ii7 V", "", false, true},
        {kSpotMusicFiles[1], 67, Mode::Major, 84.0f, 4, Feel::Warm, 0.0f, 6, "i1 A2 B2 A3 C2", "IM7 IVM7",
         "I iii IV I vi ii7 IV V", "IV IM7 IV V iii vi ii7 V", "vi V IV I ii7 iii IV V", "", false, true},
        {kSpotMusicFiles[2], 62, Mode::Dorian, 90.0f, 4, Feel::Calm, 0.35f, 7, "i1 A2 B2 A3 C3", "i7 IV7",
         "i7 IV7 i7 IV7 bVII bIII IV v", "bIII bVII IV i bVI bVII i7 V", "i7 bVII bVI bVII i7 IV bVI V", "", false,
         true},
        {kSpotMusicFiles[3], 60, Mode::Mixolydian, 104.0f, 4, Feel::Lively, 0.0f, 8, "i1 A2 B2 A3 C3 t2", "I bVII",
         "I bVII IV I I bVII IV V", "vi IV I V vi IV ii7 V", "IV bVII I vi IV bVII ii7 V", "", false, true},
        {kSpotMusicFiles[4], 59, Mode::Minor, 90.0f, 6, Feel::Calm, 0.0f, 9, "i1 A2 A3 B2 C2 A3", "i bVI",
         "i bVI bIII bVII i iv bVI V", "bVI bIII bVII i iv i bVI V", "iv bVII bIII bVI iv i bVII V", "", false, true},
        // Paid tournaments, and the higher ranks more driven.
        {kTournamentMusicFile, 64, Mode::Minor, 124.0f, 4, Feel::Drive, 0.0f, 10, "i1 A2 A3 B2 C3 A3+2", "i5 bVII5",
         "i bVI bVII i i bVI iv V", "bVI bVII i i bVI bVII IV V", "iv i bVII bVI iv bVI bVII V", "", false, true},
        {kHighTournamentMusicFile, 61, Mode::Minor, 132.0f, 4, Feel::Drive, 0.0f, 11, "i1 A2 A3 B3 C2 A3+1 t3",
         "i5 bII", "i i bVI bVII i iv bVI V", "iv iv i i bVI bVII V V", "bVI bVII i i bVI bVII V7 V7", "", false, true},
        // Events: bright and busy.
        {kEventMusicFile, 69, Mode::Mixolydian, 116.0f, 4, Feel::Bright, 0.0f, 12, "i1 A2 B2 A3 C3", "I bVII",
         "I IV I V I IV bVII V", "vi IV I V ii7 IV V V", "IV I bVII I IV vi ii7 V", "", false, true},
        // The ending, played once: warm, ringing out on the tonic.
        {kEndingMusicFile, 60, Mode::Major, 80.0f, 4, Feel::Warm, 0.0f, 13, "i1 A2 B2 A3 e2", "IM7 IVM7",
         "I V vi iii IV I ii7 V", "IV V iii vi ii7 V IV V", "", "IV,V I", false, false},
        // The results and the closing picture: bright.
        {kMenuMusicFiles[MENU_MUSIC_RESULTS], 70, Mode::Major, 112.0f, 4, Feel::Bright, 0.0f, 14, "i2 A2 B3 A3", "I IV",
         "I IV V I vi IV ii7 V", "IV V iii vi IV I ii7 V", "", "", false, true},
        // The fights: driven and tense, climbing on the return.
        {kJingleFiles[GAME_SOUND_JINGLE_BASS], 62, Mode::Minor, 140.0f, 4, Feel::Drive, 0.0f, 15,
         "i1 A2 A3 B2 A3+2 C3 t2", "i5 bVI5", "i bVI bVII i", "iv bVI bVII V", "bVI bVII i V", "", false, true},
        {kJingleFiles[GAME_SOUND_JINGLE_OTHER_FISH], 67, Mode::Dorian, 150.0f, 4, Feel::Drive, 0.0f, 16,
         "i1 A2 A3 B2 A3+3 C3 t2", "i5 IV5", "i IV i bVII", "bIII bVII IV V", "iv bVII bIII V", "", false, true},
    };
    // The tunes are rendered side by side, each from its own row alone, so
    // the order they finish in changes nothing; they are written in order.
    const size_t count = std::size(tunes);
    std::vector<Samples> rendered(count);
    std::atomic<size_t> next{0};
    auto render = [&] {
        for (size_t i = next++; i < count; i = next++) {
            rendered[i] = LevelledTune(tunes[i]);
        }
    };
    std::vector<std::thread> workers;
    for (int k = 0; k < kRenderThreads; ++k) {
        workers.emplace_back(render);
    }
    for (std::thread& w : workers) {
        w.join();
    }
    bool ok = true;
    for (size_t i = 0; i < count; ++i) {
        ok &= WriteAtLoudness(folder, tunes[i].file, std::move(rendered[i]), kMusicLoudness, tunes[i].stereo ? 2 : 1,
                              kMusicPeak);
    }
    return ok;
}

} // namespace

SAMPLEDATA_WRITER(music, 40, WriteMusic);
