// The generated lake spots, read back as the game reads them: the bed
// answers downward queries everywhere the boat may go, the boat area and
// the shore are closed walls, and the shape helper the other writers place
// their points with agrees with the bed the game collides with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/platform/GameRandom.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "sampledata/LakeSpots.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"
#include "world/environment/LakeBottom.h"
#include "world/environment/StageCollision.h"
#include "world/environment/StructurePosFile.h"

namespace {

class LakeSpotDataTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Cwd.Ok());
        const int spot = GetParam();
        char folder[32], mpk[32], tpk[32];
        std::snprintf(folder, sizeof folder, "Data\\Point%d\\", spot);
        std::snprintf(mpk, sizeof mpk, "point%d.mpk", spot);
        std::snprintf(tpk, sizeof tpk, "point%d.tpk", spot);
        m_Models.SetFolder(folder);
        m_Models.SetPackName(mpk);
        m_Textures.SetFolder(folder);
        m_Textures.SetPackName(tpk);
        ASSERT_EQ(m_Collision.Load(m_Gfx.Device(), &m_Models), 1);
        ASSERT_EQ(m_Bottom.Load(m_Gfx.Device(), "ug_%02d.xop", &m_Models, &m_Textures), 1);
    }

    bool InBoatArea(float x, float z) const
    {
        D3DXVECTOR3 p, n;
        float d;
        return !m_Collision.MoveMesh().HitSegment(D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(x, 1, z), &p, &n, &d);
    }

    NullDeviceScope m_Gfx{NullDeviceScope::DeviceOnly{}};
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};
    CModelLibrary m_Models;
    CTextureLibrary m_Textures;
    CStageCollision m_Collision;
    CLakeBottom m_Bottom;
};

} // namespace

// Seeded points over the whole boat area: straight down from the water
// there is always bed, deep enough for the boat, and the bed lies where the
// shape helper says.
TEST_P(LakeSpotDataTest, TheBedLiesUnderTheWholeBoatArea)
{
    const int spot = GetParam();
    GameSrand(1000u + spot);
    const float half = (spot == 2 || spot == 4) ? 100.0f : 60.0f;
    int inside = 0;
    for (int i = 0; i < 20000 && inside < 2000; ++i) {
        float x = (GameRandFraction() * 2 - 1) * half, z = (GameRandFraction() * 2 - 1) * half;
        if (!InBoatArea(x, z)) {
            continue;
        }
        ++inside;
        D3DXVECTOR3 p, n;
        float d = 0;
        ASSERT_TRUE(m_Bottom.SegmentQuery(D3DXVECTOR3(x, 0, z), D3DXVECTOR3(x, -70, z), &p, &n, &d))
            << "no bed under (" << x << ", " << z << ")";
        EXPECT_GT(d, 1.2f) << "shallow at (" << x << ", " << z << ")";
        EXPECT_GT(n.y, 0.5f);
        EXPECT_NEAR(p.y, lakespots::BedHeight(spot, x, z), 0.01f) << "(" << x << ", " << z << ")";
    }
    EXPECT_EQ(inside, 2000);
    // The boat's own start lies inside.
    EXPECT_TRUE(InBoatArea(0.1f, 0.1f));
    if (spot == 4) {
        EXPECT_TRUE(InBoatArea(-16, 5.05f));
    }
}

// Every direction out of the centre meets the boat area's edge, and beyond
// it the shore; a sphere against the bed pushes up.
TEST_P(LakeSpotDataTest, TheBoatAreaAndTheShoreAreClosed)
{
    for (int k = 0; k < 720; ++k) {
        float a = 6.2831853f * k / 720;
        D3DXVECTOR3 out(300 * std::sin(a), 1, 300 * std::cos(a)), p, n;
        float d = 0;
        ASSERT_TRUE(m_Collision.MoveMesh().HitSegment(D3DXVECTOR3(0, 1, 0), out, &p, &n, &d)) << "angle " << a;
        EXPECT_LT(n.x * std::sin(a) + n.z * std::cos(a), 0) << "the edge faces inward";
        float edge = d;
        D3DXVECTOR3 from(0.99f * edge * std::sin(a), 1, 0.99f * edge * std::cos(a));
        ASSERT_TRUE(m_Collision.HitMesh().HitSegment(from, out, &p, &n, &d)) << "angle " << a;
        EXPECT_GT(d, 2.0f) << "the shore keeps its distance from the boat area";
    }
    D3DXVECTOR3 c, n;
    float depth;
    float y = lakespots::BedHeight(GetParam(), 10, 10);
    ASSERT_TRUE(m_Bottom.SphereQuery(D3DXVECTOR3(10, y + 0.1f, 10), 0.3f, &c, &n, &depth));
    EXPECT_GT(n.y, 0.5f);
}

// The bed's scenery, as the game reads it from "st_pos.dat" after the
// structures fish hold at: every weed patch and drowned tree stands on the
// bed the game collides with, and reaches no higher than 0.3 under the
// surface, so that nothing of it shows above the water.
TEST_P(LakeSpotDataTest, TheBedsSceneryStandsOnTheBedUnderTheWater)
{
    const int spot = GetParam();
    char folder[32];
    std::snprintf(folder, sizeof folder, "data/Point%d/", spot);
    CStructurePosFile file;
    ASSERT_EQ(file.Read(folder), 1);
    const std::vector<lakespots::Structure> holds = lakespots::Structures(spot);
    const struct {
        int32_t kind;
        float height; // the model's top at scale 1
    } kinds[] = {{lakespots::STRUCT_WEED, 1.8f}, {lakespots::STRUCT_LOG, 1.9f}};
    size_t scenery = 0;
    for (const auto& k : kinds) {
        const StructureRecord* records = nullptr;
        uint16_t count = 0;
        file.GetKind(k.kind, &records, &count);
        size_t held = 0;
        for (const lakespots::Structure& h : holds) {
            held += h.kind == k.kind ? 1 : 0;
        }
        ASSERT_GE(count, held) << k.kind;
        for (size_t i = held; i < count; ++i) {
            const StructureRecord& r = records[i];
            D3DXVECTOR3 p, n;
            float d;
            ASSERT_TRUE(m_Bottom.SegmentQuery(D3DXVECTOR3(r.x, 0, r.z), D3DXVECTOR3(r.x, -100, r.z), &p, &n, &d))
                << k.kind << " at " << r.x << ", " << r.z;
            EXPECT_NEAR(r.y, p.y, 0.05f) << k.kind << " at " << r.x << ", " << r.z;
            EXPECT_LT(r.y + k.height * r.scale, -0.3f) << k.kind << " at " << r.x << ", " << r.z;
        }
        scenery += count - held;
    }
    // Enough of it to be met wherever the lure runs.
    EXPECT_GT(scenery, 80u);
}

INSTANTIATE_TEST_SUITE_P(Spots, LakeSpotDataTest, ::testing::Values(1, 2, 3, 4, 5));
