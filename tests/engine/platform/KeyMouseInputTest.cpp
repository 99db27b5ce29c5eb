/*
 * Drives CKeyMouseInput through a simulated host whose keys, buttons, cursor and foreground state
 * the tests set before each Poll. Poll is the only step that takes this in: it moves the current
 * key and button state to the previous one and reads a new one, and the pad queries, mouse queries
 * and ClickedIn answer from those snapshots. Presses and releases are found by comparing the two,
 * so the number of polls between host changes matters. The host state outlives a single test,
 * which is why it is reset on both sides.
 */
#include "engine/platform/KeyMouseInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/IntRect.h"
#include "host/input/HostInput.h"

namespace {

class KeyMouseInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset comes before Init so that keys or a lost foreground left by an earlier test cannot
        // reach the new devices.
        HostInputReset();
        ASSERT_EQ(m_Input.Init(nullptr, nullptr), 0);
    }
    void TearDown() override
    {
        m_Input.Release();
        HostInputReset();
    }

    // Sets exactly these keys down and polls.
    void PollWith(const std::vector<uint8_t>& keys)
    {
        // Raises all 256 keys first, or a key from the previous table row would still be down and
        // change the result.
        for (int k = 0; k < 256; ++k) {
            HostInputSetKey(static_cast<uint8_t>(k), false);
        }
        for (uint8_t k : keys) {
            HostInputSetKey(k, true);
        }
        m_Input.Poll();
    }

    CKeyMouseInput m_Input;
};

using Query = std::function<double(CKeyMouseInput&)>;

// One row of the pad table. The queries return bytes, integers or floats, so Query widens them all
// to double and one loop can compare them.
struct PadCase {
    const char* name;
    Query query;
    std::vector<uint8_t> keys;
    double expected;
};

