// The positions reader: groups and their records, empty groups, and files
// whose counts do not match their size.
#include <gtest/gtest.h>

#include "world/fish/FishSchoolFixture.h"

TEST(FishPosFileTest, GroupsRecordsAndBrokenSizes)
{
    CFishPosFile file;
    std::vector<uint8_t> bytes = FishPosBytes({FishRow(2, -1.0f), {}, FishRow(1, -3.0f, 7)});
    ASSERT_EQ(file.ReadFromMemory(bytes.data(), bytes.size()), 1);
    EXPECT_EQ(file.GroupCount(), 3u);
    EXPECT_EQ(file.RecordCount(), 3u);
    const FishPosRecord* records = nullptr;
    uint32_t count = 99;
    file.GetGroup(0, &records, &count);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(records[1].x, 1.0f);
    file.GetGroup(1, &records, &count);
    EXPECT_EQ(records, nullptr);
    EXPECT_EQ(count, 0u);
    file.GetGroup(2, &records, &count);
    EXPECT_EQ(records[0].x, 7.0f);
    EXPECT_EQ(records[0].y, -3.0f);
    // An index past the groups leaves the outputs alone.
    file.GetGroup(3, &records, &count);
    EXPECT_EQ(count, 1u);

    struct Case {
        std::vector<uint8_t> bytes;
        int want;
    } cases[] = {
        {{0, 0}, 1},             // no groups
        {{}, 0},                 // nothing
        {{2, 0, 1, 0}, 0},       // counts cut short
        {{1, 0, 0xFF, 0xFF}, 0}, // 65535 records promised, none there
        {{1, 0, 0, 0, 0}, 0},    // a byte too many
    };
    for (const Case& c : cases) {
        EXPECT_EQ(file.ReadFromMemory(c.bytes.data(), c.bytes.size()), c.want) << c.bytes.size();
        if (!c.want) {
            EXPECT_EQ(file.GroupCount(), 0u); // nothing kept
        }
    }
    EXPECT_EQ(file.ReadFile("no/such/fs_pos.dat"), 0);
    EXPECT_EQ(file.Read(nullptr), 0);
}
