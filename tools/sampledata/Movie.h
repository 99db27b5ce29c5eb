// The logo movie's layout: what tools/sampledata/Movie.cpp draws into each
// frame, shared with the tests that decode the movie and check its pictures.
#pragma once

#include <cstdint>

namespace logo_movie {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFramesPerSecond = 25;
constexpr int kFrameCount = 75;      // three seconds
constexpr int kFadeFrames = 10;      // fade in from black and out to black
constexpr int kAudioRate = 44100;    // the file's own rate; the game hears 22050 Hz
constexpr int kChimeSamples = 44100; // the chime rings for the first second

struct Rgb {
    uint8_t r, g, b;
};

struct Box {
    int left, top, right, bottom; // pixels; right and bottom exclusive
};

// The backdrop: the title's lake at dawn, the sky shading from soft blue at
// the top to pale gold at the horizon, the water from the gold reflection to
// deep blue at the bottom, the low sun to the right with its glittering path.
constexpr int kHorizon = 132;
constexpr Rgb kSkyTop = {0x5F, 0x86, 0xB8};
constexpr Rgb kSkyHorizon = {0xF4, 0xD7, 0x9A};
constexpr Rgb kWaterTop = {0xD8, 0xC0, 0x90};
constexpr Rgb kWaterBottom = {0x1F, 0x3C, 0x52};
constexpr int kSunX = 284;
constexpr int kSunY = 110;
// A point on the sun's path, which glitters from frame to frame.
constexpr int kGlitterX = kSunX;
constexpr int kGlitterY = 176;

// The name, "TARNWICK", in the title's gold lettering with a dark outline,
// rising into place and in full from kNameInFrame; below it the subtitle,
// "BASS FISHING", light with a dark outline, in full from kSubtitleInFrame.
constexpr Box kNameBox = {12, 42, 308, 104};
constexpr float kNamePixels = 64.0f;
constexpr int kNameStartFrame = 8;
constexpr int kNameInFrame = 22;
constexpr int kNameRise = 10; // pixels below its place when it starts
constexpr Box kSubtitleBox = {60, 106, 260, 128};
constexpr float kSubtitlePixels = 19.0f;
constexpr int kSubtitleStartFrame = 18;
constexpr int kSubtitleInFrame = 26;

// A bass leaps out of the water at the left and falls back in, rings
// spreading from both splashes.
constexpr int kLeapStartFrame = 28;
constexpr int kLeapEndFrame = 46;
constexpr float kLeapFromX = 64.0f, kLeapFromY = 192.0f;
constexpr float kLeapToX = 148.0f, kLeapToY = 198.0f;
constexpr float kLeapHeight = 44.0f; // the top of its arc above the straight line
constexpr float kFishLength = 52.0f;

// Kinds of pixel the pictures are checked for: the blue sky at the top, the
// deep water at the bottom, the name's gold and its dark outline, the
// subtitle's light lettering, and the black of the fades.
constexpr bool IsSky(int r, int g, int b) { return b > 140 && b > r + 40; }
constexpr bool IsDeepWater(int r, int g, int b) { return b > r + 20 && r + g + b < 330; }
constexpr bool IsGold(int r, int g, int b) { return r > 180 && g > 70 && g < 220 && b < 110; }
constexpr bool IsOutline(int r, int g, int b) { return r + g + b < 120; }
constexpr bool IsLight(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }
constexpr bool IsBlack(int r, int g, int b) { return r < 16 && g < 16 && b < 16; }

} // namespace logo_movie
