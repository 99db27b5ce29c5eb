/*
 * Gives a new profile its starting values and keeps the best catches, overall and per category.
 * RecordCatch changes only its category's record and leaves the overall bests, points and counted
 * catches alone.
 */
#include "engine/platform/PlayerProfile.h"

#include <cstring>

CPlayerProfile::CPlayerProfile()
    : m_LakeSpot(1), m_GameMode(GAME_MODE_TOURNAMENT), m_Name{}, m_MusicLevel(3), m_EffectLevel(4), m_ThirdLevel(3),
      m_Difficulty(1), m_WindowSizeIndex(8), m_DisplayOption(1), m_MusicSwitch(1),
      m_LoadedPlayTime(0), m_CatchRecords{}, m_Points(0), m_CountedCatches(0), m_LargestWeight(0.0f),
      m_LargestSize(0.0f), m_Reserved0(-1), m_Reserved1(0), m_Weather(0), m_FishCountChoice(1), m_TimeOfDay(0),
      m_Reserved2(-1), m_ReservedBlocks{}, m_RankIndex(0), m_PrizeMask(0), m_EntryPaid(0), m_SpecialBass(0),
      m_EventChoice(0), m_EventPicked(0), m_EventGoalMet(0), m_NewGame(1), m_LoadedFromSave(0), m_StageSpotSelect(0)
{
    // Takes 7 of the 12 bytes with its NUL; strcpy checks no bound, so a longer default must still
    // fit.
    std::strcpy(m_Name, PROFILE_DEFAULT_NAME);
}

void CPlayerProfile::UpdateBestA(float weight)
{
    if (weight > m_LargestWeight) {
        m_LargestWeight = weight;
    }
}

void CPlayerProfile::UpdateBestB(float size)
{
    if (size > m_LargestSize) {
        m_LargestSize = size;
    }
}

void CPlayerProfile::RecordCatch(int32_t category, float size, float weight)
{
    if (category >= CATCH_CATEGORY_COUNT) {
        category = CATCH_CATEGORY_COUNT - 1;
    }
    // A negative category is dropped uncounted, whereas 6 has just become 3.
    if (category < 0) {
        return;
    }
    CatchRecord& record = m_CatchRecords[category];
    record.count++;
    // Size and weight are compared separately, so the two bests may come from different fish.
    if (size > record.largestSize) {
        record.largestSize = size;
    }
    if (weight > record.largestWeight) {
        record.largestWeight = weight;
    }
}
