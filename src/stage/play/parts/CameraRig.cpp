/*
 * Works out, one step per call, where the play camera stands and which point it looks at. A
 * typical move builds a goal from the boat, angler, lure or target, may push it clear of obstacles
 * with CorrectGoal, then jumps there or covers a fixed fraction of the way, and ends in
 * LookAtTarget. Eye and look-at point persist between calls and are eased separately, so a glide
 * starts from wherever the last move left them. UpdateView then reads the eye's height to choose
 * the far plane and the under-water flag.
 */
#include "stage/play/parts/CameraRig.h"

#include <cmath>

#include "stage/play/parts/CatchDisplay.h"
#include "world/tackle/Lure.h"

namespace {

const D3DXVECTOR3 kUp(0, 1, 0);

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    const D3DXVECTOR3 d = a - b;
    return D3DXVec3Length(&d);
}

// The band just above and below the water surface is kept clear.
float KeepOutOfSurface(float y, float edge)
{
    // The edge decides which side a height inside the band goes to. With edge 0, a height of 0.1
    // becomes 0.3 and -0.04 becomes -0.1; heights outside the band pass unchanged.
    if (y > edge && y < 0.3f) {
        return 0.3f;
    }
    if (y > -0.1f && y <= edge) {
        return -0.1f;
    }
    return y;
}

// A placement at a point looking at the boat.
void FacingTransform(const CameraRigWorld& world, const D3DXVECTOR3& at, CTransform* out)
{
    // Forward on this placement leads toward the boat, so the callers' positive forward steps put
    // the camera on the boat's side of the point.
    out->Reset();
    out->m_Position = at;
    out->LookAt(world.boat.m_Placement.m_Position, kUp);
}

} // namespace

// ---- placing the camera outright ----------------------------------------------------

void CStageCameraRig::SetProjection(IDirect3DDevice8* device, float fovY, float farZ)
{
    m_Camera.SetProjectionFar(640, 480, fovY, farZ);
    // The camera keeps the projection even when there is no device to hand it to.
    if (device) {
        device->SetTransform(D3DTS_PROJECTION, &m_Camera.m_Projection);
    }
}

// The shared last step of the moves: it must follow any change to the eye or the look-at point, or
// the orientation and world matrix stay those of the old place. The view matrix is made separately
// by SetViewFromWorld.
void CStageCameraRig::LookAtTarget()
{
    m_Camera.LookAt(m_CameraTarget, kUp);
    m_Camera.GetWorldMatrix();
}

void CStageCameraRig::PlaceAt(const D3DXVECTOR3& eye, const D3DXVECTOR3& target)
{
    m_Camera.m_Position = eye;
    m_CameraTarget = target;
    LookAtTarget();
}

void CStageCameraRig::LookAlong(const D3DXVECTOR3& eye, const D3DXVECTOR3& target)
{
    m_Camera.m_Position = eye;
    m_Camera.LookAt(target, kUp);
    m_Camera.GetWorldMatrix();
    // The third row of the orientation is the forward axis, so the distance to the target is
    // dropped: an eye at (0, 2, 0) looking at (0, 2, 10) stores (0, 2, 1).
    m_CameraTarget =
        eye + D3DXVECTOR3(m_Camera.m_Orientation._31, m_Camera.m_Orientation._32, m_Camera.m_Orientation._33);
}

// Neither the old orientation nor the look-at point is cleared here, so a level start needs Reset
// first.
void CStageCameraRig::PlacePitched(const D3DXVECTOR3& at, float pitch)
{
    m_Camera.m_Position = at;
    m_Camera.Pitch(pitch);
    m_Camera.SetViewFromWorld();
}

// Needs a device, unlike SetProjection. Under water the short projection is set on each call.
// Above water the long one is set only on the call that comes up, which leaves a zoom made by
// ShowFishZoom alone.
bool CStageCameraRig::UpdateView(IDirect3DDevice8* device)
{
    if (m_Camera.m_Position.y < 0.0f) {
        m_Camera.SetProjectionFar(640, 480, CAMERA_FOV_Y_LOWER, 20.0f);
        device->SetTransform(D3DTS_PROJECTION, &m_Camera.m_Projection);
        m_ViewFlag = 1;
        return true;
    }
    if (m_ViewFlag == 1) {
        m_Camera.SetProjectionFar(640, 480, CAMERA_FOV_Y_LOWER, 400.0f);
        device->SetTransform(D3DTS_PROJECTION, &m_Camera.m_Projection);
        m_ViewFlag = 0;
    }
    return false;
}

