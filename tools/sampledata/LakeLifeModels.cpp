// The lake's small life in "data/Cmn/": the two water birds "kamo.xop" (a
// mallard drake) and "woody.xop" (a grey heron wading), the bait fish
// "bait.xop" (a small silvery minnow) in "cmn.mpk", and their textures with
// the underwater dust specks "dust_00.dds" and "dust_01.dds" in "aso.tpk".
//
// The birds and the bait draw only their first material, so each model is
// one material over one texture laid out as an atlas of its parts. The
// birds float with their waterline at y = 0 and are drawn through the z
// mirror with the head along -z in the file; the bait fish is drawn as it is,
// head along +z.
#include <algorithm>
#include <cmath>
#include <vector>

#include "DdsWrite.h"
#include "MeshBuild.h"
#include "ModelWrite.h"
#include "PackWrite.h"
#include "PaintHelpers.h"
#include "SampleData.h"
#include "TackleArt.h"

namespace {

using meshbuild::Vertex;

// A part's rectangle in the atlas.
struct UvRect {
    float u0, v0, u1, v1;
};

void RemapUv(MeshBuilder& m, uint32_t first, const UvRect& r)
{
    for (uint32_t i = first; i < m.VertexCount(); ++i) {
        Vertex v = meshbuild::VertexAt(m, i);
        v.u = r.u0 + (r.u1 - r.u0) * v.u;
        v.v = r.v0 + (r.v1 - r.v0) * v.v;
        meshbuild::SetVertex(m, i, v);
    }
}

// A closed ellipsoid: a sphere turned about y, scaled to its radii, pitched
// by `pitch` (nose down for positive) and moved to its centre.
void Ellipsoid(MeshBuilder& m, const D3DXVECTOR3& centre, const D3DXVECTOR3& radii, float pitch, const UvRect& uv,
               int rings = 8, int segments = 12)
{
    uint32_t first = static_cast<uint32_t>(m.VertexCount());
    std::vector<D3DXVECTOR2> profile;
    for (int r = 0; r <= rings; ++r) {
        float a = -0.5f * D3DX_PI + D3DX_PI * float(r) / float(rings);
        profile.push_back(D3DXVECTOR2(std::cos(a), std::sin(a)));
    }
    meshbuild::Lathe(m, profile, segments, 0);
    RemapUv(m, first, uv);
    D3DXMATRIX scale, turn, move, all;
    D3DXMatrixScaling(&scale, radii.x, radii.y, radii.z);
    D3DXMatrixRotationX(&turn, pitch);
    D3DXMatrixTranslation(&move, centre.x, centre.y, centre.z);
    D3DXMatrixMultiply(&all, &scale, &turn);
    D3DXMatrixMultiply(&all, &all, &move);
    meshbuild::Transform(m, first, all);
}

// A round tube from a to b, radius ra at a and rb at b, open at both ends.
void Tube(MeshBuilder& m, const D3DXVECTOR3& a, const D3DXVECTOR3& b, float ra, float rb, const UvRect& uv,
          int segments = 8)
{
    uint32_t first = static_cast<uint32_t>(m.VertexCount());
    D3DXVECTOR3 d = b - a;
    float length = D3DXVec3Length(&d);
    meshbuild::Lathe(m, {D3DXVECTOR2(ra, 0), D3DXVECTOR2(rb, length)}, segments, 0);
    RemapUv(m, first, uv);
    // The lathe's y axis onto a -> b: rows are where x, y and z go.
    D3DXVECTOR3 dir = d / length, side, other;
    D3DXVECTOR3 helper = std::fabs(dir.x) < 0.9f ? D3DXVECTOR3(1, 0, 0) : D3DXVECTOR3(0, 0, 1);
    D3DXVec3Cross(&other, &helper, &dir);
    D3DXVec3Normalize(&other, &other);
    D3DXVec3Cross(&side, &dir, &other);
    // Rows x = side, y = dir, z = side x dir keep the handedness.
    D3DXVECTOR3 z;
    D3DXVec3Cross(&z, &side, &dir);
    D3DXMATRIX turn(side.x, side.y, side.z, 0, dir.x, dir.y, dir.z, 0, z.x, z.y, z.z, 0, 0, 0, 0, 1), move, all;
    D3DXMatrixTranslation(&move, a.x, a.y, a.z);
    D3DXMatrixMultiply(&all, &turn, &move);
    meshbuild::Transform(m, first, all);
}

// A flat two-sided fin: the triangle fan of the corners, front and back.
void Fin(MeshBuilder& m, const std::vector<D3DXVECTOR3>& corners, const UvRect& uv)
{
    for (int side = 0; side < 2; ++side) {
        std::vector<D3DXVECTOR3> c = corners;
        if (side == 1) std::reverse(c.begin(), c.end());
        D3DXVECTOR3 n = meshbuild::FaceNormal(c[0], c[1], c[2]);
        uint16_t start = static_cast<uint16_t>(m.VertexCount());
        for (size_t i = 0; i < c.size(); ++i) {
            float t = float(i) / float(c.size() - 1);
            m.Add(c[i], n, uv.u0 + (uv.u1 - uv.u0) * t, uv.v0 + (uv.v1 - uv.v0) * (i % 2 ? 1.0f : 0.0f));
        }
        for (size_t i = 1; i + 1 < c.size(); ++i)
            m.Triangle(start, static_cast<uint16_t>(start + i), static_cast<uint16_t>(start + i + 1), 0);
    }
}

SampleMaterial BirdMaterial(const char* texture)
{
    // Lit by the sun light; a little emissive keeps the small shapes readable at range.
    SampleMaterial m = tackleart::Material(1, 1, 1, texture);
    m.emissive[0] = m.emissive[1] = m.emissive[2] = 0.12f;
    return m;
}

// ---- the mallard ---------------------------------------------------------------

const UvRect kDuckBody{0, 0, 0.5f, 1}, kDuckHead{0.5f, 0, 0.75f, 0.5f}, kDuckBill{0.75f, 0, 1, 0.5f},
    kDuckNeck{0.5f, 0.5f, 0.75f, 1}, kDuckTail{0.75f, 0.5f, 1, 1};

SampleMesh Duck()
{
    MeshBuilder m;
    // Built facing +z in the world, waterline at 0: the body sits a third deep.
    Ellipsoid(m, D3DXVECTOR3(0, 0.05f, -0.02f), D3DXVECTOR3(0.14f, 0.11f, 0.28f), 0.05f, kDuckBody);
    Tube(m, D3DXVECTOR3(0, 0.10f, 0.17f), D3DXVECTOR3(0, 0.26f, 0.22f), 0.06f, 0.045f, kDuckNeck);
    Ellipsoid(m, D3DXVECTOR3(0, 0.29f, 0.24f), D3DXVECTOR3(0.06f, 0.065f, 0.085f), 0, kDuckHead, 6, 10);
    Ellipsoid(m, D3DXVECTOR3(0, 0.27f, 0.34f), D3DXVECTOR3(0.032f, 0.014f, 0.055f), 0.1f, kDuckBill, 4, 8);
    // The tail turns up at the back.
    Tube(m, D3DXVECTOR3(0, 0.08f, -0.24f), D3DXVECTOR3(0, 0.14f, -0.36f), 0.06f, 0.005f, kDuckTail, 6);
    meshbuild::MirrorZ(m, meshbuild::ZMirror::TurnRound);
    return m.ToMesh(false, {BirdMaterial("kamo.dds")});
}

SampleImage DuckTexture()
{
    SampleImage img(64, 64);
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            float u = (float(x) + 0.5f) / 64, v = (float(y) + 0.5f) / 64;
            float grain = tackleart::Noise(float(x) / 2.0f, float(y) / 4.0f, 32, 5);
            uint32_t c;
            if (u < 0.5f) {
                // Body: v runs tail (0) to breast (1) along the lathe; a grey
                // flank, a chestnut breast, a dark rump and a blue wing speculum.
                float vv = v, side = u * 2;
                float r = 0.62f, g = 0.60f, b = 0.56f;
                if (vv > 0.72f)
                    r = 0.45f, g = 0.25f, b = 0.15f; // breast
                else if (vv < 0.18f)
                    r = 0.12f, g = 0.12f, b = 0.13f; // rump
                if (vv > 0.42f && vv < 0.52f && (side > 0.15f && side < 0.35f))
                    r = 0.15f, g = 0.25f, b = 0.65f; // speculum on the near wing
                if (vv > 0.42f && vv < 0.52f && (side > 0.65f && side < 0.85f)) r = 0.15f, g = 0.25f, b = 0.65f;
                float k = 0.85f + 0.3f * grain;
                c = paint::Argb<float>(1, r * k, g * k, b * k);
            } else if (v < 0.5f && u < 0.75f) {
                c = paint::Argb<float>(1, 0.05f + 0.1f * grain, 0.32f + 0.15f * grain, 0.12f); // green head
            } else if (v < 0.5f) {
                c = paint::Argb<float>(1, 0.90f, 0.76f, 0.15f); // yellow bill
            } else if (u < 0.75f) {
                // The neck: green above a white collar.
                c = v < 0.62f ? paint::Argb<float>(1, 0.95f, 0.95f, 0.92f) : paint::Argb<float>(1, 0.08f, 0.34f, 0.14f);
            } else {
                c = paint::Argb<float>(1, 0.15f + 0.2f * grain, 0.15f + 0.2f * grain, 0.16f); // tail
            }
            img.At(x, y) = c;
        }
    }
    return img;
}

