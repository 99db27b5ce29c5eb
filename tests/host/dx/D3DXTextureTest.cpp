/*
 * Builds DDS files in memory, loads them through the D3DX texture calls on a null device, and
 * compares the levels, formats and error codes that come out. Most tests encode a picture with
 * EncodeDds, pass it to FromMemory, and read the result back with LevelBytes, which locks a level
 * and strips its row padding. The failure tests also check that the output pointer is null after a
 * refused load. A NullDeviceScope has to be alive for as long as the textures made from its
 * device.
 */
#include "host/dx/D3DXTexture.h"

#include <gtest/gtest.h>

#include <cstring>

#include "host/dx/DdsImage.h"
#include "host/dx/DxtCodec.h"
#include "sampledata/DdsWrite.h"
#include "support/NullDeviceScope.h"

namespace {

// Odd squares are opaque green and even ones half-transparent white, so neighbouring texels differ
// in alpha as well as colour, and a shifted row or column shows up in the bytes.
SampleImage Checker(uint32_t w, uint32_t h)
{
    SampleImage img(w, h);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            img.At(x, y) = ((x + y) & 1) ? 0xFF20A040u : 0x80FFFFFFu;
        }
    }
    return img;
}

// The bytes of one level as the texture holds them, row by row.
Bytes LevelBytes(IDirect3DTexture8* tex, uint32_t level, D3DFORMAT format)
{
    D3DSURFACE_DESC desc;
    EXPECT_EQ(tex->GetLevelDesc(level, &desc), D3D_OK);
    // The row count comes from the layout and not from desc.Height, because a DXT row covers a
    // line of 4 by 4 blocks.
    DdsLevel layout = DdsLevelLayout(format, desc.Width, desc.Height);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(tex->LockRect(level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    Bytes out;
    const uint8_t* p = static_cast<const uint8_t*>(locked.pBits);
    for (uint32_t r = 0; r < layout.rows; ++r) {
        // Rows start Pitch bytes apart, which may be more than rowBytes. Copying just rowBytes
        // leaves the padding out of the comparison.
        out.insert(out.end(), p + size_t(r) * locked.Pitch, p + size_t(r) * locked.Pitch + layout.rowBytes);
    }
    tex->UnlockRect(level);
    return out;
}

// A mips value of 0 asks for the full chain, any other value used here for that many levels. The
// default key of 0 means no colour key.
HRESULT FromMemory(IDirect3DDevice8* device, const Bytes& file, uint32_t mips, IDirect3DTexture8** tex,
                   D3DCOLOR key = 0)
{
    return D3DXCreateTextureFromFileInMemoryEx(device, file.data(), file.size(), D3DX_DEFAULT, D3DX_DEFAULT, mips, 0,
                                               D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR,
                                               key, nullptr, nullptr, tex);
}

} // namespace

TEST(D3DXTexture, LoadsEveryFormatWithItsLevels)
{
    NullDeviceScope gfx{NullDeviceScope::DeviceOnly{}};
    const D3DFORMAT formats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5,
                                 D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_DXT1,   D3DFMT_DXT2,
                                 D3DFMT_DXT3,     D3DFMT_DXT4,     D3DFMT_DXT5};
    SampleImage img = Checker(16, 8);
    for (D3DFORMAT f : formats) {
        Bytes file = EncodeDds(img, f, 3);
        DdsImage parsed;
        ASSERT_TRUE(DdsParse(file.data(), file.size(), &parsed)) << f;
        ASSERT_EQ(parsed.levelCount, 3u);
        IDirect3DTexture8* tex = nullptr;
        ASSERT_EQ(FromMemory(gfx.Device(), file, 3, &tex), D3D_OK) << f;
        ASSERT_EQ(tex->GetLevelCount(), 3u);
        D3DSURFACE_DESC desc;
        // Two halvings of 16 by 8 give 4 by 2. For the DXT formats that is smaller than a block,
        // yet the level still reports its size in texels.
        tex->GetLevelDesc(2, &desc);
        EXPECT_EQ(desc.Format, f);
        EXPECT_EQ(desc.Width, 4u);
        EXPECT_EQ(desc.Height, 2u);
        for (uint32_t level = 0; level < 3; ++level) {
            const DdsLevel& l = parsed.levels[level];
            // The texture must hold the file's own bytes for the level, so a load that decoded and
            // encoded again, or built the levels itself, would fail here.
            EXPECT_EQ(LevelBytes(tex, level, f), Bytes(l.bits, l.bits + l.size)) << f << " level " << level;
        }
        tex->Release();
    }
}

