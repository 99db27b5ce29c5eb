/*
 * Steps the pause menu and its confirm dialog with scripted keys and mouse input, then compares
 * state, cursor, dimming, vertices and sound ids with tables. The fixture's Open brings a menu to
 * the choosing state, Press sends a key and waits out the input guard, and RunToDone plays the
 * closing steps. The fixture's input, profile and shared resources last for a whole test, so they
 * carry over from one table row to the next, while the menus and dialogs are made anew. The guard
 * ignores decisions within 150 ms of the last accepted input, which is why most scripts put idle
 * steps between keys.
 */
#include "stage/hud/PauseMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/app/ScreenMetrics.h"
#include "engine/app/SharedResources.h"
#include "engine/platform/PlayerProfile.h"
#include "frontend/screens/MenuTestSupport.h"
#include "stage/hud/PauseConfirmDialog.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"
#include "support/SoundIdRecorder.h"

namespace {

// Members are built in the order declared, so the null device and the data folder are in place
// before the shared resources, and they are torn down in reverse.
class PauseMenuTest : public ::testing::Test {
protected:
    NullDeviceScope m_Gfx;
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};
    CSharedResources m_Shared;
    CPlayerProfile m_Profile;
    MenuTestInput m_Input;

    // Opens the menu and runs it until it takes choices.
    void Open(CPauseMenu& menu, GameMode mode, int lure, int variant = PAUSE_FROM_PLAY)
    {
        // The mode has to be in the profile before Load, which gets the profile and not the mode;
        // it decides whether the spot item is enabled.
        m_Profile.m_GameMode = mode;
        ASSERT_EQ(menu.Load(m_Gfx.Device(), &m_Shared, &m_Profile, lure, variant), 0);
        // The cap of 60 keeps a menu that gets stuck while opening from hanging the run; the
        // assertion after the loop then reports it.
        for (int i = 0; i < 60 && menu.State() != PAUSE_MENU_CHOOSING; ++i)
            menu.Update(m_Input.Next());
        ASSERT_EQ(menu.State(), PAUSE_MENU_CHOOSING);
    }
    // Presses a key once, then lets go for long enough to pass the guard.
    void Press(CPauseMenu& menu, uint8_t key)
    {
        // The key is down for one step only. Ten idle steps then outlast the 150 ms guard, which
        // the held Escape test finds passed by the ninth or tenth step.
        menu.Update(m_Input.Next({key}));
        for (int i = 0; i < 10; ++i)
            menu.Update(m_Input.Next());
    }
    int RunToDone(CPauseMenu& menu)
    {
        int steps = 0;
        // Stops at 300 steps even if the menu is not done, so callers check IsDone afterwards
        // instead of relying on the return.
        while (!menu.IsDone() && steps < 300) {
            menu.Update(m_Input.Next());
            ++steps;
        }
        return steps;
    }
};

// One input of a sound table: a key pressed, an item or choice clicked or
// hovered (by its rectangle), the right button pressed.
struct MenuAct {
    enum Kind { KEY, CLICK, HOVER, RIGHT } kind;
    // A DIK key code for KEY and an index into the rectangles for CLICK and HOVER; RIGHT does not
    // read it.
    int arg;
};

// Gives one step of input for an act, the mouse put on its rectangle first.
CKeyMouseInput* ActInput(MenuTestInput& in, const MenuAct& a, const CIntRect* rects)
{
    if (a.kind == MenuAct::CLICK || a.kind == MenuAct::HOVER) {
        const CIntRect& r = rects[a.arg];
        // The cursor stays where it is put, so a later KEY or RIGHT act leaves it on the last
        // rectangle used.
        in.CursorAt((r.m_Left + r.m_Right) / 2, (r.m_Top + r.m_Bottom) / 2);
    }
    switch (a.kind) {
    case MenuAct::KEY:
        return in.Next({static_cast<uint8_t>(a.arg)});
    case MenuAct::CLICK:
        return in.Next({}, true);
    case MenuAct::HOVER:
        // Only HOVER sets the third flag. A CLICK goes without it, so a click is tested apart from
        // the hover that may precede it.
        return in.Next({}, false, true);
    default:
        return in.Next({}, false, false, true);
    }
}

} // namespace

