#include "StageProbe.h"

#include <cstdio>

#include "stage/play/Stage.h"

StageProbe ProbeStage(CScene* scene)
{
    StageProbe probe;
    if (auto* stage = dynamic_cast<CStage*>(scene)) {
        probe.isStage = true;
        probe.stageState = stage->m_StageState;
        probe.playPhase = stage->m_PlayPhase;
    }
    return probe;
}

std::string DescribeResultsBoard(CScene* scene)
{
    auto* stage = dynamic_cast<CStage*>(scene);
    if (!stage || (stage->m_StageState != 9 && stage->m_StageState != 16)) {
        return {};
    }
    const CResultsBoard& board = stage->m_ResultsBoard;
    const int32_t place = board.m_PlayerPlace == RESULTS_OUT_OF_TOP_TEN ? 0 : board.m_PlayerPlace + 1;
    char text[64];
    std::snprintf(text, sizeof text, "rank %d place %d weights", board.m_Rank, place);
    std::string out = text;
    for (int32_t i = 0; i < RESULTS_ROWS; ++i) {
        const ResultsEntry& e = board.m_Standings[i];
        std::snprintf(text, sizeof text, " %.0f%s", static_cast<double>(e.weight),
                      e.angler == RESULTS_RIVALS ? "*" : "");
        out += text;
    }
    return out;
}
