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

struct SpotPalette {
    float sand[3], silt[3], mud[3], rock[3];
    float grass[3], forest[3], shore[3];
};

inline const SpotPalette& Palette(int spot)
{
    static const SpotPalette kPalettes[5] = {
        // 1: warm sand, green meadows and broadleaf woods.
        {{0.78f, 0.68f, 0.48f}, {0.42f, 0.44f, 0.28f}, {0.2f, 0.22f, 0.16f}, {0.5f, 0.48f, 0.44f},
         {0.42f, 0.6f, 0.26f}, {0.2f, 0.34f, 0.14f}, {0.42f, 0.36f, 0.26f}},
        // 2: pale sand, wide yellow-green fields.
        {{0.82f, 0.74f, 0.55f}, {0.46f, 0.46f, 0.3f}, {0.22f, 0.24f, 0.17f}, {0.55f, 0.52f, 0.47f},
         {0.56f, 0.62f, 0.3f}, {0.24f, 0.36f, 0.16f}, {0.5f, 0.44f, 0.32f}},
        // 3: grey gravel and granite, dry grass.
        {{0.62f, 0.6f, 0.54f}, {0.4f, 0.4f, 0.34f}, {0.18f, 0.2f, 0.18f}, {0.56f, 0.55f, 0.53f},
         {0.55f, 0.56f, 0.34f}, {0.26f, 0.33f, 0.2f}, {0.44f, 0.42f, 0.38f}},
        // 4: dark marsh mud, lush green.
        {{0.56f, 0.48f, 0.34f}, {0.3f, 0.34f, 0.2f}, {0.14f, 0.16f, 0.1f}, {0.42f, 0.4f, 0.36f},
         {0.34f, 0.55f, 0.22f}, {0.16f, 0.3f, 0.12f}, {0.3f, 0.27f, 0.18f}},
        // 5: clear stony bed, alpine meadows under dark pines.
        {{0.7f, 0.7f, 0.64f}, {0.46f, 0.48f, 0.42f}, {0.24f, 0.28f, 0.27f}, {0.6f, 0.6f, 0.6f},
         {0.4f, 0.55f, 0.3f}, {0.13f, 0.24f, 0.14f}, {0.46f, 0.45f, 0.42f}},
    };
    return kPalettes[(spot < 1 ? 1 : spot > 5 ? 5 : spot) - 1];
}

namespace spotscenery {

inline uint32_t Argb(double a, double r, double g, double b)
{
    auto c = [](double v) { return static_cast<uint32_t>(std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255.0)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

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
    AddSpotTexture(spot, "gd.dds", Detail(128, 60u + spot, 0.45, spot == 3 || spot == 5 ? 0.3 : 0.8),
                   D3DFMT_X8R8G8B8);
}
