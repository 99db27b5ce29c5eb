// The look of each lake spot for the spot writers: its colours (the bed's
// sand, silt and mud, the banks' grass, forest, rock and wet shore) and the
// textures of its own pack "point%d.tpk", which the spot's models name.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "DdsWrite.h"
#include "PackWrite.h"
#include "PaintHelpers.h"

struct SpotPalette {
    float sand[3], silt[3], mud[3], rock[3];
    float grass[3], forest[3], shore[3];
};

inline const SpotPalette& Palette(int spot)
{
    static const SpotPalette kPalettes[5] = {
        // 1: warm sand, green meadows and broadleaf woods.
        {{0.78f, 0.68f, 0.48f},
         {0.42f, 0.44f, 0.28f},
         {0.3f, 0.3f, 0.22f},
         {0.5f, 0.48f, 0.44f},
         {0.42f, 0.6f, 0.26f},
         {0.2f, 0.34f, 0.14f},
         {0.42f, 0.36f, 0.26f}},
        // 2: pale sand, wide yellow-green fields.
        {{0.82f, 0.74f, 0.55f},
         {0.46f, 0.46f, 0.3f},
         {0.32f, 0.32f, 0.24f},
         {0.55f, 0.52f, 0.47f},
         {0.56f, 0.62f, 0.3f},
         {0.24f, 0.36f, 0.16f},
         {0.5f, 0.44f, 0.32f}},
        // 3: grey gravel and granite, dry grass.
        {{0.62f, 0.6f, 0.54f},
         {0.4f, 0.4f, 0.34f},
         {0.28f, 0.29f, 0.26f},
         {0.56f, 0.55f, 0.53f},
         {0.55f, 0.56f, 0.34f},
         {0.26f, 0.33f, 0.2f},
         {0.44f, 0.42f, 0.38f}},
        // 4: dark marsh mud, lush green.
        {{0.56f, 0.48f, 0.34f},
         {0.3f, 0.34f, 0.2f},
         {0.24f, 0.24f, 0.16f},
         {0.42f, 0.4f, 0.36f},
         {0.34f, 0.55f, 0.22f},
         {0.16f, 0.3f, 0.12f},
         {0.3f, 0.27f, 0.18f}},
        // 5: clear stony bed, alpine meadows under dark pines.
        {{0.7f, 0.7f, 0.64f},
         {0.46f, 0.48f, 0.42f},
         {0.32f, 0.35f, 0.33f},
         {0.6f, 0.6f, 0.6f},
         {0.4f, 0.55f, 0.3f},
         {0.13f, 0.24f, 0.14f},
         {0.46f, 0.45f, 0.42f}},
    };
    return kPalettes[(spot < 1 ? 1 : spot > 5 ? 5 : spot) - 1];
}

namespace spotscenery {

using paint::Argb;

// A repeatable hash noise in 0..1.
inline double Hash(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// Smooth value noise that tiles over period texels.
inline double TiledNoise(double x, double y, uint32_t period, uint32_t seed)
{
    int32_t xi = static_cast<int32_t>(std::floor(x)), yi = static_cast<int32_t>(std::floor(y));
    double fx = x - xi, fy = y - yi;
    auto at = [&](int32_t i, int32_t j) {
        return Hash(static_cast<uint32_t>((i % static_cast<int32_t>(period) + period) % period),
                    static_cast<uint32_t>((j % static_cast<int32_t>(period) + period) % period), seed);
    };
    double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    double a = at(xi, yi) + (at(xi + 1, yi) - at(xi, yi)) * sx;
    double b = at(xi, yi + 1) + (at(xi + 1, yi + 1) - at(xi, yi + 1)) * sx;
    return a + (b - a) * sy;
}

// A few octaves of tiled noise over a square of size texels.
inline double Fractal(uint32_t x, uint32_t y, uint32_t size, uint32_t cells, uint32_t seed)
{
    double sum = 0, weight = 0, amp = 1;
    for (uint32_t o = 0; o < 4; ++o) {
        uint32_t c = cells << o;
        sum += amp * TiledNoise(double(x) * c / size, double(y) * c / size, c, seed + o);
        weight += amp;
        amp *= 0.5;
    }
    return sum / weight;
}

// A light, near-neutral detail texture: the models' vertex colours tint it.
inline SampleImage Detail(uint32_t size, uint32_t seed, double contrast, double blades)
{
    SampleImage img(size, size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            double n = Fractal(x, y, size, 4, seed);
            double fine = Hash(x, y, seed + 9);
            // Short vertical strokes for grass.
            double stroke = blades * Hash(x, y / 4, seed + 3) * (0.5 + 0.5 * std::sin(y * 1.7 + x));
            double v = 1.0 - contrast * (0.5 * n + 0.3 * fine + 0.2 * stroke);
            img.At(x, y) = Argb(1, v, v, v * 0.97);
        }
    }
    return img;
}

} // namespace spotscenery

