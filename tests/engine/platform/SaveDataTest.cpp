/*
 * Checks the save file "korvo.dat": its byte layout, how stored values are forced into range, and
 * what survives when a write fails or the process dies. A save holds "KRV1" and three 80-byte
 * slots, 244 bytes before packing, and reaches the disk through "korvo.tmp" and "korvo.new" before
 * it replaces the old file. Tests build or damage such content, read it into a fresh object and
 * compare slots or raw bytes. Refused files are kept under numbered names, which the last tests
 * cover.
 */
#include "engine/platform/SaveData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/platform/LzFile.h"
#include "engine/platform/PlayClock.h"
#include "host/os/HostClock.h"
#include "host/os/HostFileWrite.h"
#include "host/os/HostFiles.h"
#include "support/ScopedWorkDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Stores the low 16 bits, low byte first, over bytes that must already exist.
void PutU16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

void PutU32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        b[at + i] = uint8_t(v >> (8 * i));
    }
}

// Copies the bit pattern, so the expected bytes are exact and no rounding comes in.
void PutF32(Bytes& b, size_t at, float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(b, at, v);
}

Bytes ReadRaw(const char* name)
{
    Bytes b;
    HostReadFile(name, b, 1 << 20);
    return b;
}

// The expanded content of a packed file, or empty when it does not load.
Bytes Expand(const char* name)
{
    uint8_t* block = nullptr;
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!LzLoadFile(name, &block, &data, &size)) {
        return {};
    }
    // Copied out before the block is freed. Only the block is released; the data pointer is not
    // freed on its own.
    Bytes out(data, data + size);
    delete[] block;
    return out;
}

// Truncates an existing file and writes it in place. A failed ASSERT here leaves only this helper,
// and the calling test runs on.
void WriteRaw(const char* name, const Bytes& bytes)
{
    FILE* f = std::fopen(name, "wb");
    ASSERT_NE(f, nullptr);
    // An empty vector may have a null data pointer, so nothing is passed to fwrite and the file is
    // simply left empty.
    if (!bytes.empty()) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    }
    std::fclose(f);
}

// Packs raw bytes into "korvo.dat" the way a save does.
void WritePackedSave(const Bytes& content)
{
    WriteRaw("content.raw", content);
    // The target comes first and the source second; 1 means success.
    ASSERT_EQ(LzCompressFile("korvo.dat", "content.raw"), 1);
    std::remove("content.raw");
}

// True for folders and pipes as well as files, which matters to tests that put one in the way.
bool Exists(const char* name)
{
    struct stat st;
    return ::stat(name, &st) == 0;
}

// Adds fixed catches on top of the given values: one each in categories 0 and 2, two in category
// 3, none in category 1. Category 3 ends with count 2, size 44 and weight 1500, the last two from
// different catches.
CPlayerProfile MakeProfile(const char* name, int32_t points, uint16_t mask, uint32_t special)
{
    CPlayerProfile p;
    // Clears the default name first; copying one byte less than the field then leaves a
    // terminating zero.
    std::memset(p.m_Name, 0, sizeof(p.m_Name));
    std::strncpy(p.m_Name, name, sizeof(p.m_Name) - 1);
    p.m_Points = points;
    p.m_PrizeMask = mask;
    p.m_SpecialBass = special;
    p.RecordCatch(0, 35.5f, 820.25f);
    p.RecordCatch(2, 21.0f, 150.0f);
    p.RecordCatch(3, 44.0f, 1300.0f);
    p.RecordCatch(3, 40.0f, 1500.0f);
    return p;
}

// Each test runs in a fresh working directory on the virtual clock.
class SaveDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.Ok());
        m_WasVirtual = HostClockIsVirtual();
        HostClockUseVirtual(true);
        // A fixed start keeps the play clocks of the tests from depending on the real time.
        HostClockSetMicros(1000000);
    }
    void TearDown() override
    {
        // The hook is static and would otherwise still act on the saves of the next test.
        CSaveData::SetWriteStepHook(nullptr);
        HostClockUseVirtual(m_WasVirtual);
    }

    // Forked saves share this folder; only this process removes it.
    ScopedWorkDir m_Dir;
    bool m_WasVirtual = false;
};

} // namespace

