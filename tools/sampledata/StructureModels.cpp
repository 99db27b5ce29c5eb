// The structures that stand in the lakes, in "Data/struct/": a weed bed
// ("st_02.xop"), a boulder ("st_03.xop"), a stump ("st_04.xop"), dock piles
// ("st_07.xop") and a fallen tree ("st_08.xop"), in "struct.mpk" with their
// textures in "struct.tpk". They are drawn unlit under water with their
// shading in the vertex colours, as they stand in the world (no mirror), the
// outside facing out; the boulder and the stump collide and keep all their
// geometry within 1.5 and 1.0 of their origin, which stands on the bed.
#include <cmath>
#include <cstdio>

#include "DdsWrite.h"
#include "LakeSpotScenery.h"
#include "MeshBuild.h"
#include "PackWrite.h"
#include "PaintHelpers.h"
#include "SampleData.h"

using meshbuild::Material;

namespace {

constexpr const char* kModelPack = "data/struct/struct.mpk";
constexpr const char* kTexturePack = "data/struct/struct.tpk";

// The weed texture's solid rows, from this one down, and a point in them.
constexpr uint32_t kWeedSolidRow = 58;
constexpr float kWeedSolidU = 0.5f, kWeedSolidV = 61.0f / 64.0f;
constexpr float kTau = 6.2831853f;

// Light from above and the sun's side, as the lake's underwater light falls.
float Shade(const float* n) { return 0.45f + 0.4f * std::fmax(0.0f, n[1]) + 0.15f * std::fmax(0.0f, n[0] + n[2]); }

std::function<uint32_t(const float*, const float*)> Tint(float r, float g, float b)
{
    return [=](const float*, const float* n) {
        float s = Shade(n);
        return paint::Argb<float>(1, r * s, g * s, b * s);
    };
}

// A lumpy boulder, wider than tall, sunk a little into the bed.
MeshBuilder Boulder()
{
    MeshBuilder mesh;
    const int rings = 8, segments = 12;
    const float cy = 0.25f;
    auto radius = [](float lat, float lon) {
        return 1.0f + 0.12f * std::sin(3 * lon + 1.0f) * std::cos(2 * lat) + 0.08f * std::cos(5 * lon + 2 * lat);
    };
    for (int i = 0; i <= rings; ++i) {
        float lat = -1.5707963f + 3.1415926f * i / rings;
        for (int j = 0; j <= segments; ++j) {
            float lon = 6.2831853f * j / segments;
            float r = radius(lat, lon);
            float n[3] = {std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
            float x = 1.1f * r * n[0], y = cy + 0.8f * r * n[1], z = 1.05f * r * n[2];
            float s = Shade(n) * (0.9f + 0.1f * std::sin(9 * lon + 4 * lat));
            // Grey stone, greener low down where algae grow on it.
            float algae = 1.0f - std::fmin(1.0f, std::fmax(0.0f, (y + 0.2f) / 1.2f));
            mesh.Add(x, y, z, n[0], n[1], n[2], 2.0f * j / segments, 1.0f * i / rings,
                     paint::Argb<float>(1, (0.46f - 0.12f * algae) * s, (0.46f + 0.02f * algae) * s,
                                        (0.42f - 0.14f * algae) * s));
        }
    }
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            uint16_t a = static_cast<uint16_t>(i * (segments + 1) + j), b = static_cast<uint16_t>(a + 1);
            uint16_t c = static_cast<uint16_t>(a + segments + 1), d = static_cast<uint16_t>(c + 1);
            mesh.Triangle(a, b, d);
            mesh.Triangle(a, d, c);
        }
    }
    mesh.FaceAwayFrom(0, cy, 0);
    return mesh;
}

// A stump with a flared foot and a broken top, 0.9 tall.
MeshBuilder Stump()
{
    MeshBuilder mesh;
    auto bark = Tint(0.42f, 0.32f, 0.22f);
    const float foot[3] = {0, -0.25f, 0}, knee[3] = {0, 0.15f, 0}, top[3] = {0, 0.85f, 0};
    meshbuild::Tube(mesh, foot, knee, 0.55f, 0.36f, 10, false, 1.0f, bark);
    meshbuild::Tube(mesh, knee, top, 0.36f, 0.3f, 10, true, 1.0f, bark);
    // Two roots running out along the bed.
    const float r0[3] = {0.2f, 0.0f, 0.1f}, r1[3] = {0.8f, -0.15f, 0.35f};
    const float q0[3] = {-0.15f, 0.0f, -0.2f}, q1[3] = {-0.55f, -0.15f, -0.7f};
    meshbuild::Tube(mesh, r0, r1, 0.14f, 0.06f, 6, true, 1.0f, bark);
    meshbuild::Tube(mesh, q0, q1, 0.12f, 0.05f, 6, true, 1.0f, bark);
    return mesh;
}

