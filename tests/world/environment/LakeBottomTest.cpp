/*
 * Checks the lake bed, which is built from four quadrant models: which quadrants a sphere or
 * segment query visits and in what order, what hits it reports, and which material shows the
 * moving caustic picture. The order tests call the static quadrant pickers and need no device or
 * data. The fixture tests write small generated models and a frame pack into the work folder, load
 * them through the model and texture libraries on the null device, then query or draw. The data
 * must be on disk before Load runs, and the libraries' folder decides which spot's models it
 * finds.
 */
#include "world/environment/LakeBottom.h"

#include <gtest/gtest.h>

#include <vector>

#include "LakeFixtures.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "support/NullDeviceScope.h"

using namespace lakefixtures;

namespace {

// The picker fills the caller's array and returns how many entries it used. Only that front part
// is copied, so a comparison checks the count as well as the order.
std::vector<int32_t> SphereOrder(float x, float z)
{
    int32_t order[LAKE_QUADRANTS];
    int32_t n = CLakeBottom::SphereQuadrants(D3DXVECTOR3(x, -1, z), order);
    return std::vector<int32_t>(order, order + n);
}

std::vector<int32_t> SegmentOrder(D3DXVECTOR3 a, D3DXVECTOR3 b)
{
    int32_t order[LAKE_QUADRANTS];
    int32_t n = CLakeBottom::SegmentQuadrants(a, b, order);
    return std::vector<int32_t>(order, order + n);
}

// A flat bed square of the quadrant at height y, facing up and down, with
// the given materials (the triangles use the last one).
Bytes QuadrantXop(int q, float y, const std::vector<std::string>& textures)
{
    // Quadrants run 1 (+x, +z), 2 (+x, -z), 3 (-x, -z), 4 (-x, +z). For q = 3 both signs are -1
    // and the square spans (0, 0) to (-10, -10).
    const float sx = (q == 1 || q == 2) ? 1.0f : -1.0f, sz = (q == 1 || q == 4) ? 1.0f : -1.0f;
    MeshBuilder m;
    uint16_t a = m.Add(0, y, 0, 0, 1, 0, 0, 0), b = m.Add(10 * sx, y, 0, 0, 1, 0, 1, 0);
    uint16_t c = m.Add(10 * sx, y, 10 * sz, 0, 1, 0, 1, 1), d = m.Add(0, y, 10 * sz, 0, 1, 0, 0, 1);
    // The list must hold at least one name, since size() - 1 wraps round on an empty one.
    uint32_t material = static_cast<uint32_t>(textures.size() - 1);
    m.Quad(a, b, c, d, material);
    // The same corner order winds one way in quadrants 1 and 3 and the other way in 2 and 4. With
    // both sides present, a query from above meets an upward face in all four.
    m.MakeDoubleSided();
    return Xop(m, textures, false, true);
}

class LakeBottomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Cwd.Ok());
        // Frames uw_00.dds to uw_29.dds: 30 frames of 4 steps make the 120-step loop checked
        // below.
        ASSERT_TRUE(WriteFramePack("data/cmn/caust.tpk", "uw_%02d.dds", 30));
        m_Models.SetFolder("data\\Point1\\");
        m_Textures.SetFolder("data\\Point1\\");
    }
    NullDeviceScope m_Gfx;
    ScopedWorkDir m_Cwd;
    CModelLibrary m_Models;
    CTextureLibrary m_Textures;
    CLakeBottom m_Bottom;
};

} // namespace