TEST_F(SaveDataTest, SlotBytesFollowTheFileLayout)
{
    CPlayClock clock;
    clock.SetPacked(1234);
    CSaveData save(&clock);
    CPlayerProfile p = MakeProfile("ANGLER", 123456, 0x15, 1);
    p.m_LoadedPlayTime = 777; // the clock's time is saved, not this
    ASSERT_EQ(save.WriteSlot(&p, 1), 1);

    Bytes want(SAVE_FILE_BYTES, 0);
    std::memcpy(want.data(), "KRV1", 4);
    // Slot 1 starts at 84, behind the 4-byte magic and slot 0.
    const size_t s = 4 + 80;
    std::memcpy(&want[s], "ANGLER", 6);
    PutU32(want, s + 12, 123456);
    PutU32(want, s + 16, 1234);
    // The catch records start at 20 and take 12 bytes each: count, largest size, largest weight.
    // Record 2 is therefore at 44 and record 3 at 56, and record 1 at 32 stays zero.
    PutU32(want, s + 20, 1);
    PutF32(want, s + 24, 35.5f);
    PutF32(want, s + 28, 820.25f);
    PutU32(want, s + 44, 1);
    PutF32(want, s + 48, 21.0f);
    PutF32(want, s + 52, 150.0f);
    PutU32(want, s + 56, 2);
    PutF32(want, s + 60, 44.0f);
    PutF32(want, s + 64, 1500.0f);
    PutU16(want, s + 68, 0x15);
    PutU32(want, s + 72, 1);
    PutU32(want, s + 76, 1);
    // The whole content is compared, so the unused bytes 9 to 11 and 70 to 71 and the two other
    // slots must be zero too.
    EXPECT_EQ(Expand("korvo.dat"), want);
    EXPECT_FALSE(Exists("korvo.tmp"));
    EXPECT_FALSE(Exists("korvo.new"));
}

TEST_F(SaveDataTest, WriteReadAndLoadAllThreeSlots)
{
    CPlayClock clock;
    CSaveData save(&clock);
    const CPlayerProfile profiles[3] = {
        MakeProfile("A", 0, 0, 0),
        MakeProfile("BASS KID", 999999, 0x1F, 1),
        MakeProfile("Zed!", 4500, 0x03, 0),
    };
    // Covers the smallest and the largest time the clock can hold, and one with a zero inside: 105
    // is 1 hour 5 minutes.
    const uint32_t times[3] = {0, 9959, 105};
    for (int i = 0; i < 3; ++i) {
        clock.SetPacked(times[i]);
        ASSERT_EQ(save.WriteSlot(&profiles[i], i), 1);
    }

    // A second clock and a second save object make sure that the values come from the file and not
    // from memory left by the writes.
    CPlayClock clock2;
    CSaveData again(&clock2);
    ASSERT_EQ(again.Read(), 1);
    for (int i = 0; i < 3; ++i) {
        CPlayerProfile loaded;
        ASSERT_EQ(again.LoadSlot(&loaded, i), 1);
        EXPECT_STREQ(loaded.m_Name, profiles[i].m_Name) << i;
        EXPECT_EQ(loaded.m_Points, profiles[i].m_Points) << i;
        EXPECT_EQ(loaded.m_LoadedPlayTime, int32_t(times[i])) << i;
        // Loading a slot also sets the clock, so that play time goes on from the saved value.
        EXPECT_EQ(clock2.GetPacked(), times[i]) << i;
        EXPECT_EQ(loaded.m_PrizeMask, profiles[i].m_PrizeMask) << i;
        EXPECT_EQ(loaded.m_SpecialBass, profiles[i].m_SpecialBass) << i;
        EXPECT_EQ(std::memcmp(loaded.m_CatchRecords, profiles[i].m_CatchRecords, sizeof(loaded.m_CatchRecords)), 0)
            << i;
        EXPECT_EQ(again.GetSlot(i).inUse, 1u) << i;
    }
}

TEST_F(SaveDataTest, NoFileGivesEmptySlotsAndASaveKeepsTheOthersZero)
{
    CPlayClock clock;
    CSaveData save(&clock);
    EXPECT_EQ(save.Read(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(save.GetSlot(i).inUse, 0u);
    }
    CPlayerProfile p = MakeProfile("PLAYER", 10, 0, 0);
    ASSERT_EQ(save.WriteSlot(&p, 1), 1);
    Bytes content = Expand("korvo.dat");
    ASSERT_EQ(content.size(), SAVE_FILE_BYTES);
    // Bytes 4 to 83 are slot 0 and bytes 164 to 243 are slot 2; slot 1 between them holds the
    // save.
    EXPECT_EQ(Bytes(content.begin() + 4, content.begin() + 84), Bytes(80, 0));
    EXPECT_EQ(Bytes(content.begin() + 164, content.end()), Bytes(80, 0));
}

TEST_F(SaveDataTest, ForeignOrShortContentIsIgnoredAndLeftAlone)
{
    Bytes good(SAVE_FILE_BYTES, 0);
    std::memcpy(good.data(), "KRV1", 4);
    std::memcpy(&good[4], "OLDNAME", 7);
    // Marks slot 0 as in use, so wrongly accepted content would show up in the slot checks.
    PutU32(good, 4 + 76, 1);
    struct Case {
        const char* what;
        Bytes content;
    };
    Bytes foreign = good;
    foreign[3] = '2';
    Bytes lower = good;
    lower[0] = 'k';
    // One byte less than the 244 a save needs.
    Bytes shortOne(good.begin(), good.end() - 1);
    const Case cases[] = {{"foreign magic", foreign}, {"magic in another case", lower}, {"one byte short", shortOne}};
    for (const Case& c : cases) {
        WritePackedSave(c.content);
        Bytes before = ReadRaw("korvo.dat");
        // Reading works without a clock.
        CSaveData save(nullptr);
        EXPECT_EQ(save.Read(), 0) << c.what;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(save.GetSlot(i).inUse, 0u) << c.what;
            EXPECT_EQ(save.GetSlot(i).name[0], 0) << c.what;
        }
        EXPECT_EQ(ReadRaw("korvo.dat"), before) << c.what << ": reading must not rewrite the file";
    }
    // Longer content is accepted; only the first 244 bytes count.
    Bytes longer(300, 0xAB);
    std::copy(good.begin(), good.end(), longer.begin());
    WritePackedSave(longer);
    CSaveData save(nullptr);
    EXPECT_EQ(save.Read(), 1);
    EXPECT_STREQ(save.GetSlot(0).name, "OLDNAME");
}

