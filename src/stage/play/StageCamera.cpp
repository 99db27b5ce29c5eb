// The play camera, one operation per situation, and the drive of the lake
// objects that follow the camera: the view above or under water, the
// reflection every second frame, the lens-flare probe, the light, fog and
// sky fades.
#include "stage/play/Stage.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MathHelpers.h"
#include "host/dx/D3DXRenderToSurface.h"
#include "world/tackle/Lure.h"

void SetTransformFromMatrix(CTransform* t, const D3DXMATRIX& m);

namespace {

const D3DXVECTOR3 kUp(0, 1, 0);

D3DXVECTOR3 Translation(const D3DXMATRIX& m) { return D3DXVECTOR3(m._41, m._42, m._43); }

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    const D3DXVECTOR3 d = a - b;
    return D3DXVec3Length(&d);
}

// The band just above and below the water surface is kept clear.
float KeepOutOfSurface(float y, float edge)
{
    if (y > edge && y < 0.3f) {
        return 0.3f;
    }
    if (y > -0.1f && y <= edge) {
        return -0.1f;
    }
    return y;
}

} // namespace

void CStage::SetPlayProjection(float fovY, float farZ)
{
    m_Camera.SetProjectionFar(640, 480, fovY, farZ);
    if (m_Device) {
        m_Device->SetTransform(D3DTS_PROJECTION, &m_Camera.m_Projection);
    }
}

void CStage::CameraLookAtTarget()
{
    m_Camera.LookAt(m_CameraTarget, kUp);
    m_Camera.GetWorldMatrix();
}

// ---- the drive ------------------------------------------------------------------

void CStage::UpdateCamera()
{
    IDirect3DDevice8* device = m_Device;
    if (m_Camera.m_Position.y < 0.0f) {
        m_Camera.SetProjectionFar(640, 480, 0.8726646f, 20.0f);
        device->SetTransform(D3DTS_PROJECTION, &m_Camera.m_Projection);
        m_ViewFlag = 1;
        m_ReflectionToggle = 1;
    } else if (m_ViewFlag == 1) {
        m_Camera.SetProjectionFar(640, 480, 0.8726646f, 400.0f);
        device->SetTransform(D3DTS_PROJECTION, &m_Camera.m_Projection);
        m_ViewFlag = 0;
    }
    const D3DXMATRIX& view = m_Camera.m_View;
    m_Orientations.SetFacingMatrix(view);
    m_Orientations.SetUprightRotation(view);

    if (m_ViewFlag) {
        m_LakeBottom.NextCausticFrame();
        m_WaterSurface.NextFrame();
        m_Structures.UpdateVisibility(view);
        m_BaitSchools.Update(view);
        m_GameSound.GetAmbience().Update(1, m_SkyPhase);
    } else {
        m_WaterSurface.AnimateGrid();
        m_Structures.UpdateVisibility(view);
        m_Birds.Update(&view);
        UpdateSunFlare();
        m_Rain.Update(*m_Camera.GetWorldMatrix(), &m_WaterEffects);
        if (m_ReflectionToggle) {
            m_Fog.Apply(device);
            device->SetLight(0, &m_SunLight);
            RenderReflection(device);
        }
        m_ReflectionToggle = !m_ReflectionToggle;
        if (m_LensFlare.IsProbeFrame()) {
            device->SetTransform(D3DTS_VIEW, &view);
            ID3DXRenderToSurface* probe = m_LensFlare.ProbeRenderer();
            if (probe && SUCCEEDED(probe->BeginScene(m_LensFlare.ProbeSurface(), nullptr))) {
                device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
                device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
                m_FlareModel.Draw(device);
                probe->EndScene();
            }
            m_LensFlare.ReadProbe();
        }
        m_GameSound.GetAmbience().Update(0, m_SkyPhase);
    }

    m_Dust.Update(m_Camera, &view);
    m_Sky.Update();
    // Free fishing's morning stands before the day's start: the sun is held there.
    const float day = std::clamp(m_Day.Countdown().GetDayFraction(), 0.0f, 1.0f);
    m_SunLight.Update(day);
    m_UnderwaterSunLight.Update(day);
    m_Fog.Update();
    m_UnderwaterFog.Update();
    m_LensFlare.UpdateFade();
    if (Phase() == PHASE_BOAT_AND_AIM) {
        m_FishSchool.ApplyDepthCondition(m_Day.Countdown().m_Level);
    }
    m_WaterEffects.Update();
}

