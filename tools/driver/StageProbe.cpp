#include "StageProbe.h"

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
