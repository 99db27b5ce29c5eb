// What every front-end screen shares: the keys by meaning, the millisecond
// guard on moves and decides, and sprites made from cells of the 512 by 512
// menu sheets. The interface sound ids (BankSound) come with it from the
// sound bank.
#pragma once

#include <cstdint>

#include "engine/platform/KeyMouseInput.h"
#include "engine/platform/SoundBank.h"
#include "engine/render/Sprite2D.h"
#include "engine/ui/CellSprite.h"
#include "engine/ui/IntRect.h"
#include "host/input/DInputKeys.h"
#include "host/os/HostClock.h"

// The usual guard: a move or decide counts when more than this many
// milliseconds have passed since the last accepted one.
constexpr uint32_t MENU_GUARD_MS = 150;

constexpr int16_t kMenuAxisMove = 20000;

inline uint32_t MenuNow() { return HostGetMilliseconds(); }
// More than limit milliseconds since last (unsigned difference, so the clock may wrap).
inline bool MenuGuardPassed(uint32_t last, uint32_t limit) { return MenuNow() - last > limit; }

inline bool MenuUp(CKeyMouseInput* in) { return in->PadNumUp(0) || in->PadAxisY(0) > kMenuAxisMove; }
inline bool MenuDown(CKeyMouseInput* in) { return in->PadNumDown(0) || in->PadAxisY(0) < -kMenuAxisMove; }
inline bool MenuLeft(CKeyMouseInput* in) { return in->PadNumLeft(0) || in->PadAxisX(0) < -kMenuAxisMove; }
inline bool MenuRight(CKeyMouseInput* in) { return in->PadNumRight(0) || in->PadAxisX(0) > kMenuAxisMove; }
// Z or Return held down (level-triggered).
inline bool MenuDecide(CKeyMouseInput* in) { return in->PadButtonZ(0) || in->PadButtonEnter(0); }
// Z or Return gone down in this frame step.
inline bool MenuDecideEdge(const CKeyMouseInput* in)
{
    auto edge = [in](uint8_t k) { return (in->m_KeyState[k] & 0x80) && !(in->m_PrevKeyState[k] & 0x80); };
    return edge(DIK_Z) || edge(DIK_RETURN);
}
inline bool MenuBackspace(const CKeyMouseInput* in) { return (in->m_KeyState[DIK_BACK] & 0x80) != 0; }
inline bool MenuRightPressed(CKeyMouseInput* in) { return in->RightDown() && !in->RightWasDown(); }

// Plays an interface sound; nothing while the bank is missing (the screen runs silent).
inline void PlayMenuSound(CSoundBank* sounds, int32_t id)
{
    if (sounds) {
        sounds->Play(id, 0);
    }
}

// Creates a width by height sprite showing the sheet cell (x0, y0)-(x1, y1)
// (a cell with x0 > x1 or y0 > y1 mirrors), at (x, y) with a colour.
inline void MakeCellSprite(CSprite2D& s, IDirect3DDevice8* device, float width, float height, float x0, float y0,
                           float x1, float y1, float x, float y, D3DCOLOR colour)
{
    s.Create(device, width, height, x0 * kSheetTexel, y0 * kSheetTexel, x1 * kSheetTexel, y1 * kSheetTexel);
    s.SetPosition(x, y, 0.0f, 0);
    s.SetColour(colour);
    s.Upload();
}

// A sprite of a table cell: at the cell's size, or width by height.
inline void MakeCellSprite(CSprite2D& s, IDirect3DDevice8* device, const MenuCell& c, float x, float y, D3DCOLOR colour)
{
    MakeCellSprite(s, device, c.w, c.h, c.x, c.y, c.x + c.w, c.y + c.h, x, y, colour);
}
inline void MakeCellSprite(CSprite2D& s, IDirect3DDevice8* device, float width, float height, const MenuCell& c,
                           float x, float y, D3DCOLOR colour)
{
    MakeCellSprite(s, device, width, height, c.x, c.y, c.x + c.w, c.y + c.h, x, y, colour);
}

// A sprite at its cell's size: the cell, where it is drawn, its colour.
struct PlacedCell {
    MenuCellId cell;
    float x, y;
    D3DCOLOR colour;
};

// Creates the sprite of a placed cell, moved right by dx.
inline void MakeCellSprite(CSprite2D& s, IDirect3DDevice8* device, const PlacedCell& p, float dx = 0)
{
    MakeCellSprite(s, device, MenuCellOf(p.cell), p.x + dx, p.y, p.colour);
}

// The menu background's sprite: the 640 by 480 corner of its 1024 by 512
// picture over the whole layout.
inline void MakeMenuBackground(CSprite2D& s, IDirect3DDevice8* device)
{
    s.Create(device, 640, 480, 0, 0, 1, 0.9375f);
    s.SetPosition(0, 0, 0, 0);
    s.Upload();
}

// Moves a sprite and gives it a colour, then uploads it.
inline void PlaceSprite(CSprite2D& s, float x, float y, D3DCOLOR colour)
{
    s.SetPosition(x, y, 0.0f, 0);
    s.SetColour(colour);
    s.Upload();
}

inline void ColourSprite(CSprite2D& s, D3DCOLOR colour)
{
    s.SetColour(colour);
    s.Upload();
}

// White at an alpha level.
constexpr D3DCOLOR FadeWhite(int32_t level) { return (static_cast<uint32_t>(level) << 24) | 0xFFFFFFu; }
// Black at an alpha level.
constexpr D3DCOLOR FadeBlack(int32_t level) { return static_cast<uint32_t>(level) << 24; }
// The blinking cursor's colour at an alpha level.
constexpr D3DCOLOR CursorColour(int32_t level) { return (static_cast<uint32_t>(level) << 24) | 0x4A59A6u; }

// A level stepped up or down and kept within 0..255.
inline int32_t LevelUp(int32_t level, int32_t step) { return level + step > 255 ? 255 : level + step; }
inline int32_t LevelDown(int32_t level, int32_t step) { return level - step < 0 ? 0 : level - step; }

// The mouse cursor lies in a rectangle of client pixels.
inline bool MenuCursorIn(CKeyMouseInput* in, const CIntRect& rect)
{
    POINT p{};
    in->GetCursorClientPos(&p);
    return rect.Contains(p.x, p.y) != 0;
}

// Restores a sprite that was created (a released one stays released) and
// keeps the first failure in first.
inline void MenuRestore(CSprite2D& s, IDirect3DDevice8* device, HRESULT* first)
{
    if (!s.Vertices()) {
        return;
    }
    HRESULT hr = s.RestoreDeviceObjects(device, 0);
    if (FAILED(hr) && *first == 0) {
        *first = hr;
    }
}
