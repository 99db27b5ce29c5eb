// The strike window: a fish that lets go, the strike key held as the fish
// bites, the right button, and the key's re-arm.
#include <gtest/gtest.h>

#include "stage/play/StagePlayFixture.h"
#include "support/ScriptedRandom.h"

// A fish whose hold runs out lets go of the lure: on an odd draw it swims off
// with it (the fish is lost), on an even one the retrieve goes on.
TEST(StageStrikeWindow, AFishThatLetsGoIsLostOnAnOddDraw)
{
    struct Case {
        int draw;
        int32_t phase;
    } cases[] = {{1, PHASE_FISH_LOST}, {3, PHASE_FISH_LOST}, {0, PHASE_RETRIEVE}, {2, PHASE_RETRIEVE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        AimingOuting outing;
        ASSERT_TRUE(outing.StartAiming());
        const CFish* fish = outing.IntoTheStrikeWindow(false);
        ASSERT_NE(fish, nullptr);
        CStageProbe s = outing.S();
        EXPECT_EQ(fish->m_LureState, FISH_HOLDING);
        outing.Situation().EndEngagedFishHold();
        outing.Situation().SetLureAppeal(800);
        {
            ScriptedRandom draws({c.draw});
            outing.Step();
        }
        EXPECT_EQ(s.m_PlayPhase, c.phase);
        if (c.phase == PHASE_FISH_LOST) {
            // It keeps the lure and swims off; the banner says so.
            EXPECT_EQ(s.m_FishSchool.EngagedFish(), fish);
            EXPECT_EQ(fish->m_LureState, FISH_HOOKED);
            EXPECT_EQ(fish->m_ForcedFight, 1u);
            ASSERT_NE(s.m_Hud.LostFishBanner(), nullptr);
            EXPECT_TRUE(s.m_Hud.LostFishBanner()->IsActive());
        } else {
            EXPECT_EQ(s.m_FishSchool.EngagedFish(), nullptr);
            EXPECT_EQ(fish->m_LureState, FISH_UNAWARE);
            EXPECT_EQ(s.CurrentLure()->m_Appeal, 0);
            EXPECT_EQ(s.m_Retrieve.NoAppealCounter(), 0);
        }
    }
}

// What strikes in the window: C held as the fish bites does not, until it has
// been let go and pressed again; the right button only when freshly pressed.
TEST(StageStrikeWindow, OnlyAFreshPressStrikes)
{
    struct Case {
        const char* what;
        bool cHeldAtBite;
        bool rightHeldAtBite;
        int32_t rearmAtBite;
    } cases[] = {
        {"C held as it bites", true, false, 0},
        {"right button held as it bites", false, true, 1},
        {"nothing held", false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AimingOuting outing;
        ASSERT_TRUE(outing.StartAiming());
        HostInputSetButton(1, c.rightHeldAtBite);
        const CFish* fish = outing.IntoTheStrikeWindow(c.cHeldAtBite);
        ASSERT_NE(fish, nullptr);
        CStageProbe s = outing.S();
        EXPECT_EQ(s.m_Retrieve.StrikeRearm(), c.rearmAtBite);
        // Held on through the window: no strike.
        outing.Steps(5);
        EXPECT_EQ(s.m_PlayPhase, PHASE_STRIKE_WINDOW);
        EXPECT_EQ(fish->m_LureState, FISH_HOLDING);
        // Let go: the key re-arms.
        outing.Key(DIK_C, false);
        HostInputSetButton(1, false);
        outing.Step();
        EXPECT_EQ(s.m_Retrieve.StrikeRearm(), 1);
        EXPECT_EQ(s.m_PlayPhase, PHASE_STRIKE_WINDOW);
        // A fresh press sets the hook: the fight begins with the strike sound.
        if (c.rightHeldAtBite) {
            HostInputSetButton(1, true);
        } else {
            outing.Key(DIK_C, true);
        }
        outing.Step();
        EXPECT_EQ(s.m_PlayPhase, PHASE_FIGHT);
        EXPECT_EQ(fish->m_LureState, FISH_HOOKED);
        EXPECT_TRUE(outing.Playing(19));
        HostInputSetButton(1, false);
        outing.Key(DIK_C, false);
    }
}

// A strike on a fish that does not hold the lure does nothing.
TEST(StageStrikeWindow, AStrikeOnAFishNotHoldingDoesNothing)
{
    AimingOuting outing;
    ASSERT_TRUE(outing.StartAiming());
    const CFish* fish = outing.IntoTheStrikeWindow(false);
    ASSERT_NE(fish, nullptr);
    CStageProbe s = outing.S();
    outing.Situation().EngagedFishNibblesFor(100);
    ASSERT_EQ(s.m_PlayPhase, PHASE_STRIKE_WINDOW);
    outing.Key(DIK_C, true);
    outing.Step();
    outing.Key(DIK_C, false);
    EXPECT_NE(s.m_PlayPhase, PHASE_FIGHT);
    EXPECT_FALSE(outing.Playing(19));
}
