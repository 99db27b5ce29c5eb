/*
 * Builds an outing at one fishing spot, tears it down again, and carries it through a lost device.
 * Init loads the models, tackle, fish, sounds and HUD, then ApplyModeSetup turns the game mode's
 * plan into settings and the first state and phase. ResetForNextDay frees the day's objects and
 * runs Init again on the same stage, so Init must set afresh whatever a day changes. During play,
 * phase changes that need entry work go through EnterAnswer, which does that work before the flow
 * takes the new phase.
 */
#include "stage/play/Stage.h"

#include <cstdio>

#include "engine/app/SharedResources.h"
#include "engine/platform/GameRandom.h"
#include "engine/platform/PlayerProfile.h"
#include "engine/platform/SoundBank.h"
#include "host/os/HostClock.h"
#include "world/tackle/Lure.h"

namespace {

// Shared by all stages and null until SetStageSubSceneFactory is called; until then
// NewStageSubScene returns null, which its callers must expect.
StageSubSceneFactory g_SubSceneFactory = nullptr;

// Placing the boat at random gives up after this many tries.
constexpr int32_t kBoatPlacementTries = 10000;

} // namespace

void SetStageSubSceneFactory(StageSubSceneFactory factory) { g_SubSceneFactory = factory; }

CScene* NewStageSubScene(StageSubScene kind) { return g_SubSceneFactory ? g_SubSceneFactory(kind) : nullptr; }

CStage::CStage() = default;

// Also runs after an explicit DeleteDeviceObjects, so the release steps have to bear being called
// twice.
CStage::~CStage() { DeleteDeviceObjects(); }

// ---- loading ------------------------------------------------------------------

