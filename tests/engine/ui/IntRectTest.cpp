/*
 * Checks a rectangle's point test against a table of points on, between and just past the edges,
 * then checks that a copy carries the edges over.
 */
#include "engine/ui/IntRect.h"

#include <gtest/gtest.h>

TEST(IntRect, EdgesAreInsideAndInvertedRectsHoldNothing)
{
    struct Case {
        CIntRect rect;
        int32_t x, y;
        bool inside;
    };
    // The all-zero rectangle still holds 0,0 because its edges count as inside, while no x is both
    // at least 30 and at most 10.
    const Case cases[] = {
        {{10, 20, 30, 40}, 10, 20, true}, // top-left corner
        {{10, 20, 30, 40}, 30, 40, true}, // bottom-right corner
        {{10, 20, 30, 40}, 20, 40, true}, // bottom edge
        {{10, 20, 30, 40}, 31, 30, false}, {{10, 20, 30, 40}, 20, 19, false},
        {{-5, -5, 5, 5}, -5, 0, true},                                        // signed comparison
        {{-5, -5, 5, 5}, -6, 0, false},    {{30, 20, 10, 40}, 20, 30, false}, // right < left
        {{30, 20, 10, 40}, 30, 30, false}, {{0, 0, 0, 0}, 0, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rect.Contains(c.x, c.y) != 0, c.inside) << c.x << "," << c.y;

    CIntRect copy;
    EXPECT_EQ(copy.m_Right, 0);
    copy.CopyFrom(cases[0].rect);
    EXPECT_EQ(copy.m_Left, 10);
    EXPECT_EQ(copy.m_Bottom, 40);
}
