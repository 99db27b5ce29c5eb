/*
 * Copies the 24-bit pictures of a movie into a 32-bit or 16-bit texture. BuildGraph opens the
 * movie and has SetMediaType create the texture and record the sizes, pitch and format that the
 * copying relies on. After Run, repeated calls of PollCompletion take each due picture into
 * m_Sample, pass it to DoRenderSample and stop the movie at its end.
 */
#include "engine/platform/TextureRenderer.h"

#include <algorithm>
#include <cstdlib>

#include "host/dx/D3DXTexture.h"

CTextureRenderer::~CTextureRenderer() { Teardown(); }

HRESULT CTextureRenderer::BuildGraph(IDirect3DDevice8* device, const char* fileName)
{
    m_Device = device;
    if (!device || !fileName) {
        return E_FAIL;
    }
    HRESULT hr = m_Movie.Open(fileName);
    if (FAILED(hr)) {
        return hr;
    }
    // SetMediaType leaves no texture behind when it fails, so a later Run fails as well.
    hr = SetMediaType(m_Movie.Width(), m_Movie.Height());
    if (FAILED(hr)) {
        m_Movie.Close();
        return hr;
    }
    return S_OK;
}

HRESULT CTextureRenderer::SetMediaType(int width, int height)
{
    m_VideoWidth = width;
    // Bitmap heights may be negative to mark the row order; only the number of rows counts here.
    m_VideoHeight = std::abs(height);
    // Rows are padded to 4 bytes: a width of 318 gives 954 bytes, and (954 + 3) & ~3 = 956.
    m_VideoPitch = (m_VideoWidth * 3 + 3) & ~3;
    SafeRelease(m_Texture);
    HRESULT hr = D3DXCreateTexture(m_Device, uint32_t(m_VideoWidth), uint32_t(m_VideoHeight), 1, 0, D3DFMT_A8R8G8B8,
                                   D3DPOOL_MANAGED, &m_Texture);
    if (FAILED(hr)) {
        m_Texture = nullptr;
        return hr;
    }
    D3DSURFACE_DESC desc;
    hr = m_Texture->GetLevelDesc(0, &desc);
    if (FAILED(hr)) {
        SafeRelease(m_Texture);
        return hr;
    }
    // D3DX may adjust the size and format it was asked for, so the real ones are read back.
    m_TextureWidth = desc.Width;
    m_TextureHeight = desc.Height;
    m_TextureFormat = desc.Format;
    if (m_TextureFormat != D3DFMT_A8R8G8B8 && m_TextureFormat != D3DFMT_A1R5G5B5) {
        SafeRelease(m_Texture);
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    return S_OK;
}

HRESULT CTextureRenderer::DoRenderSample(const uint8_t* data)
{
    if (!m_Texture || !data) {
        return E_FAIL;
    }
    D3DLOCKED_RECT locked;
    if (FAILED(m_Texture->LockRect(0, &locked, nullptr, 0))) {
        return E_FAIL;
    }
    // A texture the device made smaller than the video gets the part that fits.
    int rows = std::min(m_VideoHeight, int(m_TextureHeight));
    int columns = std::min(m_VideoWidth, int(m_TextureWidth));
    const uint8_t* srcRow = data;
    uint8_t* dstRow = static_cast<uint8_t*>(locked.pBits);
    for (int y = 0; y < rows; ++y) {
        const uint8_t* src = srcRow;
        if (m_TextureFormat == D3DFMT_A8R8G8B8) {
            uint8_t* dst = dstRow;
            for (int x = 0; x < columns; ++x) {
                // A8R8G8B8 lies in memory as blue, green, red, alpha, so the colour bytes keep
                // their order and only an opaque alpha is added.
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
                dst[3] = 255;
                src += 3;
                dst += 4;
            }
        } else {
            uint16_t* dst = reinterpret_cast<uint16_t*>(dstRow);
            for (int x = 0; x < columns; ++x) {
                uint32_t blue = src[0], green = src[1], red = src[2];
                // Keeps the top 5 bits of each colour and sets the alpha bit: red 255, green 128,
                // blue 8 give 0x8000 + 0x7C00 + 0x200 + 1 = 0xFE01.
                dst[x] = uint16_t(0x8000 + ((red & 0xF8) << 7) + ((green & 0xF8) << 2) + (blue >> 3));
                src += 3;
            }
        }
        // Each side steps by its own pitch, since rows may be padded or only partly copied.
        srcRow += m_VideoPitch;
        dstRow += locked.Pitch;
    }
    if (FAILED(m_Texture->UnlockRect(0))) {
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CTextureRenderer::Run()
{
    if (!m_Texture) {
        return E_FAIL;
    }
    return m_Movie.Start();
}

int CTextureRenderer::PollCompletion()
{
    // The picture that is due goes into the texture; a failed copy waits for
    // the next one.
    if (m_Movie.TakeFrame(m_Sample) && m_Sample.size() == size_t(m_VideoPitch) * size_t(m_VideoHeight)) {
        DoRenderSample(m_Sample.data());
    }
    // Asked after the copy, so a picture due in the same step as the end still reaches the
    // texture.
    MovieEvent event = m_Movie.PollEvent();
    if (event == MovieEvent::None) {
        return 0;
    }
    // Completion and a broken-off movie both end playback; the last picture
    // stays in the texture.
    m_Movie.Stop();
    return 1;
}

void CTextureRenderer::Teardown()
{
    m_Movie.Close();
    SafeRelease(m_Texture);
    m_Sample.clear();
}
