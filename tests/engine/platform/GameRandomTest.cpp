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
