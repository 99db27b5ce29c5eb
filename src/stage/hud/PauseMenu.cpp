/*
 * Runs the pause menu as a chain of states, one step for each Update: dim the screen, open the
 * panel, take input, flash the chosen item, close the panel, and then leave through black or back
 * to play. Load picks the first state from where the menu was opened. Choosing ends in either
 * Choose or Cancel, and both record the outcome in m_Cursor, which later decides the exit. The
 * caller waits for IsDone and then reads Cursor. m_Counter, m_Pulse and m_PanelScale are shared
 * between states, so each state must leave them as the next one needs them.
 */
#include "stage/hud/PauseMenu.h"

#include <array>

#include "engine/app/ScreenMetrics.h"
#include "engine/app/SharedResources.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/platform/PlayerProfile.h"
#include "engine/platform/SoundBank.h"
#include "engine/ui/CellSprite.h"
#include "host/input/DInputKeys.h"
#include "host/os/HostClock.h"

namespace {

constexpr uint32_t kGuardMs = 150;
// Grey at half brightness with alpha 0x55, a third of full, so disabled items stay readable but
// faint.
constexpr D3DCOLOR kDisabled = 0x557F7F7Fu;

// White with the alpha in the top byte, so the texture keeps its own colours. Callers must keep
// the value in 0 to 255, or it spills out of that byte.
D3DCOLOR Faded(int32_t alpha) { return (static_cast<uint32_t>(alpha) << 24) | 0xFFFFFFu; }

// The items' cells, one under another from the first.
constexpr float kItemU0 = HudCellUV(HUD_CELL_CHANGE_LURE).u0;
constexpr float kItemU1 = HudCellUV(HUD_CELL_CHANGE_LURE).u1;
// The inside of the panel's rim, in the layout frame: the chosen item's
// flash is cut off there.
constexpr float kPanelInsideLeft = 364.0f;
constexpr float kPanelInsideRight = 556.0f;

float ItemV0(int i) { return HudCellUV(HudCellOf(HUD_CELL_CHANGE_LURE, i)).v0; }
float ItemV1(int i) { return HudCellUV(HudCellOf(HUD_CELL_CHANGE_LURE, i)).v1; }

void Place(CSprite2D& s, float x, float y)
{
    s.SetPosition(x, y, 0, 1);
    s.Upload();
}

} // namespace

std::array<CSprite2D*, 10> CPauseMenu::Sprites()
{
    // Restore, Invalidate and Release all walk this list, so a new sprite has to be added here,
    // and the array size in both places raised. The order has no bearing on drawing, which Render
    // settles itself.
    return {&m_Resume,   &m_Panel,    &m_Items[0],  &m_Items[1],     &m_Items[2],
            &m_Items[3], &m_Items[4], &m_Highlight, &m_CursorSprite, &m_Dimmer};
}

CPauseMenu::~CPauseMenu()
{
    Release();
    // Release frees the sprites only, so the library and its sheet are let go here.
    m_Library.ReleaseAll();
}

bool CPauseMenu::IsEnabled(int item) const
{
    if (item == PAUSE_ITEM_LURE) return m_LureEnabled != 0;
    if (item == PAUSE_ITEM_SPOT) return m_FreeFishing != 0;
    // PAUSE_ITEM_RESUME is 5, equal to kItems, and so counts as not enabled. It marks a cancelled
    // menu and is not a row that can be picked.
    return item >= 0 && item < kItems;
}

