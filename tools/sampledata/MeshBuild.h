// Mesh helpers for the generator's own-format models: triangles and quads,
// a lathe (a profile turned about the y axis), a loft (rings of points
// joined in order), a box, moving what was added by a matrix, and splitting
// a mesh at a horizontal plane (the waterline). Everything builds triangle
// lists with one attribute per triangle, for .xop kind 4; faces are wound
// clockwise seen from their front, as the device culls by default.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ModelWrite.h"
#include "host/dx/DxMath.h"

namespace meshbuild {

struct Vertex {
    D3DXVECTOR3 p, n;
    float u = 0, v = 0;
};

inline Vertex VertexAt(const SampleMesh& m, uint32_t i)
{
    float f[8];
    std::memcpy(f, m.vertices.data() + size_t(i) * 32, sizeof f);
    return {D3DXVECTOR3(f[0], f[1], f[2]), D3DXVECTOR3(f[3], f[4], f[5]), f[6], f[7]};
}

inline void SetVertex(SampleMesh& m, uint32_t i, const Vertex& v)
{
    const float f[8] = {v.p.x, v.p.y, v.p.z, v.n.x, v.n.y, v.n.z, v.u, v.v};
    std::memcpy(m.vertices.data() + size_t(i) * 32, f, sizeof f);
}

inline uint16_t Add(SampleMesh& m, const D3DXVECTOR3& p, const D3DXVECTOR3& n, float u, float v)
{
    m.AddVertex(p.x, p.y, p.z, n.x, n.y, n.z, u, v);
    return static_cast<uint16_t>(m.vertexCount - 1);
}

inline uint16_t Add(SampleMesh& m, const Vertex& v) { return Add(m, v.p, v.n, v.u, v.v); }

inline void Triangle(SampleMesh& m, uint16_t a, uint16_t b, uint16_t c, uint32_t material)
{
    m.indices.insert(m.indices.end(), {a, b, c});
    m.attributes.push_back(material);
}

// a, b, c, d clockwise seen from the front.
inline void Quad(SampleMesh& m, uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint32_t material)
{
    Triangle(m, a, b, c, material);
    Triangle(m, a, c, d, material);
}

inline D3DXVECTOR3 FaceNormal(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c)
{
    // Clockwise seen from the front in a left-handed frame: (b - a) x (c - a) faces the viewer.
    D3DXVECTOR3 e1 = b - a, e2 = c - a, n;
    D3DXVec3Cross(&n, &e1, &e2);
    D3DXVec3Normalize(&n, &n);
    return n;
}

// A flat polygon (a fan from its first corner), corners clockwise seen from
// the front, one normal, texture coordinates from x and z scaled by uvScale.
inline void Polygon(SampleMesh& m, const std::vector<D3DXVECTOR3>& corners, uint32_t material, float uvScale = 1)
{
    if (corners.size() < 3) {
        return;
    }
    // The sum over the fan, so that nearly straight corners do not decide it.
    D3DXVECTOR3 sum(0, 0, 0);
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        D3DXVECTOR3 e1 = corners[i] - corners[0], e2 = corners[i + 1] - corners[0], c;
        D3DXVec3Cross(&c, &e1, &e2);
        sum += c;
    }
    D3DXVECTOR3 n;
    D3DXVec3Normalize(&n, &sum);
    uint16_t first = static_cast<uint16_t>(m.vertexCount);
    for (const D3DXVECTOR3& p : corners) {
        Add(m, p, n, p.x * uvScale, p.z * uvScale);
    }
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        Triangle(m, first, static_cast<uint16_t>(first + i), static_cast<uint16_t>(first + i + 1), material);
    }
}

