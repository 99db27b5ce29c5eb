// The fish spawn points of each lake spot, "data/Point%d/fs_pos.dat", and
// the event's "fs_pos_m.dat" beside it: three groups (largemouth,
// smallmouth, then bluegill at the first two spots and trout from the
// third), 100, 50 and 40 records. Record 160, in the trout group, is where
// the fifth spot's special bass spawns.
//
// Fish gather where a fisherman looks for them: largemouth round the
// structures and in the weedy shallows, smallmouth along the drop-offs,
// bluegill in loose bunches in the shallows, trout out over deep water. Every
// record lies under water, at least 0.3 above the bed and 0.3 from every
// other record, and heads a random way.
#include <cmath>
#include <cstdio>
#include <vector>

#include "SampleData.h"

namespace {

// TEMPORARY: the lake bed of a spot until the lake's own spot generator
// lands; a bowl whose shelf drops off at about two thirds of its radius.
float TempBedHeight(int spot, float x, float z)
{
    const float radius = 55.0f + 5.0f * static_cast<float>(spot), deep = 6.0f + static_cast<float>(spot);
    float t = std::sqrt(x * x + z * z) / radius;
    float shelf = 1.5f + 0.8f * std::sin(0.3f * x + 0.2f * z);
    float drop = 1.0f / (1.0f + std::exp((t - 0.62f) * 18.0f)); // 1 inside the drop-off, 0 outside
    return -(shelf * (1.0f - drop) + deep * drop) * std::fmin(1.0f, (1.0f - t) * 6.0f + 0.05f);
}

// TEMPORARY: where a spot's structures stand (stumps, piers, weed beds).
std::vector<std::pair<float, float>> TempStructures(int spot)
{
    std::vector<std::pair<float, float>> out;
    for (int k = 0; k < 8 + spot; ++k) {
        float a = 0.7f * static_cast<float>(spot) + 2.3999632f * static_cast<float>(k);
        float r = 12.0f + 3.5f * static_cast<float>(k % 5);
        out.push_back({r * std::sin(a), r * std::cos(a)});
    }
    return out;
}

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

struct Placer {
    int spot;
    Lcg rng;
    std::vector<Record> placed;

    bool Free(float x, float y, float z) const
    {
        for (const Record& r : placed) {
            float dx = r.x - x, dy = r.y - y, dz = r.z - z;
            if (dx * dx + dy * dy + dz * dz < 0.3f * 0.3f) return false;
        }
        return true;
    }

    // A fish near (cx, cz) within spread, between the bed + lift and
    // depthTop; false when no room is found.
    bool Place(float cx, float cz, float spread, float depthTop, float lift)
    {
        for (int attempt = 0; attempt < 200; ++attempt) {
            float a = 6.2831853f * rng.Next(), r = spread * std::sqrt(rng.Next());
            float x = cx + r * std::sin(a), z = cz + r * std::cos(a);
            float bed = TempBedHeight(spot, x, z);
            float top = std::fmin(depthTop, -0.6f), bottom = bed + lift;
            if (bottom > top) continue;
            float y = bottom + (top - bottom) * rng.Next();
            // Structures stand 0.8 wide: keep clear of them.
            bool clear = true;
            for (auto [sx, sz] : TempStructures(spot)) {
                if ((x - sx) * (x - sx) + (z - sz) * (z - sz) < 0.8f * 0.8f) clear = false;
            }
            if (!clear || !Free(x, y, z)) continue;
            placed.push_back({x, y, z, 0.0f, 6.2831853f * rng.Next() - 3.1415927f, 0.0f});
            return true;
        }
        return false;
    }

    // count fish round the given centres in turn.
    void Gather(const std::vector<std::pair<float, float>>& centres, int count, float spread, float depthTop,
                float lift)
    {
        for (int k = 0; k < count; ++k) {
            auto [cx, cz] = centres[static_cast<size_t>(k) % centres.size()];
            Place(cx, cz, spread, depthTop, lift);
        }
    }
};

// Points on the drop-off ring, where the shelf falls away.
std::vector<std::pair<float, float>> DropOffs(int spot, int n, float turn)
{
    const float radius = (55.0f + 5.0f * static_cast<float>(spot)) * 0.62f;
    std::vector<std::pair<float, float>> out;
    for (int k = 0; k < n; ++k) {
        float a = turn + 6.2831853f * static_cast<float>(k) / static_cast<float>(n);
        out.push_back({radius * std::sin(a), radius * std::cos(a)});
    }
    return out;
}

Bytes SpotFile(int spot)
{
    Placer p{spot, {0x9E3779B9u ^ static_cast<uint32_t>(spot * 7919)}, {}};
    const int counts[3] = {100, 50, 40};
    std::vector<std::pair<float, float>> structures = TempStructures(spot);
    size_t ends[3];
    // Largemouth: most round the structures, the rest in the shallows.
    p.Gather(structures, counts[0] * 7 / 10, 3.0f, -0.6f, 0.3f);
    p.Gather(DropOffs(spot, 10, 0.4f), counts[0] - counts[0] * 7 / 10, 5.0f, -0.8f, 0.4f);
    ends[0] = p.placed.size();
    // Smallmouth: along the drop-offs, a little deeper.
    p.Gather(DropOffs(spot, 12, 1.1f), counts[1], 3.5f, -1.2f, 0.4f);
    ends[1] = p.placed.size();
    // Bluegill in the shallows near structure; trout deep over open water.
    if (spot < 2) {
        p.Gather(structures, counts[2], 4.0f, -0.6f, 0.3f);
    } else {
        p.Gather(DropOffs(spot, 6, 2.0f), counts[2], 6.0f, -1.8f, 0.8f);
    }
    ends[2] = p.placed.size();
    Bytes b;
    PutU16(b, 3);
    PutU16(b, static_cast<uint32_t>(ends[0]));
    PutU16(b, static_cast<uint32_t>(ends[1] - ends[0]));
    PutU16(b, static_cast<uint32_t>(ends[2] - ends[1]));
    for (size_t k = 0; k < ends[2]; ++k) {
        const Record& r = p.placed[k];
        for (float f : {r.x, r.y, r.z, r.pitch, r.yaw, r.roll}) PutF32(b, f);
    }
    return b;
}

bool WriteFishPositions(DataFolder& folder)
{
    for (int spot = 0; spot < 5; ++spot) {
        Bytes file = SpotFile(spot);
        char name[64];
        std::snprintf(name, sizeof name, "data/Point%d/fs_pos.dat", spot + 1);
        if (!folder.Write(name, file)) return false;
        std::snprintf(name, sizeof name, "data/Point%d/fs_pos_m.dat", spot + 1);
        if (!folder.Write(name, file)) return false;
    }
    return true;
}

} // namespace

SAMPLEDATA_WRITER(fish_positions, 50, WriteFishPositions);
