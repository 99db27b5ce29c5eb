// What every menu screen shares, on a small screen of three rows over the
// two-button bar (go on, back): the fades and their sounds, the guards on the
// decide keys, the rows and the bar, and a device reset.
#include "frontend/screens/MenuScreen.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/ScreenMetrics.h"
#include "engine/app/SharedResources.h"
#include "engine/platform/PlayerProfile.h"
#include "frontend/screens/MenuTestSupport.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"
#include "support/SoundIdRecorder.h"
#include "support/TestPresentParams.h"

namespace {

// The smallest menu screen that still has rows and a bar. It notes each decide and each end of the
// leave, and passes the decide on to the base class, so that recording does not change what is
// tested.
class CProbeScreen : public CMenuScreen {
public:
    HRESULT Load(IDirect3DDevice8* device, CSoundDevice*, CSharedResources*, CPlayerProfile*) override
    {
        // Besides the number of rows this is the cursor's index for the back row, so 3 means the
        // bar here.
        m_ItemCount = 3;
        LayoutHitRects();
        m_List.Load(device, 1, 3);
        m_Bar.SetMode(BUTTON_BAR_OK_BACK);
        return 0;
    }
    int32_t OnDecide() override
    {
        m_Decides.push_back(m_Frame);
        return CMenuScreen::OnDecide();
    }
    void OnLeaveDone() override { ++m_LeaveDone; }

    int32_t m_Frame = 0;            // the caller's frame count
    std::vector<int32_t> m_Decides; // the frames in which a decide ran
    int32_t m_LeaveDone = 0;
};

// The member order matters: m_Sounds is built from m_Shared and m_Profile and must follow them,
// and m_Screen comes last so that it is destroyed before everything it was loaded with.
class MenuScreenTest : public ::testing::Test {
protected:
    NullDeviceScope m_Gfx;
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};
    MenuTestInput m_Input;
    CSharedResources m_Shared;
    CPlayerProfile m_Profile;
    SoundIdRecorder m_Sounds{m_Shared.m_SoundBank, &m_Profile};
    CProbeScreen m_Screen;

    void SetUp() override
    {
        ASSERT_TRUE(m_Sounds.Ok());
        ASSERT_EQ(m_Screen.LoadCommon(m_Gfx.Device(), m_Sounds.Device(), &m_Shared, &m_Profile), 0);
    }
    // The table tests also call this by hand before each LoadCommon: the first row drops what
    // SetUp loaded, and the last load is left for the framework's own call, so loads and deletes
    // stay paired.
    void TearDown() override { m_Screen.DeleteCommon(); }

    // Faded in, the list open and every sound so far taken.
    void Open()
    {
        // Takes about 46 updates, 32 of fade and 14 for the list; the limit of 100 keeps a screen
        // that never opens from hanging the test.
        for (int i = 0;
             i < 100 && !(m_Screen.m_State == MENU_STATE_INTERACTIVE && m_Screen.m_List.m_State == MENU_LIST_OPEN);
             ++i) {
            m_Screen.UpdateCommon(m_Input.Next());
        }
        ASSERT_EQ(m_Screen.m_List.m_State, MENU_LIST_OPEN);
        m_Sounds.Take();
    }
    // The colours of the quad's four corners.
    std::vector<uint32_t> QuadColours()
    {
        std::vector<uint32_t> out;
        uint8_t* data = nullptr;
        IDirect3DVertexBuffer8* vb = m_Screen.m_ScreenQuad.m_Buffer;
        // An empty result never equals the four colours of Grey, so a missing buffer or failed
        // lock shows up as a failed comparison.
        if (!vb || FAILED(vb->Lock(0, 4 * sizeof(SpriteVertex), &data, D3DLOCK_READONLY)) || !data) return out;
        const SpriteVertex* v = reinterpret_cast<const SpriteVertex*>(data);
        for (int i = 0; i < 4; ++i)
            out.push_back(v[i].colour);
        vb->Unlock();
        return out;
    }
    static std::vector<uint32_t> Grey(uint32_t level)
    {
        // Opaque, with the level in red, green and blue: 8 gives 0xFF080808. The level has to stay
        // within 0 to 255, or the channels run into each other.
        return std::vector<uint32_t>(4, 0xFF000000u | level << 16 | level << 8 | level);
    }
};

} // namespace

