// Pixel tests of the GL backend, headless. Expected colours come from the
// pipeline's formulas worked out here by hand, not from the device's code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "host/gfx/D3D8.h"
#include "host/gfx/GfxCapture.h"
#include "host/gfx/VertexShaderAssembler.h"
#include "host/gfx/gl/GlDevice.h"
#include "support/GlTestDevice.h"

namespace {

// Side of the square back buffer. One unit of clip space is therefore 32 pixels, and the literal
// 64s, 63.5s and probe positions in the tests are worked out from this size, so changing it means
// working them out again.
constexpr uint32_t kSize = 64;

// Matches D3DFVF_XYZ | D3DFVF_NORMAL: position then normal, 24 bytes without padding. The struct's
// size is passed as the stride, so the member order has to follow the order the format code lays
// down.
struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
};

// Matches D3DFVF_XYZ | D3DFVF_DIFFUSE, 16 bytes, with the colour packed as 0xAARRGGBB.
struct ColourVertex {
    float x, y, z;
    uint32_t colour;
};

// Adding to an enumerator gives a plain integer, so the sum is cast back to the type SetTransform
// takes.
D3DTRANSFORMSTATETYPE GfxTestWorld(uint32_t n) { return static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_WORLD + n); }

// Direct3D multiplies row vectors from the left, so tests that build on this matrix put a
// translation in the fourth row: _41 moves along x, as in world._41 = -0.5f.
D3DMATRIX Identity()
{
    D3DMATRIX m;
    std::memset(&m, 0, sizeof m);
    m._11 = m._22 = m._33 = m._44 = 1;
    return m;
}

// A 16 by 16 render-target texture with its surface, and the device's own
// back buffer and depth surface to go back to; all released at the end.
struct TargetTexture {
    // An ASSERT cannot be used in a constructor, as it returns from the function, so a failed
    // creation only records a failure and leaves texture and surface null. A test has to check
    // texture itself before it draws. GetRenderTarget and GetDepthStencilSurface each hand out a
    // reference that the destructor gives back.
    TargetTexture(IDirect3DDevice8* device, D3DFORMAT format)
    {
        EXPECT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT, &texture), D3D_OK);
        if (texture) texture->GetSurfaceLevel(0, &surface);
        device->GetRenderTarget(&back);
        device->GetDepthStencilSurface(&depth);
    }
    // This gives up references only and does not switch the device back. The test binds back and
    // depth again before the object goes out of scope, so that the device is not left drawing into
    // the released surface.
    ~TargetTexture()
    {
        SafeRelease(back);
        SafeRelease(depth);
        SafeRelease(surface);
        SafeRelease(texture);
    }
    // A copy would release the same four references a second time.
    TargetTexture(const TargetTexture&) = delete;
    TargetTexture& operator=(const TargetTexture&) = delete;

    IDirect3DTexture8* texture = nullptr;
    IDirect3DSurface8* surface = nullptr;
    IDirect3DSurface8* back = nullptr;
    IDirect3DSurface8* depth = nullptr;
};

// GoogleTest builds a new fixture for each test, so every test starts with its own device and the
// states set in SetUp. A state changed by one test does not reach the next; within a test, later
// draws do see it.
class GlDevicePixelTest : public ::testing::Test {
protected:
    // The scene is opened here and closed in TearDown, so test bodies draw straight away. A
    // machine without headless GL skips the test before m_Device is set, which leaves the pointer
    // null for TearDown to notice.
    void SetUp() override
    {
        ASSERT_NE(m_Gl.D3D(), nullptr);
        if (!m_Gl.Create(kSize, kSize)) GTEST_SKIP() << "no headless GL here";
        m_Device = m_Gl.Device();
        // Direct3D 8 starts with lighting on and counter-clockwise culling. Turning both off lets
        // vertex colours through unchanged and makes the winding of a test's triangles irrelevant
        // unless the test sets a cull mode itself.
        m_Device->SetRenderState(D3DRS_LIGHTING, 0);
        m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // Black colour and depth 1 are the baseline: a probe that expects 0 means that nothing was
        // drawn there, and a quad at the default depth of 0.5 lies in front of the cleared depth.
        m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        m_Device->BeginScene();
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp skipped or failed, and then there is no device to end a
        // scene on.
        if (m_Device) m_Device->EndScene();
    }
    uint32_t Pixel(uint32_t x, uint32_t y) { return m_Gl.Pixel(x, y); }
    // The fog's range and density, floats given as their bits.
    void Fog(float start, float end, float density)
    {
        const struct {
            D3DRENDERSTATETYPE state;
            float value;
        } states[] = {{D3DRS_FOGSTART, start}, {D3DRS_FOGEND, end}, {D3DRS_FOGDENSITY, density}};
        for (const auto& s : states) {
            uint32_t bits;
            // SetRenderState takes a 32-bit integer, and a cast would convert the number instead
            // of keeping its bits: 10.0f has to arrive as 0x41200000, not as 10.
            std::memcpy(&bits, &s.value, 4);
            m_Device->SetRenderState(s.state, bits);
        }
    }
    // Corners are given in whole pixels with x1 and y1 exclusive, so Quad(10, 20, 20, 30, ...)
    // fills columns 10 to 19 and rows 20 to 29. Blending, texture stages and depth states are
    // whatever the test set before.
    void Quad(float x0, float y0, float x1, float y1, uint32_t colour, float z = 0.5f)
    {
        DrawRhwQuad(m_Device, x0, y0, x1, y1, colour, z);
    }
    // A square facing the viewer (normal toward -z) over the whole target,
    // every transform the identity.
    void LitSquare()
    {
        // All three transforms are overwritten, so the corner positions are clip-space positions
        // and the square fills the target. A test that needs its own matrices has to set them
        // again afterwards. Material, lights and the lighting switch come from the caller.
        D3DMATRIX id = Identity();
        m_Device->SetTransform(D3DTS_WORLD, &id);
        m_Device->SetTransform(D3DTS_VIEW, &id);
        m_Device->SetTransform(D3DTS_PROJECTION, &id);
        LitVertex v[4] = {{-1, 1, 0.5f, 0, 0, -1},
                          {1, 1, 0.5f, 0, 0, -1},
                          {-1, -1, 0.5f, 0, 0, -1},
                          {1, -1, 0.5f, 0, 0, -1}};
        m_Device->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL);
        ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(LitVertex)), D3D_OK);
    }
    // Takes the texels row by row, the top row first, and returns a reference the caller must
    // release. The managed pool is what lets such a texture outlive a device Reset.
    IDirect3DTexture8* Texture2x2(const uint32_t texels[4])
    {
        IDirect3DTexture8* t = nullptr;
        EXPECT_EQ(m_Device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);
        D3DLOCKED_RECT lr;
        t->LockRect(0, &lr, nullptr, 0);
        // Rows are copied one at a time because Pitch may be larger than the 8 bytes that two
        // texels take; a single 16-byte copy could then put the second row in the wrong place.
        for (int y = 0; y < 2; ++y)
            std::memcpy(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch, texels + 2 * y, 8);
        t->UnlockRect(0);
        return t;
    }

    // Every texel of a 2 by 2 texture set to one value.
    static void Fill2x2(IDirect3DTexture8* t, uint32_t texel)
    {
        // This writes whole 32-bit texels, so it fits only formats of four bytes per texel. The
        // value is stored as given, with no conversion: for X8R8G8B8 the top byte goes in as
        // passed.
        D3DLOCKED_RECT lr;
        ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
        for (int y = 0; y < 2; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch);
            row[0] = row[1] = texel;
        }
        t->UnlockRect(0);
    }

    GlTestDevice m_Gl;
    // Borrowed from m_Gl and not released by the fixture; it stays null until a device has been
    // created.
    IDirect3DDevice8* m_Device = nullptr;
};

// Compares blue, green and red one by one and leaves out alpha, so a wanted colour may be written
// without its top byte. The tolerance applies to each channel: 0x7F4101 passes for 0x804000 with a
// tolerance of 2, because every channel is off by 1.
void ExpectNear(uint32_t got, uint32_t want, int tolerance, const char* what)
{
    for (int shift = 0; shift < 24; shift += 8) {
        int g = (got >> shift) & 255, w = (want >> shift) & 255;
        EXPECT_NEAR(g, w, tolerance) << what << std::hex << " got 0x" << got << " want 0x" << want;
    }
}

TEST_F(GlDevicePixelTest, PretransformedQuadCoversExactPixels)
{
    Quad(10, 20, 20, 30, 0xFF00FF00);
    EXPECT_EQ(Pixel(10, 20) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel(19, 29) & 0xFFFFFF, 0x00FF00u);
    // The four probes that expect black lie one pixel outside the left, right, top and bottom
    // edges. A shift of the quad by one pixel in either direction lights one of them or darkens
    // one of the corners above.
    EXPECT_EQ(Pixel(9, 20) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(20, 20) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(10, 19) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(10, 30) & 0xFFFFFF, 0u);
}