// Two rows of piles under a jetty, with a cross brace, rising out of the water.
MeshBuilder Piles()
{
    MeshBuilder mesh;
    auto wood = Tint(0.36f, 0.3f, 0.24f);
    for (int row = 0; row < 2; ++row) {
        for (int k = 0; k < 3; ++k) {
            float x = row ? 1.1f : -1.1f, z = -2.0f + 2.0f * k;
            const float a[3] = {x, -0.4f, z}, b[3] = {x, 6.0f, z};
            meshbuild::Tube(mesh, a, b, 0.13f, 0.12f, 8, true, 0.5f, wood);
        }
    }
    const float a[3] = {-1.1f, 0.3f, -2.0f}, b[3] = {1.1f, 2.2f, 0.0f};
    meshbuild::Tube(mesh, a, b, 0.06f, 0.06f, 6, false, 0.5f, wood);
    return mesh;
}

// A fallen tree: a trunk from its root plate on the bed rising into the
// water, and bare branches.
MeshBuilder FallenTree()
{
    MeshBuilder mesh;
    auto bark = Tint(0.38f, 0.33f, 0.27f);
    const float base[3] = {0, 0.3f, -3.5f}, tip[3] = {0, 1.8f, 4.0f};
    meshbuild::Tube(mesh, base, tip, 0.38f, 0.12f, 10, true, 0.4f, bark);
    const float branches[5][6] = {{0, 0.8f, -1.0f, 1.4f, 1.9f, 0.2f},
                                  {0, 1.0f, 0.0f, -1.6f, 2.4f, 1.0f},
                                  {0, 1.3f, 1.5f, 1.2f, 2.7f, 2.8f},
                                  {0, 1.5f, 2.6f, -1.0f, 2.6f, 3.6f},
                                  {0, 0.6f, -2.0f, -1.3f, 0.1f, -1.2f}};
    for (const auto& br : branches) {
        meshbuild::Tube(mesh, br, br + 3, 0.09f, 0.03f, 5, true, 0.4f, bark);
    }
    // The root plate, upright at the base.
    const float plateA[3] = {0, 0.35f, -3.7f}, plateB[3] = {0, 0.35f, -3.4f};
    meshbuild::Tube(mesh, plateA, plateB, 1.0f, 0.9f, 10, true, 1.0f, Tint(0.3f, 0.25f, 0.2f));
    return mesh;
}

// A weed bed: tufts of long ribbon blades swaying, seen from both sides.
MeshBuilder WeedBed()
{
    MeshBuilder mesh;
    for (int t = 0; t < 14; ++t) {
        float a = t * 2.39996f, d = 1.7f * std::sqrt((t + 0.5f) / 14.0f);
        float cx = d * std::sin(a), cz = d * std::cos(a);
        float h = 0.9f + 0.9f * spotscenery::Hash(t, 1, 5);
        for (int k = 0; k < 2; ++k) {
            float turn = a + k * 1.5707963f;
            float sx = 0.35f * std::cos(turn), sz = -0.35f * std::sin(turn);
            float lean = 0.25f * std::sin(a * 3);
            uint32_t low = paint::Argb<float>(1, 0.16f, 0.3f, 0.12f), high = paint::Argb<float>(1, 0.38f, 0.6f, 0.24f);
            uint16_t v0 = mesh.Add(cx - sx, 0, cz - sz, 0, 1, 0, 0, 1, low);
            uint16_t v1 = mesh.Add(cx + sx, 0, cz + sz, 0, 1, 0, 1, 1, low);
            uint16_t v2 = mesh.Add(cx + sx + lean, h, cz + sz, 0, 1, 0, 1, 0, high);
            uint16_t v3 = mesh.Add(cx - sx + lean, h, cz - sz, 0, 1, 0, 0, 0, high);
            mesh.Quad(v0, v1, v2, v3);
        }
    }
    mesh.MakeDoubleSided();
    // Stones half sunk in the bed among the tufts, textured from the
    // texture's solid bottom rows.
    for (int t = 0; t < 6; ++t) {
        float a = t * 2.1f + 0.7f, d = 0.5f + 1.1f * static_cast<float>(spotscenery::Hash(t, 2, 5));
        float r = 0.14f + 0.16f * static_cast<float>(spotscenery::Hash(t, 3, 5));
        float cx = d * std::sin(a), cz = d * std::cos(a);
        const int segments = 7;
        const float grey = 0.5f + 0.2f * static_cast<float>(spotscenery::Hash(t, 4, 5));
        const size_t first = mesh.TriangleCount();
        const uint16_t top = mesh.Add(cx, r * 0.7f, cz, 0, 1, 0, kWeedSolidU, kWeedSolidV,
                                      paint::Argb<float>(1, grey * 1.05f, grey, grey * 0.9f));
        for (int k = 0; k <= segments; ++k) {
            float b = kTau * k / segments, w = r * (1.0f + 0.25f * std::sin(3 * b + t));
            float nx = std::sin(b), nz = std::cos(b);
            const float dark = grey * 0.62f;
            mesh.Add(cx + w * nx, -0.05f, cz + w * nz, nx, 0, nz, kWeedSolidU, kWeedSolidV,
                     paint::Argb<float>(1, dark * 1.05f, dark, dark * 0.85f));
            if (k > 0) {
                mesh.Triangle(top, static_cast<uint16_t>(top + k), static_cast<uint16_t>(top + k + 1));
            }
        }
        // The outside faces out, as the game draws the structures.
        mesh.FaceAwayFrom(cx, 0, cz, first);
    }
    return mesh;
}

