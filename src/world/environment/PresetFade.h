// The slow cross-fade through the three times of day that the sky, the sun
// lights, the fogs and the lens flare's glow share: the presets of the sky
// phases (SKY_PHASE_MORNING, _MIDDAY, _EVENING) follow one another morning,
// midday, evening, morning; a fade runs in the state PRESET_FADING from 1
// down to 0, and a day-cycle step during a fade, or in any state but the
// three phases, changes nothing.
#pragma once

#include <cstdint>

#include "engine/platform/SkyPhase.h"

constexpr int32_t PRESET_FADING = 7;
// One step of the day's cross-fades: 1/6000, so a fade lasts 6000 frame steps.
constexpr float DAY_FADE_STEP = 0.000166666665f;

struct CPresetFade {
    float m_Fade = 1.0f;
    int32_t m_State = 0;
    int32_t m_From = 0;
    int32_t m_To = 0;

    static int32_t Next(int32_t preset) { return preset == SKY_PHASE_EVENING ? SKY_PHASE_MORNING : preset + 1; }

    // Starts a fade from the steady preset to the next one; false when the
    // state allows none.
    bool Start()
    {
        if (m_State < SKY_PHASE_MORNING || m_State > SKY_PHASE_EVENING) return false;
        m_From = m_State;
        m_To = Next(m_State);
        m_Fade = 1.0f;
        m_State = PRESET_FADING;
        return true;
    }

    // One frame step of a running fade: the fade falls by step, and once it
    // is below 0 the fade ends at 0 on the target preset. False when no
    // fade runs (nothing to recompute).
    bool Step(float step)
    {
        if (m_State != PRESET_FADING) return false;
        m_Fade -= step;
        if (m_Fade < 0.0f) {
            m_Fade = 0.0f;
            m_From = m_To;
            m_State = m_To;
        }
        return true;
    }

    // The share of the target preset: 0 at the start of a fade, 1 at its end.
    float Weight() const { return 1.0f - m_Fade; }
};
