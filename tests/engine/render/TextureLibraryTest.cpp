/*
 * Checks how the texture library finds, caches and releases textures, both from loose DDS files
 * and from a pack that holds several. The tests write files into a scratch folder, ask for a name,
 * then delete or replace the file and ask again: an unchanged answer proves a cache hit, a changed
 * one a fresh load. Cached entries depend on the current folder plus the name, and they last until
 * ReleaseAll.
 */
#include "engine/render/TextureLibrary.h"

#include <gtest/gtest.h>

#include "engine/platform/LzFile.h"
#include "sampledata/DdsWrite.h"
#include "sampledata/PackWrite.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

namespace {

// A8R8G8B8 stores the colour as the same 32-bit value, so FirstTexel can compare it exactly, with
// no compression loss.
Bytes Dds(uint32_t colour, uint32_t size = 4) { return EncodeDds(SampleImage(size, size, colour), D3DFMT_A8R8G8B8, 1); }

uint32_t FirstTexel(IDirect3DTexture8* tex)
{
    // Reads the top level only. The texel has to be copied out before UnlockRect, as pBits is
    // valid only while the lock is held.
    D3DLOCKED_RECT locked;
    EXPECT_EQ(tex->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    uint32_t v = *static_cast<const uint32_t*>(locked.pBits);
    tex->UnlockRect(0);
    return v;
}

Bytes Pack(const std::vector<PackMember>& members)
{
    Bytes file;
    // EXPECT rather than ASSERT: a fatal assertion returns without a value and does not compile in
    // a function that returns one.
    EXPECT_TRUE(BuildPackFile(members, file));
    return file;
}

class TextureLibraryTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the library goes first, while the device its
    // textures came from still exists.
    NullDeviceScope m_Gfx{NullDeviceScope::DeviceOnly{}};
    ScopedWorkDir m_Cwd;
    CTextureLibrary m_Lib;
    IDirect3DDevice8* Dev() { return m_Gfx.Device(); }
};

} // namespace