void CStageCameraRig::ResetReflectionCamera()
{
    m_ReflectionCamera.Reset();
    // The angle is a quarter turn, 90 degrees, over a square picture.
    m_ReflectionCamera.SetProjection(256, 256, 1.5707964f);
}

// Eye and look-at point are both mirrored in the plane at height 0: an eye at 2 looking at -1
// becomes an eye at -2 looking at 1. A screen projection asked for here stays on the reflection
// camera until ResetReflectionCamera or another call replaces it.
const CCamera& CStageCameraRig::MirrorReflectionCamera(bool screenProjection)
{
    m_ReflectionCamera.m_Orientation = m_Camera.m_Orientation;
    m_ReflectionCamera.m_Position = D3DXVECTOR3(m_Camera.m_Position.x, -m_Camera.m_Position.y, m_Camera.m_Position.z);
    const D3DXVECTOR3 target(m_CameraTarget.x, -m_CameraTarget.y, m_CameraTarget.z);
    m_ReflectionCamera.LookAt(target, kUp);
    m_ReflectionCamera.GetWorldMatrix();
    m_ReflectionCamera.SetViewFromWorld();
    if (screenProjection) {
        m_ReflectionCamera.SetProjection(640, 480, CAMERA_FOV_Y);
    }
    return m_ReflectionCamera;
}

// ---- the goal kept clear --------------------------------------------------------------

void CStageCameraRig::CorrectGoal(const CameraRigWorld& world, D3DXVECTOR3* goal, int32_t structures, int32_t bottom,
                                  int32_t shore) const
{
    // The path is tested from where the camera stands now, so the result depends on the current
    // eye as well as on the goal.
    const D3DXVECTOR3 from = m_Camera.m_Position;
    D3DXVECTOR3 point;
    D3DXVECTOR3 normal;
    float amount = 0;
    // One routine serves all three obstacles; the queries are passed in because their method names
    // differ.
    auto correct = [&](auto segment, auto sphere) {
        // A blocked path stops the goal 0.02 in front of the first surface, so the camera does not
        // glide through it.
        if (segment(from, *goal, &point, &normal, &amount)) {
            *goal = point + normal * 0.02f;
        }
        // The goal then gets half a unit of room. With an amount of 0.2 it moves 0.3 along the
        // normal.
        if (sphere(*goal, 0.5f, &point, &normal, &amount)) {
            *goal += normal * (0.5f - amount);
        }
    };
    if (structures) {
        correct([&](auto... a) { return world.structures.HitSegment(a...); },
                [&](auto... a) { return world.structures.HitSphere(a...); });
    }
    if (bottom) {
        correct([&](auto... a) { return world.bottom.SegmentQuery(a...); },
                [&](auto... a) { return world.bottom.SphereQuery(a...); });
    }
    // The height tested is the one left by the corrections above, so a goal lifted by the bottom
    // can come under the shore test as well.
    if (shore && goal->y > -0.05f) {
        const CCollisionMesh& hit = world.shore;
        correct([&](auto... a) { return hit.HitSegment(a...); }, [&](auto... a) { return hit.HitSphere(a...); });
    }
}

// ---- the moves ----------------------------------------------------------------------------

void CStageCameraRig::PlaceBehindBoat(const CameraRigWorld& world)
{
    // These offsets, 1.98 up and 1.22 back, are repeated in GlideToBoat. They must match, or the
    // glide ends somewhere other than this place.
    SetTransformFromMatrix(&m_Camera, *world.boat.m_Placement.GetWorldMatrix());
    m_Camera.m_Position.y += 1.98f;
    m_Camera.MoveForwardLevel(-1.22f);
    m_CameraTarget = world.deck + D3DXVECTOR3(0, 1.5f, 0);
    LookAtTarget();
}

