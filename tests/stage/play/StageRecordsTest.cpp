/*
 * Checks the play stage's small rule records on their own, with no stage running. Each test builds
 * a record, drives it through its methods or sets its fields directly, then compares the results
 * with worked values. The countdown cases call Start before stepping, except where a stopped clock
 * is wanted.
 */
#include "stage/play/rules/StageRecords.h"

#include <gtest/gtest.h>

TEST(Countdown, StepsOnThe301stCallAndStopsAtZero)
{
    CCountdown c;
    c.Start();
    EXPECT_EQ(c.m_Value, 60);
    EXPECT_EQ(c.m_Level, 0);
    EXPECT_EQ(c.GetDayFraction(), 0.0f);
    for (int i = 0; i < 300; ++i) {
        c.Step();
    }
    EXPECT_EQ(c.m_Value, 60);
    c.Step();
    EXPECT_EQ(c.m_Value, 59);
    EXPECT_EQ(c.m_Counter, 0u);

    CCountdown day;
    day.Start();
    int calls = 0;
    // Each unit takes 301 calls, so 60 units take 60 * 301 = 18060; the 20000 cap ends the loop if
    // zero is never reached.
    while (day.m_Value > 0 && calls < 20000) {
        day.Step();
        ++calls;
    }
    EXPECT_EQ(calls, 18060);
    EXPECT_FLOAT_EQ(day.GetDayFraction(), 1.0f);
    day.Step();
    EXPECT_EQ(day.m_Value, 0);
}

TEST(Countdown, LevelBandsAndDayFraction)
{
    struct Case {
        int32_t value;
        int32_t level;
    };
    // Each pair of neighbours straddles a band edge: 40, 20 and 10 already belong to the higher
    // level.
    const Case cases[] = {{90, 0}, {41, 0}, {40, 1}, {21, 1}, {20, 2}, {11, 2}, {10, 3}, {0, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(CCountdown::LevelOf(c.value), c.level) << c.value;
    }

    CCountdown c;
    c.Start();
    c.SetValue(30);
    c.m_Counter = 150;
    // (150 + 9000) / 18000 is about 0.508.
    EXPECT_FLOAT_EQ(c.GetDayFraction(), (150.0f + 30.0f * 300.0f) / 18000.0f);

    // Free fishing's morning and evening do not run.
    CCountdown morning;
    morning.SetValue(90);
    morning.m_Running = 0;
    morning.Step();
    EXPECT_EQ(morning.m_Value, 90);
    // A value above 60 gives a negative fraction: (60 - 90) * 300 / 18000 = -0.5.
    EXPECT_FLOAT_EQ(morning.GetDayFraction(), -0.5f);
}

TEST(StageCondition, GoalsAreMetWhenNothingIsLeftToCatch)
{
    struct Case {
        int32_t type;
        int32_t counter;
        float amount;
        int32_t met;
    };
    // Type 0 goes by the counter, types 1, 3 and 4 by an amount at or below zero; type 5 stays
    // unmet even with both.
    const Case cases[] = {
        {0, 0, 0.0f, 0},  {0, 1, 0.0f, 1},     {1, 0, 250.5f, 0}, {1, 0, 0.0f, 1},
        {1, 0, -0.5f, 1}, {3, 0, -1200.0f, 1}, {4, 0, 0.25f, 0},  {5, 3, -1.0f, 0},
    };
    for (const Case& c : cases) {
        CStageCondition goal;
        goal.Init(c.type);
        goal.m_Counter = c.counter;
        goal.m_Amount = c.amount;
        EXPECT_EQ(goal.IsMet(), c.met) << "type " << c.type << " amount " << c.amount;
    }

    CStageCondition unset;
    // Before Init, a condition does not pass for type 0.
    EXPECT_EQ(unset.IsType(0), 0);
    unset.Init(2);
    EXPECT_EQ(unset.IsType(2), 1);
    EXPECT_EQ(unset.IsType(1), 0);
}

TEST(CatchStats, KeepsTotalAndLargestValues)
{
    CCatchStats s;
    s.m_LargemouthCount = 4;
    s.Clear();
    EXPECT_EQ(s.m_LargemouthCount, 0);
    s.Add(3000.0f);
    s.Add(-1200.0f);
    s.Add(800.0f);
    EXPECT_FLOAT_EQ(s.m_Total, 2600.0f);
    // The largest single addition is kept, not the peak of the running total.
    EXPECT_FLOAT_EQ(s.m_LargestAdded, 3000.0f);
    s.KeepLargestSize(0.4f);
    s.KeepLargestSize(0.3f);
    EXPECT_FLOAT_EQ(s.m_LargestSize, 0.4f);
}
