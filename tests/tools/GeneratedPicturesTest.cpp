// The generated title and splash pictures as the game reads them: the
// title's bass leaps from the lake, not from the sky, and the splash frames,
// which the water effects draw adding their colour, are dark wherever no
// spray is.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "engine/render/TextureLibrary.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

namespace {

struct Box {
    int x0, y0, x1, y1;
};

int Count(IDirect3DTexture8* tex, const Box& b, const std::function<bool(uint32_t)>& pred)
{
    D3DLOCKED_RECT locked;
    if (tex->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return -1;
    int n = 0;
    for (int y = b.y0; y < b.y1; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch);
        for (int x = b.x0; x < b.x1; ++x)
            n += pred(row[x]) ? 1 : 0;
    }
    tex->UnlockRect(0);
    return n;
}

// The bass's olive back and green flanks: green well above red and blue (the
// lake's gold water and the dark hills are not).
bool BassGreen(uint32_t c)
{
    const int a = int(c >> 24), r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return a > 128 && g > r + 15 && g > b + 30;
}

bool Lit(uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 0; }

} // namespace

TEST(TitleArt, TheBassLeapsFromTheLakeClearOfTheLogoAndTheMenu)
{
    NullDeviceScope gfx{NullDeviceScope::DeviceOnly{}};
    ScopedWorkDir cwd{TARNWICK_DATA_ROOT};
    CTextureLibrary library;
    library.SetFolder("data\\shuhen\\");
    library.SetPackName("tl.tpk");
    IDirect3DTexture8* picture = library.GetTexture(gfx.Device(), "tl00.dds", 1);
    IDirect3DTexture8* sheet = library.GetTexture(gfx.Device(), "tl01.dds", 1);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(sheet, nullptr);
    // The picture is 512 texels across for 640 on screen; its horizon lies
    // at row 240. The menu's rows end at x 448 on screen (358 texels).
    const struct {
        const char* what;
        IDirect3DTexture8* tex;
        Box box;
        int least, most;
    } cases[] = {
        {"the bass over the water, right of the menu", picture, {362, 240, 512, 400}, 600, 1 << 20},
        {"the sky", picture, {0, 0, 512, 230}, 0, 0},
        {"the water under the menu", picture, {150, 240, 358, 480}, 0, 0},
        {"the logo's cell", sheet, {0, 120, 416, 312}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int n = Count(c.tex, c.box, BassGreen);
        EXPECT_GE(n, c.least);
        EXPECT_LE(n, c.most);
    }
}

TEST(SplashFrames, AddLightOnlyWhereTheSprayIs)
{
    NullDeviceScope gfx{NullDeviceScope::DeviceOnly{}};
    ScopedWorkDir cwd{TARNWICK_DATA_ROOT};
    CTextureLibrary library;
    library.SetFolder("data\\cmn\\");
    library.SetPackName("spl.tpk");
    for (const char* name : {"spl00.dds", "spl10.dds", "spl29.dds"}) {
        SCOPED_TRACE(name);
        IDirect3DTexture8* frame = library.GetTexture(gfx.Device(), name, 1);
        ASSERT_NE(frame, nullptr);
        D3DSURFACE_DESC desc;
        ASSERT_EQ(frame->GetLevelDesc(0, &desc), D3D_OK);
        const int w = int(desc.Width), h = int(desc.Height);
        // The top corners, far from the spray, add nothing.
        EXPECT_EQ(Count(frame, {0, 0, w / 5, h / 5}, Lit), 0);
        EXPECT_EQ(Count(frame, {w - w / 5, 0, w, h / 5}, Lit), 0);
    }
    // The first frame's burst stands on the middle of the water line.
    IDirect3DTexture8* first = library.GetTexture(gfx.Device(), "spl00.dds", 1);
    ASSERT_NE(first, nullptr);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(first->GetLevelDesc(0, &desc), D3D_OK);
    const int w = int(desc.Width), h = int(desc.Height);
    EXPECT_GT(Count(first, {w * 2 / 5, h * 3 / 4, w * 3 / 5, h}, [](uint32_t c) { return ((c >> 16) & 0xFF) > 150; }),
              0);
}