TEST_F(SaveDataTest, SaveClearSaveKeepsOtherSlotsAndReservedBytes)
{
    // Reserved bytes set in every slot, two other slots in use.
    Bytes content(SAVE_FILE_BYTES, 0);
    std::memcpy(content.data(), "KRV1", 4);
    for (int i = 0; i < 3; ++i) {
        size_t s = 4 + 80 * i;
        content[s] = uint8_t('P' + i);
        content[s + 9] = 0x11;
        content[s + 10] = 0x22;
        content[s + 11] = 0x33;
        // The points are 1000, 2000 and 3000, so slots that were mixed up would be noticed.
        PutU32(content, s + 12, 1000 * (i + 1));
        content[s + 70] = 0x44;
        content[s + 71] = 0x55;
        PutU32(content, s + 76, 1);
    }
    WritePackedSave(content);
    CPlayClock clock;
    CSaveData save(&clock);
    ASSERT_EQ(save.Read(), 1);
    CPlayerProfile p = MakeProfile("NEWONE", 42, 1, 0);
    ASSERT_EQ(save.WriteSlot(&p, 1), 1);
    ASSERT_EQ(save.ClearSlot(1), 1);
    Bytes cleared = Expand("korvo.dat");
    ASSERT_EQ(cleared.size(), SAVE_FILE_BYTES);
    // Clearing zeroes every known field, the in-use flag included, but carries the five reserved
    // bytes over.
    Bytes wantCleared(80, 0);
    wantCleared[9] = 0x11;
    wantCleared[10] = 0x22;
    wantCleared[11] = 0x33;
    wantCleared[70] = 0x44;
    wantCleared[71] = 0x55;
    EXPECT_EQ(Bytes(cleared.begin() + 84, cleared.begin() + 164), wantCleared);
    // Saving again into the cleared slot shows that the reserved bytes last through both kinds of
    // write.
    ASSERT_EQ(save.WriteSlot(&p, 1), 1);
    Bytes after = Expand("korvo.dat");
    ASSERT_EQ(after.size(), SAVE_FILE_BYTES);
    // The first 84 bytes are the magic and slot 0, which must come back exactly as they were
    // written by hand.
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 84), Bytes(content.begin(), content.begin() + 84));
    EXPECT_EQ(Bytes(after.begin() + 164, after.end()), Bytes(content.begin() + 164, content.end()));
    EXPECT_EQ(after[84 + 9], 0x11);
    EXPECT_EQ(after[84 + 71], 0x55);
    EXPECT_FALSE(Exists("korvo.tmp"));
}

TEST_F(SaveDataTest, NameIsCutToEightCharacters)
{
    struct Case {
        const char* name;
        const char* saved;
    };
    const Case cases[] = {{"ABCDEFGH", "ABCDEFGH"}, {"ABCDEFGHIJK", "ABCDEFGH"}, {"", ""}, {"X", "X"}};
    for (const Case& c : cases) {
        CSaveData save(nullptr);
        CPlayerProfile p = MakeProfile(c.name, 1, 0, 0);
        ASSERT_EQ(save.WriteSlot(&p, 0), 1);
        Bytes content = Expand("korvo.dat");
        ASSERT_EQ(content.size(), SAVE_FILE_BYTES);
        size_t len = std::strlen(c.saved);
        EXPECT_EQ(std::string(content.begin() + 4, content.begin() + 4 + len), c.saved);
        // The name field has 9 bytes, eight characters and a zero. For "X" the bytes 1 to 8 must
        // all be zero, so nothing of a longer name stays behind.
        for (size_t i = len; i < 9; ++i) {
            EXPECT_EQ(content[4 + i], 0) << c.name << " byte " << i;
        }
        CPlayerProfile loaded;
        // Loads from the object that has just saved, with no Read in between. That is why the
        // empty name stays empty here, although reading the same slot from a file would turn it
        // into the default.
        save.LoadSlot(&loaded, 0);
        EXPECT_STREQ(loaded.m_Name, c.saved);
    }
}

