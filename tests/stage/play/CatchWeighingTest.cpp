/*
 * Checks how a landed fish is classed, booked into the player's profile and given its banner and
 * voice. Plain tables pin the limits of weight class, catch kind and record category first, since
 * booking builds on them. BookCatch is then run with a profile, running stats and a stage goal,
 * which it changes together according to the game mode. The last test draws many fish from the
 * random generator and checks that the voices and kinds chosen for them come up in the expected
 * shares.
 */
#include "stage/play/rules/CatchWeighing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/platform/GameRandom.h"
#include "sampledata/VoiceWords.h"
#include "stage/play/rules/StageModeSetup.h"
#include "stage/play/rules/StageRecords.h"
#include "world/fish/FishSpecies.h"

TEST(CatchWeighing, ClassesKindsAndCategories)
{
    struct Case {
        int32_t species;
        int32_t special;
        float weight;
        int32_t weightClass;
        int32_t kind;
    };
    // The kind limits work on whole grams: 3000.9 is still kind 0 and 3001 is kind 1, as 5000.9 is
    // 1 and 5001 is 2. The weight class already changes at 3000.0. A special fish is kind 2 even
    // at 800 g, but species 2 is kind 3 whatever its weight or special flag.
    const Case cases[] = {
        {0, 0, 999.5f, 0, 0},  {0, 0, 1000.0f, 1, 0}, {1, 0, 2999.0f, 1, 0}, {0, 0, 3000.0f, 2, 0},
        {0, 0, 3000.9f, 2, 0}, {0, 0, 3001.0f, 2, 1}, {1, 0, 5000.9f, 2, 1}, {0, 0, 5001.0f, 2, 2},
        {0, 1, 800.0f, 0, 2},  {2, 0, 6000.0f, 2, 3}, {2, 1, 200.0f, 0, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WeightClassOf(c.weight), c.weightClass) << c.weight;
        EXPECT_EQ(CatchKindOf(c.species, c.special, c.weight), c.kind) << c.species << " " << c.weight;
    }
    // Only species 2 is split by lake spot: spots 0 and 1 book it under category 2, spots 2 and 4
    // under 3, while species 1 keeps its own number.
    EXPECT_EQ(CatchCategoryOf(2, 0), 2);
    EXPECT_EQ(CatchCategoryOf(2, 1), 2);
    EXPECT_EQ(CatchCategoryOf(2, 2), 3);
    EXPECT_EQ(CatchCategoryOf(2, 4), 3);
    EXPECT_EQ(CatchCategoryOf(1, 4), 1);
    EXPECT_EQ(CatchPoints(1500.0f, 2.0f), 150);
    // The remainder is dropped, not rounded: 1509.9 g earns the same 150 points as 1500 g.
    EXPECT_EQ(CatchPoints(1509.9f, 2.0f), 150);
}

TEST(CatchWeighing, BookingByMode)
{
    struct Case {
        GameMode mode;
        int32_t goalType;
        LandedFish fish;
        float total;
        int32_t points;
        int32_t counted;
    };
    // The total depends on the goal: goal 3 subtracts the weight, so stats starting at 0 end at
    // -1500, while goal 0 adds 10000 per counted fish instead of its weight. Free fishing still
    // totals the weight but gives no points and no counted catch.
    const Case cases[] = {
        {GAME_MODE_TOURNAMENT, 0, {0, 0, 1500.0f, 0.3f}, 1500.0f, 150, 1},
        {GAME_MODE_FREE_FISHING, 0, {1, 0, 1500.0f, 0.3f}, 1500.0f, 0, 0},
        {GAME_MODE_EVENT, 3, {0, 0, 1500.0f, 0.3f}, -1500.0f, 150, 1},
        {GAME_MODE_EVENT, 0, {0, 0, 900.0f, 0.2f}, 10000.0f, 90, 1},
        {GAME_MODE_TOURNAMENT, 0, {2, 0, 400.0f, 0.1f}, 0.0f, 0, 0},
    };
    for (const Case& c : cases) {
        CPlayerProfile p;
        p.m_GameMode = c.mode;
        p.m_LakeSpot = 3;
        p.m_Points = 100;
        CCatchStats stats;
        CStageCondition goal;
        goal.Init(c.goalType);
        CatchBooking b = BookCatch(c.fish, &p, c.goalType, 2.0f, &stats, &goal);
        EXPECT_FLOAT_EQ(stats.m_Total, c.total) << c.mode;
        EXPECT_EQ(b.pointsGained, c.points) << c.mode;
        EXPECT_EQ(p.m_Points, 100 + c.points) << c.mode;
        EXPECT_EQ(p.m_CountedCatches, c.counted) << c.mode;
        // Every catch goes into the records, bluegill and trout as well.
        EXPECT_EQ(p.m_CatchRecords[b.category].count, 1u) << c.mode;
        if (c.mode == GAME_MODE_FREE_FISHING) {
            EXPECT_EQ(goal.m_Amount, 0.0f);
        }
    }
}