HRESULT CStage::Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared, CPlayerProfile* profile)
{
    m_Device = device;
    m_SoundDevice = sound;
    m_Shared = shared;
    m_Profile = profile;
    HostLocalTime now;
    HostGetLocalTime(&now);
    // The seed comes from the local time within the hour: 7 minutes, 30 seconds and 500
    // milliseconds give 500 + 250 * (30 + 14) = 11500.
    GameSrand(static_cast<uint32_t>(now.milliseconds) + 250u * (static_cast<uint32_t>(now.second) + 2u * now.minute));

    // The spot number picks the folder and both packs: spot 3 reads "point3.tpk" and "point3.mpk"
    // in "Data\Point3\".
    const int32_t spot = GetPointNumber();
    char folder[32];
    char texturePack[32];
    char modelPack[32];
    std::snprintf(folder, sizeof folder, "Data\\Point%d\\", spot);
    std::snprintf(texturePack, sizeof texturePack, "point%d.tpk", spot);
    std::snprintf(modelPack, sizeof modelPack, "point%d.mpk", spot);
    m_TextureLibrary.SetFolder(folder);
    m_TextureLibrary.SetPackName(texturePack);
    m_ModelLibrary.SetFolder(folder);
    m_ModelLibrary.SetPackName(modelPack);

    CModelLibrary* models = &m_ModelLibrary;
    CTextureLibrary* textures = &m_TextureLibrary;
    // The first load that fails ends Init. What was loaded before it stays in the members until
    // DeleteDeviceObjects, which the destructor calls.
    if (!m_GroundModel.Load(device, "gd.xop", models, textures) || !m_Collision.Load(device, models) ||
        !m_FxMeshes.Load(device, spot, models, textures, spot == 3)) {
        return E_FAIL;
    }
    // The probe model may be missing: the flare probe then sees open sky.
    m_FlareModel.Load(device, "flare.xop", models, textures);
    if (!m_UnderGroundModel.Load(device, "ugl.xop", models, textures) ||
        !m_BackgroundModel.Load(device, "bg.xop", models, textures) || !m_LnModel.Load(device, models, textures) ||
        !m_LakeBottom.Load(device, "ug_%02d.xop", models, textures)) {
        return E_FAIL;
    }

    m_TextureLibrary.SetPackName("");
    m_ModelLibrary.SetPackName("");
    CTextureLibrary* sharedTextures = &shared->m_TextureLibrary;
    CModelLibrary* sharedModels = &shared->m_ModelLibrary;
    // From here the stage's own texture library reads the common folder too, while its model
    // library keeps the spot's folder.
    m_TextureLibrary.SetFolder("Data\\Cmn\\");
    sharedTextures->SetFolder("Data\\Cmn\\");
    sharedModels->SetFolder("Data\\Cmn\\");

    if (!m_WaterEffects.Load(device, sharedTextures)) {
        return E_FAIL;
    }
    HRESULT hr = m_LensFlare.Load(device, sharedTextures);
    if (FAILED(hr)) {
        return hr;
    }
    sharedModels->SetPackName("cmn.mpk");
    // The result is held until the pack name has been reset, so a failed load does not leave the
    // shared library, which outlives this call, set to the pack.
    const int skyLoaded = m_Sky.Load(device, "sky.xop", sharedModels, sharedTextures);
    sharedModels->SetPackName("");
    if (!skyLoaded || !m_Boat.Load(device, sharedModels, sharedTextures) ||
        !m_Rod.Load(device, sharedModels, sharedTextures)) {
        return E_FAIL;
    }

    sharedTextures->SetPackName("aso.tpk");
    sharedModels->SetPackName("cmn.mpk");
    // The chain stops at the first failure; as with the sky, the pack names are reset before the
    // result is acted on.
    const int tackleLoaded = m_CastTarget.Load(device, sharedModels, sharedTextures) &&
                             m_BoatLamp.Load(device, sharedModels, sharedTextures) &&
                             m_CastDial.Load(device, sharedModels, sharedTextures) &&
                             m_Birds.Load(device, sharedModels, sharedTextures, profile->m_LakeSpot) &&
                             m_BaitSchools.Load(device, folder, sharedModels, sharedTextures) &&
                             m_Dust.Load(device, sharedTextures);
    sharedTextures->SetPackName("");
    sharedModels->SetPackName("");
    if (!tackleLoaded) {
        return E_FAIL;
    }

    if (!m_Angler.Load(device, models, textures)) {
        return E_FAIL;
    }
    m_Angler.m_Transform.Reset();

    // Comes after the water effects have loaded, since the school is handed a pointer to them.
    hr = m_FishSchool.Load(device, profile, folder, sharedModels, &m_WaterEffects, sharedTextures,
                           FishActivePercent(*profile));
    if (FAILED(hr)) {
        return hr;
    }
    if (!m_Structures.LoadKinds(device, sharedModels, sharedTextures) || !m_Structures.PlaceInstances(folder)) {
        return E_FAIL;
    }

    // Points at the stage's own member, and is null again after a release. CurrentLure, the
    // restore and the invalidate take null to mean that there are no lures to work on.
    m_LureSet = &m_Lures;
    for (int32_t i = 0; i < LURE_CATEGORY_COUNT; ++i) {
        if (!m_LureSet->LoadLure(device, sharedModels, sharedTextures, i, i)) {
            return E_FAIL;
        }
    }
    // The slot in hand unless the mode's plan names another in ApplyModeSetup.
    m_LureSet->SelectSlot(3);

    m_Line.m_LineType = 2;
    hr = m_Line.Create(device);
    if (FAILED(hr)) {
        return hr;
    }
    if (!m_Rain.Init(device) || !m_Fader.Create(device, 0xFF000000u)) {
        return E_FAIL;
    }

    m_CameraRig.SetProjection(m_Device, CAMERA_FOV_Y_LOWER, 400.0f);
    m_CameraRig.ResetReflectionCamera();
    hr = m_ReflectionTexture.Create(device);
    if (FAILED(hr)) {
        return hr;
    }

    // Assigned anew rather than left as constructed, because Init runs again on the same object
    // for the next day.
    m_SunLight = CSunLight();
    m_SunLight.SetPosition(100.0f, 50.0f, 100.0f);
    m_UnderwaterSunLight = CSunLight();
    m_WhiteLight.Init();
    m_UpLight.Init();
    m_Fog.ResetFade();
    m_UnderwaterFog.ResetFade();

    m_Day.StartClock();
    hr = m_GameSound.Load(sound, profile);
    if (FAILED(hr)) {
        return hr;
    }
    hr = shared->m_SoundBank.LoadAll(sound, profile);
    if (FAILED(hr)) {
        return hr;
    }
    // Needs both the stage's sounds and the shared bank loaded, as it sets the volumes of each.
    ApplySoundLevels();
    hr = m_Hud.Load(device, shared, profile);
    if (FAILED(hr)) {
        return hr;
    }
    // Must come before the mode setup, which may add a goal's target to the day and copies the
    // day's total into the goal.
    m_Day.ClearCatch();

    // Runs this late because the plan may place the boat against the collision mesh and the lake
    // bottom, select a lure and change what the HUD shows. It also enters the state tested below.
    hr = ApplyModeSetup(folder);
    if (FAILED(hr)) {
        return hr;
    }
    if (!SetupSpot()) {
        return E_FAIL;
    }
    if (State() == STAGE_DEMO) {
        // No play phase runs in the demo outing: the angler, rod, lamp and
        // lure are put on the boat once, and the camera behind it, as the
        // fade-in at the boat leaves them; the water mirrors that view.
        Tackle().AnglerOnDeck(0);
        m_Angler.ApplyMotion();
        LampOnBoat();
        Tackle().RodInHand(0, TackleWorld::ROD_STRAIGHT);
        Tackle().LureOnTip();
        m_CameraRig.PlaceBehindBoat(CameraWorld());
        m_CameraRig.SetViewFromWorld();
        // Fog and sunlight are set on the device first, because the reflection is drawn with
        // whatever the device holds at that moment.
        m_Fog.Apply(m_Device);
        m_Device->SetLight(0, &m_SunLight);
        RenderReflection(m_Device);
    }

    m_GameSound.RewindBgm();
    m_GameSound.PlayBgm();
    m_CameraRig.StartAboveWater();
    m_Params.castStyle = 16;
    m_Done = 0;
    RestartGuard();
    m_Flow.ResetFrames();
    m_ReflectionToggle = 1;
    m_Pause.Restart();
    m_Day.Restart();
    // A success code other than S_OK, so callers have to test with SUCCEEDED or FAILED and not
    // compare with 0.
    return 1;
}