// Values the game cannot have written come back within their ranges.
TEST_F(SaveDataTest, LyingSlotValuesAreKeptInRange)
{
    Bytes content(SAVE_FILE_BYTES, 0);
    std::memcpy(content.data(), "KRV1", 4);
    const size_t s = 4;
    std::memset(&content[s], 'W', 9); // no NUL in the name field
    // The largest signed value; points are limited to 999999.
    PutU32(content, s + 12, 0x7FFFFFFF);
    PutU32(content, s + 16, 123475); // 1234 hours 75 minutes
    PutU32(content, s + 20, 0xFFFFFFFF);
    PutU32(content, s + 24, 0x7FC00000); // NaN
    PutF32(content, s + 28, -5.0f);
    PutU32(content, s + 36, 0x7F800000); // infinity
    PutF32(content, s + 40, 1e30f);
    PutU16(content, s + 68, 0xFFFF);
    PutU32(content, s + 72, 77);
    PutU32(content, s + 76, 9);
    const size_t t = 4 + 80;
    content[t] = 'O';
    content[t + 1] = 'K';
    content[t + 2] = 0x07; // a control character ends the name
    content[t + 3] = 'Z';
    PutU32(content, t + 12, 0x80000000u);
    PutU32(content, t + 16, 75);
    WritePackedSave(content);

    CPlayClock clock;
    CSaveData save(&clock);
    ASSERT_EQ(save.Read(), 1);
    const CSaveSlot& a = save.GetSlot(0);
    EXPECT_STREQ(a.name, "WWWWWWWW");
    EXPECT_EQ(a.points, 999999);
    // The packed 123475 is too large as a whole, so it becomes the largest time, 99 hours 59
    // minutes, and not 99 hours with its own minutes.
    EXPECT_EQ(a.playTime, 9959u);
    EXPECT_EQ(a.catchRecords[0].count, 999999u);
    EXPECT_EQ(a.catchRecords[0].largestSize, 0.0f);
    EXPECT_EQ(a.catchRecords[0].largestWeight, 0.0f);
    // Infinity counts as no measurement and becomes 0, while the finite 1e30 next to it is cut to
    // the maximum of 999999.
    EXPECT_EQ(a.catchRecords[1].largestSize, 0.0f);
    EXPECT_EQ(a.catchRecords[1].largestWeight, 999999.0f);
    // Only the five low bits are kept.
    EXPECT_EQ(a.prizeMask, 0x1F);
    // A flag with any other nonzero value is read as 1: 77 here and 9 for the in-use flag.
    EXPECT_EQ(a.specialBass, 1u);
    EXPECT_EQ(a.inUse, 1u);
    // This slot is not marked as in use, and its values are brought into range all the same.
    const CSaveSlot& b = save.GetSlot(1);
    EXPECT_STREQ(b.name, "OK");
    // The 'Z' behind the control character is wiped too, not just hidden behind the end of the
    // name.
    EXPECT_EQ(b.name[3], 0);
    // As a signed number 0x80000000 is negative, so it is raised to 0.
    EXPECT_EQ(b.points, 0);
    EXPECT_EQ(b.playTime, 59u);

    CPlayerProfile loaded;
    save.LoadSlot(&loaded, 0);
    EXPECT_STREQ(loaded.m_Name, "WWWWWWWW");
    EXPECT_EQ(clock.GetPacked(), 9959u);
}

// Name entry takes no blank name: a slot in use whose name the reader
// dropped or that holds only spaces plays as the default player; an empty
// slot keeps its empty name, so that saving another slot leaves it zero.
TEST_F(SaveDataTest, ABlankNameOfASlotInUseBecomesTheDefault)
{
    // Short names are filled up with zeros to the nine bytes that are copied into the slot. A
    // dropped first byte ends the name at once, so the letters behind it do not count and the
    // default takes over.
    const struct {
        const char* what;
        uint8_t name[9];
        uint32_t inUse;
        const char* loaded;
    } rows[] = {
        {"all 0xFF", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 1, "PLAYER"},
        {"a letter the reader drops first", {0xC9, 'R', 'I', 'C'}, 1, "PLAYER"},
        {"spaces", {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}, 1, "PLAYER"},
        {"empty", {}, 1, "PLAYER"},
        {"a space before a letter", {' ', 'A'}, 1, " A"},
        {"all 0xFF in an empty slot", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0, ""},
    };
    for (const auto& row : rows) {
        Bytes content(SAVE_FILE_BYTES, 0);
        std::memcpy(content.data(), "KRV1", 4);
        std::memcpy(&content[4], row.name, sizeof(row.name));
        PutU32(content, 4 + 76, row.inUse);
        WritePackedSave(content);
        CPlayClock clock;
        CSaveData save(&clock);
        ASSERT_EQ(save.Read(), 1) << row.what;
        // The slot already shows the default before anything is loaded, so it is Read that
        // replaces the name.
        EXPECT_STREQ(save.GetSlot(0).name, row.loaded) << row.what;
        CPlayerProfile loaded;
        save.LoadSlot(&loaded, 0);
        EXPECT_STREQ(loaded.m_Name, row.loaded) << row.what;
    }
}

