/*
 * Fills the fields of a Direct3D light record; Init comes first, and each setter then replaces one
 * field.
 */
#include "engine/render/Light.h"

void CLight::Init()
{
    // Assigning through the base type clears the fields not named below, such as Falloff.
    static_cast<D3DLIGHT8&>(*this) = D3DLIGHT8{};
    Type = D3DLIGHT_DIRECTIONAL;
    Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    Ambient = {0.6f, 0.6f, 0.6f, 1.0f};
    Specular = {0.0f, 0.0f, 0.0f, 0.0f};
    Position = {0.0f, 0.0f, 0.0f};
    Direction = {-1.0f, -1.0f, -1.0f};
    Range = 1000.0f;
}

void CLight::SetDiffuse(float r, float g, float b, float a) { Diffuse = {r, g, b, a}; }

void CLight::SetAmbient(float r, float g, float b, float a) { Ambient = {r, g, b, a}; }

void CLight::SetPosition(float x, float y, float z) { Position = {x, y, z}; }

void CLight::SetDirection(float x, float y, float z) { Direction = {x, y, z}; }
