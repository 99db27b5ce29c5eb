// The rain: its streaks through seeded updates, the ripples they ask the
// water effects for, what it draws, and its buffer through device loss.
#include "world/environment/Rain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/platform/GameRandom.h"
#include "engine/render/MathHelpers.h"
#include "host/gfx/null/NullGfxConfig.h"
#include "support/NullDeviceScope.h"
#include "world/environment/WaterEffects.h"

namespace {

// Seeds the game's random generator so that the streaks are the same on every run, and puts the
// old state back afterwards so that other tests are not affected. Each test starts with
// initialised rain that is switched off, an identity camera at the origin looking along +z, and
// water effects whose ring records show the ripples.
class RainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_SavedRand = GameRandState();
        // The seed must come before Init, which scatters the streaks with random numbers.
        GameSrand(4321);
        ASSERT_EQ(m_Rain.Init(m_Gfx.Device()), 1);
        D3DXMatrixIdentity(&m_Camera);
    }
    void TearDown() override { GameSrand(m_SavedRand); }

    // Every streak well up in the air, falling at its start speed.
    void LiftAll(float y = 30.0f)
    {
        // Vertices come in pairs, the top at 2 * i and the bottom at 2 * i + 1. At 30 up and about
        // 0.5 a step, no lifted streak reaches the water within a short test, so rings come only
        // from streaks placed by hand.
        RainVertex* v = m_Rain.Vertices();
        for (int32_t i = 0; i < RAIN_STREAK_COUNT; ++i) {
            v[2 * i].y = y;
            v[2 * i + 1].y = y - 2;
        }
    }
    int RingsAt(float x, float z) const
    {
        int n = 0;
        // Exact float comparison works because a streak falls straight down and its ring takes the
        // same x and z. The values used, 3.25 and -2.5, are also exact in binary.
        for (const RingRecord& r : m_Effects.RainRings().Records())
            n += r.live && r.position.x == x && r.position.z == z;
        return n;
    }
    int LiveRings() const
    {
        int n = 0;
        for (const RingRecord& r : m_Effects.RainRings().Records())
            n += r.live != 0;
        return n;
    }

    uint32_t m_SavedRand = 0;
    NullDeviceScope m_Gfx;
    CRain m_Rain;
    CWaterEffects m_Effects;
    D3DXMATRIX m_Camera;
};

} // namespace

TEST_F(RainTest, InitScattersStreaksAboveTheCamera)
{
    auto buffers = m_Gfx.Null()->CallsNamed("CreateVertexBuffer");
    ASSERT_EQ(buffers.size(), 1u);
    EXPECT_EQ(buffers[0]->args[0], RAIN_BUFFER_BYTES);
    // A dynamic buffer must be in the default pool, which a device reset does not preserve. That
    // is why the rain keeps its own copy of the vertices and has to make the buffer again.
    EXPECT_EQ(buffers[0]->args[1], uint32_t(D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY));
    EXPECT_EQ(buffers[0]->args[2], 0x42u);
    EXPECT_EQ(buffers[0]->args[3], uint32_t(D3DPOOL_DEFAULT));
    const RainVertex* v = m_Rain.Vertices();
    for (int32_t i = 0; i < RAIN_STREAK_COUNT; ++i) {
        const RainVertex& top = v[2 * i];
        const RainVertex& bottom = v[2 * i + 1];
        EXPECT_LE(std::fabs(top.x), 15.0f);
        EXPECT_LE(std::fabs(top.z), 15.0f);
        EXPECT_GE(top.y, 0.0f);
        EXPECT_LE(top.y, 40.0f);
        // The top byte is alpha, 13 at the top against 51 at the bottom, so a streak fades out
        // upward.
        EXPECT_EQ(top.colour, 0x0DB3B3B3u);
        EXPECT_EQ(bottom.colour, 0x33B3B3B3u);
        EXPECT_FLOAT_EQ(bottom.x, top.x);
        EXPECT_FLOAT_EQ(bottom.y, top.y - 2);
        EXPECT_FLOAT_EQ(m_Rain.Speeds()[i].top, -0.5f);
        EXPECT_FLOAT_EQ(m_Rain.Speeds()[i].bottom, -0.5f);
    }
}

