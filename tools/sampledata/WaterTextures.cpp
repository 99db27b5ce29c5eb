// The common water textures: the surface seen from below ("water.tpk", 30
// frames "wa_%02d.dds"), the caustic loop that lights the lake bed
// ("caust.tpk", 30 frames "uw_%02d.dds", sand with the light's bright web
// over it), the ripple ring and the bubble (both in "aso.tpk", the bubble
// also loose). Every animation tiles in both directions and loops over its
// frames: its waves have whole numbers of periods across the tile and
// through the loop.
#include <cmath>
#include <cstdio>

#include "DdsWrite.h"
#include "PackWrite.h"
#include "PaintHelpers.h"
#include "SampleData.h"

namespace {

constexpr double kTau = 6.283185307179586;
constexpr uint32_t kTile = 128;
constexpr int kFrames = 30;

using paint::Argb;

struct Wave {
    int kx, ky; // periods across the tile
    int cycles; // periods through the loop
    double phase;
};

// The sum of the waves at texel (x, y) of frame f, each in -1..1.
double Waves(const Wave* waves, int count, double x, double y, int frame)
{
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        const Wave& w = waves[i];
        sum += std::cos(kTau * (w.kx * x + w.ky * y) / kTile + kTau * w.cycles * frame / kFrames + w.phase);
    }
    return sum / count;
}

// The underside of the surface: a bright, slightly green sky-lit sheet with
// the dark and light bands of small waves, a few of them across a metre, so
// that the surface overhead reads as water moving and not as dark clouds.
SampleImage WaterFrame(int frame)
{
    static const Wave kWaves[] = {{9, 3, 1, 0.0},
                                  {-4, 11, 2, 1.3},
                                  {13, -6, -1, 2.1},
                                  {6, 14, 1, 0.7},
                                  {-16, -8, 2, 2.9}};
    SampleImage img(kTile, kTile);
    for (uint32_t y = 0; y < kTile; ++y) {
        for (uint32_t x = 0; x < kTile; ++x) {
            double h = Waves(kWaves, 5, x, y, frame);
            double lit = 0.55 + 0.35 * h + 0.25 * std::pow(std::fmax(h, 0.0), 3.0);
            img.At(x, y) = Argb(1, 0.45 * lit + 0.1, 0.75 * lit + 0.12, 0.8 * lit + 0.15);
        }
    }
    return img;
}

// The bed under the caustic light: sand with fine grain, scattered pebbles
// and the moving web of fine bright lines where the surface's waves focus
// the sun. The tile covers a couple of metres of bed, so that the lines
// run a hand's width apart and the pebbles are the size of a thumb.
SampleImage CausticFrame(int frame)
{
    static const Wave kA[] = {{5, 2, 1, 0.0}, {-3, 6, -1, 1.7}, {7, -4, 1, 0.4}};
    static const Wave kB[] = {{2, -7, 1, 2.2}, {6, 3, -1, 0.9}, {-5, -5, 1, 2.6}};
    SampleImage img(kTile, kTile);
    for (uint32_t y = 0; y < kTile; ++y) {
        for (uint32_t x = 0; x < kTile; ++x) {
            double a = Waves(kA, 3, x, y, frame), b = Waves(kB, 3, x, y, frame);
            // Bright where either pattern crosses zero: thin, joined lines.
            double web = std::exp(-std::pow(a / 0.05, 2)) + std::exp(-std::pow(b / 0.05, 2));
            web = std::fmin(web, 1.2);
            uint32_t g = (x * 73856093u ^ y * 19349663u) % 97;
            double grain = 0.9 + 0.1 * (g / 96.0);
            // Pebbles: a dark or light stone in some cells of an 8-texel grid,
            // the same in every frame and across the tile's edges.
            double stone = 0;
            for (int cy = -1; cy <= 1; ++cy) {
                for (int cx = -1; cx <= 1; ++cx) {
                    int gx = (static_cast<int>(x) / 8 + cx + 16) % 16, gy = (static_cast<int>(y) / 8 + cy + 16) % 16;
                    uint32_t h =
                        (static_cast<uint32_t>(gx) * 2654435761u) ^ (static_cast<uint32_t>(gy) * 40503u + 977u);
                    h ^= h >> 13;
                    h *= 0x5bd1e995u;
                    h ^= h >> 15;
                    if (h % 5 != 0) {
                        continue;
                    }
                    double px = (static_cast<int>(x) / 8 + cx) * 8 + 1.5 + (h >> 8) % 5;
                    double py = (static_cast<int>(y) / 8 + cy) * 8 + 1.5 + (h >> 16) % 5;
                    double radius = 1.2 + (h >> 24) % 3 * 0.6;
                    double dx = x + 0.5 - px, dy = y + 0.5 - py;
                    if (dx * dx + dy * dy < radius * radius) {
                        stone = (h >> 4) % 2 ? -0.28 : 0.16;
                    }
                }
            }
            double base = grain + stone;
            // The focused light comes down through the water: white with a
            // cool cast over the warm sand.
            double r = 0.8 * base + 0.2 * web, gr = 0.76 * base + 0.24 * web, bl = 0.6 * base + 0.3 * web;
            img.At(x, y) = Argb(1, r, gr, bl);
        }
    }
    return img;
}

