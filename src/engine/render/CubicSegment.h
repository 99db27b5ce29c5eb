// One Catmull-Rom segment between the middle two of four points, in Hermite
// form and as the coefficients of K3 t^3 + K2 t^2 + K1 t + K0.
#pragma once

#include "host/dx/DxMath.h"

class CCubicSegment {
public:
    CCubicSegment();

    // The segment runs from p1 to p2; p0 and p3 shape its end tangents.
    // Returns the address of K0.
    D3DXVECTOR3* SetPoints(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2, const D3DXVECTOR3& p3);
    // t from 0 (p1) to 1 (p2); only after SetPoints.
    D3DXVECTOR3 Evaluate(float t) const;

    D3DXVECTOR3 m_P1, m_T1, m_P2, m_T2;
    D3DXVECTOR3 m_K3, m_K2, m_K1, m_K0;
};
