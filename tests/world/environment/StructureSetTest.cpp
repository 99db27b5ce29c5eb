#include "world/environment/StructureSet.h"

#include <gtest/gtest.h>

#include <cmath>

#include "LakeFixtures.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "support/NullDeviceScope.h"

using namespace lakefixtures;

namespace {

constexpr float kEps = 1e-4f;

// A file of the magic form from (kind, x, y, z, scale, yaw) records.
Bytes PositionFile(const std::vector<std::array<float, 6>>& records)
{
    std::vector<std::pair<int, StructureRecord>> out;
    for (const auto& r : records)
        out.push_back({static_cast<int>(r[0]), {r[1], r[2], r[3], r[4], 0, std::sin(r[5] / 2), 0, std::cos(r[5] / 2)}});
    return MagicStructureFile(out);
}

// The structure pack: boxes for every kind with a model; the colliding
// boulder (half size 1) and stump (half size 0.5) keep within their reach.
class StructureSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Cwd.Ok());
        ASSERT_TRUE(WritePack("data/struct/struct.mpk", {{"st_02.xop", Xop(Box(0.8f), {"w.dds"})},
                                                         {"st_03.xop", Xop(Box(1.0f), {"r.dds"})},
                                                         {"st_04.xop", Xop(Box(0.5f), {"s.dds"})},
                                                         {"st_07.xop", Xop(Box(2.0f), {"p.dds"})},
                                                         {"st_08.xop", Xop(Box(3.0f), {"t.dds"})}}));
        ASSERT_EQ(m_Set.LoadKinds(m_Gfx.Device(), &m_Models, &m_Textures), 1);
        EXPECT_STREQ(m_Models.m_PackName, "");
        EXPECT_STREQ(m_Textures.m_PackName, "");
    }
    void Place(const std::vector<std::array<float, 6>>& records)
    {
        ASSERT_TRUE(ScopedWorkDir::Write("data/Point1/st_pos.dat", PositionFile(records)));
        ASSERT_EQ(m_Set.PlaceInstances("Data\\Point1\\"), 1);
    }
    NullDeviceScope m_Gfx;
    ScopedWorkDir m_Cwd;
    CModelLibrary m_Models;
    CTextureLibrary m_Textures;
    CStructureSet m_Set;
};

D3DXMATRIX Camera(float x, float z, float yaw)
{
    D3DXVECTOR3 eye(x, 0, z), at(x + std::sin(yaw), 0, z + std::cos(yaw)), up(0, 1, 0);
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    return view;
}

} // namespace

TEST_F(StructureSetTest, PlacesInstancesScaledTurnedAndMoved)
{
    Place({{3, 1, -2, 3, 1, 1.5707964f}, {1, 4, -5, 6, 2, 0}, {0, 9, 9, 9, 1, 0}});
    ASSERT_EQ(m_Set.InstanceCount(3), 1u);
    const StructureInstance& s = m_Set.Instances(3)[0];
    D3DXVECTOR3 p(0, 0, 1), q;
    D3DXVec3TransformCoord(&q, &p, &s.world);
    // A quarter turn takes +z to +x, then the position.
    EXPECT_NEAR(q.x, 2, kEps);
    EXPECT_NEAR(q.y, -2, kEps);
    EXPECT_NEAR(q.z, 3, kEps);
    const StructureInstance& weed = m_Set.Instances(1)[0];
    EXPECT_FLOAT_EQ(weed.scale, 2);
    EXPECT_FLOAT_EQ(weed.inverseScale, 0.5f);
    EXPECT_FLOAT_EQ(weed.world._11, 2);
    EXPECT_FLOAT_EQ(weed.placement._11, 1);
    // Kind 0 has no model: counted and placed, never drawn or hit.
    ASSERT_EQ(m_Set.InstanceCount(0), 1u);
    D3DXVECTOR3 c, n;
    float d;
    EXPECT_EQ(m_Set.HitSphere(D3DXVECTOR3(9, 9, 9), 1, &c, &n, &d), 0);
    m_Gfx.Null()->ClearCalls();
    m_Set.Draw(m_Gfx.Device());
    EXPECT_EQ(m_Gfx.Null()->Draws().size(), 2u);
    uint32_t cull = 0;
    m_Gfx.Device()->GetRenderState(D3DRS_CULLMODE, &cull);
    EXPECT_EQ(cull, static_cast<uint32_t>(D3DCULL_CCW));
}

