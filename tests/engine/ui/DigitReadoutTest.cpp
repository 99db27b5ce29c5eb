/*
 * Sets values on the digit strips of the HUD, panels and score, then checks which digits they
 * show, which part of the index list they draw and where their cells lie. A strip has four
 * vertices a cell and one index list joining the cells, so leading cells are hidden by starting
 * further into the list. Tables of values pin down the caps and the steps where a digit cell
 * appears. SetValue and the layout calls change the vertices in memory, Upload copies them to the
 * buffer and Render draws from it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/HudDigits.h"
#include "engine/ui/PanelDigits.h"
#include "stage/hud/ScoreReadout.h"
#include "support/DigitsShown.h"
#include "support/NullDeviceScope.h"

namespace {

// The part of the index list that is drawn. A start of 6k leaves out the first k cells, and n
// cells take 6n - 2 indices: {6, 28} is five cells from cell 1 on.
struct Range {
    int first, count;
};

void ExpectRange(const CDigitStrip& strip, Range range)
{
    EXPECT_EQ(strip.FirstIndex(), range.first);
    EXPECT_EQ(strip.IndexCount(), range.count);
}

} // namespace

// Four indices per cell, with two repeated ones between neighbours: 0 1 2 3, then 3 4, then 4 5 6
// 7. The repeats make triangles without area, so one strip can draw separate cells. Six indices
// per step is even, which keeps the winding the same for every starting cell.
TEST(DigitStrip, IndexListJoinsCellsWithDegenerateTriangles)
{
    struct Case {
        int cells;
        std::vector<uint16_t> head; // the first indices
        int length;
    };
    const Case cases[] = {
        {2, {0, 1, 2, 3, 3, 4, 4, 5, 6, 7}, 10},
        {3, {0, 1, 2, 3, 3, 4, 4, 5, 6, 7, 7, 8}, 16},
        {5, {0, 1, 2, 3, 3, 4}, 28},
        {6, {0, 1, 2, 3, 3, 4}, 34},
        {8, {0, 1, 2, 3, 3, 4}, 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        CDigitStrip strip(c.cells);
        EXPECT_EQ(strip.IndexListLength(), c.length);
        for (size_t i = 0; i < c.head.size(); ++i)
            EXPECT_EQ(strip.Indices()[i], c.head[i]) << i;
        // Cell k begins at index 6k; the list ends on the last cell's corner.
        for (int k = 0; k < c.cells; ++k)
            EXPECT_EQ(strip.Indices()[6 * k], 4 * k);
        EXPECT_EQ(strip.Indices()[c.length - 1], 4 * c.cells - 1);
    }
}

TEST(HudDigits, CreateMakesItsBuffersAndDrawsOneStrip)
{
    NullDeviceScope scope;
    CHudDigits digits;
    EXPECT_EQ(digits.Create(scope.Device(), 100, 50, HUD_DIGITS_WEIGHT), 1);
    auto vbs = scope.Null()->CallsNamed("CreateVertexBuffer");
    auto ibs = scope.Null()->CallsNamed("CreateIndexBuffer");
    ASSERT_EQ(vbs.size(), 1u);
    ASSERT_EQ(ibs.size(), 1u);
    // Six cells of four vertices at 28 bytes make 672. The format 0x144 is D3DFVF_XYZRHW, DIFFUSE
    // and TEX1 together. The default pool means this buffer is lost on a device reset and must be
    // made again.
    EXPECT_EQ(vbs[0]->args,
              (std::vector<uint32_t>{672, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, 0x144, D3DPOOL_DEFAULT}));
    // 34 indices of two bytes; being managed, this buffer survives a reset.
    EXPECT_EQ(ibs[0]->args[0], 68u);
    EXPECT_EQ(ibs[0]->args[2], static_cast<uint32_t>(D3DFMT_INDEX16));
    EXPECT_EQ(ibs[0]->args[3], static_cast<uint32_t>(D3DPOOL_MANAGED));

    digits.SetValue(1234);
    digits.Upload();
    scope.Null()->ClearCalls();
    digits.Render(scope.Device());
    auto draws = scope.Null()->CallsNamed("DrawIndexedPrimitive");
    ASSERT_EQ(draws.size(), 1u);
    // At 1234 the weight kind shows all six cells: 24 vertices, and 34 indices of a strip make 32
    // triangles.
    EXPECT_EQ(draws[0]->args, (std::vector<uint32_t>{D3DPT_TRIANGLESTRIP, 0, 24, 0, 32}));
    EXPECT_TRUE(draws[0]->drawn);
    // The cells start at the position less half a pixel; the point cell is
    // the narrow one before the tens and the label sits 4 right of its place.
    const SpriteVertex* v = digits.Vertices();
    // Cell k starts at vertex 4k, and its vertex 3 is the corner opposite vertex 0, so the two
    // together give the cell's size.
    EXPECT_FLOAT_EQ(v[0].x, 99.5f);
    EXPECT_FLOAT_EQ(v[0].y, 49.5f);
    EXPECT_FLOAT_EQ(v[3].y, 73.0f);
    EXPECT_FLOAT_EQ(v[4 * 3].x, 99.5f + 52);
    EXPECT_FLOAT_EQ(v[4 * 5].x, 99.5f + 92 + 4);
    EXPECT_FLOAT_EQ(v[4 * 5 + 3].x, 99.5f + 92 + 4 + 40);
    EXPECT_FLOAT_EQ(v[4 * 5 + 3].y, 49.5f + 28);
}

TEST(HudDigits, KindsShowValuesAtTheTableBoundaries)
{
    struct Case {
        int kind;
        int value;
        const char* shown;
        Range range;
    };
    // The kinds treat the number differently. DECIMAL counts thousandths and drops the last digit,
    // so 9 still reads 0.00 and 10 reads 0.01. WEIGHT counts hundredths and gains a leading cell
    // at 1000. Both stop at all nines. COUNT has no cap but keeps the last three digits: 1234
    // reads 234.
    const Case cases[] = {
        {HUD_DIGITS_DECIMAL, 0, "0 . 0 0 L44", {0, 28}},
        {HUD_DIGITS_DECIMAL, 9, "0 . 0 0 L44", {0, 28}},
        {HUD_DIGITS_DECIMAL, 10, "0 . 0 1 L44", {0, 28}},
        {HUD_DIGITS_DECIMAL, 1234, "1 . 2 3 L44", {0, 28}},
        {HUD_DIGITS_DECIMAL, 12000, "9 . 9 9 L44", {0, 28}},
        {HUD_DIGITS_WEIGHT, 0, "0 . 0 0 L40", {6, 28}},
        {HUD_DIGITS_WEIGHT, 999, "9 . 9 9 L40", {6, 28}},
        {HUD_DIGITS_WEIGHT, 1000, "1 0 . 0 0 L40", {0, 34}},
        {HUD_DIGITS_WEIGHT, 9999, "9 9 . 9 9 L40", {0, 34}},
        {HUD_DIGITS_WEIGHT, 50000, "9 9 . 9 9 L40", {0, 34}},
        {HUD_DIGITS_COUNT, 7, "0 0 7", {18, 16}},
        {HUD_DIGITS_COUNT, 999, "9 9 9", {18, 16}},
        {HUD_DIGITS_COUNT, 1234, "2 3 4", {18, 16}},
    };
    NullDeviceScope scope;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.value));
        CHudDigits digits;
        digits.Create(scope.Device(), 40, 40, c.kind);
        digits.SetValue(c.value);
        EXPECT_EQ(Shown(digits), c.shown);
        ExpectRange(digits, c.range);
    }
}

TEST(HudDigits, FixedReadoutsShowValuesAtTheTableBoundaries)
{
    NullDeviceScope scope;
    struct Case {
        const char* name;
        float value;
        const char* shown;
        Range range;
    };
    // The value is shown divided by 100 with three places: 12.5 reads 0.125. Anything above 999 is
    // held at 999 and reads 9.990.
    const Case decimals[] = {
        {"0", 0, "0 . 0 0 0 L44", {0, 34}},
        {"12.5", 12.5f, "0 . 1 2 5 L44", {0, 34}},
        {"999", 999, "9 . 9 9 0 L44", {0, 34}},
        {"capped", 1500, "9 . 9 9 0 L44", {0, 34}},
    };
    for (const Case& c : decimals) {
        SCOPED_TRACE(std::string("decimal ") + c.name);
        CDecimalReadout readout;
        readout.Create(scope.Device());
        readout.SetValue(c.value);
        EXPECT_EQ(Shown(readout), c.shown);
        ExpectRange(readout, c.range);
    }
    // Here the value counts thousandths and is cut to two places, not rounded: 9999 reads 9.99 and
    // 12345 reads 12.34. From 10000 on the leading cell is drawn as well.
    const Case larges[] = {
        {"0", 0, "0 . 0 0 L40", {6, 28}},           {"1234", 1234, "1 . 2 3 L40", {6, 28}},
        {"9999", 9999, "9 . 9 9 L40", {6, 28}},     {"10000", 10000, "1 0 . 0 0 L40", {0, 34}},
        {"12345", 12345, "1 2 . 3 4 L40", {0, 34}}, {"capped", 5000000, "9 9 . 9 9 L40", {0, 34}},
    };
    for (const Case& c : larges) {
        SCOPED_TRACE(std::string("large ") + c.name);
        CLargeReadout readout;
        readout.Create(scope.Device());
        readout.SetValue(c.value);
        EXPECT_EQ(Shown(readout), c.shown);
        ExpectRange(readout, c.range);
    }
    struct CountCase {
        int value;
        const char* shown;
        Range range;
    };
    // Leading zeros are hidden by moving the start: one digit and the label start at cell 4, two
    // digits at 3, three at 2. At 1000 the start jumps to 0, since the thousands digit brings its
    // comma along. Negative values read 0 and large ones stop at 9,999.
    const CountCase counts[] = {
        {-5, "0 L52", {24, 10}},          {0, "0 L52", {24, 10}},           {7, "7 L52", {24, 10}},
        {9, "9 L52", {24, 10}},           {10, "1 0 L52", {18, 16}},        {999, "9 9 9 L52", {12, 22}},
        {1000, "1 , 0 0 0 L52", {0, 34}}, {1234, "1 , 2 3 4 L52", {0, 34}}, {12000, "9 , 9 9 9 L52", {0, 34}},
    };
    for (const CountCase& c : counts) {
        SCOPED_TRACE("count " + std::to_string(c.value));
        CCountReadout readout;
        readout.Create(scope.Device(), 312, 400);
        readout.SetValue(c.value);
        EXPECT_EQ(Shown(readout), c.shown);
        ExpectRange(readout, c.range);
    }
}

TEST(HudDigits, ScaledReadoutsFollowTheBackBufferAcrossAReset)
{
    // Laid out at 640 by 480, showing a value; a reset to 1280 by 960 lays
    // the cells out at twice the size and shows the same value.
    NullDeviceScope scope;
    CCountReadout count;
    count.Create(scope.Device(), 312, 400);
    count.SetValue(1234);
    count.Upload();
    EXPECT_FLOAT_EQ(count.Vertices()[0].x, 311.5f);
    EXPECT_FLOAT_EQ(count.Vertices()[0].y, 399.5f);

    // The buffer goes first, then the scale changes as it does with a new back buffer size, and
    // Restore lays the cells out by the new scale.
    count.InvalidateBuffers();
    g_ScreenScaleX = 2.0f;
    g_ScreenScaleY = 2.0f;
    ASSERT_EQ(count.Restore(scope.Device()), 0);
    // The half pixel comes off before scaling, (312 - 0.5) * 2 = 623, unlike in the bitmap font,
    // where it comes off last.
    EXPECT_FLOAT_EQ(count.Vertices()[0].x, 623.0f);
    EXPECT_FLOAT_EQ(count.Vertices()[0].y, 799.0f);
    EXPECT_FLOAT_EQ(count.Vertices()[3].y, 2.0f * (399.5f + 23.5f));
    EXPECT_EQ(Shown(count), "1 , 2 3 4 L52");
    scope.Null()->ClearCalls();
    // There is no Upload after the restore, so Restore itself must have filled the new buffer for
    // the drawn vertices to be right.
    count.Render(scope.Device());
    auto draws = scope.Null()->Draws();
    ASSERT_EQ(draws.size(), 1u);
    auto drawn = NullDeviceScope::VerticesOf<SpriteVertex>(*draws[0]);
    ASSERT_FALSE(drawn.empty());
    EXPECT_FLOAT_EQ(drawn[0].x, 623.0f);
}

TEST(HudDigits, AFailedVertexBufferIsNeverLockedOrDrawn)
{
    NullDeviceScope scope;
    NullGfxFailCall("CreateVertexBuffer", 1);
    CHudDigits digits;
    // Create reports 1 even though the vertex buffer failed; HasBuffers is what tells the
    // difference.
    EXPECT_EQ(digits.Create(scope.Device(), 0, 0, HUD_DIGITS_COUNT), 1);
    EXPECT_FALSE(digits.HasBuffers());
    digits.SetValue(5);
    digits.Upload();
    scope.Null()->ClearCalls();
    digits.Render(scope.Device());
    // Without a buffer Render makes no device call at all, not even to set a state.
    EXPECT_TRUE(scope.Null()->Calls().empty());
    // A restore tries again and passes its failure up.
    NullGfxFailCall("CreateVertexBuffer", 1);
    EXPECT_LT(digits.Restore(scope.Device()), 0);
    // The second attempt succeeds because the fault was set for a single call, and the strip can
    // draw again without being created anew.
    EXPECT_EQ(digits.Restore(scope.Device()), 0);
    digits.Render(scope.Device());
    EXPECT_EQ(scope.Null()->CallsNamed("DrawIndexedPrimitive").size(), 1u);
}

TEST(PanelDigits, LayoutsShowValuesAtTheTableBoundaries)
{
    struct Case {
        int layout;
        int value;
        const char* shown;
        Range range;
    };
    // NUMBER hides leading cells and has no label, so a single digit is four indices from 24. TIME
    // always draws all five cells and takes the decimal digits as they stand: 1234 reads 12:34 and
    // is not a count of seconds.
    const Case cases[] = {
        {PANEL_DIGITS_NUMBER, 0, "0", {24, 4}},
        {PANEL_DIGITS_NUMBER, 9, "9", {24, 4}},
        {PANEL_DIGITS_NUMBER, 10, "1 0", {18, 10}},
        {PANEL_DIGITS_NUMBER, 50, "5 0", {18, 10}},
        {PANEL_DIGITS_NUMBER, 999, "9 9 9", {12, 16}},
        {PANEL_DIGITS_NUMBER, 1005, "1 , 0 0 5", {0, 28}},
        {PANEL_DIGITS_NUMBER, 20000, "9 , 9 9 9", {0, 28}},
        {PANEL_DIGITS_TIME, 0, "0 0 : 0 0", {0, 28}},
        {PANEL_DIGITS_TIME, 1234, "1 2 : 3 4", {0, 28}},
        {PANEL_DIGITS_TIME, 9959, "9 9 : 5 9", {0, 28}},
    };
    NullDeviceScope scope;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.layout) + " " + std::to_string(c.value));
        CPanelDigits digits;
        digits.Create(scope.Device(), 200, 100, c.layout);
        digits.SetValue(c.value);
        EXPECT_EQ(Shown(digits, true), c.shown);
        ExpectRange(digits, c.range);
        // Cells 16 apart, 18 wide and 21.5 tall, in unscaled pixels.
        const SpriteVertex* v = digits.Vertices();
        // Vertex 16 opens cell 4, at 4 * 16 = 64. Cells are two pixels wider than their spacing
        // and so overlap a little.
        EXPECT_FLOAT_EQ(v[16].x, 199.5f + 64);
        EXPECT_FLOAT_EQ(v[19].x, 199.5f + 64 + 18);
        EXPECT_FLOAT_EQ(v[19].y, 99.5f + 21.5f);
    }
    CPanelDigits digits;
    digits.Create(scope.Device(), 200, 100, PANEL_DIGITS_NUMBER);
    auto vbs = scope.Null()->CallsNamed("CreateVertexBuffer");
    ASSERT_FALSE(vbs.empty());
    // Five cells: 20 vertices of 28 bytes, and 28 indices of two bytes. The last creation is
    // looked at because the cases above made buffers on the same device.
    EXPECT_EQ(vbs.back()->args[0], 560u);
    EXPECT_EQ(scope.Null()->CallsNamed("CreateIndexBuffer").back()->args[0], 56u);
}

TEST(PanelDigits, PointsStripShowsEveryCellFromTheInterfaceSheet)
{
    NullDeviceScope scope(1280, 960);
    CPanelDigits points;
    points.CreateSeparated(scope.Device());
    // Unlike the NUMBER layout this strip keeps its leading zeros, so the range stays at all five
    // cells whatever the value.
    const int values[] = {0, 7, 1234, 9999, 15000};
    const char* shown[] = {"0 , 0 0 0", "0 , 0 0 7", "1 , 2 3 4", "9 , 9 9 9", "9 , 9 9 9"};
    for (int i = 0; i < 5; ++i) {
        points.SetSeparated(values[i]);
        EXPECT_EQ(Shown(points), shown[i]) << values[i];
        ExpectRange(points, {0, 28});
    }
    // Scaled from (103.5, 11.5); the separator is the narrow cell.
    EXPECT_FLOAT_EQ(points.Vertices()[0].x, 207.0f);
    // Cell 2, the hundreds, comes after the thousands digit and the comma, which take 32 pixels
    // together, or 64 at twice the size.
    EXPECT_FLOAT_EQ(points.Vertices()[8].x, 207.0f + 64.0f);
}

TEST(ScoreReadout, ValuesDrawRangesAndRowScale)
{
    struct Case {
        float value;
        const char* shown;
        Range range;
    };
    // The value counts thousandths. Below 10000 two leading cells are hidden, below 100000 one,
    // and above that all eight are drawn; the cap is 999.999.
    const Case cases[] = {
        {0, "0 . 0 0 0 L40", {12, 34}},         {500, "0 . 5 0 0 L40", {12, 34}},
        {9999, "9 . 9 9 9 L40", {12, 34}},      {10000, "1 0 . 0 0 0 L40", {6, 40}},
        {123456, "1 2 3 . 4 5 6 L40", {0, 46}}, {2500000, "9 9 9 . 9 9 9 L40", {0, 46}},
    };
    NullDeviceScope scope;
    CScoreReadout score;
    ASSERT_EQ(score.Create(scope.Device()), 1);
    // Eight cells: 32 vertices of 28 bytes, and 46 indices of two bytes.
    EXPECT_EQ(scope.Null()->CallsNamed("CreateVertexBuffer").back()->args[0], 896u);
    EXPECT_EQ(scope.Null()->CallsNamed("CreateIndexBuffer").back()->args[0], 92u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        score.SetValue(c.value);
        // Score digits sample 19 by 23 texels.
        EXPECT_FLOAT_EQ(score.Vertices()[3].u - score.Vertices()[0].u, 0.037109375f);
        EXPECT_EQ(Shown(score), c.shown);
        ExpectRange(score, c.range);
    }
    score.SetPosition(300, 100);
    const SpriteVertex* v = score.Vertices();
    EXPECT_FLOAT_EQ(v[0].x, 299.5f);
    EXPECT_FLOAT_EQ(v[3].x, 318.5f);
    // Cell 4 is the first digit after the point and cell 7 the label, which at 27 is taller than
    // the 23 of the digits.
    EXPECT_FLOAT_EQ(v[16].x, 299.5f + 72);
    EXPECT_FLOAT_EQ(v[28].x, 299.5f + 136);
    EXPECT_FLOAT_EQ(v[31].y, 99.5f + 27);
    score.SetRowScale(0.5f);
    // The row folds about its middle: half of 23 is 11.5, leaving 5.75 free above, so the digits
    // span 5.75 to 17.25. The label takes the same span and not half of its own 27.
    EXPECT_FLOAT_EQ(v[0].y, 99.5f + 5.75f);
    EXPECT_FLOAT_EQ(v[3].y, 99.5f + 17.25f);
    EXPECT_FLOAT_EQ(v[31].y, 99.5f + 17.25f);
    // A row unfolded to its full height: the label as tall as the digits,
    // through a device reset too, until the strip is placed again.
    score.SetRowScale(1.0f);
    EXPECT_FLOAT_EQ(v[28].y, 99.5f);
    EXPECT_FLOAT_EQ(v[31].y, 99.5f + 23);
    EXPECT_FLOAT_EQ(v[3].y, 99.5f + 23);
    // The row scale is part of what the strip remembers, so the label is still 23 tall after the
    // restore.
    score.InvalidateBuffers();
    ASSERT_EQ(score.Restore(scope.Device()), 0);
    EXPECT_FLOAT_EQ(score.Vertices()[31].y, 99.5f + 23);
    // Placing the strip lays it out afresh and gives the label its own height of 27 back. A caller
    // that needs both must therefore set the position before the row scale.
    score.SetPosition(300, 100);
    EXPECT_FLOAT_EQ(score.Vertices()[31].y, 99.5f + 27);
}