// Carries out the plan made from the profile: notice, parameters, camera, HUD, clock, weather,
// goal and lure, and last the state and phase. An invalid plan fails before anything is changed; a
// failed load later on leaves the earlier settings in place.
HRESULT CStage::ApplyModeSetup(const char* folder)
{
    const StageModeSetup plan = PlanModeSetup(m_Profile);
    if (!plan.valid) {
        return E_FAIL;
    }

    if (plan.notice) {
        // The tournament's notice is loaded too, so that what it shows is
        // defined: the rank's banner, as the results board shows it.
        m_Notice = std::make_unique<CNoticePopup>();
        if (!m_Notice->Load(m_Device, plan.noticeIndex)) {
            return E_FAIL;
        }
        m_Notice->Start();
    }
    if (plan.pointsFromProfile) {
        m_Hud.m_Points.SetValue(m_Profile->m_Points);
    }
    m_Angler.StartCastPoseBackward();
    m_Params.biteThreshold = plan.biteThreshold;
    if (plan.demoParameters) {
        m_Params.SetDemo();
    } else {
        SetPlayParameters();
    }

    // Reset first, so that a mode without a camera path starts from the rig's reset placing and
    // one with a path overrides it.
    m_CameraRig.Reset();
    if (plan.cameraPath) {
        if (!m_CameraPath.Load(folder)) {
            return E_FAIL;
        }
        D3DXVECTOR3 eye;
        D3DXVECTOR3 target;
        m_CameraPath.GetEye(&eye);
        m_CameraPath.GetTarget(&target);
        m_CameraRig.PlaceAt(eye, target);
    }

    // Without this flag the three shows stay as the HUD has them.
    if (plan.setHudShows) {
        m_Hud.m_ShowCountdown = plan.showClock;
        m_Hud.m_ShowPoints = plan.showPoints;
        m_Hud.m_ShowTargetWeight = plan.showTargetWeight;
    }
    m_Day.SetClock(plan.countdownValue, plan.countdownRunning);
    ApplyWeather(plan.weather, plan.skyPhase);

    // Cleared first, as the goal may still be active from the day before when this plan has none.
    m_Goal.m_Active = 0;
    if (plan.goalActive) {
        m_Goal.Init(plan.goalType);
        m_Profile->m_EventGoalMet = 0;
        if (plan.goalTarget != 0.0f) {
            m_Day.AddGoalTarget(plan.goalTarget);
        }
        // The goal starts with the whole target still to catch: a day without
        // a catch does not meet it.
        m_Goal.m_Amount = m_Day.CatchStats().m_Total;
        // The result is not needed: when no place is found the boat is back where it was.
        if (plan.placeBoatRandomly) {
            PlaceBoatRandomly();
        }
        if (plan.tensionGaugeOff) {
            m_Hud.m_ShowGauge = 0;
        }
    }
    // A negative slot means the plan has no choice, and the one selected in Init stays.
    if (plan.lureSlot >= 0) {
        m_LureSet->SelectSlot(plan.lureSlot);
    }
    if (plan.demoLogo && !m_Logo.Load(m_Device, &m_Shared->m_TextureLibrary)) {
        return E_FAIL;
    }

    // The saved state starts out equal to the current one, so it does not carry over from an
    // earlier day.
    EnterState(plan.stageState);
    m_Flow.SetSavedState(plan.stageState);
    // The guard can be kept because Init restarts it once everything is set up.
    EnterPhase(plan.firstPhase, PHASE_GUARD_KEEP);
    return 1;
}

