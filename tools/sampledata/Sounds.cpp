// The sounds of data/sound other than the music: the interface sounds, the
// effects and the ambience of an outing. Each file is written from its row
// of the sound table, and what is synthesised for it is chosen by the id the
// game plays it by, so a file always sounds as its use names. Effects are
// short mono clips, the ambience is 8-bit at 11025 Hz, so the game's mixer
// meets every format it converts.
//
// The voices are spoken by Debian's speech synthesiser (espeak-ng), which
// writes the same samples for the same words on every run.
#include <cstdio>

#include "SoundSynth.h"
#include "VoiceWords.h"

namespace {

using namespace synth;

// Loudness as played, in LUFS, of the sounds a player hears over time; the
// outing's music sits at about -22.5.
constexpr double kVoiceLoudness = -17.0;     // the voices, clearly over the music
constexpr double kEngineLoudness = -28.0;    // the outboard while steering
constexpr double kLureLoudness = -27.5;      // a lure's sound through a whole retrieve, 10 dB under the music
constexpr double kRainLoudness = -31.0;      // the rain loop, under the music
constexpr double kFallsLoudness = -26.0;     // the waterfall at its loudest, 3.5 dB under this when nearest
constexpr double kInterfaceLoudness = -22.5; // a menu's sounds, a little over its music
constexpr double kLiftLoudness = -24.0;      // the splash of a fish lifted out
// The water under the ambience sounds, against their calls' peaks, and how
// long it takes to rise and fall away at a clip's ends.
constexpr float kWaterBedGain = 1.6f;
constexpr float kWaterBedRampSeconds = 0.15f;

// Noise through a band pass (a two-pole low pass at the top less a one-pole
// low pass at the bottom), shaped by an envelope function of the time fraction 0..1.
// With wrap set, what runs past the end is laid over the start, for a loop.
template <typename Env>
void AddBandNoise(Samples& out, float start, float length, float gain, float low, float high, uint32_t seed, Env env,
                  uint32_t rate = kRate, bool wrap = false)
{
    Noise noise(seed);
    size_t first = Frames(start, rate);
    size_t n = Frames(length, rate);
    float aLow = 1.0f - std::exp(-2.0f * kPi * low / static_cast<float>(rate));
    float aHigh = 1.0f - std::exp(-2.0f * kPi * high / static_cast<float>(rate));
    float yLow = 0.0f, yHigh = 0.0f, yTop = 0.0f;
    for (size_t i = 0; i < n && (wrap || first + i < out.size()); ++i) {
        float x = noise.Next();
        yLow += aLow * (x - yLow);
        yHigh += aHigh * (x - yHigh);
        yTop += aHigh * (yHigh - yTop);
        float k = static_cast<float>(i) / static_cast<float>(n);
        out[(first + i) % out.size()] += gain * env(k) * (yTop - yLow);
    }
}

// The phase of a whole number of cycles a second at frame i, taken modulo
// the rate first, so that a one-second loop of it has no seam and the
// argument stays small.
float Cycle(size_t i, uint32_t hz, uint32_t rate = kRate)
{
    return 2.0f * kPi * static_cast<float>((i * hz) % rate) / static_cast<float>(rate);
}

// A struck tone: a mallet on a wooden or metal bar. The bar's partials are
// not harmonic (about 1, 3.9 and 9.2 times the note) and the upper ones die
// first; a few milliseconds of noise are the mallet's knock.
void AddMallet(Samples& s, float start, float freq, float length, float gain, float decay, uint32_t seed)
{
    AddTone(s, start, freq, length, gain, decay, kRate, 0.0f);
    AddTone(s, start, freq * 3.93f, length * 0.5f, gain * 0.3f, decay * 3.0f, kRate, 0.0f);
    if (freq * 9.2f < 0.45f * static_cast<float>(kRate)) {
        AddTone(s, start, freq * 9.2f, length * 0.25f, gain * 0.12f, decay * 6.0f, kRate, 0.0f);
    }
    AddBandNoise(s, start, 0.004f, gain * 0.5f, 800.0f, 6000.0f, seed, [](float k) { return Decay(k, 4.0f); });
}

// A soft click: a few milliseconds of band-limited noise, its strength at
// its first samples.
void AddClick(Samples& s, float start, float gain, float low, float high, float length, uint32_t seed)
{
    AddBandNoise(s, start, length, gain, low, high, seed,
                 [](float k) { return std::min(1.0f, k * 40.0f) * Decay(k, 7.0f); });
}

// A smooth pulse: the slope of a bell curve of width sigma (seconds) round
// its centre, its larger lobe at gain. Its spectrum is a single broad hump
// round 1 / (2 pi sigma). Laid at least six widths after the start of a
// clip, the clip starts at silence.
void AddPulse(Samples& s, float centre, float sigma, float gain)
{
    for (size_t i = 0; i < s.size(); ++i) {
        const float x = (static_cast<float>(i) / static_cast<float>(kRate) - centre) / sigma;
        if (std::fabs(x) < 8.0f) {
            s[i] += gain * 1.6487213f * x * std::exp(-0.5f * x * x);
        }
    }
}

// A short fade at both ends, so that a clip restarted as it ends (the lures'
// sounds, played every tick while the lure moves) joins without a click.
void FadeEnds(Samples& s, float seconds, uint32_t rate = kRate)
{
    const size_t n = std::min(s.size() / 2, Frames(seconds, rate));
    for (size_t i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// ---- interface sounds ----------------------------------------------------------

// The menus' sounds are struck, not sung: mallets on small bars and soft
// clicks, short enough that a quick run of cursor moves stays light. Each
// keeps the length its use was timed by.
Samples InterfaceSound(BankSound id)
{
    Samples s;
    switch (id) {
    case BANK_SOUND_FADED_IN: // a soft rising pair
        s.assign(Frames(0.45f), 0.0f);
        AddMallet(s, 0.0f, Midi(76), 0.4f, 0.6f, 9.0f, 101);
        AddMallet(s, 0.09f, Midi(83), 0.36f, 0.5f, 9.0f, 102);
        break;
    case BANK_SOUND_BACK: // a falling pair
        s.assign(Frames(0.25f), 0.0f);
        AddMallet(s, 0.0f, Midi(79), 0.12f, 0.6f, 20.0f, 103);
        AddMallet(s, 0.08f, Midi(72), 0.17f, 0.6f, 18.0f, 104);
        break;
    case BANK_SOUND_DECISION: // a bright knock and its fifth
        s.assign(Frames(0.3f), 0.0f);
        AddMallet(s, 0.0f, Midi(84), 0.3f, 0.6f, 14.0f, 105);
        AddMallet(s, 0.0f, Midi(91), 0.3f, 0.3f, 16.0f, 106);
        break;
    case BANK_SOUND_DECIDED: // a struck arpeggio
        s.assign(Frames(0.5f), 0.0f);
        AddMallet(s, 0.0f, Midi(72), 0.45f, 0.5f, 8.0f, 107);
        AddMallet(s, 0.06f, Midi(76), 0.4f, 0.5f, 8.0f, 108);
        AddMallet(s, 0.12f, Midi(79), 0.38f, 0.5f, 8.0f, 109);
        break;
    case BANK_SOUND_MOVE: // a soft wooden click
        s.assign(Frames(0.06f), 0.0f);
        AddClick(s, 0.0f, 6.0f, 1200.0f, 6000.0f, 0.008f, 110);
        AddMallet(s, 0.0f, Midi(81), 0.05f, 0.1f, 70.0f, 111);
        break;
    case BANK_SOUND_PAUSE_OPENED: // a click and a rising pair of knocks
        s.assign(Frames(0.4f), 0.0f);
        AddClick(s, 0.0f, 0.8f, 900.0f, 5000.0f, 0.008f, 112);
        AddMallet(s, 0.03f, Midi(74), 0.3f, 0.5f, 12.0f, 113);
        AddMallet(s, 0.13f, Midi(81), 0.27f, 0.5f, 10.0f, 114);
        break;
    case BANK_SOUND_MENU_CLOSED: // a falling pair of knocks
        s.assign(Frames(0.2f), 0.0f);
        AddMallet(s, 0.0f, Midi(81), 0.1f, 0.5f, 25.0f, 115);
        AddMallet(s, 0.06f, Midi(74), 0.14f, 0.5f, 22.0f, 116);
        break;
    case BANK_SOUND_CONFIRM: // ding-dong on metal bars
        s.assign(Frames(0.5f), 0.0f);
        AddMallet(s, 0.0f, Midi(79), 0.3f, 0.6f, 7.0f, 117);
        AddMallet(s, 0.18f, Midi(74), 0.32f, 0.6f, 7.0f, 118);
        break;
    case BANK_SOUND_TICK:
        // Restarted every frame while a count runs, so a player hears its
        // first 16 ms sixty times a second: whatever the tick is, the repeats
        // are a comb of the frame rate's harmonics, and the tick's own
        // spectrum is the comb's colour. A dry click, then: two smooth
        // pulses under a millisecond, a sharp one and a softer one under it,
        // whose spectrum is one broad hump with nothing in it that rings, so
        // that the repeats read as a counter rolling up and not as a tone.
        // The clip keeps its length (a count restarts it while it plays).
        s.assign(Frames(0.03f), 0.0f);
        AddPulse(s, 0.0024f, 0.00012f, 1.0f);
        AddPulse(s, 0.0024f, 0.0004f, 0.6f);
        break;
    case BANK_SOUND_ALERT: // three quick beeps
        s.assign(Frames(0.6f), 0.0f);
        for (int i = 0; i < 3; ++i) {
            AddTone(s, 0.18f * static_cast<float>(i), Midi(81), 0.12f, 0.6f, 4.0f, kRate, 0.9f);
        }
        break;
    case BANK_SOUND_FANFARE: { // a little fanfare
        s.assign(Frames(0.9f), 0.0f);
        const int fanfare[] = {67, 72, 76, 79, 84};
        for (int i = 0; i < 5; ++i) {
            AddTone(s, 0.08f * static_cast<float>(i), Midi(fanfare[i]), 0.9f - 0.08f * static_cast<float>(i), 0.5f,
                    4.0f, kRate, 0.5f);
        }
        break;
    }
    }
    return s;
}

// The peaks of the sounds of an outing's panels, heard by their attack.
float InterfacePeak(BankSound id)
{
    switch (id) {
    case BANK_SOUND_TICK:
        return 0.3f;
    case BANK_SOUND_ALERT:
        return 0.45f;
    default:
        return 0.5f;
    }
}

bool WriteInterfaceSounds(DataFolder& folder)
{
    bool ok = true;
    for (int32_t id = 0; id < SOUND_BANK_COUNT; ++id) {
        const BankSound sound = static_cast<BankSound>(id);
        if (sound == BANK_SOUND_TICK || sound == BANK_SOUND_ALERT || sound == BANK_SOUND_FANFARE) {
            ok &= WriteMono(folder, kBankSoundFiles[id], InterfaceSound(sound), InterfacePeak(sound));
        } else {
            Samples s = InterfaceSound(sound);
            FadeIn(s, 1, 0.002f);
            ok &= WriteAtLoudness(folder, kBankSoundFiles[id], s, kInterfaceLoudness, 1, 0.5f);
        }
    }
    Samples silence(Frames(0.05f, kAmbienceRate), 0.0f);
    ok &= WriteClip(folder, kDummySoundFile, silence, 1, 8, kAmbienceRate);
    return ok;
}

// ---- voices ----------------------------------------------------------------------

// Words spoken by espeak-ng (22050 Hz, 16-bit mono, as the effects are), in
// one of its voices at a pitch (0 to 99) and a speed (words a minute),
// trimmed of the silence around them and given a little of the lake's air.
// A length above 0 makes the clip exactly that long: the angler's words
// hold up the catch panel until they end, so they keep the length the
// outing's pace was set by. Empty when the synthesiser is missing or fails.
Samples Speak(const char* words, const char* voice, int pitch, int speed, float length = 0.0f)
{
    char command[256];
    std::snprintf(command, sizeof(command), "espeak-ng -v %s -p %d -s %d -a 160 --stdout \"%s\" 2>/dev/null", voice,
                  pitch, speed, words);
    std::FILE* pipe = popen(command, "r");
    if (!pipe) {
        return {};
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof(chunk), pipe)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const int status = pclose(pipe);
    // The synthesiser writes a 44-byte header whose sizes it cannot know on
    // a pipe; the samples follow it.
    constexpr size_t kHeader = 44;
    if (status != 0 || bytes.size() < kHeader + 2 || bytes[0] != 'R' || bytes[8] != 'W') {
        return {};
    }
    Samples s;
    for (size_t i = kHeader; i + 1 < bytes.size(); i += 2) {
        int16_t v = static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8));
        s.push_back(static_cast<float>(v) / 32768.0f);
    }
    size_t first = 0, last = s.size();
    while (first < last && std::fabs(s[first]) < 0.004f) {
        ++first;
    }
    while (last > first && std::fabs(s[last - 1]) < 0.004f) {
        --last;
    }
    Samples spoken(s.begin() + static_cast<std::ptrdiff_t>(first), s.begin() + static_cast<std::ptrdiff_t>(last));
    // A few early reflections off the water and the boat, and a short tail.
    const float delays[] = {0.011f, 0.019f, 0.029f, 0.043f};
    const float gains[] = {0.22f, 0.16f, 0.11f, 0.07f};
    Samples out(spoken.size() + Frames(0.12f), 0.0f);
    for (size_t i = 0; i < spoken.size(); ++i) {
        out[i] += spoken[i];
        for (int r = 0; r < 4; ++r) {
            out[i + Frames(delays[r])] += gains[r] * spoken[i];
        }
    }
    if (length > 0.0f) {
        out.resize(Frames(length), 0.0f);
        const size_t fade = std::min(out.size(), Frames(0.03f));
        for (size_t i = 0; i < fade; ++i) {
            out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
    }
    FadeEnds(out, 0.004f);
    return out;
}

// ---- effects of an outing ----------------------------------------------------------

// Water lapping at the hull: soft low swells, one every half second or so
// at an uneven pace, each with a little slap as it breaks on the boat. A
// fade above 0 lets the water settle over the length. With wrap set, the
// swells run round the end of a loop.
void AddLapping(Samples& s, float start, float length, float gain, uint32_t seed, float fade, bool wrap = false,
                uint32_t rate = kRate)
{
    Noise pace(seed);
    float at = 0.0f;
    for (uint32_t i = 0; at < length - (wrap ? 0.0f : 0.5f); ++i) {
        const float g = gain * (0.6f + 0.4f * pace.Next()) * (fade > 0.0f ? Decay(at / length, 3.0f * fade) : 1.0f);
        const float swell = 0.4f + 0.1f * pace.Next();
        AddBandNoise(
            s, start + at, swell, g, 90.0f, 650.0f, seed + 2 * i + 1,
            [](float k) { return std::sin(kPi * k) * std::sin(kPi * k) * (1.0f - 0.5f * k); }, rate, wrap);
        AddBandNoise(
            s, start + at + 0.35f * swell, 0.07f, 0.35f * g, 500.0f, 2400.0f, seed + 2 * i + 2,
            [](float k) { return std::min(1.0f, k * 8.0f) * Decay(k, 4.0f); }, rate, wrap);
        at += 0.45f + 0.2f * pace.Next();
    }
    // The lake's murmur between the swells.
    AddBandNoise(
        s, start, length, 0.3f * gain, 100.0f, 500.0f, seed + 999,
        [fade](float k) { return fade > 0.0f ? std::min(1.0f, k * 20.0f) * Decay(k, 3.0f * fade) : 1.0f; }, rate, wrap);
}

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

// A lure working through the water: soft pulses of low, band-passed water
// noise at the lure's beat, each with a hollow bloop rising under it. The
// clip holds whole beats, so that restarted as it ends it keeps the beat.
Samples Wobble(float length, int beats, float low, float high, float bloop, uint32_t seed)
{
    const float beat = length / static_cast<float>(beats);
    Samples s(Frames(length), 0.0f);
    for (int b = 0; b < beats; ++b) {
        const float at = beat * static_cast<float>(b);
        AddBandNoise(s, at, beat, 1.0f, low, high, seed + static_cast<uint32_t>(b),
                     [](float k) { return std::sin(kPi * k) * std::sin(kPi * k); });
        AddGlide(s, at + beat * 0.1f, bloop, bloop * 1.35f, beat * 0.6f, 0.12f);
    }
    FadeEnds(s, 0.005f);
    return s;
}

// The outboard, looped: a small two-stroke firing a hundred times a
// second. Its exhaust note is the firing rate and a row of harmonics, with
// a slow throb as the propeller bites; each firing barks through the
// exhaust, and the block and the gears buzz well up into the highs, so that
// a small speaker carries it too. One second of whole cycles and whole
// firings, each firing's tail laid over the start, so the loop has no seam.
Samples Outboard()
{
    constexpr uint32_t kFiring = 100;
    Samples s(Frames(1.0f), 0.0f);
    const float harmonics[] = {1.0f, 0.8f, 0.7f, 0.6f, 0.45f, 0.35f, 0.25f, 0.2f, 0.15f, 0.1f, 0.08f, 0.06f};
    for (size_t i = 0; i < s.size(); ++i) {
        float note = 0.0f;
        for (uint32_t h = 0; h < std::size(harmonics); ++h) {
            note += harmonics[h] * std::sin(Cycle(i, kFiring * (h + 1)) + 0.7f * static_cast<float>(h));
        }
        const float throb = 0.8f + 0.2f * std::sin(Cycle(i, 4));
        s[i] = 0.25f * note * throb;
    }
    Noise strength(13);
    for (uint32_t k = 0; k < kFiring; ++k) {
        const float at = static_cast<float>(k) / static_cast<float>(kFiring);
        const float bark = 0.8f + 0.2f * strength.Next();
        AddBandNoise(
            s, at, 0.008f, 2.0f * bark, 300.0f, 3000.0f, 200 + k, [](float x) { return Decay(x, 5.0f); }, kRate, true);
        AddBandNoise(
            s, at + 0.002f, 0.004f, 1.0f * bark, 2500.0f, 7000.0f, 400 + k, [](float x) { return Decay(x, 4.0f); },
            kRate, true);
    }
    // The gears' whirr, steady under the firings.
    AddBandNoise(
        s, 0.0f, 1.0f, 0.4f, 1200.0f, 4500.0f, 14, [](float) { return 1.0f; }, kRate, true);
    return s;
}

// The outboard stopping: the firings come slower and weaker, miss and
// cough, and the last few thump out.
Samples OutboardStopping()
{
    Samples s(Frames(0.7f), 0.0f);
    Noise miss(17);
    float at = 0.0f, gap = 0.01f;
    for (uint32_t k = 0; at < 0.62f; ++k) {
        const float strength = Decay(at / 0.7f, 2.5f);
        // Misses come as it slows; the first few firings all fire.
        if (at < 0.1f || miss.Next() > -0.5f) {
            const float g = strength * (0.75f + 0.25f * miss.Next());
            AddBandNoise(s, at, 0.018f, 2.0f * g, 300.0f, 3000.0f, 300 + k, [](float x) { return Decay(x, 6.0f); });
            AddBandNoise(s, at + 0.002f, 0.006f, 0.4f * g, 2500.0f, 7000.0f, 500 + k,
                         [](float x) { return Decay(x, 5.0f); });
            AddTone(s, at, 110.0f - 50.0f * at, 0.05f, 0.5f * g, 50.0f, kRate, 0.8f);
        }
        at += gap;
        gap *= 1.12f;
    }
    FadeEnds(s, 0.003f);
    return s;
}

// A fish lifted out: the splash as it leaves the water, drops running off
// it, and then the water it stirred lapping at the hull to the clip's end,
// settling only a little, which carries the catch held up and the panel's
// count when the music has stopped and nothing else plays under them.
Samples Lift(float splash, float cutoff, uint32_t seed, float dropPitch, float settle)
{
    Samples s = Splash(splash, cutoff, seed, dropPitch);
    s.resize(Frames(splash + settle), 0.0f);
    Noise drops(seed * 7);
    for (int i = 0; i < 40; ++i) {
        const float at = splash * 0.5f + 2.0f * static_cast<float>(i) / 40.0f * (0.6f + 0.4f * drops.Next());
        const float g = 0.25f * Decay(at / 2.5f, 1.5f) * (0.6f + 0.4f * drops.Next());
        AddBandNoise(s, at, 0.02f, g, 1500.0f, 6000.0f, seed * 100 + static_cast<uint32_t>(i),
                     [](float k) { return Decay(k, 6.0f); });
        // Drawn one by one: the order a call's arguments are worked out in
        // is the compiler's.
        const float from = 900.0f + 500.0f * drops.Next();
        const float to = 1500.0f + 500.0f * drops.Next();
        AddGlide(s, at, from, to, 0.015f, 0.5f * g);
    }
    AddLapping(s, splash * 0.6f, settle + 0.5f, 0.5f, seed * 13, 0.25f);
    FadeEnds(s, 0.004f);
    return s;
}

// The lengths of the clips the lures restart as they end, by effect id. A
// clip asked to play while it still plays draws a random number to choose
// its buffer, so these lengths take part in the outing's random sequence
// and stay as they are.
constexpr float kLureClipLengths[GAME_SOUND_EFFECT_COUNT] = {0.0f,  0.0f, 0.0f, 0.0f, 0.15f,
                                                             0.25f, 0.3f, 0.0f, 0.2f, 0.25f};

bool WriteEffect(DataFolder& folder, GameSoundEffect id)
{
    const SoundFile& file = kEffectFiles[id];
    Samples s;
    switch (id) {
    case GAME_SOUND_ENGINE:
        s = Outboard();
        StartLoopQuietly(s, 1, 0.01f);
        return WriteAtLoudness(folder, file, s, kEngineLoudness, 1, 0.4f);
    case GAME_SOUND_ENGINE_STOP:
        return WriteAtLoudness(folder, file, OutboardStopping(), kEngineLoudness + 2.0, 1, 0.45f);
    case GAME_SOUND_CAST: // a whoosh of the rod
        s.assign(Frames(0.45f), 0.0f);
        AddNoise(s, 0.0f, 0.45f, 1.0f, 2500.0f, 21, [](float k) { return std::pow(std::sin(kPi * k), 2.0f); });
        return WriteMono(folder, file, s, 0.4f);
    case GAME_SOUND_SPLASH:
        return WriteMono(folder, file, Splash(0.4f, 1800.0f, 23, 700.0f), 0.45f);
    case GAME_SOUND_BLADES:
        // The blades turning: a soft thrum of water at the blades' beat, with
        // a faint metal flicker as each blade comes round.
        s.assign(Frames(kLureClipLengths[id]), 0.0f);
        for (int b = 0; b < 3; ++b) {
            const float at = kLureClipLengths[id] * static_cast<float>(b) / 3.0f;
            AddBandNoise(s, at, kLureClipLengths[id] / 3.0f, 1.0f, 250.0f, 1100.0f, 40 + static_cast<uint32_t>(b),
                         [](float k) { return 0.35f + 0.65f * std::sin(kPi * k); });
            AddBandNoise(s, at, 0.012f, 0.25f, 2500.0f, 5000.0f, 60 + static_cast<uint32_t>(b),
                         [](float k) { return Decay(k, 4.0f); });
        }
        FadeEnds(s, 0.005f);
        return WriteAtLoudness(folder, file, s, kLureLoudness, 1, 0.45f);
    case GAME_SOUND_WOBBLE: // the shallow diver's quick wobble; a floating lure's light landing
        return WriteAtLoudness(folder, file, Wobble(kLureClipLengths[id], 2, 300.0f, 900.0f, 330.0f, 50), kLureLoudness,
                               1, 0.45f);
    case GAME_SOUND_DEEP_WOBBLE: // slower and deeper, muffled by the water above it
        return WriteAtLoudness(folder, file, Wobble(kLureClipLengths[id], 2, 120.0f, 500.0f, 190.0f, 70),
                               kLureLoudness - 1.0, 1, 0.45f);
    case GAME_SOUND_SURFACE_LANDING:
        return WriteMono(folder, file, Splash(0.3f, 2200.0f, 27, 900.0f), 0.45f);
    case GAME_SOUND_SCRAPE: // grit on rock and sand
        s.assign(Frames(kLureClipLengths[id]), 0.0f);
        AddBandNoise(s, 0.0f, kLureClipLengths[id], 1.0f, 700.0f, 3200.0f, 28,
                     [](float k) { return std::sin(kPi * k) * (0.6f + 0.4f * std::sin(60.0f * k)); });
        FadeEnds(s, 0.005f);
        return WriteMono(folder, file, s, 0.22f);
    case GAME_SOUND_RATTLE: {
        // Beads shaken in a hollow body: quick clusters of tiny knocks at an
        // uneven pace, dulled by the water.
        s.assign(Frames(kLureClipLengths[id]), 0.0f);
        Noise pace(90);
        float at = 0.0f;
        for (int i = 0; at < kLureClipLengths[id] - 0.03f; ++i) {
            AddBandNoise(s, at, 0.008f, 1.0f - 0.3f * static_cast<float>(i % 3), 700.0f, 2400.0f,
                         91 + static_cast<uint32_t>(i), [](float k) { return Decay(k, 6.0f); });
            at += 0.018f + 0.012f * (pace.Next() + 1.0f);
        }
        FadeEnds(s, 0.005f);
        return WriteAtLoudness(folder, file, s, kLureLoudness, 1, 0.45f);
    }
    case GAME_SOUND_LIFT:
        return WriteAtLoudness(folder, file, Lift(0.7f, 1500.0f, 37, 600.0f, 9.0f), kLiftLoudness, 1, 0.45f);
    case GAME_SOUND_LIFT_LARGE: // heavier and lower
        return WriteAtLoudness(folder, file, Lift(0.9f, 1200.0f, 38, 480.0f, 9.0f), kLiftLoudness + 1.0, 1, 0.5f);
    case GAME_SOUND_VOICE_LARGE_BASS:
    case GAME_SOUND_VOICE_COMMON_BASS:
    case GAME_SOUND_VOICE_OTHER_FISH:
    case GAME_SOUND_VOICE_BIG_BASS:
    case GAME_SOUND_VOICE_NO_BANNER:
    case GAME_SOUND_VOICE_MONSTER:
    case GAME_SOUND_VOICE_NICE_CATCH: {
        const VoiceWords* v = VoiceWordsOf(id);
        s = v ? Speak(v->words, v->voice, v->pitch, v->speed, v->length) : Samples{};
        break;
    }
    case GAME_SOUND_HOOK: // a zip and a thump
        s.assign(Frames(0.4f), 0.0f);
        AddGlide(s, 0.0f, 600.0f, 1800.0f, 0.12f, 0.5f);
        AddTone(s, 0.1f, 70.0f, 0.3f, 1.0f, 12.0f, kRate, 0.2f);
        AddNoise(s, 0.1f, 0.25f, 0.5f, 1500.0f, 55, [](float k) { return Decay(k, 8.0f); });
        return WriteMono(folder, file, s, 0.5f);
    }
    // The voices.
    if (s.empty()) {
        std::fprintf(stderr, "sampledata: espeak-ng gave no voice for %s\n", file.path);
        return false;
    }
    return WriteAtLoudness(folder, file, s, kVoiceLoudness, 1, 0.5f);
}

bool WriteEffects(DataFolder& folder)
{
    bool ok = true;
    for (int32_t id = 0; id < GAME_SOUND_EFFECT_COUNT; ++id) {
        ok &= WriteEffect(folder, static_cast<GameSoundEffect>(id));
    }
    return ok;
}

// ---- ambience ----------------------------------------------------------------

// The gain of one side (0 left, 1 right) of a sound placed at a pan from 0
// (left) to 1 (right), the power kept as it moves, 1 on both in the middle.
float PanGain(float pan, uint32_t side)
{
    const float angle = 0.5f * kPi * pan;
    return 1.41421356f * (side == 0 ? std::cos(angle) : std::sin(angle));
}

// Birdsong: a few quick chirps gliding up and down, each from its own
// place round the lake.
Samples Birds(uint32_t seed, int chirps, float low, float high, float length, uint32_t side)
{
    Samples s(Frames(length, kAmbienceRate), 0.0f);
    Noise noise(seed);
    Noise place(seed + 1000);
    for (int i = 0; i < chirps; ++i) {
        float at =
            (static_cast<float>(i) + 0.3f * (noise.Next() + 1.0f)) * (length - 0.2f) / static_cast<float>(chirps);
        float from = low + (high - low) * 0.5f * (noise.Next() + 1.0f);
        float to = from * (noise.Next() > 0.0f ? 1.4f : 0.7f);
        const float pan = 0.5f + 0.4f * place.Next();
        AddGlide(s, at, from, to, 0.09f, 0.6f * PanGain(pan, side), kAmbienceRate);
    }
    return s;
}

// The lake's water under every ambience sound, so that wherever the lake is
// heard its water is too: lapping at the hull and a breath of wind over it,
// each side its own, rising at the clip's start and falling away at its end.
void AddWaterBed(Samples& s, float gain, uint32_t seed, uint32_t side)
{
    const float length = static_cast<float>(s.size()) / static_cast<float>(kAmbienceRate);
    Samples bed(s.size(), 0.0f);
    AddLapping(bed, 0.0f, length, 1.0f, seed + 7 * side, 0.0f, false, kAmbienceRate);
    AddBandNoise(
        bed, 0.0f, length, 0.5f, 500.0f, 2500.0f, seed + 50 + side,
        [](float k) { return 0.7f + 0.3f * std::sin(2.0f * kPi * k); }, kAmbienceRate);
    // The lake's murmur between the swells, so that the water never drops out.
    AddBandNoise(
        bed, 0.0f, length, 0.4f, 100.0f, 500.0f, seed + 60 + side, [](float) { return 1.0f; }, kAmbienceRate);
    const size_t ramp = std::min(s.size() / 2, Frames(kWaterBedRampSeconds, kAmbienceRate));
    for (size_t i = 0; i < s.size(); ++i) {
        const size_t edge = std::min(i, s.size() - 1 - i);
        const float g = edge < ramp ? static_cast<float>(edge) / static_cast<float>(ramp) : 1.0f;
        s[i] += gain * g * bed[i];
    }
}

// One side of an ambience sound: the frogs to the left of the boat, the
// crickets all along the shore, the birds and the jumping fish anywhere,
// each over the lake's water.
Samples AmbienceClip(int set, AmbienceSound id, uint32_t side)
{
    Samples s;
    switch (id) {
    case AMBIENCE_EVENING:
        if (set == 0) { // a frog's croak
            s.assign(Frames(1.2f, kAmbienceRate), 0.0f);
            for (int i = 0; i < 3; ++i) {
                for (int p = 0; p < 6; ++p) {
                    AddTone(s, 0.35f * static_cast<float>(i) + 0.02f * static_cast<float>(p), 130.0f, 0.03f,
                            0.7f * PanGain(0.3f, side), 60.0f, kAmbienceRate, 0.9f);
                }
            }
        } else { // crickets
            s.assign(Frames(1.5f, kAmbienceRate), 0.0f);
            int chirp = 0;
            for (float t = 0.0f; t < 1.4f; t += 0.05f, ++chirp) {
                const float pan = 0.5f + 0.35f * std::sin(0.7f * static_cast<float>(chirp));
                AddTone(s, t, 4200.0f, 0.025f, 0.5f * PanGain(pan, side), 30.0f, kAmbienceRate, 0.0f);
            }
        }
        break;
    case AMBIENCE_DAY:
        s = set == 0 ? Birds(35, 6, 2000.0f, 3200.0f, 1.4f, side) : Birds(36, 8, 2600.0f, 4200.0f, 1.6f, side);
        break;
    case AMBIENCE_RARE: // a fish jumping somewhere on the lake, off to the right
        s.assign(Frames(0.6f, kAmbienceRate), 0.0f);
        AddNoise(
            s, 0.0f, 0.5f, PanGain(0.7f, side), 1200.0f, 30,
            [](float k) { return std::min(1.0f, k * 30.0f) * Decay(k, 6.0f); }, kAmbienceRate);
        break;
    }
    AddWaterBed(s, kWaterBedGain, 700 + 10 * static_cast<uint32_t>(set) + static_cast<uint32_t>(id), side);
    return s;
}

float AmbiencePeak(int set, AmbienceSound id)
{
    if (id == AMBIENCE_EVENING) {
        return set == 0 ? 0.45f : 0.4f;
    }
    return 0.5f;
}

bool WriteAmbience(DataFolder& folder)
{
    bool ok = true;
    for (int set = 0; set < AMBIENCE_SET_COUNT; ++set) {
        for (int32_t id = 0; id < AMBIENCE_SOUND_COUNT; ++id) {
            const AmbienceSound sound = static_cast<AmbienceSound>(id);
            // Both sets share the rare sound's file.
            if (set > 0 && kAmbienceFiles[set][id].path == kAmbienceFiles[0][id].path) {
                continue;
            }
            const Samples left = AmbienceClip(set, sound, 0), right = AmbienceClip(set, sound, 1);
            Samples both(left.size() * 2);
            for (size_t i = 0; i < left.size(); ++i) {
                both[2 * i] = left[i], both[2 * i + 1] = right[i];
            }
            FadeIn(both, 2, 0.002f, kAmbienceRate);
            Normalise(both, AmbiencePeak(set, sound));
            ok &= WriteClip(folder, kAmbienceFiles[set][id], both, 2, 8, kAmbienceRate);
        }
    }

    // Rain, looped, in stereo: a soft hiss of even level with the patter of
    // drops on the water all over it, a breath of wind, and the lake lapping
    // at the hull under it all, so that the loop has no seam and the water is
    // heard through the rain.
    const size_t frames = Frames(2.0f);
    Samples both(frames * 2, 0.0f);
    for (uint32_t side = 0; side < 2; ++side) {
        Samples s(frames, 0.0f);
        AddBandNoise(
            s, 0.0f, 2.0f, 0.6f, 400.0f, 6000.0f, 31 + 1000 * side, [](float) { return 1.0f; }, kRate, true);
        Noise drops(310 + side);
        for (uint32_t i = 0; i < 160; ++i) {
            float at = 2.0f * 0.5f * (drops.Next() + 1.0f);
            float gain = 0.3f + 0.25f * (drops.Next() + 1.0f);
            AddBandNoise(
                s, at, 0.015f, gain, 1500.0f, 7000.0f, 320 + i + 1000 * side, [](float k) { return Decay(k, 7.0f); },
                kRate, true);
        }
        AddBandNoise(
            s, 0.0f, 2.0f, 0.5f, 150.0f, 900.0f, 34 + side,
            [](float k) { return 0.6f + 0.4f * std::sin(2.0f * kPi * k); }, kRate, true);
        AddLapping(s, 0.0f, 2.0f, 1.4f, 36 + 7 * side, 0.0f, true);
        for (size_t i = 0; i < frames; ++i) {
            both[2 * i + side] = s[i];
        }
    }
    StartLoopQuietly(both, 2, 0.02f);
    ok &= WriteAtLoudness(folder, kRainLoopFile, both, kRainLoudness, 2, 0.3f);

    // The waterfall, looped, in stereo: a rumble and a hiss of even level,
    // each side its own water.
    both.assign(frames * 2, 0.0f);
    for (uint32_t side = 0; side < 2; ++side) {
        Samples s(frames, 0.0f);
        AddNoise(s, 0.0f, 2.0f, 1.0f, 700.0f, 32 + 100 * side, [](float) { return 1.0f; });
        AddNoise(s, 0.0f, 2.0f, 0.4f, 4000.0f, 33 + 100 * side, [](float) { return 1.0f; });
        for (size_t i = 0; i < frames; ++i) {
            both[2 * i + side] = s[i];
        }
    }
    StartLoopQuietly(both, 2, 0.02f);
    ok &= WriteAtLoudness(folder, kWaterfallFile, both, kFallsLoudness, 2, 0.45f);
    return ok;
}

bool WriteSounds(DataFolder& folder)
{
    return WriteInterfaceSounds(folder) && WriteEffects(folder) && WriteAmbience(folder);
}

} // namespace

SAMPLEDATA_WRITER(sounds, 40, WriteSounds);
