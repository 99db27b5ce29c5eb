/*
 * Runs a menu screen from loading to the end of its fade out and leaves what differs between
 * screens to virtual hooks. LoadCommon prepares the shared textures, sprites and state before it
 * calls the screen's own Load. UpdateCommon is a state machine on m_State: in its interactive
 * state HandleItemInput and FrameMove may move m_Cursor, and OnDecide may ask to leave through
 * BeginLeave. RenderCommon draws from that state, back to front, and draws nothing while the quad
 * or the render target is absent. InvalidateCommon gives both up before a device reset and
 * RestoreCommon makes them again.
 */
#include "frontend/screens/MenuScreen.h"

#include <cstring>

#include "engine/app/ScreenMetrics.h"
#include "engine/app/SharedResources.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/platform/MusicPlayer.h"
#include "engine/platform/SoundBank.h"
#include "engine/render/RenderTargetScope.h"
#include "frontend/screens/MenuInput.h"

namespace {

// The alpha 0x7F is 127, the value LoadCommon gives m_CursorAlpha, so the blink carries on from
// the colour the sprite was made with.
constexpr D3DCOLOR kCursorStart = 0x7F4A59A6u;

} // namespace

// A derived screen is already gone when this runs, so DeleteCommon has to be called earlier if its
// DeleteDeviceObjects is to take part.
CMenuScreen::~CMenuScreen() = default;

void CMenuScreen::PlaySound(int32_t id) { PlayMenuSound(m_Sounds, id); }

IDirect3DTexture8* CMenuScreen::GetPackTexture(const char* pack, const char* name)
{
    CTextureLibrary& lib = m_Shared->m_TextureLibrary;
    // The library belongs to the shared resources, so this folder stays selected for later
    // look-ups elsewhere.
    lib.SetFolder("data\\shuhen\\");
    lib.SetPackName(pack);
    IDirect3DTexture8* texture = lib.GetTexture(m_Device, name, 1);
    lib.SetPackName("");
    return texture;
}

void CMenuScreen::ReadScale()
{
    const D3DVIEWPORT8 vp = ViewportOf(m_Device);
    m_ScaleX = LayoutScaleX(vp.Width);
    m_ScaleY = LayoutScaleY(vp.Height);
}

// The level must lie in 0 to 255, or it would spill into the neighbouring channel; UpdateCommon
// clamps first. Level 128 gives 0xFF808080, which halves the picture's brightness.
void CMenuScreen::SetScreenQuadColour(int32_t level)
{
    const uint32_t l = static_cast<uint32_t>(level);
    m_ScreenQuad.SetColour(0xFF000000u | (l << 16) | (l << 8) | l);
}

// Sets m_Loaded to 1 only after the screen's own Load has succeeded; an early return leaves it 0
// and starts no music.
HRESULT CMenuScreen::LoadCommon(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                                CPlayerProfile* profile)
{
    m_Device = device;
    m_Shared = shared;
    m_Profile = profile;
    m_Loaded = 0;
    if (!device || !shared) {
        return E_FAIL;
    }
    ReadScale();

    m_Emblem.Load(device, shared->m_ModelLibrary, shared->m_TextureLibrary);

    m_Textures[MENU_TEX_PB00] = GetPackTexture("pbm.tpk", "pb00.dds");
    m_Textures[MENU_TEX_PB01] = GetPackTexture("pbm.tpk", "pb01.dds");
    m_Textures[MENU_TEX_PB02] = GetPackTexture("pbm.tpk", "pb02.dds");
    m_Textures[MENU_TEX_PB03] = GetPackTexture("pbm.tpk", "pb03.dds");

    MakeMenuBackground(m_Background, device);
    MakeCellSprite(m_Panel, device, MenuCellOf(CELL_EMBLEM_PANEL_TALL), 0, 8, 0xFFFFFFFFu);
    MakeCellSprite(m_CursorSprite, device, 172, 32, MenuCellOf(CELL_GLOW), 33, 120, kCursorStart);
    MakeCellSprite(m_CaptionFrame, device, MenuCellOf(CELL_CAPTION_FRAME), 230, 21, 0xFFFFFFFFu);

    // Everything a later step reads is set before anything can fail.
    m_State = MENU_STATE_FADE_IN;
    m_ScreenPhase = 0;
    m_CursorAlpha = 127;
    m_BlinkFalling = 1;
    m_BlinkEnabled = 1;
    m_CursorFollows = 1;
    m_Cursor = 0;
    m_FadeLevel = 0;
    m_InputEnabled = 1;
    m_Leaving = 0;
    m_CloseListFirst = 0;
    m_LastInputTime = 0;
    m_Done = 0;

    if (FAILED(m_ScreenQuad.CreateForTarget(m_Device, m_RenderTarget, 0xFF000000u))) {
        return E_FAIL;
    }
    if (FAILED(m_RenderTarget.Create(device, 1024, 512, 1))) {
        return E_FAIL;
    }

    m_EmblemTurning = 1;
    m_Emblem.Place(device, true);

    // Without its sounds the screen runs silent.
    m_Sounds = nullptr;
    if (SUCCEEDED(shared->m_SoundBank.LoadAll(sound, profile))) {
        shared->m_SoundBank.ApplyVolume(profile);
        m_Sounds = &shared->m_SoundBank;
    }
    m_Music = &shared->m_MusicPlayer;
    m_Bar.Load(device, m_Sounds);

    // The screen's Load runs last so that it finds textures, sounds and defaults in place and can
    // replace them, for example a starting m_Cursor. Neither m_ItemCount nor the hit rectangles
    // are set in this method; m_Sounds may be null here.
    HRESULT hr = Load(device, sound, shared, profile);
    // A last input time of 0 after load lets the first decide through at once.
    m_LastInputTime = 0;
    if (FAILED(hr)) {
        return E_FAIL;
    }
    m_Loaded = 1;
    m_Music->Play(MUSIC_LOOPED);
    return 0;
}

