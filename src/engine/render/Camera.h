// A placement (its forward row is the viewing direction) with a view and a
// projection matrix. The owner hands both to the device itself.
#pragma once

#include <cstdint>

#include "engine/render/Transform.h"

// The vertical field of view of the screen's perspective, 50 degrees.
constexpr float CAMERA_FOV_Y = 0.87266463f;
// The same 50 degrees one float step lower, as the play camera's projection
// above and under water and the menus' fish views have it.
constexpr float CAMERA_FOV_Y_LOWER = 0.8726646f;

class CCamera : public CTransform {
public:
    CCamera();

    // The view is the inverse of the placement's world matrix.
    void SetViewFromWorld();
    // Perspective over the viewport's aspect, near 0.1 and far 400.
    void SetProjection(int32_t width, int32_t height, float fovY);
    void SetProjectionFar(int32_t width, int32_t height, float fovY, float farZ);

    D3DXMATRIX m_View;
    D3DXMATRIX m_Projection;
    float m_FovY;
};