// Each call covers 7 percent of what is left, so about half the distance remains after ten calls
// and the goal is approached without quite being reached. The returned distance lets the caller
// decide when that is close enough.
float CStageCameraRig::GlideToBoat(const CameraRigWorld& world)
{
    CTransform goal;
    SetTransformFromMatrix(&goal, *world.boat.m_Placement.GetWorldMatrix());
    goal.m_Position.y += 1.98f;
    goal.MoveForwardLevel(-1.22f);
    const D3DXVECTOR3 before = m_Camera.m_Position;
    m_Camera.m_Position += (goal.m_Position - m_Camera.m_Position) * 0.07f;
    m_Camera.m_Position.y = KeepOutOfSurface(m_Camera.m_Position.y, 0.0f);
    m_CameraTarget += (world.deck + D3DXVECTOR3(0, 1.5f, 0) - m_CameraTarget) * 0.07f;
    LookAtTarget();
    return Distance(m_Camera.m_Position, before);
}

void CStageCameraRig::GlideToAim(const CameraRigWorld& world)
{
    CTransform goal;
    goal.CopyFrom(world.boat.m_Placement);
    goal.MoveRight(3.07f);
    goal.MoveUp(2.42f);
    goal.MoveForwardLevel(-0.77f);
    m_Camera.m_Position += (goal.m_Position - m_Camera.m_Position) * 0.03f;
    // The lower edge lets this slower glide leave the water. For a boat at height 0, a camera at
    // -0.1 rises by 0.03 * 2.52 to about -0.024, which is above -0.05 and goes on to 0.3. With
    // edge 0 it would be put back to -0.1 each time.
    m_Camera.m_Position.y = KeepOutOfSurface(m_Camera.m_Position.y, -0.05f);

    CTransform targetGoal;
    targetGoal.CopyFrom(world.boat.m_Placement);
    targetGoal.m_Position = world.deck;
    targetGoal.m_Position.y -= 1.09f;
    targetGoal.MoveForwardLevel(10.3f);
    targetGoal.MoveRight(-3.0f);
    const D3DXVECTOR3 step = (targetGoal.m_Position - m_CameraTarget) * 0.03f;
    m_CameraTarget += step;
    LookAtTarget();
    // A step of 3 percent is shorter than 0.03 once the look-at point is within 1 unit of its
    // goal. The camera's own distance plays no part in the flag.
    if (D3DXVec3Length(&step) < 0.03f) {
        m_AimCameraSettled = 1;
    } else {
        m_AimCameraSettled = 0;
    }
}

void CStageCameraRig::PlaceLanding(const CameraRigWorld& world)
{
    CTransform goal;
    // The camera waits 1.2 toward the boat from the cast target, a little to the left and below.
    FacingTransform(world, world.target.m_Placement.m_Position, &goal);
    goal.MoveForwardLevel(1.2f);
    goal.MoveRight(-0.6f);
    goal.MoveUp(-0.1f);
    D3DXVECTOR3 p = goal.m_Position;
    CorrectGoal(world, &p, 0, 1, 0);
    // Applied after the bottom correction, which may have lifted the point, so the view stays
    // below the surface in shallow water too.
    if (p.y > -0.1f) {
        p.y = -0.05f;
    }
    m_Camera.m_Position = p;
    m_CameraTarget = world.target.m_Placement.m_Position;
    LookAtTarget();
}

void CStageCameraRig::FollowCast(const CameraRigWorld& world)
{
    const CLure* lure = world.lure;
    if (!lure) {
        return;
    }
    const D3DXVECTOR3 lurePosition = lure->m_Transform.m_Position;
    D3DXVECTOR3 goal = lurePosition;
    CorrectGoal(world, &goal, 0, 1, 1);
    // The camera keeps its place until the lure is 8 units from the rod tip, and rests again
    // within 0.3 of its goal. The look-at point follows the lure throughout.
    if (Distance(lurePosition, world.rod.m_Tip) >= 8.0f && Distance(goal, m_Camera.m_Position) >= 0.3f) {
        m_Camera.m_Position += (goal - m_Camera.m_Position) * 0.06f;
    }
    m_CameraTarget += (lurePosition - m_CameraTarget) * 0.3f;
    LookAtTarget();
}

