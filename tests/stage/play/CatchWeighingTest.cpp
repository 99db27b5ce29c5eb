#include "stage/play/CatchWeighing.h"

#include <gtest/gtest.h>

#include "stage/play/StageModeSetup.h"
#include "stage/play/StageRecords.h"

TEST(CatchWeighing, ClassesKindsAndCategories)
{
    struct Case {
        int32_t species;
        int32_t special;
        float weight;
        int32_t weightClass;
        int32_t kind;
    };
    const Case cases[] = {
        {0, 0, 999.5f, 0, 0},  {0, 0, 1000.0f, 1, 0}, {1, 0, 2999.0f, 1, 0}, {0, 0, 3000.0f, 2, 0},
        {0, 0, 3000.9f, 2, 0}, {0, 0, 3001.0f, 2, 1}, {1, 0, 5000.9f, 2, 1}, {0, 0, 5001.0f, 2, 2},
        {0, 1, 800.0f, 0, 2},  {2, 0, 6000.0f, 2, 3}, {2, 1, 200.0f, 0, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WeightClassOf(c.weight), c.weightClass) << c.weight;
        EXPECT_EQ(CatchKindOf(c.species, c.special, c.weight), c.kind) << c.species << " " << c.weight;
    }
    EXPECT_EQ(CatchCategoryOf(2, 0), 2);
    EXPECT_EQ(CatchCategoryOf(2, 1), 2);
    EXPECT_EQ(CatchCategoryOf(2, 2), 3);
    EXPECT_EQ(CatchCategoryOf(2, 4), 3);
    EXPECT_EQ(CatchCategoryOf(1, 4), 1);
    EXPECT_EQ(CatchPoints(1500.0f, 2.0f), 150);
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
    EXPECT_FLOAT_EQ(b.sizeValue, 150.0f);
}