// Which quadrants a query tests, and in which order.
TEST(LakeBottomOrderTest, QueriesTestTheQuadrantsTheirEndsChoose)
{
    using V = std::vector<int32_t>;
    EXPECT_EQ(SphereOrder(1, 1), V({1}));
    EXPECT_EQ(SphereOrder(1, -1), V({2}));
    EXPECT_EQ(SphereOrder(-1, -1), V({3}));
    EXPECT_EQ(SphereOrder(-1, 1), V({4}));
    // A centre exactly on an axis belongs to both sides. The order is fixed but not ascending: z =
    // 0 with x > 0 gives 2 before 1.
    EXPECT_EQ(SphereOrder(1, 0), V({2, 1}));
    EXPECT_EQ(SphereOrder(-1, 0), V({3, 4}));
    EXPECT_EQ(SphereOrder(0, 1), V({4, 1}));
    EXPECT_EQ(SphereOrder(0, -1), V({3, 2}));
    EXPECT_EQ(SphereOrder(0, 0), V({1, 2, 4, 3}));
    EXPECT_EQ(SphereOrder(0.5f, 0.001f), V({1})) << "the radius does not widen the choice";

    EXPECT_EQ(SegmentOrder({1, 0, 1}, {-1, 0, -1}), V({1, 2, 3, 4}));
    EXPECT_EQ(SegmentOrder({1, 0, 1}, {0, 0, -1}), V({1, 2}));
    EXPECT_EQ(SegmentOrder({1, 0, 1}, {2, -5, 3}), V({1}));
    // On this line a segment gives 1 before 4, while a sphere at the same place gives 4 before 1.
    EXPECT_EQ(SegmentOrder({0, 0, 1}, {0, -5, 1}), V({1, 4})) << "a start on the line takes both sides";
    EXPECT_EQ(SegmentOrder({1, 0, 1}, {1, -5, 0}), V({1})) << "an end on the line adds nothing";
    EXPECT_EQ(SegmentOrder({1, 0, 0}, {1, -5, 0}), V({2, 1}));
    EXPECT_EQ(SegmentOrder({-1, 0, 0}, {-1, -5, 0}), V({3, 4}));
}

// The first quadrant that reports a hit answers, even when a later one is nearer.
TEST_F(LakeBottomTest, AnswersFromTheQuadrantMeshesInWorldSpace)
{
    // The four beds lie at different heights, so the height of a hit tells which quadrant
    // answered.
    ASSERT_TRUE(ScopedWorkDir::Write("data/Point1/ug_01.xop", QuadrantXop(1, -3, {"uw_00.dds"})));
    ASSERT_TRUE(ScopedWorkDir::Write("data/Point1/ug_02.xop", QuadrantXop(2, -2, {"uw_00.dds"})));
    ASSERT_TRUE(ScopedWorkDir::Write("data/Point1/ug_03.xop", QuadrantXop(3, -5, {"uw_00.dds"})));
    ASSERT_TRUE(ScopedWorkDir::Write("data/Point1/ug_04.xop", QuadrantXop(4, -4, {"uw_00.dds"})));
    ASSERT_EQ(m_Bottom.Load(m_Gfx.Device(), "ug_%02d.xop", &m_Models, &m_Textures), 1);
    EXPECT_STREQ(m_Textures.m_PackName, "");
    struct Case {
        float x, z;
        float y;
    };
    for (const Case& c : {Case{3, 4, -3}, Case{3, -4, -2}, Case{-3, -4, -5}, Case{-3, 4, -4}}) {
        D3DXVECTOR3 p, n;
        float d = 0;
        ASSERT_TRUE(m_Bottom.SegmentQuery(D3DXVECTOR3(c.x, 0, c.z), D3DXVECTOR3(c.x, -20, c.z), &p, &n, &d));
        EXPECT_NEAR(p.y, c.y, 1e-4f);
        EXPECT_NEAR(n.y, 1, 1e-4f);
        D3DXVECTOR3 contact;
        float depth = 0;
        // The centre is 0.2 above the bed and the radius 0.5, so the sphere overlaps it. The
        // contact is expected on the bed itself: for quadrant 1 the centre is at -2.8 and the
        // contact at -3.
        ASSERT_TRUE(m_Bottom.SphereQuery(D3DXVECTOR3(c.x, c.y + 0.2f, c.z), 0.5f, &contact, &n, &depth));
        EXPECT_NEAR(contact.y, c.y, 1e-4f);
    }
    // Across the lake from quadrant 1 to 3: quadrant 1 answers first.
    D3DXVECTOR3 p, n;
    float d = 0;
    // The segment drops 10 while it crosses 10 in x and z, so it meets quadrant 1's bed at (2, -3,
    // 2).
    ASSERT_TRUE(m_Bottom.SegmentQuery(D3DXVECTOR3(5, 0, 5), D3DXVECTOR3(-5, -10, -5), &p, &n, &d));
    EXPECT_NEAR(p.y, -3, 1e-4f);
}

