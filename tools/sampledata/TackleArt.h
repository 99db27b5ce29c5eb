// Shared means of the tackle writers (rod, boat, lamp, cast dial and target):
// materials, a deterministic value noise for textures, and writing one
// model or texture both loose and into its pack.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "DdsWrite.h"
#include "ModelWrite.h"
#include "PackWrite.h"
#include "SampleData.h"

namespace tackleart {

inline SampleMaterial Material(float r, float g, float b, const char* texture = "", float specular = 0, float power = 0,
                               float alpha = 1)
{
    SampleMaterial m;
    m.diffuse[0] = r, m.diffuse[1] = g, m.diffuse[2] = b, m.diffuse[3] = alpha;
    m.ambient[0] = r, m.ambient[1] = g, m.ambient[2] = b, m.ambient[3] = alpha;
    m.specular[0] = m.specular[1] = m.specular[2] = specular;
    m.power = power;
    m.texture = texture;
    return m;
}

inline SampleMaterial Glow(float r, float g, float b, const char* texture = "", float alpha = 1)
{
    SampleMaterial m = Material(r, g, b, texture, 0, 0, alpha);
    m.emissive[0] = r, m.emissive[1] = g, m.emissive[2] = b, m.emissive[3] = alpha;
    return m;
}

inline uint32_t Hash(int32_t x, int32_t y, uint32_t seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Smooth value noise 0 to 1 with a period of `period` cells across the
// texture, so that it tiles.
inline float Noise(float x, float y, int32_t period, uint32_t seed)
{
    int32_t x0 = static_cast<int32_t>(std::floor(x)), y0 = static_cast<int32_t>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int32_t cx, int32_t cy) {
        cx = ((cx % period) + period) % period;
        cy = ((cy % period) + period) % period;
        return static_cast<float>(Hash(cx, cy, seed) & 0xFFFF) / 65535.0f;
    };
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Octaves of Noise over a texture of `size` texels, 0 to 1.
inline float Fbm(uint32_t x, uint32_t y, uint32_t size, int32_t cells, int octaves, uint32_t seed)
{
    float sum = 0, weight = 0, amp = 1;
    for (int o = 0; o < octaves; ++o) {
        int32_t period = cells << o;
        float f = static_cast<float>(period) / static_cast<float>(size);
        sum +=
            amp * Noise(static_cast<float>(x) * f, static_cast<float>(y) * f, period, seed + static_cast<uint32_t>(o));
        weight += amp;
        amp *= 0.5f;
    }
    return sum / weight;
}

// Writes folder + name loose and adds it to the pack (a path under data/).
inline bool WriteBoth(DataFolder& folder, const std::string& dir, const std::string& pack, const std::string& name,
                      const Bytes& bytes)
{
    if (!pack.empty()) {
        AddToPack(dir + pack, name, bytes);
    }
    return folder.Write(dir + name, bytes);
}

} // namespace tackleart
