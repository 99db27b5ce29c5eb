// The interface sheets as the outing's interface reads them: through the
// shared library's pack and loose, with art in the cells the read-outs,
// banners and panels sample.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render/TextureLibrary.h"
#include "engine/ui/HudCells.h"
#include "engine/ui/MenuCells.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

namespace {

// A copy of a texture's top level in ordinary memory, row after row without padding, so it
// outlives both the lock and the texture.
struct Sheet {
    std::vector<uint32_t> argb;
    uint32_t width = 0, height = 0;

    // There is no bounds check: callers must know that the sheet is loaded and large enough, which
    // is why the tests assert its size first.
    uint32_t At(int x, int y) const { return argb[size_t(y) * width + size_t(x)]; }
    // Texels of a rectangle that are more than half opaque.
    int Inked(int left, int top, int right, int bottom) const
    {
        // The right and bottom edges are exclusive, so neighbouring cells can share a coordinate
        // without counting a texel twice.
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += (At(x, y) >> 24) > 0x80;
        return n;
    }
    // Copies a rectangle out as a plain vector, so that two cells can be compared directly or put
    // in a set to find duplicates.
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
    // The copy below reads each texel as one 32-bit value, which only holds for this format.
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    s.width = desc.Width;
    s.height = desc.Height;
    D3DLOCKED_RECT locked;
    EXPECT_EQ(tex->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (uint32_t y = 0; y < s.height; ++y) {
        // Pitch is in bytes and may be larger than the row's texels need, so rows are stepped by
        // bytes and only width texels are taken from each.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
        s.argb.insert(s.argb.end(), row, row + s.width);
    }
    // The locked pointer is valid only up to here, so the texels have to be copied before.
    tex->UnlockRect(0);
    return s;
}

class InterfaceSheetsTest : public ::testing::Test {
protected:
    NullDeviceScope m_Gfx{NullDeviceScope::DeviceOnly{}};
    // The library folders are relative paths, so the data root has to be the working directory
    // before a texture is requested.
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};

    // Loads one texture through a pack and returns its texels. The library is local to the call,
    // so callers get a copy and no texture pointer.
    Sheet Packed(const char* pack, const char* name)
    {
        CTextureLibrary library;
        library.SetFolder("data\\shuhen\\");
        library.SetPackName(pack);
        IDirect3DTexture8* tex = library.GetTexture(m_Gfx.Device(), name, 1);
        EXPECT_NE(tex, nullptr) << name;
        // A failed load gives an empty sheet of width 0, which the callers' size assertions stop
        // before any texel is read.
        return tex ? Read(tex) : Sheet{};
    }
};

} // namespace

TEST_F(InterfaceSheetsTest, HudSheetsReadTheSameFromThePackAndLoose)
{
    for (const char* name : {"pt00.dds", "pt01.dds", "pt02.dds"}) {
        SCOPED_TRACE(name);
        Sheet packed = Packed("pt.tpk", name);
        // No pack name is set here, which is the only difference from the library inside Packed.
        CTextureLibrary loose;
        loose.SetFolder("data\\shuhen\\");
        IDirect3DTexture8* tex = loose.GetTexture(m_Gfx.Device(), name, 1);
        ASSERT_NE(tex, nullptr);
        Sheet alone = Read(tex);
        EXPECT_EQ(packed.width, 512u);
        EXPECT_EQ(packed.height, 512u);
        // Compares every texel, 512 * 512 = 262144 of them, so a single differing one fails.
        EXPECT_EQ(packed.argb, alone.argb);
    }
}

TEST_F(InterfaceSheetsTest, DigitCellsHoldTenDifferentGlyphs)
{
    Sheet pt00 = Packed("pt.tpk", "pt00.dds");
    ASSERT_EQ(pt00.width, 512u);
    struct Row {
        const char* name;
        HudCellId cell;
        int width, height; // of a glyph
    };
    const Row rows[] = {{"read-out digits", HUD_CELL_DIGITS, 20, 24},
                        {"countdown digits", HUD_CELL_COUNTDOWN_DIGITS, 44, 51}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const HudCell& c = HudCellOf(r.cell);
        // The ten glyphs fill the cell exactly: 10 * 20 = 200 for the read-outs, 10 * 44 = 440 for
        // the countdown.
        EXPECT_EQ(c.w, 10 * r.width);
        EXPECT_EQ(c.h, r.height);
        std::set<std::vector<uint32_t>> glyphs;
        for (int d = 0; d < 10; ++d) {
            const int left = c.x + r.width * d;
            // At least a twelfth must be inked: more than 40 texels of a 20 by 24 glyph, more than
            // 187 of a 44 by 51 one. This catches a blank digit, which the set below would accept
            // as one more distinct glyph.
            EXPECT_GT(pt00.Inked(left, c.y, left + r.width, c.y + r.height), r.width * r.height / 12) << d;
            glyphs.insert(pt00.Cell(left, c.y, left + r.width, c.y + r.height));
        }
        // A set drops duplicates, so ten entries mean that no two digits look alike.
        EXPECT_EQ(glyphs.size(), 10u);
    }
    // The countdown tints its digits by vertex colour: their letters are white.
    const HudCell& countdown = HudCellOf(HUD_CELL_COUNTDOWN_DIGITS);
    // Only fully opaque pure white is counted. Modulating by a vertex colour leaves white as
    // exactly that colour, while a darker texel would dull the tint.
    int white = 0;
    for (int y = countdown.y; y < countdown.y + countdown.h; ++y)
        for (int x = countdown.x; x < countdown.x + countdown.w; ++x)
            white += pt00.At(x, y) == 0xFFFFFFFFu;
    EXPECT_GT(white, 500);
}

