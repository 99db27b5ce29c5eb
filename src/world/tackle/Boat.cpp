/*
 * Loads the boat's hull and engine models, draws them, and works out places on the boat from the
 * single transform m_Placement. Deck and seat matrices come from moved copies with a freshly
 * rebuilt world matrix, so asking for them leaves the boat where it is. GetPoint instead reads
 * m_World as it stands, so after m_Placement moves, a draw or another GetWorldMatrix call has to
 * come before it.
 */
#include "world/tackle/Boat.h"

#include "engine/render/MathHelpers.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"

const D3DXVECTOR3 g_BoatPoints[4] = {{-1, 0.5f, -3}, {1, 0.5f, -3}, {-1, 0.5f, 3.2f}, {1, 0.5f, 3.2f}};

namespace {

// Radians, 90 degrees: a quarter of a full circle.
constexpr float HALF_TURN = 1.5707964f;

D3DXMATRIX PlacedWorld(CTransform t) { return *t.GetWorldMatrix(); }

} // namespace

CBoat::CBoat() { D3DXMatrixIdentity(&m_EngineMatrix); }

int CBoat::Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures)
{
    models->SetFolder("Data\\Boat\\");
    textures->SetFolder("Data\\Boat\\");
    models->SetPackName("boat.mpk");
    textures->SetPackName("boat.tpk");
    m_HullModel = models->GetXop(device, "bt_1u.xop", D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, textures, 1);
    m_HullBelowModel = models->GetXop(device, "bt_1d.xop", D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, textures, 1);
    m_EngineModel = models->GetXop(device, "en_1u.xop", D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, textures, 1);
    m_EngineBelowModel = models->GetXop(device, "en_1d.xop", D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, textures, 1);
    models->SetPackName("");
    textures->SetPackName("");
    if (!m_HullModel || !m_HullBelowModel || !m_EngineModel || !m_EngineBelowModel) {
        return 0;
    }
    D3DXMATRIX t;
    D3DXMatrixTranslation(&t, 0, -0.137f, -2.723f);
    // Row vectors apply the left matrix first: the engine model is flipped, then moved by -2.723
    // along z and 0.137 down in the boat's space. DrawModels appends the boat's world matrix.
    m_EngineMatrix = g_FlipZMatrix * t;
    m_Placement.Reset();
    m_Placement.m_Position = D3DXVECTOR3(0.1f, 0, 0.1f);
    return 1;
}

D3DXVECTOR3 CBoat::GetPoint(int32_t index) const
{
    D3DXVECTOR3 out(0, 0, 0);
    if (index < 0 || index > 3) {
        return out;
    }
    D3DXMATRIX m = g_FlipZMatrix * m_Placement.m_World;
    TransformCoord(&out, g_BoatPoints[index], m);
    return out;
}

D3DXMATRIX CBoat::GetDeckMatrix() const
{
    CTransform t;
    t.CopyFrom(m_Placement);
    t.MoveUp(0.238f);
    t.MoveForward(1.839f);
    return PlacedWorld(t);
}

D3DXMATRIX CBoat::GetSeatMatrix(int32_t side) const
{
    CTransform t;
    t.CopyFrom(m_Placement);
    t.MoveUp(0.222f);
    t.MoveForward(0.716f);
    // The sideways move comes before the turn so that it follows the boat's own right; after a 90
    // degree turn the same move would run along the hull.
    if (side == 0) {
        t.MoveRight(0.495f);
        t.Yaw(HALF_TURN);
    } else {
        t.MoveRight(-0.495f);
        t.Yaw(-HALF_TURN);
    }
    return PlacedWorld(t);
}

void CBoat::DrawModels(IDirect3DDevice8* device, CModel* hull, CModel* engine)
{
    const D3DXMATRIX& w = *m_Placement.GetWorldMatrix();
    D3DXMATRIX world = g_FlipZMatrix * w;
    device->SetTransform(D3DTS_WORLD, &world);
    if (hull) {
        hull->Draw(device);
    }
    world = m_EngineMatrix * w;
    device->SetTransform(D3DTS_WORLD, &world);
    if (engine) {
        engine->Draw(device);
    }
}

void CBoat::Draw(IDirect3DDevice8* device) { DrawModels(device, m_HullModel, m_EngineModel); }

void CBoat::DrawBelow(IDirect3DDevice8* device) { DrawModels(device, m_HullBelowModel, m_EngineBelowModel); }
