#include "stage/play/parts/FishFight.h"

#include <gtest/gtest.h>

// The fight's answer after each frame: a line held over the strain limit
// breaks on the frame after the allowed ones, before anything else counts; a
// line in below 1.2 lands the fish.
TEST(FishFight, DecidesLineBreakThenLandingThenFightOn)
{
    struct Case {
        float strain;
        float line;
        int32_t framesOverBefore; // frames already over the limit of 3 allowed
        PlayPhase next;
    };
    const Case cases[] = {
        {500.0f, 8.0f, 0, PHASE_FIGHT}, {500.0f, 1.2f, 0, PHASE_FIGHT},     {500.0f, 1.19f, 0, PHASE_LANDING},
        {951.0f, 8.0f, 2, PHASE_FIGHT}, {951.0f, 8.0f, 3, PHASE_FISH_LOST}, {951.0f, 1.0f, 3, PHASE_FISH_LOST},
        {950.0f, 8.0f, 3, PHASE_FIGHT}, {951.0f, 1.0f, 2, PHASE_LANDING},
    };
    for (const Case& c : cases) {
        CFishFight fight;
        fight.Start(2000.0f);
        for (int32_t i = 0; i < c.framesOverBefore; ++i) {
            ASSERT_EQ(fight.Decide(1000.0f, 8.0f, 950.0f, 3), PHASE_FIGHT);
        }
        EXPECT_EQ(fight.Decide(c.strain, c.line, 950.0f, 3), c.next)
            << c.strain << " " << c.line << " after " << c.framesOverBefore;
    }
}

// The hook set and the day's end both start the count of frames over the
// limit again; the hook set also starts the tension from the fish's weight.
TEST(FishFight, HookSetAndTimeUpRestartTheBreakCount)
{
    CFishFight fight;
    fight.Start(1000.0f);
    EXPECT_FLOAT_EQ(fight.Tension().target, 80.0f);
    EXPECT_FLOAT_EQ(fight.Tension().basePull, 80.0f);
    for (int32_t i = 0; i < 3; ++i) {
        fight.Decide(1000.0f, 8.0f, 950.0f, 3);
    }
    EXPECT_EQ(fight.BreakCounter(), 3);
    fight.Cut();
    EXPECT_EQ(fight.BreakCounter(), 0);
    for (int32_t i = 0; i < 3; ++i) {
        fight.Decide(1000.0f, 8.0f, 950.0f, 3);
    }
    fight.Start(2500.0f);
    EXPECT_EQ(fight.BreakCounter(), 0);
    EXPECT_FLOAT_EQ(fight.Tension().target, 200.0f);
    EXPECT_EQ(fight.Decide(1000.0f, 8.0f, 950.0f, 3), PHASE_FIGHT);
}

// The loose line's end drifts 0.003 a frame toward the rod tip across the
// water, and sinks 0.07 against 0.015 of the way while above the water.
TEST(FishFight, LooseLineDriftsToTheTipSinkingFasterAboveTheWater)
{
    struct Case {
        float y;
        float sinkPerFrame;
    };
    // The tip 3 right and 4 ahead: the drift (3, -s, 4) made 0.003 long.
    const Case cases[] = {{-1.0f, 0.003f * 0.015f / 5.0000225f},
                          {0.0f, 0.003f * 0.015f / 5.0000225f},
                          {0.5f, 0.003f * 0.07f / 5.00049f}};
    for (const Case& c : cases) {
        CFishFight fight;
        fight.LooseLineFrom(D3DXVECTOR3(1.0f, c.y, 2.0f));
        const D3DXVECTOR3 end = fight.DriftLooseLine(D3DXVECTOR3(4.0f, 1.0f, 6.0f));
        EXPECT_NEAR(end.y, c.y - c.sinkPerFrame, 1e-7f) << c.y;
        EXPECT_NEAR(end.x, 1.0f + 0.0018f, 1e-6f) << c.y;
        EXPECT_NEAR(end.z, 2.0f + 0.0024f, 1e-6f) << c.y;
        EXPECT_EQ(fight.LooseLineEnd(), end);
    }
}
