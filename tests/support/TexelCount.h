// Counting the texels of a captured picture (ARGB, rows top down) that pass
// a test, inside a box [x0, x1) x [y0, y1).
#pragma once

#include <cstdint>
#include <vector>

template <typename Pred>
int32_t CountTexels(const std::vector<uint32_t>& argb, uint32_t width, int x0, int y0, int x1, int y1, Pred pred)
{
    int32_t n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += pred(argb[size_t(y) * width + size_t(x)]) ? 1 : 0;
    return n;
}

// White and pale gold lettering.
inline bool LightTexel(uint32_t c) { return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 120; }

// A lit bass's olive and green body: green well above blue.
inline bool FishBodyTexel(uint32_t c)
{
    const int g = (c >> 8) & 0xFF, b = c & 0xFF;
    return g > b + 20 && g > 60;
}