TEST_F(GlDevicePixelTest, CullModesJudgeWindingOnTheScreen)
{
    // Clockwise on a y-down screen: top-left, top-right, bottom-left.
    RhwVertex cw[3] = {{-0.5f, -0.5f, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                       {63.5f, -0.5f, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                       {-0.5f, 63.5f, 0.5f, 1, 0xFFFFFFFF, 0, 0}};
    // The cull mode names the winding that is thrown away, so the clockwise triangle vanishes
    // under D3DCULL_CW and stays under D3DCULL_CCW. The target is cleared for each case, otherwise
    // the triangle of the first case would still be seen in the second.
    struct Case {
        uint32_t cull;
        bool drawn;
    } cases[] = {{D3DCULL_NONE, true}, {D3DCULL_CW, false}, {D3DCULL_CCW, true}};
    for (const Case& c : cases) {
        m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        m_Device->SetRenderState(D3DRS_CULLMODE, c.cull);
        // 0x144 is a pretransformed position with a diffuse colour and one texture pair, the
        // layout of RhwVertex. Such vertices skip the transforms, so the winding judged is the one
        // in the coordinates given.
        m_Device->SetVertexShader(0x144);
        m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, cw, sizeof(RhwVertex));
        EXPECT_EQ((Pixel(5, 5) & 0xFFFFFF) != 0, c.drawn) << "cull " << c.cull;
    }
}

TEST_F(GlDevicePixelTest, RenderTargetKeepsWindingAndReadsBackTopDown)
{
    // GL counts rows from the bottom while Direct3D counts them from the top, so drawing into a
    // texture can turn the picture over and with it the winding. A triangle in the top rows under
    // a cull mode shows both effects.
    TargetTexture rt(m_Device, D3DFMT_R5G6B5);
    IDirect3DTexture8* target = rt.texture;
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(m_Device->SetRenderTarget(rt.surface, nullptr), D3D_OK);
    m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    // Counter-clockwise on the screen: kept under CULL_CW; top rows only.
    RhwVertex ccw[3] = {{-0.5f, -0.5f, 0.5f, 1, 0xFFFF0000, 0, 0},
                        {-0.5f, 3.5f, 0.5f, 1, 0xFFFF0000, 0, 0},
                        {15.5f, -0.5f, 0.5f, 1, 0xFFFF0000, 0, 0}};
    m_Device->SetVertexShader(0x144);
    ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, ccw, sizeof(RhwVertex)), D3D_OK);
    D3DLOCKED_RECT lr;
    // The lock has to bring back what the draw just made. The first row in memory must be the top
    // of the picture, so the red is looked for at offset 0 and black 15 rows further down, the
    // last row of 16.
    ASSERT_EQ(target->LockRect(0, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    const auto* rows = static_cast<const uint8_t*>(lr.pBits);
    uint16_t topLeft, bottomLeft;
    std::memcpy(&topLeft, rows, 2);
    std::memcpy(&bottomLeft, rows + 15 * lr.Pitch, 2);
    target->UnlockRect(0);
    // Full red in R5G6B5 is the top five bits set, 0xF800.
    EXPECT_EQ(topLeft, 0xF800);
    EXPECT_EQ(bottomLeft, 0);
    // Goes back to the device's own surfaces while rt still holds its references to them.
    m_Device->SetRenderTarget(rt.back, rt.depth);
}

TEST_F(GlDevicePixelTest, FarPlaneDepthPassesLessEqual)
{
    // Both quads lie exactly at the cleared depth of 1. LESSEQUAL must let the left one pass and
    // LESS must refuse the right one, so a depth that came out slightly above 1 would lose the
    // left quad and one slightly below would show the right.
    m_Device->SetRenderState(D3DRS_ZENABLE, 1);
    m_Device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    Quad(0, 0, 32, 64, 0xFFFFFFFF, 1.0f);
    m_Device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    Quad(32, 0, 64, 64, 0xFFFFFFFF, 1.0f);
    EXPECT_EQ(Pixel(10, 10) & 0xFFFFFF, 0xFFFFFFu) << "z = 1 lands exactly on the cleared far plane";
    EXPECT_EQ(Pixel(50, 10) & 0xFFFFFF, 0u);
}

TEST_F(GlDevicePixelTest, AlphaTestAndBlend)
{
    // Untextured: the alpha comes from the diffuse colour.
    m_Device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    m_Device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    m_Device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    m_Device->SetRenderState(D3DRS_ALPHAREF, 8);
    // The reference is compared with the alpha as a byte value: GREATEREQUAL 8 refuses 7 and keeps
    // 8, which pins the threshold to a single step.
    m_Device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    Quad(0, 0, 8, 8, 0x07FFFFFF);  // alpha 7: rejected
    Quad(8, 0, 16, 8, 0x08FFFFFF); // alpha 8: kept
    m_Device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    Quad(0, 16, 64, 32, 0xFF0000FF);
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    m_Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Quad(0, 16, 32, 32, 0x40FF0000); // 0.251 red over blue
    m_Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    m_Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    // ONE and ONE add source and target without weights: green 0x00FF00 over blue 0x0000FF gives
    // 0x00FFFF.
    Quad(32, 16, 64, 32, 0xFF00FF00); // added
    EXPECT_EQ(Pixel(4, 4) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(12, 4) & 0xFFFFFF, 0xFFFFFFu);
    // 0x40 is 64 / 255 = 0.251. Red becomes 255 x 0.251 = 64 and the blue beneath keeps 255 x
    // 0.749 = 191, so the wanted colour is 0x4000BF.
    float a = 0x40 / 255.0f;
    uint32_t r = static_cast<uint32_t>(std::lround(255 * a)), b = static_cast<uint32_t>(std::lround(255 * (1 - a)));
    ExpectNear(Pixel(10, 20), (r << 16) | b, 2, "src alpha blend");
    ExpectNear(Pixel(40, 20), 0x0000FFFFu, 1, "additive blend");
}

// Blending by the source's alpha over blue, where each input of the alpha
// turns translucent in turn; the device leaves out the blend and the alpha
// test only for a draw it can prove opaque, so every translucent case must
// still blend, also after a buffer or texture that was opaque is written again.
TEST_F(GlDevicePixelTest, TranslucentInputsStillBlend)
{
    const uint32_t opaqueTexels[4] = {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000};
    IDirect3DTexture8* tex = Texture2x2(opaqueTexels);
    IDirect3DVertexBuffer8* vb = nullptr;
    ASSERT_EQ(m_Device->CreateVertexBuffer(4 * sizeof(RhwVertex), 0, 0x144, D3DPOOL_MANAGED, &vb), D3D_OK);
    // Locks the whole buffer and rewrites all four vertices with one colour. The corners sit half
    // a pixel outside the first and last pixel centres, so the strip covers the full 64 by 64
    // target.
    auto fillBuffer = [&](uint32_t colour) {
        uint8_t* bytes = nullptr;
        ASSERT_EQ(vb->Lock(0, 0, &bytes, 0), D3D_OK);
        RhwVertex q[4] = {{-0.5f, -0.5f, 0.5f, 1, colour, 0, 0},
                          {63.5f, -0.5f, 0.5f, 1, colour, 1, 0},
                          {-0.5f, 63.5f, 0.5f, 1, colour, 0, 1},
                          {63.5f, 63.5f, 0.5f, 1, colour, 1, 1}};
        std::memcpy(bytes, q, sizeof q);
        vb->Unlock();
    };
    // Draws from stream 0, whereas Quad passes its vertices from user memory. The two ways get
    // their alpha from different places, so the cases need both.
    auto drawBuffer = [&]() {
        m_Device->SetVertexShader(0x144);
        m_Device->SetStreamSource(0, vb, sizeof(RhwVertex));
        ASSERT_EQ(m_Device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    };
    auto relock = [&](uint32_t texel) { Fill2x2(tex, texel); };
    constexpr uint32_t kRed = 0xFF0000, kHalf = 0x800080; // red over blue at alpha 0x80
    // The order of the cases matters. Each translucent write follows an opaque draw from the same
    // buffer or texture, so a remembered "opaque" that was not dropped by the lock would give red
    // instead of the half blend. The texture is then written opaque again to check the way back.
    struct Case {
        const char* what;
        std::function<void()> draw;
        uint32_t want;
    } cases[] = {
        {"opaque buffer",
         [&] {
             fillBuffer(0xFFFFFFFF);
             drawBuffer();
         },
         kRed},
        {"the same buffer written translucent",
         [&] {
             fillBuffer(0x80FFFFFF);
             drawBuffer();
         },
         kHalf},
        {"opaque vertices in user memory", [&] { Quad(0, 0, 64, 64, 0xFFFFFFFF); }, kRed},
        {"translucent texture",
         [&] {
             relock(0x80FF0000);
             Quad(0, 0, 64, 64, 0xFFFFFFFF);
         },
         kHalf},
        {"the texture written opaque again",
         [&] {
             relock(0xFFFF0000);
             Quad(0, 0, 64, 64, 0xFFFFFFFF);
         },
         kRed},
        {"translucent texture factor",
         [&] {
             // Here the texture and the vertices are both opaque, and only the factor carries
             // alpha 0x80. The colour stage still multiplies texture and diffuse, so the source
             // stays red. The stage is put back to texture times diffuse at the end.
             m_Device->SetRenderState(D3DRS_TEXTUREFACTOR, 0x80FFFFFF);
             m_Device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
             m_Device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
             Quad(0, 0, 64, 64, 0xFFFFFFFF);
             m_Device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
             m_Device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
         },
         kHalf},
    };
    m_Device->SetTexture(0, tex);
    m_Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_Device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    m_Device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    m_Device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    m_Device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    m_Device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    m_Device->SetRenderState(D3DRS_ALPHAREF, 0);
    m_Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    for (const Case& c : cases) {
        // Repaints the blue background with blending off and no texture bound, so that each case
        // blends over the same colour and not over the result of the case before.
        m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        m_Device->SetTexture(0, nullptr);
        Quad(0, 0, 64, 64, 0xFF0000FF);
        m_Device->SetTexture(0, tex);
        m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        c.draw();
        ExpectNear(Pixel(30, 30), c.want, 2, c.what);
    }
    // An alpha test that opaque fragments fail still discards them.
    const uint32_t before = Pixel(30, 30);
    // Nothing is greater than 255, so the test refuses every fragment, including the opaque ones
    // of this draw. Leaving out the alpha test merely because the alpha is 255 would change the
    // pixel.
    m_Device->SetRenderState(D3DRS_ALPHAREF, 255);
    Quad(0, 0, 64, 64, 0xFF00FF00);
    EXPECT_EQ(Pixel(30, 30), before) << "alpha 255 is not greater than 255";
    m_Device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    // Texture and buffer are unbound before the test gives up its own references to them.
    m_Device->SetTexture(0, nullptr);
    m_Device->SetStreamSource(0, nullptr, 0);
    SafeRelease(vb);
    SafeRelease(tex);
}

// Lit, the alpha is the material's: a half-transparent material blends.
TEST_F(GlDevicePixelTest, LitMaterialAlphaBlends)
{
    Quad(0, 0, 64, 64, 0xFF0000FF);
    D3DMATERIAL8 m{};
    // No light is enabled, so the diffuse colour adds nothing and the red comes from the emissive
    // part. The diffuse alpha of 0.5 still becomes the alpha of the lit vertex: half red over blue
    // is 0x800080.
    m.Diffuse = {1, 0, 0, 0.5f};
    m.Emissive = {1, 0, 0, 0};
    m_Device->SetMaterial(&m);
    // Without a texture the alpha has to be taken from the lit vertex colour, or the material's
    // 0.5 would not reach the blend.
    m_Device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    m_Device->SetRenderState(D3DRS_LIGHTING, 1);
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    m_Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    LitSquare();
    ExpectNear(Pixel(30, 30), 0x800080, 2, "half a red material over blue");
    // The second square is drawn over the half blend. At alpha 1 nothing of what lies beneath may
    // remain, so no repaint in blue is needed.
    m.Diffuse.a = 1.0f;
    m_Device->SetMaterial(&m);
    LitSquare();
    ExpectNear(Pixel(30, 30), 0xFF0000, 2, "an opaque material covers");
    m_Device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    m_Device->SetRenderState(D3DRS_LIGHTING, 0);
}

TEST_F(GlDevicePixelTest, ColourWriteMaskIgnoredByClear)
{
    // Only red may be written, so white over black leaves 0xFF0000. The clear then has to fill all
    // channels with 0x123456, and the next white quad replaces only the 0x12, giving 0xFF3456.
    m_Device->SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED);
    Quad(0, 0, 64, 64, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
    m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123456, 1.0f, 0);
    EXPECT_EQ(Pixel(5, 5) & 0xFFFFFF, 0x123456u);
    Quad(0, 0, 64, 64, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(5, 5) & 0xFFFFFF, 0xFF3456u) << "the draw after the clear keeps the mask";
}

TEST_F(GlDevicePixelTest, VertexWithoutDiffuseReadsWhiteAfterOneWithIt)
{
    Quad(0, 0, 32, 64, 0xFFFF0000);
    struct {
        float x, y, z, rhw;
    } bare[4] = {{31.5f, -0.5f, 0.5f, 1}, {63.5f, -0.5f, 0.5f, 1}, {31.5f, 63.5f, 0.5f, 1}, {63.5f, 63.5f, 0.5f, 1}};
    // 0x004 is a pretransformed position and nothing else, 16 bytes per vertex. A missing diffuse
    // colour counts as white; the red of the quad drawn before must not carry over into this draw.
    ASSERT_EQ(m_Device->SetVertexShader(0x004), D3D_OK);
    ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, bare, sizeof bare[0]), D3D_OK);
    EXPECT_EQ(Pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Pixel(40, 5) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(GlDevicePixelTest, TextureRelockedBetweenDrawsShowsItsNewTexels)
{
    struct Case {
        D3DFORMAT format;
        uint32_t first, second; // texels as stored
        uint32_t want;          // the second drawn
    } cases[] = {
        {D3DFMT_A8R8G8B8, 0xFFFF0000, 0xFF00FF00, 0x00FF00},
        {D3DFMT_X8R8G8B8, 0x00FF0000, 0x000000FF, 0x0000FF},
    };
    for (const Case& c : cases) {
        IDirect3DTexture8* t = nullptr;
        ASSERT_EQ(m_Device->CreateTexture(2, 2, 1, 0, c.format, D3DPOOL_MANAGED, &t), D3D_OK);
        m_Device->SetTexture(0, t);
        // The first pass gets the texture drawn once with its old texels, so the second lock
        // changes a texture that has already been in use. Only the colour after the second draw is
        // checked.
        for (uint32_t texel : {c.first, c.second}) {
            Fill2x2(t, texel);
            Quad(0, 0, 64, 64, 0xFFFFFFFF);
        }
        EXPECT_EQ(Pixel(5, 5) & 0xFFFFFF, c.want) << c.format;
        m_Device->SetTexture(0, nullptr);
        SafeRelease(t);
    }
}

// The device hands a frame's draws to the rasteriser in batches; wherever
// the batches end, the picture is the one drawn at once: here a render
// target drawn and then sampled, a texture written again between draws,
// depth-tested and blended overlaps and a depth clear between them.
TEST_F(GlDevicePixelTest, DrawsHandedOverOneByOneDrawTheSamePicture)
{
    // SetRasterBatch belongs to GlDevice and not to the Direct3D interface, so the concrete type
    // is needed.
    auto* gl = dynamic_cast<GlDevice*>(m_Device);
    ASSERT_NE(gl, nullptr);
    TargetTexture rt(m_Device, D3DFMT_X8R8G8B8);
    ASSERT_NE(rt.texture, nullptr);
    IDirect3DTexture8* texels = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texels), D3D_OK);

    // Draws the whole frame with the given batch size and returns its pixels. Each call sets the
    // states it depends on and undoes the blending, so that the calls start alike and their
    // pictures can be compared.
    auto drawFrame = [&](uint32_t batch) {
        gl->SetRasterBatch(batch);
        m_Device->SetRenderTarget(rt.surface, nullptr);
        m_Device->SetRenderState(D3DRS_ZENABLE, 0);
        m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        Quad(0, 0, 8, 16, 0xFFFF0000);
        Quad(8, 0, 16, 16, 0xFF00FF00);
        // The target is drawn and sampled within one frame, so its two quads have to be rasterised
        // before the draw at line of sampling reads them, even when the batch is not yet full.
        m_Device->SetRenderTarget(rt.back, rt.depth);
        m_Device->SetRenderState(D3DRS_ZENABLE, 1);
        m_Device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000040, 1.0f, 0);
        m_Device->SetTexture(0, rt.texture);
        Quad(0, 0, 32, 32, 0xFFFFFFFF, 0.5f);
        m_Device->SetTexture(0, texels);
        // The same texture is written yellow, drawn, then written cyan and drawn. If the first
        // draw were still waiting when the second write came through, it would show cyan.
        Fill2x2(texels, 0xFFFFFF00);
        Quad(16, 16, 48, 48, 0xFFFFFFFF, 0.25f);
        Fill2x2(texels, 0xFF00FFFF);
        Quad(24, 24, 56, 56, 0xFFFFFFFF, 0.75f); // behind the yellow where they meet
        m_Device->SetTexture(0, nullptr);
        m_Device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        m_Device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        m_Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        // Over the cyan this gives red 0.502, green 0.498 and full blue, 0x807FFF. Its depth of
        // 0.1 is nearer than everything drawn before.
        Quad(8, 40, 64, 64, 0x80FF00FF, 0.1f);
        m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        m_Device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        m_Device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        // Columns 8 to 15 overlap the magenta quad drawn at depth 0.1, so a quad at 0.9 can pass
        // there only if the depth clear takes effect between the two draws.
        Quad(0, 56, 16, 64, 0xFFFFFFFF, 0.9f); // over the blend once the depth is cleared
        std::vector<uint32_t> argb;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(GfxCaptureRenderTarget(m_Device, &argb, &w, &h));
        return argb;
    };
    // A batch far larger than the frame gives the reference picture. Its main pixels are checked
    // against known colours first, since comparing frames with each other would not notice a
    // picture that is wrong in all of them.
    const std::vector<uint32_t> atOnce = drawFrame(1u << 30);
    ASSERT_EQ(atOnce.size(), kSize * kSize);
    EXPECT_EQ(atOnce[4 * kSize + 4] & 0xFFFFFF, 0xFF0000u) << "the target's left half, sampled";
    // The 16-texel target is stretched over 32 pixels, so pixel 28 reads texel 14, in the green
    // half that begins at texel 8.
    EXPECT_EQ(atOnce[4 * kSize + 28] & 0xFFFFFF, 0x00FF00u) << "its right half";
    EXPECT_EQ(atOnce[30 * kSize + 30] & 0xFFFFFF, 0xFFFF00u) << "the nearer quad wins";
    ExpectNear(atOnce[52 * kSize + 52], 0x807FFFu, 2, "the half magenta over cyan");
    EXPECT_EQ(atOnce[60 * kSize + 4] & 0xFFFFFF, 0xFFFFFFu) << "drawn after the depth clear";
    for (uint32_t batch : {1u, 2u, 3u}) {
        // The vectors are compared element by element with no tolerance, alpha included.
        EXPECT_EQ(drawFrame(batch), atOnce) << "batches of " << batch << " primitives";
    }
    SafeRelease(texels);
}

