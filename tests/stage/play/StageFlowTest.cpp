#include "stage/play/parts/StageFlow.h"

#include <gtest/gtest.h>

// The input guard runs out strictly after 300 ms from the phase start time,
// also across the millisecond clock's wrap; entering a phase alone does not
// start it again, restarting it does.
TEST(StageFlow, GuardRunsOutAfter300MsFromThePhaseStart)
{
    struct Case {
        uint32_t start;
        uint32_t now;
        int32_t guard;
    };
    const Case cases[] = {
        {1000, 1000, 0}, {1000, 1300, 0}, {1000, 1301, 1}, {1000, 90000, 1}, {0xFFFFFF00u, 44, 0}, {0xFFFFFF00u, 45, 1},
    };
    for (const Case& c : cases) {
        CStageFlow flow;
        flow.RestartGuard(c.start);
        EXPECT_EQ(flow.Guard(c.now), c.guard) << c.start << " " << c.now;
    }

    CStageFlow flow;
    flow.RestartGuard(1000);
    flow.EnterPhase(PHASE_CAST_READY);
    EXPECT_EQ(flow.Phase(), PHASE_CAST_READY);
    EXPECT_EQ(flow.Guard(2000), 1) << "a phase entered keeps the start time";
    flow.RestartGuard(2000);
    EXPECT_EQ(flow.Guard(2000), 0);
    EXPECT_EQ(flow.SincePhaseStart(2500), 500u);
}
