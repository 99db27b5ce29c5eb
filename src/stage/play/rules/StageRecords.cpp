/*
 * Keeps the day clock, the event goal and the catch totals as plain counters that their callers
 * drive. The clock advances only through Step, and the goal judges whatever amount and counter
 * were last written into it.
 */
#include "stage/play/rules/StageRecords.h"

#include "engine/platform/EventGoals.h"

void CCountdown::Start()
{
    SetValue(START_VALUE);
    m_Period = PERIOD;
    m_Counter = 0;
    m_Running = 1;
}

void CCountdown::SetValue(int32_t value)
{
    // Value and level change together here; writing m_Value directly would leave the level stale.
    // The tick counter is untouched.
    m_Value = value;
    m_Level = LevelOf(value);
}

int32_t CCountdown::LevelOf(int32_t value)
{
    if (value > 40) {
        return 0;
    }
    if (value > 20) {
        return 1;
    }
    if (value > 10) {
        return 2;
    }
    return 3;
}

void CCountdown::Step()
{
    if (!m_Running) {
        return;
    }
    ++m_Counter;
    if (m_Counter > m_Period) {
        m_Counter = 0;
        SetValue(m_Value > 0 ? m_Value - 1 : 0);
    }
}

float CCountdown::GetDayFraction() const
{
    // The fraction does not jump when the value steps: 60 with counter 300 and 59 with counter 0
    // both give 300 / 18000.
    const float passed =
        static_cast<float>(m_Counter) + static_cast<float>(START_VALUE - m_Value) * static_cast<float>(m_Period);
    return passed / (static_cast<float>(m_Period) * static_cast<float>(START_VALUE));
}

void CStageCondition::Init(int32_t type)
{
    m_Type = type;
    m_Counter = 0;
    m_Amount = 0.0f;
    m_Active = 1;
}

int32_t CStageCondition::IsMet() const
{
    // The active flag is not looked at here, unlike in IsType. For the weight goals the amount of
    // 0 left by Init already counts as met, so it must be filled in before asking.
    if (m_Type == EVENT_GOAL_BASS_HUNT) {
        return m_Counter > 0;
    }
    if (EventGoalOf(m_Type)) {
        return m_Amount <= 0.0f;
    }
    return 0;
}

int32_t CStageCondition::IsType(int32_t type) const { return m_Active && m_Type == type; }

void CCatchStats::Clear()
{
    m_LargemouthCount = 0;
    m_Total = 0.0f;
    m_LargestAdded = 0.0f;
    m_LargestSize = 0.0f;
}

void CCatchStats::Add(float value)
{
    m_Total += value;
    // Starts from 0, so the negative values of a weight goal lower the total but never touch this.
    if (value > m_LargestAdded) {
        m_LargestAdded = value;
    }
}

void CCatchStats::KeepLargestSize(float size)
{
    if (size > m_LargestSize) {
        m_LargestSize = size;
    }
}
