// The sky of every lake spot: the dome "sky.xop" in "cmn.mpk", its five
// pictures in "sky.tpk" (sunrise, fine day, sunset, overcast, night) and the
// lens flare's glow and ghost rings in "lnz.tpk", all in "data/Cmn/".
//
// The dome turns with the day (0.0001 radians a step) and the sun crosses
// the sky on its own axis, so each picture puts its sun-lit glow where the
// sun stands while that picture shows: the sunrise's early in the morning,
// the sunset's late in the evening. The pictures wrap around seamlessly and
// fade below the horizon into the haze of their time of day's fog.
#include <cmath>
#include <cstdio>

#include "DdsWrite.h"
#include "ModelWrite.h"
#include "PackWrite.h"
#include "PaintHelpers.h"
#include "SampleData.h"
#include "TackleArt.h"
#include "world/environment/SunLight.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDomeRadius = 100.0f; // 300 once the sky scales it by 3
constexpr int kDomeSegments = 32;
constexpr int kDomeRings = 14; // rows of quads from the zenith down
constexpr float kLowestDegrees = -15.0f;
constexpr float kDegreesSpan = 90.0f - kLowestDegrees;
constexpr uint32_t kSkyWidth = 512;
constexpr uint32_t kSkyHeight = 256;

// One day of play is 60 countdown units of 300 steps.
constexpr float kDaySteps = 18000.0f;
constexpr float kSkyTurnPerStep = 0.0001f;

struct Rgb {
    float r, g, b;
};