TEST_F(InterfaceSheetsTest, EveryCellTheInterfaceSamplesHasArt)
{
    struct Cell {
        const char* pack;
        const char* sheet;
        int left, top, right, bottom;
        // Used only in the trace message; a cell without text gets an empty name, because a string
        // cannot be built from a null pointer.
        std::string name;
    };
    std::vector<Cell> cells;
    for (const HudCell& c : kHudCells)
        if (c.id != HUD_CELL_LOGO) // in the common folder, below
            cells.push_back({"pt.tpk", c.sheet, c.x, c.y, c.x + c.w, c.y + c.h, c.text ? c.text : ""});
    // The menu sheets' cells the pause confirm dialog and the lure overlay draw.
    for (const MenuCell& c : {MenuCellOf(CELL_ANSWER_HIGHLIGHT), MenuCellOf(CELL_QUESTION_HEAD_QUIT),
                              AnswerStripOf(MenuCellOf(CELL_QUESTION_ARE_YOU_SURE)), MenuCellOf(CELL_ARROW)})
        cells.push_back({"pbm.tpk", c.sheet, c.x, c.y, c.x + c.w, c.y + c.h, c.text});
    // Each sheet is loaded once and kept by its file name alone, so a name must not stand for
    // different sheets in two packs.
    std::map<std::string, Sheet> sheets;
    for (const Cell& c : cells) {
        SCOPED_TRACE(std::string(c.sheet) + " " + std::to_string(c.left) + "," + std::to_string(c.top) + " " + c.name);
        auto sheet = sheets.find(c.sheet);
        if (sheet == sheets.end()) sheet = sheets.emplace(c.sheet, Packed(c.pack, c.sheet)).first;
        const Sheet& s = sheet->second;
        // Stops the test before Inked reads from a sheet that failed to load.
        ASSERT_EQ(s.width, 512u);
        // One texel in 40 is a low bar meant for sparse art: a cell of 200 by 24 needs more than
        // 120.
        EXPECT_GT(s.Inked(c.left, c.top, c.right, c.bottom), (c.right - c.left) * (c.bottom - c.top) / 40);
    }
    // Each of the ten lure labels has its own words.
    Sheet pb04 = Packed("pbm.tpk", "pb04.dds");
    std::set<std::vector<uint32_t>> labels;
    // The labels are stacked 24 rows apart from row 120, so the last one, r = 9, covers rows 336
    // to 360.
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
    // A third of the area, 255 * 63 / 3 = 5355 texels, has to be inked. The rectangle leaves out
    // the last column and row.
    EXPECT_GT(logo.Inked(0, 0, 255, 63), 255 * 63 / 3);
}

TEST_F(InterfaceSheetsTest, FontSheetHoldsThePanelColonAndSeparator)
{
    // The five-cell panel read-outs take them from the digit row, after the 9.
    Sheet moji = Packed("moji.tpk", "moji.dds");
    ASSERT_EQ(moji.width, 512u);
    ASSERT_EQ(moji.height, 128u);
    // Glyphs on this row are 18 wide, so the colon at 180 is in the eleventh place and the
    // separator at 198 in the twelfth. The limits are low because such marks cover few of the
    // cell's 18 * 22 = 396 texels.
    EXPECT_GT(moji.Inked(180, 66, 198, 88), 6) << "colon";
    EXPECT_GT(moji.Inked(198, 66, 216, 88), 4) << "separator";
    // Both could pass the ink checks with the same mark, so they are also compared with each
    // other.
    EXPECT_NE(moji.Cell(180, 66, 198, 88), moji.Cell(198, 66, 216, 88));
}
