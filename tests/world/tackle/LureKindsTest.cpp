// The kinds' retrieve ticks, run without models: each lure gets its model's
// line eye and constants by hand and moves under a scripted pull.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/platform/GameRandom.h"
#include "engine/render/MathHelpers.h"
#include "world/environment/WaterEffects.h"
#include "world/tackle/DivingLure.h"
#include "world/tackle/FloatingLure.h"
#include "world/tackle/LureSet.h"
#include "world/tackle/SkirtLure.h"
#include "world/tackle/SoftLure.h"
#include "world/tackle/SpinnerLure.h"
#include "world/tackle/SurfaceLure.h"
#include "world/tackle/VibrationLure.h"

namespace {

using V = D3DXVECTOR3;

const V kFarTip(0, 2, 100);

template <typename T>
std::unique_ptr<T> Make(int32_t model, float y)
{
    auto lure = std::make_unique<T>();
    int32_t count = 0;
    lure->m_LineEye = GetLureAttachPoints(model, &count)[0];
    lure->m_Transform.m_Position = V(0, y, 0);
    lure->m_FreshInWater = 0;
    return lure;
}

int LiveRings(const CWaterEffects& fx)
{
    int n = 0;
    for (const RingRecord& r : fx.Rings().Records()) {
        n += r.live ? 1 : 0;
    }
    return n;
}

int LiveSplashes(const CWaterEffects& fx)
{
    int n = 0;
    for (const SplashRecord& r : fx.Splashes().Records()) {
        n += r.live ? 1 : 0;
    }
    return n;
}

class LureKindsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Rand = GameRandState();
        GameSrand(1234);
    }
    void TearDown() override { GameSrand(m_Rand); }

    CWaterEffects m_Effects;
    uint32_t m_Rand = 0;
};

// The deep diver of model 18 under a level pull of 0.01 levels out where a
// dive of 0.017 per tick meets a float-back of 0.7 percent of the depth;
// slack, it rises back toward the surface.
TEST_F(LureKindsTest, DiverLevelsOutNearItsDepthAndFloatsBack)
{
    auto lure = Make<CDivingLure>(18, 0);
    lure->m_DiveFactor = 1.7f;
    lure->m_FreshInWater = 1;
    const V pull(0, 0, 0.01f);
    for (int t = 0; t < 4000; ++t) {
        lure->UpdatePhysics(pull, kFarTip + V(0, 0, 0.01f * t), &m_Effects, nullptr, 0);
    }
    // The dive alone would level out at -2.4286; the wobble about the line
    // eye carries the nose-down lure a little back and up on every swing.
    EXPECT_NEAR(lure->m_Transform.m_Position.y, -2.4286f, 0.1f);
    float y = lure->m_Transform.m_Position.y;
    for (int t = 0; t < 100; ++t) {
        lure->UpdatePhysics(V(0, 0, 0), kFarTip, &m_Effects, nullptr, 0);
    }
    EXPECT_GT(lure->m_Transform.m_Position.y, y * std::pow(0.993f, 100.0f) - 0.01f);
    EXPECT_LT(lure->m_Transform.m_Position.y, 0.0f);
}

// Resting just under the surface the diver rings on about one tick in 30;
// on the ground it does not.
TEST_F(LureKindsTest, RestingDiverRingsOnlyOffTheGround)
{
    for (int ground : {0, 1}) {
        CWaterEffects fx;
        auto lure = Make<CDivingLure>(18, -0.01f);
        lure->m_DiveFactor = 1.7f;
        lure->SetGroundContact(ground);
        int rings = 0;
        for (int t = 0; t < 3000; ++t) {
            int before = LiveRings(fx);
            lure->UpdatePhysics(V(0, 0, 0), kFarTip, &fx, nullptr, 0);
            rings += LiveRings(fx) > before ? 1 : 0;
            fx.Update();
        }
        if (ground) {
            EXPECT_EQ(rings, 0);
        } else {
            EXPECT_GT(rings, 60);
            EXPECT_LT(rings, 140);
        }
    }
}