// ---- the heron -------------------------------------------------------------------

const UvRect kHeronBody{0, 0, 0.5f, 1}, kHeronNeck{0.5f, 0, 0.75f, 1}, kHeronHead{0.75f, 0, 1, 0.5f},
    kHeronBill{0.75f, 0.5f, 0.875f, 1}, kHeronLeg{0.875f, 0.5f, 1, 1};

SampleMesh Heron()
{
    MeshBuilder m;
    // Standing in the shallows: legs from below the water up to a slim body,
    // an S of a neck and a long dagger of a bill, facing +z in the world.
    for (float side : {-0.04f, 0.04f})
        Tube(m, D3DXVECTOR3(side, -0.12f, 0.0f), D3DXVECTOR3(side * 0.8f, 0.48f, 0.0f), 0.012f, 0.016f, kHeronLeg, 5);
    Ellipsoid(m, D3DXVECTOR3(0, 0.60f, -0.02f), D3DXVECTOR3(0.10f, 0.12f, 0.27f), -0.35f, kHeronBody);
    Tube(m, D3DXVECTOR3(0, 0.66f, 0.16f), D3DXVECTOR3(0, 0.80f, 0.24f), 0.045f, 0.035f, kHeronNeck, 6);
    Tube(m, D3DXVECTOR3(0, 0.80f, 0.24f), D3DXVECTOR3(0, 0.93f, 0.22f), 0.035f, 0.03f, kHeronNeck, 6);
    Ellipsoid(m, D3DXVECTOR3(0, 0.96f, 0.25f), D3DXVECTOR3(0.04f, 0.045f, 0.07f), 0, kHeronHead, 6, 10);
    Tube(m, D3DXVECTOR3(0, 0.955f, 0.30f), D3DXVECTOR3(0, 0.94f, 0.46f), 0.018f, 0.002f, kHeronBill, 6);
    // The back plumes hang over the tail.
    Tube(m, D3DXVECTOR3(0, 0.63f, -0.2f), D3DXVECTOR3(0, 0.55f, -0.36f), 0.05f, 0.004f, kHeronBody, 6);
    meshbuild::MirrorZ(m, meshbuild::ZMirror::TurnRound);
    return m.ToMesh(false, {BirdMaterial("woody.dds")});
}

