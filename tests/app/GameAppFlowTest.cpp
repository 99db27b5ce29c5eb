/*
 * Drives a running CGameApp through its scene flow with scripted scenes in place of played ones.
 * The table tests set m_FlowState, swap in a ScriptedScene with a chosen answer, mark it done and
 * call AdvanceFlow, then compare the next state, the class of the scene created for it and the
 * profile fields. Rows of a table share the fixture's m_App, so a row has to put in place the
 * state it depends on before it acts. The other tests come from outside, through loop passes and
 * WM_CLOSE, to cover quitting, a failing update and the quit overlay.
 */
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <typeinfo>

#include "app/AppTestSupport.h"
#include "app/GameApp.h"
#include "engine/platform/GameRandom.h"

namespace {

// The scene's class name.
std::string SceneName(CScene* scene)
{
    if (!scene) {
        return "?";
    }
    int status = 0;
    // typeid on the dereferenced pointer gives the dynamic class, and demangling turns a name such
    // as 11CTitleScene into CTitleScene. With a null buffer argument the function allocates the
    // result, which the caller must free.
    char* name = abi::__cxa_demangle(typeid(*scene).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : "?";
    // Also right after a failed demangling, since free accepts null.
    std::free(name);
    return out;
}

// The first value of the game's generator after seeding it with 77.
int FirstRand()
{
    // Replays the draw AdvanceFlow made from the same seed, so a row can compute the expected spot
    // instead of fixing a number. This holds only while the spot is the first value the flow draws
    // after the row's GameSrand(77). Calling it reseeds the generator, which does no harm in a
    // check because the transition is already over.
    GameSrand(77);
    return GameRand();
}

// One transition: in state, a done scene giving answer must lead to next. The before step runs
// last ahead of AdvanceFlow, and check runs after the common comparisons.
struct FlowRow {
    const char* what;
    FlowState state;
    int32_t answer;
    std::function<void(CGameApp&)> before;
    FlowState next;
    // A trailing ? stands for the stage number, filled in from the spot the flow picked.
    const char* scene;
    std::function<void(const CGameApp&)> check;
};

class GameAppFlowTest : public StartedGameAppTest {
protected:
    // What the scripted scenes did; it outlives every scene of the test.
    std::vector<std::string> m_Log;
};

auto NoSetup = [](CGameApp&) {};
auto NoCheck = [](const CGameApp&) {};

// Covers listed answers and, for several states, an unlisted one, which recreates the scene of the
// same state.
TEST_F(GameAppFlowTest, EveryAnswerOfTheFlowTable)
{
    const FlowRow rows[] = {
        {"logo ends", FLOW_LOGO_MOVIE, 7, NoSetup, FLOW_TITLE, "CTitleScene", NoCheck},
        {"title new game", FLOW_TITLE, 0,
         [](CGameApp& a) {
             // Set unlike the expected values, so the checks pass only if the transition itself
             // wrote the fields.
             a.m_Profile.m_NewGame = 0;
             a.m_Profile.m_Points = 900;
         },
         FLOW_NAME_ENTRY, "CNameEntryScene",
         [](const CGameApp& a) {
             EXPECT_EQ(a.m_Profile.m_NewGame, 1);
             EXPECT_EQ(a.m_Profile.m_Points, 0);
             EXPECT_EQ(a.m_PlayClock.GetPacked(), 0u);
         }},
        {"title load", FLOW_TITLE, 1, [](CGameApp& a) { a.m_Profile.m_NewGame = 1; }, FLOW_LOAD, "CLoadGameScene",
         [](const CGameApp& a) { EXPECT_EQ(a.m_Profile.m_NewGame, 0); }},
        {"title display settings", FLOW_TITLE, 2, NoSetup, FLOW_DISPLAY_SETTINGS, "CDisplaySettingsScene", NoCheck},
        {"title quit", FLOW_TITLE, 3, NoSetup, FLOW_TITLE, "CTitleScene",
         [](const CGameApp& a) { EXPECT_EQ(a.m_QuitRequest, 1); }},
        {"title idle, first", FLOW_TITLE, 4, [](CGameApp& a) { a.m_IdleGoesToDemo = 1; }, FLOW_DEMO_STAGE,
         "CStagePoint1",
         [](const CGameApp& a) {
             EXPECT_EQ(a.m_Profile.m_GameMode, GAME_MODE_DEMO);
             EXPECT_EQ(a.m_Profile.m_LakeSpot, 0);
         }},
        {"title idle, second", FLOW_TITLE, 4, [](CGameApp& a) { a.m_IdleGoesToDemo = 0; }, FLOW_LOGO_MOVIE,
         "CLogoMovieScene", [](const CGameApp& a) { EXPECT_EQ(a.m_IdleGoesToDemo, 1); }},
        {"title unlisted", FLOW_TITLE, 9, NoSetup, FLOW_TITLE, "CTitleScene",
         [](const CGameApp& a) { EXPECT_EQ(a.m_QuitRequest, 0); }},
        {"demo ends", FLOW_DEMO_STAGE, 1, NoSetup, FLOW_TITLE, "CTitleScene", NoCheck},
        {"main menu tournament", FLOW_MAIN_MENU, 0,
         [](CGameApp& a) {
             a.m_Profile.m_StageSpotSelect = 1;
             a.m_Profile.m_EntryPaid = 0;
         },
         FLOW_RANK_SELECT, "CRankSelectScene",
         [](const CGameApp& a) {
             EXPECT_EQ(a.m_Profile.m_GameMode, GAME_MODE_TOURNAMENT);
             // The entry counts as paid as soon as the tournament is chosen; in the rank rows
             // below, answers 1 and 2 take that back.
             EXPECT_EQ(a.m_Profile.m_EntryPaid, 1);
             EXPECT_EQ(a.m_Profile.m_StageSpotSelect, 0);
         }},
        // An entry paid for an earlier tournament does not follow into an event or free fishing.
        {"main menu event", FLOW_MAIN_MENU, 1, [](CGameApp& a) { a.m_Profile.m_EntryPaid = 1; }, FLOW_PICTURE_MENU,
         "CPictureMenuScene",
         [](const CGameApp& a) {
             EXPECT_EQ(a.m_Profile.m_GameMode, GAME_MODE_EVENT);
             EXPECT_EQ(a.m_Profile.m_EntryPaid, 0);
         }},
        {"main menu free fishing", FLOW_MAIN_MENU, 2, [](CGameApp& a) { a.m_Profile.m_EntryPaid = 1; }, FLOW_CONDITIONS,
         "CConditionsScene",
         [](const CGameApp& a) {
             EXPECT_EQ(a.m_Profile.m_GameMode, GAME_MODE_FREE_FISHING);
             EXPECT_EQ(a.m_Profile.m_EntryPaid, 0);
         }},
        {"main menu save", FLOW_MAIN_MENU, 3, NoSetup, FLOW_SAVE_THEN_MENU, "CSaveGameScene", NoCheck},
        {"main menu unlisted still clears the spot-select flag", FLOW_MAIN_MENU, 8,
         [](CGameApp& a) { a.m_Profile.m_StageSpotSelect = 1; }, FLOW_MAIN_MENU, "CMainMenuScene",
         [](const CGameApp& a) { EXPECT_EQ(a.m_Profile.m_StageSpotSelect, 0); }},
        {"name entry back", FLOW_NAME_ENTRY, 0, NoSetup, FLOW_TITLE, "CTitleScene", NoCheck},
        {"name entry done", FLOW_NAME_ENTRY, 1, NoSetup, FLOW_MAIN_MENU, "CMainMenuScene", NoCheck},
        {"display settings end", FLOW_DISPLAY_SETTINGS, 3, NoSetup, FLOW_TITLE, "CTitleScene", NoCheck},
        {"picture 0: spot rand & 1", FLOW_PICTURE_MENU, 0, [](CGameApp&) { GameSrand(77); }, FLOW_STAGE, "CStagePoint?",
         [](const CGameApp& a) {
             EXPECT_EQ(a.m_Profile.m_EventChoice, 0);
             EXPECT_EQ(a.m_Profile.m_EventPicked, 1);
             // The low bit limits this picture to spots 0 and 1.
             EXPECT_EQ(a.m_Profile.m_LakeSpot, FirstRand() & 1);
         }},
        {"picture 1: spot rand mod 5", FLOW_PICTURE_MENU, 1, [](CGameApp&) { GameSrand(77); }, FLOW_STAGE,
         "CStagePoint?", [](const CGameApp& a) { EXPECT_EQ(a.m_Profile.m_LakeSpot, FirstRand() % 5); }},
        {"picture 2", FLOW_PICTURE_MENU, 2, [](CGameApp& a) { a.m_Profile.m_LakeSpot = 3; }, FLOW_SPOT_SELECT,
         "CSpotSelectScene",
         [](const CGameApp& a) {
             EXPECT_EQ(a.m_Profile.m_EventChoice, 2);
             EXPECT_EQ(a.m_Profile.m_EventPicked, 1);
             // The spot set beforehand survives, since this picture leaves the choice to the
             // spot-select scene.
             EXPECT_EQ(a.m_Profile.m_LakeSpot, 3);
         }},
        {"picture 3", FLOW_PICTURE_MENU, 3, NoSetup, FLOW_SPOT_SELECT, "CSpotSelectScene", NoCheck},
        {"picture 4: spot rand mod 3 + 2", FLOW_PICTURE_MENU, 4, [](CGameApp&) { GameSrand(77); }, FLOW_STAGE,
         "CStagePoint?", [](const CGameApp& a) { EXPECT_EQ(a.m_Profile.m_LakeSpot, FirstRand() % 3 + 2); }},
        {"picture back", FLOW_PICTURE_MENU, 5, [](CGameApp& a) { a.m_Profile.m_EventPicked = 1; }, FLOW_MAIN_MENU,
         "CMainMenuScene",
         [](const CGameApp& a) {
             // Going back withdraws the pick, yet the answer 5 is still recorded as the choice.
             EXPECT_EQ(a.m_Profile.m_EventPicked, 0);
             EXPECT_EQ(a.m_Profile.m_EventChoice, 5);
         }},
        {"picture unlisted still notes the choice", FLOW_PICTURE_MENU, 6, NoSetup, FLOW_PICTURE_MENU,
         "CPictureMenuScene", [](const CGameApp& a) { EXPECT_EQ(a.m_Profile.m_EventChoice, 6); }},
        {"conditions go", FLOW_CONDITIONS, 2, NoSetup, FLOW_SPOT_SELECT, "CSpotSelectScene", NoCheck},
        {"conditions back", FLOW_CONDITIONS, 0, NoSetup, FLOW_MAIN_MENU, "CMainMenuScene", NoCheck},
        {"rank paid", FLOW_RANK_SELECT, 0, [](CGameApp& a) { a.m_Profile.m_EntryPaid = 0; }, FLOW_SPOT_SELECT,
         "CSpotSelectScene", [](const CGameApp& a) { EXPECT_EQ(a.m_Profile.m_EntryPaid, 1); }},
        {"rank back", FLOW_RANK_SELECT, 1, [](CGameApp& a) { a.m_Profile.m_EntryPaid = 1; }, FLOW_MAIN_MENU,
         "CMainMenuScene", [](const CGameApp& a) { EXPECT_EQ(a.m_Profile.m_EntryPaid, 0); }},
        {"rank free", FLOW_RANK_SELECT, 2, [](CGameApp& a) { a.m_Profile.m_EntryPaid = 1; }, FLOW_SPOT_SELECT,
         "CSpotSelectScene", [](const CGameApp& a) { EXPECT_EQ(a.m_Profile.m_EntryPaid, 0); }},
        {"rank unlisted", FLOW_RANK_SELECT, 3, [](CGameApp& a) { a.m_Profile.m_EntryPaid = 1; }, FLOW_RANK_SELECT,
         "CRankSelectScene", [](const CGameApp& a) { EXPECT_EQ(a.m_Profile.m_EntryPaid, 1); }},
        {"spot 4", FLOW_SPOT_SELECT, 4, NoSetup, FLOW_STAGE, "CStagePoint5",
         [](const CGameApp& a) { EXPECT_EQ(a.m_Profile.m_LakeSpot, 4); }},
        {"spot 0", FLOW_SPOT_SELECT, 0, NoSetup, FLOW_STAGE, "CStagePoint1", NoCheck},
        {"spot back, event", FLOW_SPOT_SELECT, 5, [](CGameApp& a) { a.m_Profile.m_GameMode = GAME_MODE_EVENT; },
         FLOW_PICTURE_MENU, "CPictureMenuScene", NoCheck},
        {"spot back, free fishing", FLOW_SPOT_SELECT, 5,
         [](CGameApp& a) { a.m_Profile.m_GameMode = GAME_MODE_FREE_FISHING; }, FLOW_CONDITIONS, "CConditionsScene",
         NoCheck},
        {"spot back, demo", FLOW_SPOT_SELECT, 5, [](CGameApp& a) { a.m_Profile.m_GameMode = GAME_MODE_DEMO; },
         FLOW_SPOT_SELECT, "CSpotSelectScene", NoCheck},
        {"spot unlisted", FLOW_SPOT_SELECT, 6, [](CGameApp& a) { a.m_Profile.m_LakeSpot = 2; }, FLOW_SPOT_SELECT,
         "CSpotSelectScene", [](const CGameApp& a) { EXPECT_EQ(a.m_Profile.m_LakeSpot, 2); }},
        {"stage, whatever it answers", FLOW_STAGE, 3,
         [](CGameApp& a) {
             // The three stage rows take the flag at the start and the flag now as 0 and 0, 0 and
             // 1, 1 and 1. Only the change from 0 to 1 during the outing leads to the ending; the
             // answer itself, 3 here and 0 in the others, plays no part.
             a.m_SpecialBassAtStageStart = 0;
             a.m_Profile.m_SpecialBass = 0;
         },
         FLOW_CLOSING_PICTURE, "CClosingPictureScene", NoCheck},
        {"stage that first set the profile's special-bass flag", FLOW_STAGE, 0,
         [](CGameApp& a) {
             a.m_SpecialBassAtStageStart = 0;
             a.m_Profile.m_SpecialBass = 1;
         },
         FLOW_ENDING, "CEndingScene", NoCheck},
        {"stage with the flag raised before", FLOW_STAGE, 0,
         [](CGameApp& a) {
             a.m_SpecialBassAtStageStart = 1;
             a.m_Profile.m_SpecialBass = 1;
         },
         FLOW_CLOSING_PICTURE, "CClosingPictureScene", NoCheck},
        {"save then menu", FLOW_SAVE_THEN_MENU, 1, NoSetup, FLOW_MAIN_MENU, "CMainMenuScene", NoCheck},
        {"save then title", FLOW_SAVE_THEN_TITLE, 0, NoSetup, FLOW_TITLE, "CTitleScene", NoCheck},
        {"load back", FLOW_LOAD, 0, NoSetup, FLOW_TITLE, "CTitleScene",
         [](const CGameApp& a) { EXPECT_EQ(a.m_Profile.m_LoadedFromSave, 0); }},
        {"load done", FLOW_LOAD, 1, NoSetup, FLOW_MAIN_MENU, "CMainMenuScene",
         [](const CGameApp& a) { EXPECT_EQ(a.m_Profile.m_LoadedFromSave, 1); }},
        {"load unlisted", FLOW_LOAD, 2, NoSetup, FLOW_LOAD, "CLoadGameScene", NoCheck},
        {"ending", FLOW_ENDING, 0, NoSetup, FLOW_LOGO_MOVIE, "CLogoMovieScene", NoCheck},
        {"closing picture", FLOW_CLOSING_PICTURE, 0, NoSetup, FLOW_TITLE, "CTitleScene", NoCheck},
    };

    for (const FlowRow& row : rows) {
        SCOPED_TRACE(row.what);
        CGameApp& app = *m_App;
        // A fresh profile keeps one row's changes out of the next. m_IdleGoesToDemo and
        // m_SpecialBassAtStageStart belong to the app and are not reset here, so rows that depend
        // on them set them in before.
        app.m_Profile = CPlayerProfile();
        // The "title quit" row leaves this at 1, which would break the later "title unlisted"
        // check for 0.
        app.m_QuitRequest = 0;
        app.m_FlowState = row.state;
        ReplaceScene(app, new ScriptedScene(nullptr, row.answer));
        // Has to follow the swap, as the mark belongs to the scripted scene and not to the one it
        // replaced.
        app.m_Scene->m_Done = 1;
        // Comes after the resets so its values are not overwritten, and right before AdvanceFlow
        // so that nothing in this loop draws from a seeded generator in between.
        row.before(app);

        ASSERT_TRUE(SUCCEEDED(app.AdvanceFlow()));
        EXPECT_EQ(app.m_FlowState, row.next);
        std::string expected = row.scene;
        // Spots count from 0 and stage classes from 1, so spot 4 expects CStagePoint5.
        if (expected == "CStagePoint?") {
            expected = "CStagePoint" + std::to_string(app.m_Profile.m_LakeSpot + 1);
        }
        EXPECT_EQ(SceneName(app.m_Scene), expected);
        // The new scene must start unfinished, or the flow would move on again at once.
        EXPECT_EQ(app.m_Scene->m_Done, 0);
        row.check(app);
    }
}

// One case of answering "back" on spot select in tournament mode.
struct RefundRow {
    int32_t rankIndex;
    int32_t entryPaid;
    int32_t pointsAfter; // from 100 points
};

TEST_F(GameAppFlowTest, BackingOutOfTournamentSpotSelectRefundsAPaidEntryByRank)
{
    // From 100 points, ranks 0 to 4 give back 1000, 1500, 2000, 3000 and 5000, so rank 2 ends at
    // 2100. An unpaid entry gives nothing back, and neither do the ranks just outside the range, 5
    // and -1, which leave the 100 as it was.
    const RefundRow rows[] = {
        {0, 1, 1100}, {1, 1, 1600}, {2, 1, 2100}, {3, 1, 3100}, {4, 1, 5100}, {2, 0, 100}, {5, 1, 100}, {-1, 1, 100},
    };
    for (const RefundRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "rank " << row.rankIndex << " paid " << row.entryPaid);
        CGameApp& app = *m_App;
        app.m_Profile = CPlayerProfile();
        app.m_Profile.m_GameMode = GAME_MODE_TOURNAMENT;
        app.m_Profile.m_EntryPaid = row.entryPaid;
        app.m_Profile.m_RankIndex = row.rankIndex;
        app.m_Profile.m_Points = 100;
        app.m_FlowState = FLOW_SPOT_SELECT;
        // Answer 5 is "back"; the tournament mode set above makes it lead to rank select instead
        // of the picture menu or the conditions.
        ReplaceScene(app, new ScriptedScene(nullptr, 5));
        app.m_Scene->m_Done = 1;

        ASSERT_TRUE(SUCCEEDED(app.AdvanceFlow()));
        EXPECT_EQ(app.m_FlowState, FLOW_RANK_SELECT);
        EXPECT_EQ(SceneName(app.m_Scene), "CRankSelectScene");
        EXPECT_EQ(app.m_Profile.m_Points, row.pointsAfter);
    }
}

TEST_F(GameAppFlowTest, TitleQuitRecreatesTheTitleAndClosesAtTheEndOfTheStep)
{
    CGameApp& app = *m_App;
    app.m_FlowState = FLOW_TITLE;
    ReplaceScene(app, new ScriptedScene(nullptr, 3));
    // AdvanceFlow is not called here: the loop's own passes have to notice the finished scene,
    // take answer 3 as a quit and close.
    app.m_Scene->m_Done = 1;

    EXPECT_TRUE(RunPassesUntilQuit(app, 200));
    EXPECT_EQ(app.m_MainWindow, nullptr);
    EXPECT_EQ(app.m_Device, nullptr);
    // Quitting by choice is no failure, so no box may appear.
    EXPECT_TRUE(TakenBoxes().empty());
}

TEST_F(GameAppFlowTest, AFailedUpdateShowsOneFatalBoxAndClosesAfterTheUpdateReturned)
{
    CGameApp& app = *m_App;
    std::vector<std::string>& log = m_Log;
    auto* failing = new ScriptedScene(&log);
    // Differs from E_FAIL on purpose, so the text below shows which of the two codes reached the
    // box.
    failing->m_UpdateResult = E_OUTOFMEMORY;
    ReplaceScene(app, failing);

    EXPECT_TRUE(RunPassesUntilQuit(app, 200));
    ASSERT_EQ(TakenBoxes().size(), 1u);
    // The scene's failure is reported as E_FAIL.
    EXPECT_EQ(TakenBoxes()[0].text, "一般的なエラーです。\n\nこのプログラムは終了します。");
    EXPECT_EQ(TakenBoxes()[0].flags, MB_ICONERROR);
    EXPECT_EQ(app.m_Device, nullptr);
    // The whole list is compared: a single Update means the failed scene was not run again, and
    // Invalidate must come before Delete.
    EXPECT_EQ(log, (std::vector<std::string>{"Update", "Invalidate", "Delete"}));
}

// What WM_CLOSE does in a state. With overlayOpens and quits both false the request is ignored, as
// in the closing picture and the ending; the logo movie and the title forbid the overlay too, but
// quit at once.
struct CloseRow {
    FlowState state;
    int32_t allowsOverlay;
    bool overlayOpens;
    bool quits;
    int32_t variant; // of the overlay that opens
};

TEST_F(GameAppFlowTest, CloseRequestByScene)
{
    const CloseRow rows[] = {
        {FLOW_LOGO_MOVIE, 0, false, true, 0},
        {FLOW_TITLE, 0, false, true, 0},
        {FLOW_CLOSING_PICTURE, 0, false, false, 0},
        {FLOW_ENDING, 0, false, false, 0},
        {FLOW_MAIN_MENU, 1, true, false, 0},
        {FLOW_DEMO_STAGE, 1, true, false, 0},
        // Leaving an outing can save what the day won.
        {FLOW_STAGE, 1, true, false, 1},
    };
    for (const CloseRow& row : rows) {
        SCOPED_TRACE(row.state);
        // A row that quits destroys the window, so the next one needs a newly started app. The
        // reference below is taken only after this, or it would refer to the old app.
        if (!m_App->m_MainWindow) {
            m_App = StartGameApp();
            ASSERT_NE(m_App, nullptr);
        }
        CGameApp& app = *m_App;
        app.m_FlowState = row.state;
        ReplaceScene(app, new ScriptedScene(nullptr, 0, row.allowsOverlay));
        // Called directly instead of posting the message, so the outcome can be checked as soon as
        // it returns.
        app.WindowProc(app.m_MainWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(app.m_OverlayOpen != 0, row.overlayOpens);
        EXPECT_EQ(app.m_MainWindow == nullptr, row.quits);
        if (app.m_OverlayOpen) {
            EXPECT_EQ(app.m_QuitOverlay->m_Variant, row.variant);
            // A second request while it is open only restores a minimised window.
            CQuitOverlay* overlay = app.m_QuitOverlay;
            // Minimised first, so that the restoring can be seen.
            HostMinimizeWindow(app.m_MainWindow);
            app.WindowProc(app.m_MainWindow, WM_CLOSE, 0, 0);
            // The same pointer shows that the second request did not build another overlay over
            // the open one.
            EXPECT_EQ(app.m_QuitOverlay, overlay);
            EXPECT_FALSE(HostIsWindowMinimized(app.m_MainWindow));
            // Takes the overlay down by hand, without an answer that would move the flow. Its
            // device objects go before the object itself, and both the pointer and the flag are
            // cleared so the next row's request finds no overlay open.
            app.m_QuitOverlay->DeleteDeviceObjects();
            delete app.m_QuitOverlay;
            app.m_QuitOverlay = nullptr;
            app.m_OverlayOpen = 0;
        }
        // Drops what this row left in the queue, so it cannot reach the next row's app.
        HostClearMessages();
    }
}

// An answer to the overlay and where it leads; the scene "scripted" means the running scene must
// stay in place.
struct OverlayRow {
    FlowState state;
    int32_t answer;
    FlowState next;
    const char* scene;
};

TEST_F(GameAppFlowTest, QuitOverlayAnswers)
{
    // Answer 0 leaves, from a stage to the closing picture and from the main menu to the title.
    // Answer 1 saves first and then goes to the title, and answer 2 carries on.
    const OverlayRow rows[] = {
        {FLOW_STAGE, 0, FLOW_CLOSING_PICTURE, "CClosingPictureScene"},
        {FLOW_MAIN_MENU, 0, FLOW_TITLE, "CTitleScene"},
        {FLOW_STAGE, 1, FLOW_SAVE_THEN_TITLE, "CSaveGameScene"},
        {FLOW_RANK_SELECT, 1, FLOW_SAVE_THEN_TITLE, "CSaveGameScene"},
        {FLOW_STAGE, 2, FLOW_STAGE, "scripted"},
    };
    for (const OverlayRow& row : rows) {
        SCOPED_TRACE(row.answer);
        CGameApp& app = *m_App;
        std::vector<std::string>& log = m_Log;
        app.m_FlowState = row.state;
        ReplaceScene(app, new ScriptedScene(&log));
        // Removes entries left by earlier rows and by the swap, so an empty log after UpdateFrame
        // proves that this scene was not updated.
        log.clear();
        app.WindowProc(app.m_MainWindow, WM_CLOSE, 0, 0);
        ASSERT_TRUE(app.m_OverlayOpen);

        // While open the scene is frozen.
        ASSERT_EQ(app.UpdateFrame(), S_OK);
        EXPECT_TRUE(log.empty());

        // Written straight into the overlay in place of a player's choice, then handed on by
        // OnQuitOverlayClosed.
        app.m_QuitOverlay->m_Answer = row.answer;
        ASSERT_TRUE(SUCCEEDED(app.OnQuitOverlayClosed()));
        EXPECT_EQ(app.m_OverlayOpen, 0);
        EXPECT_EQ(app.m_FlowState, row.next);
        if (std::string(row.scene) == "scripted") {
            // The cast succeeds only if the flow created no scene of its own.
            EXPECT_NE(dynamic_cast<ScriptedScene*>(app.m_Scene), nullptr);
        } else {
            EXPECT_EQ(SceneName(app.m_Scene), std::string(row.scene));
        }
        // OnQuitOverlayClosed clears the flag but leaves the object, so it is deleted here and the
        // pointer nulled before the next row sends WM_CLOSE.
        delete app.m_QuitOverlay;
        app.m_QuitOverlay = nullptr;
    }
}

} // namespace
