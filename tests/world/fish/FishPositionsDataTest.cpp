// The generated spawn points of every spot against the lake the generator
// builds: under water, above the bed, clear of the structures, apart from
// each other, the largemouth gathered round the structures, and bass within
// a cast of every place the boat can be, at the depths lures run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "sampledata/LakeSpots.h"
#include "support/ScopedWorkDir.h"
#include "world/fish/FishPosFile.h"

constexpr int kFewestWithinACast = 4;

// The folder of a spot's files, as the game names it.
static std::string SpotFolder(int spot)
{
    char folder[32];
    std::snprintf(folder, sizeof folder, "Data\\Point%d\\", spot);
    return folder;
}

// A spot's spawn points read into file.
static testing::AssertionResult ReadSpot(int spot, CFishPosFile& file)
{
    if (file.Read(SpotFolder(spot).c_str()) != 1) {
        return testing::AssertionFailure() << "spot " << spot << "'s fs_pos.dat does not read";
    }
    return testing::AssertionSuccess();
}

TEST(FishPositionsDataTest, EverySpotPlacesItsFishWhereTheyBelong)
{
    ScopedWorkDir cwd(TARNWICK_DATA_ROOT);
    for (int spot = 1; spot <= 5; ++spot) {
        SCOPED_TRACE(spot);
        CFishPosFile file;
        ASSERT_TRUE(ReadSpot(spot, file));
        ASSERT_EQ(file.GroupCount(), 3u);
        EXPECT_GE(file.RecordCount(), 161u); // room for the special bass at the fifth
        CFishPosFile event;
        EXPECT_EQ(event.ReadFile((SpotFolder(spot) + "fs_pos_m.dat").c_str()), 1);
        std::vector<FishPosRecord> all;
        int nearStructure = 0, largemouth = 0;
        for (uint32_t g = 0; g < 3; ++g) {
            const FishPosRecord* records = nullptr;
            uint32_t count = 0;
            file.GetGroup(g, &records, &count);
            for (uint32_t i = 0; i < count; ++i) {
                const FishPosRecord& r = records[i];
                EXPECT_LT(r.y, -0.5f);
                EXPECT_GT(r.y, lakespots::BedHeight(spot, r.x, r.z) + 0.29f);
                EXPECT_TRUE(lakespots::ClearOfStructures(spot, r.x, r.y, r.z, 0.29f));
                if (g == 0) {
                    ++largemouth;
                    for (const lakespots::Structure& s : lakespots::Structures(spot)) {
                        if (std::hypot(r.x - s.x, r.z - s.z) < s.radius + 3.5f) {
                            ++nearStructure;
                            break;
                        }
                    }
                }
                all.push_back(r);
            }
        }
        EXPECT_GE(nearStructure * 3, largemouth);
        // From every place of the boat area, largemouth within a cast
        // (25 across the water) between 0.6 and 3.2 down.
        int fewest = 1 << 30;
        const lakespots::SpotShape& shape = lakespots::Shape(spot);
        for (float x = -shape.radiusX; x <= shape.radiusX; x += 4.0f) {
            for (float z = -shape.radiusZ; z <= shape.radiusZ; z += 4.0f) {
                if (!lakespots::InBoatArea(spot, x, z)) {
                    continue;
                }
                const FishPosRecord* records = nullptr;
                uint32_t count = 0;
                file.GetGroup(0, &records, &count);
                int near = 0;
                for (uint32_t i = 0; i < count; ++i) {
                    near += std::hypot(records[i].x - x, records[i].z - z) < 25.0f && records[i].y > -3.2f;
                }
                fewest = std::min(fewest, near);
            }
        }
        EXPECT_GE(fewest, kFewestWithinACast) << "fewest largemouth within a cast of the boat";
        for (size_t a = 0; a < all.size(); ++a) {
            for (size_t b = a + 1; b < all.size(); ++b) {
                float d = std::sqrt((all[a].x - all[b].x) * (all[a].x - all[b].x) +
                                    (all[a].y - all[b].y) * (all[a].y - all[b].y) +
                                    (all[a].z - all[b].z) * (all[a].z - all[b].z));
                ASSERT_GE(d, 0.3f) << a << " " << b;
            }
        }
    }
}

// All spawn points of a spot's file, groups in order.
static std::vector<FishPosRecord> AllRecords(const CFishPosFile& file)
{
    std::vector<FishPosRecord> all;
    for (uint32_t g = 0; g < file.GroupCount(); ++g) {
        const FishPosRecord* records = nullptr;
        uint32_t count = 0;
        file.GetGroup(g, &records, &count);
        all.insert(all.end(), records, records + count);
    }
    return all;
}