// A whole file cut at every length, and every single byte of it broken,
// either loads with values in range or is treated as absent.
TEST_F(SaveDataTest, TruncatedAndCorruptFilesFailCleanly)
{
    CPlayClock clock;
    CSaveData save(&clock);
    CPlayerProfile p = MakeProfile("TRUNC8ME", 31337, 0x0F, 0);
    ASSERT_EQ(save.WriteSlot(&p, 2), 1);
    const Bytes whole = ReadRaw("korvo.dat");
    ASSERT_GT(whole.size(), 4u);
    // Stops one byte short of the whole image; the full length is tried at the end to show that
    // the image itself was good.
    for (size_t len = 0; len < whole.size(); ++len) {
        CSaveData cut(&clock);
        EXPECT_EQ(cut.ReadFileImage(whole.data(), len), 0) << "length " << len;
        EXPECT_EQ(cut.GetSlot(2).inUse, 0u) << "length " << len;
    }
    for (size_t at = 0; at < whole.size(); ++at) {
        Bytes broken = whole;
        // Flipping all eight bits guarantees that the byte really changes.
        broken[at] ^= 0xFF;
        CSaveData bad(&clock);
        // A changed byte may still unpack into an acceptable save, so either answer is allowed.
        // What counts is that accepted values lie within their limits.
        if (bad.ReadFileImage(broken.data(), broken.size())) {
            for (int i = 0; i < 3; ++i) {
                const CSaveSlot& s = bad.GetSlot(i);
                EXPECT_EQ(s.name[8], 0);
                EXPECT_GE(s.points, 0);
                EXPECT_LE(s.points, 999999);
                EXPECT_LE(s.playTime % 100, 59u);
                EXPECT_LE(s.playTime, 9959u);
                EXPECT_LE(s.prizeMask, 0x1F);
            }
        }
    }
    CSaveData full(&clock);
    EXPECT_EQ(full.ReadFileImage(whole.data(), whole.size()), 1);
}

namespace {

// Read by RemoveNewFileAtFailStep, so it has to be set before a save runs with that hook.
SaveWriteStep g_FailStep;
// The hook runs before the work of the step it announces. Removing "korvo.new" at that point
// leaves the flush or the rename without its file.
void RemoveNewFileAtFailStep(SaveWriteStep step)
{
    if (step == g_FailStep) {
        std::remove("korvo.new");
    }
}

// Takes away the file the compressor is about to read. It does not look at g_FailStep, so that
// column means nothing in its row.
void RemoveTempBeforeCompressing(SaveWriteStep step)
{
    if (step == SAVE_STEP_COMPRESS) {
        std::remove("korvo.tmp");
    }
}

} // namespace

// A write that fails at any step reports 0 and leaves the old file as it was.
TEST_F(SaveDataTest, FailedWriteLeavesTheOldFileIntact)
{
    struct Case {
        const char* what;
        const char* blockingFolder; // a folder in the way of a file the write makes
        CSaveData::WriteStepHook hook;
        SaveWriteStep failStep;
    };
    // The rows follow the order of a write, from creating the temporary file to replacing the old
    // save.
    const Case cases[] = {
        {"temporary cannot be created", "korvo.tmp", nullptr, SAVE_STEP_WRITE_TEMP},
        {"compressor cannot read its source", nullptr, RemoveTempBeforeCompressing, SAVE_STEP_WRITE_TEMP},
        {"compressor cannot create its output", "korvo.new", nullptr, SAVE_STEP_WRITE_TEMP},
        {"flush fails", nullptr, RemoveNewFileAtFailStep, SAVE_STEP_FLUSH},
        {"rename fails", nullptr, RemoveNewFileAtFailStep, SAVE_STEP_REPLACE},
    };
    for (const Case& c : cases) {
        CPlayClock clock;
        CSaveData save(&clock);
        CPlayerProfile old = MakeProfile("OLD", 100, 0, 0);
        // No hook may be active while the old save is written, because that save has to succeed.
        CSaveData::SetWriteStepHook(nullptr);
        ASSERT_EQ(save.WriteSlot(&old, 0), 1) << c.what;
        const Bytes before = ReadRaw("korvo.dat");

        if (c.blockingFolder) {
            // A folder under the same name stops the file from being created.
            ASSERT_EQ(mkdir(c.blockingFolder, 0755), 0) << c.what;
        }
        g_FailStep = c.failStep;
        CSaveData::SetWriteStepHook(c.hook);
        CPlayerProfile fresh = MakeProfile("NEW", 200, 0, 0);
        EXPECT_EQ(save.WriteSlot(&fresh, 0), 0) << c.what;
        // Clearing goes through the same write steps, so it has to fail in the same way.
        EXPECT_EQ(save.ClearSlot(0), 0) << c.what;
        CSaveData::SetWriteStepHook(nullptr);
        EXPECT_EQ(ReadRaw("korvo.dat"), before) << c.what;
        if (c.blockingFolder) {
            // Must come before the checks below, since Exists is also true for a folder. Success
            // also shows that the failed write left the folder in place and empty.
            ASSERT_EQ(rmdir(c.blockingFolder), 0) << c.what;
        }
        EXPECT_FALSE(Exists("korvo.tmp")) << c.what;
        EXPECT_FALSE(Exists("korvo.new")) << c.what;
        CSaveData check(nullptr);
        ASSERT_EQ(check.Read(), 1) << c.what;
        EXPECT_STREQ(check.GetSlot(0).name, "OLD") << c.what;
    }
}

