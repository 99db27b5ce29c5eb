/*
 * Checks that a movie is decoded into a texture at the right time and in the right layout,
 * whatever texture the device hands back. Tests of the whole path build the graph from a file, run
 * it, then move a virtual clock and poll, comparing the texture with separately decoded pictures.
 * Tests of the copying skip the clock: after the build they hand a picture straight to
 * DoRenderSample and read the texels back. A device that alters format or size stands in for
 * hardware with limits of its own.
 */
#include "engine/platform/TextureRenderer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "../../host/video/MovieTestFiles.h"
#include "host/gfx/null/NullDevice.h"
#include "host/gfx/null/NullGfxConfig.h"
#include "host/os/HostClock.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

using namespace movie_test;

namespace {

const char* const kLogoName = "data\\mov\\Vorthe_Logo_OP.mpg";

enum class TextureSize { AsAsked, Half, PowerOfTwo };

// Rounds up to a power of two: 320 gives 512, 240 gives 256, and a value that is one already stays
// as it is.
uint32_t PowerOfTwo(uint32_t n)
{
    uint32_t p = 1;
    while (p < n) {
        p *= 2;
    }
    return p;
}

// A null device whose textures come out in another format or size than
// asked, as a device with its own limits may make them.
class AlteringDevice : public NullDevice {
public:
    AlteringDevice(D3DFORMAT format, TextureSize size)
        : NullDevice(NullGfxDefaultConfig().adapters[0], 0, nullptr), m_Format(format), m_Size(size)
    {}
    HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture8** texture) override
    {
        if (m_Size == TextureSize::Half) {
            width /= 2, height /= 2;
        } else if (m_Size == TextureSize::PowerOfTwo) {
            width = PowerOfTwo(width), height = PowerOfTwo(height);
        }
        // The format asked for is dropped in favour of m_Format, so the renderer has to look at
        // the finished texture to learn what it got.
        return NullDevice::CreateTexture(width, height, levels, usage, m_Format, pool, texture);
    }

private:
    D3DFORMAT m_Format;
    TextureSize m_Size;
};

class TextureRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With a virtual clock starting at 0, the tests decide which picture is due instead of
        // depending on the speed of the machine.
        HostClockUseVirtual(true);
        HostClockSetMicros(0);
        m_Device = m_Null.Device();
        ASSERT_NE(m_Device, nullptr);
    }
    void TearDown() override { HostClockUseVirtual(false); }

    NullDeviceScope m_Null{NullDeviceScope::DeviceOnly{}};
    IDirect3DDevice8* m_Device = nullptr;
};

// The texture's level 0 as bytes, rows packed.
std::vector<uint8_t> ReadTexture(IDirect3DTexture8* texture, uint32_t bytesPerTexel)
{
    D3DSURFACE_DESC desc;
    D3DLOCKED_RECT locked;
    std::vector<uint8_t> out;
    // A failure gives an empty vector, which differs from the filled ones the tests expect.
    if (FAILED(texture->GetLevelDesc(0, &desc)) || FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) {
        return out;
    }
    for (uint32_t y = 0; y < desc.Height; ++y) {
        // Pitch may exceed the bytes of a row, so rows are found by pitch and only their texels
        // are copied.
        const uint8_t* row = static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch;
        out.insert(out.end(), row, row + desc.Width * bytesPerTexel);
    }
    texture->UnlockRect(0);
    return out;
}

// What a picture becomes in an A8R8G8B8 texture of the video's size.
std::vector<uint8_t> AsArgb(const std::vector<uint8_t>& bgr, int width, int height, int pitch)
{
    std::vector<uint8_t> out;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &bgr[size_t(y) * pitch + size_t(x) * 3];
            // Both layouts hold blue first in memory, so the colour bytes keep their order and
            // only an opaque alpha is added.
            out.insert(out.end(), {p[0], p[1], p[2], 255});
        }
    }
    return out;
}

} // namespace

TEST_F(TextureRendererTest, BuildsATextureOfTheVideosSize)
{
    CTextureRenderer renderer;
    ASSERT_EQ(renderer.BuildGraph(m_Device, kLogoName), S_OK);
    EXPECT_EQ(renderer.GetVideoWidth(), 320);
    EXPECT_EQ(renderer.GetVideoHeight(), 240);
    // 320 * 3 bytes is already a multiple of 4, so these rows have no padding.
    EXPECT_EQ(renderer.GetVideoPitch(), 960);
    EXPECT_EQ(renderer.GetTextureWidth(), 320u);
    EXPECT_EQ(renderer.GetTextureHeight(), 240u);
    EXPECT_EQ(renderer.GetTextureFormat(), D3DFMT_A8R8G8B8);
    ASSERT_NE(renderer.GetTexture(), nullptr);
    auto creates = dynamic_cast<NullDevice*>(m_Device)->CallsNamed("CreateTexture");
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0]->args, (std::vector<uint32_t>{320, 240, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED}));
    renderer.Teardown();
    EXPECT_EQ(renderer.GetTexture(), nullptr);
    EXPECT_EQ(renderer.Run(), E_FAIL);
}

