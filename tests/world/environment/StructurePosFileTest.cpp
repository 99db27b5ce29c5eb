/*
 * Feeds in-memory position files to the reader in its two forms, one opening with a magic and one
 * carrying a yaw per record, and checks that both yield the same records by kind. Damaged or
 * oversized variants then show which lengths are accepted. GetKind is called after ReadFromMemory
 * and hands out a pointer and a count.
 */
#include "world/environment/StructurePosFile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "LakeFixtures.h"

using lakefixtures::MagicStructureFile;

namespace {

// A file of the form with yaw: (kind, x, y, z, scale, yaw).
Bytes YawFile(const std::vector<std::array<float, 6>>& records)
{
    Bytes b;
    uint16_t counts[STRUCTURE_KIND_COUNT] = {};
    for (const auto& r : records)
        ++counts[static_cast<int>(r[0])];
    for (uint16_t c : counts)
        PutU16(b, c);
    // The file groups records by kind, keeping input order within a kind. Records given as kinds
    // 3, 2, 3 are thus written as 2, 3, 3. The 99s fill two slots with a value that would stand
    // out if it were read as scale or yaw.
    for (int kind = 0; kind < STRUCTURE_KIND_COUNT; ++kind)
        for (const auto& r : records)
            if (static_cast<int>(r[0]) == kind)
                for (float f : {r[1], r[2], r[3], r[4], 99.0f, r[5], 99.0f})
                    PutF32(b, f);
    return b;
}

// The first n bytes of a file.
Bytes Head(const Bytes& b, size_t n)
{
    Bytes out = b;
    out.resize(n);
    return out;
}

} // namespace

TEST(StructurePosFileTest, ReadsBothFormsIntoOneRecord)
{
    const float half = 0.7853982f; // a yaw of pi / 2
    Bytes magic = MagicStructureFile({{3, {1, -2, 3, 1, 0, std::sin(half), 0, std::cos(half)}},
                                      {2, {4, -5, 6, 2, 0, 0, 0, 1}},
                                      {3, {7, -8, 9, 1, 0, 0, 0, 1}}});
    Bytes yaw = YawFile({{3, 1, -2, 3, 1, 1.5707964f}, {2, 4, -5, 6, 2, 0}, {3, 7, -8, 9, 1, 0}});
    for (const Bytes* file : {&magic, &yaw}) {
        SCOPED_TRACE(file == &magic ? "magic form" : "yaw form");
        CStructurePosFile pos;
        ASSERT_EQ(pos.ReadFromMemory(file->data(), file->size()), 1);
        const StructureRecord* records = nullptr;
        uint16_t count = 0;
        pos.GetKind(3, &records, &count);
        ASSERT_EQ(count, 2);
        EXPECT_FLOAT_EQ(records[0].x, 1);
        EXPECT_FLOAT_EQ(records[1].z, 9);
        // A quaternion and its negative are the same rotation, so only magnitudes are compared.
        // The product qy * qw, here 0.5, keeps its sign under negation and so still catches a turn
        // the wrong way.
        EXPECT_NEAR(std::fabs(records[0].qy), std::sin(half), 1e-5f);
        EXPECT_NEAR(std::fabs(records[0].qw), std::cos(half), 1e-5f);
        EXPECT_NEAR(records[0].qy * records[0].qw, std::sin(half) * std::cos(half), 1e-5f);
        EXPECT_NEAR(std::fabs(records[1].qw), 1, 1e-5f);
        pos.GetKind(2, &records, &count);
        ASSERT_EQ(count, 1);
        EXPECT_FLOAT_EQ(records[0].scale, 2);
        pos.GetKind(0, &records, &count);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(records, nullptr);
        // 14 is one past the last kind and -1 is below the first; both calls must leave the count
        // as it was.
        count = 55;
        pos.GetKind(14, &records, &count);
        pos.GetKind(-1, &records, &count);
        EXPECT_EQ(count, 55);
    }
}

TEST(StructurePosFileTest, RefusesFilesShorterThanTheirCounts)
{
    Bytes magic = MagicStructureFile({{2, {1, 2, 3, 1, 0, 0, 0, 1}}});
    Bytes yaw = YawFile({{2, 1, 2, 3, 1, 0}});
    Bytes magicLonger = magic;
    magicLonger.resize(magic.size() + 7, 0);
    Bytes lying = magic;
    // The counts start at byte 5, two bytes each with the low byte first, so 0x10 at byte 31 reads
    // as 16.
    lying[5 + 2 * 13] = 0x10; // kind 13 announces 16 records
    struct Case {
        const char* name;
        Bytes bytes;
        int ok;
    };
    const Case cases[] = {
        {"magic form", magic, 1},
        {"bytes after the records", magicLonger, 1},
        {"magic form one byte short", Head(magic, magic.size() - 1), 0},
        {"yaw form one byte short", Head(yaw, yaw.size() - 1), 0},
        {"counts beyond the file", lying, 0},
        {"the magic alone", Head(magic, 4), 0},
        {"header without records", Head(magic, 33), 0},
        {"empty", {}, 0},
        {"yaw form counts only, all zero", Bytes(28, 0), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStructurePosFile pos;
        EXPECT_EQ(pos.ReadFromMemory(c.bytes.data(), c.bytes.size()), c.ok);
        const StructureRecord* records = nullptr;
        uint16_t count = 0;
        pos.GetKind(2, &records, &count);
        // A refused file must expose no record, even where its kind 2 count was valid. The size
        // test singles out the 28 zero bytes, which load successfully but hold nothing.
        EXPECT_EQ(count != 0, c.ok && c.bytes.size() > 28);
    }
}
