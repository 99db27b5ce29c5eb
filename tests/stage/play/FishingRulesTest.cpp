#include "stage/play/rules/FishingRules.h"

#include <gtest/gtest.h>

TEST(FishingRules, BiteConditions)
{
    struct Case {
        float line;
        int32_t appeal;
        float y;
        int32_t holds;
    };
    const Case cases[] = {
        {5.2f, 900, -1.0f, 0},  {5.3f, 900, -1.0f, 1},  {10.0f, 500, -1.0f, 0},
        {10.0f, 501, -1.0f, 1}, {10.0f, 900, 0.01f, 0}, {10.0f, 900, 0.0099f, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BiteConditionsHold(c.line, c.appeal, 500, c.y), c.holds) << c.line << " " << c.appeal << " " << c.y;
    }
}

TEST(FishingRules, FishGiveUpAfter241FramesWithoutAppeal)
{
    int32_t counter = 0;
    for (int i = 0; i < 240; ++i) {
        EXPECT_EQ(CountLureIgnored(&counter, 1, 0), 0);
    }
    EXPECT_EQ(CountLureIgnored(&counter, 1, 0), 1);
    EXPECT_EQ(CountLureIgnored(&counter, 1, 5), 0);
    EXPECT_EQ(counter, 0);
    CountLureIgnored(&counter, 1, 0);
    EXPECT_EQ(CountLureIgnored(&counter, 0, 0), 0);
    EXPECT_EQ(counter, 0);
}

TEST(FishingRules, StrikeInputs)
{
    EXPECT_EQ(IsStrikeInput(1, 0, 0, 0, 0), 0); // C held through the bite
    EXPECT_EQ(IsStrikeInput(1, 1, 0, 0, 0), 1);
    EXPECT_EQ(IsStrikeInput(0, 1, 1, 1, 0), 0); // the right button held all along
    EXPECT_EQ(IsStrikeInput(0, 0, 1, 0, 0), 1);
    EXPECT_EQ(IsStrikeInput(0, 0, 0, 0, 1), 1);
}

TEST(FishingRules, LineBreaksOnThe201stFrameAboveTheLimit)
{
    int32_t counter = 0;
    EXPECT_EQ(StepLineBreak(&counter, 950.0f, 950.0f, 200), 0);
    EXPECT_EQ(counter, 0);
    for (int i = 0; i < 150; ++i) {
        EXPECT_EQ(StepLineBreak(&counter, 951.0f, 950.0f, 200), 0);
    }
    StepLineBreak(&counter, 900.0f, 950.0f, 200); // a dip restarts the count
    EXPECT_EQ(counter, 0);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(StepLineBreak(&counter, 1200.0f, 950.0f, 200), 0);
    }
    EXPECT_EQ(StepLineBreak(&counter, 1200.0f, 950.0f, 200), 1);
}

TEST(FishingRules, FightTension)
{
    // A slack line with the rod still lets the tension fall by 0.5 a frame.
    FightTension t;
    t.Start(1000.0f);
    EXPECT_FLOAT_EQ(t.target, 80.0f);
    FightFrame still;
    still.weight = 1000.0f;
    still.stamina = 50.0f;
    still.maxStamina = 100.0f;
    EXPECT_FLOAT_EQ(StepFightTension(&t, still), 79.5f);

    // Held still for more than two seconds the tension creeps up by W / 1000,
    // with a light fish counted as 1500.
    FightFrame idle = still;
    idle.idle = 1;
    EXPECT_FLOAT_EQ(StepFightTension(&t, idle), 79.5f + 1.5f - 0.5f);

    // Reeling a taut line adds the fish's pull, at most 50 of it.
    FightTension taut;
    taut.Start(2000.0f);
    FightFrame reel = still;
    reel.weight = 2000.0f;
    reel.fishPull = 400.0f;
    reel.tautReel = 0.015f;
    const float f = 1.0f - 2000.0f * 0.00009f;
    EXPECT_FLOAT_EQ(StepFightTension(&taut, reel), 160.0f + 0.05f * f * 50.0f);

    // A swing away from the fish pulls J toward the base pull.
    FightTension swing;
    swing.Start(2000.0f);
    swing.target = 0.0f;
    FightFrame away = still;
    away.weight = 2000.0f;
    away.rodAngle = 0.2f;
    away.moving = 1;
    const float O = 160.0f * (1.0f + 0.5f * 0.5f);
    const float expected = (O - 0.0f) * (0.4f) * (0.2f * 10.0f) * f * f - 0.5f;
    EXPECT_NEAR(StepFightTension(&swing, away), expected, 1e-3f);
    EXPECT_FLOAT_EQ(swing.prevAngle, 0.2f);

    // Never above 1500, never below 0.
    FightTension high;
    high.Start(30000.0f);
    FightFrame hard = still;
    hard.weight = 30000.0f;
    hard.fishPull = 50.0f;
    hard.tautReel = 0.015f;
    EXPECT_FLOAT_EQ(StepFightTension(&high, hard), 1500.0f);
    EXPECT_FLOAT_EQ(high.target, 1500.0f) << "the clamped value is kept";
    FightTension low;
    low.Start(1.0f);
    EXPECT_FLOAT_EQ(StepFightTension(&low, still), 0.0f);
    EXPECT_FLOAT_EQ(low.target, 0.0f);

    // The limits hold the sum of the frame's terms, taken last, and they
    // are no stops: the next frame moves on from them.
    struct Edge {
        const char* name;
        float before;
        int32_t idle;
        float tautReel, fishPull;
        float after;
    };
    // A 3000 g fish: held still the tension creeps by 3 a frame; f = 0.73.
    const Edge edges[] = {
        {"a creep past the top stops on it", 1499.0f, 1, 0.015f, 0.0f, 1500.0f},
        {"the creep over the top outweighs the slack line's fall", 1500.0f, 1, 0.0f, 0.0f, 1500.0f},
        {"from the top a slack line falls again", 1500.0f, 0, 0.0f, 0.0f, 1499.5f},
        {"a slack line stops on 0", 0.3f, 0, 0.0f, 0.0f, 0.0f},
        {"a fish swimming at the boat cannot push it below 0", 1.0f, 0, 0.0f, -100.0f, 0.0f},
        {"from 0 a taut line pulls it up again", 0.0f, 0, 0.015f, 50.0f, 0.05f * 0.73f * 50.0f},
    };
    for (const Edge& e : edges) {
        SCOPED_TRACE(e.name);
        FightTension t;
        t.Start(3000.0f);
        t.target = e.before;
        FightFrame frame = still;
        frame.weight = 3000.0f;
        frame.idle = e.idle;
        frame.tautReel = e.tautReel;
        frame.fishPull = e.fishPull;
        EXPECT_FLOAT_EQ(StepFightTension(&t, frame), e.after);
        EXPECT_FLOAT_EQ(t.target, e.after);
    }
}
