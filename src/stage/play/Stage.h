// One outing at one lake spot: the scene the game application makes for the
// fishing flow states as one of the five spot classes. The stage owns every
// object of the outing (lake world, tackle, fish, interface, sounds, its own
// libraries), loads them in a fixed order, sets the outing up by game mode,
// runs the stage states and the play phases of every cast, drives the camera
// and the lake objects, and reports its answer when the outing is over.
//
// The implementation is split by concern: Stage.cpp (loading, set-up,
// device steps), StageStates.cpp (the stage states and drawing),
// StagePlay.cpp (the play phases), StageCamera.cpp (the camera rig's world and
// the lake drive), StageCast.cpp (the lure landing), StageRetrieve.cpp (the
// retrieve's world, the cast ready again), StageFight.cpp (what the fight
// and the lost fish are handed) and StageLanding.cpp (what the catch display,
// which runs the landing, the catch shown and the reset, is handed); what
// every phase of a cast moves together is TackleWorld. Each stage state
// and each play phase has a step of its own, named Update and the state's or
// the phase's name; the mechanics the steps run forward are named Advance
// and what they move. The phases whose data a part owns are run by the part
// (the retrieve's five by CRetrieve, the fight and the lost fish by
// CFishFight, the landing, the catch shown and the reset by CCatchDisplay):
// their step makes the part's world, calls it and enters its answer. Outside
// the
// stage and its spot classes nothing reaches the members but, to read them,
// CStageProbe and CStageView, and, to build a test's situation,
// CStageSituation.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/app/Scene.h"
#include "engine/platform/GameSound.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/StaticModel.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/ScreenFader.h"
#include "stage/hud/GameHud.h"
#include "stage/hud/LogoSprite.h"
#include "stage/hud/LureSelectOverlay.h"
#include "stage/hud/NoticePopup.h"
#include "stage/hud/PauseConfirmDialog.h"
#include "stage/hud/PauseMenu.h"
#include "stage/hud/ResultPanel.h"
#include "stage/hud/ResultsBoard.h"
#include "stage/play/StageTypes.h"
#include "stage/play/parts/BoatAim.h"
#include "stage/play/parts/CameraRig.h"
#include "stage/play/parts/CatchDisplay.h"
#include "stage/play/parts/FishFight.h"
#include "stage/play/parts/FishingDay.h"
#include "stage/play/parts/PauseFlow.h"
#include "stage/play/parts/Retrieve.h"
#include "stage/play/parts/StageFlow.h"
#include "stage/play/parts/TackleWorld.h"
#include "stage/play/rules/FishingRules.h"
#include "stage/play/rules/StageModeSetup.h"
#include "stage/play/rules/StageRecords.h"
#include "world/environment/BaitSchool.h"
#include "world/environment/CameraPath.h"
#include "world/environment/FogControl.h"
#include "world/environment/LakeBottom.h"
#include "world/environment/LensFlare.h"
#include "world/environment/Rain.h"
#include "world/environment/Sky.h"
#include "world/environment/StageCollision.h"
#include "world/environment/StageFxMeshes.h"
#include "world/environment/StructureSet.h"
#include "world/environment/SunLight.h"
#include "world/environment/UnderwaterDust.h"
#include "world/environment/WaterBirds.h"
#include "world/environment/WaterEffects.h"
#include "world/environment/WaterSurface.h"
#include "world/fish/Angler.h"
#include "world/fish/FishSchool.h"
#include "world/tackle/Boat.h"
#include "world/tackle/BoatLamp.h"
#include "world/tackle/CastDial.h"
#include "world/tackle/CastTarget.h"
#include "world/tackle/FishingLine.h"
#include "world/tackle/FishingRod.h"
#include "world/tackle/LnModel.h"
#include "world/tackle/LureSet.h"

class CKeyMouseInput;
class CLure;

// The pause menu's front-end scenes (StageSubScene), made by the game
// application, which may name the scenes above the stage.
using StageSubSceneFactory = CScene* (*)(StageSubScene kind);
void SetStageSubSceneFactory(StageSubSceneFactory factory);

class CStage : public CScene {
public:
    CStage();
    ~CStage() override;

    // ---- the scene interface ----
    HRESULT Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                 CPlayerProfile* profile) override;
    HRESULT Update(CKeyMouseInput* input) override;
    HRESULT Render(IDirect3DDevice8* device) override;
    HRESULT DeleteDeviceObjects() override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device) override;
    HRESULT InvalidateDeviceObjects() override;
    int32_t GetResult() override { return m_Day.ExitCode(); }

