// The base of the seven front-end menu screens. A screen is not a scene: a
// CMenuScene holds it by value and forwards to its common operations. The
// base owns what every screen shares (background, panel, caption frame and
// caption, the blinking row cursor, the item list, the title strip, the
// button bar that forms the back row, the turning emblem and the hit
// rectangles) and runs the screen's life: fade in from black, take input,
// fade out, report done. Everything is drawn unscaled into a 1024 by 512
// render target whose top-left 640 by 480 texels are then stretched over the
// viewport as one quad whose grey level is the fade level.
#pragma once

#include <cstdint>

#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Sprite2D.h"
#include "engine/ui/IntRect.h"
#include "frontend/screens/ButtonBar.h"
#include "frontend/screens/MenuEmblem.h"
#include "frontend/screens/MenuList.h"
#include "frontend/screens/ScreenQuad.h"
#include "frontend/screens/TitleStrip.h"
#include "host/dx/DxMath.h"

class CKeyMouseInput;
class CMusicPlayer;
class CPlayerProfile;
class CSharedResources;
class CSoundBank;
class CSoundDevice;

enum MenuState : int32_t {
    MENU_STATE_FADE_IN = 0,
    MENU_STATE_INTERACTIVE = 1,
    MENU_STATE_FADE_OUT = 2,
};

// Texture table entries of the base.
enum MenuTexture : int32_t {
    MENU_TEX_BACKGROUND = 0,
    MENU_TEX_PB00 = 1,
    MENU_TEX_PB01 = 2,
    MENU_TEX_PB02 = 3,
    MENU_TEX_PB03 = 4,
    MENU_TEX_COUNT = 5,
};

constexpr int32_t MENU_HIT_RECTS = 10;
constexpr int32_t MENU_FADE_STEP = 8;

class CMenuScreen {
public:
    CMenuScreen() = default;
    virtual ~CMenuScreen();
    CMenuScreen(const CMenuScreen&) = delete;
    CMenuScreen& operator=(const CMenuScreen&) = delete;

    virtual int32_t OnDecide();
    virtual void BeginLeave(int32_t closeListFirst);
    virtual void OnLeaveDone() {}
    virtual void LayoutHitRects();
    virtual void LayoutScreenHitRects() {}
    virtual void HandleItemInput(CKeyMouseInput* input);
    virtual void RenderBackground(IDirect3DDevice8* device);
    virtual void RenderItemLabels(IDirect3DDevice8* device);
    virtual void RenderListMask(IDirect3DDevice8* device);
    virtual void RenderOverlay(IDirect3DDevice8* device);
    virtual HRESULT Load(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                         CPlayerProfile* profile)
    {
        return 0;
    }
    virtual HRESULT FrameMove(CKeyMouseInput* input) { return 0; }
    virtual HRESULT Render(IDirect3DDevice8* device) { return 0; }
    virtual HRESULT RestoreDeviceObjects(IDirect3DDevice8* device) { return 0; }
    virtual HRESULT InvalidateDeviceObjects() { return 0; }
    virtual HRESULT DeleteDeviceObjects() { return 0; }
    virtual int32_t GetResult() { return m_Cursor; }

    // Returns 0, a failed sound-bank load, or E_FAIL when the screen could
    // not be made (its quad, its render target, or what its own Load needs).
    HRESULT LoadCommon(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                       CPlayerProfile* profile);
    HRESULT UpdateCommon(CKeyMouseInput* input);
    HRESULT RenderCommon(IDirect3DDevice8* device);
    HRESULT RestoreCommon(IDirect3DDevice8* device);
    HRESULT InvalidateCommon();
    HRESULT DeleteCommon();

    void PlaySound(int32_t id);
    // The texture library's texture of a pack, with the pack name set around the look-up.
    IDirect3DTexture8* GetPackTexture(const char* pack, const char* name);
    // The cursor sprite at the row cursor.
    void PlaceCursorSprite();
    // While a question of the screen's own is open: no item input, the title
    // strip, the emblem and the cursor blink stand still.
    void SetPaused(bool paused);
    // The pass of a screen's 3D model: the depth cleared, the camera's
    // projection (and with lit its view and lighting), depth on; and back.
    void BeginModelPass(IDirect3DDevice8* device, const CCamera& camera, bool lit);
    void EndModelPass(IDirect3DDevice8* device);
    bool OnItemRow(int32_t row) const { return row >= 0 && row < m_ItemCount; }
    bool OnBackRow() const { return m_Cursor == m_ItemCount; }

    IDirect3DDevice8* m_Device = nullptr;
    CSharedResources* m_Shared = nullptr;
    CMenuEmblem m_Emblem;
    IDirect3DTexture8* m_Textures[MENU_TEX_COUNT] = {};
    CSprite2D m_Background;
    CSprite2D m_Panel;
    CSprite2D m_CursorSprite;
    CSprite2D m_CaptionFrame;
    CSprite2D m_Caption;
    CTitleStrip m_TitleStrip;
    CMenuList m_List;
    CButtonBar m_Bar;
    CScreenQuad m_ScreenQuad;
    CRenderTarget m_RenderTarget;
    CSoundBank* m_Sounds = nullptr;
    CMusicPlayer* m_Music = nullptr;
    CPlayerProfile* m_Profile = nullptr;
    int32_t m_CursorAlpha = 127;
    int32_t m_BlinkFalling = 1;
    int32_t m_BlinkEnabled = 1;
    int32_t m_CursorFollows = 1;
    int32_t m_EmblemTurning = 1;
    int32_t m_State = MENU_STATE_FADE_IN;
    int32_t m_ScreenPhase = 0;
    int32_t m_ItemCount = 0;
    int32_t m_Cursor = 0;
    int32_t m_PreviousCursor = 0;
    CIntRect m_HitRects[MENU_HIT_RECTS];
    uint32_t m_LastInputTime = 0;
    int32_t m_InputEnabled = 1;
    int32_t m_Leaving = 0;
    int32_t m_CloseListFirst = 0;
    int32_t m_Done = 0;
    int32_t m_FadeLevel = 0;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    // The screen was made whole; without it the scene's Init fails.
    int32_t m_Loaded = 0;

private:
    void SetScreenQuadColour(int32_t level);
    void ReadScale();
};
