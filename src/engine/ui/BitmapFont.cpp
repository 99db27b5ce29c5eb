/*
 * Text becomes textured quads, one per visible character, whose texture rectangles come from a
 * table computed from the sheet's layout. Initialisation loads the texture, fills that table, then
 * makes the vertex buffer and two state blocks, which can be dropped and rebuilt while the texture
 * pointer and table stay. A draw captures the caller's states, applies the text states, fills the
 * buffer batch by batch and puts the captured states back, after a failed lock too. State blocks
 * are deleted through the device pointer, so they must go before it is cleared.
 */
#include "engine/ui/BitmapFont.h"

#include "engine/app/ScreenMetrics.h"
#include "engine/render/Sprite2D.h"
#include "engine/render/TextureLibrary.h"

namespace {

constexpr uint32_t kMaxVertices = 256;
constexpr uint32_t kBufferBytes = kMaxVertices * sizeof(SpriteVertex); // 7168
// A batch is drawn once it holds more than this many vertices (42 glyphs).
constexpr uint32_t kFlushVertices = 250;

// The glyph sheet is laid out on a 512 by 128 grid of texels.
constexpr float kSheetWidth = 512.0f;
constexpr float kSheetHeight = 128.0f;
constexpr float kCellHeight = 22.0f;

bool IsCapital(int code) { return code >= 'A' && code <= 'Z'; }

} // namespace

CBitmapFont::CBitmapFont(uint32_t size, uint32_t flags) : m_Size(size), m_Flags(flags) {}

// Owners delete the device objects before the device goes; the buffer is
// released here only in case they did not.
CBitmapFont::~CBitmapFont() { SafeRelease(m_VertexBuffer); }

// The folder and pack name must be set on the library before GetTexture is called; the pack name
// is replaced again afterwards, the folder is not. The glyph table is filled even when the texture
// is missing.
HRESULT CBitmapFont::InitDeviceObjects(IDirect3DDevice8* device, CTextureLibrary* library)
{
    m_Device = device;
    library->SetFolder("data\\shuhen\\");
    library->SetPackName("moji.tpk");
    m_Texture = library->GetTexture(device, "moji.dds", 1);
    library->SetPackName("");
    BuildGlyphTable();
    if (!m_Texture) return E_FAIL;
    return RestoreDeviceObjects();
}

// Capitals use 22-texel columns, 23 to a row, since 23 * 22 = 506 fits in 512; "X" (88) gives 23 /
// 23 = 1 and 23 % 23 = 0, so it starts the second row at y 22. The other glyphs use 18-texel
// columns. The two punctuation runs share row 88: "/" lands in column 14 and ":" carries on at 58
// - 43 = 15.
void CBitmapFont::BuildGlyphTable()
{
    for (int code = kFirstGlyph; code <= kLastGlyph; ++code) {
        float width = 18.0f, rowY;
        int column;
        if (code >= '!' && code <= '/') {
            rowY = 88;
            column = code - 33;
        } else if (code >= '0' && code <= '9') {
            rowY = 66;
            column = code - 48;
        } else if (code >= ':' && code <= '@') {
            rowY = 88;
            column = code - 43;
        } else if (IsCapital(code)) {
            width = 22.0f;
            rowY = static_cast<float>((code - 65) / 23) * kCellHeight;
            column = (code - 65) % 23;
        } else if (code >= 'a' && code <= 'z') {
            rowY = 44;
            column = code - 97;
        } else {
            // The space, "[" to "`" and "{" to "~" have no cell.
            m_Glyphs[code - kFirstGlyph] = GlyphRect{0, 0, 0, 0};
            // Equal left and right edges are what the draw loop tests to recognise a code without
            // a cell; a real cell is at least 18 texels wide, so the two cannot be confused.
            continue;
        }
        m_Glyphs[code - kFirstGlyph] =
            GlyphRect{static_cast<float>(column) * width / kSheetWidth, rowY / kSheetHeight,
                      static_cast<float>(column + 1) * width / kSheetWidth, (rowY + kCellHeight) / kSheetHeight};
    }
}

