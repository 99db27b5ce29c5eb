// The day of an outing as a part of its own: the day clock, what the day
// brought in, the frames the demo outing has shown and the answer the outing
// gives when it ends. The timed-play step advances the clock and is told when
// the day is up; the HUD, the mode set-up and the results read the clock and
// the catch through it.
#pragma once

#include <cstdint>

#include "stage/play/StageTypes.h"
#include "stage/play/rules/CatchWeighing.h"
#include "stage/play/rules/StageRecords.h"

// The demo outing ends by itself after this many frame steps.
constexpr uint32_t STAGE_DEMO_FRAME_LIMIT = 3600;

class CFishingDay {
public:
    // What one step of the day clock brought: nothing to do, one of the two
    // turns of the time of day (at 55 and at 25), or the day's end (the value
    // is 0 and the time-up banner has not finished).
    enum ClockStep { CLOCK_RUNS, CLOCK_TURNS, CLOCK_DAY_UP };

    // The clock at the day's start, nothing caught.
    void StartClock() { m_Countdown.Start(); }
    void ClearCatch() { m_CatchStats.Clear(); }
    // The mode's clock: its value, running or held.
    void SetClock(int32_t value, int32_t running);
    // The event's target weight, counted in as though it were caught.
    void AddGoalTarget(float target) { m_CatchStats.Add(target); }
    // No demo frame counted.
    void Restart();

    // One step of the clock (the time-up banner finished or not).
    ClockStep AdvanceClock(bool timeUpShown);
    // The sky's phase while the clock holds at midday or in the evening, else
    // the one given.
    int32_t SkyPhase(int32_t current) const;
    // One more frame of the demo outing: true once it has run its time.
    bool CountDemoFrame() { return ++m_DemoFrames >= STAGE_DEMO_FRAME_LIMIT; }
    // A landed fish weighed and booked into the day's catch (and the goal).
    CatchBooking Book(const LandedFish& fish, CPlayerProfile* profile, int32_t eventGoalType, float pointsFactor,
                      CStageCondition* goal);
    // The answer the outing gives when it is over.
    void SetExitCode(int32_t code) { m_ExitCode = code; }

    const CCountdown& Countdown() const { return m_Countdown; }
    const CCatchStats& CatchStats() const { return m_CatchStats; }
    int32_t ExitCode() const { return m_ExitCode; }

private:
    CCatchStats m_CatchStats;
    CCountdown m_Countdown;
    int32_t m_ExitCode = STAGE_EXIT_DAY_ENDED;
    uint32_t m_DemoFrames = 0;
};
