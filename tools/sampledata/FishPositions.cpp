// The fish spawn points of each lake spot, "data/Point%d/fs_pos.dat", and
// the event's "fs_pos_m.dat" beside it: three groups (largemouth,
// smallmouth, then bluegill at the first two spots and trout from the
// third). Record 160 is where the fifth spot's special bass spawns: out over
// the deep water straight ahead of the boat's start, beyond a cast, 4.4
// down.
//
// Fish gather where a fisherman looks for them: largemouth round the
// structures and in the weedy shallows, and cruising over the open water at
// the depths lures run (one to every 150 square units of lake, at most 100),
// so that a boat set down anywhere has bass within a cast; smallmouth along
// the drop-offs, bluegill in loose bunches in the shallows, trout out over
// deep water. Most of all, fish hold round every structure and along the
// drop-off at the depths where the diving lure an outing starts with runs
// on plain pulls (kHold... below), mostly largemouth round the structures,
// smallmouth along the drop-off among more of the spot's third kind: the
// water a boat steered there casts to, and the best of the lake for bass.
// The water that a first cast from the boat's start reaches, straight
// ahead and a little to either side, holds fish too, evenly
// spread at those depths (kReach... below), but thinner and mostly the
// spot's third kind with a few smallmouth: a lure reeled back there passes
// within the distance at which a fish notices it (0.8 in rain), early
// enough in the retrieve for the fish to follow and take it, and again on
// the next casts after a fish has been caught or has followed the lure in.
// Every record lies under water (0.6 down at least), 0.3 or more above the
// bed the lake's writer builds, clear of the structures' reach and 0.3 from
// every other record, and heads a random way.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <vector>

#include "LakeSpots.h"
#include "SampleData.h"

namespace {

using lakespots::Shape;
using lakespots::Structure;

// A small repeatable generator, so the file does not depend on the game's.
struct Lcg {
    uint32_t state;
    float Next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

struct Record {
    float x, y, z, pitch, yaw, roll;
};

// No record lies shallower than kShallowest, and records keep kApart from
// each other and from the structures' reach.
constexpr float kShallowest = -0.6f;
constexpr float kApart = 0.3f;

// The heights a fish is placed at: from top down to bottom, and lift or
// more above the bed (kToTheBed: no bottom but the bed).
struct DepthBand {
    float top, bottom, lift;
};
constexpr float kToTheBed = std::numeric_limits<float>::lowest();

struct Placer {
    int spot; // 1 to 5
    Lcg rng;
    std::vector<Record> placed;

    bool Free(float x, float y, float z) const
    {
        for (const Record& r : placed) {
            float dx = r.x - x, dy = r.y - y, dz = r.z - z;
            if (dx * dx + dy * dy + dz * dz < kApart * kApart) return false;
        }
        return true;
    }

    // A fish at (x, z) if it is lake there: at a random height of the band
    // (never above 0.6 down), clear of the structures and of every other
    // fish, heading a random way; false when it does not fit.
    bool Settle(float x, float z, const DepthBand& band)
    {
        if (!lakespots::InWater(spot, x, z)) return false;
        const float top = std::fmin(band.top, kShallowest);
        const float low = std::fmax(band.bottom, lakespots::BedHeight(spot, x, z) + band.lift);
        if (low > top) return false;
        const float y = low + (top - low) * rng.Next();
        if (!lakespots::ClearOfStructures(spot, x, y, z, kApart) || !Free(x, y, z)) return false;
        placed.push_back({x, y, z, 0.0f, 6.2831853f * rng.Next() - 3.1415927f, 0.0f});
        return true;
    }

    // A fish between inner and outer from (cx, cz), in the band; false when
    // no room is found.
    bool Place(float cx, float cz, float inner, float outer, const DepthBand& band)
    {
        for (int attempt = 0; attempt < 200; ++attempt) {
            const float a = 6.2831853f * rng.Next();
            const float r = inner + (outer - inner) * std::sqrt(rng.Next());
            if (Settle(cx + r * std::sin(a), cz + r * std::cos(a), band)) return true;
        }
        return false;
    }

    // count fish round the given structures in turn, just outside their reach.
    void AroundStructures(const std::vector<Structure>& structures, int count, const DepthBand& band)
    {
        for (int k = 0; k < count; ++k) {
            const Structure& st = structures[static_cast<size_t>(k) % structures.size()];
            Place(st.x, st.z, st.radius + 0.35f, st.radius + 3.0f, band);
        }
    }
    // count fish anywhere in the lake, 0.8 to 3 down.
    void Cruisers(int count)
    {
        const lakespots::SpotShape& shape = Shape(spot);
        for (int k = 0; k < count; ++k) {
            for (int attempt = 0; attempt < 200; ++attempt) {
                const float x = (2.0f * rng.Next() - 1.0f) * shape.radiusX * 1.15f;
                const float z = (2.0f * rng.Next() - 1.0f) * shape.radiusZ * 1.15f;
                if (Settle(x, z, {-0.8f, -3.0f, kApart})) break;
            }
        }
    }