HRESULT CBitmapFont::RestoreDeviceObjects()
{
    if (!m_Device) return E_FAIL;
    InvalidateDeviceObjects(); // a second restore replaces, never leaks
    HRESULT hr = m_Device->CreateVertexBuffer(kBufferBytes, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, SPRITE_FVF,
                                              D3DPOOL_DEFAULT, &m_VertexBuffer);
    if (FAILED(hr)) return hr;
    RecordStates();
    return 0;
}

// The same states go into both blocks: the first is captured from the caller
// before drawing and applied afterwards, the second sets the text states.
void CBitmapFont::RecordStates()
{
    IDirect3DDevice8* d = m_Device;
    // Between BeginStateBlock and EndStateBlock the calls are recorded, not applied. A state added
    // for text belongs inside this loop, so that it is both set for drawing and captured for
    // putting back. The texture and the depth flag are fixed at this point, and changing either
    // takes a new recording.
    for (uint32_t* token : {&m_SavedStates, &m_DrawStates}) {
        d->BeginStateBlock();
        d->SetTexture(0, m_Texture);
        d->SetRenderState(D3DRS_ZENABLE, (m_Flags & FONT_ZENABLE) ? D3DZB_TRUE : D3DZB_FALSE);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        d->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        // The tested alpha is texture times vertex colour, so text fading out vanishes once the
        // product falls below 8 of 255, before it reaches zero.
        d->SetRenderState(D3DRS_ALPHAREF, 8);
        d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        d->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        d->SetRenderState(D3DRS_STENCILENABLE, 0);
        d->SetRenderState(D3DRS_CLIPPING, 1);
        d->SetRenderState(D3DRS_EDGEANTIALIAS, 0);
        d->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
        d->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
        d->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 0);
        d->SetRenderState(D3DRS_FOGENABLE, 0);
        d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        d->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
        d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
        d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
        d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        d->EndStateBlock(token);
    }
}

// Clearing the tokens makes a repeated call harmless, as zero stands for no block.
HRESULT CBitmapFont::InvalidateDeviceObjects()
{
    SafeRelease(m_VertexBuffer);
    if (m_Device) {
        if (m_SavedStates) m_Device->DeleteStateBlock(m_SavedStates);
        if (m_DrawStates) m_Device->DeleteStateBlock(m_DrawStates);
    }
    m_SavedStates = 0;
    m_DrawStates = 0;
    return 0;
}

HRESULT CBitmapFont::DeleteDeviceObjects()
{
    // This has to come before the detach, which clears the pointer that DeleteStateBlock is called
    // on.
    InvalidateDeviceObjects();
    return DetachDevice();
}

HRESULT CBitmapFont::DetachDevice()
{
    m_Device = nullptr;
    return 0;
}

HRESULT CBitmapFont::DrawText(float x, float y, D3DCOLOR colour, const char* text, float advance, uint32_t flags)
{
    return DrawTextStretched(x, y, 1.0f, colour, text, advance, flags);
}