inline void AddSpotTexture(int spot, const char* name, const SampleImage& image, D3DFORMAT format = D3DFMT_A8R8G8B8)
{
    char pack[64];
    std::snprintf(pack, sizeof pack, "data/Point%d/point%d.tpk", spot, spot);
    AddToPack(pack, name, EncodeDds(image, format));
}

// The detail textures of the bed, the see-through bed and the land.
inline void AddSpotTextures(int spot)
{
    using namespace spotscenery;
    AddSpotTexture(spot, "uw_00.dds", Detail(64, 40u + spot, 0.25, 0), D3DFMT_X8R8G8B8);
    AddSpotTexture(spot, "ugl.dds", Detail(64, 50u + spot, 0.3, 0), D3DFMT_X8R8G8B8);
    AddSpotTexture(spot, "gd.dds", Detail(128, 60u + spot, 0.45, spot == 3 || spot == 5 ? 0.3 : 0.8), D3DFMT_X8R8G8B8);
}

namespace spotscenery {

inline double Smooth01(double t) { return t <= 0 ? 0 : t >= 1 ? 1 : t * t * (3 - 2 * t); }

// A broadleaf tree in the left half of a 256 by 128 cell, a pine in the
// right half: trunk and crown on a clear ground, the crown's edge ragged.
inline SampleImage TreeAtlas(int spot)
{
    const SpotPalette& p = Palette(spot);
    SampleImage img(256, 128);
    for (uint32_t y = 0; y < 128; ++y) {
        for (uint32_t x = 0; x < 256; ++x) {
            const bool pine = x >= 128;
            double u = (x % 128 + 0.5) / 128.0 * 2 - 1; // -1..1 across
            double v = (y + 0.5) / 128.0;               // 0 top, 1 foot
            double n = Fractal(x, y, 256, 8, 120 + spot);
            // Clear texels keep the crown's colour, so that the filter
            // blends no dark fringe into the edges.
            const float* fringe = pine ? p.forest : p.grass;
            double alpha = 0, r = fringe[0] * 0.7, g = fringe[1] * 0.7, b = fringe[2] * 0.7;
            double trunk = std::fabs(u) < (pine ? 0.05 : 0.07) && v > (pine ? 0.75 : 0.6);
            if (trunk) {
                alpha = 1, r = 0.3, g = 0.22, b = 0.15;
            }
            double crown = 0;
            if (pine) {
                // Tiers that widen downwards.
                double tier = std::fmod(v * 5.0, 1.0);
                double width = (v < 0.85 ? v * 0.9 : 0) * (0.65 + 0.35 * tier);
                crown = std::fabs(u) < width * (0.85 + 0.3 * n) ? 1 : 0;
            } else {
                double cy = 0.36, dx = u / 0.9, dy = (v - cy) / 0.34;
                double lobe = 0.85 + 0.25 * std::sin(7 * std::atan2(dy, dx)) * n;
                crown = dx * dx + dy * dy < lobe * lobe ? 1 : 0;
            }
            if (crown > 0) {
                double shade = 0.65 + 0.35 * (1 - v) + 0.25 * (n - 0.5) - (u > 0.2 ? 0.12 : 0);
                const float* c = pine ? p.forest : p.grass;
                alpha = 1;
                r = c[0] * shade * (pine ? 1.1 : 0.85);
                g = c[1] * shade * (pine ? 1.1 : 0.9);
                b = c[2] * shade * (pine ? 1.2 : 0.85);
            }
            img.At(x, y) = Argb(alpha, r, g, b);
        }
    }
    return img;
}

// The far ridge, tiling round the lake: wooded hills, or at the mountain
// lake bare peaks with snow above the woods.
inline SampleImage RidgeTexture(int spot)
{
    const SpotPalette& p = Palette(spot);
    const uint32_t w = 512, h = 128;
    SampleImage img(w, h);
    for (uint32_t x = 0; x < w; ++x) {
        double t = x / double(w);
        double hill = 0.45 + 0.18 * std::sin(6.2831853 * 2 * t + spot) + 0.1 * std::sin(6.2831853 * 5 * t + 1.3 * spot);
        if (spot == 5) {
            hill = 0.2 + 0.5 * std::fabs(std::sin(6.2831853 * 3 * t + 0.4)) * (0.7 + 0.3 * std::sin(6.2831853 * 7 * t));
        }
        // Tree tops along the skyline.
        double trees = 0.035 * std::fabs(std::sin(x * 0.9)) + 0.02 * Hash(x, 0, 140 + spot);
        double skyline = 1.0 - hill - (spot == 5 ? 0 : trees);
        for (uint32_t y = 0; y < h; ++y) {
            double v = (y + 0.5) / h;
            double alpha = Smooth01((v - skyline) / 0.02);
            double n = Fractal(x, y, w, 16, 150 + spot);
            double depth = 0.75 + 0.25 * (v - skyline) / std::fmax(0.05, 1 - skyline);
            double r = p.forest[0] * depth * (0.9 + 0.2 * n), g = p.forest[1] * depth * (0.9 + 0.2 * n),
                   b = p.forest[2] * depth * (0.9 + 0.3 * n);
            if (spot == 5 || spot == 3) {
                // Rock above the tree line; at the mountain lake snow above a
                // snow line, so only the high peaks wear caps (a band along
                // the whole skyline reads as a bright rim in the evening).
                double treeLine = 1.0 - 0.22 - 0.05 * n;
                if (v < treeLine) {
                    double rock = 0.5 + 0.25 * n;
                    r = g = rock, b = rock * 1.05;
                    if (spot == 5 && v < 0.56 + 0.06 * n) {
                        r = g = 0.93, b = 0.97;
                    }
                }
            }
            // Haze towards the top: the ridge stands far off.
            double haze = 0.35 * (1 - v);
            img.At(x, y) = Argb(alpha, r + (0.7 - r) * haze, g + (0.75 - g) * haze, b + (0.8 - b) * haze);
        }
    }
    return img;
}

// Reeds: thin stems with brown heads.
inline SampleImage ReedTexture(int spot)
{
    SampleImage img(64, 64);
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            double alpha = 0, r = 0.5, g = 0.55, b = 0.22; // the stems' colour where clear
            for (int s = 0; s < 7; ++s) {
                double foot = 4 + 8.5 * s + 2 * Hash(s, 0, 160 + spot);
                double lean = (Hash(s, 1, 160 + spot) - 0.5) * 16;
                double top = 4 + 18 * Hash(s, 2, 160 + spot);
                double v = y / 63.0;
                double cx = foot + lean * (1 - v) * (1 - v);
                if (y >= top && std::fabs(x - cx) < 0.9 + 0.6 * v) {
                    alpha = 1, r = 0.45 + 0.2 * v, g = 0.55 + 0.1 * v, b = 0.22;
                }
                if (s % 2 == 0 && y >= top && y < top + 7 && std::fabs(x - cx) < 1.8) {
                    alpha = 1, r = 0.42, g = 0.28, b = 0.14;
                }
            }
            img.At(x, y) = Argb(alpha, r, g, b);
        }
    }
    return img;
}

