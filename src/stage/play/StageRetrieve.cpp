// What the retrieve is handed of the outing's world, and the cast ready again
// after a cast.
#include "stage/play/Stage.h"

RetrieveWorld CStage::ReelWorld()
{
    return RetrieveWorld{.tackle = Tackle(),
                         .cameraRig = m_CameraRig,
                         .camera = CameraWorld(),
                         .rodReel = m_Hud.m_RodReel,
                         .waterEffects = m_WaterEffects,
                         .sound = m_GameSound,
                         .shore = m_Collision.HitMesh(),
                         .params = m_Params,
                         .guard = Guard()};
}

PlayPhase CStage::ReadyNextCast()
{
    Tackle().ReadyNextCast();
    m_ReflectionToggle = 1;
    m_CameraRig.UnsettleAim();
    return PHASE_CAST_READY;
}