TEST_F(MenuScreenTest, EachFadeTakesThirtyTwoFramesTheFadeInEndsWithItsSoundTheFadeOutWithDone)
{
    EXPECT_EQ(QuadColours(), Grey(0)) << "the screen starts black";
    struct Check {
        int frame;
        uint32_t level;
    };
    // The fade adds 8 a frame: 16 * 8 = 128 and 31 * 8 = 248, while 32 * 8 = 256 is held at 255.
    const Check in[] = {{1, 8}, {16, 128}, {31, 248}, {32, 255}};
    int frame = 0;
    for (const Check& c : in) {
        while (frame < c.frame) {
            EXPECT_EQ(m_Screen.m_State, MENU_STATE_FADE_IN) << frame;
            m_Screen.UpdateCommon(m_Input.Next());
            ++frame;
            EXPECT_EQ(m_Sounds.Take(), frame == 32 ? std::vector<int32_t>{0} : std::vector<int32_t>{}) << frame;
        }
        EXPECT_EQ(QuadColours(), Grey(c.level)) << c.frame;
    }
    EXPECT_EQ(m_Screen.m_State, MENU_STATE_INTERACTIVE);

    // Leaving without closing the list: the fade-out starts in the next
    // update and ends, black, with done in the 32nd after it.
    m_Screen.BeginLeave(0);
    m_Screen.UpdateCommon(m_Input.Next());
    EXPECT_EQ(m_Screen.m_State, MENU_STATE_FADE_OUT);
    // Counts down by 8 from 255: 255 - 31 * 8 = 7, and the last step stops at 0 instead of going
    // to -1. The update that only changed the state is not counted.
    const Check out[] = {{1, 247}, {16, 127}, {31, 7}, {32, 0}};
    frame = 0;
    for (const Check& c : out) {
        while (frame < c.frame) {
            EXPECT_EQ(m_Screen.m_Done, 0) << frame;
            m_Screen.UpdateCommon(m_Input.Next());
            ++frame;
        }
        EXPECT_EQ(QuadColours(), Grey(c.level)) << c.frame;
    }
    EXPECT_EQ(m_Screen.m_Done, 1);
    EXPECT_EQ(m_Screen.m_LeaveDone, 1);
    // The scene's extra update after done stays black and reports the end again.
    m_Screen.UpdateCommon(m_Input.Next());
    EXPECT_EQ(QuadColours(), Grey(0));
    EXPECT_EQ(m_Screen.m_LeaveDone, 2);
    EXPECT_TRUE(m_Sounds.Take().empty());
}

