// Building the generator's own-format models: one builder of vertices and
// triangle lists (kind 4: one material per triangle), the shapes made from
// it (polygons, lofts, lathes, boxes, annuli, tubes), moving and mirroring
// what was added, cutting a mesh at the waterline, and writing the model
// record.
//
// Winding: a triangle's face normal is (p1 - p0) x (p2 - p0), which in the
// game's left-handed frame points to the side from which the corners run
// clockwise. The device's default culling (D3DCULL_CCW) shows a triangle
// from the side its face normal points to, D3DCULL_CW from the other side.
// The collision meshes take the face normal as the side that is hit: a
// segment or sphere must come from the side it points to. A model that must
// be seen from one side and hit from the same side (the lake bed, the
// ground) is written double-sided: every triangle and its reverse.
//
// Models the game draws through the z mirror diag(1, 1, -1, 1) are written
// with z negated (MirrorZ), in one of two ways:
//   - KeepCorners: the corner order stays, so that the game draws exactly
//     the world-space triangles built here (the lake spots' scenery, the
//     river and the falls, whose collision meshes are built with z negated);
//   - TurnRound: every triangle is turned round too, so that each keeps its
//     front in the model's own mirrored frame (the tackle, the boat, the HUD
//     models and the birds, built in their own frame).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "ModelWrite.h"
#include "host/dx/DxMath.h"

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
    uint16_t Add(float x, float y, float z, float nx, float ny, float nz, float u, float v,
                 uint32_t colour = 0xFFFFFFFFu)
    {
        return Add(MeshVertex{x, y, z, nx, ny, nz, colour, u, v});
    }
    uint16_t Add(const D3DXVECTOR3& p, const D3DXVECTOR3& n, float u, float v)
    {
        return Add(p.x, p.y, p.z, n.x, n.y, n.z, u, v);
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
        float n[3];
        Normal(a, b, c, n);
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
            float n[3];
            Normal(i[0], i[1], i[2], n);
            float c[3] = {(p0.x + p1.x + p2.x) / 3 - x, (p0.y + p1.y + p2.y) / 3 - y, (p0.z + p1.z + p2.z) / 3 - z};
            if (n[0] * c[0] + n[1] * c[1] + n[2] * c[2] < 0) {
                std::swap(i[1], i[2]);
            }
        }
    }
    // Two triangles a b c and a c d: a, b, c, d clockwise seen from the front.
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
    // Turns every triangle round: the front becomes the back.
    void TurnTrianglesRound()
    {
        for (size_t t = 0; t + 2 < m_Indices.size(); t += 3) {
            std::swap(m_Indices[t + 1], m_Indices[t + 2]);
        }
    }

    size_t VertexCount() const { return m_Vertices.size(); }
    size_t TriangleCount() const { return m_Attributes.size(); }
    const std::vector<MeshVertex>& Vertices() const { return m_Vertices; }
    std::vector<MeshVertex>& Vertices() { return m_Vertices; }
    const std::vector<uint16_t>& Indices() const { return m_Indices; }
    const std::vector<uint32_t>& Attributes() const { return m_Attributes; }

    // The model record: coloured (36-byte) or plain (32-byte) vertices, one
    // attribute per triangle (kind 4) and the materials given. For kind 5
    // the caller sets the material ranges.
    SampleMesh ToMesh(bool coloured, std::vector<SampleMaterial> materials) const
    {
        SampleMesh m;
        m.fvf = coloured ? SAMPLE_FVF_COLOURED : SAMPLE_FVF_MODEL;
        m.stride = coloured ? 36 : 32;
        for (const MeshVertex& v : m_Vertices) {
            float f[3] = {v.x, v.y, v.z};
            float n[3] = {v.nx, v.ny, v.nz};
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
    // (p1 - p0) x (p2 - p1), the face normal unnormalised.
    void Normal(uint16_t a, uint16_t b, uint16_t c, float* n) const
    {
        const MeshVertex &p0 = m_Vertices[a], &p1 = m_Vertices[b], &p2 = m_Vertices[c];
        float e[3] = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z}, f[3] = {p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
        n[0] = e[1] * f[2] - e[2] * f[1];
        n[1] = e[2] * f[0] - e[0] * f[2];
        n[2] = e[0] * f[1] - e[1] * f[0];
    }

    std::vector<MeshVertex> m_Vertices;
    std::vector<uint16_t> m_Indices;
    std::vector<uint32_t> m_Attributes;
};

namespace meshbuild {

enum class ZMirror { KeepCorners, TurnRound };

// Negates z of every position and normal; with TurnRound every triangle is
// turned round too (see the top of this file).
inline void MirrorZ(MeshBuilder& m, ZMirror corners)
{
    for (MeshVertex& v : m.Vertices()) {
        v.z = -v.z;
        v.nz = -v.nz;
    }
    if (corners == ZMirror::TurnRound) {
        m.TurnTrianglesRound();
    }
}

// The model record of a mesh built in world space for a model the game
// draws through the z mirror.
inline SampleMesh WorldMesh(MeshBuilder mesh, bool coloured, std::vector<SampleMaterial> materials)
{
    MirrorZ(mesh, ZMirror::KeepCorners);
    return mesh.ToMesh(coloured, std::move(materials));
}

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

// A material of diffuse colour (r, g, b, alpha), ambient a fraction of it.
inline SampleMaterial Material(float r, float g, float b, const char* texture, float alpha = 1.0f, float ambient = 0.6f)
{
    SampleMaterial m;
    m.diffuse[0] = r, m.diffuse[1] = g, m.diffuse[2] = b, m.diffuse[3] = alpha;
    m.ambient[0] = r * ambient, m.ambient[1] = g * ambient, m.ambient[2] = b * ambient, m.ambient[3] = alpha;
    m.texture = texture;
    return m;
}

// A vertex in vector form, for the shapes below.
struct Vertex {
    D3DXVECTOR3 p, n;
    float u = 0, v = 0;
    uint32_t colour = 0xFFFFFFFFu;
};

inline Vertex VertexAt(const MeshBuilder& m, uint32_t i)
{
    const MeshVertex& v = m.Vertices()[i];
    return {D3DXVECTOR3(v.x, v.y, v.z), D3DXVECTOR3(v.nx, v.ny, v.nz), v.u, v.v, v.colour};
}

inline void SetVertex(MeshBuilder& m, uint32_t i, const Vertex& v)
{
    m.Vertices()[i] = MeshVertex{v.p.x, v.p.y, v.p.z, v.n.x, v.n.y, v.n.z, v.colour, v.u, v.v};
}

inline uint16_t Add(MeshBuilder& m, const Vertex& v)
{
    return m.Add(MeshVertex{v.p.x, v.p.y, v.p.z, v.n.x, v.n.y, v.n.z, v.colour, v.u, v.v});
}

// The unit face normal of a triangle: the side from which a, b, c run clockwise.
inline D3DXVECTOR3 FaceNormal(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c)
{
    D3DXVECTOR3 e1 = b - a, e2 = c - a, n;
    D3DXVec3Cross(&n, &e1, &e2);
    D3DXVec3Normalize(&n, &n);
    return n;
}

// A flat polygon (a fan from its first corner), corners clockwise seen from
// the front, one normal, texture coordinates from x and z scaled by uvScale.
inline void Polygon(MeshBuilder& m, const std::vector<D3DXVECTOR3>& corners, uint32_t material, float uvScale = 1)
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
    uint16_t first = static_cast<uint16_t>(m.VertexCount());
    for (const D3DXVECTOR3& p : corners) {
        m.Add(p, n, p.x * uvScale, p.z * uvScale);
    }
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        m.Triangle(first, static_cast<uint16_t>(first + i), static_cast<uint16_t>(first + i + 1), material);
    }
}

