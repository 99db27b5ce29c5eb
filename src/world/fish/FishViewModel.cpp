/*
 * Assembles one fish from a skinned body, a plain head and two sets of fins, and moves and draws
 * them together. After a successful Load, each Animate turns the transform, hands its world matrix
 * to the fins and advances the body; the draw calls then use the stored matrix. Both draw calls do
 * nothing while the head pointer is null.
 */
#include "world/fish/FishViewModel.h"

#include "engine/render/MathHelpers.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/ShaderModel.h"
#include "world/fish/FishSpecies.h"

CFishViewModel::CFishViewModel() = default;

CFishViewModel::~CFishViewModel() { Release(); }

int CFishViewModel::Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures, int32_t kind)
{
    // The kind is selected before any part loads, because "head.xop" names no folder and the
    // libraries' current one decides whose head it is.
    if (!FishSelectKind(models, textures, kind) || !m_Body.Load(device, models, textures)) {
        return 0;
    }
    m_HeadModel = models->GetXop(device, "head.xop", 8, D3DPOOL_MANAGED, textures, 1);
    if (m_HeadModel == nullptr || !m_PectoralFins.Load(device, models, textures) ||
        !m_BackFins.Load(device, models, textures)) {
        return 0;
    }
    m_Transform.Reset();
    m_BodyCode = 10;
    m_Body.SetAction(10, 0);
    m_PectoralFins.m_Code = 10;
    m_PectoralFins.m_Phase = 0;
    m_SwayIndex = 0;
    return 1;
}

void CFishViewModel::Animate()
{
    m_Transform.Yaw(g_SineTable[m_SwayIndex] * 0.005f);
    // Steps of 8 in 256 repeat the sway every 32 calls.
    m_SwayIndex = (m_SwayIndex + 8) % 256;
    const D3DXMATRIX& world = *m_Transform.GetWorldMatrix();
    m_PectoralFins.Update(world);
    m_BackFins.Update(world);
    m_Body.Update(1);
}

// The body is drawn skinned with its own swim pose: the draw mesh is shared
// with every other fish of the kind.
void CFishViewModel::Render(IDirect3DDevice8* device)
{
    if (m_HeadModel == nullptr) {
        return;
    }
    device->SetTransform(D3DTS_WORLD, &m_Transform.m_World);
    // The owning screen may scale the transform, which would stretch the normals and falsify the
    // lighting, so they are renormalised for the head.
    device->SetRenderState(D3DRS_NORMALIZENORMALS, 1);
    m_HeadModel->Draw(device);
    device->SetRenderState(D3DRS_NORMALIZENORMALS, 0);
    m_Body.Draw(device);
    m_PectoralFins.Draw(device);
    m_BackFins.Draw(device);
}

void CFishViewModel::RenderFaded(IDirect3DDevice8* device, float alpha)
{
    if (m_HeadModel == nullptr) {
        return;
    }
    device->SetTransform(D3DTS_WORLD, &m_Transform.m_World);
    device->SetRenderState(D3DRS_NORMALIZENORMALS, 1);
    m_HeadModel->DrawFaded(device, alpha);
    device->SetRenderState(D3DRS_NORMALIZENORMALS, 0);
    m_Body.DrawFaded(device, alpha);
    m_PectoralFins.DrawFaded(device, alpha);
    m_BackFins.DrawFaded(device, alpha);
}

void CFishViewModel::Release()
{
    m_Body.Release();
    m_HeadModel = nullptr;
}
