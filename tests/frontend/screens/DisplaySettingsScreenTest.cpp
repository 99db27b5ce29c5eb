#include <gtest/gtest.h>

#include <vector>

#include "engine/app/AppShell.h"
#include "engine/app/SharedResources.h"
#include "engine/platform/PlayerProfile.h"
#include "frontend/screens/DisplaySettingsScreen.h"
#include "frontend/screens/MenuTestSupport.h"
#include "support/NullDeviceScope.h"

namespace {

// An application whose sizes fit a window from index 5 on and exist in full
// screen for 1, 5 and 8; it records what the screen asks.
class FakeHost : public CAppWindow {
public:
    int32_t Windowed() override { return windowed; }
    int32_t SizeFits(int32_t size) override { return size >= 5; }
    int32_t SizeAvailable(int32_t size) override { return size == 1 || size == 5 || size == 8; }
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
    struct Row {
        const char* what;
        int32_t windowed, sizeIndex, row, mark;
        std::vector<int32_t> selected;
        std::vector<uint32_t> commands;
        int32_t modeAfter, sizeAfter;
    };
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
    for (int32_t& f : screen.m_FitsFlags) {
        f = 0;
    }
    screen.m_OptionMark = 3;
    HostClockAdvanceMicros(200000);
    screen.FrameMove(in.Next({DIK_DOWN}));
    EXPECT_EQ(screen.m_OptionMark, 3); // none available: the mark stays, the loop ends
    screen.DeleteCommon();
}
