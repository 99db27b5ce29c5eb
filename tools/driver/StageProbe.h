// What the driver reads of a running outing for its trace and its waits.
#pragma once

#include <cstdint>

class CScene;

struct StageProbe {
    bool isStage = false;
    int32_t stageState = -1;
    int32_t playPhase = -1;
};

StageProbe ProbeStage(CScene* scene);