// A thin bright ring with a soft inner edge, transparent elsewhere.
SampleImage Ring()
{
    constexpr uint32_t n = 64;
    SampleImage img(n, n);
    for (uint32_t y = 0; y < n; ++y) {
        for (uint32_t x = 0; x < n; ++x) {
            double dx = (x + 0.5) / n * 2 - 1, dy = (y + 0.5) / n * 2 - 1;
            double d = std::sqrt(dx * dx + dy * dy);
            double a = std::exp(-std::pow((d - 0.82) / 0.07, 2)) + 0.35 * std::exp(-std::pow((d - 0.6) / 0.06, 2));
            img.At(x, y) = Argb(d < 1 ? a : 0, 1, 1, 1);
        }
    }
    return img;
}

// A bubble: clear inside, a bright rim and a highlight.
SampleImage Bubble()
{
    constexpr uint32_t n = 32;
    SampleImage img(n, n);
    for (uint32_t y = 0; y < n; ++y) {
        for (uint32_t x = 0; x < n; ++x) {
            double dx = (x + 0.5) / n * 2 - 1, dy = (y + 0.5) / n * 2 - 1;
            double d = std::sqrt(dx * dx + dy * dy);
            double rim = d < 1 ? 0.15 + 0.85 * std::pow(d, 6) : 0;
            double hx = dx + 0.35, hy = dy + 0.35;
            double shine = std::exp(-(hx * hx + hy * hy) / 0.02);
            img.At(x, y) = Argb(std::fmin(rim + shine, 1.0), 0.85 + 0.15 * shine, 0.95, 1);
        }
    }
    return img;
}

bool WriteFrames(DataFolder& folder, const char* path, const char* format, SampleImage (*frameFn)(int))
{
    std::vector<PackMember> members;
    for (int i = 0; i < kFrames; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, format, i);
        members.push_back({name, EncodeDds(frameFn(i), D3DFMT_X8R8G8B8)});
    }
    Bytes file;
    return BuildPackFile(members, file) && folder.Write(path, file);
}

bool WriteWaterTextures(DataFolder& folder)
{
    Bytes bubble = EncodeDds(Bubble(), D3DFMT_A8R8G8B8);
    AddToPack("data/Cmn/aso.tpk", "ring.dds", EncodeDds(Ring(), D3DFMT_A8R8G8B8));
    AddToPack("data/Cmn/aso.tpk", "bub.dds", bubble);
    return folder.Write("data/Cmn/bub.dds", bubble) &&
           WriteFrames(folder, "data/Cmn/water.tpk", "wa_%02d.dds", WaterFrame) &&
           WriteFrames(folder, "data/Cmn/caust.tpk", "uw_%02d.dds", CausticFrame);
}

} // namespace

SAMPLEDATA_WRITER(water_textures, 30, WriteWaterTextures);
