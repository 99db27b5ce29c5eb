#include <gtest/gtest.h>

#include "engine/app/SharedResources.h"
#include "frontend/scenes/MenuScenes.h"
#include "frontend/screens/MenuTestSupport.h"
#include "support/NullDeviceScope.h"

namespace {

// A spot select scene with its list open and its keys ready to be taken.
class SpotSelectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_Scene.Init(m_Scope.Device(), nullptr, &m_Shared, nullptr), 0);
        Idle(32 + 9 + 12);
        ASSERT_EQ(Screen().m_List.m_State, MENU_LIST_OPEN);
    }
    CSpotSelectScreen& Screen() { return m_Scene.m_Screen; }
    void Idle(int32_t frames)
    {
        for (int32_t i = 0; i < frames; ++i) {
            m_Scene.Update(m_In.Next());
        }
    }
    // A key tapped, then enough frames for every guard and transition.
    void Tap(uint8_t key, int32_t wait = 12)
    {
        m_Scene.Update(m_In.Next({key}));
        Idle(wait);
    }
    void WaitBrowsing()
    {
        for (int32_t i = 0; i < 100 && Screen().m_Step != SPOT_STEP_BROWSING; ++i) {
            m_Scene.Update(m_In.Next());
        }
        Idle(10);
    }

    NullDeviceScope m_Scope;
    MenuTestInput m_In;
    CSharedResources m_Shared;
    CSpotSelectScene m_Scene;
};

} // namespace

TEST_F(SpotSelectTest, SpotStepsWrapWithinTheShownLake)
{
    struct Row {
        uint8_t key;
        int32_t lake, spot;
    };
    // Lake 0 has spots 0 and 1; deciding lake 1 shows its spot 0 of 0 to 2.
    const Row rows[] = {{DIK_RIGHT, 0, 1}, {DIK_RIGHT, 0, 0}, {DIK_LEFT, 0, 1}};
    for (const Row& r : rows) {
        Tap(r.key);
        EXPECT_EQ(Screen().m_Step, SPOT_STEP_SPOT_CHANGE);
        WaitBrowsing();
        EXPECT_EQ(Screen().m_ShownLake, r.lake);
        EXPECT_EQ(Screen().m_ShownSpot, r.spot);
    }
    Tap(DIK_DOWN);
    m_Scene.Update(m_In.Next({DIK_RETURN}));
    EXPECT_EQ(Screen().m_Step, SPOT_STEP_LAKE_CHANGE);
    int32_t frames = 0;
    while (Screen().m_Step == SPOT_STEP_LAKE_CHANGE && frames < 100) {
        m_Scene.Update(m_In.Next());
        ++frames;
    }
    EXPECT_EQ(frames, 41 - 1); // the decide's frame was the first
    EXPECT_EQ(Screen().m_ShownLake, 1);
    EXPECT_EQ(Screen().m_ShownSpot, 0);
    Idle(10);
    Tap(DIK_LEFT);
    WaitBrowsing();
    EXPECT_EQ(Screen().m_ShownSpot, 2);
    Tap(DIK_RIGHT);
    WaitBrowsing();
    EXPECT_EQ(Screen().m_ShownSpot, 0);
}

TEST_F(SpotSelectTest, ADecideDuringASpotChangeIsIgnored)
{
    Tap(DIK_DOWN);
    Tap(DIK_DOWN); // the back row, go on
    ASSERT_TRUE(Screen().OnBackRow());
    // The arrows work from any row; a decide while the pictures move does nothing.
    m_In.CursorAt(Screen().m_RightRect.m_Left + 2, Screen().m_RightRect.m_Top + 2);
    m_Scene.Update(m_In.Next({}, true));
    ASSERT_EQ(Screen().m_Step, SPOT_STEP_SPOT_CHANGE);
    Idle(3);
    m_Scene.Update(m_In.Next({DIK_RETURN}));
    EXPECT_EQ(Screen().m_Step, SPOT_STEP_SPOT_CHANGE);
    m_In.CursorAt(-100, -100);
    WaitBrowsing();
    EXPECT_EQ(Screen().m_ShownSpot, 1);
}

TEST_F(SpotSelectTest, GoOnAndYesAnswerTheLakeSpotBackAnswersFive)
{
    Tap(DIK_DOWN);
    Tap(DIK_RETURN); // lake 1
    WaitBrowsing();
    Tap(DIK_RIGHT); // spot 1 of lake 1: lake spot 3
    WaitBrowsing();
    Tap(DIK_DOWN);
    ASSERT_TRUE(Screen().OnBackRow());
    Tap(DIK_RETURN, 30);
    ASSERT_EQ(Screen().m_Step, SPOT_STEP_CONFIRM);
    Tap(DIK_LEFT, 12);
    Tap(DIK_RETURN, 0);
    int32_t frames = 0;
    while (!m_Scene.m_Done && frames < 200) {
        m_Scene.Update(m_In.Next());
        ++frames;
    }
    EXPECT_EQ(m_Scene.GetResult(), 3);
    // Yes fades out at once: 21 closing updates, 32 of fade, one to notice.
    EXPECT_EQ(frames, 21 + 32 + 1);
}

TEST_F(SpotSelectTest, BackAnswersFiveWhateverSpotIsShown)
{
    Tap(DIK_RIGHT);
    WaitBrowsing();
    Tap(DIK_UP);
    ASSERT_TRUE(Screen().OnBackRow());
    Tap(DIK_RIGHT);
    EXPECT_EQ(Screen().m_Bar.m_Choice, 1);
    Tap(DIK_RETURN, 0);
    for (int32_t i = 0; i < 200 && !m_Scene.m_Done; ++i) {
        m_Scene.Update(m_In.Next());
    }
    EXPECT_EQ(m_Scene.GetResult(), 5);
}