TEST_F(RainTest, NothingMovesOrDrawsWhileItDoesNotRain)
{
    std::vector<RainVertex> before(m_Rain.Vertices(), m_Rain.Vertices() + 2 * RAIN_STREAK_COUNT);
    for (int i = 0; i < 50; ++i)
        m_Rain.Update(m_Camera, &m_Effects);
    EXPECT_EQ(std::memcmp(before.data(), m_Rain.Vertices(), RAIN_BUFFER_BYTES), 0);
    m_Gfx.Null()->ClearCalls();
    m_Rain.Draw(m_Gfx.Device());
    EXPECT_TRUE(m_Gfx.Null()->Draws().empty());
    EXPECT_EQ(LiveRings(), 0);
    // Switched on later, it goes on from the streaks as they were.
    m_Rain.m_On = 1;
    m_Rain.Vertices()[0].y = 12.0f;
    m_Rain.Update(m_Camera, &m_Effects);
    // A fall from 12 to 11.5 is one step at the start speed of 0.5, so the speeds did not grow
    // during the 50 idle updates either.
    EXPECT_FLOAT_EQ(m_Rain.Vertices()[0].y, 11.5f);
    EXPECT_FLOAT_EQ(m_Rain.Vertices()[1].x, before[1].x);
}

TEST_F(RainTest, AStreakReachingTheWaterRipplesOnceThenShrinksFromAbove)
{
    m_Rain.m_On = 1;
    LiftAll();
    RainVertex* v = m_Rain.Vertices();
    v[0] = RainVertex{3.25f, 1.4f, -2.5f, 0x0DB3B3B3};
    v[1] = RainVertex{3.25f, 0.3f, -2.5f, 0x33B3B3B3};
    int steps = 0;
    int ripplesWhileFalling = 0;
    bool reborn = false;
    // Rebirth is the one time the top rises, so that ends the loop; the limit of 100 stops a
    // streak that is never reborn from hanging the test.
    while (!reborn && steps < 100) {
        float before = v[0].y;
        m_Rain.Update(m_Camera, &m_Effects);
        ++steps;
        reborn = v[0].y > before;
        if (!reborn) {
            ripplesWhileFalling = RingsAt(3.25f, -2.5f);
            // The bottom would go from 0.3 to -0.2 in the first step. It is held at 0 with its
            // speed set to 0, while the top keeps falling and shortens the streak.
            EXPECT_FLOAT_EQ(v[1].y, 0.0f) << "the bottom stands at the water";
            EXPECT_FLOAT_EQ(m_Rain.Speeds()[0].bottom, 0.0f);
        }
        if (steps == 1) {
            EXPECT_EQ(RingsAt(3.25f, -2.5f), 1) << "one ripple where it landed";
        }
    }
    EXPECT_EQ(ripplesWhileFalling, 1) << "exactly one, however long it stands";
    EXPECT_EQ(steps, 3) << "1.4 - 0.5 - 0.505 leaves the top at 0.395, then below 0";
    // Reborn about 20 up near the spot 10 ahead of the camera.
    EXPECT_GE(v[0].y, 20.0f);
    EXPECT_LE(v[0].y, 22.0f);
    EXPECT_GE(v[1].y, 19.0f);
    EXPECT_LE(v[1].y, 21.0f);
    EXPECT_LE(std::fabs(v[0].x), 15.0f);
    EXPECT_LE(std::fabs(v[0].z - 10.0f), 15.0f) << "the camera looks along +z";
    EXPECT_FLOAT_EQ(v[1].x, v[0].x);
    EXPECT_FLOAT_EQ(m_Rain.Speeds()[0].top, -0.5f);
}

