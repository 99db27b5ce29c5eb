// Name entry frame step by frame step on the virtual clock and the null
// device, with the generated data: the editing rules, the cursor's moves,
// the mouse and the confirmed name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontend/scenes/NameEntryScene.h"
#include "frontend/scenes/SceneTestSupport.h"
#include "frontend/screens/MenuTestSupport.h"
#include "support/NullDeviceScope.h"

namespace {

class NameEntrySceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Sound.m_Ok);
        std::strcpy(m_Sound.m_Profile.m_Name, "OLDNAME");
        ASSERT_EQ(m_Scene.Init(m_Scope.Device(), &m_Sound.m_Device, &m_Sound.m_Shared, &m_Sound.m_Profile), 1);
        // 255 down by 6: 43 frame steps of fade.
        ASSERT_EQ(StepsUntil([&] { Step(); }, [&] { return m_Scene.m_State == CNameEntryScene::ENTERING; }), 43);
        // The guard starts with the input: keys count from 150 ms on.
        for (int i = 0; i < 9; ++i) {
            Step();
        }
    }
    void Step(std::initializer_list<uint8_t> keys = {}, bool left = false, bool moved = false)
    {
        m_Scene.Update(m_In.Next(keys, left, moved));
    }
    // A key tapped once the guard has run out: one frame down, nine up.
    void Tap(uint8_t key)
    {
        Step({key});
        for (int i = 0; i < 9; ++i) {
            Step();
        }
    }
    // The centre of a grid cell in client pixels (the viewport is 640 by 480).
    void CursorOnCell(int32_t row, int32_t column) { m_In.CursorAt(156 + 32 * column, 196 + 32 * row); }
    void Click()
    {
        Step({}, true);
        Step({}, false);
    }
    std::string Name() const { return std::string(m_Scene.m_Name, m_Scene.m_Length); }

    NullDeviceScope m_Scope;
    MenuTestInput m_In;
    SceneSound m_Sound;
    CNameEntryScene m_Scene;
};

} // namespace

TEST_F(NameEntrySceneTest, EightLettersFillTheNameAndBackspaceTakesOneBack)
{
    for (int i = 0; i < 8; ++i) {
        Tap(DIK_Z);
    }
    EXPECT_EQ(Name(), "AAAAAAAA");
    EXPECT_EQ(m_Scene.m_Full, 1);
    EXPECT_EQ(m_Scene.m_GridFocus, 0);
    EXPECT_EQ(m_Scene.m_Row, 7);
    EXPECT_EQ(m_Scene.m_Button, 0);
    // Return on the confirm button would confirm; Backspace first takes
    // the last letter back and leaves the cursor on the buttons.
    Tap(DIK_BACK);
    EXPECT_EQ(Name(), "AAAAAAA");
    EXPECT_EQ(m_Scene.m_Full, 0);
    EXPECT_EQ(m_Scene.m_GridFocus, 0);
    Tap(DIK_UP);
    EXPECT_EQ(m_Scene.m_GridFocus, 1);
    EXPECT_EQ(m_Scene.m_Row, 6);
    // Backspace held deletes one character each time the guard runs out.
    for (int i = 0; i < 31; ++i) {
        Step({DIK_BACK});
    }
    EXPECT_EQ(m_Scene.m_Length, 3);
    for (int i = 0; i < 80; ++i) {
        Step({DIK_BACK});
    }
    EXPECT_EQ(m_Scene.m_Length, 0);
    EXPECT_EQ(m_Scene.m_Name[0], 0);
}

TEST_F(NameEntrySceneTest, AnAllSpaceNameNeverFillsAndCannotBeConfirmed)
{
    // Row 1, column 12 is a blank cell.
    Tap(DIK_DOWN);
    for (int i = 0; i < 2; ++i) {
        Tap(DIK_LEFT);
    }
    EXPECT_EQ(CNameEntryScene::GridChar(m_Scene.m_Row, m_Scene.m_Column), ' ');
    for (int i = 0; i < 8; ++i) {
        Tap(DIK_RETURN);
    }
    EXPECT_EQ(m_Scene.m_Length, 7);
    EXPECT_EQ(m_Scene.m_Full, 0);
    EXPECT_EQ(m_Scene.m_GridFocus, 1);
    // On the confirm button the spaces are refused; the button still shows pressed.
    for (int i = 0; i < 6; ++i) {
        Tap(DIK_DOWN);
    }
    ASSERT_EQ(m_Scene.m_GridFocus, 0);
    Tap(DIK_RETURN);
    EXPECT_EQ(m_Scene.m_State, CNameEntryScene::ENTERING);
    Step({DIK_RETURN});
    EXPECT_EQ(m_Scene.m_Pressed[0], 1);
    EXPECT_EQ(m_Scene.m_Result, 0);
}