// Near the camera or ahead of it within 45 degrees and 18.
TEST_F(StructureSetTest, OnlyStructuresNearOrAheadAreVisible)
{
    struct Case {
        float x, z;
        uint32_t visible;
    };
    const Case cases[] = {{0, 20, 0}, {0, 17.5f, 1}, {0, -4, 1}, {0, -6, 0}, {3, 3.5f, 1}, {12, 10, 0}, {-8, 9, 1}};
    std::vector<std::array<float, 6>> records;
    for (const Case& c : cases)
        records.push_back({3, c.x, 0, c.z, 1, 0});
    Place(records);
    m_Set.UpdateVisibility(Camera(0, 0, 0));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(m_Set.Instances(3)[i].visible, cases[i].visible) << cases[i].x << ", " << cases[i].z;
    // Out of sight, a structure neither draws nor blocks.
    D3DXVECTOR3 c, n;
    float d;
    EXPECT_EQ(m_Set.HitSphere(D3DXVECTOR3(0, 0, 20.4f), 0.2f, &c, &n, &d), 0);
    EXPECT_EQ(m_Set.HitSphere(D3DXVECTOR3(0, 0, -3.4f), 0.2f, &c, &n, &d), 1);
}

// Contacts: one, two averaged, two that cancel; segments by their end.
TEST_F(StructureSetTest, QueriesAnswerForTheVisibleCollidingInstances)
{
    Place({{3, -1.2f, 0, 5, 1, 0},
           {3, 1.2f, 0, 5, 1, 0},
           {3, -1.2f, 0, 8, 1, 0},
           {3, 0, -1.2f, 8, 1, 0},
           {2, 0, 0, 10, 1, 0},
           {1, 0, 0, 14, 1, 0}});
    m_Set.UpdateVisibility(Camera(0, 0, 0));
    D3DXVECTOR3 c(9, 9, 9), n(9, 9, 9);
    float d = 9;
    // Just above the boulder's top: pushed up.
    ASSERT_EQ(m_Set.HitSphere(D3DXVECTOR3(0, 1.2f, 10), 0.3f, &c, &n, &d), 1);
    EXPECT_NEAR(n.y, 1, kEps);
    EXPECT_NEAR(c.y, 1, kEps);
    EXPECT_NEAR(d, 0.2f, kEps);
    // Between the two stumps: both touch, the normals cancel, no push.
    ASSERT_EQ(m_Set.HitSphere(D3DXVECTOR3(0, 0, 5), 0.8f, &c, &n, &d), 1);
    EXPECT_NEAR(c.x, 0, kEps);
    EXPECT_FLOAT_EQ(n.x, 0);
    EXPECT_FLOAT_EQ(n.y, 0);
    EXPECT_NEAR(d, 0.7f, kEps);
    // Beside one stump and over another: the mean contact, the sum of the
    // normals normalised, the mean depth.
    ASSERT_EQ(m_Set.HitSphere(D3DXVECTOR3(0, 0, 8), 0.8f, &c, &n, &d), 1);
    EXPECT_NEAR(c.x, -0.35f, kEps);
    EXPECT_NEAR(c.y, -0.35f, kEps);
    EXPECT_NEAR(n.x, 0.70710678f, kEps);
    EXPECT_NEAR(n.y, 0.70710678f, kEps);
    EXPECT_NEAR(d, 0.7f, kEps);
    // The weed bed (kind 1) never blocks.
    EXPECT_EQ(m_Set.HitSphere(D3DXVECTOR3(0, 0.9f, 14), 0.3f, &c, &n, &d), 0);
    // A segment into the boulder from above.
    ASSERT_EQ(m_Set.HitSegment(D3DXVECTOR3(0, 3, 10), D3DXVECTOR3(0, 0.5f, 10), &c, &n, &d), 1);
    EXPECT_NEAR(c.y, 1, kEps);
    EXPECT_NEAR(d, 2, kEps);
    // Its end beyond the reach of 1.5: not tested, though it crosses the box.
    EXPECT_EQ(m_Set.HitSegment(D3DXVECTOR3(0, 0.5f, 12.5f), D3DXVECTOR3(0, 0.5f, 7.5f), &c, &n, &d), 0);
    D3DXVECTOR3 before = c;
    EXPECT_EQ(m_Set.HitSegment(D3DXVECTOR3(5, 5, 30), D3DXVECTOR3(5, 4, 30), &c, &n, &d), 0);
    EXPECT_FLOAT_EQ(c.y, before.y) << "outputs untouched on a miss";
}

TEST_F(StructureSetTest, FailsOnMissingModelsAndPositions)
{
    EXPECT_EQ(m_Set.PlaceInstances("Data\\Point7\\"), 0);
    ASSERT_TRUE(ScopedWorkDir::Write("data/Point2/st_pos.dat", {'S', 'T', 'R', 'C', 0, 3, 0}));
    EXPECT_EQ(m_Set.PlaceInstances("Data\\Point2\\"), 0);
    ASSERT_TRUE(WritePack("data/struct/struct.mpk", {{"st_02.xop", Xop(Box(0.8f))}}));
    CModelLibrary models;
    CTextureLibrary textures;
    CStructureSet set;
    EXPECT_EQ(set.LoadKinds(m_Gfx.Device(), &models, &textures), 0);
    EXPECT_STREQ(models.m_PackName, "");
}
