#include <cmath>
#include <cstdio>

#include "DdsWrite.h"
#include "PackWrite.h"
#include "SampleData.h"

// The animation frames of the water billboards: splashes (a ring of droplets
// that spreads and thins) and sand puffs (a soft cloud that swells).
namespace {

constexpr uint32_t kSize = 32;

uint32_t Argb(double a, double r, double g, double b)
{
    auto c = [](double v) { return static_cast<uint32_t>(std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255.0)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

SampleImage SplashFrame(int frame, int frames)
{
    const double t = (frame + 0.5) / frames;
    const double radius = 0.15 + 0.7 * t, width = 0.12 + 0.1 * t;
    SampleImage img(kSize, kSize);
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            double dx = (x + 0.5) / kSize * 2 - 1, dy = (y + 0.5) / kSize * 2 - 1;
            double d = std::sqrt(dx * dx + dy * dy);
            double ring = std::exp(-std::pow((d - radius) / width, 2));
            // Droplets: the ring broken into twelve beads.
            double beads = 0.6 + 0.4 * std::cos(12 * std::atan2(dy, dx) + frame * 0.3);
            double a = ring * beads * (1.0 - 0.6 * t);
            img.At(x, y) = Argb(a, 0.92, 0.96, 1.0);
        }
    }
    return img;
}

SampleImage SandFrame(int frame, int frames)
{
    const double t = (frame + 0.5) / frames;
    const double radius = 0.3 + 0.6 * t;
    SampleImage img(kSize, kSize);
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            double dx = (x + 0.5) / kSize * 2 - 1, dy = (y + 0.5) / kSize * 2 - 1;
            double d = std::sqrt(dx * dx + dy * dy) / radius;
            double grain = 0.85 + 0.15 * std::sin(x * 2.3 + y * 1.7 + frame);
            double a = d < 1 ? (1 - d * d) * grain : 0;
            img.At(x, y) = Argb(a, 1, 1, 1);
        }
    }
    return img;
}

bool WritePack(DataFolder& folder, const char* path, const char* format, int frames,
               SampleImage (*frameFn)(int, int))
{
    std::vector<PackMember> members;
    for (int i = 0; i < frames; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, format, i);
        members.push_back({name, EncodeDds(frameFn(i, frames), D3DFMT_A8R8G8B8)});
    }
    Bytes file;
    return BuildPackFile(members, file) && folder.Write(path, file);
}

bool WriteBillboardTextures(DataFolder& folder)
{
    return WritePack(folder, "data/Cmn/spl.tpk", "spl%02d.dds", 30, SplashFrame) &&
           WritePack(folder, "data/Cmn/suna.tpk", "Suna_%02d.dds", 16, SandFrame);
}

} // namespace

SAMPLEDATA_WRITER(billboard_textures, 20, WriteBillboardTextures);