TEST_F(KeyMouseInputTest, PadQueriesMapKeys)
{
    // Where two opposite keys are down, one has priority and they do not cancel out: left over
    // right, up over down, A over D and W over S. The axis queries answer with 30000 either way,
    // the stick queries with 1.0. Some queries answer 0 whatever is pressed, and their rows hold
    // keys down to show it.
    const std::vector<PadCase> cases = {
        {"AxisX left", [](CKeyMouseInput& i) { return i.PadAxisX(0); }, {DIK_LEFT}, -30000},
        {"AxisX right", [](CKeyMouseInput& i) { return i.PadAxisX(0); }, {DIK_RIGHT}, 30000},
        {"AxisX both: left wins", [](CKeyMouseInput& i) { return i.PadAxisX(0); }, {DIK_LEFT, DIK_RIGHT}, -30000},
        {"AxisX none", [](CKeyMouseInput& i) { return i.PadAxisX(0); }, {}, 0},
        {"AxisY up", [](CKeyMouseInput& i) { return i.PadAxisY(0); }, {DIK_UP}, 30000},
        {"AxisY down", [](CKeyMouseInput& i) { return i.PadAxisY(0); }, {DIK_DOWN}, -30000},
        {"AxisY both: up wins", [](CKeyMouseInput& i) { return i.PadAxisY(0); }, {DIK_UP, DIK_DOWN}, 30000},
        {"AxisZ", [](CKeyMouseInput& i) { return i.PadAxisZ(0); }, {DIK_UP, DIK_LEFT, DIK_Z}, 0},
        {"AxisZ2", [](CKeyMouseInput& i) { return i.PadAxisZ2(0); }, {DIK_UP, DIK_LEFT, DIK_Z}, 0},
        {"StickX left", [](CKeyMouseInput& i) { return i.PadStickX(0); }, {DIK_LEFT}, -1.0},
        {"StickX right", [](CKeyMouseInput& i) { return i.PadStickX(0); }, {DIK_RIGHT}, 1.0},
        {"StickX both: left wins", [](CKeyMouseInput& i) { return i.PadStickX(0); }, {DIK_LEFT, DIK_RIGHT}, -1.0},
        {"StickY up", [](CKeyMouseInput& i) { return i.PadStickY(0); }, {DIK_UP}, 1.0},
        {"StickY down", [](CKeyMouseInput& i) { return i.PadStickY(0); }, {DIK_DOWN}, -1.0},
        {"StickY both: up wins", [](CKeyMouseInput& i) { return i.PadStickY(0); }, {DIK_UP, DIK_DOWN}, 1.0},
        {"Strafe A", [](CKeyMouseInput& i) { return i.PadStrafe(0); }, {DIK_A}, -1.0},
        {"Strafe D", [](CKeyMouseInput& i) { return i.PadStrafe(0); }, {DIK_D}, 1.0},
        {"Strafe both: A wins", [](CKeyMouseInput& i) { return i.PadStrafe(0); }, {DIK_A, DIK_D}, -1.0},
        {"Forward W", [](CKeyMouseInput& i) { return i.PadForward(0); }, {DIK_W}, 1.0},
        {"Forward S", [](CKeyMouseInput& i) { return i.PadForward(0); }, {DIK_S}, -1.0},
        {"Forward both: W wins", [](CKeyMouseInput& i) { return i.PadForward(0); }, {DIK_W, DIK_S}, 1.0},
        {"ButtonZ", [](CKeyMouseInput& i) { return i.PadButtonZ(0); }, {DIK_Z}, 255},
        {"ButtonZ not X", [](CKeyMouseInput& i) { return i.PadButtonZ(0); }, {DIK_X}, 0},
        {"Cancel X", [](CKeyMouseInput& i) { return i.PadButtonCancel(0); }, {DIK_X}, 255},
        {"Cancel Escape", [](CKeyMouseInput& i) { return i.PadButtonCancel(0); }, {DIK_ESCAPE}, 255},
        {"Cancel none", [](CKeyMouseInput& i) { return i.PadButtonCancel(0); }, {DIK_Z}, 0},
        {"ButtonC", [](CKeyMouseInput& i) { return i.PadButtonC(0); }, {DIK_C}, 255},
        {"ButtonSpace", [](CKeyMouseInput& i) { return i.PadButtonSpace(0); }, {DIK_SPACE}, 255},
        {"ButtonSpace2", [](CKeyMouseInput& i) { return i.PadButtonSpace2(0); }, {DIK_SPACE}, 255},
        {"ButtonTab", [](CKeyMouseInput& i) { return i.PadButtonTab(0); }, {DIK_TAB}, 255},
        {"ButtonC2", [](CKeyMouseInput& i) { return i.PadButtonC2(0); }, {DIK_C}, 255},
        {"ButtonV", [](CKeyMouseInput& i) { return i.PadButtonV(0); }, {DIK_V}, 255},
        {"ButtonV up", [](CKeyMouseInput& i) { return i.PadButtonV(0); }, {}, 0},
        {"TriggerC", [](CKeyMouseInput& i) { return i.PadTriggerC(0); }, {DIK_C}, 255 * 0.003921569f},
        {"TriggerC up", [](CKeyMouseInput& i) { return i.PadTriggerC(0); }, {}, 0},
        {"TriggerV", [](CKeyMouseInput& i) { return i.PadTriggerV(0); }, {DIK_V}, 255 * 0.003921569f},
        {"NumUp", [](CKeyMouseInput& i) { return i.PadNumUp(0); }, {DIK_NUMPAD8}, 1},
        {"NumUp is not the arrow", [](CKeyMouseInput& i) { return i.PadNumUp(0); }, {DIK_UP}, 0},
        {"NumDown", [](CKeyMouseInput& i) { return i.PadNumDown(0); }, {DIK_NUMPAD2}, 1},
        {"NumLeft", [](CKeyMouseInput& i) { return i.PadNumLeft(0); }, {DIK_NUMPAD4}, 1},
        {"NumRight", [](CKeyMouseInput& i) { return i.PadNumRight(0); }, {DIK_NUMPAD6}, 1},
        {"Enter", [](CKeyMouseInput& i) { return i.PadButtonEnter(0); }, {DIK_RETURN}, 1},
        {"Enter is not the keypad's", [](CKeyMouseInput& i) { return i.PadButtonEnter(0); }, {DIK_NUMPADENTER}, 0},
        {"Spare1", [](CKeyMouseInput& i) { return i.PadSpare1(0); }, {DIK_RETURN, DIK_Z}, 0},
        {"Spare2", [](CKeyMouseInput& i) { return i.PadSpare2(0); }, {DIK_RETURN, DIK_Z}, 0},
        {"Spare3", [](CKeyMouseInput& i) { return i.PadSpare3(0); }, {DIK_RETURN, DIK_Z}, 0},
    };
    for (const PadCase& c : cases) {
        PollWith(c.keys);
        // Both sides are narrowed to float because the trigger rows are float products: 255 *
        // 0.003921569f is about 1, and in double the two could differ in the last digits.
        EXPECT_FLOAT_EQ(static_cast<float>(c.query(m_Input)), static_cast<float>(c.expected)) << c.name;
    }
}

