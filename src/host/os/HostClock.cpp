/*
 * Serves elapsed time and local time from either the steady clock or a counter that moves only
 * when told to. HostClockMicros makes that choice, and the millisecond and performance counters
 * derive from it. Local time is the system's wall clock unless virtual mode is on and a time has
 * been set. Enable virtual mode first, then set the counter, then the local time, since each step
 * uses or overwrites what the earlier ones left.
 */
#include "host/os/HostClock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>

namespace {

using SteadyClock = std::chrono::steady_clock;

const SteadyClock::time_point g_ProcessStart = SteadyClock::now();

std::atomic<bool> g_Virtual{false};
std::atomic<uint64_t> g_VirtualMicros{0};

// Guards the three variables below, so a reader never pairs a new time with an old base.
std::mutex g_LocalTimeLock;
bool g_HasVirtualLocalTime = false;
HostLocalTime g_VirtualLocalTime;
uint64_t g_VirtualLocalTimeBase = 0;

uint64_t RealMicros()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - g_ProcessStart).count());
}

HostLocalTime FromTm(const std::tm& tm, uint16_t ms)
{
    HostLocalTime t;
    t.year = static_cast<uint16_t>(tm.tm_year + 1900);
    t.month = static_cast<uint16_t>(tm.tm_mon + 1);
    t.dayOfWeek = static_cast<uint16_t>(tm.tm_wday);
    t.day = static_cast<uint16_t>(tm.tm_mday);
    t.hour = static_cast<uint16_t>(tm.tm_hour);
    t.minute = static_cast<uint16_t>(tm.tm_min);
    t.second = static_cast<uint16_t>(tm.tm_sec);
    t.milliseconds = ms;
    return t;
}

} // namespace

uint64_t HostClockMicros() { return g_Virtual.load() ? g_VirtualMicros.load() : RealMicros(); }

uint32_t HostGetMilliseconds() { return static_cast<uint32_t>(HostClockMicros() / 1000u); }

int64_t HostQueryPerformanceCounter() { return static_cast<int64_t>(HostClockMicros()); }

int64_t HostQueryPerformanceFrequency() { return 1000000; }

void HostGetLocalTime(HostLocalTime* out)
{
    if (!out) {
        return;
    }
    std::lock_guard<std::mutex> lock(g_LocalTimeLock);
    if (g_Virtual.load() && g_HasVirtualLocalTime) {
        // Move the set time on by the virtual time passed since it was set.
        std::tm tm{};
        tm.tm_year = g_VirtualLocalTime.year - 1900;
        tm.tm_mon = g_VirtualLocalTime.month - 1;
        tm.tm_mday = g_VirtualLocalTime.day;
        tm.tm_hour = g_VirtualLocalTime.hour;
        tm.tm_min = g_VirtualLocalTime.minute;
        tm.tm_sec = g_VirtualLocalTime.second;
        // Negative lets mktime work out whether daylight saving applies on that date.
        tm.tm_isdst = -1;
        // The clock may have been set back past the moment the time was set.
        int64_t passedMs =
            (static_cast<int64_t>(g_VirtualMicros.load()) - static_cast<int64_t>(g_VirtualLocalTimeBase)) / 1000 +
            g_VirtualLocalTime.milliseconds;
        // The remainder takes the sign of passedMs, so it is lifted into 0 to 999: -300 gives 700,
        // and (-300 - 700) / 1000 then takes off one whole second.
        int64_t ms = passedMs % 1000;
        if (ms < 0) {
            ms += 1000;
        }
        std::time_t t = std::mktime(&tm) + static_cast<std::time_t>((passedMs - ms) / 1000);
        std::tm norm{};
        // Converting back carries overflow into minutes, days and years and derives the weekday;
        // the dayOfWeek that was set is not used.
        localtime_r(&t, &norm);
        *out = FromTm(norm, static_cast<uint16_t>(ms));
        return;
    }
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    *out = FromTm(tm, static_cast<uint16_t>(ms));
}

void HostClockUseVirtual(bool enable)
{
    if (enable && !g_Virtual.load()) {
        // Starts from the real reading so time does not jump on the switch; enabling again while
        // virtual keeps the counter.
        g_VirtualMicros.store(RealMicros());
    }
    g_Virtual.store(enable);
}

bool HostClockIsVirtual() { return g_Virtual.load(); }

void HostClockSetMicros(uint64_t micros) { g_VirtualMicros.store(micros); }

void HostClockAdvanceMicros(uint64_t micros) { g_VirtualMicros.fetch_add(micros); }

void HostClockSetLocalTime(const HostLocalTime& time)
{
    std::lock_guard<std::mutex> lock(g_LocalTimeLock);
    g_VirtualLocalTime = time;
    g_VirtualLocalTimeBase = g_VirtualMicros.load();
    g_HasVirtualLocalTime = true;
}

void HostSleepMilliseconds(uint32_t ms)
{
    // A virtual sleep does not advance the counter, so a loop waiting for time to pass needs
    // HostClockAdvanceMicros or HostClockSetMicros called elsewhere.
    if (!g_Virtual.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}
