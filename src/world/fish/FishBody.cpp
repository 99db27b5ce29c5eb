/*
 * Poses and draws a fish's skinned body, whose model stays owned by the model library. SetAction
 * turns a body code into swing settings for the animator, Update advances the animator and adds a
 * slow sway, and both draw paths skin the mesh with the animator's latest matrices. Load must
 * succeed before anything is drawn; until then the model is null and drawing does nothing.
 */
#include "world/fish/FishBody.h"

#include <cmath>

#include "engine/render/ModelLibrary.h"

int CFishBody::Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures)
{
    Release();
    if (models == nullptr) {
        return 0;
    }
    m_Model = models->GetFrameModel(device, "body.x", textures);
    if (m_Model == nullptr || !m_Animator.Bind(m_Model)) {
        m_Model = nullptr;
        return 0;
    }
    m_Animator.Configure(1.0f, 3.0f, 0.25f, 40.0f);
    m_TurnParam = 0;
    // Gives the first draw valid matrices even if it comes before an Update.
    m_Animator.ComputeSkinMatrices();
    return 1;
}

void CFishBody::SetAction(int32_t code, float turnParam)
{
    switch (code) {
    case 0:
        m_Animator.Configure(2.5f, 5.0f, 1.5f, 80.0f);
        m_Code = 0;
        break;
    // These three share one fast stroke and are all stored as 3. It restarts from phase 0, while
    // cruise and glide carry the current phase on.
    case 3:
    case 4:
    case 6:
        m_Animator.Configure(10.0f, 15.0f, 2.0f, 20.0f);
        m_Animator.m_Phase = 0;
        m_Animator.m_Quarter = -1;
        m_Code = 3;
        break;
    case 10:
        m_Animator.Configure(5.0f, 15.0f, 1.5f, 40.0f);
        m_Code = 10;
        break;
    case 11:
    case 16:
        m_Animator.Configure(2.5f, 5.0f, 1.5f, 80.0f);
        m_Code = code;
        break;
    case 12:
    case 13:
        m_TurnParam = turnParam;
        m_Animator.Configure(2.0f, turnParam * 0.5f, 3.0f, 0.0f);
        m_Animator.m_Phase = 0;
        m_Animator.m_Quarter = -1;
        m_Code = code;
        break;
    // An unlisted code keeps the previous settings and m_Code, so the running motion continues.
    default:
        break;
    }
}

int CFishBody::Update(uint32_t ticks)
{
    m_SwayPhase = (m_SwayPhase + ticks) % 240;
    // Three whole sine waves fit in 240 ticks, so the wrap to 0 doesn't jump. At phase 20 the
    // angle is a quarter turn, giving the 5 degree peak in radians.
    float sway = std::sin(static_cast<float>(m_SwayPhase) * 0.004166667f * 18.849556f) * 0.08726647f;
    switch (m_Code) {
    case 10:
        m_Animator.TurnBones(sway, 0.34906587f);
        break;
    case 1:
    case 2:
    case 5:
    case 9:
        break;
    default:
        m_Animator.TurnBones(sway, 0.0f);
        break;
    }
    return m_Animator.Update(ticks);
}

void CFishBody::Draw(IDirect3DDevice8* device)
{
    if (m_Model == nullptr) {
        return;
    }
    // The fish's scale is in its world matrix and would otherwise stretch the normals and skew the
    // lighting.
    device->SetRenderState(D3DRS_NORMALIZENORMALS, 1);
    m_Model->DrawWithBones(device, m_Animator.SkinMatrices(), m_Animator.SkinMatrixCount());
    device->SetRenderState(D3DRS_NORMALIZENORMALS, 0);
}

void CFishBody::DrawFaded(IDirect3DDevice8* device, float alpha)
{
    if (m_Model == nullptr) {
        return;
    }
    // Skinned with this body's own bones first: the draw mesh is shared.
    for (CXFrame* frame : m_Model->Frames()) {
        for (CXMeshPart* part : frame->Parts()) {
            if (part->DrawMesh() != nullptr) {
                part->SkinMesh()->UpdateSkinnedMesh(m_Animator.SkinMatrices(), m_Animator.SkinMatrixCount(), nullptr,
                                                    part->DrawMesh());
            }
        }
    }
    device->SetRenderState(D3DRS_NORMALIZENORMALS, 1);
    m_Model->DrawFaded(device, alpha);
    device->SetRenderState(D3DRS_NORMALIZENORMALS, 0);
}

void CFishBody::Release()
{
    m_Animator.Release();
    m_Model = nullptr;
}
