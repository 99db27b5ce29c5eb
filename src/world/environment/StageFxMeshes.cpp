#include "world/environment/StageFxMeshes.h"

#include <cstring>
#include <new>

#include "engine/render/Model.h"
#include "host/dx/D3DXMesh.h"

const int32_t FX_MESH_COUNTS[6] = {0, 2, 2, 3, 3, 3};
const char* const FX_MESH_NAMES[3] = {"fx_01.xop", "fx_02.xop", "fx_03.xop"};

namespace {

constexpr uint32_t kSnapFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr uint32_t kSnapStride = 32;

void SnapVertices(uint8_t* data, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        float y;
        std::memcpy(&y, data + size_t(i) * kSnapStride + 4, 4);
        if ((y > -0.05f && y < -0.01f) || (y > 0.01f && y < 0.05f)) {
            y = 0.0f;
            std::memcpy(data + size_t(i) * kSnapStride + 4, &y, 4);
        }
    }
}

// Pulls the heights lying near but not on the water plane onto it, in the
// part's buffer and, for a model drawn by subset, in its mesh.
int SnapHeights(CModel* model)
{
    ModelBuffers* part = model->GetBuffers();
    // The vertices are read as position, normal and one coordinate pair:
    // any other layout would be overwritten where it is not a height.
    if (!part || !part->vertexBuffer || part->fvf != kSnapFvf || part->stride != kSnapStride) {
        return 0;
    }
    uint8_t* data = nullptr;
    if (FAILED(part->vertexBuffer->Lock(0, 0, &data, 0)) || !data) {
        return 0;
    }
    SnapVertices(data, part->vertexCount);
    part->vertexBuffer->Unlock();
    if (ID3DXMesh* mesh = model->GetMesh()) {
        if (FAILED(mesh->LockVertexBuffer(0, &data)) || !data) {
            return 0;
        }
        SnapVertices(data, mesh->GetNumVertices());
        mesh->UnlockVertexBuffer();
    }
    return 1;
}

} // namespace

int CStageFxMeshes::Load(IDirect3DDevice8* device, int32_t spot, CModelLibrary* models, CTextureLibrary* textures,
                         int32_t snapHeights)
{
    Free();
    if (spot < 1 || spot > 5) {
        return 0;
    }
    const int32_t count = FX_MESH_COUNTS[spot];
    m_Meshes.reset(new (std::nothrow) CStaticModel[count]);
    if (!m_Meshes) {
        return 0;
    }
    m_Count = count;
    for (int32_t i = 0; i < count; ++i) {
        if (!m_Meshes[i].Load(device, FX_MESH_NAMES[i], models, textures)) {
            return 0;
        }
        if (snapHeights && !SnapHeights(m_Meshes[i].m_Model)) {
            return 0;
        }
    }
    return 1;
}

void CStageFxMeshes::DrawAll(IDirect3DDevice8* device)
{
    for (int32_t i = 0; i < m_Count; ++i) {
        m_Meshes[i].Draw(device);
    }
}

void CStageFxMeshes::DrawFirstTwo(IDirect3DDevice8* device)
{
    for (int32_t i = 0; i < m_Count && i < 2; ++i) {
        m_Meshes[i].Draw(device);
    }
}

void CStageFxMeshes::DrawThird(IDirect3DDevice8* device)
{
    if (m_Count > 2) {
        m_Meshes[2].Draw(device);
    }
}

void CStageFxMeshes::Free()
{
    m_Meshes.reset();
    m_Count = 0;
}
