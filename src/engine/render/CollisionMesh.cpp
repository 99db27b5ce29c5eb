#include "engine/render/CollisionMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "engine/render/Model.h"
#include "host/gfx/D3D8.h"

namespace {

// Bytes per vertex of the formats a collision mesh is built from.
uint32_t CollisionVertexSize(uint32_t fvf)
{
    switch (fvf) {
    case 0x112: // position, normal, one texture set
        return 32;
    case 0x152: // position, normal, diffuse colour, one texture set
        return 36;
    case 0x002: // position only
        return 12;
    default:
        return 0;
    }
}

// The angle between two vectors from P; the cosine is kept within acos's
// domain, since rounding can carry it just past 1.
float AngleBetween(const D3DXVECTOR3& u, const D3DXVECTOR3& v, float lu, float lv)
{
    float c = D3DXVec3Dot(&u, &v) / (lu * lv);
    if (c > 1.0f) {
        c = 1.0f;
    } else if (c < -1.0f) {
        c = -1.0f;
    }
    return std::acos(c);
}

// A point on the triangle's plane lies inside when the angles its corners
// make around it add up to (nearly) a full turn. A point on a corner has no
// angle there and fails.
bool InsideTriangle(const CollisionTriangle& t, const D3DXVECTOR3& p)
{
    D3DXVECTOR3 a = t.p0 - p;
    D3DXVECTOR3 b = t.p1 - p;
    D3DXVECTOR3 c = t.p2 - p;
    float la = D3DXVec3Length(&a);
    float lb = D3DXVec3Length(&b);
    float lc = D3DXVec3Length(&c);
    if (!(la > 0.0f && lb > 0.0f && lc > 0.0f)) {
        return false;
    }
    float sum = AngleBetween(c, b, lc, lb) + AngleBetween(c, a, lc, la) + AngleBetween(b, a, lb, la);
    return sum >= 6.22f;
}

// The triangle's box for the inside test (see CollisionBox): the corners'
// box grown by 0.6 of the longest edge, and a millimetre for the rounding.
CollisionBox InsideBox(const CollisionTriangle& t)
{
    const float longest =
        std::sqrt(std::max({D3DXVec3LengthSq(&t.e0), D3DXVec3LengthSq(&t.e1), D3DXVec3LengthSq(&t.e2)}));
    const float grow = 0.6f * longest + 0.001f;
    CollisionBox box;
    box.lo = D3DXVECTOR3(std::min({t.p0.x, t.p1.x, t.p2.x}) - grow, std::min({t.p0.y, t.p1.y, t.p2.y}) - grow,
                         std::min({t.p0.z, t.p1.z, t.p2.z}) - grow);
    box.hi = D3DXVECTOR3(std::max({t.p0.x, t.p1.x, t.p2.x}) + grow, std::max({t.p0.y, t.p1.y, t.p2.y}) + grow,
                         std::max({t.p0.z, t.p1.z, t.p2.z}) + grow);
    return box;
}

// The inside test, not worked out for a point outside the triangle's box.
bool InsideTriangle(const CollisionTriangle& t, const CollisionBox& box, const D3DXVECTOR3& p)
{
    if (p.x < box.lo.x || p.x > box.hi.x || p.y < box.lo.y || p.y > box.hi.y || p.z < box.lo.z || p.z > box.hi.z) {
        return false;
    }
    return InsideTriangle(t, p);
}

bool MakeTriangle(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2, CollisionTriangle* t)
{
    t->p0 = p0;
    t->p1 = p1;
    t->p2 = p2;
    t->e0 = p1 - p0;
    t->e1 = p2 - p1;
    t->e2 = p0 - p2;
    D3DXVECTOR3 cross;
    D3DXVec3Cross(&cross, &t->e0, &t->e1);
    float length = D3DXVec3Length(&cross);
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return false; // no area, no plane
    }
    D3DXVec3Normalize(&t->n, &cross);
    t->d = -D3DXVec3Dot(&t->n, &p0);
    return std::isfinite(t->d);
}

} // namespace

int PointInBox(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& p)
{
    auto within = [](float lo, float hi, float v) { return lo <= hi ? (v >= lo && v <= hi) : (v >= hi && v <= lo); };
    return within(a.x, b.x, p.x) && within(a.y, b.y, p.y) && within(a.z, b.z, p.z) ? 1 : 0;
}

