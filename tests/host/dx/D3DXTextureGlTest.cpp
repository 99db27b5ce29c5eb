// DDS textures made through the GL backend draw with their texels: each
// format, compressed or not, lands on the screen in its colour.
#include <gtest/gtest.h>

#include "host/dx/D3DXTexture.h"
#include "sampledata/DdsWrite.h"
#include "support/GlTestDevice.h"

namespace {

constexpr uint32_t kSize = 32;

class D3DXTextureGlTest : public ::testing::Test {
protected:
    // A skip raised in SetUp also keeps the test body from running, so m_Device is used only after
    // Create has succeeded.
    void SetUp() override
    {
        if (!m_Gl.Create(kSize, kSize, false)) {
            GTEST_SKIP() << "no headless GL here";
        }
        m_Device = m_Gl.Device();
        // With lighting and culling off, neither the light state nor the winding of the quad can
        // change what the centre pixel shows.
        m_Device->SetRenderState(D3DRS_LIGHTING, 0);
        m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }

    // Draws the texture over the whole target and reads the centre pixel.
    uint32_t DrawCentre(IDirect3DTexture8* tex)
    {
        m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        m_Device->BeginScene();
        m_Device->SetTexture(0, tex);
        DrawRhwQuad(m_Device, 0, 0, kSize, kSize, 0xFFFFFFFF);
        // Unbound before the caller releases the texture, so stage 0 holds no texture between two
        // formats.
        m_Device->SetTexture(0, nullptr);
        m_Device->EndScene();
        return m_Gl.Pixel(kSize / 2, kSize / 2);
    }

    GlTestDevice m_Gl;
    IDirect3DDevice8* m_Device = nullptr;
};

} // namespace

TEST_F(D3DXTextureGlTest, EveryFormatDrawsItsColour)
{
    const D3DFORMAT formats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5,
                                 D3DFMT_A4R4G4B4, D3DFMT_DXT1,     D3DFMT_DXT3,   D3DFMT_DXT5};
    // The three colour channels differ widely, so a swap of red and blue would miss the tolerance
    // below.
    const uint32_t colour = 0xFF4080C0;
    for (D3DFORMAT f : formats) {
        Bytes file = EncodeDds(SampleImage(8, 8, colour), f, 0);
        IDirect3DTexture8* tex = nullptr;
        ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_Device, file.data(), file.size(), D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                      0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR,
                                                      D3DX_FILTER_LINEAR, 0, nullptr, nullptr, &tex),
                  D3D_OK)
            << f;
        uint32_t got = DrawCentre(tex);
        // Alpha is left out: X8R8G8B8, R5G6B5 and X1R5G5B5 store none.
        for (int shift = 0; shift < 24; shift += 8) {
            int g = (got >> shift) & 255, w = (colour >> shift) & 255;
            // The tolerance covers what narrow formats lose. With four bits a channel, 0xC0 can
            // come back as 12 of 15, which is 204 against 192.
            EXPECT_NEAR(g, w, 18) << "format " << f << std::hex << " got 0x" << got;
        }
        tex->Release();
    }
}