// Lure needs a nonzero lure argument and spot needs free fishing; the other items are on in each
// case. Moves skip disabled items and wrap: in a tournament without lure, Down from 1 passes over
// 2 to 3, goes on to 4, then wraps past 0 back to 1.
TEST_F(PauseMenuTest, ItemsEnabledByPhaseAndMode)
{
    struct Case {
        GameMode mode;
        int lure;
        // The first enabled item, so 1 when lure is off.
        int firstCursor;
        std::vector<int> down; // the cursor after each press of Down
        std::vector<int> up;
    };
    const Case cases[] = {
        {GAME_MODE_FREE_FISHING, 1, 0, {1, 2, 3, 4, 0}, {4, 3, 2, 1, 0}},
        {GAME_MODE_TOURNAMENT, 1, 0, {1, 3, 4, 0}, {4, 3, 1, 0}},
        {GAME_MODE_TOURNAMENT, 0, 1, {3, 4, 1}, {4, 3, 1}},
        {GAME_MODE_EVENT, 0, 1, {3, 4, 1}, {4, 3, 1}},
        {GAME_MODE_FREE_FISHING, 0, 1, {2, 3, 4, 1}, {4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " lure " + std::to_string(c.lure));
        CPauseMenu menu;
        Open(menu, c.mode, c.lure);
        EXPECT_EQ(menu.Cursor(), c.firstCursor);
        for (int i = 0; i < CPauseMenu::kItems; ++i) {
            const bool on =
                i == PAUSE_ITEM_LURE ? c.lure : (i == PAUSE_ITEM_SPOT ? c.mode == GAME_MODE_FREE_FISHING : true);
            EXPECT_EQ(menu.IsEnabled(i), on) << i;
            // Enabled items are opaque white. Disabled ones are grey at alpha 0x55, which is 85 of
            // 255 or one third.
            EXPECT_EQ(menu.m_Items[i].Vertices()[0].colour, on ? 0xFFFFFFFFu : 0x557F7F7Fu) << i;
        }
        for (int expected : c.down) {
            Press(menu, DIK_NUMPAD2);
            EXPECT_EQ(menu.Cursor(), expected);
        }
        // The up list carries on from where the down list ended. Each down list makes a full
        // round, so that is the first cursor again.
        for (int expected : c.up) {
            Press(menu, DIK_NUMPAD8);
            EXPECT_EQ(menu.Cursor(), expected);
        }
    }
}

TEST_F(PauseMenuTest, ChoicesEndTheMenuAsTheStageExpects)
{
    struct Case {
        int item;
        int32_t finalDimmer;
    };
    // Lure and quit end with the lake dimmed; records, spot and display go
    // to black; resume lifts the dim.
    const Case cases[] = {{PAUSE_ITEM_LURE, 127},    {PAUSE_ITEM_RECORDS, 255}, {PAUSE_ITEM_SPOT, 255},
                          {PAUSE_ITEM_DISPLAY, 255}, {PAUSE_ITEM_QUIT, 127},    {PAUSE_ITEM_RESUME, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        CPauseMenu menu;
        Open(menu, GAME_MODE_FREE_FISHING, 1);
        if (c.item == PAUSE_ITEM_RESUME) {
            menu.Update(m_Input.Next({DIK_ESCAPE}));
        } else {
            // Free fishing with a lure enables all the items, so the number of Down presses from
            // item 0 equals the item's index. With one disabled, the count would overshoot.
            for (int i = 0; i < c.item; ++i)
                Press(menu, DIK_NUMPAD2);
            // A single step without the idle steps of Press, so the state checked next is the one
            // the choice itself sets.
            menu.Update(m_Input.Next({DIK_Z}));
        }
        EXPECT_EQ(menu.State(), c.item == PAUSE_ITEM_RESUME ? PAUSE_MENU_ITEMS_HIDDEN : PAUSE_MENU_CHOSEN);
        RunToDone(menu);
        EXPECT_TRUE(menu.IsDone());
        EXPECT_EQ(menu.Cursor(), c.item);
        EXPECT_EQ(menu.m_DimmerAlpha, c.finalDimmer);
    }
}

TEST_F(PauseMenuTest, TheChosenItemsFlashStretchesWithinThePanel)
{
    // The flash is the chosen label stretched sideways from its centre, one
    // twentieth wider each step; what would pass the panel's rim is cut off
    // with its picture, so the lettering keeps its stretch where it shows.
    struct Case {
        int item;
        uint16_t width, height;
    };
    const Case cases[] = {{PAUSE_ITEM_LURE, 640, 480},
                          {PAUSE_ITEM_RECORDS, 640, 480},
                          {PAUSE_ITEM_QUIT, 640, 480},
                          {PAUSE_ITEM_RECORDS, 1280, 1024},
                          {PAUSE_ITEM_DISPLAY, 800, 600}};
    // The viewport is global, so a size set in the loop would otherwise carry over into later
    // tests.
    const D3DVIEWPORT8 saved = g_ScreenViewport;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " at " + std::to_string(c.width));
        // Set before Open so that loading and each update run at this size.
        g_ScreenViewport = D3DVIEWPORT8{0, 0, c.width, c.height, 0, 1};
        CPauseMenu menu;
        Open(menu, GAME_MODE_FREE_FISHING, 1);
        for (int i = 0; i < c.item; ++i)
            Press(menu, DIK_NUMPAD2);
        menu.Update(m_Input.Next({DIK_Z}));
        ASSERT_EQ(menu.State(), PAUSE_MENU_CHOSEN);
        const SpriteVertex* item = menu.m_Items[c.item].Vertices();
        const SpriteVertex* panel = menu.m_Panel.Vertices();
        // Centre, width and texture range are copied before the loop as the unstretched reference.
        // Vertices 0 and 1 are the left and right ends of the top edge, and vertex 2 lies on the
        // bottom edge.
        const float centre = (item[0].x + item[1].x) / 2, itemWidth = item[1].x - item[0].x;
        const float u0 = item[0].u, u1 = item[1].u;
        bool cut = false;
        // The state is tested before the Update, so the step that leaves the chosen state is
        // checked as well. Step 0 expects the label's own width, step 10 one and a half times
        // that.
        for (int step = 0; menu.State() == PAUSE_MENU_CHOSEN; ++step) {
            SCOPED_TRACE(step);
            menu.Update(m_Input.Next());
            const SpriteVertex* h = menu.m_Highlight.Vertices();
            EXPECT_GT(h[0].x, panel[0].x);
            EXPECT_LT(h[1].x, panel[1].x);
            EXPECT_FLOAT_EQ(h[0].y, item[0].y);
            EXPECT_FLOAT_EQ(h[2].y, item[2].y);
            EXPECT_FLOAT_EQ(h[0].v, item[0].v);
            EXPECT_FLOAT_EQ(h[2].v, item[2].v);
            // Texels per pixel as the stretch gives, with the label's middle at the item's centre.
            const float scale = 1.0f + 0.05f * static_cast<float>(step);
            // A label 200 pixels wide covering 0.4 of the texture gives 0.002 a pixel at step 0
            // and 0.4 / 300, about 0.00133, at step 10. Cutting an end must not change this slope,
            // only how much of the label shows.
            const float perPixel = (u1 - u0) / (itemWidth * scale);
            EXPECT_NEAR((h[1].u - h[0].u) / (h[1].x - h[0].x), perPixel, perPixel * 1e-3f);
            // Walking from the left edge to the item's centre at that slope has to land on the
            // middle of the label's texture range, whether or not the left end has been cut.
            EXPECT_NEAR(h[0].u + (centre - h[0].x) * perPixel, (u0 + u1) / 2, 1e-4f);
            // The right end counts as cut once it stops short of the label's last texel. At least
            // one step must do so, or the rim checks above would pass without any cutting having
            // taken place.
            cut = cut || h[1].u < u1 - 1e-4f;
        }
        EXPECT_TRUE(cut) << "the stretch reaches the panel's rim";
    }
    g_ScreenViewport = saved;
}