// The caustic frame lands on the material named "uw_00.dds" (the last of
// them, matched with case), else on material 0; each frame shows 4 steps.
TEST_F(LakeBottomTest, DrawsTheCausticsOnTheirMaterial)
{
    ASSERT_TRUE(ScopedWorkDir::Write("data/Point1/ug_01.xop", QuadrantXop(1, -3, {"a.dds", "uw_00.dds", "uw_00.dds"})));
    ASSERT_TRUE(ScopedWorkDir::Write("data/Point1/ug_02.xop", QuadrantXop(2, -3, {"a.dds", "UW_00.dds"})));
    ASSERT_TRUE(ScopedWorkDir::Write("data/Point1/ug_03.xop", QuadrantXop(3, -3, {"uw_00.dds", "b.dds"})));
    ASSERT_TRUE(ScopedWorkDir::Write("data/Point1/ug_04.xop", QuadrantXop(4, -3, {"b.dds"})));
    ASSERT_EQ(m_Bottom.Load(m_Gfx.Device(), "ug_%02d.xop", &m_Models, &m_Textures), 1);
    // The index counts from 0, so 0 stands for ug_01.xop. Its names match at 1 and 2 and the later
    // one wins; index 1 has only the upper-case name and falls back to 0.
    EXPECT_EQ(m_Bottom.CausticMaterial(0), 2u);
    EXPECT_EQ(m_Bottom.CausticMaterial(1), 0u);
    EXPECT_EQ(m_Bottom.CausticMaterial(2), 0u);
    EXPECT_EQ(m_Bottom.CausticMaterial(3), 0u);
    // Step 5 falls in the second frame, 5 / 4 = 1; 115 more steps make 120 and wrap to frame 0.
    for (int s = 0; s < 5; ++s)
        m_Bottom.NextCausticFrame();
    EXPECT_EQ(m_Bottom.CausticFrame(), 1);
    for (int s = 0; s < 115; ++s)
        m_Bottom.NextCausticFrame();
    EXPECT_EQ(m_Bottom.CausticFrame(), 0) << "the loop is 120 steps";
    // Four more steps reach frame 1, whose picture is not the uw_00.dds the model names, so the
    // draw shows that the frame was really swapped in.
    m_Bottom.NextCausticFrame();
    m_Bottom.NextCausticFrame();
    m_Bottom.NextCausticFrame();
    m_Bottom.NextCausticFrame();
    m_Gfx.Null()->ClearCalls();
    m_Bottom.Draw(m_Gfx.Device());
    auto draws = m_Gfx.Null()->Draws();
    // Quadrant 1's triangles use material 2, the caustic one.
    ASSERT_FALSE(draws.empty());
    // Comparing pointers works because the library hands back the frame it already loaded under
    // this name.
    IDirect3DTexture8* frame1 = m_Textures.GetTexture(m_Gfx.Device(), "uw_01.dds", 1);
    EXPECT_EQ(draws[0]->textures[0], frame1);
}

TEST_F(LakeBottomTest, FailsOnAMissingQuadrantOrFrameOrAModelNotDrawnBySubset)
{
    EXPECT_EQ(m_Bottom.Load(m_Gfx.Device(), "ug_%02d.xop", &m_Models, &m_Textures), 0);
    for (int q = 1; q <= 4; ++q) {
        char name[64];
        std::snprintf(name, sizeof name, "data/Point1/ug_%02d.xop", q);
        ASSERT_TRUE(ScopedWorkDir::Write(name, QuadrantXop(q, -3, {"uw_00.dds"})));
    }
    ASSERT_TRUE(WriteFramePack("data/cmn/caust.tpk", "uw_%02d.dds", 29));
    // A fresh library holds no frames from an earlier load, so the thirtieth, uw_29.dds, cannot
    // come from a cache.
    CTextureLibrary textures;
    textures.SetFolder("data\\Point1\\");
    EXPECT_EQ(m_Bottom.Load(m_Gfx.Device(), "ug_%02d.xop", &m_Models, &textures), 0) << "29 frames";
    EXPECT_STREQ(textures.m_PackName, "");
    // A strip model (kind 5) has no mesh to draw by subset.
    SampleMesh strip;
    strip.AddVertex(0, -1, 0, 0, 1, 0, 0, 0);
    strip.AddVertex(1, -1, 0, 0, 1, 0, 0, 0);
    strip.AddVertex(0, -1, 1, 0, 1, 0, 0, 0);
    strip.indices = {0, 1, 2};
    SampleMaterial mat;
    mat.indexCount = 3;
    strip.materials = {mat};
    ASSERT_TRUE(ScopedWorkDir::Write("data/Point2/ug_01.xop", EncodeXop(strip, 5)));
    CModelLibrary models;
    models.SetFolder("data\\Point2\\");
    EXPECT_EQ(m_Bottom.Load(m_Gfx.Device(), "ug_%02d.xop", &models, &m_Textures), 0);
}
