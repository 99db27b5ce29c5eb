/*
 * Keeps a fog colour and density and fades them from one preset to the next. ApplyPreset shows a
 * preset at once, StartNextPreset begins a fade and Update mixes the two presets while it runs.
 * The device sees the result only when Apply is called.
 */
#include "world/environment/FogControl.h"

#include <cstring>

namespace {

// Values must stay within 0 to 255, since the mask wraps: 300 would give 44.
uint32_t Channel(float v) { return static_cast<uint32_t>(static_cast<int32_t>(v)) & 0xFF; }

// A fade of 1 is all from and 0 all to: 0.75 between 100 and 200 gives 125.
float Mix(float from, float to, float fade) { return (1.0f - fade) * to + fade * from; }

} // namespace

uint32_t PackFogColour(float r, float g, float b)
{
    return 0xFF000000u + Channel(r) * 0x10000u + Channel(g) * 0x100u + Channel(b);
}

void CFogControl::ResetFade()
{
    m_Fade.m_Fade = 1.0f;
    m_Fade.m_State = 0;
    m_Fade.m_From = 0;
}

void CFogControl::ApplyPreset(int32_t index)
{
    if (index < 0 || index > 2) return;
    const FogColour& c = m_ColourPresets[index];
    m_Colour = PackFogColour(c.r, c.g, c.b);
    m_Density = m_DensityPresets[index];
    // The next fade starts from what is shown, as the lights' does: a day
    // that starts at midday or in the evening fades on from there.
    m_Fade.m_State = index;
    m_Fade.m_From = index;
}

void CFogControl::StartNextPreset() { m_Fade.Start(); }

void CFogControl::Update()
{
    if (!m_Fade.Step(DAY_FADE_STEP)) return;
    const float fade = m_Fade.m_Fade;
    const FogColour& from = m_ColourPresets[m_Fade.m_From];
    const FogColour& to = m_ColourPresets[m_Fade.m_To];
    m_Colour = PackFogColour(Mix(from.r, to.r, fade), Mix(from.g, to.g, fade), Mix(from.b, to.b, fade));
    m_Density = Mix(m_DensityPresets[m_Fade.m_From], m_DensityPresets[m_Fade.m_To], fade);
}

void CFogControl::Apply(IDirect3DDevice8* device) const
{
    if (!device) return;
    uint32_t densityBits = 0;
    // Render states are 32-bit integers, so the float's bits are passed, not its value.
    std::memcpy(&densityBits, &m_Density, sizeof densityBits);
    device->SetRenderState(D3DRS_FOGCOLOR, m_Colour);
    device->SetRenderState(D3DRS_FOGDENSITY, densityBits);
}
