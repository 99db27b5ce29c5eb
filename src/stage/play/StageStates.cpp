// The stage states: timed and free play around the play phases, the demo,
// the lure overlay, the pause menu and the scenes it opens, the confirm
// dialog, the time-up, the results and the fades that end the outing; and
// what each state draws.
#include "stage/play/Stage.h"

#include "engine/app/SharedResources.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/platform/PlayerProfile.h"
#include "engine/platform/SoundBank.h"
#include "host/os/HostClock.h"
#include "stage/play/StageInput.h"
#include "world/tackle/Lure.h"

CScene* NewStageSubScene(StageSubScene kind);

// ---- opening the overlay and the pause menu ------------------------------------

HRESULT CStage::OpenLureOverlay()
{
    const HRESULT hr = m_Pause.OpenLureOverlay(m_LureSet, m_Device, m_SoundDevice, m_Shared, m_Profile);
    if (FAILED(hr)) {
        return hr;
    }
    if (!m_Pause.OverlayFromPause()) {
        m_GameSound.StopAllEffects();
    }
    EnterState(STAGE_LURE_SELECT);
    return 0;
}

HRESULT CStage::OpenPauseMenu(PauseMenuVariant variant)
{
    EnterState(STAGE_PAUSE_MENU);
    const int32_t lureEnabled =
        (Phase() == PHASE_BOAT_AND_AIM || Phase() == PHASE_CAST_READY) && !m_Goal.IsType(EVENT_GOAL_ONE_LURE);
    return m_Pause.OpenMenu(m_Device, m_Shared, m_Profile, lureEnabled, variant);
}

// A yes to quitting ends the outing at once in free play and in timed play
// without an entry paid; with an entry paid it goes to the results.
bool CStage::QuitLeavesAtOnce() const
{
    return SavedState() == STAGE_FREE_PLAY || (SavedState() == STAGE_TIMED_PLAY && !m_Profile->m_EntryPaid);
}

// The outing falls silent as it ends: the music when asked (rewound), the
// ambience and the spot's sounds stop, and the sound levels are set again.
void CStage::StopOutingSounds(bool music)
{
    if (music) {
        m_GameSound.StopBgm(1);
    }
    m_GameSound.GetAmbience().StopAll();
    StopSpotSounds();
    ApplySoundLevels();
}

void CStage::StopForSubScene()
{
    m_GameSound.StopBgm(0);
    m_GameSound.GetAmbience().StopAll();
    StopSpotSounds();
}

HRESULT CStage::OpenSubScene(StageSubScene kind, StageState nextState)
{
    const HRESULT hr = m_Pause.OpenSubScene(kind, NewStageSubScene(kind), m_Device, m_SoundDevice, m_Shared, m_Profile);
    if (FAILED(hr)) {
        return hr;
    }
    StopForSubScene();
    EnterState(nextState);
    return 0;
}

// ---- update ---------------------------------------------------------------------

HRESULT CStage::Update(CKeyMouseInput* input)
{
    switch (State()) {
    case STAGE_TIMED_PLAY:
        return UpdateTimedPlay(input);
    case STAGE_FREE_PLAY:
        return UpdateFreePlay(input);
    case STAGE_DEMO:
        return UpdateDemo(input);
    case STAGE_LURE_SELECT:
        return UpdateLureSelect(input);
    case STAGE_TIME_UP:
        return UpdateTimeUp(input);
    case STAGE_QUIT_TO_RESULTS:
    case STAGE_RESULTS_AFTER_TIME_UP:
        return UpdateResultsHandOver();
    case STAGE_RESULTS_BOARD:
        return UpdateResultsBoard(input);
    case STAGE_RESULT_PANEL:
        return UpdateResultPanel(input);
    case STAGE_PAUSE_MENU:
        return UpdatePauseMenu(input);
    case STAGE_SPOT_SELECT:
        return UpdateSpotSelect(input);
    case STAGE_DISPLAY_SETTINGS:
        return UpdateDisplaySettings(input);
    case STAGE_CATCH_RECORDS:
        return UpdateCatchRecords(input);
    case STAGE_PAUSE_CONFIRM:
        return UpdatePauseConfirm(input);
    case STAGE_AFTER_BOARD:
        return UpdateAfterBoard();
    case STAGE_AFTER_PANEL:
        return UpdateAfterPanel();
    case STAGE_LEAVING_FOR_SPOT:
        return UpdateLeavingForSpot();
    }
    return 0;
}

