/*
 * Draws one small triangle model through a recording null device and compares the world matrix
 * each draw was issued with. The model file goes into a scratch working folder, the model
 * library's folder is pointed there, and the static model loads through both libraries before it
 * draws. Recorded calls are cleared before each draw, so the counts belong to that draw alone.
 */
#include "engine/render/StaticModel.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/MathHelpers.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "sampledata/ModelWrite.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

namespace {

// One triangle in the model format.
Bytes TriangleXop()
{
    SampleMesh m;
    m.AddVertex(0, 0, 1, 0, 1, 0, 0, 0);
    m.AddVertex(1, 0, 2, 0, 1, 0, 1, 0);
    m.AddVertex(1, 0, 0, 0, 1, 0, 1, 1);
    m.indices = {0, 1, 2};
    SampleMaterial material;
    // A single material spans indices 0 to 2, which is why a loaded model issues exactly one draw
    // below.
    material.startIndex = 0;
    material.indexCount = 3;
    m.materials = {material};
    return EncodeXop(m, 5);
}

} // namespace

TEST(StaticModel, NewModelDrawsMirroredInZ)
{
    ScopedWorkDir cwd;
    ASSERT_TRUE(cwd.Ok());
    ASSERT_TRUE(ScopedWorkDir::Write("data/Point1/gd.xop", TriangleXop()));
    NullDeviceScope gfx;
    CModelLibrary models;
    CTextureLibrary textures;
    models.SetFolder("data\\Point1\\");

    CStaticModel model;
    EXPECT_EQ(std::memcmp(&model.m_World, &g_FlipZMatrix, sizeof(D3DMATRIX)), 0);
    gfx.Null()->ClearCalls();
    model.Draw(gfx.Device());
    EXPECT_TRUE(gfx.Null()->Draws().empty()) << "nothing to draw before a load";

    // A failed load returns 0 and does not stop the same object from loading another name
    // afterwards.
    EXPECT_EQ(model.Load(gfx.Device(), "missing.xop", &models, &textures), 0);
    ASSERT_EQ(model.Load(gfx.Device(), "gd.xop", &models, &textures), 1);
    gfx.Null()->ClearCalls();
    model.Draw(gfx.Device());
    auto draws = gfx.Null()->Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(std::memcmp(&draws[0]->world, &g_FlipZMatrix, sizeof(D3DMATRIX)), 0);

    // An owner's matrix replaces the mirror.
    D3DXMatrixTranslation(&model.m_World, 3, 0, 4);
    gfx.Null()->ClearCalls();
    model.Draw(gfx.Device());
    draws = gfx.Null()->Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->world._41, 3.0f);
    // The mirror is not multiplied in as well, which would leave a negative z scale here.
    EXPECT_EQ(draws[0]->world._33, 1.0f);
    models.ReleaseAll();
}
