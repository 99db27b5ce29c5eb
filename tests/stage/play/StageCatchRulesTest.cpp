// The rules of a fight and a catch as the stage runs them: the fight's
// two-second clock of the rod held still, started again whenever the rod
// moves; the catch shown by keys, where a decide while the panel counts up
// only starts the guard again; the zoom on the catch narrowing to 25
// degrees and the reset for the next cast.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "stage/play/StagePlayFixture.h"

namespace {

constexpr float kDegree = 0.017453292f;

// Free fishing at spot 1, brought to the catch shown.
class CatchOuting : public AimingOuting {
public:
    // A fish hooked, brought in and landed: the catch shown.
    bool IntoTheCatchShown()
    {
        const CFish* fish = IntoTheFight();
        if (!fish) {
            return false;
        }
        Steps(5);
        BringToTheBoat();
        return UntilPhase(PHASE_CATCH_SHOWN, 600);
    }
};

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    const D3DXVECTOR3 d = a - b;
    return D3DXVec3Length(&d);
}

} // namespace

// In a fight the tension the line's strain follows climbs by itself once
// the rod has been held still for two seconds; a move of the rod, even the
// mouse's smallest, starts the two seconds again. With a heavy fish each
// frame of the climb adds a tenth of the fish's weight in grams to it and
// nothing else moves it half as much.
TEST(StageFightStillRod, TheTwoSecondsStartAgainWhenTheRodMoves)
{
    struct Row {
        const char* what;
        int movedFrom, movedTo; // the frames (from the hook set) the mouse moves on, from and to
        int firstStill;         // the first frame of the climb, as near as the frame steps allow
    } rows[] = {
        {"the rod still from the hook set", 0, 0, 121},
        {"moved once after a second", 60, 60, 181},
        {"moved on every frame for three seconds", 1, 180, 301},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CatchOuting outing;
        ASSERT_TRUE(outing.StartAiming());
        CStageProbe s = outing.S();
        ASSERT_NE(outing.IntoTheFight(10000.0f, 0.07f), nullptr);
        int climbFrom = 0;
        float before = s.m_Fight.Tension().target;
        for (int frame = 1; frame <= 340 && !climbFrom; ++frame) {
            if (frame >= row.movedFrom && frame <= row.movedTo && row.movedTo > 0) {
                HostInputMoveMouse(1, 0);
            }
            outing.Step();
            ASSERT_EQ(s.m_PlayPhase, PHASE_FIGHT) << "frame " << frame;
            const float now = s.m_Fight.Tension().target;
            if (now - before > 5.0f) {
                climbFrom = frame;
            }
            before = now;
        }
        EXPECT_NEAR(climbFrom, row.firstStill, 1);
    }
}