// The demo outing fades in from the black the stage starts in (no play phase
// runs to do it) and shows its view until the player decides or cancels, or a
// minute has passed.
HRESULT CStage::UpdateDemo(CKeyMouseInput* input)
{
    m_Fader.FadeIn(6);
    if (Decide(input) || Cancel(input) || m_Day.CountDemoFrame()) {
        m_Done = 1;
    }
    return 0;
}

HRESULT CStage::UpdateLureSelect(CKeyMouseInput* input)
{
    HRESULT hr = m_Pause.LureOverlay()->Update(input);
    if (FAILED(hr)) {
        return hr;
    }
    if (!m_Pause.LureOverlay()->m_Done) {
        return 0;
    }
    UnbindStreams();
    m_Pause.CloseLureOverlay();
    if (CLure* lure = CurrentLure()) {
        lure->m_Transform.m_Position = m_Rod.m_Tip - D3DXVECTOR3(0, 0.2f, 0);
        lure->m_Transform.LookAt(m_Rod.m_Tip, D3DXVECTOR3(0, 1, 0));
    }
    m_LureSet->UpdateAttachments();
    m_Device->SetTransform(D3DTS_PROJECTION, &m_CameraRig.Camera().m_Projection);
    RestartGuard();
    EnterState(SavedState());
    if (m_Pause.OverlayFromPause()) {
        return OpenPauseMenu(PAUSE_FROM_LURES);
    }
    return 0;
}

HRESULT CStage::UpdateTimeUp(CKeyMouseInput* input)
{
    m_CameraRig.SetViewFromWorld();
    UpdateCamera();
    UpdateSpot(input);
    m_Hud.Update(input, Phase());
    if (m_Hud.TimeUpBanner() && m_Hud.TimeUpBanner()->IsDone()) {
        m_Fader.SetColor(0);
        EnterState(STAGE_RESULTS_AFTER_TIME_UP);
    }
    return 0;
}

HRESULT CStage::UpdateResultsBoard(CKeyMouseInput* input)
{
    m_ResultsBoard.Update(input);
    if (m_ResultsBoard.IsDone()) {
        m_Fader.SetColor(0);
        EnterState(STAGE_AFTER_BOARD);
    }
    return 0;
}

HRESULT CStage::UpdateResultPanel(CKeyMouseInput* input)
{
    m_ResultPanel.Update(input);
    if (m_ResultPanel.IsDone()) {
        m_Fader.SetColor(0);
        EnterState(STAGE_AFTER_PANEL);
    }
    return 0;
}

HRESULT CStage::UpdateSpotSelect(CKeyMouseInput* input)
{
    HRESULT hr = m_Pause.SubScene(STAGE_SUBSCENE_SPOT_SELECT)->Update(input);
    if (FAILED(hr) || !m_Pause.SubScene(STAGE_SUBSCENE_SPOT_SELECT)->m_Done) {
        return hr;
    }
    const int32_t result = m_Pause.SubScene(STAGE_SUBSCENE_SPOT_SELECT)->GetResult();
    if (result == SPOT_SELECT_BACK) {
        m_Profile->m_StageSpotSelect = 0;
        return ReturnToPauseMenu(STAGE_SUBSCENE_SPOT_SELECT, PAUSE_FROM_SETTINGS);
    }
    UnbindStreams();
    m_Pause.CloseSubScene(STAGE_SUBSCENE_SPOT_SELECT);
    m_Profile->m_StageSpotSelect = 0;
    if (result == m_Profile->m_LakeSpot) {
        return ResetForNextDay();
    }
    m_Profile->m_LakeSpot = result;
    m_Fader.SetColor(0);
    StopSpotSounds();
    m_Day.SetExitCode(STAGE_EXIT_OTHER_SPOT);
    EnterState(STAGE_LEAVING_FOR_SPOT);
    return 0;
}

HRESULT CStage::UpdateDisplaySettings(CKeyMouseInput* input)
{
    HRESULT hr = m_Pause.SubScene(STAGE_SUBSCENE_DISPLAY_SETTINGS)->Update(input);
    if (FAILED(hr) || !m_Pause.SubScene(STAGE_SUBSCENE_DISPLAY_SETTINGS)->m_Done) {
        return hr;
    }
    return ReturnToPauseMenu(STAGE_SUBSCENE_DISPLAY_SETTINGS, PAUSE_FROM_SETTINGS);
}

HRESULT CStage::UpdateCatchRecords(CKeyMouseInput* input)
{
    HRESULT hr = m_Pause.SubScene(STAGE_SUBSCENE_CATCH_RECORDS)->Update(input);
    if (FAILED(hr) || !m_Pause.SubScene(STAGE_SUBSCENE_CATCH_RECORDS)->m_Done) {
        return hr;
    }
    return ReturnToPauseMenu(STAGE_SUBSCENE_CATCH_RECORDS, PAUSE_FROM_RECORDS);
}

