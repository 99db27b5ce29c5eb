/*
 * Checks the water effects against a device that records draw calls, with each expected number
 * rebuilt from the random fractions a spawn will use. A spawn call writes records into five fixed
 * pools (splashes, surface rings, rain rings, sand puffs, bubbles), Update ages and moves them,
 * and the two draw calls turn what is live into recorded draws. Load comes first and also empties
 * the pools, so tests call it again whenever they need records to start at index 0. The pools are
 * read back through their record arrays, where a non-zero live field marks a slot in use.
 */
#include "world/environment/WaterEffects.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/platform/GameRandom.h"
#include "engine/render/TextureLibrary.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

namespace {

// Absolute tolerance for values worked out in floats. It is small beside the smallest movement
// tested here, the puff's 0.0007 a step, yet well above float rounding at depths such as -5.
constexpr float kEps = 1e-5f;

// The random fractions a spawn will draw, in order, from the seed.
std::vector<float> Fractions(uint32_t seed, int n)
{
    // Seeding twice is what makes the forecast work: the first seed lets this function read the
    // sequence, the second rewinds it so that the spawn called next draws the same values. Any
    // other random draw between this call and the spawn would shift every expected number.
    GameSrand(seed);
    std::vector<float> r;
    for (int i = 0; i < n; ++i)
        r.push_back(GameRandFraction());
    GameSrand(seed);
    return r;
}

// A template because the pools hold different record types; it needs only size(), indexing and a
// live field. It returns indices in rising order, though the callers here use just the count or
// emptiness.
template <typename Records>
std::vector<size_t> Live(const Records& records)
{
    std::vector<size_t> live;
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].live) live.push_back(i);
    return live;
}

// Members are destroyed in reverse order, so the effects go first, then the textures they were
// loaded with, and the device last. Keep the device declared first.
class WaterEffectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Cwd.Ok());
        // Load reports success as 1. An ASSERT in SetUp stops the test body from running, so no
        // test indexes the records of a failed load.
        ASSERT_EQ(m_Effects.Load(m_Gfx.Device(), &m_Textures), 1);
    }
    NullDeviceScope m_Gfx;
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};
    CTextureLibrary m_Textures;
    CWaterEffects m_Effects;
};

} // namespace