// Only records the request, which UpdateCommon acts on. With closeListFirst the list slides shut
// before the fade out; without it the fade out follows at the next interactive update.
void CMenuScreen::BeginLeave(int32_t closeListFirst)
{
    m_Leaving = 1;
    m_CloseListFirst = closeListFirst;
}

void CMenuScreen::PlaceCursorSprite()
{
    PlaceSprite(m_CursorSprite, 33, static_cast<float>(120 + 34 * m_Cursor), CursorColour(m_CursorAlpha));
}

// FrameMove is still called while paused, so a screen can run its question there.
void CMenuScreen::SetPaused(bool paused)
{
    const int32_t on = paused ? 0 : 1;
    m_InputEnabled = on;
    m_TitleStrip.m_Active = on;
    m_EmblemTurning = on;
    m_BlinkEnabled = on;
}

// Clearing the depth keeps an earlier model from hiding this one. Without lit, the view matrix and
// lighting stay as the caller left them.
void CMenuScreen::BeginModelPass(IDirect3DDevice8* device, const CCamera& camera, bool lit)
{
    device->SetTexture(0, nullptr);
    device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    device->SetTransform(D3DTS_PROJECTION, &camera.m_Projection);
    if (lit) {
        device->SetTransform(D3DTS_VIEW, &camera.m_View);
        device->SetRenderState(D3DRS_LIGHTING, 1);
    }
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
}

// Returns to the flat state RenderCommon set up for sprites; the projection and view matrices are
// not put back.
void CMenuScreen::EndModelPass(IDirect3DDevice8* device)
{
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
}

HRESULT CMenuScreen::UpdateCommon(CKeyMouseInput* input)
{
    switch (m_State) {
    case MENU_STATE_FADE_IN:
        // From 0 the 32nd step would give 256, so the level is clamped to 255 and the screen turns
        // interactive.
        m_FadeLevel += MENU_FADE_STEP;
        if (m_FadeLevel >= 255) {
            PlaySound(BANK_SOUND_FADED_IN);
            m_FadeLevel = 255;
            m_State = MENU_STATE_INTERACTIVE;
        }
        SetScreenQuadColour(m_FadeLevel);
        return 0;
    case MENU_STATE_INTERACTIVE: {
        m_TitleStrip.Update();
        m_List.Update(m_CloseListFirst, m_Cursor);
        // Once the list is to close first, m_Leaving no longer decides; the list has to report
        // itself closed.
        bool leave = m_CloseListFirst ? m_List.m_Closed != 0 : m_Leaving != 0;
        if (leave) {
            m_State = MENU_STATE_FADE_OUT;
            return 0;
        }
        // Input, FrameMove and the cursor blink wait until the list is fully open, and stop again
        // once it leaves that state.
        if (m_List.m_State != MENU_LIST_OPEN) {
            return 0;
        }
        if (m_InputEnabled && input) {
            HandleItemInput(input);
        }
        if (input) {
            FrameMove(input);
        }
        if (m_BlinkEnabled) {
            // The alpha swings between 32 and 224 in steps of 6. Rising from 32, it meets 224
            // after 32 updates, and the 33rd turns it round.
            if (!m_BlinkFalling) {
                m_CursorAlpha += 6;
                if (m_CursorAlpha > 224) {
                    m_CursorAlpha = 224;
                    m_BlinkFalling = 1;
                }
            } else {
                m_CursorAlpha -= 6;
                if (m_CursorAlpha < 32) {
                    m_CursorAlpha = 32;
                    m_BlinkFalling = 0;
                }
            }
            m_CursorSprite.SetColour(CursorColour(m_CursorAlpha));
        }
        // Placed after both input steps, so a cursor moved in this update is shown at its new row
        // at once.
        if (m_CursorFollows) {
            m_CursorSprite.SetPosition(33, static_cast<float>(120 + 34 * m_Cursor), 0, 0);
        }
        m_CursorSprite.Upload();
        if (m_EmblemTurning) {
            m_Emblem.Turn();
        }
        return 0;
    }
    default:
        m_FadeLevel -= MENU_FADE_STEP;
        // From 255, 31 steps leave 7 and the 32nd goes below 0, which ends the screen.
        if (m_FadeLevel < 0) {
            m_FadeLevel = 0;
            m_Done = 1;
            OnLeaveDone();
        }
        SetScreenQuadColour(m_FadeLevel);
        return 0;
    }
}

