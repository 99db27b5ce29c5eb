#include "engine/render/CollisionMesh.h"

#include <cmath>
#include <algorithm>
#include <cstring>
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

CCollisionMesh::~CCollisionMesh()
{
    Free();
}

void CCollisionMesh::Free()
{
    delete[] m_Triangles;
    m_Triangles = nullptr;
    m_TriangleCount = 0;
}

int CCollisionMesh::Build(const ModelBuffers* buffers, int flip)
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
        m_Triangles = new (std::nothrow) CollisionTriangle[triangles.size()];
        if (m_Triangles) {
            std::copy(triangles.begin(), triangles.end(), m_Triangles);
            m_TriangleCount = static_cast<uint32_t>(triangles.size());
        }
    }
    return 1;
}

int CCollisionMesh::HitSphere(const D3DXVECTOR3& centre, float radius, D3DXVECTOR3* point, D3DXVECTOR3* normal,
                              float* depth) const
{
    float r = radius;
    int hit = 0;
    for (uint32_t i = 0; i < m_TriangleCount; ++i) {
        const CollisionTriangle& t = m_Triangles[i];
        D3DXVECTOR3 toCentre = centre - t.p0;
        float dist = D3DXVec3Dot(&toCentre, &t.n);
        if (!(dist >= 0.0f && dist <= r)) {
            continue;
        }
        D3DXVECTOR3 foot = centre - t.n * dist;
        if (InsideTriangle(t, foot)) {
            *depth = dist;
            *normal = t.n;
            *point = foot;
            r = dist;
            hit = 1;
            continue;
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
                r = length;
                hit = 1;
                break;
            }
        }
    }
    return hit;
}

int CCollisionMesh::HitSegment(const D3DXVECTOR3& start, const D3DXVECTOR3& end, D3DXVECTOR3* point,
                               D3DXVECTOR3* normal, float* distance) const
{
    *distance = 9999.0f;
    D3DXVECTOR3 dir;
    D3DXVECTOR3 delta = end - start;
    D3DXVec3Normalize(&dir, &delta);
    int hit = 0;
    for (uint32_t i = 0; i < m_TriangleCount; ++i) {
        const CollisionTriangle& t = m_Triangles[i];
        float ds = D3DXVec3Dot(&t.n, &start) + t.d;
        float de = D3DXVec3Dot(&t.n, &end) + t.d;
        if (!(de <= 0.0f && ds > 0.0f)) {
            continue;
        }
        float g = D3DXVec3Dot(&dir, &t.n);
        if (g == 0.0f) {
            continue;
        }
        float h = -ds / g;
        if (!(h <= *distance)) {
            continue;
        }
        D3DXVECTOR3 p = start + dir * h;
        if (InsideTriangle(t, p)) {
            *point = p;
            *normal = t.n;
            *distance = h;
            hit = 1;
        }
    }
    return hit;
}
