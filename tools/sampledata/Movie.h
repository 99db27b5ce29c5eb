// The logo movie's layout: what tools/sampledata/Movie.cpp draws into each
// frame, shared with the tests that decode the movie and check its pictures.
#pragma once

#include <cstdint>

namespace logo_movie {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFramesPerSecond = 25;
constexpr int kFrameCount = 75;          // three seconds
constexpr int kFadeFrames = 10;          // fade in from black and out to black
constexpr int kAudioRate = 44100;        // the file's own rate; the game hears 22050 Hz
constexpr int kChimeSamples = 44100;     // the chime rings for the first second

struct Rgb {
    uint8_t r, g, b;
};

// A band across the top and one across the bottom of the picture, so that a
// reader can tell which way up the frames come.
constexpr int kBandRows = 20;
constexpr Rgb kTopBand = {220, 150, 40};
constexpr Rgb kBottomBand = {30, 160, 120};

// "TARNWICK" in white from a 5 by 7 glyph grid scaled up, centred.
constexpr int kGlyphScale = 6;
constexpr int kGlyphAdvance = 6 * kGlyphScale;
constexpr int kTextLeft = (kWidth - (8 * kGlyphAdvance - kGlyphScale)) / 2;
constexpr int kTextTop = (kHeight - 7 * kGlyphScale) / 2;
constexpr Rgb kText = {255, 255, 255};

// The centre of the stem of the first letter, the T: glyph column 2, row 3.
constexpr int kTStemX = kTextLeft + 2 * kGlyphScale + kGlyphScale / 2;
constexpr int kTStemY = kTextTop + 3 * kGlyphScale + kGlyphScale / 2;

} // namespace logo_movie