// A first cast from where the boat starts, straight ahead or a little to
// either side, passes fish on its way back: along every such retrieve the
// stretch from 14 to 20.5 out (where a fish that notices the lure still
// has line to follow and take it), 1.2 down (where a diving lure runs on
// plain pulls), has spawn points within 0.8 (the nearest any lure is
// noticed from in rain), enough that some are about at the middle fish
// count. The special bass's record lies beyond such a cast.
TEST(FishPositionsDataTest, AFirstCastFromTheBoatsStartPassesFish)
{
    constexpr int kFewestAlongAFirstCast = 3;
    constexpr float kNear = 14.0f, kFar = 20.5f, kDepth = -1.2f, kNotice = 0.8f;
    ScopedWorkDir cwd(TARNWICK_DATA_ROOT);
    for (int spot = 1; spot <= 5; ++spot) {
        SCOPED_TRACE(spot);
        CFishPosFile file;
        ASSERT_TRUE(ReadSpot(spot, file));
        const std::vector<FishPosRecord> all = AllRecords(file);
        const float bx = lakespots::BoatStartX(spot), bz = lakespots::BoatStartZ(spot);
        for (int degrees = -15; degrees <= 15; ++degrees) {
            SCOPED_TRACE(degrees);
            const float a = static_cast<float>(degrees) * lakespots::kPi / 180.0f;
            int near = 0;
            for (const FishPosRecord& r : all) {
                const float dx = r.x - bx, dz = r.z - bz;
                const float along = dx * std::sin(a) + dz * std::cos(a);
                const float across = dz * std::sin(a) - dx * std::cos(a);
                const float past = along - std::clamp(along, kNear, kFar);
                near += std::sqrt(past * past + across * across + (r.y - kDepth) * (r.y - kDepth)) < kNotice;
            }
            EXPECT_GE(near, kFewestAlongAFirstCast);
        }
        if (spot == 5) {
            ASSERT_GT(all.size(), 160u);
            EXPECT_GT(std::hypot(all[160].x - bx, all[160].z - bz), 25.0f) << "the special bass within a first cast";
        }
    }
}

// The bass are thickest where a boat is steered to: round the structures,
// at the depths a diving lure runs (0.9 to 1.9 down, within 3.5 of a
// structure's reach), the middle structure of a spot holds bass at least
// three times as thick as the water a first cast from the boat's start
// reaches (13.5 to 21 out, within 20 degrees of ahead), where most fish are
// the spot's third kind.
TEST(FishPositionsDataTest, BassHoldThickerRoundTheStructuresThanBeforeTheBoatsStart)
{
    constexpr float kTop = -0.9f, kBottom = -1.9f, kRing = 3.5f;
    constexpr float kNear = 13.5f, kFar = 21.0f, kHalfAngle = 0.35f;
    ScopedWorkDir cwd(TARNWICK_DATA_ROOT);
    for (int spot = 1; spot <= 5; ++spot) {
        SCOPED_TRACE(spot);
        CFishPosFile file;
        ASSERT_TRUE(ReadSpot(spot, file));
        std::vector<FishPosRecord> bass;
        for (uint32_t g = 0; g < 2; ++g) {
            const FishPosRecord* records = nullptr;
            uint32_t count = 0;
            file.GetGroup(g, &records, &count);
            for (uint32_t i = 0; i < count; ++i) {
                if (records[i].y <= kTop && records[i].y >= kBottom) {
                    bass.push_back(records[i]);
                }
            }
        }
        const float bx = lakespots::BoatStartX(spot), bz = lakespots::BoatStartZ(spot);
        const auto inReach = [bx, bz](const FishPosRecord& r) {
            const float d = std::hypot(r.x - bx, r.z - bz);
            return d >= kNear && d <= kFar && std::fabs(std::atan2(r.x - bx, r.z - bz)) <= kHalfAngle;
        };
        const int startBass = static_cast<int>(std::count_if(bass.begin(), bass.end(), inReach));
        const std::vector<FishPosRecord> all = AllRecords(file);
        const int startAll = static_cast<int>(std::count_if(all.begin(), all.end(), [&](const FishPosRecord& r) {
            return inReach(r) && r.y <= kTop && r.y >= kBottom;
        }));
        EXPECT_GT(startBass, 0);
        EXPECT_LT(2 * startBass, startAll) << "the start's water is mostly bass";
        const float startDensity = static_cast<float>(startBass) / (kHalfAngle * (kFar * kFar - kNear * kNear));
        std::vector<float> ringDensity;
        for (const lakespots::Structure& s : lakespots::Structures(spot)) {
            const float inner = s.radius + 0.35f, outer = s.radius + kRing;
            const auto n = std::count_if(bass.begin(), bass.end(), [&](const FishPosRecord& r) {
                const float d = std::hypot(r.x - s.x, r.z - s.z);
                return d >= inner && d <= outer;
            });
            ringDensity.push_back(static_cast<float>(n) / (lakespots::kPi * (outer * outer - inner * inner)));
        }
        std::sort(ringDensity.begin(), ringDensity.end());
        EXPECT_GE(ringDensity[ringDensity.size() / 2], 3.0f * startDensity);
    }
}
