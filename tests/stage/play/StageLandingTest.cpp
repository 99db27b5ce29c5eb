// Landing and the lost fish: the side the angler lands the fish on, the
// points the fish hangs from, the lift sound, the swing of the camera, the
// voices of the catch, and the loose line of a fish that got away.
#include <gtest/gtest.h>

#include <vector>

#include "stage/play/StagePlayFixture.h"
#include "support/ScriptedRandom.h"

namespace {

D3DXVECTOR3 Row(const D3DXMATRIX& m, int row) { return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]); }

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    const D3DXVECTOR3 d = a - b;
    return D3DXVec3Length(&d);
}

// Where a fish of the weight class hangs from the angler's hand, by the
// angler's right, up and forward axes.
D3DXVECTOR3 ExpectedHang(CStageProbe& s, int32_t weightClass, bool lifting)
{
    const D3DXMATRIX w = s.m_Angler.m_Transform.WorldMatrix();
    const D3DXVECTOR3 R = Row(w, 0), U = Row(w, 1), F = Row(w, 2);
    const D3DXVECTOR3 hold = s.HoldPoint();
    const D3DXVECTOR3 up(0, 0.01f, 0);
    switch (weightClass) {
    case 0:
        return hold + F * 0.05f - R * 0.01f - (lifting ? U * 0.01f : D3DXVECTOR3(0, 0, 0));
    case 1:
        return hold + up + F * 0.05f - R * 0.02f - (lifting ? U * 0.01f : D3DXVECTOR3(0, 0, 0));
    default:
        return hold + up + F * 0.05f - R * 0.025f;
    }
}

// The hooked fish brought to the boat on the given side (+1 right, -1 left)
// and the line reeled in below 1.2: the landing.
bool LandOnSide(AimingOuting& outing, float side)
{
    outing.BringToTheBoat(side);
    outing.Step();
    return outing.S().m_PlayPhase == PHASE_LANDING;
}

} // namespace

