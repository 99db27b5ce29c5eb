/*
 * Turns four points into cubic coefficients once, so that evaluating a position is only a weighted
 * sum of four vectors.
 */
#include "engine/render/CubicSegment.h"

CCubicSegment::CCubicSegment() : m_P1(0, 0, 0), m_T1(0, 0, 0), m_P2(0, 0, 0), m_T2(0, 0, 0) {}

D3DXVECTOR3* CCubicSegment::SetPoints(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2,
                                      const D3DXVECTOR3& p3)
{
    m_P1 = p1;
    m_T1 = (p2 - p0) * 0.5f;
    m_P2 = p2;
    m_T2 = (p3 - p1) * 0.5f;
    // At t = 1 the coefficients add up to p2; at t = 0 only K0, p1, is left.
    m_K3 = m_P1 * 2.0f - m_P2 * 2.0f + m_T1 + m_T2;
    m_K2 = m_P1 * -3.0f + m_P2 * 3.0f - m_T1 * 2.0f - m_T2;
    m_K1 = m_T1;
    m_K0 = m_P1;
    return &m_K0;
}

D3DXVECTOR3 CCubicSegment::Evaluate(float t) const { return m_K3 * (t * t * t) + m_K2 * (t * t) + m_K1 * t + m_K0; }
