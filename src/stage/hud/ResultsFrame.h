// What the results board and the result panel share: the interface sheets
// they read loose, the title band and heading that slide in from the left,
// and the full-screen shade behind their messages; with its draw order and
// device steps.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "engine/render/Sprite2D.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/HudCells.h"

// The sheets of "data\shuhen\" the results read loose, from a library of their own.
struct ResultsSheets {
    CTextureLibrary library;
    IDirect3DTexture8* pt00 = nullptr;
    IDirect3DTexture8* pt01 = nullptr;
    IDirect3DTexture8* pt02 = nullptr;

    void Load(IDirect3DDevice8* device);
    void Release();
};

struct CResultsFrame {
    ResultsSheets m_Sheets;
    CSprite2D m_Title;   // the band of "pt01.dds"
    CSprite2D m_Heading; // its lettering, of "pt02.dds"
    CSprite2D m_Shade;   // black, untextured

    // The sheets, the band, a heading of the given size and cell of
    // "pt02.dds", and the shade, clear; the band and heading off to the left.
    void Create(IDirect3DDevice8* device, float headingWidth, float headingHeight, const HudUV& heading);
    // The band and heading with their left edge slid to x (0 in place).
    void PlaceSlide(float x);
    // Half the alpha as black.
    void SetShade(int32_t alpha);
    // Culling and blending for the 2D pass; the band and the others of its
    // sheet, then the heading. Leaves "pt02.dds" bound.
    void DrawHeader(IDirect3DDevice8* device, std::initializer_list<CSprite2D*> onTitleSheet = {});
    // The shade, untextured.
    void DrawShade(IDirect3DDevice8* device);
    HRESULT Restore(IDirect3DDevice8* device);
    void Invalidate();
    void Release();
};
