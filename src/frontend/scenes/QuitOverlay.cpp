/*
 * Runs a small state machine that Update advances one frame step at a time: a fade in, one or two
 * questions, then one of two fades out. Decide is the turning point: it reads m_Choice, stores
 * m_Answer and picks the next state, and Update then plays out the fade that state needs. Both
 * questions share the button strip, the highlight and the hit rectangles, so only the question
 * text is swapped. Init has to come first; Render just draws the colours and positions the last
 * step left in the sprites.
 */
#include "frontend/scenes/QuitOverlay.h"

#include "engine/app/ScreenMetrics.h"
#include "engine/platform/SoundBank.h"
#include "engine/ui/CellSprite.h"
#include "frontend/screens/MenuInput.h"

namespace {

// The buttons and the marker's places over them, in the layout frame.
constexpr float kButtonLeft[2] = {215.0f, 349.0f};
// The highlight and the hit rectangles both use these numbers, so a change moves them together.
// The button strip is placed separately in Init and has to be moved by hand to match.
constexpr float kButtonTop = 234.0f;
constexpr float kButtonWidth = 96.0f;
constexpr float kButtonHeight = 32.0f;

} // namespace

CQuitOverlay::CQuitOverlay() = default;

CQuitOverlay::~CQuitOverlay() { DeleteDeviceObjects(); }

