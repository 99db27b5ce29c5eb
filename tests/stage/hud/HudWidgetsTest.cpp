/*
 * Steps the stage's moving widgets one update at a time and compares their internal state with
 * values worked out by hand. Input comes from a scripted source whose Next call yields the state
 * for one update, so the number and order of updates decide each result. Widgets that fade or
 * pulse are followed over many updates to catch their limits, and the wipe bar also has to be
 * started before it draws.
 */
#include "stage/hud/HudWidgets.h"

#include <gtest/gtest.h>

#include <cmath>

#include "frontend/screens/MenuTestSupport.h"
#include "support/NullDeviceScope.h"

TEST(HudWidgets, WindArrowSwaysTurnsOnAGustAndIgnoresTheHeading)
{
    NullDeviceScope scope;
    CWindArrow arrow;
    arrow.Start(0);
    const float start = arrow.m_Wind;
    EXPECT_GE(start, -1.0f);
    EXPECT_LE(start, 1.0f);
    arrow.Update();
    EXPECT_FLOAT_EQ(arrow.m_Wind, start); // sin(0) sways nothing
    arrow.Update();
    // The second update uses a phase of 6 degrees: sin(6°) * 0.01 is about 0.00105. The first used
    // phase 0, which is why the start value still serves as the base.
    EXPECT_NEAR(arrow.m_Wind, start + std::sin(6.0f * 0.017453292f) * 0.01f, 1e-6f);
    // A gust comes at the latest after the spot's maximum.
    int updates = 0;
    // The limit of 200 lies above the 150 expected below, so an arrow that never turns fails the
    // test and does not hang it.
    while (!arrow.m_Turning && updates < 200) {
        arrow.Update();
        ++updates;
    }
    EXPECT_TRUE(arrow.m_Turning);
    EXPECT_LE(updates, 150);
    // A turn within 0.01 of its target ends at once and the sway starts again.
    arrow.m_Target = arrow.m_Wind + 0.005f;
    // The gap of 0.005 is under the 0.01 limit, so this one update must land exactly on the target
    // and reset the phase.
    arrow.Update();
    EXPECT_EQ(arrow.m_Turning, 0);
    EXPECT_EQ(arrow.m_SwayPhase, 0);
    EXPECT_FLOAT_EQ(arrow.m_Wind, arrow.m_Target);
    // Nothing feeds the heading: the arrow turns by the wind alone.
    EXPECT_EQ(arrow.m_Heading, 0.0f);
    D3DXMATRIX turn, expected;
    D3DXMatrixRotationY(&turn, arrow.m_Wind);
    // With Direct3D's row vectors the left matrix applies first: the arrow turns about its own
    // origin and then takes its base placement. Swapping the two would swing it around the scene's
    // origin.
    D3DXMatrixMultiply(&expected, &turn, &arrow.m_Base);
    EXPECT_NEAR(arrow.m_World._11, expected._11, 1e-6f);
    EXPECT_NEAR(arrow.m_World._43, expected._43, 1e-6f);
}

TEST(HudWidgets, ButtonFadesWithinItsRangeAndReportsClicks)
{
    NullDeviceScope scope(1280, 960);
    MenuTestInput input;
    CHudButton button;
    ASSERT_EQ(button.Load(scope.Device()), 1);
    // The hot rectangle is kept in back-buffer pixels: the layout's 530, 368, 610, 452 doubled for
    // this window. The cursor positions below are in the same units.
    EXPECT_EQ(button.m_Hot.m_Left, 1060);
    EXPECT_EQ(button.m_Hot.m_Top, 736);
    EXPECT_EQ(button.m_Hot.m_Right, 1220);
    EXPECT_EQ(button.m_Hot.m_Bottom, 904);
    input.CursorAt(1100, 800);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(button.Update(input.Next()), 0);
        EXPECT_LE(button.m_Sprite.Vertices()[0].colour >> 24, 255u);
    }
    // The vertex alpha and m_Alpha come to rest at different values, 240 and 255, so neither can
    // stand in for the other.
    EXPECT_EQ(button.m_Sprite.Vertices()[0].colour >> 24, 0xF0u);
    EXPECT_EQ(button.m_Alpha, 255);
    EXPECT_EQ(button.Update(input.Next({}, true)), 1);
    EXPECT_EQ(button.Update(input.Next({}, true)), 0) << "a held button clicks once";
    input.CursorAt(10, 10);
    for (int i = 0; i < 40; ++i) {
        button.Update(input.Next());
        EXPECT_GE(button.m_Sprite.Vertices()[0].colour >> 24, 128u);
    }
    // Leaving the button dims it to 128, about half, and never hides it.
    EXPECT_EQ(button.m_Alpha, 128);
}

