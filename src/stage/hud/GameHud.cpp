/*
 * Ties the outing's read-outs, banners, rod widget and catch panel into one overlay and chooses
 * from the play phase which of them show. Load prepares the parts and gives up at the first
 * read-out, panel or sheet that fails; after that Update steps the parts and Render draws them
 * once per frame. Invalidate and Restore bracket a device reset, and Release lets go of what the
 * parts hold. The parts share three texture sheets, so Render binds the right one before each
 * group it draws.
 */
#include "stage/hud/GameHud.h"

#include <new>

#include "engine/app/SharedResources.h"
#include "engine/platform/PlayerProfile.h"

namespace {

constexpr float kBannerFov = 0.17453f; // 10 degrees
constexpr float kSceneFov = 0.87266f;  // 50 degrees

// The phases in which the rod-and-reel widget shows.
bool RodPhase(PlayPhase phase)
{
    return phase == PHASE_LANDED_OFF_WATER || phase == PHASE_RETRIEVE || phase == PHASE_NIBBLE ||
           phase == PHASE_STRIKE_WINDOW || phase == PHASE_FIGHT;
}

// What the HUD draws in a phase besides the wipe bar and the rod: the banners
// and the read-outs until the fish is landed, nothing while it is landed and
// weighed, then the catch panel.
enum HudPanels { HUD_PANELS_READOUTS, HUD_PANELS_NONE, HUD_PANELS_CATCH };

HudPanels PanelsOf(PlayPhase phase)
{
    switch (phase) {
    case PHASE_FLY_THROUGH:
    case PHASE_FLY_THROUGH_FADE:
    case PHASE_FADE_IN_AT_BOAT:
    case PHASE_GLIDE_TO_BOAT:
    case PHASE_BOAT_AND_AIM:
    case PHASE_CAST_READY:
    case PHASE_RELEASE:
    case PHASE_LURE_FLIGHT:
    case PHASE_LANDED_OFF_WATER:
    case PHASE_RETRIEVE:
    case PHASE_LURE_HOME:
    case PHASE_NIBBLE:
    case PHASE_STRIKE_WINDOW:
    case PHASE_FIGHT:
    case PHASE_FISH_LOST:
        return HUD_PANELS_READOUTS;
    case PHASE_LANDING:
        return HUD_PANELS_NONE;
    case PHASE_CATCH_SHOWN:
    case PHASE_RESET:
        return HUD_PANELS_CATCH;
    }
    return HUD_PANELS_NONE;
}

bool ReadoutPhase(PlayPhase phase) { return PanelsOf(phase) == HUD_PANELS_READOUTS; }
bool CatchPanelPhase(PlayPhase phase) { return PanelsOf(phase) == HUD_PANELS_CATCH; }

} // namespace

// A banner that cannot be allocated stays null and the HUD runs without it, which is why the code
// tests the pointer before using a banner.
CGameHud::CGameHud()
    : m_Strike(new (std::nothrow) CRiseEffect), m_LostFish(new (std::nothrow) CSpinGrowFastEffect),
      m_Start(new (std::nothrow) CSpinInEffect), m_TimeUp(new (std::nothrow) CGrowEffect)
{}

CGameHud::~CGameHud() { Release(); }

// The order carries meaning: Render draws 0 to 2 from one sheet in a loop and binds another sheet
// for 3, the time-up banner.
CEffectQuad* CGameHud::Banner(int i) const
{
    switch (i) {
    case 0:
        return m_Strike.get();
    case 1:
        return m_LostFish.get();
    case 2:
        return m_Start.get();
    default:
        return m_TimeUp.get();
    }
}

