/*
 * Checks the lure attach point table through its lookup: every model has at least one point, all
 * with x = 0, an index past the table gives null and a count of 0, and some models carry identical
 * sets.
 */
#include "world/tackle/LureSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace {

TEST(LureAttachPointTest, TableHoldsSeventyPointsOnTheAxis)
{
    int32_t total = 0;
    for (int32_t m = 0; m < LURE_MODEL_COUNT; ++m) {
        int32_t count = 0;
        const D3DXVECTOR3* p = GetLureAttachPoints(m, &count);
        ASSERT_NE(p, nullptr);
        ASSERT_GE(count, 1);
        for (int32_t i = 0; i < count; ++i) {
            EXPECT_EQ(p[i].x, 0.0f);
        }
        total += count;
    }
    EXPECT_EQ(total, 70);
    int32_t count = 0;
    EXPECT_EQ(GetLureAttachPoints(25, &count), nullptr);
    EXPECT_EQ(count, 0);
    const D3DXVECTOR3* m18 = GetLureAttachPoints(18, &count);
    // Stops the test here on a wrong count, since m18[2] needs three points.
    ASSERT_EQ(count, 3);
    EXPECT_EQ(m18[0], D3DXVECTOR3(0, 0.006084f, -0.031712f));
    EXPECT_EQ(m18[2], D3DXVECTOR3(0, 0.007691f, -0.082801f));
    // Shared point sets.
    for (auto [a, b] : {std::pair{3, 14}, {4, 15}, {5, 17}, {8, 21}, {8, 22}}) {
        int32_t ca = 0, cb = 0;
        const D3DXVECTOR3* pa = GetLureAttachPoints(a, &ca);
        const D3DXVECTOR3* pb = GetLureAttachPoints(b, &cb);
        // Equal counts must be settled first, because the byte comparison reads ca points from
        // both sets.
        ASSERT_EQ(ca, cb);
        EXPECT_EQ(std::memcmp(pa, pb, sizeof(D3DXVECTOR3) * static_cast<size_t>(ca)), 0) << a << " " << b;
    }
    EXPECT_EQ(GetLureAttachPoints(16, &count)[3], D3DXVECTOR3(0, 0.018571f, -0.022912f));
}

} // namespace
