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

namespace {

using namespace synth;

// Loudness as played, in LUFS, of the sounds a player hears over time; the
// outing's music sits at about -22.5.
constexpr double kVoiceLoudness = -17.0;  // the voices, clearly over the music
constexpr double kEngineLoudness = -27.0; // the outboard while steering
constexpr double kLureLoudness = -35.0;   // a lure's sound through a whole retrieve
constexpr double kRainLoudness = -29.0;   // the rain loop, under the music
constexpr double kFallsLoudness = -26.0;  // the waterfall at its loudest, 3.5 dB under this when nearest

// Noise through a band pass (a two-pole low pass at the top less a one-pole
// low pass at the bottom), shaped by an envelope function of the time fraction 0..1.
template <typename Env>
void AddBandNoise(Samples& out, float start, float length, float gain, float low, float high, uint32_t seed, Env env,
                  uint32_t rate = kRate)
{
    Noise noise(seed);
    size_t first = Frames(start, rate);
    size_t n = Frames(length, rate);
    float aLow = 1.0f - std::exp(-2.0f * kPi * low / static_cast<float>(rate));
    float aHigh = 1.0f - std::exp(-2.0f * kPi * high / static_cast<float>(rate));
    float yLow = 0.0f, yHigh = 0.0f, yTop = 0.0f;
    for (size_t i = 0; i < n && first + i < out.size(); ++i) {
        float x = noise.Next();
        yLow += aLow * (x - yLow);
        yHigh += aHigh * (x - yHigh);
        yTop += aHigh * (yHigh - yTop);
        float k = static_cast<float>(i) / static_cast<float>(n);
        out[first + i] += gain * env(k) * (yTop - yLow);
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

Samples InterfaceSound(BankSound id)
{
    Samples s;
    switch (id) {
    case BANK_SOUND_FADED_IN: // a soft rising pair
        s.assign(Frames(0.45f), 0.0f);
        AddTone(s, 0.0f, Midi(76), 0.4f, 0.6f, 8.0f);
        AddTone(s, 0.09f, Midi(83), 0.36f, 0.6f, 8.0f);
        break;
    case BANK_SOUND_BACK: // a falling pair
        s.assign(Frames(0.25f), 0.0f);
        AddTone(s, 0.0f, Midi(79), 0.12f, 0.6f, 20.0f);
        AddTone(s, 0.08f, Midi(72), 0.17f, 0.6f, 18.0f);
        break;
    case BANK_SOUND_DECISION: // a bright fifth
        s.assign(Frames(0.3f), 0.0f);
        AddTone(s, 0.0f, Midi(84), 0.3f, 0.6f, 12.0f, kRate, 0.6f);
        AddTone(s, 0.0f, Midi(91), 0.3f, 0.4f, 14.0f, kRate, 0.6f);
        break;
    case BANK_SOUND_DECIDED: // an arpeggio
        s.assign(Frames(0.5f), 0.0f);
        AddTone(s, 0.0f, Midi(72), 0.45f, 0.5f, 7.0f);
        AddTone(s, 0.06f, Midi(76), 0.4f, 0.5f, 7.0f);
        AddTone(s, 0.12f, Midi(79), 0.38f, 0.5f, 7.0f);
        break;
    case BANK_SOUND_MOVE: // a short blip
        s.assign(Frames(0.06f), 0.0f);
        AddTone(s, 0.0f, Midi(88), 0.06f, 0.6f, 40.0f, kRate, 0.1f);
        break;
    case BANK_SOUND_PAUSE_OPENED: // a rising sweep and a chime
        s.assign(Frames(0.4f), 0.0f);
        AddGlide(s, 0.0f, 300.0f, 900.0f, 0.18f, 0.4f);
        AddTone(s, 0.15f, Midi(81), 0.25f, 0.5f, 10.0f);
        break;
    case BANK_SOUND_MENU_CLOSED: // a falling sweep
        s.assign(Frames(0.2f), 0.0f);
        AddGlide(s, 0.0f, 900.0f, 350.0f, 0.2f, 0.6f);
        break;
    case BANK_SOUND_CONFIRM: // ding-dong
        s.assign(Frames(0.5f), 0.0f);
        AddTone(s, 0.0f, Midi(79), 0.3f, 0.6f, 6.0f);
        AddTone(s, 0.18f, Midi(74), 0.32f, 0.6f, 6.0f);
        break;
    case BANK_SOUND_TICK:
        // Restarted every frame while a count runs, so a player hears its
        // first 16 ms sixty times a second: a dry mechanical click, a burst
        // of noise with a little wooden knock under it, all within the first
        // few milliseconds, so that the repeats read as a counter rolling up.
        // The last tick of a count is heard whole.
        s.assign(Frames(0.03f), 0.0f);
        AddBandNoise(s, 0.0f, 0.012f, 1.0f, 1500.0f, 7000.0f, 8,
                     [](float k) { return std::min(1.0f, k * 20.0f) * Decay(k, 9.0f); });
        AddTone(s, 0.0f, 420.0f, 0.02f, 0.35f, 350.0f, kRate, 0.2f);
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
        ok &= WriteMono(folder, kBankSoundFiles[id], InterfaceSound(sound), InterfacePeak(sound));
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
        // A low hum with a sputter. One second, whole cycles of every part,
        // so that the loop has no seam.
        s.assign(Frames(1.0f), 0.0f);
        for (size_t i = 0; i < s.size(); ++i) {
            float t = static_cast<float>(i) / kRate;
            float hum = std::sin(2.0f * kPi * 55.0f * t) + 0.5f * std::sin(2.0f * kPi * 110.0f * t) +
                        0.25f * std::sin(2.0f * kPi * 165.0f * t);
            float putt = 0.6f + 0.4f * std::sin(2.0f * kPi * 12.0f * t);
            s[i] = hum * putt;
        }
        AddNoise(s, 0.0f, 1.0f, 0.3f, 400.0f, 11, [](float k) { return std::sin(kPi * k) * 0.5f + 0.5f; });
        return WriteAtLoudness(folder, file, s, kEngineLoudness, 1, 0.35f);
    case GAME_SOUND_ENGINE_STOP:
        s.assign(Frames(0.7f), 0.0f);
        for (size_t i = 0; i < s.size(); ++i) {
            float t = static_cast<float>(i) / kRate;
            float k = t / 0.7f;
            float f = 55.0f * (1.0f - 0.4f * k);
            s[i] = (std::sin(2.0f * kPi * f * t) + 0.5f * std::sin(4.0f * kPi * f * t)) * Decay(k, 4.0f) *
                   (0.6f + 0.4f * std::sin(2.0f * kPi * 12.0f * (1.0f - 0.5f * k) * t));
        }
        return WriteMono(folder, file, s, 0.35f);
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
        return WriteAtLoudness(folder, file, s, kLureLoudness, 1, 0.2f);
    case GAME_SOUND_WOBBLE: // the shallow diver's quick wobble; a floating lure's light landing
        return WriteAtLoudness(folder, file, Wobble(kLureClipLengths[id], 2, 300.0f, 900.0f, 330.0f, 50), kLureLoudness,
                               1, 0.2f);
    case GAME_SOUND_DEEP_WOBBLE: // slower and deeper, muffled by the water above it
        return WriteAtLoudness(folder, file, Wobble(kLureClipLengths[id], 2, 120.0f, 500.0f, 190.0f, 70),
                               kLureLoudness - 1.0, 1, 0.2f);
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
        return WriteAtLoudness(folder, file, s, kLureLoudness, 1, 0.2f);
    }
    case GAME_SOUND_LIFT_SMALL: // a fish lifted out of the water, dripping
        return WriteMono(folder, file, Splash(0.7f, 1500.0f, 37, 600.0f), 0.45f);
    case GAME_SOUND_LIFT_LARGE:
        return WriteMono(folder, file, Splash(0.9f, 1200.0f, 38, 500.0f), 0.5f);
    case GAME_SOUND_VOICE_BASS:
        s = Speak("Got one!", "en-us+m3", 45, 190, 0.55f);
        break;
    case GAME_SOUND_VOICE_SMALL_BASS:
        s = Speak("Little one.", "en-us+m3", 42, 200, 0.5f);
        break;
    case GAME_SOUND_VOICE_OTHER_FISH:
        s = Speak("What's this?", "en-us+m3", 48, 200, 0.6f);
        break;
    case GAME_SOUND_VOICE_BIG_BASS:
        s = Speak("Big bass!", "en-us+m1", 62, 140);
        break;
    case GAME_SOUND_VOICE_NO_BANNER:
        s = Speak("Not a bass!", "en-us+m1", 55, 150);
        break;
    case GAME_SOUND_VOICE_MONSTER:
        s = Speak("Monster!", "en-us+m1", 66, 125);
        break;
    case GAME_SOUND_VOICE_NICE_CATCH:
        s = Speak("Nice catch!", "en-us+m1", 60, 145);
        break;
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

// Birdsong: a few quick chirps gliding up and down.
Samples Birds(uint32_t seed, int chirps, float low, float high, float length)
{
    Samples s(Frames(length, kAmbienceRate), 0.0f);
    Noise noise(seed);
    for (int i = 0; i < chirps; ++i) {
        float at =
            (static_cast<float>(i) + 0.3f * (noise.Next() + 1.0f)) * (length - 0.2f) / static_cast<float>(chirps);
        float from = low + (high - low) * 0.5f * (noise.Next() + 1.0f);
        float to = from * (noise.Next() > 0.0f ? 1.4f : 0.7f);
        AddGlide(s, at, from, to, 0.09f, 0.6f, kAmbienceRate);
    }
    return s;
}

Samples AmbienceClip(int set, AmbienceSound id)
{
    Samples s;
    switch (id) {
    case AMBIENCE_EVENING:
        if (set == 0) { // a frog's croak
            s.assign(Frames(1.2f, kAmbienceRate), 0.0f);
            for (int i = 0; i < 3; ++i) {
                for (int p = 0; p < 6; ++p) {
                    AddTone(s, 0.35f * static_cast<float>(i) + 0.02f * static_cast<float>(p), 130.0f, 0.03f, 0.7f,
                            60.0f, kAmbienceRate, 0.9f);
                }
            }
        } else { // crickets
            s.assign(Frames(1.5f, kAmbienceRate), 0.0f);
            for (float t = 0.0f; t < 1.4f; t += 0.05f) {
                AddTone(s, t, 4200.0f, 0.025f, 0.5f, 30.0f, kAmbienceRate, 0.0f);
            }
        }
        break;
    case AMBIENCE_DAY:
        s = set == 0 ? Birds(35, 6, 2000.0f, 3200.0f, 1.4f) : Birds(36, 8, 2600.0f, 4200.0f, 1.6f);
        break;
    case AMBIENCE_RARE: // a fish jumping somewhere on the lake
        s.assign(Frames(0.6f, kAmbienceRate), 0.0f);
        AddNoise(
            s, 0.0f, 0.5f, 1.0f, 1200.0f, 30, [](float k) { return std::min(1.0f, k * 30.0f) * Decay(k, 6.0f); },
            kAmbienceRate);
        break;
    }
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
            ok &= WriteMono(folder, kAmbienceFiles[set][id], AmbienceClip(set, sound), AmbiencePeak(set, sound), 8,
                            kAmbienceRate);
        }
    }

    // Rain, looped: a soft hiss of even level with the patter of drops on
    // the water all over it, so that the loop has no seam.
    Samples s(Frames(2.0f), 0.0f);
    AddBandNoise(s, 0.0f, 2.0f, 0.6f, 400.0f, 6000.0f, 31, [](float) { return 1.0f; });
    Noise drops(310);
    for (int i = 0; i < 160; ++i) {
        float at = 1.98f * 0.5f * (drops.Next() + 1.0f);
        float gain = 0.3f + 0.25f * (drops.Next() + 1.0f);
        AddBandNoise(s, at, 0.015f, gain, 1500.0f, 7000.0f, 320 + static_cast<uint32_t>(i),
                     [](float k) { return Decay(k, 7.0f); });
    }
    ok &= WriteAtLoudness(folder, kRainLoopFile, s, kRainLoudness, 1, 0.25f);

    // The waterfall, looped: a rumble and a hiss of even level.
    s.assign(Frames(2.0f), 0.0f);
    AddNoise(s, 0.0f, 2.0f, 1.0f, 700.0f, 32, [](float) { return 1.0f; });
    AddNoise(s, 0.0f, 2.0f, 0.4f, 4000.0f, 33, [](float) { return 1.0f; });
    ok &= WriteAtLoudness(folder, kWaterfallFile, s, kFallsLoudness, 1, 0.45f);
    return ok;
}

bool WriteSounds(DataFolder& folder)
{
    return WriteInterfaceSounds(folder) && WriteEffects(folder) && WriteAmbience(folder);
}

} // namespace

SAMPLEDATA_WRITER(sounds, 40, WriteSounds);
