// The small colour and ramp helpers that the generator's painters share.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace paint {

// One ARGB colour from channels 0 to 1, each clamped and rounded to the
// nearest of its 256 levels. The channels are scaled in double unless the
// painter asks for float (Argb<float>), as the painters that work in float
// do: the two round a few channel values either side of a level apart.
template <typename Real = double>
inline uint32_t Argb(std::type_identity_t<Real> a, std::type_identity_t<Real> r, std::type_identity_t<Real> g,
                     std::type_identity_t<Real> b)
{
    auto c = [](Real v) {
        return static_cast<uint32_t>(std::lround(std::fmin(std::fmax(v, Real(0)), Real(1)) * Real(255)));
    };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// A smooth step from 0 at e0 to 1 at e1.
inline float Smooth(float e0, float e1, float x)
{
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

} // namespace paint
