/*
 * Expands (1-t)^2 p0 + 2t(1-t) p1 + t^2 p2 into powers of t, so evaluating needs no control
 * points.
 */
#include "engine/render/QuadCurve.h"

CQuadCurve::CQuadCurve() : m_A(0, 0, 0), m_B(0, 0, 0), m_C(0, 0, 0) {}

void CQuadCurve::SetPoints(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2)
{
    m_A = p0 - p1 * 2.0f + p2;
    m_B = p1 * 2.0f - p0 * 2.0f;
    m_C = p0;
}

D3DXVECTOR3 CQuadCurve::Evaluate(float t) const { return m_A * (t * t) + m_B * t + m_C; }