TEST_F(GlDevicePixelTest, ResetKeepsManagedTexturesAndRemakesTheTargets)
{
    const uint32_t texels[4] = {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00};
    IDirect3DTexture8* managed = Texture2x2(texels);
    IDirect3DTexture8* target = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &target),
              D3D_OK);
    IDirect3DSurface8* surface = nullptr;
    ASSERT_EQ(target->GetSurfaceLevel(0, &surface), D3D_OK);
    IDirect3DSurface8* back = nullptr;
    ASSERT_EQ(m_Device->GetRenderTarget(&back), D3D_OK);
    ASSERT_EQ(m_Device->SetRenderTarget(surface, nullptr), D3D_OK);
    m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    m_Device->SetTexture(0, managed);
    // Draws the managed texture before the Reset, so the test covers one that has been in use and
    // not just one that was filled.
    Quad(0, 0, 16, 16, 0xFFFFFFFF);
    ASSERT_EQ(m_Device->SetRenderTarget(back, nullptr), D3D_OK);
    // Direct3D 8 requires resources of the default pool, and extra references to the back buffer,
    // to be gone before Reset. The order counts: the back buffer is bound again first, then the
    // references are dropped.
    SafeRelease(back);
    SafeRelease(surface);
    SafeRelease(target);
    m_Device->EndScene();

    D3DPRESENT_PARAMETERS p = TestPresentParams(32, 24);
    ASSERT_EQ(m_Device->Reset(&p), D3D_OK);
    // Opens a new scene on the remade targets, which also gives TearDown's EndScene a scene to
    // close. Reset puts render states back to their defaults, so lighting has to be turned off
    // again.
    ASSERT_EQ(m_Device->BeginScene(), D3D_OK);
    m_Device->SetRenderState(D3DRS_LIGHTING, 0);
    m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    m_Device->SetTexture(0, managed);
    Quad(4, 4, 8, 8, 0xFFFFFFFF);
    std::vector<uint32_t> argb;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(GfxCaptureRenderTarget(m_Device, &argb, &w, &h));
    // The new size differs from kSize and is not square, so the captured picture is indexed with
    // its own width.
    ASSERT_EQ(w, 32u);
    ASSERT_EQ(h, 24u);
    EXPECT_EQ(argb[5 * w + 5] & 0xFFFFFF, 0x00FF00u) << "the managed texture kept its texels";
    EXPECT_EQ(argb[20 * w + 30] & 0xFFFFFF, 0u);
    m_Device->SetTexture(0, nullptr);
    SafeRelease(managed);
}

