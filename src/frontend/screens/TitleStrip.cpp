/*
 * Scrolls a title through its window by recutting two quads instead of clipping: one solid, one
 * whose vertex colours run to transparent. Load sets the heights and texture rows, which later
 * steps leave alone; each Update moves the title one unit left and divides it anew according to
 * the edge it is crossing; Render draws the quads that have any width. Update and Render do
 * nothing until a Load has succeeded.
 */
#include "frontend/screens/TitleStrip.h"

#include "engine/ui/MenuCells.h"

namespace {

constexpr MenuCellId kTitles[10] = {
    CELL_TITLE_NAME_ENTRY,     CELL_TITLE_TARNWICK_BASS_CLUB, CELL_TITLE_TOURNAMENT,       CELL_TITLE_EVENTS,
    CELL_TITLE_FREE_FISHING,   CELL_TITLE_SPOT_SELECT,        CELL_TITLE_DISPLAY_SETTINGS, CELL_TITLE_LOAD_A_SAVED_GAME,
    CELL_TITLE_SAVE_YOUR_GAME, CELL_TITLE_YOUR_CATCHES,
};

constexpr float kHeight = 24.0f;
constexpr float kWindowLeft = 213.0f;
constexpr float kWindowRight = 553.0f;
constexpr float kFadeZone = 32.0f;
constexpr float kRestartX = 569.0f;
constexpr D3DCOLOR kClear = 0x00FFFFFFu;
constexpr D3DCOLOR kOpaque = 0xFFFFFFFFu;

// A quad from layout x left to right showing texels a to b of the cell's row.
void SetQuad(SpriteVertex* q, float left, float right, float a, float b)
{
    // Vertices 0 and 2 form the left side, 1 and 3 the right. The half unit lines texels up with
    // pixels, and 512 is the width that texel positions are divided by.
    q[0].x = q[2].x = left - 0.5f;
    q[1].x = q[3].x = right - 0.5f;
    q[0].u = q[2].u = a / 512.0f;
    q[1].u = q[3].u = b / 512.0f;
}

void SetEdgeColours(SpriteVertex* q, D3DCOLOR left, D3DCOLOR right)
{
    q[0].colour = q[2].colour = left;
    q[1].colour = q[3].colour = right;
}

} // namespace

int32_t CTitleStrip::WidthOf(int32_t titleIndex)
{
    return titleIndex >= 0 && titleIndex < 10 ? MenuCellOf(kTitles[titleIndex]).w : 0;
}

HRESULT CTitleStrip::Load(IDirect3DDevice8* device, int32_t titleIndex)
{
    if (titleIndex < 0 || titleIndex >= 10) {
        return E_FAIL;
    }
    m_Device = device;
    m_TitleIndex = titleIndex;
    m_X = 600.0f;
    m_Top = 54.0f;
    const MenuCell& t = MenuCellOf(kTitles[titleIndex]);
    for (SpriteVertex* q : {m_Solid, m_Fade}) {
        for (int k = 0; k < 4; ++k) {
            // Bit 0 of the index picks the right side and bit 1 the bottom, which gives the order
            // of a triangle strip. Both sides start at the same x, so nothing is drawn before the
            // first Update.
            bool right = (k & 1) != 0;
            bool bottom = (k & 2) != 0;
            q[k] = SpriteVertex{599.5f,
                                bottom ? 53.5f + kHeight : 53.5f,
                                0.0f,
                                1.0f,
                                kOpaque,
                                static_cast<float>(right ? t.x + t.w : t.x) / 512.0f,
                                static_cast<float>(bottom ? t.y + kHeight : t.y) / 512.0f};
        }
    }
    SetEdgeColours(m_Fade, kClear, kOpaque);
    m_Active = 1;
    return 0;
}

void CTitleStrip::Update()
{
    if (!m_Active || !m_Device) {
        return;
    }
    const MenuCell& t = MenuCellOf(kTitles[m_TitleIndex]);
    const float w = static_cast<float>(t.w);
    const float cx = static_cast<float>(t.x);
    m_X -= 1.0f;
    // A title 100 wide moves on down to x 113, where its right edge meets the window's left; the
    // next step restarts it at 569, beyond the right edge.
    if (m_X < kWindowLeft - w) {
        m_X = kRestartX;
    }
    const float x = m_X;
    SetQuad(m_Solid, x, x + w, cx, cx + w);
    const float fadeEnd = kWindowLeft + kFadeZone;    // 245
    const float fadeStart = kWindowRight - kFadeZone; // 521
    if (x > kWindowLeft && x < fadeEnd) {
        // At x 230 the first 15 texels fade in up to 245 and the rest follows as solid.
        float d = fadeEnd - x;
        SetQuad(m_Fade, x, fadeEnd, cx, cx + d);
        SetEdgeColours(m_Fade, kClear, kOpaque);
        SetQuad(m_Solid, fadeEnd, x + w, cx + d, cx + w);
    } else if (x <= kWindowLeft) {
        // Here d is the width already gone and e what is left. A title 100 wide at x 193 has d 20
        // and e 80: texels 20 to 52 fade between 213 and 245, and 52 to 100 are solid up to 293.
        float d = kWindowLeft - x;
        float e = w - d;
        if (e < kFadeZone) {
            SetQuad(m_Fade, kWindowLeft, kWindowLeft + e, cx + d, cx + w);
        } else {
            SetQuad(m_Fade, kWindowLeft, fadeEnd, cx + d, cx + d + kFadeZone);
        }
        SetEdgeColours(m_Fade, kClear, kOpaque);
        // With less than 32 units left the right edge falls before the left one, and Render skips
        // the quad.
        SetQuad(m_Solid, fadeEnd, fadeEnd + e - kFadeZone, cx + d + kFadeZone, cx + w);
    } else if (x > fadeEnd && x < fadeStart) {
        // The room before the right fade zone. A title 100 wide at x 480 has 41: texels 0 to 41
        // are solid and 41 to 73 fade out. A title that ends before the zone gives the fade quad a
        // negative width, so it is not drawn.
        float tw = fadeStart - x;
        float m = tw < w ? tw : w;
        SetQuad(m_Solid, x, x + m, cx, cx + m);
        if (w - tw < kFadeZone) {
            SetQuad(m_Fade, fadeStart, fadeStart + w - tw, cx + m, cx + m + w - tw);
        } else {
            SetQuad(m_Fade, fadeStart, kWindowRight, cx + m, cx + m + kFadeZone);
        }
        SetEdgeColours(m_Fade, kOpaque, kClear);
    } else if (x >= fadeStart) {
        float d = kWindowRight - x;
        // Nothing is solid this far right, so the quad gets no width. At x 569, past the window, d
        // is -16 and the fade quad is skipped too.
        SetQuad(m_Solid, kWindowRight, kWindowRight, cx, cx);
        SetQuad(m_Fade, x, kWindowRight, cx, cx + d);
        SetEdgeColours(m_Fade, kOpaque, kClear);
    }
}

void CTitleStrip::Render(IDirect3DDevice8* device)
{
    if (!m_Device) {
        return;
    }
    device->SetVertexShader(SPRITE_FVF);
    // A quad whose right edge lies left of its left edge faces away and shows
    // nothing; it is not sent at all.
    for (const SpriteVertex* q : {m_Solid, m_Fade}) {
        if (q[1].x > q[0].x) {
            device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(SpriteVertex));
        }
    }
}
