/*
 * A row of glyph quads is kept as vertices in memory, and the placing, texture and colour setters
 * change only that copy until an upload sends it to the vertex buffer. Cell rectangles come from
 * the shared cell table, and the index list is fixed at construction. Drawing picks a range of
 * that list, so hiding cells needs no vertex changes. After a device reset the vertex buffer is
 * rebuilt from the copy in memory, while the index buffer is kept.
 */
#include "engine/ui/DigitStrip.h"

#include <cstring>

namespace {

constexpr uint32_t kStripFvf = SPRITE_FVF;

struct LabelShape {
    float width;
    DigitUV uv;
};

// A unit label's cell whole, or a texel short of its bottom edge.
LabelShape LabelIn(HudCellId id, bool shortLabel)
{
    // Only the sampled rows shrink for a short label: "kg" then samples rows 196 to 223 instead of
    // 196 to 224, and its width stays 40.
    const HudCell& c = HudCellOf(id);
    return {static_cast<float>(c.w), HudCellPartUV(id, 0, 0, c.w, shortLabel ? c.h - 1 : c.h)};
}

// Any glyph not named here gets the points label, which ignores shortLabel.
LabelShape LabelOf(DigitGlyph glyph, bool shortLabel)
{
    switch (glyph) {
    case DIGIT_GLYPH_L44:
        return LabelIn(HUD_CELL_M, shortLabel);
    case DIGIT_GLYPH_L40:
        return LabelIn(HUD_CELL_KG, shortLabel);
    default:
        return LabelIn(HUD_CELL_PTS, false);
    }
}

// The point and the thousands' separator.
constexpr const HudCell& kMarks = HudCellOf(HUD_CELL_POINT_AND_SEPARATOR);

bool IsLabel(DigitGlyph glyph)
{
    return glyph == DIGIT_GLYPH_L44 || glyph == DIGIT_GLYPH_L40 || glyph == DIGIT_GLYPH_L52;
}

} // namespace

// Digit 3 starts at 296 + 3 * 20 = 356 and ends at 376, or at 375 when narrow. The digit is not
// checked, so callers must pass 0 to 9.
DigitUV InterfaceDigitUV(int d, bool narrow)
{
    // The d-th of the digit row's ten, or its 19 by 23 texels from its top-left.
    const HudCell& digits = HudCellOf(HUD_CELL_DIGITS);
    const int32_t w = digits.w / 10;
    if (narrow) return HudCellPartUV(digits.id, w * d, 0, w - 1, digits.h - 1);
    return HudCellPartUV(digits.id, w * d, 0, w, digits.h);
}

DigitUV InterfaceGlyphUV(DigitGlyph glyph, bool shortLabel)
{
    switch (glyph) {
    case DIGIT_GLYPH_DIGIT:
        return InterfaceDigitUV(0);
    case DIGIT_GLYPH_POINT: // the left half of their cell
        return HudCellPartUV(kMarks.id, 0, 0, kMarks.w / 2, kMarks.h);
    case DIGIT_GLYPH_SEPARATOR: // the right half
        return HudCellPartUV(kMarks.id, kMarks.w / 2, 0, kMarks.w / 2, kMarks.h);
    default:
        return LabelOf(glyph, shortLabel).uv;
    }
}

// The cell count is clamped to 1 to 8 so that the fixed arrays cannot be overrun.
CDigitStrip::CDigitStrip(int cells) : m_Cells(cells < 1 ? 1 : (cells > kMaxCells ? kMaxCells : cells))
{
    for (int v = 0; v < VertexCount(); ++v)
        m_Vertices[v] = SpriteVertex{0, 0, 0, 1.0f, 0xFFFFFFFFu, 0, 0};
    // Cell by cell v..v+3, joined to the next by repeating v+3 and v+4.
    int n = 0;
    for (int c = 0; c < m_Cells; ++c) {
        const uint16_t v = static_cast<uint16_t>(4 * c);
        for (uint16_t k = 0; k < 4; ++k)
            m_Indices[n++] = static_cast<uint16_t>(v + k);
        // The two repeated indices make four triangles without area between neighbouring cells.
        // Two cells give 0 1 2 3 3 4 4 5 6 7, ten indices or 6 * 2 - 2. Cell c starts at index 6 *
        // c, always even, so each quad keeps the same winding and a tail can start at any cell.
        if (c + 1 < m_Cells) {
            m_Indices[n++] = static_cast<uint16_t>(v + 3);
            m_Indices[n++] = static_cast<uint16_t>(v + 4);
        }
    }
    m_IndexCount = IndexListLength();
}

CDigitStrip::~CDigitStrip() { Release(); }

// A failed vertex buffer does not stop the index buffer from being made, so restoring the vertex
// buffer later is enough to draw. The vertices are not copied here; an upload must follow.
void CDigitStrip::CreateBuffers(IDirect3DDevice8* device)
{
    Release();
    if (!device) return;
    CreateVertexBuffer(device);
    const uint32_t indexBytes = static_cast<uint32_t>(IndexListLength()) * sizeof(uint16_t);
    if (FAILED(device->CreateIndexBuffer(indexBytes, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &m_IndexBuffer))) {
        m_IndexBuffer = nullptr;
        return;
    }
    uint8_t* data = nullptr;
    if (SUCCEEDED(m_IndexBuffer->Lock(0, indexBytes, &data, 0)) && data) {
        std::memcpy(data, m_Indices, indexBytes);
        m_IndexBuffer->Unlock();
    }
}

