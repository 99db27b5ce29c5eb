// ASCII text from one glyph sheet ("moji.dds"), drawn as pre-transformed
// quads in batches through a dynamic vertex buffer.
#pragma once

#include <cstdint>

#include "host/gfx/D3D8.h"

class CTextureLibrary;

// Constructor flag: depth-test the text.
constexpr uint32_t FONT_ZENABLE = 4;
// Draw flags: linear filtering, and positions and advance in 640 by 480 units.
constexpr uint32_t FONT_FILTERED = 4;
constexpr uint32_t FONT_SCALED = 8;

class CBitmapFont {
public:
    // The size has no effect on drawing.
    CBitmapFont(uint32_t size, uint32_t flags);
    ~CBitmapFont();
    CBitmapFont(const CBitmapFont&) = delete;
    CBitmapFont& operator=(const CBitmapFont&) = delete;

    // Loads the sheet through the library, then restores. Fails when the
    // sheet or the vertex buffer could not be made.
    HRESULT InitDeviceObjects(IDirect3DDevice8* device, CTextureLibrary* library);
    HRESULT RestoreDeviceObjects();
    HRESULT InvalidateDeviceObjects();
    HRESULT DeleteDeviceObjects();
    HRESULT DetachDevice();

    // A NUL-terminated string from (x, y); a line feed moves down by the
    // advance and back to the line start. E_FAIL without a device.
    HRESULT DrawText(float x, float y, D3DCOLOR colour, const char* text, float advance, uint32_t flags);
    // The same with the glyphs stretched vertically by s about their middle line.
    HRESULT DrawTextStretched(float x, float y, float s, D3DCOLOR colour, const char* text, float advance,
                              uint32_t flags);

    struct GlyphRect {
        float left, top, right, bottom; // texture coordinates
    };
    static constexpr int kFirstGlyph = 32;
    static constexpr int kLastGlyph = 126;
    const GlyphRect& Glyph(int code) const { return m_Glyphs[code - kFirstGlyph]; }
    uint32_t Size() const { return m_Size; }

private:
    void BuildGlyphTable();
    void RecordStates();

    uint32_t m_Size;
    uint32_t m_Flags;
    IDirect3DDevice8* m_Device = nullptr;
    IDirect3DTexture8* m_Texture = nullptr;
    IDirect3DVertexBuffer8* m_VertexBuffer = nullptr;
    GlyphRect m_Glyphs[kLastGlyph - kFirstGlyph + 1] = {};
    uint32_t m_SavedStates = 0;
    uint32_t m_DrawStates = 0;
};
