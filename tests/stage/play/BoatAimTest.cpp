// The boat and the aim through their own interface, in a movement area of a
// few hand-made walls: the hull points' push out of the area, the steering
// stopped at its edge, and the cast target kept in reach off the shore.
#include "stage/play/parts/BoatAim.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/KeyMouseInput.h"
#include "support/NullDeviceScope.h"
#include "support/TriangleBuffers.h"

namespace {

using V = D3DXVECTOR3;

// Upright walls reaching from y = -10 to 10, each facing the open water.
// The boat's hull points stand 0.5 up at x = -1 and 1, z = 3 (the bow) and
// -3.2 (the stern).
const MeshTriangle kFrontWall = {V(-40, -10, 4), V(0, 10, 4), V(40, -10, 4)};         // z = 4, facing -z
const MeshTriangle kSideWall = {V(3.5f, -10, 40), V(3.5f, 10, 0), V(3.5f, -10, -40)}; // x = 3.5, facing -x
const MeshTriangle kNearSideWall = {V(2.5f, -10, 40), V(2.5f, 10, 0), V(2.5f, -10, -40)};
// A channel just wider than the boat: walls at x = -1.05 and 1.05.
const MeshTriangle kChannelLeft = {V(-1.05f, -10, -40), V(-1.05f, 10, 0), V(-1.05f, -10, 40)};
const MeshTriangle kChannelRight = {V(1.05f, -10, 40), V(1.05f, 10, 0), V(1.05f, -10, -40)};
// A bank sloping up away from the boat, its normal (-0.8, 0.6, 0), through
// (3.5, 0.5) at the hull points' height.
const MeshTriangle kSlopedBank = {V(-4.375f, -10, 40), V(10.625f, 10, 0), V(-4.375f, -10, -40)};
// The shore the aim may not cross: z = 22, facing the boat.
const MeshTriangle kShoreWall = {V(-40, -10, 22), V(0, 10, 22), V(40, -10, 22)};

void ExpectNear(const V& got, const V& want, float tolerance = 1e-4f)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// The arrows held as the stick.
class StickInput : public CKeyMouseInput {
public:
    float PadStickX(int32_t) override { return m_X; }
    float PadStickY(int32_t) override { return m_Y; }

    float m_X = 0;
    float m_Y = 0;
};

// A boat at a given place facing +z, the angler at the origin.
class BoatAimTest : public ::testing::Test {
protected:
    void SetUp() override { m_Angler.m_Transform.m_Position = V(0, 0, 0); }

    void PlaceBoat(const V& position)
    {
        m_Boat.m_Placement.m_Position = position;
        m_Boat.m_Placement.GetWorldMatrix();
    }

    NullDeviceScope m_Gfx{NullDeviceScope::DeviceOnly{}};
    TriangleBuffers m_Made{m_Gfx.Device()};
    CCollisionMesh m_Area;
    CCollisionMesh m_Shore;
    CBoat m_Boat;
    CAngler m_Angler;
    CCastDial m_Dial;
    CCastTarget m_Target;
    CGameSound m_Sound;
    CCamera m_Camera;
    StagePlayParams m_Params;
    StickInput m_Input;
    CBoatAim m_Aim;
};

} // namespace

