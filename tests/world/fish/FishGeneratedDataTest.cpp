// The generated fish kinds read back through the parts' loaders, from the
// packs and from the loose files alike.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"
#include "world/fish/FishHead.h"
#include "world/fish/FishSpecies.h"
#include "world/fish/FishViewModel.h"

TEST(FishGeneratedDataTest, EveryKindLoadsFromPacksAndLooseFiles)
{
    ScopedWorkDir cwd(TARNWICK_DATA_ROOT);
    NullDeviceScope gfx;
    for (int packed = 0; packed < 2; ++packed) {
        for (int32_t kind = 0; kind < FISH_KIND_COUNT; ++kind) {
            SCOPED_TRACE(std::string(g_FishKinds[kind].folder) + (packed ? " packed" : " loose"));
            CModelLibrary models;
            CTextureLibrary textures;
            ASSERT_EQ(FishSelectKind(&models, &textures, kind), 1);
            if (!packed) {
                models.SetPackName("");
                textures.SetPackName("");
            }
            CFishBody body;
            CFishHead head;
            CFishFins fins;
            CFishBackFins back;
            ASSERT_EQ(body.Load(gfx.Device(), &models, &textures), 1);
            ASSERT_EQ(head.Load(gfx.Device(), &models, &textures), 1);
            ASSERT_EQ(fins.Load(gfx.Device(), &models, &textures), 1);
            ASSERT_EQ(back.Load(gfx.Device(), &models, &textures), 1);
            EXPECT_NE(models.GetXop(gfx.Device(), "body_l.xop", 8, D3DPOOL_MANAGED, &textures, 1), nullptr);
            // 13 bones: the wave over 1 to 5, the turn over 6 to 11.
            EXPECT_EQ(body.m_Animator.m_Count, 12u);
            // Every part's texture is found.
            for (const IDirect3DTexture8* t : body.Model()->SkinnedPart()->Textures()) {
                EXPECT_NE(t, nullptr);
            }
            EXPECT_NE(head.m_Morph.KeyBuffers()->materials[0].texture, nullptr);
            gfx.Null()->ClearCalls();
            body.SetAction(3, 0);
            body.Update(5);
            body.Draw(gfx.Device());
            head.Draw(gfx.Device());
            fins.Draw(gfx.Device());
            back.Draw(gfx.Device());
            EXPECT_GE(gfx.Null()->Draws().size(), 6u);
        }
    }
    // A kind outside the table sets nothing and fails the display fish.
    CModelLibrary models;
    CTextureLibrary textures;
    CFishViewModel view;
    EXPECT_EQ(view.Load(gfx.Device(), &models, &textures, 5), 0);
    EXPECT_EQ(view.Load(gfx.Device(), &models, &textures, -1), 0);
}

// Two display fish of different kinds each leave their own kind's packs set.
TEST(FishGeneratedDataTest, DisplayFishLeavesItsPacksSet)
{
    ScopedWorkDir cwd(TARNWICK_DATA_ROOT);
    NullDeviceScope gfx;
    CModelLibrary models;
    CTextureLibrary textures;
    CFishViewModel a, b;
    ASSERT_EQ(a.Load(gfx.Device(), &models, &textures, 2), 1);
    EXPECT_STREQ(models.m_PackName, "bgle.mpk");
    ASSERT_EQ(b.Load(gfx.Device(), &models, &textures, 3), 1);
    EXPECT_STREQ(models.m_PackName, "trut.mpk");
    EXPECT_STREQ(textures.m_PackName, "trut.tpk");
    // It draws its body skinned with its own bones, in one pose.
    gfx.Null()->ClearCalls();
    a.Animate();
    a.Render(gfx.Device());
    EXPECT_GE(gfx.Null()->Draws().size(), 6u);
    EXPECT_EQ(a.m_SwayIndex, 8u);
    EXPECT_EQ(a.m_Body.m_Code, 10);
    EXPECT_EQ(a.m_PectoralFins.m_Code, 10);
    EXPECT_EQ(a.m_BackFins.m_Code, 0);
}
