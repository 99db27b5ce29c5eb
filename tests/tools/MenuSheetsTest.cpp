// The interface sheets as the game reads them: every cell of the table holds
// something, and lettered cells hold letters (opaque and dark outline
// texels) inside their cell.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/TextureLibrary.h"
#include "sampledata/MenuSheets.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

TEST(MenuSheets, EveryCellOfTheTableIsPaintedInItsSheet)
{
    NullDeviceScope gfx{NullDeviceScope::DeviceOnly{}};
    ScopedWorkDir cwd{TARNWICK_DATA_ROOT};
    CTextureLibrary library;
    library.SetFolder("data\\shuhen\\");
    for (const MenuCell& c : MenuCells()) {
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
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                                size_t(y) * locked.Pitch);
            for (int x = c.x; x < c.x + c.w && x < 512; ++x) {
                uint32_t t = row[x];
                painted += (t >> 24) != 0;
                bright += (t >> 24) > 200 && ((t >> 16) & 0xFF) > 200 && ((t >> 8) & 0xFF) > 200;
            }
        }
        tex->UnlockRect(0);
        EXPECT_GT(painted, 0);
        const bool lettered = c.art == MenuCellArt::Label || c.art == MenuCellArt::Value ||
                              c.art == MenuCellArt::Caption || c.art == MenuCellArt::Button;
        if (lettered) {
            // Letters take a fair share of a label's cell.
            EXPECT_GT(bright, c.w * c.h / 40);
        }
    }
    library.ReleaseAll();
}