// Rings of equal size joined in order. The front of each quad is the side
// that (step to the next ring) x (step to the next point) points to, so with
// rings advancing along +z a ring that runs down the right side, across the
// bottom and up the left faces outward. closed joins each ring's last point
// to its first. Normals are averaged over the quads around each point.
inline void Loft(SampleMesh& m, const std::vector<std::vector<D3DXVECTOR3>>& rings, bool closed, uint32_t material,
                 float uScale = 1, float vScale = 1)
{
    if (rings.size() < 2 || rings[0].size() < 2) {
        return;
    }
    const size_t count = rings[0].size();
    const size_t spans = closed ? count : count - 1;
    std::vector<std::vector<D3DXVECTOR3>> normals(rings.size(), std::vector<D3DXVECTOR3>(count, D3DXVECTOR3(0, 0, 0)));
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        for (size_t a = 0; a < spans; ++a) {
            size_t b = (a + 1) % count;
            D3DXVECTOR3 n = FaceNormal(rings[r][a], rings[r + 1][a], rings[r + 1][b]);
            if (D3DXVec3Length(&n) == 0) {
                n = FaceNormal(rings[r][a], rings[r + 1][b], rings[r][b]);
            }
            normals[r][a] += n, normals[r][b] += n, normals[r + 1][a] += n, normals[r + 1][b] += n;
        }
    }
    std::vector<std::vector<uint16_t>> ids(rings.size());
    for (size_t r = 0; r < rings.size(); ++r) {
        for (size_t a = 0; a <= spans; ++a) {
            size_t k = a % count;
            D3DXVECTOR3 n;
            D3DXVec3Normalize(&n, &normals[r][k]);
            ids[r].push_back(Add(m, rings[r][k], n, uScale * float(a) / float(spans), vScale * float(r) / float(rings.size() - 1)));
        }
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        for (size_t a = 0; a < spans; ++a) {
            Quad(m, ids[r][a], ids[r + 1][a], ids[r + 1][a + 1], ids[r][a + 1], material);
        }
    }
}

// A flat ring in the plane y between two radii (inner 0: a disc), facing
// up, or down with down set; u runs round the ring from +z, v from the inner
// edge (0) to the outer (1).
inline void Annulus(SampleMesh& m, float inner, float outer, float y, int segments, uint32_t material,
                    bool down = false)
{
    const D3DXVECTOR3 n(0, down ? -1.0f : 1.0f, 0);
    uint16_t first = static_cast<uint16_t>(m.vertexCount);
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * D3DX_PI * float(s) / float(segments);
        float c = std::cos(a), sn = std::sin(a);
        Add(m, D3DXVECTOR3(inner * sn, y, inner * c), n, float(s) / float(segments), 0);
        Add(m, D3DXVECTOR3(outer * sn, y, outer * c), n, float(s) / float(segments), 1);
    }
    for (int s = 0; s < segments; ++s) {
        uint16_t i0 = static_cast<uint16_t>(first + 2 * s), o0 = static_cast<uint16_t>(i0 + 1);
        uint16_t i1 = static_cast<uint16_t>(i0 + 2), o1 = static_cast<uint16_t>(i0 + 3);
        // Round from +z toward +x, seen from above, is clockwise.
        if (down) {
            Quad(m, i0, i1, o1, o0, material);
        } else {
            Quad(m, i0, o0, o1, i1, material);
        }
    }
}

// A profile of (radius, y) pairs turned about the y axis in segments steps,
// listed from bottom to top so the outside faces out; the ends are left open.
inline void Lathe(SampleMesh& m, const std::vector<D3DXVECTOR2>& profile, int segments, uint32_t material)
{
    std::vector<std::vector<D3DXVECTOR3>> rings;
    for (const D3DXVECTOR2& rp : profile) {
        std::vector<D3DXVECTOR3> ring;
        for (int s = 0; s < segments; ++s) {
            // From +z towards -x, so that the outside is the front.
            float a = 2 * D3DX_PI * float(s) / float(segments);
            ring.push_back(D3DXVECTOR3(-rp.x * std::sin(a), rp.y, rp.x * std::cos(a)));
        }
        rings.push_back(ring);
    }
    Loft(m, rings, true, material);
}

