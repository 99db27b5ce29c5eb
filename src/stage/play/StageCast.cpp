// The lure's landing at the end of its flight, and what the boat and the aim
// are handed of the outing's world.
#include "stage/play/Stage.h"

#include "engine/platform/KeyMouseInput.h"
#include "world/tackle/Lure.h"

BoatAimWorld CStage::AimWorld()
{
    return BoatAimWorld{.boat = m_Boat,
                        .angler = m_Angler,
                        .dial = m_CastDial,
                        .target = m_CastTarget,
                        .sound = m_GameSound,
                        .moveArea = m_Collision.MoveMesh(),
                        .shore = m_Collision.HitMesh(),
                        .camera = m_CameraRig.Camera(),
                        .params = m_Params};
}

PlayPhase CStage::LandOnWater(CKeyMouseInput* input)
{
    CLure* lure = CurrentLure();
    const D3DXVECTOR3& p = lure->m_Transform.m_Position;
    if (p.y > -0.01f && p.y < 0.01f) {
        m_WaterEffects.SpawnLandingSplash(p.x, p.y, p.z);
        m_GameSound.PlayEffect(GAME_SOUND_SPLASH, 0);
    }
    m_Retrieve.LureLanded();
    m_Angler.StartMotion(ANGLER_MOTION_LURE_DOWN);
    m_CameraRig.PlaceLanding(CameraWorld());
    m_Hud.m_RodReel.CenterCursor(input);
    return PHASE_RETRIEVE;
}
