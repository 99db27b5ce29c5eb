#include <gtest/gtest.h>

#include "engine/render/MathHelpers.h"
#include "stage/play/StagePlayFixture.h"
#include "world/tackle/Lure.h"

namespace {

// An outing brought to the aiming phase, where a fish can be put on the line.
class FightOuting : public AimingOuting {
public:
    bool StartAiming(GameMode mode)
    {
        return Start([mode](CPlayerProfile& p) {
                   p.m_GameMode = mode;
                   p.m_EntryPaid = 1;
                   p.m_LakeSpot = 0;
               }) &&
               UntilPhase(PHASE_BOAT_AND_AIM, 1000);
    }

    // A fish of 2000 hooked by a fresh strike in the window, then the given
    // line out.
    const CFish* Hook(float line)
    {
        const CFish* fish = IntoTheFight(2000.0f);
        if (fish) {
            Situation().ReelLineTo(line);
        }
        return fish;
    }

    bool Sounding(const CSoundClip* clip) { return clip && clip->IsPlaying(); }

    // Any of the outing's effects, its music or the fish's jingles playing.
    bool AnythingOfTheOutingSounds()
    {
        const CGameSound& sound = Probe().m_GameSound;
        for (int32_t id = 0; id < GAME_SOUND_EFFECT_COUNT; ++id) {
            if (Sounding(sound.GetEffect(id))) {
                return true;
            }
        }
        return Sounding(sound.GetBgm()) || Sounding(sound.GetJingle(GAME_SOUND_JINGLE_BASS)) ||
               Sounding(sound.GetJingle(GAME_SOUND_JINGLE_OTHER_FISH));
    }
};

// The near view of a fight looks down over the angler's shoulder from high
// above the boat; the far view follows the lure from the water's edge.
bool NearView(CStageProbe& s) { return s.m_CameraRig.Camera().m_Position.y > 1.0f; }
bool FarView(CStageProbe& s) { return s.m_CameraRig.Camera().m_Position.y < 0.0f; }

} // namespace

// The near view takes over once the line is in to 5; from then on, in this
// fight and in every later one of the outing, it holds out to 5.5.
TEST(StageFightFlow, TheNearFightViewHoldsToFiveAndAHalfFromTheFirstNearFightOn)
{
    FightOuting outing;
    ASSERT_TRUE(outing.StartAiming(GAME_MODE_FREE_FISHING));
    CStageProbe s = outing.Probe();
    ASSERT_NE(outing.Hook(5.3f), nullptr);
    outing.Steps(10);
    ASSERT_EQ(s.m_PlayPhase, PHASE_FIGHT);
    EXPECT_TRUE(FarView(s)) << "first fight at 5.3: camera y " << s.m_CameraRig.Camera().m_Position.y;

    outing.Situation().ReelLineTo(4.8f);
    outing.Steps(10);
    ASSERT_EQ(s.m_PlayPhase, PHASE_FIGHT);
    EXPECT_TRUE(NearView(s)) << "reeled in to 4.8: camera y " << s.m_CameraRig.Camera().m_Position.y;
    outing.Situation().ReelLineTo(5.3f);
    outing.Steps(10);
    EXPECT_TRUE(NearView(s)) << "let out to 5.3 again: camera y " << s.m_CameraRig.Camera().m_Position.y;

    // The line breaks; the next cast hooks another fish at 5.3.
    const StagePlayParams standard = s.m_Params;
    StagePlayParams breakAtOnce = standard;
    breakAtOnce.lineBreakFrames = 0;
    outing.Situation().StrainLine(5000.0f);
    outing.Situation().SetPlayParams(breakAtOnce);
    outing.Step();
    ASSERT_EQ(s.m_PlayPhase, PHASE_FISH_LOST);
    outing.Situation().SetPlayParams(standard);
    ASSERT_TRUE(outing.StepUntil([](CStageProbe& st) { return st.m_PlayPhase != PHASE_FISH_LOST; }, 1000));
    ASSERT_NE(outing.Hook(5.3f), nullptr);
    outing.Steps(10);
    ASSERT_EQ(s.m_PlayPhase, PHASE_FIGHT);
    EXPECT_TRUE(NearView(s)) << "second fight at 5.3: camera y " << s.m_CameraRig.Camera().m_Position.y;
}

// Time up may cut a fight: the fish goes free with nothing booked, the fish
// is lost without the lost-fish banner (that is for a fish that swims off
// with the lure) and with no strain left on the line, and nothing of the
// fight sounds under the time-up banner or the results board.
TEST(StageFightFlow, TimeUpMayCutAFight)
{
    FightOuting outing;
    ASSERT_TRUE(outing.StartAiming(GAME_MODE_TOURNAMENT));
    CStageProbe s = outing.Probe();
    const CFish* fish = outing.Hook(8.0f);
    ASSERT_NE(fish, nullptr);
    outing.Steps(5);
    ASSERT_EQ(s.m_PlayPhase, PHASE_FIGHT);
    ASSERT_TRUE(outing.Sounding(s.m_GameSound.GetJingle(GAME_SOUND_JINGLE_BASS))) << "the fight's jingle plays";

    // The last step of the day's clock.
    outing.Situation().SetDayClock(1, CCountdown::PERIOD);
    ASSERT_TRUE(outing.StepUntil([](CStageProbe& st) { return st.m_StageState == STAGE_TIME_UP; }, 5));
    EXPECT_EQ(s.m_PlayPhase, PHASE_FISH_LOST) << "the fight is cut";
    EXPECT_EQ(s.m_FishSchool.m_Engaged, -1) << "no fish is on the line";
    EXPECT_EQ(fish->m_LureState, FISH_UNAWARE) << "the fish is let go";
    ASSERT_NE(s.m_Hud.LostFishBanner(), nullptr);
    EXPECT_FALSE(s.m_Hud.LostFishBanner()->IsActive()) << "no lost-fish banner at the day's end";
    EXPECT_EQ(s.m_Line.m_Strain, 0.0f);
    EXPECT_EQ(s.m_Fight.BreakCounter(), 0);
    EXPECT_EQ(s.m_CatchStats.m_Total, 0.0f);
    outing.Step();
    EXPECT_FALSE(outing.AnythingOfTheOutingSounds()) << "under the time-up banner";

    ASSERT_TRUE(outing.StepUntil([](CStageProbe& st) { return st.m_StageState == STAGE_RESULTS_BOARD; }, 600));
    outing.Steps(60);
    EXPECT_EQ(s.m_StageState, STAGE_RESULTS_BOARD);
    EXPECT_FALSE(outing.AnythingOfTheOutingSounds()) << "over the results board";
    EXPECT_TRUE(outing.Sounding(s.m_GameSound.GetResultsMusic()));
    EXPECT_EQ(s.m_ResultsBoard.m_PlayerPlace, RESULTS_OUT_OF_TOP_TEN);
}
