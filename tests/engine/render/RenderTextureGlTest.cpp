// The reflection texture on the GL backend: a scene drawn into it through
// its render-to-surface object (with that object's own depth buffer), then
// the texture drawn on the back buffer, checked by pixels.
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/dx/D3DXRenderToSurface.h"
#include "host/gfx/GfxCapture.h"
#include "support/GlTestDevice.h"

namespace {

constexpr uint32_t kBack = 64;

class RenderTextureGlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!m_Gl.Create(kBack, kBack)) {
            GTEST_SKIP() << "no headless GL here";
        }
        m_Device = m_Gl.Device();
        m_Device->SetRenderState(D3DRS_LIGHTING, 0);
        m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        m_Device->SetRenderState(D3DRS_ZENABLE, 1);
    }
    void TearDown() override { m_Texture.Release(); }

    void Quad(float x0, float y0, float x1, float y1, float z, uint32_t colour)
    {
        DrawRhwQuad(m_Device, x0, y0, x1, y1, colour, z);
    }

    GlTestDevice m_Gl;
    IDirect3DDevice8* m_Device = nullptr;
    CRenderTexture m_Texture;
};

} // namespace

TEST_F(RenderTextureGlTest, SceneDrawnIntoTheTextureShowsWhenTheTextureIsDrawn)
{
    ASSERT_EQ(m_Texture.Create(m_Device), 0);
    ASSERT_EQ(m_Texture.BeginScene(), D3D_OK);
    ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FFu, 1.0f, 0), D3D_OK);
    m_Device->SetTexture(0, nullptr);
    // Green near the eye over the top half, then red farther away over the
    // whole texture: the depth buffer keeps the green, and the right
    // quarter stays blue.
    Quad(0, 0, 256, 128, 0.2f, 0xFF00FF00u);
    Quad(0, 0, 192, 256, 0.8f, 0xFFFF0000u);
    ASSERT_EQ(m_Texture.EndScene(), D3D_OK);

    // The back buffer, black, with the texture over all of it.
    ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_Device->BeginScene(), D3D_OK);
    m_Device->SetTexture(0, m_Texture.Texture());
    Quad(0, 0, kBack, kBack, 0.5f, 0xFFFFFFFFu);
    m_Device->SetTexture(0, nullptr);
    ASSERT_EQ(m_Device->EndScene(), D3D_OK);

    std::vector<uint32_t> argb;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(GfxCaptureRenderTarget(m_Device, &argb, &w, &h));
    ASSERT_EQ(w, kBack);
    struct Probe {
        uint32_t x, y, rgb;
        const char* what;
    };
    const Probe probes[] = {
        {8, 8, 0x00FF00, "top left: the near green"},    {40, 20, 0x00FF00, "top right of the red: still green"},
        {8, 56, 0xFF0000, "bottom left: the far red"},   {60, 56, 0x0000FF, "bottom right: the clear colour"},
        {60, 8, 0x00FF00, "top right: green over blue"},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(argb[p.y * w + p.x] & 0xFFFFFF, p.rgb) << p.what;
    }
}

// After a reset the texture is made again and draws as before.
TEST_F(RenderTextureGlTest, MadeAgainAfterAReset)
{
    ASSERT_EQ(m_Texture.Create(m_Device), 0);
    ASSERT_EQ(m_Texture.InvalidateDeviceObjects(), 0);
    D3DPRESENT_PARAMETERS p = TestPresentParams(kBack, kBack);
    ASSERT_EQ(m_Device->Reset(&p), D3D_OK);
    ASSERT_EQ(m_Texture.Create(m_Device), 0);
    ASSERT_EQ(m_Texture.BeginScene(), D3D_OK);
    m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFF00u, 1.0f, 0);
    ASSERT_EQ(m_Texture.EndScene(), D3D_OK);
    m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    m_Device->SetRenderState(D3DRS_LIGHTING, 0);
    m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    ASSERT_EQ(m_Device->BeginScene(), D3D_OK);
    m_Device->SetTexture(0, m_Texture.Texture());
    Quad(0, 0, kBack, kBack, 0.5f, 0xFFFFFFFFu);
    m_Device->SetTexture(0, nullptr);
    m_Device->EndScene();
    std::vector<uint32_t> argb;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(GfxCaptureRenderTarget(m_Device, &argb, &w, &h));
    EXPECT_EQ(argb[32 * w + 32] & 0xFFFFFF, 0xFFFF00u);
}