// The fish is landed on the side it comes up on, held by weight class at its
// hang points, and lifted with one sound by its size.
TEST(StageLanding, SideHangPointsAndLiftSound)
{
    struct Case {
        float weight, size, side;
        int32_t landingSide, weightClass, liftSound;
    } cases[] = {
        {999, 0.059f, 1, 0, 0, 10},
        {1000, 0.06f, -1, 1, 1, 11},
        {2999, 0.045f, 1, 0, 1, 10},
        {3000, 0.07f, -1, 1, 2, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        AimingOuting outing;
        ASSERT_TRUE(outing.StartAiming());
        CStageProbe s = outing.S();
        const CFish* fish = outing.IntoTheFight(c.weight, c.size);
        ASSERT_NE(fish, nullptr);
        ASSERT_TRUE(LandOnSide(outing, c.side));
        EXPECT_EQ(s.m_Catch.LandingSide(), c.landingSide);
        EXPECT_EQ(s.m_Catch.WeightClass(), c.weightClass);
        // The angler sits on that side of the boat.
        const D3DXVECTOR3 seat = outing.BoatLocal(s.m_Angler.m_Transform.m_Position);
        EXPECT_GT(seat.x * c.side, 0.3f);
        EXPECT_EQ(fish->m_LureState, FISH_LANDED);

        // Lifting: once the motion's second event has fired the fish hangs at
        // its lifting point, and the lift sound plays, once.
        int frames = 0;
        while (!s.m_Angler.m_Event2 && s.m_PlayPhase == PHASE_LANDING && frames < 600) {
            EXPECT_FALSE(outing.Playing(10) || outing.Playing(11));
            outing.Step();
            ++frames;
        }
        ASSERT_EQ(s.m_PlayPhase, PHASE_LANDING);
        ASSERT_TRUE(s.m_Angler.m_Event2);
        EXPECT_TRUE(outing.Playing(c.liftSound));
        EXPECT_FALSE(outing.Playing(c.liftSound == 10 ? 11 : 10));
        EXPECT_LT(Distance(fish->PointAhead(2.0f), ExpectedHang(s, c.weightClass, true)), 1e-4f);
        outing.Situation().StopSound(c.liftSound);
        outing.Step();
        ASSERT_EQ(s.m_PlayPhase, PHASE_LANDING);
        EXPECT_FALSE(outing.Playing(c.liftSound));
        EXPECT_LT(Distance(fish->PointAhead(2.0f), ExpectedHang(s, c.weightClass, true)), 1e-4f);
        // Shown: the fish hangs at its shown point.
        ASSERT_TRUE(outing.UntilPhase(PHASE_CATCH_SHOWN, 600));
        outing.Step();
        EXPECT_LT(Distance(fish->PointAhead(2.0f), ExpectedHang(s, c.weightClass, false)), 1e-4f);
    }
}

// The catch shown: the camera swings round in 101 frames, out to the landing
// side; 31 frames later the first voice, and when it has ended the kind voice
// with the panel; without a key the catch goes 301 frames after that.
TEST(StageLanding, CatchShownSwingAndVoices)
{
    struct Case {
        int32_t species;
        float weight, size, side;
        int32_t firstVoice, kindVoice;
    } cases[] = {
        {0, 1500, 0.059f, 1, GAME_SOUND_VOICE_COMMON_BASS, GAME_SOUND_VOICE_NICE_CATCH},
        {1, 3001, 0.06f, -1, GAME_SOUND_VOICE_LARGE_BASS, GAME_SOUND_VOICE_BIG_BASS},
        {0, 5001, 0.07f, 1, GAME_SOUND_VOICE_LARGE_BASS, GAME_SOUND_VOICE_MONSTER},
        {2, 800, 0.03f, -1, GAME_SOUND_VOICE_OTHER_FISH, GAME_SOUND_VOICE_NO_BANNER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.species << " " << c.weight);
        AimingOuting outing;
        ASSERT_TRUE(outing.StartAiming());
        CStageProbe s = outing.S();
        const CFish* fish = outing.IntoTheFight(c.weight, c.size, c.species);
        ASSERT_NE(fish, nullptr);
        ASSERT_TRUE(LandOnSide(outing, c.side));
        ASSERT_TRUE(outing.UntilPhase(PHASE_CATCH_SHOWN, 600));
        ASSERT_EQ(s.m_Catch.DisplayProgress(), 0.0f);

        // The swing, from where the camera was to in front of the angler.
        const D3DXVECTOR3 from = s.m_CameraRig.Camera().m_Position;
        std::vector<D3DXVECTOR3> path;
        while (s.m_Catch.DisplayProgress() < 1.0f && path.size() < 200) {
            outing.Step();
            path.push_back(s.m_CameraRig.Camera().m_Position);
            for (int32_t v = GAME_SOUND_VOICE_LARGE_BASS; v <= GAME_SOUND_VOICE_OTHER_FISH; ++v)
                EXPECT_FALSE(outing.Playing(v));
        }
        EXPECT_EQ(path.size(), 101u);
        CTransform front;
        front.CopyFrom(s.m_Angler.m_Transform);
        front.MoveUp(0.24f);
        front.MoveForward(2.0f);
        EXPECT_LT(Distance(path.back(), front.m_Position), 1e-4f);
        // Halfway it is out to the landing side of the straight way.
        const D3DXVECTOR3 right = Row(s.m_Angler.m_Transform.WorldMatrix(), 0);
        const D3DXVECTOR3 mid = path[path.size() / 2] - (from + front.m_Position) * 0.5f;
        const float out = D3DXVec3Dot(&mid, &right) / D3DXVec3Length(&right);
        EXPECT_GT(c.side > 0 ? -out : out, 0.5f);

        // The first voice on the 32nd frame after the swing.
        outing.Steps(31);
        EXPECT_FALSE(outing.Playing(c.firstVoice));
        outing.Step();
        EXPECT_TRUE(outing.Playing(c.firstVoice));
        for (int32_t v = GAME_SOUND_VOICE_LARGE_BASS; v <= GAME_SOUND_VOICE_OTHER_FISH; ++v) {
            if (v != c.firstVoice) {
                EXPECT_FALSE(outing.Playing(v));
            }
        }
        // The panel and its voice once the first voice has ended.
        ASSERT_TRUE(outing.StepUntil([](CStageProbe& st) { return st.m_Hud.m_CatchPanel.m_Active != 0; }, 2000));
        EXPECT_TRUE(outing.Playing(c.kindVoice));
        EXPECT_FALSE(outing.Playing(c.firstVoice));
        int frames = 1;
        while (s.m_PlayPhase == PHASE_CATCH_SHOWN && frames < 1000) {
            outing.Step();
            ++frames;
        }
        EXPECT_TRUE(s.m_Hud.m_CatchPanel.m_Counted);
        EXPECT_EQ(s.m_PlayPhase, PHASE_RESET);
        EXPECT_EQ(frames, 301);
    }
}

// Each catch of an outing waits for its own fish to be in view 31 frames
// before its species' voice: the second catch's voice does not come at once
// because the first was on show long enough.
TEST(StageLanding, EveryCatchWaitsForItsOwnVoice)
{
    struct Catch {
        int32_t species;
        float weight, size, side;
        int32_t voice;
    };
    struct Case {
        Catch first, second;
    } cases[] = {
        {{0, 1500, 0.059f, 1, GAME_SOUND_VOICE_COMMON_BASS}, {1, 3001, 0.06f, -1, GAME_SOUND_VOICE_LARGE_BASS}},
        {{2, 800, 0.03f, -1, GAME_SOUND_VOICE_OTHER_FISH}, {2, 800, 0.03f, 1, GAME_SOUND_VOICE_OTHER_FISH}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first.species << " then " << c.second.species);
        AimingOuting outing;
        ASSERT_TRUE(outing.StartAiming());
        for (const Catch& fish : {c.first, c.second}) {
            SCOPED_TRACE(fish.species);
            ASSERT_NE(outing.IntoTheFight(fish.weight, fish.size, fish.species), nullptr);
            ASSERT_TRUE(LandOnSide(outing, fish.side));
            ASSERT_TRUE(outing.UntilPhase(PHASE_CATCH_SHOWN, 600));
            ASSERT_TRUE(outing.StepUntil([](CStageProbe& st) { return st.m_Catch.InView(); }, 200));
            // In view: the voice on the 32nd frame after, not before.
            for (int frame = 1; frame <= 31; ++frame) {
                outing.Step();
                ASSERT_FALSE(outing.Playing(fish.voice)) << frame;
            }
            outing.Step();
            EXPECT_TRUE(outing.Playing(fish.voice));
            // Through the panel and the reset back to the boat for the next cast.
            ASSERT_TRUE(outing.UntilPhase(PHASE_RESET, 2000));
            ASSERT_TRUE(outing.UntilPhase(PHASE_BOAT_AND_AIM, 600));
        }
    }
}

// A fish that breaks the line swims off with the lure; the loose end of the
// line drifts back toward the rod 0.003 a frame, sinking (faster while above
// the water: the fight part's own test), and the camera watches it. When the banner has gone the next
// cast is readied and the fight music stops.
TEST(StageLanding, LostFishLooseLineDriftsHome)
{
    AimingOuting outing;
    ASSERT_TRUE(outing.StartAiming());
    CStageProbe s = outing.S();
    const CFish* fish = outing.IntoTheFight();
    ASSERT_NE(fish, nullptr);
    ASSERT_NE(s.m_GameSound.GetJingle(GAME_SOUND_JINGLE_BASS), nullptr);
    EXPECT_TRUE(s.m_GameSound.GetJingle(GAME_SOUND_JINGLE_BASS)->IsPlaying());
    StagePlayParams breakAtOnce = s.m_Params;
    breakAtOnce.lineBreakFrames = 0;
    outing.Situation().SetPlayParams(breakAtOnce);
    outing.Situation().StrainLine(5000.0f);
    outing.Step();
    ASSERT_EQ(s.m_PlayPhase, PHASE_FISH_LOST);
    EXPECT_EQ(fish->m_LureState, FISH_HOOKED);
    EXPECT_EQ(fish->m_ForcedFight, 1u);

    auto drift = [&]() {
        const D3DXVECTOR3 before = s.m_Fight.LooseLineEnd();
        outing.Step();
        const D3DXVECTOR3 step = s.m_Fight.LooseLineEnd() - before;
        EXPECT_NEAR(D3DXVec3Length(&step), 0.003f, 1e-5f);
        const D3DXVECTOR3 home(s.m_Rod.m_Tip.x - before.x, 0, s.m_Rod.m_Tip.z - before.z);
        const D3DXVECTOR3 flat(step.x, 0, step.z);
        EXPECT_GT(D3DXVec3Dot(&home, &flat), 0.999f * D3DXVec3Length(&home) * D3DXVec3Length(&flat));
        EXPECT_LT(step.y, 0.0f);
        EXPECT_EQ(s.m_CameraRig.Target(), s.m_Fight.LooseLineEnd());
    };
    ASSERT_LT(s.m_Fight.LooseLineEnd().y, 0.0f);
    for (int i = 0; i < 10; ++i)
        drift();

    ASSERT_TRUE(outing.StepUntil([](CStageProbe& st) { return st.m_PlayPhase != PHASE_FISH_LOST; }, 2000));
    EXPECT_EQ(s.m_PlayPhase, PHASE_CAST_READY);
    EXPECT_FALSE(s.m_GameSound.GetJingle(GAME_SOUND_JINGLE_BASS)->IsPlaying());
    EXPECT_EQ(s.m_FishSchool.EngagedFish(), nullptr);
}
