// The angler's motion clock, events and poses, on the generated figure.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/KeyframeModel.h"
#include "engine/render/MathHelpers.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/SkinnedModel.h"
#include "engine/render/TextureLibrary.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"
#include "world/fish/Angler.h"

namespace {

class AnglerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_Angler.Load(m_Gfx.Device(), &m_Models, &m_Textures), 1); }

    void Start(int32_t motion, int32_t clock = 0)
    {
        m_Angler.m_Motion = motion;
        m_Angler.m_Clock = clock;
        m_Angler.m_Loops = 0;
        m_Angler.m_Input = 0;
        m_Angler.m_Event1 = m_Angler.m_Event2 = m_Angler.m_Event3 = m_Angler.m_Finished = 0;
    }

    // The rod hand and the rod's direction (frame A's up row) at a pose.
    struct Hand {
        D3DXVECTOR3 grip, rod;
    };
    Hand HandAt(int32_t motion, int32_t clock)
    {
        Start(motion, clock);
        m_Angler.ApplyMotion();
        D3DXMATRIX a;
        m_Angler.Skeleton()->GetAttachMatrixA(&a);
        return {D3DXVECTOR3(a._41, a._42, a._43), D3DXVECTOR3(a._21, a._22, a._23)};
    }

    NullDeviceScope m_Gfx;
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};
    CModelLibrary m_Models;
    CTextureLibrary m_Textures;
    CAngler m_Angler;
};

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return Vec3Length(Vec3Sub(a, b)); }

} // namespace

TEST_F(AnglerTest, LoadLeavesTheLibrariesAndStartsAtRest)
{
    EXPECT_NE(m_Angler.Figure(), nullptr);
    EXPECT_NE(m_Angler.Skeleton(), nullptr);
    EXPECT_STREQ(m_Textures.m_PackName, "");
    EXPECT_STREQ(m_Models.m_Folder, "data\\human\\");
    EXPECT_EQ(m_Angler.m_Motion, 0);
    EXPECT_EQ(m_Angler.m_Clock, 0);

    ScopedWorkDir empty;
    CModelLibrary models;
    CTextureLibrary textures;
    CAngler missing;
    EXPECT_EQ(missing.Load(m_Gfx.Device(), &models, &textures), 0);
    EXPECT_STREQ(textures.m_PackName, "");
}

// Every motion ticked from its start: the tick on which each event first
// fires and the one that first reports the end. A single pose (length 0)
// fires all of its events on its first tick, also those timed past 0
// (motions 20, 22 and 24 to 28), which the clock held at 0 would never reach.
TEST_F(AnglerTest, EventsAndEndOfEveryMotion)
{
    for (int32_t m = 0; m < ANGLER_MOTION_COUNT; ++m) {
        const AnglerMotion& motion = g_AnglerMotions[m];
        Start(m);
        int firstTick[4] = {0, 0, 0, 0};
        for (int tick = 1; tick <= 400; ++tick) {
            m_Angler.TickMotion();
            const uint32_t flags[4] = {m_Angler.m_Event1, m_Angler.m_Event2, m_Angler.m_Event3, m_Angler.m_Finished};
            for (int k = 0; k < 4; ++k) {
                if (flags[k] && firstTick[k] == 0) {
                    firstTick[k] = tick;
                }
            }
            EXPECT_LE(m_Angler.m_Clock, static_cast<int32_t>(motion.length));
        }
        for (int k = 0; k < 3; ++k) {
            int want = motion.length == 0 ? 1 : std::max(1, static_cast<int>((motion.events[k] + 59) / 60));
            EXPECT_EQ(firstTick[k], want) << "motion " << m << " event " << k + 1;
        }
        int wantEnd = static_cast<int>(motion.length / 60) + 1;
        EXPECT_EQ(firstTick[3], wantEnd) << "motion " << m;
        // Past the end the clock stays at the length, finished and events stay set.
        EXPECT_EQ(m_Angler.m_Clock, static_cast<int32_t>(motion.length));
        EXPECT_EQ(m_Angler.m_Finished, 1u);
        EXPECT_EQ(m_Angler.m_Event3, 1u);
    }
}

