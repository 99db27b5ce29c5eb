#include "world/environment/Waterfall.h"

#include <gtest/gtest.h>

#include <cmath>

#include "LakeFixtures.h"
#include "engine/platform/GameRandom.h"
#include "engine/platform/SoundClip.h"
#include "engine/platform/SoundDevice.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "support/AudioTestClock.h"
#include "support/NullDeviceScope.h"

using namespace lakefixtures;

namespace {

// The first spot's falls as the generator writes them, loaded as spot 1
// loads them (its models and river texture already in the stage caches).
class WaterfallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Cwd.Ok());
        m_Models.SetFolder("Data\\Point1\\");
        m_Models.SetPackName("point1.mpk");
        m_Textures.SetFolder("Data\\Point1\\");
        m_Textures.SetPackName("point1.tpk");
        ASSERT_NE(m_Models.GetXop(m_Gfx.Device(), "gd.xop", 0, D3DPOOL_MANAGED, &m_Textures, 1), nullptr);
        m_Models.SetPackName("");
        m_Textures.SetPackName("");
        m_Models.SetFolder("data\\point1\\");
        ASSERT_EQ(m_Falls.Load(m_Gfx.Device(), "data\\point1\\", &m_Models, &m_Textures, &m_Shared), 1);
        EXPECT_STREQ(m_Textures.m_Folder, "Data\\Cmn\\");
    }
    // The boat at a distance from the spray, the spray off to its right.
    D3DXMATRIX BoatAt(float distance) const
    {
        D3DXMATRIX m;
        const D3DXVECTOR3& c = m_Falls.SprayCentre();
        D3DXMatrixTranslation(&m, c.x - distance, c.y, c.z);
        return m;
    }
    NullDeviceScope m_Gfx;
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};
    CModelLibrary m_Models;
    CTextureLibrary m_Textures, m_Shared;
    CWaterfall m_Falls;
};

} // namespace

TEST(WaterfallVolumeTest, TheRoarFallsOffWithDistance)
{
    const struct {
        float distance;
        int32_t volume;
    } cases[] = {// In floats, truncated: 20 x 0.005 x -10000 comes out just above -1000.
                 {0, -350}, {20, -350}, {27, -350}, {40, -999}, {50, -1499}, {69.9f, -2495}};
    for (const auto& c : cases) {
        EXPECT_EQ(CWaterfall::VolumeAt(c.distance), c.volume) << c.distance;
    }
}

// Spray points from the third model, mirrored back into the world, at the
// foot of the falls; the river copies keep the scroll, wrapping below 0.
TEST_F(WaterfallTest, ScrollsTheRiverAndThrowsSpray)
{
    ASSERT_EQ(m_Falls.SprayPoints().size(), 12u);
    for (const D3DXVECTOR3& p : m_Falls.SprayPoints()) {
        EXPECT_NEAR(p.y, 0.05f, 1e-4f);
        EXPECT_GT(p.x, 0);
        EXPECT_GT(p.z, 0) << "the falls lie north-east, in world space";
    }
    ASSERT_FALSE(m_Falls.RiverCopy(0).empty());
    const float v0 = m_Falls.RiverCopy(0)[0].v, w0 = m_Falls.RiverCopy(1)[0].v;
    GameSrand(3);
    const D3DXMATRIX far = BoatAt(100);
    int spray = 0;
    for (int s = 0; s < 300; ++s) {
        m_Falls.Update(0.0025f, 0.005f, far);
        for (const SplashRecord& r : m_Falls.Spray().Records())
            spray += r.live && r.frame == 0 && r.counter == 0;
    }
    float v = m_Falls.RiverCopy(0)[0].v, w = m_Falls.RiverCopy(1)[0].v;
    float expectV = v0 - 300 * 0.0025f, expectW = w0 - 300 * 0.005f;
    expectV -= std::floor(expectV);
    expectW -= std::floor(expectW);
    EXPECT_NEAR(v, expectV, 1e-3f);
    EXPECT_NEAR(w, expectW, 1e-3f);
    EXPECT_GE(v, 0);
    EXPECT_GT(spray, 60) << "about one step in three throws spray";
    EXPECT_LT(spray, 140);
    EXPECT_EQ(m_Falls.IsNear(), 0);
}

