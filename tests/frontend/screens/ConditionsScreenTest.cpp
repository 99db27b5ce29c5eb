/*
 * Drives the conditions scene frame by frame with scripted input and checks its option boxes. A
 * decide on a row opens a box, which takes input only once its step reaches choosing; a decide in
 * it writes the chosen value to the profile, a cancel leaves the profile alone, and either way the
 * box closes. Idle frames stand between key presses because a press too soon after a move can be
 * held back. The last test counts the frame a cancel falls on and the sounds it makes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/SharedResources.h"
#include "engine/platform/PlayerProfile.h"
#include "frontend/scenes/MenuScenes.h"
#include "frontend/screens/MenuTestSupport.h"
#include "support/NullDeviceScope.h"
#include "support/SoundIdRecorder.h"

namespace {

void Idle(CConditionsScene& scene, MenuTestInput& in, int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i) {
        scene.Update(in.Next());
    }
}

} // namespace

TEST(ConditionsScreen, ABoxOpensTakesAnEdgeDecideWritesTheProfileAndCloses)
{
    NullDeviceScope scope;
    MenuTestInput in;
    CSharedResources shared;
    CPlayerProfile profile;
    CConditionsScene scene;
    ASSERT_EQ(scene.Init(scope.Device(), nullptr, &shared, &profile), 0);
    CConditionsScreen& s = scene.m_Screen;
    // A new profile: fine weather, the middle fish count, morning.
    EXPECT_EQ(s.m_Values[0], 0);
    EXPECT_EQ(s.m_Values[1], 1);
    Idle(scene, in, 32 + 14);
    ASSERT_EQ(s.m_List.m_State, MENU_LIST_OPEN);

    // Row 1 (fish count): the box takes no input for 26 frames.
    scene.Update(in.Next({DIK_DOWN}));
    Idle(scene, in, 10);
    scene.Update(in.Next({DIK_RETURN}));
    EXPECT_EQ(s.m_Step, OPTION_STEP_OPENING + 1);
    int32_t frames = 0;
    while (s.m_Step != OPTION_STEP_CHOOSING && frames < 100) {
        scene.Update(in.Next({DIK_RETURN})); // held: level-triggered keys do not reach the box
        ++frames;
    }
    EXPECT_EQ(frames + 1, 26); // the decide's own frame slides first
    EXPECT_EQ(s.m_Choosing, 1);
    scene.Update(in.Next({DIK_RETURN}));
    EXPECT_EQ(s.m_Choosing, 1) << "a held Return is no new press";

    // Down moves the mark (wrapping), a fresh Return applies it at once.
    Idle(scene, in, 10);
    scene.Update(in.Next({DIK_DOWN}));
    // The mark starts on the stored value 1, so Down gives 2 and the next Down wraps to 0: there
    // are three fish counts.
    EXPECT_EQ(s.m_OptionMark, 2);
    Idle(scene, in, 10);
    scene.Update(in.Next({DIK_DOWN}));
    EXPECT_EQ(s.m_OptionMark, 0);
    // A frame with no key down lets the next Return count as a new press.
    scene.Update(in.Next());
    scene.Update(in.Next({DIK_RETURN}));
    EXPECT_EQ(profile.m_FishCountChoice, 0);
    EXPECT_EQ(s.m_Step, OPTION_STEP_CLOSING + 1);
    frames = 0;
    // OPTION_STEP_CHOOSING is also the step at rest after closing, so m_Choosing, not the step,
    // tells whether a box is open.
    while (s.m_Step != OPTION_STEP_CHOOSING && frames < 100) {
        scene.Update(in.Next());
        ++frames;
    }
    // Unlike the 26 of the opening, this leaves out the decide's own frame.
    EXPECT_EQ(frames, 18);

    // Escape in an open box leaves the value as it was.
    Idle(scene, in, 10);
    scene.Update(in.Next({DIK_RETURN}));
    while (s.m_Step != OPTION_STEP_CHOOSING) {
        scene.Update(in.Next());
    }
    Idle(scene, in, 10);
    scene.Update(in.Next({DIK_DOWN}));
    Idle(scene, in, 10);
    scene.Update(in.Next({DIK_ESCAPE}));
    EXPECT_EQ(profile.m_FishCountChoice, 0);
    EXPECT_EQ(s.m_Choosing, 0);

    // Back keeps what was chosen and answers 0.
    while (s.m_Step != OPTION_STEP_CHOOSING) {
        scene.Update(in.Next());
    }
    Idle(scene, in, 10);
    // The list is still on row 1 after the box has closed: one Down reaches row 2, the next the
    // back row.
    scene.Update(in.Next({DIK_DOWN}));
    Idle(scene, in, 10);
    scene.Update(in.Next({DIK_DOWN}));
    ASSERT_TRUE(s.OnBackRow());
    Idle(scene, in, 10);
    scene.Update(in.Next({DIK_RIGHT}));
    EXPECT_EQ(s.m_Bar.m_Choice, 1);
    Idle(scene, in, 10);
    scene.Update(in.Next({DIK_RETURN}));
    frames = 0;
    while (!scene.m_Done && frames < 200) {
        scene.Update(in.Next());
        ++frames;
    }
    EXPECT_EQ(scene.GetResult(), 0);
    EXPECT_EQ(profile.m_FishCountChoice, 0);
}

TEST(ConditionsScreen, DimColourRunsFromWhiteToHalfGrey)
{
    EXPECT_EQ(OptionDimColour(0), 0xFFFFFFFFu);
    // Alpha goes from 255 to 85 and each colour part from 255 to 128, so dimming lowers the
    // opacity as well as the brightness.
    EXPECT_EQ(OptionDimColour(255), 0x55808080u);
}

TEST(ConditionsScreen, BackspaceAndAFreshRightPressCancelTheOpenBox)
{
    struct Frame {
        uint8_t key; // 0: none
        bool right;
    };
    const Frame none{0, false}, down{DIK_DOWN, false}, back{DIK_BACK, false}, right{0, true};
    struct Row {
        const char* name;
        // Holds the right button from the decide until the box takes input, so it is already down
        // on the first counted frame.
        bool rightHeldWhileOpening;
        std::vector<Frame> frames; // from the first frame the box takes input
        int32_t closesIn;          // the frame, from 1
        std::vector<int32_t> sounds;
    };
    // In the second row the move is frame 1 and Backspace is down from frame 2, yet the box closes
    // only at 11; a right press closes it at 2. In the last row frames 1 to 3 only continue the
    // hold, frame 4 lets go and frame 5 is the press.
    const Row rows[] = {
        {"Backspace", false, {back}, 1, {2}},
        {"Backspace right after a move waits out the guard",
         false,
         {down, back, back, back, back, back, back, back, back, back, back, back},
         11,
         {4, 2}},
        {"a fresh right press right after a move", false, {down, right}, 2, {4, 2}},
        {"a right button held into the box is no press", true, {right, right, right, none, right}, 5, {2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NullDeviceScope scope;
        MenuTestInput in;
        CSharedResources shared;
        CPlayerProfile profile;
        SoundIdRecorder sounds(shared.m_SoundBank, &profile);
        ASSERT_TRUE(sounds.Ok());
        CConditionsScene scene;
        ASSERT_EQ(scene.Init(scope.Device(), nullptr, &shared, &profile), 0);
        CConditionsScreen& s = scene.m_Screen;
        Idle(scene, in, 32 + 14);
        scene.Update(in.Next({DIK_DOWN}));
        Idle(scene, in, 10);
        const int32_t before = profile.m_FishCountChoice;
        scene.Update(in.Next({DIK_RETURN}, false, false, row.rightHeldWhileOpening));
        for (int i = 0; i < 40 && s.m_Step != OPTION_STEP_CHOOSING; ++i)
            scene.Update(in.Next({}, false, false, row.rightHeldWhileOpening));
        ASSERT_EQ(s.m_Step, OPTION_STEP_CHOOSING);
        ASSERT_EQ(s.m_Choosing, 1);
        // Throws away the sounds of the way into the box, so that the ids compared below belong to
        // the row's frames alone.
        sounds.Take();
        // The clock on a whole millisecond, so that the guard's frames are exact.
        HostClockSetMicros((HostClockMicros() / 1000000 + 1) * 1000000);
        int32_t closed = 0;
        for (int32_t f = 1; f <= static_cast<int32_t>(row.frames.size()) && !closed; ++f) {
            const Frame& fr = row.frames[f - 1];
            scene.Update(fr.key ? in.Next({fr.key}, false, false, fr.right) : in.Next({}, false, false, fr.right));
            if (!s.m_Choosing) closed = f;
        }
        EXPECT_EQ(closed, row.closesIn);
        EXPECT_EQ(s.m_Step, OPTION_STEP_CLOSING + 1);
        EXPECT_EQ(profile.m_FishCountChoice, before) << "a cancel keeps the value";
        EXPECT_EQ(s.m_Values[1], before);
        EXPECT_EQ(sounds.Take(), row.sounds);
    }
}
