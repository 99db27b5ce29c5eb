// The shape of the five lake spots, shared by every writer that places
// something in a lake: the shoreline, the ground height (the bed under
// water, banks and land above it), the area the boat may move in, and the
// structures standing on the bed. The spot writer builds the bed, banks and
// collision meshes from these functions; the fish and bait writers place
// their points with them (above the bed, inside the water, clear of the
// structures). Spots are numbered 1 to 5; world coordinates (y up, the water
// plane at y = 0, the boat starting near the origin facing +z).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "PaintHelpers.h"

namespace lakespots {

constexpr float kPi = 3.14159265f;
constexpr float kTau = 6.2831853f;

// One harmonic of the shoreline or of the land's relief.
struct Wave {
    int k;       // periods around the lake
    float amp;   // fraction of the radius (shoreline) or height (land)
    float phase; // radians
};

// A rounded hump or hole on the bed: a hump rises towards the surface, a
// hole (negative height) deepens the bed.
struct Bump {
    float x, z;
    float radius;
    float height;
};

struct SpotShape {
    float radiusX, radiusZ; // the shoreline's mean extent along x and z
    Wave shore[4];          // the shoreline's wobble
    float flatDepth;        // depth of the shallow flats near the shore
    float flatEnd;          // where the flats end, as a fraction of the shore distance
    float dropEnd;          // where the drop-off reaches the basin
    float basinDepth;       // depth of the deep basin
    float boatArea;         // the boat area's edge, as a fraction of the shore distance
    float bankHeight;       // how high the banks rise above the water
    float bankWidth;        // how far inland they reach that height
    float hillHeight;       // the far hills around the lake
    Bump bumps[6];          // humps and holes in the bed
    // A channel in the bed from the shore towards the basin (spot 1's old
    // river bed, spot 4's creek).
    float channelAngle; // direction from the centre (radians from +z towards +x), or -1 for none
    float channelDepth;
};

inline const SpotShape& Shape(int spot)
{
    static const SpotShape kShapes[5] = {
        // 1: a round lake fed by a river over a falls in the north-east, sandy flats.
        {52,
         50,
         {{2, 0.06f, 0.4f}, {3, 0.05f, 2.1f}, {5, 0.025f, 0.9f}, {7, 0.012f, 0.3f}},
         1.2f,
         0.82f,
         0.62f,
         7.5f,
         0.74f,
         2.6f,
         9,
         18,
         {{-18, 16, 7, 3.2f},
          {20, -14, 6, 2.4f},
          {-6, -26, 5, 2.0f},
          {10, 30, 8, -1.5f},
          {0, 0, 10, -1.0f},
          {26, 8, 5, 1.5f}},
         0.75f,
         2.2f},
        // 2: the wide open lake with long shallow bays.
        {86,
         80,
         {{2, 0.08f, 1.2f}, {3, 0.07f, 0.2f}, {4, 0.04f, 2.7f}, {6, 0.02f, 1.1f}},
         1.0f,
         0.86f,
         0.6f,
         9.0f,
         0.7f,
         2.0f,
         14,
         26,
         {{30, 28, 9, 4.5f},
          {-34, -20, 8, 3.5f},
          {-10, 44, 7, 3.0f},
          {40, -36, 10, -2.0f},
          {-46, 20, 8, 2.5f},
          {8, -48, 6, 2.8f}},
         -1,
         0},
        // 3: a rocky reservoir of three coves, steep drop-offs, a deep basin.
        {50,
         52,
         {{3, 0.13f, 0.5f}, {2, 0.04f, 1.9f}, {5, 0.03f, 0.2f}, {8, 0.012f, 1.4f}},
         1.6f,
         0.9f,
         0.78f,
         11.0f,
         0.72f,
         4.0f,
         7,
         34,
         {{-15, 20, 6, 4.0f},
          {18, 16, 5, 3.0f},
          {-4, -24, 6, 3.5f},
          {22, -20, 7, -2.0f},
          {0, 5, 9, -2.5f},
          {-24, -6, 5, 2.5f}},
         -1,
         0},
        // 4: a long marshy lake of flooded timber, shallow, with a creek bed.
        {95,
         58,
         {{2, 0.05f, 0.1f}, {4, 0.05f, 1.6f}, {3, 0.03f, 0.8f}, {7, 0.015f, 2.2f}},
         0.9f,
         0.8f,
         0.55f,
         5.5f,
         0.72f,
         1.4f,
         16,
         14,
         {{-45, 12, 10, 2.0f},
          {40, -10, 9, 1.8f},
          {10, 24, 7, 1.5f},
          {-20, -20, 8, -1.2f},
          {60, 14, 8, 1.6f},
          {-70, -6, 7, 1.2f}},
         1.9f,
         1.6f},
        // 5: a clear mountain lake, deep and steep-sided under high ridges.
        {54,
         56,
         {{2, 0.07f, 2.4f}, {3, 0.06f, 0.7f}, {6, 0.03f, 1.7f}, {9, 0.01f, 0.5f}},
         1.8f,
         0.9f,
         0.72f,
         14.0f,
         0.7f,
         5.0f,
         8,
         60,
         {{16, 22, 6, 5.0f},
          {-20, 12, 7, 6.0f},
          {-8, -22, 6, 4.5f},
          {24, -12, 5, -2.0f},
          {2, -2, 10, -3.0f},
          {-26, -20, 5, 3.0f}},
         -1,
         0},
    };
    return kShapes[std::clamp(spot, 1, 5) - 1];
}

// Where the boat starts, facing +z: the game puts it there.
inline float BoatStartX(int spot) { return spot == 4 ? -16.0f : 0.1f; }
inline float BoatStartZ(int spot) { return spot == 4 ? 5.05f : 0.1f; }

// Angles are measured from +z towards +x, so that the boat's heading 0 looks along +z.
inline float AngleOf(float x, float z) { return std::atan2(x, z); }

// The distance from the origin to the shoreline in the direction angle.
inline float ShoreRadius(int spot, float angle)
{
    const SpotShape& s = Shape(spot);
    float sx = std::sin(angle), cz = std::cos(angle);
    // The ellipse of the two extents, then its wobble.
    float r = 1.0f / std::sqrt((sx * sx) / (s.radiusX * s.radiusX) + (cz * cz) / (s.radiusZ * s.radiusZ));
    float wobble = 1.0f;
    for (const Wave& w : s.shore) {
        wobble += w.amp * std::cos(w.k * angle + w.phase);
    }
    return r * wobble;
}

// The top of spot 1's falls, where the river leaves its notch.
constexpr float kFallsTop = 6.8f;

// The direction of spot 1's river from the centre: ahead of the boat's
// start and to the right of the angler, so that the falls are in view from
// the first cast on. The bed's channel, the river's old course, keeps its
// own line to the north-east.
constexpr float kRiverAngle = 0.4f;

// Half the width of spot 1's river and of its falling sheet.
constexpr float kRiverHalfWidth = 3.2f;

// A point's distance across the line of spot 1's river (signed), or a far
// value behind the centre, where the river does not run.
inline float RiverAcross(float x, float z)
{
    if (x * std::sin(kRiverAngle) + z * std::cos(kRiverAngle) < 0) {
        return 1000.0f;
    }
    return -x * std::cos(kRiverAngle) + z * std::sin(kRiverAngle);
}

// A smooth step from 0 at a to 1 at b.
using paint::Smooth;

// The landmarks the spots are named after: spot 3's stone dam at the far
// end of the lake (about the direction +z, on the shoreline) and spot 4's
// old bridge over the creek that runs in along its channel.
constexpr int kDamSpot = 3;
constexpr float kDamHalfAngle = 0.34f; // radians either side of +z
constexpr float kDamCrest = 4.6f;
constexpr float kDamThickness = 3.0f;
constexpr int kBridgeSpot = 4;
constexpr float kBridgeInland = 3.0f; // the deck's middle behind the shoreline
constexpr float kBridgeHalfLength = 10.0f;
constexpr float kBridgeDeck = 3.0f;
// The creek's bed lies just above the water, so that the lake, its fish and
// its bed end at the shoreline as everywhere else.
constexpr float kCreekBed = 0.03f;

// How far a point on land lies in spot 4's creek: 1 in its bed, 0 on the
// banks beside it.
inline float CreekShare(int spot, float x, float z)
{
    if (spot != kBridgeSpot) {
        return 0;
    }
    const float a = Shape(spot).channelAngle;
    const float along = x * std::sin(a) + z * std::cos(a), across = -x * std::cos(a) + z * std::sin(a);
    // It comes out of the woods: gone well before the far hills.
    const float end = ShoreRadius(spot, a) + 60.0f;
    return along > 0 ? Smooth(6.0f, 3.5f, std::fabs(across)) * Smooth(end, end - 15.0f, along) : 0.0f;
}

// Small lumps of the bed and the land, the same on every run.
inline float Ripples(float x, float z)
{
    return 0.35f * std::sin(x * 0.21f + 1.3f) * std::cos(z * 0.17f + 0.4f) +
           0.2f * std::sin(x * 0.47f - z * 0.31f + 2.0f) + 0.1f * std::cos(x * 0.9f + z * 0.73f);
}

// The height of the ground at (x, z): below 0 the bed of the lake, above it
// the banks and the land, rising to hills far out; spot 4's creek runs in
// the land unless left out (the lake bed's mesh, which ends at the banks).
inline float GroundHeight(int spot, float x, float z, bool withCreek = true)
{
    const SpotShape& s = Shape(spot);
    float d = std::sqrt(x * x + z * z);
    float angle = AngleOf(x, z);
    float shore = ShoreRadius(spot, angle);
    float f = d / shore; // 0 at the centre, 1 on the shoreline
    if (f >= 1.0f) {
        float inland = d - shore;
        float bankHeight = s.bankHeight, bankWidth = s.bankWidth;
        float across = 0;
        if (spot == 1) {
            // The river's falls: a rock cliff about the river mouth, the
            // river running in a notch across its top.
            across = RiverAcross(x, z);
            float cliff = Smooth(22.0f, 9.0f, std::fabs(across));
            bankHeight += (kFallsTop + 1.6f - bankHeight) * cliff;
            bankWidth += (0.5f - bankWidth) * cliff;
        }
        float bank = bankHeight * (1.0f - std::exp(-inland / bankWidth));
        float reliefWave = 0.6f + 0.25f * std::cos(3 * angle + 0.7f * spot) + 0.15f * std::cos(7 * angle + spot);
        float hills = s.hillHeight * reliefWave * Smooth(40.0f, 150.0f, inland);
        float land = 0.08f + bank + hills + 0.4f * Ripples(x, z) * Smooth(0.0f, 6.0f, inland);
        if (float creek = withCreek ? CreekShare(spot, x, z) : 0.0f; creek > 0) {
            land += (std::fmin(land, kCreekBed) - land) * creek;
        }
        if (spot == 1 && inland > 0.8f) {
            // The notch: the river bed, rising gently upstream.
            float bed = kFallsTop - 0.25f + 0.04f * inland;
            float notch = Smooth(kRiverHalfWidth + 1.5f, kRiverHalfWidth + 0.2f, std::fabs(across));
            land += (std::fmin(land, bed) - land) * notch;
        }
        return land;
    }
    // Under water: flats near the shore, a drop-off, then the basin.
    float shelf = s.flatDepth * Smooth(1.0f, s.flatEnd + 0.04f, f) + 0.25f;
    float drop = (s.basinDepth - s.flatDepth) * Smooth(s.flatEnd, s.dropEnd, f);
    float depth = shelf + drop;
    for (const Bump& b : s.bumps) {
        float dx = x - b.x, dz = z - b.z;
        depth -= b.height * std::exp(-(dx * dx + dz * dz) / (b.radius * b.radius));
    }
    if (s.channelAngle >= 0) {
        // The channel: a trough along the line from the centre out to the shore.
        float cx = std::sin(s.channelAngle), cz = std::cos(s.channelAngle);
        float along = x * cx + z * cz, across = -x * cz + z * cx;
        float wiggle = 3.0f * std::sin(along * 0.08f);
        float width = 5.0f;
        if (along > 0) {
            depth += s.channelDepth * std::exp(-std::pow((across - wiggle) / width, 2.0f)) * Smooth(0.0f, 20.0f, along);
        }
    }
    depth += 0.3f * Ripples(x, z) * Smooth(0.5f, 0.9f, f);
    // The shallowest water still lies below the surface; the shoreline meets it.
    float y = -std::max(depth, 0.0f);
    // Fade into the shoreline over the last stretch so that bed and bank meet at 0.
    return y * Smooth(1.0f, 0.97f, f);
}

// The edge of the boat area in the direction angle.
inline float BoatAreaRadius(int spot, float angle) { return ShoreRadius(spot, angle) * Shape(spot).boatArea; }

inline bool InBoatArea(int spot, float x, float z)
{
    return std::sqrt(x * x + z * z) < BoatAreaRadius(spot, AngleOf(x, z));
}

inline bool InWater(int spot, float x, float z) { return GroundHeight(spot, x, z) < 0.0f; }

// The bed is built on a square grid of this spacing (the mesh the game
// collides with): BedHeight gives the mesh's own height, interpolated over
// its triangles, so that points placed with it sit exactly on or above the
// bed the game sees.
inline float BedSpacing(int spot) { return (spot == 2 || spot == 4) ? 3.0f : 2.5f; }

inline float BedHeight(int spot, float x, float z)
{
    const float g = BedSpacing(spot);
    float i = std::floor(x / g), j = std::floor(z / g);
    float u = x / g - i, v = z / g - j;
    float x0 = i * g, z0 = j * g;
    float h00 = GroundHeight(spot, x0, z0), h10 = GroundHeight(spot, x0 + g, z0);
    float h01 = GroundHeight(spot, x0, z0 + g), h11 = GroundHeight(spot, x0 + g, z0 + g);
    // Each cell is split along its (0,0)-(1,1) diagonal.
    if (u >= v) {
        return h00 + u * (h10 - h00) + v * (h11 - h10);
    }
    return h00 + v * (h01 - h00) + u * (h11 - h01);
}

// Structure kinds as the game's structure table numbers them.
enum StructureKind : int32_t {
    STRUCT_WEED = 1,  // a weed bed (st_02), drawn only
    STRUCT_ROCK = 2,  // a boulder (st_03), collides within 1.5 of its origin
    STRUCT_STUMP = 3, // a stump (st_04), collides within 1.0 of its origin
    STRUCT_PILES = 6, // dock piles (st_07), drawn only
    STRUCT_LOG = 7,   // a fallen tree (st_08), drawn only
};

struct Structure {
    int32_t kind;
    float x, y, z; // y is the bed height: the model's origin stands on the bed
    float scale;   // 1 for the colliding kinds
    float yaw;     // turn about the vertical, radians
    float radius;  // how far the structure reaches around its origin, in world units
};

namespace detail {

struct Placement {
    int32_t kind;
    float angle; // degrees from +z towards +x
    float where; // fraction of the shore distance
    float scale;
    float yaw;
};

inline float KindRadius(int32_t kind, float scale)
{
    switch (kind) {
    case STRUCT_ROCK:
        return 1.5f;
    case STRUCT_STUMP:
        return 1.0f;
    case STRUCT_WEED:
        return 2.0f * scale;
    case STRUCT_PILES:
        return 2.5f * scale;
    default:
        return 4.0f * scale; // a fallen tree
    }
}

// Where fish would hold: weed beds on the flats, stumps and fallen trees
// near the drop-off, rocks on the humps and points, the piles off the dock.
inline std::vector<Placement> Placements(int spot)
{
    switch (spot) {
    case 1:
        return {{STRUCT_WEED, 20, 0.86f, 1.2f, 0.3f},   {STRUCT_WEED, 120, 0.88f, 1.0f, 1.1f},
                {STRUCT_WEED, 250, 0.87f, 1.3f, 2.0f},  {STRUCT_WEED, 300, 0.9f, 0.9f, 0.4f},
                {STRUCT_STUMP, 35, 0.8f, 1, 0.2f},      {STRUCT_STUMP, 160, 0.78f, 1, 1.4f},
                {STRUCT_STUMP, 210, 0.79f, 1, 2.5f},    {STRUCT_ROCK, -48, 0.45f, 1, 0.7f},
                {STRUCT_ROCK, 123, 0.5f, 1, 2.2f},      {STRUCT_ROCK, 75, 0.55f, 1, 1.0f},
                {STRUCT_LOG, 95, 0.83f, 1.0f, 0.9f},    {STRUCT_LOG, 280, 0.8f, 0.9f, 2.8f},
                {STRUCT_PILES, 190, 0.91f, 1.0f, 0.0f}, {STRUCT_ROCK, 45, 0.95f, 1, 0.4f}};
    case 2:
        return {{STRUCT_WEED, 10, 0.88f, 1.4f, 0.2f},   {STRUCT_WEED, 80, 0.9f, 1.2f, 1.5f},
                {STRUCT_WEED, 150, 0.89f, 1.5f, 0.6f},  {STRUCT_WEED, 230, 0.9f, 1.3f, 2.4f},
                {STRUCT_WEED, 320, 0.88f, 1.1f, 1.0f},  {STRUCT_ROCK, 44, 0.55f, 1, 0.5f},
                {STRUCT_ROCK, 238, 0.46f, 1, 1.9f},     {STRUCT_ROCK, 352, 0.55f, 1, 2.6f},
                {STRUCT_ROCK, 115, 0.62f, 1, 0.1f},     {STRUCT_STUMP, 60, 0.84f, 1, 1.2f},
                {STRUCT_STUMP, 200, 0.85f, 1, 0.3f},    {STRUCT_LOG, 300, 0.86f, 1.2f, 1.7f},
                {STRUCT_PILES, 135, 0.92f, 1.1f, 0.0f}, {STRUCT_ROCK, 170, 0.6f, 1, 1.3f}};
    case 3:
        return {{STRUCT_ROCK, 320, 0.5f, 1, 0.2f},    {STRUCT_ROCK, 48, 0.45f, 1, 1.4f},
                {STRUCT_ROCK, 190, 0.5f, 1, 2.1f},    {STRUCT_ROCK, 100, 0.8f, 1, 0.8f},
                {STRUCT_ROCK, 260, 0.82f, 1, 2.9f},   {STRUCT_ROCK, 10, 0.85f, 1, 1.8f},
                {STRUCT_STUMP, 150, 0.86f, 1, 0.5f},  {STRUCT_STUMP, 290, 0.84f, 1, 1.1f},
                {STRUCT_WEED, 70, 0.93f, 1.0f, 0.3f}, {STRUCT_WEED, 220, 0.93f, 1.1f, 1.6f},
                {STRUCT_LOG, 130, 0.85f, 1.0f, 2.3f}, {STRUCT_PILES, 340, 0.92f, 1.0f, 0.0f}};
    case 4:
        return {{STRUCT_STUMP, 0, 0.3f, 1, 0.1f},      {STRUCT_STUMP, 30, 0.45f, 1, 1.3f},
                {STRUCT_STUMP, 60, 0.62f, 1, 2.2f},    {STRUCT_STUMP, 100, 0.5f, 1, 0.7f},
                {STRUCT_STUMP, 140, 0.7f, 1, 1.9f},    {STRUCT_STUMP, 170, 0.4f, 1, 2.7f},
                {STRUCT_STUMP, 200, 0.55f, 1, 0.4f},   {STRUCT_STUMP, 230, 0.66f, 1, 1.6f},
                {STRUCT_STUMP, 265, 0.48f, 1, 2.9f},   {STRUCT_STUMP, 300, 0.6f, 1, 0.9f},
                {STRUCT_STUMP, 330, 0.72f, 1, 1.2f},   {STRUCT_LOG, 80, 0.75f, 1.1f, 0.6f},
                {STRUCT_LOG, 250, 0.78f, 1.0f, 2.0f},  {STRUCT_LOG, 15, 0.8f, 1.2f, 1.4f},
                {STRUCT_WEED, 120, 0.88f, 1.5f, 0.2f}, {STRUCT_WEED, 190, 0.9f, 1.4f, 1.0f},
                {STRUCT_WEED, 350, 0.89f, 1.3f, 2.1f}, {STRUCT_PILES, 285, 0.9f, 1.0f, 0.0f}};
    default:
        return {{STRUCT_ROCK, 30, 0.4f, 1, 0.4f},     {STRUCT_ROCK, 300, 0.42f, 1, 1.7f},
                {STRUCT_ROCK, 200, 0.45f, 1, 2.4f},   {STRUCT_ROCK, 120, 0.75f, 1, 0.9f},
                {STRUCT_ROCK, 80, 0.85f, 1, 2.0f},    {STRUCT_ROCK, 250, 0.86f, 1, 0.2f},
                {STRUCT_ROCK, 340, 0.87f, 1, 1.3f},   {STRUCT_LOG, 160, 0.84f, 1.1f, 1.1f},
                {STRUCT_LOG, 60, 0.86f, 1.0f, 2.6f},  {STRUCT_STUMP, 220, 0.87f, 1, 0.6f},
                {STRUCT_WEED, 10, 0.94f, 0.9f, 1.4f}, {STRUCT_PILES, 140, 0.93f, 1.0f, 0.0f}};
    }
}

} // namespace detail

// The direction of the spot's jetty from the centre (radians from +z
// towards +x): where its piles stand.
inline float JettyAngle(int spot)
{
    for (const detail::Placement& p : detail::Placements(spot)) {
        if (p.kind == STRUCT_PILES) {
            return p.angle * kPi / 180.0f;
        }
    }
    return 0;
}

// The structures of a spot, kind by kind in the order of the table above.
inline std::vector<Structure> Structures(int spot)
{
    std::vector<Structure> out;
    for (const detail::Placement& p : detail::Placements(spot)) {
        float a = p.angle * kPi / 180.0f;
        float r = ShoreRadius(spot, a) * p.where;
        float x = r * std::sin(a), z = r * std::cos(a);
        // The piles run out from the shore under the jetty: along the radius.
        float yaw = p.kind == STRUCT_PILES ? a : p.yaw;
        out.push_back({p.kind, x, BedHeight(spot, x, z), z, p.scale, yaw, detail::KindRadius(p.kind, p.scale)});
    }
    std::stable_sort(out.begin(), out.end(), [](const Structure& a, const Structure& b) { return a.kind < b.kind; });
    return out;
}

// The bed's own scenery: patches of weed with a few stones among them,
// strewn over the bed so that the bed reads under water wherever the lure
// runs, and in the deep water drowned trees rising out of the haze. They are
// weed beds and fallen trees of the structure table (drawn, never in the way
// of a fish or a lure) but not places fish hold: the fish writer does not
// see them. Thickest on the flats, thinner down the slopes, sparse in the
// deep basin; each low enough to stay under the surface, and clear of the
// structures fish hold at.
inline std::vector<Structure> BedScenery(int spot)
{
    constexpr float kCell = 5.0f;
    constexpr float kPatchHeight = 1.8f; // the weed bed's tallest blade at scale 1
    constexpr float kTreeHeight = 1.9f;  // the fallen tree's highest twig at scale 1
    constexpr float kDrownedDepth = 6.5f;
    std::vector<Structure> out;
    const std::vector<Structure> holds = Structures(spot);
    const SpotShape& s = Shape(spot);
    const int n = static_cast<int>(std::max(s.radiusX, s.radiusZ) * 1.4f / kCell);
    auto hash = [spot](int i, int j, uint32_t salt) {
        uint32_t h = static_cast<uint32_t>(i + 1000) * 73856093u ^ static_cast<uint32_t>(j + 1000) * 19349663u ^
                     (static_cast<uint32_t>(spot) * 83492791u + salt * 2654435761u);
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return static_cast<float>(h & 0xFFFF) / 65535.0f;
    };
    for (int j = -n; j <= n; ++j) {
        for (int i = -n; i <= n; ++i) {
            const float x = (i + 0.15f + 0.7f * hash(i, j, 1)) * kCell, z = (j + 0.15f + 0.7f * hash(i, j, 2)) * kCell;
            if (!InWater(spot, x, z)) {
                continue;
            }
            const float bed = BedHeight(spot, x, z), depth = -bed;
            const float chance = depth < 3.0f ? 0.8f : depth < 7.0f ? 0.5f : 0.2f;
            if (depth < 0.9f || hash(i, j, 3) > chance) {
                continue;
            }
            bool clear = true;
            for (const Structure& h : holds) {
                const float dx = x - h.x, dz = z - h.z, reach = h.radius + 2.0f;
                clear = clear && dx * dx + dz * dz >= reach * reach;
            }
            if (!clear) {
                continue;
            }
            if (depth > kDrownedDepth) {
                // Deep down, beyond the weed, a drowned tree reaching up out
                // of the basin towards the water the lures run in.
                const float scale = std::min(2.6f, (depth - 1.5f) / kTreeHeight) * (0.7f + 0.3f * hash(i, j, 4));
                out.push_back({STRUCT_LOG, x, bed, z, scale, kTau * hash(i, j, 5), 4.0f * scale});
                continue;
            }
            const float room = (depth - 0.5f) / kPatchHeight;
            const float scale = std::min(room, 0.45f + 0.55f * hash(i, j, 4));
            out.push_back({STRUCT_WEED, x, bed, z, scale, kTau * hash(i, j, 5), 2.0f * scale});
        }
    }
    return out;
}

// True when a point keeps at least margin from every structure's reach.
inline bool ClearOfStructures(int spot, float x, float y, float z, float margin)
{
    for (const Structure& s : Structures(spot)) {
        float dx = x - s.x, dz = z - s.z;
        float reach = s.radius + margin;
        if (dx * dx + dz * dz < reach * reach && y < s.y + 2.0f * s.radius + margin) {
            return false;
        }
    }
    return true;
}

} // namespace lakespots