TEST(CatchWeighing, EventGoalThreeIsMetByTwoFishAndStaysMetAfterAThird)
{
    CPlayerProfile p;
    p.m_GameMode = GAME_MODE_EVENT;
    CCatchStats stats;
    CStageCondition goal;
    goal.Init(3);
    // The target must go in before the first catch, because goal 3 counts down from it: 4000 -
    // 1500 leaves 2500, and the second fish of 2500 brings it to exactly 0, which already counts
    // as met.
    stats.Add(EventGoalTarget(3));
    BookCatch({0, 0, 1500.0f, 0.3f}, &p, 3, 2.0f, &stats, &goal);
    EXPECT_EQ(goal.IsMet(), 0);
    BookCatch({1, 0, 2500.0f, 0.4f}, &p, 3, 2.0f, &stats, &goal);
    EXPECT_FLOAT_EQ(goal.m_Amount, 0.0f);
    EXPECT_EQ(goal.IsMet(), 1);
    BookCatch({0, 0, 1234.5f, 0.3f}, &p, 3, 2.0f, &stats, &goal);
    EXPECT_LT(goal.m_Amount, 0.0f);
    EXPECT_EQ(goal.IsMet(), 1);
    // The largest value added is the target itself.
    EXPECT_FLOAT_EQ(stats.m_LargestAdded, 4000.0f);

    // Goal 0 counts largemouth bass only; the total shows the count.
    CStageCondition bassGoal;
    bassGoal.Init(0);
    CCatchStats bassStats;
    BookCatch({1, 0, 2000.0f, 0.4f}, &p, 0, 2.0f, &bassStats, &bassGoal);
    EXPECT_EQ(bassGoal.IsMet(), 0);
    BookCatch({0, 0, 2000.0f, 0.4f}, &p, 0, 2.0f, &bassStats, &bassGoal);
    BookCatch({0, 0, 700.0f, 0.2f}, &p, 0, 2.0f, &bassStats, &bassGoal);
    EXPECT_EQ(bassGoal.IsMet(), 1);
    // Two largemouths at 10000 each; the species 1 fish added nothing.
    EXPECT_FLOAT_EQ(bassStats.m_Total, 20000.0f);
}

TEST(CatchWeighing, PointsStopAt999999AndBluegillEarnsNothing)
{
    CPlayerProfile p;
    p.m_GameMode = GAME_MODE_TOURNAMENT;
    p.m_Points = 999990;
    p.m_LakeSpot = 0;
    CCatchStats stats;
    CStageCondition goal;
    // 4000 g is worth 400 points, which would make 1000390, so the sum is held at 999999.
    BookCatch({0, 0, 4000.0f, 0.5f}, &p, 0, 2.0f, &stats, &goal);
    EXPECT_EQ(p.m_Points, 999999);
    EXPECT_FLOAT_EQ(p.m_LargestWeight, 4000.0f);

    CPlayerProfile q;
    q.m_GameMode = GAME_MODE_TOURNAMENT;
    q.m_LakeSpot = 0;
    CCatchStats s2;
    CatchBooking b = BookCatch({2, 0, 300.0f, 0.15f}, &q, 0, 2.0f, &s2, &goal);
    EXPECT_EQ(b.category, 2);
    EXPECT_EQ(b.kind, 3);
    EXPECT_EQ(s2.m_Total, 0.0f);
    EXPECT_EQ(q.m_LargestWeight, 0.0f);
    EXPECT_EQ(q.m_CatchRecords[2].count, 1u);
    // The size is given in thousandths of its input unit: 0.15 becomes 150.
    EXPECT_FLOAT_EQ(b.sizeValue, 150.0f);
}

