/*
 * Runs a yes/no question as a state machine that its owner drives with one Update a frame. Opening
 * leads to asking; a yes goes straight to its closing, while a no passes through one extra update
 * first. When Update returns 1 the question is over and m_Confirmed holds the answer. m_Level is
 * the shared fade level of panel, highlight and dimmer. Update only places and colours the
 * sprites, and Render draws them, so loading has to come before both.
 */
#include "frontend/screens/ConfirmDialog.h"

#include "engine/app/ScreenMetrics.h"
#include "engine/platform/SoundBank.h"
#include "engine/render/TextureLibrary.h"
#include "frontend/screens/MenuInput.h"

namespace {

// Open starts the panel and highlight 16 to the right of and below these places. At 1 a frame they
// arrive after 16 steps.
constexpr float kPanelRestX = 384, kPanelRestY = 352;
constexpr float kHighlightYesX = 392, kHighlightNoX = 524, kHighlightRestY = 380;
constexpr int32_t kFadeStep = 16;
// Longer than the 16 steps of slide and fade: updates 17 to 21 of the opening show the panel
// settled before an answer is taken.
constexpr int32_t kSlideFrames = 21;

} // namespace

HRESULT CConfirmDialog::Load(IDirect3DDevice8* device, CSoundBank* sounds, CTextureLibrary* library)
{
    library->SetFolder("data\\shuhen\\");
    library->SetPackName("pbm.tpk");
    IDirect3DTexture8* pb00 = library->GetTexture(device, "pb00.dds", 1);
    IDirect3DTexture8* pb02 = library->GetTexture(device, "pb02.dds", 1);
    // Cleared so that later look-ups in the shared library do not search this pack. The folder set
    // above is not put back.
    library->SetPackName("");
    return LoadStyled(device, sounds, pb00, pb02, Style{});
}

HRESULT CConfirmDialog::LoadStyled(IDirect3DDevice8* device, CSoundBank* sounds, IDirect3DTexture8* pb00,
                                   IDirect3DTexture8* pb02, const Style& style)
{
    m_Device = device;
    m_Sounds = sounds;
    m_Textures[0] = pb00;
    m_Textures[1] = pb02;
    m_Style = style;
    m_Dimmer.Create(device, 640, 480, 0, 0, 0, 0);
    ColourSprite(m_Dimmer, 0);
    MakeCellSprite(m_Highlight, device, MenuCellOf(CELL_ANSWER_HIGHLIGHT), kHighlightNoX, kHighlightRestY, 0);
    MakeCellSprite(m_Panel, device, MenuCellOf(style.panel), kPanelRestX, kPanelRestY, 0);
    // Layout needs m_Device to ask for the real viewport, and Open places the sprites, so both
    // come after all of that is set up.
    Layout();
    Open();
    return 0;
}

void CConfirmDialog::Open()
{
    m_State = CONFIRM_OPENING;
    m_Confirmed = 0;
    m_Level = 0;
    m_FrameCount = 0;
    m_Choice = CONFIRM_NO;
    m_PanelX = 400;
    m_PanelY = 368;
    m_HighlightX = 540;
    m_HighlightY = 396;
    // A decide that reaches the dialog early must wait out the guard too.
    m_LastInputTime = MenuNow();
    if (m_Device) {
        PlaceSprite(m_Panel, m_PanelX, m_PanelY, 0);
        PlaceSprite(m_Highlight, m_HighlightX, m_HighlightY, 0);
    }
}

// Scales the answers' click areas from layout units to the viewport's size. Their left and top
// edges equal the highlight's resting places, so the two sets of numbers have to change together.
void CConfirmDialog::Layout()
{
    D3DVIEWPORT8 vp = g_ScreenViewport;
    if (m_Device) {
        m_Device->GetViewport(&vp);
    }
    float sx = LayoutScaleX(vp.Width);
    float sy = LayoutScaleY(vp.Height);
    m_Rects[CONFIRM_YES] = ScaledRect(392, 380, 488, 412, sx, sy);
    m_Rects[CONFIRM_NO] = ScaledRect(524, 380, 620, 412, sx, sy);
}

