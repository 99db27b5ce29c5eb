/*
 * Loads the whole in-game HUD from the generated data and checks how the mode, the phase and the
 * alert decide what is set up, drawn and heard. Load configures the members from the profile,
 * Update advances those the phase uses, and Render draws that phase's share. Draws are counted on
 * the null device, and sounds are taken from a recorder on the shared sound bank after the updates
 * that may cause them.
 */
#include "stage/hud/GameHud.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/SharedResources.h"
#include "engine/platform/PlayerProfile.h"
#include "frontend/screens/MenuTestSupport.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"
#include "support/SoundIdRecorder.h"

namespace {

// Member order matters: the working directory is set before the shared resources are built and, as
// members are destroyed in reverse, outlives them. The HUD finds its sheets through that
// directory.
class GameHudTest : public ::testing::Test {
protected:
    NullDeviceScope m_Gfx;
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};
    CSharedResources m_Shared;
    CPlayerProfile m_Profile;

    size_t DrawsIn(CGameHud& hud, PlayPhase phase)
    {
        // Earlier calls are dropped first, so the count covers this one Render.
        m_Gfx.Null()->ClearCalls();
        hud.Render(m_Gfx.Device(), phase);
        return m_Gfx.Null()->Draws().size();
    }
};

} // namespace

TEST_F(GameHudTest, LoadsItsMembersForEachMode)
{
    struct Case {
        GameMode mode;
        int32_t goal;
        float target;
        int oneCell, showCount;
    };
    // Only event goal 0 uses the one-cell target read-out, with a target of 0; goals 1 and 2 ask
    // for 3000, goals 3 and 4 for 4000. Free fishing alone turns off the catch panel's count.
    const Case cases[] = {
        {GAME_MODE_TOURNAMENT, 0, 0, 0, 1},   {GAME_MODE_EVENT, 0, 0, 1, 1},    {GAME_MODE_EVENT, 1, 3000, 0, 1},
        {GAME_MODE_EVENT, 2, 3000, 0, 1},     {GAME_MODE_EVENT, 3, 4000, 0, 1}, {GAME_MODE_EVENT, 4, 4000, 0, 1},
        {GAME_MODE_FREE_FISHING, 0, 0, 0, 0}, {GAME_MODE_DEMO, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.goal));
        m_Profile.m_GameMode = c.mode;
        m_Profile.m_EventChoice = c.goal;
        m_Profile.m_LakeSpot = 2;
        CGameHud hud;
        ASSERT_EQ(hud.Load(m_Gfx.Device(), &m_Shared, &m_Profile), 0);
        EXPECT_FLOAT_EQ(hud.m_TargetWeight.Value(), c.target);
        EXPECT_EQ(hud.m_TargetWeight.m_OneCell, c.oneCell);
        EXPECT_EQ(hud.m_CatchPanel.m_ShowCount, c.showCount);
        EXPECT_EQ(hud.m_ShowCountdown, 1);
        EXPECT_EQ(hud.m_ShowPoints, 1);
        EXPECT_EQ(hud.m_ShowTargetWeight, 1);
        EXPECT_EQ(hud.m_ShowGauge, 1);
        EXPECT_EQ(hud.m_AlertOn, 0);
        EXPECT_EQ(hud.m_Countdown.Value(), 99);
        for (int s = 0; s < 3; ++s)
            EXPECT_NE(hud.Sheet(s), nullptr);
        EXPECT_NE(hud.m_RodReel.RodModel(), nullptr);
        EXPECT_NE(hud.m_WindArrow.Model(), nullptr);
        EXPECT_FLOAT_EQ(hud.m_TargetWeight.Strip().Vertices()[0].x, 499.5f);
    }
}

TEST_F(GameHudTest, DrawsWhatEachPhaseShows)
{
    m_Profile.m_GameMode = GAME_MODE_TOURNAMENT;
    CGameHud hud;
    ASSERT_EQ(hud.Load(m_Gfx.Device(), &m_Shared, &m_Profile), 0);
    // Read-outs: countdown 1, points 2, distance 2, temperature 2, wind 3
    // (arrow model parts aside), target 2.
    const size_t fly = DrawsIn(hud, PHASE_FLY_THROUGH);
    EXPECT_EQ(fly, 0u) << "the fly-through shows no read-outs";
    EXPECT_EQ(DrawsIn(hud, PHASE_FLY_THROUGH_FADE), 0u);
    const size_t retrieve = DrawsIn(hud, PHASE_RETRIEVE);
    const size_t aim = DrawsIn(hud, PHASE_BOAT_AND_AIM);
    // A lower bound is used because the wind arrow and the rod and reel are models whose number of
    // draws is not fixed here.
    EXPECT_GT(retrieve, 10u);
    // Phase 4 adds the button, drops the rod and reel.
    EXPECT_LT(aim, retrieve);
    const size_t fight = DrawsIn(hud, PHASE_FIGHT);
    EXPECT_EQ(fight, retrieve + 2) << "the gauge's fill and frame; the alert is off";
    hud.SetAlert(1);
    EXPECT_EQ(DrawsIn(hud, PHASE_FIGHT), retrieve + 4);
    hud.m_ShowGauge = 0;
    hud.m_ShowCountdown = 0;
    // The alert's two draws remain, while the gauge takes away two and the countdown one: 4 - 2 -
    // 1 = 1 above the retrieve phase. The alert is still on for the landing check below, which
    // must draw nothing all the same.
    EXPECT_EQ(DrawsIn(hud, PHASE_FIGHT), retrieve + 1);
    EXPECT_EQ(DrawsIn(hud, PHASE_LANDING), 0u) << "landing: nothing but a running wipe bar";
    EXPECT_EQ(DrawsIn(hud, PHASE_CATCH_SHOWN), 0u) << "an inactive catch panel draws nothing";
    // Banners draw in any phase before the landing, the time-up banner on pt01.
    hud.TimeUpBanner()->Start();
    m_Gfx.Null()->ClearCalls();
    hud.Render(m_Gfx.Device(), PHASE_FLY_THROUGH);
    auto draws = m_Gfx.Null()->Draws();
    // The fly-through draws nothing of its own, so the single draw has to be the banner.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->textures[0], hud.Sheet(HUD_SHEET_PT01));
}

