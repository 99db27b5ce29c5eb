#include "engine/platform/GameRandom.h"

#include <gtest/gtest.h>

// The first values of the C runtime generator, worked by hand from
// state * 214013 + 2531011 with the result taken from bits 16 to 30.
TEST(GameRandom, FollowsTheRuntimeSequence)
{
    struct Case {
        uint32_t seed;
        int first, second, third;
    };
    const Case cases[] = {
        {1, 41, 18467, 6334},
        {0, 38, 7719, 21238},
    };
    for (const Case& c : cases) {
        GameSrand(c.seed);
        EXPECT_EQ(GameRand(), c.first) << "seed " << c.seed;
        EXPECT_EQ(GameRand(), c.second) << "seed " << c.seed;
        EXPECT_EQ(GameRand(), c.third) << "seed " << c.seed;
    }
}

TEST(GameRandom, StaysWithinRange)
{
    GameSrand(12345);
    for (int i = 0; i < 100000; ++i) {
        int v = GameRand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, GAME_RAND_MAX);
    }
}

// A script hands out its values, then its last one for good; the generator
// stands still meanwhile and goes on from there once the script ends.
TEST(GameRandom, ScriptHandsOutItsValuesThenTheGeneratorGoesOn)
{
    GameSrand(1);
    EXPECT_EQ(GameRand(), 41);
    const int values[] = {0, 1999, -1, 40000};
    GameRandScript(values, 4);
    EXPECT_EQ(GameRand(), 0);
    EXPECT_EQ(GameRand(), 1999);
    EXPECT_EQ(GameRand(), GAME_RAND_MAX); // every value is taken to 0..32767
    EXPECT_EQ(GameRand(), 40000 & GAME_RAND_MAX);
    EXPECT_EQ(GameRand(), 40000 & GAME_RAND_MAX);
    EXPECT_FLOAT_EQ(GameRandFraction(), static_cast<float>(40000 & GAME_RAND_MAX) * 0.00003051851f);
    EXPECT_EQ(GameRandScriptDraws(), 6);
    GameRandScript(nullptr, 0);
    EXPECT_EQ(GameRandScriptDraws(), 0);
    EXPECT_EQ(GameRand(), 18467);
    // An empty script is no script.
    GameRandScript(values, 0);
    EXPECT_EQ(GameRand(), 6334);
}
