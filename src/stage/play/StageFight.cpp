// What the fight and the lost fish are handed: the tackle, the HUD, the
// sounds, the catch on show, the camera rig and its world, the play
// parameters and the idle timer's milliseconds.
#include "stage/play/Stage.h"

#include "host/os/HostClock.h"

FishFightWorld CStage::FightWorld()
{
    return FishFightWorld{.tackle = Tackle(),
                          .hud = m_Hud,
                          .sound = m_GameSound,
                          .catchDisplay = m_Catch,
                          .cameraRig = m_CameraRig,
                          .camera = CameraWorld(),
                          .params = m_Params,
                          .sincePhaseStart = m_Flow.SincePhaseStart(HostGetMilliseconds())};
}