Rgb Mix(const Rgb& a, const Rgb& b, float t)
{
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Add(const Rgb& a, const Rgb& b, float k) { return {a.r + b.r * k, a.g + b.g * k, a.b + b.b * k}; }

using paint::Smooth;

// The world direction of a dome texel while the dome has turned by `turn`:
// the dome is drawn through diag(1, 1, -1, 1), so file azimuth theta shows
// at world azimuth pi - theta + turn (azimuth as atan2(x, z)).
D3DXVECTOR3 TexelDirection(float u, float v, float turn)
{
    float elevation = (90.0f - kDegreesSpan * v) * kPi / 180.0f;
    float azimuth = kPi - 2 * kPi * u + turn;
    return D3DXVECTOR3(std::cos(elevation) * std::sin(azimuth), std::sin(elevation),
                       std::cos(elevation) * std::cos(azimuth));
}

float Elevation(float v) { return 90.0f - kDegreesSpan * v; } // degrees

// Where the sun stands at a share of the day, as the sun light puts it.
D3DXVECTOR3 SunDirection(float dayFraction)
{
    D3DXMATRIX turn;
    D3DXMatrixRotationAxis(&turn, &g_SunAxis, dayFraction * 3.1415925f);
    D3DXVECTOR3 p;
    D3DXVec3TransformCoord(&p, &g_SunBasePosition, &turn);
    D3DXVec3Normalize(&p, &p);
    return p;
}

// Cloud cover 0 to 1: octaves of value noise that wrap around the dome.
float Cloud(uint32_t x, uint32_t y, int cells, uint32_t seed, float cover)
{
    float n = 0, w = 0, amp = 1;
    for (int o = 0; o < 5; ++o) {
        int period = cells << o;
        float fx = float(x) * float(period) / float(kSkyWidth);
        // Rows stretched: clouds lie flatter towards the horizon.
        float fy = float(y) * float(period) / float(kSkyWidth) * 2.5f;
        n += amp * tackleart::Noise(fx, fy, period, seed + uint32_t(o));
        w += amp;
        amp *= 0.5f;
    }
    n /= w;
    return Smooth(1.0f - cover, 1.0f - cover + 0.18f, n);
}

// The colour of the open sky from the horizon up: colours at rising
// elevations (degrees), blended evenly from one to the next.
struct SkyStop {
    float elevation;
    Rgb colour;
};

struct ClearSky {
    SkyStop gradient[6]; // from 0 to 90 degrees
    Rgb haze;            // below the horizon, near the fog's colour
    Rgb glow;            // the sun-lit horizon and the halo
    float glowWidth;     // radians
    Rgb cloudLit, cloudShade;
    float cover;
    float dayFraction; // when this picture shows
    uint32_t seed;
};

Rgb Gradient(const SkyStop (&stops)[6], float e)
{
    if (e <= stops[0].elevation) return stops[0].colour;
    for (int i = 1; i < 6; ++i)
        if (e < stops[i].elevation)
            return Mix(stops[i - 1].colour, stops[i].colour,
                       (e - stops[i - 1].elevation) / (stops[i].elevation - stops[i - 1].elevation));
    return stops[5].colour;
}

// The stops of a plain two-colour sky that turns from the horizon's colour
// to the zenith's quickly near the horizon and slowly above.
constexpr float kPlainStops[6] = {0.0f, 5.0f, 15.0f, 30.0f, 55.0f, 90.0f};

void PlainGradient(SkyStop (&stops)[6], const Rgb& horizon, const Rgb& zenith)
{
    for (int i = 0; i < 6; ++i)
        stops[i] = {kPlainStops[i], Mix(horizon, zenith, std::pow(kPlainStops[i] / 90.0f, 0.55f))};
}

SampleImage ClearSkyImage(const ClearSky& s)
{
    const float turn = s.dayFraction * kDaySteps * kSkyTurnPerStep;
    const D3DXVECTOR3 sun = SunDirection(s.dayFraction);
    SampleImage img(kSkyWidth, kSkyHeight);
    for (uint32_t y = 0; y < kSkyHeight; ++y) {
        float v = (float(y) + 0.5f) / float(kSkyHeight);
        float e = Elevation(v);
        for (uint32_t x = 0; x < kSkyWidth; ++x) {
            float u = (float(x) + 0.5f) / float(kSkyWidth);
            D3DXVECTOR3 d = TexelDirection(u, v, turn);
            float cosAngle = D3DXVec3Dot(&d, &sun);
            float angle = std::acos(cosAngle < -1 ? -1 : cosAngle > 1 ? 1 : cosAngle);
            Rgb c = Gradient(s.gradient, e);
            // The sun's side of the sky is lit: a halo about the sun and a
            // warm band along the horizon below it.
            float halo = std::exp(-angle / s.glowWidth);
            float band = std::exp(-std::fabs(e) / 9.0f) * std::pow(0.5f + 0.5f * cosAngle, 3.0f);
            c = Add(c, s.glow, 0.55f * halo + 0.6f * band);
            float cloud = e > 1.0f ? Cloud(x, y, 4, s.seed, s.cover) * Smooth(1.0f, 12.0f, e) : 0.0f;
            if (cloud > 0) {
                Rgb lit = Mix(s.cloudShade, s.cloudLit, 0.4f + 0.6f * (0.5f + 0.5f * cosAngle));
                c = Mix(c, Add(lit, s.glow, 0.35f * halo), cloud * 0.9f);
            }
            if (e < 0) c = Mix(c, s.haze, Smooth(0.0f, -6.0f, e));
            img.At(x, y) = paint::Argb<float>(1, c.r, c.g, c.b);
        }
    }
    return img;
}

SampleImage OvercastImage()
{
    SampleImage img(kSkyWidth, kSkyHeight);
    const Rgb top{0.50f, 0.52f, 0.55f}, low{0.36f, 0.37f, 0.39f}, haze{0.31f, 0.31f, 0.32f};
    for (uint32_t y = 0; y < kSkyHeight; ++y) {
        float v = (float(y) + 0.5f) / float(kSkyHeight);
        float e = Elevation(v);
        float up = e > 0 ? e / 90.0f : 0.0f;
        for (uint32_t x = 0; x < kSkyWidth; ++x) {
            Rgb c = Mix(low, top, std::pow(up, 0.7f));
            // Heavy layers: darker billows over a brighter deck.
            float n = Cloud(x, y, 3, 77, 0.6f);
            float fine = tackleart::Noise(float(x) / 16.0f, float(y) / 8.0f, kSkyWidth / 16, 91);
            float k = 0.82f + 0.16f * n + 0.05f * fine;
            c = {c.r * k, c.g * k, c.b * k};
            if (e < 0) c = Mix(c, haze, Smooth(0.0f, -6.0f, e));
            img.At(x, y) = paint::Argb<float>(1, c.r, c.g, c.b);
        }
    }
    return img;
}

// Twice the size of the day pictures, so the stars stay points.
SampleImage NightImage()
{
    const uint32_t width = kSkyWidth * 2, height = kSkyHeight * 2;
    SampleImage img(width, height);
    const Rgb zenith{0.02f, 0.03f, 0.09f}, horizon{0.09f, 0.10f, 0.17f}, haze{0.12f, 0.12f, 0.13f};
    // The moon, high over the far shore.
    const float moonU = 0.3f, moonE = 38.0f;
    for (uint32_t y = 0; y < height; ++y) {
        float v = (float(y) + 0.5f) / float(height);
        float e = Elevation(v);
        float up = e > 0 ? e / 90.0f : 0.0f;
        for (uint32_t x = 0; x < width; ++x) {
            float u = (float(x) + 0.5f) / float(width);
            Rgb c = Mix(horizon, zenith, std::pow(up, 0.5f));
            uint32_t h = tackleart::Hash(int32_t(x), int32_t(y), 4242);
            if (e > 6.0f && (h & 0x3FF) < 3) {
                float star = 0.45f + 0.55f * float((h >> 10) & 0xFF) / 255.0f;
                c = Mix(c, Rgb{0.9f, 0.92f, 1.0f}, star * Smooth(6.0f, 20.0f, e));
            }
            float du = std::fabs(u - moonU) * 360.0f * std::cos(moonE * kPi / 180.0f);
            float de = e - moonE;
            float r = std::sqrt(du * du + de * de); // degrees
            c = Add(c, Rgb{0.35f, 0.37f, 0.45f}, std::exp(-r / 9.0f) * 0.5f);
            if (r < 2.6f) c = Mix(c, Rgb{0.93f, 0.93f, 0.85f}, Smooth(2.6f, 2.1f, r));
            if (e < 0) c = Mix(c, haze, Smooth(0.0f, -6.0f, e));
            img.At(x, y) = paint::Argb<float>(1, c.r, c.g, c.b);
        }
    }
    return img;
}

// The dome: rings of the sky's vertex format from the zenith down below the
// horizon, one triangle strip whose rows are joined by repeated indices,
// seen from inside. The seam column is doubled so the pictures wrap.
SampleMesh Dome()
{
    SampleMesh m;
    for (int r = 0; r <= kDomeRings; ++r) {
        float v = float(r) / float(kDomeRings);
        float e = Elevation(v) * kPi / 180.0f;
        for (int j = 0; j <= kDomeSegments; ++j) {
            float u = float(j) / float(kDomeSegments);
            float a = 2 * kPi * u;
            float x = std::cos(e) * std::sin(a), y = std::sin(e), z = std::cos(e) * std::cos(a);
            m.AddVertex(kDomeRadius * x, kDomeRadius * y, kDomeRadius * z, -x, -y, -z, u, v);
        }
    }
    auto at = [](int r, int j) { return static_cast<uint16_t>(r * (kDomeSegments + 1) + j); };
    for (int r = 0; r < kDomeRings; ++r) {
        if (r > 0) {
            m.indices.push_back(m.indices.back());
            m.indices.push_back(at(r + 1, 0));
        }
        // Lower then upper: the first triangle (lower 0, upper 0, lower 1)
        // turns towards the centre in the file, so through the z mirror and
        // under clockwise culling its front is the inside. Rows start at
        // even places, so every row keeps that turn.
        for (int j = 0; j <= kDomeSegments; ++j) {
            m.indices.push_back(at(r + 1, j));
            m.indices.push_back(at(r, j));
        }
    }
    SampleMaterial material;
    material.indexCount = static_cast<uint32_t>(m.indices.size());
    m.materials = {material};
    return m;
}

// ---- the lens flare's pictures ------------------------------------------------

SampleImage Radial(uint32_t size, float (*profile)(float r), float tintR, float tintG, float tintB)
{
    SampleImage img(size, size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            float dx = (float(x) + 0.5f) / float(size) * 2 - 1, dy = (float(y) + 0.5f) / float(size) * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            float k = r >= 1.0f ? 0.0f : profile(r);
            // Drawn adding, so black is nothing; full alpha, the sprite's
            // colour fades it.
            img.At(x, y) = paint::Argb<float>(1, k * tintR, k * tintG, k * tintB);
        }
    }
    return img;
}