void CMenuScreen::LayoutHitRects()
{
    if (m_ItemCount > 0) {
        // Stopping one short of the array keeps an entry for the back row, which follows the last
        // item. Rows are 34 apart but 28 high: row 2 spans 189 to 217 before scaling, and the gap
        // of 6 belongs to no row.
        for (int32_t i = 0; i < m_ItemCount && i + 1 < MENU_HIT_RECTS; ++i) {
            m_HitRects[i] = ScaledRect(33, static_cast<float>(121 + 34 * i), 201, static_cast<float>(149 + 34 * i),
                                       m_ScaleX, m_ScaleY);
        }
        if (m_ItemCount < MENU_HIT_RECTS) {
            m_HitRects[m_ItemCount] = ScaledRect(0, 416, 112, 448, m_ScaleX, m_ScaleY);
        }
    }
    // Runs even with no items, so a screen's own rectangles follow the scale too.
    LayoutScreenHitRects();
}

void CMenuScreen::HandleItemInput(CKeyMouseInput* input)
{
    // Keys, bar and row clicks exclude one another, so a decide key and a click in the same update
    // do not both decide. A nonzero result from OnDecide restarts the guard time.
    if (MenuDecide(input) && MenuGuardPassed(m_LastInputTime, MENU_GUARD_MS)) {
        if (OnDecide()) {
            m_LastInputTime = MenuNow();
        }
    } else if (m_Bar.m_Clicked) {
        OnDecide();
    } else {
        for (int32_t i = 0; i < m_ItemCount; ++i) {
            if (input->ClickedIn(m_HitRects[i])) {
                m_Cursor = i;
                PlaceCursorSprite();
                OnDecide();
            }
        }
    }
    if (OnBackRow()) {
        m_Bar.HandleKeys(input);
        m_Bar.m_Highlight = 1;
    } else {
        m_Bar.m_Highlight = 0;
    }
    m_Bar.HandleMouse(input);
    // The OnBackRow test makes the jump and its sound happen once, not on each update the mouse
    // rests on the bar.
    if (m_Bar.m_Hovered && !OnBackRow()) {
        m_PreviousCursor = m_Cursor;
        m_Cursor = m_ItemCount;
        PlaySound(BANK_SOUND_MOVE);
    }
    m_Bar.Update();
}

// On the back row, choice 1 leaves and choice 0 only sounds. On an item row the screen leaves with
// m_Cursor unchanged, which the default GetResult then reports.
int32_t CMenuScreen::OnDecide()
{
    if (!OnBackRow()) {
        PlaySound(BANK_SOUND_DECIDED);
        BeginLeave(1);
    } else if (m_Bar.m_Choice == 0) {
        PlaySound(BANK_SOUND_DECISION);
    } else if (m_Bar.m_Choice == 1) {
        PlaySound(BANK_SOUND_BACK);
        BeginLeave(1);
    }
    return 1;
}

void CMenuScreen::RenderBackground(IDirect3DDevice8* device)
{
    // LoadCommon fills the four pb slots but not this one, so a screen has to supply the
    // background itself.
    device->SetTexture(0, m_Textures[MENU_TEX_BACKGROUND]);
    m_Background.Draw(device);
}

void CMenuScreen::RenderItemLabels(IDirect3DDevice8* device)
{
    device->SetTexture(0, m_Textures[MENU_TEX_PB01]);
    m_List.DrawRows(device);
}