void CStage::UpdateSunFlare()
{
    if (m_LightPreset != LIGHT_PRESET_FINE) {
        m_LensFlare.m_Visible = 0;
        return;
    }
    const D3DXVECTOR3 sun(m_SunLight.Position.x, m_SunLight.Position.y, m_SunLight.Position.z);
    float x = 0;
    float y = 0;
    m_LensFlare.m_Visible = LensFlareProjectSun(sun, m_Camera.m_View, m_Camera.m_Projection, &x, &y);
    if (m_LensFlare.m_Visible) {
        m_LensFlare.SetSunScreenPos(x, y);
    }
}

// ---- helpers ------------------------------------------------------------------------

void CStage::FacingTransform(const D3DXVECTOR3& at, CTransform* out)
{
    out->Reset();
    out->m_Position = at;
    out->LookAt(BoatPosition(), kUp);
}

void CStage::CorrectCameraGoal(D3DXVECTOR3* goal, int32_t structures, int32_t bottom, int32_t shore)
{
    const D3DXVECTOR3 from = m_Camera.m_Position;
    D3DXVECTOR3 point;
    D3DXVECTOR3 normal;
    float amount = 0;
    auto correct = [&](auto segment, auto sphere) {
        if (segment(from, *goal, &point, &normal, &amount)) {
            *goal = point + normal * 0.02f;
        }
        if (sphere(*goal, 0.5f, &point, &normal, &amount)) {
            *goal += normal * (0.5f - amount);
        }
    };
    if (structures) {
        correct([&](auto... a) { return m_Structures.HitSegment(a...); },
                [&](auto... a) { return m_Structures.HitSphere(a...); });
    }
    if (bottom) {
        correct([&](auto... a) { return m_LakeBottom.SegmentQuery(a...); },
                [&](auto... a) { return m_LakeBottom.SphereQuery(a...); });
    }
    if (shore && goal->y > -0.05f) {
        const CCollisionMesh& hit = m_Collision.HitMesh();
        correct([&](auto... a) { return hit.HitSegment(a...); }, [&](auto... a) { return hit.HitSphere(a...); });
    }
}

// ---- camera operations ----------------------------------------------------------------

void CStage::PlaceCameraBehindBoat()
{
    SetTransformFromMatrix(&m_Camera, *m_Boat.m_Placement.GetWorldMatrix());
    m_Camera.m_Position.y += 1.98f;
    m_Camera.MoveForwardLevel(-1.22f);
    m_CameraTarget = DeckPosition() + D3DXVECTOR3(0, 1.5f, 0);
    CameraLookAtTarget();
}

float CStage::GlideCameraToBoat()
{
    CTransform goal;
    SetTransformFromMatrix(&goal, *m_Boat.m_Placement.GetWorldMatrix());
    goal.m_Position.y += 1.98f;
    goal.MoveForwardLevel(-1.22f);
    const D3DXVECTOR3 before = m_Camera.m_Position;
    m_Camera.m_Position += (goal.m_Position - m_Camera.m_Position) * 0.07f;
    m_Camera.m_Position.y = KeepOutOfSurface(m_Camera.m_Position.y, 0.0f);
    m_CameraTarget += (DeckPosition() + D3DXVECTOR3(0, 1.5f, 0) - m_CameraTarget) * 0.07f;
    CameraLookAtTarget();
    return Distance(m_Camera.m_Position, before);
}