TEST_F(TextureRendererTest, PlaysTheMovieIntoTheTextureAndReportsTheEndOnce)
{
    MovieDecoder decoder;
    ASSERT_EQ(decoder.Open(LogoMovieBytes()), S_OK);
    // A separate decoder supplies the expected pictures, so the renderer is not compared with
    // itself.
    DecodedMovie expected = DecodeAll(decoder);
    ASSERT_EQ(expected.frames.size(), 75u);

    CTextureRenderer renderer;
    ASSERT_EQ(renderer.BuildGraph(m_Device, kLogoName), S_OK);
    ASSERT_EQ(renderer.Run(), S_OK);
    // The decode thread runs ahead while each step uploads the picture that is
    // due; the texture always holds exactly that picture.
    int ends = 0;
    int64_t endedAt = -1;
    for (int64_t now = 0; now < 4000000; now += 10000) {
        HostClockSetMicros(uint64_t(now));
        // The order matters: the clock moves first, then comes the poll, then the read, so a
        // picture due at this time must be in the texture once the poll returns.
        if (renderer.PollCompletion()) {
            ++ends;
            endedAt = now;
        }
        int due = -1;
        // There is no break, so later matches replace earlier ones and the last picture already
        // begun is the one expected.
        for (size_t i = 0; i < expected.frames.size(); ++i) {
            if (expected.frames[i].startMicros <= now) {
                due = int(i);
            }
        }
        if (due < 0) {
            continue;
        }
        ASSERT_EQ(ReadTexture(renderer.GetTexture(), 4), AsArgb(expected.frames[due].pixels, 320, 240, 960))
            << "at " << now << " us, picture " << due;
    }
    EXPECT_EQ(ends, 1);
    // The end may not be reported before the last picture is over, and must be reported by the
    // first 10 ms step that reaches that time.
    EXPECT_GE(endedAt, expected.frames.back().endMicros);
    EXPECT_LT(endedAt, expected.frames.back().endMicros + 10000);
}

TEST_F(TextureRendererTest, MissingAndBrokenMoviesFailTheBuild)
{
    // Read before the scratch folder is set up, since relative paths lead into that folder
    // afterwards.
    std::vector<uint8_t> logo = LogoMovieBytes();
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.Ok());
    ASSERT_TRUE(dir.Write("junk.mpg", std::vector<uint8_t>(20000, 0xB3)));
    ASSERT_TRUE(dir.Write("cut.mpg", std::vector<uint8_t>(logo.begin(), logo.begin() + logo.size() / 3)));
    for (const char* name : {"missing.mpg", "junk.mpg"}) {
        CTextureRenderer renderer;
        EXPECT_EQ(renderer.BuildGraph(m_Device, name), E_FAIL) << name;
        EXPECT_EQ(renderer.GetTexture(), nullptr);
        // After a failed build the renderer stays idle: it refuses to run and reports no end.
        EXPECT_EQ(renderer.Run(), E_FAIL);
        EXPECT_EQ(renderer.PollCompletion(), 0);
    }
    // A movie cut short plays what it has and ends.
    CTextureRenderer renderer;
    ASSERT_EQ(renderer.BuildGraph(m_Device, "cut.mpg"), S_OK);
    ASSERT_EQ(renderer.Run(), S_OK);
    int ends = 0;
    // 400 steps of 10 ms cover 4 seconds. Polling goes on after the movie has ended, so an end
    // reported twice would bring the sum to 2.
    for (int step = 0; step < 400; ++step) {
        ends += renderer.PollCompletion();
        HostClockAdvanceMicros(10000);
    }
    EXPECT_EQ(ends, 1);
}

