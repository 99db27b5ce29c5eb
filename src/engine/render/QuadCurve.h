// A quadratic Bezier curve held as the coefficients of A t^2 + B t + C.
#pragma once

#include "host/dx/DxMath.h"

class CQuadCurve {
public:
    CQuadCurve();

    // From p0 over the control point p1 to p2.
    void SetPoints(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2);
    // t from 0 (p0) to 1 (p2).
    D3DXVECTOR3 Evaluate(float t) const;

    D3DXVECTOR3 m_A, m_B, m_C;
};
