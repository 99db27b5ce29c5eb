// The row of one to four buttons at the bottom right of a screen (its back
// row): keys move the choice and press it, the mouse hovers and clicks, and
// a press shows for nine updates. The owner reads the choice, hovered and
// clicked, and sets highlight while its cursor is on the back row.
#pragma once

#include <cstdint>

#include "engine/render/Sprite2D.h"
#include "engine/ui/IntRect.h"
#include "engine/ui/MenuCells.h"

class CKeyMouseInput;
class CSoundBank;

enum ButtonBarMode : int32_t {
    BUTTON_BAR_BACK = 0,          // back
    BUTTON_BAR_OK_BACK = 1,       // go on / confirm, back
    BUTTON_BAR_OK_CLEAR_BACK = 2, // load or save, clear, back
    BUTTON_BAR_SAVE_QUIT = 3,     // save, quit
};

constexpr int32_t BUTTON_BAR_MAX = 4;

class CButtonBar {
public:
    HRESULT Load(IDirect3DDevice8* device, CSoundBank* sounds);
    HRESULT SetMode(int32_t mode);
    HRESULT HandleKeys(CKeyMouseInput* input);
    HRESULT HandleMouse(CKeyMouseInput* input);
    HRESULT HandleMouseButton(CKeyMouseInput* input, int32_t button);
    HRESULT Update();
    void Layout();
    void SetCount(int32_t count);
    void Press(int32_t button);
    void SetFaceColour(int32_t button, D3DCOLOR colour);
    HRESULT Render(IDirect3DDevice8* device);
    HRESULT Restore(IDirect3DDevice8* device);
    HRESULT Invalidate();
    HRESULT Delete();

    IDirect3DDevice8* m_Device = nullptr;
    CSprite2D m_Faces[BUTTON_BAR_MAX];
    CSprite2D m_Shadows[BUTTON_BAR_MAX];
    CSprite2D m_Background;
    CSoundBank* m_Sounds = nullptr;
    int32_t m_Choice = 0;
    int32_t m_Count = BUTTON_BAR_MAX;
    int32_t m_Pressed[BUTTON_BAR_MAX] = {};
    int32_t m_PressTimer[BUTTON_BAR_MAX] = {};
    int32_t m_Visible = 0;
    int32_t m_Highlight = 0;
    int32_t m_Hovered = 0;
    int32_t m_Clicked = 0;
    CIntRect m_Rects[BUTTON_BAR_MAX];
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    uint32_t m_LastInputTime = 0;

private:
    void PlaySound(int32_t id);
    void SetFace(int32_t button, MenuCellId face, float x);
    void PressMouse(CKeyMouseInput* input, int32_t first, int32_t last);
};