TEST_F(GlDevicePixelTest, TextureStageOperations)
{
    const uint32_t texels[4] = {0xFF808080, 0xFF808080, 0xFF808080, 0xFF808080};
    IDirect3DTexture8* tex = Texture2x2(texels);
    // The grey 0x80 is 0.502. MODULATE multiplies it with the diffuse colour, so 0xFF gives 0x80
    // and 0x80 gives 0x40; ADD sums the channels, so 0x80 + 0x40 gives 0xC0 and 0x80 + 0x20 gives
    // 0xA0.
    struct Case {
        uint32_t op;
        bool texture;
        uint32_t diffuse;
        uint32_t expected;
    } cases[] = {
        {D3DTOP_MODULATE, true, 0xFFFF8000, 0x804000},  // 0.502 x (1, 0.502, 0)
        {D3DTOP_ADD, true, 0xFF402000, 0xC0A080},       // 0.502 + (0.251, 0.125, 0)
        {D3DTOP_MODULATE, false, 0xFF336699, 0x336699}, // no texture reads as white
        {D3DTOP_DISABLE, true, 0xFF336699, 0x336699},   // diffuse passes
    };
    for (const Case& c : cases) {
        m_Device->SetTexture(0, c.texture ? tex : nullptr);
        m_Device->SetTextureStageState(0, D3DTSS_COLOROP, c.op);
        m_Device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        m_Device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        Quad(0, 0, 64, 64, c.diffuse);
        ExpectNear(Pixel(30, 30), c.expected, 2, "stage op");
    }
    // Stage 1 adds its texture to the current colour.
    const uint32_t blue[4] = {0xFF000040, 0xFF000040, 0xFF000040, 0xFF000040};
    IDirect3DTexture8* tex1 = Texture2x2(blue);
    m_Device->SetTexture(0, tex);
    // The last case left stage 0 disabled, which would end the chain before stage 1, so its
    // operation is set again.
    m_Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_Device->SetTexture(1, tex1);
    m_Device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    m_Device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    m_Device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    // Stage 1 reads texture set 1 by default, but these vertices carry only one set, so it is
    // pointed at set 0.
    m_Device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    Quad(0, 0, 64, 64, 0xFFFFFFFF);
    // White times the grey of stage 0 is 0x808080, and stage 1 adds 0x000040.
    ExpectNear(Pixel(30, 30), 0x8080C0, 2, "stage 1 add");
    m_Device->SetTexture(0, nullptr);
    m_Device->SetTexture(1, nullptr);
    SafeRelease(tex);
    SafeRelease(tex1);
}

TEST_F(GlDevicePixelTest, DirectionalLightWithMaterial)
{
    m_Device->SetRenderState(D3DRS_LIGHTING, 1);
    m_Device->SetRenderState(D3DRS_AMBIENT, 0xFF202020);
    D3DMATERIAL8 m;
    m.Diffuse = {0.5f, 0.25f, 1.0f, 1.0f};
    m.Ambient = {1.0f, 0.0f, 0.0f, 1.0f};
    m_Device->SetMaterial(&m);
    D3DLIGHT8 light;
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 1};
    light.Direction = {0, -2, 2}; // normalised by the device
    m_Device->SetLight(0, &light);
    m_Device->LightEnable(0, 1);
    LitSquare();
    // The light's direction has length 2.83; at unit length its cosine with the normal (0, 0, -1)
    // is 0.707. Used as given it would yield 2 and saturate the blue channel.
    double nl = 1.0 / std::sqrt(2.0);
    double amb = 0x20 / 255.0;
    auto channel = [](double x) { return static_cast<uint32_t>(std::lround(std::min(1.0, x) * 255)); };
    // Ambient light enters through red only, as the material's ambient green and blue are 0. Red
    // is 0.125 + 0.5 x 0.707 = 0.479, or 122; green is 45 and blue 180.
    uint32_t want = (channel(amb * 1.0 + 0.5 * nl) << 16) | (channel(0.25 * nl) << 8) | channel(1.0 * nl);
    ExpectNear(Pixel(32, 32), want, 2, "lit colour");
}

