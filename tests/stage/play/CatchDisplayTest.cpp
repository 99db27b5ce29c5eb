#include "stage/play/parts/CatchDisplay.h"

#include <gtest/gtest.h>

// The landing takes the fish's side of the boat and its weight class, and
// starts the swing anew.
TEST(CatchDisplay, LandingTakesTheSideAndTheWeightClass)
{
    struct Case {
        float x;
        float weight;
        int32_t side;
        int32_t weightClass;
    };
    const Case cases[] = {
        {0.4f, 999.0f, 0, 0},   {-0.4f, 1000.0f, 1, 1}, {0.0f, 2999.0f, 1, 1},
        {0.01f, 3000.0f, 0, 2}, {-2.0f, 7000.0f, 1, 2},
    };
    for (const Case& c : cases) {
        CCatchDisplay display;
        display.Hook(1);
        display.StartSwing(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(1, 0, 0));
        display.StepSwing();
        display.Land(c.x, 0, 0.05f, c.weight);
        EXPECT_EQ(display.LandingSide(), c.side) << c.x;
        EXPECT_EQ(display.WeightClass(), c.weightClass) << c.weight;
        EXPECT_EQ(display.Species(), 0);
        EXPECT_FLOAT_EQ(display.Size(), 0.05f);
        EXPECT_TRUE(display.SwingStarting());
    }
}

// The camera's swing runs along its curve a hundredth a frame and ends on the
// curve's end, where the fish is in view.
TEST(CatchDisplay, SwingRunsAHundredthAFrameToItsEnd)
{
    CCatchDisplay display;
    display.Land(1.0f, 0, 0.05f, 1500.0f);
    // A straight curve from 0 to (2, 0, 0) with the chord as both tangents: a
    // point at t along it lies at 2t.
    display.StartSwing(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(2, 0, 0), D3DXVECTOR3(2, 0, 0), D3DXVECTOR3(2, 0, 0));
    const D3DXVECTOR3 first = display.StepSwing();
    EXPECT_NEAR(first.x, 0.02f, 1e-6f);
    EXPECT_FALSE(display.SwingStarting());
    EXPECT_FALSE(display.InView());
    int frames = 1;
    D3DXVECTOR3 at = first;
    while (!display.InView() && frames < 200) {
        at = display.StepSwing();
        ++frames;
    }
    EXPECT_GE(frames, 100);
    EXPECT_LE(frames, 101);
    EXPECT_EQ(display.DisplayProgress(), 1.0f);
    EXPECT_EQ(at, D3DXVECTOR3(2, 0, 0));
    EXPECT_EQ(display.StepSwing(), D3DXVECTOR3(2, 0, 0)) << "the swing stays at its end";
}

// The catch shown ends once the panel has counted up and more than 30 frames
// have passed since it opened: on a decide, or by itself after 300.
TEST(CatchDisplay, CatchShownEndsOnADecideOrAfter300Frames)
{
    struct Case {
        int32_t frames;
        bool decided;
        bool counted;
        PlayPhase next;
    };
    const Case cases[] = {
        {30, true, true, PHASE_CATCH_SHOWN},    {31, true, true, PHASE_RESET},
        {31, true, false, PHASE_CATCH_SHOWN},   {31, false, true, PHASE_CATCH_SHOWN},
        {300, false, true, PHASE_CATCH_SHOWN},  {301, false, true, PHASE_RESET},
        {301, false, false, PHASE_CATCH_SHOWN},
    };
    for (const Case& c : cases) {
        CCatchDisplay display;
        display.Weighed(2);
        EXPECT_EQ(display.Kind(), 2);
        for (int32_t i = 0; i < c.frames; ++i) {
            display.Count();
        }
        EXPECT_EQ(display.Decide(c.decided, c.counted), c.next) << c.frames << " " << c.decided << " " << c.counted;
        EXPECT_EQ(display.StartSpeciesVoice(), c.frames > 30);
        EXPECT_FALSE(display.StartSpeciesVoice()) << "the voice starts once";
        EXPECT_EQ(display.SpeciesVoiceSaid(), c.frames > 30);
        display.RestartCount();
        EXPECT_EQ(display.Decide(true, true), PHASE_CATCH_SHOWN) << "the count starts again with the panel";
    }
}

// Each landing lifts with one sound and each weighing gets its species' voice
// once: a second catch starts both again, whatever the first left.
TEST(CatchDisplay, LiftSoundAndVoiceOncePerCatch)
{
    CCatchDisplay display;
    EXPECT_FALSE(display.TakeLiftSound()) << "nothing landed yet";
    for (int catchNo = 0; catchNo < 2; ++catchNo) {
        SCOPED_TRACE(catchNo);
        display.Land(1.0f, 0, 0.05f, 1500.0f);
        EXPECT_TRUE(display.TakeLiftSound());
        EXPECT_FALSE(display.TakeLiftSound());
        display.Weighed(1);
        EXPECT_FALSE(display.SpeciesVoiceSaid());
        int32_t startedOn = 0;
        for (int32_t frame = 1; frame <= 100; ++frame) {
            display.Count();
            if (display.StartSpeciesVoice()) {
                EXPECT_EQ(startedOn, 0) << "the voice starts once";
                startedOn = frame;
            }
        }
        EXPECT_EQ(startedOn, 31) << "on this catch's 31st frame in view";
        EXPECT_TRUE(display.SpeciesVoiceSaid());
    }
}
