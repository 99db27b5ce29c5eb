/*
 * Runs the commands of AppTimer in one fixed sequence on a virtual clock. The timer keeps its
 * state between calls, so each row builds on the rows before it and their order matters.
 */
#include <gtest/gtest.h>

#include "engine/app/AppTimer.h"
#include "host/os/HostClock.h"

namespace {

struct TimerRow {
    const char* what;
    // Added to the clock before the command is given.
    uint64_t advanceMicros;
    int command;
    double expected;
};

TEST(AppTimerTest, CommandsOnTheVirtualClock)
{
    HostClockUseVirtual(true);
    HostClockSetMicros(10000000);
    // The stop comes at 0.75 s and the advance makes it 0.85 s. After the start 0.15 s more gives
    // 1.0 s, without the second spent stopped. The absolute time counts that second too: 10 + 0.5
    // + 0.25 + 1 = 11.75.
    const TimerRow rows[] = {
        {"reset", 0, APPTIMER_RESET, 0.0},
        {"app time runs", 500000, APPTIMER_APPTIME, 0.5},
        {"elapsed since the reset", 0, APPTIMER_ELAPSED, 0.5},
        {"elapsed since the last reading", 250000, APPTIMER_ELAPSED, 0.25},
        {"stop", 0, APPTIMER_STOP, 0.0},
        {"app time holds while stopped", 1000000, APPTIMER_APPTIME, 0.75},
        {"elapsed is 0 while stopped", 0, APPTIMER_ELAPSED, 0.0},
        {"absolute ignores the stop", 0, APPTIMER_ABSOLUTE, 11.75},
        {"advance moves the stop time a tenth", 0, APPTIMER_ADVANCE, 0.0},
        {"app time after advancing", 0, APPTIMER_APPTIME, 0.85},
        {"start", 0, APPTIMER_START, 0.0},
        {"app time goes on from the stop", 150000, APPTIMER_APPTIME, 1.0},
        {"a second start changes nothing", 0, APPTIMER_START, 0.0},
        {"app time unchanged", 0, APPTIMER_APPTIME, 1.0},
        {"unknown command", 0, 7, -1.0},
        {"negative command", 0, -1, -1.0},
    };
    for (const TimerRow& row : rows) {
        SCOPED_TRACE(row.what);
        HostClockAdvanceMicros(row.advanceMicros);
        EXPECT_NEAR(AppTimer(row.command), row.expected, 1e-9);
    }
    // The choice of clock is shared by the process, so it is put back for later tests.
    HostClockUseVirtual(false);
}

} // namespace
