/*
 * Reads each listed file through HostReadFile, so the lookup of backslashed names in mixed case is
 * tested along with the files. A packed file is then expanded, and where a member is named, the
 * expanded image is read as a pack and its entries are searched. Each stage feeds the next, so a
 * failed one ends the test, while a missing member is only recorded and the loop goes on.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/LzFile.h"
#include "engine/render/PackEntry.h"
#include "host/os/HostFiles.h"

// The generated data folder holds every file the engine opens, under the
// name the engine gives it, and the packs hold the members it asks for.
namespace {

struct FolderFile {
    std::string name;   // as the engine spells it
    bool packed;        // an LZ packed file
    // Where this is null, a packed file is only expanded and its content is not read as a pack
    // directory.
    const char* member; // a member the engine asks the pack for, or null
};

std::vector<FolderFile> EngineFiles()
{
    std::vector<FolderFile> files = {
        {"data\\shuhen\\cursor.tpk", true, "cursor.dds"},  {"data\\shuhen\\moji.tpk", true, "moji.dds"},
        {"data\\Cmn\\spl.tpk", true, "spl00.dds"},         {"data\\human\\woman.x", true, nullptr},
        {"data\\human\\man_h.x", true, nullptr},           {"data\\human\\Motion.xak", true, nullptr},
        {"data\\mov\\Vorthe_Logo_OP.mpg", false, nullptr}, {"data\\shader\\SkyBlend.xvu", false, nullptr},
        {"data\\shader\\morph.xvu", false, nullptr},       {"data\\sound\\dammy.wav", false, nullptr},
    };
    // The numbers have gaps, 9 to 19 and 42 to 49, so they are listed rather than counted. Two
    // digits are padded: 3 gives se03.wav.
    const int effects[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                           30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 50, 51, 52, 53, 54, 55, 56};
    char name[64];
    for (int n : effects) {
        std::snprintf(name, sizeof name, "data\\sound\\se%02d.wav", n);
        // The entry's std::string copies the name, so the buffer can be written again on the next
        // pass.
        files.push_back({name, false, nullptr});
    }
    for (int n = 0; n <= 15; ++n) {
        std::snprintf(name, sizeof name, "data\\sound\\bgm%02d.wav", n);
        files.push_back({name, false, nullptr});
    }
    for (int spot = 1; spot <= 5; ++spot) {
        std::snprintf(name, sizeof name, "Data\\Point%d\\bait_pos.dat", spot);
        files.push_back({name, false, nullptr});
    }
    return files;
}

} // namespace

TEST(SampleDataFolder, HoldsEveryFileTheEngineOpens)
{
    for (const FolderFile& f : EngineFiles()) {
        SCOPED_TRACE(f.name);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(HostReadFile(f.name, bytes));
        ASSERT_FALSE(bytes.empty());
        if (!f.packed) {
            continue;
        }
        uint8_t* block = nullptr;
        uint8_t* data = nullptr;
        uint32_t size = 0;
        ASSERT_EQ(LzExpandImage(bytes.data(), bytes.size(), &block, &data, &size), 1);
        // The bytes are copied out before the block is freed, and the copy lives until the
        // directory search is done.
        std::vector<uint8_t> image(data, data + size);
        delete[] block;
        if (!f.member) {
            continue;
        }
        std::vector<PackMemberView> members;
        ASSERT_TRUE(PackReadDirectory(image.data(), image.size(), members));
        bool found = false;
        for (const PackMemberView& m : members) {
            found = found || std::string(m.entry.name) == f.member;
        }
        EXPECT_TRUE(found) << f.member;
    }
}