void CStageCameraRig::FollowLure(const CameraRigWorld& world, bool landedOff)
{
    const CLure* lure = world.lure;
    if (!lure) {
        return;
    }
    const D3DXVECTOR3 lurePosition = lure->m_Transform.m_Position;
    const D3DXVECTOR3 boatPosition = world.boat.m_Placement.m_Position;
    D3DXVECTOR3& camera = m_Camera.m_Position;
    // Far from the boat, or with the lure landed off the water, the camera glides after the lure.
    // Within 7 units of the boat it holds its place and only backs away from a lure that comes too
    // close.
    if (Distance(camera, boatPosition) > 7.0f || landedOff) {
        CTransform goalTransform;
        FacingTransform(world, lurePosition, &goalTransform);
        if (landedOff) {
            goalTransform.MoveForwardLevel(1.2f);
            goalTransform.MoveUp(0.4f);
        } else {
            goalTransform.MoveForwardLevel(1.2f);
            goalTransform.MoveRight(-0.6f);
            goalTransform.MoveUp(-0.1f);
        }
        D3DXVECTOR3 goal = goalTransform.m_Position;
        if (!landedOff) {
            D3DXVECTOR3 point;
            D3DXVECTOR3 normal;
            float distance;
            // The bottom is probed straight down from the surface to keep the camera between 5 and
            // 70 percent of the depth. With the bottom at -10 the height is held between -7 and
            // -0.5.
            if (world.bottom.SegmentQuery(D3DXVECTOR3(goal.x, 0, goal.z), D3DXVECTOR3(goal.x, -100.0f, goal.z), &point,
                                          &normal, &distance)) {
                const float h = point.y;
                if (goal.y > h * 0.05f) {
                    goal.y = h * 0.05f;
                }
                if (goal.y < h * 0.7f) {
                    goal.y = h * 0.7f;
                }
            }
        }
        if (Distance(camera, lurePosition) < 1.5f) {
            CorrectGoal(world, &goal, 1, 1, 1);
        }
        camera += (goal - camera) * 0.05f;
    } else {
        const float d = Distance(camera, lurePosition);
        // At a distance of 0.4 the camera backs off by 0.2 * 0.05 = 0.01. The test against 0 keeps
        // the division valid when lure and camera coincide.
        if (d < 0.6f && d > 0.0f) {
            camera += (camera - lurePosition) / d * ((0.6f - d) * 0.05f);
        }
    }
    if (!landedOff && camera.y > -0.1f) {
        camera.y = -0.05f;
    }
    // Near the boat the camera is put below it. This runs after the surface limit, so a height
    // just set to -0.05 ends at -0.7 here.
    if (camera.y > -0.7f && camera.y < 0.7f && Distance(camera, boatPosition) < 2.5f) {
        camera.y = -0.7f;
    }
    // Out of the water the look-at point jumps to the cast target; only a lure in the water is
    // followed smoothly.
    if (lure->m_InWater) {
        m_CameraTarget += (lurePosition - m_CameraTarget) * 0.1f;
    } else {
        m_CameraTarget = world.target.m_Placement.m_Position;
    }
    LookAtTarget();
}

void CStageCameraRig::FightView(const CameraRigWorld& world, float lineLength)
{
    // The limit is wider once the near view has been taken, so a line wavering about 5 does not
    // flip the camera: a length of 5.3 is far before that and near afterwards.
    const float nearLimit = m_NearFightCamera ? 5.5f : 5.0f;
    if (lineLength <= nearLimit) {
        m_NearFightCamera = 1;
        NearFight(world);
    } else {
        FarFight(world);
    }
}

void CStageCameraRig::FarFight(const CameraRigWorld& world)
{
    const CLure* lure = world.lure;
    if (!lure) {
        return;
    }
    const D3DXVECTOR3 lurePosition = lure->m_Transform.m_Position;
    CTransform goalTransform;
    FacingTransform(world, lurePosition, &goalTransform);
    goalTransform.MoveForward(0.7f);
    goalTransform.MoveUp(0.3f);
    D3DXVECTOR3 goal = goalTransform.m_Position;
    CorrectGoal(world, &goal, 1, 1, 0);
    m_Camera.m_Position += (goal - m_Camera.m_Position) * 0.3f;
    const CFish* fish = world.engagedFish;
    // A jumping fish, or a lure above the surface, frees the camera to rise out of the water with
    // it; otherwise it is held at -0.1 or lower.
    const bool jumping = fish && fish->m_Action == SWIM_JUMP;
    if (lurePosition.y <= 0.0f && !jumping && m_Camera.m_Position.y > -0.1f) {
        m_Camera.m_Position.y = -0.1f;
    }
    m_CameraTarget += (lurePosition - m_CameraTarget) * 0.25f;
    LookAtTarget();
}

