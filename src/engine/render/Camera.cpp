/*
 * Derives the view from the inherited placement and the projection from a viewport size, each set
 * independently of the other.
 */
#include "engine/render/Camera.h"

#include "engine/render/MathHelpers.h"

CCamera::CCamera() : m_FovY(0)
{
    D3DXMatrixIdentity(&m_View);
    D3DXMatrixIdentity(&m_Projection);
}

void CCamera::SetViewFromWorld() { InvertRigidMatrix(&m_View, *GetWorldMatrix()); }

void CCamera::SetProjection(int32_t width, int32_t height, float fovY)
{
    SetProjectionFar(width, height, fovY, 400.0f);
}

void CCamera::SetProjectionFar(int32_t width, int32_t height, float fovY, float farZ)
{
    // A minimised window reports a zero height; keep the matrix finite.
    if (height < 1) height = 1;
    m_FovY = fovY;
    // A height of 0 has become 1 here, so 640 by 0 gives an aspect of 640.
    D3DXMatrixPerspectiveFovLH(&m_Projection, fovY, static_cast<float>(width) / static_cast<float>(height), 0.1f, farZ);
}