HRESULT CBitmapFont::DrawTextStretched(float x, float y, float s, D3DCOLOR colour, const char* text, float advance,
                                       uint32_t flags)
{
    if (!m_Device) return E_FAIL;
    if (!m_VertexBuffer || !text) return E_FAIL;
    IDirect3DDevice8* d = m_Device;

    // Capturing must precede applying, or the saved block would hold the text states instead of
    // the caller's.
    d->CaptureStateBlock(m_SavedStates);
    d->ApplyStateBlock(m_DrawStates);
    d->SetVertexShader(SPRITE_FVF);
    d->SetStreamSource(0, m_VertexBuffer, sizeof(SpriteVertex));

    float sx = 1.0f, sy = 1.0f;
    if (flags & FONT_FILTERED) {
        d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    }
    if (flags & FONT_SCALED) {
        D3DVIEWPORT8 vp;
        d->GetViewport(&vp);
        sx = LayoutScaleX(vp.Width);
        sy = LayoutScaleY(vp.Height);
        x *= sx;
        y *= sy;
        // The advance follows the horizontal scale even where a line feed uses it as the line
        // height.
        advance *= sx;
    }

    SpriteVertex* out = nullptr;
    HRESULT hr = m_VertexBuffer->Lock(0, kBufferBytes, reinterpret_cast<uint8_t**>(&out), D3DLOCK_DISCARD);
    if (FAILED(hr) || !out) {
        d->ApplyStateBlock(m_SavedStates);
        return FAILED(hr) ? hr : E_FAIL;
    }

    const float lineStart = x;
    // The unstretched glyph is 22 tall with its middle at 11. With s = 1 it spans 0 to 22, with s
    // = 2 it spans -11 to 33, and with s = 0.5 it spans 5.5 to 16.5, each then scaled by sy.
    const float top = (11.0f - 11.0f * s) * sy;
    const float bottom = (11.0f + 11.0f * s) * sy;
    uint32_t triangles = 0;
    for (const char* p = text; *p; ++p) {
        // Without the cast, bytes above 127 would be negative wherever char is signed.
        int code = static_cast<unsigned char>(*p);
        if (code == '\n') {
            x = lineStart;
            y += advance;
            continue;
        }
        // Glyph() does not check its index, so this test keeps the lookup inside the table. Codes
        // dropped here do not advance x, unlike the space.
        if (code < kFirstGlyph || code > kLastGlyph) continue;
        const GlyphRect& g = Glyph(code);
        if (g.left == g.right) {
            // The space and the codes without a cell only advance.
            x += advance;
            continue;
        }
        // The 18-wide glyphs are inset by 2 on each side to sit centred in the 22 a capital takes.
        float left = IsCapital(code) ? x : x + 2.0f * sx;
        float right = left + (IsCapital(code) ? 22.0f : 18.0f) * sx;
        float t = y + top, b = y + bottom;
        // Direct3D 8 puts pixel centres at whole coordinates, so the half-pixel shift lines texels
        // up with pixels.
        left -= 0.5f;
        right -= 0.5f;
        t -= 0.5f;
        b -= 0.5f;
        SpriteVertex* v = out + triangles * 3;
        // Both triangles run clockwise on screen, bottom left, top left, bottom right and then top
        // right, bottom right, top left, as the counter-clockwise culling requires.
        v[0] = SpriteVertex{left, b, 0.9f, 1.0f, colour, g.left, g.bottom};
        v[1] = SpriteVertex{left, t, 0.9f, 1.0f, colour, g.left, g.top};
        v[2] = SpriteVertex{right, b, 0.9f, 1.0f, colour, g.right, g.bottom};
        v[3] = SpriteVertex{right, t, 0.9f, 1.0f, colour, g.right, g.top};
        v[4] = v[2];
        v[5] = v[1];
        triangles += 2;
        x += advance;

        // After 42 glyphs the batch holds 252 vertices; a 43rd would need 258, more than the 256
        // the buffer has room for. The new lock discards the old contents, so the batch just
        // issued is not overwritten while the next is written from the start.
        if (triangles * 3 > kFlushVertices) {
            m_VertexBuffer->Unlock();
            d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, triangles);
            triangles = 0;
            hr = m_VertexBuffer->Lock(0, kBufferBytes, reinterpret_cast<uint8_t**>(&out), D3DLOCK_DISCARD);
            if (FAILED(hr) || !out) {
                d->ApplyStateBlock(m_SavedStates);
                return FAILED(hr) ? hr : E_FAIL;
            }
        }
    }
    // The loop ends with the buffer locked, even straight after a flush. The count can then be
    // zero, as it is for an empty string or exactly 42 glyphs.
    m_VertexBuffer->Unlock();
    if (triangles > 0) d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, triangles);
    d->ApplyStateBlock(m_SavedStates);
    return 0;
}