HRESULT CPauseMenu::Load(IDirect3DDevice8* device, CSharedResources* shared, CPlayerProfile* profile, int lureEnabled,
                         int variant)
{
    // The sound bank lives inside the shared resources and is only borrowed. Without shared
    // resources the menu runs silently, as Play checks the pointer.
    m_Sounds = shared ? &shared->m_SoundBank : nullptr;
    m_LureEnabled = lureEnabled ? 1 : 0;
    m_FreeFishing = profile && profile->m_GameMode == GAME_MODE_FREE_FISHING;
    m_Library.SetFolder("data\\shuhen\\");
    m_Library.SetPackName("pt.tpk");
    m_Sheet = m_Library.GetTexture(device, "pt01.dds", 1);
    m_Library.SetPackName("");

    CreateCellSprite(m_Resume, device, 120, 120, HudCellUV(HUD_CELL_RESUME_BUTTON));
    CreateCellSprite(m_Panel, device, 200, 248, HudCellUV(HUD_CELL_PAUSE_PANEL));
    for (int i = 0; i < kItems; ++i)
        m_Items[i].Create(device, 144, 24, kItemU0, ItemV0(i), kItemU1, ItemV1(i));
    // The highlight starts with the first item's picture as a placeholder, and Choose gives it the
    // picture and place of the item picked.
    m_Highlight.Create(device, 144, 24, kItemU0, ItemV0(0), kItemU1, ItemV1(0));
    CreateCellSprite(m_CursorSprite, device, 160, 32, HudCellUV(HUD_CELL_PAUSE_CURSOR));
    m_Dimmer.Create(device, 640, 480, 0, 0, 0, 0);
    for (CSprite2D* s : {&m_Resume, &m_Panel, &m_Highlight, &m_CursorSprite, &m_Dimmer})
        s->SetColour(0);
    for (CSprite2D& s : m_Items)
        s.SetColour(0);
    Place(m_Resume, 512, 344);
    Place(m_Panel, 360, 152);
    for (int i = 0; i < kItems; ++i)
        Place(m_Items[i], 376, 168.0f + 36.0f * static_cast<float>(i));
    // m_CursorSprite is not placed here because its row depends on the variant. PlaceCursor does
    // it further down, once m_Cursor is known.
    Place(m_Highlight, 376, 168);
    Place(m_Dimmer, 0, 0);
    TakeViewport(device);

    switch (variant) {
    case PAUSE_FROM_LURES:
        // At 128 the resume button is at its resting strength. A menu opened from play starts it
        // at 255 instead, and Choosing lets it sink to 128 unless the mouse is over it.
        m_ButtonAlpha = 128;
        m_Cursor = PAUSE_ITEM_LURE;
        // Coming back from the lures the screen is already half dimmed, so the dimming step is
        // left out and the panel opens at once.
        m_DimmerAlpha = 127;
        m_State = PAUSE_MENU_PANEL_OPENING;
        break;
    case PAUSE_FROM_RECORDS:
        m_ButtonAlpha = 128;
        m_Cursor = PAUSE_ITEM_RECORDS;
        // The records and the settings are left through black, so the dimmer starts opaque and
        // lifts to half.
        m_DimmerAlpha = 255;
        m_State = PAUSE_MENU_LIGHTENING;
        break;
    case PAUSE_FROM_SETTINGS:
        m_ButtonAlpha = 128;
        m_Cursor = PAUSE_ITEM_DISPLAY;
        m_DimmerAlpha = 255;
        m_State = PAUSE_MENU_LIGHTENING;
        break;
    default:
        m_ButtonAlpha = 255;
        // The cursor must start on an enabled item. Records can always be chosen, so it stands in
        // when the lure cannot be changed.
        m_Cursor = m_LureEnabled ? PAUSE_ITEM_LURE : PAUSE_ITEM_RECORDS;
        m_DimmerAlpha = 0;
        m_State = PAUSE_MENU_DIMMING;
        break;
    }
    m_Resume.SetColour(Faded(m_ButtonAlpha));
    m_Resume.Upload();
    SetDimmer(m_DimmerAlpha);
    PlaceCursor();
    m_Pulse = 0;
    m_PulseStep = 0;
    m_HighlightAlpha = 0;
    m_Counter = 0;
    m_PanelScale = 0;
    // The panel starts at size zero, matching m_PanelScale, and the opening state grows it from
    // there.
    m_Panel.SetScale(0, 0, 1.0f, 1.0f, 1);
    m_Panel.Upload();
    m_Done = 0;
    // Counting the guard from the opening keeps the key press that opened the menu from also
    // choosing an item.
    m_LastInput = HostGetMilliseconds();
    return 0;
}

