// What the camera rig is handed, and the drive of the lake objects that
// follow the camera: the reflection every second frame, the lens-flare
// probe, the light, fog and sky fades.
#include "stage/play/Stage.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MathHelpers.h"
#include "host/dx/D3DXRenderToSurface.h"
#include "world/tackle/Lure.h"

namespace {

// Direct3D's row-vector matrices keep the translation in the fourth row.
D3DXVECTOR3 Translation(const D3DXMATRIX& m) { return D3DXVECTOR3(m._41, m._42, m._43); }

} // namespace

// Gathered afresh at each call, so the rig gets the current lure, null while none are loaded, and
// the fish engaged at this moment.
CameraRigWorld CStage::CameraWorld()
{
    return CameraRigWorld{.boat = m_Boat,
                          .deck = DeckPosition(),
                          .angler = m_Angler,
                          .rod = m_Rod,
                          .target = m_CastTarget,
                          .bottom = m_LakeBottom,
                          .structures = m_Structures,
                          .shore = m_Collision.HitMesh(),
                          .lure = CurrentLure(),
                          .engagedFish = m_FishSchool.EngagedFish()};
}

void CStage::FollowLureCamera() { m_CameraRig.FollowLure(CameraWorld(), Phase() == PHASE_LANDED_OFF_WATER); }

// ---- the drive ------------------------------------------------------------------

void CStage::UpdateCamera()
{
    IDirect3DDevice8* device = m_Device;
    if (m_CameraRig.UpdateView(device)) {
        // Forces the reflection to be drawn this frame instead of perhaps the next. Under water
        // nothing flips the flag back, so it waits for the first frame above.
        m_ReflectionToggle = 1;
    }
    const D3DXMATRIX& view = m_CameraRig.Camera().m_View;
    m_Orientations.SetFacingMatrix(view);
    m_Orientations.SetUprightRotation(view);

    if (m_CameraRig.UnderWater()) {
        m_LakeBottom.NextCausticFrame();
        m_WaterSurface.NextFrame();
        m_Structures.UpdateVisibility(view);
        m_BaitSchools.Update(view);
        m_GameSound.GetAmbience().Update(1, m_SkyPhase);
    } else {
        m_WaterSurface.AnimateGrid();
        m_Structures.UpdateVisibility(view);
        m_Birds.Update(&view);
        // Runs before the sun light's own update further down, so the flare uses the position the
        // light had on entering this frame.
        UpdateSunFlare();
        m_Rain.Update(m_CameraRig.WorldMatrix(), &m_WaterEffects);
        // Over successive frames above water the flag goes 1, 0, 1, which halves the cost of the
        // pass. Fog and light 0 are set first because the pass draws with the device's current
        // state.
        if (m_ReflectionToggle) {
            m_Fog.Apply(device);
            device->SetLight(0, &m_SunLight);
            RenderReflection(device);
        }
        m_ReflectionToggle = !m_ReflectionToggle;
        if (m_LensFlare.IsProbeFrame()) {
            device->SetTransform(D3DTS_VIEW, &view);
            ID3DXRenderToSurface* probe = m_LensFlare.ProbeRenderer();
            // EndScene may only follow a BeginScene that succeeded. A null or failing probe skips
            // the drawing, while ReadProbe still runs.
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

    m_Dust.Update(m_CameraRig.Camera(), &view);
    m_Sky.Update();
    // Free fishing's morning stands before the day's start: the sun is held there.
    const float day = std::clamp(m_Day.Countdown().GetDayFraction(), 0.0f, 1.0f);
    // A day fraction of -0.2 arrives here as 0, and 1.3 as 1. Both suns get the same value, so the
    // two lights keep to one time of day.
    m_SunLight.Update(day);
    m_UnderwaterSunLight.Update(day);
    m_Fog.Update();
    m_UnderwaterFog.Update();
    m_LensFlare.UpdateFade();
    // A level that changes during a cast reaches the school only once the boat-and-aim phase is
    // back.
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
    m_LensFlare.m_Visible =
        LensFlareProjectSun(sun, m_CameraRig.Camera().m_View, m_CameraRig.Camera().m_Projection, &x, &y);
    // Without a visible sun the last screen position stays as it was.
    if (m_LensFlare.m_Visible) {
        m_LensFlare.SetSunScreenPos(x, y);
    }
}

// ---- the fish held at the hand ----------------------------------------------------------

D3DXVECTOR3 CStage::HoldPoint() const
{
    D3DXMATRIX hand;
    m_Angler.Skeleton()->GetAttachMatrixA(&hand);
    const D3DXMATRIX angler = m_Angler.m_Transform.WorldMatrix();
    D3DXMATRIX world;
    // With row vectors the hand's attach matrix comes first, then the angler's placement in the
    // world.
    D3DXMatrixMultiply(&world, &hand, &angler);
    return Translation(world);
}