protected:
    // ---- the spot operations, which each spot class gives ----
    virtual int32_t SetupSpot() { return 1; }
    virtual void UpdateSpot(CKeyMouseInput* input) {}
    virtual void ReleaseSpotObjects() {}
    virtual void StopSpotSounds() {}
    virtual void RenderReflection(IDirect3DDevice8* device) {}
    virtual int32_t GetPointNumber() const { return 0; }
    virtual void RenderScene(IDirect3DDevice8* device) {}

    // The set's current lure; null while the lures are not loaded.
    CLure* CurrentLure() const;

    // What the spot classes read of the stage's own fields.
    IDirect3DDevice8* Device() const { return m_Device; }
    CSoundDevice* SoundDevice() const { return m_SoundDevice; }
    CSharedResources* Shared() const { return m_Shared; }
    const CCamera& Camera() const { return m_CameraRig.Camera(); }
    const D3DXVECTOR3& CameraTarget() const { return m_CameraRig.Target(); }
    const CStageCondition& Goal() const { return m_Goal; }
    StageState SavedState() const { return m_Flow.SavedState(); }
    int32_t UnderWater() const { return m_CameraRig.UnderWater(); }
    StageState State() const { return m_Flow.State(); }
    PlayPhase Phase() const { return m_Flow.Phase(); }
    int32_t SkyPhase() const { return m_SkyPhase; }
    int32_t LightPreset() const { return m_LightPreset; }
    int32_t LureDrawnBySet() const { return m_LureDrawnBySet; }
    // The spot's first view, and the reflection camera mirrored for a pass.
    void PlaceSpotCamera(const D3DXVECTOR3& at, float pitch) { m_CameraRig.PlacePitched(at, pitch); }
    const CCamera& MirrorReflectionCamera(bool screenProjection)
    {
        return m_CameraRig.MirrorReflectionCamera(screenProjection);
    }

    // ---- the outing's lake, tackle and fish, which the spot classes set up
    // and draw (those they do not touch private); declared in the order they
    // are constructed, which an access label does not change ----
private:
    IDirect3DDevice8* m_Device = nullptr;
    CSoundDevice* m_SoundDevice = nullptr;
    CSharedResources* m_Shared = nullptr;

protected:
    CStaticModel m_GroundModel;      // "gd.xop"
    CStaticModel m_UnderGroundModel; // "ugl.xop"
    CStaticModel m_BackgroundModel;  // "bg.xop"

private:
    CStaticModel m_FlareModel; // "flare.xop", drawn into the lens-flare probe
    CStageCollision m_Collision;

protected:
    CStageFxMeshes m_FxMeshes;
    CLakeBottom m_LakeBottom;
    CLnModel m_LnModel;
    CSky m_Sky;
    CRenderTexture m_ReflectionTexture;
    CWaterSurface m_WaterSurface;
    CBoat m_Boat;
    CBoatLamp m_BoatLamp;
    CAngler m_Angler;
    CFishingRod m_Rod;

private:
    CLureSet m_Lures; // the outing's ten lures

protected:
    CLureSet* m_LureSet = nullptr; // m_Lures while they are loaded
    CFishingLine m_Line;
    CWaterEffects m_WaterEffects;
    CLensFlare m_LensFlare;
    CCastTarget m_CastTarget;
    CRain m_Rain;
    CFishSchool m_FishSchool;
    CStructureSet m_Structures;
    CWaterBirds m_Birds;
    CBaitSchools m_BaitSchools;
    CUnderwaterDust m_Dust;
    CCastDial m_CastDial;
    CModelLibrary m_ModelLibrary;
    CTextureLibrary m_TextureLibrary;
    CSunLight m_SunLight;
    CSunLight m_UnderwaterSunLight;
    CLight m_WhiteLight;
    CLight m_UpLight;
    CFogControl m_Fog;
    CFogControl m_UnderwaterFog;