TEST_F(TextureLibraryTest, LooseNamesLoadOnceAndHitWithoutCase)
{
    m_Cwd.Write("data/Cmn/Water.dds", Dds(0xFF112233));
    IDirect3DTexture8* a = m_Lib.GetTexture(Dev(), "water.dds", 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(FirstTexel(a), 0xFF112233u);
    // With the file deleted, another read from disk would fail, so the same pointer can only come
    // from the cache.
    m_Cwd.Remove("data/Cmn/Water.dds");
    EXPECT_EQ(m_Lib.GetTexture(Dev(), "water.dds", 1), a); // from the cache: the file is gone
    EXPECT_EQ(m_Lib.GetTexture(Dev(), "WATER.DDS", 1), a);

    // Another folder is another key.
    m_Cwd.Write("data/Point1/water.dds", Dds(0xFF445566));
    m_Lib.SetFolder("data\\Point1\\");
    IDirect3DTexture8* b = m_Lib.GetTexture(Dev(), "water.dds", 1);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_EQ(FirstTexel(b), 0xFF445566u);
}

TEST_F(TextureLibraryTest, FailedNamesAreCachedAsAbsentUntilReleaseAll)
{
    // The file does not exist yet. This first failure is what gets remembered, so writing the file
    // afterwards changes nothing until ReleaseAll.
    EXPECT_EQ(m_Lib.GetTexture(Dev(), "late.dds", 1), nullptr);
    m_Cwd.Write("data/Cmn/late.dds", Dds(0xFF010203));
    EXPECT_EQ(m_Lib.GetTexture(Dev(), "late.dds", 1), nullptr); // not retried
    m_Cwd.Write("data/Cmn/broken.dds", Bytes{'D', 'D', 'S', ' ', 1, 2});
    EXPECT_EQ(m_Lib.GetTexture(Dev(), "broken.dds", 1), nullptr);
    EXPECT_EQ(m_Lib.GetTexture(Dev(), "", 1), nullptr);
    EXPECT_EQ(m_Lib.GetTexture(Dev(), nullptr, 1), nullptr);

    m_Lib.ReleaseAll();
    IDirect3DTexture8* t = m_Lib.GetTexture(Dev(), "late.dds", 1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(FirstTexel(t), 0xFF010203u);
}

TEST_F(TextureLibraryTest, PackLoadsEveryMemberOnce)
{
    // The unreadable member sits before c.dds, so finding c.dds later shows that one bad member
    // does not end the loading of the rest.
    m_Cwd.Write("data/Cmn/ui.tpk", Pack({{"a.dds", Dds(0xFF0000AA)},
                                         {"b.dds", Dds(0xFF0000BB)},
                                         {"bad.dds", Bytes{1, 2, 3}},
                                         {"c.dds", Dds(0xFF0000CC)}}));
    m_Lib.SetPackName("ui.tpk");
    // One request loads the whole pack, not just the member asked for, and member names match
    // without case too.
    IDirect3DTexture8* b = m_Lib.GetTexture(Dev(), "B.dds", 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(FirstTexel(b), 0xFF0000BBu);
    m_Cwd.Remove("data/Cmn/ui.tpk");
    IDirect3DTexture8* c = m_Lib.GetTexture(Dev(), "c.dds", 1); // a hit: the pack is gone
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(FirstTexel(c), 0xFF0000CCu);
    EXPECT_EQ(m_Lib.GetTexture(Dev(), "bad.dds", 1), nullptr); // cached as absent
    EXPECT_EQ(m_Lib.GetTexture(Dev(), "", 1), nullptr);

    // With the pack name cleared the members stay hits in the same folder.
    m_Lib.SetPackName("");
    EXPECT_EQ(m_Lib.GetTexture(Dev(), "a.dds", 1) != nullptr, true);
    EXPECT_EQ(m_Lib.GetTexture(Dev(), "b.dds", 1), b);
}

TEST_F(TextureLibraryTest, NameMissingFromThePackReloadsItEachTime)
{
    m_Cwd.Write("data/Cmn/ui.tpk", Pack({{"a.dds", Dds(0xFF0000AA)}}));
    m_Lib.SetPackName("ui.tpk");
    // The miss still loads the pack, so a.dds is already cached when it is asked for next.
    EXPECT_EQ(m_Lib.GetTexture(Dev(), "other.dds", 1), nullptr);
    IDirect3DTexture8* first = m_Lib.GetTexture(Dev(), "a.dds", 1);
    ASSERT_NE(first, nullptr);
    m_Lib.ReleaseAll();

    // Unlike a failed loose file, a name the pack lacks leaves no absent entry. Each of these two
    // requests therefore reads the pack again and adds a.dds again.
    EXPECT_EQ(m_Lib.GetTexture(Dev(), "other.dds", 1), nullptr);
    EXPECT_EQ(m_Lib.GetTexture(Dev(), "other.dds", 1), nullptr);
    // The second load added a newer entry for every member, found first.
    IDirect3DTexture8* newest = m_Lib.GetTexture(Dev(), "a.dds", 1);
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(FirstTexel(newest), 0xFF0000AAu);
}

TEST_F(TextureLibraryTest, BrokenPacksLoadNothingAndAreNotCached)
{
    Bytes image;
    ASSERT_TRUE(BuildPackImage({{"a.dds", Dds(0xFF0000AA)}, {"b.dds", Dds(0xFF0000BB)}}, image));
    struct Case {
        const char* what;
        Bytes file;
    };
    Bytes lyingSize = image;
    // Offset 38 is the low byte of the second size: a 2-byte count, one 20-byte entry, then 16
    // bytes of name. A 4x4 image takes 128 header bytes and 64 of pixels, 192 in all, so 0xFF
    // claims 255 and overruns by 63.
    lyingSize[2 + 20 + 16] = 0xFF; // the second member's size runs past the end
    Bytes lyingCount = image;
    // 200 entries of 20 bytes would need a directory of 4000 bytes, far more than the two-member
    // image holds.
    lyingCount[0] = 200;
    const Case cases[] = {
        {"not LZ at all", Bytes{1, 2}},
        {"member runs past the end", LzPack(lyingSize)},
        {"directory runs past the end", LzPack(lyingCount)},
        {"cut pack", LzPack(Bytes(image.begin(), image.begin() + 30))},
        {"no count", LzPack(Bytes{7})},
    };
    m_Lib.SetPackName("ui.tpk");
    // All cases ask for the same name under the same pack name, so an absent entry left by any of
    // them would make the good pack at the end fail.
    for (const Case& c : cases) {
        m_Cwd.Write("data/Cmn/ui.tpk", c.file);
        EXPECT_EQ(m_Lib.GetTexture(Dev(), "a.dds", 1), nullptr) << c.what;
    }
    EXPECT_EQ(m_Lib.GetTexture(Dev(), "a.dds", 1), nullptr); // missing pack
    // Nothing was cached: a good pack loads now.
    m_Cwd.Write("data/Cmn/ui.tpk", LzPack(image));
    EXPECT_NE(m_Lib.GetTexture(Dev(), "a.dds", 1), nullptr);
}

TEST_F(TextureLibraryTest, ReleaseAllReleasesTheTextures)
{
    m_Cwd.Write("data/Cmn/t.dds", Dds(0xFF000001));
    IDirect3DTexture8* t = m_Lib.GetTexture(Dev(), "t.dds", 1);
    ASSERT_NE(t, nullptr);
    // The extra reference keeps the texture alive through ReleaseAll, so the count that Release
    // returns can still be read.
    t->AddRef();
    m_Lib.ReleaseAll();
    EXPECT_EQ(t->Release(), 0u); // the library held the only other reference
    EXPECT_STREQ(m_Lib.m_Folder, "data\\Cmn\\");
}

// A folder and name too long for a key are refused, not cut short: the cut
// key would name another file and answer for every name sharing its start.
TEST_F(TextureLibraryTest, NamesTooLongForAKeyLoadNothing)
{
    // The folder's 9 characters and these 246 make 255, which leaves room for just the terminating
    // NUL in 256. Adding ".dds" brings the length to 259.
    const std::string stem(246, 'a'); // "data\Cmn\" and this fill the key
    // This file bears exactly the name a cut key would give, so a library that cut keys would find
    // it and return a texture.
    m_Cwd.Write("data/Cmn/" + stem, Dds(0xFF0000CC));
    EXPECT_EQ(m_Lib.GetTexture(Dev(), (stem + ".dds").c_str(), 1), nullptr);
    EXPECT_EQ(m_Lib.GetTexture(Dev(), (stem + "b.dds").c_str(), 1), nullptr);
    m_Cwd.Write("data/Cmn/pack.tpk", Pack({{"a.dds", Dds(0xFF0000AA)}}));
    m_Lib.SetPackName("pack.tpk");
    // The length rule holds with a pack set as well, and the refusal leaves the pack's own members
    // loadable.
    EXPECT_EQ(m_Lib.GetTexture(Dev(), (stem + ".dds").c_str(), 1), nullptr);
    EXPECT_NE(m_Lib.GetTexture(Dev(), "a.dds", 1), nullptr);
}
