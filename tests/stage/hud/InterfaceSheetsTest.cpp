// The interface sheets as the outing's interface reads them: through the
// shared library's pack and loose, with art in the cells the read-outs,
// banners and panels sample.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/render/TextureLibrary.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

namespace {

struct Sheet {
    std::vector<uint32_t> argb;
    uint32_t width = 0, height = 0;

    uint32_t At(int x, int y) const { return argb[size_t(y) * width + size_t(x)]; }
    // Texels of a rectangle that are more than half opaque.
    int Inked(int left, int top, int right, int bottom) const
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += (At(x, y) >> 24) > 0x80;
        return n;
    }
    std::vector<uint32_t> Cell(int left, int top, int right, int bottom) const
    {
        std::vector<uint32_t> out;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                out.push_back(At(x, y));
        return out;
    }
};

Sheet Read(IDirect3DTexture8* tex)
{
    Sheet s;
    D3DSURFACE_DESC desc;
    tex->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    s.width = desc.Width;
    s.height = desc.Height;
    D3DLOCKED_RECT locked;
    EXPECT_EQ(tex->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (uint32_t y = 0; y < s.height; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
        s.argb.insert(s.argb.end(), row, row + s.width);
    }
    tex->UnlockRect(0);
    return s;
}

class InterfaceSheetsTest : public ::testing::Test {
protected:
    NullDeviceScope m_Gfx{NullDeviceScope::DeviceOnly{}};
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};

    Sheet Packed(const char* pack, const char* name)
    {
        CTextureLibrary library;
        library.SetFolder("data\\shuhen\\");
        library.SetPackName(pack);
        IDirect3DTexture8* tex = library.GetTexture(m_Gfx.Device(), name, 1);
        EXPECT_NE(tex, nullptr) << name;
        return tex ? Read(tex) : Sheet{};
    }
};

} // namespace

TEST_F(InterfaceSheetsTest, HudSheetsReadTheSameFromThePackAndLoose)
{
    for (const char* name : {"pt00.dds", "pt01.dds", "pt02.dds"}) {
        SCOPED_TRACE(name);
        Sheet packed = Packed("pt.tpk", name);
        CTextureLibrary loose;
        loose.SetFolder("data\\shuhen\\");
        IDirect3DTexture8* tex = loose.GetTexture(m_Gfx.Device(), name, 1);
        ASSERT_NE(tex, nullptr);
        Sheet alone = Read(tex);
        EXPECT_EQ(packed.width, 512u);
        EXPECT_EQ(packed.height, 512u);
        EXPECT_EQ(packed.argb, alone.argb);
    }
}

TEST_F(InterfaceSheetsTest, DigitCellsHoldTenDifferentGlyphs)
{
    Sheet pt00 = Packed("pt.tpk", "pt00.dds");
    ASSERT_EQ(pt00.width, 512u);
    struct Row {
        const char* name;
        int x, y, width, height;
    };
    const Row rows[] = {{"read-out digits", 296, 144, 20, 24}, {"countdown digits", 0, 336, 44, 51}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::set<std::vector<uint32_t>> glyphs;
        for (int d = 0; d < 10; ++d) {
            const int left = r.x + r.width * d;
            EXPECT_GT(pt00.Inked(left, r.y, left + r.width, r.y + r.height), r.width * r.height / 12) << d;
            glyphs.insert(pt00.Cell(left, r.y, left + r.width, r.y + r.height));
        }
        EXPECT_EQ(glyphs.size(), 10u);
    }
    // The countdown tints its digits by vertex colour: their letters are white.
    int white = 0;
    for (int y = 336; y < 387; ++y)
        for (int x = 0; x < 440; ++x)
            white += pt00.At(x, y) == 0xFFFFFFFFu;
    EXPECT_GT(white, 500);
}