// Pulled fast the diver swings 18 degrees either way about its line eye.
TEST_F(LureKindsTest, DiverWobblesAtSpeed)
{
    auto lure = Make<CDivingLure>(18, -1.0f);
    lure->m_DiveFactor = 1.7f;
    float maxYaw = 0;
    for (int t = 0; t < 200; ++t) {
        lure->UpdatePhysics(V(0, 0, 0.01f), kFarTip, &m_Effects, nullptr, 0);
        maxYaw = std::max(maxYaw, std::fabs(lure->m_Transform.m_Orientation._31));
    }
    // 18 degrees of wobble at speed.
    EXPECT_GT(maxYaw, 0.15f);
    EXPECT_LT(maxYaw, 0.35f);
}

TEST_F(LureKindsTest, ShallowDiverSettlesShallowThenGivesUpItsRestLevel)
{
    auto lure = Make<CShallowDivingLure>(3, 0);
    lure->m_DiveFactor = 1.2f;
    lure->m_FreshInWater = 1;
    for (int t = 0; t < 1500; ++t) {
        lure->UpdatePhysics(V(0, 0, 0), kFarTip, &m_Effects, nullptr, 0);
    }
    EXPECT_NEAR(lure->m_Transform.m_Position.y, -0.1f, 0.01f);
    EXPECT_FLOAT_EQ(lure->m_RestLevel, -0.1f);
    for (int t = 0; t < 200 && lure->m_Transform.m_Position.y >= -0.35f; ++t) {
        lure->UpdatePhysics(V(0, 0, 0.01f), kFarTip, &m_Effects, nullptr, 0);
    }
    lure->UpdatePhysics(V(0, 0, 0), kFarTip, &m_Effects, nullptr, 0);
    EXPECT_EQ(lure->m_RestLevel, 0.0f);
    EXPECT_EQ(lure->m_SinkFirst, 0);
    // A cast that never goes deep does not make the shallow level the one
    // the next cast comes back to.
    lure->m_Transform.m_Position = V(0, 0, 0);
    for (int cast = 0; cast < 2; ++cast) {
        lure->m_FreshInWater = 1;
        lure->m_WaterTicks = 0;
        lure->UpdatePhysics(V(0, 0, 0), kFarTip, &m_Effects, nullptr, 0);
    }
    for (int t = 0; t < 200 && lure->m_Transform.m_Position.y >= -0.35f; ++t) {
        lure->UpdatePhysics(V(0, 0, 0.01f), kFarTip, &m_Effects, nullptr, 0);
    }
    lure->UpdatePhysics(V(0, 0, 0), kFarTip, &m_Effects, nullptr, 0);
    EXPECT_EQ(lure->m_SavedRestLevel, 0.0f);
}

// The floating minnow steps 0.005 against a swing of the line larger than
// the dead band, and not at all inside it.
TEST_F(LureKindsTest, FloatingMinnowWalksOnlyOutsideTheDeadBand)
{
    struct Case {
        float prevX; // sideways part of last tick's direction to the tip
        float step;
    };
    for (Case c : {Case{0.001f, 0.0f}, Case{-0.001f, 0.0f}, Case{0.01f, -0.005f}, Case{-0.01f, 0.005f}}) {
        auto lure = Make<CFloatingLure>(1, 0);
        lure->m_PrevDir = LureNormalize(V(c.prevX, 0, 1));
        lure->UpdatePhysics(V(0, 0, 0.002f), V(0, 1, 10), &m_Effects, nullptr, 0);
        EXPECT_NEAR(lure->m_Transform.m_Position.x, c.step, 1e-6f) << c.prevX;
    }
}

TEST_F(LureKindsTest, FloatingMinnowSplashesDownOnce)
{
    auto lure = Make<CFloatingLure>(1, 0.004f);
    lure->m_Velocity = V(0, -0.01f, 0);
    lure->UpdatePhysics(V(0, 0, 0), kFarTip, &m_Effects, nullptr, 0);
    EXPECT_LE(lure->m_Transform.m_Position.y, 0.0f);
    EXPECT_EQ(LiveSplashes(m_Effects), 3);
    EXPECT_GE(LiveRings(m_Effects), 1);
    for (int t = 0; t < 20; ++t) {
        lure->UpdatePhysics(V(0, 0, 0), kFarTip, &m_Effects, nullptr, 0);
    }
    EXPECT_EQ(LiveSplashes(m_Effects), 3);
}

