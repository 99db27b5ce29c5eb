// The retrieve's counts through a cast: the no-appeal count a fish letting
// go or a landing starts again, and the strike key's re-arm.
#include "stage/play/parts/Retrieve.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The no-appeal count brought this far: fish approaching a lure without
// appeal for the frames.
CRetrieve CountedFor(int frames)
{
    CRetrieve rules;
    for (int i = 0; i < frames; ++i) {
        rules.LureIgnored(1, 0);
    }
    return rules;
}

} // namespace

// A fish letting go in the strike window: on an odd draw the fish is lost
// and the count is left as it was; on an even one the retrieve goes on with
// the count started again, as after a let-go in the nibble or a landing.
TEST(Retrieve, WhatALetGoLeads)
{
    struct Case {
        const char* what;
        PlayPhase (*letGo)(CRetrieve&);
        PlayPhase phase;
        int32_t counter;
    } cases[] = {
        {"strike window, draw 1", [](CRetrieve& r) { return r.LetGoInStrikeWindow(1); }, PHASE_FISH_LOST, 100},
        {"strike window, draw 32767", [](CRetrieve& r) { return r.LetGoInStrikeWindow(32767); }, PHASE_FISH_LOST, 100},
        {"strike window, draw 0", [](CRetrieve& r) { return r.LetGoInStrikeWindow(0); }, PHASE_RETRIEVE, 0},
        {"strike window, draw 2", [](CRetrieve& r) { return r.LetGoInStrikeWindow(2); }, PHASE_RETRIEVE, 0},
        {"nibble", [](CRetrieve& r) { return r.LetGoInNibble(); }, PHASE_RETRIEVE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRetrieve rules = CountedFor(100);
        ASSERT_EQ(rules.NoAppealCounter(), 100);
        EXPECT_EQ(c.letGo(rules), c.phase);
        EXPECT_EQ(rules.NoAppealCounter(), c.counter);
    }
    CRetrieve landed = CountedFor(100);
    landed.LureLanded();
    EXPECT_EQ(landed.NoAppealCounter(), 0);
}

// The fish give the lure up on the 241st frame without appeal; a landing in
// between starts the count again.
TEST(Retrieve, ALandingStartsTheNoAppealCountAgain)
{
    CRetrieve rules = CountedFor(200);
    rules.LureLanded();
    for (int i = 0; i < 240; ++i) {
        ASSERT_EQ(rules.LureIgnored(1, 0), 0) << i;
    }
    EXPECT_EQ(rules.LureIgnored(1, 0), 1);
}

// The strike key through a window, frame by frame: held as the fish bites it
// strikes only once let go and pressed again, and a strike keeps the re-arm
// (the key held on strikes every frame); the right button strikes when
// freshly pressed whatever the re-arm.
TEST(Retrieve, TheStrikeKeyReArmsOnceLetGo)
{
    struct Frame {
        int32_t keyHeld;
        int32_t rightDown;
        int32_t rightWasDown;
        int32_t strikes;
        int32_t rearmAfter;
    };
    struct Case {
        const char* what;
        int32_t keyHeldAtBite;
        std::vector<Frame> frames;
    } cases[] = {
        {"key held as it bites",
         1,
         {{1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 0, 0, 0, 1}, {1, 0, 0, 1, 1}, {1, 0, 0, 1, 1}}},
        {"nothing held", 0, {{0, 0, 0, 0, 1}, {1, 0, 0, 1, 1}}},
        {"right button", 1, {{1, 1, 1, 0, 0}, {1, 1, 0, 1, 0}, {1, 1, 1, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRetrieve rules;
        rules.FishBites(c.keyHeldAtBite);
        EXPECT_EQ(rules.StrikeRearm(), c.keyHeldAtBite ? 0 : 1);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& f = c.frames[i];
            EXPECT_EQ(rules.Strikes(f.keyHeld, f.rightDown, f.rightWasDown, 0), f.strikes) << i;
            EXPECT_EQ(rules.StrikeRearm(), f.rearmAfter) << i;
        }
    }
}
