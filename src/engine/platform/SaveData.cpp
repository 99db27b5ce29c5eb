#include "engine/platform/SaveData.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/platform/LzFile.h"
#include "engine/platform/PlayClock.h"
#include "host/os/HostFileWrite.h"
#include "host/os/HostFiles.h"

// The image is copied to and from the file as it lies in memory.
static_assert(std::endian::native == std::endian::little);

namespace {

CSaveData::WriteStepHook g_WriteStepHook = nullptr;

void ReachStep(SaveWriteStep step)
{
    if (g_WriteStepHook) {
        g_WriteStepHook(step);
    }
}

static_assert(sizeof(PROFILE_DEFAULT_NAME) <= SAVED_NAME_LENGTH + 1);

// The largest catch size or weight a slot keeps; the screens saturate what
// they show of it.
constexpr float MAX_RECORD_VALUE = 999999.0f;

float KeepRecordValue(float v)
{
    if (!std::isfinite(v) || v < 0.0f) {
        return 0.0f;
    }
    return v > MAX_RECORD_VALUE ? MAX_RECORD_VALUE : v;
}

// Brings a slot read from the file into the ranges the game itself writes.
void KeepSlotInRange(CSaveSlot& s)
{
    // The name: printable characters up to the first NUL, at most eight,
    // zeros behind it.
    bool ended = false;
    for (int i = 0; i <= SAVED_NAME_LENGTH; ++i) {
        unsigned char c = static_cast<unsigned char>(s.name[i]);
        if (i == SAVED_NAME_LENGTH || c < 32 || c > 126) {
            ended = true;
        }
        if (ended) {
            s.name[i] = 0;
        }
    }
    // Name entry takes no blank name: a slot in use whose name was all
    // dropped or spaces plays under the default one.
    bool blank = true;
    for (int i = 0; i < SAVED_NAME_LENGTH && s.name[i] != 0; ++i) {
        blank = blank && s.name[i] == ' ';
    }
    if (blank && s.inUse != 0) {
        std::memset(s.name, 0, sizeof(s.name));
        std::memcpy(s.name, PROFILE_DEFAULT_NAME, sizeof(PROFILE_DEFAULT_NAME));
    }
    if (s.points < 0) {
        s.points = 0;
    } else if (s.points > PROFILE_MAX_POINTS) {
        s.points = PROFILE_MAX_POINTS;
    }
    uint32_t hours = s.playTime / 100;
    uint32_t minutes = s.playTime % 100;
    if (hours > PLAY_CLOCK_MAX_HOURS) {
        hours = PLAY_CLOCK_MAX_HOURS;
        minutes = 59;
    }
    if (minutes > 59) {
        minutes = 59;
    }
    s.playTime = hours * 100 + minutes;
    for (CatchRecord& r : s.catchRecords) {
        if (r.count > static_cast<uint32_t>(PROFILE_MAX_POINTS)) {
            r.count = PROFILE_MAX_POINTS;
        }
        r.largestSize = KeepRecordValue(r.largestSize);
        r.largestWeight = KeepRecordValue(r.largestWeight);
    }
    s.prizeMask &= PRIZE_MASK_ALL_RANKS;
    s.specialBass = s.specialBass != 0 ? 1 : 0;
    s.inUse = s.inUse != 0 ? 1 : 0;
}

const CSaveSlot g_EmptySlot{};

} // namespace

CSaveData::CSaveData(CPlayClock* clock) : m_Slots{}, m_Clock(clock) {}

void CSaveData::SetWriteStepHook(WriteStepHook hook) { g_WriteStepHook = hook; }

const CSaveSlot& CSaveData::GetSlot(int slot) const
{
    return slot >= 0 && slot < SAVE_SLOT_COUNT ? m_Slots[slot] : g_EmptySlot;
}

void CSaveData::ClearImage()
{
    for (CSaveSlot& s : m_Slots) {
        s = CSaveSlot{};
    }
}

int CSaveData::Read()
{
    m_Unreadable = false;
    m_NoticePending = false;
    m_KeptName.clear();
    std::vector<uint8_t> file;
    int read = 0;
    // A missing save file is no problem of a file (the first run has none).
    if (HostFileExists(SAVE_FILE_NAME) && HostReadFile(SAVE_FILE_NAME, file, SAVE_FILE_MAX_BYTES)) {
        read = ReadFileImage(file.data(), file.size());
    } else {
        ClearImage();
    }
    if (!read && HostFileExists(SAVE_FILE_NAME)) {
        m_Unreadable = true;
        if (KeepUnreadableFile()) {
            std::fprintf(stderr, "%s could not be read; it is kept as %s\n", SAVE_FILE_NAME, m_KeptName.c_str());
        } else {
            std::fprintf(stderr, "%s could not be read, nor kept aside; nothing will be saved over it\n",
                         SAVE_FILE_NAME);
        }
    }
    return read;
}

// The same bytes kept before (by an earlier run) are not kept again.
bool CSaveData::KeepUnreadableFile()
{
    for (int number = 1; number <= SAVE_KEPT_MAX_NUMBER; ++number) {
        std::string name = SAVE_KEPT_NAME;
        if (number > 1) {
            name += std::to_string(number);
        }
        int kept =
            HostFilesEqual(SAVE_FILE_NAME, name) ? 1 : HostKeepFileCopy(SAVE_FILE_NAME, name, SAVE_FILE_MAX_BYTES);
        if (kept < 0) {
            return false;
        }
        if (kept > 0) {
            m_KeptName = name;
            m_NoticePending = true;
            return true;
        }
    }
    return false;
}

