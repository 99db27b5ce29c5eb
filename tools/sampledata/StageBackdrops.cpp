// What each lake spot's stage loads of its own beyond the lake: the far
// hills standing round the lake ("bg.xop", hazy ridges against the sky, with
// their picture "bg.dds") and their silhouette for the lens-flare probe
// ("flare.xop", the same ridges plain and bright), in "point%d.mpk" and
// "point%d.tpk".
#include <cmath>
#include <cstdio>

#include "DdsWrite.h"
#include "ModelWrite.h"
#include "PackWrite.h"
#include "SampleData.h"

namespace {

constexpr float kTau = 6.2831853f;
constexpr int kColumns = 96;
constexpr float kInnerRadius = 190.0f;

// The ridge line of a spot: a few hills in a row, different at every spot.
float RidgeHeight(int spot, float angle)
{
    const float s = static_cast<float>(spot);
    float h = 14.0f + 9.0f * std::sin(angle * 3.0f + s * 1.7f) + 6.0f * std::sin(angle * 7.0f + s * 0.9f) +
              3.0f * std::sin(angle * 13.0f + s * 2.3f);
    if (spot >= 3) {
        // The mountain spots: higher and sharper.
        h += 10.0f + 8.0f * std::fabs(std::sin(angle * 5.0f + s));
    }
    return h;
}

// The ridges as a band of quads from below the water line up to the ridge,
// facing the lake, each triangle in both windings so that either cull mode
// shows it.
SampleMesh Ridges(int spot, const SampleMaterial& material)
{
    SampleMesh mesh;
    for (int i = 0; i <= kColumns; ++i) {
        const float a = kTau * static_cast<float>(i) / kColumns;
        const float c = std::cos(a);
        const float s = std::sin(a);
        const float radius = kInnerRadius + 25.0f * std::sin(a * 2.0f + static_cast<float>(spot));
        const float u = static_cast<float>(i) / kColumns * 8.0f;
        mesh.AddVertex(c * radius, -5.0f, s * radius, -c, 0, -s, u, 1.0f);
        mesh.AddVertex(c * radius, RidgeHeight(spot, a), s * radius, -c, 0, -s, u, 0.0f);
    }
    for (int i = 0; i < kColumns; ++i) {
        const uint16_t b0 = static_cast<uint16_t>(2 * i);
        const uint16_t t0 = static_cast<uint16_t>(b0 + 1);
        const uint16_t b1 = static_cast<uint16_t>(b0 + 2);
        const uint16_t t1 = static_cast<uint16_t>(b0 + 3);
        for (uint16_t v : {b0, t0, b1, t0, t1, b1, b0, b1, t0, t0, b1, t1}) {
            mesh.indices.push_back(v);
        }
        for (int t = 0; t < 4; ++t) {
            mesh.attributes.push_back(0);
        }
    }
    mesh.materials.push_back(material);
    return mesh;
}

// Far hills in haze: darker forest at the foot, blue-grey towards the ridge.
SampleImage HillPicture(int spot)
{
    SampleImage image(64, 64);
    const float mountain = spot >= 3 ? 1.0f : 0.0f;
    for (uint32_t y = 0; y < 64; ++y) {
        const float t = static_cast<float>(y) / 63.0f; // 0 at the ridge, 1 at the foot
        for (uint32_t x = 0; x < 64; ++x) {
            const float n = 0.06f * std::sin(static_cast<float>(x) * 0.9f + static_cast<float>(y) * 0.35f) +
                            0.04f * std::sin(static_cast<float>(x * 3 + y) * 0.7f);
            float r = (0.46f - 0.22f * t) + n + 0.06f * mountain;
            float g = (0.54f - 0.2f * t) + n;
            float b = (0.62f - 0.26f * t) + n + 0.04f * mountain;
            auto to8 = [](float v) { return static_cast<uint32_t>(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f); };
            image.At(x, y) = 0xFF000000u | (to8(r) << 16) | (to8(g) << 8) | to8(b);
        }
    }
    return image;
}

bool WriteStageBackdrops(DataFolder&)
{
    for (int spot = 1; spot <= 5; ++spot) {
        char models[64];
        char textures[64];
        std::snprintf(models, sizeof models, "data/Point%d/point%d.mpk", spot, spot);
        std::snprintf(textures, sizeof textures, "data/Point%d/point%d.tpk", spot, spot);

        SampleMaterial hills;
        hills.ambient[0] = hills.ambient[1] = hills.ambient[2] = 0.8f;
        hills.texture = "bg.dds";
        AddToPack(models, "bg.xop", EncodeXop(Ridges(spot, hills), 4));
        AddToPack(textures, "bg.dds", EncodeDds(HillPicture(spot), D3DFMT_A8R8G8B8));

        SampleMaterial silhouette;
        silhouette.emissive[0] = silhouette.emissive[1] = silhouette.emissive[2] = 1.0f;
        silhouette.emissive[3] = 1.0f;
        AddToPack(models, "flare.xop", EncodeXop(Ridges(spot, silhouette), 4));
    }
    return true;
}

} // namespace

SAMPLEDATA_WRITER(stage_backdrops, 62, WriteStageBackdrops);
