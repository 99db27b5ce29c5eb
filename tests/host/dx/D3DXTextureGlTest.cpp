// DDS textures made through the GL backend draw with their texels: each
// format, compressed or not, lands on the screen in its colour.
#include <gtest/gtest.h>

#include "host/dx/D3DXTexture.h"
#include "host/gfx/D3D8.h"
#include "host/gfx/GfxCapture.h"
#include "sampledata/DdsWrite.h"

namespace {

constexpr uint32_t kSize = 32;

struct RhwVertex {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};

class D3DXTextureGlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Saved = GfxSelectedBackend();
        GfxSelectBackend(GfxBackend::OpenGL);
        m_D3D = Direct3DCreate8(D3D_SDK_VERSION);
        if (!m_D3D) GTEST_SKIP() << "no headless GL here";
        D3DPRESENT_PARAMETERS p;
        p.Windowed = 1;
        p.BackBufferWidth = kSize;
        p.BackBufferHeight = kSize;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        if (FAILED(m_D3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &m_Device))) {
            GTEST_SKIP() << "no headless GL here";
        }
        m_Device->SetRenderState(D3DRS_LIGHTING, 0);
        m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }
    void TearDown() override
    {
        SafeRelease(m_Device);
        SafeRelease(m_D3D);
        GfxSelectBackend(m_Saved);
    }

    // Draws the texture over the whole target and reads the centre pixel.
    uint32_t DrawCentre(IDirect3DTexture8* tex)
    {
        const float s = float(kSize) - 0.5f;
        RhwVertex q[4] = {{-0.5f, -0.5f, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                          {s, -0.5f, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                          {-0.5f, s, 0.5f, 1, 0xFFFFFFFF, 0, 1},
                          {s, s, 0.5f, 1, 0xFFFFFFFF, 1, 1}};
        m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        m_Device->BeginScene();
        m_Device->SetTexture(0, tex);
        m_Device->SetVertexShader(0x144);
        EXPECT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(RhwVertex)), D3D_OK);
        m_Device->SetTexture(0, nullptr);
        m_Device->EndScene();
        std::vector<uint32_t> argb;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(GfxCaptureRenderTarget(m_Device, &argb, &w, &h));
        return argb.empty() ? 0 : argb[(h / 2) * w + w / 2];
    }

    GfxBackend m_Saved = GfxBackend::Null;
    IDirect3D8* m_D3D = nullptr;
    IDirect3DDevice8* m_Device = nullptr;
};

} // namespace

TEST_F(D3DXTextureGlTest, EveryFormatDrawsItsColour)
{
    const D3DFORMAT formats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5,
                                 D3DFMT_A4R4G4B4, D3DFMT_DXT1,     D3DFMT_DXT3,   D3DFMT_DXT5};
    const uint32_t colour = 0xFF4080C0;
    for (D3DFORMAT f : formats) {
        Bytes file = EncodeDds(SampleImage(8, 8, colour), f, 0);
        IDirect3DTexture8* tex = nullptr;
        ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_Device, file.data(), file.size(), D3DX_DEFAULT, D3DX_DEFAULT,
                                                      0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR,
                                                      D3DX_FILTER_LINEAR, 0, nullptr, nullptr, &tex),
                  D3D_OK)
            << f;
        uint32_t got = DrawCentre(tex);
        for (int shift = 0; shift < 24; shift += 8) {
            int g = (got >> shift) & 255, w = (colour >> shift) & 255;
            EXPECT_NEAR(g, w, 18) << "format " << f << std::hex << " got 0x" << got;
        }
        tex->Release();
    }
}