bool CSaveData::TakeKeptAsideNotice()
{
    bool pending = m_NoticePending;
    m_NoticePending = false;
    return pending;
}

int CSaveData::ReadFileImage(const uint8_t* file, size_t fileSize)
{
    ClearImage();
    if (!file || fileSize < 4) {
        return 0;
    }
    uint32_t expanded = static_cast<uint32_t>(file[0]) | static_cast<uint32_t>(file[1]) << 8 |
                        static_cast<uint32_t>(file[2]) << 16 | static_cast<uint32_t>(file[3]) << 24;
    const size_t streamSize = fileSize - 4;
    if (expanded < SAVE_FILE_BYTES || expanded > LZ_MAX_EXPANDED_SIZE || expanded > LzMaxExpandedSize(streamSize)) {
        return 0;
    }
    // The expander fills what a cut stream lacks with zeros, which would pass
    // for a save with empty slots at its end: a cut file is refused instead.
    std::vector<uint8_t> block(LZ_WINDOW_SIZE + static_cast<size_t>(expanded), 0);
    if (LzDecode(block.data(), expanded, file + 4, streamSize) != expanded) {
        return 0;
    }
    const uint8_t* data = block.data() + LZ_WINDOW_SIZE;
    if (std::memcmp(data, SAVE_MAGIC, sizeof(SAVE_MAGIC)) != 0) {
        return 0;
    }
    std::memcpy(m_Slots, data + sizeof(SAVE_MAGIC), SAVE_IMAGE_BYTES);
    for (CSaveSlot& s : m_Slots) {
        KeepSlotInRange(s);
    }
    return 1;
}

int CSaveData::WriteSlot(const CPlayerProfile* profile, int slot)
{
    if (!profile || slot < 0 || slot >= SAVE_SLOT_COUNT) {
        return 0;
    }
    CSaveSlot& s = m_Slots[slot];
    std::memset(s.name, 0, sizeof(s.name));
    for (int i = 0; i < SAVED_NAME_LENGTH && profile->m_Name[i]; ++i) {
        s.name[i] = profile->m_Name[i];
    }
    s.points = profile->m_Points;
    s.playTime = m_Clock ? m_Clock->GetPacked() : 0;
    s.inUse = 1;
    std::memcpy(s.catchRecords, profile->m_CatchRecords, sizeof(s.catchRecords));
    s.prizeMask = profile->m_PrizeMask;
    s.specialBass = profile->m_SpecialBass;
    return WriteFile();
}

int CSaveData::LoadSlot(CPlayerProfile* profile, int slot)
{
    if (!profile || slot < 0 || slot >= SAVE_SLOT_COUNT) {
        return 0;
    }
    const CSaveSlot& s = m_Slots[slot];
    std::memset(profile->m_Name, 0, sizeof(profile->m_Name));
    std::memcpy(profile->m_Name, s.name, SAVED_NAME_LENGTH);
    profile->m_Points = s.points;
    profile->m_LoadedPlayTime = static_cast<int32_t>(s.playTime);
    if (m_Clock) {
        m_Clock->SetPacked(s.playTime);
    }
    std::memcpy(profile->m_CatchRecords, s.catchRecords, sizeof(s.catchRecords));
    profile->m_PrizeMask = s.prizeMask;
    profile->m_SpecialBass = s.specialBass;
    return 1;
}

int CSaveData::ClearSlot(int slot)
{
    if (slot < 0 || slot >= SAVE_SLOT_COUNT) {
        return 0;
    }
    CSaveSlot& s = m_Slots[slot];
    std::memset(s.name, 0, sizeof(s.name));
    s.points = 0;
    s.playTime = 0;
    s.inUse = 0;
    for (CatchRecord& r : s.catchRecords) {
        r = CatchRecord{};
    }
    s.prizeMask = 0;
    s.specialBass = 0;
    return WriteFile();
}

// Every step is checked; "korvo.dat" is touched only by the final rename,
// which replaces it whole or not at all.
int CSaveData::WriteFile()
{
    if (m_Unreadable && m_KeptName.empty() && !KeepUnreadableFile()) {
        return 0;
    }
    uint8_t file[SAVE_FILE_BYTES];
    std::memcpy(file, SAVE_MAGIC, sizeof(SAVE_MAGIC));
    std::memcpy(file + sizeof(SAVE_MAGIC), m_Slots, SAVE_IMAGE_BYTES);

    ReachStep(SAVE_STEP_WRITE_TEMP);
    bool ok = HostWriteWholeFile(SAVE_TEMP_NAME, file, sizeof(file));
    if (ok) {
        ReachStep(SAVE_STEP_COMPRESS);
        ok = LzCompressFile(SAVE_NEW_NAME, SAVE_TEMP_NAME) != 0;
    }
    if (ok) {
        ReachStep(SAVE_STEP_FLUSH);
        ok = HostFlushFile(SAVE_NEW_NAME);
    }
    if (ok) {
        ReachStep(SAVE_STEP_REPLACE);
        ok = HostReplaceFile(SAVE_NEW_NAME, SAVE_FILE_NAME);
    }
    if (ok) {
        m_Unreadable = false;
        ReachStep(SAVE_STEP_REMOVE_TEMP);
    } else {
        HostDeleteFile(SAVE_NEW_NAME);
    }
    // A temporary left behind harms nothing: the next save writes it anew.
    HostDeleteFile(SAVE_TEMP_NAME);
    return ok ? 1 : 0;
}