TEST_F(NameEntrySceneTest, TheCursorWrapsAndLeavesTheGridForTheButtons)
{
    struct Move {
        uint8_t key;
        int32_t row, column, gridFocus, button;
    };
    const std::vector<Move> moves = {
        {DIK_LEFT, 0, 13, 1, 0}, {DIK_RIGHT, 0, 0, 1, 0}, {DIK_UP, 7, 0, 0, 0},      {DIK_RIGHT, 7, 0, 0, 1},
        {DIK_RIGHT, 7, 0, 0, 0}, {DIK_LEFT, 7, 0, 0, 1},  {DIK_DOWN, 0, 0, 1, 1},    {DIK_UP, 7, 0, 0, 0},
        {DIK_UP, 6, 0, 1, 0},    {DIK_DOWN, 7, 0, 0, 0},  {DIK_NUMPAD8, 6, 0, 1, 0},
    };
    for (size_t i = 0; i < moves.size(); ++i) {
        SCOPED_TRACE(i);
        Tap(moves[i].key);
        EXPECT_EQ(m_Scene.m_Row, moves[i].row);
        EXPECT_EQ(m_Scene.m_Column, moves[i].column);
        EXPECT_EQ(m_Scene.m_GridFocus, moves[i].gridFocus);
        EXPECT_EQ(m_Scene.m_Button, moves[i].button);
    }
    // A move within the guard does nothing.
    Step({DIK_RIGHT});
    Step({DIK_RIGHT});
    EXPECT_EQ(m_Scene.m_Column, 1);
}

TEST_F(NameEntrySceneTest, HeldZEntersEveryGuardAndClicksEnterAtOnce)
{
    // Z held for a second: one letter at once and one each time more than
    // 150 ms have passed (every tenth frame step).
    for (int i = 0; i < 60; ++i) {
        Step({DIK_Z});
    }
    EXPECT_EQ(m_Scene.m_Length, 6);
    Tap(DIK_BACK);
    Tap(DIK_BACK);
    Tap(DIK_BACK);
    Tap(DIK_BACK);
    Tap(DIK_BACK);
    Tap(DIK_BACK);
    ASSERT_EQ(m_Scene.m_Length, 0);
    // Clicks on the grid, one frame step apart, each enter their cell.
    CursorOnCell(2, 0);
    Click();
    CursorOnCell(4, 9);
    Click();
    CursorOnCell(5, 13);
    Click();
    EXPECT_EQ(Name(), "a9>");
    EXPECT_EQ(m_Scene.m_Row, 5);
    EXPECT_EQ(m_Scene.m_Column, 13);
}

TEST_F(NameEntrySceneTest, AButtonClickKeepsTheColumnOnTheGrid)
{
    Tap(DIK_Z);
    const CIntRect clear = m_Scene.m_ButtonRects[1];
    m_In.CursorAt(clear.m_Left + 4, clear.m_Top + 4);
    Click();
    EXPECT_EQ(m_Scene.m_Length, 0);
    EXPECT_EQ(m_Scene.m_GridFocus, 0);
    EXPECT_EQ(m_Scene.m_Button, 1);
    EXPECT_EQ(m_Scene.m_Pressed[1], 1);
    EXPECT_EQ(m_Scene.m_Column, 13);
    // Back on the grid, Z enters a grid character, never a line feed or the end.
    Tap(DIK_UP);
    ASSERT_EQ(m_Scene.m_GridFocus, 1);
    Tap(DIK_Z);
    ASSERT_EQ(m_Scene.m_Length, 1);
    EXPECT_EQ(m_Scene.m_Name[0], CNameEntryScene::GridChar(6, 13));
    // The pressed picture goes after 8 more frame steps.
    EXPECT_EQ(m_Scene.m_Pressed[1], 0);
}

TEST_F(NameEntrySceneTest, WithTheNameFullTheMouseOnlyChoosesButtons)
{
    for (int i = 0; i < 8; ++i) {
        Tap(DIK_Z);
    }
    ASSERT_EQ(m_Scene.m_Full, 1);
    CursorOnCell(3, 4);
    Step({}, false, true);
    EXPECT_EQ(m_Scene.m_GridFocus, 0);
    EXPECT_EQ(m_Scene.m_Column, 0);
    const CIntRect clear = m_Scene.m_ButtonRects[1];
    m_In.CursorAt(clear.m_Left + 2, clear.m_Bottom - 2);
    Step({}, false, true);
    EXPECT_EQ(m_Scene.m_Button, 1);
    EXPECT_EQ(Name(), "AAAAAAAA");
}

TEST_F(NameEntrySceneTest, AConfirmedNameGoesIntoTheProfileAndTheSceneFadesOut)
{
    Tap(DIK_DOWN);
    Tap(DIK_DOWN); // row 2: a to n
    Tap(DIK_Z);
    Tap(DIK_RIGHT);
    Tap(DIK_Z);
    EXPECT_EQ(Name(), "ab");
    const CIntRect confirm = m_Scene.m_ButtonRects[0];
    m_In.CursorAt(confirm.m_Left + 4, confirm.m_Top + 4);
    Step({}, true);
    EXPECT_EQ(m_Scene.m_State, CNameEntryScene::FADING_OUT);
    EXPECT_EQ(std::memcmp(m_Sound.m_Profile.m_Name, "ab\0", 3), 0);
    EXPECT_EQ(StepsUntil([&] { Step(); }, [&] { return m_Scene.m_Done != 0; }), 32);
    EXPECT_EQ(m_Scene.GetResult(), 1);
    m_Scene.Render(m_Scope.Device());
}
