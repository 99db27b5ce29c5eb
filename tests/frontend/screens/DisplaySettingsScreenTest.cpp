/*
 * Checks the display settings screen against a fake host window: what a chosen size or mode asks
 * of the window, how the size box steps over sizes it cannot offer, and how the music switch acts
 * on the playing music. The first test writes the cursor and mark into the screen and calls
 * ApplyChoice, the second sets the size box up as open and sends keys through FrameMove, and the
 * third plays whole key steps through UpdateCommon. Each test sets the host and loads with
 * LoadCommon before it drives the screen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/AppShell.h"
#include "engine/app/SharedResources.h"
#include "engine/platform/PlayerProfile.h"
#include "frontend/screens/DisplaySettingsScreen.h"
#include "frontend/screens/MenuTestSupport.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"
#include "support/SoundIdRecorder.h"

namespace {

// An application whose sizes fit a window from index 5 on and exist in full
// screen for 1, 5 and 8; it records what the screen asks.
class FakeHost : public CAppWindow {
public:
    int32_t Windowed() override { return windowed; }
    int32_t SizeFits(int32_t size) override { return size >= 5; }
    int32_t SizeAvailable(int32_t size) override { return size == 1 || size == 5 || size == 8; }
    // Packs both arguments into one number, so the tables can list them plainly: 51 is size 5 in
    // full screen, 60 is size 6 in a window. The last digit is the mode, which holds as long as
    // fullScreen is 0 or 1.
    void SelectWindowSize(int32_t size, int32_t fullScreen) override { selected.push_back(size * 10 + fullScreen); }
    void PostCommand(uint32_t command) override { commands.push_back(command); }
    void PostClose() override {}
    int32_t windowed = 1;
    std::vector<int32_t> selected;
    std::vector<uint32_t> commands;
};

} // namespace

TEST(DisplaySettingsScreen, ApplyingSizesAndModesQueuesTheirWindowCommands)
{
    // row is the menu row, 0 for the size and 1 for the mode. mark is the option taken there: a
    // size index in row 0; in row 1, 0 for a window and 1 for full screen.
    struct Row {
        const char* what;
        int32_t windowed, sizeIndex, row, mark;
        std::vector<int32_t> selected;
        std::vector<uint32_t> commands;
        int32_t modeAfter, sizeAfter;
    };
    // A size is judged by SizeFits for a window and by SizeAvailable for full screen. Going to a
    // window at size 1 moves on to 5, the first that fits, so 50 is selected; going to full screen
    // at size 6, which is not available, selects nothing and keeps mode and size.
    const Row rows[] = {
        {"another size in a window", 1, 8, 0, 6, {60}, {APP_COMMAND_WINDOW_SIZE}, 0, 6},
        {"the same size again", 1, 8, 0, 8, {80}, {}, 0, 8},
        {"a size that does not fit", 1, 8, 0, 2, {}, {}, 0, 8},
        {"another size in full screen", 0, 8, 0, 5, {51}, {APP_COMMAND_DEFAULT_FULLSCREEN}, 1, 5},
        {"to a window: the next size that fits", 0, 1, 1, 0, {50}, {APP_COMMAND_TOGGLE_WINDOWED}, 0, 5},
        {"to full screen with a size it has", 1, 5, 1, 1, {51}, {APP_COMMAND_TOGGLE_WINDOWED}, 1, 5},
        {"to full screen without the size", 1, 6, 1, 1, {}, {}, 0, 6},
        {"a window while in one", 1, 8, 1, 0, {}, {}, 0, 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        NullDeviceScope scope;
        CSharedResources shared;
        CPlayerProfile profile;
        profile.m_WindowSizeIndex = row.sizeIndex;
        FakeHost host;
        host.windowed = row.windowed;
        CDisplaySettingsScreen screen;
        screen.m_Host = &host;
        ASSERT_EQ(screen.LoadCommon(scope.Device(), nullptr, &shared, &profile), 0);
        screen.m_Cursor = row.row;
        screen.m_OptionMark = row.mark;
        screen.ApplyChoice();
        EXPECT_EQ(host.selected, row.selected);
        EXPECT_EQ(host.commands, row.commands);
        EXPECT_EQ(screen.m_Mode, row.modeAfter);
        EXPECT_EQ(screen.m_Size, row.sizeAfter);
        screen.DeleteCommon();
    }
}

TEST(DisplaySettingsScreen, TheSizeBoxSkipsSizesThatCannotBeChosenAndStopsWhenNoneCan)
{
    NullDeviceScope scope;
    CSharedResources shared;
    CPlayerProfile profile;
    FakeHost host;
    CDisplaySettingsScreen screen;
    screen.m_Host = &host;
    ASSERT_EQ(screen.LoadCommon(scope.Device(), nullptr, &shared, &profile), 0);
    screen.m_ChosenRow = 0;
    screen.m_OptionCount = DISPLAY_SIZES;
    screen.m_OptionMark = 8;
    screen.m_Cursor = 0;
    screen.m_Choosing = 1;
    screen.m_Step = OPTION_STEP_CHOOSING;
    MenuTestInput in;
    // In a window sizes 5 to 8 fit: down from 8 wraps past 0 to 4 onto 5.
    screen.FrameMove(in.Next({DIK_DOWN}));
    EXPECT_EQ(screen.m_OptionMark, 5);
    // The host would still say that 5 fits, so a mark that stays at 3 shows that the step goes by
    // these flags and gives up after finding none.
    for (int32_t& f : screen.m_FitsFlags) {
        f = 0;
    }
    screen.m_OptionMark = 3;
    // Gets past the wait between two key moves; without it the mark could stay at 3 just because
    // the key came too soon.
    HostClockAdvanceMicros(200000);
    screen.FrameMove(in.Next({DIK_DOWN}));
    EXPECT_EQ(screen.m_OptionMark, 3); // none available: the mark stays, the loop ends
    screen.DeleteCommon();
}

TEST(DisplaySettingsScreen, TheMusicRowStopsAndStartsTheMenuMusic)
{
    NullDeviceScope scope;
    ScopedWorkDir cwd{TARNWICK_DATA_ROOT};
    MenuTestInput in;
    CSharedResources shared;
    CPlayerProfile profile;
    profile.m_MusicSwitch = 1;
    SoundIdRecorder sounds(shared.m_SoundBank, &profile);
    ASSERT_TRUE(sounds.Ok());
    // The music goes before the sound device it is bound to.
    struct Unbind {
        CMusicPlayer& player;
        // Runs on every way out of the test, a failed ASSERT included, and before sounds is
        // destroyed, because unbind is declared after it.
        ~Unbind() { player.Release(); }
    } unbind{shared.m_MusicPlayer};
    ASSERT_TRUE(SUCCEEDED(shared.m_MusicPlayer.Bind(sounds.Device(), &profile)));
    FakeHost host;
    CDisplaySettingsScreen screen;
    screen.m_Host = &host;
    ASSERT_EQ(screen.LoadCommon(scope.Device(), sounds.Device(), &shared, &profile), 0);
    auto step = [&](std::initializer_list<uint8_t> keys = {}) { screen.UpdateCommon(in.Next(keys)); };
    auto idle = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            step();
    };
    auto music = [&] {
        CSoundClip* clip = shared.m_MusicPlayer.GetClip();
        uint32_t status = 0;
        if (clip && clip->GetBuffer(0)) clip->GetBuffer(0)->GetStatus(&status);
        return status;
    };
    EXPECT_EQ(music(), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING) << "the menu music plays from the start";
    idle(32 + 14);
    ASSERT_EQ(screen.m_List.m_State, MENU_LIST_OPEN);
    step({DIK_DOWN});
    // Ten frames of 16.667 ms make about 167 ms, enough for the next key to pass the 150 ms guard.
    idle(10);
    step({DIK_DOWN});
    idle(10);
    ASSERT_EQ(screen.m_Cursor, 2);
    sounds.Take();

    struct Row {
        const char* name;
        int32_t from, to;
        uint32_t status; // the music's afterwards
    };
    const Row rows[] = {
        {"off", 1, 0, 0},
        {"off again: stays silent", 0, 0, 0},
        {"on: the music loops again", 0, 1, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING},
        {"on again: goes on", 1, 1, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        step({DIK_RETURN});
        for (int i = 0; i < 40 && screen.m_Step != OPTION_STEP_CHOOSING; ++i)
            step();
        ASSERT_EQ(screen.m_Choosing, 1);
        EXPECT_EQ(screen.m_OptionMark, row.from) << "the box opens on the current switch";
        // Sounds in the order they are asked for: 2 for opening the box, 4 for a move, 7 played by
        // the test, 2 for taking the option. Switching off thus gives 2, 4, 7, 2, and off again 2,
        // 7, 2.
        std::vector<int32_t> heard = {2};
        if (row.to != row.from) {
            step({DIK_DOWN});
            idle(10);
            heard.push_back(4);
        }
        // An interface sound still playing when the music goes off stops with it.
        shared.m_SoundBank.Play(7, 1);
        heard.push_back(7);
        step({DIK_RETURN});
        heard.push_back(2);
        EXPECT_EQ(profile.m_MusicSwitch, row.to);
        EXPECT_EQ(screen.m_Music, row.to) << "the row shows the switch";
        EXPECT_EQ(music(), row.status);
        EXPECT_EQ(shared.m_SoundBank.GetClip(7)->IsPlaying() != 0, row.to != 0);
        shared.m_SoundBank.GetClip(7)->StopAll();
        EXPECT_EQ(sounds.Take(), heard);
        for (int i = 0; i < 40 && screen.m_Step != OPTION_STEP_CHOOSING; ++i)
            step();
        idle(10);
    }
    // The back button leaves with sound 2.
    step({DIK_DOWN});
    idle(10);
    ASSERT_TRUE(screen.OnBackRow());
    step({DIK_RETURN});
    EXPECT_EQ(screen.m_Leaving, 1);
    EXPECT_EQ(sounds.Take(), (std::vector<int32_t>{4, 2}));
    screen.DeleteCommon();
}
