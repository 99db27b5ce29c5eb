// The first spot's river and falls, in "data/Point1/" (in "point1.mpk" and
// "point1.tpk", and loose beside them): the river running down its notch
// in the cliff ("wf_01.xop"), the falling sheet down the cliff into the lake
// ("wf_02.xop"), both translucent in their vertex colours with the texture
// coordinate v running downstream, the points at the foot of the falls the
// spray rises from ("wf_p0.xop") and the streaked water ("river.dds"). The
// falls' sound, "se32.wav", is the sound writer's.
#include <cmath>
#include <cstdio>

#include "LakeSpotScenery.h"
#include "LakeSpots.h"
#include "MeshBuild.h"
#include "PackWrite.h"
#include "PaintHelpers.h"
#include "SampleData.h"

using namespace lakespots;
using meshbuild::Material;

namespace {

constexpr int kSpot = 1;
constexpr float kHalfWidth = kRiverHalfWidth;

struct Frame {
    float out[2];  // downstream on the ground: towards the lake
    float side[2]; // across the river
    float lip[2];  // the top of the falls on the ground
};

Frame RiverFrame()
{
    Frame f;
    f.out[0] = -std::sin(kRiverAngle), f.out[1] = -std::cos(kRiverAngle);
    f.side[0] = std::cos(kRiverAngle), f.side[1] = -std::sin(kRiverAngle);
    float shore = ShoreRadius(kSpot, kRiverAngle);
    f.lip[0] = (shore + 1.0f) * std::sin(kRiverAngle);
    f.lip[1] = (shore + 1.0f) * std::cos(kRiverAngle);
    return f;
}

// A strip along a centre line of (distance downstream from the lip, height)
// points, both sides, double-sided; v grows downstream.
MeshBuilder Strip(const std::vector<std::pair<float, float>>& line, float alphaTop, float alphaFoot)
{
    const Frame f = RiverFrame();
    MeshBuilder mesh;
    float v = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (i > 0) {
            float ds = line[i].first - line[i - 1].first, dy = line[i].second - line[i - 1].second;
            v += std::sqrt(ds * ds + dy * dy) / 6.0f;
        }
        float t = static_cast<float>(i) / static_cast<float>(line.size() - 1);
        uint32_t colour = paint::Argb<float>(alphaTop + (alphaFoot - alphaTop) * t, 0.8f, 0.9f, 0.95f);
        for (int side = -1; side <= 1; side += 2) {
            float x = f.lip[0] + f.out[0] * line[i].first + f.side[0] * kHalfWidth * side;
            float z = f.lip[1] + f.out[1] * line[i].first + f.side[1] * kHalfWidth * side;
            mesh.Add(x, line[i].second, z, 0, 1, 0, side < 0 ? 0.0f : 1.0f, v, colour);
        }
    }
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        uint16_t a = static_cast<uint16_t>(2 * i), b = static_cast<uint16_t>(a + 1);
        mesh.Quad(a, b, static_cast<uint16_t>(b + 2), static_cast<uint16_t>(a + 2));
    }
    mesh.MakeDoubleSided();
    return mesh;
}

// The river in its notch, from well upstream down to the lip.
MeshBuilder River()
{
    std::vector<std::pair<float, float>> line;
    for (int i = 0; i <= 10; ++i) {
        float upstream = 40.0f * (1.0f - i / 10.0f);
        line.push_back({-upstream, kFallsTop - 0.1f + 0.04f * (upstream + 1.0f)});
    }
    return Strip(line, 0.55f, 0.7f);
}

// The falling sheet: over the lip, leaping clear of the cliff's face, into
// the lake.
MeshBuilder Falls()
{
    std::vector<std::pair<float, float>> line;
    for (int i = 0; i <= 8; ++i) {
        float t = i / 8.0f;
        line.push_back({0.2f + 1.6f * t + 1.2f * t * t, (kFallsTop - 0.1f) * (1.0f - t) + 0.02f});
    }
    return Strip(line, 0.75f, 0.85f);
}

// The spray points: along the foot of the falls, on the water.
MeshBuilder SprayPoints()
{
    const Frame f = RiverFrame();
    MeshBuilder mesh;
    for (int i = 0; i < 12; ++i) {
        float across = kHalfWidth * (2.0f * i / 11.0f - 1.0f);
        float out = 2.9f + 0.4f * (i % 3);
        mesh.Add(f.lip[0] + f.out[0] * out + f.side[0] * across, 0.05f, f.lip[1] + f.out[1] * out + f.side[1] * across,
                 0, 1, 0, 0, 0);
    }
    // The points as a ribbon of triangles, so that the model is a mesh.
    for (uint16_t i = 0; i + 2 < 12; ++i) {
        mesh.Triangle(i, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 2));
    }
    return mesh;
}

// Streaks of white water along v over a pale blue ground, tiling.
SampleImage RiverTexture()
{
    using namespace spotscenery;
    SampleImage img(64, 128);
    for (uint32_t y = 0; y < 128; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            double streak = TiledNoise(x / 4.0, y / 24.0, 16, 201);
            double fine = TiledNoise(x / 2.0, y / 6.0, 32, 202);
            double v = 0.45 + 0.45 * std::pow(streak, 2.0) + 0.15 * fine;
            img.At(x, y) = paint::Argb<float>(0.5 + 0.5 * streak, v * 0.9, v * 0.97, v);
        }
    }
    return img;
}

bool WriteWaterfall(DataFolder& folder)
{
    const Bytes river = EncodeXop(meshbuild::WorldMesh(River(), true, {Material(1, 1, 1, "river.dds")}), 4);
    const Bytes falls = EncodeXop(meshbuild::WorldMesh(Falls(), true, {Material(1, 1, 1, "river.dds")}), 4);
    const Bytes spray = EncodeXop(meshbuild::WorldMesh(SprayPoints(), false, {Material(1, 1, 1, "")}), 4);
    const Bytes texture = EncodeDds(RiverTexture(), D3DFMT_A8R8G8B8);
    AddToPack("data/Point1/point1.mpk", "wf_01.xop", river);
    AddToPack("data/Point1/point1.mpk", "wf_02.xop", falls);
    AddToPack("data/Point1/point1.mpk", "wf_p0.xop", spray);
    AddToPack("data/Point1/point1.tpk", "river.dds", texture);
    return folder.Write("data/Point1/wf_01.xop", river) && folder.Write("data/Point1/wf_02.xop", falls) &&
           folder.Write("data/Point1/wf_p0.xop", spray) && folder.Write("data/Point1/river.dds", texture);
}

} // namespace

SAMPLEDATA_WRITER(waterfall, 61, WriteWaterfall);
