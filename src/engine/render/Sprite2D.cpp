/*
 * Keeps a rectangle's four vertices in memory and draws them from a dynamic vertex buffer. The
 * setters change only the memory copy, so a change shows after the next Upload. The kept position
 * and size stay in layout units, which lets a fit to the screen start afresh each time instead of
 * scaling an already scaled result.
 */
#include "engine/render/Sprite2D.h"

#include <cstring>

#include "engine/app/ScreenMetrics.h"

namespace {

constexpr uint32_t kBufferBytes = 4 * sizeof(SpriteVertex);

// The layout frame's scale to the viewport of the last device reset.
float ScaleX() { return LayoutScaleX(g_ScreenViewport.Width); }
float ScaleY() { return LayoutScaleY(g_ScreenViewport.Height); }

} // namespace

CSprite2D::~CSprite2D() { Release(); }

int CSprite2D::Create(IDirect3DDevice8* device, float width, float height, float ua, float va, float ub, float vb)
{
    Release();
    m_Vertices = std::make_unique<SpriteVertex[]>(4);
    for (int i = 0; i < 4; ++i)
        m_Vertices[i] = SpriteVertex{0, 0, 0, 1.0f, 0xFFFFFFFFu, 0, 0};
    // Direct3D 8 puts pixel centres at whole coordinates, so the half-pixel shift lines texels up
    // with pixels: a width of 64 runs from -0.5 to 63.5.
    SetRect(-0.5f, -0.5f, width - 0.5f, height - 0.5f);
    SetUV(ua, va, ub, vb);
    if (SUCCEEDED(CreateBuffer(device))) Upload();
    m_Width = width;
    m_Height = height;
    return 1;
}

void CSprite2D::SetRect(float left, float top, float right, float bottom)
{
    if (!m_Vertices) return;
    // The order is top left, top right, bottom left, bottom right, as the triangle strip in Draw
    // needs; SetUV follows the same order.
    m_Vertices[0].x = left;
    m_Vertices[0].y = top;
    m_Vertices[1].x = right;
    m_Vertices[1].y = top;
    m_Vertices[2].x = left;
    m_Vertices[2].y = bottom;
    m_Vertices[3].x = right;
    m_Vertices[3].y = bottom;
}

void CSprite2D::SetCorners(float left, float top, float right, float bottom)
{
    SetRect(left - 0.5f, top - 0.5f, right - 0.5f, bottom - 0.5f);
}

void CSprite2D::SetPosition(float x, float y, float z, int fit)
{
    m_X = x - 0.5f;
    m_Y = y - 0.5f;
    m_Z = z;
    SetRect(m_X, m_Y, m_X + m_Width, m_Y + m_Height);
    if (m_Vertices)
        for (int i = 0; i < 4; ++i)
            m_Vertices[i].z = z;
    if (fit) FitToScreen();
}

void CSprite2D::SetColour(D3DCOLOR argb)
{
    if (!m_Vertices) return;
    for (int i = 0; i < 4; ++i)
        m_Vertices[i].colour = argb;
}

void CSprite2D::SetUV(float ua, float va, float ub, float vb)
{
    if (!m_Vertices) return;
    m_Vertices[0].u = ua;
    m_Vertices[0].v = va;
    m_Vertices[1].u = ub;
    m_Vertices[1].v = va;
    m_Vertices[2].u = ua;
    m_Vertices[2].v = vb;
    m_Vertices[3].u = ub;
    m_Vertices[3].v = vb;
}

void CSprite2D::SetScale(float kx, float ky, float ax, float ay, int fit)
{
    float w = kx * m_Width;
    float h = ky * m_Height;
    // The growth is shared out by the anchor. A width of 100 at kx 1.5 and ax 0.5 grows by 50, so
    // dx is 25 and, with m_X at -0.5, the sprite runs from -25.5 to 124.5.
    float dx = (w - m_Width) * ax;
    float dy = (h - m_Height) * ay;
    float left = m_X - dx, right = m_X + w - dx;
    float top = m_Y - dy, bottom = m_Y + h - dy;
    if (fit) {
        left *= ScaleX();
        right *= ScaleX();
        top *= ScaleY();
        bottom *= ScaleY();
    }
    SetRect(left, top, right, bottom);
}

void CSprite2D::Update() {}

HRESULT CSprite2D::RestoreDeviceObjects(IDirect3DDevice8* device, int refit)
{
    HRESULT hr = CreateBuffer(device);
    if (FAILED(hr)) return hr;
    if (m_Vertices) {
        // Refitting rebuilds the rectangle from the kept position and size, so corners set by
        // SetCorners or SetScale survive only when refit is 0.
        if (refit) FitToScreen();
        Upload();
    }
    return 0;
}

HRESULT CSprite2D::InvalidateDeviceObjects()
{
    // A default-pool buffer must be gone before a device reset; the vertices in memory stay for
    // the restore.
    SafeRelease(m_VertexBuffer);
    return 0;
}

void CSprite2D::FitToScreen()
{
    // At a scale of 2, a kept x of 99.5 and width of 64 give 199 to 327.
    float x = ScaleX() * m_X, y = ScaleY() * m_Y;
    float w = ScaleX() * m_Width, h = ScaleY() * m_Height;
    SetRect(x, y, x + w, y + h);
}

void CSprite2D::Upload()
{
    if (!m_VertexBuffer || !m_Vertices) return;
    uint8_t* data = nullptr;
    // Discarding drops the old contents and spares a wait for draws still using them, so all four
    // vertices are written each time.
    if (FAILED(m_VertexBuffer->Lock(0, kBufferBytes, &data, D3DLOCK_DISCARD)) || !data) return;
    std::memcpy(data, m_Vertices.get(), kBufferBytes);
    m_VertexBuffer->Unlock();
}

void CSprite2D::Draw(IDirect3DDevice8* device)
{
    if (!m_VertexBuffer) return;
    device->SetVertexShader(SPRITE_FVF);
    device->SetStreamSource(0, m_VertexBuffer, sizeof(SpriteVertex));
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

void CSprite2D::Release()
{
    m_Vertices.reset();
    SafeRelease(m_VertexBuffer);
}

HRESULT CSprite2D::CreateBuffer(IDirect3DDevice8* device)
{
    // Releasing first keeps a repeated create or restore from leaking the old buffer.
    SafeRelease(m_VertexBuffer);
    if (!device) return E_FAIL;
    return device->CreateVertexBuffer(kBufferBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, SPRITE_FVF, D3DPOOL_DEFAULT,
                                      &m_VertexBuffer);
}
