/*
 * Steps the four banner effects through their lives and checks depth, alpha, orientation, draw
 * states and recovery from a device reset. Start makes a banner active, each Update advances it by
 * one frame, and Render draws it only while it is active and has its vertex buffer. Motion is
 * checked on the transform and the vertices directly, so those tests can run without a device;
 * drawing is checked on the calls the null device records.
 */
#include "stage/hud/EffectQuad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "support/NullDeviceScope.h"

namespace {

// Alpha is the top byte of the packed ARGB colour; only the first vertex is sampled.
uint32_t AlphaOf(const CEffectQuad& q) { return q.Vertices()[0].colour >> 24; }

void Step(CEffectQuad& q, int updates)
{
    for (int i = 0; i < updates; ++i)
        q.Update();
}

} // namespace

// The fades follow from the numbers: the lost fish and start banners lose 8 per update after the
// 97th, so update 98 gives 256 - 8 = 248 and update 128 gives 256 - 31 * 8 = 8. The strike banner
// drops to 128 on its first update and then by 1, which gives 128 - 88 = 40 at update 89. The done
// flag is separate from the active one: two banners have it from Start, one gets it as it ends,
// and the time-up banner gets it while still showing.
TEST(EffectQuad, BannersRunThroughTheirCheckpoints)
{
    struct Checkpoint {
        int updates; // since Start
        float z;
        int active, done;
        uint32_t alpha;
    };
    struct Case {
        const char* name;
        std::unique_ptr<CEffectQuad> banner;
        std::vector<Checkpoint> points;
    };
    Case cases[4];
    cases[0] = {"lost fish",
                std::make_unique<CSpinGrowFastEffect>(),
                {{0, 0, 1, 1, 255},
                 {95, 114, 1, 1, 255},
                 {97, 114, 1, 1, 255},
                 {98, 114, 1, 1, 248},
                 {128, 114, 1, 1, 8},
                 {129, 114, 0, 1, 0}}};
    cases[1] = {"strike",
                std::make_unique<CRiseEffect>(),
                {{0, 128, 1, 1, 255},
                 {1, 128 - 1.1111112f, 1, 1, 128},
                 {89, 128 - 89 * 1.1111112f, 1, 1, 40},
                 {90, 28, 0, 1, 39}}};
    cases[2] = {"start",
                std::make_unique<CSpinInEffect>(),
                {{0, 96, 1, 0, 255},
                 {96, 96, 1, 0, 255},
                 {97, 96, 1, 0, 255},
                 {98, 96.04f, 1, 0, 248},
                 {128, 97.24f, 1, 0, 8},
                 {129, 97.28f, 0, 1, 0}}};
    cases[3] = {
        "time up",
        std::make_unique<CGrowEffect>(),
        {{0, 0, 1, 0, 255}, {90, 108, 1, 0, 255}, {120, 108, 1, 0, 255}, {121, 108, 1, 1, 255}, {300, 108, 1, 1, 255}}};
    NullDeviceScope scope;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEffectQuad& q = *c.banner;
        ASSERT_EQ(q.Create(scope.Device()), 1);
        q.Init();
        EXPECT_EQ(q.IsActive(), 0);
        EXPECT_EQ(q.IsDone(), 0);
        q.Start();
        int done = 0;
        for (const Checkpoint& p : c.points) {
            SCOPED_TRACE(p.updates);
            // Checkpoints count from Start, so only the difference is stepped; each list must be
            // in rising order, since a negative difference would step nothing.
            Step(q, p.updates - done);
            done = p.updates;
            // The tolerance grows with z to allow for summed float steps: 0.001 at z = 0, 0.115 at
            // z = 114.
            EXPECT_NEAR(q.m_Transform.m_Position.z, p.z, 1e-3f * (1.0f + p.z));
            EXPECT_EQ(q.IsActive(), p.active);
            EXPECT_EQ(q.IsDone(), p.done);
            EXPECT_EQ(AlphaOf(q), p.alpha);
        }
    }
}

TEST(EffectQuad, StartBannerFlipsFourTurnsToFaceTheCamera)
{
    // The flip steps add up to 1440.077 degrees: the banner rests within a
    // tenth of a degree of facing the camera.
    CSpinInEffect banner;
    banner.Start();
    float degrees = 0;
    // The steps shrink from 96 * 96 / 208 = 44.3 degrees to 1 / 208, so the flip slows to rest.
    // The squares from 1 to 96 add up to 299536, and 299536 / 208 = 1440.077.
    for (int step = 96; step >= 1; --step)
        degrees += static_cast<float>(step * step) / 208.0f;
    EXPECT_NEAR(degrees, 1440.077f, 1e-2f);
    Step(banner, 96);
    const D3DXMATRIX& m = banner.m_Transform.m_Orientation;
    EXPECT_NEAR(m._22, 1.0f, 1e-5f);
    EXPECT_NEAR(m._33, 1.0f, 1e-5f);
    // In a turn about the x axis _23 holds the sine of the angle, here about 0.0013; the absolute
    // value leaves the direction of the turn open.
    EXPECT_NEAR(std::fabs(m._23), std::sin(0.077f * 0.017453292f), 2e-4f);
}

