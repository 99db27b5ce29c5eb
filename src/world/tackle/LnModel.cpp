/*
 * Fetches one scenery model through the library and draws it with g_FlipZMatrix as its world
 * matrix; without a model, Draw still sets that matrix.
 */
#include "world/tackle/LnModel.h"

#include "engine/render/MathHelpers.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"

int CLnModel::Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures)
{
    m_Model = models->GetXop(device, "ln.xop", D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, textures, 1);
    return m_Model != nullptr ? 1 : 0;
}

void CLnModel::Draw(IDirect3DDevice8* device)
{
    device->SetTransform(D3DTS_WORLD, &g_FlipZMatrix);
    if (m_Model) {
        m_Model->Draw(device);
    }
}
