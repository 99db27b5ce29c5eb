// The save reader over arbitrary bytes as the content of "korvo.dat": every
// slot it accepts loads into a profile whose values the screens can show
// (a name to print, points, play time and catch records in their ranges).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/platform/PlayClock.h"
#include "engine/platform/PlayerProfile.h"
#include "engine/platform/SaveData.h"
#include "frontend/screens/CatchRecordsScreen.h"

namespace {

void Check(bool holds)
{
    if (!holds) {
        __builtin_trap();
    }
}

void CheckName(const char* name, bool inUse)
{
    const size_t length = strnlen(name, SAVED_NAME_LENGTH + 1);
    Check(length <= SAVED_NAME_LENGTH);
    bool blank = true;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        Check(c >= 32 && c <= 126);
        blank = blank && c == ' ';
    }
    Check(!inUse || !blank);
}

void CheckShown(const CatchRecord& record)
{
    const CatchRecordValues v = CatchRecordValuesOf(record);
    Check(v.count >= 0 && v.count <= HudDigitsLargest(HUD_DIGITS_COUNT));
    Check(v.size >= 0 && v.size <= HudDigitsLargest(HUD_DIGITS_DECIMAL));
    Check(v.weight >= 0 && v.weight <= HudDigitsLargest(HUD_DIGITS_WEIGHT));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPlayClock clock;
    CSaveData save(&clock);
    if (save.ReadFileImage(data, size)) {
        for (int i = 0; i < SAVE_SLOT_COUNT; ++i) {
            CPlayerProfile profile;
            save.LoadSlot(&profile, i);
            const CSaveSlot& slot = save.GetSlot(i);
            CheckName(slot.name, slot.inUse != 0);
            CheckName(profile.m_Name, slot.inUse != 0);
            Check(profile.m_Points >= 0 && profile.m_Points <= PROFILE_MAX_POINTS);
            Check(clock.GetPacked() / 100 <= PLAY_CLOCK_MAX_HOURS && clock.GetPacked() % 100 <= 59);
            for (const CatchRecord& record : profile.m_CatchRecords) {
                CheckShown(record);
            }
        }
    }
    return 0;
}