// Each spawn places its effects from its random draws, in the order written.
TEST_F(WaterEffectsTest, SpawnsPlaceTheirEffects)
{
    // One effect a spawn should leave behind. The pool number also indexes the next[] counters
    // below, so a new pool needs a number here, a case in the switch and a larger next[].
    struct Expect {
        int pool; // 0 splash, 1 ring, 2 rain ring, 3 puff, 4 bubble
        float x, y, z, size;
    };
    const float x = 2, y = 0, z = -3;
    struct Case {
        const char* name;
        std::function<void(CWaterEffects&)> spawn;
        std::function<std::vector<Expect>(const std::vector<float>&)> expect;
    };
    const Case cases[] = {
        {"landing", [&](CWaterEffects& e) { e.SpawnLandingSplash(x, y, z); },
         [&](const std::vector<float>& r) {
             // The draws are used in a fixed order: r[0] sizes the ring, r[1] the first splash,
             // r[2] and r[3] size and shift the second, r[4] and r[5] the third. A splash is
             // centred half its size above the water so that its foot touches the surface: with
             // r[1] = 0.5, s1 is 0.25 and the centre lies at y + 0.125.
             float s1 = r[1] * 0.1f + 0.2f, s2 = (r[2] + 1) * 0.1f, s3 = (r[4] + 1) * 0.1f;
             return std::vector<Expect>{{1, x, y, z, (r[0] + 1) * 0.1f},
                                        {0, x, y + s1 / 2, z, s1},
                                        {0, x - 0.1f * r[3], y + s2 / 2, z, s2},
                                        {0, x, y + s3 / 2, z + 0.1f * r[5], s3}};
         }},
        {"ripple", [&](CWaterEffects& e) { e.SpawnRipple(x, y, z, 0); },
         [&](const std::vector<float>& r) {
             return std::vector<Expect>{{1, x, y, z, (r[0] + 1) * 0.05f}};
         }},
        {"ripple with splash", [&](CWaterEffects& e) { e.SpawnTurnedRipple(x, y, z, 0.4f, 1); },
         [&](const std::vector<float>& r) {
             // The last argument, 1 here and 0 in the case before, adds the splash. The ring still
             // takes r[0], so the splash size comes from r[1]; the 0.4 argument moves neither of
             // the expected positions.
             float s = r[1] * 0.05f + 0.1f;
             return std::vector<Expect>{{1, x, y, z, (r[0] + 1) * 0.05f}, {0, x, y + s / 2, z, s}};
         }},
        {"small sand puff", [&](CWaterEffects& e) { e.SpawnSmallSandPuff(x, -4, z); },
         [&](const std::vector<float>& r) {
             return std::vector<Expect>{{3, x, -4, z, r[0] * 0.04f + 0.01f}};
         }},
        {"sand puff", [&](CWaterEffects& e) { e.SpawnSandPuff(x, -4, z); },
         [&](const std::vector<float>& r) {
             return std::vector<Expect>{{3, x, -4, z, (r[0] + 1) * 0.05f}};
         }},
        {"thrash", [&](CWaterEffects& e) { e.SpawnThrashSplash(x, y, z); },
         [&](const std::vector<float>& r) {
             // The ring is shifted by up to 0.05 either way on x and z: r[0] = 0 gives -0.05 and
             // r[0] = 0.5 gives no shift. The splashes start from the unshifted point and move
             // only towards -z and +x. This spawn reads up to r[7], which is why eight fractions
             // are prepared for each case.
             float dx = r[0] * 0.1f - 0.05f, dz = r[1] * 0.1f - 0.05f;
             float s1 = r[3] * 0.5f + 0.7f, s2 = r[5] * 0.5f + 0.7f;
             return std::vector<Expect>{{1, x + dx, y, z + dz, r[2] * 0.3f + 0.1f},
                                        {0, x, y + s1 / 2, z - 0.5f * r[4], s1},
                                        {0, x + 0.5f * r[6], y + s2 / 2, z - 0.5f * r[7], s2}};
         }},
        {"strike", [&](CWaterEffects& e) { e.SpawnStrikeSplash(x, y, z); },
         [&](const std::vector<float>& r) {
             // Only the ring is shifted; the splash stays exactly at x and z. The full pool test
             // below relies on that when it recognises splashes by their x.
             float dx = r[0] * 0.1f - 0.05f, dz = r[1] * 0.1f - 0.05f, s = r[3] * 0.5f + 0.1f;
             return std::vector<Expect>{{1, x + dx, y, z + dz, r[2] * 0.2f + 0.1f}, {0, x, y + s / 2, z, s}};
         }},
        {"bubble", [&](CWaterEffects& e) { e.SpawnBubble(x, -2, z, 0.02f); },
         [&](const std::vector<float>& r) {
             // r[0] gives the size on top of the 0.02 passed in. The second draw, r[1], becomes
             // the rise speed, which the switch below checks because Expect has no field for it.
             return std::vector<Expect>{{4, x, -2, z, 0.02f + r[0] * 0.02f}};
         }},
        {"rain ripple", [&](CWaterEffects& e) { e.SpawnRainRipple(x, y, z); },
         [&](const std::vector<float>& r) {
             return std::vector<Expect>{{2, x, y, z, r[0] * 0.2f + 0.035f}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the pools for each case means a spawn fills records from index 0, so the
        // expected index is simply a count.
        ASSERT_EQ(m_Effects.Load(m_Gfx.Device(), &m_Textures), 1);
        std::vector<float> r = Fractions(77, 8);
        c.spawn(m_Effects);
        std::vector<Expect> expected = c.expect(r);
        // Counts the effects expected so far in each pool. The nth one expected must sit in record
        // n, so the order within a pool is tested as well; after the loop the same counts are the
        // totals that should be live.
        size_t next[5] = {0, 0, 0, 0, 0};
        for (const Expect& e : expected) {
            float ex = 0, ey = 0, ez = 0, es = 0;
            size_t i = next[e.pool]++;
            switch (e.pool) {
            case 0: {
                auto& s = m_Effects.Splashes().Records()[i];
                ex = s.x, ey = s.y, ez = s.z, es = s.size;
                break;
            }
            case 1: {
                auto& s = m_Effects.Rings().Records()[i];
                ex = s.position.x, ey = s.position.y, ez = s.position.z, es = s.size;
                // A ring starts at life 63 and loses one a step. It is still live at 0, which is
                // why the lifetime test below counts 64 steps; the rain ring's 40 gives 41 in the
                // same way.
                EXPECT_EQ(s.life, 63);
                break;
            }
            case 2: {
                auto& s = m_Effects.RainRings().Records()[i];
                ex = s.position.x, ey = s.position.y, ez = s.position.z, es = s.size;
                EXPECT_EQ(s.life, 40);
                break;
            }
            case 3: {
                auto& s = m_Effects.SandPuffs().Records()[i];
                ex = s.x, ey = s.y, ez = s.z, es = s.size;
                break;
            }
            default: {
                auto& s = m_Effects.Bubbles().Records()[i];
                ex = s.x, ey = s.y, ez = s.z, es = s.size;
                EXPECT_NEAR(s.rise, r[1] * 0.0015f, kEps);
                break;
            }
            }
            EXPECT_NEAR(ex, e.x, kEps);
            EXPECT_NEAR(ey, e.y, kEps);
            EXPECT_NEAR(ez, e.z, kEps);
            EXPECT_NEAR(es, e.size, kEps);
        }
        // The loop above looks only at expected records. Comparing the live counts of all five
        // pools also catches a spawn that makes an extra effect or puts one in another pool.
        EXPECT_EQ(Live(m_Effects.Splashes().Records()).size(), next[0]);
        EXPECT_EQ(Live(m_Effects.Rings().Records()).size(), next[1]);
        EXPECT_EQ(Live(m_Effects.RainRings().Records()).size(), next[2]);
        EXPECT_EQ(Live(m_Effects.SandPuffs().Records()).size(), next[3]);
        EXPECT_EQ(Live(m_Effects.Bubbles().Records()).size(), next[4]);
    }
}

// How long each effect runs, counted in frame steps until its record is free.
TEST_F(WaterEffectsTest, EffectsRunOutAfterTheirLifetimes)
{
    struct Case {
        const char* name;
        std::function<void(CWaterEffects&)> spawn;
        std::function<bool(const CWaterEffects&)> live;
        int steps;
    };
    // Each case watches record 0 of one pool, which is where a spawn lands after a fresh Load. The
    // bubble starts above the surface at y = 0.5, so its single step shows that leaving the water
    // ends it, whatever its age.
    const Case cases[] = {
        {"splash", [](CWaterEffects& e) { e.SpawnStrikeSplash(0, 0, 0); },
         [](const CWaterEffects& e) { return e.Splashes().Records()[0].live != 0; }, 60},
        {"surface ring", [](CWaterEffects& e) { e.SpawnRipple(0, 0, 0, 0); },
         [](const CWaterEffects& e) { return e.Rings().Records()[0].live != 0; }, 64},
        {"rain ring", [](CWaterEffects& e) { e.SpawnRainRipple(0, 0, 0); },
         [](const CWaterEffects& e) { return e.RainRings().Records()[0].live != 0; }, 41},
        {"sand puff", [](CWaterEffects& e) { e.SpawnSandPuff(0, -5, 0); },
         [](const CWaterEffects& e) { return e.SandPuffs().Records()[0].live != 0; }, 128},
        {"bubble above the water", [](CWaterEffects& e) { e.SpawnBubble(0, 0.5f, 0, 0.02f); },
         [](const CWaterEffects& e) { return e.Bubbles().Records()[0].live != 0; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(m_Effects.Load(m_Gfx.Device(), &m_Textures), 1);
        c.spawn(m_Effects);
        int steps = 0;
        // The limit of 1000 turns an effect that never ends into a failed count instead of a test
        // that hangs.
        while (c.live(m_Effects) && steps < 1000) {
            m_Effects.Update();
            ++steps;
        }
        EXPECT_EQ(steps, c.steps);
    }
}

TEST_F(WaterEffectsTest, RingsSpreadAndBubblesRise)
{
    m_Effects.SpawnRipple(1, 0, 2, 0);
    float size = m_Effects.Rings().Records()[0].size;
    m_Effects.Update();
    const RingRecord& ring = m_Effects.Rings().Records()[0];
    EXPECT_EQ(ring.life, 62);
    EXPECT_NEAR(ring.size, size * 1.03f, kEps);
    // The world matrix is rebuilt from the new size in the same step. It scales x and z only,
    // since a ring is flat, and its fourth row carries the spawn point (1, 0, 2).
    EXPECT_NEAR(ring.world._11, ring.size, kEps);
    EXPECT_FLOAT_EQ(ring.world._22, 1);
    EXPECT_NEAR(ring.world._33, ring.size, kEps);
    EXPECT_FLOAT_EQ(ring.world._41, 1);
    EXPECT_FLOAT_EQ(ring.world._43, 2);

    m_Effects.SpawnSandPuff(0, -5, 0);
    m_Effects.SpawnBubble(0, -5, 0, 0.02f);
    const SplashRecord& puff = m_Effects.SandPuffs().Records()[0];
    const BubbleRecord& bubble = m_Effects.Bubbles().Records()[0];
    // Both records are held by reference and change in place during Update, so the starting values
    // have to be copied out first.
    float puffSize = puff.size, rise = bubble.rise;
    m_Effects.Update();
    EXPECT_NEAR(puff.y, -5 + 0.0007f, kEps);
    EXPECT_NEAR(puff.size, puffSize * 1.02f, kEps);
    EXPECT_NEAR(bubble.y, -5 + rise, kEps);
    // The bubble moves by the speed it had before the step, and the speed may then grow, so only a
    // lower bound is checked here.
    EXPECT_GE(bubble.rise, rise);
    // The sideways drift is random and no seed is set here, so the test allows its whole range of
    // 0.0025 either way.
    EXPECT_NEAR(bubble.x, 0, 0.0025f + kEps);
    EXPECT_NEAR(bubble.z, 0, 0.0025f + kEps);
}

// A full pool replaces: splashes and puffs the highest frame (record 0 when
// all are fresh), rings the least life, bubbles the highest one.
TEST_F(WaterEffectsTest, FullPoolsReplaceTheEffectNearestItsEnd)
{
    // Strike number i lands in record i with x = i, so x tells afterwards which record was
    // replaced.
    for (int i = 0; i < SPLASH_RECORDS; ++i)
        m_Effects.SpawnStrikeSplash(static_cast<float>(i), 0, 0);
    // Every strike also spawned a ring; the splashes are all at frame 0.
    m_Effects.SpawnRipple(50, 0, 0, 1);
    EXPECT_FLOAT_EQ(m_Effects.Splashes().Records()[0].x, 50);
    EXPECT_FLOAT_EQ(m_Effects.Splashes().Records()[1].x, 1);

    // Ten puffs at frame 5 among fresh ones: the first of them goes, then the next.
    ASSERT_EQ(m_Effects.Load(m_Gfx.Device(), &m_Textures), 1);
    // These ten are alone in the pool during the 40 steps, well short of the 128 a puff lasts, so
    // they are still live when the fresh ones fill the rest.
    for (int i = 0; i < 10; ++i)
        m_Effects.SpawnSandPuff(static_cast<float>(i), -3, 0);
    for (int s = 0; s < 40; ++s)
        m_Effects.Update();
    for (int i = 10; i < SAND_PUFF_RECORDS; ++i)
        m_Effects.SpawnSandPuff(static_cast<float>(i), -3, 0);
    m_Effects.SpawnSandPuff(99, -3, 0);
    EXPECT_FLOAT_EQ(m_Effects.SandPuffs().Records()[0].x, 99);
    EXPECT_EQ(m_Effects.SandPuffs().Records()[0].frame, 0);
    // The replaced record 0 is back at frame 0, so record 1 is now the first of the oldest. Always
    // taking slot 0 would pass the check before this one and fail here.
    m_Effects.SpawnSandPuff(98, -3, 0);
    EXPECT_FLOAT_EQ(m_Effects.SandPuffs().Records()[1].x, 98);

    ASSERT_EQ(m_Effects.Load(m_Gfx.Device(), &m_Textures), 1);
    // The five steps after ring 100 leave records 0 to 100 at life 58 while the later ones keep
    // 63. The pool has to hold more than 101 rings for the two ages to differ.
    for (int i = 0; i < RING_RECORDS; ++i) {
        m_Effects.SpawnRipple(static_cast<float>(i), 0, 0, 0);
        if (i == 100)
            for (int s = 0; s < 5; ++s)
                m_Effects.Update();
    }
    // Records 0 to 100 aged together; the lowest index of them is replaced.
    m_Effects.SpawnRipple(500, 0, 0, 0);
    EXPECT_FLOAT_EQ(m_Effects.Rings().Records()[0].position.x, 500);

    ASSERT_EQ(m_Effects.Load(m_Gfx.Device(), &m_Textures), 1);
    // Only bubble 37 is near the surface, at -1 against -6 for the others. Placing it mid-pool
    // rules out a choice made by index alone.
    for (int i = 0; i < BUBBLE_RECORDS; ++i)
        m_Effects.SpawnBubble(0, i == 37 ? -1.0f : -6.0f, 0, 0.01f);
    m_Effects.SpawnBubble(5, -6, 0, 0.01f);
    EXPECT_FLOAT_EQ(m_Effects.Bubbles().Records()[37].x, 5);
}

TEST_F(WaterEffectsTest, ASecondLoadDropsEveryEffect)
{
    // The landing splash fills two pools, so these four spawns put at least one effect in each of
    // the five.
    m_Effects.SpawnLandingSplash(0, 0, 0);
    m_Effects.SpawnRainRipple(0, 0, 0);
    m_Effects.SpawnSandPuff(0, -3, 0);
    m_Effects.SpawnBubble(0, -3, 0, 0.01f);
    ASSERT_EQ(m_Effects.Load(m_Gfx.Device(), &m_Textures), 1);
    EXPECT_TRUE(Live(m_Effects.Splashes().Records()).empty());
    EXPECT_TRUE(Live(m_Effects.Rings().Records()).empty());
    EXPECT_TRUE(Live(m_Effects.RainRings().Records()).empty());
    EXPECT_TRUE(Live(m_Effects.SandPuffs().Records()).empty());
    EXPECT_TRUE(Live(m_Effects.Bubbles().Records()).empty());
}

// The surface draw: additive splashes, then the rings with the quad their
// life picks (two vertices a step), leaving SRCALPHA / INVSRCALPHA, no cull.
TEST_F(WaterEffectsTest, DrawSurfaceBlendsSplashesThenRings)
{
    m_Effects.SpawnRipple(0, 0, 0, 1);
    // The step between the two spawns is deliberate: it takes the surface ring to life 62 while
    // the rain ring, spawned after it, keeps its full 40.
    m_Effects.Update();
    m_Effects.SpawnRainRipple(1, 0, 1);
    NullDevice* null = m_Gfx.Null();
    null->ClearCalls();
    m_Effects.DrawSurface(m_Gfx.Device());
    auto draws = null->Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0]->renderStates[D3DRS_SRCBLEND], static_cast<uint32_t>(D3DBLEND_ONE));
    EXPECT_EQ(draws[0]->renderStates[D3DRS_DESTBLEND], static_cast<uint32_t>(D3DBLEND_ONE));
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(draws[i]->renderStates[D3DRS_SRCBLEND], static_cast<uint32_t>(D3DBLEND_SRCALPHA));
        EXPECT_EQ(draws[i]->renderStates[D3DRS_DESTBLEND], static_cast<uint32_t>(D3DBLEND_ONE));
        EXPECT_EQ(draws[i]->renderStates[D3DRS_CULLMODE], static_cast<uint32_t>(D3DCULL_NONE));
        EXPECT_EQ(draws[i]->stride, 24u);
    }
    // The surface ring at life 62 draws quad 31; the rain ring at 40, quad 20.
    EXPECT_EQ(draws[1]->args[1], 124u);
    EXPECT_EQ(draws[2]->args[1], 80u);
    auto ringVerts = NullDeviceScope::VerticesOf<BillboardVertex>(*draws[1]);
    ASSERT_FALSE(ringVerts.empty());
    // Each quad has its opacity baked into its vertices. Quad 31 has alpha 32 x 255 / 64, cut to
    // 127, so a ring fades as its life falls without any per-ring colour.
    EXPECT_EQ(ringVerts[0].colour >> 24, 32u * 255 / 64);
    // What is drawn next inherits these states, so they are part of what the call promises. They
    // are read from the device after the call, not from the last recorded draw.
    uint32_t src = 0, dest = 0, cull = 0;
    m_Gfx.Device()->GetRenderState(D3DRS_SRCBLEND, &src);
    m_Gfx.Device()->GetRenderState(D3DRS_DESTBLEND, &dest);
    m_Gfx.Device()->GetRenderState(D3DRS_CULLMODE, &cull);
    EXPECT_EQ(src, static_cast<uint32_t>(D3DBLEND_SRCALPHA));
    EXPECT_EQ(dest, static_cast<uint32_t>(D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(cull, static_cast<uint32_t>(D3DCULL_NONE));
}

TEST_F(WaterEffectsTest, DrawUnderwaterDrawsPuffsThenBubbles)
{
    m_Effects.SpawnSandPuff(0, -4, 0);
    m_Effects.SpawnBubble(0, -4, 0, 0.02f);
    NullDevice* null = m_Gfx.Null();
    null->ClearCalls();
    m_Effects.DrawUnderwater(m_Gfx.Device());
    auto draws = null->Draws();
    ASSERT_EQ(draws.size(), 2u);
    for (const NullGfxCall* d : draws) {
        EXPECT_EQ(d->renderStates[D3DRS_SRCBLEND], static_cast<uint32_t>(D3DBLEND_SRCALPHA));
        EXPECT_EQ(d->renderStates[D3DRS_DESTBLEND], static_cast<uint32_t>(D3DBLEND_INVSRCALPHA));
    }
    // The puff's quad carries the bed's tint.
    auto puff = NullDeviceScope::VerticesOf<BillboardVertex>(*draws[0]);
    ASSERT_FALSE(puff.empty());
    // The mask leaves alpha out of the comparison and tests the tint alone.
    EXPECT_EQ(puff[0].colour & 0xFFFFFFu, SAND_PUFF_COLOUR & 0xFFFFFFu);
    uint32_t src = 0, dest = 0;
    m_Gfx.Device()->GetRenderState(D3DRS_SRCBLEND, &src);
    m_Gfx.Device()->GetRenderState(D3DRS_DESTBLEND, &dest);
    // Unlike the surface draw, this one leaves SRCCOLOR / ONE on the device, although both of its
    // own draws use alpha blending.
    EXPECT_EQ(src, static_cast<uint32_t>(D3DBLEND_SRCCOLOR));
    EXPECT_EQ(dest, static_cast<uint32_t>(D3DBLEND_ONE));
}

TEST(WaterEffectsLoadTest, FailsWithoutItsTextures)
{
    NullDeviceScope gfx;
    // Made without the data root, so the relative texture paths lead nowhere and Load returns 0.
    ScopedWorkDir cwd;
    ASSERT_TRUE(cwd.Ok());
    CTextureLibrary textures;
    CWaterEffects effects;
    EXPECT_EQ(effects.Load(gfx.Device(), &textures), 0);
    // Spawning into an unloaded set is harmless, and so is its release.
    effects.SpawnLandingSplash(0, 0, 0);
    effects.Update();
    effects.Release();
}
