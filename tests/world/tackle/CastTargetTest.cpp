// The cast target: its range strip, its spin and bobbing point, and its
// answers to the mouse.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/ScreenMetrics.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/render/MathHelpers.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "host/input/HostInput.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"
#include "world/tackle/CastTarget.h"

namespace {

class CastTargetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp skips the test body, so no test runs on a target that did
        // not load.
        ASSERT_EQ(m_Target.Load(m_Gfx.Device(), &m_Models, &m_Textures), 1);
        // A camera 10 behind and 5 above the origin, looking at the target.
        m_Camera.m_Position = D3DXVECTOR3(0, 5, -10);
        m_Camera.LookAt(D3DXVECTOR3(0, 0, 10), D3DXVECTOR3(0, 1, 0));
        // The field of view is 50 degrees in radians.
        m_Camera.SetProjection(640, 480, 0.87266463f);
        m_Target.m_Placement.m_Position = D3DXVECTOR3(0, 0, 10);
        // With an identity frame the range strip starts at the world origin, so a target's
        // distance is just the length of its position.
        D3DXMatrixIdentity(&m_Frame);
    }

    // The target's place on the screen.
    POINT Screen()
    {
        // The matrices are worked out on a copy, so asking for the screen position leaves the
        // camera passed to Update as the test set it.
        CCamera c = m_Camera;
        c.GetWorldMatrix();
        c.SetViewFromWorld();
        D3DXVECTOR3 s;
        D3DXVec3Project(&s, &m_Target.m_Placement.m_Position, &g_ScreenViewport, &c.m_Projection, &c.m_View,
                        &g_IdentityMatrix);
        // The fraction of a pixel is cut off, since the cursor is set in whole pixels.
        return POINT{static_cast<int32_t>(s.x), static_cast<int32_t>(s.y)};
    }

    // Runs one update with the cursor at (x, y). The left button's previous state is given
    // outright instead of following from the last call, so a caller can make a press, a hold or a
    // release in a single step; the right button's previous state does carry over.
    void Step(int32_t x, int32_t y, bool left, bool wasLeft, bool moved, bool right = false)
    {
        HostInputSetCursor(x, y);
        m_Input.m_PrevMouseState = m_Input.m_MouseState;
        m_Input.m_PrevMouseState.rgbButtons[0] = wasLeft ? 0x80 : 0;
        m_Input.m_MouseState.rgbButtons[0] = left ? 0x80 : 0;
        m_Input.m_MouseState.rgbButtons[1] = right ? 0x80 : 0;
        // Movement comes from the mouse's relative x count, not from the cursor: a step may put
        // the cursor elsewhere and still count as unmoved.
        m_Input.m_MouseState.lX = moved ? 3 : 0;
        m_Input.m_MouseState.lY = 0;
        m_Target.Update(&m_Input, m_Frame, m_Camera);
    }

    NullDeviceScope m_Gfx;
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};
    CModelLibrary m_Models;
    CTextureLibrary m_Textures;
    CKeyMouseInput m_Input;
    CCastTarget m_Target;
    CCamera m_Camera;
    D3DXMATRIX m_Frame;
};

} // namespace

TEST_F(CastTargetTest, RangeStripReachesTheTarget)
{
    const struct {
        D3DXVECTOR3 target;
        float scale, yaw;
    } cases[] = {{{0, 0, 25}, 1.0f, 0.0f},
                 {{0, 0, 10}, 0.4f, 0.0f},
                 {{10, 0, 0}, 0.4f, 1.5707964f},
                 {{-3, 0, -4}, 0.2f, std::atan2(-3.0f, -4.0f)}};
    for (const auto& c : cases) {
        m_Target.m_Placement.m_Position = c.target;
        // No button and no movement: the update is needed only to work out the range matrix for
        // the new position.
        Step(0, 0, false, false, false);
        // The strip's far end (model z 25 after the mirror) lands on the target.
        D3DXVECTOR3 end;
        // The strip is 25 long, so its scale is the distance over 25: a target 10 away gives 0.4,
        // and 25 times 0.4 lands back on 10.
        TransformCoord(&end, D3DXVECTOR3(0, 0, 25), m_Target.m_RangeMatrix);
        EXPECT_NEAR(end.x, c.target.x, 1e-4f);
        EXPECT_NEAR(end.z, c.target.z, 1e-4f);
        // The length of the third row is the scale along the strip, whatever way it is turned. For
        // (-3, 0, -4) the distance is 5 and the scale 0.2.
        D3DXVECTOR3 z(m_Target.m_RangeMatrix._31, m_Target.m_RangeMatrix._32, m_Target.m_RangeMatrix._33);
        EXPECT_NEAR(Vec3Length(z), c.scale, 1e-5f);
    }
}

