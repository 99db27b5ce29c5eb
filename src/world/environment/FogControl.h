// Fog colour and density with three presets, one per time of day, cross-
// faded through the day. The stage holds two: the above-water fog and the
// underwater fog; the spot set-up writes their presets directly.
#pragma once

#include <cstdint>

#include "host/gfx/D3D8.h"
#include "world/environment/PresetFade.h"

struct FogColour {
    float r, g, b; // on the scale 0 to 255
};

class CFogControl {
public:
    // Fade := 1, state and from preset := 0.
    void ResetFade();
    // Colour and density := the preset, no fade; the next fade starts from it.
    void ApplyPreset(int32_t index);
    void StartNextPreset();
    // One frame step of a running fade.
    void Update();
    // The device's fog colour and fog density.
    void Apply(IDirect3DDevice8* device) const;

    int32_t State() const { return m_Fade.m_State; }
    float Fade() const { return m_Fade.m_Fade; }

    uint32_t m_Colour = 0xFFFFFFFF; // packed ARGB, alpha always 255
    float m_Density = 0.1f;
    FogColour m_ColourPresets[3] = {};
    float m_DensityPresets[3] = {};

private:
    CPresetFade m_Fade;
};

// 0xFF000000 + R x 0x10000 + G x 0x100 + B, each channel truncated and
// masked to 8 bits.
uint32_t PackFogColour(float r, float g, float b);