// A missing sheet returns before any sprite is made. Otherwise the sprites start with colour 0 for
// OPENING to bring up, and the highlight stands on button 1 to agree with m_Choice, so a player
// who decides without moving answers no.
HRESULT CQuitOverlay::Init(IDirect3DDevice8* device, CSoundBank* sounds, CPlayerProfile* profile, int32_t variant)
{
    m_Device = device;
    m_Library.SetFolder("data\\shuhen\\");
    m_Library.SetPackName("pbm.tpk");
    m_Marker = m_Library.GetTexture(device, "pb00.dds", 1);
    m_Questions = m_Library.GetTexture(device, "pb02.dds", 1);
    m_Library.SetPackName("");
    if (!m_Marker || !m_Questions) {
        return E_FAIL;
    }
    // Anything but 1 counts as 0, so the later tests against 0 and against 1 cover every case
    // between them.
    m_Variant = variant == 1 ? 1 : 0;
    m_Background.Create(device, 640.0f, 480.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    m_Background.SetPosition(0.0f, 0.0f, 0.0f, 1);
    m_Background.SetColour(0);
    m_Background.Upload();
    CreateCellSprite(m_Cursor, device, MenuCellOf(CELL_ANSWER_HIGHLIGHT));
    m_Cursor.SetPosition(kButtonLeft[1], kButtonTop, 0.0f, 1);
    m_Cursor.SetColour(0);
    m_Cursor.Upload();
    if (m_Variant == 0) {
        CreateCellSprite(m_FirstQuestion, device, MenuCellOf(CELL_QUESTION_HEAD_QUIT_THE_GAME));
    } else {
        CreateCellSprite(m_FirstQuestion, device, MenuCellOf(CELL_QUESTION_HEAD_QUIT));
        CreateCellSprite(m_SecondQuestion, device, MenuCellOf(CELL_QUESTION_HEAD_SAVE_BEFORE_QUITTING));
        m_SecondQuestion.SetPosition(208.0f, 208.0f, 0.0f, 1);
        m_SecondQuestion.SetColour(0);
        m_SecondQuestion.Upload();
    }
    m_FirstQuestion.SetPosition(208.0f, 208.0f, 0.0f, 1);
    m_FirstQuestion.SetColour(0);
    m_FirstQuestion.Upload();
    CreateCellSprite(m_Buttons, device, AnswerStripOf(MenuCellOf(CELL_QUESTION_ARE_YOU_SURE)));
    m_Buttons.SetPosition(208.0f, 230.0f, 0.0f, 1);
    m_Buttons.SetColour(0);
    m_Buttons.Upload();
    m_Sounds = sounds;
    LayOutButtons();
    m_State = OPENING;
    m_Counter = 0;
    m_Choice = 1;
    m_Fade = 0;
    m_LastMove = MenuNow();
    return 0;
}

// Turns the layout rectangles into screen ones, as the mouse is tested against these. With both
// scales at 2, the left button spans x 430 to 622 and y 468 to 532.
void CQuitOverlay::LayOutButtons()
{
    const float sx = LayoutScaleX(g_ScreenViewport.Width);
    const float sy = LayoutScaleY(g_ScreenViewport.Height);
    for (int i = 0; i < 2; ++i) {
        m_ButtonRects[i] =
            ScaledRect(kButtonLeft[i], kButtonTop, kButtonLeft[i] + kButtonWidth, kButtonTop + kButtonHeight, sx, sy);
    }
}

void CQuitOverlay::PlaceCursor()
{
    m_Cursor.SetPosition(kButtonLeft[m_Choice], kButtonTop, 0.0f, 1);
    m_Cursor.Upload();
}

void CQuitOverlay::ColourOpen(D3DCOLOR colour, D3DCOLOR background)
{
    ColourSprite(m_FirstQuestion, colour);
    ColourSprite(m_Buttons, colour);
    ColourSprite(m_Cursor, colour);
    ColourSprite(m_Background, background);
}

// Acts on m_Choice, so a caller that takes a click must set the choice first. In variant 0 the
// first question settles the answer; in variant 1 a yes there only leads on to the second
// question.
void CQuitOverlay::Decide()
{
    auto play = [this](int32_t id) {
        if (m_Sounds) {
            m_Sounds->Play(id, 0);
        }
    };
    const bool yes = m_Choice == 0;
    if (m_State == FIRST_QUESTION && m_Variant == 0) {
        play(yes ? BANK_SOUND_DECIDED : BANK_SOUND_DECISION);
        m_Answer = yes ? QUIT_ANSWER_LEAVE : QUIT_ANSWER_CANCEL;
        // The two closing states run the level in opposite directions: leaving counts down from
        // 255, cancelling counts up from 0.
        m_Fade = yes ? 255 : 0;
        m_State = yes ? CLOSING_LEAVE : CLOSING_CANCEL;
    } else if (m_State == FIRST_QUESTION) {
        play(BANK_SOUND_DECISION);
        if (yes) {
            // The texts change places at once, with no fade. m_Choice stays 0, so the second
            // question begins with yes highlighted.
            ColourSprite(m_FirstQuestion, 0);
            ColourSprite(m_SecondQuestion, 0xFFFFFFFFu);
            m_State = SECOND_QUESTION;
            // The key that said yes is still down in the next steps: the
            // second question waits out the guard before it takes a decide.
            m_LastMove = MenuNow();
        } else {
            m_Answer = QUIT_ANSWER_CANCEL;
            m_Fade = 0;
            m_State = CLOSING_CANCEL;
        }
    } else {
        play(yes ? BANK_SOUND_DECIDED : BANK_SOUND_DECISION);
        // No still leaves here, only without saving; the second question has no answer that
        // cancels.
        m_Answer = yes ? QUIT_ANSWER_SAVE_AND_LEAVE : QUIT_ANSWER_LEAVE;
        m_Fade = 255;
        m_State = CLOSING_LEAVE;
    }
    m_Counter = 0;
}

int32_t CQuitOverlay::Update(CKeyMouseInput* input)
{
    switch (m_State) {
    case OPENING:
        // The background follows at 0.8 of the level, so the full 255 gives 204, the value both
        // closing states start from without a jump. The state lasts 21 steps, more than the 16
        // that a rise of 16 a step needs to cover 255.
        ColourOpen(FadeWhite(m_Fade), FadeBlack(static_cast<int32_t>(0.8f * float(m_Fade))));
        m_Fade = LevelUp(m_Fade, 16);
        if (++m_Counter > 20) {
            m_State = FIRST_QUESTION;
            m_Counter = 0;
        }
        return 0;
    case FIRST_QUESTION:
    case SECOND_QUESTION: {
        if (MenuDecide(input) && MenuGuardPassed(m_LastMove, MENU_GUARD_MS)) {
            Decide();
            return 0;
        }
        for (int i = 0; i < 2; ++i) {
            // A click needs no guard time, and it moves the highlight before deciding so that the
            // fade out shows the button that was clicked.
            if (input->ClickedIn(m_ButtonRects[i])) {
                m_Choice = i;
                PlaceCursor();
                Decide();
                return 0;
            }
        }
        // The sound is tied to a real change, so holding a direction does not repeat it.
        auto choose = [this](int32_t choice) {
            if (m_Choice != choice && m_Sounds) {
                m_Sounds->Play(BANK_SOUND_MOVE, 0);
            }
            m_Choice = choice;
        };
        // The time is stamped even when the choice stays the same, which holds off a decide until
        // the guard time after the last left or right. With both directions given in one step,
        // right wins because it is tested last.
        if (input->PadNumLeft(0) || input->PadAxisX(0) < -kMenuAxisMove) {
            choose(0);
            m_LastMove = MenuNow();
        }
        if (input->PadNumRight(0) || input->PadAxisX(0) > kMenuAxisMove) {
            choose(1);
            m_LastMove = MenuNow();
        }
        // Hovering counts only while the mouse moves; a pointer resting on one button would
        // otherwise undo each choice made with the keys.
        if (input->MouseMoved()) {
            for (int i = 0; i < 2; ++i) {
                if (i != m_Choice && MenuCursorIn(input, m_ButtonRects[i])) {
                    choose(i);
                }
            }
        }
        PlaceCursor();
        return 0;
    }
    case CLOSING_LEAVE: {
        const D3DCOLOR colour = FadeWhite(m_Fade);
        ColourSprite(m_Variant == 0 ? m_FirstQuestion : m_SecondQuestion, colour);
        ColourSprite(m_Buttons, colour);
        ColourSprite(m_Cursor, colour);
        // Text and buttons fade away while the background goes on from 204 to 204 + 51 = 255, so
        // leaving ends on full black.
        ColourSprite(m_Background, FadeBlack(204 + static_cast<int32_t>(float(255 - m_Fade) * 0.2f)));
        m_Fade = LevelDown(m_Fade, 16);
        break;
    }
    case CLOSING_CANCEL:
        // The opening in reverse: at level 0 the text is at 255 and the background at 204, at
        // level 255 both are at 0 and the scene below is clear again.
        ColourOpen(FadeWhite(255 - m_Fade), FadeBlack(204 - static_cast<int32_t>(0.8f * float(m_Fade))));
        m_Fade = LevelUp(m_Fade, 16);
        break;
    default:
        return 1;
    }
    return ++m_Counter > 20 ? 1 : 0;
}

void CQuitOverlay::Render()
{
    if (!m_Device) {
        return;
    }
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    // With no texture bound, the background draws as a flat colour over the scene. The highlight
    // follows before the button strip so that the answers stay on top of it.
    m_Device->SetTexture(0, nullptr);
    m_Background.Draw(m_Device);
    m_Device->SetTexture(0, m_Marker);
    m_Cursor.Draw(m_Device);
    m_Device->SetTexture(0, m_Questions);
    m_FirstQuestion.Draw(m_Device);
    if (m_Variant == 1) {
        m_SecondQuestion.Draw(m_Device);
    }
    m_Buttons.Draw(m_Device);
    m_Device->SetTexture(0, nullptr);
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}

// Each sprite is tried even after one has failed. The hit rectangles are laid out again because
// the viewport may have another size after a reset.
HRESULT CQuitOverlay::RestoreDeviceObjects()
{
    HRESULT first = 0;
    for (CSprite2D* s : {&m_Background, &m_Cursor, &m_FirstQuestion, &m_SecondQuestion, &m_Buttons}) {
        MenuRestore(*s, m_Device, &first);
    }
    LayOutButtons();
    return first;
}

HRESULT CQuitOverlay::InvalidateDeviceObjects()
{
    for (CSprite2D* s : {&m_Background, &m_Cursor, &m_FirstQuestion, &m_SecondQuestion, &m_Buttons}) {
        s->InvalidateDeviceObjects();
    }
    return 0;
}

// The texture pointers belong to the library, so they are cleared once it has released everything.
HRESULT CQuitOverlay::DeleteDeviceObjects()
{
    m_Library.ReleaseAll();
    m_Marker = nullptr;
    m_Questions = nullptr;
    for (CSprite2D* s : {&m_Background, &m_Cursor, &m_FirstQuestion, &m_SecondQuestion, &m_Buttons}) {
        s->Release();
    }
    return 0;
}