// A derived pad: the triggers must read the buttons through the interface.
class RemappedPad : public CKeyMouseInput {
public:
    // PadTriggerC must take its value from this slot and PadTriggerV from the next one. Had they
    // looked at the key state directly, these overrides would have no effect.
    uint8_t PadButtonC2(int32_t) override { return 51; }
    uint8_t PadButtonV(int32_t) override { return 102; }
};

TEST(KeyMouseInputTriggerTest, TriggersCallTheButtonSlots)
{
    // Neither Init nor Poll is called, so the overridden buttons are the only source the triggers
    // can have.
    RemappedPad pad;
    // 51 and 102 of the full 255.
    EXPECT_FLOAT_EQ(pad.PadTriggerC(0), 0.2f);
    EXPECT_FLOAT_EQ(pad.PadTriggerV(0), 0.4f);
}

TEST_F(KeyMouseInputTest, HeldKeyIsStableAndPressBetweenPollsShowsOnce)
{
    HostInputSetKey(DIK_Z, true);
    // Nothing changes on the host between these polls, so a held key must be read as a state and
    // not only when it goes down.
    for (int frame = 0; frame < 3; ++frame) {
        m_Input.Poll();
        EXPECT_EQ(m_Input.PadButtonZ(0), 255) << frame;
    }
    HostInputSetKey(DIK_Z, false);
    m_Input.Poll();
    HostInputSetKey(DIK_RETURN, true);
    // The key is up again before Poll runs, so reading just the present key state would lose the
    // tap. It has to be remembered until the next poll and reported as down there.
    HostInputSetKey(DIK_RETURN, false);
    m_Input.Poll();
    EXPECT_NE(m_Input.PadButtonEnter(0), 0); // the tap, in the step after it
    EXPECT_EQ(m_Input.PadButtonZ(0), 0);
    // The tap was used up by the poll before, so this one must find the key up, or one tap would
    // act twice.
    m_Input.Poll();
    EXPECT_EQ(m_Input.PadButtonEnter(0), 0);
}

TEST_F(KeyMouseInputTest, PreviousStateHoldsThePreviousStep)
{
    HostInputSetKey(DIK_RETURN, true);
    m_Input.Poll();
    // DirectInput marks a pressed key with the high bit, so the tests mask with 0x80.
    EXPECT_TRUE(m_Input.m_KeyState[DIK_RETURN] & 0x80);
    EXPECT_FALSE(m_Input.m_PrevKeyState[DIK_RETURN] & 0x80);
    // The host is left alone here: this poll only moves the pressed state into the previous one.
    m_Input.Poll();
    EXPECT_TRUE(m_Input.m_PrevKeyState[DIK_RETURN] & 0x80);
    HostInputSetKey(DIK_RETURN, false);
    m_Input.Poll();
    // Up now and down before is how a release looks, and it lasts for this one step.
    EXPECT_FALSE(m_Input.m_KeyState[DIK_RETURN] & 0x80);
    EXPECT_TRUE(m_Input.m_PrevKeyState[DIK_RETURN] & 0x80);
}

