// Sprites made from cells of the interface sheets.
#pragma once

#include "engine/render/Sprite2D.h"
#include "engine/ui/HudCells.h"
#include "engine/ui/MenuCells.h"

// Creates a sprite showing a cell at the cell's size (not placed, coloured or uploaded).
inline void CreateCellSprite(CSprite2D& s, IDirect3DDevice8* device, const MenuCell& c)
{
    const MenuCellUV uv = CellUV(c);
    s.Create(device, static_cast<float>(c.w), static_cast<float>(c.h), uv.u0, uv.v0, uv.u1, uv.v1);
}

// Shows a cell in a sprite already made (not uploaded).
inline void SetCellUV(CSprite2D& s, const MenuCell& c)
{
    const MenuCellUV uv = CellUV(c);
    s.SetUV(uv.u0, uv.v0, uv.u1, uv.v1);
}

// Creates a sprite w by h showing a rectangle of a pt sheet (not placed,
// coloured or uploaded); 0 when it could not be made.
inline int CreateCellSprite(CSprite2D& s, IDirect3DDevice8* device, float w, float h, const HudUV& uv)
{
    return s.Create(device, w, h, uv.u0, uv.v0, uv.u1, uv.v1);
}

// Shows a rectangle of a pt sheet in a sprite already made (not uploaded).
inline void SetCellUV(CSprite2D& s, const HudUV& uv) { s.SetUV(uv.u0, uv.v0, uv.u1, uv.v1); }
