#include "engine/platform/PlayClock.h"

#include "host/os/HostClock.h"

void CPlayClock::Tick()
{
    uint32_t now = HostGetMilliseconds();
    m_Accumulated += now - m_Stamp;
    m_Stamp = now;
    if (m_Accumulated <= 60000) {
        return;
    }
    m_Accumulated %= 60000;
    m_Minutes++;
    if (m_Minutes >= 60) {
        m_Minutes = 0;
        m_Hours++;
        if (m_Hours > PLAY_CLOCK_MAX_HOURS) {
            m_Hours = PLAY_CLOCK_MAX_HOURS;
        }
    }
    m_Packed = m_Minutes + m_Hours * 100;
}

void CPlayClock::Reset()
{
    m_Hours = 0;
    m_Minutes = 0;
    m_Accumulated = 0;
    m_Packed = 0;
    m_Stamp = HostGetMilliseconds();
}

void CPlayClock::SetPacked(uint32_t packed)
{
    // A packed value beyond 99 hours 59 minutes, or with 60 or more minutes,
    // cannot come from the clock; keep what the clock can count.
    uint32_t hours = packed / 100;
    uint32_t minutes = packed % 100;
    if (hours > PLAY_CLOCK_MAX_HOURS) {
        hours = PLAY_CLOCK_MAX_HOURS;
        minutes = 59;
    }
    if (minutes > 59) {
        minutes = 59;
    }
    m_Hours = hours;
    m_Minutes = minutes;
    m_Accumulated = 0;
    m_Packed = hours * 100 + minutes;
    m_Stamp = HostGetMilliseconds();
}