TEST_F(GlDevicePixelTest, FogModes)
{
    // A projection with w = camera z, so the depth the fog sees is z.
    D3DMATRIX id = Identity(), proj = Identity();
    // Takes w from z and drops the constant 1. The corners at plus and minus z divided by w = z
    // land on the edges of clip space, so the quad fills the target, and the depth after the
    // division is 0.4 / 4 = 0.1.
    proj._34 = 1;
    proj._44 = 0;
    proj._33 = 0.1f;
    m_Device->SetTransform(D3DTS_WORLD, &id);
    m_Device->SetTransform(D3DTS_VIEW, &id);
    m_Device->SetTransform(D3DTS_PROJECTION, &proj);
    m_Device->SetRenderState(D3DRS_FOGENABLE, 1);
    m_Device->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FF);
    Fog(0.0f, 10.0f, 0.2f);
    const float z = 4.0f;
    ColourVertex v[4] = {{-z, z, z, 0xFFFFFFFF},
                         {z, z, z, 0xFFFFFFFF},
                         {-z, -z, z, 0xFFFFFFFF},
                         {z, -z, z, 0xFFFFFFFF}};
    // Exactly one of the two modes is on in each case. At depth 4 the linear factor is 0.6 whether
    // it is worked out per pixel or per vertex; EXP gives 0.449 and EXP2 0.527 with the density of
    // 0.2.
    struct Case {
        uint32_t table;
        uint32_t vertex;
        double f;
    } cases[] = {
        {D3DFOG_LINEAR, D3DFOG_NONE, (10.0 - 4.0) / 10.0},
        {D3DFOG_EXP, D3DFOG_NONE, std::exp(-0.2 * 4.0)},
        {D3DFOG_EXP2, D3DFOG_NONE, std::exp(-(0.8 * 0.8))},
        {D3DFOG_NONE, D3DFOG_LINEAR, (10.0 - 4.0) / 10.0},
    };
    for (const Case& c : cases) {
        m_Device->SetRenderState(D3DRS_FOGTABLEMODE, c.table);
        m_Device->SetRenderState(D3DRS_FOGVERTEXMODE, c.vertex);
        m_Device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ColourVertex)), D3D_OK);
        // A factor of 1 means no fog. White mixed with blue fog keeps full blue, while red and
        // green fall to 255 x f, which is 153 for a factor of 0.6.
        uint32_t w = static_cast<uint32_t>(std::lround(255 * c.f));
        ExpectNear(Pixel(32, 32), (w << 16) | (w << 8) | 255, 2, "fog");
    }
}

// Pre-transformed quads fogged per pixel: at a reciprocal w of 1 every pixel
// has depth 1 (the device then works the factor out once per vertex), at 0.5
// depth 2, and a quad with one corner at 0.5 is fogged pixel by pixel.
TEST_F(GlDevicePixelTest, PretransformedTableFogReadsDepthOneOverRhw)
{
    m_Device->SetRenderState(D3DRS_FOGENABLE, 1);
    m_Device->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FF);
    Fog(0.0f, 4.0f, 0.8f);
    // Pixel (48, 48) takes 33/64 of the last corner, in the triangle with the
    // two corners of the other diagonal; 1 / w interpolates across the screen.
    const double mixedDepth = 1.0 / (1.0 - 0.5 * 33.0 / 64.0);
    struct Case {
        uint32_t table;
        float rhw, cornerRhw; // every vertex's, and the last corner's
        uint32_t pixel;       // x and y of the pixel read
        double f;
    } cases[] = {
        {D3DFOG_EXP, 1.0f, 1.0f, 32, std::exp(-0.8)},
        {D3DFOG_EXP2, 1.0f, 1.0f, 32, std::exp(-(0.8 * 0.8))},
        {D3DFOG_LINEAR, 1.0f, 1.0f, 32, (4.0 - 1.0) / 4.0},
        {D3DFOG_EXP2, 0.5f, 0.5f, 32, std::exp(-(1.6 * 1.6))},
        {D3DFOG_LINEAR, 0.5f, 0.5f, 32, (4.0 - 2.0) / 4.0},
        {D3DFOG_LINEAR, 1.0f, 0.5f, 48, (4.0 - mixedDepth) / 4.0},
        {D3DFOG_EXP2, 1.0f, 0.5f, 48, std::exp(-(0.8 * mixedDepth) * (0.8 * mixedDepth))},
    };
    for (const Case& c : cases) {
        m_Device->SetRenderState(D3DRS_FOGTABLEMODE, c.table);
        // Only the last corner takes cornerRhw, so in the mixed cases the upper left triangle
        // keeps a depth of 1 throughout and the probe has to lie in the lower right one.
        RhwVertex q[4] = {{-0.5f, -0.5f, 0.5f, c.rhw, 0xFFFFFFFF, 0, 0},
                          {63.5f, -0.5f, 0.5f, c.rhw, 0xFFFFFFFF, 1, 0},
                          {-0.5f, 63.5f, 0.5f, c.rhw, 0xFFFFFFFF, 0, 1},
                          {63.5f, 63.5f, 0.5f, c.cornerRhw, 0xFFFFFFFF, 1, 1}};
        m_Device->SetVertexShader(0x144);
        ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(RhwVertex)), D3D_OK);
        uint32_t w = static_cast<uint32_t>(std::lround(255 * c.f));
        ExpectNear(Pixel(c.pixel, c.pixel), (w << 16) | (w << 8) | 255, 2, "fog");
    }
}

TEST_F(GlDevicePixelTest, TableFogUnderAnAffineProjectionReadsDepth)
{
    D3DMATRIX id = Identity();
    m_Device->SetTransform(D3DTS_WORLD, &id);
    m_Device->SetTransform(D3DTS_VIEW, &id);
    // The identity projection gives w = 1 everywhere. Fog that read w would be at its end distance
    // of 1 and leave the square black; read from z = 0.25, the factor is 0.75.
    m_Device->SetTransform(D3DTS_PROJECTION, &id);
    m_Device->SetRenderState(D3DRS_FOGENABLE, 1);
    m_Device->SetRenderState(D3DRS_FOGCOLOR, 0xFF000000);
    m_Device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    Fog(0.0f, 1.0f, 1.0f);
    ColourVertex v[4] = {{-1, 1, 0.25f, 0xFFFFFFFF},
                         {1, 1, 0.25f, 0xFFFFFFFF},
                         {-1, -1, 0.25f, 0xFFFFFFFF},
                         {1, -1, 0.25f, 0xFFFFFFFF}};
    m_Device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ColourVertex)), D3D_OK);
    uint32_t w = static_cast<uint32_t>(std::lround(255 * 0.75));
    // The fog is black, so all three channels of white fall to 255 x 0.75 = 191.
    ExpectNear(Pixel(32, 32), (w << 16) | (w << 8) | w, 2, "fog by depth z");
}

TEST_F(GlDevicePixelTest, ReflectionVectorTexCoords)
{
    // Left half red, right half green. A surface facing the viewer reflects
    // the view ray straight back: r = (0, 0, -1) at the centre, so u = 0.5 +
    // 0.5 * r.x through the texture matrix lands between them; off centre the
    // ray leans and picks one side.
    const uint32_t texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFFFF0000, 0xFF00FF00};
    IDirect3DTexture8* tex = Texture2x2(texels);
    D3DMATRIX id = Identity(), proj = Identity(), t = Identity();
    // With w = z the corners at plus and minus 2 and depth 2 fill the target, and the eye rays
    // spread out across it. A parallel view would give the same reflection at every pixel.
    proj._34 = 1;
    proj._44 = 0;
    proj._33 = 0.1f;
    t._11 = 0.5f; // u = 0.5 r.x + 0.5 (the fourth input is 1)
    t._41 = 0.5f;
    t._42 = 0.5f;
    // Dropping r.y and adding 0.5 fixes v at the middle, so only the horizontal lean of the ray
    // picks the texel.
    t._22 = 0.0f;
    m_Device->SetTransform(D3DTS_WORLD, &id);
    m_Device->SetTransform(D3DTS_VIEW, &id);
    m_Device->SetTransform(D3DTS_PROJECTION, &proj);
    m_Device->SetTransform(D3DTS_TEXTURE0, &t);
    m_Device->SetTexture(0, tex);
    m_Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_Device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
    // COUNT2 turns the texture matrix on for the generated vector and keeps two coordinates of the
    // result. Without it r.x would be used directly, without the scale and shift into the range 0
    // to 1.
    m_Device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    LitVertex v[4] = {{-2, 2, 2, 0, 0, -1}, {2, 2, 2, 0, 0, -1}, {-2, -2, 2, 0, 0, -1}, {2, -2, 2, 0, 0, -1}};
    m_Device->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL);
    ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(LitVertex)), D3D_OK);
    // At the left edge the eye ray runs toward -x; reflected off a normal of
    // -z it keeps its x: u < 0.5 samples the red texel, the right edge green.
    EXPECT_EQ(Pixel(2, 32) & 0xFFFFFF, 0xFF0000u);
    // At the right edge the ray is (0.707, 0, 0.707); the reflection turns only z around, so u =
    // 0.5 + 0.5 x 0.707 = 0.85. On the left it is 0.15.
    EXPECT_EQ(Pixel(61, 32) & 0xFFFFFF, 0x00FF00u);
    m_Device->SetTexture(0, nullptr);
    SafeRelease(tex);
}

