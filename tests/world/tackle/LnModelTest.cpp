// The ln model loads from the library's current folder and pack and draws
// through the z mirror.
#include <gtest/gtest.h>

#include "engine/render/MathHelpers.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "sampledata/ModelWrite.h"
#include "sampledata/PackWrite.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"
#include "world/tackle/LnModel.h"

namespace {

// A single triangle flat in the y = 0 plane with its normals up; the one attribute entry puts it
// on material 0.
Bytes Triangle()
{
    SampleMesh m;
    m.AddVertex(0, 0, 0, 0, 1, 0, 0, 0);
    m.AddVertex(0, 0, 1, 0, 1, 0, 0, 1);
    m.AddVertex(1, 0, 0, 0, 1, 0, 1, 0);
    m.indices = {0, 1, 2};
    m.attributes = {0};
    m.materials = {SampleMaterial{}};
    return EncodeXop(m, 4);
}

} // namespace

TEST(LnModelTest, LoadsFromThePackAndDrawsMirrored)
{
    NullDeviceScope gfx;
    ScopedWorkDir cwd;
    Bytes pack;
    ASSERT_TRUE(BuildPackFile({{"ln.xop", Triangle()}}, pack));
    ASSERT_TRUE(ScopedWorkDir::Write("data/Point2/point2.mpk", pack));
    CModelLibrary models;
    CTextureLibrary textures;
    // Case and separators differ from the path written above, so the load also relies on the
    // lookup accepting this spelling.
    models.SetFolder("Data\\Point2\\");
    models.SetPackName("point2.mpk");
    CLnModel ln;
    ASSERT_EQ(ln.Load(gfx.Device(), &models, &textures), 1);
    // Drops whatever the load recorded, so the count below holds only the draws made by Draw.
    gfx.Null()->ClearCalls();
    ln.Draw(gfx.Device());
    auto draws = gfx.Null()->Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(D3DXMATRIX(draws[0]->world), g_FlipZMatrix);

    // Nothing was written under Point3, so the load must report 0 rather than find the earlier
    // pack.
    models.SetFolder("Data\\Point3\\");
    CLnModel missing;
    EXPECT_EQ(missing.Load(gfx.Device(), &models, &textures), 0);
}
