#include "stage/play/parts/FishingDay.h"

#include <gtest/gtest.h>

#include "engine/platform/SkyPhase.h"

namespace {

// A day whose clock stands at the value with its step due on the next tick.
CFishingDay DayOneTickBefore(int32_t value)
{
    CFishingDay day;
    day.StartClock();
    day.SetClock(value, 1);
    for (uint32_t i = 0; i < CCountdown::PERIOD; ++i) {
        day.AdvanceClock(true);
    }
    return day;
}

} // namespace

// The clock's answer on the tick that takes it down to a value, and on the
// tick after while it stays there: the turns of the day come once, on the
// tick that reaches 55 or 25; the day is up at 0 for as long as the time-up
// banner has not finished.
TEST(FishingDay, ClockAnswersTurnsOnceAndTheDayUpAtZero)
{
    struct Case {
        int32_t from;
        bool bannerDone;
        CFishingDay::ClockStep reaching;
        CFishingDay::ClockStep staying;
    };
    const Case cases[] = {
        {57, false, CFishingDay::CLOCK_RUNS, CFishingDay::CLOCK_RUNS},
        {56, false, CFishingDay::CLOCK_TURNS, CFishingDay::CLOCK_RUNS},
        {41, false, CFishingDay::CLOCK_RUNS, CFishingDay::CLOCK_RUNS},
        {26, false, CFishingDay::CLOCK_TURNS, CFishingDay::CLOCK_RUNS},
        {2, false, CFishingDay::CLOCK_RUNS, CFishingDay::CLOCK_RUNS},
        {1, false, CFishingDay::CLOCK_DAY_UP, CFishingDay::CLOCK_DAY_UP},
        {1, true, CFishingDay::CLOCK_RUNS, CFishingDay::CLOCK_RUNS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        CFishingDay day = DayOneTickBefore(c.from);
        EXPECT_EQ(day.AdvanceClock(c.bannerDone), c.reaching);
        EXPECT_EQ(day.Countdown().m_Value, c.from - 1);
        EXPECT_EQ(day.AdvanceClock(c.bannerDone), c.staying);
        EXPECT_EQ(day.Countdown().m_Value, c.from - 1);
    }
}

// A held clock (free fishing's) never moves, so the day never ends by it.
TEST(FishingDay, HeldClockNeverEndsTheDay)
{
    CFishingDay day;
    day.StartClock();
    day.SetClock(1, 0);
    for (uint32_t i = 0; i < 2 * CCountdown::PERIOD; ++i) {
        ASSERT_EQ(day.AdvanceClock(false), CFishingDay::CLOCK_RUNS);
    }
    EXPECT_EQ(day.Countdown().m_Value, 1);
}

// Midday holds at 40, the evening at 15; between them the sky keeps its phase.
TEST(FishingDay, SkyPhaseFollowsMiddayAndEvening)
{
    struct Case {
        int32_t value;
        int32_t phase;
    };
    const Case cases[] = {{41, SKY_PHASE_MORNING}, {40, SKY_PHASE_MIDDAY},  {39, SKY_PHASE_MORNING},
                          {15, SKY_PHASE_EVENING}, {16, SKY_PHASE_MORNING}, {0, SKY_PHASE_MORNING}};
    for (const Case& c : cases) {
        CFishingDay day;
        day.SetClock(c.value, 1);
        EXPECT_EQ(day.SkyPhase(SKY_PHASE_MORNING), c.phase) << c.value;
    }
}

// The demo outing runs 3600 frames, counted again after a restart.
TEST(FishingDay, DemoEndsOnItsLastFrameAndRestartCountsAgain)
{
    CFishingDay day;
    for (uint32_t i = 1; i < STAGE_DEMO_FRAME_LIMIT; ++i) {
        ASSERT_FALSE(day.CountDemoFrame()) << i;
    }
    EXPECT_TRUE(day.CountDemoFrame());
    day.Restart();
    EXPECT_FALSE(day.CountDemoFrame());
}