void CMenuScreen::RenderListMask(IDirect3DDevice8* device)
{
    // Using the background's own texture lets the mask hide the rows as if nothing lay there.
    device->SetTexture(0, m_Textures[MENU_TEX_BACKGROUND]);
    m_List.DrawMask(device);
}

void CMenuScreen::RenderOverlay(IDirect3DDevice8* device)
{
    device->SetTexture(0, m_Textures[MENU_TEX_PB01]);
    m_Caption.Draw(device);
}

HRESULT CMenuScreen::RenderCommon(IDirect3DDevice8* device)
{
    if (!m_ScreenQuad.m_Buffer || !m_RenderTarget.m_Surface) {
        return 0;
    }
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 0);

    // The scope has to come before the clear, so that the clear hits the offscreen target.
    CRenderTargetScope target(device, m_RenderTarget.m_Surface, m_RenderTarget.m_DepthSurface);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);

    RenderBackground(device);
    device->SetTexture(0, m_Textures[MENU_TEX_PB00]);
    m_Panel.Draw(device);
    if (!OnBackRow()) {
        m_CursorSprite.Draw(device);
    }
    m_List.DrawSeparators(device);
    RenderItemLabels(device);
    device->SetTexture(0, m_Textures[MENU_TEX_PB01]);
    // Drawn after separators and labels to cover them while the list slides, and before the
    // header, which must stay visible.
    RenderListMask(device);
    device->SetTexture(0, m_Textures[MENU_TEX_PB00]);
    m_List.DrawHeader(device);
    m_CaptionFrame.Draw(device);
    RenderOverlay(device);
    m_TitleStrip.Render(device);
    device->SetTexture(0, m_Textures[MENU_TEX_PB00]);
    m_Bar.Render(device);

    if (m_Emblem.IsLoaded()) {
        m_Emblem.Draw(device);
        // Sets the culling again after the emblem, so the screen's own Render starts from the same
        // state with or without one.
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    }
    Render(device);

    m_ScreenQuad.EndTarget(device, target, m_RenderTarget.m_Texture, false);
    return 0;
}

// A failed sprite does not stop the others from being restored; the first failure is kept and
// returned before the quad is made.
HRESULT CMenuScreen::RestoreCommon(IDirect3DDevice8* device)
{
    m_Device = device;
    HRESULT first = 0;
    MenuRestore(m_Background, device, &first);
    MenuRestore(m_Panel, device, &first);
    HRESULT hr = m_List.Restore(device);
    if (FAILED(hr) && first == 0) {
        first = hr;
    }
    hr = m_Bar.Restore(device);
    if (FAILED(hr) && first == 0) {
        first = hr;
    }
    MenuRestore(m_CursorSprite, device, &first);
    MenuRestore(m_CaptionFrame, device, &first);
    MenuRestore(m_Caption, device, &first);
    if (FAILED(first)) {
        return first;
    }
    if (FAILED(m_ScreenQuad.CreateForTarget(m_Device, m_RenderTarget))) {
        return E_FAIL;
    }
    // The viewport may have changed size, so the scale is read before the hit rectangles that
    // depend on it, and both before the screen's own restore.
    ReadScale();
    LayoutHitRects();
    hr = m_RenderTarget.Restore(device);
    if (FAILED(hr)) {
        return hr;
    }
    hr = RestoreDeviceObjects(device);
    return FAILED(hr) ? hr : 0;
}

HRESULT CMenuScreen::InvalidateCommon()
{
    m_Background.InvalidateDeviceObjects();
    m_Panel.InvalidateDeviceObjects();
    m_List.Invalidate();
    m_Bar.Invalidate();
    m_CursorSprite.InvalidateDeviceObjects();
    m_CaptionFrame.InvalidateDeviceObjects();
    m_Caption.InvalidateDeviceObjects();
    // A render target lives in the default pool, which Direct3D 8 requires to be released before a
    // reset.
    m_RenderTarget.Release();
    m_ScreenQuad.Release();
    InvalidateDeviceObjects();
    return 0;
}

HRESULT CMenuScreen::DeleteCommon()
{
    // These pointers came from library look-ups, so they are forgotten here and not released.
    for (IDirect3DTexture8*& t : m_Textures) {
        t = nullptr;
    }
    m_Background.Release();
    m_Panel.Release();
    m_CursorSprite.Release();
    m_CaptionFrame.Release();
    m_Caption.Release();
    m_List.Delete();
    m_Bar.Delete();
    m_RenderTarget.Release();
    m_ScreenQuad.Release();
    DeleteDeviceObjects();
    return 0;
}