namespace {

SaveWriteStep g_KillStep;
// SIGKILL cannot be caught, so the process ends on the spot with no cleanup, as in a crash or a
// forced stop.
void KillAtStep(SaveWriteStep step)
{
    if (step == g_KillStep) {
        raise(SIGKILL);
    }
}

// Saves "NEW" into slot 0 in a child process that dies at the given step.
void SaveInChildKilledAt(SaveWriteStep step)
{
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Set after the fork, so the step and the hook change only the child's copy of memory and
        // the parent's saves run normally.
        g_KillStep = step;
        CSaveData::SetWriteStepHook(KillAtStep);
        CPlayClock clock;
        CSaveData save(&clock);
        save.Read();
        CPlayerProfile fresh = MakeProfile("NEW", 200, 0, 0);
        save.WriteSlot(&fresh, 0);
        // Reached only if the step never came up; the exit is then normal and the signal check in
        // the parent fails. _exit skips destructors, so the child does not remove the shared
        // folder.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "step " << step;
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

} // namespace

// Whatever step a save dies at, the file left behind loads as the old save
// or as the new one, and the next save succeeds.
TEST_F(SaveDataTest, SaveKilledAtAnyStepLeavesOldOrNew)
{
    struct Case {
        SaveWriteStep step;
        const char* expected;
    };
    // The hook fires before each step's own work. A death at SAVE_STEP_REPLACE therefore still
    // leaves the old file, and the rename is done by the time SAVE_STEP_REMOVE_TEMP is announced.
    const Case cases[] = {
        {SAVE_STEP_WRITE_TEMP, "OLD"}, {SAVE_STEP_COMPRESS, "OLD"},    {SAVE_STEP_FLUSH, "OLD"},
        {SAVE_STEP_REPLACE, "OLD"},    {SAVE_STEP_REMOVE_TEMP, "NEW"},
    };
    for (const Case& c : cases) {
        for (bool hadFile : {true, false}) {
            // The round before ended with a "NEXT" save, which would otherwise pass for the old
            // file.
            std::remove("korvo.dat");
            if (hadFile) {
                CSaveData save(nullptr);
                CPlayerProfile old = MakeProfile("OLD", 100, 0, 0);
                ASSERT_EQ(save.WriteSlot(&old, 0), 1);
            }
            SaveInChildKilledAt(c.step);
            CSaveData after(nullptr);
            bool isNew = std::strcmp(c.expected, "NEW") == 0;
            // With no file before and the rename not reached, there is nothing to load, so Read
            // must report 0 and no save file may appear.
            if (!hadFile && !isNew) {
                EXPECT_EQ(after.Read(), 0) << "step " << c.step;
                EXPECT_FALSE(Exists("korvo.dat")) << "step " << c.step;
            } else {
                ASSERT_EQ(after.Read(), 1) << "step " << c.step;
                EXPECT_STREQ(after.GetSlot(0).name, c.expected) << "step " << c.step;
            }
            CPlayerProfile next = MakeProfile("NEXT", 300, 0, 0);
            // The killed child may have left its temporary files behind. The next save has to work
            // in spite of them and clear them away.
            EXPECT_EQ(after.WriteSlot(&next, 0), 1) << "step " << c.step;
            EXPECT_FALSE(Exists("korvo.tmp"));
            EXPECT_FALSE(Exists("korvo.new"));
        }
    }
}

// Killed at an arbitrary moment instead of a chosen step: the child saves
// over and over, alternating two saves, until it is killed.
TEST_F(SaveDataTest, SaveKilledAtAnyMomentLeavesAWholeSave)
{
    // The first save uses the same name and points as the child's even rounds, so the check below
    // holds even if no later save completes.
    CSaveData first(nullptr);
    CPlayerProfile seed = MakeProfile("EVEN", 0, 0, 0);
    ASSERT_EQ(first.WriteSlot(&seed, 0), 1);
    for (int round = 0; round < 12; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ready[0]);
            CSaveData save(nullptr);
            const char* names[2] = {"EVEN", "ODD"};
            // Never ends by itself; the child leaves this loop only through the signal.
            for (int i = 0;; ++i) {
                // Name and points change together, "EVEN" with 0 and "ODD" with 1, so a file mixed
                // from two saves would show a wrong pair.
                CPlayerProfile p = MakeProfile(names[i & 1], i & 1, 0, 0);
                save.WriteSlot(&p, 0);
                // One byte after the first complete save tells the parent that the writing is
                // under way, so the kill cannot fall into the child's start-up.
                if (i == 0) {
                    (void)!write(ready[1], "x", 1);
                }
            }
        }
        // With the parent's write end closed, a child that dies early makes the read return 0
        // instead of waiting forever.
        close(ready[1]);
        char c;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        // The delay grows from 0 to 2200 microseconds over the twelve rounds, so the kill lands at
        // different points of a save.
        usleep(200 * round);
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        CSaveData after(nullptr);
        ASSERT_EQ(after.Read(), 1) << "round " << round;
        const CSaveSlot& s = after.GetSlot(0);
        EXPECT_TRUE(std::strcmp(s.name, "EVEN") == 0 || std::strcmp(s.name, "ODD") == 0) << "round " << round;
        EXPECT_EQ(s.points, std::strcmp(s.name, "ODD") == 0 ? 1 : 0);
    }
}

