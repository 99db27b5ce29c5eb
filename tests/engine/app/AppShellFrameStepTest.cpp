/*
 * Drives the shell's frame step on a virtual clock and checks when it updates, draws and presents,
 * and how far it moves its last step time. PassAt prepares the clock and the last step time and
 * then runs StepFrame once, while CountingShell counts the hooks that the step calls. The other
 * tests make the null device report a lost state, let an update fail, or nest pauses, and look at
 * the same counters and at AppTimer.
 */
#include <gtest/gtest.h>

#include "app/AppTestSupport.h"
#include "engine/app/AppShell.h"
#include "engine/app/AppTimer.h"

namespace {

// The bare shell, counting its frame hooks.
class CountingShell : public CAppShell {
public:
    HRESULT UpdateFrame() override
    {
        ++updates;
        return updateResult;
    }
    // Stays at its old count when UpdateFrame fails, since the step returns that failure before
    // drawing.
    HRESULT DrawFrame() override
    {
        ++draws;
        return 0;
    }
    HRESULT LoseDeviceResources() override
    {
        ++losses;
        return 0;
    }
    HRESULT ResetDeviceResources() override
    {
        ++restores;
        return 0;
    }
    int updates = 0;
    int draws = 0;
    int losses = 0;
    int restores = 0;
    // What the next updates return; a failure code here tests the way out of StepFrame.
    HRESULT updateResult = 0;
};

class AppShellFrameStepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before CreateApp, which makes the window and the device.
        m_Shell.m_VirtualWindow = true;
        ASSERT_EQ(m_Shell.CreateApp(), S_OK);
        m_Device = static_cast<NullDevice*>(m_Shell.m_Device);
    }
    void TearDown() override { EndApp(m_Shell); }

    // One pass at clock time t (seconds) with the last step time at last.
    HRESULT PassAt(double t, float last)
    {
        // Overwrites whatever the pass before left, so each pass is independent of the earlier
        // ones.
        m_Shell.m_LastStepTime = last;
        // Adding 0.5 rounds to the nearest microsecond, so 10.016667 becomes 10016667. The clock
        // stops a millisecond short of that first.
        HostClockSetMicros(static_cast<uint64_t>(t * 1e6 + 0.5) - 1000);
        // Uses up the time since the last reading, including jumps backwards between rows.
        // StepFrame then sees exactly one millisecond elapsed, enough not to be skipped.
        AppTimer(APPTIMER_ELAPSED);
        HostClockSetMicros(static_cast<uint64_t>(t * 1e6 + 0.5));
        return m_Shell.StepFrame();
    }

    // Declared before the shell, so it is built first and destroyed last.
    HostForApp m_Host;
    CountingShell m_Shell;
    NullDevice* m_Device = nullptr;
};

struct StepRow {
    const char* what;
    float last;
    double now;
    int updates;
    float lastAfter;
};

// The step is 0.01667 s, slightly over a sixtieth, so 0.016667 s is too short and 0.0167 s is
// enough. However late the pass is, it updates once and moves the last step time on by whole
// steps: after a stall of one second 59 steps fit, and 10 + 59 * 0.01667 = 10.98353.
TEST_F(AppShellFrameStepTest, TimingRules)
{
    const StepRow rows[] = {
        {"less than a step: nothing", 10.0f, 10.016, 0, 10.0f},
        {"a sixtieth of a second is not yet a step", 10.0f, 10.016667, 0, 10.0f},
        {"one step", 10.0f, 10.0167, 1, 10.01667f},
        {"two steps' time: one update, two steps on", 10.0f, 10.034, 1, 10.03334f},
        {"a stall of a second: one update, whole steps on", 10.0f, 11.0, 1, 10.98353f},
        {"ten seconds late in a run: the steps add up in extended precision", 1000.0f, 1010.0, 1, 1009.98535f},
        {"the clock below the last step time: restart from now", 50.0f, 10.0, 0, 10.0f},
        {"first pass from 0: within one step of now", 0.0f, 5.0, 1, 4.98433f},
    };
    for (const StepRow& row : rows) {
        SCOPED_TRACE(row.what);
        // One shell serves all rows and its counters keep running, so only the differences count.
        int updates = m_Shell.updates;
        int draws = m_Shell.draws;
        uint32_t presents = m_Device->PresentCount();
        ASSERT_EQ(PassAt(row.now, row.last), S_OK);
        EXPECT_EQ(m_Shell.updates - updates, row.updates);
        EXPECT_EQ(m_Shell.draws - draws, row.updates);
        EXPECT_EQ(m_Device->PresentCount() - presents, static_cast<uint32_t>(row.updates));
        EXPECT_NEAR(m_Shell.m_LastStepTime, row.lastAfter, 2e-5);
    }
}

