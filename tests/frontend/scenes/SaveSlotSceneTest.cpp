// The load and save scenes frame step by frame step on the virtual clock and
// the null device, with the generated data seen from a fresh working folder
// that holds the save file: the load scene's cursor over the slots in use, a
// load into the profile, a save and a save that fails.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/PlayClock.h"
#include "engine/platform/SaveData.h"
#include "frontend/scenes/SaveSlotScene.h"
#include "frontend/scenes/SceneTestSupport.h"
#include "frontend/screens/MenuTestSupport.h"
#include "host/os/HostFileWrite.h"
#include "host/os/HostFiles.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

namespace {

using Scene = CSaveSlotScene;

std::string DataFolder() { return (std::filesystem::current_path() / "data").string(); }

class SaveSlotSceneTest : public ::testing::Test {
protected:
    SaveSlotSceneTest() : m_Data(DataFolder()) {}
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.Ok());
        std::error_code ec;
        std::filesystem::create_directory_symlink(m_Data, "data", ec);
        ASSERT_FALSE(ec) << ec.message();
        ASSERT_TRUE(m_Sound.m_Ok);
    }
    void TearDown() override { CSaveData::SetWriteStepHook(nullptr); }

    // Writes the slots whose pattern character is '1', named after their slot.
    void FillSlots(const char* pattern)
    {
        for (int i = 0; i < 3; ++i) {
            if (pattern[i] == '1') {
                CPlayerProfile p;
                std::snprintf(p.m_Name, sizeof(p.m_Name), "SLOT%d", i);
                p.m_Points = 1000 * (i + 1);
                ASSERT_EQ(m_Save.WriteSlot(&p, i), 1);
            }
        }
    }
    // Init and the fade in, then one guard's wait.
    void Start(Scene& scene)
    {
        scene.SetSaveImage(&m_Save);
        ASSERT_EQ(scene.Init(m_Scope.Device(), &m_Sound.m_Device, &m_Sound.m_Shared, &m_Sound.m_Profile), 1);
        ASSERT_EQ(StepsUntil([&] { scene.Update(m_In.Next()); }, [&] { return scene.m_Phase == Scene::RUNNING; }), 43);
        Wait(scene);
    }
    void Wait(Scene& scene, int frames = 9)
    {
        for (int i = 0; i < frames; ++i) {
            scene.Update(m_In.Next());
        }
    }
    void Tap(Scene& scene, uint8_t key)
    {
        scene.Update(m_In.Next({key}));
        Wait(scene);
    }
    // Runs empty frame steps until the scene reaches a step.
    void RunTo(Scene& scene, int32_t step)
    {
        StepsUntil([&] { scene.Update(m_In.Next()); }, [&] { return scene.m_Step == step; }, 400);
        ASSERT_EQ(scene.m_Step, step);
    }
    // From the slot selection: choose the cursor's slot, take bar button
    // `button` and answer yes.
    void ChooseAndConfirm(Scene& scene, int32_t button)
    {
        Tap(scene, DIK_RETURN);
        RunTo(scene, Scene::ACTION_SELECTION);
        scene.m_Bar.m_Choice = button;
        Tap(scene, DIK_RETURN);
        RunTo(scene, Scene::ASKING);
        EXPECT_EQ(scene.m_DialogChoice, 1) << "no is chosen first";
        Tap(scene, DIK_LEFT);
        scene.Update(m_In.Next({DIK_RETURN}));
    }

    std::string m_Data;
    ScopedWorkDir m_Dir;
    NullDeviceScope m_Scope;
    MenuTestInput m_In;
    SceneSound m_Sound;
    CPlayClock m_Clock;
    CSaveData m_Save{&m_Clock};
};

} // namespace

TEST_F(SaveSlotSceneTest, TheLoadCursorSkipsSlotsNotInUse)
{
    struct Row {
        const char* pattern;
        int32_t startStep;
        std::vector<std::pair<uint8_t, int32_t>> moves; // key, cursor after it
    };
    const std::vector<Row> rows = {
        {"101", Scene::SLOT_SELECTION, {{DIK_DOWN, 2}, {DIK_DOWN, 3}, {DIK_DOWN, 0}, {DIK_UP, 3}, {DIK_UP, 2}}},
        // The cursor starts on slot 0 although it is empty; Down from the back row lands there too.
        {"010", Scene::SLOT_SELECTION, {{DIK_DOWN, 1}, {DIK_DOWN, 3}, {DIK_DOWN, 0}, {DIK_UP, 3}}},
        {"000", Scene::NO_SAVED_DATA, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pattern);
        m_Save.Read();
        for (int i = 0; i < 3; ++i) {
            m_Save.ClearSlot(i);
        }
        FillSlots(row.pattern);
        CLoadGameScene scene;
        Start(scene);
        EXPECT_EQ(scene.m_Cursor, 0);
        EXPECT_EQ(scene.m_Step, row.startStep);
        for (const auto& [key, cursor] : row.moves) {
            Tap(scene, key);
            EXPECT_EQ(scene.m_Cursor, cursor);
            EXPECT_EQ(scene.m_CursorOnSlot, cursor == 3 ? 0 : 1);
        }
        if (row.startStep == Scene::NO_SAVED_DATA) {
            scene.Update(m_In.Next({DIK_RETURN}));
            EXPECT_EQ(scene.m_Phase, Scene::FADE_OUT);
            EXPECT_EQ(StepsUntil([&] { scene.Update(m_In.Next()); }, [&] { return scene.m_Done != 0; }), 32);
            EXPECT_EQ(scene.GetResult(), 0);
        }
    }
}

