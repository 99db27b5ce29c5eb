// The angler's skeleton: never drawn, it follows the motions so that its
// first six vertices, skinned to the hands, give two attachment frames.
// Vertex 0 is A0, 1 is A2, 2 is A1, 3 is B0, 4 is B1 and 5 is B2: each
// frame sits at its first point, looks towards its third and leans its up
// axis towards its second.
#pragma once

#include <vector>

#include "engine/render/XModel.h"

class CSkinnedModel : public CXModel {
public:
    ~CSkinnedModel() override;

    // Finds the skinned part and sizes the bone matrices to its bones.
    // Returns 0 when there is no part, or its draw mesh lacks the six marker
    // vertices in the 36-byte layout (position, normal, colour, one
    // coordinate pair).
    int PrepareSkin();
    // Skins the part with the current pose and reads the six markers.
    void UpdatePose();
    D3DXMATRIX* GetAttachMatrixA(D3DXMATRIX* out) const;
    D3DXMATRIX* GetAttachMatrixB(D3DXMATRIX* out) const;
    void Release();

    D3DXVECTOR3 m_Attach[6]; // A0, A1, A2, B0, B1, B2
    std::vector<D3DXMATRIX> m_BoneMatrices;

private:
    static D3DXMATRIX* AttachMatrix(D3DXMATRIX* out, const D3DXVECTOR3& p0, const D3DXVECTOR3& p1,
                                    const D3DXVECTOR3& p2);
};
