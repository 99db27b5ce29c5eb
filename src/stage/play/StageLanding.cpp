// The landing, the catch shown and the reset as the catch display runs them:
// what the stage hands it, and the catch shown's step.
#include "stage/play/Stage.h"

CatchDisplayWorld CStage::CatchWorld()
{
    return CatchDisplayWorld{.tackle = Tackle(),
                             .cameraRig = m_CameraRig,
                             .camera = CameraWorld(),
                             .device = m_Device,
                             .sound = m_GameSound,
                             .hud = m_Hud,
                             .day = m_Day,
                             .profile = m_Profile,
                             .goal = m_Goal,
                             .params = m_Params,
                             .guard = Guard()};
}

void CStage::UpdateCatchShown(CKeyMouseInput* input)
{
    const CCatchDisplay::ShownAnswer answer = m_Catch.StepCatchShown(CatchWorld(), input);
    if (answer.restartGuard) {
        RestartGuard();
    }
    EnterAnswer(answer.phase);
}