// Near the falls the river draws under water too; far away only above.
TEST_F(WaterfallTest, DrawsUnderWaterOnlyWhenNear)
{
    m_Falls.Update(0, 0, BoatAt(45));
    EXPECT_EQ(m_Falls.IsNear(), 0);
    m_Gfx.Null()->ClearCalls();
    m_Falls.Draw(m_Gfx.Device(), 1);
    EXPECT_TRUE(m_Gfx.Null()->Draws().empty());
    m_Falls.Draw(m_Gfx.Device(), 0);
    auto draws = m_Gfx.Null()->Draws();
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[0]->renderStates[D3DRS_DESTBLEND], static_cast<uint32_t>(D3DBLEND_ONE));
    EXPECT_EQ(draws[0]->renderStates[D3DRS_ZWRITEENABLE], 0u);
    EXPECT_EQ(draws[0]->stride, 36u);
    m_Falls.Update(0, 0, BoatAt(40));
    EXPECT_EQ(m_Falls.IsNear(), 1);
    m_Gfx.Null()->ClearCalls();
    m_Falls.Draw(m_Gfx.Device(), 1);
    EXPECT_FALSE(m_Gfx.Null()->Draws().empty());
    uint32_t blend = 1, dest = 0;
    m_Gfx.Device()->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
    m_Gfx.Device()->GetRenderState(D3DRS_DESTBLEND, &dest);
    EXPECT_EQ(blend, 0u);
    EXPECT_EQ(dest, static_cast<uint32_t>(D3DBLEND_INVSRCALPHA));
}

// The loop plays within 70 of the spray, louder and panned as the boat
// comes near, and stops beyond.
TEST_F(WaterfallTest, TheSoundFollowsTheBoat)
{
    AudioTestClock clock;
    CSoundDevice sound;
    ASSERT_EQ(sound.Init(nullptr, DSSCL_PRIORITY, 2, 22050, 16), S_OK);
    ASSERT_EQ(m_Falls.LoadSound(&sound), D3D_OK);
    CSoundClip* clip = m_Falls.Sound();
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->IsPlaying());
    m_Falls.Update(0, 0, BoatAt(26));
    EXPECT_TRUE(clip->IsPlaying());
    EXPECT_EQ(clip->GetVolume(), -350);
    int32_t pan = 0;
    clip->GetBuffer(0)->GetPan(&pan);
    EXPECT_EQ(pan, 1000) << "the falls to the boat's right";
    m_Falls.Update(0, 0, BoatAt(60));
    EXPECT_EQ(clip->GetVolume(), -1999) << "float arithmetic, truncated";
    m_Falls.Update(0, 0, BoatAt(70));
    EXPECT_FALSE(clip->IsPlaying());
    m_Falls.Update(0, 0, BoatAt(30));
    m_Falls.StopSound();
    EXPECT_FALSE(clip->IsPlaying());
}

// A river model of another vertex layout cannot be scrolled: the load fails.
TEST(WaterfallLoadTest, RefusesRiverModelsOfAnotherLayout)
{
    NullDeviceScope gfx;
    ScopedWorkDir cwd;
    ASSERT_TRUE(cwd.Ok());
    ASSERT_TRUE(ScopedWorkDir::Write("data/point1/wf_01.xop", Xop(Box(1), {"river.dds"})));
    ASSERT_TRUE(ScopedWorkDir::Write("data/point1/wf_02.xop", Xop(Box(1), {"river.dds"}, true)));
    ASSERT_TRUE(ScopedWorkDir::Write("data/point1/wf_p0.xop", Xop(Box(1))));
    CModelLibrary models;
    CTextureLibrary textures, shared;
    models.SetFolder("data\\point1\\");
    CWaterfall falls;
    EXPECT_EQ(falls.Load(gfx.Device(), "data\\point1\\", &models, &textures, &shared), 0);
    // Missing models fail too, and releasing what never loaded is harmless.
    CModelLibrary empty;
    EXPECT_EQ(falls.Load(gfx.Device(), "data\\point2\\", &empty, &textures, &shared), 0);
    falls.Release();
}