CCollisionMesh::~CCollisionMesh() { Free(); }

void CCollisionMesh::Free()
{
    delete[] m_Triangles;
    delete[] m_Planes;
    delete[] m_Boxes;
    m_Triangles = nullptr;
    m_Planes = nullptr;
    m_Boxes = nullptr;
    m_TriangleCount = 0;
}

int CCollisionMesh::Build(ModelBuffers* buffers, int flip)
{
    Free();
    if (!buffers || !buffers->vertexBuffer || !buffers->indexBuffer) {
        return 1;
    }
    uint32_t vertexSize = CollisionVertexSize(buffers->fvf);
    if (vertexSize == 0) {
        return 1;
    }
    D3DVERTEXBUFFER_DESC vbDesc;
    D3DINDEXBUFFER_DESC ibDesc;
    if (FAILED(buffers->vertexBuffer->GetDesc(&vbDesc)) || FAILED(buffers->indexBuffer->GetDesc(&ibDesc))) {
        return 1;
    }
    // The index count is held to the indices the buffer really has.
    uint32_t indexCount = buffers->indexCount;
    if (indexCount > ibDesc.Size / 2) {
        indexCount = ibDesc.Size / 2;
    }
    const uint32_t vertexCount = vbDesc.Size / vertexSize;

    uint8_t* indexBytes = nullptr;
    uint8_t* vertexBytes = nullptr;
    if (FAILED(buffers->indexBuffer->Lock(0, 0, &indexBytes, D3DLOCK_READONLY))) {
        return 1;
    }
    if (FAILED(buffers->vertexBuffer->Lock(0, 0, &vertexBytes, D3DLOCK_READONLY))) {
        buffers->indexBuffer->Unlock();
        return 1;
    }

    auto index = [&](uint32_t i) {
        uint16_t v;
        std::memcpy(&v, indexBytes + 2 * static_cast<size_t>(i), 2);
        return v;
    };
    auto position = [&](uint16_t i) {
        float f[3];
        std::memcpy(f, vertexBytes + static_cast<size_t>(i) * vertexSize, sizeof f);
        return D3DXVECTOR3(f[0], f[1], flip ? -f[2] : f[2]);
    };
    std::vector<CollisionTriangle> triangles;
    auto add = [&](uint16_t a, uint16_t b, uint16_t c) {
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) {
            return;
        }
        CollisionTriangle t;
        if (MakeTriangle(position(a), position(b), position(c), &t)) {
            triangles.push_back(t);
        }
    };
    if (buffers->primitiveType == 5) {
        // Triangle strips, one per material range; every other triangle of a
        // strip is wound the other way round.
        for (const ModelMaterial& material : buffers->materials) {
            uint32_t first = material.startIndex;
            uint32_t count = material.indexCount;
            if (first >= indexCount || count < 3) {
                continue;
            }
            if (count > indexCount - first) {
                count = indexCount - first;
            }
            for (uint32_t k = 0; k + 2 < count; ++k) {
                uint32_t i = first + k;
                if (k % 2 == 0) {
                    add(index(i), index(i + 1), index(i + 2));
                } else {
                    add(index(i + 1), index(i), index(i + 2));
                }
            }
        }
    } else {
        for (uint32_t i = 0; i + 2 < indexCount; i += 3) {
            add(index(i), index(i + 1), index(i + 2));
        }
    }
    buffers->vertexBuffer->Unlock();
    buffers->indexBuffer->Unlock();

    if (!triangles.empty()) {
        const size_t rows = (triangles.size() + 3) / 4;
        m_Triangles = new (std::nothrow) CollisionTriangle[triangles.size()];
        m_Planes = new (std::nothrow) CollisionPlanes[rows];
        m_Boxes = new (std::nothrow) CollisionBox[triangles.size()];
        if (m_Triangles && m_Planes && m_Boxes) {
            std::copy(triangles.begin(), triangles.end(), m_Triangles);
            m_TriangleCount = static_cast<uint32_t>(triangles.size());
            // Lanes past the last triangle: not-a-number fails every test.
            const float none = std::numeric_limits<float>::quiet_NaN();
            for (size_t i = 0; i < rows * 4; ++i) {
                CollisionPlanes& row = m_Planes[i / 4];
                const size_t k = i % 4;
                const bool real = i < triangles.size();
                const CollisionTriangle& t = triangles[real ? i : 0];
                row.px[k] = real ? t.p0.x : none;
                row.py[k] = real ? t.p0.y : none;
                row.pz[k] = real ? t.p0.z : none;
                row.nx[k] = real ? t.n.x : none;
                row.ny[k] = real ? t.n.y : none;
                row.nz[k] = real ? t.n.z : none;
                row.d[k] = real ? t.d : none;
                if (real) {
                    m_Boxes[i] = InsideBox(t);
                }
            }
        } else {
            Free();
        }
    }
    return 1;
}