// The fish a lake holds, drawn as its school draws them, and what is said
// over them: the angler's plain words over most bass, the delighted ones
// over the largest only, and every catch kind's banner and voice, the
// monster's too, met by some fish.
TEST(CatchWeighing, TheWordsSaidFitTheFishTheLakeHolds)
{
    const uint32_t saved = GameRandState();
    // A fixed seed gives the same fish on every run, so the share limits below cannot fail by
    // chance.
    GameSrand(48);
    struct Class {
        int32_t group;
        int32_t lakeSpot;
        GameSoundEffect voice;
        const char* words;
        double leastShare; // of the group's fish
        double mostShare;
        float lightest; // of the fish that hear it
    };
    const Class classes[] = {
        {0, 0, GAME_SOUND_VOICE_COMMON_BASS, "Got one!", 0.7, 0.9, 0.0f},
        {0, 0, GAME_SOUND_VOICE_LARGE_BASS, "What a fish!", 0.1, 0.3, 3000.0f},
        {1, 0, GAME_SOUND_VOICE_COMMON_BASS, "Got one!", 0.99, 1.0, 0.0f},
        {2, 0, GAME_SOUND_VOICE_OTHER_FISH, "What's this?", 1.0, 1.0, 0.0f},
        {2, 3, GAME_SOUND_VOICE_OTHER_FISH, "What's this?", 1.0, 1.0, 0.0f},
    };
    constexpr int kFish = 20000;
    int kinds[4] = {};
    for (const Class& c : classes) {
        SCOPED_TRACE(c.words);
        int heard = 0;
        // If no fish hears the voice this stays at 1e9 and passes the weight check, but the share
        // check then fails, as each least share is above 0.
        float lightest = 1e9f;
        for (int i = 0; i < kFish; ++i) {
            const float r = GameRandFraction();
            const FishSpeciesValues v = FishDrawSpeciesValues(c.group, c.lakeSpot, r);
            const int32_t species = c.group;
            // The voice is picked by size, while the floor checked below is a weight, so the 3000
            // g limit also shows that the two agree for drawn fish.
            if (ShowVoiceOf(species, v.size) == c.voice) {
                ++heard;
                lightest = std::min(lightest, v.weight);
            }
            // Counts run on over all the rows, and the special flag is 0 throughout, so a monster
            // here has to come from weight alone, 5001 g or more.
            ++kinds[CatchKindOf(species, 0, v.weight)];
        }
        const double share = static_cast<double>(heard) / kFish;
        EXPECT_GE(share, c.leastShare);
        EXPECT_LE(share, c.mostShare);
        EXPECT_GE(lightest, c.lightest);
        // Stops the test before the next line would read through a null entry.
        ASSERT_NE(VoiceWordsOf(c.voice), nullptr);
        EXPECT_EQ(std::string(VoiceWordsOf(c.voice)->words), c.words);
    }
    // A largemouth of over 5 kg is rare (a big bass, one in 65, of the
    // heavier part), but it is there to be caught.
    for (int32_t kind = CATCH_KIND_NICE_CATCH; kind <= CATCH_KIND_OTHER_FISH; ++kind) {
        EXPECT_GT(kinds[kind], 0) << "catch kind " << kind;
        ASSERT_NE(VoiceWordsOf(KindVoiceOf(kind)), nullptr);
    }
    EXPECT_STREQ(VoiceWordsOf(KindVoiceOf(CATCH_KIND_MONSTER))->words, "Monster!");
    EXPECT_EQ(CatchKindOf(0, 1, FishSpecialValues(0.0f).weight), CATCH_KIND_MONSTER);
    // Puts the shared generator back as it was found, so later tests draw the same numbers as
    // without this one.
    GameSrand(saved);
}
