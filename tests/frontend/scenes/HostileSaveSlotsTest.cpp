// Save files written by hand, not by the game: each slot is read from
// "korvo.dat" by the save reader and then opened in every screen that shows
// a slot's values (the load and save scenes' panels, the catch records,
// rank select's points, the outing's HUD and the results board's name);
// each must show something the game could show, never overflow.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/LzFile.h"
#include "engine/platform/PlayClock.h"
#include "engine/platform/SaveData.h"
#include "frontend/scenes/MenuScenes.h"
#include "frontend/scenes/SaveSlotScene.h"
#include "frontend/scenes/SceneTestSupport.h"
#include "frontend/screens/MenuTestSupport.h"
#include "stage/hud/ResultsBoard.h"
#include "stage/play/StageOuting.h"
#include "support/DigitsShown.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Values go in with memcpy in the host's byte order, which needs no alignment; `at` must leave
// four bytes before the end of the buffer, as nothing here checks it.
void PutU32(Bytes& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }
void PutF32(Bytes& b, size_t at, float v) { std::memcpy(&b[at], &v, 4); }

// The first slot's offsets in the expanded file.
constexpr size_t kName = 4, kPoints = 16, kTime = 20, kRecords = 24, kInUse = 80;

// A slot the game could have written: "ANGLER", 2500 points, 1:05 of play
// and no catch; the row then writes its own bytes over it.
Bytes PlainFile()
{
    // The zero fill matters: it ends the name, leaves the catch records empty and keeps the other
    // slots' in-use flags at 0.
    Bytes b(SAVE_FILE_BYTES, 0);
    std::memcpy(b.data(), SAVE_MAGIC, 4);
    std::memcpy(&b[kName], "ANGLER", 6);
    PutU32(b, kPoints, 2500);
    // The digits are read as 1 and 05, hence the panels' 01:05; 105 taken as one count in sixties
    // would give 1:45.
    PutU32(b, kTime, 105);
    PutU32(b, kInUse, 1);
    return b;
}

void PutRecord(Bytes& b, int category, uint32_t count, float size, float weight)
{
    // A record is twelve bytes: count, size, weight. Category 3 starts at 24 + 36 = 60 and ends at
    // 72, below the in-use flag at 80.
    const size_t at = kRecords + 12 * static_cast<size_t>(category);
    PutU32(b, at, count);
    PutF32(b, at + 4, size);
    PutF32(b, at + 8, weight);
}

// Takes size and weight as raw float bits, so that a not-a-number or an infinity reaches the file
// with exactly the chosen pattern.
void PutRecordBits(Bytes& b, int category, uint32_t count, uint32_t size, uint32_t weight)
{
    const size_t at = kRecords + 12 * static_cast<size_t>(category);
    PutU32(b, at, count);
    PutU32(b, at + 4, size);
    PutU32(b, at + 8, weight);
}

// What the screens show of a category: count, size and weight read-outs.
struct RecordShown {
    const char* count = "0 0 0";
    const char* size = "0 . 0 0 L44";
    const char* weight = "0 . 0 0 L40";
};

// One case: `write` changes the plain file's bytes and the other members are what the screens must
// then show. The defaults fit the plain file itself, so a row sets only what its bytes alter.
struct Row {
    const char* what;
    std::function<void(Bytes&)> write;
    const char* name = "ANGLER";
    const char* panelPoints = "2 , 5 0 0"; // the load and save panels, font sheet
    const char* panelTime = "0 1 : 0 5";
    // Kept apart from panelPoints because the two pad differently: no points read as 0 on a panel
    // but as 0,000 on the HUD.
    const char* hudPoints = "2 , 5 0 0";
    int32_t rankRows = 4;
    RecordShown records[CATCH_CATEGORY_COUNT] = {};
};