TEST_F(AnglerTest, AdvanceLoopsTheMotion)
{
    Start(0);
    for (int i = 0; i < 75; ++i) {
        m_Angler.AdvanceMotion(60);
    }
    EXPECT_EQ(m_Angler.m_Clock, 4500);
    EXPECT_EQ(m_Angler.m_Loops, 0u);
    m_Angler.m_Finished = 1;
    m_Angler.AdvanceMotion(60);
    EXPECT_EQ(m_Angler.m_Clock, 0);
    EXPECT_EQ(m_Angler.m_Loops, 1u);
    EXPECT_EQ(m_Angler.m_Finished, 0u);
}

TEST_F(AnglerTest, CastPoseForwardAndBack)
{
    struct Step {
        int32_t result, clock;
    };
    // Backward from 1500: twelve steps of 120 down to 60, then the clamp to 0.
    Start(0);
    m_Angler.StartCastPoseBackward();
    EXPECT_EQ(m_Angler.m_Motion, ANGLER_MOTION_CAST_POSE);
    EXPECT_EQ(m_Angler.m_Clock, 1500);
    const Step back[] = {{1, 1380}, {1, 60}, {0, 0}, {0, 0}};
    const int backAt[] = {1, 12, 13, 14};
    for (int s = 1, i = 0; i < 4; ++s) {
        int32_t r = m_Angler.StepCastPoseBackward();
        if (s == backAt[i]) {
            EXPECT_EQ(r, back[i].result) << "step " << s;
            EXPECT_EQ(m_Angler.m_Clock, back[i].clock) << "step " << s;
            ++i;
        }
    }
    // Starting again while in the pose changes nothing, not even the clock.
    m_Angler.m_Clock = 700;
    m_Angler.StartCastPoseForward();
    m_Angler.StartCastPoseBackward();
    EXPECT_EQ(m_Angler.m_Clock, 700);

    // Forward from 0: up to 1440, then the clamp to 1500.
    Start(0);
    m_Angler.m_Input = 300;
    m_Angler.StartCastPoseForward();
    EXPECT_EQ(m_Angler.m_Clock, 0);
    EXPECT_EQ(m_Angler.m_Input, 0);
    for (int s = 1; s <= 12; ++s) {
        EXPECT_EQ(m_Angler.StepCastPoseForward(), 1);
    }
    EXPECT_EQ(m_Angler.m_Clock, 1440);
    EXPECT_EQ(m_Angler.StepCastPoseForward(), 0);
    EXPECT_EQ(m_Angler.m_Clock, 1500);

    // Outside the pose neither step moves anything.
    Start(16, 900);
    EXPECT_EQ(m_Angler.StepCastPoseForward(), 0);
    EXPECT_EQ(m_Angler.StepCastPoseBackward(), 0);
    EXPECT_EQ(m_Angler.m_Clock, 900);
}

TEST_F(AnglerTest, IdleOnDeckLeavesTheCastPoseThenLooksAroundAfterSixteenLoops)
{
    struct Case {
        const char* what;
        int32_t motion, clock;
        uint32_t loops;
        int32_t wantMotion, wantClock;
        uint32_t wantLoops;
    };
    const Case cases[] = {
        {"cast pose still stepping back", ANGLER_MOTION_CAST_POSE, 120, 3, ANGLER_MOTION_CAST_POSE, 0, 3},
        {"cast pose at its start: idle, not advanced", ANGLER_MOTION_CAST_POSE, 0, 3, ANGLER_MOTION_IDLE, 0, 0},
        {"fifteen idle loops: idle goes on", ANGLER_MOTION_IDLE, 300, 15, ANGLER_MOTION_IDLE, 360, 15},
        {"sixteen idle loops: the look", ANGLER_MOTION_IDLE, 300, 16, ANGLER_MOTION_IDLE_LOOK, 60, 0},
        {"the look under way", ANGLER_MOTION_IDLE_LOOK, 300, 0, ANGLER_MOTION_IDLE_LOOK, 360, 0},
        {"the look once round: idle again", ANGLER_MOTION_IDLE_LOOK, 300, 1, ANGLER_MOTION_IDLE, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.motion, c.clock);
        m_Angler.m_Loops = c.loops;
        m_Angler.StepIdle();
        EXPECT_EQ(m_Angler.m_Motion, c.wantMotion);
        EXPECT_EQ(m_Angler.m_Clock, c.wantClock);
        EXPECT_EQ(m_Angler.m_Loops, c.wantLoops);
    }
}