SampleImage BarkTexture(uint32_t seed, bool planks)
{
    using namespace spotscenery;
    SampleImage img(64, 64);
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            double grain = TiledNoise(x / 2.0, y / 12.0, 32, seed);
            double ridge = 0.5 + 0.5 * std::sin(x * 0.8 + 3 * grain);
            double v = 0.7 + 0.3 * ridge - 0.15 * Hash(x, y, seed);
            if (planks && y % 16 == 0) {
                v *= 0.6;
            }
            img.At(x, y) = paint::Argb<float>(1, v, v, v);
        }
    }
    return img;
}

SampleImage RockTexture()
{
    using namespace spotscenery;
    SampleImage img(64, 64);
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            double n = Fractal(x, y, 64, 4, 71);
            double speck = Hash(x, y, 72) > 0.92 ? 0.15 : 0.0;
            double v = 0.7 + 0.35 * n - speck;
            img.At(x, y) = paint::Argb<float>(1, v, v * 0.98, v * 0.95);
        }
    }
    return img;
}

// Ribbon blades: opaque where the blade is, clear between; the bottom rows
// solid, for the stones among the weed.
SampleImage WeedTexture()
{
    SampleImage img(64, 64);
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            double alpha = y >= kWeedSolidRow ? 1 : 0;
            for (int b = 0; b < 4; ++b) {
                double centre = 8 + 16 * b + 4 * std::sin(y * 0.12 + b);
                double width = 5.0 * (0.3 + 0.7 * y / 63.0);
                if (std::fabs(x - centre) < width) {
                    alpha = 1;
                }
            }
            double v = 0.8 + 0.2 * std::sin(x * 0.9);
            img.At(x, y) = spotscenery::Argb(alpha, v, v, v);
        }
    }
    return img;
}

bool WriteStructures(DataFolder&)
{
    AddToPack(kTexturePack, "st_weed.dds", EncodeDds(WeedTexture(), D3DFMT_A8R8G8B8));
    AddToPack(kTexturePack, "st_rock.dds", EncodeDds(RockTexture(), D3DFMT_X8R8G8B8));
    AddToPack(kTexturePack, "st_bark.dds", EncodeDds(BarkTexture(81, false), D3DFMT_X8R8G8B8));
    AddToPack(kTexturePack, "st_wood.dds", EncodeDds(BarkTexture(82, true), D3DFMT_X8R8G8B8));
    const struct {
        const char* name;
        MeshBuilder mesh;
        const char* texture;
    } models[] = {
        {"st_02.xop", WeedBed(), "st_weed.dds"},    {"st_03.xop", Boulder(), "st_rock.dds"},
        {"st_04.xop", Stump(), "st_bark.dds"},      {"st_07.xop", Piles(), "st_wood.dds"},
        {"st_08.xop", FallenTree(), "st_bark.dds"},
    };
    for (const auto& m : models) {
        AddToPack(kModelPack, m.name, EncodeXop(m.mesh.ToMesh(true, {Material(1, 1, 1, m.texture)}), 4));
    }
    return true;
}

} // namespace

SAMPLEDATA_WRITER(structures, 60, WriteStructures);
