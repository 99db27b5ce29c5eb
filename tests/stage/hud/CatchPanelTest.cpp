/*
 * Runs the catch panel on a null Direct3D device that records calls, and checks its digits, its
 * draws and its state after a device reset. The order is Load, Layout, Show, m_Active set by hand,
 * then one Update per frame: first a zoom, then a count-up that ends by setting m_Counted. Shown
 * numbers are read back from the digit cells' texture coordinates.
 */
#include "stage/hud/CatchPanel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/SharedResources.h"
#include "support/NullDeviceScope.h"

namespace {

// The number a scaled six-cell read-out shows, read from its cells' digits.
int DigitAt(const CDigitStrip& strip, int cell)
{
    // A cell has four vertices, so 4 * cell is its first. Digits lie 0.0390625 apart in u from
    // 0.578125: u = 0.6953125 gives 3. Rounding keeps a small float error from yielding the digit
    // below.
    return static_cast<int>(std::lround((strip.Vertices()[4 * cell].u - 0.578125f) / 0.0390625f));
}

} // namespace

TEST(CatchPanel, EveryCounterEndsOnItsTarget)
{
    struct Catch {
        float weight, second;
        int32_t points;
    };
    // Weights and lengths as the fish tables draw them, points as weight / 10.
    const Catch catches[] = {
        {437.0f * 0.3f + 383.0f, 15.5f, 51},
        {4262.0f * 0.77f + 500.0f, 61.0f, 378},
        {1234.0f, 45.2f, 123},
        {5500.0f * 0.9f + 1500.0f, 92.5f, 645},
        {3001.0f, 70.0f, 300},
        {999.0f, 33.3f, 99},
        {350.0f * 0.5f + 150.0f, 22.5f, 0},
        {7000.0f, 99.9f, 700},
    };
    NullDeviceScope scope;
    CCatchPanel panel;
    ASSERT_EQ(panel.Load(scope.Device(), nullptr), 1);
    panel.Layout(1);
    for (const Catch& c : catches) {
        SCOPED_TRACE(c.weight);
        panel.Show(0, 0, c.weight, c.second, c.points);
        // One panel serves the whole table, so Show must undo the last round's m_Active and zoom,
        // or this Update would find the scale off 0.
        panel.Update();
        EXPECT_EQ(panel.m_Scale, 0.0f) << "inactive until the stage starts it";
        panel.m_Active = 1;
        int frames = 0;
        // The cap turns a count that never ends into a failed assertion instead of a hang.
        while (!panel.m_Counted && frames < 300) {
            panel.Update();
            ++frames;
        }
        ASSERT_TRUE(panel.m_Counted);
        // About 50 frames of zoom, then 60 or 61 of counting.
        EXPECT_GE(frames, 108);
        EXPECT_LE(frames, 112);
        EXPECT_FLOAT_EQ(panel.m_Counters[0], c.weight);
        EXPECT_FLOAT_EQ(panel.m_Counters[1], c.second);
        EXPECT_FLOAT_EQ(panel.m_Counters[2], static_cast<float>(c.points));
        const int points = c.points;
        // Cell 1 is skipped: 378 is read as 0, 3, 7, 8 from cells 0, 2, 3 and 4.
        const int shown = DigitAt(panel.m_Count, 0) * 1000 + DigitAt(panel.m_Count, 2) * 100 +
                          DigitAt(panel.m_Count, 3) * 10 + DigitAt(panel.m_Count, 4);
        EXPECT_EQ(shown, points);
        const int grams = static_cast<int>(c.weight);
        // A weight of 3781.74 is cut to 3781, whose tens digit 8 stands in cell 4.
        EXPECT_EQ(DigitAt(panel.m_Weight, 4), (grams / 10) % 10);
        EXPECT_FLOAT_EQ(panel.m_Alpha, 1.0f);
    }
}

TEST(CatchPanel, KindThreeShowsNoBannerAndFreeFishingNoCount)
{
    NullDeviceScope scope;
    IDirect3DTexture8* sheets[3] = {};
    struct Case {
        int32_t kind, grade, showCount;
        size_t draws; // while counting
    };
    // banner + flash + 6 letters + grade + 2 labels + 2 read-outs (+ count)
    const Case cases[] = {{0, 0, 1, 14}, {2, 1, 1, 14}, {3, 2, 1, 12}, {1, 3, 0, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CCatchPanel panel;
        panel.Load(scope.Device(), nullptr);
        panel.Layout(c.showCount);
        panel.Show(c.kind, c.grade, 2000, 40, 200);
        panel.m_Active = 1;
        for (int i = 0; i < 51; ++i)
            panel.Update();
        ASSERT_TRUE(panel.m_Zoomed);
        ASSERT_FALSE(panel.m_Counted);
        scope.Null()->ClearCalls();
        panel.Render(scope.Device(), sheets);
        // Kind 3 loses the banner and its flash, 14 - 2 = 12; a zero showCount loses one read-out,
        // 14 - 1 = 13.
        EXPECT_EQ(scope.Null()->Draws().size(), c.draws);
        // The grade banners 2 and 3 are on the second sheet; the flash of
        // kind k samples its banner's row.
        if (c.kind != 3) {
            EXPECT_FLOAT_EQ(panel.m_Flash.Vertices()[0].v, static_cast<float>(c.kind * 48) / 512.0f);
        }
        EXPECT_FLOAT_EQ(panel.m_Letters[0].Vertices()[0].u, c.grade >= 2 ? 0.4921875f : 0.234375f);
    }
}

TEST(CatchPanel, AResetAfterTheCountShowsTheFinalNumbers)
{
    NullDeviceScope scope;
    CCatchPanel panel;
    panel.Load(scope.Device(), nullptr);
    panel.Layout(1);
    panel.Show(1, 0, 3456, 52.5f, 345);
    panel.m_Active = 1;
    for (int i = 0; i < 200; ++i)
        panel.Update();
    panel.Invalidate();
    // The scale changes before Restore, so x = 2 * 311.5 = 623 shows the vertices were laid out
    // anew, with digits from the values kept across the reset.
    g_ScreenScaleX = 2.0f;
    g_ScreenScaleY = 2.0f;
    ASSERT_EQ(panel.Restore(scope.Device()), 0);
    EXPECT_EQ(DigitAt(panel.m_Weight, 1), 3);
    EXPECT_EQ(DigitAt(panel.m_Weight, 3), 4);
    EXPECT_EQ(DigitAt(panel.m_Count, 2), 3);
    EXPECT_FLOAT_EQ(panel.m_Count.Vertices()[0].x, 2.0f * 311.5f);
}