TEST_F(RainTest, FallingStreaksSpeedUpAndFollowTheCamera)
{
    m_Rain.m_On = 1;
    D3DXMATRIX camera;
    // A quarter turn takes +z to +x, so the spot 10 ahead of a camera at (40, -7) is (50, -7). The
    // streaks counted below must lie within 15 of it on each axis.
    D3DXMatrixRotationY(&camera, 1.5707963f); // looking along +x
    camera._41 = 40;
    camera._43 = -7;
    // Even from 40 up, the growing speed brings a top down in about 60 steps, so 400 steps leave
    // time for every streak to be reborn about the new spot.
    for (int step = 0; step < 400; ++step)
        m_Rain.Update(camera, &m_Effects);
    const RainVertex* v = m_Rain.Vertices();
    int near = 0;
    for (int32_t i = 0; i < RAIN_STREAK_COUNT; ++i) {
        near += std::fabs(v[2 * i].x - 50) <= 15.0f && std::fabs(v[2 * i].z + 7) <= 15.0f;
        EXPECT_GE(v[2 * i + 1].y, 0.0f) << "no streak reaches below the water";
    }
    EXPECT_EQ(near, RAIN_STREAK_COUNT) << "every streak has been reborn about the spot ahead";
    EXPECT_GT(LiveRings(), 50) << "the rain rings the water";
    // One step's growth.
    m_Rain.Speeds();
    RainVertex* w = m_Rain.Vertices();
    // Lifting streak 0 keeps it clear of the water for the next step, where landing or rebirth
    // would reset its speeds. The bottom gains 1.5 percent a step against 1 percent for the top,
    // so a streak stretches as it falls.
    w[0].y = 30;
    w[1].y = 28;
    float top = m_Rain.Speeds()[0].top, bottom = m_Rain.Speeds()[0].bottom;
    m_Rain.Update(camera, &m_Effects);
    EXPECT_FLOAT_EQ(m_Rain.Speeds()[0].top, top * 1.01f);
    EXPECT_FLOAT_EQ(m_Rain.Speeds()[0].bottom, bottom * 1.015f);
}

TEST_F(RainTest, DrawsThreeHundredLinesAndSurvivesDeviceLoss)
{
    m_Rain.m_On = 1;
    m_Rain.Update(m_Camera, &m_Effects);
    m_Gfx.Null()->ClearCalls();
    m_Rain.Draw(m_Gfx.Device());
    auto draws = m_Gfx.Null()->Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->args[0], uint32_t(D3DPT_LINELIST));
    // The count is in lines, not vertices: 300 lines use 600 vertices of 16 bytes, three floats
    // and a colour.
    EXPECT_EQ(draws[0]->args[2], 300u);
    EXPECT_EQ(draws[0]->textures[0], nullptr);
    EXPECT_EQ(draws[0]->stride, 16u);
    EXPECT_FLOAT_EQ(draws[0]->world._11, 1.0f);
    auto drawn = NullDeviceScope::VerticesOf<RainVertex>(*draws[0]);
    ASSERT_EQ(drawn.size(), 600u);
    EXPECT_EQ(std::memcmp(drawn.data(), m_Rain.Vertices(), RAIN_BUFFER_BYTES), 0);

    m_Rain.InvalidateDeviceObjects();
    EXPECT_FALSE(m_Rain.HasBuffer());
    // No Update runs between the restore and the draw, so the restore itself must fill the new
    // buffer from the kept vertices.
    EXPECT_EQ(m_Rain.RestoreDeviceObjects(m_Gfx.Device()), 0);
    m_Gfx.Null()->ClearCalls();
    m_Rain.Draw(m_Gfx.Device());
    drawn = NullDeviceScope::VerticesOf<RainVertex>(*m_Gfx.Null()->Draws().at(0));
    EXPECT_EQ(std::memcmp(drawn.data(), m_Rain.Vertices(), RAIN_BUFFER_BYTES), 0) << "the copy is uploaded again";

    // A restore that fails leaves rain that neither moves nor draws.
    m_Rain.InvalidateDeviceObjects();
    NullGfxFailCall("CreateVertexBuffer", 1, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(m_Rain.RestoreDeviceObjects(m_Gfx.Device()), D3DERR_OUTOFVIDEOMEMORY);
    NullGfxClearFaults();
    float y = m_Rain.Vertices()[0].y;
    m_Rain.Update(m_Camera, &m_Effects);
    // The rain is still switched on here, so it is the lack of a buffer alone that stops Update
    // and Draw. Draw must not lock anything either.
    EXPECT_FLOAT_EQ(m_Rain.Vertices()[0].y, y);
    m_Gfx.Null()->ClearCalls();
    m_Rain.Draw(m_Gfx.Device());
    EXPECT_TRUE(m_Gfx.Null()->Draws().empty());
    EXPECT_TRUE(m_Gfx.Null()->CallsNamed("Lock").empty());
}
