/*
 * Runs the stage's number read-outs and its gauge against a device that records calls instead of
 * drawing. Digits are checked by turning the texture coordinates in a strip's vertices back into
 * numbers, so no pixels are needed. Drawing is checked by clearing the recorded calls, rendering
 * once and reading the arguments left behind; without the clearing, earlier calls would be counted
 * too. The temperature case also depends on the global random generator, which it reseeds before
 * each step whose outcome it predicts.
 */
#include "stage/hud/HudReadouts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/platform/GameRandom.h"
#include "support/NullDeviceScope.h"

namespace {

// The digit a cell of the interface sheet's small digits shows.
int SmallDigit(const CDigitStrip& strip, int cell)
{
    // A cell owns four vertices and the first carries the glyph's left edge. Digits start at
    // column 296 of 512 and are 20 wide, so u = 0.65625 gives 0.078125 / 0.0390625 = 2. Rounding
    // absorbs float error that a plain cast would turn into the digit below.
    return static_cast<int>(std::lround((strip.Vertices()[4 * cell].u - 0.578125f) / 0.0390625f));
}

int BigDigit(const CDigitStrip& strip, int cell)
{
    // The big digits start at column 0 and are 44 of 512 wide: u = 0.4296875 gives 5.
    return static_cast<int>(std::lround(strip.Vertices()[4 * cell].u / 0.0859375f));
}

// The seed after which the generator's next value is 0.
uint32_t SeedBeforeZero()
{
    // state' = state * 214013 + 2531011 must have bits 16 to 30 clear: take
    // state' = 0 and step back through the multiplier's inverse.
    uint32_t inverse = 1;
    // Newton's step for an inverse modulo 2^32: each pass doubles the number of correct low bits,
    // 1, 2, 4, 8, 16, 32, so five are enough. It relies on unsigned wrap-around and on the
    // multiplier being odd.
    for (int i = 0; i < 5; ++i)
        inverse *= 2 - 214013u * inverse;
    return (0u - 2531011u) * inverse;
}

} // namespace

TEST(HudReadouts, CountdownShowsTwoDigitsAndTurnsRedOverTheLastTen)
{
    struct Case {
        int value;
        int tens, units;
        // ARGB. From 10 down, green and blue shrink with the value: at 5 they are half of 255, cut
        // to 127 = 0x7F, and at 0 they are gone.
        uint32_t colour;
    };
    // In order: the tint is kept while the value is above 10.
    const Case cases[] = {
        {99, 9, 9, 0xFFFFFFFFu}, {60, 6, 0, 0xFFFFFFFFu}, {10, 1, 0, 0xFFFFFFFFu}, {5, 0, 5, 0xFFFF7F7Fu},
        {0, 0, 0, 0xFFFF0000u},  {11, 1, 1, 0xFFFF0000u}, {90, 9, 0, 0xFFFF0000u},
    };
    NullDeviceScope scope;
    CCountdownReadout countdown;
    ASSERT_EQ(countdown.Load(scope.Device()), 1);
    countdown.Reset();
    // One read-out takes all the rows, so they cannot be reordered: 11 expects red only because 0
    // came before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        countdown.SetValue(c.value);
        EXPECT_EQ(BigDigit(countdown.Strip(), 0), c.tens);
        EXPECT_EQ(BigDigit(countdown.Strip(), 1), c.units);
        EXPECT_EQ(countdown.Strip().Vertices()[0].colour, c.colour);
        // Vertex 7 is the last of the second cell, so the tint must reach both digits.
        EXPECT_EQ(countdown.Strip().Vertices()[7].colour, c.colour);
    }
    scope.Null()->ClearCalls();
    countdown.Render(scope.Device());
    auto draws = scope.Null()->CallsNamed("DrawIndexedPrimitive");
    ASSERT_EQ(draws.size(), 1u);
    // The last argument is the triangle count. Separate quads in one strip need two triangles each
    // and four degenerate ones between neighbours: 2 * 2 + 4 = 8 for two cells.
    EXPECT_EQ(draws[0]->args, (std::vector<uint32_t>{D3DPT_TRIANGLESTRIP, 0, 8, 0, 8}));
    // The cells at the top centre of the layout frame.
    EXPECT_FLOAT_EQ(countdown.Strip().Vertices()[0].x, 275.5f);
    // Two cells of 44 make 88, from 275.5 to 363.5. The half pixel lines texels up with pixels in
    // Direct3D 8.
    EXPECT_FLOAT_EQ(countdown.Strip().Vertices()[7].x, 363.5f);
    EXPECT_FLOAT_EQ(countdown.Strip().Vertices()[7].y, 67.5f);
}

