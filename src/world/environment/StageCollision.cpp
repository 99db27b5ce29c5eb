/*
 * Fills three collision meshes from models fetched by name, freeing the old ones first, so a
 * failed load never leaves a mesh of the previous spot behind.
 */
#include "world/environment/StageCollision.h"

#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"

int CStageCollision::Load(IDirect3DDevice8* device, CModelLibrary* models)
{
    Free();
    if (!models) {
        return 0;
    }
    const char* const names[3] = {"hit.xop", "move.xop", "gd.xop"};
    // Entry i here receives the model named by entry i above, so both arrays must keep the same
    // order.
    CCollisionMesh* meshes[3] = {&m_Hit, &m_Move, &m_Ground};
    for (int i = 0; i < 3; ++i) {
        CModel* model = models->GetXop(device, names[i], 0, D3DPOOL_MANAGED, nullptr, 1);
        if (!model || !model->GetBuffers()) {
            return 0;
        }
        meshes[i]->Build(model->GetBuffers(), 1);
    }
    return 1;
}

void CStageCollision::Free()
{
    m_Hit.Free();
    m_Move.Free();
    m_Ground.Free();
}
