// The cast target in "data\Cmn\" (models loose and in "cmn.mpk", textures
// loose and in "aso.tpk"): the mark "mark.xop", a ring with four arrows
// lying on the water; the range strip "range.xop", a band of chevrons 25
// long from the angler's frame that the game stretches to the target's
// distance; and the point "point.xop", a cone pointing down at the mark
// that bobs above it. All are drawn through the z mirror (the strip runs to
// z = -25 in the file, +25 on the water) and mostly unlit, so their colour
// is their textures'.
#include <cmath>

#include "MeshBuild.h"
#include "PaintHelpers.h"
#include "TackleArt.h"

namespace {

using namespace meshbuild;

SampleMesh Mark()
{
    std::vector<SampleMaterial> materials = {tackleart::Material(1, 1, 1, "tg_mark.dds")};
    MeshBuilder m;
    Annulus(m, 0.42f, 0.6f, 0.04f, 40, 0);
    // Four arrows pointing in at the centre.
    for (int k = 0; k < 4; ++k) {
        uint32_t first = static_cast<uint32_t>(m.VertexCount());
        Polygon(m, {{0.12f, 0.04f, 0.95f}, {0.0f, 0.04f, 0.66f}, {-0.12f, 0.04f, 0.95f}}, 0, 0.0f);
        D3DXMATRIX turn;
        D3DXMatrixRotationY(&turn, D3DX_PI / 2 * float(k));
        Transform(m, first, turn);
    }
    MirrorZ(m, ZMirror::TurnRound);
    return m.ToMesh(false, std::move(materials));
}

SampleMesh Range()
{
    std::vector<SampleMaterial> materials = {tackleart::Material(1, 1, 1, "tg_range.dds")};
    MeshBuilder m;
    const float half = 0.09f, length = 25.0f;
    uint16_t a = m.Add(D3DXVECTOR3(-half, 0.03f, 0), D3DXVECTOR3(0, 1, 0), 0, 0);
    uint16_t b = m.Add(D3DXVECTOR3(-half, 0.03f, length), D3DXVECTOR3(0, 1, 0), 0, 12);
    uint16_t c = m.Add(D3DXVECTOR3(half, 0.03f, length), D3DXVECTOR3(0, 1, 0), 1, 12);
    uint16_t d = m.Add(D3DXVECTOR3(half, 0.03f, 0), D3DXVECTOR3(0, 1, 0), 1, 0);
    m.Quad(a, b, c, d, 0);
    MirrorZ(m, ZMirror::TurnRound);
    return m.ToMesh(false, std::move(materials));
}

SampleMesh Point()
{
    std::vector<SampleMaterial> materials = {tackleart::Material(1, 1, 1, "tg_point.dds")};
    MeshBuilder m;
    // A cone, its tip down at the mark, with a cap on top.
    Lathe(m, {{0.0f, 0.1f}, {0.2f, 0.75f}}, 12, 0);
    Annulus(m, 0, 0.2f, 0.75f, 12, 0);
    MirrorZ(m, ZMirror::TurnRound);
    return m.ToMesh(false, std::move(materials));
}

SampleImage MarkTexture()
{
    const uint32_t size = 64;
    SampleImage img(size, size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            float v = float(y) / float(size - 1);
            float stripe = (x / 8) % 2 ? 1.0f : 0.85f;
            float k = (0.8f + 0.2f * std::sin(v * D3DX_PI)) * stripe;
            img.At(x, y) = paint::Argb<float>(1, 1.0f * k, 0.72f * k, 0.1f * k);
        }
    }
    return img;
}

SampleImage RangeTexture()
{
    const uint32_t size = 32;
    SampleImage img(size, size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            // A chevron per repeat, pointing away from the angler.
            float u = std::fabs(float(x) / float(size - 1) - 0.5f) * 2; // 0 middle, 1 edges
            float v = float(y) / float(size);
            float chevron = std::fmod(v + 1.0f - u * 0.35f, 1.0f);
            bool on = chevron > 0.55f && chevron < 0.85f;
            float edge = u > 0.85f ? 0.6f : 1.0f;
            img.At(x, y) = on ? paint::Argb<float>(1, 1.0f, 0.95f, 0.55f)
                              : paint::Argb<float>(1, 0.15f * edge, 0.55f * edge, 0.75f * edge);
        }
    }
    return img;
}

SampleImage PointTexture()
{
    const uint32_t size = 32;
    SampleImage img(size, size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            float v = float(y) / float(size - 1);
            float k = 0.7f + 0.3f * v;
            img.At(x, y) = paint::Argb<float>(1, 1.0f * k, 0.3f * k, 0.15f * k);
        }
    }
    return img;
}

bool WriteCastTarget(DataFolder& folder)
{
    const std::string dir = "data/Cmn/";
    using tackleart::WriteBoth;
    return WriteBoth(folder, dir, "aso.tpk", "tg_mark.dds", EncodeDds(MarkTexture(), D3DFMT_R5G6B5, 0)) &&
           WriteBoth(folder, dir, "aso.tpk", "tg_range.dds", EncodeDds(RangeTexture(), D3DFMT_R5G6B5, 0)) &&
           WriteBoth(folder, dir, "aso.tpk", "tg_point.dds", EncodeDds(PointTexture(), D3DFMT_R5G6B5, 0)) &&
           WriteBoth(folder, dir, "cmn.mpk", "mark.xop", EncodeXop(Mark(), 4)) &&
           WriteBoth(folder, dir, "cmn.mpk", "range.xop", EncodeXop(Range(), 4)) &&
           WriteBoth(folder, dir, "cmn.mpk", "point.xop", EncodeXop(Point(), 4));
}

} // namespace

SAMPLEDATA_WRITER(cast_target, 60, WriteCastTarget);