TEST_F(MenuScreenTest, KeysWaitOutTheGuardRowClicksDecideAtOnceBarClicksOneFrameLater)
{
    struct Step {
        enum Kind { NONE, RETURN, CLICK_ROW, CLICK_BUTTON, HOVER_BUTTON } kind;
        int arg;
    };
    const Step none{Step::NONE, 0}, ret{Step::RETURN, 0};
    struct Row {
        const char* name;
        bool onBackRow;
        std::vector<Step> steps;
        std::vector<int32_t> decides; // frames, from 1
        std::vector<int32_t> sounds;
        int32_t leaving, cursor;
    };
    // The expected sounds are 2 for the bar's first button, 1 for its second, 3 for a decided row
    // and 4 for the cursor coming onto the bar. Only a row or the second button sets leaving,
    // which is why a held Return on the first can decide twice.
    const Row rows[] = {
        {"Return held: at once, then only after more than 150 ms",
         true,
         std::vector<Step>(12, ret),
         {1, 11},
         {2, 2},
         0,
         3},
        {"a row click right after a key decide decides at once",
         true,
         {ret, {Step::CLICK_ROW, 1}},
         {1, 2},
         {2, 3},
         1,
         1},
        {"a bar click right after a key decide decides in the next frame",
         true,
         {ret, {Step::CLICK_BUTTON, 1}, none},
         {1, 3},
         {2, 1},
         1,
         3},
        {"a bar click from a row takes the cursor to the bar, then decides",
         false,
         {{Step::CLICK_BUTTON, 0}, none},
         {2},
         {4, 2},
         0,
         3},
        {"a row click with Return held too soon after a decide",
         true,
         {ret, {Step::CLICK_ROW, 2}},
         {1, 2},
         {2, 3},
         1,
         2},
        {"the mouse onto the bar from a row: the back row, with one sound",
         false,
         {{Step::HOVER_BUTTON, 1}, {Step::HOVER_BUTTON, 1}, none},
         {},
         {4},
         0,
         3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        ASSERT_EQ(m_Screen.LoadCommon(m_Gfx.Device(), m_Sounds.Device(), &m_Shared, &m_Profile), 0);
        // Load does not touch this list, so the decides of the row before would still be in it.
        m_Screen.m_Decides.clear();
        Open();
        if (row.onBackRow) {
            m_Screen.m_Cursor = m_Screen.m_ItemCount;
        }
        // The clock on a whole millisecond, so that the guard's frames are exact.
        HostClockSetMicros((HostClockMicros() / 1000000 + 1) * 1000000);
        // Frame 1 falls 16.667 ms after the whole second and frame 10 at 166.670 ms. In whole
        // milliseconds these are 16 and 166, exactly 150 apart, which is not yet more than the
        // guard; frame 11, at 183, is the first to pass, hence {1, 11} for a held Return.
        m_Screen.m_Frame = 0;
        for (const Step& s : row.steps) {
            ++m_Screen.m_Frame;
            CKeyMouseInput* in = nullptr;
            const bool onBar = s.kind == Step::CLICK_BUTTON || s.kind == Step::HOVER_BUTTON;
            const CIntRect* rect = s.kind == Step::CLICK_ROW ? &m_Screen.m_HitRects[s.arg]
                                   : onBar                   ? &m_Screen.m_Bar.m_Rects[s.arg]
                                                             : nullptr;
            if (rect) {
                m_Input.CursorAt((rect->m_Left + rect->m_Right) / 2, (rect->m_Top + rect->m_Bottom) / 2);
            }
            // Return is held as well for a click on row 2, and not for other rows, so a new table
            // entry that clicks row 2 gets the key too.
            const bool returnHeld = s.kind == Step::RETURN || (s.kind == Step::CLICK_ROW && s.arg == 2);
            in =
                m_Input.Next(returnHeld ? std::initializer_list<uint8_t>{DIK_RETURN} : std::initializer_list<uint8_t>{},
                             rect != nullptr && s.kind != Step::HOVER_BUTTON, s.kind == Step::HOVER_BUTTON);
            m_Screen.UpdateCommon(in);
        }
        EXPECT_EQ(m_Screen.m_Decides, row.decides);
        EXPECT_EQ(m_Sounds.Take(), row.sounds);
        EXPECT_EQ(m_Screen.m_Leaving, row.leaving);
        EXPECT_EQ(m_Screen.m_Cursor, row.cursor);
        m_Input.CursorAt(-100, -100);
    }
}

TEST_F(MenuScreenTest, AfterADeviceResetTheScreenIsBrightAndItsRowsFollowTheNewSize)
{
    struct Row {
        const char* name;
        int fadeFrames; // updates before the reset; 0: open first
        std::vector<uint32_t> afterNextUpdate;
    };
    // Ten updates come before the reset, so the next one is the 11th of the fade: 11 * 8 = 88.
    const Row rows[] = {
        {"in the middle of the fade-in, the next update darkens it again", 10, Grey(88)},
        {"interactive, it stays bright", 0, Grey(255)},
    };
    const D3DVIEWPORT8 saved = g_ScreenViewport;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        ASSERT_EQ(m_Screen.LoadCommon(m_Gfx.Device(), m_Sounds.Device(), &m_Shared, &m_Profile), 0);
        if (row.fadeFrames > 0) {
            for (int i = 0; i < row.fadeFrames; ++i)
                m_Screen.UpdateCommon(m_Input.Next());
        } else {
            Open();
        }
        // Direct3D 8 refuses Reset while resources in the default pool are alive, so the screen
        // gives its own up first.
        ASSERT_EQ(m_Screen.InvalidateCommon(), 0);
        m_Gfx.Device()->EndScene();
        D3DPRESENT_PARAMETERS params = TestPresentParams(1280, 960);
        ASSERT_EQ(m_Gfx.Device()->Reset(&params), D3D_OK) << "nothing of the default pool left";
        m_Gfx.Device()->BeginScene();
        // Set before RestoreCommon, which lays out the rows for the new size: twice 640 by 480, so
        // row 1 goes from 310 to 366 and the click below at y 330 lands in it.
        g_ScreenViewport = D3DVIEWPORT8{0, 0, 1280, 960, 0, 1};
        g_ScreenScaleX = 2.0f;
        g_ScreenScaleY = 2.0f;
        ASSERT_EQ(m_Screen.RestoreCommon(m_Gfx.Device()), 0);
        EXPECT_EQ(QuadColours(), Grey(255));
        for (int i = 0; i < 3; ++i) {
            const CIntRect& r = m_Screen.m_HitRects[i];
            EXPECT_EQ(r.m_Left, 66) << i;
            EXPECT_EQ(r.m_Top, 2 * (121 + 34 * i)) << i;
            EXPECT_EQ(r.m_Right, 402) << i;
            EXPECT_EQ(r.m_Bottom, 2 * (149 + 34 * i)) << i;
        }
        const CIntRect& back = m_Screen.m_HitRects[3];
        EXPECT_EQ(back.m_Left, 0);
        EXPECT_EQ(back.m_Top, 832);
        EXPECT_EQ(back.m_Right, 224);
        EXPECT_EQ(back.m_Bottom, 896);
        m_Screen.UpdateCommon(m_Input.Next());
        EXPECT_EQ(QuadColours(), row.afterNextUpdate);
        // A click on the moved row decides it.
        if (row.fadeFrames == 0) {
            m_Input.CursorAt(200, 2 * 155 + 20);
            m_Screen.UpdateCommon(m_Input.Next({}, true));
            EXPECT_EQ(m_Screen.m_Cursor, 1);
            EXPECT_EQ(m_Screen.m_Leaving, 1);
            m_Input.CursorAt(-100, -100);
        }
        // Not restored afterwards: the next row deletes and loads the screen anew. The viewport
        // and scales are globals, so they go back to the small size for later tests.
        m_Screen.InvalidateCommon();
        m_Gfx.Device()->EndScene();
        params = TestPresentParams(640, 480);
        ASSERT_EQ(m_Gfx.Device()->Reset(&params), D3D_OK);
        m_Gfx.Device()->BeginScene();
        g_ScreenViewport = saved;
        g_ScreenScaleX = 1.0f;
        g_ScreenScaleY = 1.0f;
    }
}
