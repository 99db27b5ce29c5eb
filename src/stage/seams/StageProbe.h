// The ways into a running outing from outside the stage to read it. The
// tests and the benchmarks read the stage through CStageProbe, the driver's
// trace and waits and the benchmarks' views through CStageView, and the tests
// read a spot class's own objects through CSpotProbe; all three only read.
// Each member stands for the stage's member of the same name, and only what
// some file outside the stage reads is here. What a test needs changed it
// builds through CStageSituation, the driver's keys or the profile.
#pragma once

#include "stage/play/Stage.h"
#include "stage/play/spots/StagePoint.h"

class CStageProbe {
    const CStage& m_Stage;

public:
    explicit CStageProbe(const CStage& stage);

    // What the stage answers of itself.
    const CLure* CurrentLure() const { return m_Stage.CurrentLure(); }
    const CLureSet* LureSet() const { return m_Stage.m_LureSet; }
    int32_t GetPointNumber() const { return m_Stage.GetPointNumber(); }
    D3DXVECTOR3 BoatPosition() const { return m_Stage.BoatPosition(); }
    D3DXVECTOR3 DeckPosition() const { return m_Stage.DeckPosition(); }
    D3DXVECTOR3 HoldPoint() const { return m_Stage.HoldPoint(); }
    int32_t BoatHitsArea(D3DXVECTOR3* push) const
    {
        return CBoatAim::BoatHitsArea(m_Stage.m_Boat, m_Stage.m_Collision.MoveMesh(), push);
    }
    int32_t BoatEdgesHit() const { return CBoatAim::BoatEdgesHit(m_Stage.m_Boat, m_Stage.m_Collision.MoveMesh()); }

    // The states and the phase.
    const int32_t& m_Done;
    const StageState& m_StageState;
    const StageState& m_SavedState;
    const PlayPhase& m_PlayPhase;
    const uint32_t& m_FrameCounter;
    const int32_t& m_PauseRequest;
    const int32_t& m_LureSelectRequest;
    const int32_t& m_OverlayFromPause;

    // The overlays, the menu and the scenes it opens (null while closed).
    const CPauseMenu* PauseMenu() const { return m_Stage.m_Pause.Menu(); }
    const CScene* SpotSelect() const { return m_Stage.m_Pause.SubScene(STAGE_SUBSCENE_SPOT_SELECT); }
    const CScene* DisplaySettings() const { return m_Stage.m_Pause.SubScene(STAGE_SUBSCENE_DISPLAY_SETTINGS); }
    const CScene* CatchRecords() const { return m_Stage.m_Pause.SubScene(STAGE_SUBSCENE_CATCH_RECORDS); }
    const CPauseConfirmDialog* ConfirmDialog() const { return m_Stage.m_Pause.ConfirmDialog(); }
    const CLureSelectOverlay* LureOverlay() const { return m_Stage.m_Pause.LureOverlay(); }
    const CNoticePopup* Notice() const { return m_Stage.m_Notice.get(); }

    // The interface, the day and its results.
    const CGameHud& m_Hud;
    const CScreenFader& m_Fader;
    const CGameSound& m_GameSound;
    const CCountdown& m_Countdown;
    const CStageCondition& m_Goal;
    const CCatchStats& m_CatchStats;
    const CResultsBoard& m_ResultsBoard;
    const CResultPanel& m_ResultPanel;

    // The lake and its light.
    const CStageCameraRig& m_CameraRig;
    const CSky& m_Sky;
    const int32_t& m_SkyPhase;
    const int32_t& m_LightPreset;
    const CSunLight& m_SunLight;
    const CSunLight& m_UnderwaterSunLight;
    const CFogControl& m_Fog;
    const CFogControl& m_UnderwaterFog;
    const CLensFlare& m_LensFlare;
    const CLight& m_WhiteLight;
    const CLight& m_UpLight;
    const CWaterSurface& m_WaterSurface;
    const CRenderTexture& m_ReflectionTexture;
    const CWaterBirds& m_Birds;
    const CLakeBottom& m_LakeBottom;
    const CStageCollision& m_Collision;
    const CStructureSet& m_Structures;
    const CWaterEffects& m_WaterEffects;

    // Boat, tackle and fish.
    const CBoat& m_Boat;
    const CAngler& m_Angler;
    const CFishingRod& m_Rod;
    const CFishingLine& m_Line;
    const CCastDial& m_CastDial;
    const CCastTarget& m_CastTarget;
    const CFishSchool& m_FishSchool;
    const StagePlayParams& m_Params;

    // The cast, the strike, the fight and the landing.
    const CBoatAim& m_BoatAim;
    const CRetrieve& m_Retrieve;
    const CFishFight& m_Fight;
    const CCatchDisplay& m_Catch;
};

// What the driver and the benchmarks read of a running outing.
class CStageView {
    const CStage& m_Stage;

public:
    explicit CStageView(const CStage& stage);

    const CLure* CurrentLure() const { return m_Stage.CurrentLure(); }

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