// The sun: a white-hot core and a wide soft halo.
float SunProfile(float r)
{
    float core = Smooth(0.075f, 0.045f, r);
    float halo = 0.55f * std::exp(-r * 7.0f) + 0.18f * std::exp(-r * 2.5f) * (1 - r);
    return std::fmin(1.0f, core + halo);
}
// A thin bright ring.
float RingProfile(float r)
{
    return 0.38f * std::exp(-std::pow((r - 0.78f) / 0.08f, 2.0f)) + 0.06f * Smooth(0.85f, 0.3f, r);
}
// A faint disc with a brighter rim, like the lens's aperture.
float DiscProfile(float r)
{
    return 0.16f * Smooth(0.95f, 0.85f, r) + 0.16f * std::exp(-std::pow((r - 0.88f) / 0.05f, 2.0f));
}
// A broad halo ring.
float HaloProfile(float r) { return 0.28f * std::exp(-std::pow((r - 0.6f) / 0.22f, 2.0f)); }

bool WriteSky(DataFolder& folder)
{
    ClearSky sunrise{{},
                     {0.52f, 0.47f, 0.46f},
                     {0.55f, 0.32f, 0.10f},
                     0.35f,
                     {1.0f, 0.86f, 0.78f},
                     {0.55f, 0.50f, 0.58f},
                     0.40f,
                     0.04f,
                     11};
    PlainGradient(sunrise.gradient, {0.80f, 0.66f, 0.60f}, {0.30f, 0.45f, 0.72f});
    ClearSky fine{
        {}, {0.52f, 0.53f, 0.55f}, {0.30f, 0.28f, 0.22f}, 0.25f, {1.0f, 1.0f, 1.0f}, {0.70f, 0.74f, 0.82f}, 0.55f, 0.5f,
        23};
    PlainGradient(fine.gradient, {0.70f, 0.80f, 0.92f}, {0.16f, 0.38f, 0.78f});
    // A lake evening: warm orange low over the far shore, turning through a
    // soft rose to lavender and a dusky blue overhead; the haze below the
    // horizon is the evening fog's colour, so the far banks fade into it.
    const ClearSky sunset{{{0.0f, {0.95f, 0.60f, 0.38f}},
                           {4.0f, {0.93f, 0.60f, 0.48f}},
                           {11.0f, {0.80f, 0.56f, 0.60f}},
                           {22.0f, {0.52f, 0.48f, 0.66f}},
                           {45.0f, {0.28f, 0.34f, 0.56f}},
                           {90.0f, {0.15f, 0.20f, 0.40f}}},
                          {0.50f, 0.17f, 0.08f},
                          {0.55f, 0.32f, 0.08f},
                          0.30f,
                          {1.0f, 0.70f, 0.52f},
                          {0.40f, 0.33f, 0.46f},
                          0.35f,
                          0.92f,
                          37};
    const struct {
        const char* name;
        SampleImage image;
    } pictures[] = {
        {"sky_sunrise.dds", ClearSkyImage(sunrise)},
        {"sky_fine.dds", ClearSkyImage(fine)},
        {"sky_sunset.dds", ClearSkyImage(sunset)},
        {"sky_cloud.dds", OvercastImage()},
        {"sky_night.dds", NightImage()},
    };
    for (const auto& p : pictures)
        AddToPack("data/Cmn/sky.tpk", p.name, EncodeDds(p.image, D3DFMT_X8R8G8B8, 1));
    AddToPack("data/Cmn/cmn.mpk", "sky.xop", EncodeXop(Dome(), 5));

    AddToPack("data/Cmn/lnz.tpk", "lnz_00.dds",
              EncodeDds(Radial(128, SunProfile, 1.0f, 1.0f, 1.0f), D3DFMT_A8R8G8B8, 1));
    AddToPack("data/Cmn/lnz.tpk", "lnz_01.dds",
              EncodeDds(Radial(64, RingProfile, 0.75f, 0.9f, 1.0f), D3DFMT_A8R8G8B8, 1));
    AddToPack("data/Cmn/lnz.tpk", "lnz_02.dds",
              EncodeDds(Radial(64, DiscProfile, 1.0f, 0.85f, 0.6f), D3DFMT_A8R8G8B8, 1));
    AddToPack("data/Cmn/lnz.tpk", "lnz_03.dds",
              EncodeDds(Radial(64, HaloProfile, 0.6f, 1.0f, 0.75f), D3DFMT_A8R8G8B8, 1));
    (void)folder;
    return true;
}

} // namespace

SAMPLEDATA_WRITER(sky, 50, WriteSky);