HRESULT CStage::UpdatePauseConfirm(CKeyMouseInput* input)
{
    if (!m_Pause.ConfirmDialog()->Update(input)) {
        return 0;
    }
    if (m_Pause.ConfirmDialog()->Result() != PAUSE_CONFIRM_QUIT) {
        EnterState(SavedState());
    } else if (QuitLeavesAtOnce()) {
        StopOutingSounds(false);
        m_Done = 1;
        return 0;
    } else {
        EnterState(STAGE_QUIT_TO_RESULTS);
        StopSpotSounds();
    }
    m_Pause.CloseConfirmDialog();
    return 0;
}

HRESULT CStage::UpdateAfterBoard()
{
    FadeOutWithMusic();
    if (m_Fader.m_Done) {
        m_GameSound.StopResultsMusic(1);
        m_Day.SetExitCode(m_ResultsBoard.Result() == RESULTS_ALL_RANKS ? STAGE_EXIT_ALL_RANKS : STAGE_EXIT_DAY_ENDED);
        m_Done = 1;
    }
    return 0;
}

HRESULT CStage::UpdateAfterPanel()
{
    FadeOutWithMusic();
    if (m_Fader.m_Done) {
        m_GameSound.StopResultsMusic(1);
        m_Day.SetExitCode(STAGE_EXIT_DAY_ENDED);
        m_Done = 1;
    }
    return 0;
}

HRESULT CStage::UpdateLeavingForSpot()
{
    FadeOutWithMusic();
    if (m_Fader.m_Done) {
        m_Done = 1;
    }
    return 0;
}

void CStage::FadeOutWithMusic()
{
    m_Fader.FadeOut(8);
    m_GameSound.FadeBgm(1.0f - static_cast<float>(m_Fader.Alpha()) / 255.0f);
}

// A lure overlay or pause menu the play phases asked for opens before the
// play frame runs; true when one did, with the opening's result.
bool CStage::OpenRequested(HRESULT* hr)
{
    if (m_Pause.LureSelectRequested()) {
        *hr = OpenLureOverlay();
        return true;
    }
    if (m_Pause.PauseRequested()) {
        m_GameSound.StopAllEffects();
        *hr = OpenPauseMenu(PAUSE_FROM_PLAY);
        return true;
    }
    return false;
}

// One step of the play phases, then the camera and the lake around them.
void CStage::RunPlayFrame(CKeyMouseInput* input)
{
    UpdatePlay(input);
    m_CameraRig.SetViewFromWorld();
    UpdateCamera();
    UpdateSpot(input);
}

HRESULT CStage::UpdateTimedPlay(CKeyMouseInput* input)
{
    HRESULT hr = 0;
    if (OpenRequested(&hr)) {
        return hr;
    }
    RunPlayFrame(input);
    if (Phase() != PHASE_FLY_THROUGH && Phase() != PHASE_LANDING && Phase() != PHASE_CATCH_SHOWN) {
        AdvanceDayClock();
    }
    m_Hud.m_Countdown.SetValue(m_Day.Countdown().m_Value);
    UpdatePlayHud(input, m_Day.Countdown().m_Value != 0);
    return 0;
}

HRESULT CStage::UpdateFreePlay(CKeyMouseInput* input)
{
    HRESULT hr = 0;
    if (OpenRequested(&hr)) {
        return hr;
    }
    RunPlayFrame(input);
    UpdatePlayHud(input, true);
    return 0;
}

// The day clock counts down: at 0 the day is up, at the two turns the time of
// day starts its cross-fade, at midday and evening the sky's phase follows.
void CStage::AdvanceDayClock()
{
    CGrowEffect* timeUp = m_Hud.TimeUpBanner();
    const CFishingDay::ClockStep step = m_Day.AdvanceClock(timeUp && timeUp->IsDone());
    if (step == CFishingDay::CLOCK_DAY_UP) {
        StartTimeUp();
    }
    if (step == CFishingDay::CLOCK_TURNS) {
        m_Sky.StepDayCycle();
        m_SunLight.StartNextPreset();
        m_UnderwaterSunLight.StartNextPreset();
        m_Fog.StartNextPreset();
        m_UnderwaterFog.StartNextPreset();
        m_LensFlare.StartNextPreset();
    }
    m_SkyPhase = m_Day.SkyPhase(m_SkyPhase);
}