TEST_F(AnglerTest, StartAndNextMotionClearWhatTheMotionBeforeLeft)
{
    // A cast that ran to its end, its events fired.
    Start(ANGLER_MOTION_CAST);
    m_Angler.m_Input = 300;
    m_Angler.m_Loops = 2;
    for (int i = 0; i < 400; ++i) {
        m_Angler.TickMotion();
    }
    ASSERT_EQ(m_Angler.m_Finished, 1u);
    m_Angler.StartMotion(ANGLER_MOTION_LIFT);
    const uint32_t cleared[] = {m_Angler.m_Loops, m_Angler.m_Event1, m_Angler.m_Event2, m_Angler.m_Event3,
                                m_Angler.m_Finished};
    for (const uint32_t value : cleared) {
        EXPECT_EQ(value, 0u);
    }
    EXPECT_EQ(m_Angler.m_Motion, ANGLER_MOTION_LIFT);
    EXPECT_EQ(m_Angler.m_Clock, 0);
    EXPECT_EQ(m_Angler.m_Input, 0);

    // The lift run to its end: on to the hold after it, the events kept.
    for (int i = 0; i < 400; ++i) {
        m_Angler.TickMotion();
    }
    ASSERT_EQ(m_Angler.m_Finished, 1u);
    m_Angler.m_Loops = 2;
    m_Angler.NextMotion();
    EXPECT_EQ(m_Angler.m_Motion, ANGLER_MOTION_LIFT + 1);
    EXPECT_EQ(m_Angler.m_Clock, 0);
    EXPECT_EQ(m_Angler.m_Loops, 0u);
    EXPECT_EQ(m_Angler.m_Finished, 0u);
    EXPECT_EQ(m_Angler.m_Event1, 1u);
}

TEST_F(AnglerTest, ReelLeanDecaysByTruncatedHalves)
{
    Start(16);
    m_Angler.m_Input = 670;
    const int32_t decay[] = {335, 168, 84, 42, 21, 11, 6, 3, 2, 1, 1, 1};
    for (int32_t want : decay) {
        EXPECT_EQ(m_Angler.UpdateReelPose(0, 1), want);
        EXPECT_EQ(m_Angler.m_Motion, ANGLER_MOTION_REEL_RIGHT);
        EXPECT_EQ(m_Angler.m_Clock, want);
    }
    // From the other side the lean is motion 10.
    m_Angler.m_Input = 0;
    EXPECT_EQ(m_Angler.UpdateReelPose(-1, 1), 335);
    EXPECT_EQ(m_Angler.m_Motion, ANGLER_MOTION_REEL_LEFT);
    EXPECT_EQ(m_Angler.m_Input, -335);
}

// The reel pose's result of 25 means either a lean of 25 or the rest pose.
TEST_F(AnglerTest, ReelPoseResultTwentyFive)
{
    const struct {
        const char* what;
        int32_t field, startMotion, restAllowed;
        int32_t result, motion, clock;
    } cases[] = {
        {"a lean of 25", 50, 16, 1, 25, ANGLER_MOTION_REEL_RIGHT, 25},
        {"the rest pose", 0, 16, 1, 25, ANGLER_MOTION_REST, 0},
        {"already resting keeps its clock", 0, ANGLER_MOTION_REST, 1, 25, ANGLER_MOTION_REST, 600},
        {"no rest: the clock goes to 0", 0, 16, 0, 0, 16, 0},
    };
    for (const auto& c : cases) {
        Start(c.startMotion, 600);
        m_Angler.m_Input = c.field;
        EXPECT_EQ(m_Angler.UpdateReelPose(0, c.restAllowed), c.result) << c.what;
        EXPECT_EQ(m_Angler.m_Motion, c.motion) << c.what;
        EXPECT_EQ(m_Angler.m_Clock, c.clock) << c.what;
    }
}

