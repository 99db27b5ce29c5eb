/*
 * Steps the menu widgets by hand, with no screen around them, and checks exact update counts,
 * positions and vertex colours. The list and the title strip are moved by their Update calls
 * alone, while the button bar and the dialog also go by the virtual clock, so their tests advance
 * it to land on either side of the 150 ms key guard. The strip test also counts the draws that
 * reach the null device.
 */
#include <gtest/gtest.h>

#include "frontend/screens/ButtonBar.h"
#include "frontend/screens/ConfirmDialog.h"
#include "frontend/screens/MenuList.h"
#include "frontend/screens/MenuTestSupport.h"
#include "frontend/screens/TitleStrip.h"
#include "support/NullDeviceScope.h"

TEST(MenuList, OpensAndClosesInFramesByRowCount)
{
    struct Row {
        int32_t type;
        int32_t frames;
        float openY;
    };
    // Sorted by how far the list opens, not by type: each entry stops 34 lower than the one
    // before, and closing takes as many frames as opening.
    const Row rows[] = {{5, 9, 185}, {1, 14, 219}, {9, 18, 253}, {3, 22, 287}, {2, 26, 321}};
    NullDeviceScope scope;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        CMenuList list;
        ASSERT_EQ(list.Load(scope.Device(), row.type, 1), 0);
        int32_t frames = 0;
        while (list.m_State != MENU_LIST_OPEN && frames < 100) {
            list.Update(0, 0);
            ++frames;
        }
        EXPECT_EQ(frames, row.frames);
        EXPECT_EQ(list.m_HeaderY, row.openY);
        // The close request's frame still colours the rows; then it slides shut.
        list.Update(1, 1);
        // The first argument picks the row to highlight: row 1 turns opaque white, row 0 is grey
        // at a third of full alpha.
        EXPECT_EQ(list.m_Rows[1].Vertices()[0].colour, 0xFFFFFFFFu);
        EXPECT_EQ(list.m_Rows[0].Vertices()[0].colour, 0x557F7F7Fu);
        frames = 0;
        while (!list.m_Closed && frames < 100) {
            list.Update(1, 1);
            ++frames;
        }
        EXPECT_EQ(frames, row.frames);
        EXPECT_EQ(list.m_HeaderY, kMenuListShutY);
    }
}

