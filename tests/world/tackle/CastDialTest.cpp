// The cast dial's layout, its answers to the mouse and its states.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/KeyMouseInput.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "host/input/HostInput.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"
#include "world/tackle/CastDial.h"

namespace {

class CastDialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Models.SetPackName("cmn.mpk");
        m_Textures.SetPackName("aso.tpk");
        ASSERT_EQ(m_Dial.Load(m_Gfx.Device(), &m_Models, &m_Textures), 1);
    }

    // One update with the cursor at (x, y) and the left button down or up
    // (its previous state as given).
    void Step(int32_t x, int32_t y, bool down, bool wasDown = false)
    {
        HostInputSetCursor(x, y);
        m_Input.m_PrevMouseState = m_Input.m_MouseState;
        m_Input.m_PrevMouseState.rgbButtons[0] = wasDown ? 0x80 : 0;
        m_Input.m_MouseState.rgbButtons[0] = down ? 0x80 : 0;
        D3DXMATRIX camera;
        D3DXMatrixIdentity(&camera);
        m_Dial.Update(&m_Input, camera, camera, camera);
    }

    void Open()
    {
        for (int i = 0; i < 21; ++i) {
            Step(0, 0, false);
        }
        ASSERT_EQ(m_Dial.m_DialState, CAST_DIAL_OPEN);
    }

    NullDeviceScope m_Gfx;
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};
    CModelLibrary m_Models;
    CTextureLibrary m_Textures;
    CKeyMouseInput m_Input;
    CCastDial m_Dial;
};

void ExpectRect(const CIntRect& r, int32_t l, int32_t t, int32_t rr, int32_t b, const char* what)
{
    EXPECT_EQ(r.m_Left, l) << what;
    EXPECT_EQ(r.m_Top, t) << what;
    EXPECT_EQ(r.m_Right, rr) << what;
    EXPECT_EQ(r.m_Bottom, b) << what;
}

} // namespace

TEST_F(CastDialTest, RectanglesFollowTheViewport)
{
    ExpectRect(m_Dial.m_DragRect, 232, 380, 410, 448, "drag at 640");
    ExpectRect(m_Dial.m_ButtonRect, 286, 398, 354, 422, "button at 640");
    NullDeviceScope big(1024, 768);
    EXPECT_EQ(m_Dial.RestoreDeviceObjects(big.Device()), 0);
    ExpectRect(m_Dial.m_DragRect, 371, 608, 656, 716, "drag at 1024");
    ExpectRect(m_Dial.m_ButtonRect, 457, 636, 566, 675, "button at 1024");
}

TEST_F(CastDialTest, OpensOverTwentyUpdatesAndClosesAgain)
{
    EXPECT_EQ(m_Dial.m_DialState, CAST_DIAL_OPENING);
    EXPECT_EQ(m_Dial.m_Fade, 0.0f);
    // A click on the button while opening does nothing.
    Step(320, 410, true);
    EXPECT_EQ(m_Dial.m_CastFlag, 0);
    int updates = 1;
    while (m_Dial.m_DialState == CAST_DIAL_OPENING && updates < 100) {
        Step(0, 0, false);
        ++updates;
    }
    EXPECT_EQ(updates, 20); // 0.05 added 20 times in floats is above 1
    EXPECT_EQ(m_Dial.m_Fade, 1.0f);

    // The placement lies 3 ahead and 1 below the camera, scaled by the fade.
    EXPECT_NEAR(m_Dial.m_Placement.m_Position.z, 3.0f, 1e-6f);
    EXPECT_NEAR(m_Dial.m_Placement.m_Position.y, -1.0f, 1e-6f);

    m_Dial.Close();
    EXPECT_EQ(m_Dial.m_CastFlag, 1);
    int closing = 0;
    while (m_Dial.m_DialState == CAST_DIAL_CLOSING && closing < 100) {
        Step(0, 0, false);
        ++closing;
    }
    EXPECT_EQ(m_Dial.m_DialState, CAST_DIAL_CLOSED);
    EXPECT_EQ(m_Dial.m_Fade, 0.0f);
    // Closing a closed dial runs the closing state once more.
    m_Dial.Close();
    EXPECT_EQ(m_Dial.m_DialState, CAST_DIAL_CLOSING);
    Step(0, 0, false);
    EXPECT_EQ(m_Dial.m_DialState, CAST_DIAL_CLOSED);

    m_Dial.Reset();
    EXPECT_EQ(m_Dial.m_DialState, CAST_DIAL_OPENING);
    EXPECT_EQ(m_Dial.m_CastFlag, 0);
}