void CStage::SetPlayParameters() { m_Params.SetStandard(); }

void CStage::ApplyWeather(const StageWeather& day, int32_t skyPhase)
{
    m_SkyPhase = skyPhase;
    m_LightPreset = day.lightPreset;
    m_Rain.m_On = RainsIn(day);
}

// Draws places until one passes three tests: a clear line from the origin, a hull free of the
// movement mesh, and lake bottom ahead of the bow. Returns 1 with the boat placed and turned, or 0
// with its old position and orientation put back after the last try.
int32_t CStage::PlaceBoatRandomly()
{
    const CCollisionMesh& area = m_Collision.MoveMesh();
    const D3DXVECTOR3 start = m_Boat.m_Placement.m_Position;
    const D3DXMATRIX startOrientation = m_Boat.m_Placement.m_Orientation;
    D3DXVECTOR3 point;
    D3DXVECTOR3 normal;
    float amount;
    for (int32_t tries = 0; tries < kBoatPlacementTries; ++tries) {
        // Maps a draw of 0 to -50 and one of 32767 to 50, so places fall in a square of side 100
        // about the origin.
        const float x = static_cast<float>(GameRand()) * 0.003051851f - 50.0f;
        const float z = static_cast<float>(GameRand()) * 0.003051851f - 50.0f;
        // Run at height 1 from the origin to the place; a hit means the movement mesh lies between
        // them, so the place is dropped.
        if (area.HitSegment(D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(x, 1, z), &point, &normal, &amount)) {
            continue;
        }
        m_Boat.m_Placement.m_Position = D3DXVECTOR3(x, 0, z);
        m_Boat.m_Placement.GetWorldMatrix();
        bool hullHits = false;
        static const int32_t HULL_ORDER[4] = {1, 0, 3, 2};
        // Each hull point is tested as a sphere of radius 0.1, and the first hit is enough to drop
        // the place.
        for (int32_t i : HULL_ORDER) {
            if (area.HitSphere(m_Boat.GetPoint(i), 0.1f, &point, &normal, &amount)) {
                hullHits = true;
                break;
            }
        }
        if (hullHits) {
            continue;
        }
        // Draws of 0 to 32767 give offsets of -1 to 1. The point looked at lies that close to the
        // boat, and only its direction matters for the heading.
        const float dx = static_cast<float>(GameRand()) * 0.00006103702f - 1.0f;
        const float dz = static_cast<float>(GameRand()) * 0.00006103702f - 1.0f;
        const D3DXVECTOR3 at(x + dx, 0, z + dz);
        m_Boat.m_Placement.LookAt(at, D3DXVECTOR3(0, 1, 0));
        m_Boat.m_Placement.GetWorldMatrix();
        // A copy is moved 20 forward to find the point to probe, so the boat itself stays where it
        // was placed.
        CTransform ahead;
        ahead.CopyFrom(m_Boat.m_Placement);
        ahead.MoveForwardLevel(20.0f);
        D3DXVECTOR3 probe = ahead.m_Position;
        // A coordinate of exactly 0 is shifted to 0.05, which keeps the vertical probe off the
        // axes.
        if (probe.x == 0.0f) {
            probe.x = 0.05f;
        }
        if (probe.z == 0.0f) {
            probe.z = 0.05f;
        }
        // Looks straight down 70 for the lake bottom; with none there the place is dropped and the
        // next try starts over.
        if (m_LakeBottom.SegmentQuery(probe, D3DXVECTOR3(probe.x, probe.y - 70.0f, probe.z), &point, &normal,
                                      &amount)) {
            return 1;
        }
    }
    // The tries have overwritten both parts of the placement, so both are put back and the matrix
    // is rebuilt from them.
    m_Boat.m_Placement.m_Position = start;
    m_Boat.m_Placement.m_Orientation = startOrientation;
    m_Boat.m_Placement.GetWorldMatrix();
    return 0;
}

