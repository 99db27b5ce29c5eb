/*
 * Checks how the application carries its device through resets, window switches and failures, and
 * how its scene is told of them. Each test starts a whole application on the null device and swaps
 * in a scene that logs its calls, so device calls and scene calls can both be compared. Commands
 * go through the message queue or straight to the window procedure, and time passes only as the
 * tests advance the virtual clock. Rows of a table share one application and run in order, each
 * starting from the state the last one left.
 */
#include <gtest/gtest.h>

#include "app/AppTestSupport.h"
#include "app/GameApp.h"
#include "engine/app/ScreenMetrics.h"

namespace {

class GameAppDeviceTest : public StartedGameAppTest {
protected:
    void SetUp() override
    {
        StartedGameAppTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the lines below would go through a null m_App.
        if (HasFatalFailure()) {
            return;
        }
        m_Device = static_cast<NullDevice*>(m_App->m_Device);
        // The application's scene is freed with delete, so it has to come from new. It writes to
        // m_Log until TearDown ends the application, which happens before the fixture's members
        // go.
        ReplaceScene(*m_App, new ScriptedScene(&m_Log));
    }

    // Sends a message and hands it to the window procedure, as the loop does.
    void Send(uint32_t message, uintptr_t wParam)
    {
        HostPostMessage(m_App->m_MainWindow, message, wParam, 0);
        // The window is tested before each pass because a failed switch clears m_MainWindow, and
        // no pass should run after that. The clock stands still meanwhile.
        for (int i = 0; i < 10 && m_App->m_MainWindow; ++i) {
            m_App->RunPass(false);
        }
    }

