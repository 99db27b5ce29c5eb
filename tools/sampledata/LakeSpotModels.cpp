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
#include "PaintHelpers.h"
#include "SampleData.h"

using namespace lakespots;
using meshbuild::Material;

namespace {

// How far the bed reaches beyond the shoreline, under the banks.
constexpr float kBedMargin = 4.0f;

// The bed's caustic texture repeats every this many metres.
constexpr float kCausticTile = 2.0f;

// The bed's ambient reflectance over its sand colour.
constexpr float kBedAmbient = 1.8f;

float MaxShoreRadius(int spot)
{
    float r = 0;
    for (int i = 0; i < 360; ++i) {
        r = std::fmax(r, ShoreRadius(spot, kTau * i / 360.0f));
    }
    return r;
}

// The bed's colour by depth: pale sand on the flats, olive silt down the
// slopes, mud in the basin; light enough everywhere to stand out of the
// underwater haze where it shows through.
uint32_t BedColour(int spot, float y, float slope)
{
    const SpotPalette& p = Palette(spot);
    float deep = 0.6f * Smooth(-3.0f, -12.0f, y);
    float mid = Smooth(-0.5f, -4.0f, y) * (1 - deep);
    float r = p.sand[0] * (1 - mid - deep) + p.silt[0] * mid + p.mud[0] * deep;
    float g = p.sand[1] * (1 - mid - deep) + p.silt[1] * mid + p.mud[1] * deep;
    float b = p.sand[2] * (1 - mid - deep) + p.silt[2] * mid + p.mud[2] * deep;
    float rock = Smooth(0.35f, 0.7f, slope);
    r = r * (1 - rock) + p.rock[0] * rock;
    g = g * (1 - rock) + p.rock[1] * rock;
    b = b * (1 - rock) + p.rock[2] * rock;
    return paint::Argb<float>(1, r, g, b);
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
    auto height = [spot](float x, float z) { return GroundHeight(spot, x, z, false); };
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
        uint16_t v = mesh.Add(x, y, z, nrm[0], nrm[1], nrm[2], x / kCausticTile, z / kCausticTile,
                              BedColour(spot, y, 1 - nrm[1]));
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
            // Spot 4's creek: still dark water in its bed.
            const float creek = CreekShare(spot, x, z) * (1 - Smooth(0.05f, 0.4f, y));
            const float water[3] = {0.2f, 0.3f, 0.33f};
            for (int i = 0; i < 3; ++i) {
                c[i] += (water[i] - c[i]) * creek;
            }
            grid.push_back(
                mesh.Add(x, y, z, nrm[0], nrm[1], nrm[2], x / 6.0f, z / 6.0f, paint::Argb<float>(1, c[0], c[1], c[2])));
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

// A block between two points on the ground plane, width across and from
// low to high, every face in one colour; double-sided by the caller.
void Block(MeshBuilder& mesh, float x0, float z0, float x1, float z1, float width, float low, float high,
           uint32_t colour)
{
    float dx = x1 - x0, dz = z1 - z0;
    const float length = std::sqrt(dx * dx + dz * dz);
    dx /= length, dz /= length;
    const float ax = -dz * width * 0.5f, az = dx * width * 0.5f;
    const float cx[4] = {x0 + ax, x1 + ax, x1 - ax, x0 - ax}, cz[4] = {z0 + az, z1 + az, z1 - az, z0 - az};
    auto quad = [&](float ax0, float az0, float ay0, float ax1, float az1, float ay1, float ax2, float az2, float ay2,
                    float ax3, float az3, float ay3) {
        uint16_t a = mesh.Add(ax0, ay0, az0, 0, 1, 0, ax0 / 4, (az0 + ay0) / 4, colour);
        uint16_t b = mesh.Add(ax1, ay1, az1, 0, 1, 0, ax1 / 4, (az1 + ay1) / 4, colour);
        uint16_t c = mesh.Add(ax2, ay2, az2, 0, 1, 0, ax2 / 4, (az2 + ay2) / 4, colour);
        uint16_t d = mesh.Add(ax3, ay3, az3, 0, 1, 0, ax3 / 4, (az3 + ay3) / 4, colour);
        mesh.Quad(a, b, c, d);
    };
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        quad(cx[i], cz[i], low, cx[j], cz[j], low, cx[j], cz[j], high, cx[i], cz[i], high);
    }
    quad(cx[0], cz[0], high, cx[1], cz[1], high, cx[2], cz[2], high, cx[3], cz[3], high);
}

// The landmark a spot is named after, built into its land: spot 3's stone
// dam closing the far end of the lake straight ahead of the boat's start,
// spot 4's old timber bridge over the creek where it runs into the lake.
// Both stand on the shoreline, behind the shore's collision wall (0.985 of
// the shore distance, 6 high), which stops a cast at them.
void AddLandmark(int spot, MeshBuilder& mesh)
{
    if (spot == kDamSpot) {
        const int segments = 24;
        const float half = kDamHalfAngle;
        const float crest = kDamCrest, foot = -4.0f;
        const uint32_t face = paint::Argb<float>(1, 0.6f, 0.58f, 0.54f),
                       top = paint::Argb<float>(1, 0.74f, 0.72f, 0.68f),
                       wet = paint::Argb<float>(1, 0.34f, 0.36f, 0.33f),
                       spill = paint::Argb<float>(1, 0.86f, 0.93f, 0.96f);
        // The lake face follows the shoreline just behind the collision wall.
        auto faceRadius = [&](float a) { return ShoreRadius(spot, a) * 0.99f; };
        auto at = [&](float a, float back, float y, uint32_t c) {
            const float r = faceRadius(a) + back;
            return mesh.Add(r * std::sin(a), y, r * std::cos(a), 0, 1, 0, a * 20.0f, y / 3.0f, c);
        };
        struct Corner {
            float a, back, y;
        };
        // One corner after the other: compilers work out a call's arguments
        // in different orders.
        auto quad = [&](Corner p, Corner q, Corner r, Corner s, uint32_t c) {
            const uint16_t i0 = at(p.a, p.back, p.y, c);
            const uint16_t i1 = at(q.a, q.back, q.y, c);
            const uint16_t i2 = at(r.a, r.back, r.y, c);
            const uint16_t i3 = at(s.a, s.back, s.y, c);
            mesh.Quad(i0, i1, i2, i3);
        };
        const float thick = kDamThickness;
        for (int k = 0; k < segments; ++k) {
            float a0 = -half + 2 * half * k / segments, a1 = -half + 2 * half * (k + 1) / segments;
            // The lake face: dark and wet below the waterline, dressed stone above.
            quad({a0, 0, foot}, {a1, 0, foot}, {a1, 0, 0.4f}, {a0, 0, 0.4f}, wet);
            quad({a0, 0, 0.4f}, {a1, 0, 0.4f}, {a1, 0, crest}, {a0, 0, crest}, face);
            quad({a0, 0, crest}, {a1, 0, crest}, {a1, thick, crest}, {a0, thick, crest}, top);
            quad({a0, thick, crest}, {a1, thick, crest}, {a1, thick, foot}, {a0, thick, foot}, face);
            if (k % 3 == 1) {
                // A spillway bay: pale falling water over the face.
                float m0 = a0 + (a1 - a0) * 0.15f, m1 = a1 - (a1 - a0) * 0.15f;
                quad({m0, -0.05f, 0.0f}, {m1, -0.05f, 0.0f}, {m1, -0.05f, crest - 0.35f}, {m0, -0.05f, crest - 0.35f},
                     spill);
            }
            // The parapet along the crest's lake side.
            const float p0 = faceRadius(a0) + 0.2f, p1 = faceRadius(a1) + 0.2f;
            Block(mesh, p0 * std::sin(a0), p0 * std::cos(a0), p1 * std::sin(a1), p1 * std::cos(a1), 0.4f, crest,
                  crest + 0.7f, top);
        }
        // A tower at each end, where the wall meets the valley's sides.
        for (float a : {-half, half}) {
            float r = faceRadius(a) + thick * 0.5f;
            float x = r * std::sin(a), z = r * std::cos(a);
            Block(mesh, x - 1.6f * std::cos(a), z + 1.6f * std::sin(a), x + 1.6f * std::cos(a), z - 1.6f * std::sin(a),
                  thick + 1.0f, foot, crest + 2.2f, face);
        }
    } else if (spot == kBridgeSpot) {
        const float a = Shape(spot).channelAngle;
        const float r = ShoreRadius(spot, a) + kBridgeInland;
        const float cx = r * std::sin(a), cz = r * std::cos(a);
        // Along the shore, across the creek.
        const float tx = std::cos(a), tz = -std::sin(a);
        const float half = kBridgeHalfLength, deck = kBridgeDeck;
        const uint32_t wood = paint::Argb<float>(1, 0.52f, 0.4f, 0.3f),
                       dark = paint::Argb<float>(1, 0.34f, 0.26f, 0.2f),
                       plank = paint::Argb<float>(1, 0.62f, 0.5f, 0.36f);
        Block(mesh, cx - tx * half, cz - tz * half, cx + tx * half, cz + tz * half, 3.2f, deck - 0.5f, deck, plank);
        for (float side : {-1.6f, 1.6f}) {
            const float ox = std::sin(a) * side, oz = std::cos(a) * side;
            // The rails and their posts.
            Block(mesh, cx - tx * half + ox, cz - tz * half + oz, cx + tx * half + ox, cz + tz * half + oz, 0.15f,
                  deck + 0.85f, deck + 1.0f, wood);
            for (int i = 0; i <= 8; ++i) {
                float t = -half + 2 * half * i / 8;
                float px = cx + tx * t + ox, pz = cz + tz * t + oz;
                Block(mesh, px - tx * 0.08f, pz - tz * 0.08f, px + tx * 0.08f, pz + tz * 0.08f, 0.16f, deck,
                      deck + 0.9f, wood);
            }
            // The piles: pairs every few metres, standing in the creek bed.
            for (int i = 0; i < 4; ++i) {
                float t = -half * 0.75f + 1.5f * half * i / 3;
                float px = cx + tx * t + ox * 0.85f, pz = cz + tz * t + oz * 0.85f;
                Block(mesh, px - tx * 0.25f, pz - tz * 0.25f, px + tx * 0.25f, pz + tz * 0.25f, 0.5f, -1.0f,
                      deck - 0.5f, dark);
            }
        }
    }
}

void AddModel(int spot, const char* name, const MeshBuilder& mesh, bool coloured, std::vector<SampleMaterial> materials)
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
            // The bed takes its colour from its vertices under the light and
            // the sand's under the ambient light, strong enough that the bed
            // reads when the sun stands low.
            AddModel(spot, name, BedQuadrant(spot, q), true,
                     {Material(p.sand[0], p.sand[1], p.sand[2], "uw_00.dds", 1, kBedAmbient)});
        }
        AddModel(spot, "ugl.xop", SeeThroughBed(spot), true, {Material(1, 1, 1, "ugl.dds", 1, 0.35f)});
        MeshBuilder land = Land(spot, 160, kLandRings, 17, true);
        MeshBuilder landmark;
        AddLandmark(spot, landmark);
        landmark.MakeDoubleSided();
        land.Append(landmark);
        AddModel(spot, "gd.xop", land, true, {Material(1, 1, 1, "gd.dds")});
        // The shore wall stands just inside the waterline, reaching under
        // the flats and over the banks.
        AddModel(spot, "hit.xop", Wall(spot, 144, 0.985f, -4.0f, 6.0f, true), false, {Material(1, 1, 1, "")});
        AddModel(spot, "move.xop", Wall(spot, 144, Shape(spot).boatArea, -3.0f, 4.0f, true), false,
                 {Material(1, 1, 1, "")});
        AddSpotTextures(spot);
    }
    return true;
}

} // namespace

SAMPLEDATA_WRITER(lake_spots, 60, WriteLakeSpots);
