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
#include <utility>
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
    // The triangle in the order whose face normal points along (dx, dy, dz).
    void TriangleFacing(uint16_t a, uint16_t b, uint16_t c, float dx, float dy, float dz, uint32_t material = 0)
    {
        const MeshVertex &p0 = m_Vertices[a], &p1 = m_Vertices[b], &p2 = m_Vertices[c];
        float e[3] = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z}, f[3] = {p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
        float n[3] = {e[1] * f[2] - e[2] * f[1], e[2] * f[0] - e[0] * f[2], e[0] * f[1] - e[1] * f[0]};
        if (n[0] * dx + n[1] * dy + n[2] * dz >= 0) {
            Triangle(a, b, c, material);
        } else {
            Triangle(a, c, b, material);
        }
    }
    // Each triangle facing away from the point (x, y, z): a closed body's
    // outside, for bodies roughly round about that point.
    void FaceAwayFrom(float x, float y, float z, size_t firstTriangle = 0)
    {
        for (size_t t = firstTriangle; t < m_Attributes.size(); ++t) {
            uint16_t* i = &m_Indices[3 * t];
            const MeshVertex &p0 = m_Vertices[i[0]], &p1 = m_Vertices[i[1]], &p2 = m_Vertices[i[2]];
            float e[3] = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z}, f[3] = {p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
            float n[3] = {e[1] * f[2] - e[2] * f[1], e[2] * f[0] - e[0] * f[2], e[0] * f[1] - e[1] * f[0]};
            float c[3] = {(p0.x + p1.x + p2.x) / 3 - x, (p0.y + p1.y + p2.y) / 3 - y, (p0.z + p1.z + p2.z) / 3 - z};
            if (n[0] * c[0] + n[1] * c[1] + n[2] * c[2] < 0) {
                std::swap(i[1], i[2]);
            }
        }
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

namespace meshbuild {

// A tapered tube from a (radius ra) to b (radius rb), its sides facing out,
// closed at b with a cap when capEnd is set. Texture u runs round, v along
// (vScale a unit of length). Colours from the callback (position, normal).
inline void Tube(MeshBuilder& mesh, const float* a, const float* b, float ra, float rb, int segments, bool capEnd,
                 float vScale, const std::function<uint32_t(const float*, const float*)>& colour,
                 uint32_t material = 0)
{
    float axis[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    if (length <= 0) {
        return;
    }
    for (float& v : axis) {
        v /= length;
    }
    // Two directions across the axis.
    float side[3] = {0, 1, 0};
    if (std::fabs(axis[1]) > 0.9f) {
        side[0] = 1, side[1] = 0;
    }
    float u[3] = {axis[1] * side[2] - axis[2] * side[1], axis[2] * side[0] - axis[0] * side[2],
                  axis[0] * side[1] - axis[1] * side[0]};
    Normalise(u[0], u[1], u[2]);
    float w[3] = {axis[1] * u[2] - axis[2] * u[1], axis[2] * u[0] - axis[0] * u[2], axis[0] * u[1] - axis[1] * u[0]};
    const uint16_t base = static_cast<uint16_t>(mesh.VertexCount());
    for (int k = 0; k <= segments; ++k) {
        float t = 6.2831853f * k / segments, c = std::cos(t), s = std::sin(t);
        float n[3] = {c * u[0] + s * w[0], c * u[1] + s * w[1], c * u[2] + s * w[2]};
        for (int end = 0; end < 2; ++end) {
            const float* p = end ? b : a;
            float r = end ? rb : ra;
            float q[3] = {p[0] + r * n[0], p[1] + r * n[1], p[2] + r * n[2]};
            mesh.Add(MeshVertex{q[0], q[1], q[2], n[0], n[1], n[2], colour(q, n), float(k) / segments,
                                end ? length * vScale : 0});
        }
    }
    for (int k = 0; k < segments; ++k) {
        uint16_t a0 = static_cast<uint16_t>(base + 2 * k), b0 = static_cast<uint16_t>(a0 + 1);
        uint16_t a1 = static_cast<uint16_t>(a0 + 2), b1 = static_cast<uint16_t>(a0 + 3);
        float t = 6.2831853f * (k + 0.5f) / segments, c = std::cos(t), s = std::sin(t);
        float n[3] = {c * u[0] + s * w[0], c * u[1] + s * w[1], c * u[2] + s * w[2]};
        mesh.TriangleFacing(a0, b0, b1, n[0], n[1], n[2], material);
        mesh.TriangleFacing(a0, b1, a1, n[0], n[1], n[2], material);
    }
    if (capEnd) {
        uint16_t centre = mesh.Add(MeshVertex{b[0], b[1], b[2], axis[0], axis[1], axis[2], colour(b, axis), 0.5f, 0.5f});
        for (int k = 0; k < segments; ++k) {
            mesh.TriangleFacing(centre, static_cast<uint16_t>(base + 2 * k + 1), static_cast<uint16_t>(base + 2 * k + 3),
                                axis[0], axis[1], axis[2], material);
        }
    }
}

} // namespace meshbuild
