// The position files of each lake spot: "st_pos.dat", the structures and
// the bed's scenery of LakeSpots.h in the form with the "STRC" magic (records kind by kind:
// position, scale and the quaternion of the yaw), and "cam_pos.dat", the
// opening fly-through that sweeps in over the lake and ends behind the boat
// where it starts, looking over its bow.
#include <cmath>
#include <cstdio>

#include "LakeSpots.h"
#include "SampleData.h"

using namespace lakespots;

namespace {

Bytes StructureFile(int spot)
{
    std::vector<Structure> structures = Structures(spot);
    const std::vector<Structure> scenery = BedScenery(spot);
    structures.insert(structures.end(), scenery.begin(), scenery.end());
    Bytes b;
    for (char c : {'S', 'T', 'R', 'C'}) {
        PutU8(b, static_cast<uint8_t>(c));
    }
    PutU8(b, 0);
    for (int32_t kind = 0; kind < 14; ++kind) {
        uint32_t count = 0;
        for (const Structure& s : structures) {
            count += s.kind == kind ? 1 : 0;
        }
        PutU16(b, count);
    }
    for (int32_t kind = 0; kind < 14; ++kind) {
        for (const Structure& s : structures) {
            if (s.kind != kind) {
                continue;
            }
            for (float f : {s.x, s.y, s.z, s.scale, 0.0f, std::sin(s.yaw / 2), 0.0f, std::cos(s.yaw / 2)}) {
                PutF32(b, f);
            }
        }
    }
    return b;
}

struct Point {
    float x, y, z;
};

Bytes CameraFile(int spot)
{
    // The path ends behind the boat where it starts.
    const Point boat = {lakespots::BoatStartX(spot), 0, lakespots::BoatStartZ(spot)};
    const float shore = ShoreRadius(spot, 0);
    // The sweep starts high over the far water, turns round the lake's
    // right side and comes down behind the boat.
    const float turn = 0.6f * (spot - 3);
    std::vector<Point> eye, target;
    const int n = 6;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / (n - 1);
        float a = turn + 3.1415926f * (1.0f - t) * 0.9f;
        float r = shore * (0.75f - 0.55f * t);
        float y = 16.0f - 13.0f * t;
        eye.push_back({boat.x + r * std::sin(a), y, boat.z + r * std::cos(a)});
        target.push_back(
            {boat.x + 0.3f * r * std::sin(a + 2.0f), 1.0f + 2.0f * (1 - t), boat.z + 0.3f * r * std::cos(a + 2.0f)});
    }
    eye.push_back({boat.x, 1.98f, boat.z - 1.22f});
    target.push_back({boat.x, 1.9f, boat.z + 1.5f});
    Bytes b;
    PutU16(b, static_cast<uint32_t>(eye.size()));
    PutU16(b, static_cast<uint32_t>(target.size()));
    for (const auto* track : {&eye, &target}) {
        for (const Point& p : *track) {
            PutF32(b, p.x);
            PutF32(b, p.y);
            PutF32(b, p.z);
        }
    }
    return b;
}

bool WriteLakeSpotFiles(DataFolder& folder)
{
    for (int spot = 1; spot <= 5; ++spot) {
        char name[64];
        std::snprintf(name, sizeof name, "data/Point%d/st_pos.dat", spot);
        if (!folder.Write(name, StructureFile(spot))) {
            return false;
        }
        std::snprintf(name, sizeof name, "data/Point%d/cam_pos.dat", spot);
        if (!folder.Write(name, CameraFile(spot))) {
            return false;
        }
    }
    return true;
}

} // namespace

SAMPLEDATA_WRITER(lake_spot_files, 60, WriteLakeSpotFiles);