TEST_F(SaveDataTest, SlotIndexOutsideTheImageIsRefused)
{
    CSaveData save(nullptr);
    CPlayerProfile p;
    // Covers one below, one above and one far outside the valid 0 to 2.
    for (int slot : {-1, 3, 1000}) {
        EXPECT_EQ(save.WriteSlot(&p, slot), 0);
        EXPECT_EQ(save.LoadSlot(&p, slot), 0);
        EXPECT_EQ(save.ClearSlot(slot), 0);
        // An index out of range yields a slot that is not in use, so callers need no check before
        // they look at it.
        EXPECT_EQ(save.GetSlot(slot).inUse, 0u);
    }
    EXPECT_FALSE(Exists("korvo.dat"));
}

// A file that is there but refused is kept byte for byte beside the new save
// and announced once; a good or a missing file keeps nothing and says nothing.
TEST_F(SaveDataTest, UnreadableFileIsKeptAsideBeforeTheFirstSave)
{
    CPlayClock clock;
    CSaveData writer(&clock);
    CPlayerProfile other = MakeProfile("OTHERS", 500, 0, 0);
    ASSERT_EQ(writer.WriteSlot(&other, 0), 1);
    ASSERT_EQ(writer.WriteSlot(&other, 2), 1);
    const Bytes good = ReadRaw("korvo.dat");
    // Written without packing, so this content does not have the form of a packed save either.
    Bytes foreign(SAVE_FILE_BYTES, 0);
    std::memcpy(foreign.data(), "KRV2", 4);
    struct Case {
        const char* what;
        bool present;
        bool unreadable;
        Bytes raw;  // written as it is
        bool moved; // kept by its own name moved, not copied
    };
    const Case cases[] = {
        {"one byte short", true, true, Bytes(good.begin(), good.end() - 1), false},
        {"half", true, true, Bytes(good.begin(), good.begin() + good.size() / 2), false},
        {"empty", true, true, Bytes(), false},
        {"larger than any save", true, true, Bytes(SAVE_FILE_MAX_BYTES + 1, 0x5A), true},
        {"foreign content", true, true, foreign, false},
        {"good", true, false, good, false},
        {"missing", false, false, Bytes(), false},
    };
    for (const Case& c : cases) {
        // Both files are removed so that no row sees the save or the kept file of the row before.
        std::remove("korvo.dat");
        std::remove(SAVE_KEPT_NAME);
        if (c.present) {
            WriteRaw("korvo.dat", c.raw);
        }
        CSaveData save(&clock);
        EXPECT_EQ(save.Read(), c.unreadable || !c.present ? 0 : 1) << c.what;
        // Taking the notice clears it, so the second call returns false in every row.
        EXPECT_EQ(save.TakeKeptAsideNotice(), c.unreadable) << c.what;
        EXPECT_FALSE(save.TakeKeptAsideNotice()) << c.what << ": said once";
        if (c.present && !c.moved) {
            EXPECT_EQ(ReadRaw("korvo.dat"), c.raw) << c.what << ": reading leaves the file in place";
        }
        // Only the oversized file leaves its place, as it is moved; the others are copied and stay
        // until the save below replaces them.
        EXPECT_EQ(Exists("korvo.dat"), c.present && !c.moved) << c.what;
        EXPECT_EQ(Exists(SAVE_KEPT_NAME), c.unreadable) << c.what;

        CPlayerProfile mine = MakeProfile("MINE", 42, 0, 0);
        // A refused file must not block saving: the new save starts from empty slots and takes
        // over the name.
        ASSERT_EQ(save.WriteSlot(&mine, 1), 1) << c.what;
        CSaveData check(nullptr);
        ASSERT_EQ(check.Read(), 1) << c.what;
        EXPECT_STREQ(check.GetSlot(1).name, "MINE") << c.what;
        if (c.unreadable) {
            EXPECT_EQ(save.KeptName(), SAVE_KEPT_NAME) << c.what;
            struct stat st;
            ASSERT_EQ(::stat(SAVE_KEPT_NAME, &st), 0) << c.what;
            EXPECT_EQ(size_t(st.st_size), c.raw.size()) << c.what;
            WriteRaw("expected.raw", c.raw);
            EXPECT_TRUE(HostFilesEqual(SAVE_KEPT_NAME, "expected.raw")) << c.what << ": kept byte for byte";
        }
        // The save after the read must not put the same file aside a second time.
        EXPECT_FALSE(Exists("korvo.dat.bad2")) << c.what;
    }
}