    // Fish over the water a cast reaches straight ahead of the boat's
    // start and a little to either side (within halfAngle), from nearRange
    // to farRange out: rows across the water spacing apart, a fish every
    // spacing along each row, each shifted a little, between bottom and
    // top down (where a diving lure runs on a plain retrieve).
    void InReach(float halfAngle, float nearRange, float farRange, float spacing, const DepthBand& band)
    {
        const float bx = lakespots::BoatStartX(spot), bz = lakespots::BoatStartZ(spot);
        for (float range = nearRange; range <= farRange + 0.001f; range += spacing) {
            const int across = std::max(1, static_cast<int>(2.0f * range * std::sin(halfAngle) / spacing) + 1);
            const float width = 2.0f * halfAngle / static_cast<float>(across);
            for (int k = 0; k < across; ++k) {
                for (int attempt = 0; attempt < 20; ++attempt) {
                    const float a = -halfAngle + width * (static_cast<float>(k) + 0.2f + 0.6f * rng.Next());
                    const float r = range + spacing * 0.6f * (rng.Next() - 0.5f);
                    if (Settle(bx + r * std::sin(a), bz + r * std::cos(a), band)) break;
                }
            }
        }
    }

    // count fish along the drop-off, spread over n stretches of it.
    void AlongDropOff(int n, float turn, int count, float spread, const DepthBand& band)
    {
        const lakespots::SpotShape& shape = Shape(spot);
        const float where = 0.5f * (shape.flatEnd + shape.dropEnd);
        for (int k = 0; k < count; ++k) {
            float a = turn + 6.2831853f * static_cast<float>(k % n) / static_cast<float>(n);
            float r = lakespots::ShoreRadius(spot, a) * where;
            Place(r * std::sin(a), r * std::cos(a), 0.0f, spread, band);
        }
    }
};

// The water in reach of the boat's start: a fish about every kReachSpacing
// across and along, from kReachNear to kReachFar out (a cast lands about
// 20 ahead), within kReachHalfAngle of straight ahead, in kReachBand
// (0.95 to 1.65 down), where a diving lure runs while it is reeled in pulses.
constexpr float kReachHalfAngle = 0.35f;
constexpr float kReachNear = 13.5f;
constexpr float kReachFar = 21.0f;
constexpr float kReachSpacing = 1.1f;
constexpr DepthBand kReachBand = {-0.95f, -1.65f, kApart};

// The groups the fish in reach of the boat's start join in turn: a
// smallmouth, then four of the spot's third kind (bluegill or trout).
constexpr int kReachGroups[] = {1, 2, 2, 2, 2};

// The bass holding round the structures and along the drop-off: per
// structure and along the drop-off's round, out to kHoldReach beyond a
// structure's reach (or from the drop-off's line), in kHoldBand (0.9 to
// 1.9 down), joining the groups in turn: round the structures two
// largemouth to every one of the spot's third kind, along the drop-off a
// smallmouth to every two.
constexpr int kHoldPerStructure = 150;
constexpr int kHoldAlongDropOff = 320;
constexpr float kHoldReach = 3.5f;
constexpr DepthBand kHoldBand = {-0.9f, -1.9f, kApart};
constexpr int kHoldGroups[] = {0, 0, 2};
constexpr int kDropOffGroups[] = {1, 2, 2};

// The record the school turns into the special bass at the fifth spot.
constexpr size_t kSpecialRecord = 160;

// The cruising largemouth of a spot: one to every 150 square units of lake, at most 100.
int CruiserCount(int spot)
{
    const lakespots::SpotShape& shape = Shape(spot);
    return std::min(100, static_cast<int>(lakespots::kPi * shape.radiusX * shape.radiusZ / 150.0f));
}

// A stretch of placed fish and the group of the file it joins.
struct Run {
    int group;
    size_t begin, end;
};

Bytes SpotFile(int spot)
{
    Placer p{spot, {0x9E3779B9u ^ static_cast<uint32_t>(spot * 7919)}, {}};
    const int counts[3] = {100, 50, 40};
    const std::vector<Structure> structures = lakespots::Structures(spot);
    std::vector<Run> runs;
    const auto mark = [&p, &runs](int group, size_t begin) { runs.push_back({group, begin, p.placed.size()}); };
    // One placed fish i joins a group: the last stretch when it follows on in the same group.
    const auto join = [&runs](int group, size_t i) {
        if (!runs.empty() && runs.back().group == group && runs.back().end == i) {
            ++runs.back().end;
        } else {
            runs.push_back({group, i, i + 1});
        }
    };
    // Largemouth: most round the structures, the rest along the drop-off.
    p.AroundStructures(structures, counts[0] * 7 / 10, {kShallowest, kToTheBed, 0.3f});
    p.AlongDropOff(10, 0.4f, counts[0] - counts[0] * 7 / 10, 4.0f, {-0.8f, kToTheBed, 0.4f});
    mark(0, 0);
    // Smallmouth: along the drop-off, a little deeper.
    size_t from = p.placed.size();
    p.AlongDropOff(12, 1.1f, counts[1], 3.0f, {-1.2f, kToTheBed, 0.4f});
    mark(1, from);
    // Bluegill in the shallows round structure; trout deep, off the drop-off.
    from = p.placed.size();
    if (spot <= 2) {
        p.AroundStructures(structures, counts[2], {kShallowest, kToTheBed, 0.3f});
    } else {
        p.AlongDropOff(6, 2.0f, counts[2], 8.0f, {-1.8f, kToTheBed, 0.8f});
    }
    mark(2, from);
    // The cruisers, joining the largemouth.
    from = p.placed.size();
    p.Cruisers(CruiserCount(spot));
    mark(0, from);
    // Then the water in reach of the boat's start, where a first cast
    // straight ahead runs: the spot's third kind mostly, some smallmouth.
    from = p.placed.size();
    p.InReach(kReachHalfAngle, kReachNear, kReachFar, kReachSpacing, kReachBand);
    for (size_t i = from; i < p.placed.size(); ++i) {
        join(kReachGroups[(i - from) % std::size(kReachGroups)], i);
    }
    // Last, the bass holding at the depths lures run round every structure
    // and along the drop-off in front of them: where a boat steered there
    // casts.
    from = p.placed.size();
    for (const Structure& st : structures) {
        for (int k = 0; k < kHoldPerStructure; ++k) {
            p.Place(st.x, st.z, st.radius + 0.35f, st.radius + kHoldReach, kHoldBand);
        }
    }
    for (size_t i = from; i < p.placed.size(); ++i) {
        join(kHoldGroups[(i - from) % std::size(kHoldGroups)], i);
    }
    from = p.placed.size();
    const lakespots::SpotShape& shape = Shape(spot);
    for (int k = 0; k < kHoldAlongDropOff; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(kHoldAlongDropOff);
        const float r = lakespots::ShoreRadius(spot, a) * shape.dropEnd;
        p.Place(r * std::sin(a), r * std::cos(a), 0.0f, kHoldReach, kHoldBand);
    }
    for (size_t i = from; i < p.placed.size(); ++i) {
        join(kDropOffGroups[(i - from) % std::size(kDropOffGroups)], i);
    }
    // The file: each group's stretches in the order they were placed.
    std::vector<Record> file;
    size_t lair = 0, groupCount[3] = {0, 0, 0};
    for (int g = 0; g < 3; ++g) {
        for (const Run& run : runs) {
            if (run.group != g) continue;
            if (kSpecialRecord >= run.begin && kSpecialRecord < run.end)
                lair = file.size() + (kSpecialRecord - run.begin);
            file.insert(file.end(), p.placed.begin() + static_cast<long>(run.begin),
                        p.placed.begin() + static_cast<long>(run.end));
            groupCount[g] += run.end - run.begin;
        }
    }
    // The 161st fish placed keeps its place in the file as record 160: the
    // special bass's lair.
    if (kSpecialRecord < file.size()) {
        std::swap(file[kSpecialRecord], file[lair]);
    }
    Bytes b;
    PutU16(b, 3);
    for (size_t n : groupCount)
        PutU16(b, static_cast<uint32_t>(n));
    for (const Record& r : file) {
        for (float f : {r.x, r.y, r.z, r.pitch, r.yaw, r.roll})
            PutF32(b, f);
    }
    return b;
}

bool WriteFishPositions(DataFolder& folder)
{
    for (int spot = 1; spot <= 5; ++spot) {
        Bytes file = SpotFile(spot);
        char name[64];
        std::snprintf(name, sizeof name, "data/Point%d/fs_pos.dat", spot);
        if (!folder.Write(name, file)) return false;
        std::snprintf(name, sizeof name, "data/Point%d/fs_pos_m.dat", spot);
        if (!folder.Write(name, file)) return false;
    }
    return true;
}

} // namespace

SAMPLEDATA_WRITER(fish_positions, 50, WriteFishPositions);
