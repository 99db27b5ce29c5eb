/*
 * Checks the starting values of a player profile and how it keeps catch records and overall bests.
 * Each catch raises a count and may raise the largest size and weight of its category, while the
 * overall bests are updated by separate calls.
 */
#include "engine/platform/PlayerProfile.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(PlayerProfile, ConstructionValuesTheFlowReliesOn)
{
    CPlayerProfile p;
    EXPECT_EQ(p.m_LakeSpot, 1);
    EXPECT_EQ(p.m_GameMode, GAME_MODE_TOURNAMENT);
    EXPECT_STREQ(p.m_Name, "PLAYER");
    EXPECT_EQ(p.m_MusicLevel, 3);
    EXPECT_EQ(p.m_EffectLevel, 4);
    EXPECT_EQ(p.m_Difficulty, 1);
    EXPECT_EQ(p.m_WindowSizeIndex, 8);
    EXPECT_EQ(p.m_MusicSwitch, 1);
    EXPECT_EQ(p.m_FishCountChoice, 1);
    EXPECT_EQ(p.m_NewGame, 1);
    EXPECT_EQ(p.m_LoadedFromSave, 0);
    EXPECT_EQ(p.m_Reserved0, -1);
    EXPECT_EQ(p.m_Reserved2, -1);
}

TEST(PlayerProfile, RecordCatchFoldsHighCategoriesIntoTheLast)
{
    struct Case {
        int32_t category;
        int counted;
    };
    // Categories up to 3 count as themselves and anything higher counts as 3, so 100 cannot index
    // past the records.
    const Case cases[] = {{0, 0}, {2, 2}, {3, 3}, {4, 3}, {5, 3}, {100, 3}};
    for (const Case& c : cases) {
        CPlayerProfile p;
        p.RecordCatch(c.category, 30.0f, 500.0f);
        // All categories are checked, so a catch that was also counted elsewhere fails the test.
        for (int k = 0; k < CATCH_CATEGORY_COUNT; ++k) {
            EXPECT_EQ(p.m_CatchRecords[k].count, k == c.counted ? 1u : 0u) << "category " << c.category;
        }
    }
}

TEST(PlayerProfile, RecordCatchKeepsEachLargestSeparately)
{
    CPlayerProfile p;
    p.RecordCatch(1, 40.0f, 300.0f);
    // The record ends as 40 and 900, values from two different catches, so it need not describe
    // one real fish.
    p.RecordCatch(1, 35.0f, 900.0f); // heavier but shorter
    EXPECT_EQ(p.m_CatchRecords[1].count, 2u);
    EXPECT_EQ(p.m_CatchRecords[1].largestSize, 40.0f);
    EXPECT_EQ(p.m_CatchRecords[1].largestWeight, 900.0f);
}

TEST(PlayerProfile, BestsNeedAStrictlyLargerValue)
{
    CPlayerProfile p;
    // A new profile starts at 0, so zero and negative values change nothing. The A call feeds the
    // weight and the B call the size.
    p.UpdateBestA(0.0f);
    p.UpdateBestB(-1.0f);
    EXPECT_EQ(p.m_LargestWeight, 0.0f);
    EXPECT_EQ(p.m_LargestSize, 0.0f);
    p.UpdateBestA(1200.5f);
    p.UpdateBestB(41.0f);
    p.UpdateBestA(1000.0f);
    p.UpdateBestB(41.0f);
    EXPECT_EQ(p.m_LargestWeight, 1200.5f);
    EXPECT_EQ(p.m_LargestSize, 41.0f);
}
