// The five lake spots' own folders "data/Point%d/": the bed in four quadrant
// models drawn with the caustics ("ug_01.xop" to "ug_04.xop"), the bed seen
// through the surface ("ugl.xop"), the banks and land ("gd.xop"), the
// collision walls of the shore ("hit.xop", facing the water) and of the boat
// area ("move.xop", facing inward), all in "point%d.mpk" with their textures
// in "point%d.tpk". The shapes come from LakeSpots.h.
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "DdsWrite.h"
#include "LakeSpotScenery.h"
#include "LakeSpots.h"
#include "MeshBuild.h"
#include "PackWrite.h"
#include "SampleData.h"

using namespace lakespots;
using meshbuild::Argb;
using meshbuild::Material;

namespace {

// How far the bed reaches beyond the shoreline, under the banks.
constexpr float kBedMargin = 4.0f;

float MaxShoreRadius(int spot)
{
    float r = 0;
    for (int i = 0; i < 360; ++i) {
        r = std::fmax(r, ShoreRadius(spot, kTau * i / 360.0f));
    }
    return r;
}

// The bed's colour by depth: pale sand on the flats, olive silt on the
// slopes, dark mud in the basin.
uint32_t BedColour(int spot, float y, float slope)
{
    const SpotPalette& p = Palette(spot);
    float deep = Smooth(-1.0f, -6.0f, y);
    float mid = Smooth(-0.3f, -2.5f, y) * (1 - deep);
    float r = p.sand[0] * (1 - mid - deep) + p.silt[0] * mid + p.mud[0] * deep;
    float g = p.sand[1] * (1 - mid - deep) + p.silt[1] * mid + p.mud[1] * deep;
    float b = p.sand[2] * (1 - mid - deep) + p.silt[2] * mid + p.mud[2] * deep;
    float rock = Smooth(0.35f, 0.7f, slope);
    r = r * (1 - rock) + p.rock[0] * rock;
    g = g * (1 - rock) + p.rock[1] * rock;
    b = b * (1 - rock) + p.rock[2] * rock;
    return Argb(1, r, g, b);
}

// One quadrant of the bed: the grid cells of the quadrant that lie under
// water or within the margin of the shore, double-sided.
MeshBuilder BedQuadrant(int spot, int quadrant)
{
    const float g = BedSpacing(spot);
    const float reach = MaxShoreRadius(spot) + kBedMargin;
    const int n = static_cast<int>(std::ceil(reach / g));
    const float sx = (quadrant == 1 || quadrant == 2) ? 1.0f : -1.0f;
    const float sz = (quadrant == 1 || quadrant == 4) ? 1.0f : -1.0f;
    auto height = [spot](float x, float z) { return GroundHeight(spot, x, z); };
    MeshBuilder mesh;
    std::map<std::pair<int, int>, uint16_t> made;
    auto vertex = [&](int i, int j) {
        auto key = std::make_pair(i, j);
        auto it = made.find(key);
        if (it != made.end()) {
            return it->second;
        }
        float x = i * g, z = j * g;
        float y = height(x, z);
        float nrm[3];
        meshbuild::HeightNormal(height, x, z, g * 0.5f, nrm);
        uint16_t v = mesh.Add(x, y, z, nrm[0], nrm[1], nrm[2], x / 5.0f, z / 5.0f, BedColour(spot, y, 1 - nrm[1]));
        made[key] = v;
        return v;
    };
    for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
            // Cell corners in world grid units, walking away from the axes.
            int i0 = static_cast<int>(sx) * a, i1 = static_cast<int>(sx) * (a + 1);
            int j0 = static_cast<int>(sz) * b, j1 = static_cast<int>(sz) * (b + 1);
            int il = std::min(i0, i1), ih = std::max(i0, i1), jl = std::min(j0, j1), jh = std::max(j0, j1);
            float lowest = std::fmin(std::fmin(height(il * g, jl * g), height(ih * g, jl * g)),
                                     std::fmin(height(il * g, jh * g), height(ih * g, jh * g)));
            if (lowest > 0.5f) {
                continue; // dry land: the banks cover it
            }
            uint16_t v00 = vertex(il, jl), v10 = vertex(ih, jl), v01 = vertex(il, jh), v11 = vertex(ih, jh);
            // Split along (0,0)-(1,1), as BedHeight interpolates; face normals point down,
            // the side drawn from above under D3DCULL_CW.
            mesh.Triangle(v00, v10, v11);
            mesh.Triangle(v00, v11, v01);
        }
    }
    mesh.MakeDoubleSided();
    return mesh;
}

