#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "stage/hud/ResultsBoard.h"

// The fifteen rival anglers are the same people at every rank, each rank's
// table in its own order: the leader of rank 0 is second at rank 1, and the
// leader of ranks 2 to 4 is thirteenth at rank 0.
TEST(ResultsRivals, EveryRankNamesItsRivalsByTheirNameNumbers)
{
    struct Case {
        int32_t rank;
        int32_t row; // in the rank's table
        const char* name;
    };
    const Case cases[] = {
        {0, 0, "OLA"},  {0, 7, "HAL"},  {0, 12, "CAL"}, {0, 14, "AMOS"}, {1, 0, "KAY"},  {1, 1, "OLA"},  {1, 9, "CAL"},
        {1, 13, "NED"}, {2, 0, "CAL"},  {2, 8, "AMOS"}, {2, 9, "LEN"},   {2, 14, "GUS"}, {3, 0, "CAL"},  {3, 1, "GUS"},
        {3, 3, "AMOS"}, {3, 14, "NED"}, {4, 0, "CAL"},  {4, 5, "DORA"},  {4, 7, "BETH"}, {4, 14, "NED"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CResultsBoard::RivalName(c.rank, c.row), c.name) << "rank " << c.rank << " row " << c.row;
    for (int32_t rank = 0; rank < 5; ++rank) {
        std::set<std::string> names;
        for (int32_t row = 0; row < RESULTS_RIVALS; ++row) {
            names.insert(CResultsBoard::RivalName(rank, row));
            EXPECT_LE(std::strlen(CResultsBoard::RivalName(rank, row)), size_t(RESULTS_NAME_FITS))
                << "rank " << rank << " row " << row << ": the name stays inside its bar";
        }
        EXPECT_EQ(names.size(), 15u) << "rank " << rank << ": every angler once";
        EXPECT_EQ(names.count(""), 0u) << rank;
    }
    EXPECT_STREQ(CResultsBoard::RivalName(5, 0), "");
    EXPECT_STREQ(CResultsBoard::RivalName(0, 15), "");
}

// A row of the board is drawn with the name of the rival its standing holds,
// looked up in the board's rank, or the player's.
TEST(ResultsRivals, BoardRowsNameTheirAnglersAtTheBoardsRank)
{
    CResultsBoard board;
    std::strcpy(board.m_PlayerName, "KIT");
    board.m_Standings[0] = {RESULTS_PLAYER, 9000.0f};
    board.m_Standings[1] = {0, 8000.0f};
    board.m_Standings[2] = {14, 7000.0f};
    const char* const rowOne[5] = {"OLA", "KAY", "CAL", "CAL", "CAL"};
    const char* const rowTwo[5] = {"AMOS", "AMOS", "GUS", "NED", "NED"};
    for (int32_t rank = 0; rank < 5; ++rank) {
        board.m_Rank = rank;
        EXPECT_STREQ(board.RowName(0), "KIT") << rank;
        EXPECT_STREQ(board.RowName(1), rowOne[rank]) << rank;
        EXPECT_STREQ(board.RowName(2), rowTwo[rank]) << rank;
    }
}
