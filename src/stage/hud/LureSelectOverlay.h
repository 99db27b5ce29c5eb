// The lure selection over the lake: framing bands and buttons slide in over
// the dimmed picture, a ring of the ten lure categories turns in front of a
// camera of its own so that one lure faces the player, arrows or keys turn
// it one category at a time, OK makes the front category the lure set's
// current one and cancel keeps the one from the opening; then everything
// slides out. The stage drives it through the scene interface.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/app/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Sprite2D.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/IntRect.h"

class CLure;
class CLureSet;
class CModelLibrary;
class CSoundBank;

// The row of the category labels in "pb04.dds" for each category.
extern const int32_t g_LureLabelRow[10];

// Makes the unloaded lure of a category (the lure set's factory).
using LureFactory = CLure* (*)(int32_t category);

// How the ring turns: not at all, or a step toward the previous or the next
// category.
enum LureRingTurn : int32_t { LURE_TURN_NONE = 0, LURE_TURN_TO_PREVIOUS = 1, LURE_TURN_TO_NEXT = 2 };

// The overlay's steps, one an Update.
enum LureOverlayState : int32_t {
    LURE_OVERLAY_BANDS_IN = 0,     // the two bands slide in
    LURE_OVERLAY_ITEMS_IN = 1,     // the title and the buttons slide in
    LURE_OVERLAY_OPENING_TURN = 2, // the ring turns one step
    LURE_OVERLAY_BROWSING = 3,
    LURE_OVERLAY_CLOSING_TURN = 4, // decided: the ring turns one step more
    LURE_OVERLAY_SLIDING_OUT = 5,
};

class CLureCarousel {
public:
    CLureCarousel() = default;
    ~CLureCarousel();
    CLureCarousel(const CLureCarousel&) = delete;
    CLureCarousel& operator=(const CLureCarousel&) = delete;

    // Builds the ring: lure i of category i with its default model, its
    // line eye on a circle of radius 0.45 at height 0.1, i steps round from
    // straight ahead. The libraries' folders and pack name are put back.
    void Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures, int32_t count,
              LureFactory make);
    // Turns the whole ring so that category index stands in front.
    void SetRotation(int32_t index);
    void TurnToPrevious();
    void TurnToNext();
    // One tick: a turn moves the ring a twentieth of a step.
    void Update();
    void DrawAll(IDirect3DDevice8* device);
    void DrawOne(IDirect3DDevice8* device, int32_t index);
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device);
    HRESULT InvalidateDeviceObjects();
    int Release();

    bool IsIdle() const { return m_TurnState == LURE_TURN_NONE; }
    // The ring's lure of a category (null for one the factory did not make,
    // and outside the ring).
    const CLure* LureAt(int32_t index) const;

    LureRingTurn m_TurnState = LURE_TURN_NONE;
    int32_t m_LureCount = 0;
    int32_t m_TurnTicks = 0;
    float m_StepAngle = 0;

private:
    std::vector<std::unique_ptr<CLure>> m_Lures; // m_LureCount of them (any may be null)
};

class CLureSelectOverlay : public CScene {
public:
    enum Sprite {
        UPPER_BAND,
        LOWER_BAND,
        TITLE_PANEL,
        LABEL_NEW,
        LABEL_OLD,
        LEFT_ARROW,
        RIGHT_ARROW,
        ARROW_FLASH,
        CANCEL_BUTTON,
        CANCEL_MARK,
        OK_BUTTON,
        OK_MARK,
        DIMMER,
        SPRITE_COUNT
    };

    CLureSelectOverlay() = default;
    ~CLureSelectOverlay() override;

    // The lure set whose current slot the overlay changes, and the factory
    // the ring makes its lures with; set before Init.
    void SetLureSet(CLureSet* lures) { m_LureSet = lures; }
    void SetLureFactory(LureFactory make) { m_MakeLure = make; }

    HRESULT Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                 CPlayerProfile* profile) override;
    HRESULT Update(CKeyMouseInput* input) override;
    HRESULT Render(IDirect3DDevice8* device) override;
    HRESULT DeleteDeviceObjects() override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device) override;
    HRESULT InvalidateDeviceObjects() override;

    static void LabelCell(int32_t category, float* v0, float* v1);
    // The panel library's "pb04.dds" (0) and "pt01.dds" (1): null until
    // loaded, when missing, and for any other number.
    const IDirect3DTexture8* PanelTexture(int which) const
    {
        return which >= 0 && which < 2 ? m_PanelTextures[which] : nullptr;
    }

    CTextureLibrary m_PanelLibrary;
    CSprite2D m_Sprites[SPRITE_COUNT];
    LureFactory m_MakeLure = nullptr;
    CLureCarousel m_Carousel;
    CCamera m_Camera;
    CLight m_Light;
    int32_t m_BrowsedSlot = 0;
    int32_t m_OpenSlot = 0;
    float m_SlideX = 504;
    float m_SlideItems[5] = {-2504, -2004, -1504, -1004, -504};
    float m_FlashScale = 1;
    int32_t m_FadeAlpha = 0;
    LureOverlayState m_OverlayState = LURE_OVERLAY_BANDS_IN;
    int32_t m_SlideCount = 0;
    CIntRect m_CancelRect, m_OkRect, m_LeftRect, m_RightRect;
    uint32_t m_KeyTime = 0;

private:
    IDirect3DTexture8* m_PanelTextures[2] = {}; // "pb04.dds", "pt01.dds"
    CLureSet* m_LureSet = nullptr;
    CSoundBank* m_Sounds = nullptr;

    void HandleInput(CKeyMouseInput* input);
    void Close(bool ok);
    void Browse(int direction);
    void ShowLabel(Sprite sprite, int32_t category);
    void PlaceItems();
    void Place(Sprite sprite, float x, float y);
    void TakeViewport(IDirect3DDevice8* device);
    void Play(int id);
};
