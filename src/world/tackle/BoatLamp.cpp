/*
 * Draws the night lamp's beam model and flare sprite by adding their light to the picture. Two
 * routes lead to the same two helpers: DrawBeam followed by DrawFlare, or Draw for both at once.
 * In either, the beam goes first, because DrawBeamModel rebuilds the world matrix from which
 * FlarePosition takes the flare's place. The draw methods set the render states they need and end
 * by writing fixed values back, not the ones they found.
 */
#include "world/tackle/BoatLamp.h"

#include "engine/render/MathHelpers.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"

namespace {

constexpr float FLARE_AHEAD = 3.05f;
constexpr float FLARE_UP = 0.705f;
constexpr float FLARE_SIZE = 1.5f;

} // namespace

CBoatLamp::CBoatLamp() = default;

int CBoatLamp::Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures)
{
    models->SetFolder("data\\cmn\\");
    textures->SetFolder("data\\cmn\\");
    m_BeamModel = models->GetXop(device, "spot.xop", D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, textures, 1);
    if (m_BeamModel == nullptr) {
        return 0;
    }
    m_SecondBeamModel = models->GetXop(device, "spot2.xop", D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, textures, 1);
    if (m_SecondBeamModel == nullptr) {
        return 0;
    }
    if (!m_Flare.LoadFrames(device, "", "flare.dds", textures, 1)) {
        return 0;
    }
    m_Placement.Reset();
    return 1;
}

D3DXVECTOR3 CBoatLamp::FlarePosition() const
{
    CTransform t;
    // The world matrix is split: its rows give the axes that the moves follow, its translation
    // becomes the position. Working in a separate transform keeps the lamp's own placement
    // unchanged.
    t.m_Orientation = m_Placement.m_World;
    t.m_Orientation._41 = t.m_Orientation._42 = t.m_Orientation._43 = 0;
    t.m_Position = D3DXVECTOR3(m_Placement.m_World._41, m_Placement.m_World._42, m_Placement.m_World._43);
    t.MoveForward(FLARE_AHEAD);
    t.MoveUp(FLARE_UP);
    return t.m_Position;
}

void CBoatLamp::DrawBeamModel(IDirect3DDevice8* device)
{
    D3DXMATRIX world = g_FlipZMatrix * *m_Placement.GetWorldMatrix();
    device->SetTransform(D3DTS_WORLD, &world);
    if (m_BeamModel) {
        m_BeamModel->Draw(device);
    }
}

void CBoatLamp::DrawFlareSprite(IDirect3DDevice8* device)
{
    D3DXVECTOR3 p = FlarePosition();
    m_Flare.SetStates(device);
    m_Flare.DrawUprightFrame(device, p.x, p.y, p.z, FLARE_SIZE, 0);
}

HRESULT CBoatLamp::DrawBeam(IDirect3DDevice8* device)
{
    // ONE and ONE add the beam to what is there: 0.3 over 0.5 gives 0.8. With the depth test off,
    // nearer scenery does not hide it.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    DrawBeamModel(device);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ZENABLE, 1);
    device->SetRenderState(D3DRS_LIGHTING, 1);
    return device->SetRenderState(D3DRS_FOGENABLE, 1);
}

void CBoatLamp::DrawFlare(IDirect3DDevice8* device)
{
    // SRCCOLOR multiplies the flare by itself before adding, so 0.5 adds only 0.25 and faint edges
    // fade faster than the bright core.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCCOLOR);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    DrawFlareSprite(device);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_LIGHTING, 1);
    device->SetRenderState(D3DRS_FOGENABLE, 1);
}

void CBoatLamp::Draw(IDirect3DDevice8* device)
{
    // Unlike DrawBeam, this leaves the depth test, lighting and fog as the caller set them while
    // the beam is drawn.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    DrawBeamModel(device);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    DrawFlareSprite(device);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->SetRenderState(D3DRS_ZENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void CBoatLamp::Release() { m_Flare.Release(); }
