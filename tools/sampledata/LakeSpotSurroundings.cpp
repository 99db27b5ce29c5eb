// What stands around each lake: the trees along the banks ("ln.xop", lit
// cut-outs), the far ridge of woods or mountains ("bg.xop", blended into the
// fog), the shapes that hide the sun from the lens flare ("flare.xop",
// plain and bright), and the effect meshes: reeds along the waterline
// ("fx_01.xop"), the jetty ("fx_02.xop") and, at spots 3 to 5, lily pads on
// the water ("fx_03.xop", lying just off the water plane). Their textures
// go into the spot's "point%d.tpk".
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

void AddModel(int spot, const char* name, const MeshBuilder& mesh, bool coloured, std::vector<SampleMaterial> materials)
{
    char pack[64];
    std::snprintf(pack, sizeof pack, "data/Point%d/point%d.mpk", spot, spot);
    AddToPack(pack, name, EncodeXop(meshbuild::WorldMesh(mesh, coloured, std::move(materials)), 4));
}

// Two crossed upright quads of width w and height h standing at (x, y, z)
// (their foot sunk by sink), texture cell u0..u1 across, seen from both sides.
void CrossQuads(MeshBuilder& mesh, float x, float y, float z, float w, float h, float turn, float u0, float u1,
                uint32_t colour, float sink = 0, uint32_t material = 0)
{
    for (int k = 0; k < 2; ++k) {
        float a = turn + k * 1.5707963f;
        float dx = 0.5f * w * std::cos(a), dz = -0.5f * w * std::sin(a);
        // Rows from just inside the cell, so the filter never wraps round
        // to the trunk at the other edge.
        uint16_t v0 = mesh.Add(x - dx, y - sink, z - dz, 0, 1, 0, u0, 0.99f, colour);
        uint16_t v1 = mesh.Add(x + dx, y - sink, z + dz, 0, 1, 0, u1, 0.99f, colour);
        uint16_t v2 = mesh.Add(x + dx, y + h, z + dz, 0, 1, 0, u1, 0.01f, colour);
        uint16_t v3 = mesh.Add(x - dx, y + h, z - dz, 0, 1, 0, u0, 0.01f, colour);
        mesh.Quad(v0, v1, v2, v3, material);
        mesh.Quad(v0, v3, v2, v1, material);
    }
}

bool Conifers(int spot) { return spot == 2 || spot == 5; }

// Trees along the banks: a band from a few steps inland to the woods,
// thicker further in, broadleaf or pine by spot.
MeshBuilder Trees(int spot)
{
    MeshBuilder mesh;
    const int count = spot == 2 ? 260 : spot == 4 ? 170 : 200;
    const bool pines = Conifers(spot);
    for (int i = 0; i < count; ++i) {
        double h1 = spotscenery::Hash(i, 1, 90 + spot), h2 = spotscenery::Hash(i, 2, 90 + spot);
        double h3 = spotscenery::Hash(i, 3, 90 + spot);
        float a = kTau * static_cast<float>(i + 0.5 * h1) / count;
        // Beyond the marsh of spot 4 the woods stand back from the water.
        float inland = (spot == 4 ? 14.0f : 5.0f) + 38.0f * static_cast<float>(h2 * h2);
        // Keep the river's falls at spot 1 open.
        if (spot == 1 && std::fabs(std::remainder(a - kRiverAngle, kTau)) < 0.16f) {
            continue;
        }
        float d = ShoreRadius(spot, a) + inland;
        float x = d * std::sin(a), z = d * std::cos(a);
        // Nor in spot 4's creek, which its bridge crosses.
        if (CreekShare(spot, x, z) > 0) {
            continue;
        }
        float y = GroundHeight(spot, x, z);
        bool pine = pines || (spot == 3 && h3 > 0.6);
        float h = (pine ? 9.0f : 7.0f) + 6.0f * static_cast<float>(h3);
        float w = pine ? h * 0.5f : h * 0.8f;
        float tint = 0.8f + 0.2f * static_cast<float>(h1);
        uint32_t colour = paint::Argb<float>(1, tint, tint, tint * 0.95f);
        CrossQuads(mesh, x, y, z, w, h, a + static_cast<float>(h2) * 3, pine ? 0.5f : 0.0f, pine ? 1.0f : 0.5f, colour,
                   0.4f);
    }
    return mesh;
}

