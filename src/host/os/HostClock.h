// The one clock of the program. AppTimer, the millisecond clock and the local
// time all read it, so a test or the driver can switch it to virtual time and
// set or step it; the game then runs exactly as on a real clock.
#pragma once

#include <cstdint>

struct HostLocalTime {
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t dayOfWeek = 0;
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;
};

// Microseconds since the process started (real) or since the virtual clock was set.
uint64_t HostClockMicros();

// The millisecond clock (the game's timeGetTime); wraps at 2^32, as the platform's millisecond clock does.
uint32_t HostGetMilliseconds();

// Performance counter and its frequency (counts per second).
int64_t HostQueryPerformanceCounter();
int64_t HostQueryPerformanceFrequency();

// Local wall-clock time. On the virtual clock it is the time set with
// HostClockSetLocalTime, moved on by the virtual time that has passed since.
void HostGetLocalTime(HostLocalTime* out);

// Virtual time, for tests and the driver.
void HostClockUseVirtual(bool enable);
bool HostClockIsVirtual();
void HostClockSetMicros(uint64_t micros);
void HostClockAdvanceMicros(uint64_t micros);
void HostClockSetLocalTime(const HostLocalTime& time);

// Sleeps on the real clock; returns at once on the virtual one.
void HostSleepMilliseconds(uint32_t ms);
