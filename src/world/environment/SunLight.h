// The sun's directional light: three colour presets, one per time of day,
// cross-faded through the day, and a direction that follows the sun across
// the sky. The stage holds two, the above-water and the underwater light.
#pragma once

#include <cstdint>

#include "engine/render/Light.h"
#include "host/dx/DxMath.h"
#include "world/environment/PresetFade.h"

// The sun's position at the start of the day, and the axis through the
// origin about which it turns half a turn over the day.
extern const D3DXVECTOR3 g_SunBasePosition;
extern const D3DXVECTOR3 g_SunAxis;

struct SunColour {
    float r, g, b;
};

class CSunLight : public CLight {
public:
    CSunLight();

    // Preset index 0 to 2 from two packed 0xAARRGGBB colours (alpha ignored).
    void SetPreset(int32_t index, uint32_t diffuse, uint32_t ambient);
    // Diffuse and ambient := the preset; the fade rests on it.
    void ApplyPreset(int32_t index);
    void StartNextPreset();
    // One frame step: the fade, then the sun's position and direction for
    // the share of the day already run (0 at its start, 1 at its end).
    void Update(float dayFraction);

    int32_t State() const { return m_Fade.m_State; }
    float Fade() const { return m_Fade.m_Fade; }
    const SunColour& DiffusePreset(int32_t index) const { return m_DiffusePresets[index]; }
    const SunColour& AmbientPreset(int32_t index) const { return m_AmbientPresets[index]; }

private:
    SunColour m_DiffusePresets[3] = {};
    SunColour m_AmbientPresets[3] = {};
    CPresetFade m_Fade;
};
