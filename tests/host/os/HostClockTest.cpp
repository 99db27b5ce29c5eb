/*
 * Tests the clock in virtual mode: a test sets the time in microseconds, then reads local time,
 * milliseconds and the performance counter back from it. The fixture switches the mode on before
 * each test and off afterwards, so it does not carry over to others in the process.
 */
#include "host/os/HostClock.h"

#include <gtest/gtest.h>

namespace {

class HostClockTest : public ::testing::Test {
protected:
    void SetUp() override { HostClockUseVirtual(true); }
    void TearDown() override { HostClockUseVirtual(false); }
};

TEST_F(HostClockTest, VirtualLocalTimeMovesWithTheVirtualClock)
{
    HostLocalTime set;
    set.year = 2026;
    set.month = 6;
    set.day = 15;
    set.hour = 12;
    set.minute = 30;
    set.second = 0;
    set.milliseconds = 500;
    struct Case {
        const char* what;
        int64_t offsetMicros; // from the moment the time was set
        uint16_t hour, minute, second, milliseconds;
    };
    const Case cases[] = {
        {"at once", 0, 12, 30, 0, 500},
        {"a little later", 1250000, 12, 30, 1, 750},
        {"an hour later", 3600000000, 13, 30, 0, 500},
        {"the clock set back", -2000000, 12, 29, 58, 500},
        {"set back past a second", -700000, 12, 29, 59, 800},
    };
    for (const Case& c : cases) {
        // Ten seconds leave room for the negative offsets, since the clock value is unsigned:
        // -2000000 still gives 8000000.
        const uint64_t base = 10000000;
        HostClockSetMicros(base);
        // The local time is tied to the clock's value at this call, so the base must be set first.
        // Going back 0.7 s from 12:30:00.500 then borrows through the minute and gives
        // 12:29:59.800.
        HostClockSetLocalTime(set);
        HostClockSetMicros(static_cast<uint64_t>(static_cast<int64_t>(base) + c.offsetMicros));
        HostLocalTime now;
        HostGetLocalTime(&now);
        EXPECT_EQ(now.year, 2026) << c.what;
        EXPECT_EQ(now.day, 15) << c.what;
        EXPECT_EQ(now.hour, c.hour) << c.what;
        EXPECT_EQ(now.minute, c.minute) << c.what;
        EXPECT_EQ(now.second, c.second) << c.what;
        EXPECT_EQ(now.milliseconds, c.milliseconds) << c.what;
    }
}

TEST_F(HostClockTest, MillisecondsWrapLikeTheSystemTimer)
{
    // This is 2^32 + 5 milliseconds, which leaves 5 in 32 bits; the counter keeps the full
    // microsecond value.
    HostClockSetMicros((uint64_t{1} << 32) * 1000 + 5000);
    EXPECT_EQ(HostGetMilliseconds(), 5u);
    EXPECT_EQ(HostQueryPerformanceCounter(), static_cast<int64_t>((uint64_t{1} << 32) * 1000 + 5000));
    EXPECT_EQ(HostQueryPerformanceFrequency(), 1000000);
}

} // namespace
