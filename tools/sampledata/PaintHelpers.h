// The small colour and ramp helpers that the generator's painters share.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace paint {

// One ARGB colour from channels 0 to 1, each rounded to the nearest of its
// 256 levels.
inline uint32_t Argb(double a, double r, double g, double b)
{
    auto c = [](double v) { return static_cast<uint32_t>(std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255.0)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// A smooth step from 0 at e0 to 1 at e1.
inline float Smooth(float e0, float e1, float x)
{
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

} // namespace paint
