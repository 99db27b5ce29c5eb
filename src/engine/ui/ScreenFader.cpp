/*
 * Draws a viewport-sized quad whose alpha moves one step per FadeIn or FadeOut call. m_Vertices is
 * the master copy: changes are made there and Fill copies all four vertices to the vertex buffer,
 * so the quad survives the loss of that buffer. m_Done latches at the end of a fade, and only
 * Create and SetColor clear it, so one of them must come between two fades.
 */
#include "engine/ui/ScreenFader.h"

#include <cstring>

namespace {

constexpr uint32_t kBufferBytes = sizeof(SpriteVertex) * 4;

} // namespace

CScreenFader::~CScreenFader() { Release(); }

int CScreenFader::Create(IDirect3DDevice8* device, D3DCOLOR argb)
{
    for (SpriteVertex& v : m_Vertices)
        v = SpriteVertex{0, 0, 0, 1.0f, argb, 0, 0};
    TakeViewport(device);
    m_Colour = argb & 0xFFFFFFu;
    m_Alpha = static_cast<int32_t>(argb >> 24);
    m_Done = 0;
    if (FAILED(CreateBuffer(device))) return 0;
    Fill();
    return 1;
}

void CScreenFader::SetColor(D3DCOLOR argb)
{
    SetVertexColours(argb);
    m_Alpha = static_cast<int32_t>(argb >> 24);
    m_Colour = argb & 0xFFFFFFu;
    Fill();
    m_Done = 0;
}

void CScreenFader::FadeIn(int32_t step)
{
    m_Alpha -= step;
    // The clamp must precede the shift below: -1 shifted into the top byte would read as 255,
    // fully opaque. From 255 with step 4, 63 calls leave 3 and the 64th ends at 0.
    if (m_Alpha <= 0) {
        m_Alpha = 0;
        m_Done = 1;
    }
    SetVertexColours(m_Colour | static_cast<uint32_t>(m_Alpha) << 24);
    Fill();
}

void CScreenFader::FadeOut(int32_t step)
{
    m_Alpha += step;
    // Without the clamp, 256 would shift out of the colour and leave alpha 0, a clear screen at
    // the end of the fade.
    if (m_Alpha > 254) {
        m_Alpha = 255;
        m_Done = 1;
    }
    SetVertexColours(m_Colour | static_cast<uint32_t>(m_Alpha) << 24);
    Fill();
}

void CScreenFader::Draw(IDirect3DDevice8* device)
{
    if (m_Alpha == 0 || !m_VertexBuffer) return;
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetTexture(0, nullptr);
    device->SetVertexShader(SPRITE_FVF);
    device->SetStreamSource(0, m_VertexBuffer, sizeof(SpriteVertex));
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    // These are fixed values, not the ones found on entry, and culling stays at CCW. With alpha 0
    // the early return leaves every state untouched.
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_LIGHTING, 1);
    device->SetRenderState(D3DRS_FOGENABLE, 1);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}

HRESULT CScreenFader::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    HRESULT hr = CreateBuffer(device);
    if (FAILED(hr)) return hr;
    // The viewport may have a new size after a device reset, so the corners are taken again;
    // colour, alpha and m_Done carry on from where they were.
    TakeViewport(device);
    Fill();
    return 0;
}

// The buffer lives in D3DPOOL_DEFAULT, which Direct3D requires to be released before the device
// can be reset.
void CScreenFader::InvalidateDeviceObjects() { SafeRelease(m_VertexBuffer); }

void CScreenFader::Release() { SafeRelease(m_VertexBuffer); }

HRESULT CScreenFader::CreateBuffer(IDirect3DDevice8* device)
{
    SafeRelease(m_VertexBuffer);
    if (!device) return E_FAIL;
    return device->CreateVertexBuffer(kBufferBytes, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, SPRITE_FVF, D3DPOOL_DEFAULT,
                                      &m_VertexBuffer);
}

// The strip (0, 0), (W, 0), (0, H), (W, H) over the viewport.
void CScreenFader::TakeViewport(IDirect3DDevice8* device)
{
    D3DVIEWPORT8 vp;
    // On failure the corners keep their earlier values, which in Create are all zero, a quad with
    // no area.
    if (!device || FAILED(device->GetViewport(&vp))) return;
    float w = static_cast<float>(vp.Width), h = static_cast<float>(vp.Height);
    m_Vertices[0].x = 0;
    m_Vertices[0].y = 0;
    m_Vertices[1].x = w;
    m_Vertices[1].y = 0;
    m_Vertices[2].x = 0;
    m_Vertices[2].y = h;
    m_Vertices[3].x = w;
    m_Vertices[3].y = h;
}

void CScreenFader::SetVertexColours(D3DCOLOR argb)
{
    for (SpriteVertex& v : m_Vertices)
        v.colour = argb;
}

void CScreenFader::Fill()
{
    if (!m_VertexBuffer) return;
    uint8_t* data = nullptr;
    // Discarding drops the old contents, so all four vertices must be written each time.
    if (FAILED(m_VertexBuffer->Lock(0, kBufferBytes, &data, D3DLOCK_DISCARD)) || !data) return;
    std::memcpy(data, m_Vertices, kBufferBytes);
    m_VertexBuffer->Unlock();
}
