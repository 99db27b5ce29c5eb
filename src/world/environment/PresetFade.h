// The slow cross-fade through the three times of day that the sky, the sun
// lights, the fogs and the lens flare's glow share: presets 0 (morning),
// 1 (midday) and 2 (evening) follow one another 0, 1, 2, 0; a fade runs in
// the state PRESET_FADING from 1 down to 0, and a day-cycle step during a
// fade, or in any state but 0, 1 and 2, changes nothing.
#pragma once

#include <cstdint>

constexpr int32_t PRESET_FADING = 7;
// One step of the day's cross-fades: 1/6000, so a fade lasts 6000 frame steps.
constexpr float DAY_FADE_STEP = 0.000166666665f;

struct CPresetFade {
    float m_Fade = 1.0f;
    int32_t m_State = 0;
    int32_t m_From = 0;
    int32_t m_To = 0;

    static int32_t Next(int32_t preset) { return preset == 2 ? 0 : preset + 1; }

    // Starts a fade from the steady preset to the next one; false when the
    // state allows none.
    bool Start()
    {
        if (m_State < 0 || m_State > 2)
            return false;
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
        if (m_State != PRESET_FADING)
            return false;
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
