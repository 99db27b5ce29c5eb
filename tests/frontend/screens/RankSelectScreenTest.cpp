/*
 * Runs the rank selection scene on a null device, feeding it one scripted input per update, and
 * checks what it lists, charges and answers. The scene works on the profile handed to Init, so the
 * tests read points and rank back from that same object. Key presses are separated by idle
 * updates, because the list, the question and the key guards need time before the next key counts.
 */
#include <gtest/gtest.h>

#include "engine/app/SharedResources.h"
#include "engine/platform/PlayerProfile.h"
#include "frontend/scenes/MenuScenes.h"
#include "frontend/screens/MenuTestSupport.h"
#include "support/NullDeviceScope.h"

TEST(RankSelectScreen, ListsTheFreeRowAndTheRanksThePointsPayFor)
{
    // Pairs on both sides of a price pin the boundary: 999 points list one row, 1000 list two. The
    // count stays at 6 from 5000 points up.
    const struct {
        int32_t points, rows;
    } rows[] = {{0, 1}, {999, 1}, {1000, 2}, {1499, 2}, {2000, 4}, {4999, 5}, {5000, 6}, {99999, 6}};
    for (const auto& r : rows) {
        EXPECT_EQ(RankRowsFor(r.points), r.rows) << r.points;
    }
}

TEST(RankSelectScreen, PayingCountsThePointsDownAndStoresTheRank)
{
    NullDeviceScope scope;
    MenuTestInput in;
    CSharedResources shared;
    CPlayerProfile profile;
    profile.m_Points = 5200;
    CRankSelectScene scene;
    ASSERT_EQ(scene.Init(scope.Device(), nullptr, &shared, &profile), 0);
    CRankSelectScreen& s = scene.m_Screen;
    auto idle = [&](int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            scene.Update(in.Next());
        }
    };
    idle(32 + 26); // the list opens six rows tall whatever it lists
    ASSERT_EQ(s.m_List.m_State, MENU_LIST_OPEN);
    EXPECT_EQ(s.m_ItemCount, 6);
    scene.Update(in.Next({DIK_UP})); // row 0 wraps to the back row
    idle(10);
    scene.Update(in.Next({DIK_UP}));
    idle(10);
    // Rows 0 to 5 are the items and row 6 is the back row, so two steps up from row 0 end on 5,
    // the dearest rank.
    ASSERT_EQ(s.m_Cursor, 5);
    scene.Update(in.Next({DIK_RETURN}));
    ASSERT_EQ(s.m_ConfirmOpen, 1);
    idle(21);
    scene.Update(in.Next({DIK_LEFT}));
    // The pay decide waits 200 ms after the move.
    idle(10);
    // This press comes 11 updates after the move and is ignored; the one below comes 14 after it
    // and is taken.
    scene.Update(in.Next({DIK_RETURN}));
    EXPECT_EQ(s.m_Confirm.m_State, CONFIRM_ASKING);
    idle(2);
    scene.Update(in.Next({DIK_RETURN}));
    ASSERT_EQ(s.m_Confirm.m_State, CONFIRM_CLOSING_YES);
    EXPECT_EQ(s.m_Step, 83);
    int32_t frames = 0;
    while (s.m_ConfirmOpen && frames < 200) {
        scene.Update(in.Next());
        ++frames;
    }
    EXPECT_EQ(frames, 91);
    // 5200 less the 5000 of row 5 leaves 200. The stored rank is 4, one below the row, because row
    // 0 is the free one.
    EXPECT_EQ(s.m_ShownPoints, 200);
    EXPECT_EQ(profile.m_Points, 200);
    EXPECT_EQ(profile.m_RankIndex, 4);
    // The count carries on from the 91 above, so at most 309 updates remain for the scene to
    // finish.
    while (!scene.m_Done && frames < 400) {
        scene.Update(in.Next());
        ++frames;
    }
    EXPECT_EQ(scene.GetResult(), RANK_RESULT_PAID);
}

TEST(RankSelectScreen, TheFreeRowAndBackLeaveAtOnce)
{
    for (int32_t back = 0; back < 2; ++back) {
        NullDeviceScope scope;
        MenuTestInput in;
        CSharedResources shared;
        CPlayerProfile profile;
        CRankSelectScene scene;
        ASSERT_EQ(scene.Init(scope.Device(), nullptr, &shared, &profile), 0);
        for (int32_t i = 0; i < 32 + 26; ++i) {
            scene.Update(in.Next());
        }
        // Without points only the free row is listed, so one step down reaches the back row.
        if (back) {
            scene.Update(in.Next({DIK_DOWN}));
            for (int32_t i = 0; i < 10; ++i) {
                scene.Update(in.Next());
            }
        }
        scene.Update(in.Next({DIK_RETURN}));
        for (int32_t i = 0; i < 200 && !scene.m_Done; ++i) {
            scene.Update(in.Next());
        }
        EXPECT_EQ(scene.GetResult(), back ? RANK_RESULT_BACK : RANK_RESULT_FREE);
        EXPECT_EQ(profile.m_Points, 0);
    }
}
