// The common body of every digit read-out: a row of cells, each a quad of
// four pre-transformed vertices showing one glyph of a digit sheet, drawn as
// one indexed triangle strip from a vertex buffer and an index buffer of the
// strip's own. A number is shown by rewriting texture coordinates; leading
// cells are hidden by drawing a shorter tail of the strip.
//
// The read-outs (CHudDigits, CPanelDigits, CScoreReadout and the HUD's small
// strips) each lay out their cells and apply their own value rule; the strip
// binds no texture and sets no render state.
#pragma once

#include <cstdint>

#include "engine/render/Sprite2D.h"
#include "engine/ui/HudCells.h"
#include "host/gfx/D3D8.h"

// The glyphs of the interface sheet ("pt00.dds") a read-out cell can show.
enum DigitGlyph {
    DIGIT_GLYPH_DIGIT,     // a digit, 20 wide; its texture comes from SetDigit
    DIGIT_GLYPH_POINT,     // the decimal point
    DIGIT_GLYPH_SEPARATOR, // the thousands separator
    DIGIT_GLYPH_L44,       // the 44-wide unit label (distance, size)
    DIGIT_GLYPH_L40,       // the 40-wide unit label (weight)
    DIGIT_GLYPH_L52,       // the 52-wide unit label (points)
};

// Texture rectangle of a glyph, as fractions of its sheet.
using DigitUV = HudUV;

// The glyph rectangles of "pt00.dds". shortLabel gives the labels that end
// at row 223 (the distance and target-weight read-outs).
DigitUV InterfaceGlyphUV(DigitGlyph glyph, bool shortLabel = false);
// Digit d of "pt00.dds": 20 by 24 texels, or 19 by 23 when narrow.
DigitUV InterfaceDigitUV(int d, bool narrow = false);

class CDigitStrip {
public:
    static constexpr int kMaxCells = 8;

    explicit CDigitStrip(int cells);
    ~CDigitStrip();
    CDigitStrip(const CDigitStrip&) = delete;
    CDigitStrip& operator=(const CDigitStrip&) = delete;

    // Makes the dynamic vertex buffer and the managed index buffer and writes
    // the index list. A buffer that cannot be made stays null; nothing then
    // locks or draws it, and a later restore tries the vertex buffer again.
    void CreateBuffers(IDirect3DDevice8* device);

    // Places the cells in a row from (x0, y0) of the 640 by 480 frame,
    // scaled by sx and sy: digits, points and separators 20 wide and 23.5
    // tall, each cell 20 right of the one before (12 for the narrow cell),
    // labels 4 further right, their own width wide and 28 tall. Every cell
    // is given its glyph; digit cells show 0.
    void PlaceRow(const DigitGlyph* glyphs, float x0, float y0, float sx, float sy, int narrow,
                  bool shortLabels = false);
    // Places one cell whose place starts at left (pixels) and whose row's
    // top is sy * y0, and gives it its glyph.
    void PlaceCell(int cell, DigitGlyph glyph, float left, float y0, float sx, float sy, bool shortLabel = false);
    void SetCellRect(int cell, float left, float top, float right, float bottom);
    void SetCellUV(int cell, const DigitUV& uv);
    void SetColour(D3DCOLOR argb);
    void SetDrawRange(int firstIndex, int indexCount);

    // Copies the vertices into the buffer (discarding, or in place).
    void Upload();
    void UploadInPlace();
    // Draws the draw range: (index count - 2) triangles from the first index.
    void Render(IDirect3DDevice8* device);
    // Draws a given number of triangles from a given index.
    void RenderTriangles(IDirect3DDevice8* device, int firstIndex, int triangles);

    // The vertex buffer goes before a device reset; the managed index buffer
    // survives it.
    HRESULT InvalidateBuffers();
    // Makes the vertex buffer again (its failure is returned) and uploads.
    HRESULT RestoreBuffer(IDirect3DDevice8* device);
    void Release();

    int CellCount() const { return m_Cells; }
    int VertexCount() const { return 4 * m_Cells; }
    int IndexListLength() const { return 6 * m_Cells - 2; }
    int FirstIndex() const { return m_FirstIndex; }
    int IndexCount() const { return m_IndexCount; }
    const SpriteVertex* Vertices() const { return m_Vertices; }
    const uint16_t* Indices() const { return m_Indices; }
    bool HasBuffers() const { return m_VertexBuffer && m_IndexBuffer; }

protected:
    HRESULT CreateVertexBuffer(IDirect3DDevice8* device);
    void Copy(uint32_t lockFlags);

    int m_Cells;
    SpriteVertex m_Vertices[4 * kMaxCells] = {};
    uint16_t m_Indices[6 * kMaxCells - 2] = {};
    IDirect3DVertexBuffer8* m_VertexBuffer = nullptr;
    IDirect3DIndexBuffer8* m_IndexBuffer = nullptr;
    int m_FirstIndex = 0;
    int m_IndexCount = 0;
};

// A count as the four-digit read-outs show it: 0 to 9999.
inline int ClampFourDigits(int value) { return value < 0 ? 0 : (value > 9999 ? 9999 : value); }

// The digits of a number: Digit(n, 1000) is the thousands digit.
inline int DecimalDigit(int n, int unit) { return (n / unit) % 10; }