TEST(D3DXTexture, MakesMissingLevelsByAveraging)
{
    NullDeviceScope gfx{NullDeviceScope::DeviceOnly{}};
    // The left 2 by 2 block mixes four colours and the right one is uniform, so each block
    // averages to one texel of level 1 and any bleeding between the blocks is visible.
    SampleImage img(4, 2);
    img.At(0, 0) = 0xFF000000;
    img.At(1, 0) = 0xFF0000FF;
    img.At(0, 1) = 0xFF00FF00;
    img.At(1, 1) = 0xFFFF0000;
    img.At(2, 0) = img.At(3, 0) = img.At(2, 1) = img.At(3, 1) = 0x00FFFFFF;
    Bytes file = EncodeDds(img, D3DFMT_A8R8G8B8, 1);
    IDirect3DTexture8* tex = nullptr;
    ASSERT_EQ(FromMemory(gfx.Device(), file, 0, &tex), D3D_OK); // 0: the full chain
    ASSERT_EQ(tex->GetLevelCount(), 3u);                        // 4x2, 2x1, 1x1
    Bytes level1 = LevelBytes(tex, 1, D3DFMT_A8R8G8B8);
    ASSERT_EQ(level1.size(), 8u);
    uint32_t left, right;
    std::memcpy(&left, &level1[0], 4);
    std::memcpy(&right, &level1[4], 4);
    // 255 / 4 is 63.75, which rounds to 64, or 0x40; cutting the fraction off would give 0x3F.
    EXPECT_EQ(left, 0xFF404040u); // (0+0+0+FF)/4, (0+0+FF+0)/4, (0+FF+0+0)/4 rounded
    EXPECT_EQ(right, 0x00FFFFFFu);
    tex->Release();

    // A compressed file's missing levels are made too: decoded, averaged,
    // encoded again.
    Bytes dxt = EncodeDds(SampleImage(16, 16, 0xFF3366CC), D3DFMT_DXT5, 2);
    ASSERT_EQ(FromMemory(gfx.Device(), dxt, 0, &tex), D3D_OK);
    // The chain is 16, 8, 4, 2, 1. The file brings the first two levels, and the other three have
    // to be made.
    ASSERT_EQ(tex->GetLevelCount(), 5u);
    Bytes smallest = LevelBytes(tex, 4, D3DFMT_DXT5);
    // A 1 by 1 level still takes a whole DXT5 block of 16 bytes.
    ASSERT_EQ(smallest.size(), 16u);
    std::vector<uint32_t> texels = DxtDecode(D3DFMT_DXT5, smallest.data(), 1, 1);
    EXPECT_EQ(texels[0] >> 24, 0xFFu);
    // DXT endpoints keep five bits of red and blue, so 0x33 may return as 6 of 31, about 49
    // against 51. The tolerance allows for that, and for the repeated encoding.
    EXPECT_NEAR(int((texels[0] >> 16) & 255), 0x33, 8);
    EXPECT_NEAR(int(texels[0] & 255), 0xCC, 8);
    tex->Release();
    // Asking for one level of a mipped file gives one.
    ASSERT_EQ(FromMemory(gfx.Device(), dxt, 1, &tex), D3D_OK);
    EXPECT_EQ(tex->GetLevelCount(), 1u);
    tex->Release();
}

TEST(D3DXTexture, RefusesBrokenFiles)
{
    NullDeviceScope gfx{NullDeviceScope::DeviceOnly{}};
    const Bytes good = EncodeDds(Checker(8, 8), D3DFMT_R5G6B5, 4);
    // Copies the good file and overwrites four bytes at an offset counted from the start of the
    // file, so each case breaks the header in one place.
    auto patched = [&](size_t at, uint32_t v) {
        Bytes b = good;
        std::memcpy(&b[at], &v, 4);
        return b;
    };
    struct Case {
        const char* what;
        Bytes file;
    };
    // The sizes here test arithmetic as well as limits. A width of 64 needs 64 * 8 * 2 = 1024
    // bytes for the first level, while the four real levels take 128 + 32 + 8 + 2 = 170. A width
    // of 0x80000000 at two bytes a texel is 2^32, which would wrap to 0 in 32 bits.
    const Case cases[] = {
        {"empty", {}},
        {"header only, cut", Bytes(good.begin(), good.begin() + 100)},
        {"level data cut", Bytes(good.begin(), good.end() - 1)},
        {"wrong magic", patched(0, 0x20534443)},
        {"wrong header size", patched(4, 120)},
        {"zero height", patched(12, 0)},
        {"zero width", patched(16, 0)},
        {"huge width", patched(16, 0x80000000u)},
        {"wider than the data", patched(16, 64)},
        {"pixel format size", patched(76, 31)},
        {"unknown masks", patched(92, 0x00FF)},
        {"unknown four cc",
         [&] {
             // The format flags are changed along with the code, since the good file describes its
             // pixels by masks and the code at offset 84 would otherwise not be consulted.
             Bytes b = patched(80, 0x4);
             uint32_t cc = MakeFourCC('A', 'T', 'I', '1');
             std::memcpy(&b[84], &cc, 4);
             return b;
         }()},
        {"cube map", patched(112, 0x200)},
    };
    for (const Case& c : cases) {
        // Starts as a non-null value, so the null check below proves that the failed call cleared
        // it.
        IDirect3DTexture8* tex = reinterpret_cast<IDirect3DTexture8*>(1);
        // One level is asked for, yet the file that lacks its last byte is refused too: the levels
        // the header declares are checked even when they are not wanted.
        EXPECT_EQ(FromMemory(gfx.Device(), c.file, 1, &tex), D3DERR_INVALIDCALL) << c.what;
        EXPECT_EQ(tex, nullptr) << c.what;
    }
    // A lying mip count is cut at the full chain.
    IDirect3DTexture8* tex = nullptr;
    ASSERT_EQ(FromMemory(gfx.Device(), patched(28, 99), 0, &tex), D3D_OK);
    // 8 by 8 has the levels 8, 4, 2 and 1, whatever the header claims.
    EXPECT_EQ(tex->GetLevelCount(), 4u);
    tex->Release();
    // What this layer does not do says so.
    EXPECT_EQ(FromMemory(gfx.Device(), good, 1, &tex, 0xFF000000), E_NOTIMPL);
    EXPECT_EQ(D3DXCreateTextureFromFileExA(gfx.Device(), "no_such_file.dds", D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                           D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR, 0,
                                           nullptr, nullptr, &tex),
              D3DERR_NOTFOUND);
    EXPECT_EQ(tex, nullptr);
}