void CPauseMenu::TakeViewport(IDirect3DDevice8* device)
{
    const D3DVIEWPORT8 vp = ViewportOf(device);
    const int32_t w = static_cast<int32_t>(vp.Width), h = static_cast<int32_t>(vp.Height);
    // Rows are 36 apart and 24 high, so the third one (i = 2) spans 240 to 264 in the layout. The
    // gaps between rows belong to no item.
    for (int i = 0; i < kItems; ++i)
        m_ItemRects[i] = FrameRectIn(w, h, 366, 168 + 36 * i, 526, 192 + 36 * i);
    m_ResumeRect = FrameRectIn(w, h, 518, 360, 622, 464);
}

void CPauseMenu::PlaceCursor()
{
    // The cursor is 32 high and a row 24, so starting 4 above the row centres it: 164 against 168
    // for the first item.
    m_CursorSprite.SetPosition(366, 164.0f + 36.0f * static_cast<float>(m_Cursor), 0, 1);
    m_CursorSprite.Upload();
}

void CPauseMenu::Play(int id)
{
    if (m_Sounds) m_Sounds->Play(id, 0);
}

void CPauseMenu::SetDimmer(int32_t alpha)
{
    m_Dimmer.SetColour(static_cast<uint32_t>(alpha) << 24);
    m_Dimmer.Upload();
}

void CPauseMenu::Choose(int item)
{
    m_Cursor = item;
    m_Highlight.SetUV(kItemU0, ItemV0(item), kItemU1, ItemV1(item));
    m_Highlight.SetPosition(376, 168.0f + 36.0f * static_cast<float>(item), 0, 1);
    m_HighlightAlpha = 255;
    // The flash state takes this off m_Pulse on each update so that the cursor fades out during
    // the flash. A full 255 gives a step of 8, which reaches zero after 32 of the 41 updates.
    m_PulseStep = m_Pulse / 30;
    m_Counter = 0;
    m_State = PAUSE_MENU_CHOSEN;
    Play(BANK_SOUND_DECISION);
}

// The chosen item's flash: its label stretched sideways from its centre by
// the growing scale, fading. What would stretch past the panel's rim is cut
// off, picture and all, so that the flash stays on the panel instead of
// spilling its lettering over the lake.
void CPauseMenu::StretchHighlight()
{
    // m_PanelScale is borrowed as the stretch here. It is 1 when the flash starts, since the panel
    // has finished opening, and the flash state sets it back to 1 for the closing.
    m_Highlight.SetScale(m_PanelScale, 1.0f, 0.5f, 0.5f, 1);
    // The corners are read back after scaling, so they are the stretched ones in screen pixels.
    // That is why the panel's inside edges are scaled to the screen before the two are compared.
    const SpriteVertex* v = m_Highlight.Vertices();
    if (!v) return;
    const float left = v[0].x, right = v[1].x, top = v[0].y, bottom = v[2].y;
    const float scaleX = LayoutScaleX(g_ScreenViewport.Width);
    const float inLeft = (kPanelInsideLeft - 0.5f) * scaleX;
    const float inRight = (kPanelInsideRight - 0.5f) * scaleX;
    const float cutLeft = left < inLeft ? inLeft : left;
    const float cutRight = right > inRight ? inRight : right;
    // Texture width for each stretched pixel, used to trim the picture by the same share as the
    // shape; otherwise the lettering would be squeezed. At scale 2 on a 640 wide screen the label
    // runs from about 304 to 592 and is cut to 364 and 556, which keeps the picture from 60/288 to
    // 252/288 of its width.
    const float texels = (kItemU1 - kItemU0) / (right - left);
    m_Highlight.SetCorners(cutLeft + 0.5f, top + 0.5f, cutRight + 0.5f, bottom + 0.5f);
    m_Highlight.SetUV(kItemU0 + (cutLeft - left) * texels, ItemV0(m_Cursor), kItemU0 + (cutRight - left) * texels,
                      ItemV1(m_Cursor));
}

