// The pause menu of an outing: five items over the dimmed lake (change the
// lure, the catch records, change the spot, the display settings, quit
// fishing) and a resume button. The stage opens it, steps and draws it
// every frame and acts on the cursor once it is done.
#pragma once

#include <array>
#include <cstdint>

#include "engine/render/Sprite2D.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/IntRect.h"

class CKeyMouseInput;
class CPlayerProfile;
class CSharedResources;
class CSoundBank;

enum PauseMenuItem {
    PAUSE_ITEM_LURE = 0,
    PAUSE_ITEM_RECORDS = 1,
    PAUSE_ITEM_SPOT = 2,
    PAUSE_ITEM_DISPLAY = 3,
    PAUSE_ITEM_QUIT = 4,
    PAUSE_ITEM_RESUME = 5,
};

// Where the menu is opened from: play, back from the lure overlay, back from
// the catch records, back from the spot select or the display settings.
enum PauseMenuVariant { PAUSE_FROM_PLAY = 0, PAUSE_FROM_LURES = 1, PAUSE_FROM_RECORDS = 2, PAUSE_FROM_SETTINGS = 3 };

// The menu's steps, one an Update; the variant picks the first.
enum PauseMenuState : int32_t {
    PAUSE_MENU_DIMMING = 0,       // the lake dims to half
    PAUSE_MENU_LIGHTENING = 1,    // back from black: the dim lifts to half
    PAUSE_MENU_PANEL_OPENING = 2, // the panel grows
    PAUSE_MENU_ITEMS_SHOWN = 3,   // the items light up, grey when disabled
    PAUSE_MENU_CHOOSING = 4,
    PAUSE_MENU_CHOSEN = 5,        // the chosen item flashes
    PAUSE_MENU_ITEMS_HIDDEN = 6,  // items and cursor go, the menu sounds closed
    PAUSE_MENU_PANEL_CLOSING = 7, // the panel shrinks
    PAUSE_MENU_TO_BLACK = 8,      // the screen goes black before a sub-scene opens
    PAUSE_MENU_TO_PLAY = 9,       // the dim lifts and play resumes
};

class CPauseMenu {
public:
    static constexpr int kItems = 5;

    CPauseMenu() = default;
    ~CPauseMenu();
    CPauseMenu(const CPauseMenu&) = delete;
    CPauseMenu& operator=(const CPauseMenu&) = delete;

    // Makes every sprite, invisible, and starts the variant. The change-spot
    // item is enabled in free fishing only. Returns 0.
    HRESULT Load(IDirect3DDevice8* device, CSharedResources* shared, CPlayerProfile* profile, int lureEnabled,
                 int variant);
    void Update(CKeyMouseInput* input);
    void Render(IDirect3DDevice8* device);
    HRESULT Restore(IDirect3DDevice8* device);
    HRESULT Invalidate();
    void Release();

    bool IsEnabled(int item) const;
    int32_t IsDone() const { return m_Done; }
    int32_t Cursor() const { return m_Cursor; }
    PauseMenuState State() const { return m_State; }
    // The library's "pt01.dds" (null until loaded, or when it is missing).
    const IDirect3DTexture8* Sheet() const { return m_Sheet; }

    CTextureLibrary m_Library;
    CSprite2D m_Resume;
    CSprite2D m_Panel;
    CSprite2D m_Items[kItems];
    CSprite2D m_Highlight;
    CSprite2D m_CursorSprite;
    CSprite2D m_Dimmer;
    int32_t m_Pulse = 0;
    int32_t m_PulseStep = 0;
    int32_t m_HighlightAlpha = 0;
    int32_t m_ButtonAlpha = 0;
    int32_t m_DimmerAlpha = 0;
    float m_PanelScale = 0;
    uint32_t m_LastInput = 0;
    int32_t m_Cursor = 0;
    PauseMenuState m_State = PAUSE_MENU_DIMMING;
    int32_t m_Counter = 0;
    int32_t m_LureEnabled = 0;
    int32_t m_FreeFishing = 0;
    int32_t m_Done = 0;
    CIntRect m_ItemRects[kItems];
    CIntRect m_ResumeRect;

private:
    IDirect3DTexture8* m_Sheet = nullptr; // the library's "pt01.dds"
    CSoundBank* m_Sounds = nullptr;

    std::array<CSprite2D*, 10> Sprites();
    void TakeViewport(IDirect3DDevice8* device);
    void PlaceCursor();
    void Choose(int item);
    void StretchHighlight();
    void Cancel(uint32_t now);
    void Step(int direction);
    void Play(int id);
    void SetDimmer(int32_t alpha);
    void Choosing(CKeyMouseInput* input);
};