TEST_F(CastDialTest, ButtonClosesWithoutMovingTheAngle)
{
    Open();
    m_Dial.m_SteerAngle = 0.3f;
    int32_t spin = m_Dial.m_SpinDeg;
    Step(320, 410, true);
    EXPECT_EQ(m_Dial.m_DialState, CAST_DIAL_CLOSING);
    EXPECT_EQ(m_Dial.m_CastFlag, 1);
    EXPECT_EQ(m_Dial.m_SteerAngle, 0.3f);
    EXPECT_EQ(m_Dial.m_SpinDeg, spin);
}

TEST_F(CastDialTest, DraggingSetsTheSteeringAngle)
{
    Open();
    const struct {
        const char* what;
        int32_t x, y;
        float angle;
    } cases[] = {
        {"right of the pivot", 400, 412, 1.5707964f},
        {"left of the pivot", 240, 412, -1.5707964f},
        {"above the pivot", 320, 385, 0.0f},
        {"up and right", 342, 390, std::atan2(22.0f, 22.0f * 72.0f / 22.0f)},
    };
    for (const auto& c : cases) {
        Step(c.x, c.y, true); // a fresh press inside the drag area
        EXPECT_EQ(m_Dial.m_Dragging, 1) << c.what;
        EXPECT_NEAR(m_Dial.m_SteerAngle, c.angle, 1e-4f) << c.what;
        Step(c.x, c.y, false, true); // let go
        EXPECT_EQ(m_Dial.m_Dragging, 0) << c.what;
    }
    // Held down, the drag follows the cursor out of the area too.
    Step(400, 412, true);
    Step(600, 300, true, true);
    EXPECT_EQ(m_Dial.m_Dragging, 1);
    EXPECT_GT(m_Dial.m_SteerAngle, 0.5f);
}

TEST_F(CastDialTest, AngleReturnsToStraightAhead)
{
    Open();
    const struct {
        float start;
        float steps[3];
    } cases[] = {{0.12f, {0.07f, 0.02f, 0.0f}}, {-0.12f, {-0.07f, -0.02f, 0.0f}}};
    for (const auto& c : cases) {
        m_Dial.m_SteerAngle = c.start;
        int32_t spin = m_Dial.m_SpinDeg;
        for (float want : c.steps) {
            Step(0, 0, false);
            EXPECT_NEAR(m_Dial.m_SteerAngle, want, 1e-6f);
        }
        EXPECT_EQ(m_Dial.m_SpinDeg, spin + 12);
    }
}

TEST_F(CastDialTest, DrawSetsAndResetsTheReflectionStage)
{
    Open();
    NullDevice* null = m_Gfx.Null();
    null->ClearCalls();
    m_Dial.Draw(m_Gfx.Device());
    auto draws = null->Draws();
    ASSERT_GE(draws.size(), 3u);
    EXPECT_NE(draws[0]->textures[1], nullptr);     // the ring and spin models add the reflection
    EXPECT_EQ(draws.back()->textures[1], nullptr); // the ball does not
    EXPECT_EQ(draws.back()->renderStates[D3DRS_ZENABLE], 0u);
    // The ball sits 0.4 ahead of the dial's centre at the steering angle.
    EXPECT_NEAR(draws.back()->world._43, 3.4f, 1e-4f);
    m_Dial.Release();
}
