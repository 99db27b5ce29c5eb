// The camera rig through its own interface: the glide behind the boat, the
// goal kept off the shore above the water, the view switched under water
// with its far plane, and the reflection camera mirrored below the surface.
#include "stage/play/parts/CameraRig.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Model.h"
#include "support/NullDeviceScope.h"
#include "support/TriangleBuffers.h"

namespace {

using V = D3DXVECTOR3;

void ExpectNear(const V& got, const V& want, float tolerance = 1e-5f)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// An empty lake round a boat at the origin, facing +z, with a shore wall
// that can be given.
class CameraRigTest : public ::testing::Test {
protected:
    // The shore as one wall across z = 5 from x, y = -10 to 10, facing the boat (-z).
    void BuildShoreWall()
    {
        ASSERT_EQ(m_Shore.Build(m_Made.MakeList({{V(-10, -10, 5), V(0, 10, 5), V(10, -10, 5)}}), 0), 1);
        ASSERT_EQ(m_Shore.GetTriangleCount(), 1u);
    }

    CameraRigWorld World()
    {
        const D3DXMATRIX deck = m_Boat.GetDeckMatrix();
        return CameraRigWorld{.boat = m_Boat,
                              .deck = D3DXVECTOR3(deck._41, deck._42, deck._43),
                              .angler = m_Angler,
                              .rod = m_Rod,
                              .target = m_Target,
                              .bottom = m_Bottom,
                              .structures = m_Structures,
                              .shore = m_Shore,
                              .lure = nullptr,
                              .engagedFish = nullptr};
    }

    NullDeviceScope m_Gfx{NullDeviceScope::DeviceOnly{}};
    IDirect3DDevice8* m_Device = m_Gfx.Device();
    TriangleBuffers m_Made{m_Device};
    CBoat m_Boat;
    CAngler m_Angler;
    CFishingRod m_Rod;
    CCastTarget m_Target;
    CLakeBottom m_Bottom;
    CStructureSet m_Structures;
    CCollisionMesh m_Shore;
    CStageCameraRig m_Rig;
};

// Behind the boat at the origin the goal is 1.98 up and 1.22 back,
// (0, 1.98, -1.22); each glide goes 7 % of the way there, and a camera that
// would end in the band over the surface is put below it.
TEST_F(CameraRigTest, GlideToBoatGoesSevenPercentOfTheWayOffTheSurface)
{
    struct Case {
        const char* what;
        V from;
        V to;
        float moved;
    } cases[] = {
        {"10 above the goal", V(0, 11.98f, -1.22f), V(0, 11.28f, -1.22f), 0.7f},
        {"10 to the side", V(10, 1.98f, -1.22f), V(9.3f, 1.98f, -1.22f), 0.7f},
        {"at the goal", V(0, 1.98f, -1.22f), V(0, 1.98f, -1.22f), 0.0f},
        // 0.07 of 2.16 up would end at -0.0288, inside the band: held at -0.1.
        {"just under the surface", V(0, -0.18f, -1.22f), V(0, -0.1f, -1.22f), 0.08f},
        // 0.07 of 3 up ends at -0.81, under the band.
        {"deeper", V(0, -1.02f, -1.22f), V(0, -0.81f, -1.22f), 0.21f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Rig.PlaceAt(c.from, V(0, 0, 10));
        EXPECT_NEAR(m_Rig.GlideToBoat(World()), c.moved, 1e-5f);
        ExpectNear(m_Rig.Camera().m_Position, c.to);
    }
}

// The shore stops a goal above the water: a goal past the wall comes back
// to it and then half a unit off it; one nearer than half a unit is pushed
// out to half a unit; under the water, or not asked, the goal stays.
TEST_F(CameraRigTest, GoalIsKeptOffTheShoreAboveTheWater)
{
    BuildShoreWall();
    struct Case {
        const char* what;
        V from;
        V goal;
        int32_t shore;
        V want;
    } cases[] = {
        {"past the wall", V(0, 1, 0), V(0, 1, 10), 1, V(0, 1, 4.5f)},
        {"0.2 before the wall", V(0, 1, 0), V(0, 1, 4.8f), 1, V(0, 1, 4.5f)},
        {"well before the wall", V(0, 1, 0), V(0, 1, 2), 1, V(0, 1, 2)},
        {"just above -0.05", V(0, -0.04f, 0), V(0, -0.04f, 10), 1, V(0, -0.04f, 4.5f)},
        {"under the water", V(0, -0.1f, 0), V(0, -0.1f, 10), 1, V(0, -0.1f, 10)},
        {"the shore not asked", V(0, 1, 0), V(0, 1, 10), 0, V(0, 1, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Rig.PlaceAt(c.from, V(0, 0, 1));
        V goal = c.goal;
        m_Rig.CorrectGoal(World(), &goal, 0, 0, c.shore);
        ExpectNear(goal, c.want);
    }
}

// Below the surface the view is under water with a far plane of 20; back
// above it the far plane is 400 again. The projection's depth scale is
// far / (far - 0.1).
TEST_F(CameraRigTest, ViewSwitchesUnderWaterWithItsFarPlane)
{
    struct Step {
        float y;
        bool under;
        int32_t flag;
        float depthScale; // 0: the projection as it was
    } steps[] = {
        {1.0f, false, 0, 0.0f},           {-0.5f, true, 1, 20.0f / 19.9f},
        {-0.01f, true, 1, 20.0f / 19.9f}, {0.0f, false, 0, 400.0f / 399.9f},
        {2.0f, false, 0, 0.0f},
    };
    m_Rig.SetProjection(m_Device, 0.5f, 100.0f);
    float previous = m_Rig.Camera().m_Projection._33;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.y);
        m_Rig.PlaceAt(V(0, s.y, 0), V(0, s.y, 1));
        EXPECT_EQ(m_Rig.UpdateView(m_Device), s.under);
        EXPECT_EQ(m_Rig.UnderWater(), s.flag);
        const float scale = m_Rig.Camera().m_Projection._33;
        EXPECT_NEAR(scale, s.depthScale == 0.0f ? previous : s.depthScale, 1e-5f);
        previous = scale;
    }
    EXPECT_FLOAT_EQ(m_Rig.Camera().m_FovY, CAMERA_FOV_Y_LOWER);
}

// The reflection camera stands as far below the surface as the camera
// stands above it and looks at the target mirrored the same way; it takes
// the screen's projection only when asked.
TEST_F(CameraRigTest, ReflectionCameraIsMirroredBelowTheSurface)
{
    m_Rig.ResetReflectionCamera();
    m_Rig.PlaceAt(V(1, 2, 3), V(4, 5, 6));
    const CCamera& plain = m_Rig.MirrorReflectionCamera(false);
    ExpectNear(plain.m_Position, V(1, -2, 3));
    const float third = 0.57735027f; // 1 / sqrt(3): toward (4, -5, 6) from (1, -2, 3)
    ExpectNear(V(plain.m_Orientation._31, plain.m_Orientation._32, plain.m_Orientation._33), V(third, -third, third));
    EXPECT_FLOAT_EQ(plain.m_FovY, 1.5707964f);
    const CCamera& screen = m_Rig.MirrorReflectionCamera(true);
    EXPECT_FLOAT_EQ(screen.m_FovY, CAMERA_FOV_Y);
}

} // namespace
