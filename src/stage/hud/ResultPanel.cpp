/*
 * Runs the panel that closes an event as a state machine, moved on by one step per Update. Init
 * settles the outcome and pays the prize straight away, so the later count only displays it. The
 * frame slides in and the message fades in; a failure then waits for a button, while a success
 * first fades in and counts up the prize. IsDone turns non-zero when the player confirms, and
 * Update does nothing after that.
 */
#include "stage/hud/ResultPanel.h"

#include "engine/app/SharedResources.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/platform/PlayerProfile.h"
#include "engine/platform/SoundBank.h"
#include "engine/ui/CellSprite.h"
#include "host/os/HostClock.h"
#include "stage/hud/SpriteGroup.h"

namespace {

D3DCOLOR Faded(int32_t alpha) { return (static_cast<uint32_t>(alpha) << 24) | 0xFFFFFFu; }

// Leaves out the left button, because the two waits treat it differently; without an input there
// is no press.
bool Decided(CKeyMouseInput* input) { return input && (input->PadButtonZ(0) || input->PadButtonEnter(0)); }

} // namespace

CResultPanel::~CResultPanel() { Release(); }

// A goal type for which EventGoalOf gives null pays 0.
int32_t CResultPanel::PrizeOf(int32_t goalType)
{
    const EventGoalRules* goal = EventGoalOf(goalType);
    return goal ? goal->prize : 0;
}

int CResultPanel::Init(IDirect3DDevice8* device, CSharedResources* shared, CPlayerProfile* profile)
{
    // Frees what an earlier Init made, so the panel can be set up again.
    Release();
    m_Sounds = shared ? &shared->m_SoundBank : nullptr;
    m_Frame.Create(device, 168, 40, HudCellUV(HUD_CELL_EVENT));
    CreateCellSprite(m_PrizeLabel, device, 160, 24, HudCellUV(HUD_CELL_PRIZE));
    m_PrizeLabel.SetPosition(232, 300, 0, 1);
    m_Prize.Create(device, 264, 332);
    m_Success = profile && profile->m_EventGoalMet ? 1 : 0;
    m_GoalType = profile ? profile->m_EventChoice : 0;
    if (m_Success) {
        profile->m_Points += PrizeOf(m_GoalType);
        CreateCellSprite(m_Message, device, 296, 48, HudCellUV(HUD_CELL_CONGRATULATIONS));
        m_Message.SetPosition(176, 184, 0, 1);
    } else {
        CreateCellSprite(m_Message, device, 332, 48, HudCellUV(HUD_CELL_GOAL_NOT_REACHED));
        m_Message.SetPosition(154, 216, 0, 1);
    }
    for (CSprite2D* s : {&m_Message, &m_PrizeLabel}) {
        // Colour 0 has alpha 0, so both stay unseen until their state fades them in.
        s->SetColour(0);
        s->Upload();
    }
    m_Prize.SetColour(0);
    m_Prize.Upload();
    m_State = SLIDE_IN;
    m_Slide = -512;
    m_MessageAlpha = 0;
    m_PrizeCount.Reset();
    m_Result = RESULT_PANEL_FAILURE;
    m_Done = 0;
    m_Loaded = 1;
    m_LastInput = HostGetMilliseconds();
    return 1;
}

void CResultPanel::Play(int id)
{
    if (m_Sounds) m_Sounds->Play(id, 0);
}

void CResultPanel::Update(CKeyMouseInput* input)
{
    if (!m_Loaded || m_Done) return;
    const uint32_t now = HostGetMilliseconds();
    const int32_t prize = PrizeOf(m_GoalType);
    switch (m_State) {
    case SLIDE_IN:
        m_Frame.PlaceSlide(m_Slide);
        // A tenth of the distance goes each frame: from -512 the 60th step gives about -0.92,
        // which passes the -1 test and ends the slide within a pixel of its place.
        m_Slide *= 0.9f;
        if (m_Slide > -1.0f) {
            m_Frame.PlaceSlide(m_Slide);
            m_State = MESSAGE;
        }
        break;
    case MESSAGE:
        m_MessageAlpha += 8;
        if (m_MessageAlpha >= 256) {
            m_MessageAlpha = 255;
            m_State = m_Success ? PRIZE_IN : FAILURE_WAIT;
        }
        m_Frame.SetShade(m_MessageAlpha);
        m_Message.SetColour(Faded(m_MessageAlpha));
        m_Message.Upload();
        break;
    case FAILURE_WAIT:
        // The left button ends it at once, without the guard.
        if ((Decided(input) && now - m_LastInput > 150) || (input && input->LeftDown())) {
            m_Result = RESULT_PANEL_FAILURE;
            m_Done = 1;
            Play(BANK_SOUND_DECIDED);
        }
        break;
    case PRIZE_IN:
        if (m_PrizeCount.FadeIn(&m_PrizeLabel, &m_Prize, prize)) m_State = COUNT;
        break;
    case COUNT:
        if (m_PrizeCount.Count(&m_Prize, m_Sounds)) {
            // Runs before the upload below, so the last frame already shows the exact prize.
            m_PrizeCount.Finish(&m_Prize, prize);
            m_State = FINAL_WAIT;
        }
        m_Prize.Upload();
        break;
    case FINAL_WAIT:
        // The unsigned difference stays right when the millisecond clock wraps past 32 bits.
        if ((Decided(input) || (input && input->LeftDown())) && now - m_LastInput > 150) {
            m_Result = RESULT_PANEL_SUCCESS;
            m_Done = 1;
            Play(BANK_SOUND_DECIDED);
        }
        break;
    }
}

void CResultPanel::Render(IDirect3DDevice8* device)
{
    if (!m_Loaded || !device) return;
    m_Frame.DrawHeader(device);
    m_Frame.DrawShade(device);
    // DrawShade leaves no texture bound, so the message's sheet has to be bound after it.
    device->SetTexture(0, m_Frame.m_Sheets.pt00);
    m_Message.Draw(device);
    m_Prize.Render(device);
    device->SetTexture(0, m_Frame.m_Sheets.pt02);
    m_PrizeLabel.Draw(device);
    // Undoes the blending that DrawHeader turned on.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}

HRESULT CResultPanel::Restore(IDirect3DDevice8* device)
{
    if (!m_Loaded) return 0;
    HRESULT hr = m_Frame.Restore(device);
    if (SUCCEEDED(hr)) hr = RestoreSprites(device, {&m_Message, &m_PrizeLabel});
    if (FAILED(hr)) return hr;
    return m_Prize.Restore(device);
}

HRESULT CResultPanel::Invalidate()
{
    if (!m_Loaded) return 0;
    m_Frame.Invalidate();
    InvalidateSprites({&m_Message, &m_PrizeLabel});
    m_Prize.InvalidateBuffers();
    return 0;
}

void CResultPanel::Release()
{
    // m_Loaded makes a second call, such as the destructor's after an explicit Release, do
    // nothing.
    if (!m_Loaded) return;
    ReleaseSprites({&m_Message, &m_PrizeLabel});
    m_Prize.Release();
    m_Frame.Release();
    m_Loaded = 0;
}