void CStage::ApplySoundLevels()
{
    m_GameSound.ApplyVolumes(m_Profile);
    m_Shared->m_SoundBank.ApplyVolume(m_Profile);
}

// A device holds references to the buffers and texture bound to it, so they are unbound before
// their owners release them. The device is null when a stage is destroyed without ever having been
// through Init.
void CStage::UnbindStreams()
{
    if (m_Device) {
        m_Device->SetStreamSource(0, nullptr, 0);
        m_Device->SetIndices(nullptr, 0);
        m_Device->SetTexture(0, nullptr);
    }
}

// ---- release ------------------------------------------------------------------

void CStage::DeleteSubScenes() { m_Pause.CloseScenes(); }

// Frees what one day uses but keeps the stage's sounds and its two libraries, which only
// DeleteDeviceObjects releases. The notice and the lure set are nulled as they go, so a second
// call passes over them.
void CStage::ReleaseDayObjects()
{
    UnbindStreams();
    m_Collision.Free();
    m_FxMeshes.Free();
    m_LakeBottom.Release();
    m_Sky.ReleaseShader();
    m_ReflectionTexture.Release();
    m_WaterSurface.Release();
    m_Line.Release();
    m_WaterEffects.Release();
    m_BoatLamp.Release();
    m_CastDial.Release();
    m_LensFlare.Release();
    m_Rain.Release();
    m_FishSchool.Release();
    m_Structures.Free();
    m_BaitSchools.Release();
    m_Dust.Release();
    m_Hud.Release();
    if (m_Notice) {
        m_Notice->Release();
        m_Notice.reset();
    }
    // Closed here by itself, because closing the scenes leaves the confirm dialog alone.
    m_Pause.CloseConfirmDialog();
    m_CameraPath.Free();
    m_Logo.Release();
    m_Fader.Release();
    m_ResultsBoard.Release();
    m_ResultPanel.Release();
    if (m_LureSet) {
        m_LureSet->Release();
        m_LureSet = nullptr;
    }
    DeleteSubScenes();
}

// Runs Init with the device, sound, shared resources and profile stored by the first Init, so it
// needs one to have run. Returns what Init returns, including its success value of 1.
HRESULT CStage::ResetForNextDay()
{
    ReleaseDayObjects();
    ReleaseSpotObjects();
    return Init(m_Device, m_SoundDevice, m_Shared, m_Profile);
}

// The libraries go after the day's objects, which were loaded through them.
HRESULT CStage::DeleteDeviceObjects()
{
    ReleaseDayObjects();
    m_GameSound.Release();
    m_ModelLibrary.ReleaseAll();
    m_TextureLibrary.ReleaseAll();
    ReleaseSpotObjects();
    return 0;
}

// Brings the parts back one after another; the first failure makes every later step pass and is
// returned. The reflection is drawn only once all parts are restored.
HRESULT CStage::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    HRESULT hr = m_Fader.RestoreDeviceObjects(device);
    if (SUCCEEDED(hr)) {
        hr = m_Logo.Restore(device);
    }
    if (SUCCEEDED(hr)) {
        hr = m_ReflectionTexture.Create(device);
    }
    if (SUCCEEDED(hr)) {
        hr = m_Hud.Restore(device);
    }
    if (SUCCEEDED(hr)) {
        hr = m_LensFlare.RestoreDeviceObjects(device);
    }
    if (SUCCEEDED(hr)) {
        hr = m_ModelLibrary.RestoreDeviceObjects(device);
    }
    if (SUCCEEDED(hr)) {
        hr = m_WaterSurface.RestoreDeviceObjects(device);
    }
    if (SUCCEEDED(hr)) {
        hr = m_Rain.RestoreDeviceObjects(device);
    }
    if (SUCCEEDED(hr)) {
        hr = m_Line.RestoreDeviceObjects(device);
    }
    if (SUCCEEDED(hr)) {
        hr = m_ResultsBoard.Restore(device);
    }
    if (SUCCEEDED(hr)) {
        hr = m_ResultPanel.Restore(device);
    }
    if (SUCCEEDED(hr)) {
        hr = m_CastDial.RestoreDeviceObjects(device);
    }
    // The notice, like the lure set below, may be absent, which counts as success.
    if (SUCCEEDED(hr) && m_Notice) {
        hr = m_Notice->Restore(device);
    }
    if (SUCCEEDED(hr)) {
        hr = m_Pause.RestoreDialogs(device);
    }
    if (SUCCEEDED(hr) && m_LureSet) {
        hr = m_LureSet->RestoreDeviceObjects(device);
    }
    if (SUCCEEDED(hr)) {
        hr = m_Pause.RestoreScenes(device);
    }
    if (FAILED(hr)) {
        return hr;
    }
    m_Angler.ApplyMotion();
    // A device reset clears fog and lights and the contents of render targets, so the first two
    // are set again and the reflection is then redrawn with them.
    m_Fog.Apply(device);
    device->SetLight(0, &m_SunLight);
    RenderReflection(device);
    return 0;
}

