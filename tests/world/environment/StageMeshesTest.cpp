/*
 * Loads effect meshes and collision meshes from model files that the tests write themselves, using
 * a null device and a scoped working directory. The fixture prepares one set of heights for two
 * spots. Each test points a model library at a folder with SetFolder, loads through it, and then
 * inspects vertex data, recorded draws or triangle counts. Load answers 1 on success and 0 on
 * failure.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "LakeFixtures.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "host/dx/D3DXMesh.h"
#include "support/NullDeviceScope.h"
#include "world/environment/StageCollision.h"
#include "world/environment/StageFxMeshes.h"

using namespace lakefixtures;

namespace {

// Collects y from each vertex: the float 4 bytes in, right after x. Stepping by the mesh's own
// vertex size keeps this independent of what follows the position. The lock is checked with EXPECT
// because a fatal ASSERT needs a function returning void.
std::vector<float> HeightsOf(const CStaticModel* model)
{
    std::vector<float> out;
    uint8_t* data = nullptr;
    ID3DXMesh* mesh = model->m_Model->GetMesh();
    EXPECT_EQ(mesh->LockVertexBuffer(D3DLOCK_READONLY, &data), D3D_OK);
    for (uint32_t i = 0; i < mesh->GetNumVertices(); ++i) {
        float y;
        std::memcpy(&y, data + i * mesh->GetNumBytesPerVertex() + 4, 4);
        out.push_back(y);
    }
    mesh->UnlockVertexBuffer();
    return out;
}

class StageMeshesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Cwd.Ok());
        // Two of these heights get moved by snapping, two are too close to zero and two too far
        // from it, so a single mesh covers both edges of the band.
        const Bytes heights = Xop(Heights({0.03f, 0.005f, 0.05f, -0.03f, -0.01f, 0.5f}));
        for (const char* spot : {"Point2", "Point3"}) {
            for (const char* name : {"fx_01.xop", "fx_02.xop", "fx_03.xop"}) {
                ASSERT_TRUE(ScopedWorkDir::Write(std::string("data/") + spot + "/" + name, heights));
            }
        }
    }
    // Members are destroyed in reverse order: the textures go first, then the working directory,
    // and the null device last.
    NullDeviceScope m_Gfx;
    ScopedWorkDir m_Cwd;
    CTextureLibrary m_Textures;
};

} // namespace

// At spot 3 heights near but off the water plane are pulled onto it; the
// other spots keep theirs. Spots 1 and 2 have two meshes, 3 to 5 three.
TEST_F(StageMeshesTest, EffectMeshesSnapNearWaterHeightsAtSpotThree)
{
    // 0.03 and -0.03 become 0. 0.005 and -0.01 stay although they are nearer the plane, and 0.05
    // is already too far off to move.
    const std::vector<float> snapped = {0, 0.005f, 0.05f, 0, -0.01f, 0.5f};
    const std::vector<float> kept = {0.03f, 0.005f, 0.05f, -0.03f, -0.01f, 0.5f};
    struct Case {
        int spot;
        const char* folder;
        int snap;
        int count;
        const std::vector<float>& heights;
    };
    // SetUp writes fx_03.xop for Point2 too, so the count of 2 follows from the spot number, not
    // from the files present.
    const Case cases[] = {{3, "data\\Point3\\", 1, 3, snapped}, {2, "data\\Point2\\", 0, 2, kept}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spot);
        CModelLibrary models;
        models.SetFolder(c.folder);
        CStageFxMeshes fx;
        ASSERT_EQ(fx.Load(m_Gfx.Device(), c.spot, &models, &m_Textures, c.snap), 1);
        ASSERT_EQ(fx.Count(), c.count);
        std::vector<float> heights = HeightsOf(fx.Mesh(0));
        ASSERT_EQ(heights.size(), c.heights.size());
        for (size_t i = 0; i < heights.size(); ++i)
            EXPECT_FLOAT_EQ(heights[i], c.heights[i]) << i;
        m_Gfx.Null()->ClearCalls();
        fx.DrawFirstTwo(m_Gfx.Device());
        EXPECT_EQ(m_Gfx.Null()->Draws().size(), 2u);
        m_Gfx.Null()->ClearCalls();
        fx.DrawThird(m_Gfx.Device());
        EXPECT_EQ(m_Gfx.Null()->Draws().size(), c.count == 3 ? 1u : 0u);
    }
}

// The snap reads 32-byte vertices: a mesh of another layout fails the load
// where it would be snapped, and a missing mesh fails it anywhere.
TEST_F(StageMeshesTest, EffectMeshesRefuseWhatTheyCannotSnap)
{
    ASSERT_TRUE(ScopedWorkDir::Write("data/Point4/fx_01.xop", Xop(Heights({0.03f, 0, 1}), {""}, true)));
    ASSERT_TRUE(ScopedWorkDir::Write("data/Point4/fx_02.xop", Xop(Heights({0.03f, 0, 1}))));
    ASSERT_TRUE(ScopedWorkDir::Write("data/Point4/fx_03.xop", Xop(Heights({0.03f, 0, 1}))));
    CModelLibrary models;
    models.SetFolder("data\\Point4\\");
    CStageFxMeshes fx;
    EXPECT_EQ(fx.Load(m_Gfx.Device(), 4, &models, &m_Textures, 1), 0);
    // Same files and same object as the failed load above; only the snap flag differs, so the odd
    // layout matters just when heights are to be changed.
    EXPECT_EQ(fx.Load(m_Gfx.Device(), 4, &models, &m_Textures, 0), 1);
    CModelLibrary elsewhere;
    elsewhere.SetFolder("data\\Point5\\");
    EXPECT_EQ(fx.Load(m_Gfx.Device(), 5, &elsewhere, &m_Textures, 0), 0);
}

// The three collision meshes in world space (z mirrored back), the first
// missing model failing the load.
TEST_F(StageMeshesTest, CollisionBuildsTheShoreTheBoatAreaAndTheGround)
{
    CModelLibrary models;
    models.SetFolder("data\\Point6\\");
    CStageCollision collision;
    EXPECT_EQ(collision.Load(m_Gfx.Device(), &models), 0);
    ASSERT_TRUE(ScopedWorkDir::Write("data/Point6/hit.xop", Xop(Box(1, 0), {""}, false, true)));
    ASSERT_TRUE(ScopedWorkDir::Write("data/Point6/move.xop", Xop(Box(2, 0), {""}, false, true)));
    CModelLibrary partial;
    partial.SetFolder("data\\Point6\\");
    // Two of the three models now exist, yet the load still fails and the ground mesh stays empty.
    EXPECT_EQ(collision.Load(m_Gfx.Device(), &partial), 0);
    EXPECT_EQ(collision.GroundMesh().GetTriangleCount(), 0u);
    // Half size 1 around y = -5 puts the top at -4, the height where the segment below must hit.
    MeshBuilder ground = Box(1, -5);
    ASSERT_TRUE(ScopedWorkDir::Write("data/Point6/gd.xop", Xop(ground, {""}, false, true)));
    // A new library for each attempt keeps earlier lookups out of the result, while the collision
    // object is reused after its failures.
    CModelLibrary full;
    full.SetFolder("data\\Point6\\");
    ASSERT_EQ(collision.Load(m_Gfx.Device(), &full), 1);
    EXPECT_EQ(collision.HitMesh().GetTriangleCount(), 12u);
    EXPECT_EQ(collision.MoveMesh().GetTriangleCount(), 12u);
    // The box faces out in world space after the mirror: a segment from
    // above meets its top.
    D3DXVECTOR3 p, n;
    float d;
    ASSERT_TRUE(
        collision.GroundMesh().HitSegment(D3DXVECTOR3(0.2f, 0, 0.3f), D3DXVECTOR3(0.2f, -10, 0.3f), &p, &n, &d));
    EXPECT_NEAR(p.y, -4, 1e-4f);
    EXPECT_NEAR(n.y, 1, 1e-4f);
    collision.Free();
    EXPECT_EQ(collision.HitMesh().GetTriangleCount(), 0u);
}