void CPauseMenu::Cancel(uint32_t now)
{
    // This value sends the closing panel on to PAUSE_MENU_TO_PLAY. The state set below skips the
    // flash, as no item was chosen.
    m_Cursor = PAUSE_ITEM_RESUME;
    m_HighlightAlpha = 255;
    m_PulseStep = m_Pulse / 30;
    m_Counter = 0;
    m_State = PAUSE_MENU_ITEMS_HIDDEN;
    m_LastInput = now;
}

void CPauseMenu::Step(int direction)
{
    int next = m_Cursor;
    for (int tries = 0; tries < kItems; ++tries) {
        // Adding kItems keeps the remainder from going negative: from item 0 a step of -1 gives (0
        // - 1 + 5) % 5 = 4. Disabled items are passed over, so with the spot disabled a step down
        // from 1 lands on 3.
        next = (next + direction + kItems) % kItems;
        if (IsEnabled(next)) break;
    }
    m_Cursor = next;
    PlaceCursor();
    Play(BANK_SOUND_MOVE);
    // The cursor fades in afresh on its new row.
    m_Pulse = 0;
}

void CPauseMenu::Choosing(CKeyMouseInput* input)
{
    const uint32_t now = HostGetMilliseconds();
    // The guard is worked out once for the whole update. It limits the pad and the keys, so a held
    // direction moves one item at a time with more than 150 ms between steps, while the mouse is
    // not limited.
    const bool guard = now - m_LastInput > kGuardMs;
    if ((input->PadButtonZ(0) || input->PadButtonEnter(0)) && guard) {
        // The time is renewed even when the item under the cursor is disabled, and the rest of the
        // input is then still handled.
        m_LastInput = now;
        if (IsEnabled(m_Cursor)) {
            Choose(m_Cursor);
            return;
        }
    }
    if ((input->PadButtonCancel(0) || (input->m_KeyState[DIK_BACK] & 0x80)) && guard) {
        Cancel(now);
        return;
    }
    if ((input->PadNumDown(0) || input->PadAxisY(0) < -20000) && guard) {
        Step(1);
        m_LastInput = now;
    } else if ((input->PadNumUp(0) || input->PadAxisY(0) > 20000) && guard) {
        Step(-1);
        m_LastInput = now;
    }
    POINT cursor{};
    input->GetCursorClientPos(&cursor);
    // Only a moving mouse takes the cursor, so a pointer left lying on a row does not fight the
    // keys.
    if (input->MouseMoved())
        for (int i = 0; i < kItems; ++i)
            if (IsEnabled(i) && i != m_Cursor && m_ItemRects[i].Contains(cursor.x, cursor.y)) {
                m_Cursor = i;
                PlaceCursor();
                Play(BANK_SOUND_MOVE);
                m_Pulse = 0;
                break;
            }
    const bool overResume = m_ResumeRect.Contains(cursor.x, cursor.y) != 0;
    // The resume button brightens by 16 an update under the mouse and fades back by 8, which makes
    // 8 updates up from 128 and 16 down from 255.
    if (overResume && m_ButtonAlpha < 255) {
        m_Resume.SetColour(Faded(m_ButtonAlpha));
        m_Resume.Upload();
        m_ButtonAlpha = m_ButtonAlpha + 16 > 255 ? 255 : m_ButtonAlpha + 16;
    } else if (!overResume && m_ButtonAlpha > 128) {
        m_Resume.SetColour(Faded(m_ButtonAlpha));
        m_Resume.Upload();
        m_ButtonAlpha = m_ButtonAlpha - 8 < 128 ? 128 : m_ButtonAlpha - 8;
    }
    for (int i = 0; i < kItems; ++i)
        if (IsEnabled(i) && input->ClickedIn(m_ItemRects[i])) {
            Choose(i);
            // Returning at once keeps the resume test below from replacing the state that Choose
            // has just set.
            return;
        }
    // The right button counts only on the update in which it goes down, so holding it does not
    // cancel again.
    if (input->ClickedIn(m_ResumeRect) || (input->RightDown() && !input->RightWasDown())) {
        Cancel(now);
        return;
    }
    // After each move the cursor brightens from 0 to 255 in 32 updates. Input is taken throughout,
    // so an item can be chosen before the fade is over.
    if (m_Pulse < 255) {
        m_CursorSprite.SetColour(Faded(m_Pulse));
        m_CursorSprite.Upload();
        m_Pulse = m_Pulse + 8 > 255 ? 255 : m_Pulse + 8;
    }
}

