// The lake spots' render passes: above water by day or by night (each begins
// with the see-through sub-pass that paints the world below the surface),
// under water, and the reflection seen in the water grid. Every pass sets its
// states in a fixed order and leaves lighting, fog, z test and z write on,
// alpha blend off (the spot differences aside) and the blend pair at
// SRCALPHA / INVSRCALPHA.
#include "stage/play/spots/StagePoint.h"

#include "host/dx/D3DXRenderToSurface.h"
#include "world/tackle/Lure.h"

namespace {

// A lure exactly at this height counts as under water, since the test is a strict greater-than:
// -0.04 is above, -0.05 and -0.06 are below.
constexpr float kLureSurfaceY = -0.05f;

void Rs(IDirect3DDevice8* d, D3DRENDERSTATETYPE s, uint32_t v) { d->SetRenderState(s, v); }

// Empties the depth and keeps the colours, so what is drawn next lies over the picture so far,
// whatever its distance.
void ClearZ(IDirect3DDevice8* d) { d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0); }

} // namespace

// Picks one pass by the camera's side of the surface, then by the night flag. The reflection must
// already be in its texture if the water grid is to show this frame's.
void CStagePoint::RenderScene(IDirect3DDevice8* device)
{
    if (UnderWater()) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, m_UnderwaterColour, 1.0f, 0);
        DrawUnderwaterPass(device);
        return;
    }
    // The colour target needs no clearing here: both above-water passes begin with DrawSeeThrough,
    // which fills it with the underwater colour. Under water nothing else would fill it, so that
    // branch clears both.
    ClearZ(device);
    if (m_Night) {
        DrawNightPass(device);
    } else {
        DrawDayPass(device);
    }
}

// The demo hides the target, while the dial below goes by the phase alone.
int32_t CStagePoint::CastTargetShown() const { return Phase() == PHASE_CAST_READY && SavedState() != STAGE_DEMO; }

int32_t CStagePoint::CastDialShown() const { return Phase() == PHASE_BOAT_AND_AIM || Phase() == PHASE_CAST_READY; }

// Draws the lure if it is on the asked side of the surface. The see-through sub-pass asks for
// below (from spot 2 on) and the later part of the pass for above, so the same height test keeps
// it from being drawn twice. Nothing is drawn without a lure or when the set does not draw it.
void CStagePoint::DrawLureIf(IDirect3DDevice8* device, int32_t above)
{
    CLure* lure = CurrentLure();
    if (!lure || !LureDrawnBySet()) {
        return;
    }
    const bool isAbove = lure->m_Transform.m_Position.y > kLureSurfaceY;
    if (isAbove == (above != 0)) {
        m_LureSet->Draw(device);
    }
}

// With z test off the line covers whatever is already there and leaves no depth, so later draws
// can paint over it. Pass 0 when the next step wants lighting and fog off anyway.
void CStagePoint::DrawLineOnTop(IDirect3DDevice8* device, int32_t restoreLightAndFog)
{
    Rs(device, D3DRS_LIGHTING, 0);
    Rs(device, D3DRS_FOGENABLE, 0);
    Rs(device, D3DRS_ZENABLE, 0);
    m_Line.Draw(device);
    Rs(device, D3DRS_ZENABLE, 1);
    if (restoreLightAndFog) {
        Rs(device, D3DRS_LIGHTING, 1);
        Rs(device, D3DRS_FOGENABLE, 1);
    }
}