// The day is up: the goal's answer goes to the profile, the sounds and any
// fight stop, the time-up banner starts and the stage goes to time up.
void CStage::StartTimeUp()
{
    m_Profile->m_EventGoalMet = m_Goal.IsMet();
    m_GameSound.StopAllEffects();
    // The fish's jingle plays from the hook set until the catch is shown or
    // the lost banner is over; the day's end stops it before the results.
    for (int32_t jingle = 0; jingle < GAME_SOUND_JINGLE_COUNT; ++jingle) {
        m_GameSound.StopJingle(jingle, 1);
    }
    if (Phase() == PHASE_FIGHT) {
        EnterAnswer(PHASE_FISH_LOST, LOST_FISH_AT_TIME_UP);
    }
    if (CGrowEffect* timeUp = m_Hud.TimeUpBanner()) {
        timeUp->Start();
    }
    m_Hud.SetAlert(0);
    EnterState(STAGE_TIME_UP);
    m_Pause.DropRequests();
    m_Flow.ResetFrames();
}

// The distance read-out, the tension gauge and alert in the fight (while
// fightGauge holds), the HUD's own update and its pause button.
void CStage::UpdatePlayHud(CKeyMouseInput* input, bool fightGauge)
{
    m_Hud.m_Distance.SetValue(m_Line.m_LineLength - 0.2f);
    if (Phase() == PHASE_FIGHT && fightGauge) {
        m_Hud.m_Gauge.SetValue(static_cast<int32_t>(m_Line.m_Strain));
        m_Hud.SetAlert(m_Line.m_Strain > m_Params.lineStrainLimit);
    } else {
        m_Hud.SetAlert(0);
    }
    m_Hud.Update(input, Phase());
    if (m_Hud.m_Button.m_Clicked) {
        m_Shared->m_SoundBank.Play(BANK_SOUND_PAUSE_OPENED, 0);
        m_Pause.RequestPause();
    }
}

HRESULT CStage::UpdateResultsHandOver()
{
    const GameMode mode = m_Profile->m_GameMode;
    if (mode == GAME_MODE_TOURNAMENT && !m_Profile->m_EntryPaid) {
        FadeOutWithMusic();
        if (m_Fader.m_Done) {
            StopOutingSounds(true);
            m_Done = 1;
        }
        return 0;
    }
    if (mode != GAME_MODE_TOURNAMENT && mode != GAME_MODE_EVENT) {
        return 0;
    }
    // A board or panel that cannot be set up is tried again next frame; a
    // retry first releases what the failed try made.
    const int32_t ready = mode == GAME_MODE_TOURNAMENT
                              ? m_ResultsBoard.Init(m_Device, m_Shared, m_Profile, &m_Day.CatchStats())
                              : m_ResultPanel.Init(m_Device, m_Shared, m_Profile);
    if (!ready) {
        return 0;
    }
    StopOutingSounds(true);
    m_GameSound.PlayResultsMusic();
    EnterState(mode == GAME_MODE_TOURNAMENT ? STAGE_RESULTS_BOARD : STAGE_RESULT_PANEL);
    return 0;
}

HRESULT CStage::UpdatePauseMenu(CKeyMouseInput* input)
{
    m_Pause.Menu()->Update(input);
    if (!m_Pause.Menu()->IsDone()) {
        m_Fader.SetColor(0);
        return 0;
    }
    const int32_t choice = m_Pause.Menu()->Cursor();
    HRESULT hr = 0;
    switch (choice) {
    case PAUSE_ITEM_LURE:
        m_Pause.OpenOverlayFromMenu();
        hr = OpenLureOverlay();
        break;
    case PAUSE_ITEM_RECORDS:
        hr = OpenSubScene(STAGE_SUBSCENE_CATCH_RECORDS, STAGE_CATCH_RECORDS);
        break;
    case PAUSE_ITEM_SPOT:
        m_Profile->m_StageSpotSelect = 1;
        hr = OpenSubScene(STAGE_SUBSCENE_SPOT_SELECT, STAGE_SPOT_SELECT);
        break;
    case PAUSE_ITEM_DISPLAY:
        hr = OpenSubScene(STAGE_SUBSCENE_DISPLAY_SETTINGS, STAGE_DISPLAY_SETTINGS);
        break;
    case PAUSE_ITEM_QUIT:
        hr = OpenConfirmDialog();
        break;
    default:
        m_Pause.DropPauseRequest();
        EnterState(SavedState());
        break;
    }
    UnbindStreams();
    m_Pause.CloseMenu();
    if (choice != PAUSE_ITEM_QUIT) {
        RestartGuard();
    }
    return FAILED(hr) ? hr : 0;
}

