// Building meshes for the generator in world space (y up, left-handed, as
// the game places them) and writing them as the engine's model records.
//
// Winding: a triangle's face normal is (p1 - p0) x (p2 - p1). The game
// draws most scenery under D3DCULL_CW, which shows a triangle only when its
// face normal points away from the viewer; structures and other models drawn
// under D3DCULL_CCW show it when the face normal points towards the viewer.
// The collision meshes take the face normal as the side that is hit: a
// segment or sphere must come from the side it points to. A model that must
// be seen from one side and hit from the same side (the lake bed, the
// ground) is written double-sided: every triangle and its reverse.
//
// Models drawn with the z mirror (the stage's scenery: diag(1, 1, -1, 1) as
// world matrix, collision built with z negated) are written with z negated
// and keep the index order, so that the game sees exactly the world-space
// triangles built here.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "ModelWrite.h"

// Position, normal, diffuse colour and one texture coordinate pair: 36 bytes.
constexpr uint32_t SAMPLE_FVF_COLOURED = SAMPLE_FVF_XYZ | SAMPLE_FVF_NORMAL | SAMPLE_FVF_DIFFUSE | SAMPLE_FVF_TEX1;

struct MeshVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour; // ARGB; written only in the coloured format
    float u, v;
};

class MeshBuilder {
public:
    uint16_t Add(const MeshVertex& v)
    {
        m_Vertices.push_back(v);
        return static_cast<uint16_t>(m_Vertices.size() - 1);
    }
    uint16_t Add(float x, float y, float z, float nx, float ny, float nz, float u, float v, uint32_t colour = 0xFFFFFFFFu)
    {
        return Add(MeshVertex{x, y, z, nx, ny, nz, colour, u, v});
    }
    void Triangle(uint16_t a, uint16_t b, uint16_t c, uint32_t material = 0)
    {
        m_Indices.push_back(a);
        m_Indices.push_back(b);
        m_Indices.push_back(c);
        m_Attributes.push_back(material);
    }
    // Two triangles a b c and a c d.
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint32_t material = 0)
    {
        Triangle(a, b, c, material);
        Triangle(a, c, d, material);
    }
    // Adds the reverse of every triangle so far.
    void MakeDoubleSided()
    {
        size_t n = m_Attributes.size();
        for (size_t t = 0; t < n; ++t) {
            Triangle(m_Indices[3 * t], m_Indices[3 * t + 2], m_Indices[3 * t + 1], m_Attributes[t]);
        }
    }
    // Appends another mesh's vertices and triangles, its materials shifted by materialBase.
    void Append(const MeshBuilder& other, uint32_t materialBase = 0)
    {
        uint16_t base = static_cast<uint16_t>(m_Vertices.size());
        m_Vertices.insert(m_Vertices.end(), other.m_Vertices.begin(), other.m_Vertices.end());
        for (size_t t = 0; t < other.m_Attributes.size(); ++t) {
            Triangle(static_cast<uint16_t>(base + other.m_Indices[3 * t]),
                     static_cast<uint16_t>(base + other.m_Indices[3 * t + 1]),
                     static_cast<uint16_t>(base + other.m_Indices[3 * t + 2]), other.m_Attributes[t] + materialBase);
        }
    }

    size_t VertexCount() const { return m_Vertices.size(); }
    size_t TriangleCount() const { return m_Attributes.size(); }
    const std::vector<MeshVertex>& Vertices() const { return m_Vertices; }
    std::vector<MeshVertex>& Vertices() { return m_Vertices; }
    const std::vector<uint16_t>& Indices() const { return m_Indices; }

    // The model record: coloured (36-byte) or plain (32-byte) vertices, z
    // negated when mirrored, one attribute per triangle (kind 4) and the
    // materials given. For kind 5 the caller sets the material ranges.
    SampleMesh ToMesh(bool coloured, bool mirrored, std::vector<SampleMaterial> materials) const
    {
        SampleMesh m;
        m.fvf = coloured ? SAMPLE_FVF_COLOURED : SAMPLE_FVF_MODEL;
        m.stride = coloured ? 36 : 32;
        const float s = mirrored ? -1.0f : 1.0f;
        for (const MeshVertex& v : m_Vertices) {
            float f[3] = {v.x, v.y, v.z * s};
            float n[3] = {v.nx, v.ny, v.nz * s};
            float t[2] = {v.u, v.v};
            size_t at = m.vertices.size();
            m.vertices.resize(at + m.stride);
            std::memcpy(m.vertices.data() + at, f, 12);
            std::memcpy(m.vertices.data() + at + 12, n, 12);
            if (coloured) {
                std::memcpy(m.vertices.data() + at + 24, &v.colour, 4);
                std::memcpy(m.vertices.data() + at + 28, t, 8);
            } else {
                std::memcpy(m.vertices.data() + at + 24, t, 8);
            }
            ++m.vertexCount;
        }
        m.indices = m_Indices;
        m.attributes = m_Attributes;
        m.materials = std::move(materials);
        return m;
    }

private:
    std::vector<MeshVertex> m_Vertices;
    std::vector<uint16_t> m_Indices;
    std::vector<uint32_t> m_Attributes;
};

namespace meshbuild {

inline void Normalise(float& x, float& y, float& z)
{
    float l = std::sqrt(x * x + y * y + z * z);
    if (l > 0) {
        x /= l, y /= l, z /= l;
    }
}

// The upward normal of a height function at (x, z), by central differences.
inline void HeightNormal(const std::function<float(float, float)>& height, float x, float z, float step, float* n)
{
    float dx = height(x + step, z) - height(x - step, z);
    float dz = height(x, z + step) - height(x, z - step);
    n[0] = -dx, n[1] = 2 * step, n[2] = -dz;
    Normalise(n[0], n[1], n[2]);
}

// One ARGB colour from channels 0 to 1.
inline uint32_t Argb(float a, float r, float g, float b)
{
    auto c = [](float v) { return static_cast<uint32_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// A material of diffuse colour (r, g, b, alpha), ambient a fraction of it.
inline SampleMaterial Material(float r, float g, float b, const char* texture, float alpha = 1.0f,
                               float ambient = 0.6f)
{
    SampleMaterial m;
    m.diffuse[0] = r, m.diffuse[1] = g, m.diffuse[2] = b, m.diffuse[3] = alpha;
    m.ambient[0] = r * ambient, m.ambient[1] = g * ambient, m.ambient[2] = b * ambient, m.ambient[3] = alpha;
    m.texture = texture;
    return m;
}

} // namespace meshbuild
