#include "StageProbe.h"

StageProbe ProbeStage(CScene* scene)
{
    // No fishing stage runs in the flow yet.
    return StageProbe{};
}