void CConfirmDialog::PlaySound(int32_t id)
{
    if (m_Sounds) {
        m_Sounds->Play(id, 0);
    }
}

// With the default share of 0.5 a full level of 255 gives 127.5, truncated to an alpha of 127.
void CConfirmDialog::SetDimmer(int32_t level)
{
    ColourSprite(m_Dimmer, FadeBlack(static_cast<int32_t>(static_cast<float>(level) * m_Style.dimmerShare)));
}

void CConfirmDialog::PlaceAll()
{
    PlaceSprite(m_Panel, m_PanelX, m_PanelY, FadeWhite(m_Level));
    PlaceSprite(m_Highlight, m_HighlightX, m_HighlightY, FadeWhite(m_Level));
}

void CConfirmDialog::PlaceHighlightByChoice()
{
    float x = m_Choice == CONFIRM_YES ? kHighlightYesX : kHighlightNoX;
    PlaceSprite(m_Highlight, x, kHighlightRestY, FadeWhite(m_Level));
}

// Fixes the answer in m_State. The closing slides from m_HighlightX, which the opening left under
// no, so only a yes has to move it.
void CConfirmDialog::Decide(int32_t choice)
{
    m_Choice = choice;
    if (choice == CONFIRM_YES) {
        m_State = CONFIRM_CLOSING_YES;
        m_HighlightX = kHighlightYesX;
        PlaySound(BANK_SOUND_DECIDED);
    } else {
        m_State = CONFIRM_ANSWER_NO;
        PlaySound(BANK_SOUND_CONFIRM);
    }
}

int32_t CConfirmDialog::Close(bool yes)
{
    PlaceAll();
    // After a yes the dimmer keeps its last level, so the screen behind stays dark; after a no it
    // brightens again as the panel fades.
    if (!yes) {
        SetDimmer(m_Level);
    }
    m_Level = LevelDown(m_Level, kFadeStep);
    m_PanelX -= 1;
    m_PanelY -= 1;
    m_HighlightX -= 1;
    m_HighlightY -= 1;
    // The count starts from 0 because the opening reset it on its way to asking. A style with a
    // short yesFrames can end before the fade has reached 0.
    if (++m_FrameCount >= (yes ? m_Style.yesFrames : kSlideFrames)) {
        m_Confirmed = yes ? 1 : 0;
        m_State = CONFIRM_CLOSED;
        return 1;
    }
    return 0;
}

