// The fishing rod: straight, trailing a swing, bent by a lure beyond the
// line's reach, and its models from the generated data.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/MathHelpers.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"
#include "world/tackle/FishingRod.h"

namespace {

// The owner's placing step: the hand matrix as orientation and world, its
// translation as the position.
void PlaceRod(CFishingRod& rod, const D3DXMATRIX& hand)
{
    rod.m_Placement.m_Orientation = hand;
    rod.m_Placement.m_World = hand;
    rod.m_Placement.m_Position = D3DXVECTOR3(hand._41, hand._42, hand._43);
    rod.m_Placement.m_Orientation._41 = rod.m_Placement.m_Orientation._42 = rod.m_Placement.m_Orientation._43 = 0;
}

D3DXMATRIX At(float x, float y, float z, float rollZ = 0)
{
    D3DXMATRIX r, t;
    D3DXMatrixRotationZ(&r, rollZ);
    D3DXMatrixTranslation(&t, x, y, z);
    return r * t;
}

void ExpectNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float tol, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

} // namespace

TEST(FishingRodTest, StraightRodAlongItsUpRow)
{
    CFishingRod rod;
    PlaceRod(rod, At(0, 0, 0));
    rod.Straighten();
    for (int i = 0; i < ROD_SEGMENT_COUNT; ++i) {
        ExpectNear(rod.m_Segments[i].m_Position, D3DXVECTOR3(0, 0.125f + 0.15f * static_cast<float>(i), 0), 1e-6f,
                   "segment");
    }
    ExpectNear(rod.m_Tip, D3DXVECTOR3(0, 1.475f, 0), 1e-5f, "tip");
    ExpectNear(rod.m_PullPoint, D3DXVECTOR3(0, 1.475f, 0), 1e-5f, "pull point");

    // Turned a quarter about z the rod lies along -x from its butt.
    PlaceRod(rod, At(1, 2, 3, D3DX_PI / 2));
    rod.Straighten();
    ExpectNear(rod.m_Tip, D3DXVECTOR3(1 - 1.475f, 2, 3), 1e-5f, "turned tip");
}

// The bend under load grows with the lure's distance beyond the line's
// reach; within reach the rod stays straight with its tip on the pull point.
TEST(FishingRodTest, BendGrowsWithThePull)
{
    const struct {
        float beyond; // the lure's distance past the line length
    } cases[] = {{-0.5f}, {0.0f}, {0.3f}, {1.0f}, {3.0f}, {20.0f}};
    float lastOffset = -1;
    for (const auto& c : cases) {
        CFishingRod rod;
        PlaceRod(rod, At(0, 0, 0));
        rod.Straighten();
        // The lure off to the side: 2 along +z from the pull point, line 2 - beyond.
        D3DXVECTOR3 lure(0, 1.475f, 2.0f);
        for (int tick = 0; tick < 30; ++tick) {
            rod.Pull(lure, 2.0f - c.beyond);
        }
        for (const CTransform& s : rod.m_Segments) {
            ASSERT_TRUE(std::isfinite(s.m_Position.x) && std::isfinite(s.m_Position.z));
        }
        float offset = rod.m_Tip.z;
        if (c.beyond <= 0) {
            ExpectNear(rod.m_Tip, rod.m_PullPoint, 1e-6f, "within reach");
            EXPECT_EQ(offset, 0.0f);
        } else {
            EXPECT_GT(offset, lastOffset) << "beyond " << c.beyond;
            // The rod keeps its length while it bends.
            float along = Vec3Length(Vec3Sub(rod.m_Tip, rod.m_Segments[ROD_SEGMENT_COUNT - 1].m_Position));
            EXPECT_NEAR(along, ROD_SEGMENT_LENGTH, 1e-4f);
            EXPECT_LT(rod.m_Tip.y, 1.475f);
        }
        lastOffset = offset;
    }
}

TEST(FishingRodTest, SwingBendLimitsAndTinyAngles)
{
    CFishingRod rod;
    PlaceRod(rod, At(0, 0, 0));
    rod.Straighten();
    // A fast swing: the butt turns a quarter; the segments still point up.
    PlaceRod(rod, At(0, 0, 0, -D3DX_PI / 2));
    rod.Bend();
    const float limit0 = (1.0f / 9) * (1.0f / 9);
    EXPECT_LE(std::fabs(rod.m_BendAngles[0]), limit0 + 1e-6f);
    EXPECT_NEAR(std::fabs(rod.m_BendAngles[0]), limit0, 1e-4f);
    for (float a : rod.m_BendAngles) {
        EXPECT_LE(std::fabs(a), 1.0f + 1e-6f);
    }
    // The tip trails: still up from the butt rather than along +x.
    EXPECT_GT(rod.m_Tip.y, 0.3f);

    // A rod held still: the angles are below 0.0001 and kept as 0.
    for (int tick = 0; tick < 200; ++tick) {
        rod.Bend();
    }
    PlaceRod(rod, At(0, 0, 0));
    rod.Straighten();
    rod.Bend();
    for (float a : rod.m_BendAngles) {
        EXPECT_EQ(a, 0.0f);
    }
    ExpectNear(rod.m_Tip, D3DXVECTOR3(0, 1.475f, 0), 1e-5f, "still rod");
}

TEST(FishingRodTest, AimStraightUpOrDownStaysDefined)
{
    for (float dy : {5.0f, -5.0f}) {
        CFishingRod rod;
        PlaceRod(rod, At(0, 1, 0));
        rod.Straighten();
        rod.AimAt(D3DXVECTOR3(0, 1 + dy, 0));
        rod.BendUnderLoad();
        EXPECT_TRUE(std::isfinite(rod.m_Tip.x) && std::isfinite(rod.m_Tip.y) && std::isfinite(rod.m_Tip.z));
        for (float a : rod.m_BendAngles) {
            EXPECT_TRUE(std::isfinite(a));
        }
    }
}

TEST(FishingRodTest, LoadsFromTheDataFolderAndDraws)
{
    NullDeviceScope gfx;
    ScopedWorkDir cwd{TARNWICK_DATA_ROOT};
    CModelLibrary models;
    CTextureLibrary textures;
    CFishingRod rod;
    ASSERT_EQ(rod.Load(gfx.Device(), &models, &textures), 1);
    EXPECT_STREQ(models.m_PackName, "");
    EXPECT_STREQ(textures.m_PackName, "");
    EXPECT_STREQ(models.m_Folder, "data\\rod\\");
    ExpectNear(rod.m_Segments[3].m_Position, D3DXVECTOR3(0, 0.575f, 0), 1e-6f, "laid out");
    EXPECT_FLOAT_EQ(rod.m_SegmentScales[0]._11, 1.0f);
    EXPECT_NEAR(rod.m_SegmentScales[8]._11, 0.2f, 1e-6f);
    EXPECT_NEAR(rod.m_SegmentScales[8]._33, -0.2f, 1e-6f);
    gfx.Null()->ClearCalls();
    rod.Draw(gfx.Device());
    // The handle and nine segments, each at least one draw.
    EXPECT_GE(gfx.Null()->CallsNamed("SetTransform").size(), 10u);
    EXPECT_GE(gfx.Null()->Draws().size(), 10u);

    // Without the folder the load fails.
    ScopedWorkDir empty;
    CModelLibrary none;
    CTextureLibrary noTextures;
    CFishingRod missing;
    EXPECT_EQ(missing.Load(gfx.Device(), &none, &noTextures), 0);
}