TEST_F(GlDevicePixelTest, VertexShaderMatchesFixedFunction)
{
    std::vector<uint32_t> tokens;
    std::string error;
    ASSERT_TRUE(VertexShaderAssemble("vs.1.1\n"
                                     "m4x4 oPos, v0, c4   ; position through c4..c7\n"
                                     "mov oD0, c2\n"
                                     "mov oT0.xy, v2\n",
                                     &tokens, &error))
        << error;
    // The three registers add up to the 32 bytes of the vertex struct below. The shader does not
    // read v1, but the normal has to be declared so that v2 is fetched from byte 24.
    const uint32_t decl[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(1, D3DVSDT_FLOAT3),
                             D3DVSD_REG(2, D3DVSDT_FLOAT2), D3DVSD_END()};
    uint32_t handle = 0;
    ASSERT_EQ(m_Device->CreateVertexShader(decl, tokens.data(), &handle, 0), D3D_OK);
    // The same off-centre triangle: fixed function on the left half of the
    // target, the shader on the right, both with world x view x projection.
    D3DMATRIX world = Identity(), id = Identity();
    // x becomes 0.5 x - 0.5, which maps -1 to 1 onto -1 to 0, the left half.
    world._11 = 0.5f;
    world._41 = -0.5f;
    struct V {
        float x, y, z, nx, ny, nz, u, v;
    } tri[3] = {{-1, 1, 0.5f, 0, 0, -1, 0, 0}, {1, 1, 0.5f, 0, 0, -1, 0, 0}, {-1, -1, 0.5f, 0, 0, -1, 0, 0}};
    m_Device->SetTransform(D3DTS_WORLD, &world);
    m_Device->SetTransform(D3DTS_VIEW, &id);
    m_Device->SetTransform(D3DTS_PROJECTION, &id);
    m_Device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF40C080);
    m_Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    m_Device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    struct CV {
        float x, y, z;
        uint32_t c;
    } ctri[3] = {{-1, 1, 0.5f, 0xFF40C080}, {1, 1, 0.5f, 0xFF40C080}, {-1, -1, 0.5f, 0xFF40C080}};
    m_Device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, ctri, sizeof(CV)), D3D_OK);
    // Shader: the same triangle moved right by one half (c4..c7 = transposed matrix).
    float c[4][4] = {{0.5f, 0, 0, 0.5f}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // The colour is that of the fixed-function vertices, 0xFF40C080, split into floats, so that
    // both halves should come out the same to the bit.
    float colour[4] = {0x40 / 255.0f, 0xC0 / 255.0f, 0x80 / 255.0f, 1.0f};
    // m4x4 takes a dot product of the position with each of c4 to c7, so every register has to
    // hold what Direct3D keeps as a matrix column. That puts the shift of 0.5 at the end of c4,
    // not in a fourth row.
    m_Device->SetVertexShaderConstant(4, c, 4);
    m_Device->SetVertexShaderConstant(2, colour, 1);
    m_Device->SetVertexShader(handle);
    ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(V)), D3D_OK);
    std::vector<uint32_t> argb;
    uint32_t w, h;
    ASSERT_TRUE(GfxCaptureRenderTarget(m_Device, &argb, &w, &h));
    int same = 0, covered = 0;
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize / 2; ++x) {
            // Each pixel of the left half is compared with the one 32 columns to its right,
            // background included.
            uint32_t ff = argb[y * w + x] & 0xFFFFFF, vs = argb[y * w + x + kSize / 2] & 0xFFFFFF;
            covered += ff != 0;
            same += ff == vs;
        }
    }
    // Two blank halves would match as well, so a minimum of drawn pixels is asked for. The
    // triangle is half of a 32 by 64 area, about 1024 pixels.
    EXPECT_GT(covered, 400);
    EXPECT_EQ(same, static_cast<int>(kSize * kSize / 2));
    EXPECT_EQ(Pixel(2, 2) & 0xFFFFFF, 0x40C080u);
    EXPECT_EQ(m_Device->DeleteVertexShader(handle), D3D_OK);
}

TEST_F(GlDevicePixelTest, IndexedDrawFromBuffersWithBaseVertex)
{
    // Four unused vertices, then the quad over the left half.
    struct CV {
        float x, y, z;
        uint32_t c;
    } v[8] = {{0, 0, 0, 0},
              {0, 0, 0, 0},
              {0, 0, 0, 0},
              {0, 0, 0, 0},
              {-1, 1, 0.5f, 0xFFFF0000},
              {0, 1, 0.5f, 0xFFFF0000},
              {-1, -1, 0.5f, 0xFFFF0000},
              {0, -1, 0.5f, 0xFFFF0000}};
    // These indices count from the base vertex and reach only 3; the base of 4 turns them into
    // vertices 4 to 7.
    const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    IDirect3DVertexBuffer8* vb = nullptr;
    IDirect3DIndexBuffer8* ib = nullptr;
    ASSERT_EQ(m_Device->CreateVertexBuffer(sizeof v, D3DUSAGE_WRITEONLY, 0x042, D3DPOOL_MANAGED, &vb), D3D_OK);
    ASSERT_EQ(m_Device->CreateIndexBuffer(sizeof idx, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib),
              D3D_OK);
    uint8_t* p = nullptr;
    vb->Lock(0, 0, &p, 0);
    std::memcpy(p, v, sizeof v);
    vb->Unlock();
    ib->Lock(0, 0, &p, 0);
    std::memcpy(p, idx, sizeof idx);
    ib->Unlock();
    D3DMATRIX id = Identity();
    m_Device->SetTransform(D3DTS_WORLD, &id);
    m_Device->SetTransform(D3DTS_VIEW, &id);
    m_Device->SetTransform(D3DTS_PROJECTION, &id);
    m_Device->SetVertexShader(0x042);
    m_Device->SetStreamSource(0, vb, sizeof(CV));
    // In Direct3D 8 the base vertex is given along with the index buffer and not in the draw call.
    // If it were ignored, the draw would use the four zeroed vertices and show nothing.
    m_Device->SetIndices(ib, 4);
    ASSERT_EQ(m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
    EXPECT_EQ(Pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Pixel(31, 60) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Pixel(33, 5) & 0xFFFFFF, 0u);
    // A second lock changes what the next draw reads.
    vb->Lock(4 * sizeof(CV), 4 * sizeof(CV), &p, 0);
    // The pointer from a partial lock begins at the locked offset, so index 0 here is vertex 4 of
    // the buffer.
    for (int i = 0; i < 4; ++i)
        reinterpret_cast<CV*>(p)[i].c = 0xFF0000FF;
    vb->Unlock();
    ASSERT_EQ(m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
    EXPECT_EQ(Pixel(5, 5) & 0xFFFFFF, 0x0000FFu);
    m_Device->SetStreamSource(0, nullptr, 0);
    m_Device->SetIndices(nullptr, 0);
    SafeRelease(vb);
    SafeRelease(ib);
}

TEST_F(GlDevicePixelTest, TwoStreamShaderBlendsItsKeys)
{
    std::vector<uint32_t> tokens;
    std::string error;
    ASSERT_TRUE(VertexShaderAssemble("vs.1.1\n"
                                     "mul r0, v0, c2.x\n"
                                     "mad r0, v1, c2.y, r0\n"
                                     "mov oPos, r0\n"
                                     "mov oD0, c3\n",
                                     &tokens, &error))
        << error;
    // D3DVSD_STREAM switches the stream for the registers that follow it, so v0 is fetched from
    // stream 0 and v1 from stream 1, each starting at byte 0 of its vertex.
    const uint32_t decl[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT4), D3DVSD_STREAM(1),
                             D3DVSD_REG(1, D3DVSDT_FLOAT4), D3DVSD_END()};
    uint32_t handle = 0;
    ASSERT_EQ(m_Device->CreateVertexShader(decl, tokens.data(), &handle, 0), D3D_OK);
    // Key: a quad over the left half; target: the same over the right half.
    float key[4][4] = {{-1, 1, 0.5f, 1}, {0, 1, 0.5f, 1}, {-1, -1, 0.5f, 1}, {0, -1, 0.5f, 1}};
    float target[4][4] = {{0, 1, 0.5f, 1}, {1, 1, 0.5f, 1}, {0, -1, 0.5f, 1}, {1, -1, 0.5f, 1}};
    IDirect3DVertexBuffer8* vb[2] = {};
    for (int i = 0; i < 2; ++i) {
        // The vertex format code is 0 because the shader's declaration describes the layout. 64
        // bytes hold four positions of four floats.
        ASSERT_EQ(m_Device->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &vb[i]), D3D_OK);
        uint8_t* p = nullptr;
        vb[i]->Lock(0, 0, &p, 0);
        std::memcpy(p, i == 0 ? &key[0][0] : &target[0][0], 64);
        vb[i]->Unlock();
        m_Device->SetStreamSource(static_cast<uint32_t>(i), vb[i], 16);
    }
    // c2 holds the two weights and c3 the colour. The weights add up to 1, which keeps the blended
    // w at 1 and so leaves the positions undivided.
    const float weights[4] = {0.5f, 0.5f, 0, 0}, colour[4] = {1, 1, 0, 1};
    m_Device->SetVertexShaderConstant(2, weights, 1);
    m_Device->SetVertexShaderConstant(3, colour, 1);
    m_Device->SetVertexShader(handle);
    ASSERT_EQ(m_Device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    // Halfway: the quad covers the middle half of the target.
    EXPECT_EQ(Pixel(10, 32) & 0xFFFFFF, 0u);
    // The left edge blends -1 and 0 to -0.5, pixel 16, and the right edge 0 and 1 to 0.5, pixel
    // 48. Reading only one stream would cover a different half, or put the quad in the wrong
    // place.
    EXPECT_EQ(Pixel(20, 32) & 0xFFFFFF, 0xFFFF00u);
    EXPECT_EQ(Pixel(43, 32) & 0xFFFFFF, 0xFFFF00u);
    EXPECT_EQ(Pixel(53, 32) & 0xFFFFFF, 0u);
    m_Device->SetStreamSource(0, nullptr, 0);
    m_Device->SetStreamSource(1, nullptr, 0);
    SafeRelease(vb[0]);
    SafeRelease(vb[1]);
}

// Two shaders of the same code (every fish head makes its own) share one
// compiled stage, and the second still draws once the first is deleted.
TEST_F(GlDevicePixelTest, ShadersOfTheSameCodeShareOneCompile)
{
    std::vector<uint32_t> tokens;
    std::string error;
    ASSERT_TRUE(VertexShaderAssemble("vs.1.1\n"
                                     "mov oPos, v0\n"
                                     "mov oD0, c3\n",
                                     &tokens, &error))
        << error;
    const uint32_t decl[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT4), D3DVSD_END()};
    auto* gl = dynamic_cast<GlDevice*>(m_Device);
    ASSERT_NE(gl, nullptr);
    // Counts are compared with this starting value and not with fixed numbers, so stages that
    // exist beforehand do not matter.
    const size_t before = gl->CompiledVertexStages();
    uint32_t first = 0, second = 0;
    ASSERT_EQ(m_Device->CreateVertexShader(decl, tokens.data(), &first, 0), D3D_OK);
    ASSERT_EQ(m_Device->CreateVertexShader(decl, tokens.data(), &second, 0), D3D_OK);
    EXPECT_NE(first, second);
    EXPECT_EQ(gl->CompiledVertexStages(), before + 1);
    const float quad[4][4] = {{-1, 1, 0.5f, 1}, {1, 1, 0.5f, 1}, {-1, -1, 0.5f, 1}, {1, -1, 0.5f, 1}};
    const float colour[4] = {0, 1, 1, 1};
    m_Device->SetVertexShaderConstant(3, colour, 1);
    m_Device->SetVertexShader(first);
    ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 16), D3D_OK);
    // Deletes the first shader while it is still the current one. The compiled stage must stay,
    // because the second handle uses it too.
    ASSERT_EQ(m_Device->DeleteVertexShader(first), D3D_OK);
    // Magenta instead of cyan tells the second draw from the first: if it drew nothing, the cyan
    // would remain.
    const float other[4] = {1, 0, 1, 1};
    m_Device->SetVertexShaderConstant(3, other, 1);
    m_Device->SetVertexShader(second);
    ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 16), D3D_OK);
    EXPECT_EQ(Pixel(32, 32) & 0xFFFFFF, 0xFF00FFu);
    ASSERT_EQ(m_Device->DeleteVertexShader(second), D3D_OK);
    // The shared stage has to go with the last shader that uses it.
    EXPECT_EQ(gl->CompiledVertexStages(), before);
}

