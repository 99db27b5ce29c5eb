// A plain list of triangles taken from a model's vertex and index buffers,
// asked with a sphere (push-out contact for fish, lures and the boat) or a
// segment (ground and obstacle hits along a movement or a line of sight).
// Both queries are linear scans over all triangles.
#pragma once

#include <cstdint>

#include "host/dx/DxMath.h"

struct ModelBuffers;

struct CollisionTriangle {
    D3DXVECTOR3 p0, p1, p2;
    D3DXVECTOR3 e0, e1, e2; // p1 - p0, p2 - p1, p0 - p2
    D3DXVECTOR3 n;          // unit normal of (p1 - p0) x (p2 - p1)
    float d;                // plane constant: n . p + d = 0 on the plane
};

// 1 when p lies in the axis-aligned box spanned by the corners a and b,
// bounds included, whichever way round the corners are given; else 0.
int PointInBox(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& p);

class CCollisionMesh {
public:
    CCollisionMesh() = default;
    ~CCollisionMesh();
    CCollisionMesh(const CCollisionMesh&) = delete;
    CCollisionMesh& operator=(const CCollisionMesh&) = delete;

    // Takes the triangles of the buffers (vertex formats 0x112, 0x152 and
    // 0x002; any other gives an empty mesh), negating z when flip is set.
    // Triangles without area have no normal and are left out. Returns 1.
    int Build(const ModelBuffers* buffers, int flip);

    // 1 when the sphere touches a triangle from its front: the nearest
    // contact's point, normal (pointing at the centre) and depth (distance
    // of the centre from the contact). Outputs are left alone on a miss.
    int HitSphere(const D3DXVECTOR3& centre, float radius, D3DXVECTOR3* point, D3DXVECTOR3* normal,
                  float* depth) const;
    // 1 when the segment crosses a triangle from its front side: the
    // nearest crossing's point, normal and distance from start (9999.0
    // when nothing was hit).
    int HitSegment(const D3DXVECTOR3& start, const D3DXVECTOR3& end, D3DXVECTOR3* point, D3DXVECTOR3* normal,
                   float* distance) const;

    void Free();

    uint32_t GetTriangleCount() const { return m_TriangleCount; }
    const CollisionTriangle* GetTriangles() const { return m_Triangles; }

private:
    CollisionTriangle* m_Triangles = nullptr;
    uint32_t m_TriangleCount = 0;
};