TEST_F(PauseMenuTest, GuardsDisabledItemsAndTheHeldEscape)
{
    // A cancel within 150 ms of the last accepted input is ignored; held
    // on, it cancels once the guard has passed.
    CPauseMenu menu;
    Open(menu, GAME_MODE_TOURNAMENT, 0);
    // Starts the guard afresh at this moment, since the opening steps may already have used it up.
    menu.m_LastInput = HostGetMilliseconds();
    int steps = 0;
    while (menu.State() == PAUSE_MENU_CHOOSING && steps < 20) {
        menu.Update(m_Input.Next({DIK_ESCAPE}));
        ++steps;
    }
    EXPECT_EQ(menu.State(), PAUSE_MENU_ITEMS_HIDDEN);
    // Nine or ten steps for 150 ms puts one step at roughly 15 to 17 ms of host time.
    EXPECT_GE(steps, 9);
    EXPECT_LE(steps, 10);

    // Choosing a disabled item by click does nothing.
    CPauseMenu other;
    Open(other, GAME_MODE_TOURNAMENT, 0);
    const CIntRect& spot = other.m_ItemRects[PAUSE_ITEM_SPOT];
    m_Input.CursorAt(spot.m_Left + 4, spot.m_Top + 4);
    // Moves onto the disabled item and clicks in the same step, so both ways of reaching it are
    // refused together.
    other.Update(m_Input.Next({}, true, true));
    EXPECT_EQ(other.State(), PAUSE_MENU_CHOOSING);
    EXPECT_EQ(other.Cursor(), PAUSE_ITEM_RECORDS) << "the mouse skips it too";
    const CIntRect& display = other.m_ItemRects[PAUSE_ITEM_DISPLAY];
    m_Input.CursorAt(display.m_Left + 4, display.m_Top + 4);
    other.Update(m_Input.Next({}, false, true));
    EXPECT_EQ(other.Cursor(), PAUSE_ITEM_DISPLAY);
    // This click comes one step after the hover and is still taken, so a hover does not make the
    // next click wait.
    other.Update(m_Input.Next({}, true));
    EXPECT_EQ(other.State(), PAUSE_MENU_CHOSEN);
}

