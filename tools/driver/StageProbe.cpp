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

std::string DescribeShown(CScene* scene)
{
    auto* stage = dynamic_cast<CStage*>(scene);
    if (!stage) {
        return {};
    }
    char text[96];
    const int32_t state = stage->m_StageState;
    if (state == 9 || state == 16) {
        const CResultsBoard& board = stage->m_ResultsBoard;
        const int32_t place = board.m_PlayerPlace == RESULTS_OUT_OF_TOP_TEN ? 0 : board.m_PlayerPlace + 1;
        std::snprintf(text, sizeof text, "board rank %d place %d weights", board.m_Rank, place);
        std::string out = text;
        for (int32_t i = 0; i < RESULTS_ROWS; ++i) {
            const ResultsEntry& e = board.m_Standings[i];
            std::snprintf(text, sizeof text, " %.0f%s", static_cast<double>(e.weight),
                          e.angler == RESULTS_RIVALS ? "*" : "");
            out += text;
        }
        return out;
    }
    if (state == 10 || state == 17) {
        const CResultPanel& panel = stage->m_ResultPanel;
        std::snprintf(text, sizeof text, "panel goal %d success %d", panel.m_GoalType, panel.m_Success);
        return text;
    }
    if ((state == 0 || state == 1) && stage->m_PlayPhase == 16) {
        if (const CFish* fish = stage->m_FishSchool.EngagedFish()) {
            std::snprintf(text, sizeof text, "catch species %d weight %.0f special %u", fish->m_Species,
                          static_cast<double>(fish->m_Weight), fish->m_Special);
            return text;
        }
    }
    return {};
}
