// The five tournament ranks, ROOKIE to MASTERS: what a paid entry costs and
// what the first three places pay. The rank select charges the entry, the
// flow table gives it back when spot select is left, and the results board
// pays the prizes.
#pragma once

#include <cstdint>

constexpr int32_t TOURNAMENT_RANKS = 5;
constexpr int32_t TOURNAMENT_PRIZE_PLACES = 3;

struct TournamentRank {
    int32_t entry;
    int32_t prizes[TOURNAMENT_PRIZE_PLACES];
};

constexpr TournamentRank kTournamentRanks[TOURNAMENT_RANKS] = {
    {1000, {1000, 500, 100}},  {1500, {1500, 750, 150}},  {2000, {2000, 1000, 200}},
    {3000, {3000, 1500, 300}}, {5000, {5000, 2500, 500}},
};

// The entry of a rank index, 0 outside 0 to 4.
constexpr int32_t TournamentEntry(int32_t rank)
{
    return rank >= 0 && rank < TOURNAMENT_RANKS ? kTournamentRanks[rank].entry : 0;
}
