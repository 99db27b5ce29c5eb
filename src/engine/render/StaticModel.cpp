/*
 * Borrows a shared model from the library and draws it under its own world matrix. The pointer
 * must not be used after the library's ReleaseAll, until Load has run again.
 */
#include "engine/render/StaticModel.h"

#include "engine/render/MathHelpers.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"

CStaticModel::CStaticModel() : m_World(g_FlipZMatrix) {}

int CStaticModel::Load(IDirect3DDevice8* device, const char* name, CModelLibrary* models, CTextureLibrary* textures)
{
    m_Model = models ? models->GetXop(device, name, 0, D3DPOOL_MANAGED, textures, 1) : nullptr;
    return m_Model ? 1 : 0;
}

void CStaticModel::Draw(IDirect3DDevice8* device)
{
    if (!m_Model) {
        return;
    }
    device->SetTransform(D3DTS_WORLD, &m_World);
    m_Model->Draw(device);
}
