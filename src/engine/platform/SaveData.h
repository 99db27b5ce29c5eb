// The save image: three slots of 80 bytes, kept by the game application,
// read from "korvo.dat" at start-up and written back whole every time a slot
// is saved or cleared. "korvo.dat" is an LZ-packed file of the magic "KRV1"
// and the 240-byte image; it is written through "korvo.tmp" (the same 244
// bytes unpacked) and "korvo.new" (the packed file before it takes the
// place of "korvo.dat"), so that a failed or interrupted save leaves the old
// file as it was. A "korvo.dat" that is there but cannot be read is kept
// under "korvo.dat.bad" (or "korvo.dat.bad2" and on, never over an earlier
// kept file) before anything is saved over it, and the load and save scenes
// say so once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/PlayerProfile.h"

class CPlayClock;

constexpr int SAVE_SLOT_COUNT = 3;
constexpr size_t SAVE_SLOT_BYTES = 80;
constexpr size_t SAVE_IMAGE_BYTES = SAVE_SLOT_COUNT * SAVE_SLOT_BYTES;
constexpr size_t SAVE_FILE_BYTES = 4 + SAVE_IMAGE_BYTES;

constexpr const char SAVE_FILE_NAME[] = "korvo.dat";
constexpr const char SAVE_TEMP_NAME[] = "korvo.tmp";
constexpr const char SAVE_NEW_NAME[] = "korvo.new";
// An unreadable "korvo.dat" is kept as this name, then this name with 2, 3,
// ... up to SAVE_KEPT_MAX_NUMBER appended.
constexpr const char SAVE_KEPT_NAME[] = "korvo.dat.bad";
constexpr int SAVE_KEPT_MAX_NUMBER = 999;
// Far more than any writer of the format needs for 244 bytes.
constexpr size_t SAVE_FILE_MAX_BYTES = 64u << 10;
constexpr const char SAVE_MAGIC[4] = {'K', 'R', 'V', '1'};

// One slot exactly as it lies in the file (little-endian).
struct CSaveSlot {
    char name[SAVED_NAME_LENGTH + 1]; // at most 8 characters, NUL-terminated
    uint8_t reserved0[3];
    int32_t points;
    uint32_t playTime; // hours * 100 + minutes
    CatchRecord catchRecords[CATCH_CATEGORY_COUNT];
    uint16_t prizeMask;
    uint16_t reserved1;
    uint32_t specialBass;
    uint32_t inUse; // 1 once written, 0 when empty or cleared
};

// The points of a save write, in order. A test hook sees each before it runs.
enum SaveWriteStep {
    SAVE_STEP_WRITE_TEMP,  // "korvo.tmp" about to be written
    SAVE_STEP_COMPRESS,    // "korvo.tmp" written; "korvo.new" about to be packed from it
    SAVE_STEP_FLUSH,       // "korvo.new" packed; about to be flushed to the disk
    SAVE_STEP_REPLACE,     // "korvo.new" flushed; about to take the place of "korvo.dat"
    SAVE_STEP_REMOVE_TEMP, // "korvo.dat" replaced; "korvo.tmp" about to be removed
};

class CSaveData {
public:
    // The clock gives the play time that a saved slot stores and is set
    // when a slot is loaded.
    explicit CSaveData(CPlayClock* clock);

    // Loads "korvo.dat" into the image. Returns 1, or 0 with three empty
    // slots when the file is missing, short, foreign or broken. Values the
    // game cannot have written are brought into their ranges. A file that
    // is there but refused is left in place and kept beside it under a
    // name of its own (see SAVE_KEPT_NAME), once for the same bytes.
    int Read();
    // The same over the bytes of a "korvo.dat" already in memory.
    int ReadFileImage(const uint8_t* file, size_t fileSize);
    // Fills the slot from the profile and the play clock and writes the
    // file. Returns 1, or 0 when the file could not be written (the old
    // "korvo.dat" is then unchanged; the image holds the new slot). An
    // unreadable file that could not be kept yet is kept first; while it
    // cannot be, nothing is written over it.
    int WriteSlot(const CPlayerProfile* profile, int slot);
    // Copies the slot into the profile and sets the play clock. Returns 1.
    int LoadSlot(CPlayerProfile* profile, int slot);
    // Empties the slot and writes the file; results as for WriteSlot.
    int ClearSlot(int slot);

    const CSaveSlot& GetSlot(int slot) const;

    // True once after Read kept an unreadable file aside: the first load or
    // save scene to open says so.
    bool TakeKeptAsideNotice();
    // The name the unreadable file was kept under; empty when none was.
    const std::string& KeptName() const { return m_KeptName; }

    using WriteStepHook = void (*)(SaveWriteStep step);
    static void SetWriteStepHook(WriteStepHook hook);

private:
    void ClearImage();
    bool KeepUnreadableFile();
    int WriteFile();

    CSaveSlot m_Slots[SAVE_SLOT_COUNT];
    CPlayClock* m_Clock;
    bool m_Unreadable = false; // "korvo.dat" is there, refused, and not yet written over
    bool m_NoticePending = false;
    std::string m_KeptName;
};

static_assert(sizeof(CSaveSlot) == SAVE_SLOT_BYTES);
static_assert(offsetof(CSaveSlot, points) == 12);
static_assert(offsetof(CSaveSlot, playTime) == 16);
static_assert(offsetof(CSaveSlot, catchRecords) == 20);
static_assert(offsetof(CSaveSlot, prizeMask) == 68);
static_assert(offsetof(CSaveSlot, specialBass) == 72);
static_assert(offsetof(CSaveSlot, inUse) == 76);