SampleImage HeronTexture()
{
    SampleImage img(64, 64);
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            float u = (float(x) + 0.5f) / 64, v = (float(y) + 0.5f) / 64;
            float grain = tackleart::Noise(float(x) / 2.0f, float(y) / 3.0f, 32, 9);
            uint32_t c;
            if (u < 0.5f) {
                // Blue-grey wings over a paler underside, dark flight feathers at the tail.
                float k = 0.85f + 0.25f * grain;
                float under =
                    std::fabs(u * 2 - 0.5f) < 0.18f ? 1.0f : 0.0f; // the lathe's -x side faces down after the pitch
                float r = 0.50f + 0.25f * under, g = 0.54f + 0.22f * under, b = 0.60f + 0.18f * under;
                if (v < 0.2f) r = 0.18f, g = 0.19f, b = 0.22f;
                c = paint::Argb<float>(1, r * k, g * k, b * k);
            } else if (u < 0.75f) {
                // The neck: white with a dotted black line down the front.
                bool line = std::fabs(u - 0.625f) < 0.02f && (y % 6) < 3;
                c = line ? paint::Argb<float>(1, 0.1f, 0.1f, 0.12f) : paint::Argb<float>(1, 0.92f, 0.92f, 0.9f);
            } else if (v < 0.5f) {
                // The head: white with the black crest stripe over the eye.
                bool crest = std::fabs(v - 0.3f) < 0.07f;
                c = crest ? paint::Argb<float>(1, 0.08f, 0.08f, 0.1f) : paint::Argb<float>(1, 0.94f, 0.94f, 0.92f);
            } else if (u < 0.875f) {
                c = paint::Argb<float>(1, 0.88f, 0.70f, 0.20f); // yellow bill
            } else {
                c = paint::Argb<float>(1, 0.45f, 0.38f, 0.25f); // legs
            }
            img.At(x, y) = c;
        }
    }
    return img;
}