// The bed seen through the surface from above: the same shape, coarser,
// out to the land's edge, below the banks everywhere on land.
MeshBuilder SeeThroughBed(int spot)
{
    const float g = 6.0f;
    const float reach = MaxShoreRadius(spot) + 24.0f;
    const int n = static_cast<int>(std::ceil(reach / g));
    MeshBuilder mesh;
    auto at = [&](int i, int j) {
        float x = i * g, z = j * g;
        float y = std::fmin(GroundHeight(spot, x, z), 0.0f) - 0.35f;
        if (GroundHeight(spot, x, z) > 0) {
            y = -1.5f;
        }
        return mesh.Add(x, y, z, 0, 1, 0, x / 10.0f, z / 10.0f, BedColour(spot, y, 0));
    };
    std::vector<uint16_t> grid;
    for (int j = -n; j <= n; ++j) {
        for (int i = -n; i <= n; ++i) {
            grid.push_back(at(i, j));
        }
    }
    const int w = 2 * n + 1;
    for (int j = 0; j < 2 * n; ++j) {
        for (int i = 0; i < 2 * n; ++i) {
            uint16_t v00 = grid[j * w + i], v10 = grid[j * w + i + 1], v01 = grid[(j + 1) * w + i],
                     v11 = grid[(j + 1) * w + i + 1];
            mesh.Triangle(v00, v10, v11);
            mesh.Triangle(v00, v11, v01);
        }
    }
    // A skirt out to the horizon, well under the land.
    const int segments = 48;
    uint16_t first = 0;
    for (int k = 0; k <= segments; ++k) {
        float a = kTau * k / segments;
        float r0 = reach - g, r1 = 380.0f;
        uint16_t in = mesh.Add(r0 * std::sin(a), -1.5f, r0 * std::cos(a), 0, 1, 0, 0, 0, BedColour(spot, -1.5f, 0));
        uint16_t out = mesh.Add(r1 * std::sin(a), -6.0f, r1 * std::cos(a), 0, 1, 0, 0, 0, BedColour(spot, -6.0f, 0));
        if (k > 0) {
            mesh.Quad(static_cast<uint16_t>(first), in, out, static_cast<uint16_t>(first + 1));
        }
        first = in;
    }
    return mesh;
}

// The distances of the land's rings from the shore.
const float kLandRings[] = {0, 0.6f, 1.4f, 2.5f, 4, 6, 8.5f, 12, 17, 24, 33, 45, 60, 80, 105, 135, 170};

// The land from the waterline out to the far hills: a ring mesh following
// the shore, shaded and coloured in its vertices (it is drawn unlit above
// water), double-sided so that the reflection sees it from below.
MeshBuilder Land(int spot, int segments, const float* rings, int ringCount, bool shaded)
{
    const SpotPalette& p = Palette(spot);
    MeshBuilder mesh;
    auto height = [spot](float x, float z) { return GroundHeight(spot, x, z); };
    const float sun[3] = {0.57735f, 0.57735f, 0.57735f};
    std::vector<uint16_t> grid;
    for (int k = 0; k <= segments; ++k) {
        float a = kTau * k / segments;
        float sa = std::sin(a), ca = std::cos(a);
        float shore = ShoreRadius(spot, a) * 0.992f;
        for (int r = 0; r < ringCount; ++r) {
            float d = shore + rings[r];
            float x = d * sa, z = d * ca, y = height(x, z);
            float nrm[3];
            meshbuild::HeightNormal(height, x, z, 0.7f, nrm);
            float lit = 0.62f + 0.45f * std::fmax(0.0f, nrm[0] * sun[0] + nrm[1] * sun[1] + nrm[2] * sun[2]);
            float slope = 1 - nrm[1];
            float wet = 1 - Smooth(0.1f, 0.9f, y);
            float rock = Smooth(0.3f, 0.6f, slope);
            float forest = Smooth(14.0f, 40.0f, rings[r]);
            float c[3];
            for (int i = 0; i < 3; ++i) {
                float grass = p.grass[i] * (1 - forest) + p.forest[i] * forest;
                float v = grass * (1 - wet) + p.shore[i] * wet;
                c[i] = (v * (1 - rock) + p.rock[i] * rock) * (shaded ? lit : 1.0f);
            }
            grid.push_back(mesh.Add(x, y, z, nrm[0], nrm[1], nrm[2], x / 6.0f, z / 6.0f, Argb(1, c[0], c[1], c[2])));
        }
    }
    for (int k = 0; k < segments; ++k) {
        for (int r = 0; r + 1 < ringCount; ++r) {
            uint16_t a0 = grid[k * ringCount + r], a1 = grid[k * ringCount + r + 1];
            uint16_t b0 = grid[(k + 1) * ringCount + r], b1 = grid[(k + 1) * ringCount + r + 1];
            // Face normals down: seen from above under D3DCULL_CW.
            mesh.Quad(a0, b0, b1, a1);
        }
    }
    mesh.MakeDoubleSided();
    return mesh;
}

