/*
 * Turns performance-counter ticks into seconds for one program-wide clock. A stop freezes the
 * reading, and a start shifts the base so the pause is not counted.
 */
#include "engine/app/AppTimer.h"

#include <cstdint>

#include "host/os/HostClock.h"

namespace {

// The host always has a performance counter, counted from process start.
struct TimerState {
    bool initialised = false;
    int64_t frequency = 0;
    int64_t baseTime = 0;
    int64_t stopTime = 0; // 0 while running
    int64_t lastElapsedTime = 0;
    bool stopped = true;
};

TimerState g_Timer;

} // namespace

double AppTimer(int command)
{
    TimerState& t = g_Timer;
    if (!t.initialised) {
        t.frequency = HostQueryPerformanceFrequency();
        t.initialised = true;
    }
    // While stopped, reads use the frozen stop time, so application time stands still and a second
    // stop keeps the first stop's time. Start needs the live counter to measure the pause.
    int64_t now = (t.stopTime != 0 && command != APPTIMER_START && command != APPTIMER_ABSOLUTE)
                      ? t.stopTime
                      : HostQueryPerformanceCounter();
    double frequency = static_cast<double>(t.frequency);

    switch (command) {
    case APPTIMER_RESET:
        t.baseTime = now;
        t.lastElapsedTime = now;
        t.stopTime = 0;
        t.stopped = false;
        return 0.0;
    case APPTIMER_START:
        if (t.stopped) {
            // With base 100, stop 160 and start at 200, the base becomes 140 and application time
            // resumes at 60 ticks. On the very first start both are 0, so the base becomes now.
            t.baseTime += now - t.stopTime;
        }
        t.stopTime = 0;
        t.lastElapsedTime = now;
        t.stopped = false;
        return 0.0;
    case APPTIMER_STOP:
        t.stopTime = now;
        t.lastElapsedTime = now;
        t.stopped = true;
        return 0.0;
    case APPTIMER_ADVANCE:
        t.stopTime += t.frequency / 10;
        return 0.0;
    case APPTIMER_ABSOLUTE:
        return static_cast<double>(now) / frequency;
    case APPTIMER_APPTIME:
        return static_cast<double>(now - t.baseTime) / frequency;
    case APPTIMER_ELAPSED: {
        double elapsed = static_cast<double>(now - t.lastElapsedTime) / frequency;
        t.lastElapsedTime = now;
        return elapsed;
    }
    default:
        return -1.0;
    }
}