// Reeds in clumps along the waterline, a few into the shallows.
MeshBuilder Reeds(int spot)
{
    MeshBuilder mesh;
    const int clumps = spot == 4 ? 220 : spot == 3 || spot == 5 ? 50 : 90;
    for (int i = 0; i < clumps; ++i) {
        double h1 = spotscenery::Hash(i, 4, 70 + spot), h2 = spotscenery::Hash(i, 5, 70 + spot);
        float a = kTau * static_cast<float>(i + h1) / clumps;
        // No reeds on the falls or under them.
        if (spot == 1 && std::fabs(std::remainder(a - kRiverAngle, kTau)) < 0.09f) {
            continue;
        }
        // Nor before spot 3's dam wall or spot 4's bridge, which stand in view.
        if (spot == kDamSpot && std::fabs(std::remainder(a, kTau)) < kDamHalfAngle + 0.04f) {
            continue;
        }
        if (spot == kBridgeSpot && std::fabs(std::remainder(a - Shape(spot).channelAngle, kTau)) < 0.14f) {
            continue;
        }
        float d = ShoreRadius(spot, a) * (0.965f + 0.05f * static_cast<float>(h2));
        float x = d * std::sin(a), z = d * std::cos(a);
        float y = std::fmax(GroundHeight(spot, x, z), -0.3f);
        // The marsh of spot 4 grows tall and wide beds of reeds.
        const bool marsh = spot == 4;
        float h = (marsh ? 2.2f : 1.1f) + (marsh ? 1.6f : 1.0f) * static_cast<float>(h2);
        CrossQuads(mesh, x, y, z, marsh ? 2.6f : 1.6f, h, a * 7, 0, 1, 0xFFFFFFFFu, 0.3f);
    }
    return mesh;
}