TEST_F(AnglerTest, PullLeanGoesToTheFullMotion)
{
    Start(16);
    int32_t a = 0;
    for (int i = 0; i < 20; ++i) {
        a = m_Angler.UpdatePullPose(1);
    }
    EXPECT_GE(a, 1490);
    EXPECT_LE(a, 1500);
    EXPECT_EQ(m_Angler.m_Motion, ANGLER_MOTION_REEL_RIGHT);
    for (int i = 0; i < 40; ++i) {
        a = m_Angler.UpdatePullPose(-1);
    }
    EXPECT_EQ(m_Angler.m_Motion, ANGLER_MOTION_REEL_LEFT);
    EXPECT_EQ(m_Angler.m_Clock, a);
    Start(16, 300);
    EXPECT_EQ(m_Angler.UpdatePullPose(0), 0);
    EXPECT_EQ(m_Angler.m_Clock, 0);
}

// The motions the stage plays join up where it hands one over to the next,
// and the cast swings the rod back and then forward.
TEST_F(AnglerTest, MotionsJoinWhereTheStageChangesThem)
{
    const struct {
        const char* what;
        int32_t motionA, clockA, motionB, clockB;
    } joins[] = {
        {"cast pose into idle", ANGLER_MOTION_CAST_POSE, 0, 0, 0},
        {"idle loops", 0, 4500, 0, 0},
        {"idle to the long idle", 0, 4500, 1, 0},
        {"long idle back", 1, 6900, 0, 0},
        {"idle into the cast", 0, 0, 16, 0},
        {"reel lean left from rest", ANGLER_MOTION_REEL_LEFT, 0, ANGLER_MOTION_REST, 0},
        {"reel lean right from rest", ANGLER_MOTION_REEL_RIGHT, 0, ANGLER_MOTION_REST, 0},
        {"rest into the lure's return", ANGLER_MOTION_REST, 0, 14, 0},
        {"the lure's return into the cast pose", 14, 8700, ANGLER_MOTION_CAST_POSE, 0},
        {"after the cast into the retrieve", 16, 6900, ANGLER_MOTION_REST, 0},
        {"the lift into the holding pose", 23, 21000, 24, 0},
    };
    for (const auto& j : joins) {
        Hand a = HandAt(j.motionA, j.clockA);
        Hand b = HandAt(j.motionB, j.clockB);
        EXPECT_LT(Distance(a.grip, b.grip), 0.03f) << j.what;
        EXPECT_GT(Vec3Dot(a.rod, b.rod), 0.99f) << j.what;
    }

    // The cast: the rod tips back over the shoulder, then points out ahead.
    Hand ready = HandAt(16, 0), back = HandAt(16, 1500), release = HandAt(16, 2850), after = HandAt(16, 6900);
    EXPECT_GT(ready.rod.z, 0.2f);
    EXPECT_LT(back.rod.z, -0.3f);
    EXPECT_GT(back.rod.y, 0.3f);
    EXPECT_GT(release.rod.z, 0.5f);
    EXPECT_GT(after.rod.z, 0.5f);
    // Reeling and pulling lean the rod to either side.
    Hand left = HandAt(ANGLER_MOTION_REEL_LEFT, 1500), right = HandAt(ANGLER_MOTION_REEL_RIGHT, 1500);
    EXPECT_LT(left.rod.x, -0.2f);
    EXPECT_GT(right.rod.x, 0.2f);
    // Landing: the hand goes down toward the water, then up to show the fish.
    Hand stoop = HandAt(23, 6750), shown = HandAt(24, 0);
    EXPECT_LT(stoop.grip.y, HandAt(23, 0).grip.y - 0.3f);
    EXPECT_GT(shown.grip.y, stoop.grip.y + 0.4f);
}