std::vector<Row> Rows()
{
    std::vector<Row> rows;
    {
        Row r{"a size that no integer holds once scaled", [](Bytes& b) { PutRecord(b, 0, 1, 300000.0f, 500.0f); }};
        r.records[0] = {"0 0 1", "9 . 9 9 L44", "0 . 5 0 L40"};
        rows.push_back(r);
    }
    {
        Row r{"the largest catch values a slot keeps", [](Bytes& b) {
                  for (int c = 0; c < CATCH_CATEGORY_COUNT; ++c) {
                      // As a signed number this count would be -1, yet it must show as 999. 3.0e38
                      // is finite but close to the largest float, so multiplying it by ten already
                      // gives infinity.
                      PutRecord(b, c, 0xFFFFFFFFu, 3.0e38f, 3.0e38f);
                  }
              }};
        for (RecordShown& s : r.records) {
            s = {"9 9 9", "9 . 9 9 L44", "9 9 . 9 9 L40"};
        }
        rows.push_back(r);
    }
    {
        Row r{"counts past the three cells and sizes just under them", [](Bytes& b) {
                  // Sizes are shown times ten and weights divided by a thousand: 0.99999 becomes
                  // 9.9999 and must show 9.99, not 10.00, which has one digit too many; 99999
                  // becomes 99.999 and must show 99.99.
                  PutRecord(b, 1, 1000, 0.99999f, 99999.0f);
                  PutRecord(b, 3, 1234, 0.4512f, 2345.0f);
              }};
        r.records[1] = {"9 9 9", "9 . 9 9 L44", "9 9 . 9 9 L40"};
        r.records[3] = {"9 9 9", "4 . 5 1 L44", "2 . 3 4 L40"};
        rows.push_back(r);
    }
    rows.push_back(Row{"not-a-number, infinite and negative values", [](Bytes& b) {
                           // The bits are a quiet not-a-number and minus infinity. Less-than and
                           // greater-than are both false for the first, so a plain clamp would let
                           // it pass. The row keeps the default read-outs: all of these must show
                           // as zero.
                           PutRecordBits(b, 0, 0, 0x7FC00000u, 0xFF800000u);
                           PutRecord(b, 2, 0, -5.0f, -1.0f);
                       }});
    {
        Row r{"points and play time beyond their ranges", [](Bytes& b) {
                  PutU32(b, kPoints, 0x7FFFFFFFu);
                  PutU32(b, kTime, 0xFFFFFFFFu);
              }};
        r.panelPoints = "9 , 9 9 9";
        r.panelTime = "9 9 : 5 9";
        r.hudPoints = "9 , 9 9 9";
        r.rankRows = 6;
        rows.push_back(r);
    }
    {
        // The lowest signed 32-bit value has no positive counterpart, so changing its sign cannot
        // bring it into range.
        Row r{"negative points", [](Bytes& b) { PutU32(b, kPoints, 0x80000000u); }};
        r.panelPoints = "0";
        r.hudPoints = "0 , 0 0 0";
        r.rankRows = 1;
        rows.push_back(r);
    }
    {
        Row r{"a name of 0xFF bytes", [](Bytes& b) { std::memset(&b[kName], 0xFF, 9); }};
        r.name = "PLAYER";
        rows.push_back(r);
    }
    {
        // The literal is eight bytes plus its own terminator, nine in all, which also wipes the
        // last letters of ANGLER. The escape ends before R, as that is no hex digit. The whole
        // name is replaced, not just its first letter.
        Row r{"a name whose first letter is not ASCII", [](Bytes& b) { std::memcpy(&b[kName], "\xC9RIC\0\0\0\0", 9); }};
        r.name = "PLAYER";
        rows.push_back(r);
    }
    {
        Row r{"a name of spaces", [](Bytes& b) { std::memset(&b[kName], ' ', 8); }};
        r.name = "PLAYER";
        rows.push_back(r);
    }
    {
        // Nine letters leave no terminator where an eight-letter name has one; the ninth must be
        // dropped.
        Row r{"a name without its end", [](Bytes& b) { std::memset(&b[kName], 'W', 9); }};
        r.name = "WWWWWWWW";
        rows.push_back(r);
    }
    return rows;
}

class HostileSaveSlotsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.Ok());
        std::error_code ec;
        // The scenes find their data by paths relative to the working folder, so the fresh folder
        // gets a link to it, and the save file is written beside that link.
        std::filesystem::create_directory_symlink(std::filesystem::path(TARNWICK_DATA_ROOT) / "data", "data", ec);
        ASSERT_FALSE(ec) << ec.message();
    }

    // The content packed into "korvo.dat" and read back by the game's reader.
    void Read(const Bytes& content)
    {
        FILE* f = std::fopen("content.raw", "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(content.data(), 1, content.size(), f), content.size());
        std::fclose(f);
        ASSERT_EQ(LzCompressFile(SAVE_FILE_NAME, "content.raw"), 1);
        std::remove("content.raw");
        ASSERT_EQ(m_Save.Read(), 1);
    }

    // The load or the save scene's panel of the first slot.
    void ExpectPanel(bool loads, const Row& row)
    {
        SCOPED_TRACE(loads ? "load scene" : "save scene");
        NullDeviceScope scope;
        SceneSound sound;
        ASSERT_TRUE(sound.m_Ok);
        CSaveSlotScene scene(loads);
        // The image has to be set before Init: the panels are checked right after it, with no
        // frame step between.
        scene.SetSaveImage(&m_Save);
        ASSERT_EQ(scene.Init(scope.Device(), &sound.m_Device, &sound.m_Shared, &sound.m_Profile), 1);
        const CRecordPanel& panel = scene.m_Panels[0];
        EXPECT_EQ(panel.m_Filled, 1);
        EXPECT_STREQ(panel.m_Name, row.name);
        EXPECT_EQ(Shown(panel.m_PointsReadout, true), row.panelPoints);
        EXPECT_EQ(Shown(panel.m_TimeReadout, true), row.panelTime);
    }

    // The catch records from the loaded profile, each category decided in turn.
    void ExpectRecords(CPlayerProfile& profile, const Row& row)
    {
        NullDeviceScope scope;
        MenuTestInput in;
        CSharedResources shared;
        CCatchRecordsScene scene;
        ASSERT_EQ(scene.Init(scope.Device(), nullptr, &shared, &profile), 0);
        CCatchRecordsScreen& s = scene.m_Screen;
        auto idle = [&](int n) {
            for (int i = 0; i < n; ++i) {
                scene.Update(in.Next());
            }
        };
        idle(32 + 18);
        for (int c = 0; c < CATCH_CATEGORY_COUNT; ++c) {
            SCOPED_TRACE("category " + std::to_string(c));
            if (c > 0) {
                // Numpad 2 moves on by one category and Return decides it, with empty steps after
                // each for the screen to settle, so the categories must be taken in rising order.
                scene.Update(in.Next({DIK_NUMPAD2}));
                idle(10);
                scene.Update(in.Next({DIK_RETURN}));
                idle(40);
            }
            ASSERT_EQ(s.m_Shown, c);
            EXPECT_EQ(Shown(s.m_New[0]), row.records[c].count);
            EXPECT_EQ(Shown(s.m_New[1]), row.records[c].size);
            EXPECT_EQ(Shown(s.m_New[2]), row.records[c].weight);
        }
        scene.Render(scope.Device());
    }

    // Needs Init alone, no frame step. The row count follows the points: 2500 give four rows,
    // negative points one and the largest value six.
    void ExpectRankSelect(CPlayerProfile& profile, const Row& row)
    {
        NullDeviceScope scope;
        CSharedResources shared;
        CRankSelectScene scene;
        ASSERT_EQ(scene.Init(scope.Device(), nullptr, &shared, &profile), 0);
        EXPECT_EQ(scene.m_Screen.m_RowCount, row.rankRows);
        EXPECT_EQ(Shown(scene.m_Screen.m_PointsReadout, true), row.panelPoints);
    }

    // An outing with the loaded profile: its HUD's points, and the name the
    // results board would rank.
    void ExpectOuting(const CPlayerProfile& loaded, const Row& row)
    {
        StageOuting outing;
        ASSERT_TRUE(outing.Start([&](CPlayerProfile& p) {
            std::memcpy(p.m_Name, loaded.m_Name, sizeof(p.m_Name));
            p.m_Points = loaded.m_Points;
            std::memcpy(p.m_CatchRecords, loaded.m_CatchRecords, sizeof(p.m_CatchRecords));
            p.m_GameMode = GAME_MODE_FREE_FISHING;
            p.m_LakeSpot = 0;
        }));
        CStageProbe s = outing.Probe();
        EXPECT_EQ(Shown(s.m_Hud.m_Points.Strip()), row.hudPoints);
        CResultsBoard board;
        ASSERT_EQ(board.Init(outing.App().m_Device, &outing.App().m_Shared, &outing.App().m_Profile, &s.m_CatchStats),
                  1);
        EXPECT_STREQ(board.m_PlayerName, row.name);
        // Released while the outing, whose device the board was set up with, still exists.
        board.Release();
    }

    ScopedWorkDir m_Dir;
    CPlayClock m_Clock;
    CSaveData m_Save{&m_Clock};
};

} // namespace

TEST_F(HostileSaveSlotsTest, EveryScreenShowsWhatTheGameCouldShow)
{
    // One fixture serves every row: each pass packs a new save file over the last, reads it again
    // and loads it into a new profile, so the checks see that row's bytes.
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.what);
        Bytes content = PlainFile();
        row.write(content);
        Read(content);
        ASSERT_EQ(m_Save.GetSlot(0).inUse, 1u);
        ExpectPanel(true, row);
        ExpectPanel(false, row);
        CPlayerProfile profile;
        ASSERT_EQ(m_Save.LoadSlot(&profile, 0), 1);
        EXPECT_STREQ(profile.m_Name, row.name);
        ExpectRecords(profile, row);
        ExpectRankSelect(profile, row);
        ExpectOuting(profile, row);
    }
}