void CStage::GlideCameraToAim()
{
    CTransform goal;
    goal.CopyFrom(m_Boat.m_Placement);
    goal.MoveRight(3.07f);
    goal.MoveUp(2.42f);
    goal.MoveForwardLevel(-0.77f);
    m_Camera.m_Position += (goal.m_Position - m_Camera.m_Position) * 0.03f;
    m_Camera.m_Position.y = KeepOutOfSurface(m_Camera.m_Position.y, -0.05f);

    CTransform targetGoal;
    targetGoal.CopyFrom(m_Boat.m_Placement);
    targetGoal.m_Position = DeckPosition();
    targetGoal.m_Position.y -= 1.09f;
    targetGoal.MoveForwardLevel(10.3f);
    targetGoal.MoveRight(-3.0f);
    const D3DXVECTOR3 step = (targetGoal.m_Position - m_CameraTarget) * 0.03f;
    m_CameraTarget += step;
    CameraLookAtTarget();
    if (D3DXVec3Length(&step) < 0.03f) {
        m_AimCameraSettled = 1;
    } else {
        m_AimCameraSettled = 0;
    }
}

void CStage::PlaceLandingCamera()
{
    CTransform goal;
    FacingTransform(m_CastTarget.m_Placement.m_Position, &goal);
    goal.MoveForwardLevel(1.2f);
    goal.MoveRight(-0.6f);
    goal.MoveUp(-0.1f);
    D3DXVECTOR3 p = goal.m_Position;
    CorrectCameraGoal(&p, 0, 1, 0);
    if (p.y > -0.1f) {
        p.y = -0.05f;
    }
    m_Camera.m_Position = p;
    m_CameraTarget = m_CastTarget.m_Placement.m_Position;
    CameraLookAtTarget();
}

void CStage::FollowCastCamera()
{
    CLure* lure = CurrentLure();
    if (!lure) {
        return;
    }
    const D3DXVECTOR3 lurePosition = lure->m_Transform.m_Position;
    D3DXVECTOR3 goal = lurePosition;
    CorrectCameraGoal(&goal, 0, 1, 1);
    if (Distance(lurePosition, m_Rod.m_Tip) >= 8.0f && Distance(goal, m_Camera.m_Position) >= 0.3f) {
        m_Camera.m_Position += (goal - m_Camera.m_Position) * 0.06f;
    }
    m_CameraTarget += (lurePosition - m_CameraTarget) * 0.3f;
    CameraLookAtTarget();
}

