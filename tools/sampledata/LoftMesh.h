// A builder of closed bodies for the generator's models: elliptic rings
// lofted along z (each ring a centre height, two radii and a z), capped at
// both ends, plus flat two-sided plates. Vertices are of the model format
// (position, normal, one texture coordinate pair); u runs around a ring from
// the top, v along the body from the first ring to the last. Triangles wind
// clockwise seen from outside, the engine's front faces.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "ModelWrite.h"
#include "host/dx/DxMath.h"

struct LoftRing {
    float z;
    float rx; // half width
    float ry; // half height
    float yc = 0;
};

class CLoftMesh {
public:
    explicit CLoftMesh(int around = 12) : m_Around(around) {}

    // Rings from the front (largest z) to the back; material is the
    // attribute of every triangle.
    void Loft(const std::vector<LoftRing>& rings, uint32_t material)
    {
        const float pi = 3.14159265f;
        const int n = static_cast<int>(rings.size());
        const uint16_t base = static_cast<uint16_t>(m_Mesh.vertexCount);
        for (int r = 0; r < n; ++r) {
            const LoftRing& g = rings[r];
            // The slope of the radius along z tilts the normals.
            const LoftRing& a = rings[r > 0 ? r - 1 : r];
            const LoftRing& b = rings[r + 1 < n ? r + 1 : r];
            float dz = a.z - b.z;
            float slope = dz != 0.0f ? ((a.rx + a.ry) - (b.rx + b.ry)) * 0.5f / dz : 0.0f;
            for (int k = 0; k <= m_Around; ++k) {
                float t = 2 * pi * static_cast<float>(k) / static_cast<float>(m_Around);
                float s = std::sin(t), c = std::cos(t);
                float nx = s / (g.rx > 0 ? g.rx : 1e-4f), ny = c / (g.ry > 0 ? g.ry : 1e-4f);
                float nl = std::sqrt(nx * nx + ny * ny);
                nx /= nl, ny /= nl;
                float nz = slope;
                float len = std::sqrt(nx * nx + ny * ny + nz * nz);
                m_Mesh.AddVertex(g.rx * s, g.yc + g.ry * c, g.z, nx / len, ny / len, nz / len,
                                 static_cast<float>(k) / static_cast<float>(m_Around),
                                 static_cast<float>(r) / static_cast<float>(n > 1 ? n - 1 : 1));
            }
        }
        const int w = m_Around + 1;
        for (int r = 0; r + 1 < n; ++r) {
            for (int k = 0; k < m_Around; ++k) {
                uint16_t p0 = static_cast<uint16_t>(base + r * w + k), p1 = static_cast<uint16_t>(p0 + 1);
                uint16_t q0 = static_cast<uint16_t>(p0 + w), q1 = static_cast<uint16_t>(q0 + 1);
                Triangle(p0, q0, p1, material);
                Triangle(p1, q0, q1, material);
            }
        }
        Cap(rings.front(), base, +1.0f, material);
        Cap(rings.back(), static_cast<uint16_t>(base + (n - 1) * w), -1.0f, material);
    }

    // A flat quad seen from both sides: corners in order around its edge.
    void Plate(const D3DXVECTOR3 (&c)[4], uint32_t material, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1)
    {
        D3DXVECTOR3 e0 = c[1] - c[0], e1 = c[2] - c[1];
        D3DXVECTOR3 n(e0.y * e1.z - e0.z * e1.y, e0.z * e1.x - e0.x * e1.z, e0.x * e1.y - e0.y * e1.x);
        float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        n = len > 0 ? n * (1.0f / len) : D3DXVECTOR3(0, 1, 0);
        const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        for (float side : {1.0f, -1.0f}) {
            uint16_t b = static_cast<uint16_t>(m_Mesh.vertexCount);
            for (int i = 0; i < 4; ++i) {
                m_Mesh.AddVertex(c[i].x, c[i].y, c[i].z, n.x * side, n.y * side, n.z * side, uv[i][0], uv[i][1]);
            }
            if (side > 0) {
                Triangle(b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2), material);
                Triangle(b, static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3), material);
            } else {
                Triangle(b, static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 1), material);
                Triangle(b, static_cast<uint16_t>(b + 3), static_cast<uint16_t>(b + 2), material);
            }
        }
    }

    SampleMesh& Mesh() { return m_Mesh; }

private:
    void Triangle(uint16_t a, uint16_t b, uint16_t c, uint32_t material)
    {
        m_Mesh.indices.push_back(a);
        m_Mesh.indices.push_back(b);
        m_Mesh.indices.push_back(c);
        m_Mesh.attributes.push_back(material);
    }

    // A fan closing the ring at ringStart; facing +z (front) or -z (back).
    void Cap(const LoftRing& g, uint16_t ringStart, float facing, uint32_t material)
    {
        uint16_t centre = static_cast<uint16_t>(m_Mesh.vertexCount);
        m_Mesh.AddVertex(0, g.yc, g.z, 0, 0, facing, 0.5f, facing > 0 ? 0.0f : 1.0f);
        for (int k = 0; k < m_Around; ++k) {
            uint16_t a = static_cast<uint16_t>(ringStart + k), b = static_cast<uint16_t>(a + 1);
            if (facing > 0) {
                Triangle(centre, b, a, material);
            } else {
                Triangle(centre, a, b, material);
            }
        }
    }

    int m_Around;
    SampleMesh m_Mesh;
};