// Returns 0 once every part is ready. A failure leaves the parts loaded so far in place until
// Release, which the destructor also calls.
HRESULT CGameHud::Load(IDirect3DDevice8* device, CSharedResources* shared, CPlayerProfile* profile)
{
    if (!shared || !profile) return E_FAIL;
    if (!m_Countdown.Load(device)) return E_FAIL;
    m_Countdown.Reset();
    if (!m_Distance.Load(device)) return E_FAIL;
    m_Distance.Reset();
    const bool event = profile->m_GameMode == GAME_MODE_EVENT;
    const int32_t goal = profile->m_EventChoice;
    // An event with any goal but the bass hunt shows the goal's target weight, or the reset value
    // when EventGoalOf finds no rules. The other modes and the bass hunt load the read-out with 0
    // instead of 1, and the bass hunt also sets m_OneCell.
    if (event && goal != EVENT_GOAL_BASS_HUNT) {
        if (!m_TargetWeight.Load(device, 1)) return E_FAIL;
        m_TargetWeight.Reset();
        if (const EventGoalRules* rules = EventGoalOf(goal)) m_TargetWeight.SetWeight(rules->target);
    } else {
        if (!m_TargetWeight.Load(device, 0)) return E_FAIL;
        m_TargetWeight.Reset();
        if (event) m_TargetWeight.m_OneCell = 1;
    }
    m_ShowTargetWeight = 1;
    if (!m_Points.Load(device)) return E_FAIL;
    m_Points.Reset();
    if (!m_Temperature.Load(device)) return E_FAIL;
    m_Temperature.Start(profile->m_LakeSpot);
    if (!m_WindArrow.Load(device, shared)) return E_FAIL;
    m_WindArrow.Start(profile->m_LakeSpot);
    if (!m_Button.Load(device)) return E_FAIL;
    if (!m_RodReel.Load(device, &shared->m_ModelLibrary, &shared->m_TextureLibrary)) return E_FAIL;
    if (!m_Gauge.Load(device)) return E_FAIL;
    m_Gauge.Reset();
    m_ShowGauge = 1;
    if (!m_Alert.Load(device, &shared->m_SoundBank)) return E_FAIL;
    m_AlertOn = 0;
    for (int i = 0; i < 4; ++i)
        if (CEffectQuad* banner = Banner(i)) {
            // Create returns 1 even when no buffer could be made, and such a banner simply draws
            // nothing, so the result is not tested.
            banner->Create(device);
            banner->Init();
        }
    if (!m_CatchPanel.Load(device, shared)) return E_FAIL;
    m_CatchPanel.Layout(profile->m_GameMode != GAME_MODE_FREE_FISHING);
    if (!m_WipeBar.Load(device)) return E_FAIL;

    m_Textures.reset(new (std::nothrow) IDirect3DTexture8* [3] {});
    if (!m_Textures) return E_FAIL;
    CTextureLibrary& library = shared->m_TextureLibrary;
    library.SetFolder("data\\shuhen\\");
    library.SetPackName("pt.tpk");
    m_Textures[HUD_SHEET_PT00] = library.GetTexture(device, "pt00.dds", 1);
    m_Textures[HUD_SHEET_PT01] = library.GetTexture(device, "pt01.dds", 1);
    m_Textures[HUD_SHEET_PT02] = library.GetTexture(device, "pt02.dds", 1);
    library.SetPackName("");
    if (!m_Textures[0] || !m_Textures[1] || !m_Textures[2]) return E_FAIL;

    m_Camera.Reset();
    m_Camera.SetViewFromWorld();
    m_ShowCountdown = 1;
    m_ShowPoints = 1;
    return 0;
}

void CGameHud::Update(CKeyMouseInput* input, PlayPhase playPhase)
{
    if (m_AlertOn) m_Alert.Update();
    for (int i = 0; i < 4; ++i)
        if (CEffectQuad* banner = Banner(i)) banner->Update();
    m_Temperature.Update();
    m_WindArrow.Update();
    // Only the button and the rod take the input, each in its own phases. The banners and the
    // catch panel are called in every phase and return at once unless active, so a banner started
    // in one phase can finish in the next.
    if (playPhase == PHASE_BOAT_AND_AIM) m_Button.Update(input);
    if (RodPhase(playPhase)) m_RodReel.Update(input);
    m_CatchPanel.Update();
    m_WipeBar.Update();
}

int CGameHud::SetAlert(int on)
{
    // Reports only the change from off to on, so the caller may pass the state every frame without
    // restarting the alert: 0, 1, 1, 0, 1 returns 0, 1, 0, 0, 1. It must be worked out before
    // m_AlertOn is overwritten.
    const int turnedOn = on && !m_AlertOn;
    if (turnedOn) m_Alert.Restart();
    m_AlertOn = on ? 1 : 0;
    return turnedOn;
}

void CGameHud::SetFieldOfView(IDirect3DDevice8* device, float fovY)
{
    m_Camera.SetProjection(640, 480, fovY);
    device->SetTransform(D3DTS_PROJECTION, &m_Camera.m_Projection);
}

