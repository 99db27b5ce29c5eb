// The outing's interface drawn on the GL backend from the generated data over
// a plain lake backdrop: the HUD in each mode and its fight phase, the catch
// panel, the pause menu, the confirm dialog, the results board and the lure
// overlay. Each picture is written into the build folder as hud_<name>.png
// to be looked at; sampled pixels check the parts that must show. At 640 by
// 480 and at 1280 by 1024 the banners, the gauge's label, the catch panel,
// the board's prize message and a won event's panel must read at the
// contrast of the e2e tests' check (tests/e2e/lib/legible.py).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/ScreenMetrics.h"
#include "engine/app/SharedResources.h"
#include "engine/platform/PlayerProfile.h"
#include "frontend/screens/MenuTestSupport.h"
#include "stage/hud/GameHud.h"
#include "stage/hud/LureSelectOverlay.h"
#include "stage/hud/PauseConfirmDialog.h"
#include "stage/hud/PauseMenu.h"
#include "stage/hud/ResultPanel.h"
#include "stage/hud/ResultsBoard.h"
#include "stage/play/rules/StageRecords.h"
#include "support/GlTestDevice.h"
#include "support/PngWrite.h"
#include "support/ScopedWorkDir.h"
#include "world/tackle/Lure.h"

namespace {

constexpr uint32_t kWidth = 640, kHeight = 480;

// The device states the game application sets after every reset.
void DefaultStates(IDirect3DDevice8* d)
{
    d->SetRenderState(D3DRS_LIGHTING, 1);
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    d->SetRenderState(D3DRS_ALPHAREF, 8);
    d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    D3DLIGHT8 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = D3DCOLORVALUE{0.7f, 0.7f, 0.7f, 1.0f};
    light.Ambient = D3DCOLORVALUE{0.3f, 0.3f, 0.3f, 1.0f};
    light.Direction = D3DVECTOR{-0.577f, -0.577f, -0.577f};
    light.Range = 1000;
    d->SetLight(0, &light);
    d->LightEnable(0, 1);
}

// A plain lake: a sky band over a water band, drawn untextured, in a back
// buffer of the size given.
void Backdrop(IDirect3DDevice8* d, uint32_t width, uint32_t height)
{
    const float sy = LayoutScaleY(height);
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF6C9EC8u, 1.0f, 0);
    d->SetTexture(0, nullptr);
    d->SetRenderState(D3DRS_ZENABLE, 0);
    d->SetRenderState(D3DRS_LIGHTING, 0);
    DrawRhwQuad(d, 0, 200 * sy, float(width), 230 * sy, 0xFF3E6A3Au);
    DrawRhwQuad(d, 0, 230 * sy, float(width), float(height), 0xFF2A5A6Eu);
    d->SetRenderState(D3DRS_ZENABLE, 1);
}

class HudGlPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!m_Gl.Create(m_Width, m_Height)) GTEST_SKIP() << "no headless GL";
        m_SavedViewport = g_ScreenViewport;
        g_ScreenViewport = D3DVIEWPORT8{0, 0, m_Width, m_Height, 0.0f, 1.0f};
        g_ScreenScaleX = LayoutScaleX(m_Width);
        g_ScreenScaleY = LayoutScaleY(m_Height);
        DefaultStates(Dev());
    }
    void TearDown() override
    {
        g_ScreenViewport = m_SavedViewport;
        g_ScreenScaleX = LayoutScaleX(m_SavedViewport.Width);
        g_ScreenScaleY = LayoutScaleY(m_SavedViewport.Height);
    }

    IDirect3DDevice8* Dev() { return m_Gl.Device(); }

    // Draws a frame and keeps it as a picture.
    // Whether every lettered cell of a picture written by Picture() reads at
    // its contrast (the e2e tests' legibility check, on its table's screen).
    static bool Legible(const std::string& name, const std::string& screen)
    {
        const std::string command = "python3 " + std::string(TARNWICK_SOURCE_ROOT) + "/tests/e2e/lib/legible.py " +
                                    std::string(TARNWICK_DATA_ROOT) + "/hud_" + name + ".png " + screen;
        return std::system(command.c_str()) == 0;
    }

    std::vector<uint32_t> Picture(const std::string& name, const std::function<void()>& draw)
    {
        Dev()->BeginScene();
        Backdrop(Dev(), m_Width, m_Height);
        draw();
        Dev()->EndScene();
        std::vector<uint32_t> argb;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(GfxCaptureRenderTarget(Dev(), &argb, &w, &h));
        EXPECT_TRUE(WritePngPicture(std::string(TARNWICK_DATA_ROOT) + "/hud_" + name + ".png", argb, w, h));
        return argb;
    }
    static uint32_t At(const std::vector<uint32_t>& p, int x, int y) { return p[size_t(y) * kWidth + size_t(x)]; }
    // The texels of a box that differ from the backdrop there.
    static int Changed(const std::vector<uint32_t>& p, int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t back = y < 200 ? 0xFF6C9EC8u : (y < 230 ? 0xFF3E6A3Au : 0xFF2A5A6Eu);
                n += (At(p, x, y) & 0xFFFFFF) != (back & 0xFFFFFF);
            }
        return n;
    }

    // The third rank's results board after a 9 000 g day, stepped until it
    // waits for the player's press.
    void BoardWaiting(CResultsBoard& board, CCatchStats& stats)
    {
        m_Profile.m_RankIndex = 2;
        m_Profile.m_PrizeMask = 0;
        stats.Clear();
        stats.m_Total = 9000.0f;
        ASSERT_EQ(board.Init(Dev(), &m_Shared, &m_Profile, &stats), 1);
        for (int i = 0; i < 400 && board.m_State != CResultsBoard::WAIT; ++i)
            board.Update(m_Input.Next());
    }
    // A press, then the first place's message and prize over the faded rows.
    void BoardToPrize(CResultsBoard& board)
    {
        board.Update(m_Input.Next({DIK_RETURN}));
        for (int i = 0; i < 200 && board.m_State != CResultsBoard::FINAL_WAIT; ++i)
            board.Update(m_Input.Next());
        ASSERT_EQ(board.m_State, CResultsBoard::FINAL_WAIT);
    }

    // The result panel of an event whose goal was met, its message and prize
    // shown in full.
    void PanelWon(CResultPanel& panel)
    {
        m_Profile.m_EventGoalMet = 1;
        m_Profile.m_EventChoice = 1;
        ASSERT_EQ(panel.Init(Dev(), &m_Shared, &m_Profile), 1);
        for (int i = 0; i < 200; ++i)
            panel.Update(m_Input.Next());
    }

    uint32_t m_Width = kWidth, m_Height = kHeight; // the back buffer's size
    GlTestDevice m_Gl;
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};
    CSharedResources m_Shared;
    CPlayerProfile m_Profile;
    MenuTestInput m_Input;
    D3DVIEWPORT8 m_SavedViewport{};
};

} // namespace

