// The boat lamp in "data\Cmn\" (models loose and in "cmn.mpk", their
// textures loose and in "aso.tpk"): the light beam "spot.xop", a cone from
// the lamp at the bow out and down to a pool of light on the water ahead,
// which the game adds to the night picture unlit; "spot2.xop", a narrower
// beam the lamp loads beside it; and the flare sprite "flare.dds", a warm
// star of light on black, also added. Built in the boat's frame and
// mirrored in z, as the game draws the beam through the z mirror.
#include <cmath>

#include "MeshBuild.h"
#include "PaintHelpers.h"
#include "TackleArt.h"

namespace {

using namespace meshbuild;

enum LampMaterial { BEAM, POOL };

// A cone from the lamp to the water, rings along its axis.
SampleMesh Beam(float length, float radius, float poolLength)
{
    std::vector<SampleMaterial> materials = {tackleart::Material(1, 1, 1, "lp_beam.dds"),
                                             tackleart::Material(1, 1, 1, "lp_pool.dds")};
    MeshBuilder m;
    const D3DXVECTOR3 lamp(0, 0.72f, 2.98f);
    D3DXVECTOR3 axis(0, -0.72f, length);
    const float along = D3DXVec3Length(&axis);
    D3DXVec3Normalize(&axis, &axis);
    // A frame about the axis: side along x, lift perpendicular to both.
    D3DXVECTOR3 side(1, 0, 0), lift;
    D3DXVec3Cross(&lift, &axis, &side);
    std::vector<std::vector<D3DXVECTOR3>> rings;
    const int around = 16, steps = 6;
    for (int r = 0; r <= steps; ++r) {
        float t = float(r) / float(steps);
        float rad = 0.06f + (radius - 0.06f) * t;
        std::vector<D3DXVECTOR3> ring;
        for (int a = 0; a < around; ++a) {
            // Rings advance along the axis; points run so the outside is the front.
            float ang = -2 * D3DX_PI * float(a) / float(around);
            ring.push_back(lamp + axis * (along * t) + side * (rad * std::cos(ang)) + lift * (rad * std::sin(ang)));
        }
        rings.push_back(ring);
    }
    // The far end stops short of the texture's wrap back to the bright lamp row.
    Loft(m, rings, true, BEAM, 1, 0.94f);
    // The pool of light where the beam meets the water.
    uint32_t first = static_cast<uint32_t>(m.VertexCount());
    Annulus(m, 0, 1, 0.02f, 24, POOL);
    D3DXMATRIX stretch, place;
    D3DXMatrixScaling(&stretch, radius * 1.1f, 1, poolLength);
    D3DXMatrixTranslation(&place, 0, 0, lamp.z + length * 0.92f);
    Transform(m, first, stretch * place);
    MirrorZ(m, ZMirror::TurnRound);
    return m.ToMesh(false, std::move(materials));
}

SampleImage BeamTexture()
{
    const uint32_t size = 64;
    SampleImage img(size, size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            float v = float(y) / float(size - 1); // 0 at the lamp
            float fall = std::pow(1.0f - v, 1.6f) * 0.32f + 0.03f * (1.0f - v);
            float shimmer = 0.85f + 0.15f * tackleart::Fbm(x, y, size, 4, 2, 41);
            float k = fall * shimmer;
            img.At(x, y) = paint::Argb<float>(1, k, k * 0.93f, k * 0.72f);
        }
    }
    return img;
}

SampleImage PoolTexture()
{
    const uint32_t size = 64;
    SampleImage img(size, size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            float v = float(y) / float(size - 1); // 0 at the centre, 1 at the rim
            float k = 0.3f * (1.0f - v * v) * (0.8f + 0.2f * tackleart::Fbm(x, y, size, 8, 2, 43));
            img.At(x, y) = paint::Argb<float>(1, k, k * 0.92f, k * 0.7f);
        }
    }
    return img;
}

// A round glow with four soft rays, black where no light is.
SampleImage FlareTexture()
{
    const uint32_t size = 64;
    SampleImage img(size, size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            float dx = (float(x) + 0.5f) / float(size) * 2 - 1, dy = (float(y) + 0.5f) / float(size) * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            float glow = std::exp(-r * r * 9.0f) + 0.35f * std::exp(-r * r * 2.5f);
            float rays = std::exp(-std::fabs(dx) * 30.0f) + std::exp(-std::fabs(dy) * 30.0f);
            float k = glow + 0.5f * rays * std::max(0.0f, 1.0f - r);
            k *= std::max(0.0f, 1.0f - r * r); // nothing at the rim
            img.At(x, y) = paint::Argb<float>(1, k, k * 0.9f, k * 0.7f);
        }
    }
    return img;
}

bool WriteBoatLamp(DataFolder& folder)
{
    const std::string dir = "data/Cmn/";
    using tackleart::WriteBoth;
    return WriteBoth(folder, dir, "aso.tpk", "lp_beam.dds", EncodeDds(BeamTexture(), D3DFMT_R5G6B5, 0)) &&
           WriteBoth(folder, dir, "aso.tpk", "lp_pool.dds", EncodeDds(PoolTexture(), D3DFMT_R5G6B5, 0)) &&
           WriteBoth(folder, dir, "aso.tpk", "flare.dds", EncodeDds(FlareTexture(), D3DFMT_R5G6B5, 1)) &&
           WriteBoth(folder, dir, "cmn.mpk", "spot.xop", EncodeXop(Beam(7.5f, 1.9f, 2.4f), 4)) &&
           WriteBoth(folder, dir, "cmn.mpk", "spot2.xop", EncodeXop(Beam(5.5f, 1.1f, 1.5f), 4));
}

} // namespace

SAMPLEDATA_WRITER(boat_lamp, 60, WriteBoatLamp);
