/*
 * Asks a two-way question over a dimmed screen and reports the answer once its closing fade has
 * run. Load builds the sprites and starts the fade in, and Update then steps m_State: a fade in,
 * the choosing, and one of two endings picked by Decide. m_Alpha and m_Counter are shared by all
 * the fades, so Decide sets both before it hands over. Result is meaningful only after Update has
 * returned 1, because until then it may still hold the default set by Load.
 */
#include "stage/hud/PauseConfirmDialog.h"

#include "engine/app/ScreenMetrics.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/platform/SoundBank.h"
#include "engine/ui/CellSprite.h"
#include "host/os/HostClock.h"
#include "stage/hud/SpriteGroup.h"

namespace {

constexpr uint32_t kGuardMs = 150;
// Indexed by the choice: 0 (quit) is on the left, 1 (continue) on the right. The values equal the
// left edges in TakeViewport and must change with them.
constexpr float kChoiceX[2] = {215, 349};

} // namespace

CPauseConfirmDialog::~CPauseConfirmDialog() { Release(); }

HRESULT CPauseConfirmDialog::Load(IDirect3DDevice8* device, CSoundBank* sounds, int leave)
{
    m_Sounds = sounds;
    m_Leave = leave ? 1 : 0;
    m_Library.SetFolder("data\\shuhen\\");
    m_Library.SetPackName("pbm.tpk");
    m_Frames = m_Library.GetTexture(device, "pb00.dds", 1);
    m_Questions = m_Library.GetTexture(device, "pb02.dds", 1);
    m_Library.SetPackName("");
    // On this failure no sprite has been made yet. What the library did load stays there until
    // Release.
    if (!m_Frames || !m_Questions) return E_FAIL;
    m_Dimmer.Create(device, 640, 480, 0, 0, 0, 0);
    m_Dimmer.SetColour(0x7F000000u);
    CreateCellSprite(m_Cursor, device, MenuCellOf(CELL_ANSWER_HIGHLIGHT));
    CreateCellSprite(m_Question, device, MenuCellOf(CELL_QUESTION_HEAD_QUIT));
    CreateCellSprite(m_Answers, device, AnswerStripOf(MenuCellOf(CELL_QUESTION_ARE_YOU_SURE)));
    m_Dimmer.SetPosition(0, 0, 0, 1);
    m_Cursor.SetPosition(kChoiceX[1], 234, 0, 1);
    m_Question.SetPosition(208, 208, 0, 1);
    m_Answers.SetPosition(208, 230, 0, 1);
    // This also uploads the positions just set for the cursor, question and answers. The dimmer is
    // not one of those parts and needs its own upload.
    ColourParts(0);
    m_Dimmer.Upload();
    TakeViewport(device);
    m_State = PAUSE_CONFIRM_FADING_IN;
    m_Counter = 0;
    m_Choice = PAUSE_CONFIRM_CONTINUE;
    m_Alpha = 0;
    m_Result = 1;
    // The guard on decisions counts from the opening as well as from the last move.
    m_LastMove = HostGetMilliseconds();
    return 0;
}

void CPauseConfirmDialog::TakeViewport(IDirect3DDevice8* device)
{
    const D3DVIEWPORT8 vp = ViewportOf(device);
    const int32_t w = static_cast<int32_t>(vp.Width), h = static_cast<int32_t>(vp.Height);
    // The rectangles are in pixels of the current viewport, converted from the 640 by 480 layout,
    // so that they can be compared with the mouse position.
    m_ChoiceRects[0] = FrameRectIn(w, h, 215, 234, 311, 266);
    m_ChoiceRects[1] = FrameRectIn(w, h, 349, 234, 445, 266);
}

void CPauseConfirmDialog::Play(int id)
{
    if (m_Sounds) m_Sounds->Play(id, 0);
}

void CPauseConfirmDialog::ColourParts(int32_t alpha)
{
    const D3DCOLOR c = (static_cast<uint32_t>(alpha) << 24) | 0xFFFFFFu;
    for (CSprite2D* s : {&m_Cursor, &m_Question, &m_Answers}) {
        s->SetColour(c);
        s->Upload();
    }
}

void CPauseConfirmDialog::Decide()
{
    // Continuing always closes the same way. A quit goes to black only when m_Leave is set, where
    // the parts fade from 255 downwards; otherwise m_Alpha starts at 0 and counts up, as the
    // closing state expects.
    if (m_Choice == PAUSE_CONFIRM_CONTINUE) {
        Play(BANK_SOUND_DECISION);
        m_Result = PAUSE_CONFIRM_CONTINUE;
        m_Alpha = 0;
        m_State = PAUSE_CONFIRM_CLOSING;
    } else {
        Play(BANK_SOUND_DECIDED);
        m_Result = PAUSE_CONFIRM_QUIT;
        m_Alpha = m_Leave ? 255 : 0;
        m_State = m_Leave ? PAUSE_CONFIRM_TO_BLACK : PAUSE_CONFIRM_CLOSING;
    }
    m_Counter = 0;
}