TEST_F(SaveSlotSceneTest, AClearedLastSlotLeavesTheCursorOnTheBackRow)
{
    FillSlots("001");
    CLoadGameScene scene;
    Start(scene);
    Tap(scene, DIK_DOWN);
    ASSERT_EQ(scene.m_Cursor, 2);
    ChooseAndConfirm(scene, 1);
    EXPECT_EQ(scene.m_Step, Scene::CLOSING_AFTER_CLEAR);
    EXPECT_EQ(m_Save.GetSlot(2).inUse, 0u);
    EXPECT_EQ(scene.m_Cursor, 3);
    RunTo(scene, Scene::SLOT_SELECTION);
    Wait(scene);
    Tap(scene, DIK_UP);
    EXPECT_EQ(scene.m_Cursor, 3);
    Tap(scene, DIK_DOWN);
    EXPECT_EQ(scene.m_Cursor, 0);
    Tap(scene, DIK_DOWN);
    EXPECT_EQ(scene.m_Cursor, 3);
}

TEST_F(SaveSlotSceneTest, ALoadChangesTheProfileAndEndsTheScene)
{
    FillSlots("011");
    CLoadGameScene scene;
    Start(scene);
    Tap(scene, DIK_DOWN);
    Tap(scene, DIK_DOWN);
    ASSERT_EQ(scene.m_Cursor, 2);
    // Loading the empty slot 0 shows the no-data message and comes back.
    Tap(scene, DIK_UP);
    Tap(scene, DIK_UP);
    Tap(scene, DIK_DOWN);
    ASSERT_EQ(scene.m_Cursor, 0);
    Tap(scene, DIK_RETURN);
    RunTo(scene, Scene::ACTION_SELECTION);
    Tap(scene, DIK_RETURN);
    EXPECT_EQ(scene.m_Step, Scene::DIALOG_TO_MESSAGE);
    EXPECT_EQ(scene.m_MessageCell, Scene::CELL_NO_DATA);
    RunTo(scene, Scene::SLOT_SELECTION);
    EXPECT_EQ(scene.m_Result, 0);
    // The load of slot 2.
    Tap(scene, DIK_DOWN);
    Tap(scene, DIK_DOWN);
    ASSERT_EQ(scene.m_Cursor, 2);
    ChooseAndConfirm(scene, 0);
    EXPECT_STREQ(m_Sound.m_Profile.m_Name, "SLOT2");
    EXPECT_EQ(m_Sound.m_Profile.m_Points, 3000);
    EXPECT_EQ(scene.m_Result, 1);
    // The message closes by itself after 61 frame steps; then the fade.
    RunTo(scene, Scene::MESSAGE);
    EXPECT_EQ(StepsUntil([&] { scene.Update(m_In.Next()); }, [&] { return scene.m_Phase == Scene::FADE_OUT; }), 61);
    EXPECT_EQ(StepsUntil([&] { scene.Update(m_In.Next()); }, [&] { return scene.m_Done != 0; }), 32);
    EXPECT_EQ(scene.GetResult(), 1);
    scene.Render(m_Scope.Device());
}

TEST_F(SaveSlotSceneTest, ASaveWritesTheSlotAndAFailedOneKeepsTheOldFile)
{
    FillSlots("100");
    std::strcpy(m_Sound.m_Profile.m_Name, "FRESH");
    m_Sound.m_Profile.m_Points = 4321;
    CSaveGameScene scene;
    Start(scene);
    Tap(scene, DIK_DOWN);
    ASSERT_EQ(scene.m_Cursor, 1);
    ChooseAndConfirm(scene, 0);
    EXPECT_EQ(scene.m_Step, Scene::DIALOG_TO_MESSAGE);
    EXPECT_EQ(scene.m_MessageCell, Scene::CELL_SAVED);
    EXPECT_STREQ(m_Save.GetSlot(1).name, "FRESH");
    EXPECT_STREQ(scene.m_Panels[1].m_Name, "FRESH");
    CSaveData reread(&m_Clock);
    ASSERT_EQ(reread.Read(), 1);
    EXPECT_EQ(reread.GetSlot(1).points, 4321);
    // The save scene's message waits for a key.
    RunTo(scene, Scene::MESSAGE);
    Wait(scene, 100);
    EXPECT_EQ(scene.m_Step, Scene::MESSAGE);
    Tap(scene, DIK_RETURN);
    RunTo(scene, Scene::SLOT_SELECTION);
    Wait(scene);

    // A folder in the way of the temporary file: the save fails, the file and
    // the panel keep the old slot 0 and the failure is shown.
    ASSERT_EQ(mkdir("korvo.tmp", 0755), 0);
    Tap(scene, DIK_UP);
    ASSERT_EQ(scene.m_Cursor, 0);
    ChooseAndConfirm(scene, 0);
    EXPECT_EQ(scene.m_Step, Scene::DIALOG_TO_MESSAGE);
    EXPECT_EQ(scene.m_MessageCell, Scene::CELL_SAVE_FAILED);
    EXPECT_STREQ(scene.m_Panels[0].m_Name, "SLOT0");
    CSaveData again(&m_Clock);
    ASSERT_EQ(again.Read(), 1);
    EXPECT_STREQ(again.GetSlot(0).name, "SLOT0");
    EXPECT_STREQ(again.GetSlot(1).name, "FRESH");
}