void CPauseMenu::Update(CKeyMouseInput* input)
{
    switch (m_State) {
    case PAUSE_MENU_DIMMING:
        m_DimmerAlpha += 16;
        // From 0, eight steps of 16 make 128, which is clamped to the half dim of 127 and ends the
        // state.
        if (m_DimmerAlpha > 127) {
            m_DimmerAlpha = 127;
            m_State = PAUSE_MENU_PANEL_OPENING;
        }
        SetDimmer(m_DimmerAlpha);
        break;
    case PAUSE_MENU_LIGHTENING:
        m_DimmerAlpha -= 16;
        // From 255, eight steps give exactly 127, which does not pass the test, so the state ends
        // on the ninth.
        if (m_DimmerAlpha < 127) {
            m_DimmerAlpha = 127;
            m_State = PAUSE_MENU_PANEL_OPENING;
        }
        SetDimmer(m_DimmerAlpha);
        break;
    case PAUSE_MENU_PANEL_OPENING:
        // Load left the panel fully transparent, so it has to be made opaque before it can be seen
        // growing.
        m_Panel.SetColour(0xFFFFFFFFu);
        m_Panel.SetScale(m_PanelScale, m_PanelScale, 1.0f, 1.0f, 1);
        m_Panel.Upload();
        m_PanelScale = m_PanelScale + 0.05f > 1.0f ? 1.0f : m_PanelScale + 0.05f;
        // The scale needs about 20 steps of 0.05 to reach 1, so 25 updates make sure the panel is
        // drawn at full size before the items appear.
        if (++m_Counter > 24) {
            m_Counter = 0;
            m_State = PAUSE_MENU_ITEMS_SHOWN;
        }
        break;
    case PAUSE_MENU_ITEMS_SHOWN:
        for (int i = 0; i < kItems; ++i) {
            m_Items[i].SetColour(IsEnabled(i) ? 0xFFFFFFFFu : kDisabled);
            m_Items[i].Upload();
        }
        m_State = PAUSE_MENU_CHOOSING;
        break;
    case PAUSE_MENU_CHOOSING:
        if (input) Choosing(input);
        break;
    case PAUSE_MENU_CHOSEN:
        m_Highlight.SetColour(Faded(m_HighlightAlpha));
        // The stretch uses the scale before it grows, so the first flash update shows the label at
        // its normal width and the 41st at about three times that.
        StretchHighlight();
        m_Highlight.Upload();
        m_PanelScale += 0.05f;
        m_HighlightAlpha = m_HighlightAlpha - 8 < 0 ? 0 : m_HighlightAlpha - 8;
        m_CursorSprite.SetColour(Faded(m_Pulse));
        m_CursorSprite.Upload();
        m_Pulse = m_Pulse - m_PulseStep < 0 ? 0 : m_Pulse - m_PulseStep;
        if (++m_Counter > 40) {
            // The closing state shrinks the panel from this value, so the stretch left by the
            // flash must not reach it.
            m_PanelScale = 1.0f;
            m_Counter = 0;
            m_State = PAUSE_MENU_ITEMS_HIDDEN;
        }
        break;
    case PAUSE_MENU_ITEMS_HIDDEN:
        for (CSprite2D& s : m_Items) {
            s.SetColour(0);
            s.Upload();
        }
        m_CursorSprite.SetColour(0);
        m_CursorSprite.Upload();
        // This state lasts a single update, so the closing sound is played once, for a cancelled
        // menu as well as for a chosen item.
        Play(BANK_SOUND_MENU_CLOSED);
        m_Counter = 0;
        m_State = PAUSE_MENU_PANEL_CLOSING;
        break;
    case PAUSE_MENU_PANEL_CLOSING:
        m_Panel.SetScale(m_PanelScale, m_PanelScale, 1.0f, 1.0f, 1);
        m_Panel.Upload();
        m_PanelScale = m_PanelScale - 0.05f < 0.0f ? 0.0f : m_PanelScale - 0.05f;
        if (++m_Counter > 24) {
            // m_Cursor picks the way out. The lure and quit items finish here with the screen
            // still half dimmed, resume lifts the dim, and the records, spot and display items go
            // to black first.
            m_DimmerAlpha = 127;
            if (m_Cursor == PAUSE_ITEM_LURE || m_Cursor == PAUSE_ITEM_QUIT)
                m_Done = 1;
            else if (m_Cursor == PAUSE_ITEM_RESUME)
                m_State = PAUSE_MENU_TO_PLAY;
            else
                m_State = PAUSE_MENU_TO_BLACK;
        }
        break;
    case PAUSE_MENU_TO_BLACK:
        if (m_Done) break;
        m_DimmerAlpha += 16;
        // From 127, eight steps give exactly 255 and the ninth passes it, so the screen is fully
        // black when m_Done is set.
        if (m_DimmerAlpha > 255) {
            m_DimmerAlpha = 255;
            m_Done = 1;
        }
        SetDimmer(m_DimmerAlpha);
        // The button is drawn over the dimmer and would stay visible on the black, so it fades by
        // itself; from 128 it is gone in eight updates.
        m_ButtonAlpha = m_ButtonAlpha - 16 < 0 ? 0 : m_ButtonAlpha - 16;
        m_Resume.SetColour(Faded(m_ButtonAlpha));
        m_Resume.Upload();
        break;
    case PAUSE_MENU_TO_PLAY:
    default:
        // Once done, further updates change nothing, so the caller may go on stepping the menu
        // until it acts on the result.
        if (m_Done) break;
        m_DimmerAlpha -= 16;
        if (m_DimmerAlpha < 0) {
            m_DimmerAlpha = 0;
            m_Done = 1;
        }
        SetDimmer(m_DimmerAlpha);
        break;
    }
}