TEST(HudReadouts, DistanceClampsAndShowsTwoDecimals)
{
    struct Case {
        float value;
        int digits[4];
    };
    const Case cases[] = {
        {0.0f, {0, 0, 0, 0}},
        {-3.0f, {0, 0, 0, 0}},
        {12.5f, {1, 2, 5, 0}},
        {7.25f, {0, 7, 2, 5}},
        {99.5f, {9, 9, 5, 0}},
        // 99.99 is not a float: the clamp's 99.98999 shows its digits as they fall.
        {123.0f, {9, 9, 9, 8}},
    };
    NullDeviceScope scope;
    CDistanceReadout distance;
    ASSERT_EQ(distance.Load(scope.Device()), 1);
    distance.Reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        distance.SetValue(c.value);
        // Cell 2 sits between the units and the tenths and is no digit, so it is skipped.
        const int cells[4] = {0, 1, 3, 4};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(SmallDigit(distance.Strip(), cells[i]), c.digits[i]) << i;
    }
    // Drawn whole from (499.5, 11.5); its unit label ends at row 223.
    EXPECT_FLOAT_EQ(distance.Strip().Vertices()[0].x, 499.5f);
    EXPECT_FLOAT_EQ(distance.Strip().Vertices()[23].v, 0.435546875f);
    scope.Null()->ClearCalls();
    distance.Render(scope.Device());
    auto draws = scope.Null()->CallsNamed("DrawIndexedPrimitive");
    ASSERT_EQ(draws.size(), 1u);
    // Six cells: 6 * 2 + 5 * 4 = 32.
    EXPECT_EQ(draws[0]->args[4], 32u);
}

TEST(HudReadouts, TargetWeightDrawsWholeOrItsFirstCell)
{
    NullDeviceScope scope;
    for (int oneCell = 0; oneCell < 2; ++oneCell) {
        SCOPED_TRACE(oneCell);
        CTargetWeightReadout target;
        ASSERT_EQ(target.Load(scope.Device(), 1), 1);
        target.Reset();
        target.m_OneCell = oneCell;
        target.SetWeight(4000.0f);
        EXPECT_FLOAT_EQ(target.Value(), 4000.0f);
        // The weight is shown in thousands: 4000 reads 0 and 4, then 0 behind the skipped cell 2.
        EXPECT_EQ(SmallDigit(target.Strip(), 0), 0);
        EXPECT_EQ(SmallDigit(target.Strip(), 1), 4);
        EXPECT_EQ(SmallDigit(target.Strip(), 3), 0);
        scope.Null()->ClearCalls();
        target.Render(scope.Device());
        auto draws = scope.Null()->CallsNamed("DrawIndexedPrimitive");
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0]->args[3], 0u);
        // Both modes fill the same strip; only the triangle count differs, 2 being the first
        // cell's quad alone.
        EXPECT_EQ(draws[0]->args[4], oneCell ? 2u : 32u);
        // A device reset shows the same weight again.
        target.Invalidate();
        // Restore answers 0 for success where Load answers 1. The weight is not set again, so the
        // digit has to come from the value the read-out kept.
        ASSERT_EQ(target.Restore(scope.Device()), 0);
        EXPECT_EQ(SmallDigit(target.Strip(), 1), 4);
    }
}