void CGameHud::Render(IDirect3DDevice8* device, PlayPhase playPhase)
{
    if (!device) return;
    // With depth testing off, the order of the draws decides what covers what. The states are set
    // to fixed values at the end, not to what they were on entry, so a caller that wants others
    // must set them again.
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    if (ReadoutPhase(playPhase)) {
        SetFieldOfView(device, kBannerFov);
        device->SetTransform(D3DTS_VIEW, &m_Camera.m_View);
        device->SetTexture(0, Sheet(HUD_SHEET_PT01));
        if (m_TimeUp) m_TimeUp->Render(device);
        device->SetTexture(0, Sheet(HUD_SHEET_PT00));
        for (int i = 0; i < 3; ++i)
            if (CEffectQuad* banner = Banner(i)) banner->Render(device);
        if (playPhase != PHASE_FLY_THROUGH && playPhase != PHASE_FLY_THROUGH_FADE) {
            if (m_ShowCountdown) m_Countdown.Render(device);
            if (m_ShowPoints) m_Points.Render(device);
            m_Distance.Render(device);
            m_Temperature.Render(device);
            m_WindArrow.Render(device, Sheet(HUD_SHEET_PT00));
            if (m_ShowTargetWeight) m_TargetWeight.Render(device);
        }
        if (playPhase == PHASE_BOAT_AND_AIM) {
            device->SetTexture(0, Sheet(HUD_SHEET_PT01));
            m_Button.Render(device);
        } else if (playPhase == PHASE_FIGHT) {
            device->SetTexture(0, Sheet(HUD_SHEET_PT02));
            if (m_AlertOn) m_Alert.Render(device);
            if (m_ShowGauge) m_Gauge.Render(device);
        }
    } else if (CatchPanelPhase(playPhase)) {
        m_CatchPanel.Render(device, m_Textures.get());
    }
    // The branches above may leave another sheet bound, and the wipe bar is drawn in every phase.
    device->SetTexture(0, Sheet(HUD_SHEET_PT00));
    m_WipeBar.Render(device);
    // The narrow banner angle gives way to the scene's before the rod is drawn. Each rod phase is
    // also a read-out phase, so the HUD camera's view set above is in force when the widget is
    // called.
    SetFieldOfView(device, kSceneFov);
    if (RodPhase(playPhase)) m_RodReel.Render(device);
    device->SetRenderState(D3DRS_ZENABLE, 1);
    device->SetRenderState(D3DRS_LIGHTING, 1);
    device->SetRenderState(D3DRS_FOGENABLE, 1);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}

HRESULT CGameHud::Restore(IDirect3DDevice8* device)
{
    // The list calls all ten before any result is looked at, so one failure does not keep the
    // others from being restored; the first failure is then returned. The banners, the panel and
    // the wipe bar below stop at the first failure instead.
    HRESULT results[] = {m_Countdown.Restore(device), m_Distance.Restore(device),    m_TargetWeight.Restore(device),
                         m_Points.Restore(device),    m_Temperature.Restore(device), m_WindArrow.Restore(device),
                         m_Gauge.Restore(device),     m_Alert.Restore(device),       m_Button.Restore(device),
                         m_RodReel.Restore(device)};
    for (HRESULT hr : results)
        if (FAILED(hr)) return hr;
    for (int i = 0; i < 4; ++i)
        if (CEffectQuad* banner = Banner(i)) {
            HRESULT hr = banner->Restore(device);
            if (FAILED(hr)) return hr;
        }
    HRESULT hr = m_CatchPanel.Restore(device);
    if (FAILED(hr)) return hr;
    return m_WipeBar.Restore(device);
}

HRESULT CGameHud::Invalidate()
{
    m_Countdown.Invalidate();
    m_Distance.Invalidate();
    m_TargetWeight.Invalidate();
    m_Points.Invalidate();
    m_Temperature.Invalidate();
    m_WindArrow.Invalidate();
    m_Gauge.Invalidate();
    m_Alert.Invalidate();
    m_Button.Invalidate();
    m_RodReel.Invalidate();
    for (int i = 0; i < 4; ++i)
        if (CEffectQuad* banner = Banner(i)) banner->Invalidate();
    m_CatchPanel.Invalidate();
    m_WipeBar.Invalidate();
    return 0;
}

void CGameHud::Release()
{
    m_Textures.reset();
    m_Countdown.Release();
    m_Distance.Release();
    m_TargetWeight.Release();
    m_Points.Release();
    m_Temperature.Release();
    m_WindArrow.Release();
    m_Button.Release();
    m_RodReel.Release();
    m_Gauge.Release();
    m_Alert.Release();
    // The banner objects outlive this call; only their vertices and buffers go, so a later Load
    // can create them again.
    for (int i = 0; i < 4; ++i)
        if (CEffectQuad* banner = Banner(i)) banner->Release();
    m_CatchPanel.Release();
    m_WipeBar.Release();
}