// Weathered planks.
inline SampleImage DeckTexture(double brightness)
{
    SampleImage img(64, 64);
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            double grain = TiledNoise(x / 16.0, y / 2.0, 4, 170);
            double gap = (y % 16 == 0) ? 0.45 : 1.0;
            double v = (0.55 + 0.3 * grain) * gap * brightness;
            img.At(x, y) = Argb(1, v * 1.05, v * 0.92, v * 0.75);
        }
    }
    return img;
}

// A lily pad: a green disc with a notch and veins, clear outside.
inline SampleImage LilyTexture()
{
    SampleImage img(32, 32);
    for (uint32_t y = 0; y < 32; ++y) {
        for (uint32_t x = 0; x < 32; ++x) {
            double dx = (x + 0.5) / 16 - 1, dy = (y + 0.5) / 16 - 1;
            double d = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
            bool notch = std::fabs(a) < 0.25;
            double alpha = d < 0.95 && !notch ? 1 : 0;
            double vein = 0.9 + 0.1 * std::cos(a * 9);
            img.At(x, y) = Argb(alpha, 0.22 * vein, 0.48 * vein, 0.18 * vein);
        }
    }
    return img;
}

} // namespace spotscenery

inline void AddSurroundingTextures(int spot)
{
    using namespace spotscenery;
    AddSpotTexture(spot, "trees.dds", TreeAtlas(spot));
    AddSpotTexture(spot, "bg.dds", RidgeTexture(spot));
    AddSpotTexture(spot, "reeds.dds", ReedTexture(spot));
    AddSpotTexture(spot, "deck.dds", DeckTexture(1.0), D3DFMT_X8R8G8B8);
    AddSpotTexture(spot, "deckside.dds", DeckTexture(0.7), D3DFMT_X8R8G8B8);
    if (spot >= 3) {
        AddSpotTexture(spot, "lily.dds", LilyTexture());
    }
}
