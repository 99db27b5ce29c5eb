// The boat's steering inside the movement area and the aim of the cast
// target.
#include "stage/play/parts/BoatAim.h"

#include <cmath>

#include "engine/app/ScreenMetrics.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/render/MathHelpers.h"

namespace {

const D3DXVECTOR3 kUp(0, 1, 0);

} // namespace

// Each hull point is tried as a sphere of radius 0.1, and each hit adds its own push, so two
// points on one wall push twice. A depth of 0.04 gives a push of 0.063 along the normal. The
// return value is the number of touching points, which callers use as a yes or no.
int32_t CBoatAim::BoatHitsArea(const CBoat& boat, const CCollisionMesh& area, D3DXVECTOR3* push)
{
    static const int32_t HULL_ORDER[4] = {1, 0, 3, 2};
    *push = D3DXVECTOR3(0, 0, 0);
    int32_t hits = 0;
    D3DXVECTOR3 point;
    D3DXVECTOR3 normal;
    float depth;
    for (int32_t i : HULL_ORDER) {
        if (area.HitSphere(boat.GetPoint(i), 0.1f, &point, &normal, &depth)) {
            // Flattening the normal keeps the boat at its height. It is not made unit length
            // again, so a sloping face pushes less than an upright one.
            normal.y = 0.0f;
            *push += normal * (0.103f - depth);
            ++hits;
        }
    }
    return hits;
}

// Finds an edge that has slipped in between the hull points, where the four spheres of
// BoatHitsArea touch nothing. Each diagonal is tried in both directions, so a hit reported for
// only one direction still counts.
int32_t CBoatAim::BoatEdgesHit(const CBoat& boat, const CCollisionMesh& area)
{
    D3DXVECTOR3 point;
    D3DXVECTOR3 normal;
    float distance;
    const D3DXVECTOR3 p0 = boat.GetPoint(0);
    const D3DXVECTOR3 p1 = boat.GetPoint(1);
    const D3DXVECTOR3 p2 = boat.GetPoint(2);
    const D3DXVECTOR3 p3 = boat.GetPoint(3);
    return area.HitSegment(p1, p3, &point, &normal, &distance) || area.HitSegment(p3, p1, &point, &normal, &distance) ||
           area.HitSegment(p0, p2, &point, &normal, &distance) || area.HitSegment(p2, p0, &point, &normal, &distance);
}