TEST(EffectQuad, LostFishBannerRocksAboutTheViewAxis)
{
    CSpinGrowFastEffect banner;
    banner.Start();
    Step(banner, 17); // a quarter swing: index 64 was the last one used
    const D3DXMATRIX& m = banner.m_Transform.m_Orientation;
    // The first row of a turn about z is (cos, sin, 0), so atan2 recovers the angle; the swing
    // peaks at 1 radian.
    const float angle = std::atan2(m._12, m._11);
    EXPECT_NEAR(std::fabs(angle), 1.0f, 1e-3f);
    EXPECT_NEAR(m._33, 1.0f, 1e-6f);
}

TEST(EffectQuad, RenderDrawsWhileActiveWithTheClassStates)
{
    NullDeviceScope scope;
    CSpinInEffect start;
    CRiseEffect strike;
    CGrowEffect timeUp;
    start.Create(scope.Device());
    strike.Create(scope.Device());
    timeUp.Create(scope.Device());
    scope.Null()->ClearCalls();
    start.Render(scope.Device());
    strike.Render(scope.Device());
    timeUp.Render(scope.Device());
    EXPECT_TRUE(scope.Null()->Draws().empty()) << "inactive banners draw nothing";

    start.Start();
    scope.Null()->ClearCalls();
    start.Render(scope.Device());
    auto draws = scope.Null()->Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->renderStates[D3DRS_CULLMODE], static_cast<uint32_t>(D3DCULL_NONE));
    EXPECT_EQ(draws[0]->stride, 24u);

    strike.Start();
    // The echo scale depends on the counter, which this one update brings to 89: k = 1 + (91 - 89)
    // / 45.
    strike.Update();
    scope.Null()->ClearCalls();
    strike.Render(scope.Device());
    draws = scope.Null()->Draws();
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[1]->renderStates[D3DRS_SRCBLEND], static_cast<uint32_t>(D3DBLEND_ONE));
    EXPECT_EQ(draws[1]->renderStates[D3DRS_DESTBLEND], static_cast<uint32_t>(D3DBLEND_ONE));
    // Each echo is the previous one scaled by k squared, k = 1 + (91 - counter) / 45.
    const float k = 1.0f + 2.0f / 45.0f;
    // Draw 0 is the banner and draws 1 to 3 its echoes, so the last is scaled by k to the sixth
    // power, about 1.298.
    EXPECT_NEAR(draws[3]->world._11 / draws[0]->world._11, std::pow(k * k, 3.0f), 1e-4f);
    auto echo = NullDeviceScope::VerticesOf<EffectVertex>(*draws[1]);
    ASSERT_FALSE(echo.empty());
    // With both blend factors ONE, alpha does not dim the echo; its strength comes from the grey
    // level, 0x5A = 90 of 255.
    EXPECT_EQ(echo[0].colour, 0xFF5A5A5Au);
}

TEST(EffectQuad, AResetMidRunKeepsTheBannerAndAFailedBufferIsNeverDrawn)
{
    NullDeviceScope scope;
    CSpinGrowFastEffect lost;
    lost.Create(scope.Device());
    lost.Start();
    // After 100 updates the fade has begun, with alpha at 256 - 3 * 8 = 232, so a buffer refilled
    // with the starting colour would be noticed.
    Step(lost, 100);
    const uint32_t colour = lost.Vertices()[0].colour;
    lost.Invalidate();
    ASSERT_EQ(lost.Restore(scope.Device()), 0);
    scope.Null()->ClearCalls();
    lost.Render(scope.Device());
    auto draws = scope.Null()->Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(NullDeviceScope::VerticesOf<EffectVertex>(*draws[0])[0].colour, colour);

    // A managed banner survives the reset without a new buffer.
    CGrowEffect timeUp;
    timeUp.Create(scope.Device());
    scope.Null()->ClearCalls();
    EXPECT_EQ(timeUp.Invalidate(), 0);
    EXPECT_EQ(timeUp.Restore(scope.Device()), 0);
    EXPECT_TRUE(scope.Null()->CallsNamed("CreateVertexBuffer").empty());

    NullGfxFailCall("CreateVertexBuffer", 1, E_OUTOFMEMORY, 2);
    CRiseEffect strike;
    // Create returns 1 even when its buffer fails, so Render has to cope with a missing buffer on
    // an active banner. Restore does report the error.
    EXPECT_EQ(strike.Create(scope.Device()), 1);
    strike.Start();
    strike.Update();
    scope.Null()->ClearCalls();
    strike.Render(scope.Device());
    EXPECT_TRUE(scope.Null()->Draws().empty());
    NullGfxFailCall("CreateVertexBuffer", 1, E_OUTOFMEMORY);
    EXPECT_EQ(strike.Restore(scope.Device()), E_OUTOFMEMORY);
}
