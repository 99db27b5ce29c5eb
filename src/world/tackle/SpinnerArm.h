// The spinnerbait's wire arm: two linked segments hanging from an attach
// point, 0.01 and 0.037 long, the second carrying the blade. The joints
// swing under gravity and are held to their lengths by a few relaxation
// passes; each link is drawn tilted along its segment.
#pragma once

#include "engine/render/Transform.h"
#include "host/dx/DxMath.h"

class CSpinnerArm {
public:
    void Init(float x, float y, float z);
    void Reset(const D3DXMATRIX& lureWorld);
    void Update(const D3DXMATRIX& lureWorld);

    CTransform m_LinkA; // at joint 0
    CTransform m_LinkB; // at joint 1
    D3DXVECTOR3 m_AttachPoint{0, 0, 0};
    D3DXVECTOR3 m_Joints[3] = {};
    D3DXVECTOR3 m_PrevJoints[3] = {};
    D3DXVECTOR3 m_JointVelocities[3] = {};

private:
    void Hang(const D3DXVECTOR3& top);
    void PlaceLinks(float heading);
};
