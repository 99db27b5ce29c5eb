#include <cmath>
#include <cstdio>

#include "DdsWrite.h"
#include "PackWrite.h"
#include "PaintHelpers.h"
#include "SampleData.h"

// The animation frames of the water billboards: splashes (spray seen from
// the side, thrown up from the water line and falling back) and sand puffs
// (a soft cloud that swells).
namespace {

constexpr uint32_t kSize = 32;
constexpr uint32_t kSplashSize = 64;

using paint::Argb;

// A splash stands upright on the water with its lower edge on the surface
// and is drawn adding its colour, so black shows nothing: jets of spray fan
// up from the middle of the water line and fall back as drops, over a band
// of foam; the whole of it fades as it falls.
SampleImage SplashFrame(int frame, int frames)
{
    const double t = (frame + 0.5) / frames;
    const double fade = std::pow(1.0 - t, 0.8);
    // The drops: launched from the water line at a spread of angles, each on
    // its own arc (x across -1 to 1, h up from the water line 0 to 1).
    constexpr int kDrops = 28;
    struct Drop {
        double x, h, r;
    } drops[kDrops];
    uint32_t seed = 2718u;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) % 10000u) / 10000.0;
    };
    for (Drop& d : drops) {
        const double angle = (next() - 0.5) * 1.8, speed = 1.2 + 1.0 * next(), lag = next() * 0.15;
        const double time = std::fmax(0.0, t - lag) * 1.25;
        d.x = std::sin(angle) * speed * time * 0.9;
        d.h = std::cos(angle) * speed * time - 2.4 * time * time;
        d.r = 0.035 + 0.03 * next();
    }
    SampleImage img(kSplashSize, kSplashSize);
    for (uint32_t y = 0; y < kSplashSize; ++y) {
        for (uint32_t x = 0; x < kSplashSize; ++x) {
            // The quad's texture runs from 0.05 to 0.95.
            const double u = ((x + 0.5) / kSplashSize - 0.05) / 0.9, v = ((y + 0.5) / kSplashSize - 0.05) / 0.9;
            const double px = u * 2 - 1, h = 1 - v;
            double k = 0;
            // The crown: a sheet of spray over the middle, tallest early.
            const double crown = 0.75 * (1 - t) * std::exp(-px * px / (0.05 + 0.25 * t));
            if (h >= 0 && h < crown) k += 0.55 * (1 - h / crown) * (0.75 + 0.25 * std::cos(px * 40.0));
            // The foam on the water line, spreading.
            k += 0.8 * std::exp(-std::pow(h / 0.06, 2)) * std::exp(-px * px / (0.04 + 0.5 * t));
            for (const Drop& d : drops) {
                if (d.h < 0) continue;
                const double dd = std::hypot(px - d.x, h - d.h) / d.r;
                k += std::exp(-dd * dd);
            }
            k = std::fmin(1.0, k) * fade;
            img.At(x, y) = Argb(k, 0.9 * k, 0.95 * k, k);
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

bool WritePack(DataFolder& folder, const char* path, const char* format, int frames, SampleImage (*frameFn)(int, int))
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