TEST_F(TextureRendererTest, CopiesPaddedRowsIntoEitherTextureFormat)
{
    // Three pixels a row: 9 bytes padded to 12. Rows are copied as they come.
    const uint8_t picture[24] = {
        10, 20, 30, 0xFF, 0x80, 0x08, 0,    0,    0,    0xEE, 0xEE, 0xEE, // first row, then padding
        1,  2,  3,  4,    5,    6,    0xF8, 0xF8, 0xF8, 0xEE, 0xEE, 0xEE, // second row
    };
    // The first pixel has blue 10, green 20 and red 30. In 16 bits that is 0x8000 + 0x0C00 +
    // 0x0040 + 0x0001 = 0x8C41, stored as 0x41, 0x8C.
    struct Case {
        D3DFORMAT format;
        HRESULT build;
        std::vector<uint8_t> texels;
    } cases[] = {
        {D3DFMT_A8R8G8B8, S_OK, {10, 20, 30, 255, 0xFF, 0x80, 0x08, 255, 0,    0,    0,    255,
                                 1,  2,  3,  255, 4,    5,    6,    255, 0xF8, 0xF8, 0xF8, 255}},
        // 0x8000 + (red & 0xF8) << 7 + (green & 0xF8) << 2 + blue >> 3, little-endian.
        {D3DFMT_A1R5G5B5, S_OK, {0x41, 0x8C, 0x1F, 0x86, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0xFF, 0xFF}},
        {D3DFMT_X8R8G8B8, VFW_E_TYPE_NOT_ACCEPTED, {}},
        {D3DFMT_R5G6B5, VFW_E_TYPE_NOT_ACCEPTED, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.format));
        // Declared before the renderer so that it is destroyed after it.
        AlteringDevice device(c.format, TextureSize::AsAsked);
        CTextureRenderer renderer;
        ASSERT_EQ(renderer.BuildGraph(&device, kLogoName), c.build);
        // Replaces the movie's size with 3 by 2. The negative height, which marks top-down rows in
        // Windows bitmaps, is kept as 2, and the picture's first row lands in the texture's first
        // row.
        ASSERT_EQ(renderer.SetMediaType(3, -2), c.build);
        if (FAILED(c.build)) {
            EXPECT_EQ(renderer.GetTexture(), nullptr);
            continue;
        }
        EXPECT_EQ(renderer.GetVideoHeight(), 2);
        EXPECT_EQ(renderer.GetVideoPitch(), 12);
        ASSERT_EQ(renderer.DoRenderSample(picture), S_OK);
        uint32_t size = c.format == D3DFMT_A8R8G8B8 ? 4 : 2;
        EXPECT_EQ(ReadTexture(renderer.GetTexture(), size), c.texels);
        renderer.Teardown();
    }
}

TEST_F(TextureRendererTest, AFailedLockLosesOnlyThatFrame)
{
    CTextureRenderer renderer;
    ASSERT_EQ(renderer.BuildGraph(m_Device, kLogoName), S_OK);
    std::vector<uint8_t> picture(size_t(960) * 240, 0x40);
    D3DLOCKED_RECT held;
    ASSERT_EQ(renderer.GetTexture()->LockRect(0, &held, nullptr, 0), D3D_OK); // someone else holds the lock
    // The failed lock reaches the caller as E_FAIL but leaves no lasting state: once the lock is
    // free, the same picture goes through.
    EXPECT_EQ(renderer.DoRenderSample(picture.data()), E_FAIL);
    renderer.GetTexture()->UnlockRect(0);
    EXPECT_EQ(renderer.DoRenderSample(picture.data()), S_OK);
    EXPECT_EQ(ReadTexture(renderer.GetTexture(), 4)[0], 0x40);
}

TEST_F(TextureRendererTest, ATextureLargerThanTheVideoGetsThePictureInItsCorner)
{
    AlteringDevice device(D3DFMT_A8R8G8B8, TextureSize::PowerOfTwo);
    CTextureRenderer renderer;
    ASSERT_EQ(renderer.BuildGraph(&device, kLogoName), S_OK);
    EXPECT_EQ(renderer.GetTextureWidth(), 512u);
    EXPECT_EQ(renderer.GetTextureHeight(), 256u);
    std::vector<uint8_t> picture(size_t(960) * 240, 0x7F);
    ASSERT_EQ(renderer.DoRenderSample(picture.data()), S_OK);
    std::vector<uint8_t> texels = ReadTexture(renderer.GetTexture(), 4);
    ASSERT_EQ(texels.size(), size_t(512) * 256 * 4);
    // The points lie on both sides of the picture's edges: column 319 and row 239 are its last,
    // 320 and 240 the first ones outside, which must still be 0. A stretched picture would fill
    // them too.
    for (uint32_t y : {0u, 239u, 240u, 255u}) {
        for (uint32_t x : {0u, 319u, 320u, 511u}) {
            uint8_t expected = x < 320 && y < 240 ? 0x7F : 0;
            EXPECT_EQ(texels[(size_t(y) * 512 + x) * 4], expected) << x << "," << y;
        }
    }
}

TEST_F(TextureRendererTest, ATextureSmallerThanTheVideoGetsThePartThatFits)
{
    AlteringDevice device(D3DFMT_A8R8G8B8, TextureSize::Half);
    CTextureRenderer renderer;
    ASSERT_EQ(renderer.BuildGraph(&device, kLogoName), S_OK);
    EXPECT_EQ(renderer.GetTextureWidth(), 160u);
    EXPECT_EQ(renderer.GetTextureHeight(), 120u);
    std::vector<uint8_t> picture(size_t(960) * 240);
    for (size_t i = 0; i < picture.size(); ++i) {
        // Row numbers reach 239 and fit in a byte. Texture row 119 must then hold 119, which shows
        // cropping; a picture shrunk to half would have a value near 238 there.
        picture[i] = uint8_t(i / 960); // each row its own value
    }
    ASSERT_EQ(renderer.DoRenderSample(picture.data()), S_OK);
    std::vector<uint8_t> texels = ReadTexture(renderer.GetTexture(), 4);
    ASSERT_EQ(texels.size(), size_t(160) * 120 * 4);
    EXPECT_EQ(texels[0], 0);
    EXPECT_EQ(texels[size_t(119) * 160 * 4], 119);
}
