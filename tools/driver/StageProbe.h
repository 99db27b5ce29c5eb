// What the driver reads of a running outing for its trace, its waits and its
// account of the day's results.
#pragma once

#include <cstdint>
#include <string>

class CScene;

struct StageProbe {
    bool isStage = false;
    int32_t stageState = -1;
    int32_t playPhase = -1;
};

StageProbe ProbeStage(CScene* scene);

// The results board as the player reads it, once its standings are made (the
// stage in its board states): the rank, the player's place (1 to 10, or 0 out
// of the top ten) and the ten rows' weights, the player's marked with a star.
// Empty when the scene shows no board.
std::string DescribeResultsBoard(CScene* scene);