// The jetty: a plank deck on posts, from the bank out over the water to
// where its piles stand in the lake.
MeshBuilder Jetty(int spot)
{
    MeshBuilder mesh;
    const float a = JettyAngle(spot);
    const float shore = ShoreRadius(spot, a);
    const float r0 = shore + 3.0f, r1 = shore * 0.91f - 2.6f;
    const float ux = std::sin(a), uz = std::cos(a); // outward
    const float sx = uz, sz = -ux;                  // across
    const float top = 0.75f, thick = 0.18f, half = 1.3f;
    auto corner = [&](float r, float side, float y) {
        return std::array<float, 3>{r * ux + side * sx, y, r * uz + side * sz};
    };
    // A box of two materials: 0 the top, 1 the sides; the jetty is made
    // double-sided at the end, so that it shows under either cull mode.
    auto box = [&](float ra, float rb, float s0, float s1, float y0, float y1) {
        const size_t first = mesh.TriangleCount();
        std::array<float, 3> c[8] = {corner(ra, s0, y0), corner(rb, s0, y0), corner(rb, s1, y0), corner(ra, s1, y0),
                                     corner(ra, s0, y1), corner(rb, s0, y1), corner(rb, s1, y1), corner(ra, s1, y1)};
        const int faces[6][4] = {{4, 5, 6, 7}, {0, 3, 2, 1}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
        float mid[3] = {0, 0, 0};
        for (auto& p : c) {
            mid[0] += p[0] / 8, mid[1] += p[1] / 8, mid[2] += p[2] / 8;
        }
        for (int f = 0; f < 6; ++f) {
            uint16_t v[4];
            for (int k = 0; k < 4; ++k) {
                const auto& p = c[faces[f][k]];
                float length = (f < 2) ? 1.0f : 0.3f;
                v[k] = mesh.Add(p[0], p[1], p[2], 0, f == 1 ? -1.0f : 1.0f, 0, (k == 1 || k == 2) ? length * 4 : 0,
                                (k >= 2) ? 1.0f : 0.0f);
            }
            mesh.Quad(v[0], v[1], v[2], v[3], f == 0 ? 0 : 1);
        }
        mesh.FaceAwayFrom(mid[0], mid[1], mid[2], first);
    };
    box(r0, r1, -half, half, top - thick, top);
    for (float r = r0 - 1.0f; r > r1; r -= 2.2f) {
        for (float s : {-half + 0.15f, half - 0.15f}) {
            box(r + 0.12f, r - 0.12f, s - 0.12f, s + 0.12f, -2.5f, top - thick);
        }
    }
    mesh.MakeDoubleSided();
    return mesh;
}

// Lily pads in the quiet shallows: flat discs on the water, each with its notch.
MeshBuilder LilyPads(int spot)
{
    MeshBuilder mesh;
    for (int patch = 0; patch < 6; ++patch) {
        float a = kTau * (patch + 0.3f) / 6 + 0.4f * spot;
        float d = ShoreRadius(spot, a) * 0.92f;
        for (int i = 0; i < 14; ++i) {
            double h1 = spotscenery::Hash(patch, i, 30 + spot), h2 = spotscenery::Hash(i, patch, 31 + spot);
            float px = d * std::sin(a) + 4.0f * static_cast<float>(h1 - 0.5),
                  pz = d * std::cos(a) + 4.0f * static_cast<float>(h2 - 0.5);
            float r = 0.25f + 0.2f * static_cast<float>(h1);
            float y = 0.02f; // off the water plane: the snap at spot 3 puts it on it
            uint16_t centre = mesh.Add(px, y, pz, 0, 1, 0, 0.5f, 0.5f);
            const int n = 8;
            uint16_t first = 0;
            for (int k = 0; k <= n; ++k) {
                float t = kTau * k / n + static_cast<float>(h2) * 6;
                uint16_t v = mesh.Add(px + r * std::sin(t), y, pz + r * std::cos(t), 0, 1, 0, 0.5f + 0.5f * std::sin(t),
                                      0.5f + 0.5f * std::cos(t));
                if (k > 0) {
                    mesh.TriangleFacing(centre, first, v, 0, -1, 0);
                }
                first = v;
            }
        }
    }
    return mesh;
}

// The far ridge: a band standing on the land beyond the woods, its top cut
// out by the texture.
MeshBuilder Ridge(int spot, bool opaque)
{
    MeshBuilder mesh;
    const int segments = 96;
    const float height = spot == 5 ? 70.0f : spot == 3 ? 40.0f : 28.0f;
    for (int k = 0; k <= segments; ++k) {
        float a = kTau * k / segments;
        float d = ShoreRadius(spot, a) + 150.0f;
        float x = d * std::sin(a), z = d * std::cos(a);
        float y = GroundHeight(spot, x, z) - 3.0f;
        float top = opaque ? y + 0.45f * height : y + height;
        // Normals half up, half towards the lake, so the lit side faces it.
        float nx = -0.6f * std::sin(a), nz = -0.6f * std::cos(a);
        // The texture's rows from just inside its top and bottom edges, so
        // that the filter never reaches round to the other edge.
        mesh.Add(x, y, z, nx, 0.8f, nz, 6.0f * k / segments, 0.99f, 0xFFFFFFFFu);
        mesh.Add(x, top, z, nx, 0.8f, nz, 6.0f * k / segments, 0.01f, 0xFFFFFFFFu);
    }
    for (int k = 0; k < segments; ++k) {
        uint16_t b0 = static_cast<uint16_t>(2 * k), t0 = static_cast<uint16_t>(b0 + 1);
        uint16_t b1 = static_cast<uint16_t>(b0 + 2), t1 = static_cast<uint16_t>(b0 + 3);
        // Seen from the lake under D3DCULL_CW: face normals outward.
        mesh.Quad(b0, b1, t1, t0);
    }
    return mesh;
}

// What hides the sun: the land, the woods' band and the ridge, drawn plain.
MeshBuilder FlareOccluders(int spot)
{
    MeshBuilder mesh;
    const int segments = 64;
    // The woods: a band along the front of the trees (Trees(): 5 to 43
    // inland, 14 beyond spot 4's marsh), from the bank up to their common
    // height, so the sun sinking behind the tree tops is hidden too.
    const float front = spot == 4 ? 17.0f : 8.0f;
    const float tops = Conifers(spot) ? 12.0f : 10.0f;
    for (int k = 0; k <= segments; ++k) {
        float a = kTau * k / segments;
        float d = ShoreRadius(spot, a) + front;
        float x = d * std::sin(a), z = d * std::cos(a);
        float y = GroundHeight(spot, x, z);
        mesh.Add(x, y - 1, z, 0, 1, 0, 0, 0);
        mesh.Add(x, y + tops, z, 0, 1, 0, 0, 0);
    }
    for (int k = 0; k < segments; ++k) {
        uint16_t b0 = static_cast<uint16_t>(2 * k), t0 = static_cast<uint16_t>(b0 + 1);
        uint16_t b1 = static_cast<uint16_t>(b0 + 2), t1 = static_cast<uint16_t>(b0 + 3);
        mesh.Quad(b0, b1, t1, t0);
    }
    mesh.Append(Ridge(spot, true));
    mesh.MakeDoubleSided();
    return mesh;
}

SampleMaterial Bright()
{
    SampleMaterial m = Material(1, 1, 1, "");
    m.emissive[0] = m.emissive[1] = m.emissive[2] = m.emissive[3] = 1;
    return m;
}

bool WriteSurroundings(DataFolder&)
{
    for (int spot = 1; spot <= 5; ++spot) {
        AddModel(spot, "ln.xop", Trees(spot), true, {Material(1, 1, 1, "trees.dds", 1, 0.8f)});
        AddModel(spot, "bg.xop", Ridge(spot, false), true, {Material(1, 1, 1, "bg.dds", 1, 0.8f)});
        AddModel(spot, "flare.xop", FlareOccluders(spot), false, {Bright()});
        AddModel(spot, "fx_01.xop", Reeds(spot), false, {Material(1, 1, 1, "reeds.dds")});
        AddModel(spot, "fx_02.xop", Jetty(spot), false,
                 {Material(1, 1, 1, "deck.dds"), Material(1, 1, 1, "deckside.dds")});
        if (spot >= 3) {
            AddModel(spot, "fx_03.xop", LilyPads(spot), false, {Material(1, 1, 1, "lily.dds")});
        }
        AddSurroundingTextures(spot);
    }
    return true;
}

} // namespace

SAMPLEDATA_WRITER(lake_spot_surroundings, 61, WriteSurroundings);
