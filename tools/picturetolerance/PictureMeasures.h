// How far one picture of the game is from another: the largest difference
// of a channel, and the peak signal-to-noise ratio over every channel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb; // rows top down, 3 bytes a pixel
};

// Reads a binary PPM (P6, 255 levels) as the frame benchmark writes it;
// false when the file cannot be read or is not one.
bool ReadPpm(const std::string& path, Picture* picture);

struct PictureDifference {
    bool sameSize = false;
    uint32_t maxLevels = 0;   // the largest difference of one channel of one pixel
    uint64_t pixelsMoved = 0; // pixels with any channel different
    double psnr = 0;          // dB; infinite when the pictures are the same
};

PictureDifference ComparePictures(const Picture& a, const Picture& b);

// The change a player cannot see: pictures of one size with none of the
// channels off by more than `maxLevels`, or a PSNR of `minPsnr` dB or more
// (on a target of 5 or 6 bits a channel, one step of the target is 4 or 8
// levels: a handful of pixels rounded the other way is such a step).
bool WithinTolerance(const PictureDifference& d, uint32_t maxLevels, double minPsnr);