TEST(HudWidgets, RodAngleFollowsTheCursorInBackBufferPixels)
{
    struct Case {
        uint32_t width, height;
        int32_t cursorX;
        float angle;
    };
    // The angle is -asin((cursorX - width / 2) / 240). At 640 wide, 560 gives 240 / 240 = 1 and so
    // -halfPi, and 440 gives 120 / 240 = 0.5.
    const float halfPi = 1.5707964f;
    const Case cases[] = {
        {640, 480, 320, 0.0f},
        {640, 480, 560, -halfPi},
        {640, 480, 80, halfPi},
        {640, 480, 440, -std::asin(0.5f)},
        // The cursor is in back-buffer pixels, the half-width is not scaled:
        // on a window twice as wide the swing saturates half way out.
        {1280, 960, 640, 0.0f},
        {1280, 960, 880, -halfPi},
        {1280, 960, 760, -std::asin(0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.cursorX));
        NullDeviceScope scope(c.width, c.height);
        MenuTestInput input;
        CRodReelWidget rod;
        rod.Load(scope.Device(), nullptr, nullptr);
        input.CursorAt(c.cursorX, 100);
        rod.Update(input.Next({}, false, true));
        EXPECT_NEAR(rod.m_Angle, c.angle, 1e-5f);
    }
    // Keys turn it 0.2 a step, and a fast change is a swing.
    NullDeviceScope scope;
    MenuTestInput input;
    CRodReelWidget rod;
    rod.Load(scope.Device(), nullptr, nullptr);
    rod.Update(input.Next({DIK_RIGHT}));
    // The right key turns the rod the same way as a cursor right of centre, towards negative
    // angles.
    EXPECT_NEAR(rod.m_Angle, -0.2f, 1e-6f);
    EXPECT_FALSE(rod.IsSwinging());
    input.CursorAt(560, 100);
    rod.Update(input.Next({}, false, true));
    // The angle went from -0.2 to about -1.57 in one update, far more than the key's step, which
    // did not count as a swing.
    EXPECT_TRUE(rod.IsSwinging());
    rod.Update(input.Next({DIK_V}));
    EXPECT_EQ(rod.m_Reeling, 1);
    EXPECT_EQ(rod.m_HandleAngle, 16);
    EXPECT_FLOAT_EQ(rod.m_Rod.m_Position.z, 1.55f);
    EXPECT_FLOAT_EQ(rod.m_Rod.m_Position.y, -0.5f);
}

TEST(HudWidgets, AlertPulsesBetweenItsLimits)
{
    NullDeviceScope scope;
    CHudAlert alert;
    alert.Load(scope.Device(), nullptr);
    int peaks = 0, low = 255, high = 0;
    for (int i = 0; i < 90; ++i) {
        // Taken before Update, so that a change from rising to falling can be seen and counted as
        // one peak.
        const int falling = alert.m_Falling;
        alert.Update();
        peaks += !falling && alert.m_Falling;
        // Sampled after Update, so the starting alpha of 0 is not counted and the lowest value
        // found is 12.
        low = std::min(low, alert.m_Alpha);
        high = std::max(high, alert.m_Alpha);
        EXPECT_EQ(alert.m_Glow.Vertices()[0].colour >> 24, static_cast<uint32_t>(alert.m_Alpha));
    }
    EXPECT_EQ(high, 192);
    EXPECT_EQ(low, 12);
    EXPECT_EQ(peaks, 3);
    alert.Restart();
    EXPECT_EQ(alert.m_Alpha, 0);
    EXPECT_EQ(alert.m_Falling, 0);
}

TEST(HudWidgets, WipeBarFadesInLeftToRightAndReportsDoneOnce)
{
    NullDeviceScope scope;
    CWipeBar bar;
    bar.Load(scope.Device());
    EXPECT_FLOAT_EQ(bar.m_Vertices[100].x, 466.5f);
    scope.Null()->ClearCalls();
    bar.Update();
    bar.Render(scope.Device());
    EXPECT_TRUE(scope.Null()->Draws().empty()) << "the stage never starts it, so it never shows";
    bar.Start();
    int opaqueAt = -1, doneAt = -1;
    // The loop ends at the first update that reports done; 400 only bounds a bar that never
    // finishes.
    for (int i = 1; i <= 400 && doneAt < 0; ++i) {
        bar.Update();
        // The last column lags behind the first, so its reaching 255 marks the end of the fade.
        if (opaqueAt < 0 && bar.m_Alpha[CWipeBar::kColumns - 1] == 255) opaqueAt = i;
        if (bar.m_Done) doneAt = i;
        // Holds on every update and is what makes the fade run from left to right.
        EXPECT_GE(bar.m_Alpha[0], bar.m_Alpha[CWipeBar::kColumns - 1]);
    }
    EXPECT_EQ(opaqueAt, 82);
    // The bar stays opaque for a while before it reports: 82 + 149 = update 231.
    EXPECT_EQ(doneAt, opaqueAt + 149);
    scope.Null()->ClearCalls();
    bar.Render(scope.Device());
    auto draws = scope.Null()->CallsNamed("DrawPrimitive");
    ASSERT_EQ(draws.size(), 1u);
    // The third argument of DrawPrimitive is the primitive count. The bar is still drawn after it
    // has reported done.
    EXPECT_EQ(draws[0]->args[2], 100u);
}