TEST_F(PauseMenuTest, HeldEscapeCancelsTheMenuAsItOpens)
{
    // Kept as the game does it: Escape held from play through the opening
    // cancels the menu the moment it takes choices.
    m_Profile.m_GameMode = GAME_MODE_TOURNAMENT;
    CPauseMenu menu;
    // Loads directly because Open feeds steps with no keys, and here Escape has to be down from
    // the very first one.
    ASSERT_EQ(menu.Load(m_Gfx.Device(), &m_Shared, &m_Profile, 1, PAUSE_FROM_PLAY), 0);
    int steps = 0;
    // Relies on the order of the states: opening and choosing come before PAUSE_MENU_CHOSEN, and
    // the hidden items state does not. The limit of 40 below proves the loop ended by state and
    // not by its cap.
    while (menu.State() < PAUSE_MENU_CHOSEN && steps < 60) {
        menu.Update(m_Input.Next({DIK_ESCAPE}));
        ++steps;
    }
    EXPECT_EQ(menu.State(), PAUSE_MENU_ITEMS_HIDDEN);
    EXPECT_EQ(menu.Cursor(), PAUSE_ITEM_RESUME);
    EXPECT_LE(steps, 40);
}

// Checks what Load alone sets up, with no Update in between. The starting dimmer takes over where
// the choice left it: 127 when back from the lures, 255 when back from records or settings, which
// then have to lighten first. From play nothing is dimmed yet, so the menu starts by dimming.
TEST_F(PauseMenuTest, VariantsOpenWhereTheStageReturns)
{
    struct Case {
        int variant;
        int cursor;
        int32_t buttonAlpha, dimmer;
        PauseMenuState state;
    };
    const Case cases[] = {{PAUSE_FROM_PLAY, 0, 255, 0, PAUSE_MENU_DIMMING},
                          {PAUSE_FROM_LURES, 0, 128, 127, PAUSE_MENU_PANEL_OPENING},
                          {PAUSE_FROM_RECORDS, 1, 128, 255, PAUSE_MENU_LIGHTENING},
                          {PAUSE_FROM_SETTINGS, 3, 128, 255, PAUSE_MENU_LIGHTENING}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        m_Profile.m_GameMode = GAME_MODE_FREE_FISHING;
        CPauseMenu menu;
        ASSERT_EQ(menu.Load(m_Gfx.Device(), &m_Shared, &m_Profile, 1, c.variant), 0);
        EXPECT_EQ(menu.Cursor(), c.cursor);
        EXPECT_EQ(menu.m_ButtonAlpha, c.buttonAlpha);
        EXPECT_EQ(menu.m_DimmerAlpha, c.dimmer);
        EXPECT_EQ(menu.State(), c.state);
        EXPECT_NE(menu.Sheet(), nullptr);
    }
}