// ---- the bait fish ----------------------------------------------------------------

const UvRect kBaitBody{0, 0, 0.75f, 1}, kBaitFin{0.75f, 0, 1, 1};

SampleMesh BaitFish()
{
    MeshBuilder m;
    // 8 long, head along +z: a slender body and a forked tail.
    Ellipsoid(m, D3DXVECTOR3(0, 0, 0.005f), D3DXVECTOR3(0.008f, 0.014f, 0.04f), 0, kBaitBody, 6, 8);
    Fin(m,
        {D3DXVECTOR3(0, 0, -0.03f), D3DXVECTOR3(0, 0.014f, -0.052f), D3DXVECTOR3(0, 0, -0.045f),
         D3DXVECTOR3(0, -0.014f, -0.052f)},
        kBaitFin);
    return m.ToMesh(false, {tackleart::Material(1, 1, 1, "bait.dds", 0.9f, 30)});
}

SampleImage BaitTexture()
{
    SampleImage img(32, 32);
    for (uint32_t y = 0; y < 32; ++y) {
        for (uint32_t x = 0; x < 32; ++x) {
            float u = (float(x) + 0.5f) / 32;
            uint32_t c;
            if (u < 0.75f) {
                // Around the body: u 0 and 1 are the lathe's seam (+z side,
                // turned to the front). Olive back (the upper half), a dark
                // line along the side and a silver-white belly.
                float a = u / 0.75f * 2 * 3.14159265f;
                float up = -std::cos(a);    // the lathe starts at +z; the back is at the middle
                float k = up * 0.5f + 0.5f; // 0 belly, 1 back... roughly
                float r = 0.90f - 0.55f * k, g = 0.92f - 0.45f * k, b = 0.94f - 0.55f * k;
                if (std::fabs(up) < 0.12f) r *= 0.55f, g *= 0.6f, b *= 0.7f;
                c = paint::Argb<float>(1, r, g, b);
            } else {
                c = paint::Argb<float>(1, 0.62f, 0.66f, 0.62f);
            }
            img.At(x, y) = c;
        }
    }
    return img;
}

// ---- dust ------------------------------------------------------------------------------

SampleImage DustSpeck(float r, float g, float b, uint32_t seed)
{
    SampleImage img(16, 16);
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 16; ++x) {
            float dx = (float(x) + 0.5f) / 8 - 1, dy = (float(y) + 0.5f) / 8 - 1;
            float d = std::sqrt(dx * dx + dy * dy) * (0.85f + 0.3f * tackleart::Noise(float(x), float(y), 16, seed));
            float a = d < 1 ? (1 - d) * (1 - d) * 1.6f : 0.0f;
            img.At(x, y) = paint::Argb<float>(a > 1 ? 1.0f : a, r, g, b);
        }
    }
    return img;
}

bool WriteLakeLife(DataFolder& folder)
{
    AddToPack("data/Cmn/cmn.mpk", "kamo.xop", EncodeXop(Duck(), 4));
    AddToPack("data/Cmn/cmn.mpk", "woody.xop", EncodeXop(Heron(), 4));
    AddToPack("data/Cmn/cmn.mpk", "bait.xop", EncodeXop(BaitFish(), 4));
    AddToPack("data/Cmn/aso.tpk", "kamo.dds", EncodeDds(DuckTexture(), D3DFMT_X8R8G8B8, 1));
    AddToPack("data/Cmn/aso.tpk", "woody.dds", EncodeDds(HeronTexture(), D3DFMT_X8R8G8B8, 1));
    AddToPack("data/Cmn/aso.tpk", "bait.dds", EncodeDds(BaitTexture(), D3DFMT_X8R8G8B8, 1));
    AddToPack("data/Cmn/aso.tpk", "dust_00.dds", EncodeDds(DustSpeck(0.80f, 0.85f, 0.75f, 3), D3DFMT_A8R8G8B8, 1));
    AddToPack("data/Cmn/aso.tpk", "dust_01.dds", EncodeDds(DustSpeck(0.65f, 0.55f, 0.40f, 8), D3DFMT_A8R8G8B8, 1));
    (void)folder;
    return true;
}

} // namespace

SAMPLEDATA_WRITER(lake_life, 50, WriteLakeLife);
