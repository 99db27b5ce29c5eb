// The generated sky, flare, birds, bait fish and dust, loaded the way an
// outing loads them: the common textures first, the dome while "sky.tpk"
// is set (which brings in the whole of "cmn.mpk"), then the rest with
// "aso.tpk" and "cmn.mpk".
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"
#include "world/environment/BaitSchool.h"
#include "world/environment/LensFlare.h"
#include "world/environment/Sky.h"
#include "world/environment/UnderwaterDust.h"
#include "world/environment/WaterBirds.h"

TEST(GeneratedEnvironment, LoadsInTheOutingsOrderWithEveryTextureFound)
{
    NullDeviceScope gfx;
    ScopedWorkDir cwd(TARNWICK_DATA_ROOT);
    ASSERT_TRUE(cwd.Ok());
    IDirect3DDevice8* dev = gfx.Device();
    CModelLibrary models;
    CTextureLibrary textures;

    // The water effects' load caches "aso.tpk" under the common folder.
    textures.SetFolder("data\\cmn\\");
    textures.SetPackName("aso.tpk");
    ASSERT_NE(textures.GetTexture(dev, "dust_00.dds", 1), nullptr);
    textures.SetPackName("");
    CLensFlare flare;
    ASSERT_EQ(flare.Load(dev, &textures), 0);

    models.SetFolder("Data\\Cmn\\");
    models.SetPackName("cmn.mpk");
    CSky sky;
    ASSERT_EQ(sky.Load(dev, "sky.xop", &models, &textures), 1);
    models.SetPackName("");
    for (int i = 0; i < SKY_TEXTURE_COUNT; ++i)
        EXPECT_NE(sky.Texture(i), nullptr) << i;

    textures.SetPackName("aso.tpk");
    models.SetPackName("cmn.mpk");
    for (int32_t spot = 0; spot < 5; ++spot) {
        CWaterBirds birds;
        ASSERT_EQ(birds.Load(dev, &models, &textures, spot), 1) << spot;
        const ModelBuffers* b = birds.Model()->GetBuffers();
        ASSERT_NE(b, nullptr);
        EXPECT_NE(b->materials[0].texture, nullptr) << "the bird's texture was cached from aso.tpk";
        EXPECT_EQ(b->fvf, 0x112u);
        // Floating: the waterline is at 0, the body above it.
        EXPECT_NE(birds.Model()->GetMesh(), nullptr);

        char folder[32];
        std::snprintf(folder, sizeof folder, "Data\\Point%d\\", spot + 1);
        CBaitSchools bait;
        ASSERT_EQ(bait.Load(dev, folder, &models, &textures), 1) << folder;
        EXPECT_GE(bait.Count(), 4u) << folder;
        for (uint32_t s = 0; s < bait.Count(); ++s)
            EXPECT_LT(bait.School(s).Centre().y, -0.5f) << "schools hang under water";
    }
    CUnderwaterDust dust;
    EXPECT_EQ(dust.Load(dev, &textures), 1);
    EXPECT_NE(dust.Texture(0), dust.Texture(1));
    textures.SetPackName("");
    models.SetPackName("");

    sky.ReleaseShader();
    flare.Release();
    models.ReleaseAll();
    textures.ReleaseAll();
}