TEST_F(PauseMenuTest, ConfirmDialogAnswers)
{
    struct Case {
        const char* name;
        // Passed to Load. It matters only when the answer is quit, which then fades to black;
        // continuing closes the dialog in the plain way.
        int leave;
        std::vector<uint8_t> keys; // pressed one per step after the fade-in, with pauses
        int32_t result;
        PauseConfirmState endState;
    };
    const Case cases[] = {
        {"Return right after the fade continues", 0, {DIK_RETURN}, 1, PAUSE_CONFIRM_CLOSING},
        {"left then Z quits", 0, {DIK_LEFT, DIK_Z}, 0, PAUSE_CONFIRM_CLOSING},
        {"quit with leave fades to black", 1, {DIK_LEFT, DIK_Z}, 0, PAUSE_CONFIRM_TO_BLACK},
        {"left, right, Z continues", 1, {DIK_LEFT, DIK_RIGHT, DIK_Z}, 1, PAUSE_CONFIRM_CLOSING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPauseConfirmDialog dialog;
        ASSERT_EQ(dialog.Load(m_Gfx.Device(), &m_Shared.m_SoundBank, c.leave), 0);
        EXPECT_EQ(dialog.m_Choice, PAUSE_CONFIRM_CONTINUE);
        // The fade-in takes exactly 21 updates. That also outlasts the guard counted from Load, so
        // a key right after it is accepted.
        for (int i = 0; i < 21; ++i)
            EXPECT_EQ(dialog.Update(m_Input.Next()), 0);
        EXPECT_EQ(dialog.m_State, PAUSE_CONFIRM_CHOOSING);
        for (uint8_t key : c.keys) {
            dialog.Update(m_Input.Next({key}));
            // The idle steps let the guard pass between keys but stop as soon as the dialog leaves
            // the choosing state. Otherwise they would use up closing steps and the count of 21
            // below would be short.
            for (int i = 0; i < 10 && dialog.m_State == PAUSE_CONFIRM_CHOOSING; ++i)
                dialog.Update(m_Input.Next());
        }
        EXPECT_EQ(dialog.m_State, c.endState);
        int closed = 0, steps = 0;
        while (!closed && steps < 40) {
            closed = dialog.Update(m_Input.Next());
            ++steps;
        }
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(steps, 21);
        EXPECT_EQ(dialog.Result(), c.result);
        if (c.endState == PAUSE_CONFIRM_TO_BLACK) {
            // The top byte of the colour is alpha, so the screen is fully covered when the dialog
            // reports closed.
            EXPECT_EQ(dialog.m_Dimmer.Vertices()[0].colour >> 24, 255u);
        }
    }
    // A decision within 150 ms of the opening waits: the guard counts from Load.
    CPauseConfirmDialog quick;
    ASSERT_EQ(quick.Load(m_Gfx.Device(), nullptr, 0), 0);
    // Skips the fade-in by force, because its 21 steps would outlast the guard this case is about.
    // The null sound bank is accepted by Load.
    quick.m_State = PAUSE_CONFIRM_CHOOSING;
    quick.Update(m_Input.Next({DIK_Z}));
    EXPECT_EQ(quick.m_State, PAUSE_CONFIRM_CHOOSING);
    // Without its sheets the dialog fails to load.
    ScopedWorkDir empty;
    CPauseConfirmDialog missing;
    EXPECT_EQ(missing.Load(m_Gfx.Device(), nullptr, 0), E_FAIL);
}

TEST_F(PauseMenuTest, EveryMoveAndChoiceSoundsAndADisabledItemStaysSilent)
{
    // Take hands over the ids played since the previous Take, so each row has to collect its own
    // before the next menu opens.
    SoundIdRecorder sounds(m_Shared.m_SoundBank);
    ASSERT_TRUE(sounds.Ok());
    const MenuAct down{MenuAct::KEY, DIK_NUMPAD2}, up{MenuAct::KEY, DIK_NUMPAD8}, z{MenuAct::KEY, DIK_Z},
        escape{MenuAct::KEY, DIK_ESCAPE}, backspace{MenuAct::KEY, DIK_BACK};
    struct Row {
        const char* name;
        GameMode mode;
        int lure, variant;
        std::vector<MenuAct> acts;
        // In the menu 4 is a move, 2 a choice and 6 the closing. Resuming makes no choice sound,
        // so it gives 6 alone.
        std::vector<int32_t> sounds; // from the first choosing step to done
        int cursor;                  // where the menu ends
    };
    // In the second row the cursor goes 1, 3, 4, 1, passing over disabled items twice, yet gives
    // just three move sounds. The third row returns from the lures with the cursor on the disabled
    // lure item, so Z does nothing and Backspace resumes.
    const Row rows[] = {
        {"moves, then a choice and the panel closing",
         GAME_MODE_FREE_FISHING,
         1,
         PAUSE_FROM_PLAY,
         {down, up, z},
         {4, 4, 2, 6},
         PAUSE_ITEM_LURE},
        {"each move over a disabled item sounds once",
         GAME_MODE_TOURNAMENT,
         0,
         PAUSE_FROM_PLAY,
         {down, down, down, escape},
         {4, 4, 4, 6},
         PAUSE_ITEM_RESUME},
        {"a disabled item under the cursor is not chosen",
         GAME_MODE_TOURNAMENT,
         0,
         PAUSE_FROM_LURES,
         {z, backspace},
         {6},
         PAUSE_ITEM_RESUME},
        {"a disabled item is neither hovered nor clicked",
         GAME_MODE_EVENT,
         0,
         PAUSE_FROM_PLAY,
         {{MenuAct::HOVER, PAUSE_ITEM_SPOT},
          {MenuAct::CLICK, PAUSE_ITEM_SPOT},
          {MenuAct::CLICK, PAUSE_ITEM_LURE},
          {MenuAct::HOVER, PAUSE_ITEM_DISPLAY},
          {MenuAct::CLICK, PAUSE_ITEM_DISPLAY}},
         {4, 2, 6},
         PAUSE_ITEM_DISPLAY},
        {"the right button resumes",
         GAME_MODE_FREE_FISHING,
         1,
         PAUSE_FROM_PLAY,
         {{MenuAct::RIGHT, 0}},
         {6},
         PAUSE_ITEM_RESUME},
        {"the resume button resumes",
         GAME_MODE_FREE_FISHING,
         1,
         PAUSE_FROM_RECORDS,
         {{MenuAct::CLICK, PAUSE_ITEM_RESUME}},
         {6},
         PAUSE_ITEM_RESUME},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPauseMenu menu;
        Open(menu, row.mode, row.lure, row.variant);
        EXPECT_TRUE(sounds.Take().empty()) << "the menu opens silently";
        // The items' rectangles, then the resume button's.
        CIntRect rects[PAUSE_ITEM_RESUME + 1];
        // Puts the items and the resume button into one array indexed by item number, so a table
        // act can name either in the same way.
        std::copy(std::begin(menu.m_ItemRects), std::end(menu.m_ItemRects), rects);
        rects[PAUSE_ITEM_RESUME] = menu.m_ResumeRect;
        for (const MenuAct& a : row.acts) {
            // Once a choice has been made, the remaining acts of a row are dropped.
            if (menu.State() != PAUSE_MENU_CHOOSING) break;
            menu.Update(ActInput(m_Input, a, rects));
            for (int i = 0; i < 10 && menu.State() == PAUSE_MENU_CHOOSING; ++i)
                menu.Update(m_Input.Next());
        }
        // The closing sound comes during these steps, so the ids can only be compared after them.
        RunToDone(menu);
        EXPECT_TRUE(menu.IsDone());
        EXPECT_EQ(menu.Cursor(), row.cursor);
        EXPECT_EQ(sounds.Take(), row.sounds);
        // Parks the cursor off the screen. Left on an item, it could affect the next menu.
        m_Input.CursorAt(-100, -100);
    }

    // The confirm dialog: a move sounds only when it changes the choice;
    // continuing and quitting have sounds of their own.
    struct Answer {
        const char* name;
        std::vector<MenuAct> acts;
        // Here 4 is a change of choice, 2 continuing and 3 quitting.
        std::vector<int32_t> sounds;
        int32_t result;
    };
    const MenuAct left{MenuAct::KEY, DIK_LEFT}, right{MenuAct::KEY, DIK_RIGHT};
    // In the second row the first left moves to quit and sounds, the second changes nothing and is
    // silent, right sounds again and Z continues, giving 4, 4, 2.
    const Answer answers[] = {
        {"Return continues", {{MenuAct::KEY, DIK_RETURN}}, {2}, 1},
        {"left, left again, right, then Z", {left, left, right, z}, {4, 4, 2}, 1},
        {"left then Z quits", {left, z}, {4, 3}, 0},
        {"hovering quit, then clicking it",
         {{MenuAct::HOVER, PAUSE_CONFIRM_QUIT}, {MenuAct::CLICK, PAUSE_CONFIRM_QUIT}},
         {4, 3},
         0},
        {"hovering the choice already made is silent",
         {{MenuAct::HOVER, PAUSE_CONFIRM_CONTINUE}, {MenuAct::CLICK, PAUSE_CONFIRM_CONTINUE}},
         {2},
         1},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.name);
        CPauseConfirmDialog dialog;
        ASSERT_EQ(dialog.Load(m_Gfx.Device(), &m_Shared.m_SoundBank, 0), 0);
        for (int i = 0; i < 21; ++i)
            dialog.Update(m_Input.Next());
        ASSERT_EQ(dialog.m_State, PAUSE_CONFIRM_CHOOSING);
        int closed = 0;
        for (const MenuAct& act : a.acts) {
            // The rectangles are indexed by the choice constants, so acts use those as their
            // argument. The result of the latest Update is kept, because closing is reported
            // through it.
            closed = dialog.Update(ActInput(m_Input, act, dialog.m_ChoiceRects));
            for (int i = 0; i < 10 && dialog.m_State == PAUSE_CONFIRM_CHOOSING; ++i)
                closed = dialog.Update(m_Input.Next());
        }
        // Closing takes 21 steps, so 40 leaves room and still ends if the dialog never closes.
        for (int i = 0; i < 40 && !closed; ++i)
            closed = dialog.Update(m_Input.Next());
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(dialog.Result(), a.result);
        EXPECT_EQ(sounds.Take(), a.sounds);
        m_Input.CursorAt(-100, -100);
    }
}