TEST(TitleStrip, ScrollsThroughItsWindowAndStartsAgain)
{
    NullDeviceScope scope;
    CTitleStrip strip;
    ASSERT_EQ(strip.Load(scope.Device(), 1), 0); // 240 wide
    auto visible = [&](const SpriteVertex* q) { return q[1].x > q[0].x; };
    int32_t updates = 0;
    while (!visible(strip.m_Fade) && !visible(strip.m_Solid) && updates < 100) {
        strip.Update();
        ++updates;
    }
    EXPECT_EQ(strip.m_X, 552.0f); // one unit of the fade quad shows first
    EXPECT_FALSE(visible(strip.m_Solid));
    // Corner 0 is opaque and corner 1 has alpha 0, so the strip fades out towards the right.
    EXPECT_EQ(strip.m_Fade[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(strip.m_Fade[1].colour, 0x00FFFFFFu);
    while (strip.m_X > 213.0f) {
        strip.Update();
        ++updates;
    }
    EXPECT_EQ(updates, 387);
    // 213 - 240 = -27, so by then the strip has moved on by its whole width; the next update sends
    // it back to 569.
    while (strip.m_X > -27.0f) {
        strip.Update();
    }
    strip.Update();
    EXPECT_EQ(strip.m_X, 569.0f);

    // Quads that face away are not sent: at the restart nothing shows.
    scope.Null()->ClearCalls();
    strip.Render(scope.Device());
    EXPECT_EQ(scope.Null()->Draws().size(), 0u);
    while (strip.m_X > 300.0f) {
        strip.Update();
    }
    strip.Render(scope.Device());
    EXPECT_EQ(scope.Null()->Draws().size(), 2u);
}

TEST(ButtonBar, KeysWaitOutTheGuardAndAPressShowsForNineUpdates)
{
    NullDeviceScope scope;
    MenuTestInput in;
    CButtonBar bar;
    ASSERT_EQ(bar.Load(scope.Device(), nullptr), 0);
    bar.SetMode(BUTTON_BAR_OK_CLEAR_BACK);
    EXPECT_EQ(bar.m_Count, 3);
    struct Step {
        int32_t ms; // since the last step
        uint8_t key;
        int32_t choice;
    };
    // The wait runs from the last move that counted: the press after 100 ms is ignored and does
    // not restart it, so 51 ms more make 151 and pass. Right from 2 wraps to 0, Left from 0 to 2.
    const Step steps[] = {{1000, DIK_RIGHT, 1}, {100, DIK_RIGHT, 1}, {51, DIK_RIGHT, 2},
                          {200, DIK_RIGHT, 0},  {200, DIK_LEFT, 2},  {140, DIK_LEFT, 2}};
    for (const Step& s : steps) {
        // Next adds 16667 microseconds itself, so they are taken off here; a step under 17 ms
        // would make the unsigned result wrap.
        HostClockAdvanceMicros(static_cast<uint64_t>(s.ms) * 1000 - 16667);
        bar.HandleKeys(in.Next({s.key}));
        EXPECT_EQ(bar.m_Choice, s.choice) << s.ms;
    }
    HostClockAdvanceMicros(1000000);
    bar.HandleKeys(in.Next({DIK_RETURN}));
    EXPECT_EQ(bar.m_Pressed[2], 1);
    int32_t updates = 0;
    while (bar.m_Pressed[2] && updates < 20) {
        bar.Update();
        ++updates;
    }
    EXPECT_EQ(updates, 9);

    // A click presses the button under the cursor at once and makes it the choice.
    bar.Layout();
    in.CursorAt(bar.m_Rects[0].m_Left + 2, bar.m_Rects[0].m_Top + 2);
    bar.HandleMouse(in.Next({}, true));
    EXPECT_EQ(bar.m_Choice, 0);
    EXPECT_EQ(bar.m_Clicked, 1);
    EXPECT_EQ(bar.m_Pressed[0], 1);
}

TEST(ConfirmDialog, OpensAsksAndClosesInItsFrames)
{
    NullDeviceScope scope;
    MenuTestInput in;
    CConfirmDialog dialog;
    CConfirmDialog::Style style;
    ASSERT_EQ(dialog.LoadStyled(scope.Device(), nullptr, nullptr, nullptr, style), 0);
    int32_t updates = 0;
    while (dialog.m_State == CONFIRM_OPENING) {
        dialog.Update(in.Next());
        ++updates;
        if (updates == 17) {
            // At rest and fully opaque on the 17th update.
            EXPECT_EQ(dialog.m_Panel.Vertices()[0].x, 383.5f);
            EXPECT_EQ(dialog.m_Panel.Vertices()[0].colour, 0xFFFFFFFFu);
        }
    }
    EXPECT_EQ(updates, 21);
    EXPECT_EQ(dialog.m_Choice, CONFIRM_NO);

    // Left, then Return within 150 ms: the move counts, the decide waits.
    dialog.Update(in.Next({DIK_LEFT}));
    EXPECT_EQ(dialog.m_Choice, CONFIRM_YES);
    dialog.Update(in.Next({DIK_RETURN}));
    EXPECT_EQ(dialog.m_State, CONFIRM_ASKING);
    // With the step Next adds, the second Return comes more than 150 ms after the Left.
    HostClockAdvanceMicros(150000);
    dialog.Update(in.Next({DIK_RETURN}));
    EXPECT_EQ(dialog.m_State, CONFIRM_CLOSING_YES);
    updates = 0;
    while (!dialog.Update(in.Next()) && updates < 50) {
        ++updates;
    }
    // The call that returns nonzero ends the loop without being counted, hence the + 1.
    EXPECT_EQ(updates + 1, 21);
    EXPECT_EQ(dialog.m_Confirmed, 1);
    // The dimmer stays at half after yes.
    EXPECT_EQ(dialog.m_Dimmer.Vertices()[0].colour >> 24, 127u);
    EXPECT_EQ(dialog.Update(in.Next()), 1);

    // A click on no closes with no at once, the dimmer fading with it.
    dialog.Open();
    for (int i = 0; i < 21; ++i) {
        dialog.Update(in.Next());
    }
    // Set to yes so that a no can come only from the click.
    dialog.m_Choice = CONFIRM_YES;
    in.CursorAt(dialog.m_Rects[CONFIRM_NO].m_Left + 1, dialog.m_Rects[CONFIRM_NO].m_Top + 1);
    dialog.Update(in.Next({}, true));
    EXPECT_EQ(dialog.m_State, CONFIRM_ANSWER_NO);
    updates = 0;
    while (!dialog.Update(in.Next()) && updates < 50) {
        ++updates;
    }
    EXPECT_EQ(dialog.m_Confirmed, 0);
    EXPECT_EQ(dialog.m_Dimmer.Vertices()[0].colour >> 24, 0u);
}