// Turn and move are tried one after the other, each with its own push and undo, so a boat that
// cannot turn may still move, and the other way round.
void CBoatAim::SteerBoat(CKeyMouseInput* input, const BoatAimWorld& world)
{
    CCastDial& dial = world.dial;
    const CCollisionMesh& area = world.moveArea;
    const float stickX = input->PadStickX(0);
    const float stickY = input->PadStickY(0);
    CTransform& boat = world.boat.m_Placement;
    D3DXVECTOR3 push;

    // The stick gives turn and speed directly. While the dial is dragged its angle replaces both:
    // angle 0 gives sine 0 and cosine 1, straight ahead at full speed, and a quarter turn gives
    // turning alone.
    float t = stickX;
    if (dial.m_Dragging) {
        t = std::sin(dial.m_SteerAngle);
    }
    if (t != 0.0f) {
        // The factor turns degrees into radians: half stick at a rate of 2 yaws the boat by 1
        // degree, about 0.01745.
        const float yaw = t * world.params.boatTurnRate * 0.017453292f;
        boat.YawWorld(yaw);
        boat.GetWorldMatrix();
        // One push is allowed to slide the boat off the edge. The result is tested again below,
        // because a push away from one wall can drive the hull into another.
        BoatHitsArea(world.boat, area, &push);
        boat.m_Position += push;
        boat.GetWorldMatrix();
        D3DXVECTOR3 still;
        if (BoatHitsArea(world.boat, area, &still) || BoatEdgesHit(world.boat, area)) {
            // The push is a plain shift of position, so taking it away and turning back by the
            // same yaw restores the placement from before the turn.
            boat.m_Position -= push;
            boat.YawWorld(-yaw);
            boat.GetWorldMatrix();
        }
    }

    float s = stickY * world.params.boatSpeed;
    if (dial.m_Dragging) {
        s = std::cos(dial.m_SteerAngle) * world.params.boatSpeed;
    }
    if (s != 0.0f) {
        boat.MoveForwardLevel(s);
        boat.GetWorldMatrix();
        BoatHitsArea(world.boat, area, &push);
        boat.m_Position += push;
        boat.GetWorldMatrix();
        D3DXVECTOR3 still;
        bool undo = BoatHitsArea(world.boat, area, &still) || BoatEdgesHit(world.boat, area);
        if (!undo) {
            D3DXVECTOR3 point;
            D3DXVECTOR3 normal;
            float distance;
            // The end that leads is tested too: points 0 and 1 when going forward, 2 and 3 when
            // going back. This catches an edge poking in between two corners that the diagonals
            // miss.
            undo = s > 0.0f
                       ? area.HitSegment(world.boat.GetPoint(0), world.boat.GetPoint(1), &point, &normal, &distance)
                       : area.HitSegment(world.boat.GetPoint(2), world.boat.GetPoint(3), &point, &normal, &distance);
        }
        if (undo) {
            boat.m_Position -= push;
            // The heading has not changed since the move, so the same distance backward undoes it
            // once the push is gone.
            boat.MoveForwardLevel(-s);
            boat.GetWorldMatrix();
        }
    }

    // This looks at what was asked for, not at what the boat did, so the engine keeps running
    // while the boat is held at the edge.
    const bool moving = t != 0.0f || s != 0.0f;
    CSoundClip* engine = world.sound.GetEffect(GAME_SOUND_ENGINE);
    const bool enginePlaying = engine && engine->IsPlaying();
    // Sounds change only when moving and playing disagree, so a running engine is not restarted on
    // each frame.
    if (moving && !enginePlaying) {
        world.sound.StopEffect(GAME_SOUND_ENGINE_STOP);
        world.sound.PlayEffect(GAME_SOUND_ENGINE, 1);
    } else if (!moving && enginePlaying) {
        world.sound.StopEffect(GAME_SOUND_ENGINE);
        world.sound.PlayEffect(GAME_SOUND_ENGINE_STOP, 0);
    }
    // The angle is stored in the form the sine and cosine above take apart. A stick at rest leaves
    // the last angle in place.
    if (stickX != 0.0f || stickY != 0.0f) {
        dial.m_SteerAngle = std::atan2(stickX, stickY);
    }
    world.angler.StepCastPoseForward();
}

