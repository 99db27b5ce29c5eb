/*
 * Loads the emblem's model and keeps the world matrix and camera it is drawn with. Place gives
 * m_World and the camera their values, so it comes before the first Turn or Draw; each Turn then
 * adds a small rotation to m_World, and Draw hands the matrices to the device.
 */
#include "frontend/screens/MenuEmblem.h"

#include <cmath>

#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"

namespace {

// The camera's view of the target: 1024 by 512 with a field of view of ten degrees.
constexpr int32_t kTargetWidth = 1024;
constexpr int32_t kTargetHeight = 512;
constexpr float kFieldOfView = 0.17453294f;
constexpr float kTurnStep = 0.0125f;

} // namespace

void CMenuEmblem::Load(IDirect3DDevice8* device, CModelLibrary& models, CTextureLibrary& textures)
{
    textures.SetFolder("data\\shuhen\\");
    models.SetFolder("data\\shuhen\\");
    models.SetPackName("rot.mpk");
    textures.SetPackName("rot.tpk");
    m_Model = models.GetXop(device, "kaiten.xop", D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, &textures, 1);
    models.SetPackName("");
    textures.SetPackName("");
}

void CMenuEmblem::Place(IDirect3DDevice8* device, bool withProjection)
{
    D3DXMATRIX tilt, scale, move;
    D3DXMatrixRotationX(&tilt, -std::atan(0.0694444444444444f));
    D3DXMatrixScaling(&scale, 0.09f, 0.09f, 0.09f);
    D3DXMatrixTranslation(&move, -40.0f, 20.0f, 288.0f);
    // Tilt, then scale, then move: with the move last, its distances are not scaled down by 0.09.
    D3DXMatrixMultiply(&m_World, &tilt, &scale);
    D3DXMatrixMultiply(&m_World, &m_World, &move);
    m_Camera.Reset();
    m_Camera.SetProjection(kTargetWidth, kTargetHeight, kFieldOfView);
    // The camera keeps its projection even when it is not sent here, and Draw sets it again.
    if (withProjection) {
        device->SetTransform(D3DTS_PROJECTION, &m_Camera.m_Projection);
    }
    m_Camera.SetViewFromWorld();
    device->SetTransform(D3DTS_VIEW, &m_Camera.m_View);
}

void CMenuEmblem::Turn()
{
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, kTurnStep);
    // The turn is multiplied in front of m_World, so it acts before the tilt and the move and the
    // model spins in place instead of circling the origin. At 0.0125 radians a step, a full turn
    // takes about 503 steps.
    D3DXMatrixMultiply(&m_World, &turn, &m_World);
}

void CMenuEmblem::Draw(IDirect3DDevice8* device)
{
    if (!m_Model) {
        return;
    }
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->SetTransform(D3DTS_PROJECTION, &m_Camera.m_Projection);
    device->SetTransform(D3DTS_VIEW, &m_Camera.m_View);
    device->SetTransform(D3DTS_WORLD, &m_World);
    m_Model->Draw(device);
}