// A band around the lake at a distance from the shore (a fraction of the
// shore distance when fraction is set), from low to high, its face normals
// pointing inward (towards the centre) or outward.
MeshBuilder Wall(int spot, int segments, float fraction, float low, float high, bool inward)
{
    MeshBuilder mesh;
    for (int k = 0; k <= segments; ++k) {
        float a = kTau * k / segments;
        float r = ShoreRadius(spot, a) * fraction;
        float x = r * std::sin(a), z = r * std::cos(a);
        float nx = -std::sin(a), nz = -std::cos(a);
        mesh.Add(x, low, z, nx, 0, nz, 0, 0);
        mesh.Add(x, high, z, nx, 0, nz, 0, 1);
    }
    for (int k = 0; k < segments; ++k) {
        uint16_t b0 = static_cast<uint16_t>(2 * k), t0 = static_cast<uint16_t>(b0 + 1);
        uint16_t b1 = static_cast<uint16_t>(b0 + 2), t1 = static_cast<uint16_t>(b0 + 3);
        // Going round with increasing angle (clockwise seen from above), the
        // quad bottom-top-top'-bottom' has its face normal pointing inward.
        if (inward) {
            mesh.Quad(b0, t0, t1, b1);
        } else {
            mesh.Quad(b0, b1, t1, t0);
        }
    }
    return mesh;
}

void AddModel(int spot, const char* name, const MeshBuilder& mesh, bool coloured,
              std::vector<SampleMaterial> materials)
{
    char pack[64];
    std::snprintf(pack, sizeof pack, "data/Point%d/point%d.mpk", spot, spot);
    AddToPack(pack, name, EncodeXop(meshbuild::WorldMesh(mesh, coloured, std::move(materials)), 4));
}

bool WriteLakeSpots(DataFolder&)
{
    for (int spot = 1; spot <= 5; ++spot) {
        const SpotPalette& p = Palette(spot);
        for (int q = 1; q <= 4; ++q) {
            char name[16];
            std::snprintf(name, sizeof name, "ug_%02d.xop", q);
            AddModel(spot, name, BedQuadrant(spot, q), true, {Material(1, 1, 1, "uw_00.dds", 1, 0.5f)});
        }
        AddModel(spot, "ugl.xop", SeeThroughBed(spot), true, {Material(1, 1, 1, "ugl.dds", 1, 0.35f)});
        AddModel(spot, "gd.xop", Land(spot, 160, kLandRings, 17, true), true, {Material(1, 1, 1, "gd.dds")});
        // The shore wall stands just inside the waterline, reaching under
        // the flats and over the banks.
        AddModel(spot, "hit.xop", Wall(spot, 144, 0.985f, -4.0f, 6.0f, true), false, {Material(1, 1, 1, "")});
        AddModel(spot, "move.xop", Wall(spot, 144, Shape(spot).boatArea, -3.0f, 4.0f, true), false,
                 {Material(1, 1, 1, "")});
        (void)p;
        AddSpotTextures(spot);
    }
    return true;
}

} // namespace

SAMPLEDATA_WRITER(lake_spots, 60, WriteLakeSpots);
