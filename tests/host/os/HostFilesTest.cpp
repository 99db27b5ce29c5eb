/*
 * Tests reading files by backslash paths inside a scratch working directory: which names are
 * found, which are refused and what the read hook is told. Paths are relative, so the
 * ScopedWorkDir has to be in place before a file is written or read. The hook's reports collect in
 * a global list that the test clears first.
 */
#include "host/os/HostFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/ScopedWorkDir.h"

namespace {

TEST(HostFilesTest, ReadFileTakesOnlyWholeRegularFilesWithinTheCap)
{
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.Ok());
    // Five bytes, so that the caps 5 and 4 below fall on either side of the limit.
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5};
    ASSERT_TRUE(ScopedWorkDir::Write("data/Sound/Se00.WAV", bytes));
    ASSERT_TRUE(ScopedWorkDir::Write("empty.dat", {}));
    std::filesystem::create_directories("data/folder.dat");
    // A pipe under a game file's name: opening it for reading must not wait for a writer.
    ASSERT_EQ(mkfifo("korvo.dat", 0600), 0);

    struct Case {
        const char* what;
        const char* name;
        size_t cap;
        bool ok;
        size_t size;
    };
    const Case cases[] = {
        {"a file, its name in another case", "data\\sound\\se00.wav", 100, true, 5},
        {"exactly at the cap", "data\\sound\\se00.wav", 5, true, 5},
        {"over the cap", "data\\sound\\se00.wav", 4, false, 0},
        {"an empty file", "empty.dat", 100, true, 0},
        {"missing", "data\\sound\\se99.wav", 100, false, 0},
        {"a folder", "data\\folder.dat", 100, false, 0},
        {"a pipe", "korvo.dat", 100, false, 0},
        {"out of the working directory", "..\\x.dat", 100, false, 0},
    };
    for (const Case& c : cases) {
        // The leftover byte shows that the output is replaced: a refused read and an empty file
        // must both leave size 0, and only the result tells them apart.
        std::vector<uint8_t> out = {9};
        EXPECT_EQ(HostReadFile(c.name, out, c.cap), c.ok) << c.what;
        EXPECT_EQ(out.size(), c.size) << c.what;
        if (c.ok && c.size == bytes.size()) {
            EXPECT_EQ(out, bytes) << c.what;
        }
    }
}

std::vector<std::pair<std::string, bool>> g_Reads;

void RecordRead(const std::string& path, bool read) { g_Reads.emplace_back(path, read); }

// The read hook sees each read by its resolved path, found or not.
TEST(HostFilesTest, ReadHookSeesResolvedPathsAndWhetherTheyWereRead)
{
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.Ok());
    ASSERT_TRUE(ScopedWorkDir::Write("data/Sound/Se00.WAV", {1, 2}));
    g_Reads.clear();
    HostSetFileReadHook(RecordRead);
    std::vector<uint8_t> out;
    HostReadFile("data\\sound\\se00.wav", out);
    HostReadFile("data\\sound\\se01.wav", out);
    // A path that leaves the working directory is refused without a report, so the expected list
    // has no entry for it.
    HostReadFile("..\\x.dat", out);
    // The hook stays set beyond the test unless removed; the read after this must add nothing to
    // the list.
    HostSetFileReadHook(nullptr);
    HostReadFile("data\\sound\\se00.wav", out);
    // Parts that exist take their spelling from the disk, and a part that is not found keeps the
    // spelling asked for: data/Sound comes from the disk, se01.wav from the caller.
    const std::vector<std::pair<std::string, bool>> want = {{"data/Sound/Se00.WAV", true},
                                                            {"data/Sound/se01.wav", false}};
    EXPECT_EQ(g_Reads, want);
}

} // namespace
