// A screen's title: a picture that scrolls right to left through the window
// x 213 to 553 at the top, fading in and out over 32 units at either edge,
// and starts again once it has fully left. Drawn from memory with the sheet
// the caller has bound.
#pragma once

#include <cstdint>

#include "engine/render/Sprite2D.h"

class CTitleStrip {
public:
    HRESULT Load(IDirect3DDevice8* device, int32_t titleIndex);
    // One step while active.
    void Update();
    void Render(IDirect3DDevice8* device);

    // The title's width of a title index, 0 outside the table.
    static int32_t WidthOf(int32_t titleIndex);

    IDirect3DDevice8* m_Device = nullptr;
    SpriteVertex m_Solid[4] = {};
    SpriteVertex m_Fade[4] = {};
    int32_t m_TitleIndex = 0;
    float m_X = 600.0f;
    float m_Top = 54.0f;
    int32_t m_Active = 0;
};
