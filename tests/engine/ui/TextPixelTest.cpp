// A sprite and a line of text drawn by the GL backend land on the expected
// pixels. The expected glyph pixels come from the sheet the generator draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/app/ScreenMetrics.h"
#include "engine/render/Sprite2D.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/BitmapFont.h"
#include "sampledata/BitmapFontSheet.h"
#include "support/GlTestDevice.h"

namespace {

// Opaque blue, so a red or white texel drawn over it differs from it in the red channel.
constexpr uint32_t kBackground = 0xFF0000FF;

class TextPixelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the checks that can leave this method, because TearDown runs even after a
        // skip or a failed assertion and writes the saved value back.
        m_SavedViewport = g_ScreenViewport;
        ASSERT_NE(m_Gl.D3D(), nullptr);
        if (!m_Gl.Create(640, 480)) GTEST_SKIP() << "no headless GL here";
        m_Device = m_Gl.Device();
        g_ScreenViewport = D3DVIEWPORT8{0, 0, 640, 480, 0, 1};
        m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
        m_Device->BeginScene();
    }
    void TearDown() override
    {
        // The device is still null when SetUp skipped or failed early, and then there is no scene
        // to end.
        if (m_Device) m_Device->EndScene();
        m_Library.ReleaseAll();
        g_ScreenViewport = m_SavedViewport;
    }
    void Capture()
    {
        ASSERT_TRUE(GfxCaptureRenderTarget(m_Device, &m_Pixels, &m_Width, &m_Height));
        ASSERT_EQ(m_Width, 640u);
    }
    // Valid only after Capture. The rows lie one after another, m_Width pixels each, and the alpha
    // byte is masked off, so comparisons are on colour alone.
    uint32_t Pixel(uint32_t x, uint32_t y) const { return m_Pixels[y * m_Width + x] & 0xFFFFFF; }

    GlTestDevice m_Gl;
    D3DVIEWPORT8 m_SavedViewport;
    IDirect3DDevice8* m_Device = nullptr;
    CTextureLibrary m_Library;
    std::vector<uint32_t> m_Pixels;
    uint32_t m_Width = 0, m_Height = 0;
};

} // namespace

TEST_F(TextPixelTest, SpriteCoversItsLayoutRectangle)
{
    IDirect3DTexture8* texture = nullptr;
    // With a single texel, the whole sprite samples the same red whatever its texture coordinates
    // are.
    ASSERT_EQ(m_Device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    D3DLOCKED_RECT lr;
    ASSERT_EQ(texture->LockRect(0, &lr, nullptr, 0), D3D_OK);
    const uint32_t red = 0xFFFF0000;
    std::memcpy(lr.pBits, &red, 4);
    texture->UnlockRect(0);

    CSprite2D sprite;
    sprite.Create(m_Device, 64, 32, 0, 0, 1, 1);
    sprite.SetPosition(100, 50, 0, 0);
    // Multiplied channel by channel, red times yellow is red again.
    sprite.SetColour(0xFFFFFF00); // red texture times yellow
    sprite.Upload();
    m_Device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    m_Device->SetRenderState(D3DRS_LIGHTING, 0);
    m_Device->SetTexture(0, texture);
    sprite.Draw(m_Device);
    // The texture is taken off the device before the test gives up its own reference.
    m_Device->SetTexture(0, nullptr);
    texture->Release();
    Capture();

    struct Probe {
        uint32_t x, y, rgb;
    };
    // The sprite spans x 100 to 163 (100 + 64 - 1) and y 50 to 81 (50 + 32 - 1). The first four
    // probes are its corner pixels; the others lie one pixel outside an edge and must still be
    // background.
    const Probe probes[] = {
        {100, 50, 0xFF0000}, {163, 50, 0xFF0000}, {100, 81, 0xFF0000}, {163, 81, 0xFF0000},
        {99, 50, 0x0000FF},  {164, 60, 0x0000FF}, {120, 49, 0x0000FF}, {120, 82, 0x0000FF},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Pixel(p.x, p.y), p.rgb) << p.x << "," << p.y;
}

TEST_F(TextPixelTest, GlyphsLandOnTheirPixels)
{
    CBitmapFont font(16, 0);
    ASSERT_EQ(font.InitDeviceObjects(m_Device, &m_Library), 0);
    ASSERT_EQ(font.DrawText(200, 100, 0xFFFFFFFF, "Ag", 24, 0), 0);
    font.DeleteDeviceObjects();
    Capture();

    const SampleImage sheet = BuildGlyphSheet();
    struct Glyph {
        char code;
        uint32_t left; // the glyph quad's left edge on screen
    };
    // Capitals start at the pen, other glyphs 2 pixels in; the pen moves by 24.
    // Each texel the alpha test passes is blended over the background by its
    // alpha (to within a step of rounding); the others leave it.
    auto blended = [](uint32_t texel) {
        const uint32_t a = texel >> 24;
        // Texels with alpha below 8 are the ones the alpha test rejects, so the bare background is
        // expected there rather than a faint blend.
        if (a < 8) return kBackground & 0xFFFFFF;
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const uint32_t t = (texel >> shift) & 0xFF, b = (kBackground >> shift) & 0xFF;
            // Adding 127 rounds to nearest. White at alpha 128 over blue gives (255 * 128 + 0 +
            // 127) / 255 = 128 in red and green, while blue stays 255.
            out |= ((t * a + b * (255 - a) + 127) / 255) << shift;
        }
        return out;
    };
    // Allows a difference of up to 2 in each colour channel. The channels are compared one by one,
    // so a small difference in red does not look like a huge one in the packed value.
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) return false;
        return true;
    };
    // The pen starts at 200 for the A. The g follows at 200 + 24 = 224, and its quad begins 2
    // pixels further in, at 226.
    for (Glyph g : {Glyph{'A', 200}, Glyph{'g', 226}}) {
        GlyphCell cell = GlyphCellOf(g.code);
        int wrong = 0, drawn = 0;
        for (int y = 0; y < 22; ++y) {
            for (int x = 0; x < cell.width; ++x) {
                uint32_t texel = sheet.At(static_cast<uint32_t>(cell.x + x), static_cast<uint32_t>(cell.y + y));
                // Counts the texels that should be visible. Without the check on this count, an
                // empty sheet would match an empty screen and pass.
                drawn += (texel >> 24) >= 8;
                if (!near(Pixel(g.left + static_cast<uint32_t>(x), 100 + static_cast<uint32_t>(y)), blended(texel)))
                    ++wrong;
            }
        }
        EXPECT_GT(drawn, 40) << g.code;
        EXPECT_EQ(wrong, 0) << g.code;
    }
    // Nothing outside the two glyphs.
    EXPECT_EQ(Pixel(199, 110), kBackground & 0xFFFFFF);
    EXPECT_EQ(Pixel(244, 110), kBackground & 0xFFFFFF);
    // Row 122 is the first one below the 22 rows that start at 100.
    EXPECT_EQ(Pixel(210, 122), kBackground & 0xFFFFFF);
}