// Each hull point within 0.1 of a wall in front of it counts, and pushes the
// boat along the wall's level normal to 0.103 off it; the pushes add up.
// A boat across a wall has no point touching it, but its sides cross it.
TEST_F(BoatAimTest, HullPointsAgainstTheArea)
{
    struct Case {
        const char* what;
        std::vector<MeshTriangle> walls;
        V position;
        int32_t hits;
        V push;
        int32_t edges;
    } cases[] = {
        {"clear of the front wall", {kFrontWall}, V(0, 0, 0), 0, V(0, 0, 0), 0},
        // The bow points at z = 3.95: each pushed 0.053 back.
        {"bow 0.05 off the front wall", {kFrontWall}, V(0, 0, 0.95f), 2, V(0, 0, -0.106f), 0},
        {"bow 0.15 off the front wall", {kFrontWall}, V(0, 0, 0.85f), 0, V(0, 0, 0), 0},
        // Right points 0.05 off the side wall; the right bow point is 0.08
        // off the front wall too, and the nearer side wall pushes it; the left
        // bow point is pushed 0.023 by the front wall.
        {"in the corner", {kFrontWall, kSideWall}, V(2.45f, 0, 0.92f), 3, V(-0.106f, 0, -0.023f), 0},
        // Right points 0.04 off the bank: pushed 0.063 along (-0.8, 0.6, 0),
        // its upward part dropped.
        {"beside a sloping bank", {kSlopedBank}, V(2.45f, 0, 0), 2, V(-0.1008f, 0, 0), 0},
        // The bow points at z = 4.2, behind the wall.
        {"across the front wall", {kFrontWall}, V(0, 0, 1.2f), 0, V(0, 0, 0), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCollisionMesh area;
        ASSERT_EQ(area.Build(m_Made.MakeList(c.walls), 0), 1);
        PlaceBoat(c.position);
        V push(9, 9, 9);
        EXPECT_EQ(CBoatAim::BoatHitsArea(m_Boat, area, &push), c.hits);
        ExpectNear(push, c.push);
        EXPECT_EQ(CBoatAim::BoatEdgesHit(m_Boat, area), c.edges);
    }
}

// One frame's steering: a move or a turn touching a wall is pushed out and
// stands; one that leaves the boat across a wall, or still touching after
// the push, is taken back.
TEST_F(BoatAimTest, SteeringStopsAtTheAreasEdge)
{
    struct Case {
        const char* what;
        std::vector<MeshTriangle> walls;
        V from;
        float stickX, stickY;
        float turnRate, speed;
        V to;
        V forward;
    } cases[] = {
        {"forward in open water", {kFrontWall}, V(0, 0, 0), 0, 1, 0.45f, 0.5f, V(0, 0, 0.5f), V(0, 0, 1)},
        {"backward in open water", {kFrontWall}, V(0, 0, 0), 0, -1, 0.45f, 0.5f, V(0, 0, -0.5f), V(0, 0, 1)},
        // To 0.95: the bow 0.05 off the wall, pushed back 0.106.
        {"forward to a touch", {kFrontWall}, V(0, 0, 0), 0, 1, 0.45f, 0.95f, V(0, 0, 0.844f), V(0, 0, 1)},
        {"forward across the wall", {kFrontWall}, V(0, 0, 0), 0, 1, 0.45f, 1.2f, V(0, 0, 0), V(0, 0, 1)},
        // Both sides 0.05 off a wall: the pushes cancel, the boat still touches.
        {"forward wedged in a channel",
         {kChannelLeft, kChannelRight},
         V(0, 0, 0),
         0,
         1,
         0.45f,
         0.5f,
         V(0, 0, 0),
         V(0, 0, 1)},
        {"a turn in open water",
         {kNearSideWall},
         V(0, 0, 0),
         1,
         0,
         10.0f,
         0.08f,
         V(0, 0, 0),
         V(0.173648f, 0, 0.984808f)},
        // 10 degrees swing the right bow point to x = 0.95 + 1.5057, 0.0443
        // off the wall: pushed 0.0587 back.
        {"a turn to a touch",
         {kNearSideWall},
         V(0.9f, 0, 0),
         1,
         0,
         10.0f,
         0.08f,
         V(0.891263f, 0, 0),
         V(0.173648f, 0, 0.984808f)},
        // Half a degree in the channel: all four points touch, and their
        // pushes nearly cancel, leaving the boat touching.
        {"a turn wedged in a channel",
         {kChannelLeft, kChannelRight},
         V(0, 0, 0),
         1,
         0,
         0.45f,
         0.08f,
         V(0, 0, 0),
         V(0, 0, 1)},
        // A quarter turn puts the right bow point at x = 3, across the wall.
        {"a turn across the wall", {kNearSideWall}, V(0, 0, 0), 1, 0, 90.0f, 0.08f, V(0, 0, 0), V(0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCollisionMesh area;
        ASSERT_EQ(area.Build(m_Made.MakeList(c.walls), 0), 1);
        CBoat boat;
        boat.m_Placement.m_Position = c.from;
        boat.m_Placement.GetWorldMatrix();
        StagePlayParams params;
        params.boatTurnRate = c.turnRate;
        params.boatSpeed = c.speed;
        m_Input.m_X = c.stickX;
        m_Input.m_Y = c.stickY;
        const BoatAimWorld world{.boat = boat,
                                 .angler = m_Angler,
                                 .dial = m_Dial,
                                 .target = m_Target,
                                 .sound = m_Sound,
                                 .moveArea = area,
                                 .shore = m_Shore,
                                 .camera = m_Camera,
                                 .params = params};
        m_Aim.SteerBoat(&m_Input, world);
        ExpectNear(boat.m_Placement.m_Position, c.to);
        const D3DXMATRIX& o = boat.m_Placement.m_Orientation;
        ExpectNear(V(o._31, o._32, o._33), c.forward);
    }
}

// The stick moves the target a quarter unit; a target that would leave the
// band 20 to 25 ahead and 5.5 to either side stays where it was, and the
// aim is blocked only past 19.5 to 25.5 ahead or 6 to the side. A target
// past the shore comes back to it, 0.01 off it. The angler and the target
// face each other.
TEST_F(BoatAimTest, AimIsKeptInReachAndOffTheShore)
{
    struct Case {
        const char* what;
        std::vector<MeshTriangle> shore;
        V from;
        float stickX, stickY;
        V to;
        int32_t blocked;
        V facing;
    } cases[] = {
        {"ahead within reach", {}, V(0, 0, 22), 0, 1, V(0, 0, 22.25f), 0, V(0, 0, 1)},
        {"to the side within reach", {}, V(5, 0, 22), 1, 0, V(5.25f, 0, 22), 0, V(0.232119f, 0, 0.972687f)},
        {"just past the far edge", {}, V(0, 0, 24.9f), 0, 1, V(0, 0, 24.9f), 0, V(0, 0, 1)},
        {"well past the far edge", {}, V(0, 0, 25.4f), 0, 1, V(0, 0, 25.4f), 1, V(0, 0, 1)},
        {"just past the near edge", {}, V(0, 0, 20.1f), 0, -1, V(0, 0, 20.1f), 0, V(0, 0, 1)},
        {"well past the near edge", {}, V(0, 0, 19.6f), 0, -1, V(0, 0, 19.6f), 1, V(0, 0, 1)},
        {"just past the side", {}, V(5.4f, 0, 22), 1, 0, V(5.4f, 0, 22), 0, V(0.238379f, 0, 0.971172f)},
        {"well past the side", {}, V(5.9f, 0, 22), 1, 0, V(5.9f, 0, 22), 1, V(0.259029f, 0, 0.965870f)},
        {"onto the shore", {kShoreWall}, V(0, 0, 21.9f), 0, 1, V(0, 0, 21.99f), 0, V(0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCollisionMesh shore;
        if (!c.shore.empty()) {
            ASSERT_EQ(shore.Build(m_Made.MakeList(c.shore), 0), 1);
        }
        PlaceBoat(V(0, 0, 0));
        CCastTarget target;
        target.m_Placement.m_Position = c.from;
        m_Input.m_X = c.stickX;
        m_Input.m_Y = c.stickY;
        const BoatAimWorld world{.boat = m_Boat,
                                 .angler = m_Angler,
                                 .dial = m_Dial,
                                 .target = target,
                                 .sound = m_Sound,
                                 .moveArea = m_Area,
                                 .shore = shore,
                                 .camera = m_Camera,
                                 .params = m_Params};
        m_Aim.AimCast(&m_Input, world);
        ExpectNear(target.m_Placement.m_Position, c.to);
        EXPECT_EQ(m_Aim.AimBlocked(), c.blocked);
        EXPECT_EQ(target.m_Blocked, c.blocked);
        const D3DXMATRIX& a = m_Angler.m_Transform.m_Orientation;
        ExpectNear(V(a._31, a._32, a._33), c.facing);
        const D3DXMATRIX& t = target.m_Placement.m_Orientation;
        ExpectNear(V(t._31, t._32, t._33), c.facing);
    }
}