// Rings of equal size joined in order. The front of each quad is the side
// that (step to the next ring) x (step to the next point) points to, so with
// rings advancing along +z a ring that runs down the right side, across the
// bottom and up the left faces outward. closed joins each ring's last point
// to its first. Normals are averaged over the quads around each point.
inline void Loft(MeshBuilder& m, const std::vector<std::vector<D3DXVECTOR3>>& rings, bool closed, uint32_t material,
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
            ids[r].push_back(
                m.Add(rings[r][k], n, uScale * float(a) / float(spans), vScale * float(r) / float(rings.size() - 1)));
        }
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        for (size_t a = 0; a < spans; ++a) {
            m.Quad(ids[r][a], ids[r + 1][a], ids[r + 1][a + 1], ids[r][a + 1], material);
        }
    }
}

// A flat ring in the plane y between two radii (inner 0: a disc), facing
// up, or down with down set; u runs round the ring from +z, v from the inner
// edge (0) to the outer (1).
inline void Annulus(MeshBuilder& m, float inner, float outer, float y, int segments, uint32_t material,
                    bool down = false)
{
    const D3DXVECTOR3 n(0, down ? -1.0f : 1.0f, 0);
    uint16_t first = static_cast<uint16_t>(m.VertexCount());
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * D3DX_PI * float(s) / float(segments);
        float c = std::cos(a), sn = std::sin(a);
        m.Add(D3DXVECTOR3(inner * sn, y, inner * c), n, float(s) / float(segments), 0);
        m.Add(D3DXVECTOR3(outer * sn, y, outer * c), n, float(s) / float(segments), 1);
    }
    for (int s = 0; s < segments; ++s) {
        uint16_t i0 = static_cast<uint16_t>(first + 2 * s), o0 = static_cast<uint16_t>(i0 + 1);
        uint16_t i1 = static_cast<uint16_t>(i0 + 2), o1 = static_cast<uint16_t>(i0 + 3);
        // Round from +z toward +x, seen from above, is clockwise.
        if (down) {
            m.Quad(i0, i1, o1, o0, material);
        } else {
            m.Quad(i0, o0, o1, i1, material);
        }
    }
}