// A box between two corners, each face with its own normal.
inline void Box(SampleMesh& m, const D3DXVECTOR3& lo, const D3DXVECTOR3& hi, uint32_t material)
{
    static const int faces[6][4][3] = {
        {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}},
        {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},
        {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}, {{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}},
    };
    for (const auto& f : faces) {
        std::vector<D3DXVECTOR3> corners;
        for (const auto& c : f) {
            corners.push_back(D3DXVECTOR3(c[0] ? hi.x : lo.x, c[1] ? hi.y : lo.y, c[2] ? hi.z : lo.z));
        }
        D3DXVECTOR3 n = FaceNormal(corners[0], corners[1], corners[2]);
        const float uv[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        uint16_t ids[4];
        for (int c = 0; c < 4; ++c) {
            ids[c] = Add(m, corners[c], n, uv[c][0], uv[c][1]);
        }
        Quad(m, ids[0], ids[1], ids[2], ids[3], material);
    }
}

// Moves the vertices from first on by the matrix (normals by its rotation).
inline void Transform(SampleMesh& m, uint32_t first, const D3DXMATRIX& matrix)
{
    for (uint32_t i = first; i < m.vertexCount; ++i) {
        Vertex v = VertexAt(m, i);
        D3DXVec3TransformCoord(&v.p, &v.p, &matrix);
        D3DXVec3TransformNormal(&v.n, &v.n, &matrix);
        D3DXVec3Normalize(&v.n, &v.n);
        SetVertex(m, i, v);
    }
}

// Mirrors z of every vertex and turns every triangle round, so the faces
// keep their fronts: for models the game draws through diag(1, 1, -1, 1).
inline void MirrorZ(SampleMesh& m)
{
    for (uint32_t i = 0; i < m.vertexCount; ++i) {
        Vertex v = VertexAt(m, i);
        v.p.z = -v.p.z;
        v.n.z = -v.n.z;
        SetVertex(m, i, v);
    }
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
}

// The parts of the mesh's triangles above and below the plane y = level, cut
// along it; both keep the materials.
inline void SplitAtY(const SampleMesh& in, float level, SampleMesh& above, SampleMesh& below)
{
    above = SampleMesh{};
    below = SampleMesh{};
    above.materials = in.materials;
    below.materials = in.materials;
    auto lerp = [](const Vertex& a, const Vertex& b, float t) {
        Vertex v;
        v.p = a.p + (b.p - a.p) * t;
        v.n = a.n + (b.n - a.n) * t;
        D3DXVec3Normalize(&v.n, &v.n);
        v.u = a.u + (b.u - a.u) * t;
        v.v = a.v + (b.v - a.v) * t;
        return v;
    };
    for (size_t t = 0; t + 2 < in.indices.size(); t += 3) {
        Vertex tri[3] = {VertexAt(in, in.indices[t]), VertexAt(in, in.indices[t + 1]), VertexAt(in, in.indices[t + 2])};
        uint32_t material = t / 3 < in.attributes.size() ? in.attributes[t / 3] : 0;
        for (int side = 0; side < 2; ++side) {
            SampleMesh& out = side == 0 ? above : below;
            auto inside = [&](const Vertex& v) { return side == 0 ? v.p.y >= level : v.p.y <= level; };
            std::vector<Vertex> poly;
            for (int k = 0; k < 3; ++k) {
                const Vertex& a = tri[k];
                const Vertex& b = tri[(k + 1) % 3];
                if (inside(a)) {
                    poly.push_back(a);
                }
                if ((a.p.y - level) * (b.p.y - level) < 0) {
                    poly.push_back(lerp(a, b, (level - a.p.y) / (b.p.y - a.p.y)));
                }
            }
            if (poly.size() < 3) {
                continue;
            }
            uint16_t first = static_cast<uint16_t>(out.vertexCount);
            for (const Vertex& v : poly) {
                Add(out, v);
            }
            for (size_t k = 1; k + 1 < poly.size(); ++k) {
                Triangle(out, first, static_cast<uint16_t>(first + k), static_cast<uint16_t>(first + k + 1), material);
            }
        }
    }
}

} // namespace meshbuild