// Paints the lake bed, the boat's lower part, the lure and the fish as seen through the surface.
// It returns with z test off and the underwater light and fog still set; DrawSurfaceAndRod has to
// put all three back before drawing the world above.
void CStagePoint::DrawSeeThrough(IDirect3DDevice8* device)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, m_UnderwaterColour, 1.0f, 0);
    device->SetLight(0, &m_UnderwaterSunLight);
    Rs(device, D3DRS_ALPHABLENDENABLE, 1);
    Rs(device, D3DRS_CULLMODE, D3DCULL_CW);
    Rs(device, D3DRS_ALPHATESTENABLE, 0);
    m_UnderGroundModel.Draw(device);
    Rs(device, D3DRS_ALPHATESTENABLE, 1);
    m_Boat.DrawBelow(device);
    if (m_Spot >= 2) {
        DrawLureIf(device, 0);
    }
    // From spot 3 on the above-water passes draw just the first two of these meshes, so the third
    // is drawn here, below the grid. It is lit by night and unlit by day.
    if (m_Spot >= 3) {
        Rs(device, D3DRS_LIGHTING, m_Night ? 1 : 0);
        m_FxMeshes.DrawThird(device);
        Rs(device, D3DRS_LIGHTING, 1);
    }
    // The bed and the hull above were still drawn in the fog the caller applied; from here the
    // fish get the underwater fog.
    m_UnderwaterFog.Apply(device);
    m_FishSchool.Draw(device, 1);
    Rs(device, D3DRS_LIGHTING, 0);
    Rs(device, D3DRS_FOGENABLE, 0);
    Rs(device, D3DRS_ZENABLE, 0);
    // Each source colour is multiplied by itself and added to the picture: a channel of 0.5 adds
    // 0.25 and black adds nothing, so the effects can brighten but not darken.
    Rs(device, D3DRS_SRCBLEND, D3DBLEND_SRCCOLOR);
    Rs(device, D3DRS_DESTBLEND, D3DBLEND_ONE);
    m_WaterEffects.DrawUnderwater(device);
    Rs(device, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    Rs(device, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Rs(device, D3DRS_FOGENABLE, 1);
    Rs(device, D3DRS_LIGHTING, 1);
}

// The start of both above-water passes: the world below the surface, then
// the water grid with the reflection over it by half (by day with lighting
// switched off and blending and fog switched on again first), then the rod
// lit by the sun with z test on and blending off.
void CStagePoint::DrawSurfaceAndRod(IDirect3DDevice8* device, int32_t day)
{
    // This fog also serves the first half of DrawSeeThrough, which applies its own only before the
    // fish.
    m_Fog.Apply(device);
    device->SetLight(0, &m_SunLight);
    device->SetTransform(D3DTS_VIEW, &Camera().m_View);
    DrawSeeThrough(device);

    if (day) {
        Rs(device, D3DRS_LIGHTING, 0);
    }
    // The grid has to cover the whole picture of the world below, whatever depths that left. With
    // z test off it writes no depth either, so the rod and the shore are tested against the
    // sub-pass's depths, not the water's.
    Rs(device, D3DRS_ZENABLE, 0);
    Rs(device, D3DRS_CULLMODE, D3DCULL_CCW);
    if (day) {
        Rs(device, D3DRS_ALPHABLENDENABLE, 1);
        Rs(device, D3DRS_FOGENABLE, 1);
    }
    m_Fog.Apply(device);
    device->SetLight(0, &m_WhiteLight);
    m_WaterSurface.DrawGrid(device, m_ReflectionTexture.Texture());

    Rs(device, D3DRS_ZENABLE, 1);
    Rs(device, D3DRS_LIGHTING, 1);
    device->SetLight(0, &m_SunLight);
    Rs(device, D3DRS_ALPHABLENDENABLE, 0);
    Rs(device, D3DRS_CULLMODE, D3DCULL_CW);
    m_Rod.Draw(device);
}

// The sky behind everything drawn so far (fog, lighting and z write off),
// the sun's glow added by day, then the background blended, lit and fogged.
void CStagePoint::DrawSkyAndBackground(IDirect3DDevice8* device, int32_t sunGlow)
{
    Rs(device, D3DRS_FOGENABLE, 0);
    Rs(device, D3DRS_LIGHTING, 0);
    // Z test stays on, so the sky fills just the places where nothing nearer stands. Writing no
    // depth, it cannot hide the background model drawn after it.
    Rs(device, D3DRS_ZWRITEENABLE, 0);
    m_Sky.Draw(device);
    Rs(device, D3DRS_ZWRITEENABLE, 1);
    if (sunGlow) {
        Rs(device, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        Rs(device, D3DRS_DESTBLEND, D3DBLEND_ONE);
        m_LensFlare.DrawSun(device);
        // The source factor is SRCALPHA in both pairs, so putting back the destination factor is
        // enough.
        Rs(device, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }
    // The passes do not switch blending off again before EndAbovePass, so the angler, the boat and
    // the effects are drawn with it on.
    Rs(device, D3DRS_ALPHABLENDENABLE, 1);
    Rs(device, D3DRS_LIGHTING, 1);
    Rs(device, D3DRS_FOGENABLE, 1);
    m_BackgroundModel.Draw(device);
}

// The surface effects with z write, lighting and fog off, in the sun's light.
void CStagePoint::BeginSurfaceEffects(IDirect3DDevice8* device)
{
    // EndAbovePass does not put z write back. A pass that calls this must switch it on itself, or
    // the next pass would draw its world without recording depth.
    Rs(device, D3DRS_ZWRITEENABLE, 0);
    device->SetLight(0, &m_SunLight);
    Rs(device, D3DRS_LIGHTING, 0);
    Rs(device, D3DRS_FOGENABLE, 0);
}

// The end of every above-water pass: lighting and fog on, blending off.
void CStagePoint::EndAbovePass(IDirect3DDevice8* device)
{
    Rs(device, D3DRS_LIGHTING, 1);
    Rs(device, D3DRS_FOGENABLE, 1);
    Rs(device, D3DRS_ALPHABLENDENABLE, 0);
}

// Goes from the water and the shore to the sky, then the figures, the surface effects and last the
// overlays on an emptied depth buffer. Blended parts need what lies behind them drawn first, so
// the steps cannot be swapped freely.
void CStagePoint::DrawDayPass(IDirect3DDevice8* device)
{
    DrawSurfaceAndRod(device, 1);
    // By day the shore is drawn unlit; the night pass leaves lighting on at this point.
    Rs(device, D3DRS_LIGHTING, 0);
    m_GroundModel.Draw(device);
    if (m_Spot <= 2) {
        m_FxMeshes.DrawAll(device);
    } else {
        m_FxMeshes.DrawFirstTwo(device);
    }
    DrawSpotObjects(device, 0);
    Rs(device, D3DRS_LIGHTING, 1);
    m_LnModel.Draw(device);
    m_Birds.Draw(device);
    DrawSkyAndBackground(device, 1);

    // Until the catch is shown the line is drawn first, over everything;
    // from then on after the angler, the boat and the fish.
    const bool lineLast = LineDrawnLast(Phase());
    // Order alone settles what covers the line, as it is drawn without depth: drawn here, it is
    // painted over by the angler, the boat and the fish where they overlap.
    if (!lineLast) {
        DrawLineOnTop(device, 1);
    }
    m_Angler.Draw(device);
    m_Boat.Draw(device);
    Rs(device, D3DRS_CULLMODE, D3DCULL_CCW);
    m_FishSchool.Draw(device, 0);
    if (lineLast) {
        DrawLineOnTop(device, 1);
    }
    DrawLureIf(device, 1);

    BeginSurfaceEffects(device);
    Rs(device, D3DRS_CULLMODE, D3DCULL_CCW);
    m_WaterEffects.DrawSurface(device);
    m_Rain.Draw(device);
    // Spot 2 keeps lighting on through the ghosts and the dial; at the other spots it is on for
    // the cast target alone.
    if (m_Spot == 2) {
        Rs(device, D3DRS_LIGHTING, 1);
    }
    if (CastTargetShown()) {
        Rs(device, D3DRS_LIGHTING, 1);
        m_CastTarget.Draw(device);
        if (m_Spot != 2) {
            Rs(device, D3DRS_LIGHTING, 0);
        }
    }

    // Without this the lens ghosts and the dial could be hidden by nearer parts of the scene.
    ClearZ(device);
    Rs(device, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    Rs(device, D3DRS_DESTBLEND, D3DBLEND_ONE);
    m_LensFlare.DrawGhosts(device);
    Rs(device, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Rs(device, D3DRS_CULLMODE, D3DCULL_CCW);
    Rs(device, D3DRS_ZWRITEENABLE, 1);
    if (CastDialShown()) {
        m_CastDial.Draw(device);
    }
    EndAbovePass(device);
}

// Differs from the day pass in order as well as light: the fish, the lure and the cast target come
// before the angler and the boat. There is no sun glow and no lens ghost.
void CStagePoint::DrawNightPass(IDirect3DDevice8* device)
{
    // The shore lit by the night sun.
    DrawSurfaceAndRod(device, 0);
    m_GroundModel.Draw(device);
    m_FxMeshes.DrawFirstTwo(device);
    m_LnModel.Draw(device);
    DrawSkyAndBackground(device, 0);

    Rs(device, D3DRS_CULLMODE, D3DCULL_CCW);
    m_FishSchool.Draw(device, 0);
    DrawLureIf(device, 1);
    if (CastTargetShown()) {
        m_CastTarget.Draw(device);
    }
    device->SetLight(0, &m_SunLight);
    Rs(device, D3DRS_CULLMODE, D3DCULL_CW);

    // The boat lamp's beam and flare around the angler and the boat.
    const bool lineLast = LineDrawnLast(Phase());
    if (!lineLast) {
        DrawLineOnTop(device, 1);
    }
    m_BoatLamp.DrawBeam(device);
    m_Angler.Draw(device);
    m_Boat.Draw(device);
    m_BoatLamp.DrawFlare(device);
    if (lineLast) {
        // Lighting and fog may stay off, since BeginSurfaceEffects switches both off next.
        DrawLineOnTop(device, 0);
    }

    BeginSurfaceEffects(device);
    m_WaterEffects.DrawSurface(device);

    ClearZ(device);
    Rs(device, D3DRS_ZWRITEENABLE, 1);
    Rs(device, D3DRS_CULLMODE, D3DCULL_CCW);
    if (CastDialShown()) {
        m_CastDial.Draw(device);
    }
    EndAbovePass(device);
}

// Expects RenderScene to have cleared colour and depth. The world above the surface comes first,
// then the surface effects over it, then the world below, and last the blended surface tiles, the
// line and the light effects.
void CStagePoint::DrawUnderwaterPass(IDirect3DDevice8* device)
{
    device->SetTransform(D3DTS_VIEW, &Camera().m_View);
    device->SetLight(0, &m_SunLight);
    m_UnderwaterFog.Apply(device);
    Rs(device, D3DRS_FOGENABLE, 1);
    Rs(device, D3DRS_LIGHTING, 1);
    Rs(device, D3DRS_CULLMODE, D3DCULL_CW);
    Rs(device, D3DRS_ALPHABLENDENABLE, 0);
    m_Boat.Draw(device);
    m_Angler.Draw(device);
    m_Rod.Draw(device);
    m_GroundModel.Draw(device);
    if (m_Spot >= 3) {
        Rs(device, D3DRS_LIGHTING, 0);
    }
    m_FxMeshes.DrawAll(device);
    DrawSpotObjects(device, 1);

    // The surface seen from below.
    Rs(device, D3DRS_CULLMODE, D3DCULL_CCW);
    Rs(device, D3DRS_ALPHABLENDENABLE, 1);
    // The effects are blended and must leave no depth that could hide what is drawn after them.
    Rs(device, D3DRS_ZWRITEENABLE, 0);
    Rs(device, D3DRS_LIGHTING, 0);
    Rs(device, D3DRS_FOGENABLE, 0);
    m_WaterEffects.DrawSurface(device);

    Rs(device, D3DRS_LIGHTING, 1);
    Rs(device, D3DRS_FOGENABLE, 1);
    Rs(device, D3DRS_ZWRITEENABLE, 1);
    // Light 0 is swapped as the pass goes on: the sun for what stands above, this one for what
    // lies below, and the up light for the surface tiles.
    device->SetLight(0, &m_UnderwaterSunLight);
    Rs(device, D3DRS_ALPHABLENDENABLE, 0);
    Rs(device, D3DRS_ALPHATESTENABLE, 0);
    Rs(device, D3DRS_CULLMODE, D3DCULL_CW);
    m_Boat.DrawBelow(device);
    m_LakeBottom.Draw(device);
    Rs(device, D3DRS_ALPHATESTENABLE, 1);
    Rs(device, D3DRS_CULLMODE, D3DCULL_NONE);
    if (m_Spot == 5) {
        Rs(device, D3DRS_ALPHABLENDENABLE, 0);
    }
    m_Dust.Draw(device);
    Rs(device, D3DRS_CULLMODE, D3DCULL_CCW);
    Rs(device, D3DRS_LIGHTING, 0);
    m_Structures.Draw(device);
    Rs(device, D3DRS_LIGHTING, 1);
    m_BaitSchools.Draw(device);
    Rs(device, D3DRS_ALPHABLENDENABLE, 1);
    // No height test here: seen from under water, the lure is drawn on either side of the surface.
    if (CurrentLure() && LureDrawnBySet()) {
        m_LureSet->Draw(device);
    }
    m_FishSchool.DrawFull(device);

    // The surface tiles lit from below.
    Rs(device, D3DRS_CULLMODE, D3DCULL_CW);
    Rs(device, D3DRS_ZWRITEENABLE, 0);
    Rs(device, D3DRS_FOGENABLE, 1);
    device->SetLight(0, &m_UpLight);
    m_WaterSurface.Draw(device);
    Rs(device, D3DRS_ZWRITEENABLE, 1);
    Rs(device, D3DRS_CULLMODE, D3DCULL_CCW);
    Rs(device, D3DRS_LIGHTING, 0);
    Rs(device, D3DRS_FOGENABLE, 0);
    // Z test is still on, unlike in DrawLineOnTop, so nearer things hide the line under water. The
    // tiles just drawn wrote no depth and cannot.
    m_Line.Draw(device);
    Rs(device, D3DRS_ZWRITEENABLE, 0);
    Rs(device, D3DRS_SRCBLEND, D3DBLEND_SRCCOLOR);
    Rs(device, D3DRS_DESTBLEND, D3DBLEND_ONE);
    m_WaterEffects.DrawUnderwater(device);
    Rs(device, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    Rs(device, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Rs(device, D3DRS_ZWRITEENABLE, 1);
    if (m_Night) {
        m_BoatLamp.Draw(device);
    }
    ClearZ(device);
    Rs(device, D3DRS_LIGHTING, 1);
    Rs(device, D3DRS_FOGENABLE, 1);
    // At the other spots blending stays on after the pass, so whatever draws next must set it for
    // itself.
    if (m_Spot == 1) {
        Rs(device, D3DRS_ALPHABLENDENABLE, 0);
    }
}

// Draws the world above the surface through the mirrored camera into the texture that
// DrawSurfaceAndRod lays on the water grid.
void CStagePoint::RenderReflection(IDirect3DDevice8* device)
{
    if (!m_ReflectionTexture.IsMade()) {
        return;
    }
    // Spots 2 to 4 also take the mirrored camera's projection; spots 1 and 5 draw with the one
    // already on the device.
    const bool screenProjection = m_Spot >= 2 && m_Spot <= 4;
    const CCamera& reflection = MirrorReflectionCamera(screenProjection);
    device->SetTransform(D3DTS_VIEW, &reflection.m_View);
    if (screenProjection) {
        device->SetTransform(D3DTS_PROJECTION, &reflection.m_Projection);
    }
    // If the texture cannot be drawn into, the drawing and its EndScene are skipped together, but
    // the projection below is still put back.
    if (SUCCEEDED(m_ReflectionTexture.BeginScene())) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, m_UnderwaterColour, 1.0f, 0);
        Rs(device, D3DRS_CULLMODE, D3DCULL_CW);
        Rs(device, D3DRS_LIGHTING, 1);
        Rs(device, D3DRS_FOGENABLE, 1);
        m_LnModel.Draw(device);
        m_Birds.Draw(device);
        Rs(device, D3DRS_LIGHTING, m_Night ? 1 : 0);
        m_GroundModel.Draw(device);
        if (m_Spot <= 2) {
            m_FxMeshes.DrawAll(device);
        } else {
            m_FxMeshes.DrawFirstTwo(device);
            Rs(device, D3DRS_LIGHTING, 0);
        }
        DrawSpotObjects(device, 0);
        Rs(device, D3DRS_FOGENABLE, 0);
        Rs(device, D3DRS_ZWRITEENABLE, 0);
        m_Sky.Draw(device);
        Rs(device, D3DRS_ZWRITEENABLE, 1);
        Rs(device, D3DRS_FOGENABLE, 1);
        Rs(device, D3DRS_LIGHTING, 1);
        Rs(device, D3DRS_ALPHABLENDENABLE, 1);
        m_BackgroundModel.Draw(device);
        // The first drawing culled clockwise faces; this second one culls the others, so at spot 5
        // both sides of the model show in the water.
        if (m_Spot == 5) {
            Rs(device, D3DRS_CULLMODE, D3DCULL_CCW);
            m_LnModel.Draw(device);
        }
        if (CastTargetShown()) {
            m_CastTarget.Draw(device);
        }
        Rs(device, D3DRS_CULLMODE, D3DCULL_CCW);
        m_ReflectionTexture.EndScene();
    }
    // Just the projection is put back. The view stays mirrored, which does no harm to the passes
    // because each sets its own view before drawing.
    device->SetTransform(D3DTS_PROJECTION, &Camera().m_Projection);
}