TEST_F(AppShellFrameStepTest, NoElapsedTimeNoStep)
{
    ASSERT_EQ(PassAt(20.0, 19.0f), S_OK);
    EXPECT_EQ(m_Shell.updates, 1);
    m_Shell.m_LastStepTime = 19.0f;
    // The clock has not moved since the pass above, so no time has elapsed. The last step time is
    // a full second behind, but that alone gives no step.
    ASSERT_EQ(m_Shell.StepFrame(), S_OK);
    EXPECT_EQ(m_Shell.updates, 1);
}

TEST_F(AppShellFrameStepTest, LostAndNotResetDevice)
{
    // While the device is lost the pass succeeds without doing anything; resources are kept until
    // a reset is possible.
    m_Device->SetCooperativeState(D3DERR_DEVICELOST);
    ASSERT_EQ(PassAt(20.0, 19.0f), S_OK);
    EXPECT_EQ(m_Shell.updates, 0);
    EXPECT_EQ(m_Shell.losses, 0);

    m_Device->SetCooperativeState(D3DERR_DEVICENOTRESET);
    // Start-up may already have called this hook, so the reset is measured against the count
    // before it.
    int restores = m_Shell.restores;
    ASSERT_EQ(PassAt(21.0, 19.0f), S_OK);
    EXPECT_EQ(m_Shell.updates, 0);
    EXPECT_EQ(m_Shell.losses, 1);
    EXPECT_EQ(m_Shell.restores, restores + 1);
    EXPECT_EQ(m_Device->CallsNamed("Reset").size(), 1u);

    // The pass that resets does not update. Stepping goes on with the next one, which also shows
    // that the reset cleared the device state.
    ASSERT_EQ(PassAt(22.0, 21.0f), S_OK);
    EXPECT_EQ(m_Shell.updates, 1);
}

TEST_F(AppShellFrameStepTest, AFailedUpdateIsReturned)
{
    m_Shell.updateResult = E_OUTOFMEMORY;
    EXPECT_EQ(PassAt(20.0, 19.0f), E_OUTOFMEMORY);
    EXPECT_EQ(m_Shell.draws, 0);
}

TEST_F(AppShellFrameStepTest, NestedPausesResumeWithTheLastOne)
{
    HostClockSetMicros(30000000);
    double before = AppTimer(APPTIMER_APPTIME);
    m_Shell.SetPaused(true);
    m_Shell.SetPaused(true);
    EXPECT_EQ(m_Shell.m_Ready, 0);
    HostClockAdvanceMicros(2000000);
    m_Shell.SetPaused(false);
    EXPECT_EQ(m_Shell.m_Ready, 0);
    // The clock stands two seconds later, but application time is still held because one pause
    // remains.
    EXPECT_NEAR(AppTimer(APPTIMER_APPTIME), before, 1e-9);
    m_Shell.SetPaused(false);
    EXPECT_EQ(m_Shell.m_Ready, 1);
    EXPECT_EQ(m_Shell.m_PauseCount, 0);
    HostClockAdvanceMicros(500000);
    // Only the half second after the last resume counts; the two paused seconds are gone from
    // application time.
    EXPECT_NEAR(AppTimer(APPTIMER_APPTIME), before + 0.5, 1e-9);
}

} // namespace
