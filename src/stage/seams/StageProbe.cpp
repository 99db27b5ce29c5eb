/*
 * Ties the read-only windows on a running stage to the stage's own members. Nearly all of what the
 * constructors store is references, so a probe made once keeps showing the current values without
 * being refreshed. For the same reason a probe must not be used after its stage or spot is gone.
 */
#include "stage/seams/StageProbe.h"

// The getters called here have to return references to the stored values; one that returned a copy
// would leave the member tied to a temporary and not to the stage.
CStageProbe::CStageProbe(const CStage& stage)
    : m_Stage(stage), m_Done(stage.m_Done), m_StageState(stage.m_Flow.State()), m_SavedState(stage.m_Flow.SavedState()),
      m_PlayPhase(stage.m_Flow.Phase()), m_FrameCounter(stage.m_Flow.FrameCounter()),
      m_PauseRequest(stage.m_Pause.PauseRequested()), m_LureSelectRequest(stage.m_Pause.LureSelectRequested()),
      m_OverlayFromPause(stage.m_Pause.OverlayFromPause()), m_Hud(stage.m_Hud), m_Fader(stage.m_Fader),
      m_GameSound(stage.m_GameSound), m_Countdown(stage.m_Day.Countdown()), m_Goal(stage.m_Goal),
      m_CatchStats(stage.m_Day.CatchStats()), m_ResultsBoard(stage.m_ResultsBoard), m_ResultPanel(stage.m_ResultPanel),
      m_CameraRig(stage.m_CameraRig), m_Sky(stage.m_Sky), m_SkyPhase(stage.m_SkyPhase),
      m_LightPreset(stage.m_LightPreset), m_SunLight(stage.m_SunLight),
      m_UnderwaterSunLight(stage.m_UnderwaterSunLight), m_Fog(stage.m_Fog), m_UnderwaterFog(stage.m_UnderwaterFog),
      m_LensFlare(stage.m_LensFlare), m_WhiteLight(stage.m_WhiteLight), m_UpLight(stage.m_UpLight),
      m_WaterSurface(stage.m_WaterSurface), m_ReflectionTexture(stage.m_ReflectionTexture), m_Birds(stage.m_Birds),
      m_LakeBottom(stage.m_LakeBottom), m_Collision(stage.m_Collision), m_Structures(stage.m_Structures),
      m_WaterEffects(stage.m_WaterEffects), m_Boat(stage.m_Boat), m_Angler(stage.m_Angler), m_Rod(stage.m_Rod),
      m_Line(stage.m_Line), m_CastDial(stage.m_CastDial), m_CastTarget(stage.m_CastTarget),
      m_FishSchool(stage.m_FishSchool), m_Params(stage.m_Params), m_BoatAim(stage.m_BoatAim),
      m_Retrieve(stage.m_Retrieve), m_Fight(stage.m_Fight), m_Catch(stage.m_Catch)
{}

CStageView::CStageView(const CStage& stage)
    : m_Stage(stage), m_StageState(stage.m_Flow.State()), m_PlayPhase(stage.m_Flow.Phase()),
      m_CameraRig(stage.m_CameraRig), m_FishSchool(stage.m_FishSchool), m_ResultsBoard(stage.m_ResultsBoard),
      m_ResultPanel(stage.m_ResultPanel)
{}

// The object's real class decides, not its point number; for another class the cast gives null.
const CWaterfall* CSpotProbe::WaterfallOf(const CStagePoint& point)
{
    const auto* first = dynamic_cast<const CStagePoint1*>(&point);
    return first ? &first->m_Waterfall : nullptr;
}

// The flag and the colour follow the spot as they change, while the waterfall's address is looked
// up once, here.
CSpotProbe::CSpotProbe(const CStagePoint& point)
    : m_Night(point.m_Night), m_UnderwaterColour(point.m_UnderwaterColour), m_Waterfall(WaterfallOf(point))
{}