namespace {

// A sphere whose centre stands dist in front of the triangle's plane, within
// r: the contact with the face or, failing that, with the first edge the
// sphere reaches; false when it touches neither.
bool SphereContact(const CollisionTriangle& t, const CollisionBox& box, const D3DXVECTOR3& centre, float dist, float r,
                   D3DXVECTOR3* point, D3DXVECTOR3* normal, float* depth)
{
    D3DXVECTOR3 foot = centre - t.n * dist;
    if (InsideTriangle(t, box, foot)) {
        *depth = dist;
        *normal = t.n;
        *point = foot;
        return true;
    }
    const D3DXVECTOR3* edges[3][3] = {{&t.p0, &t.p1, &t.e0}, {&t.p1, &t.p2, &t.e1}, {&t.p2, &t.p0, &t.e2}};
    for (const auto& edge : edges) {
        const D3DXVECTOR3& a = *edge[0];
        const D3DXVECTOR3& b = *edge[1];
        const D3DXVECTOR3& e = *edge[2];
        D3DXVECTOR3 fromCentre = a - centre;
        float s = -D3DXVec3Dot(&fromCentre, &e) / D3DXVec3Dot(&e, &e);
        D3DXVECTOR3 q = a + e * s;
        D3DXVECTOR3 off = centre - q;
        if (PointInBox(b, a, q) && D3DXVec3Dot(&off, &off) <= r * r) {
            float length = D3DXVec3Length(&off);
            *depth = length;
            // A centre on the edge line has no direction of its own: the
            // triangle's normal stands in.
            if (length > 0.0f) {
                D3DXVec3Normalize(normal, &off);
            } else {
                *normal = t.n;
            }
            *point = q;
            return true;
        }
    }
    return false;
}

// Four floats worked on together, each lane exactly as a float on its own,
// and the lanes' comparisons (all bits set where true).
typedef float Lanes __attribute__((vector_size(16)));
typedef int32_t LaneTruth __attribute__((vector_size(16)));

Lanes LoadLanes(const float* f)
{
    Lanes v;
    std::memcpy(&v, f, sizeof v);
    return v;
}

Lanes SplatLanes(float f) { return Lanes{f, f, f, f}; }

bool AnyLane(LaneTruth t) { return (t[0] | t[1] | t[2] | t[3]) != 0; }

// The scans' first test, four triangles at a time and kept apart from what
// follows a pass, so that it runs in registers: the index of the first
// triangle from i on whose plane the centre stands in front of by at most r
// (that distance in *dist), or count. Each lane works out its distance as
// the triangle's own test would, to the bit.
uint32_t NextInReach(const CollisionPlanes* planes, uint32_t count, uint32_t i, const D3DXVECTOR3& centre, float r,
                     float* dist)
{
    const Lanes cx = SplatLanes(centre.x), cy = SplatLanes(centre.y), cz = SplatLanes(centre.z);
    const Lanes zero = SplatLanes(0.0f), reach = SplatLanes(r);
    while (i < count) {
        const CollisionPlanes& row = planes[i / 4];
        const Lanes d = (cx - LoadLanes(row.px)) * LoadLanes(row.nx) + (cy - LoadLanes(row.py)) * LoadLanes(row.ny) +
                        (cz - LoadLanes(row.pz)) * LoadLanes(row.nz);
        if (AnyLane((d >= zero) & (d <= reach))) {
            for (uint32_t k = i % 4; k < 4; ++k) {
                if (d[k] >= 0.0f && d[k] <= r) {
                    *dist = d[k];
                    return std::min(i - i % 4 + k, count);
                }
            }
        }
        i = i - i % 4 + 4;
    }
    return count;
}

// The same for a segment: the first triangle from i on whose plane the
// start stands in front of and the end on or behind (the start's distance in
// *ds), or count.
uint32_t NextCrossed(const CollisionPlanes* planes, uint32_t count, uint32_t i, const D3DXVECTOR3& start,
                     const D3DXVECTOR3& end, float* ds)
{
    const Lanes sx = SplatLanes(start.x), sy = SplatLanes(start.y), sz = SplatLanes(start.z);
    const Lanes ex = SplatLanes(end.x), ey = SplatLanes(end.y), ez = SplatLanes(end.z);
    const Lanes zero = SplatLanes(0.0f);
    while (i < count) {
        const CollisionPlanes& row = planes[i / 4];
        const Lanes nx = LoadLanes(row.nx), ny = LoadLanes(row.ny), nz = LoadLanes(row.nz), d = LoadLanes(row.d);
        const Lanes fromStart = nx * sx + ny * sy + nz * sz + d;
        const Lanes fromEnd = nx * ex + ny * ey + nz * ez + d;
        if (AnyLane((fromEnd <= zero) & (fromStart > zero))) {
            for (uint32_t k = i % 4; k < 4; ++k) {
                if (fromEnd[k] <= 0.0f && fromStart[k] > 0.0f) {
                    *ds = fromStart[k];
                    return std::min(i - i % 4 + k, count);
                }
            }
        }
        i = i - i % 4 + 4;
    }
    return count;
}

} // namespace

