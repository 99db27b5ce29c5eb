#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/app/SharedResources.h"
#include "engine/platform/GameRandom.h"
#include "engine/platform/PlayerProfile.h"
#include "frontend/screens/MenuTestSupport.h"
#include "stage/hud/ResultPanel.h"
#include "stage/hud/ResultsBoard.h"
#include "stage/play/StageRecords.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

namespace {

class ResultsTest : public ::testing::Test {
protected:
    NullDeviceScope m_Gfx;
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};
    CSharedResources m_Shared;
    CPlayerProfile m_Profile;
    MenuTestInput m_Input;

    // Steps the board until it is done, pressing Z every 12th step.
    int Finish(CResultsBoard& board)
    {
        int steps = 0;
        while (!board.IsDone() && steps < 2000) {
            board.Update(m_Input.Next(steps % 12 == 11 ? std::initializer_list<uint8_t>{DIK_Z}
                                                      : std::initializer_list<uint8_t>{}));
            ++steps;
        }
        return steps;
    }
};

} // namespace

TEST_F(ResultsTest, StandingsAreSortedStablyWithThePlayerFirstAmongEquals)
{
    CResultsBoard board;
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
    std::copy(std::begin(board.m_Standings), std::end(board.m_Standings), first);
    GameSrand(1234);
    board.MakeStandings(0.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(board.m_Standings[i].angler, first[i].angler);
    // A tie with a rival puts the player ahead of it.
    GameSrand(1234);
    board.MakeStandings(0.0f);
    const float third = board.m_Standings[2].weight;
    const int32_t thirdRival = board.m_Standings[2].angler;
    GameSrand(1234);
    board.MakeStandings(third);
    EXPECT_EQ(board.m_PlayerPlace, 2);
    EXPECT_EQ(board.m_Standings[3].angler, thirdRival);
}

TEST_F(ResultsTest, BoardPaysThePrizeAndEndsWithItsResult)
{
    struct Case {
        const char* name;
        int32_t rank;
        float weight;
        uint16_t maskBefore;
        int32_t place;     // expected, or 15
        int32_t points;    // paid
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
        EXPECT_EQ(m_Profile.m_Points, 100 + c.points);
        EXPECT_EQ(m_Profile.m_PrizeMask, c.maskAfter);
        Finish(board);
        EXPECT_EQ(board.Result(), c.result);
        EXPECT_EQ(m_Profile.m_SpecialBass, c.result == RESULTS_ALL_RANKS ? 1u : 0u);
        if (c.result == RESULTS_PLACED) {
            EXPECT_FLOAT_EQ(board.m_PrizeShown, static_cast<float>(c.points));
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
    probe.MakeStandings(-1.0f);
    CCatchStats stats;
    stats.Clear();
    // Just above the eleventh: the player is tenth.
    stats.m_Total = std::nextafter(probe.m_Standings[9].weight, 1e9f);
    CResultsBoard board;
    GameSrand(5);
    board.Init(m_Gfx.Device(), &m_Shared, &m_Profile, &stats);
    EXPECT_EQ(board.m_PlayerPlace, 9);
    EXPECT_EQ(board.m_MessageKind, 1);
    EXPECT_EQ(m_Profile.m_Points, 0);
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
    while (board.m_State != CResultsBoard::COUNT && steps < 1000) {
        board.Update(m_Input.Next(board.m_State == CResultsBoard::WAIT ? std::initializer_list<uint8_t>{DIK_Z}
                                                                       : std::initializer_list<uint8_t>{}));
        ++steps;
    }
    ASSERT_EQ(board.m_State, CResultsBoard::COUNT);
    for (int i = 0; i < 12; ++i)
        board.Update(m_Input.Next());
    board.Update(m_Input.Next({DIK_Z}));
    EXPECT_EQ(board.m_State, CResultsBoard::FINAL_WAIT);
    EXPECT_FLOAT_EQ(board.m_PrizeShown, 1500.0f);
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
    const Case cases[] = {{1, 0, 1000, RESULT_PANEL_SUCCESS}, {1, 2, 1500, RESULT_PANEL_SUCCESS},
                          {1, 4, 2000, RESULT_PANEL_SUCCESS}, {0, 3, 0, RESULT_PANEL_FAILURE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goal);
        m_Profile.m_EventGoalMet = c.goalMet;
        m_Profile.m_EventChoice = c.goal;
        m_Profile.m_Points = 10;
        CResultPanel panel;
        ASSERT_EQ(panel.Init(m_Gfx.Device(), &m_Shared, &m_Profile), 1);
        EXPECT_EQ(m_Profile.m_Points, 10 + c.paid);
        int steps = 0;
        while (!panel.IsDone() && steps < 1000) {
            panel.Update(m_Input.Next(steps % 12 == 11 ? std::initializer_list<uint8_t>{DIK_Z}
                                                       : std::initializer_list<uint8_t>{}));
            ++steps;
        }
        EXPECT_EQ(panel.Result(), c.result);
        if (c.goalMet) {
            EXPECT_FLOAT_EQ(panel.m_PrizeShown, static_cast<float>(c.paid));
        }
    }
    // The failure wait takes the left button without a guard.
    m_Profile.m_EventGoalMet = 0;
    CResultPanel panel;
    panel.Init(m_Gfx.Device(), &m_Shared, &m_Profile);
    while (panel.m_State != CResultPanel::FAILURE_WAIT)
        panel.Update(m_Input.Next());
    panel.Update(m_Input.Next({}, true));
    EXPECT_TRUE(panel.IsDone());
}