// The popper pops on a jerk of the rod, not on a steady fast retrieve, and
// splashes down once with a ring when it drops onto the water.
TEST_F(LureKindsTest, PopperPopsOnAJerkOnly)
{
    auto lure = Make<CSurfaceLure>(12, 0);
    for (int t = 0; t < 30; ++t) {
        lure->UpdatePhysics(V(0, 0, 0.002f), kFarTip, &m_Effects, nullptr, 0);
    }
    EXPECT_EQ(LiveSplashes(m_Effects), 0);
    lure->UpdatePhysics(V(0, 0, 0.03f), kFarTip, &m_Effects, nullptr, 0);
    EXPECT_EQ(LiveSplashes(m_Effects), 1);
    // The pop lands 0.025 ahead toward the rod.
    const SplashRecord* pop = nullptr;
    for (const SplashRecord& r : m_Effects.Splashes().Records()) {
        pop = r.live ? &r : pop;
    }
    ASSERT_NE(pop, nullptr);
    EXPECT_GT(pop->z, lure->m_Transform.m_Position.z - 0.01f);
    for (int t = 0; t < 30; ++t) {
        lure->UpdatePhysics(V(0, 0, 0.03f), kFarTip, &m_Effects, nullptr, 0);
    }
    EXPECT_EQ(LiveSplashes(m_Effects), 1);

    auto dropped = Make<CSurfaceLure>(12, 0.006f);
    CWaterEffects fx;
    dropped->m_Velocity = V(0, -0.02f, 0);
    dropped->UpdatePhysics(V(0, 0, 0), kFarTip, &fx, nullptr, 0);
    EXPECT_EQ(LiveSplashes(fx), 1);
    EXPECT_EQ(LiveRings(fx), 1);
    EXPECT_EQ(dropped->m_YawAdj, 0.0f);
}

TEST_F(LureKindsTest, PopperLyingStillStaysLevelOnTheSurface)
{
    auto lure = Make<CSurfaceLure>(12, 0);
    for (int t = 0; t < 100; ++t) {
        lure->UpdatePhysics(V(0, 0, 0), V(3, 2, 10), &m_Effects, nullptr, 0);
    }
    EXPECT_EQ(lure->m_Transform.m_Position.y, 0.0f);
    EXPECT_NEAR(lure->m_Transform.m_Orientation._32, 0.0f, 1e-6f);
    EXPECT_EQ(LiveRings(m_Effects), 0);
}

// Left alone under water each kind sinks at its own rate.
TEST_F(LureKindsTest, KindsSinkAtTheirRates)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CLure>()> make;
        float sink;
    };
    const Case cases[] = {
        {"vibration", [] { return std::unique_ptr<CLure>(Make<CVibrationLure>(20, -1)); }, 0.006f},
        {"jig", [] { return std::unique_ptr<CLure>(Make<CSkirtLure>(9, -1)); }, 0.01f},
        {"spinner", [] { return std::unique_ptr<CLure>(Make<CSpinnerLure>(8, -1)); }, 0.0042f},
        {"soft", [] { return std::unique_ptr<CLure>(Make<CSoftLure>(10, -1)); }, 0.0075f},
    };
    for (const Case& c : cases) {
        auto lure = c.make();
        lure->UpdatePhysics(V(0, 0, 0), kFarTip, &m_Effects, nullptr, 0);
        float y0 = lure->m_Transform.m_Position.y;
        lure->UpdatePhysics(V(0, 0, 0), kFarTip, &m_Effects, nullptr, 0);
        EXPECT_NEAR(y0 - lure->m_Transform.m_Position.y, c.sink, 1e-5f) << c.name;
    }
}