void CBoatAim::AimCast(CKeyMouseInput* input, const BoatAimWorld& world)
{
    CAngler& angler = world.angler;
    CCastTarget& target = world.target;
    const CCamera& camera = world.camera;
    const CTransform& boat = world.boat.m_Placement;
    // The target is updated in a frame with the boat's heading but the angler's position, held
    // just above the water at 0.05.
    D3DXMATRIX aim = boat.m_Orientation;
    aim._41 = angler.m_Transform.m_Position.x;
    aim._42 = 0.05f;
    aim._43 = angler.m_Transform.m_Position.z;
    aim._44 = 1.0f;
    target.Update(input, aim, camera);

    const float dx = input->PadStickX(0) * 0.25f;
    const float dz = input->PadStickY(0) * 0.25f;
    const CCollisionMesh& shore = world.shore;
    // Looks from the boat to the point at half a unit below the surface. Where shore lies between,
    // the point stops 0.01 in front of it at height 0; otherwise it comes back unchanged.
    auto pullToShore = [&](D3DXVECTOR3 p) {
        D3DXVECTOR3 point;
        D3DXVECTOR3 normal;
        float distance;
        if (shore.HitSegment(D3DXVECTOR3(boat.m_Position.x, -0.5f, boat.m_Position.z), D3DXVECTOR3(p.x, -0.5f, p.z),
                             &point, &normal, &distance)) {
            p.x = point.x + normal.x * 0.01f;
            p.z = point.z + normal.z * 0.01f;
            p.y = 0.0f;
        }
        return p;
    };

    // p is the place to fall back on and q the place wished for. They stay equal when the stick is
    // at rest or the cursor ray finds no water.
    const D3DXVECTOR3 p = pullToShore(target.m_Placement.m_Position);
    D3DXVECTOR3 q = p;
    const D3DXMATRIX boatWorld = *world.boat.m_Placement.GetWorldMatrix();
    if (!target.m_Dragging) {
        // The candidate borrows the boat's orientation, so the stick moves the target along the
        // boat's own right and forward, up to 0.25 a frame.
        CTransform candidate;
        candidate.CopyFrom(boat);
        candidate.m_Position = p;
        candidate.MoveRight(dx);
        candidate.MoveForward(dz);
        q = candidate.m_Position;
    } else {
        POINT cursor;
        input->GetCursorClientPos(&cursor);
        const float w = static_cast<float>(g_ScreenViewport.Width);
        const float h = static_cast<float>(g_ScreenViewport.Height);
        // The cursor becomes a view-space ray at depth 1. On a width of 640, x = 480 gives 0.5
        // before the division by the projection's scale. The y term is negated because screen y
        // grows downward.
        D3DXVECTOR3 ray((2.0f * static_cast<float>(cursor.x) / w - 1.0f) / camera.m_Projection._11,
                        -(2.0f * static_cast<float>(cursor.y) / h - 1.0f) / camera.m_Projection._22, 1.0f);
        D3DXMATRIX inverseView;
        D3DXMatrixInverse(&inverseView, nullptr, &camera.m_View);
        D3DXVECTOR3 origin(inverseView._41, inverseView._42, inverseView._43);
        D3DXVECTOR3 direction;
        D3DXVec3TransformNormal(&direction, &ray, &inverseView);
        // Only a ray that points down is followed to the water plane at height 0; for a cursor
        // above the horizon q stays at p.
        if (direction.y < 0.0f) {
            D3DXPLANE water;
            const D3DXVECTOR3 a(0, 0, 0);
            const D3DXVECTOR3 b(0, 0, 1);
            const D3DXVECTOR3 c(1, 0, 0);
            D3DXPlaneFromPoints(&water, &a, &b, &c);
            const D3DXVECTOR3 far = origin + direction * 1000.0f;
            D3DXVECTOR3 hit;
            if (D3DXPlaneIntersectLine(&hit, &water, &origin, &far)) {
                D3DXVECTOR3 local;
                TransformToLocal(&local, hit, boatWorld);
                CTransform clamped;
                clamped.CopyFrom(boat);
                clamped.m_Position = hit;
                // The hit is pulled into a box in the boat's frame, 5 to either side and 20.5 to
                // 24.5 ahead. A local x of 7 moves it by -2. The box lies half a unit inside the
                // band accepted below.
                if (local.x < -5.0f) {
                    clamped.MoveRight(-5.0f - local.x);
                } else if (local.x > 5.0f) {
                    clamped.MoveRight(5.0f - local.x);
                }
                if (local.z < 20.5f) {
                    clamped.MoveForwardLevel(20.5f - local.z);
                } else if (local.z > 24.5f) {
                    clamped.MoveForwardLevel(24.5f - local.z);
                }
                q = clamped.m_Position;
            }
        }
    }
    // The new place may lie behind the shore even though p did not, so it is pulled in again
    // before its reach is judged.
    q = pullToShore(q);

    D3DXVECTOR3 local;
    TransformToLocal(&local, q, boatWorld);
    // Inside the band q is taken. Outside it the target goes to p, and the aim is blocked only
    // when q is more than another half unit out: 25.3 ahead is refused but not blocked, while 25.6
    // is blocked.
    if (std::fabs(local.x) <= 5.5f && local.z >= 20.0f && local.z <= 25.0f) {
        target.m_Placement.m_Position = q;
        m_AimBlocked = 0;
    } else {
        target.m_Placement.m_Position = p;
        m_AimBlocked = std::fabs(local.x) > 6.0f || local.z > 25.5f || local.z < 19.5f;
    }
    target.m_Blocked = m_AimBlocked;

    CTransform facing;
    facing.m_Position = angler.m_Transform.m_Position;
    facing.LookAt(target.m_Placement.m_Position, kUp);
    // Target and angler share one orientation, so the target points onward along the cast and not
    // back at the angler.
    target.m_Placement.m_Orientation = facing.m_Orientation;
    target.m_Placement.GetWorldMatrix();
    angler.m_Transform.m_Orientation = facing.m_Orientation;
    angler.m_Transform.GetWorldMatrix();
}