TEST(HudReadouts, TemperatureStartsInItsRangeAndDriftsWithinIt)
{
    NullDeviceScope scope;
    CTemperatureReadout temperature;
    ASSERT_EQ(temperature.Load(scope.Device()), 1);
    for (int spot = 0; spot < 5; ++spot) {
        int lo, hi;
        CTemperatureReadout::RangeOf(spot, &lo, &hi);
        for (uint32_t seed = 1; seed < 200; seed += 7) {
            GameSrand(seed);
            temperature.Start(spot);
            EXPECT_GE(temperature.m_Temperature, lo) << spot;
            // The upper bound is left out at the start, yet the drift check below accepts a value
            // resting on it.
            EXPECT_LT(temperature.m_Temperature, hi) << spot;
        }
    }
    // The drift moves only when the generator gives 0, by the parity of the
    // next value, and stays within the range.
    int lo, hi;
    CTemperatureReadout::RangeOf(2, &lo, &hi);
    GameSrand(SeedBeforeZero());
    ASSERT_EQ(GameRand(), 0);
    // Reads the draw that will decide the direction. Reseeding afterwards replays the same two
    // draws inside Update.
    const bool up = (GameRand() & 1) != 0;
    temperature.m_LakeSpot = 2;
    // Starts on the very bound the drift pushes against, so a missing clamp would show as a step
    // outside.
    temperature.m_Temperature = up ? hi : lo;
    GameSrand(SeedBeforeZero());
    temperature.Update();
    EXPECT_EQ(temperature.m_Temperature, up ? hi : lo);
    temperature.m_Temperature = 20;
    GameSrand(SeedBeforeZero());
    temperature.Update();
    EXPECT_EQ(temperature.m_Temperature, up ? 21 : 19);
    // The units digit: 21 shows 1, 19 shows 9.
    EXPECT_EQ(SmallDigit(temperature.Strip(), 1), up ? 1 : 9);
    temperature.Update(); // almost never 0 again
    scope.Null()->ClearCalls();
    temperature.Render(scope.Device());
    auto draws = scope.Null()->CallsNamed("DrawIndexedPrimitive");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->args[4], 14u);
}

TEST(HudReadouts, GaugeFillsInStepsOfFourteen)
{
    struct Case {
        int tension;
        float width;
    };
    // A step counts only once it is complete: 47 is still empty and 48 gives the first 14. The top
    // is 21 steps, 294, and values beyond either end are clamped.
    const Case cases[] = {{0, 0}, {47, 0}, {48, 14}, {500, 140}, {950, 280}, {1000, 294}, {5000, 294}, {-20, 0}};
    NullDeviceScope scope(1280, 960);
    CTensionGauge gauge;
    ASSERT_EQ(gauge.Load(scope.Device()), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tension);
        gauge.SetValue(c.tension);
        EXPECT_FLOAT_EQ(gauge.FillWidth(), c.width);
        scope.Null()->ClearCalls();
        gauge.Render(scope.Device());
        auto up = scope.Null()->CallsNamed("DrawPrimitiveUP");
        // The fill is drawn even at width 0, as a quad whose left and right edges coincide.
        ASSERT_EQ(up.size(), 1u);
        auto fill = NullDeviceScope::VerticesOf<SpriteVertex>(*up[0]);
        ASSERT_EQ(fill.size(), 4u);
        EXPECT_FLOAT_EQ(fill[0].x, 352.0f - 0.5f);
        // The window is twice the 640 by 480 layout, so a width of 140 ends at (176 + 140) * 2 -
        // 0.5 = 631.5. The texture coordinate below uses the unscaled width.
        EXPECT_FLOAT_EQ(fill[1].x, (176.0f + c.width) * 2.0f - 0.5f);
        EXPECT_FLOAT_EQ(fill[1].u, c.width / 512.0f);
        EXPECT_FLOAT_EQ(fill[3].y, 944.0f - 0.5f);
        EXPECT_EQ(scope.Null()->Draws().size(), 2u) << "the fill, then the frame";
    }
}