TEST_F(KeyMouseInputTest, MouseMotionAndButtonsPerStep)
{
    HostInputMoveMouse(5, -3);
    HostInputMoveMouse(2, 0);
    HostInputWheel(HOST_WHEEL_DELTA);
    HostInputSetButton(0, true);
    m_Input.Poll();
    // Movements between two polls add up: 5 + 2 = 7 across and -3 + 0 = -3 down. One wheel notch
    // counts 120.
    EXPECT_EQ(m_Input.MouseDX(), 7);
    EXPECT_EQ(m_Input.m_MouseState.lY, -3);
    EXPECT_EQ(m_Input.m_MouseState.lZ, 120);
    EXPECT_TRUE(m_Input.MouseMoved());
    EXPECT_TRUE(m_Input.LeftDown());
    // Down now but not before marks the step in which the button was pressed.
    EXPECT_FALSE(m_Input.LeftWasDown());
    EXPECT_FALSE(m_Input.RightDown());

    // Motion is relative: nothing new, nothing moved. The button is held.
    m_Input.Poll();
    EXPECT_EQ(m_Input.MouseDX(), 0);
    EXPECT_FALSE(m_Input.MouseMoved());
    EXPECT_TRUE(m_Input.LeftDown());
    EXPECT_TRUE(m_Input.LeftWasDown());

    // Both buttons change within one step, so the left must show a release and the right a press,
    // each without touching the other.
    HostInputSetButton(0, false);
    HostInputSetButton(1, true);
    m_Input.Poll();
    EXPECT_FALSE(m_Input.LeftDown());
    EXPECT_TRUE(m_Input.LeftWasDown());
    EXPECT_TRUE(m_Input.RightDown());
    EXPECT_FALSE(m_Input.RightWasDown());
}

TEST_F(KeyMouseInputTest, ForegroundLossReadsZeroUntilRegained)
{
    HostInputSetKey(DIK_Z, true);
    HostInputSetButton(0, true);
    m_Input.Poll();
    ASSERT_EQ(m_Input.PadButtonZ(0), 255);

    HostInputSetForeground(false);
    HostInputMoveMouse(10, 10); // the background gets no motion
    // The read fails once the foreground is lost. The state must then be cleared, as keeping the
    // old snapshot would leave Z and the left button held for as long as the window is behind.
    m_Input.Poll();
    EXPECT_EQ(m_Input.PadButtonZ(0), 0);
    EXPECT_FALSE(m_Input.LeftDown());
    EXPECT_FALSE(m_Input.MouseMoved());
    for (int k = 0; k < 256; ++k) {
        ASSERT_EQ(m_Input.m_KeyState[k], 0) << k;
    }

    // Keys pressed while in the background are not seen.
    HostInputSetKey(DIK_RETURN, true);
    // The window is still behind, so this poll fails as well and the state stays zero.
    m_Input.Poll();
    EXPECT_EQ(m_Input.PadButtonEnter(0), 0);

    // Back in front: the first poll re-acquires; a key held now is read, and
    // the previous state of that first frame is all zero.
    HostInputSetForeground(true);
    // Coming back takes two polls: this one fails to read and acquires the devices again, and the
    // next one reads them.
    m_Input.Poll(); // still fails: the failed read before acquired again
    HostInputSetKey(DIK_Z, true);
    m_Input.Poll();
    EXPECT_EQ(m_Input.PadButtonZ(0), 255);
    // The failed polls left zeros behind, so a key held throughout looks newly pressed in this
    // step.
    EXPECT_EQ(m_Input.m_PrevKeyState[DIK_Z], 0);
}