int CPauseConfirmDialog::Update(CKeyMouseInput* input)
{
    switch (m_State) {
    case PAUSE_CONFIRM_FADING_IN:
        // The colour is set before the step, so the first update draws alpha 0 and the 17th draws
        // 255. The state lasts 21 updates, which leaves a few at full strength before input is
        // taken.
        ColourParts(m_Alpha);
        m_Alpha = m_Alpha + 16 > 255 ? 255 : m_Alpha + 16;
        if (++m_Counter > 20) {
            m_State = PAUSE_CONFIRM_CHOOSING;
            m_Counter = 0;
        }
        return 0;
    case PAUSE_CONFIRM_CHOOSING: {
        if (!input) return 0;
        const uint32_t now = HostGetMilliseconds();
        // The unsigned subtraction stays right when the millisecond clock wraps. Mouse clicks
        // below are not held back by this guard.
        if ((input->PadButtonZ(0) || input->PadButtonEnter(0)) && now - m_LastMove > kGuardMs) {
            Decide();
            return 0;
        }
        for (int c = 0; c < 2; ++c)
            if (input->ClickedIn(m_ChoiceRects[c])) {
                m_Choice = c;
                Decide();
                return 0;
            }
        // While the direction is held this runs on every update and renews m_LastMove, so a button
        // decides only once more than 150 ms have passed since the release. The sound plays only
        // when the choice really changes.
        if (input->PadNumLeft(0) || input->PadAxisX(0) < -20000) {
            if (m_Choice == PAUSE_CONFIRM_CONTINUE) Play(BANK_SOUND_MOVE);
            m_Choice = PAUSE_CONFIRM_QUIT;
            m_LastMove = now;
        } else if (input->PadNumRight(0) || input->PadAxisX(0) > 20000) {
            if (m_Choice == PAUSE_CONFIRM_QUIT) Play(BANK_SOUND_MOVE);
            m_Choice = PAUSE_CONFIRM_CONTINUE;
            m_LastMove = now;
        }
        // Hovering counts only when the mouse has moved, so a resting pointer does not undo a
        // choice made with the keys or the pad.
        if (input->MouseMoved()) {
            POINT cursor{};
            input->GetCursorClientPos(&cursor);
            for (int c = 0; c < 2; ++c)
                if (c != m_Choice && m_ChoiceRects[c].Contains(cursor.x, cursor.y)) {
                    m_Choice = c;
                    Play(BANK_SOUND_MOVE);
                }
        }
        m_Cursor.SetPosition(kChoiceX[m_Choice], 234, 0, 1);
        m_Cursor.Upload();
        return 0;
    }
    case PAUSE_CONFIRM_TO_BLACK:
        ColourParts(m_Alpha);
        // As m_Alpha falls from 255 to 0 the dimmer rises from 128 to 255, going on from the half
        // dim set in Load.
        m_Dimmer.SetColour(static_cast<uint32_t>(255 - m_Alpha / 2) << 24);
        m_Dimmer.Upload();
        m_Alpha = m_Alpha - 16 < 0 ? 0 : m_Alpha - 16;
        return ++m_Counter > 20 ? 1 : 0;
    case PAUSE_CONFIRM_CLOSING:
    default:
        ColourParts(255 - m_Alpha);
        // Here m_Alpha rises, so the dimmer falls from 127 to 0 while the parts fade out along
        // with it.
        m_Dimmer.SetColour(static_cast<uint32_t>(127 - m_Alpha / 2) << 24);
        m_Dimmer.Upload();
        m_Alpha = m_Alpha + 16 > 255 ? 255 : m_Alpha + 16;
        return ++m_Counter > 20 ? 1 : 0;
    }
}

void CPauseConfirmDialog::Render(IDirect3DDevice8* device)
{
    if (!device) return;
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    // The dimmer has no picture: without a texture its vertex colour alone darkens the screen. It
    // is drawn first so that the question stays bright.
    device->SetTexture(0, nullptr);
    m_Dimmer.Draw(device);
    device->SetTexture(0, m_Frames);
    m_Cursor.Draw(device);
    device->SetTexture(0, m_Questions);
    m_Question.Draw(device);
    m_Answers.Draw(device);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}

HRESULT CPauseConfirmDialog::Restore(IDirect3DDevice8* device)
{
    HRESULT hr = RestoreSprites(device, {&m_Dimmer, &m_Cursor, &m_Question, &m_Answers});
    if (FAILED(hr)) return hr;
    // The viewport may have another size after a device reset, so the click areas are taken again.
    TakeViewport(device);
    return 0;
}

HRESULT CPauseConfirmDialog::Invalidate()
{
    InvalidateSprites({&m_Dimmer, &m_Cursor, &m_Question, &m_Answers});
    return 0;
}

void CPauseConfirmDialog::Release()
{
    ReleaseSprites({&m_Dimmer, &m_Cursor, &m_Question, &m_Answers});
    m_Library.ReleaseAll();
    m_Frames = m_Questions = nullptr;
}