private:
    CStageCondition m_Goal;

    // The fields the spot classes read through the accessors above.
    int32_t m_SkyPhase = 0;
    int32_t m_LightPreset = LIGHT_PRESET_FINE;
    int32_t m_LureDrawnBySet = 1;

    // The tests' and the benchmarks' way in, and the driver's view.
    friend class CStageProbe;
    friend class CStageView;
    friend class CStageSituation;

    // ---- loading and set-up (Stage.cpp) ----
    HRESULT ResetForNextDay();
    void SetPlayParameters();
    // The play parameters the stage reads afresh every frame.
    void UsePlayParams(const StagePlayParams& params) { m_Params = params; }
    // The day's weather and time of day: the sky's phase, the light preset
    // and the rain (the spot's set-up reads them).
    void ApplyWeather(const StageWeather& day, int32_t skyPhase);
    // Event goal 1: the boat at a random place inside the movement area with
    // water below 20 ahead; 0 when no place was found in 10 000 tries (the
    // boat then stays where it was).
    int32_t PlaceBoatRandomly();
    void ApplySoundLevels();
    void UnbindStreams();
    void ReleaseDayObjects();
    void DeleteSubScenes();
    // The per-mode set-up (tournament, event, free fishing, demo) of the plan
    // the profile's mode gives; E_FAIL for an unknown mode or a part that
    // cannot be loaded.
    HRESULT ApplyModeSetup(const char* folder);

    // ---- the stage states (StageStates.cpp) ----
    HRESULT OpenPauseMenu(PauseMenuVariant variant);
    HRESULT OpenLureOverlay();

    // One step for each state.
    HRESULT UpdateTimedPlay(CKeyMouseInput* input);
    HRESULT UpdateFreePlay(CKeyMouseInput* input);
    HRESULT UpdateDemo(CKeyMouseInput* input);
    HRESULT UpdateLureSelect(CKeyMouseInput* input);
    HRESULT UpdateTimeUp(CKeyMouseInput* input);
    HRESULT UpdateResultsHandOver(); // quit to the results, and the results after time up
    HRESULT UpdateResultsBoard(CKeyMouseInput* input);
    HRESULT UpdateResultPanel(CKeyMouseInput* input);
    HRESULT UpdatePauseMenu(CKeyMouseInput* input);
    HRESULT UpdateSpotSelect(CKeyMouseInput* input);
    HRESULT UpdateDisplaySettings(CKeyMouseInput* input);
    HRESULT UpdateCatchRecords(CKeyMouseInput* input);
    HRESULT UpdatePauseConfirm(CKeyMouseInput* input);
    HRESULT UpdateAfterBoard();
    HRESULT UpdateAfterPanel();
    HRESULT UpdateLeavingForSpot();
    // What the two play states share.
    bool OpenRequested(HRESULT* hr);
    void RunPlayFrame(CKeyMouseInput* input);
    void UpdatePlayHud(CKeyMouseInput* input, bool fightGauge);
    // Timed play's day clock, and the day's end it brings.
    void AdvanceDayClock();
    void StartTimeUp();
    // What the pause menu and the scenes it opens share.
    HRESULT ReturnToPauseMenu(StageSubScene kind, PauseMenuVariant variant);
    HRESULT OpenSubScene(StageSubScene kind, StageState nextState);
    void StopForSubScene();
    bool QuitLeavesAtOnce() const;
    HRESULT OpenConfirmDialog();
    // The fade that ends the outing, the music fading with it, and the
    // outing's sounds stopped at its end.
    void FadeOutWithMusic();
    void StopOutingSounds(bool music);
    // The play states' HUD and the notice over the fly-through.
    void RenderPlayHud(IDirect3DDevice8* device);

    // ---- the play phases (StagePlay.cpp) ----
    void UpdatePlay(CKeyMouseInput* input);

    // One step for each phase (the catch shown's in StageLanding.cpp). Those
    // of the phases a part runs (the retrieve's five, the fight's two, the
    // catch display's three) hand the part its world and enter its answer.
    void UpdateFlyThrough(CKeyMouseInput* input);
    void UpdateFlyThroughFade();
    void UpdateFadeInAtBoat();
    void UpdateGlideToBoat();
    void UpdateBoatAndAim(CKeyMouseInput* input);
    void UpdateCastReady(CKeyMouseInput* input);
    void UpdateRelease();
    void UpdateLureFlight(CKeyMouseInput* input);
    void UpdateLandedOffWater(CKeyMouseInput* input);
    void UpdateRetrieve(CKeyMouseInput* input);
    void UpdateLureHome(CKeyMouseInput* input);
    void UpdateNibble(CKeyMouseInput* input);
    void UpdateStrikeWindow(CKeyMouseInput* input);
    void UpdateFight(CKeyMouseInput* input);
    void UpdateFishLost(CKeyMouseInput* input);
    void UpdateLanding();
    void UpdateCatchShown(CKeyMouseInput* input);
    void UpdateReset();
    // What several phases share.
    void FlyAlongCameraPath();
    void PoseForwardOnDeck();
    // The boat-and-aim phase's start of a cast.
    void StartCast(CKeyMouseInput* input);

    // ---- camera and lake drive (StageCamera.cpp) ----
    void UpdateCamera();
    void UpdateSunFlare();
    // What the camera rig follows and keeps clear of.
    CameraRigWorld CameraWorld();

    // ---- the boat and aim's world, the lure landing (StageCast.cpp) ----
    BoatAimWorld AimWorld();
    // The lure down on the water at the end of its flight; the phase that
    // follows.
    PlayPhase LandOnWater(CKeyMouseInput* input);

    // ---- the retrieve's world, the next cast readied (StageRetrieve.cpp) ----
    RetrieveWorld ReelWorld();
    // The cast ready after a cast (the lure home, the lost fish's end): the
    // tackle ready for the next cast, the reflection drawn afresh, the aim
    // camera to settle again; the phase that follows.
    PlayPhase ReadyNextCast();

    // ---- the fight's and the lost fish's world (StageFight.cpp) ----
    FishFightWorld FightWorld();

    // ---- the landing, the catch shown and the reset (StageLanding.cpp) ----
    // What the catch display moves and reads.
    CatchDisplayWorld CatchWorld();
    // Where the angler holds the fish (the probe reads it).
    D3DXVECTOR3 HoldPoint() const { return CCatchDisplay::HoldPoint(m_Angler); }

    // ---- shared steps of the phases ----
    // The angler's hands on the tackle, made afresh for a step.
    TackleWorld Tackle();
    void LampOnBoat();
    void CastDialUpdate(CKeyMouseInput* input);
    D3DXVECTOR3 BoatPosition() const { return m_Boat.m_Placement.m_Position; }
    D3DXVECTOR3 DeckPosition() const;
    int32_t Guard() const;
    // The one door of every play-phase change. Whether the decide guard starts
    // again with the new phase (the phase start time set to now) is said at
    // each change; RestartGuard alone starts it again within a phase.
    enum PhaseGuard { PHASE_GUARD_KEEP, PHASE_GUARD_RESTART };
    void EnterPhase(PlayPhase phase, PhaseGuard guard);
    // The phase a part answered entered through the same door after the
    // phase's entry work, which runs here whoever asks for the phase, and
    // nothing when the part answered the phase the stage is in: the cast
    // ready after a cast (ReadyNextCast), the lure home (the retrieve's
    // EnterLureHome) and the nibble with the guard started again; the fight's
    // (the hook set, CFishFight::SetHook, the frame count and the guard
    // started again), the lost fish's (CFishFight::StartLostFish for its
    // cause: the fish swims off with the banner and the loose line, or the
    // day's end lets it go), the landing's (the catch display's EnterLanding,
    // the frame count started again), the catch shown's (its EnterCatchShown,
    // the weighing) and the reset's (the fade out started, the guard started
    // again); every other answered phase runs on with the guard.
    void EnterAnswer(PlayPhase phase, LostFishCause cause = LOST_FISH_SWIMS_OFF);
    void RestartGuard();
    // The one door of every stage-state change.
    void EnterState(StageState state);

    // ---- the stage's own objects and fields ----
    CPlayerProfile* m_Profile = nullptr;
    CCameraPath m_CameraPath;
    CBillboard m_Orientations; // refreshes the shared billboard orientations
    CGameSound m_GameSound;
    CGameHud m_Hud;
    std::unique_ptr<CNoticePopup> m_Notice;
    CScreenFader m_Fader;
    CLogoSprite m_Logo;

    int32_t m_ReflectionToggle = 1;
    int32_t m_CastSoundPlayed = 0; // the release's sound, once a cast
    StagePlayParams m_Params;

    CResultsBoard m_ResultsBoard;
    CResultPanel m_ResultPanel;

    // ---- the parts (the pause menu, its dialog, the lure overlay and the
    // scenes the menu opens) ----
    CPauseFlow m_Pause;

    // ---- the parts (boat and aim, cast and retrieve) ----
    CBoatAim m_BoatAim;
    CRetrieve m_Retrieve;
    // ---- the parts (the fight, the landing and the catch on show) ----
    CFishFight m_Fight;
    CCatchDisplay m_Catch;
    // ---- the parts (the camera rig) ----
    CStageCameraRig m_CameraRig;
    // ---- the parts (the day and its results) ----
    CFishingDay m_Day;
    // ---- the parts (the stage state and the play phase) ----
    CStageFlow m_Flow;
};