int32_t CConfirmDialog::Update(CKeyMouseInput* input)
{
    if (!m_Device) {
        return 0;
    }
    switch (m_State) {
    case CONFIRM_OPENING:
        PlaceAll();
        SetDimmer(m_Level);
        m_Level = LevelUp(m_Level, kFadeStep);
        m_PanelX -= 1;
        m_PanelY -= 1;
        // Testing x is enough, because x and y start equally far from rest and move by the same
        // step.
        if (m_PanelX < kPanelRestX) {
            m_PanelX = kPanelRestX;
            m_PanelY = kPanelRestY;
        }
        m_HighlightX -= 1;
        m_HighlightY -= 1;
        if (m_HighlightX < kHighlightNoX) {
            m_HighlightX = kHighlightNoX;
            m_HighlightY = kHighlightRestY;
        }
        if (++m_FrameCount >= kSlideFrames) {
            m_State = CONFIRM_ASKING;
            m_FrameCount = 0;
        }
        return 0;
    case CONFIRM_ASKING: {
        // A key decide must wait out the guard, which Open and each left or right press restart. A
        // click on an answer is taken without it, but only if no key decide was accepted in this
        // update.
        if (MenuDecide(input) && MenuGuardPassed(m_LastInputTime, m_Style.decideGuardMs)) {
            Decide(m_Choice);
        } else {
            for (int32_t k = CONFIRM_YES; k <= CONFIRM_NO; ++k) {
                if (input->ClickedIn(m_Rects[k])) {
                    m_Choice = k;
                    PlaceHighlightByChoice();
                    Decide(k);
                    break;
                }
            }
        }
        if (MenuLeft(input)) {
            if (m_Choice != CONFIRM_YES) {
                PlaySound(BANK_SOUND_MOVE);
            }
            m_Choice = CONFIRM_YES;
            m_LastInputTime = MenuNow();
        }
        if (MenuRight(input)) {
            if (m_Choice != CONFIRM_NO) {
                PlaySound(BANK_SOUND_MOVE);
            }
            m_Choice = CONFIRM_NO;
            m_LastInputTime = MenuNow();
        }
        // Needs a real movement, so a pointer resting on one answer does not undo a choice made by
        // keys.
        if (input->MouseMoved()) {
            for (int32_t k = CONFIRM_YES; k <= CONFIRM_NO; ++k) {
                if (k != m_Choice && MenuCursorIn(input, m_Rects[k])) {
                    m_Choice = k;
                    PlaySound(BANK_SOUND_MOVE);
                }
            }
        }
        PlaceHighlightByChoice();
        return 0;
    }
    // One update in which the highlight shows the answer before the fade. Left, right and the
    // mouse are still read in the update that decided, so m_Choice may have changed since; the
    // highlight follows it, but the answer remains no.
    case CONFIRM_ANSWER_NO:
        if (m_Choice == CONFIRM_YES) {
            m_HighlightX = kHighlightYesX;
        }
        PlaceHighlightByChoice();
        m_State = CONFIRM_CLOSING_NO;
        return 0;
    case CONFIRM_CLOSING_YES:
        return Close(true);
    case CONFIRM_CLOSING_NO:
        return Close(false);
    // A closed question keeps returning 1 until Open restarts it.
    default:
        return 1;
    }
}

void CConfirmDialog::RenderDimmer(IDirect3DDevice8* device)
{
    // No texture, so the dimmer is a plain rectangle in its vertex colour.
    device->SetTexture(0, nullptr);
    m_Dimmer.Draw(device);
}

void CConfirmDialog::RenderHighlight(IDirect3DDevice8* device)
{
    device->SetTexture(0, m_Textures[0]);
    m_Highlight.Draw(device);
}

void CConfirmDialog::RenderPanel(IDirect3DDevice8* device)
{
    device->SetTexture(0, m_Textures[1]);
    m_Panel.Draw(device);
}

void CConfirmDialog::Render(IDirect3DDevice8* device)
{
    if (!m_Device) {
        return;
    }
    // The order layers them: the highlight covers the dimmer, and the panel with the written
    // answers goes over the highlight.
    RenderDimmer(device);
    RenderHighlight(device);
    RenderPanel(device);
}

HRESULT CConfirmDialog::Restore(IDirect3DDevice8* device)
{
    HRESULT first = 0;
    MenuRestore(m_Dimmer, device, &first);
    MenuRestore(m_Highlight, device, &first);
    MenuRestore(m_Panel, device, &first);
    // The viewport may have a new size after a reset, and the click areas depend on it.
    Layout();
    return first;
}

HRESULT CConfirmDialog::Invalidate()
{
    m_Dimmer.InvalidateDeviceObjects();
    m_Highlight.InvalidateDeviceObjects();
    m_Panel.InvalidateDeviceObjects();
    return 0;
}

HRESULT CConfirmDialog::Delete()
{
    m_Dimmer.Release();
    m_Highlight.Release();
    m_Panel.Release();
    m_Textures[0] = m_Textures[1] = nullptr;
    // With no device, Update and Render return at once, so calling them after deletion does not
    // touch the released sprites.
    m_Device = nullptr;
    return 0;
}
