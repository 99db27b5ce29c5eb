// The play time of the current game in hours (up to 99) and minutes, read
// from the millisecond clock. The game application ticks it once per frame
// step while no quit overlay is open; the save writer stores its packed time.
#pragma once

#include <cstdint>

constexpr uint32_t PLAY_CLOCK_MAX_HOURS = 99;

class CPlayClock {
public:
    CPlayClock() = default;

    // Adds at most one minute per call, once more than 60000 ms have gathered.
    void Tick();
    // Zero play time from now on (the title's new game).
    void Reset();
    // Play time from a packed value hours * 100 + minutes (a loaded slot).
    void SetPacked(uint32_t packed);

    uint32_t GetPacked() const { return m_Packed; }
    uint32_t GetHours() const { return m_Hours; }
    uint32_t GetMinutes() const { return m_Minutes; }

private:
    uint32_t m_Hours = 0;
    uint32_t m_Minutes = 0;
    uint32_t m_Accumulated = 0; // milliseconds towards the next minute
    uint32_t m_Packed = 0;      // hours * 100 + minutes
    uint32_t m_Stamp = 0;       // millisecond clock at the last tick
};
