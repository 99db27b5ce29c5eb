// The save reader over arbitrary bytes as the content of "korvo.dat".
#include <cstddef>
#include <cstdint>

#include "engine/platform/PlayerProfile.h"
#include "engine/platform/PlayClock.h"
#include "engine/platform/SaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPlayClock clock;
    CSaveData save(&clock);
    if (save.ReadFileImage(data, size)) {
        CPlayerProfile profile;
        for (int i = 0; i < SAVE_SLOT_COUNT; ++i) {
            save.LoadSlot(&profile, i);
        }
    }
    return 0;
}
