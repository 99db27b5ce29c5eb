#include <gtest/gtest.h>

#include "engine/app/SharedResources.h"
#include "stage/play/StageOuting.h"

// A tournament opens with its rank's notice, the banner its results board
// shows at the end of the day, wherever the day is fished; an event's notice
// names its lake spot.
TEST(StageNotice, TournamentNoticeShowsTheRankBannerAtEverySpot)
{
    struct Case {
        GameMode mode;
        int32_t rank;
        int32_t spot;
        int32_t cell; // the message cell of "pt01.dds"
    };
    const Case cases[] = {
        {GAME_MODE_TOURNAMENT, 0, 0, 0}, {GAME_MODE_TOURNAMENT, 1, 3, 1}, {GAME_MODE_TOURNAMENT, 3, 1, 3},
        {GAME_MODE_TOURNAMENT, 4, 2, 4}, {GAME_MODE_EVENT, 4, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " rank " << c.rank << " spot " << c.spot);
        StageOuting outing;
        ASSERT_TRUE(outing.Start([&c](CPlayerProfile& p) {
            p.m_GameMode = c.mode;
            p.m_EntryPaid = 1;
            p.m_RankIndex = c.rank;
            p.m_LakeSpot = c.spot;
        }));
        CStageProbe s = outing.Probe();
        ASSERT_NE(s.Notice(), nullptr);
        int left, top;
        CNoticePopup::MessageCell(c.cell, &left, &top);
        const SpriteVertex& notice = s.Notice()->m_Message.Vertices()[0];
        EXPECT_FLOAT_EQ(notice.u, left / 512.0f);
        EXPECT_FLOAT_EQ(notice.v, top / 512.0f);
        if (c.mode == GAME_MODE_TOURNAMENT) {
            CResultsBoard board;
            board.Init(outing.App().m_Device, &outing.App().m_Shared, &outing.App().m_Profile, &s.m_CatchStats);
            const SpriteVertex& banner = board.m_RankBanner.Vertices()[0];
            EXPECT_FLOAT_EQ(banner.u, notice.u);
            EXPECT_FLOAT_EQ(banner.v, notice.v);
        }
    }
}
