/*
 * Checks how a CPosList reads a positions file: a 4-byte count followed by three floats, 12 bytes,
 * per point. Most files are built in memory, so the count can disagree with the bytes behind it;
 * the last test reads the generated data from disk. Each list is filled by a load and then read
 * through GetPoints, which hands back a pointer and a count.
 */
#include "engine/render/PosList.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes count as given, without comparing it with coords, so a file can lie about its length:
// PositionsFile(2, {1, 2, 3}) is 4 + 12 = 16 bytes where two points need 28.
std::vector<uint8_t> PositionsFile(uint32_t count, const std::vector<float>& coords)
{
    std::vector<uint8_t> b(4 + 4 * coords.size());
    std::memcpy(b.data(), &count, 4);
    // An empty vector's data() may be null, which memcpy must not be given even for 0 bytes.
    if (!coords.empty()) {
        std::memcpy(b.data() + 4, coords.data(), 4 * coords.size());
    }
    return b;
}

} // namespace

TEST(PosList, CountIsCheckedAgainstTheBytesThere)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        int result;
        uint32_t count;
    };
    // In the last case 0x15555556 * 12 is 2^32 + 8. Cut to 32 bits that is 8, which would fit in
    // the 12 bytes of coordinates, so the size check has to be done in wider arithmetic or by
    // division.
    const Case cases[] = {
        {"empty file", {}, 0, 0},
        {"count cut short", {1, 0, 0}, 0, 0},
        {"count 0", PositionsFile(0, {}), 1, 0},
        {"one point", PositionsFile(1, {1, 2, 3}), 1, 1},
        {"two points with bytes to spare", PositionsFile(2, {1, 2, 3, 4, 5, 6, 7}), 1, 2},
        {"16 bytes announcing 2 points", PositionsFile(2, {1, 2, 3}), 0, 0},
        {"one byte short",
         [] {
             auto f = PositionsFile(2, {1, 2, 3, 4, 5, 6});
             f.pop_back();
             return f;
         }(),
         0, 0},
        {"count beyond any file", PositionsFile(0xFFFFFFFFu, {1, 2, 3}), 0, 0},
        {"count whose byte size wraps 32 bits", PositionsFile(0x15555556u, {1, 2, 3}), 0, 0},
    };
    for (const Case& c : cases) {
        CPosList list;
        EXPECT_EQ(list.LoadFromMemory(c.file.data(), c.file.size()), c.result) << c.what;
        // Neither start value is a possible answer, so the checks below fail if GetPoints leaves
        // its outputs unwritten after a refused load.
        D3DXVECTOR3* points = reinterpret_cast<D3DXVECTOR3*>(1);
        uint32_t count = 99;
        list.GetPoints(&points, &count);
        EXPECT_EQ(count, c.count) << c.what;
        if (c.count == 0) {
            EXPECT_EQ(points, nullptr) << c.what;
        }
    }
}

TEST(PosList, PointsComeOutInFileOrder)
{
    auto file = PositionsFile(2, {1.5f, -2.0f, 3.25f, -10.0f, -0.5f, 40.0f});
    CPosList list;
    ASSERT_EQ(list.LoadFromMemory(file.data(), file.size()), 1);
    D3DXVECTOR3* p = nullptr;
    uint32_t n = 0;
    list.GetPoints(&p, &n);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(p[0], D3DXVECTOR3(1.5f, -2.0f, 3.25f));
    EXPECT_EQ(p[1], D3DXVECTOR3(-10.0f, -0.5f, 40.0f));
    // A failed load empties the list.
    auto bad = PositionsFile(5, {1, 2, 3});
    EXPECT_EQ(list.LoadFromMemory(bad.data(), bad.size()), 0);
    list.GetPoints(&p, &n);
    EXPECT_EQ(n, 0u);
}

TEST(PosList, MissingFileFails)
{
    CPosList list;
    EXPECT_EQ(list.Load("data\\Point9\\no_such_file.dat"), 0);
    EXPECT_EQ(list.Load(nullptr), 0);
}

// Every lake spot has bait schools in the generated data, under water.
TEST(PosList, GeneratedBaitPositionsLoadForEverySpot)
{
    for (int spot = 1; spot <= 5; ++spot) {
        const std::string name =
            std::string(TARNWICK_DATA_ROOT) + "/data/Point" + std::to_string(spot) + "/bait_pos.dat";
        std::FILE* f = std::fopen(name.c_str(), "rb");
        ASSERT_NE(f, nullptr) << name;
        // Room for 341 points (4 + 12 * 341 = 4096). A longer file would be read cut short and
        // fail the load.
        std::vector<uint8_t> bytes(4096);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
        CPosList list;
        ASSERT_EQ(list.LoadFromMemory(bytes.data(), bytes.size()), 1) << name;
        D3DXVECTOR3* p = nullptr;
        uint32_t n = 0;
        list.GetPoints(&p, &n);
        EXPECT_GE(n, 4u) << name;
        // Stricter than the loader, which accepts spare bytes at the end.
        EXPECT_EQ(bytes.size(), 4 + 12 * size_t(n)) << name;
        for (uint32_t i = 0; i < n; ++i) {
            EXPECT_LT(p[i].y, -1.0f) << name << " point " << i;
        }
    }
}
