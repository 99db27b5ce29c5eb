#include "SampleData.h"

#include <cmath>
#include <cstdio>

// The bait-fish schools of each lake spot: "bait_pos.dat" in "data/Point%d/",
// a point count and then x, y, z of each school's centre. The schools hang
// in mid-water, 1.5 to 4 units down, spread over the open lake around the
// boat's waters, a few more at the larger spots.
namespace {

struct SpotSchools {
    int count;
    float radius; // how far out the schools spread
    float turn;   // where the ring of schools starts
};

const SpotSchools kSpots[5] = {
    {6, 30.0f, 0.3f}, {7, 36.0f, 1.1f}, {8, 42.0f, 0.7f}, {8, 45.0f, 2.0f}, {10, 50.0f, 1.6f},
};

Bytes BaitPositions(const SpotSchools& spot)
{
    Bytes b;
    PutU32(b, static_cast<uint32_t>(spot.count));
    for (int i = 0; i < spot.count; ++i) {
        // Two rings, inner and outer, so the schools are not all at one range.
        float angle = spot.turn + 6.2831853f * static_cast<float>(i) / static_cast<float>(spot.count);
        float range = spot.radius * (i % 2 == 0 ? 0.55f : 1.0f);
        float depth = -1.5f - 2.5f * static_cast<float>((i * 7) % 5) / 4.0f;
        PutF32(b, range * std::sin(angle));
        PutF32(b, depth);
        PutF32(b, range * std::cos(angle));
    }
    return b;
}

bool WritePositions(DataFolder& folder)
{
    for (int spot = 0; spot < 5; ++spot) {
        char name[64];
        std::snprintf(name, sizeof name, "data/Point%d/bait_pos.dat", spot + 1);
        if (!folder.Write(name, BaitPositions(kSpots[spot]))) {
            return false;
        }
    }
    return true;
}

} // namespace

SAMPLEDATA_WRITER(positions, 50, WritePositions);