// Run before the device is reset, which Direct3D refuses while resources of the default pool are
// still held. No step is checked, and the objects stay in place for RestoreDeviceObjects to fill
// again.
HRESULT CStage::InvalidateDeviceObjects()
{
    m_Fader.InvalidateDeviceObjects();
    m_Logo.Invalidate();
    m_ReflectionTexture.InvalidateDeviceObjects();
    m_Hud.Invalidate();
    m_LensFlare.InvalidateDeviceObjects();
    m_ModelLibrary.InvalidateDeviceObjects();
    m_WaterSurface.InvalidateDeviceObjects();
    m_Rain.InvalidateDeviceObjects();
    m_Line.InvalidateDeviceObjects();
    m_ResultsBoard.Invalidate();
    m_ResultPanel.Invalidate();
    if (m_Notice) {
        m_Notice->Invalidate();
    }
    m_Pause.InvalidateDialogs();
    if (m_LureSet) {
        m_LureSet->InvalidateDeviceObjects();
    }
    m_Pause.InvalidateScenes();
    return 0;
}

// ---- shared steps ---------------------------------------------------------------

CLure* CStage::CurrentLure() const { return m_LureSet ? m_LureSet->CurrentLure() : nullptr; }

// The flow is given the time rather than reading it; this and RestartGuard must use the same clock
// for the difference to mean anything.
int32_t CStage::Guard() const { return m_Flow.Guard(HostGetMilliseconds()); }

// Changes the phase without any entry work, and restarts the guard only on request; otherwise it
// runs on from the earlier phase.
void CStage::EnterPhase(PlayPhase phase, PhaseGuard guard)
{
    m_Flow.EnterPhase(phase);
    if (guard == PHASE_GUARD_RESTART) {
        RestartGuard();
    }
}

// Takes the phase a step answered with and does its entry work once. A fight that answers
// PHASE_FIGHT frame after frame returns at the first test, so its hook and frame count are not
// reset. The cause is read only when the fish is lost.
void CStage::EnterAnswer(PlayPhase phase, LostFishCause cause)
{
    if (phase == Phase()) {
        return;
    }
    // Kept unless a case below asks for a restart, so landing and the catch shown go on with the
    // guard they find.
    PhaseGuard guard = PHASE_GUARD_KEEP;
    switch (phase) {
    case PHASE_CAST_READY:
        ReadyNextCast();
        break;
    case PHASE_LURE_HOME:
        m_Retrieve.EnterLureHome(Tackle());
        guard = PHASE_GUARD_RESTART;
        break;
    case PHASE_NIBBLE:
        guard = PHASE_GUARD_RESTART;
        break;
    case PHASE_FIGHT:
        m_Fight.SetHook(FightWorld());
        // The frame count starts at 0 for the fight, as it does again for the landing.
        m_Flow.ResetFrames();
        guard = PHASE_GUARD_RESTART;
        break;
    case PHASE_FISH_LOST:
        m_Fight.StartLostFish(FightWorld(), cause);
        break;
    case PHASE_LANDING:
        m_Catch.EnterLanding(CatchWorld());
        m_Flow.ResetFrames();
        m_ReflectionToggle = 1;
        break;
    case PHASE_CATCH_SHOWN:
        m_Catch.EnterCatchShown(CatchWorld());
        break;
    case PHASE_RESET:
        // Colour 0 has no alpha, so the fader is fully transparent when the reset phase begins.
        m_Fader.SetColor(0);
        guard = PHASE_GUARD_RESTART;
        break;
    default:
        break;
    }
    // Comes last, so Phase() still gives the phase being left while the entry work runs.
    EnterPhase(phase, guard);
}

void CStage::RestartGuard() { m_Flow.RestartGuard(HostGetMilliseconds()); }

void CStage::EnterState(StageState state) { m_Flow.EnterState(state); }
