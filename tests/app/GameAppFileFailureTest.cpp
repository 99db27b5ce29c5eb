// A game file the start-up cannot use: the fatal box keeps its text, and the
// error output names the file and what is wrong with it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppTestSupport.h"
#include "app/GameApp.h"
#include "support/ScopedWorkDir.h"

namespace {

namespace fs = std::filesystem;

// Appends v lowest byte first, the order RIFF fields use: 0x12345678 goes in as 78 56 34 12.
void PutU32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// A WAVE header of 8-bit mono at the rate, promising bytes of samples.
std::vector<uint8_t> WaveHeader(uint32_t rate, uint32_t bytes)
{
    std::vector<uint8_t> h = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own first 8 bytes, so it is the other 36 bytes of the 44-byte
    // header plus the samples.
    PutU32(h, 36 + bytes);
    for (char c : std::string("WAVEfmt ")) {
        h.push_back(static_cast<uint8_t>(c));
    }
    PutU32(h, 16);
    // Format tag 1 (PCM) and one channel, each 16 bits wide with the low byte first.
    h.insert(h.end(), {1, 0, 1, 0});
    PutU32(h, rate);
    // The second number is bytes per second, equal to the rate because one 8-bit mono frame is one
    // byte.
    PutU32(h, rate);
    h.insert(h.end(), {1, 0, 8, 0});
    for (char c : std::string("data")) {
        h.push_back(static_cast<uint8_t>(c));
    }
    PutU32(h, bytes);
    return h;
}

} // namespace

TEST(GameAppFileFailureTest, TheBoxKeepsItsTextAndTheErrorOutputNamesTheFile)
{
    // Absolute, so the links made later from another working directory still lead to the real
    // data.
    const fs::path data = fs::current_path() / "data";
    std::vector<uint8_t> good;
    {
        std::ifstream in(data / "sound" / "se04.wav", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // More than a bare header also guarantees the 30 bytes that the "cut short" row copies.
    ASSERT_GT(good.size(), 44u);
    const std::string fatal = "\n\nこのプログラムは終了します。";
    struct Row {
        const char* what;
        std::vector<uint8_t> bytes; // written, then grown to size
        uint64_t size;              // 0: as written; the file is left out when both are empty
        HRESULT code;
        const char* why;
    };
    const uint32_t huge = 70u << 20;
    const Row rows[] = {
        {"missing", {}, 0, E_FAIL, "data\\sound\\se04.wav: missing"},
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + 30), 0, E_FAIL,
         "data\\sound\\se04.wav: not a RIFF WAVE file"},
        {"more samples at 199999 Hz than a sound may hold", WaveHeader(199999, huge), 44 + uint64_t(huge),
         E_OUTOFMEMORY, "data\\sound\\se04.wav: its samples are more than a sound may hold"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ScopedWorkDir dir;
        ASSERT_TRUE(dir.Ok());
        // The generated data through links, but for the one sound.
        fs::create_directory("data");
        for (const fs::directory_entry& e : fs::directory_iterator(data)) {
            if (e.path().filename() != "sound") {
                fs::create_symlink(e.path(), fs::path("data") / e.path().filename());
            }
        }
        fs::create_directory("data/sound");
        // The sound directory is a real one with a link per file: a link to the whole directory
        // would bring se04.wav back and send the write below into the real data.
        for (const fs::directory_entry& e : fs::directory_iterator(data / "sound")) {
            if (e.path().filename() != "se04.wav") {
                fs::create_symlink(e.path(), fs::path("data/sound") / e.path().filename());
            }
        }
        if (!row.bytes.empty()) {
            // The stream is a temporary, closed and flushed at the end of this statement, before
            // resize_file changes the length.
            std::ofstream("data/sound/se04.wav", std::ios::binary)
                .write(reinterpret_cast<const char*>(row.bytes.data()), std::streamsize(row.bytes.size()));
            if (row.size > 0) {
                // Fills up with zero bytes to 44 + 73400320 = 73400364, so the file is as long as
                // its header promises and fails for its sample count, not for being short.
                fs::resize_file("data/sound/se04.wav", row.size);
            }
        }

        HostForApp host;
        auto app = std::make_unique<CGameApp>();
        app->m_VirtualWindow = true;
        app->m_StartFlowState = FLOW_TITLE; // whose scene loads the sounds
        testing::internal::CaptureStderr();
        EXPECT_TRUE(FAILED(app->CreateApp()));
        const std::string err = testing::internal::GetCapturedStderr();
        // Stops here on any other count, since the next line reads the first box.
        ASSERT_EQ(TakenBoxes().size(), 1u);
        EXPECT_EQ(TakenBoxes()[0].text, std::string(CAppShell::ErrorText(row.code)) + fatal);
        EXPECT_NE(err.find(std::string("the last file it could not use: ") + row.why), std::string::npos) << err;
        EndApp(*app);
        app.reset();
    }
}
