// The headless GL device of the pixel tests: the GL backend is selected for
// the object's life, Create makes the device at a back-buffer size, and the
// current render target reads back as ARGB pixels, rows top down.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "host/gfx/D3D8.h"
#include "host/gfx/GfxCapture.h"
#include "support/TestPresentParams.h"

// A pre-transformed vertex with a colour and one texture coordinate (FVF 0x144).
struct RhwVertex {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};

// A pre-transformed quad over pixels [x0, x1) x [y0, y1) at depth z, its
// texture coordinates 0 to 1 across it.
inline void DrawRhwQuad(IDirect3DDevice8* device, float x0, float y0, float x1, float y1, uint32_t colour,
                        float z = 0.5f)
{
    RhwVertex q[4] = {{x0 - 0.5f, y0 - 0.5f, z, 1, colour, 0, 0},
                      {x1 - 0.5f, y0 - 0.5f, z, 1, colour, 1, 0},
                      {x0 - 0.5f, y1 - 0.5f, z, 1, colour, 0, 1},
                      {x1 - 0.5f, y1 - 0.5f, z, 1, colour, 1, 1}};
    device->SetVertexShader(0x144);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(RhwVertex)), D3D_OK);
}

class GlTestDevice {
public:
    GlTestDevice() : m_Saved(GfxSelectedBackend())
    {
        GfxSelectBackend(GfxBackend::OpenGL);
        m_D3D = Direct3DCreate8(D3D_SDK_VERSION);
    }
    ~GlTestDevice()
    {
        SafeRelease(m_Device);
        SafeRelease(m_D3D);
        GfxSelectBackend(m_Saved);
    }
    GlTestDevice(const GlTestDevice&) = delete;
    GlTestDevice& operator=(const GlTestDevice&) = delete;

    // False when there is no headless GL here.
    bool Create(uint32_t width, uint32_t height, bool depth = true)
    {
        D3DPRESENT_PARAMETERS p = TestPresentParams(width, height, depth);
        return m_D3D && SUCCEEDED(m_D3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                                      &p, &m_Device));
    }

    IDirect3D8* D3D() const { return m_D3D; }
    IDirect3DDevice8* Device() const { return m_Device; }

    // One pixel of the current render target, ARGB.
    uint32_t Pixel(uint32_t x, uint32_t y) const
    {
        std::vector<uint32_t> argb;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(GfxCaptureRenderTarget(m_Device, &argb, &w, &h));
        EXPECT_LT(x, w);
        EXPECT_LT(y, h);
        return x < w && y < h ? argb[y * w + x] : 0;
    }

private:
    GfxBackend m_Saved;
    IDirect3D8* m_D3D = nullptr;
    IDirect3DDevice8* m_Device = nullptr;
};