// The catch shown goes on to the next cast on a decide only once the panel
// has counted up. Z or the left button held while it counts starts the
// 300 ms guard again on every frame, so that it goes on 300 ms after the
// count ends; Return does not, nor does a key let go before the count.
TEST(StageCatchShown, ADecideWhileThePanelCountsOnlyStartsTheGuardAgain)
{
    enum Press { Z, LEFT_BUTTON, RETURN, Z_IN_THE_SWING };
    struct Row {
        const char* what;
        Press press;
        int lo, hi; // frames from the count's end to the reset (the count ends in the HUD's step, after the phase's)
    } rows[] = {
        {"Z held through the count", Z, 18, 19},
        {"the left button held through the count", LEFT_BUTTON, 18, 19},
        {"Return held through the count", RETURN, 1, 1},
        {"Z only while the catch swings into view", Z_IN_THE_SWING, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CatchOuting outing;
        ASSERT_TRUE(outing.StartAiming());
        CStageProbe s = outing.S();
        ASSERT_TRUE(outing.IntoTheCatchShown());
        const CCatchPanel& panel = s.m_Hud.m_CatchPanel;
        auto hold = [&](bool down) {
            switch (row.press) {
            case Z:
            case Z_IN_THE_SWING:
                outing.Key(DIK_Z, down);
                break;
            case LEFT_BUTTON:
                HostInputSetButton(0, down);
                break;
            case RETURN:
                outing.Key(DIK_RETURN, down);
                break;
            }
        };
        if (row.press == Z_IN_THE_SWING) {
            outing.Steps(20);
            ASSERT_LT(s.m_Catch.DisplayProgress(), 1.0f);
            outing.Tap(DIK_Z);
        }
        ASSERT_TRUE(outing.StepUntil([](CStageProbe& st) { return st.m_Hud.m_CatchPanel.m_Active != 0; }, 2000));
        ASSERT_FALSE(panel.m_Counted);
        if (row.press == Z_IN_THE_SWING) {
            ASSERT_TRUE(outing.StepUntil([](CStageProbe& st) { return st.m_Hud.m_CatchPanel.m_Counted != 0; }, 400));
            hold(true);
        } else {
            hold(true);
            while (!panel.m_Counted) {
                outing.Step();
                ASSERT_EQ(s.m_PlayPhase, PHASE_CATCH_SHOWN) << "while the panel counts";
            }
        }
        int frames = 0;
        while (s.m_PlayPhase == PHASE_CATCH_SHOWN && frames < 100) {
            outing.Step();
            ++frames;
        }
        hold(false);
        EXPECT_EQ(s.m_PlayPhase, PHASE_RESET);
        EXPECT_GE(frames, row.lo);
        EXPECT_LE(frames, row.hi);
    }
}

// While the catch is shown the view closes in on it, the field of view
// narrowing from 50 degrees towards 25 and never past it; the fade that
// follows ends in the reset for the next cast: the landed fish gone and
// another about, no fish after the lure, the line without strain, the view
// 50 degrees wide behind the boat, black fading in at the boat, and the
// lake's music again.
TEST(StageCatchReset, TheZoomNarrowsTo25DegreesAndTheResetPutsTheNextCastReady)
{
    CatchOuting outing;
    ASSERT_TRUE(outing.StartAiming());
    CStageProbe s = outing.S();
    ASSERT_NEAR(s.m_CameraRig.Camera().m_FovY, 50.0f * kDegree, 1e-5f);
    ASSERT_TRUE(outing.IntoTheCatchShown());
    const CFish* landed = s.m_FishSchool.EngagedFish();
    ASSERT_NE(landed, nullptr);
    std::set<const CFish*> activeBefore;
    for (uint32_t i = 0; i < s.m_FishSchool.m_Count; ++i) {
        if (s.m_FishSchool.FishAt(i)->m_Active) {
            activeBefore.insert(s.m_FishSchool.FishAt(i));
        }
    }
    std::vector<float> fov;
    while (s.m_PlayPhase == PHASE_CATCH_SHOWN || s.m_PlayPhase == PHASE_RESET) {
        fov.push_back(s.m_CameraRig.Camera().m_FovY);
        outing.Step();
        ASSERT_LT(fov.size(), 2000u);
    }
    ASSERT_EQ(s.m_PlayPhase, PHASE_FADE_IN_AT_BOAT);
    const float last = fov.back();
    for (size_t i = 1; i < fov.size(); ++i) {
        ASSERT_LE(fov[i], fov[i - 1] + 1e-6f) << "frame " << i;
        ASSERT_GT(fov[i], 25.0f * kDegree) << "frame " << i;
    }
    EXPECT_NEAR(last, 25.0f * kDegree, 0.2f * kDegree);

    const std::function<bool()> after[] = {
        [&] { return std::fabs(s.m_CameraRig.Camera().m_FovY - 50.0f * kDegree) < 1e-5f; },
        [&] { return s.m_Line.m_Strain == 0.0f; },
        [&] { return !landed->m_Active && landed->m_LureState == FISH_UNAWARE; },
        [&] {
            for (uint32_t i = 0; i < s.m_FishSchool.m_Count; ++i) {
                const CFish* f = s.m_FishSchool.FishAt(i);
                if (f->m_Active && !activeBefore.count(f)) {
                    return true;
                }
            }
            return false;
        },
        [&] {
            for (uint32_t i = 0; i < s.m_FishSchool.m_Count; ++i) {
                if (s.m_FishSchool.FishAt(i)->m_Active && s.m_FishSchool.FishAt(i)->m_LureState != FISH_UNAWARE) {
                    return false;
                }
            }
            return s.m_FishSchool.m_Engaged == -1;
        },
        [&] { return std::fabs(Distance(s.m_CameraRig.Camera().m_Position, s.BoatPosition()) - 2.33f) < 0.05f; },
        [&] { return outing.BoatLocal(s.m_CameraRig.Camera().m_Position).z < 0.0f; },
        [&] { return s.m_Fader.Alpha() > 240; },
        [&] { return s.m_GameSound.GetBgm() && s.m_GameSound.GetBgm()->IsPlaying(); },
    };
    const char* const what[] = {
        "50 degrees",
        "no strain",
        "the landed fish gone",
        "another fish about",
        "no fish after the lure",
        "the camera 2.33 from the boat",
        "behind it",
        "black",
        "the music",
    };
    for (size_t i = 0; i < std::size(after); ++i) {
        EXPECT_TRUE(after[i]()) << what[i];
    }
    const int alpha = s.m_Fader.Alpha();
    outing.Step();
    EXPECT_LT(s.m_Fader.Alpha(), alpha) << "fading in";
}