TEST_F(HudGlPictureTest, HudInEachMode)
{
    struct Case {
        const char* name;
        GameMode mode;
        int32_t goal;
        PlayPhase phase;
    };
    const Case cases[] = {{"tournament", GAME_MODE_TOURNAMENT, 0, PHASE_RETRIEVE},
                          {"event", GAME_MODE_EVENT, 3, PHASE_RETRIEVE},
                          {"free", GAME_MODE_FREE_FISHING, 0, PHASE_BOAT_AND_AIM},
                          {"fight", GAME_MODE_TOURNAMENT, 0, PHASE_FIGHT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Profile.m_GameMode = c.mode;
        m_Profile.m_EventChoice = c.goal;
        CGameHud hud;
        ASSERT_EQ(hud.Load(Dev(), &m_Shared, &m_Profile), 0);
        hud.m_Countdown.SetValue(c.phase == PHASE_FIGHT ? 7 : 42);
        hud.m_Distance.SetValue(12.5f);
        hud.m_Points.SetValue(1250);
        if (c.mode == GAME_MODE_FREE_FISHING) hud.m_ShowCountdown = hud.m_ShowPoints = hud.m_ShowTargetWeight = 0;
        hud.m_Gauge.SetValue(700);
        hud.SetAlert(c.phase == PHASE_FIGHT);
        for (int i = 0; i < 16; ++i)
            hud.Update(m_Input.Next({}, c.phase == PHASE_FIGHT), c.phase);
        auto p = Picture(std::string("mode_") + c.name, [&] { hud.Render(Dev(), c.phase); });
        EXPECT_GT(Changed(p, 432, 12, 600, 40), 300) << "the distance read-out";
        EXPECT_GT(Changed(p, 20, 76, 103, 159), 500) << "the wind dial and arrow";
        if (c.mode != GAME_MODE_FREE_FISHING) {
            EXPECT_GT(Changed(p, 276, 16, 364, 68), 600) << "the countdown";
        } else {
            EXPECT_EQ(Changed(p, 276, 16, 364, 68), 0);
        }
        if (c.phase == 4) {
            EXPECT_GT(Changed(p, 530, 368, 610, 452), 2000) << "the menu button";
        }
        if (c.phase == 9 || c.phase == PHASE_FIGHT) {
            EXPECT_GT(Changed(p, 250, 300, 390, 480), 800) << "the rod and reel";
        }
        if (c.phase == PHASE_FIGHT) {
            EXPECT_GT(Changed(p, 176, 424, 472, 472), 3000) << "the gauge";
            EXPECT_GT(Changed(p, 472, 400, 584, 480), 1000) << "the alert";
        }
    }
}

TEST_F(HudGlPictureTest, BannersAndTheCatchPanel)
{
    m_Profile.m_GameMode = GAME_MODE_TOURNAMENT;
    CGameHud hud;
    ASSERT_EQ(hud.Load(Dev(), &m_Shared, &m_Profile), 0);
    hud.StrikeBanner()->Start();
    for (int i = 0; i < 45; ++i)
        hud.Update(m_Input.Next(), PHASE_STRIKE_WINDOW);
    auto strike = Picture("strike", [&] { hud.Render(Dev(), PHASE_STRIKE_WINDOW); });
    EXPECT_GT(Changed(strike, 160, 200, 480, 280), 3000) << "the strike banner at mid-screen";

    hud.m_CatchPanel.Show(1, 0, 3456.0f, 52.5f, 345);
    hud.m_CatchPanel.m_Active = 1;
    for (int i = 0; i < 130; ++i)
        hud.Update(m_Input.Next(), PHASE_CATCH_SHOWN);
    auto panel = Picture("catch_panel", [&] { hud.Render(Dev(), PHASE_CATCH_SHOWN); });
    EXPECT_GT(Changed(panel, 228, 48, 411, 95), 3000) << "the kind banner";
    EXPECT_GT(Changed(panel, 198, 260, 438, 308), 5000) << "the plaque and the species";
    EXPECT_GT(Changed(panel, 300, 327, 420, 355), 600) << "the weight";
    EXPECT_GT(Changed(panel, 300, 399, 440, 428), 600) << "the points";
    EXPECT_TRUE(Legible("catch_panel", "catch_panel")) << "the catch panel's words and figures";
}

TEST_F(HudGlPictureTest, PauseMenuAndConfirmDialog)
{
    m_Profile.m_GameMode = GAME_MODE_FREE_FISHING;
    CPauseMenu menu;
    ASSERT_EQ(menu.Load(Dev(), &m_Shared, &m_Profile, 1, PAUSE_FROM_PLAY), 0);
    for (int i = 0; i < 60; ++i)
        menu.Update(m_Input.Next());
    ASSERT_EQ(menu.State(), 4);
    auto p = Picture("pause_menu", [&] { menu.Render(Dev()); });
    EXPECT_GT(Changed(p, 376, 168, 520, 336), 5000) << "the five items on their panel";
    EXPECT_GT(Changed(p, 512, 344, 632, 464), 5000) << "the resume button";
    const uint32_t dimmed = At(p, 100, 400);
    EXPECT_LT(dimmed & 0xFF, 0x6Eu) << "the lake is dimmed";

    CPauseConfirmDialog dialog;
    ASSERT_EQ(dialog.Load(Dev(), nullptr, 0), 0);
    for (int i = 0; i < 22; ++i)
        dialog.Update(m_Input.Next());
    auto q = Picture("pause_confirm", [&] { dialog.Render(Dev()); });
    EXPECT_GT(Changed(q, 208, 208, 328, 232), 300) << "the question";
    EXPECT_GT(Changed(q, 208, 230, 424, 262), 600) << "the answers and the cursor";
}

TEST_F(HudGlPictureTest, ResultsBoardAndPanel)
{
    CCatchStats stats;
    CResultsBoard board;
    ASSERT_NO_FATAL_FAILURE(BoardWaiting(board, stats));
    for (int i = 0; i < 25; ++i)
        board.Update(m_Input.Next()); // the player's row pulses up
    auto p = Picture("results_board", [&] { board.Render(Dev()); });
    EXPECT_GT(Changed(p, 0, 12, 504, 68), 10000) << "the title band, rank banner and heading";
    for (int row = 0; row < 10; ++row)
        EXPECT_GT(Changed(p, 56, 72 + 40 * row, 640, 112 + 40 * row), 3000) << "row " << row;
    // The player's row (first here) glows round its bars: its cell's top
    // margin against the next row's.
    auto difference = [](uint32_t a, uint32_t b) {
        int d = 0;
        for (int shift = 0; shift < 24; shift += 8)
            d += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        return d;
    };
    EXPECT_GT(difference(At(p, 600, 74), At(p, 600, 114)), 12);
    EXPECT_TRUE(Legible("results_board", "results_board")) << "the rows' places, names and weights";

    // A press: the first place's message, CHAMPION! and the prize stand over
    // the faded rows.
    ASSERT_NO_FATAL_FAILURE(BoardToPrize(board));
    auto message = Picture("results_prize", [&] { board.Render(Dev()); });
    EXPECT_GT(Changed(message, 176, 184, 472, 232), 3000) << "the message";
    EXPECT_TRUE(Legible("results_prize", "results_prize")) << "the message, CHAMPION! and the prize over the rows";

    CResultPanel panel;
    ASSERT_NO_FATAL_FAILURE(PanelWon(panel));
    auto q = Picture("result_panel", [&] { panel.Render(Dev()); });
    EXPECT_GT(Changed(q, 176, 184, 472, 232), 3000) << "the success message";
    EXPECT_GT(Changed(q, 264, 332, 400, 360), 500) << "the prize";
}

TEST_F(HudGlPictureTest, LureOverlay)
{
    // The ring's lures are the lure set's classes once they are built; the
    // overlay's furniture is drawn here over the dimmed lake.
    CLureSelectOverlay overlay;
    overlay.SetLureFactory([](int32_t) -> CLure* { return new CLure; });
    ASSERT_EQ(overlay.Init(Dev(), nullptr, &m_Shared, nullptr), 1);
    for (int i = 0; i < 120 && overlay.m_OverlayState < LURE_OVERLAY_BROWSING; ++i)
        overlay.Update(m_Input.Next());
    ASSERT_EQ(overlay.m_OverlayState, LURE_OVERLAY_BROWSING);
    auto p = Picture("lure_overlay", [&] { overlay.Render(Dev()); });
    EXPECT_GT(Changed(p, 136, 84, 640, 140), 10000) << "the upper band";
    EXPECT_GT(Changed(p, 192, 92, 464, 132), 3000) << "the title";
    EXPECT_GT(Changed(p, 236, 344, 404, 368), 600) << "the category label";
    EXPECT_GT(Changed(p, 64, 332, 168, 380), 2000) << "the cancel and OK buttons";
    EXPECT_GT(Changed(p, 184, 340, 224, 372), 300) << "the left arrow";
}

namespace {

// The back-buffer sizes the lettering must read at.
struct PictureSize {
    uint32_t width, height;
    const char* name;
};

// Shown in the test list by its name, not by its bytes (a pointer's among
// them, which would rename the tests with every build).
void PrintTo(const PictureSize& size, std::ostream* os) { *os << size.name; }

class HudGlLegibleTest : public HudGlPictureTest, public ::testing::WithParamInterface<PictureSize> {
protected:
    HudGlLegibleTest()
    {
        m_Width = GetParam().width;
        m_Height = GetParam().height;
    }
    // The picture of a moment, named for the size, and whether it reads.
    bool Reads(const std::string& name, const std::string& screen, const std::function<void()>& draw)
    {
        const std::string sized = name + "_" + GetParam().name;
        Picture(sized, draw);
        return Legible(sized, screen);
    }
};

} // namespace

// The banners each at a moment they stand in view, the tension gauge's
// label beside the rod and reel, the catch panel, the first place's message
// and prize over the board, and an event's result panel once won.
TEST_P(HudGlLegibleTest, BannersPanelsAndPrizes)
{
    m_Profile.m_GameMode = GAME_MODE_TOURNAMENT;
    CGameHud hud;
    ASSERT_EQ(hud.Load(Dev(), &m_Shared, &m_Profile), 0);
    struct Banner {
        const char* name;
        CEffectQuad* quad;
        PlayPhase phase;
        int steps;
    };
    const Banner banners[] = {{"banner_start", hud.StartBanner(), PHASE_BOAT_AND_AIM, 96},
                              {"banner_strike", hud.StrikeBanner(), PHASE_STRIKE_WINDOW, 20},
                              {"banner_lost", hud.LostFishBanner(), PHASE_BOAT_AND_AIM, 64},
                              {"banner_time_up", hud.TimeUpBanner(), PHASE_BOAT_AND_AIM, 100}};
    for (const Banner& b : banners) {
        SCOPED_TRACE(b.name);
        ASSERT_NE(b.quad, nullptr);
        b.quad->Start();
        for (int i = 0; i < b.steps; ++i)
            hud.Update(m_Input.Next(), b.phase);
        ASSERT_TRUE(b.quad->IsActive());
        EXPECT_TRUE(Reads(b.name, b.name, [&] { hud.Render(Dev(), b.phase); })) << "the banner's words";
        b.quad->m_Active = 0;
    }

    hud.m_Gauge.SetValue(700);
    for (int i = 0; i < 16; ++i)
        hud.Update(m_Input.Next({}, true), PHASE_FIGHT);
    EXPECT_TRUE(Reads("fight", "fight", [&] { hud.Render(Dev(), PHASE_FIGHT); })) << "LINE TENSION";

    hud.m_CatchPanel.Show(1, 0, 3456.0f, 52.5f, 345);
    hud.m_CatchPanel.m_Active = 1;
    for (int i = 0; i < 130; ++i)
        hud.Update(m_Input.Next(), PHASE_CATCH_SHOWN);
    EXPECT_TRUE(Reads("catch_panel", "catch_panel", [&] { hud.Render(Dev(), PHASE_CATCH_SHOWN); }));

    CCatchStats stats;
    CResultsBoard board;
    ASSERT_NO_FATAL_FAILURE(BoardWaiting(board, stats));
    ASSERT_NO_FATAL_FAILURE(BoardToPrize(board));
    EXPECT_TRUE(Reads("results_prize", "results_prize", [&] { board.Render(Dev()); }));

    CResultPanel panel;
    ASSERT_NO_FATAL_FAILURE(PanelWon(panel));
    EXPECT_TRUE(Reads("result_won", "result_won", [&] { panel.Render(Dev()); }));
}

// The rod and reel in the fight, at rest and swung by the cursor to either
// side as far as it goes, straight and bent while reeling: the tension gauge
// and its label under the pivot show exactly as they do without the rod, and
// the widget stays a small instrument round its pivot above the gauge,
// never a second rod standing up into the lake beside the angler's own.
TEST_P(HudGlLegibleTest, RodLeavesTheTensionGaugeWhole)
{
    m_Profile.m_GameMode = GAME_MODE_TOURNAMENT;
    CGameHud hud;
    ASSERT_EQ(hud.Load(Dev(), &m_Shared, &m_Profile), 0);
    hud.m_Gauge.SetValue(700);
    const float sx = LayoutScaleX(m_Width), sy = LayoutScaleY(m_Height);
    // The gauge's label on its tab and the gauge, in back-buffer pixels.
    const int x0 = int(176 * sx), y0 = int(424 * sy), x1 = int(472 * sx), y1 = int(474 * sy);
    auto region = [&](const std::vector<uint32_t>& p) {
        std::vector<uint32_t> out;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                out.push_back(p[size_t(y) * m_Width + size_t(x)] & 0xFFFFFF);
        return out;
    };
    struct Swing {
        int dx; // the cursor from the screen's centre column, back-buffer pixels
        bool reeling;
    };
    const Swing swings[] = {{0, false}, {-120, false}, {-240, false}, {240, false}, {170, true}, {-200, true}};
    std::vector<std::vector<uint32_t>> withRod;
    for (const Swing& s : swings) {
        m_Input.CursorAt(int(320 * sx) + s.dx, int(406 * sy));
        for (int i = 0; i < 3; ++i)
            hud.Update(s.reeling ? m_Input.Next({DIK_V}, false, true) : m_Input.Next({}, false, true), PHASE_FIGHT);
        withRod.push_back(
            Picture("rod_" + std::to_string(s.dx) + "_" + GetParam().name, [&] { hud.Render(Dev(), PHASE_FIGHT); }));
    }
    hud.m_RodReel.Release();
    const auto without = Picture(std::string("rod_none_") + GetParam().name, [&] { hud.Render(Dev(), PHASE_FIGHT); });
    // Where the widget may draw: 80 layout units to either side of the pivot
    // (320, 406), up to 80 above it, down to the gauge's top; it is looked
    // for over the lake below the read-outs (the wind arrow there sways).
    const int wx0 = int(240 * sx), wx1 = int(400 * sx), wy0 = int(326 * sy), wy1 = y0, lake = int(170 * sy);
    for (size_t i = 0; i < withRod.size(); ++i) {
        SCOPED_TRACE("cursor " + std::to_string(swings[i].dx) + (swings[i].reeling ? ", reeling" : ""));
        int rod = 0, outside = 0;
        for (size_t k = 0; k < without.size(); ++k) {
            const bool drawn = (withRod[i][k] & 0xFFFFFF) != (without[k] & 0xFFFFFF);
            const int x = int(k % m_Width), y = int(k / m_Width);
            rod += drawn;
            outside += drawn && y >= lake && (x < wx0 || x >= wx1 || y < wy0 || y >= wy1);
        }
        EXPECT_GT(rod, 400) << "the rod and reel are drawn";
        EXPECT_EQ(outside, 0) << "the widget reaches out of its place round the pivot";
        EXPECT_TRUE(region(withRod[i]) == region(without)) << "the rod stands over the gauge or its label";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, HudGlLegibleTest,
                         ::testing::Values(PictureSize{640, 480, "640"}, PictureSize{1280, 1024, "1280"}),
                         [](const ::testing::TestParamInfo<PictureSize>& info) {
                             return std::string(info.param.name);
                         });

// The panels laid flush with a screen's edge end inside it with their
// border: the lure change's two bands, the results board's header and its
// score bars. Along the rows each covers, the two columns next to the
// picture's outermost one at that edge show the lake as it shows just beside
// the panel's other end (the overlay's dimmer leaves the last column of a
// large back buffer as it was).
TEST_P(HudGlLegibleTest, PanelsEndInsideTheScreen)
{
    const float sx = LayoutScaleX(m_Width), sy = LayoutScaleY(m_Height);
    struct Edge {
        const char* what;
        int top, bottom; // layout rows the panel covers
        bool right;      // the edge it lies against
        int beside;      // a layout column past its other end
    };
    auto check = [&](const std::vector<uint32_t>& p, const Edge& e) {
        SCOPED_TRACE(e.what);
        int drawn = 0;
        for (int y = int((e.top + 4) * sy); y < int((e.bottom - 4) * sy); ++y)
            for (int k = 1; k < 3; ++k) {
                const int x = e.right ? int(m_Width) - 1 - k : k;
                const uint32_t a = p[size_t(y) * m_Width + size_t(x)];
                const uint32_t b = p[size_t(y) * m_Width + size_t(e.beside * sx)];
                for (int shift = 0; shift < 24; shift += 8)
                    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 3) {
                        ++drawn;
                        break;
                    }
            }
        EXPECT_EQ(drawn, 0) << "the panel runs on to the screen's edge";
    };

    CLureSelectOverlay overlay;
    overlay.SetLureFactory([](int32_t) -> CLure* { return new CLure; });
    ASSERT_EQ(overlay.Init(Dev(), nullptr, &m_Shared, nullptr), 1);
    for (int i = 0; i < 120 && overlay.m_OverlayState < LURE_OVERLAY_BROWSING; ++i)
        overlay.Update(m_Input.Next());
    const auto lure = Picture(std::string("lure_edges_") + GetParam().name, [&] { overlay.Render(Dev()); });
    check(lure, {"the upper band", 84, 140, true, 120});
    check(lure, {"the lower band", 328, 384, false, 520});

    CCatchStats stats;
    CResultsBoard board;
    ASSERT_NO_FATAL_FAILURE(BoardWaiting(board, stats));
    const auto rows = Picture(std::string("board_edges_") + GetParam().name, [&] { board.Render(Dev()); });
    check(rows, {"the header", 12, 68, false, 520});
    for (int row = 0; row < 10; ++row)
        check(rows, {"a score bar", 72 + 40 * row, 112 + 40 * row, true, 30});
}

// The temperature's degree sign stands on a plate of its own, level with the
// digits beside it: down a column through the plate the drawn rows make one
// run (no sliver of another cell above it), which starts and ends within a
// few rows of the digits' own.
TEST_P(HudGlLegibleTest, DegreePlateStandsLevelWithItsDigits)
{
    m_Profile.m_GameMode = GAME_MODE_TOURNAMENT;
    CGameHud hud;
    ASSERT_EQ(hud.Load(Dev(), &m_Shared, &m_Profile), 0);
    const auto p = Picture(std::string("degree_") + GetParam().name, [&] { hud.Render(Dev(), PHASE_FIGHT); });
    const float sx = LayoutScaleX(m_Width), sy = LayoutScaleY(m_Height);
    const uint32_t sky = 0xFF6C9EC8u;
    // The drawn runs down a layout column between rows 37 (below the points)
    // and 75.
    auto runs = [&](int column) {
        std::vector<std::pair<int, int>> out;
        const int x = int(column * sx);
        for (int y = int(37 * sy); y < int(75 * sy); ++y) {
            const bool drawn = (p[size_t(y) * m_Width + size_t(x)] & 0xFFFFFF) != (sky & 0xFFFFFF);
            if (drawn && (out.empty() || out.back().second != y))
                out.push_back({y, y + 1});
            else if (drawn)
                out.back().second = y + 1;
        }
        return out;
    };
    const auto digit = runs(137), degree = runs(180);
    ASSERT_EQ(digit.size(), 1u);
    ASSERT_EQ(degree.size(), 1u) << "more than the plate down the degree sign's column";
    EXPECT_LE(std::abs(degree[0].first - digit[0].first), int(4 * sy)) << "the plate's top";
    EXPECT_LE(std::abs(degree[0].second - digit[0].second), int(4 * sy)) << "the plate's foot";
}