TEST_F(InterfaceSheetsTest, EveryCellTheInterfaceSamplesHasArt)
{
    struct Cell {
        const char* pack;
        const char* sheet;
        int left, top, right, bottom;
    };
    const Cell cells[] = {
        {"pt.tpk", "pt00.dds", 0, 0, 296, 48},       // strike banner
        {"pt.tpk", "pt00.dds", 0, 48, 296, 96},      // lost-fish banner
        {"pt.tpk", "pt00.dds", 0, 192, 296, 240},    // start banner
        {"pt.tpk", "pt00.dds", 0, 240, 296, 288},    // top-ten and success message
        {"pt.tpk", "pt00.dds", 0, 288, 296, 336},    // out of the top ten
        {"pt.tpk", "pt00.dds", 0, 444, 332, 492},    // event failure
        {"pt.tpk", "pt00.dds", 296, 0, 479, 143},    // kind banners
        {"pt.tpk", "pt00.dds", 296, 168, 336, 192},  // point and separator
        {"pt.tpk", "pt00.dds", 296, 196, 380, 224},  // L40, L44
        {"pt.tpk", "pt00.dds", 332, 436, 384, 464},  // L52
        {"pt.tpk", "pt00.dds", 296, 252, 508, 316},  // grade banners 0, 1
        {"pt.tpk", "pt00.dds", 120, 388, 380, 436},  // catch letters
        {"pt.tpk", "pt00.dds", 384, 388, 467, 499},  // wind label and dial
        {"pt.tpk", "pt01.dds", 0, 0, 200, 248},      // pause panel
        {"pt.tpk", "pt01.dds", 201, 32, 345, 152},   // pause items
        {"pt.tpk", "pt01.dds", 370, 0, 490, 240},    // menu and resume buttons
        {"pt.tpk", "pt01.dds", 200, 176, 344, 224},  // overlay buttons and OK mark
        {"pt.tpk", "pt01.dds", 272, 224, 320, 272},  // cancel mark
        {"pt.tpk", "pt01.dds", 0, 296, 504, 352},    // results title, overlay bands
        {"pt.tpk", "pt01.dds", 0, 352, 256, 512},    // rank banners 0 to 3
        {"pt.tpk", "pt01.dds", 256, 352, 512, 392},  // rank banner 4
        {"pt.tpk", "pt01.dds", 256, 456, 488, 504},  // time-up banner
        {"pt.tpk", "pt02.dds", 0, 0, 215, 48},       // results heading
        {"pt.tpk", "pt02.dds", 312, 0, 504, 32},     // places 1 to 3
        {"pt.tpk", "pt02.dds", 168, 120, 368, 200},  // name bar and highlight
        {"pt.tpk", "pt02.dds", 0, 200, 376, 416},    // notice window
        {"pt.tpk", "pt02.dds", 376, 280, 488, 360},  // alert sign
        {"pt.tpk", "pt02.dds", 0, 416, 296, 512},    // gauge frame and fill
        {"pbm.tpk", "pb00.dds", 384, 216, 480, 248}, // confirm cursor
        {"pbm.tpk", "pb02.dds", 288, 296, 408, 320}, // question
        {"pbm.tpk", "pb02.dds", 224, 376, 440, 408}, // answers
        {"pbm.tpk", "pb04.dds", 336, 0, 376, 32},    // arrow
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(std::string(c.sheet) + " " + std::to_string(c.left) + "," + std::to_string(c.top));
        Sheet s = Packed(c.pack, c.sheet);
        ASSERT_EQ(s.width, 512u);
        EXPECT_GT(s.Inked(c.left, c.top, c.right, c.bottom), (c.right - c.left) * (c.bottom - c.top) / 40);
    }
    // Each of the ten lure labels has its own words.
    Sheet pb04 = Packed("pbm.tpk", "pb04.dds");
    std::set<std::vector<uint32_t>> labels;
    for (int r = 0; r < 10; ++r) {
        EXPECT_GT(pb04.Inked(336, 120 + 24 * r, 504, 144 + 24 * r), 200) << r;
        labels.insert(pb04.Cell(336, 120 + 24 * r, 504, 144 + 24 * r));
    }
    EXPECT_EQ(labels.size(), 10u);
}

TEST_F(InterfaceSheetsTest, DemoLogoIsInTheCommonFolder)
{
    CTextureLibrary library;
    library.SetFolder("data\\cmn\\");
    IDirect3DTexture8* tex = library.GetTexture(m_Gfx.Device(), "logo_s.dds", 1);
    ASSERT_NE(tex, nullptr);
    Sheet logo = Read(tex);
    EXPECT_EQ(logo.width, 256u);
    EXPECT_EQ(logo.height, 64u);
    EXPECT_GT(logo.Inked(0, 0, 255, 63), 255 * 63 / 3);
}

TEST_F(InterfaceSheetsTest, FontSheetHoldsThePanelColonAndSeparator)
{
    // The five-cell panel read-outs take them from the digit row, after the 9.
    Sheet moji = Packed("moji.tpk", "moji.dds");
    ASSERT_EQ(moji.width, 512u);
    ASSERT_EQ(moji.height, 128u);
    EXPECT_GT(moji.Inked(180, 66, 198, 88), 6) << "colon";
    EXPECT_GT(moji.Inked(198, 66, 216, 88), 4) << "separator";
    EXPECT_NE(moji.Cell(180, 66, 198, 88), moji.Cell(198, 66, 216, 88));
}