TEST_F(SaveSlotSceneTest, ClearingAnEmptySlotInTheSaveSceneOnlyTellsSo)
{
    CSaveGameScene scene;
    Start(scene);
    Tap(scene, DIK_RETURN);
    RunTo(scene, Scene::ACTION_SELECTION);
    scene.m_Bar.m_Choice = 1;
    Tap(scene, DIK_RETURN);
    EXPECT_EQ(scene.m_Step, Scene::MESSAGE_OPENING);
    EXPECT_EQ(scene.m_MessageCell, Scene::CELL_NO_DATA);
    // Back in the slot selection, the back row leaves with result 0.
    RunTo(scene, Scene::MESSAGE);
    Tap(scene, DIK_RETURN);
    RunTo(scene, Scene::SLOT_SELECTION);
    Wait(scene);
    Tap(scene, DIK_UP);
    ASSERT_EQ(scene.m_Cursor, 3);
    scene.Update(m_In.Next({DIK_RETURN}));
    EXPECT_EQ(scene.m_Phase, Scene::FADE_OUT);
    EXPECT_EQ(scene.GetResult(), 0);
}

// A save file one byte short: the first of the two scenes to open says it was
// kept aside, the other does not say it again, and a save keeps the damaged
// file byte for byte beside the new one.
TEST_F(SaveSlotSceneTest, AnUnreadableSaveIsToldOnceAndKeptAside)
{
    for (bool loadFirst : {true, false}) {
        SCOPED_TRACE(loadFirst ? "load scene first" : "save scene first");
        std::remove(SAVE_KEPT_NAME);
        m_Save.Read();
        FillSlots("111");
        std::vector<uint8_t> whole;
        ASSERT_TRUE(HostReadFile(SAVE_FILE_NAME, whole));
        const std::vector<uint8_t> damaged(whole.begin(), whole.end() - 1);
        ASSERT_TRUE(HostWriteWholeFile(SAVE_FILE_NAME, damaged.data(), damaged.size()));
        ASSERT_EQ(m_Save.Read(), 0);

        for (int scenes = 0; scenes < 2; ++scenes) {
            const bool first = scenes == 0;
            if ((scenes == 0) == loadFirst) {
                CLoadGameScene load;
                Start(load);
                // Second, it follows the save into slot 1.
                EXPECT_EQ(load.m_Step, first ? Scene::NO_SAVED_DATA : Scene::SLOT_SELECTION);
                EXPECT_EQ(load.m_MessageCell == Scene::CELL_KEPT_ASIDE, first);
                continue;
            }
            std::strcpy(m_Sound.m_Profile.m_Name, "FRESH");
            CSaveGameScene save;
            Start(save);
            if (first) {
                EXPECT_EQ(save.m_MessageCell, Scene::CELL_KEPT_ASIDE);
                RunTo(save, Scene::MESSAGE);
                Tap(save, DIK_RETURN);
                RunTo(save, Scene::SLOT_SELECTION);
                Wait(save);
            } else {
                EXPECT_EQ(save.m_Step, Scene::SLOT_SELECTION);
                EXPECT_NE(save.m_MessageCell, Scene::CELL_KEPT_ASIDE);
            }
            Tap(save, DIK_DOWN);
            ASSERT_EQ(save.m_Cursor, 1);
            ChooseAndConfirm(save, 0);
            EXPECT_EQ(save.m_MessageCell, Scene::CELL_SAVED);
        }
        std::vector<uint8_t> kept;
        ASSERT_TRUE(HostReadFile(SAVE_KEPT_NAME, kept));
        EXPECT_EQ(kept, damaged);
        CSaveData reread(&m_Clock);
        ASSERT_EQ(reread.Read(), 1);
        EXPECT_STREQ(reread.GetSlot(1).name, "FRESH");
        EXPECT_EQ(reread.GetSlot(0).inUse, 0u);
        EXPECT_FALSE(reread.TakeKeptAsideNotice());
    }
}