void CStageCameraRig::NearFight(const CameraRigWorld& world)
{
    const CLure* lure = world.lure;
    if (!lure) {
        return;
    }
    CTransform goal;
    // The eye hangs behind and above the angler, and the lure is needed only as the point to look
    // at. No obstacle is tested; only the surface band is avoided.
    goal.CopyFrom(world.angler.m_Transform);
    goal.MoveUp(2.5f);
    goal.MoveForward(-2.5f);
    m_Camera.m_Position += (goal.m_Position - m_Camera.m_Position) * 0.1f;
    m_Camera.m_Position.y = KeepOutOfSurface(m_Camera.m_Position.y, 0.0f);
    m_CameraTarget += (lure->m_Transform.m_Position - m_CameraTarget) * 0.05f;
    LookAtTarget();
}

void CStageCameraRig::LostFish(const CameraRigWorld& world)
{
    const CLure* lure = world.lure;
    if (!lure) {
        return;
    }
    CTransform goalTransform;
    FacingTransform(world, lure->m_Transform.m_Position, &goalTransform);
    goalTransform.MoveForward(2.0f);
    D3DXVECTOR3 goal = goalTransform.m_Position;
    CorrectGoal(world, &goal, 1, 1, 0);
    if (goal.y > -0.1f) {
        goal.y = -0.1f;
    }
    // The eye is set outright and not eased, so the view cuts to this place.
    m_Camera.m_Position = goal;
    m_CameraTarget = lure->m_Transform.m_Position;
    LookAtTarget();
}

void CStageCameraRig::LookAtLooseLine(const D3DXVECTOR3& looseEnd)
{
    m_CameraTarget = looseEnd;
    LookAtTarget();
}

void CStageCameraRig::Landing(const CameraRigWorld& world)
{
    CTransform goal;
    goal.CopyFrom(world.angler.m_Transform);
    goal.MoveUp(2.32f);
    goal.MoveForward(-0.92f);
    m_Camera.m_Position = goal.m_Position;
    CTransform target;
    target.CopyFrom(world.angler.m_Transform);
    target.MoveRight(-0.03f);
    target.MoveUp(-1.09f);
    target.MoveForward(1.45f);
    m_CameraTarget = target.m_Position;
    LookAtTarget();
}

void CStageCameraRig::ShowFish(const CameraRigWorld& world, CCatchDisplay& display, const D3DXVECTOR3& hold)
{
    const CTransform& angler = world.angler.m_Transform;
    // The swing ends in front of the angler, 2 units forward and slightly raised.
    CTransform end;
    end.CopyFrom(angler);
    end.MoveUp(0.24f);
    end.MoveForward(2.0f);
    if (display.SwingStarting()) {
        const float side = display.LandingSide() == 1 ? 1.0f : -1.0f;
        CTransform a;
        a.CopyFrom(angler);
        CTransform b;
        b.CopyFrom(end);
        // a and b serve only to make the curve's tangents, and their base points are subtracted
        // again below. For landing side 1 the swing leaves toward right and forward and arrives
        // moving left and back. The other side mirrors left and right.
        a.MoveRight(5.0f * side);
        b.MoveRight(-20.0f * side);
        if (display.LandingSide() == 1) {
            a.MoveForward(5.0f);
            b.MoveForward(-20.0f);
        } else {
            a.MoveForwardLevel(5.0f);
            b.MoveForwardLevel(-20.0f);
        }
        display.StartSwing(m_Camera.m_Position, a.m_Position - angler.m_Position, end.m_Position,
                           b.m_Position - end.m_Position);
    }
    // The eye comes from the curve while the look-at point is eased on its own, slightly below the
    // hand.
    m_Camera.m_Position = display.StepSwing();
    m_CameraTarget += (hold - D3DXVECTOR3(0, 0.2f, 0) - m_CameraTarget) * 0.05f;
    LookAtTarget();
}

void CStageCameraRig::ShowFishZoom(IDirect3DDevice8* device, const D3DXVECTOR3& hold)
{
    m_CameraTarget += (hold - D3DXVECTOR3(0, 0.1f, 0) - m_CameraTarget) * 0.05f;
    LookAtTarget();
    // The field of view closes in on 25 degrees by 4 percent a call, starting from the camera's
    // current angle, so repeated calls continue one zoom.
    const float fov = m_Camera.m_FovY + (0.43633232f - m_Camera.m_FovY) * 0.04f;
    SetProjection(device, fov, 400.0f);
}