// With no fish approaching the appeal is 0 on every tick; with one, pulling
// raises it and standing still past the kind's limit lowers it by 2.
TEST_F(LureKindsTest, AppealGrowsWithWorkAndFallsAfterTheStillLimit)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CLure>()> make;
        int32_t stillLimit;
    };
    const Case cases[] = {
        {"vibration",
         [] {
             auto l = Make<CVibrationLure>(20, -1);
             l->m_AppealStep = 2;
             return std::unique_ptr<CLure>(std::move(l));
         },
         90},
        {"jig", [] { return std::unique_ptr<CLure>(Make<CSkirtLure>(9, -1)); }, 300},
        {"spinner",
         [] {
             auto l = Make<CSpinnerLure>(8, -1);
             l->m_AppealStep = 1;
             return std::unique_ptr<CLure>(std::move(l));
         },
         180},
        {"soft",
         [] {
             auto l = Make<CSoftLure>(24, -1);
             l->m_AppealStep = 3;
             return std::unique_ptr<CLure>(std::move(l));
         },
         240},
        {"diver",
         [] {
             auto l = Make<CDivingLure>(18, -1);
             l->m_AppealStep = 2;
             return std::unique_ptr<CLure>(std::move(l));
         },
         180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto lure = c.make();
        for (int t = 0; t < 50; ++t) {
            lure->UpdatePhysics(V(0, 0, 0.01f), kFarTip, &m_Effects, nullptr, 0);
            ASSERT_EQ(lure->m_Appeal, 0);
        }
        for (int t = 0; t < 100; ++t) {
            lure->UpdatePhysics(V(0, 0, 0.01f), kFarTip, &m_Effects, nullptr, 1);
        }
        const int32_t worked = lure->m_Appeal;
        EXPECT_GT(worked, 0);
        for (int t = 0; t < c.stillLimit; ++t) {
            lure->UpdatePhysics(V(0, 0, 0), kFarTip, &m_Effects, nullptr, 1);
        }
        EXPECT_EQ(lure->m_Appeal, worked);
        lure->UpdatePhysics(V(0, 0, 0), kFarTip, &m_Effects, nullptr, 1);
        EXPECT_EQ(lure->m_Appeal, worked - 2);
    }
}

TEST_F(LureKindsTest, SpinnerRollsOverOnTheBottomAndBackWhenPulled)
{
    auto lure = Make<CSpinnerLure>(8, -1);
    lure->SetGroundContact(1);
    D3DXMATRIX spin = lure->m_SpinA;
    int rings = 0;
    for (int t = 0; t < 20; ++t) {
        lure->UpdatePhysics(V(0, 0, 0), kFarTip, &m_Effects, nullptr, 0);
        rings += LiveRings(m_Effects);
    }
    EXPECT_EQ(lure->m_RollDeg, 90.0f);
    EXPECT_EQ(lure->m_SpinA, spin); // the blade lies still on the bottom
    EXPECT_EQ(rings, 0);
    lure->SetGroundContact(0);
    lure->UpdatePhysics(V(0, 0, 0.01f), kFarTip, &m_Effects, nullptr, 0);
    EXPECT_EQ(lure->m_RollDeg, 86.0f);

    // The blade turns by s x 3200.64 degrees per tick.
    auto free = Make<CSpinnerLure>(8, -1);
    free->m_LastPosition = free->m_Transform.m_Position;
    V before = free->m_Transform.m_Position;
    const V pull(0, 0, 0.01f);
    free->UpdatePhysics(pull, kFarTip, &m_Effects, nullptr, 0);
    float s = Vec3Length(free->m_Transform.m_Position - before + pull);
    float angle = std::atan2(-free->m_SpinA._13, free->m_SpinA._11);
    EXPECT_NEAR(std::fabs(angle), s * 3200.64f * 0.017453292f, 1e-3f);
}

// Falling freely the soft bait points its nose down by a twentieth of the
// remaining turn each tick and wriggles; on the bottom it turns level.
TEST_F(LureKindsTest, SoftBaitTurnsNoseDownSmoothlyAndLevelsOnTheBottom)
{
    auto lure = Make<CSoftLure>(10, -1);
    lure->m_PrevPosition = lure->m_Transform.m_Position;
    float phase = lure->m_WigglePhase;
    lure->UpdatePhysics(V(0, 0, 0), kFarTip, &m_Effects, nullptr, 0);
    EXPECT_EQ(lure->m_Wriggling, 1);
    EXPECT_NEAR(lure->m_WigglePhase - phase, 0.15f, 1e-6f);
    // The full turn is about 90 degrees down: a twentieth of it after one tick.
    float pitch = std::asin(-lure->m_Transform.m_Orientation._32);
    EXPECT_NEAR(pitch, 0.05f * 1.5708f, 0.01f);
    for (int t = 0; t < 200; ++t) {
        lure->UpdatePhysics(V(0, 0, 0), kFarTip, &m_Effects, nullptr, 0);
    }
    EXPECT_LT(lure->m_Transform.m_Orientation._32, -0.95f);
    lure->SetGroundContact(1);
    for (int t = 0; t < 200; ++t) {
        lure->UpdatePhysics(V(0, 0, 0), kFarTip, &m_Effects, nullptr, 0);
    }
    EXPECT_EQ(lure->m_Wriggling, 0);
    EXPECT_NEAR(lure->m_Transform.m_Orientation._32, 0.0f, 0.01f);
}

} // namespace