TEST_F(GameHudTest, AlertRestartsOnlyWhenItTurnsOn)
{
    CGameHud hud;
    ASSERT_EQ(hud.Load(m_Gfx.Device(), &m_Shared, &m_Profile), 0);
    MenuTestInput input;
    // SetAlert returns 1 only on the change from off to on, which is also what restarts the blink.
    EXPECT_EQ(hud.SetAlert(1), 1);
    for (int i = 0; i < 5; ++i)
        hud.Update(input.Next(), PHASE_FIGHT);
    EXPECT_EQ(hud.m_Alert.m_Alpha, 60);
    EXPECT_EQ(hud.SetAlert(1), 0);
    EXPECT_EQ(hud.m_Alert.m_Alpha, 60) << "already on: the blink goes on";
    EXPECT_EQ(hud.SetAlert(0), 0);
    hud.Update(input.Next(), PHASE_FIGHT);
    EXPECT_EQ(hud.m_Alert.m_Alpha, 60) << "off: the blink stops";
    EXPECT_EQ(hud.SetAlert(1), 1);
    // Switching off merely freezes the alpha at 60; it goes back to 0 on the next switch-on.
    EXPECT_EQ(hud.m_Alert.m_Alpha, 0);
}

TEST_F(GameHudTest, MissingSheetsFailTheLoadAndAResetRestoresEveryMember)
{
    {
        ScopedWorkDir empty;
        // Fresh shared resources are needed here, as the fixture's could already hold sheets and
        // hide the missing files. The block's end restores the data directory for the load that
        // follows.
        CSharedResources shared;
        CGameHud hud;
        EXPECT_EQ(hud.Load(m_Gfx.Device(), &shared, &m_Profile), E_FAIL);
    }
    CGameHud hud;
    ASSERT_EQ(hud.Load(m_Gfx.Device(), &m_Shared, &m_Profile), 0);
    // 42 differs from the 99 that Load sets, so a countdown started over by the reset would show.
    hud.m_Countdown.SetValue(42);
    EXPECT_EQ(hud.Invalidate(), 0);
    EXPECT_EQ(hud.Restore(m_Gfx.Device()), 0);
    EXPECT_EQ(hud.m_Countdown.Value(), 42);
    EXPECT_GT(DrawsIn(hud, PHASE_RETRIEVE), 10u);
}

TEST_F(GameHudTest, TheAlertTicksAtEachPeakAndTheCatchPanelAtEachFrameOfItsCount)
{
    MenuTestInput input;
    SoundIdRecorder sounds(m_Shared.m_SoundBank);
    ASSERT_TRUE(sounds.Ok());
    CGameHud hud;
    ASSERT_EQ(hud.Load(m_Gfx.Device(), &m_Shared, &m_Profile), 0);

    // The alert's glow peaks on its 17th step and every 30th after, with
    // sound 9 at each peak; off, it is silent.
    hud.SetAlert(1);
    std::vector<int> peaks;
    for (int step = 1; step <= 90; ++step) {
        hud.Update(input.Next(), PHASE_FIGHT);
        // Taking the sounds after every update ties each one to its exact step.
        for (int32_t id : sounds.Take()) {
            EXPECT_EQ(id, 9);
            peaks.push_back(step);
        }
    }
    EXPECT_EQ(peaks, (std::vector<int>{17, 47, 77}));
    hud.SetAlert(0);
    // Sixty steps span two of the 30-step periods, so a peak that still sounded would be caught.
    for (int step = 0; step < 60; ++step)
        hud.Update(input.Next(), PHASE_FIGHT);
    EXPECT_TRUE(sounds.Take().empty());

    // The catch panel: silent while its banner zooms in, sound 8 in each
    // frame of the count-up (60 or 61), silent again once counted.
    for (int kind : {0, 3}) {
        SCOPED_TRACE(kind);
        hud.m_CatchPanel.Show(kind, 1, 1234.5f, 41.0f, 123);
        hud.m_CatchPanel.m_Active = 1;
        int ticks = 0;
        for (int step = 0; step < 200; ++step) {
            // Read before the update because the frame that completes the count still ticks: by
            // then m_Counted is already set, and testing it afterwards would reject that last
            // tick.
            const int32_t countedBefore = hud.m_CatchPanel.m_Counted;
            hud.Update(input.Next(), PHASE_CATCH_SHOWN);
            const std::vector<int32_t> ids = sounds.Take();
            if (ids.empty()) continue;
            EXPECT_EQ(ids, std::vector<int32_t>{8}) << step;
            EXPECT_TRUE(hud.m_CatchPanel.m_Zoomed && !countedBefore) << step;
            ++ticks;
        }
        EXPECT_TRUE(hud.m_CatchPanel.m_Counted);
        EXPECT_GE(ticks, 60);
        EXPECT_LE(ticks, 61);
    }
}
