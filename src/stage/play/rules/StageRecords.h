// The three small records a fishing stage keeps for one day: the day clock,
// the event's goal and the day's catch statistics. Plain records; the HUD and
// the results read them.
#pragma once

#include <cstdint>

// The day clock of a timed outing: a value that counts from 60 down to 0,
// one step every period + 1 calls, with a level band 0 to 3 derived from it.
class CCountdown {
public:
    static constexpr int32_t START_VALUE = 60;
    static constexpr uint32_t PERIOD = 300;
    // The marks of the day: the time of day starts to turn to midday, midday
    // holds, it starts to turn to evening, evening holds.
    static constexpr int32_t MIDDAY_TURN = 55;
    static constexpr int32_t MIDDAY = 40;
    static constexpr int32_t EVENING_TURN = 25;
    static constexpr int32_t EVENING = 15;

    // Value 60, its level, period 300, counter 0, running.
    void Start();
    // While running: one tick; on the 301st tick after a step the value goes
    // down by one (not below 0) and the level follows.
    void Step();
    // The part of the day that has passed: 0 at the start, 1 at value 0.
    // Values above 60 (free fishing's morning) give less than 0.
    float GetDayFraction() const;
    // Puts the value (and its level) without starting the clock.
    void SetValue(int32_t value);

    static int32_t LevelOf(int32_t value);

    int32_t m_Value = 0;
    int32_t m_Level = 0;
    uint32_t m_Period = PERIOD;
    uint32_t m_Counter = 0;
    int32_t m_Running = 0;
};

// The event's goal: the picture menu's choice (EventGoal) and what was
// caught towards it.
class CStageCondition {
public:
    CStageCondition() = default;

    // Type, counter 0, amount 0, active.
    void Init(int32_t type);
    // Type 0: a largemouth bass was landed. Types 1 to 4: nothing is left to
    // catch (the amount, the weight still to be caught, is at most 0; fish
    // weights are fractional, so an exact 0 could never be reached).
    int32_t IsMet() const;
    int32_t IsType(int32_t type) const;

    int32_t m_Type = 0;
    int32_t m_Counter = 0;
    float m_Amount = 0.0f;
    int32_t m_Active = 0;
};

// What the day brought in.
class CCatchStats {
public:
    void Clear();
    void Add(float value);
    void KeepLargestSize(float size);

    int32_t m_LargemouthCount = 0;
    float m_Total = 0.0f;
    float m_LargestAdded = 0.0f;
    float m_LargestSize = 0.0f;
};
