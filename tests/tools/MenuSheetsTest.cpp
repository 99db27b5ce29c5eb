// The interface sheets as the game reads them: every cell of the table holds
// something, and lettered cells hold letters (opaque and dark outline
// texels) inside their cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/TextureLibrary.h"
#include "sampledata/MenuSheets.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

namespace {

// The height, in texel rows, of the lettering of a value cell of pb01: the
// rows between its first and last light texel.
int LetteringHeight(IDirect3DTexture8* tex, const char* text)
{
    const auto cell = std::find_if(std::begin(kMenuCells), std::end(kMenuCells), [&](const MenuCell& c) {
        return std::string(c.sheet) == "pb01.dds" && std::string(c.text) == text;
    });
    if (cell == std::end(kMenuCells)) return -1;
    D3DLOCKED_RECT locked;
    if (tex->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return -1;
    int top = -1, bottom = -1;
    for (int y = cell->y; y < cell->y + cell->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch);
        for (int x = cell->x; x < cell->x + cell->w; ++x)
            if ((row[x] >> 24) > 200 && ((row[x] >> 16) & 0xFF) > 200) {
                top = top < 0 ? y : top;
                bottom = y;
            }
    }
    tex->UnlockRect(0);
    return top < 0 ? 0 : bottom - top + 1;
}

} // namespace

TEST(MenuSheets, TheDisplayValuesAreLetteredAtOneSize)
{
    // The display settings show one value of each row beside the others: the
    // screen mode and the music switch in the lettering of the window sizes,
    // WINDOW in its narrow cell too.
    NullDeviceScope gfx{NullDeviceScope::DeviceOnly{}};
    ScopedWorkDir cwd{TARNWICK_DATA_ROOT};
    CTextureLibrary library;
    library.SetFolder("data\\shuhen\\");
    library.SetPackName("pbm.tpk");
    IDirect3DTexture8* tex = library.GetTexture(gfx.Device(), "pb01.dds", 1);
    ASSERT_NE(tex, nullptr);
    const int size = LetteringHeight(tex, "640 x 480");
    EXPECT_GE(size, 10);
    for (const char* value : {"WINDOW", "FULL", "ON", "OFF", "1280 x 1024", "800 x 600"}) {
        SCOPED_TRACE(value);
        EXPECT_NEAR(LetteringHeight(tex, value), size, 1);
    }
    library.ReleaseAll();
}

TEST(MenuSheets, EveryCellOfTheTableIsPaintedInItsSheet)
{
    NullDeviceScope gfx{NullDeviceScope::DeviceOnly{}};
    ScopedWorkDir cwd{TARNWICK_DATA_ROOT};
    CTextureLibrary library;
    library.SetFolder("data\\shuhen\\");
    for (const MenuCell& c : kMenuCells) {
        SCOPED_TRACE(std::string(c.sheet) + " " + c.text + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        library.SetPackName(std::string(c.sheet) == "pb07.dds" ? "pbs.tpk" : "pbm.tpk");
        IDirect3DTexture8* tex = library.GetTexture(gfx.Device(), c.sheet, 1);
        ASSERT_NE(tex, nullptr);
        D3DSURFACE_DESC desc;
        tex->GetLevelDesc(0, &desc);
        ASSERT_EQ(desc.Format, D3DFMT_A8R8G8B8);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(tex->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        int painted = 0, bright = 0;
        for (int y = c.y; y < c.y + c.h && y < 512; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch);
            for (int x = c.x; x < c.x + c.w && x < 512; ++x) {
                uint32_t t = row[x];
                painted += (t >> 24) != 0;
                bright += (t >> 24) > 200 && ((t >> 16) & 0xFF) > 200 && ((t >> 8) & 0xFF) > 200;
            }
        }
        tex->UnlockRect(0);
        EXPECT_GT(painted, 0);
        const bool lettered = c.art == MenuCellArt::Label || c.art == MenuCellArt::LureLabel ||
                              c.art == MenuCellArt::Value || c.art == MenuCellArt::Notice ||
                              c.art == MenuCellArt::Caption || c.art == MenuCellArt::Button ||
                              c.art == MenuCellArt::QuestionHead || c.art == MenuCellArt::SlotLabel;
        if (lettered) {
            // Letters take a fair share of a label's cell.
            EXPECT_GT(bright, c.w * c.h / 40);
        }
    }
    library.ReleaseAll();
}