int CCollisionMesh::HitSphere(const D3DXVECTOR3& centre, float radius, D3DXVECTOR3* point, D3DXVECTOR3* normal,
                              float* depth) const
{
    // The scan keeps its own copies of the centre and the nearest contact,
    // so that the test every triangle takes runs in registers; the outputs
    // are written once at the end.
    const D3DXVECTOR3 c = centre;
    D3DXVECTOR3 nearPoint, nearNormal;
    float r = radius;
    int hit = 0;
    float dist = 0;
    for (uint32_t i = 0; (i = NextInReach(m_Planes, m_TriangleCount, i, c, r, &dist)) < m_TriangleCount; ++i) {
        float contactDepth = 0;
        if (SphereContact(m_Triangles[i], m_Boxes[i], c, dist, r, &nearPoint, &nearNormal, &contactDepth)) {
            r = contactDepth;
            hit = 1;
        }
    }
    if (hit) {
        *point = nearPoint;
        *normal = nearNormal;
        *depth = r;
    }
    return hit;
}

int CCollisionMesh::HitSegment(const D3DXVECTOR3& start, const D3DXVECTOR3& end, D3DXVECTOR3* point,
                               D3DXVECTOR3* normal, float* distance) const
{
    // As in HitSphere, the ends and the nearest crossing are the scan's own.
    const D3DXVECTOR3 s = start, e = end;
    D3DXVECTOR3 dir;
    D3DXVECTOR3 delta = e - s;
    D3DXVec3Normalize(&dir, &delta);
    D3DXVECTOR3 nearPoint, nearNormal;
    float nearest = 9999.0f;
    int hit = 0;
    float ds = 0;
    for (uint32_t i = 0; (i = NextCrossed(m_Planes, m_TriangleCount, i, s, e, &ds)) < m_TriangleCount; ++i) {
        const CollisionTriangle& t = m_Triangles[i];
        float g = D3DXVec3Dot(&dir, &t.n);
        if (g == 0.0f) {
            continue;
        }
        float h = -ds / g;
        if (!(h <= nearest)) {
            continue;
        }
        D3DXVECTOR3 p = s + dir * h;
        if (InsideTriangle(t, m_Boxes[i], p)) {
            nearPoint = p;
            nearNormal = t.n;
            nearest = h;
            hit = 1;
        }
    }
    *distance = nearest;
    if (hit) {
        *point = nearPoint;
        *normal = nearNormal;
    }
    return hit;
}
