/*
 * Drives a notice popup and a logo sprite on a null device and reads back their alpha, vertices
 * and recorded draws. A popup is loaded, started and stepped with Update, and the call record is
 * cleared before Render is checked. The logo takes its picture through a texture library and has
 * to leave that library's folder setting as it found it. Both are also tried without a successful
 * load.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/TextureLibrary.h"
#include "stage/hud/LogoSprite.h"
#include "stage/hud/NoticePopup.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

TEST(NoticePopup, FadesInHoldsAndFadesOutThenFinishes)
{
    NullDeviceScope scope;
    ScopedWorkDir cwd(TARNWICK_DATA_ROOT);
    CNoticePopup popup;
    ASSERT_EQ(popup.Load(scope.Device(), 4), 1);
    EXPECT_NE(popup.WindowTexture(), nullptr);
    EXPECT_NE(popup.MessageTexture(), nullptr);
    // Index 4 is the cell at (256, 352).
    EXPECT_FLOAT_EQ(popup.m_Message.Vertices()[0].u, 0.5f);
    EXPECT_FLOAT_EQ(popup.m_Message.Vertices()[0].v, 352.0f / 512.0f);
    EXPECT_EQ(popup.m_Message.Vertices()[0].colour, 0u);

    popup.Start();
    struct Checkpoint {
        int updates;
        int32_t alpha;
        int finished;
    };
    // Alpha climbs by 4 an update and is capped at 255, since the 64th would give 256. From update
    // 213 it drops by 8: after 31 drops 255 - 248 = 7 is left, and the next gives 0, not -1.
    const Checkpoint points[] = {{1, 4, 0},     {63, 252, 0}, {64, 255, 0}, {91, 255, 0}, {212, 255, 0},
                                 {213, 247, 0}, {243, 7, 0},  {244, 0, 1},  {300, 0, 1}};
    int done = 0;
    for (const Checkpoint& p : points) {
        while (done < p.updates) {
            if (done < 244) {
                EXPECT_EQ(popup.IsFinished(), 0) << done;
            }
            popup.Update();
            ++done;
        }
        EXPECT_EQ(popup.m_Alpha, p.alpha) << p.updates;
        EXPECT_EQ(popup.IsFinished(), p.finished) << p.updates;
    }
    EXPECT_EQ(popup.m_Window.Vertices()[0].colour, 0x00FFFFFFu);
    scope.Null()->ClearCalls();
    // Finishing does not stop Render: two quads are still submitted after alpha has reached 0.
    popup.Render(scope.Device());
    EXPECT_EQ(scope.Null()->Draws().size(), 2u);
}

TEST(NoticePopup, ANoticeNeverLoadedKeepsItsTimingAndDrawsNothing)
{
    NullDeviceScope scope;
    CNoticePopup popup;
    popup.Start();
    // 243 updates is one short of the end, the same length as with the sheets loaded.
    for (int i = 0; i < 243; ++i)
        popup.Update();
    EXPECT_EQ(popup.IsFinished(), 0);
    popup.Update();
    EXPECT_EQ(popup.IsFinished(), 1);
    scope.Null()->ClearCalls();
    popup.Render(scope.Device());
    EXPECT_TRUE(scope.Null()->Calls().empty());
    EXPECT_EQ(popup.Restore(scope.Device()), 0);
    CNotice plain;
    EXPECT_EQ(plain.IsFinished(), 1);
}

TEST(LogoSprite, StaysAtItsPixelsAndPutsTheLibraryFolderBack)
{
    NullDeviceScope scope(1024, 768);
    ScopedWorkDir cwd(TARNWICK_DATA_ROOT);
    CTextureLibrary library;
    library.SetFolder("data\\shuhen\\");
    CLogoSprite logo;
    ASSERT_EQ(logo.Load(scope.Device(), &library), 1);
    EXPECT_STREQ(library.m_Folder, "data\\shuhen\\");
    const SpriteVertex* v = logo.m_Sprite.Vertices();
    // The corners span 255 by 63. The halves fit Direct3D 8, where pixel centres lie on whole
    // coordinates.
    EXPECT_FLOAT_EQ(v[0].x, 334.5f);
    EXPECT_FLOAT_EQ(v[0].y, 379.5f);
    EXPECT_FLOAT_EQ(v[3].x, 589.5f);
    EXPECT_FLOAT_EQ(v[3].y, 442.5f);
    IDirect3DTexture8* first = logo.m_Texture;
    ASSERT_EQ(logo.Load(scope.Device(), &library), 1);
    EXPECT_EQ(logo.m_Texture, first);
    scope.Null()->ClearCalls();
    logo.Render(scope.Device());
    auto draws = scope.Null()->Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->textures[0], first);

    CLogoSprite never;
    never.Release();
    EXPECT_EQ(never.m_Sprite.Vertices(), nullptr);
}

TEST(LogoSprite, AMissingPictureFailsTheLoad)
{
    NullDeviceScope scope;
    ScopedWorkDir empty;
    CTextureLibrary library;
    CLogoSprite logo;
    EXPECT_EQ(logo.Load(scope.Device(), &library), 0);
    EXPECT_EQ(logo.m_Texture, nullptr);
}