// GL keeps a drawn managed texture's texels, so the device lets its own
// copy of them go; a lock gives them back as they were written (the unused
// byte of X8R8G8B8 as 255), and texels written then are drawn.
TEST_F(GlDevicePixelTest, ManagedTextureBytesComeBackAfterTheUpload)
{
    // For the 16-bit formats each word of texel holds two equal texels: 0xF800F800 is two reds in
    // R5G6B5, 0x83E0 is opaque green in A1R5G5B5 and 0xF00F is opaque blue in A4R4G4B4.
    struct Case {
        D3DFORMAT format;
        uint32_t bytesPerTexel;
        uint32_t keepMask; // the bits of each 32-bit word that must come back
        uint32_t texel;    // a texel written after the draw, as stored
        uint32_t want;     // and as drawn
    } cases[] = {
        {D3DFMT_A8R8G8B8, 4, 0xFFFFFFFF, 0xFF102030, 0x102030}, {D3DFMT_X8R8G8B8, 4, 0x00FFFFFF, 0x00102030, 0x102030},
        {D3DFMT_R5G6B5, 2, 0xFFFFFFFF, 0xF800F800, 0xFF0000},   {D3DFMT_A1R5G5B5, 2, 0xFFFFFFFF, 0x83E083E0, 0x00FF00},
        {D3DFMT_A4R4G4B4, 2, 0xFFFFFFFF, 0xF00FF00F, 0x0000FF},
    };
    for (const Case& c : cases) {
        IDirect3DTexture8* t = nullptr;
        ASSERT_EQ(m_Device->CreateTexture(4, 4, 2, 0, c.format, D3DPOOL_MANAGED, &t), D3D_OK);
        std::vector<uint8_t> written[2];
        for (uint32_t level = 0; level < 2; ++level) {
            const uint32_t side = 4 >> level;
            D3DLOCKED_RECT lr;
            ASSERT_EQ(t->LockRect(level, &lr, nullptr, 0), D3D_OK);
            for (uint32_t y = 0; y < side; ++y) {
                auto* row = static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch;
                for (uint32_t x = 0; x < side * c.bytesPerTexel; ++x) {
                    // The bytes differ by column, row and level, wrapping at 256, so mixed-up
                    // rows, levels or channels would show. Byte 0 of level 0 is 37, and byte 1 in
                    // row 1 of level 1 is 74 + 91 + 53 = 218.
                    row[x] = static_cast<uint8_t>(37 * (x + 1) + 91 * y + 53 * level);
                }
                // Keeps the rows without the padding Pitch may add, which is why the comparison
                // below indexes by y * rowBytes.
                written[level].insert(written[level].end(), row, row + side * c.bytesPerTexel);
            }
            t->UnlockRect(level);
        }
        m_Device->SetTexture(0, t);
        // This draw is what gets the texels handed to GL; without it the locks below would merely
        // read back what was never given away.
        Quad(0, 0, 64, 64, 0xFFFFFFFF);
        for (uint32_t level = 0; level < 2; ++level) {
            const uint32_t side = 4 >> level;
            D3DLOCKED_RECT lr;
            ASSERT_EQ(t->LockRect(level, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
            for (uint32_t y = 0; y < side; ++y) {
                const size_t rowBytes = side * c.bytesPerTexel;
                for (size_t x = 0; x < rowBytes; x += 4) {
                    uint32_t got = 0, want = 0;
                    std::memcpy(&got, static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch + x,
                                std::min<size_t>(4, rowBytes - x));
                    std::memcpy(&want, &written[level][y * rowBytes + x], std::min<size_t>(4, rowBytes - x));
                    // For X8R8G8B8 the mask leaves out the top byte, since the pattern's value
                    // there comes back as 255.
                    EXPECT_EQ(got & c.keepMask, want & c.keepMask) << c.format << " level " << level << " row " << y;
                }
            }
            t->UnlockRect(level);
        }
        D3DLOCKED_RECT lr;
        ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
        for (uint32_t y = 0; y < 4; ++y) {
            for (uint32_t x = 0; x < 4 * c.bytesPerTexel; x += 4) {
                // Copies one 32-bit word at a time, which is one texel in the 8888 formats and two
                // in the 16-bit ones, so a row takes four or two steps.
                std::memcpy(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch + x, &c.texel, 4);
            }
        }
        t->UnlockRect(0);
        m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        Quad(0, 0, 64, 64, 0xFFFFFFFF);
        EXPECT_EQ(Pixel(5, 5) & 0xFFFFFF, c.want) << c.format;
        m_Device->SetTexture(0, nullptr);
        SafeRelease(t);
    }
}

TEST_F(GlDevicePixelTest, VertexBlendWeighsTwoWorldMatrices)
{
    // World 0 moves left by one, world 1 right by one; half of each leaves
    // the quad where it is (over the middle).
    D3DMATRIX w0 = Identity(), w1 = Identity(), id = Identity();
    // With a weight of 0.5 the position becomes 0.5 (x - 1) + 0.5 (x + 1) = x. Taking only the
    // first matrix would light pixel 10 and only the second pixel 53, which the two black probes
    // rule out.
    w0._41 = -1;
    w1._41 = 1;
    m_Device->SetTransform(D3DTS_WORLD, &w0);
    m_Device->SetTransform(D3DTS_WORLD1, &w1);
    m_Device->SetTransform(D3DTS_VIEW, &id);
    m_Device->SetTransform(D3DTS_PROJECTION, &id);
    // One weight is stored per vertex for two matrices; the second matrix gets 1 minus that
    // weight.
    m_Device->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_1WEIGHTS);
    struct BV {
        float x, y, z, w;
        uint32_t c;
    } v[4] = {{-0.5f, 0.5f, 0.5f, 0.5f, 0xFF00FF00},
              {0.5f, 0.5f, 0.5f, 0.5f, 0xFF00FF00},
              {-0.5f, -0.5f, 0.5f, 0.5f, 0xFF00FF00},
              {0.5f, -0.5f, 0.5f, 0.5f, 0xFF00FF00}};
    m_Device->SetVertexShader(D3DFVF_XYZB1 | D3DFVF_DIFFUSE);
    ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(BV)), D3D_OK);
    EXPECT_EQ(Pixel(32, 32) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel(10, 32) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(53, 32) & 0xFFFFFF, 0u);
}

