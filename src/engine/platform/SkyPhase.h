// The times of day an outing is fished at, the stage's sky phase: free
// fishing's choice of the time, the sky's, the lights' and the fogs' presets
// that follow one another through the day, and the ambience they sound.
#pragma once

#include <cstdint>

constexpr int32_t SKY_PHASE_MORNING = 0;
constexpr int32_t SKY_PHASE_MIDDAY = 1;
constexpr int32_t SKY_PHASE_EVENING = 2;
