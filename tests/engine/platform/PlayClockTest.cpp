/*
 * Checks how the play clock turns elapsed milliseconds into a packed time of hours * 100 +
 * minutes. The tests move a virtual clock and call Tick, which adds at most one minute per call,
 * so the number of ticks matters as much as the time passed.
 */
#include "engine/platform/PlayClock.h"

#include <gtest/gtest.h>

#include "host/os/HostClock.h"

namespace {

// Runs each test on the virtual clock and leaves the real one behind.
class PlayClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved so that TearDown restores the mode it found instead of assuming the real clock.
        m_WasVirtual = HostClockIsVirtual();
        HostClockUseVirtual(true);
        HostClockSetMicros(5000ull * 1000);
    }
    void TearDown() override { HostClockUseVirtual(m_WasVirtual); }

    // Widened before the multiplication, because a 32-bit product would overflow above 4294967 ms.
    static void AdvanceMs(uint32_t ms) { HostClockAdvanceMicros(uint64_t(ms) * 1000); }

    bool m_WasVirtual = false;
};

} // namespace

TEST_F(PlayClockTest, AddsAMinuteOnlyPastSixtySeconds)
{
    CPlayClock clock;
    clock.Reset();
    AdvanceMs(60000);
    clock.Tick();
    EXPECT_EQ(clock.GetPacked(), 0u) << "exactly 60000 ms is not yet a minute";
    AdvanceMs(1);
    clock.Tick();
    EXPECT_EQ(clock.GetPacked(), 1u);
}

TEST_F(PlayClockTest, SixtyMinutesMakeAnHour)
{
    CPlayClock clock;
    clock.Reset();
    // Each tick leaves 1 ms over, 60 ms in the end, which is too little to add an extra minute.
    // The 60th minute turns 59 into 100, not 60.
    for (int i = 0; i < 60; ++i) {
        AdvanceMs(60001);
        clock.Tick();
    }
    EXPECT_EQ(clock.GetPacked(), 100u);
    EXPECT_EQ(clock.GetHours(), 1u);
    EXPECT_EQ(clock.GetMinutes(), 0u);
}

TEST_F(PlayClockTest, LongPauseAddsOneMinuteAndKeepsTheRemainder)
{
    CPlayClock clock;
    clock.Reset();
    // Ten minutes pass but a single Tick counts one; the other nine are dropped and just the 500
    // ms are carried over.
    AdvanceMs(10 * 60000 + 500);
    clock.Tick();
    EXPECT_EQ(clock.GetPacked(), 1u);
    // 500 ms remain; 59501 more make a minute.
    AdvanceMs(59500);
    clock.Tick();
    EXPECT_EQ(clock.GetPacked(), 1u);
    AdvanceMs(1);
    clock.Tick();
    EXPECT_EQ(clock.GetPacked(), 2u);
}

TEST_F(PlayClockTest, HoursStopAtNinetyNineWhileMinutesCount)
{
    CPlayClock clock;
    // The next minute wraps 59 to 0 but cannot carry into the hours, so 9959 becomes 9900.
    clock.SetPacked(9959);
    AdvanceMs(60001);
    clock.Tick();
    EXPECT_EQ(clock.GetHours(), 99u);
    EXPECT_EQ(clock.GetMinutes(), 0u);
    EXPECT_EQ(clock.GetPacked(), 9900u);
    AdvanceMs(60001);
    clock.Tick();
    EXPECT_EQ(clock.GetPacked(), 9901u);
}

TEST_F(PlayClockTest, SetPackedCountsOnFromTheLoadedTime)
{
    CPlayClock clock;
    clock.SetPacked(1234);
    EXPECT_EQ(clock.GetHours(), 12u);
    EXPECT_EQ(clock.GetMinutes(), 34u);
    AdvanceMs(60001);
    clock.Tick();
    EXPECT_EQ(clock.GetPacked(), 1235u);
}

// A packed time the clock cannot count (from a lying save) is kept in range.
TEST_F(PlayClockTest, SetPackedKeepsImpossibleTimesInRange)
{
    struct Case {
        uint32_t packed;
        uint32_t expected;
    };
    // Minutes are limited on their own, so 75 becomes 59, while 10000, which is 100 hours and 0
    // minutes, becomes 9959 and not 9900.
    const Case cases[] = {
        {0, 0}, {59, 59}, {75, 59}, {9959, 9959}, {9999, 9959}, {10000, 9959}, {0xFFFFFFFFu, 9959},
    };
    for (const Case& c : cases) {
        CPlayClock clock;
        clock.SetPacked(c.packed);
        EXPECT_EQ(clock.GetPacked(), c.expected) << c.packed;
        EXPECT_LE(clock.GetMinutes(), 59u) << c.packed;
        EXPECT_LE(clock.GetHours(), 99u) << c.packed;
    }
}

TEST_F(PlayClockTest, TickSurvivesTheMillisecondClockWrap)
{
    // Starts 1000 ms before the largest 32-bit count. After 60001 ms such a counter reads 59000,
    // and only an unsigned difference still gives 60001.
    HostClockSetMicros((uint64_t(0xFFFFFFFFu) - 1000) * 1000);
    CPlayClock clock;
    clock.Reset();
    AdvanceMs(60001);
    clock.Tick();
    EXPECT_EQ(clock.GetPacked(), 1u);
}