HRESULT CDigitStrip::CreateVertexBuffer(IDirect3DDevice8* device)
{
    SafeRelease(m_VertexBuffer);
    if (!device) return E_FAIL;
    const uint32_t bytes = static_cast<uint32_t>(VertexCount()) * sizeof(SpriteVertex);
    HRESULT hr = device->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, kStripFvf, D3DPOOL_DEFAULT,
                                            &m_VertexBuffer);
    if (FAILED(hr)) m_VertexBuffer = nullptr;
    return hr;
}

// The glyph array needs an entry for every cell. Here narrow is the index of the cell that follows
// the short step: with x0 = 100, sx = 1 and narrow = 2, four cells start at 100, 120, 132 and 152.
// Zero or a negative value gives no short step.
void CDigitStrip::PlaceRow(const DigitGlyph* glyphs, float x0, float y0, float sx, float sy, int narrow,
                           bool shortLabels)
{
    float left = sx * x0;
    for (int c = 0; c < m_Cells; ++c) {
        if (c > 0) left += (c == narrow ? 12.0f : 20.0f) * sx;
        PlaceCell(c, glyphs[c], left, y0, sx, sy, shortLabels);
    }
}

// The left edge arrives already scaled, while y0 is still in frame units and is scaled here.
void CDigitStrip::PlaceCell(int cell, DigitGlyph glyph, float left, float y0, float sx, float sy, bool shortLabel)
{
    const float top = sy * y0;
    if (IsLabel(glyph)) {
        const LabelShape label = LabelOf(glyph, shortLabel);
        const float labelLeft = left + 4.0f * sx;
        SetCellRect(cell, labelLeft, top, labelLeft + label.width * sx, top + 28.0f * sy);
        SetCellUV(cell, label.uv);
    } else {
        SetCellRect(cell, left, top, left + 20.0f * sx, sy * (y0 + 23.5f));
        SetCellUV(cell, InterfaceGlyphUV(glyph));
    }
}

// The corners go top left, top right, bottom left, bottom right, the order the strip indices
// expect and SetCellUV must match. A cell out of range is ignored.
void CDigitStrip::SetCellRect(int cell, float left, float top, float right, float bottom)
{
    if (cell < 0 || cell >= m_Cells) return;
    SpriteVertex* v = &m_Vertices[4 * cell];
    v[0].x = left;
    v[0].y = top;
    v[1].x = right;
    v[1].y = top;
    v[2].x = left;
    v[2].y = bottom;
    v[3].x = right;
    v[3].y = bottom;
}

void CDigitStrip::SetCellUV(int cell, const DigitUV& uv)
{
    if (cell < 0 || cell >= m_Cells) return;
    SpriteVertex* v = &m_Vertices[4 * cell];
    v[0].u = uv.u0;
    v[0].v = uv.v0;
    v[1].u = uv.u1;
    v[1].v = uv.v0;
    v[2].u = uv.u0;
    v[2].v = uv.v1;
    v[3].u = uv.u1;
    v[3].v = uv.v1;
}

void CDigitStrip::SetColour(D3DCOLOR argb)
{
    for (int v = 0; v < VertexCount(); ++v)
        m_Vertices[v].colour = argb;
}

// The range is stored unchecked. To hide the first two of four cells, start at 2 * 6 = 12 and draw
// 22 - 12 = 10 indices, which is 8 triangles.
void CDigitStrip::SetDrawRange(int firstIndex, int indexCount)
{
    m_FirstIndex = firstIndex;
    m_IndexCount = indexCount;
}

// A missing buffer or a failed lock is passed over silently, and the vertices in memory stay as
// they are for a later upload.
void CDigitStrip::Copy(uint32_t lockFlags)
{
    if (!m_VertexBuffer) return;
    const uint32_t bytes = static_cast<uint32_t>(VertexCount()) * sizeof(SpriteVertex);
    uint8_t* data = nullptr;
    if (FAILED(m_VertexBuffer->Lock(0, bytes, &data, lockFlags)) || !data) return;
    std::memcpy(data, m_Vertices, bytes);
    m_VertexBuffer->Unlock();
}

// Discarding lets the driver hand out fresh memory, so a draw still using the old contents need
// not finish first.
void CDigitStrip::Upload() { Copy(D3DLOCK_DISCARD); }

void CDigitStrip::UploadInPlace() { Copy(0); }

// A strip of n indices holds n - 2 triangles, so a range of two or fewer draws nothing.
void CDigitStrip::Render(IDirect3DDevice8* device) { RenderTriangles(device, m_FirstIndex, m_IndexCount - 2); }

void CDigitStrip::RenderTriangles(IDirect3DDevice8* device, int firstIndex, int triangles)
{
    if (!device || !HasBuffers() || triangles <= 0) return;
    device->SetVertexShader(kStripFvf);
    device->SetStreamSource(0, m_VertexBuffer, sizeof(SpriteVertex));
    device->SetIndices(m_IndexBuffer, 0);
    device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, static_cast<uint32_t>(VertexCount()),
                                 static_cast<uint32_t>(firstIndex), static_cast<uint32_t>(triangles));
}

HRESULT CDigitStrip::InvalidateBuffers()
{
    SafeRelease(m_VertexBuffer);
    return 0;
}

// A new buffer has undefined contents, so the vertices must be uploaded again before the next
// draw.
HRESULT CDigitStrip::RestoreBuffer(IDirect3DDevice8* device)
{
    HRESULT hr = CreateVertexBuffer(device);
    if (FAILED(hr)) return hr;
    Upload();
    return 0;
}

void CDigitStrip::Release()
{
    SafeRelease(m_VertexBuffer);
    SafeRelease(m_IndexBuffer);
}