void CStage::FollowLureCamera()
{
    CLure* lure = CurrentLure();
    if (!lure) {
        return;
    }
    const D3DXVECTOR3 lurePosition = lure->m_Transform.m_Position;
    const bool landedOff = Phase() == PHASE_LANDED_OFF_WATER;
    D3DXVECTOR3& camera = m_Camera.m_Position;
    if (Distance(camera, BoatPosition()) > 7.0f || landedOff) {
        CTransform goalTransform;
        FacingTransform(lurePosition, &goalTransform);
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
            if (m_LakeBottom.SegmentQuery(D3DXVECTOR3(goal.x, 0, goal.z), D3DXVECTOR3(goal.x, -100.0f, goal.z), &point,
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
            CorrectCameraGoal(&goal, 1, 1, 1);
        }
        camera += (goal - camera) * 0.05f;
    } else {
        const float d = Distance(camera, lurePosition);
        if (d < 0.6f && d > 0.0f) {
            camera += (camera - lurePosition) / d * ((0.6f - d) * 0.05f);
        }
    }
    if (!landedOff && camera.y > -0.1f) {
        camera.y = -0.05f;
    }
    if (camera.y > -0.7f && camera.y < 0.7f && Distance(camera, BoatPosition()) < 2.5f) {
        camera.y = -0.7f;
    }
    if (lure->m_InWater) {
        m_CameraTarget += (lurePosition - m_CameraTarget) * 0.1f;
    } else {
        m_CameraTarget = m_CastTarget.m_Placement.m_Position;
    }
    CameraLookAtTarget();
}

void CStage::FarFightCamera()
{
    CLure* lure = CurrentLure();
    if (!lure) {
        return;
    }
    const D3DXVECTOR3 lurePosition = lure->m_Transform.m_Position;
    CTransform goalTransform;
    FacingTransform(lurePosition, &goalTransform);
    goalTransform.MoveForward(0.7f);
    goalTransform.MoveUp(0.3f);
    D3DXVECTOR3 goal = goalTransform.m_Position;
    CorrectCameraGoal(&goal, 1, 1, 0);
    m_Camera.m_Position += (goal - m_Camera.m_Position) * 0.3f;
    const CFish* fish = m_FishSchool.EngagedFish();
    const bool jumping = fish && fish->m_Action == SWIM_JUMP;
    if (lurePosition.y <= 0.0f && !jumping && m_Camera.m_Position.y > -0.1f) {
        m_Camera.m_Position.y = -0.1f;
    }
    m_CameraTarget += (lurePosition - m_CameraTarget) * 0.25f;
    CameraLookAtTarget();
}

void CStage::NearFightCamera()
{
    CLure* lure = CurrentLure();
    if (!lure) {
        return;
    }
    CTransform goal;
    goal.CopyFrom(m_Angler.m_Transform);
    goal.MoveUp(2.5f);
    goal.MoveForward(-2.5f);
    m_Camera.m_Position += (goal.m_Position - m_Camera.m_Position) * 0.1f;
    m_Camera.m_Position.y = KeepOutOfSurface(m_Camera.m_Position.y, 0.0f);
    m_CameraTarget += (lure->m_Transform.m_Position - m_CameraTarget) * 0.05f;
    CameraLookAtTarget();
}

void CStage::LostFishCamera()
{
    CLure* lure = CurrentLure();
    if (!lure) {
        return;
    }
    CTransform goalTransform;
    FacingTransform(lure->m_Transform.m_Position, &goalTransform);
    goalTransform.MoveForward(2.0f);
    D3DXVECTOR3 goal = goalTransform.m_Position;
    CorrectCameraGoal(&goal, 1, 1, 0);
    if (goal.y > -0.1f) {
        goal.y = -0.1f;
    }
    m_Camera.m_Position = goal;
    m_CameraTarget = lure->m_Transform.m_Position;
    CameraLookAtTarget();
}

void CStage::LandingCamera()
{
    CTransform goal;
    goal.CopyFrom(m_Angler.m_Transform);
    goal.MoveUp(2.32f);
    goal.MoveForward(-0.92f);
    m_Camera.m_Position = goal.m_Position;
    CTransform target;
    target.CopyFrom(m_Angler.m_Transform);
    target.MoveRight(-0.03f);
    target.MoveUp(-1.09f);
    target.MoveForward(1.45f);
    m_CameraTarget = target.m_Position;
    CameraLookAtTarget();
}

void CStage::ShowFishCamera()
{
    CTransform end;
    end.CopyFrom(m_Angler.m_Transform);
    end.MoveUp(0.24f);
    end.MoveForward(2.0f);
    if (m_Catch.SwingStarting()) {
        const float side = m_Catch.LandingSide() == 1 ? 1.0f : -1.0f;
        CTransform a;
        a.CopyFrom(m_Angler.m_Transform);
        CTransform b;
        b.CopyFrom(end);
        a.MoveRight(5.0f * side);
        b.MoveRight(-20.0f * side);
        if (m_Catch.LandingSide() == 1) {
            a.MoveForward(5.0f);
            b.MoveForward(-20.0f);
        } else {
            a.MoveForwardLevel(5.0f);
            b.MoveForwardLevel(-20.0f);
        }
        m_Catch.StartSwing(m_Camera.m_Position, a.m_Position - m_Angler.m_Transform.m_Position, end.m_Position,
                           b.m_Position - end.m_Position);
    }
    m_Camera.m_Position = m_Catch.StepSwing();
    m_CameraTarget += (HoldPoint() - D3DXVECTOR3(0, 0.2f, 0) - m_CameraTarget) * 0.05f;
    CameraLookAtTarget();
}

void CStage::ShowFishZoom()
{
    m_CameraTarget += (HoldPoint() - D3DXVECTOR3(0, 0.1f, 0) - m_CameraTarget) * 0.05f;
    CameraLookAtTarget();
    const float fov = m_Camera.m_FovY + (0.43633232f - m_Camera.m_FovY) * 0.04f;
    SetPlayProjection(fov, 400.0f);
}

D3DXVECTOR3 CStage::HoldPoint()
{
    D3DXMATRIX hand;
    m_Angler.m_Skeleton->GetAttachMatrixA(&hand);
    D3DXMATRIX world;
    D3DXMatrixMultiply(&world, &hand, m_Angler.m_Transform.GetWorldMatrix());
    return Translation(world);
}
