/*
 * Moves the sun through the day and mixes the light's colours. SetPreset stores colours without
 * touching the light, ApplyPreset copies a stored pair into it at once, and StartNextPreset begins
 * a fade that Update advances by one step per call. Update also places the sun and aims the light,
 * whether or not a fade is running.
 */
#include "world/environment/SunLight.h"

#include "engine/render/MathHelpers.h"

const D3DXVECTOR3 g_SunBasePosition(225.0f, 0.0f, 390.0f);
const D3DXVECTOR3 g_SunAxis(-0.65161f, 0.65885f, 0.375929f);

namespace {

constexpr float kHalfTurn = 3.1415925f;

SunColour Unpack(uint32_t argb)
{
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f};
}

// (1 - fade) x to + fade x from, channel by channel; alpha is left alone.
void Blend(D3DCOLORVALUE* out, const SunColour& from, const SunColour& to, float fade)
{
    // The weight runs from 1, all from, down to 0, all to: going from 0.2 to 0.6, a fade of 0.25
    // gives 0.5.
    out->r = (1.0f - fade) * to.r + fade * from.r;
    out->g = (1.0f - fade) * to.g + fade * from.g;
    out->b = (1.0f - fade) * to.b + fade * from.b;
}

bool IsPreset(int32_t index) { return index >= 0 && index < 3; }

} // namespace

CSunLight::CSunLight() { Init(); }

void CSunLight::SetPreset(int32_t index, uint32_t diffuse, uint32_t ambient)
{
    if (!IsPreset(index)) return;
    m_DiffusePresets[index] = Unpack(diffuse);
    m_AmbientPresets[index] = Unpack(ambient);
}

void CSunLight::ApplyPreset(int32_t index)
{
    if (!IsPreset(index)) return;
    const SunColour& d = m_DiffusePresets[index];
    const SunColour& a = m_AmbientPresets[index];
    Diffuse.r = d.r, Diffuse.g = d.g, Diffuse.b = d.b;
    Ambient.r = a.r, Ambient.g = a.g, Ambient.b = a.b;
    m_Fade.m_State = index;
    m_Fade.m_From = index;
}

void CSunLight::StartNextPreset() { m_Fade.Start(); }

void CSunLight::Update(float dayFraction)
{
    if (m_Fade.Step(DAY_FADE_STEP)) {
        float fade = m_Fade.m_Fade;
        Blend(&Diffuse, m_DiffusePresets[m_Fade.m_From], m_DiffusePresets[m_Fade.m_To], fade);
        Blend(&Ambient, m_AmbientPresets[m_Fade.m_From], m_AmbientPresets[m_Fade.m_To], fade);
    }
    D3DXMATRIX turn;
    // The turn always starts from the base position, so no rounding error builds up; a fraction of
    // 0.5 gives a quarter turn.
    D3DXMatrixRotationAxis(&turn, &g_SunAxis, dayFraction * kHalfTurn);
    D3DXVECTOR3 p;
    TransformCoord(&p, g_SunBasePosition, turn);
    Position = p;
    D3DXVECTOR3 towardOrigin = -p;
    D3DXVECTOR3 dir;
    D3DXVec3Normalize(&dir, &towardOrigin);
    Direction = dir;
}
