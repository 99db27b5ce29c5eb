// The fishing rod in "data\rod\" (loose and in "rod.mpk", textures in
// "rod.tpk" and loose): the handle "rd_1.xop" (a cork grip, the reel seat
// and a spinning reel hanging below it), 0.125 long along +y, and the
// segment "rd_0.xop", a dark blank 0.15 long along +y with a guide, which
// the game draws nine times scaled down across the rod toward the tip.
// Both are drawn through the z mirror, so they are built in the rod's own
// frame (reel side +z) and mirrored.
#include "MeshBuild.h"
#include "PaintHelpers.h"
#include "TackleArt.h"

namespace {

using namespace meshbuild;
using tackleart::Material;

enum RodMaterial { CORK, SEAT, REEL, SPOOL, BLANK, GUIDE };

std::vector<SampleMaterial> RodMaterials()
{
    return {Material(1.0f, 0.92f, 0.8f, "rd_cork.dds"),  Material(0.25f, 0.25f, 0.28f, "", 0.6f, 20),
            Material(0.16f, 0.16f, 0.19f, "", 0.7f, 24), Material(0.85f, 0.68f, 0.22f, "", 0.9f, 30),
            Material(0.14f, 0.12f, 0.16f, "", 0.8f, 40), Material(0.75f, 0.76f, 0.8f, "", 0.9f, 40)};
}

SampleMesh Handle()
{
    std::vector<SampleMaterial> materials = RodMaterials();
    MeshBuilder m;
    // Butt cap, cork grip, seat, fore grip.
    Lathe(m, {{0.0f, 0.0f}, {0.011f, 0.0f}, {0.012f, 0.004f}}, 10, SEAT);
    Lathe(m, {{0.012f, 0.004f}, {0.0135f, 0.02f}, {0.0135f, 0.055f}, {0.012f, 0.07f}}, 10, CORK);
    Lathe(m, {{0.012f, 0.07f}, {0.0095f, 0.072f}, {0.0095f, 0.105f}, {0.0105f, 0.107f}}, 10, SEAT);
    Lathe(m, {{0.0105f, 0.107f}, {0.0105f, 0.118f}, {0.0075f, 0.125f}}, 10, CORK);
    // The reel: a foot down from the seat, the body and spool, a crank.
    Box(m, {-0.003f, 0.082f, 0.009f}, {0.003f, 0.096f, 0.032f}, REEL);
    uint32_t first = static_cast<uint32_t>(m.VertexCount());
    Lathe(m, {{0.0f, -0.016f}, {0.016f, -0.016f}, {0.018f, -0.01f}, {0.018f, 0.012f}, {0.0f, 0.014f}}, 12, REEL);
    Lathe(m, {{0.0f, 0.012f}, {0.02f, 0.013f}, {0.021f, 0.026f}, {0.0f, 0.03f}}, 12, SPOOL);
    D3DXMATRIX place;
    D3DXMatrixTranslation(&place, 0, 0.095f, 0.045f);
    Transform(m, first, place);
    Box(m, {0.017f, 0.085f, 0.04f}, {0.022f, 0.09f, 0.075f}, REEL);
    Box(m, {0.022f, 0.082f, 0.07f}, {0.034f, 0.093f, 0.078f}, SEAT);
    MirrorZ(m, ZMirror::TurnRound);
    return m.ToMesh(false, std::move(materials));
}

SampleMesh Segment()
{
    std::vector<SampleMaterial> materials = RodMaterials();
    MeshBuilder m;
    // Thicker than a real blank, so that the rod reads at a distance.
    const float r = 0.0105f;
    Lathe(m, {{r, 0.0f}, {r * 0.96f, 0.075f}, {r * 0.92f, 0.15f}}, 8, BLANK);
    // A guide near the top on the reel side: a foot and a square ring.
    Box(m, {-0.0012f, 0.128f, r * 0.9f}, {0.0012f, 0.138f, r * 0.9f + 0.006f}, GUIDE);
    const float c = r * 0.9f + 0.011f, h = 0.0045f, t = 0.0009f;
    Box(m, {-h, 0.131f, c - h}, {h, 0.133f, c - h + t}, GUIDE);
    Box(m, {-h, 0.131f, c + h - t}, {h, 0.133f, c + h}, GUIDE);
    Box(m, {-h, 0.131f, c - h}, {-h + t, 0.133f, c + h}, GUIDE);
    Box(m, {h - t, 0.131f, c - h}, {h, 0.133f, c + h}, GUIDE);
    MirrorZ(m, ZMirror::TurnRound);
    return m.ToMesh(false, std::move(materials));
}

SampleImage CorkTexture()
{
    const uint32_t size = 64;
    SampleImage img(size, size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            float n = tackleart::Fbm(x, y, size, 8, 3, 71);
            float pit = tackleart::Noise(float(x) * 0.5f, float(y) * 0.5f, 32, 5) > 0.82f ? 0.55f : 1.0f;
            float ring = (y % 16 == 0) ? 0.8f : 1.0f; // the joins of the cork rings
            float k = (0.62f + 0.38f * n) * pit * ring;
            img.At(x, y) = paint::Argb<float>(1, 0.78f * k, 0.6f * k, 0.4f * k);
        }
    }
    return img;
}

bool WriteRod(DataFolder& folder)
{
    const std::string dir = "data/rod/";
    return tackleart::WriteBoth(folder, dir, "rod.tpk", "rd_cork.dds", EncodeDds(CorkTexture(), D3DFMT_R5G6B5, 0)) &&
           tackleart::WriteBoth(folder, dir, "rod.mpk", "rd_1.xop", EncodeXop(Handle(), 4)) &&
           tackleart::WriteBoth(folder, dir, "rod.mpk", "rd_0.xop", EncodeXop(Segment(), 4));
}

} // namespace

SAMPLEDATA_WRITER(rod, 60, WriteRod);
