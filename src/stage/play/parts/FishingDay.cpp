/*
 * Keeps the day's countdown and catch, turning each clock step into one answer and passing landed
 * fish on to BookCatch with the day's own statistics.
 */
#include "stage/play/parts/FishingDay.h"

void CFishingDay::SetClock(int32_t value, int32_t running)
{
    m_Countdown.SetValue(value);
    m_Countdown.m_Running = running;
}

void CFishingDay::Restart() { m_DemoFrames = 0; }

CFishingDay::ClockStep CFishingDay::AdvanceClock(bool timeUpShown)
{
    const int32_t before = m_Countdown.m_Value;
    m_Countdown.Step();
    const int32_t value = m_Countdown.m_Value;
    // Answered again on every step at 0 until the banner has finished.
    if (value == 0 && !timeUpShown) {
        return CLOCK_DAY_UP;
    }
    // Comparing with the value before the step reports a turn once, however many steps the value
    // then stands.
    if (value != before && (value == CCountdown::MIDDAY_TURN || value == CCountdown::EVENING_TURN)) {
        return CLOCK_TURNS;
    }
    return CLOCK_RUNS;
}

int32_t CFishingDay::SkyPhase(int32_t current) const
{
    if (m_Countdown.m_Value == CCountdown::MIDDAY) {
        return SKY_PHASE_MIDDAY;
    }
    if (m_Countdown.m_Value == CCountdown::EVENING) {
        return SKY_PHASE_EVENING;
    }
    return current;
}

CatchBooking CFishingDay::Book(const LandedFish& fish, CPlayerProfile* profile, int32_t eventGoalType,
                               float pointsFactor, CStageCondition* goal)
{
    return BookCatch(fish, profile, eventGoalType, pointsFactor, &m_CatchStats, goal);
}