void CPauseMenu::Render(IDirect3DDevice8* device)
{
    if (!device) return;
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetTexture(0, nullptr);
    // The dimmer goes first and without a texture, so it darkens only what was drawn before the
    // menu.
    m_Dimmer.Draw(device);
    device->SetTexture(0, m_Sheet);
    m_Resume.Draw(device);
    m_Panel.Draw(device);
    // The cursor lies under the items so that the labels stay readable on it.
    m_CursorSprite.Draw(device);
    for (CSprite2D& s : m_Items)
        s.Draw(device);
    // The flash is drawn last, over its own label, and only in this state; its sprite keeps its
    // last shape afterwards.
    if (m_State == PAUSE_MENU_CHOSEN && m_Cursor != PAUSE_ITEM_RESUME) m_Highlight.Draw(device);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}

HRESULT CPauseMenu::Restore(IDirect3DDevice8* device)
{
    for (CSprite2D* s : Sprites()) {
        HRESULT hr = s->RestoreDeviceObjects(device, 1);
        if (FAILED(hr)) return hr;
    }
    // In these states m_PanelScale is the panel's own size and is applied again after the restore.
    // During the flash it holds the label's stretch, which must not be put on the panel.
    if (m_State < PAUSE_MENU_CHOOSING || m_State == PAUSE_MENU_PANEL_CLOSING) {
        m_Panel.SetScale(m_PanelScale, m_PanelScale, 1.0f, 1.0f, 1);
        m_Panel.Upload();
    }
    TakeViewport(device);
    return 0;
}

HRESULT CPauseMenu::Invalidate()
{
    for (CSprite2D* s : Sprites())
        s->InvalidateDeviceObjects();
    return 0;
}

void CPauseMenu::Release()
{
    // The sheet and the library stay loaded here; the destructor releases the library.
    for (CSprite2D* s : Sprites())
        s->Release();
}