// A profile of (radius, y) pairs turned about the y axis in segments steps,
// listed from bottom to top so the outside faces out; the ends are left open.
inline void Lathe(MeshBuilder& m, const std::vector<D3DXVECTOR2>& profile, int segments, uint32_t material)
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
inline void Box(MeshBuilder& m, const D3DXVECTOR3& lo, const D3DXVECTOR3& hi, uint32_t material)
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
            ids[c] = m.Add(corners[c], n, uv[c][0], uv[c][1]);
        }
        m.Quad(ids[0], ids[1], ids[2], ids[3], material);
    }
}

// Moves the vertices from first on by the matrix (normals by its rotation).
inline void Transform(MeshBuilder& m, uint32_t first, const D3DXMATRIX& matrix)
{
    for (uint32_t i = first; i < m.VertexCount(); ++i) {
        Vertex v = VertexAt(m, i);
        D3DXVec3TransformCoord(&v.p, &v.p, &matrix);
        D3DXVec3TransformNormal(&v.n, &v.n, &matrix);
        D3DXVec3Normalize(&v.n, &v.n);
        SetVertex(m, i, v);
    }
}

// The parts of the mesh's triangles above and below the plane y = level, cut
// along it; both keep the materials.
inline void SplitAtY(const MeshBuilder& in, float level, MeshBuilder& above, MeshBuilder& below)
{
    above = MeshBuilder{};
    below = MeshBuilder{};
    auto lerp = [](const Vertex& a, const Vertex& b, float t) {
        Vertex v;
        v.p = a.p + (b.p - a.p) * t;
        v.n = a.n + (b.n - a.n) * t;
        D3DXVec3Normalize(&v.n, &v.n);
        v.u = a.u + (b.u - a.u) * t;
        v.v = a.v + (b.v - a.v) * t;
        v.colour = a.colour;
        return v;
    };
    const std::vector<uint16_t>& indices = in.Indices();
    const std::vector<uint32_t>& attributes = in.Attributes();
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        Vertex tri[3] = {VertexAt(in, indices[t]), VertexAt(in, indices[t + 1]), VertexAt(in, indices[t + 2])};
        uint32_t material = t / 3 < attributes.size() ? attributes[t / 3] : 0;
        for (int side = 0; side < 2; ++side) {
            MeshBuilder& out = side == 0 ? above : below;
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
            uint16_t first = static_cast<uint16_t>(out.VertexCount());
            for (const Vertex& v : poly) {
                Add(out, v);
            }
            for (size_t k = 1; k + 1 < poly.size(); ++k) {
                out.Triangle(first, static_cast<uint16_t>(first + k), static_cast<uint16_t>(first + k + 1), material);
            }
        }
    }
}

// A tapered tube from a (radius ra) to b (radius rb), its sides facing out,
// closed at b with a cap when capEnd is set. Texture u runs round, v along
// (vScale a unit of length). Colours from the callback (position, normal).
inline void Tube(MeshBuilder& mesh, const float* a, const float* b, float ra, float rb, int segments, bool capEnd,
                 float vScale, const std::function<uint32_t(const float*, const float*)>& colour, uint32_t material = 0)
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
        uint16_t centre =
            mesh.Add(MeshVertex{b[0], b[1], b[2], axis[0], axis[1], axis[2], colour(b, axis), 0.5f, 0.5f});
        for (int k = 0; k < segments; ++k) {
            mesh.TriangleFacing(centre, static_cast<uint16_t>(base + 2 * k + 1),
                                static_cast<uint16_t>(base + 2 * k + 3), axis[0], axis[1], axis[2], material);
        }
    }
}

} // namespace meshbuild