TEST_F(CastTargetTest, SpinAndBobbingPoint)
{
    NullDevice* null = m_Gfx.Null();
    float lowest = 1e9f, highest = -1e9f;
    // At 8 degrees an update, 45 updates make one full turn of 360, enough for the point to pass
    // both its lowest and its highest place.
    for (int i = 0; i < 45; ++i) {
        Step(0, 0, false, false, false);
        null->ClearCalls();
        m_Target.Draw(m_Gfx.Device());
        auto draws = null->Draws();
        ASSERT_GE(draws.size(), 3u);
        // The point is the last thing Draw issues, so the final recorded call is the one to
        // measure.
        const NullGfxCall* point = draws.back();
        lowest = std::min(lowest, point->world._42);
        highest = std::max(highest, point->world._42);
        // The point moves up and to the side together, at half size.
        EXPECT_NEAR(point->world._41, point->world._42, 1e-5f);
        EXPECT_NEAR(point->world._11, 0.5f, 1e-5f);
    }
    // The count reaches 360 and is not wrapped back to 0 there.
    EXPECT_EQ(m_Target.m_SpinDeg, 8 * 45);
    // The point is seen only once per update and may step over the exact ends of its range, hence
    // the wider tolerance.
    EXPECT_NEAR(lowest, 0.0f, 0.005f);
    EXPECT_NEAR(highest, 0.25f, 0.005f);

    // Unblocked the mark and point are drawn unlit; blocked they stay lit.
    null->ClearCalls();
    m_Target.Draw(m_Gfx.Device());
    EXPECT_EQ(null->Draws().back()->renderStates[D3DRS_LIGHTING], 0u);
    m_Target.m_Blocked = 1;
    // Lighting is turned on by hand because the unblocked draw before it ran unlit; a 1 recorded
    // afterwards then shows that the blocked draw did not switch it off.
    m_Gfx.Device()->SetRenderState(D3DRS_LIGHTING, 1);
    null->ClearCalls();
    m_Target.Draw(m_Gfx.Device());
    EXPECT_EQ(null->Draws().back()->renderStates[D3DRS_LIGHTING], 1u);
}

TEST_F(CastTargetTest, GrabDragAndRelease)
{
    // Taken once for all steps. They count on Update leaving the marker in place during a drag:
    // after being held 200 pixels away it is grabbed again at offset 0.
    POINT at = Screen();
    // The rows form one sequence on the same target, so dragging carries from each to the next and
    // their order matters. The reach is met at 15 pixels and missed at 16. Letting go of the left
    // button raises the request even when nothing was held, while the right button ends a drag
    // without raising it.
    const struct {
        const char* what;
        int32_t dx;
        bool blocked, left, wasLeft, moved, right;
        int32_t dragging, release;
    } steps[] = {
        {"hover without a button", 0, false, false, false, true, false, 0, 0},
        {"press without moving", 0, false, true, false, false, false, 0, 0},
        {"16 pixels away does not grab", 16, false, true, true, true, false, 0, 0},
        {"release anywhere asks to cast", 100, false, false, true, false, false, 0, 1},
        {"only for one update", 100, false, false, false, false, false, 0, 0},
        {"blocked cannot be grabbed", 0, true, true, false, true, false, 0, 0},
        {"grab on the marker", 15, false, true, false, true, false, 1, 0},
        {"held while dragged away", 200, true, true, true, true, false, 1, 0},
        {"let go", 200, false, false, true, false, false, 0, 1},
        {"grab again", 0, false, true, false, true, false, 1, 0},
        {"the right button drops it", 0, false, true, true, false, true, 0, 0},
    };
    for (const auto& s : steps) {
        // Blocking is set before the update because it decides whether that update may start a
        // drag.
        m_Target.m_Blocked = s.blocked ? 1 : 0;
        Step(at.x + s.dx, at.y, s.left, s.wasLeft, s.moved, s.right);
        EXPECT_EQ(m_Target.m_Dragging, s.dragging) << s.what;
        EXPECT_EQ(m_Target.m_ReleaseRequest, s.release) << s.what;
    }
}