    NullDevice* m_Device = nullptr;
    std::vector<std::string> m_Log;
};

TEST_F(GameAppDeviceTest, StartsFullScreenInThe16BitMode)
{
    EXPECT_EQ(m_App->m_Windowed, 0);
    EXPECT_EQ(m_App->m_Active, 1);
    EXPECT_EQ(m_App->m_Ready, 1);
    // Zero here means the restore that follows device creation has already run.
    EXPECT_EQ(m_App->m_FirstRestore, 0);
    EXPECT_EQ(m_App->m_BackBufferDesc.Width, 640u);
    EXPECT_EQ(m_App->m_BackBufferDesc.Height, 480u);
    EXPECT_EQ(m_App->m_BackBufferDesc.Format, D3DFMT_R5G6B5);
    EXPECT_EQ(HostGetWindowStyle(m_App->m_MainWindow), APP_FULLSCREEN_STYLE);
    EXPECT_EQ(m_App->m_BehaviorFlags, D3DCREATE_HARDWARE_VERTEXPROCESSING);
    EXPECT_EQ(m_App->m_FlowState, FLOW_LOGO_MOVIE);
}

struct ResetRow {
    const char* what;
    std::function<void(CGameApp&, NullDevice&)> trigger;
    uint32_t width;
    uint32_t height;
    int32_t windowed;
    float scaleX, scaleY; // the size over the 640 by 480 layout
};

TEST_F(GameAppDeviceTest, EveryResetInvalidatesAndRestoresTheScene)
{
    // The order counts: the second row enters a window, the next two change its size there, and
    // the fifth toggles back to full screen for the last. The scales are the size over 640 by 480,
    // so 848 by 480 gives 1.325 and 1.
    const ResetRow rows[] = {
        {"device not reset", [](CGameApp&, NullDevice& d) { d.SetCooperativeState(D3DERR_DEVICENOTRESET); }, 640, 480,
         0, 1.0f, 1.0f},
        {"into a window of the chosen size",
         [](CGameApp& a, NullDevice&) {
             a.SelectWindowSize(7, 0);
             HostPostMessage(a.m_MainWindow, WM_COMMAND, APP_COMMAND_TOGGLE_WINDOWED, 0);
         },
         800, 600, 1, 1.25f, 1.25f},
        {"another window size",
         [](CGameApp& a, NullDevice&) {
             a.SelectWindowSize(5, 0);
             HostPostMessage(a.m_MainWindow, WM_COMMAND, APP_COMMAND_WINDOW_SIZE, 0);
         },
         1024, 768, 1, 1.6f, 1.6f},
        {"a size-move that changed the client size",
         [](CGameApp& a, NullDevice&) {
             // The new rectangle is 800 by 600, unlike the 1024 by 768 of the row before. It is
             // set ahead of both messages, so the size has already changed when the end of the
             // move is handled.
             HostSetWindowRect(a.m_MainWindow, RECT{100, 100, 900, 700});
             HostPostMessage(a.m_MainWindow, WM_ENTERSIZEMOVE, 0, 0);
             HostPostMessage(a.m_MainWindow, WM_EXITSIZEMOVE, 0, 0);
         },
         800, 600, 1, 1.25f, 1.25f},
        {"back to full screen",
         [](CGameApp& a, NullDevice&) { HostPostMessage(a.m_MainWindow, WM_COMMAND, APP_COMMAND_TOGGLE_WINDOWED, 0); },
         640, 480, 0, 1.0f, 1.0f},
        {"another full-screen mode",
         [](CGameApp& a, NullDevice&) {
             a.SelectWindowSize(6, 1);
             HostPostMessage(a.m_MainWindow, WM_COMMAND, APP_COMMAND_DEFAULT_FULLSCREEN, 0);
         },
         848, 480, 0, 1.325f, 1.0f},
    };
    for (const ResetRow& row : rows) {
        SCOPED_TRACE(row.what);
        m_Log.clear();
        m_Device->ClearCalls();
        row.trigger(*m_App, *m_Device);
        // Forty passes go well beyond the one reset, so a second reset in the following frames
        // would show in the count below.
        for (int pass = 0; pass < 40; ++pass) {
            ASSERT_FALSE(m_App->RunPass(false));
            HostClockAdvanceMicros(1000);
        }
        // These two stop the test before an index could run past the log. Only the first two
        // entries are compared, since the scene notes its updates there too; an update ahead of
        // the invalidate fails the row.
        ASSERT_FALSE(m_Log.empty());
        EXPECT_EQ(m_Log[0], "Invalidate");
        ASSERT_GE(m_Log.size(), 2u);
        EXPECT_EQ(m_Log[1], "Restore");
        EXPECT_EQ(m_Device->CallsNamed("Reset").size(), 1u);
        EXPECT_EQ(m_App->m_BackBufferDesc.Width, row.width);
        EXPECT_EQ(m_App->m_BackBufferDesc.Height, row.height);
        EXPECT_EQ(m_App->m_Windowed, row.windowed);
        EXPECT_EQ(m_App->m_Ready, 1);
        // Pauses are counted, so each one taken on the way has to be given back by now.
        EXPECT_EQ(m_App->m_PauseCount, 0);
        EXPECT_EQ(g_ScreenViewport.Width, row.width);
        EXPECT_FLOAT_EQ(g_ScreenScaleX, row.scaleX);
        EXPECT_FLOAT_EQ(g_ScreenScaleY, row.scaleY);
        RECT client;
        HostGetClientRect(m_App->m_MainWindow, &client);
        if (row.windowed) {
            EXPECT_EQ(client.right, static_cast<int32_t>(row.width));
            EXPECT_EQ(client.bottom, static_cast<int32_t>(row.height));
        }
        EXPECT_TRUE(TakenBoxes().empty());
    }
}

TEST_F(GameAppDeviceTest, RestoreSetsTheDeviceStatesInOrder)
{
    // Clearing first leaves only the calls of the single frame step below. The scripted scene's
    // Render makes no device calls, so it adds nothing to the lists, which are compared whole and
    // in order.
    m_Device->ClearCalls();
    m_Device->SetCooperativeState(D3DERR_DEVICENOTRESET);
    HostClockAdvanceMicros(20000);
    ASSERT_EQ(m_App->StepFrame(), S_OK);

    std::vector<std::pair<uint32_t, uint32_t>> states;
    for (const NullGfxCall* c : m_Device->CallsNamed("SetRenderState")) {
        states.emplace_back(c->args[0], c->args[1]);
    }
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {D3DRS_LIGHTING, 1},
        {D3DRS_ZENABLE, 1},
        {D3DRS_SPECULARENABLE, 0},
        {D3DRS_DITHERENABLE, 1},
        {D3DRS_CULLMODE, D3DCULL_NONE},
        {D3DRS_ALPHATESTENABLE, 1},
        {D3DRS_ALPHAREF, 8},
        {D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
        {D3DRS_FOGTABLEMODE, D3DFOG_EXP2},
        {D3DRS_FOGCOLOR, 0xFFFFFFFFu},
    };
    EXPECT_EQ(states, expected);

    std::vector<std::vector<uint32_t>> stages;
    for (const NullGfxCall* c : m_Device->CallsNamed("SetTextureStageState")) {
        stages.push_back(c->args);
    }
    const std::vector<std::vector<uint32_t>> expectedStages = {
        {0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR}, {0, D3DTSS_MINFILTER, D3DTEXF_LINEAR},
        {1, D3DTSS_MAGFILTER, D3DTEXF_LINEAR}, {1, D3DTSS_MINFILTER, D3DTEXF_LINEAR},
        {0, D3DTSS_COLOROP, D3DTOP_MODULATE},  {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
        {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE},  {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
        {0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE},  {0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE},
    };
    EXPECT_EQ(stages, expectedStages);

    // Argument 0 is the transform's kind and the matrix follows row by row from argument 1. Row 2
    // column 2 is therefore argument 6, and row 1 column 1 is argument 1.
    auto projection = m_Device->CallsNamed("SetTransform");
    ASSERT_EQ(projection.size(), 1u);
    EXPECT_EQ(projection[0]->args[0], static_cast<uint32_t>(D3DTS_PROJECTION));
    // Row 2 column 2 of a 50-degree field of view: 1 / tan(25 degrees).
    EXPECT_NEAR(projection[0]->ArgFloat(6), 2.1445069f, 1e-5);
    // Row 1 column 1 over the 640 by 480 aspect.
    EXPECT_NEAR(projection[0]->ArgFloat(1), 2.1445069f * 0.75f, 1e-5);

    ASSERT_EQ(m_Device->CallsNamed("SetLight").size(), 1u);
    ASSERT_EQ(m_Device->CallsNamed("LightEnable").size(), 1u);
    D3DLIGHT8 light{};
    ASSERT_EQ(m_Device->GetLight(0, &light), S_OK);
    EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
    // The direction is (-1, -1, -1) scaled to unit length, each part being 1 over the square root
    // of 3. Diffuse and ambient add up to 1 in each colour channel.
    const float lightValues[][2] = {
        {light.Diffuse.r, 0.7f},           {light.Diffuse.g, 0.7f},
        {light.Diffuse.b, 0.7f},           {light.Diffuse.a, 1.0f},
        {light.Ambient.r, 0.3f},           {light.Ambient.g, 0.3f},
        {light.Ambient.b, 0.3f},           {light.Ambient.a, 1.0f},
        {light.Specular.r, 0.0f},          {light.Specular.a, 0.0f},
        {light.Position.x, 10.0f},         {light.Position.z, 10.0f},
        {light.Direction.x, -0.57735027f}, {light.Direction.y, -0.57735027f},
        {light.Direction.z, -0.57735027f}, {light.Range, 1000.0f},
        {light.Attenuation0, 0.0f},        {light.Falloff, 0.0f},
    };
    for (const auto& v : lightValues) {
        EXPECT_NEAR(v[0], v[1], 1e-6);
    }

    // Only the registers and their order are checked, not the values written to them.
    auto constants = m_Device->CallsNamed("SetVertexShaderConstant");
    ASSERT_EQ(constants.size(), 2u);
    EXPECT_EQ(constants[0]->args[0], 0u);
    EXPECT_EQ(constants[1]->args[0], 1u);
}

TEST_F(GameAppDeviceTest, AWindowWiderThanTheDesktopModeIsClampedToIt)
{
    // A desktop mode 1000 wide under the 1280 by 1024 window size.
    m_App->CurrentAdapter().DesktopMode.Width = 1000;
    // Set directly to pick the 1280 by 1024 entry. Entering a window cuts the size to the desktop
    // mode, whereas the size command given inside a window refuses a size that is too large, as a
    // later test shows.
    m_App->m_WindowSizeIndex = 0;
    Send(WM_COMMAND, APP_COMMAND_TOGGLE_WINDOWED);
    ASSERT_EQ(m_App->m_Windowed, 1);
    EXPECT_EQ(m_App->m_WindowRect.left, 0);
    EXPECT_EQ(m_App->m_WindowRect.right, 1000);
    EXPECT_EQ(m_App->m_BackBufferDesc.Width, 1000u);
    EXPECT_TRUE(TakenBoxes().empty());
}

struct ClockRow {
    const char* what;
    bool overlayOpen;
    uint32_t minutes;
};

TEST_F(GameAppDeviceTest, ThePlayClockRunsWithTheSceneButNotUnderTheQuitOverlay)
{
    // The overlay stays open once a row has opened it, so the row without it has to come first.
    const ClockRow rows[] = {
        {"scene updated", false, 1},
        {"quit overlay open", true, 0},
    };
    for (const ClockRow& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.overlayOpen) {
            // This relies on the scripted scene allowing the overlay, which it does by default.
            m_App->WindowProc(m_App->m_MainWindow, WM_CLOSE, 0, 0);
            ASSERT_EQ(m_App->m_OverlayOpen, 1);
        }
        m_App->m_PlayClock.Reset();
        // 61 seconds, just enough for one whole minute to count. The clock is reset after the
        // overlay opens, so the time before does not enter.
        HostClockAdvanceMicros(61000000);
        ASSERT_EQ(m_App->UpdateFrame(), S_OK);
        EXPECT_EQ(m_App->m_PlayClock.GetMinutes(), row.minutes);
    }
}

TEST_F(GameAppDeviceTest, TheFirstRestoreLeavesTheSceneToItsInit)
{
    // The restore that follows device creation, then every later one.
    m_App->m_FirstRestore = 1;
    // Start-up has already used the first restore, which is why the flag is raised again by hand.
    // The first call lowers it and leaves the scene alone; the second one reaches the scene.
    ASSERT_EQ(m_App->ResetDeviceResources(), S_OK);
    EXPECT_EQ(m_App->m_FirstRestore, 0);
    EXPECT_TRUE(m_Log.empty());
    ASSERT_EQ(m_App->ResetDeviceResources(), S_OK);
    EXPECT_EQ(m_Log, std::vector<std::string>{"Restore"});
}

TEST_F(GameAppDeviceTest, AFailedSceneRestoreEndsTheApplicationWithOneBox)
{
    auto* scene = new ScriptedScene(&m_Log);
    // The scene fails only when restored, so the application runs normally until the lost device
    // forces a reset. The box then has the text for lack of memory, and the loop must end within
    // the 100 passes.
    scene->m_RestoreResult = E_OUTOFMEMORY;
    ReplaceScene(*m_App, scene);
    m_Device->SetCooperativeState(D3DERR_DEVICENOTRESET);
    EXPECT_TRUE(RunPassesUntilQuit(*m_App, 100));
    ASSERT_EQ(TakenBoxes().size(), 1u);
    EXPECT_EQ(TakenBoxes()[0].text, "メモリが足りません。\n\nこのプログラムは終了します。");
}

TEST_F(GameAppDeviceTest, AFailedWindowSwitchShowsOneBox)
{
    // The switch into a window resets the device, and that call is made to fail. The application
    // then drops window and device, so the fixture's own m_Device must not be used after Send. The
    // next HostForApp clears the planned failure.
    NullGfxFailCall("Reset", 1, D3DERR_INVALIDCALL);
    m_App->SelectWindowSize(8, 0);
    Send(WM_COMMAND, APP_COMMAND_TOGGLE_WINDOWED);
    ASSERT_EQ(TakenBoxes().size(), 1u);
    EXPECT_EQ(TakenBoxes()[0].flags, MB_ICONERROR);
    EXPECT_EQ(m_App->m_MainWindow, nullptr);
    EXPECT_EQ(m_App->m_Device, nullptr);
}

TEST_F(GameAppDeviceTest, AWindowSizeLargerThanTheDesktopChangesNothing)
{
    m_App->SelectWindowSize(7, 0);
    Send(WM_COMMAND, APP_COMMAND_TOGGLE_WINDOWED);
    ASSERT_EQ(m_App->m_Windowed, 1);
    // Forgets the reset that entering the window made, so that the empty list below speaks for the
    // size command alone.
    m_Device->ClearCalls();
    // A desktop mode lower than 1280 by 1024.
    m_App->CurrentAdapter().DesktopMode.Height = 1000;
    m_App->m_WindowSizeIndex = 0;
    Send(WM_COMMAND, APP_COMMAND_WINDOW_SIZE);
    EXPECT_TRUE(m_Device->CallsNamed("Reset").empty());
    EXPECT_EQ(m_App->m_BackBufferDesc.Width, 800u);
    EXPECT_EQ(m_App->m_Ready, 1);
}

// A scene that asks the window for a command from inside its Update, as
// the display settings and the main menu do.
class CommandingScene : public ScriptedScene {
public:
    CommandingScene(HostWindow* window, uint32_t message, uintptr_t wParam)
        : ScriptedScene(nullptr), m_Window(window), m_Message(message), m_WParam(wParam)
    {}
    HRESULT Update(CKeyMouseInput*) override
    {
        // The flag is up only while Update runs. If the command were carried out inside the post
        // instead of later from the queue, the invalidate or delete would find it raised and
        // record that.
        m_InUpdate = true;
        if (!m_Asked) {
            HostPostMessage(m_Window, m_Message, m_WParam, 0);
            // One request per scene: asking again on each update would toggle the window back and
            // forth and spoil the count of invalidates.
            m_Asked = true;
        }
        m_InUpdate = false;
        return 0;
    }
    HRESULT InvalidateDeviceObjects() override
    {
        m_TouchedInUpdate |= m_InUpdate;
        ++m_Invalidates;
        return 0;
    }
    HRESULT DeleteDeviceObjects() override
    {
        m_TouchedInUpdate |= m_InUpdate;
        return 0;
    }
    // Static because the quit row can free the scene before the test reads the answer. The test
    // clears it for each row.
    static bool m_TouchedInUpdate;
    int m_Invalidates = 0;

private:
    HostWindow* m_Window;
    uint32_t m_Message;
    uintptr_t m_WParam;
    bool m_InUpdate = false;
    bool m_Asked = false;
};
bool CommandingScene::m_TouchedInUpdate = false;

TEST_F(GameAppDeviceTest, CommandsFromAScenesUpdateRunBetweenFrameSteps)
{
    struct Row {
        uint32_t message;
        uintptr_t wParam;
        bool quits;
    };
    // The toggle comes first so that the size command finds a window to change, and the quit comes
    // last because it ends the application.
    const Row rows[] = {
        {WM_COMMAND, APP_COMMAND_TOGGLE_WINDOWED, false},
        {WM_COMMAND, APP_COMMAND_WINDOW_SIZE, false},
        {WM_CLOSE, 0, false},
        {WM_COMMAND, APP_COMMAND_QUIT_AT_ONCE, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.wParam);
        CommandingScene::m_TouchedInUpdate = false;
        auto* scene = new CommandingScene(m_App->m_MainWindow, row.message, row.wParam);
        ReplaceScene(*m_App, scene);
        EXPECT_EQ(RunPassesUntilQuit(*m_App, 100), row.quits);
        EXPECT_FALSE(CommandingScene::m_TouchedInUpdate);
        // The scene is still alive in these rows, so its counter can be read. Exactly one
        // invalidate means the command led to one reset.
        if (!row.quits && row.message == WM_COMMAND) {
            EXPECT_EQ(scene->m_Invalidates, 1);
        }
        // Takes away the overlay that the close request opened, so that the next row starts with
        // its scene alone.
        if (m_App->m_OverlayOpen) {
            m_App->m_OverlayOpen = 0;
            delete m_App->m_QuitOverlay;
            m_App->m_QuitOverlay = nullptr;
        }
    }
}

} // namespace