#include "engine/platform/GameSound.h"
#include "engine/platform/PlayerProfile.h"
#include "engine/platform/SoundDevice.h"
#include "support/AudioTestClock.h"
#include "support/ScopedWorkDir.h"
#include "support/SoundFiles.h"

namespace {

// The kinds' effect sounds, on the stage's sound set over the null output.
class LureSoundTest : public LureKindsTest {
protected:
    void SetUp() override
    {
        LureKindsTest::SetUp();
        ASSERT_TRUE(m_Dir.Ok());
        ASSERT_TRUE(WriteGameSounds(8000));
        ASSERT_EQ(m_Device.Init(nullptr, DSSCL_PRIORITY, 2, 22050, 16), S_OK);
        ASSERT_EQ(m_Sound.Load(&m_Device, &m_Profile), 0);
    }
    bool Playing(int32_t id) { return m_Sound.GetEffect(id) && m_Sound.GetEffect(id)->IsPlaying(); }

    AudioTestClock m_Clock;
    ScopedWorkDir m_Dir;
    CSoundDevice m_Device;
    CPlayerProfile m_Profile;
    CGameSound m_Sound;
};

TEST_F(LureSoundTest, WorkedKindsPlayTheirSoundsAndStopWhenSlack)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CLure>()> make;
        int32_t id;
        bool stops;
    };
    const Case cases[] = {
        {"vibration", [] { return std::unique_ptr<CLure>(Make<CVibrationLure>(20, -1)); }, 9, true},
        {"diver", [] { return std::unique_ptr<CLure>(Make<CDivingLure>(18, -1)); }, 6, true},
        {"shallow", [] { return std::unique_ptr<CLure>(Make<CShallowDivingLure>(3, -1)); }, 5, false},
        {"spinner", [] { return std::unique_ptr<CLure>(Make<CSpinnerLure>(8, -1)); }, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Sound.StopAllEffects();
        auto lure = c.make();
        lure->UpdatePhysics(V(0, 0, 0.02f), kFarTip, &m_Effects, &m_Sound, 0);
        EXPECT_TRUE(Playing(c.id));
        for (int t = 0; t < 3; ++t) {
            lure->UpdatePhysics(V(0, 0, 0), kFarTip, &m_Effects, &m_Sound, 0);
        }
        EXPECT_EQ(Playing(c.id), !c.stops);
    }
}

TEST_F(LureSoundTest, PopperSplashesDownWithSevenAndPopsWithThree)
{
    auto dropped = Make<CSurfaceLure>(12, 0.006f);
    dropped->m_Velocity = V(0, -0.02f, 0);
    dropped->UpdatePhysics(V(0, 0, 0), kFarTip, &m_Effects, &m_Sound, 0);
    EXPECT_TRUE(Playing(7));
    EXPECT_FALSE(Playing(3));
    // It dives a little from the drop and floats back up before the jerk.
    for (int t = 0; t < 60; ++t) {
        dropped->UpdatePhysics(V(0, 0, 0.002f), kFarTip, &m_Effects, &m_Sound, 0);
    }
    int splashes = LiveSplashes(m_Effects);
    dropped->UpdatePhysics(V(0, 0, 0.03f), kFarTip, &m_Effects, &m_Sound, 0);
    EXPECT_EQ(LiveSplashes(m_Effects), splashes + 1);
    EXPECT_TRUE(Playing(3));

    auto minnow = Make<CFloatingLure>(1, 0.004f);
    minnow->m_Velocity = V(0, -0.01f, 0);
    m_Sound.StopAllEffects();
    minnow->UpdatePhysics(V(0, 0, 0), kFarTip, &m_Effects, &m_Sound, 0);
    EXPECT_TRUE(Playing(5));
}

} // namespace