// The quit item asks first: yes or no.
HRESULT CStage::OpenConfirmDialog()
{
    const HRESULT hr = m_Pause.OpenConfirmDialog(m_Device, &m_Shared->m_SoundBank, QuitLeavesAtOnce());
    EnterState(STAGE_PAUSE_CONFIRM);
    return hr;
}

HRESULT CStage::ReturnToPauseMenu(StageSubScene kind, PauseMenuVariant variant)
{
    UnbindStreams();
    m_Pause.CloseSubScene(kind);
    if (kind == STAGE_SUBSCENE_CATCH_RECORDS) {
        m_CameraRig.SetProjection(nullptr, CAMERA_FOV_Y_LOWER, 400.0f);
    }
    m_Device->SetTransform(D3DTS_PROJECTION, &m_CameraRig.Camera().m_Projection);
    ApplySoundLevels();
    RestartGuard();
    HRESULT hr = OpenPauseMenu(variant);
    if (m_Profile->m_MusicSwitch) {
        m_GameSound.PlayBgm();
    } else {
        m_GameSound.StopAllEffects();
        m_GameSound.StopBgm(1);
        StopSpotSounds();
    }
    return hr;
}

// ---- render -----------------------------------------------------------------------

void CStage::RenderPlayHud(IDirect3DDevice8* device)
{
    if (m_Pause.LureSelectRequested() || m_Pause.PauseRequested()) {
        return;
    }
    m_Hud.Render(device, Phase());
    if ((Phase() == PHASE_FLY_THROUGH || Phase() == PHASE_FLY_THROUGH_FADE) && m_Notice && !m_Notice->IsFinished()) {
        m_Notice->Update();
        m_Notice->Render(device);
    }
}

HRESULT CStage::Render(IDirect3DDevice8* device)
{
    bool fader = true;
    switch (State()) {
    case STAGE_TIMED_PLAY:
    case STAGE_FREE_PLAY:
    case STAGE_TIME_UP:
        RenderScene(device);
        RenderPlayHud(device);
        break;
    case STAGE_DEMO:
        RenderScene(device);
        device->SetRenderState(D3DRS_ZENABLE, 0);
        device->SetRenderState(D3DRS_LIGHTING, 0);
        device->SetRenderState(D3DRS_FOGENABLE, 0);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        m_Logo.Render(device);
        device->SetRenderState(D3DRS_ZENABLE, 1);
        device->SetRenderState(D3DRS_LIGHTING, 1);
        device->SetRenderState(D3DRS_FOGENABLE, 1);
        break;
    case STAGE_LURE_SELECT:
        RenderScene(device);
        if (m_Pause.LureOverlay()) {
            m_Pause.LureOverlay()->Render(device);
        }
        fader = false;
        break;
    case STAGE_QUIT_TO_RESULTS:
        RenderScene(device);
        break;
    case STAGE_RESULTS_AFTER_TIME_UP:
        RenderScene(device);
        m_Hud.Render(device, Phase());
        break;
    case STAGE_RESULTS_BOARD:
    case STAGE_AFTER_BOARD:
        RenderScene(device);
        m_ResultsBoard.Render(device);
        break;
    case STAGE_RESULT_PANEL:
    case STAGE_AFTER_PANEL:
        RenderScene(device);
        m_ResultPanel.Render(device);
        break;
    case STAGE_PAUSE_MENU:
        RenderScene(device);
        if (m_Pause.Menu()) {
            m_Pause.Menu()->Render(device);
        }
        break;
    case STAGE_SPOT_SELECT:
    case STAGE_DISPLAY_SETTINGS:
    case STAGE_CATCH_RECORDS: {
        CScene* scene = m_Pause.SubScene(State() == STAGE_SPOT_SELECT        ? STAGE_SUBSCENE_SPOT_SELECT
                                         : State() == STAGE_DISPLAY_SETTINGS ? STAGE_SUBSCENE_DISPLAY_SETTINGS
                                                                             : STAGE_SUBSCENE_CATCH_RECORDS);
        if (scene) {
            scene->Render(device);
        }
        fader = false;
        break;
    }
    case STAGE_PAUSE_CONFIRM:
        RenderScene(device);
        if (m_Pause.ConfirmDialog()) {
            m_Pause.ConfirmDialog()->Render(device);
        }
        fader = false;
        break;
    case STAGE_LEAVING_FOR_SPOT:
    default:
        break;
    }
    if (fader) {
        m_Fader.Draw(device);
    }
    device->SetTransform(D3DTS_VIEW, &m_CameraRig.Camera().m_View);
    return 0;
}
