// The ways into a running outing from outside the stage to read it. The tests
// and the benchmarks read the stage through CStageProbe (and change it only
// through CStageSituation); the driver's
// trace and waits and the benchmarks' views only read it, through
// CStageView; the tests read a spot class's own objects through
// CSpotProbe. Everything else of the stage is its own. Each member here
// stands for the stage's member of the same name, only what some file
// outside the stage touches is here, and what no outside file sets is const.
#pragma once

#include "stage/play/Stage.h"
#include "stage/play/StagePoint.h"

class CStageProbe {
    CStage& m_Stage;

public:
    explicit CStageProbe(CStage& stage);

    // What the stage answers of itself.
    CLure* CurrentLure() const { return m_Stage.CurrentLure(); }
    CLureSet* LureSet() const { return m_Stage.m_LureSet; }
    int32_t GetPointNumber() { return m_Stage.GetPointNumber(); }
    D3DXVECTOR3 BoatPosition() const { return m_Stage.BoatPosition(); }
    D3DXVECTOR3 DeckPosition() { return m_Stage.DeckPosition(); }
    D3DXVECTOR3 HoldPoint() { return m_Stage.HoldPoint(); }
    int32_t BoatHitsArea(D3DXVECTOR3* push)
    {
        return CBoatAim::BoatHitsArea(m_Stage.m_Boat, m_Stage.m_Collision.MoveMesh(), push);
    }
    int32_t BoatEdgesHit() { return CBoatAim::BoatEdgesHit(m_Stage.m_Boat, m_Stage.m_Collision.MoveMesh()); }

    // The states and the phase.
    const int32_t& m_Done;
    const StageState& m_StageState;
    const StageState& m_SavedState;
    const PlayPhase& m_PlayPhase;
    const uint32_t& m_PhaseStartTime;
    const uint32_t& m_FrameCounter;
    const int32_t& m_PauseRequest;
    const int32_t& m_LureSelectRequest;
    const int32_t& m_OverlayFromPause;

    // The overlays, the menu and the scenes it opens (null while closed).
    CPauseMenu* PauseMenu() const { return m_Stage.m_PauseMenu; }
    CScene* SpotSelect() const { return m_Stage.m_SpotSelect; }
    CScene* DisplaySettings() const { return m_Stage.m_DisplaySettings; }
    CScene* CatchRecords() const { return m_Stage.m_CatchRecords; }
    CPauseConfirmDialog* ConfirmDialog() const { return m_Stage.m_ConfirmDialog; }
    CLureSelectOverlay* LureOverlay() const { return m_Stage.m_LureOverlay; }
    CNoticePopup* Notice() const { return m_Stage.m_Notice; }

    // The interface, the day and its results.
    const CGameHud& m_Hud;
    const CScreenFader& m_Fader;
    CGameSound& m_GameSound;
    const CCountdown& m_Countdown;
    CStageCondition& m_Goal;
    const CCatchStats& m_CatchStats;
    const CResultsBoard& m_ResultsBoard;
    const CResultPanel& m_ResultPanel;

    // The lake and its light.
    const CStageCameraRig& m_CameraRig;
    CSky& m_Sky;
    int32_t& m_SkyPhase;
    int32_t& m_LightPreset;
    CSunLight& m_SunLight;
    CSunLight& m_UnderwaterSunLight;
    CFogControl& m_Fog;
    CFogControl& m_UnderwaterFog;
    CLensFlare& m_LensFlare;
    CLight& m_WhiteLight;
    CLight& m_UpLight;
    CWaterSurface& m_WaterSurface;
    CRenderTexture& m_ReflectionTexture;
    CWaterBirds& m_Birds;
    CLakeBottom& m_LakeBottom;
    CStageCollision& m_Collision;
    const CStructureSet& m_Structures;
    const CWaterEffects& m_WaterEffects;

    // Boat, tackle and fish.
    CBoat& m_Boat;
    CAngler& m_Angler;
    CFishingRod& m_Rod;
    CFishingLine& m_Line;
    CCastDial& m_CastDial;
    CCastTarget& m_CastTarget;
    CFishSchool& m_FishSchool;
    StagePlayParams& m_Params;

    // The cast, the strike, the fight and the landing.
    const CBoatAim& m_BoatAim;
    const CRetrieveRules& m_RetrieveRules;
    const CFishFight& m_Fight;
    const CCatchDisplay& m_Catch;
};

// What the driver and the benchmarks read of a running outing.
class CStageView {
    const CStage& m_Stage;

public:
    explicit CStageView(const CStage& stage);

    CLure* CurrentLure() const { return m_Stage.CurrentLure(); }

    const StageState& m_StageState;
    const PlayPhase& m_PlayPhase;
    const CStageCameraRig& m_CameraRig;
    const CFishSchool& m_FishSchool;
    const CResultsBoard& m_ResultsBoard;
    const CResultPanel& m_ResultPanel;
};

// What the tests read of a spot class: the night flag, the underwater colour
// and spot 1's waterfall (null at the other spots). Its set-up, update and
// passes run through CStageSituation.
class CSpotProbe {
    static const CWaterfall* WaterfallOf(const CStagePoint& point);

public:
    explicit CSpotProbe(const CStagePoint& point);

    const uint32_t& m_Night;
    const D3DCOLOR& m_UnderwaterColour;
    const CWaterfall* m_Waterfall;
};