TEST_F(GlDevicePixelTest, SpecularHighlightAddsAfterTheStages)
{
    m_Device->SetRenderState(D3DRS_LIGHTING, 1);
    m_Device->SetRenderState(D3DRS_SPECULARENABLE, 1);
    // Without a local viewer the direction to the eye is the same at every vertex, so the half
    // vector equals the normal over the whole square and the power of 8 leaves the highlight at 1.
    m_Device->SetRenderState(D3DRS_LOCALVIEWER, 0);
    D3DMATERIAL8 m;
    m.Diffuse = {0.25f, 0.25f, 0.25f, 1};
    m.Specular = {0.5f, 0.5f, 0.5f, 1};
    m.Power = 8;
    m_Device->SetMaterial(&m);
    D3DLIGHT8 light;
    light.Diffuse = {1, 1, 1, 1};
    light.Specular = {1, 1, 1, 1};
    light.Direction = {0, 0, 1}; // straight into the screen: the half vector is the normal
    m_Device->SetLight(0, &light);
    m_Device->LightEnable(0, 1);
    LitSquare();
    // Diffuse 0.25 plus specular 0.5 is 0.75, or 191 in each channel.
    uint32_t c = static_cast<uint32_t>(std::lround(0.75 * 255));
    ExpectNear(Pixel(32, 32), (c << 16) | (c << 8) | c, 2, "diffuse plus specular");
}

TEST_F(GlDevicePixelTest, VertexShaderInstructionsCompute)
{
    // Row n is loaded into register cn. The values keep every expected result between 0 and 1,
    // because the colour output cannot show anything beyond that range.
    const float constants[6][4] = {{2, 0.5f, 0.25f, 4},   {0.25f, 0.5f, 0.75f, 1}, {0.5f, 0.25f, 0.125f, 1},
                                   {0.1f, 0.2f, 0.3f, 1}, {16, 1.75f, -2, 0.5f},   {0.5f, 0.5f, 0, 2}};
    // Some results by hand: dp3 is 0.125 + 0.125 + 0.09375 = 0.34375, log of 4 is 2 and times 0.25
    // gives 0.5, and a0.x = 2 makes c[a0.x + 1] read c3. m3x3 takes three registers in a row, c1
    // to c3, as its matrix.
    struct Case {
        const char* body;
        float r, g, b;
    } cases[] = {
        {"add oD0, c1, c2", 0.75f, 0.75f, 0.875f},
        {"mad oD0, c1, c0.y, c2", 0.625f, 0.5f, 0.5f},
        {"dp3 oD0, c1, c2", 0.34375f, 0.34375f, 0.34375f},
        {"rcp oD0, c0.w", 0.25f, 0.25f, 0.25f},
        {"rsq oD0, c4.x", 0.25f, 0.25f, 0.25f},
        {"slt oD0, c1, c2", 1, 0, 0},
        {"sge oD0, c1, c2", 0, 1, 1},
        {"min oD0, c1, c2", 0.25f, 0.25f, 0.125f},
        {"frc oD0, c4.y", 0.75f, 0.75f, 0.75f},
        {"exp oD0, c4.z", 0.25f, 0.25f, 0.25f},
        {"log r0, c0.w\nmul oD0, r0, c0.z", 0.5f, 0.5f, 0.5f},
        {"mov a0.x, c0.x\nmov oD0, c[a0.x + 1]", 0.1f, 0.2f, 0.3f},
        {"m3x3 oD0.xyz, c1, c1", 0.875f, 0.34375f, 0.35f},
        {"lit oD0, c5", 1, 0.5f, 0.25f},
        {"add oD0, -c1.wzyx, c1.wwww", 0, 0.25f, 0.5f},
        {"mov oD0, c1\nmov oD0.y, c3.x", 0.25f, 0.1f, 0.75f},
    };
    const uint32_t decl[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()};
    const float quad[4][3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {-1, -1, 0.5f}, {1, -1, 0.5f}};
    // Passes the shader's oD0 through unchanged, so the pixel shows the instruction's result and
    // nothing from a texture.
    m_Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    m_Device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    m_Device->SetVertexShaderConstant(0, constants, 6);
    for (const Case& c : cases) {
        std::vector<uint32_t> tokens;
        std::string error;
        // Every body is placed after the same position move, so the quad covers the target and
        // only the colour depends on the instruction tested.
        ASSERT_TRUE(VertexShaderAssemble(std::string("vs.1.1\nmov oPos, v0\n") + c.body + "\n", &tokens, &error))
            << c.body << ": " << error;
        uint32_t handle = 0;
        ASSERT_EQ(m_Device->CreateVertexShader(decl, tokens.data(), &handle, 0), D3D_OK) << c.body;
        m_Device->SetVertexShader(handle);
        ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 12), D3D_OK);
        auto q = [](float v) { return static_cast<uint32_t>(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255)); };
        ExpectNear(Pixel(32, 32), (q(c.r) << 16) | (q(c.g) << 8) | q(c.b), 1, c.body);
        m_Device->DeleteVertexShader(handle);
    }
}

TEST_F(GlDevicePixelTest, LinesAndPointsLandOnPixelCentres)
{
    // Direct3D 8 puts pixel centres at whole coordinates and GL at halves, so a line at y = 10
    // must fill row 10 alone. Without the half-pixel shift it would lie on the border between two
    // rows.
    RhwVertex line[2] = {{2, 10, 0.5f, 1, 0xFFFFFFFF, 0, 0}, {20, 10, 0.5f, 1, 0xFFFFFFFF, 0, 0}};
    RhwVertex point[1] = {{30, 40, 0.5f, 1, 0xFFFF0000, 0, 0}};
    m_Device->SetVertexShader(0x144);
    ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, sizeof(RhwVertex)), D3D_OK);
    ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, point, sizeof(RhwVertex)), D3D_OK);
    EXPECT_EQ(Pixel(5, 10) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Pixel(5, 9) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(5, 11) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(30, 40) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Pixel(31, 40) & 0xFFFFFF, 0u);
}

TEST_F(GlDevicePixelTest, IndexedVertexBlendPicksPaletteMatrices)
{
    D3DMATRIX id = Identity(), moved = Identity();
    moved._41 = -0.5f; // world matrix 5: half a screen to the left
    m_Device->SetTransform(GfxTestWorld(5), &moved);
    m_Device->SetTransform(D3DTS_VIEW, &id);
    m_Device->SetTransform(D3DTS_PROJECTION, &id);
    m_Device->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_1WEIGHTS);
    // Turns on the choice of matrices by vertex; without it the blend would use world matrices 0
    // and 1, whatever indices the vertex holds.
    m_Device->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 1);
    // Follows the format used below: position, one weight, four index bytes in one word, then the
    // colour, 24 bytes in all. XYZB2 counts the index word as its second blend value.
    struct SV {
        float x, y, z, weight;
        uint32_t indices, colour;
    };
    // The first index is the lowest byte of the word, so a plain 5 gives indices 5, 0, 0, 0.
    const uint32_t idx = 5; // first index 5, the second 0 (weight 0)
    SV v[4] = {{0, 0.5f, 0.5f, 1, idx, 0xFF00FFFF},
               {0.5f, 0.5f, 0.5f, 1, idx, 0xFF00FFFF},
               {0, -0.5f, 0.5f, 1, idx, 0xFF00FFFF},
               {0.5f, -0.5f, 0.5f, 1, idx, 0xFF00FFFF}};
    m_Device->SetVertexShader(D3DFVF_XYZB2 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_DIFFUSE);
    ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(SV)), D3D_OK);
    // Drawn over x in [-0.5, 0): pixels 16..31.
    EXPECT_EQ(Pixel(20, 32) & 0xFFFFFF, 0x00FFFFu);
    // Had the unmoved matrix been used, the quad would cover pixels 32 to 47 and light this one.
    EXPECT_EQ(Pixel(40, 32) & 0xFFFFFF, 0u);
}

} // namespace
