/*
 * Plays the stage's results board and the event's result panel on a null device and checks places,
 * prizes, timing, layout and sounds. A case fills in the profile, and for the board a catch total,
 * before Init, because Init already ranks the player, pays the points and marks the rank; the
 * Updates that follow play out the show and lead to Result. The rivals come from the game's random
 * generator, so a case that needs known rivals seeds it immediately before they are drawn.
 * Appearance is read from sprite vertices and object state, not from rendered pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/app/SharedResources.h"
#include "engine/platform/GameRandom.h"
#include "engine/platform/PlayerProfile.h"
#include "frontend/screens/MenuTestSupport.h"
#include "stage/hud/ResultPanel.h"
#include "stage/hud/ResultsBoard.h"
#include "stage/play/rules/StageRecords.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"
#include "support/SoundIdRecorder.h"

namespace {

// GoogleTest builds a new fixture for each test, but the cases looped over inside one test share
// its profile. Those loops therefore set the profile fields they depend on again before each Init.
class ResultsTest : public ::testing::Test {
protected:
    // Members are built from top to bottom and destroyed in reverse, so the device and the working
    // directory are in place before the shared resources are built and outlast them.
    NullDeviceScope m_Gfx;
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};
    CSharedResources m_Shared;
    CPlayerProfile m_Profile;
    MenuTestInput m_Input;

    // Steps the board until it is done, pressing Z every 12th step.
    int Finish(CResultsBoard& board)
    {
        int steps = 0;
        // The limit turns a board that never finishes into failed expectations instead of a hang.
        // Presses fall on steps 11, 23, 35 and so on, with eleven empty steps between them, so
        // each is a fresh press. One may land inside the prize count and cut it short, which must
        // not change the final amount.
        while (!board.IsDone() && steps < 2000) {
            board.Update(m_Input.Next(steps % 12 == 11 ? std::initializer_list<uint8_t>{DIK_Z}
                                                       : std::initializer_list<uint8_t>{}));
            ++steps;
        }
        return steps;
    }
};

// The same with the interface sounds heard by id.
class ResultsSoundTest : public ResultsTest {
protected:
    // Built after the base fixture and destroyed before it, so the sound bank it is given exists
    // for the recorder's whole life.
    SoundIdRecorder m_Sounds{m_Shared.m_SoundBank};

    // Steps until done, pressing Z every 12th step of the waits only, so
    // that the prize always counts to its end.
    void FinishWaiting(CResultsBoard& board)
    {
        // The step number keeps running through the animated states, but a press that would fall
        // there is left out. A full count therefore gives its whole run of ticks, which the
        // expected sound lists rely on.
        for (int steps = 0; !board.IsDone() && steps < 2000; ++steps) {
            const bool waiting = board.m_State == CResultsBoard::WAIT || board.m_State == CResultsBoard::FINAL_WAIT;
            board.Update(waiting && steps % 12 == 11 ? m_Input.Next({DIK_Z}) : m_Input.Next());
        }
    }
};

// Where a sprite shows, in layout pixels (the device is 640 by 480).
float Left(const CSprite2D& s) { return s.Vertices()[0].x + 0.5f; }
// The vertices lie half a pixel up and left of the layout position, so positions add 0.5 back.
// Height needs no such correction, as the shift cancels in the difference.
float Top(const CSprite2D& s) { return s.Vertices()[0].y + 0.5f; }
float Height(const CSprite2D& s) { return s.Vertices()[2].y - s.Vertices()[0].y; }
// Averages the top edge (vertex 0) and the bottom edge (vertex 2), so it stays put while a row
// opens evenly both ways.
float Middle(const CSprite2D& s) { return (s.Vertices()[0].y + s.Vertices()[2].y) / 2 + 0.5f; }
// The colour is packed with alpha in its top byte; the lower 24 bits hold red, green and blue.
uint32_t Alpha(const CSprite2D& s) { return s.Vertices()[0].colour >> 24; }
uint32_t Alpha(const CDigitStrip& s) { return s.Vertices()[0].colour >> 24; }

// Expands runs of (id, count) into a flat list: {{2, 1}, {8, 30}, {3, 1}} becomes one 2, thirty 8s
// and one 3, 32 entries in all.
std::vector<int32_t> Repeated(std::initializer_list<std::pair<int32_t, int>> runs)
{
    std::vector<int32_t> out;
    for (const auto& [id, count] : runs)
        out.insert(out.end(), static_cast<size_t>(count), id);
    return out;
}

} // namespace

TEST_F(ResultsTest, StandingsAreSortedStablyWithThePlayerFirstAmongEquals)
{
    CResultsBoard board;
    // MakeStandings works without Init here; it needs only the rank, whose rivals it draws, and a
    // seeded generator.
    board.m_Rank = 0;
    GameSrand(1234);
    board.MakeStandings(0.0f);
    // Rival 13 of rank 0's table (name 1, catches 0/2/0/...) and others:
    // every rival caught something, so a player with nothing is last.
    EXPECT_EQ(board.m_Standings[15].angler, RESULTS_PLAYER);
    EXPECT_EQ(board.m_PlayerPlace, RESULTS_OUT_OF_TOP_TEN);
    for (int i = 1; i < 16; ++i)
        EXPECT_GE(board.m_Standings[i - 1].weight, board.m_Standings[i].weight);
    // The same seed gives the same board.
    ResultsEntry first[16];
    // Copied out because the next MakeStandings overwrites the board's standings.
    std::copy(std::begin(board.m_Standings), std::end(board.m_Standings), first);
    GameSrand(1234);
    board.MakeStandings(0.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(board.m_Standings[i].angler, first[i].angler);
    // A tie with a rival puts the player ahead of it.
    GameSrand(1234);
    board.MakeStandings(0.0f);
    // With the player last, index 2 holds a rival. Its weight and identity are kept before the
    // standings are made again, and the repeated seed brings the same rival back. Given exactly
    // that weight, the player takes index 2 and the rival drops to index 3.
    const float third = board.m_Standings[2].weight;
    const int32_t thirdRival = board.m_Standings[2].angler;
    GameSrand(1234);
    board.MakeStandings(third);
    EXPECT_EQ(board.m_PlayerPlace, 2);
    EXPECT_EQ(board.m_Standings[3].angler, thirdRival);
}

TEST_F(ResultsTest, BoardPaysThePrizeAndEndsWithItsResult)
{
    // The mask has one bit per rank, 1 << rank: rank 4 sets 0x10 and rank 0 sets 0x01. In the last
    // case 0x1D lacks only bit 1, so winning rank 1 completes 0x1F and changes the result to
    // RESULTS_ALL_RANKS.
    struct Case {
        const char* name;
        int32_t rank;
        float weight;
        uint16_t maskBefore;
        int32_t place;  // expected, or 15
        int32_t points; // paid
        uint16_t maskAfter;
        int32_t result;
    };
    const Case cases[] = {
        {"first at rank 4", 4, 99999.0f, 0, 0, 5000, 0x10, RESULTS_PLACED},
        {"first at rank 0", 0, 99999.0f, 0, 0, 1000, 0x01, RESULTS_PLACED},
        {"nothing caught", 2, 0.0f, 0, 15, 0, 0, RESULTS_UNPLACED},
        {"the fifth rank won", 1, 99999.0f, 0x1D, 0, 1500, 0x1F, RESULTS_ALL_RANKS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Profile.m_RankIndex = c.rank;
        // Starting from 100 rather than zero shows that the prize is added to the points and does
        // not replace them.
        m_Profile.m_Points = 100;
        m_Profile.m_PrizeMask = c.maskBefore;
        m_Profile.m_SpecialBass = 0;
        CCatchStats stats;
        stats.Clear();
        stats.m_Total = c.weight;
        CResultsBoard board;
        GameSrand(77);
        ASSERT_EQ(board.Init(m_Gfx.Device(), &m_Shared, &m_Profile, &stats), 1);
        EXPECT_EQ(board.m_PlayerPlace, c.place);
        // Checked before the first Update: the payment is made in Init, so the count shown later
        // is display only and cutting it short costs the player nothing.
        EXPECT_EQ(m_Profile.m_Points, 100 + c.points);
        EXPECT_EQ(m_Profile.m_PrizeMask, c.maskAfter);
        Finish(board);
        EXPECT_EQ(board.Result(), c.result);
        EXPECT_EQ(m_Profile.m_SpecialBass, c.result == RESULTS_ALL_RANKS ? 1u : 0u);
        // The shown amount is compared only for a placed result, since the other two endings skip
        // the count.
        if (c.result == RESULTS_PLACED) {
            EXPECT_FLOAT_EQ(board.m_PrizeCount.m_Shown, static_cast<float>(c.points));
        }
    }
}

TEST_F(ResultsTest, TenthPlacePaysNothingButMarksTheRank)
{
    m_Profile.m_RankIndex = 3;
    m_Profile.m_Points = 0;
    m_Profile.m_PrizeMask = 0;
    CResultsBoard probe;
    probe.m_Rank = 3;
    GameSrand(5);
    // A weight of -1 is below every rival's, so the probe holds the fifteen rivals at indices 0 to
    // 14 and index 9 is the tenth-best rival. A player just heavier than that one takes index 9
    // and pushes it to eleventh.
    probe.MakeStandings(-1.0f);
    CCatchStats stats;
    stats.Clear();
    // Just above the eleventh: the player is tenth.
    stats.m_Total = std::nextafter(probe.m_Standings[9].weight, 1e9f);
    CResultsBoard board;
    // The same seed as the probe's, set directly before Init, makes the real board draw the same
    // rivals. Without it the weight taken from the probe would no longer mean tenth place.
    GameSrand(5);
    board.Init(m_Gfx.Device(), &m_Shared, &m_Profile, &stats);
    EXPECT_EQ(board.m_PlayerPlace, 9);
    EXPECT_EQ(board.m_MessageKind, 1);
    EXPECT_EQ(m_Profile.m_Points, 0);
    // Rank 3 is bit 3, 0x08. The rank is marked for any place in the top ten, even one that pays
    // nothing.
    EXPECT_EQ(m_Profile.m_PrizeMask, 0x08);
    Finish(board);
    EXPECT_EQ(board.Result(), RESULTS_PLACED);
}

TEST_F(ResultsTest, ThePrizeCountCanBeCutShortAndEndsOnTheExactPrize)
{
    m_Profile.m_RankIndex = 1;
    m_Profile.m_PrizeMask = 0;
    CCatchStats stats;
    stats.Clear();
    stats.m_Total = 99999.0f;
    CResultsBoard board;
    board.Init(m_Gfx.Device(), &m_Shared, &m_Profile, &stats);
    int steps = 0;
    // Z is sent only while the board waits. No press is sent during the fades, and the loop stops
    // on the update that enters COUNT, before any counting has been done.
    while (board.m_State != CResultsBoard::COUNT && steps < 1000) {
        board.Update(m_Input.Next(board.m_State == CResultsBoard::WAIT ? std::initializer_list<uint8_t>{DIK_Z}
                                                                       : std::initializer_list<uint8_t>{}));
        ++steps;
    }
    ASSERT_EQ(board.m_State, CResultsBoard::COUNT);
    for (int i = 0; i < 12; ++i)
        board.Update(m_Input.Next());
    // Twelve of the count's thirty frames have run, so the press lands well before its natural
    // end. It must jump to the full 1500 and leave COUNT within this one update.
    board.Update(m_Input.Next({DIK_Z}));
    EXPECT_EQ(board.m_State, CResultsBoard::FINAL_WAIT);
    EXPECT_FLOAT_EQ(board.m_PrizeCount.m_Shown, 1500.0f);
    // Drops the draws recorded so far, so that the number checked below belongs to this single
    // Render.
    m_Gfx.Null()->ClearCalls();
    board.Render(m_Gfx.Device());
    EXPECT_GT(m_Gfx.Null()->Draws().size(), 30u);
}

TEST_F(ResultsTest, ResultPanelSucceedsOrFails)
{
    struct Case {
        int32_t goalMet, goal;
        int32_t paid, result;
    };
    // The amount depends on which goal was chosen: 0 pays 1000, 2 pays 1500 and 4 pays 2000. A
    // goal not met pays nothing, whichever it was.
    const Case cases[] = {{1, 0, 1000, RESULT_PANEL_SUCCESS},
                          {1, 2, 1500, RESULT_PANEL_SUCCESS},
                          {1, 4, 2000, RESULT_PANEL_SUCCESS},
                          {0, 3, 0, RESULT_PANEL_FAILURE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goal);
        m_Profile.m_EventGoalMet = c.goalMet;
        m_Profile.m_EventChoice = c.goal;
        m_Profile.m_Points = 10;
        CResultPanel panel;
        ASSERT_EQ(panel.Init(m_Gfx.Device(), &m_Shared, &m_Profile), 1);
        // As with the board, the points are in the profile as soon as Init returns.
        EXPECT_EQ(m_Profile.m_Points, 10 + c.paid);
        int steps = 0;
        while (!panel.IsDone() && steps < 1000) {
            panel.Update(m_Input.Next(steps % 12 == 11 ? std::initializer_list<uint8_t>{DIK_Z}
                                                       : std::initializer_list<uint8_t>{}));
            ++steps;
        }
        EXPECT_EQ(panel.Result(), c.result);
        if (c.goalMet) {
            EXPECT_FLOAT_EQ(panel.m_PrizeCount.m_Shown, static_cast<float>(c.paid));
        }
    }
    // The failure wait takes the left button without a guard.
    m_Profile.m_EventGoalMet = 0;
    CResultPanel panel;
    panel.Init(m_Gfx.Device(), &m_Shared, &m_Profile);
    while (panel.m_State != CResultPanel::FAILURE_WAIT)
        panel.Update(m_Input.Next());
    // The loop above stops on the update that enters FAILURE_WAIT, so this click falls on the very
    // first update of the wait. A delay like the one after the prize count would swallow it.
    panel.Update(m_Input.Next({}, true));
    EXPECT_TRUE(panel.IsDone());
}

TEST_F(ResultsSoundTest, TheBoardSlidesInUnfoldsRowByRowPulsesAndFadesInItsMessageAndPrize)
{
    ASSERT_TRUE(m_Sounds.Ok());
    m_Profile.m_RankIndex = 1;
    m_Profile.m_PrizeMask = 0;
    CCatchStats stats;
    stats.Clear();
    stats.m_Total = 99999.0f;
    CResultsBoard board;
    GameSrand(31);
    ASSERT_EQ(board.Init(m_Gfx.Device(), &m_Shared, &m_Profile, &stats), 1);
    ASSERT_EQ(board.m_PlayerPlace, 0);
    const CSprite2D& title = board.m_Frame.m_Title;
    const CSprite2D& heading = board.m_Frame.m_Heading;
    const CSprite2D& banner = board.m_RankBanner;

    // The band comes in from 512 pixels off the left edge (and 8 more) and
    // closes a tenth of the way to its place each step; the heading and the
    // rank banner ride on it. −512 × 0.9^60 is the first step above −1:
    // there it rests and the rows begin.
    int updates = 0;
    float before = 0;
    // Update 1 shows the start, -512 - 8 = -520. From then on the distance from the resting place
    // at -8 shrinks by a tenth: update 2 shows -460.8 - 8 = -468.8.
    while (board.m_State == CResultsBoard::SLIDE_IN && updates < 200) {
        board.Update(m_Input.Next());
        ++updates;
        SCOPED_TRACE(updates);
        if (updates == 1) {
            EXPECT_FLOAT_EQ(Left(title), -520.0f);
        } else if (board.m_State == CResultsBoard::SLIDE_IN) {
            EXPECT_NEAR(Left(title) + 8.0f, 0.9f * (before + 8.0f), 1e-3f);
        }
        before = Left(title);
        // Constant offsets from the title prove that all three move as one; their tops do not
        // change during the slide.
        EXPECT_NEAR(Left(heading) - Left(title), 268.0f, 1e-3f);
        EXPECT_NEAR(Left(banner) - Left(title), 12.0f, 1e-3f);
        EXPECT_FLOAT_EQ(Top(title), 12.0f);
        EXPECT_FLOAT_EQ(Top(heading), 16.0f);
        EXPECT_FLOAT_EQ(Top(banner), 20.0f);
    }
    EXPECT_EQ(updates, 60);
    // Update 59 shows the band about 1.14 pixels short of its rest, and one more tenth would leave
    // 1.02. The update that ends the slide must already be within 1 (512 × 0.9^60 is about 0.92),
    // which is why the loop leaves it out of the ratio check.
    EXPECT_GT(Left(title), -9.0f);
    EXPECT_LT(Left(title), -8.0f);

    // Row k opens from its middle in frame 8k of the unfolding, a twentieth
    // of its height a frame; the unfolding lasts 101 frames.
    struct RowCheck {
        int frame, row;
        float scale;
    };
    const RowCheck rows[] = {{0, 0, 0.05f}, {9, 0, 0.5f},   {19, 0, 1.0f}, {7, 1, 0.0f},   {8, 1, 0.05f},
                             {17, 1, 0.5f}, {27, 1, 1.0f},  {71, 9, 0.0f}, {72, 9, 0.05f}, {81, 9, 0.5f},
                             {91, 9, 1.0f}, {100, 9, 1.0f}, {100, 0, 1.0f}};
    // The scale of row k in frame f is (f - 8k + 1) / 20, held between 0 and 1. Row 1 in frame 17
    // gives 10 / 20 = 0.5, and row 9 begins in frame 72 and is full in frame 91, leaving nine more
    // frames before the wait.
    for (int frame = 0; frame <= 100; ++frame) {
        EXPECT_EQ(board.m_State, CResultsBoard::UNFOLD) << frame;
        board.Update(m_Input.Next());
        for (const RowCheck& c : rows) {
            if (c.frame != frame) continue;
            SCOPED_TRACE(std::to_string(frame) + " row " + std::to_string(c.row));
            // Rows are 40 pixels apart, so row 9 is centred on 92 + 360 = 452.
            const float y = 40.0f * static_cast<float>(c.row);
            EXPECT_NEAR(Height(board.m_NameBars[c.row]), 40.0f * c.scale, 1e-3f);
            EXPECT_NEAR(Height(board.m_ScoreBars[c.row]), 40.0f * c.scale, 1e-3f);
            EXPECT_NEAR(Height(board.m_Places[c.row]), 32.0f * c.scale, 1e-3f);
            const SpriteVertex* digits = board.m_Scores[c.row].Vertices();
            EXPECT_NEAR(digits[2].y - digits[0].y, 23.0f * c.scale, 1e-3f);
            if (c.scale > 0.0f) {
                EXPECT_NEAR(Middle(board.m_NameBars[c.row]), 92.0f + y, 1e-3f);
                EXPECT_NEAR(Middle(board.m_ScoreBars[c.row]), 92.0f + y, 1e-3f);
                EXPECT_NEAR(Middle(board.m_Places[c.row]), 92.0f + y, 1e-3f);
            }
        }
        for (int k = 1; k < RESULTS_ROWS; ++k)
            EXPECT_GE(board.m_RowScale[k - 1], board.m_RowScale[k]) << "rows open top to bottom";
        EXPECT_EQ(Alpha(board.m_HighlightName), 0u) << "no highlight before the rows are open";
    }
    EXPECT_EQ(board.m_State, CResultsBoard::WAIT);
    EXPECT_TRUE(m_Sounds.Take().empty()) << "the board comes in silently";

    // Waiting, the player's row pulses between 32 and 224, six a frame.
    int32_t low = 255, high = 0, turns = 0, last = -1, lastStep = 0;
    // Going from 32 to 224 takes 192 / 6 = 32 frames, so the ends are reached in frames 32, 64, 96
    // and 128. The step changes sign one frame after each, in frames 33, 65, 97 and 129, so 130
    // frames just take in the fourth turn.
    for (int frame = 1; frame <= 130; ++frame) {
        board.Update(m_Input.Next());
        const int32_t a = static_cast<int32_t>(Alpha(board.m_HighlightName));
        EXPECT_EQ(Alpha(board.m_HighlightScore), static_cast<uint32_t>(a));
        // Only alpha pulses; the red, green and blue of the highlight stay fixed.
        EXPECT_EQ(board.m_HighlightName.Vertices()[0].colour & 0xFFFFFFu, 0x4A59A6u);
        if (frame == 1) {
            EXPECT_EQ(a, 38);
        }
        if (last >= 0) {
            const int32_t step = a - last;
            EXPECT_EQ(std::abs(step), 6) << frame;
            // Adds one when the direction flips. The zero in lastStep keeps the first measured
            // step from counting as a turn.
            turns += lastStep != 0 && step != lastStep;
            lastStep = step;
        }
        last = a;
        low = std::min(low, a);
        high = std::max(high, a);
    }
    EXPECT_EQ(low, 32);
    EXPECT_EQ(high, 224);
    EXPECT_EQ(turns, 4) << "one turn each 32 frames";
    // The player is first, so the highlight lies on row 0: its centre at 92 less half of the
    // 40-pixel height.
    EXPECT_FLOAT_EQ(Top(board.m_HighlightName), 72.0f);
    EXPECT_EQ(board.m_State, CResultsBoard::WAIT);

    // A press brings the message in over a darkening lake: eight a frame,
    // the shade at half of it; 32 frames, then the prize.
    board.Update(m_Input.Next({DIK_Z}));
    EXPECT_EQ(board.m_State, CResultsBoard::MESSAGE);
    // Take also empties the recorder, so each call hears only what was played since the one
    // before.
    EXPECT_EQ(m_Sounds.Take(), std::vector<int32_t>{2});
    struct FadeCheck {
        int frame;
        uint32_t alpha, shade;
    };
    const FadeCheck message[] = {{1, 8, 4}, {16, 128, 64}, {31, 248, 124}, {32, 255, 127}};
    // Runs on from one table entry to the next. In frame 32 alpha would be 8 × 32 = 256 and is
    // held at 255, whose half, rounded down, is the shade's 127.
    int frame = 0;
    for (const FadeCheck& c : message) {
        while (frame < c.frame) {
            EXPECT_EQ(board.m_State, CResultsBoard::MESSAGE);
            board.Update(m_Input.Next());
            ++frame;
        }
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(Alpha(board.m_Message), c.alpha);
        EXPECT_EQ(Alpha(board.m_SubMessage), c.alpha);
        EXPECT_EQ(Alpha(board.m_Frame.m_Shade), c.shade);
        EXPECT_EQ(board.m_Frame.m_Shade.Vertices()[0].colour & 0xFFFFFFu, 0u) << "black";
        EXPECT_EQ(Alpha(board.m_PrizeLabel), 0u);
    }
    EXPECT_EQ(board.m_State, CResultsBoard::PRIZE_IN);

    // The prize label and read-out fade in the same way, then the prize
    // counts up in 30 frames with a tick each frame.
    const FadeCheck prize[] = {{1, 8, 0}, {16, 128, 0}, {32, 255, 0}};
    // Starts again for the prize's own fade. The shade column of this table is not looked at.
    frame = 0;
    for (const FadeCheck& c : prize) {
        while (frame < c.frame) {
            EXPECT_EQ(board.m_State, CResultsBoard::PRIZE_IN);
            board.Update(m_Input.Next());
            ++frame;
        }
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(Alpha(board.m_PrizeLabel), c.alpha);
        EXPECT_EQ(Alpha(board.m_Prize), c.alpha);
    }
    EXPECT_EQ(board.m_State, CResultsBoard::COUNT);
    EXPECT_TRUE(m_Sounds.Take().empty());
    // The count rises by 1500 / 30 = 50 a frame, so frame 15 shows 750. The last tick sounds in
    // the same update that moves on to FINAL_WAIT.
    for (frame = 1; frame <= 30; ++frame) {
        board.Update(m_Input.Next());
        EXPECT_EQ(m_Sounds.Take(), std::vector<int32_t>{8}) << frame;
        if (frame == 15) {
            EXPECT_FLOAT_EQ(board.m_PrizeCount.m_Shown, 750.0f);
        }
    }
    EXPECT_EQ(board.m_State, CResultsBoard::FINAL_WAIT);
    EXPECT_FLOAT_EQ(board.m_PrizeCount.m_Shown, 1500.0f);

    // The last press needs 150 ms after the count's end.
    board.Update(m_Input.Next({DIK_Z}));
    EXPECT_FALSE(board.IsDone());
    for (int i = 0; i < 9; ++i)
        board.Update(m_Input.Next());
    // The refused press and nine empty updates make ten updates since the count ended, enough for
    // the guard, and Z has been released in between.
    board.Update(m_Input.Next({DIK_Z}));
    EXPECT_TRUE(board.IsDone());
    EXPECT_EQ(board.Result(), RESULTS_PLACED);
    // This covers both presses, so a single 3 also proves that the refused one was silent.
    EXPECT_EQ(m_Sounds.Take(), std::vector<int32_t>{3});
}

TEST_F(ResultsSoundTest, EachEndOfTheBoardAndThePanelPlaysItsSounds)
{
    ASSERT_TRUE(m_Sounds.Ok());
    struct Board {
        const char* name;
        int32_t rank;
        float weight; // < 0: just above the eleventh's
        uint16_t mask;
        std::vector<int32_t> sounds;
    };
    const Board boards[] = {
        {"first: the message, the count's ticks, the end", 2, 99999.0f, 0, Repeated({{2, 1}, {8, 30}, {3, 1}})},
        {"tenth: the message and the end, no prize", 3, -1.0f, 0, {2, 3}},
        {"out of the top ten: the end at the first press", 0, 0.0f, 0, {3}},
        {"every rank won: the end at the first press", 4, 99999.0f, 0x0F, {3}},
    };
    for (const Board& c : boards) {
        SCOPED_TRACE(c.name);
        m_Profile.m_RankIndex = c.rank;
        m_Profile.m_PrizeMask = c.mask;
        m_Profile.m_SpecialBass = 0;
        CCatchStats stats;
        stats.Clear();
        stats.m_Total = c.weight;
        // A negative weight asks for tenth place, found with a probe on the same seed as the board
        // below.
        if (c.weight < 0) {
            CResultsBoard probe;
            probe.m_Rank = c.rank;
            GameSrand(9);
            probe.MakeStandings(-1.0f);
            stats.m_Total = std::nextafter(probe.m_Standings[9].weight, 1e9f);
        }
        CResultsBoard board;
        GameSrand(9);
        board.Init(m_Gfx.Device(), &m_Shared, &m_Profile, &stats);
        FinishWaiting(board);
        EXPECT_TRUE(board.IsDone());
        // Taking the sounds here also clears them for the next case.
        EXPECT_EQ(m_Sounds.Take(), c.sounds);
    }

    // The event's panel: the same band, then the message, the prize or the
    // failure; each step where the board's would be.
    struct Panel {
        int32_t goalMet;
        int32_t countBegins; // the update in which the count starts, or -1
        std::vector<int32_t> sounds;
    };
    // The panel has no rows to unfold and no press before its message: 60 updates of slide, 32 of
    // message and 32 of prize fade put the start of the count at update 124. With no such press,
    // sound 2 is absent too.
    const Panel panels[] = {{1, 60 + 32 + 32, Repeated({{8, 30}, {3, 1}})}, {0, -1, {3}}};
    for (const Panel& c : panels) {
        SCOPED_TRACE(c.goalMet);
        m_Profile.m_EventGoalMet = c.goalMet;
        m_Profile.m_EventChoice = 1;
        CResultPanel panel;
        ASSERT_EQ(panel.Init(m_Gfx.Device(), &m_Shared, &m_Profile), 1);
        // Indexed by state, this holds the update in which the panel entered it, counted from 1,
        // or -1 if it never did.
        int32_t began[CResultPanel::FINAL_WAIT + 1];
        std::fill(std::begin(began), std::end(began), -1);
        for (int steps = 1; !panel.IsDone() && steps < 1000; ++steps) {
            const bool waiting =
                panel.m_State == CResultPanel::FAILURE_WAIT || panel.m_State == CResultPanel::FINAL_WAIT;
            const int32_t state = panel.m_State;
            panel.Update(waiting && steps % 12 == 0 ? m_Input.Next({DIK_Z}) : m_Input.Next());
            if (panel.m_State != state) began[panel.m_State] = steps;
            // Sixteen frames into the message, alpha is 16 × 8 = 128 and the shade half of that,
            // the same fade as the board's.
            if (panel.m_State == CResultPanel::MESSAGE && steps == 60 + 16) {
                EXPECT_EQ(Alpha(panel.m_Message), 128u);
                EXPECT_EQ(Alpha(panel.m_Frame.m_Shade), 64u);
            }
        }
        EXPECT_EQ(began[CResultPanel::MESSAGE], 60);
        EXPECT_EQ(began[c.goalMet ? CResultPanel::PRIZE_IN : CResultPanel::FAILURE_WAIT], 60 + 32);
        // For the unmet goal this expects -1, so the failure path must never enter the count.
        EXPECT_EQ(began[CResultPanel::COUNT], c.countBegins);
        if (c.goalMet) {
            EXPECT_EQ(began[CResultPanel::FINAL_WAIT], c.countBegins + 30);
        }
        EXPECT_EQ(m_Sounds.Take(), c.sounds);
    }
}
