// The music of data/sound: the menu tunes, the outing tunes by spot and
// mode, the fight's jingles, the results tune and the ending, each written
// to the file of the sound table that plays it.
#include "SoundSynth.h"

namespace {

using namespace synth;

// Every tune is written at one loudness as played, so that the menus, the
// outings and the jingles sit at the same level; the peaks stay well clear
// of full scale for the effects and voices mixed over them.
constexpr double kMusicLoudness = -22.5;
constexpr float kMusicPeak = 0.4f;

struct Tune {
    const SoundFile& file;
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
        {kMenuMusicFiles[MENU_MUSIC_TITLE], 60, false, 112.0f, 4, 1, true, true},  // menus
        {kMenuMusicFiles[MENU_MUSIC_MENUS], 65, false, 96.0f, 4, 2, false, false},  // name entry, played once
        {kMenuMusicFiles[MENU_MUSIC_SPOT_SELECT], 62, false, 120.0f, 4, 3, false, true},
        {kMenuMusicFiles[MENU_MUSIC_CHOICES], 57, true, 104.0f, 4, 4, false, true},
        {kSpotMusicFiles[0], 64, false, 100.0f, 4, 5, false, true},  // the five lake spots
        {kSpotMusicFiles[1], 67, false, 108.0f, 4, 6, false, true},
        {kSpotMusicFiles[2], 62, true, 92.0f, 4, 7, false, true},
        {kSpotMusicFiles[3], 60, false, 116.0f, 4, 8, false, true},
        {kSpotMusicFiles[4], 58, true, 100.0f, 4, 9, false, true},
        {kTournamentMusicFile, 64, true, 126.0f, 4, 10, false, true}, // tournaments
        {kHighTournamentMusicFile, 61, true, 132.0f, 4, 11, false, true},
        {kEventMusicFile, 69, false, 120.0f, 4, 12, false, true}, // events
        {kEndingMusicFile, 60, false, 84.0f, 8, 13, true, false},  // the ending, played once
        {kMenuMusicFiles[MENU_MUSIC_RESULTS], 67, false, 110.0f, 4, 14, false, true}, // results and the closing picture
        {kJingleFiles[GAME_SOUND_JINGLE_BASS], 72, false, 140.0f, 1, 15, false, true}, // jingles
        {kJingleFiles[GAME_SOUND_JINGLE_OTHER_FISH], 65, true, 140.0f, 1, 16, false, true},
    };
    bool ok = true;
    for (const Tune& tune : tunes) {
        ok &= WriteAtLoudness(folder, tune.file, MakeTune(tune), kMusicLoudness, tune.stereo ? 2 : 1, kMusicPeak);
    }
    return ok;
}

} // namespace

SAMPLEDATA_WRITER(music, 40, WriteMusic);
