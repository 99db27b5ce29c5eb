// A plain list of triangles taken from a model's vertex and index buffers,
// asked with a sphere (push-out contact for fish, lures and the boat) or a
// segment (ground and obstacle hits along a movement or a line of sight).
// Both queries are linear scans over all triangles. Beside the list the mesh
// keeps each triangle's first corner and plane four triangles abreast, which
// the scans' first test (the plane's distance, the one test every triangle
// takes) reads four at a time, and each triangle's box, outside which its
// inside test is not worked out, since it would fail.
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

// The first corner and the plane of four triangles in a row, each value's
// four in a row, for the scans' first test: the triangle count rounded up to
// fours, the lanes past the last triangle never passing it.
struct alignas(16) CollisionPlanes {
    float px[4], py[4], pz[4]; // p0
    float nx[4], ny[4], nz[4]; // n
    float d[4];
};

// The box a point must lie in to pass a triangle's inside test: the corners'
// box grown by more than half the longest edge. A point passing the test
// sees an edge at more than a right angle, so it lies in the ball on that
// edge, which this box holds.
struct CollisionBox {
    D3DXVECTOR3 lo, hi;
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
    int Build(ModelBuffers* buffers, int flip);

    // 1 when the sphere touches a triangle from its front: the nearest
    // contact's point, normal (pointing at the centre) and depth (distance
    // of the centre from the contact). Outputs are left alone on a miss.
    int HitSphere(const D3DXVECTOR3& centre, float radius, D3DXVECTOR3* point, D3DXVECTOR3* normal, float* depth) const;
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
    CollisionPlanes* m_Planes = nullptr; // (m_TriangleCount + 3) / 4 rows
    CollisionBox* m_Boxes = nullptr;     // one a triangle
};