TEST_F(KeyMouseInputTest, ActivationReacquiresAtOnce)
{
    HostInputSetForeground(false);
    // This poll has to fail first so that the devices are really lost. Acquire returns S_FALSE for
    // a device that is already acquired, so the DI_OK checks below depend on it.
    m_Input.Poll();
    HostInputSetForeground(true);
    // What the window's activation handler does.
    EXPECT_EQ(m_Input.m_MouseDevice->Acquire(), DI_OK);
    EXPECT_EQ(m_Input.m_KeyboardDevice->Acquire(), DI_OK);
    HostInputSetKey(DIK_SPACE, true);
    HostInputMoveMouse(3, 0);
    // With the devices acquired by hand, the very first poll reads keys and motion, with no empty
    // step as when Poll has to recover by itself.
    m_Input.Poll();
    EXPECT_EQ(m_Input.PadButtonSpace(0), 255);
    EXPECT_EQ(m_Input.MouseDX(), 3);
    for (int k = 0; k < 256; ++k) {
        ASSERT_EQ(m_Input.m_PrevKeyState[k], 0) << k;
    }
}

TEST_F(KeyMouseInputTest, CursorInClientCoordinates)
{
    HostInputSetCursor(100, 200);
    POINT p;
    // The call fills the caller's point and returns the same pointer. Init was given null for both
    // arguments, and the position comes back unshifted.
    EXPECT_EQ(m_Input.GetCursorClientPos(&p), &p);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 200);
    m_Input.MoveCursorTo(320, 406);
    m_Input.GetCursorClientPos(&p);
    EXPECT_EQ(p.x, 320);
    EXPECT_EQ(p.y, 406);
    m_Input.Poll();
    // Placing the cursor is not motion: MouseMoved goes by the relative movement of the mouse
    // device, not by where the cursor stands.
    EXPECT_FALSE(m_Input.MouseMoved());
}

TEST_F(KeyMouseInputTest, ClickedInForOneStepPerPressInsideOnly)
{
    // Left, top, right and bottom, with all four edges inside: (30, 40) counts as a hit and x = 31
    // does not. This differs from a Win32 RECT, whose right and bottom edges lie outside.
    const CIntRect rect(10, 20, 30, 40);
    struct Step {
        int32_t x, y;
        bool left;
        int32_t expected;
    };
    // The steps build on each other, since a click needs the button up in the step before. The
    // press at (31, 25) is spent outside, so moving to (20, 30) with the button still down gives
    // 0, and it takes a release before (30, 40) can give 1.
    const Step steps[] = {
        {10, 20, true, 1},                     // pressed on the top-left corner
        {10, 20, true, 0},                     // held
        {15, 25, false, 0},                    // released
        {31, 25, true, 0},                     // pressed just outside
        {20, 30, true, 0},                     // dragged in while held
        {20, 30, false, 0}, {30, 40, true, 1}, // pressed on the bottom-right corner
    };
    int index = 0;
    for (const Step& s : steps) {
        HostInputSetCursor(s.x, s.y);
        HostInputSetButton(0, s.left);
        // Exactly one poll for each step: a second one would turn the press into a held button
        // before ClickedIn looks.
        m_Input.Poll();
        EXPECT_EQ(m_Input.ClickedIn(rect), s.expected) << "step " << index;
        ++index;
    }
}

TEST(KeyMouseInputLifeTest, WithoutDevicesStateIsClear)
{
    HostInputReset();
    // Init is left out on purpose, so there are no devices to read from.
    CKeyMouseInput input;
    HostInputSetKey(DIK_Z, true);
    // Polling without devices must give a clear state even though the host has Z down.
    input.Poll();
    EXPECT_EQ(input.PadButtonZ(0), 0);
    // Release must also succeed when there is nothing to let go.
    EXPECT_EQ(input.Release(), 0);
    HostInputReset();
}

} // namespace
