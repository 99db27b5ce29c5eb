// Name entry: the player spells a name of up to eight characters on a grid of
// letters, digits and signs, with the keys or the mouse, and confirms it. The
// name goes into the profile, the screen fades to black and the scene answers
// 1. There is no way back. The screen looks like a menu screen and, like
// one, is drawn in layout units into a render target shown over the viewport.
#pragma once

#include <cstdint>

#include "engine/app/Scene.h"
#include "engine/render/Sprite2D.h"
#include "engine/ui/IntRect.h"
#include "frontend/screens/MenuCanvas.h"
#include "frontend/screens/TitleStrip.h"

class CBitmapFont;
class CMusicPlayer;
class CSoundBank;

constexpr int32_t NAME_ENTRY_LENGTH = 8;

enum NameEntryResult : int32_t {
    NAME_ENTRY_BACK = 0, // to the title
    NAME_ENTRY_DONE = 1, // a name was entered
};
constexpr int32_t NAME_GRID_COLUMNS = 14;
constexpr int32_t NAME_GRID_ROWS = 7; // rows the cursor can stand on; row 7 is blank

class CNameEntryScene : public CScene {
public:
    CNameEntryScene() = default;
    ~CNameEntryScene() override;

    HRESULT Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                 CPlayerProfile* profile) override;
    HRESULT Update(CKeyMouseInput* input) override;
    HRESULT Render(IDirect3DDevice8* device) override;
    HRESULT DeleteDeviceObjects() override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device) override;
    HRESULT InvalidateDeviceObjects() override;
    int32_t GetResult() override { return m_Result; }

    void LayoutHitRects();
    void PressButton();

    // The grid's character at a row (0 to 7) and column (0 to 13).
    static char GridChar(int32_t row, int32_t column);

    enum State : int32_t { FADING_IN = 0, ENTERING = 1, FADING_OUT = 2 };
    enum Sprite : int32_t {
        SPRITE_BACKGROUND = 0,
        SPRITE_PANEL = 1,
        SPRITE_FIRST_SLOT = 10,
        SPRITE_CAPTION_FRAME = 18,
        SPRITE_CAPTION = 19,
        SPRITE_BOTTOM_STRIP = 20,
        SPRITE_FIRST_BUTTON = 21,
        SPRITE_CONFIRM_LABEL = 23,
        SPRITE_CLEAR_LABEL = 24,
        SPRITE_GRID_CURSOR = 25,
        SPRITE_SLOT_CURSOR = 26,
        SPRITE_COUNT = 27,
    };
    enum Texture : int32_t { TEX_PB00 = 0, TEX_PB01 = 1, TEX_COUNT = 2 };

    struct ShadowVertex {
        float x, y, z, rhw;
        D3DCOLOR colour;
    };

    CMenuCanvas m_Canvas;
    IDirect3DTexture8* m_Textures[TEX_COUNT] = {}; // the shared texture library's
    CBitmapFont* m_Font = nullptr;
    CSprite2D m_Sprites[SPRITE_COUNT];
    ShadowVertex m_Shadow[8] = {};
    CTitleStrip m_TitleStrip;
    IDirect3DVertexBuffer8* m_RowBands = nullptr;
    CSoundBank* m_Sounds = nullptr;
    CMusicPlayer* m_Music = nullptr;
    int32_t m_State = FADING_IN;
    CIntRect m_GridRect;
    CIntRect m_ButtonRects[2];
    CPlayerProfile* m_Profile = nullptr;
    int32_t m_Column = 0;
    int32_t m_Row = 0;
    int32_t m_GridFocus = 1;
    int32_t m_Full = 0;
    int32_t m_Length = 0;
    int32_t m_Button = 0;
    char m_Name[10] = {};
    int32_t m_BlinkFalling = 1;
    int32_t m_BlinkAlpha = 255;
    int32_t m_Pressed[2] = {};
    int32_t m_PressFrames[2] = {};
    uint32_t m_LastInput = 0;
    int32_t m_Result = 0;

private:
    HRESULT CreateRowBands(IDirect3DDevice8* device);
    void Enter(char c);
    void Back();
    void CellUnder(int32_t px, int32_t py, int32_t* column, int32_t* row) const;
    void Play(int32_t sound);
    void UpdateEntering(CKeyMouseInput* input);
    // Everything between the background and the emblem.
    void DrawScene(IDirect3DDevice8* device);
};