// A pipe under a kept name never holds the start-up up: the comparison and
// the copy do not wait on it, and the damaged file takes the next name. The
// read runs in a child that an alarm ends, so that a wait fails the test
// instead of hanging the run.
TEST_F(SaveDataTest, APipeWhereAFileIsKeptIsNeverWaitedOn)
{
    // Three bytes cannot be a save, so the read has to keep them aside.
    WriteRaw("korvo.dat", {1, 2, 3});
    ASSERT_EQ(mkfifo(SAVE_KEPT_NAME, 0644), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // If the child blocks on the pipe, SIGALRM ends it after 20 seconds, and WIFEXITED in the
        // parent is then false.
        alarm(20);
        CSaveData save(nullptr);
        // The conditions run from left to right: the name and the notice are meaningful only after
        // Read has refused the file.
        bool ok = save.Read() == 0 && save.KeptName() == "korvo.dat.bad2" && save.TakeKeptAsideNotice();
        CPlayerProfile mine = MakeProfile("MINE", 42, 0, 0);
        ok = ok && save.WriteSlot(&mine, 0) == 1;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "waited on the pipe";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    struct stat st;
    // Looks at the type only. Opening the pipe to read it would block, as nobody writes to it.
    ASSERT_EQ(::lstat(SAVE_KEPT_NAME, &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is left as it was";
    EXPECT_EQ(ReadRaw("korvo.dat.bad2"), Bytes({1, 2, 3}));
    CSaveData check(nullptr);
    ASSERT_EQ(check.Read(), 1);
    EXPECT_STREQ(check.GetSlot(0).name, "MINE");
}

// Earlier kept files are never written over: other bytes get the next
// number, the same bytes read again are not kept twice.
TEST_F(SaveDataTest, KeptFilesAreNumberedAndNeverReplaced)
{
    const Bytes first = {1, 2, 3};
    const Bytes second = {4, 5, 6, 7};
    WriteRaw(SAVE_KEPT_NAME, first);
    WriteRaw("korvo.dat", second);
    // The first run skips the taken name and keeps the bytes as "korvo.dat.bad2". The second finds
    // the same bytes there and reuses that name, but still gives its notice.
    for (int run = 0; run < 2; ++run) {
        CSaveData save(nullptr);
        EXPECT_EQ(save.Read(), 0) << run;
        EXPECT_EQ(save.KeptName(), "korvo.dat.bad2") << run;
        EXPECT_TRUE(save.TakeKeptAsideNotice()) << run;
    }
    EXPECT_EQ(ReadRaw(SAVE_KEPT_NAME), first);
    EXPECT_EQ(ReadRaw("korvo.dat.bad2"), second);
    EXPECT_FALSE(Exists("korvo.dat.bad3"));

    // A name taken by something that is not a file is passed over too; a
    // kept file is a copy, so the save file written in place leaves it be.
    ASSERT_EQ(mkdir("korvo.dat.bad3", 0755), 0);
    WriteRaw("korvo.dat", {8, 9});
    // The save file was just rewritten in place, and a kept name that shared its storage would
    // have changed with it.
    EXPECT_EQ(ReadRaw("korvo.dat.bad2"), second);
    CSaveData save(nullptr);
    EXPECT_EQ(save.Read(), 0);
    EXPECT_EQ(save.KeptName(), "korvo.dat.bad4");
    EXPECT_EQ(ReadRaw("korvo.dat.bad4"), Bytes({8, 9}));
    CPlayerProfile mine = MakeProfile("MINE", 42, 0, 0);
    // Saving replaces "korvo.dat" only; the three kept files must hold their bytes afterwards.
    ASSERT_EQ(save.WriteSlot(&mine, 0), 1);
    EXPECT_EQ(ReadRaw(SAVE_KEPT_NAME), first);
    EXPECT_EQ(ReadRaw("korvo.dat.bad2"), second);
    EXPECT_EQ(ReadRaw("korvo.dat.bad4"), Bytes({8, 9}));
}