TEST(D3DXTexture, DeviceFailuresPassUp)
{
    NullDeviceScope gfx{NullDeviceScope::DeviceOnly{}};
    Bytes file = EncodeDds(Checker(8, 8), D3DFMT_A8R8G8B8, 1);
    IDirect3DTexture8* tex = nullptr;
    // Set just before the load, so the CreateTexture inside it fails. The caller must get that
    // same code, not the D3DERR_INVALIDCALL that stands for a bad file.
    NullGfxFailCall("CreateTexture", 1, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(FromMemory(gfx.Device(), file, 1, &tex), D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(tex, nullptr);
}

TEST(D3DXTexture, CreatesEmptyTextures)
{
    NullDeviceScope gfx{NullDeviceScope::DeviceOnly{}};
    IDirect3DTexture8* tex = nullptr;
    ASSERT_EQ(D3DXCreateTexture(gfx.Device(), 16, 16, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &tex), D3D_OK);
    D3DSURFACE_DESC desc;
    tex->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 16u);
    EXPECT_EQ(desc.Format, D3DFMT_R5G6B5);
    EXPECT_EQ(tex->GetLevelCount(), 1u);
    tex->Release();
    ASSERT_EQ(D3DXCreateTexture(gfx.Device(), 64, 32, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex), D3D_OK);
    // The longer side sets the count: 64, 32, 16, 8, 4, 2, 1, with the height staying at 1 once it
    // gets there.
    EXPECT_EQ(tex->GetLevelCount(), 7u);
    tex->Release();
}

TEST(D3DXTexture, ReadsTwentyFourBitPicturesAsX8R8G8B8)
{
    NullDeviceScope gfx{NullDeviceScope::DeviceOnly{}};
    // A 2 by 2 picture of three-byte texels (blue, green, red), and a level
    // below it, each row padded to nothing.
    Bytes file(128, 0);
    auto put = [&](size_t at, uint32_t v) {
        // Written low byte first, as DDS stores its fields, whatever the byte order of the host.
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put(0, 0x20534444);
    put(4, 124);
    put(8, 0x1 | 0x2 | 0x4 | 0x1000 | 0x20000);
    put(12, 2); // height
    put(16, 2); // width
    put(28, 2); // levels
    put(76, 32);
    put(80, 0x40); // RGB
    put(88, 24);
    put(92, 0xFF0000);
    put(96, 0xFF00);
    put(100, 0xFF);
    put(108, 0x1000 | 0x8 | 0x400000);
    // Twelve bytes for the first level and three for the second. A row of two texels is 6 bytes
    // and is not rounded up to 8.
    const uint8_t texels[] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0x01, 0x02, 0x03};
    file.insert(file.end(), texels, texels + sizeof texels);

    IDirect3DTexture8* tex = nullptr;
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(gfx.Device(), file.data(), file.size(), D3DX_DEFAULT, D3DX_DEFAULT,
                                                  D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR,
                                                  D3DX_FILTER_LINEAR, 0, &info, nullptr, &tex),
              D3D_OK);
    // The info describes the file, while the texture below has the wider format the texels were
    // expanded to.
    EXPECT_EQ(info.Format, D3DFMT_R8G8B8);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(tex->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    // The added fourth byte is 0xFF, so the texels stay opaque if the X byte is read as alpha.
    EXPECT_EQ(LevelBytes(tex, 0, D3DFMT_X8R8G8B8),
              (Bytes{0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0xFF, 0x70, 0x80, 0x90, 0xFF, 0xA0, 0xB0, 0xC0, 0xFF}));
    // This level comes from the file. Averaging the first one would give a blue of (0x10 + 0x40 +
    // 0x70 + 0xA0) / 4 = 0x58 instead of 0x01.
    EXPECT_EQ(LevelBytes(tex, 1, D3DFMT_X8R8G8B8), (Bytes{0x01, 0x02, 0x03, 0xFF}));
    tex->Release();

    // Cut short by a byte, the file is refused.
    file.pop_back();
    EXPECT_EQ(FromMemory(gfx.Device(), file, 0, &tex), D3DERR_INVALIDCALL);
    EXPECT_EQ(tex, nullptr);
}
