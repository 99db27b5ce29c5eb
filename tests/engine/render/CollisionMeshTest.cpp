/*
 * Builds collision meshes from model buffers and checks sphere and segment queries against
 * triangles whose answers can be worked out by hand. Building turns lists or strips into triangles
 * with a normal and plane, optionally mirrored in z, and the queries then look for the nearest
 * contact on a triangle's front side. Further cases cover vertex formats, triangles without area,
 * counts beyond the buffers, rebuilding and loaded models. At the end, plain reference scans read
 * the triangles of a built mesh and must give the same bits as the mesh's own queries.
 */
#include "engine/render/CollisionMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/Model.h"
#include "sampledata/ModelWrite.h"
#include "support/NullDeviceScope.h"
#include "support/TriangleBuffers.h"

namespace {

using V = D3DXVECTOR3;

using Triangle = MeshTriangle;

// Faces up (+y): its normal (p1 - p0) x (p2 - p1) is (0, 16, 0) before
// normalising. It covers the origin; its edge p2-p0 runs along z = -2.
const Triangle kUp = {V(-2, 0, -2), V(0, 0, 2), V(2, 0, -2)};

// Moving all three corners by the same amount keeps the normal, so a raised copy still faces the
// same way and differs only in its plane's height.
Triangle Raised(const Triangle& t, float dy) { return {t.a + V(0, dy, 0), t.b + V(0, dy, 0), t.c + V(0, dy, 0)}; }

class CollisionMeshTest : public ::testing::Test {
protected:
    // The defaults describe a triangle list (primitive type 4) of 32-byte vertices holding
    // position, normal and one texture coordinate pair. Strip tests pass primitive type 5 instead.
    ModelBuffers* MakeBuffers(const std::vector<V>& positions, const std::vector<uint16_t>& indices,
                              uint32_t fvf = 0x112, uint32_t vertexSize = 32, uint32_t primitiveType = 4)
    {
        return m_Made.Make(positions, indices, fvf, vertexSize, primitiveType);
    }
    ModelBuffers* MakeList(const std::vector<Triangle>& triangles, uint32_t fvf = 0x112, uint32_t vertexSize = 32)
    {
        return m_Made.MakeList(triangles, fvf, vertexSize);
    }

    // These three members initialise in the order declared: the scope creates the device, the
    // pointer is taken from it, and the buffer maker receives that pointer. Reordering them would
    // hand on an uninitialised pointer.
    NullDeviceScope m_Gfx{NullDeviceScope::DeviceOnly{}};
    IDirect3DDevice8* m_Device = m_Gfx.Device();
    TriangleBuffers m_Made{m_Device};
};

void ExpectNear(const V& got, const V& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

} // namespace

TEST(CollisionMeshPointInBox, BoundsCountWhicheverWayTheCornersCome)
{
    struct Case {
        V a, b, p;
        int inside;
    };
    // The corners may be swapped on each axis independently, as in the fourth box, where x rises
    // from a to b while y and z fall. Bounds are inclusive, so a box of one point contains that
    // point.
    const Case cases[] = {
        {V(1, 1, 1), V(0, 0, 0), V(1, 0.5f, 0), 1},
        {V(0, 0, 0), V(1, 1, 1), V(1, 0.5f, 0), 1},
        {V(0, 0, 0), V(1, 1, 1), V(1.0001f, 0.5f, 0.5f), 0},
        {V(-1, 2, 3), V(1, -2, -3), V(0, 0, 0), 1},
        {V(-1, 2, 3), V(1, -2, -3), V(0, 0, 3.5f), 0},
        {V(2, 0, -2), V(2, 0, -2), V(2, 0, -2), 1}, // a box of one point
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PointInBox(c.a, c.b, c.p), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;
    }
}

TEST_F(CollisionMeshTest, SphereAgainstOneTriangle)
{
    CCollisionMesh mesh;
    ASSERT_EQ(mesh.Build(MakeList({kUp}), 0), 1);
    ASSERT_EQ(mesh.GetTriangleCount(), 1u);
    struct Case {
        const char* what;
        V centre;
        float radius;
        int hit;
        // Depth is the distance from the sphere's centre to the contact, not how far the sphere
        // has sunk in: a centre 0.5 above the face gives 0.5 for a radius of 1.
        float depth;
        V normal, point;
    };
    // For the edge case at (0, 0.48, -2.64), the nearest edge point is (0, 0, -2), the offset (0,
    // 0.48, -0.64) has length 0.8, and dividing by it gives the normal (0, 0.6, -0.8). The case
    // beyond an edge's end misses although the corner is only about 0.66 away: edges count between
    // their ends, and corners have no test of their own. Right above a corner still hits, because
    // the nearest point is then an edge's end.
    const Case cases[] = {
        {"above the middle", V(0, 0.5f, 0), 1, 1, 0.5f, V(0, 1, 0), V(0, 0, 0)},
        {"below the middle", V(0, -0.5f, 0), 1, 0, 0, V(), V()},
        {"too far above", V(0, 1.5f, 0), 1, 0, 0, V(), V()},
        {"grazing the face", V(0.5f, 1, 0), 1, 1, 1, V(0, 1, 0), V(0.5f, 0, 0)},
        {"beside an edge, 0.8 from its line", V(0, 0.48f, -2.64f), 1, 1, 0.8f, V(0, 0.6f, -0.8f), V(0, 0, -2)},
        {"in the plane beside an edge", V(0, 0, -2.8f), 1, 1, 0.8f, V(0, 0, -1), V(0, 0, -2)},
        {"beside an edge but out of reach", V(0, 0.6f, -2.9f), 1, 0, 0, V(), V()},
        {"beyond an edge's end, near a corner", V(2.5f, 0.3f, -2.3f), 1, 0, 0, V(), V()},
        {"right above a corner", V(2, 0.5f, -2), 1, 1, 0.5f, V(0, 1, 0), V(2, 0, -2)},
    };
    for (const Case& c : cases) {
        // The nines are marker values: if a miss wrote to the outputs, the checks in the else
        // branch would notice.
        V point(9, 9, 9), normal(9, 9, 9);
        float depth = 9;
        EXPECT_EQ(mesh.HitSphere(c.centre, c.radius, &point, &normal, &depth), c.hit) << c.what;
        if (c.hit) {
            EXPECT_NEAR(depth, c.depth, 1e-5f) << c.what;
            ExpectNear(normal, c.normal, c.what);
            ExpectNear(point, c.point, c.what);
        } else {
            EXPECT_EQ(depth, 9.0f) << c.what << ": a miss leaves the outputs alone";
            EXPECT_EQ(point, V(9, 9, 9)) << c.what;
        }
    }
}

TEST_F(CollisionMeshTest, SegmentAgainstOneTriangle)
{
    CCollisionMesh mesh;
    ASSERT_EQ(mesh.Build(MakeList({kUp}), 0), 1);
    struct Case {
        const char* what;
        V start, end;
        int hit;
        float distance;
        V point;
    };
    // The start must be strictly in front of the plane and the end on or behind it, so ending on
    // the plane hits while starting on it misses. Distance runs from the start: from (0, 4, -3) to
    // the origin it is 5. An edge counts as inside, but a corner does not, because the angle test
    // has no direction towards a corner it stands on.
    const Case cases[] = {
        {"straight down through the middle", V(0, 5, 0), V(0, -5, 0), 1, 5, V(0, 0, 0)},
        {"straight up from below", V(0, -5, 0), V(0, 5, 0), 0, 9999, V()},
        {"ending on the plane", V(0, 5, 0), V(0, 0, 0), 1, 5, V(0, 0, 0)},
        {"starting on the plane", V(0, 0, 0), V(0, -5, 0), 0, 9999, V()},
        {"slanting down, 3-4-5", V(0, 4, -3), V(0, -4, 3), 1, 5, V(0, 0, 0)},
        {"down beside the triangle", V(3, 5, 0), V(3, -5, 0), 0, 9999, V()},
        {"stopping short of the plane", V(0, 5, 0), V(0, 0.1f, 0), 0, 9999, V()},
        {"down onto an edge", V(0, 5, -2), V(0, -5, -2), 1, 5, V(0, 0, -2)},
        {"down onto a slanted edge", V(-1, 3, 0), V(-1, -3, 0), 1, 3, V(-1, 0, 0)},
        // Here the float cosine of the straight angle comes out just below -1.
        {"down onto an edge point where rounding passes -1", V(-1.975f, 3, 2 * -1.975f + 2),
         V(-1.975f, -3, 2 * -1.975f + 2), 1, 3, V(-1.975f, 0, 2 * -1.975f + 2)},
        {"along an edge in the plane", V(-3, 0, -2), V(3, 0, -2), 0, 9999, V()},
        {"down onto a corner", V(2, 5, -2), V(2, -5, -2), 0, 9999, V()},
    };
    for (const Case& c : cases) {
        V point(9, 9, 9), normal(9, 9, 9);
        // Starts at 0 so that the 9999 expected on a miss can only come from the query, which
        // resets the distance even when nothing is hit. The sphere query differs: it leaves its
        // outputs alone on a miss.
        float distance = 0;
        EXPECT_EQ(mesh.HitSegment(c.start, c.end, &point, &normal, &distance), c.hit) << c.what;
        EXPECT_NEAR(distance, c.distance, 1e-4f) << c.what;
        if (c.hit) {
            ExpectNear(point, c.point, c.what);
            ExpectNear(normal, V(0, 1, 0), c.what);
        }
    }
}

TEST_F(CollisionMeshTest, NearestOfStackedTrianglesWins)
{
    // Both build orders are tried, so the result cannot depend on which triangle is scanned first.
    // With the upper face at 0.3, the segment from height 5 travels 4.7 and the sphere centred at
    // 0.5 is 0.2 away.
    for (bool lowerFirst : {true, false}) {
        CCollisionMesh mesh;
        Triangle lower = kUp, upper = Raised(kUp, 0.3f);
        ASSERT_EQ(mesh.Build(lowerFirst ? MakeList({lower, upper}) : MakeList({upper, lower}), 0), 1);
        V point, normal;
        float value = 0;
        ASSERT_EQ(mesh.HitSegment(V(0, 5, 0), V(0, -5, 0), &point, &normal, &value), 1);
        EXPECT_NEAR(value, 4.7f, 1e-5f);
        EXPECT_NEAR(point.y, 0.3f, 1e-6f);
        ASSERT_EQ(mesh.HitSphere(V(0, 0.5f, 0), 1, &point, &normal, &value), 1);
        EXPECT_NEAR(value, 0.2f, 1e-6f);
        EXPECT_NEAR(point.y, 0.3f, 1e-6f);
    }
}

// Negating z mirrors the mesh and turns its faces the other way.
TEST_F(CollisionMeshTest, FlippedMeshIsMirroredInZ)
{
    ModelBuffers* buffers = MakeList({kUp});
    CCollisionMesh plain, flipped;
    ASSERT_EQ(plain.Build(buffers, 0), 1);
    // The second argument of Build selects the mirroring. The corner order stays the same while z
    // changes sign, so p1 moves from z = 2 to z = -2 and the winding, and with it the normal,
    // reverses.
    ASSERT_EQ(flipped.Build(buffers, 1), 1);
    ExpectNear(flipped.GetTriangles()[0].n, V(0, -1, 0), "flipped normal");
    ExpectNear(flipped.GetTriangles()[0].p1, V(0, 0, -2), "flipped corner");
    struct Case {
        const char* what;
        V start, end;
        int plainHit, flippedHit;
    };
    // At z = 1 the original triangle reaches only to x = 0.5, while its mirror image reaches to
    // 1.5, so the point (1, 1) tells the two apart. At (1, -1) the roles swap.
    const Case cases[] = {
        {"from above at the origin", V(0, 5, 0), V(0, -5, 0), 1, 0},
        {"from below at the origin", V(0, -5, 0), V(0, 5, 0), 0, 1},
        {"from below at (1, 1)", V(1, -5, 1), V(1, 5, 1), 0, 1},    // inside only the mirror image
        {"from above at (1, -1)", V(1, 5, -1), V(1, -5, -1), 1, 0}, // inside only the original
    };
    for (const Case& c : cases) {
        V point, normal;
        float distance;
        EXPECT_EQ(plain.HitSegment(c.start, c.end, &point, &normal, &distance), c.plainHit) << c.what;
        EXPECT_EQ(flipped.HitSegment(c.start, c.end, &point, &normal, &distance), c.flippedHit) << c.what;
    }
    V point, normal;
    float depth;
    EXPECT_EQ(flipped.HitSphere(V(0, -0.5f, 0), 1, &point, &normal, &depth), 1);
    ExpectNear(normal, V(0, -1, 0), "sphere below the flipped mesh");
}

TEST_F(CollisionMeshTest, VertexFormatsDecideTheVertexSize)
{
    struct Case {
        uint32_t fvf;
        uint32_t size;
        uint32_t triangles;
    };
    // The first three formats are read at their own vertex size. The last two yield no triangles,
    // yet Build still returns 1, so success does not mean that the mesh has any geometry.
    const Case cases[] = {{0x112, 32, 1}, {0x152, 36, 1}, {0x002, 12, 1}, {0x142, 24, 0}, {0x012, 24, 0}};
    for (const Case& c : cases) {
        CCollisionMesh mesh;
        EXPECT_EQ(mesh.Build(MakeList({kUp}, c.fvf, c.size), 0), 1);
        EXPECT_EQ(mesh.GetTriangleCount(), c.triangles) << std::hex << c.fvf;
        V point, normal;
        float value = 0;
        // The expected triangle count doubles as the expected hit result: one triangle gives 1, an
        // empty mesh gives 0.
        EXPECT_EQ(mesh.HitSegment(V(0, 5, 0), V(0, -5, 0), &point, &normal, &value), int(c.triangles)) << c.fvf;
        EXPECT_EQ(mesh.HitSphere(V(0, 0.5f, 0), 1, &point, &normal, &value), int(c.triangles)) << c.fvf;
    }
}

// Triangles without area have no plane; they are left out, and nothing
// near them comes out as NaN.
TEST_F(CollisionMeshTest, DegenerateTrianglesAreLeftOut)
{
    CCollisionMesh mesh;
    // The three bad shapes lose their area in different ways: corners in a line, all corners
    // equal, and first corner equal to the last. Each has a zero cross product, which cannot be
    // normalised. The good triangle sits between them, so skipping must not disturb its
    // neighbours.
    const Triangle line = {V(-3, 0, 0), V(0, 0, 0), V(3, 0, 0)};
    const Triangle point = {V(1, 1, 1), V(1, 1, 1), V(1, 1, 1)};
    const Triangle twice = {V(0, 2, 0), V(1, 2, 0), V(0, 2, 0)};
    ASSERT_EQ(mesh.Build(MakeList({line, point, kUp, twice}), 0), 1);
    EXPECT_EQ(mesh.GetTriangleCount(), 1u);
    V p, n;
    float value = 0;
    EXPECT_EQ(mesh.HitSphere(V(0, 0.25f, 0), 1, &p, &n, &value), 1);
    EXPECT_NEAR(value, 0.25f, 1e-6f);
    EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
    EXPECT_EQ(mesh.HitSegment(V(0, 5, 0), V(0, -5, 0), &p, &n, &value), 1);
    EXPECT_NEAR(value, 5.0f, 1e-5f);
    // A segment of no length.
    EXPECT_EQ(mesh.HitSegment(V(0, 1, 0), V(0, 1, 0), &p, &n, &value), 0);
}

// Strips are read one material range at a time, every other triangle
// turned round, so no triangle bridges two ranges.
TEST_F(CollisionMeshTest, StripsFollowTheirMaterialRanges)
{
    const std::vector<V> positions = {
        V(-1, 0, -1), V(-1, 0, 1), V(1, 0, -1),  V(1, 0, 1),  // quad A
        V(9, 0, -1),  V(9, 0, 1),  V(11, 0, -1), V(11, 0, 1), // quad B
    };
    // Read as one strip, eight indices would give six triangles, two of them bridging the gap
    // between the quads. Two ranges of four indices give two triangles each, hence the expected
    // count of 4.
    ModelBuffers* b = MakeBuffers(positions, {0, 1, 2, 3, 4, 5, 6, 7}, 0x112, 32, 5);
    b->materials.resize(2);
    b->materials[0].startIndex = 0;
    b->materials[0].indexCount = 4;
    b->materials[1].startIndex = 4;
    b->materials[1].indexCount = 4;
    CCollisionMesh mesh;
    ASSERT_EQ(mesh.Build(b, 0), 1);
    ASSERT_EQ(mesh.GetTriangleCount(), 4u);
    // Neighbouring strip triangles have opposite winding: 0, 1, 2 faces up but 1, 2, 3 as it
    // stands faces down. Without the turn, half of the quad would ignore anything coming from
    // above.
    for (uint32_t i = 0; i < 4; ++i) {
        ExpectNear(mesh.GetTriangles()[i].n, V(0, 1, 0), "every strip triangle faces up");
    }
    V p, n;
    float d;
    EXPECT_EQ(mesh.HitSegment(V(0.5f, 1, 0.5f), V(0.5f, -1, 0.5f), &p, &n, &d), 1);
    EXPECT_EQ(mesh.HitSegment(V(10, 1, -0.5f), V(10, -1, -0.5f), &p, &n, &d), 1);
    // The probe at x = 5 would strike the bridging triangle 2, 3, 4, which spans x from 1 to 9, if
    // the ranges were joined.
    EXPECT_EQ(mesh.HitSegment(V(5, 1, -0.5f), V(5, -1, -0.5f), &p, &n, &d), 0) << "between the two ranges";
}

// Counts and indices that point past the buffers are held to what is there.
TEST_F(CollisionMeshTest, LyingCountsAndIndicesStayInsideTheBuffers)
{
    ModelBuffers* b = MakeBuffers({kUp.a, kUp.b, kUp.c}, {0, 1, 2, 0, 1, 40000});
    // Only six indices exist, so the claimed 3000 must be cut down. Of the two triangles left, the
    // second names vertex 40000 of a three-vertex buffer and is dropped, which leaves one.
    b->indexCount = 3000;
    CCollisionMesh mesh;
    ASSERT_EQ(mesh.Build(b, 0), 1);
    EXPECT_EQ(mesh.GetTriangleCount(), 1u);

    ModelBuffers* strip = MakeBuffers({kUp.a, kUp.b, kUp.c}, {0, 1, 2}, 0x112, 32, 5);
    strip->materials.resize(1);
    // Start 1 plus this count wraps to 0 in 32 bits, so a bounds check on the plain sum would let
    // it through. Only two indices remain after the start, one too few for a triangle.
    strip->materials[0].startIndex = 1;
    strip->materials[0].indexCount = 0xFFFFFFFFu;
    ASSERT_EQ(mesh.Build(strip, 0), 1);
    EXPECT_EQ(mesh.GetTriangleCount(), 0u);
}

TEST_F(CollisionMeshTest, FreeEmptiesAndBuildReplaces)
{
    CCollisionMesh mesh;
    ASSERT_EQ(mesh.Build(MakeList({kUp, Raised(kUp, 1)}), 0), 1);
    EXPECT_EQ(mesh.GetTriangleCount(), 2u);
    // Building again on a filled mesh must replace the old triangles. Appending would give a count
    // of 3.
    ASSERT_EQ(mesh.Build(MakeList({kUp}), 0), 1);
    EXPECT_EQ(mesh.GetTriangleCount(), 1u);
    mesh.Free();
    EXPECT_EQ(mesh.GetTriangleCount(), 0u);
    V p, n;
    float d;
    EXPECT_EQ(mesh.HitSphere(V(0, 0.5f, 0), 1, &p, &n, &d), 0);
    // An empty mesh still resets the distance, which the check below reads. The sphere query
    // before it leaves d unset, so d may be read only after this call.
    EXPECT_EQ(mesh.HitSegment(V(0, 5, 0), V(0, -5, 0), &p, &n, &d), 0);
    EXPECT_EQ(d, 9999.0f);
}

// The buffers of a model loaded from an .xop, in both kinds: kind 4 keeps
// a triangle list beside its mesh, kind 5 holds one strip per material.
// The file holds the other handedness; the flip brings the quad face up.
TEST_F(CollisionMeshTest, BuiltFromALoadedModelOfEitherKind)
{
    // Face up once z is negated: a quad over x and z in [-1, 1].
    const V corners[4] = {V(-1, 0, -1), V(-1, 0, 1), V(1, 0, -1), V(1, 0, 1)};
    // Both kinds describe the same quad and must give the same two triangles, so one set of
    // expectations serves for both.
    for (uint32_t kind : {4u, 5u}) {
        SampleMesh m;
        for (const V& c : corners) {
            // The file gets z negated, and Build's flip negates it again, so the mesh ends up at
            // the corners listed above.
            m.AddVertex(c.x, c.y, -c.z, 0, 1, 0, 0, 0);
        }
        SampleMaterial material;
        if (kind == 4) {
            // The list spells out what the strip 0, 1, 2, 3 means once its second triangle is
            // turned round: 2, 1, 3 instead of 1, 2, 3. The attributes hold one entry per
            // triangle.
            m.indices = {0, 1, 2, 2, 1, 3};
            m.attributes = {0, 0};
        } else {
            m.indices = {0, 1, 2, 3};
            material.startIndex = 0;
            material.indexCount = 4;
        }
        m.materials = {material};
        const Bytes image = EncodeXop(m, kind);
        CModel model;
        ASSERT_EQ(model.LoadXopFromMemory(m_Device, image.data(), image.size(), D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED,
                                          nullptr, 1),
                  1)
            << "kind " << kind;
        CCollisionMesh mesh;
        ASSERT_EQ(mesh.Build(model.GetBuffers(), 1), 1);
        ASSERT_EQ(mesh.GetTriangleCount(), 2u) << "kind " << kind;
        // The quad's diagonal runs along x + z = 0, so these two points fall on opposite sides of
        // it and each probes a different triangle.
        for (const V& at : {V(0.5f, 0, 0.5f), V(-0.5f, 0, -0.5f)}) {
            V point, normal;
            float distance = 0;
            EXPECT_EQ(mesh.HitSegment(at + V(0, 3, 0), at - V(0, 3, 0), &point, &normal, &distance), 1)
                << "kind " << kind;
            EXPECT_NEAR(distance, 3.0f, 1e-5f);
            ExpectNear(normal, V(0, 1, 0), "loaded quad");
        }
        model.Release();
    }
}

namespace {

// The queries as plainly written: every triangle in turn, every test worked
// out. The mesh's scans must answer exactly as these do.
bool PlainInside(const CollisionTriangle& t, const V& p)
{
    // From a point inside the triangle, the three corners are seen under angles that add up to a
    // full turn, about 6.283. From a point outside but in the same plane, the sum is smaller.
    const V a = t.p0 - p, b = t.p1 - p, c = t.p2 - p;
    const float la = D3DXVec3Length(&a), lb = D3DXVec3Length(&b), lc = D3DXVec3Length(&c);
    // Standing on a corner leaves one direction without length, and the division below would give
    // NaN. Writing the test as a negated "greater than" also rejects lengths that are NaN already.
    if (!(la > 0.0f && lb > 0.0f && lc > 0.0f)) {
        return false;
    }
    auto angle = [](const V& u, const V& v, float lu, float lv) {
        // Rounding can push the cosine slightly past 1 or -1, for example on an edge, where the
        // angle is straight. Without the clamp acos would return NaN and the point would be lost.
        return std::acos(std::clamp(D3DXVec3Dot(&u, &v) / (lu * lv), -1.0f, 1.0f));
    };
    // The limit lies about 0.06 below a full turn, so points on an edge, or very slightly outside
    // it, count as inside. Changing it, or the order in which the angles are added, can change
    // answers near the edges.
    return angle(c, b, lc, lb) + angle(c, a, lc, la) + angle(b, a, lb, la) >= 6.22f;
}

int PlainSphere(const CCollisionMesh& mesh, const V& centre, float radius, V* point, V* normal, float* depth)
{
    // The search radius shrinks to each contact found, so later triangles must be at least as near
    // to replace it. Equal distances are accepted, which lets the later triangle win a tie; a
    // faster scan has to keep the same order.
    float r = radius;
    int hit = 0;
    for (uint32_t i = 0; i < mesh.GetTriangleCount(); ++i) {
        const CollisionTriangle& t = mesh.GetTriangles()[i];
        const V toCentre = centre - t.p0;
        const float dist = D3DXVec3Dot(&toCentre, &t.n);
        // Centres behind the plane are skipped, which makes the triangles one-sided. A distance of
        // exactly 0 or exactly r still counts.
        if (!(dist >= 0.0f && dist <= r)) {
            continue;
        }
        const V foot = centre - t.n * dist;
        if (PlainInside(t, foot)) {
            *depth = r = dist;
            *normal = t.n;
            *point = foot;
            hit = 1;
            continue;
        }
        // Each row holds an edge's start, its end and the edge vector. Edges are tried only when
        // the foot of the perpendicular falls outside the face.
        const V* edges[3][3] = {{&t.p0, &t.p1, &t.e0}, {&t.p1, &t.p2, &t.e1}, {&t.p2, &t.p0, &t.e2}};
        for (const auto& edge : edges) {
            const V fromCentre = *edge[0] - centre;
            // Projects the centre onto the edge's line, with s running from 0 at the start to 1 at
            // the end. For the centre (0, 0.48, -2.64) and the edge from (2, 0, -2) to (-2, 0,
            // -2), s is 8 / 16 = 0.5 and q is (0, 0, -2).
            const float s = -D3DXVec3Dot(&fromCentre, edge[2]) / D3DXVec3Dot(edge[2], edge[2]);
            const V q = *edge[0] + *edge[2] * s;
            const V off = centre - q;
            // The box spanned by the edge's ends stands in for testing that s lies between 0 and
            // 1. The reach is compared in squares, and the square root is taken only for an
            // accepted contact.
            if (PointInBox(*edge[1], *edge[0], q) && D3DXVec3Dot(&off, &off) <= r * r) {
                const float length = D3DXVec3Length(&off);
                *depth = r = length;
                // A centre lying exactly on the edge gives an offset without direction, so the
                // face normal is used instead.
                if (length > 0.0f) {
                    D3DXVec3Normalize(normal, &off);
                } else {
                    *normal = t.n;
                }
                *point = q;
                hit = 1;
                // The first edge that qualifies ends the work on this triangle, even if a later
                // edge would be nearer. The order of the edges is therefore part of the answer.
                break;
            }
        }
    }
    return hit;
}

int PlainSegment(const CCollisionMesh& mesh, const V& start, const V& end, V* point, V* normal, float* distance)
{
    *distance = 9999.0f;
    V dir;
    const V delta = end - start;
    D3DXVec3Normalize(&dir, &delta);
    int hit = 0;
    for (uint32_t i = 0; i < mesh.GetTriangleCount(); ++i) {
        const CollisionTriangle& t = mesh.GetTriangles()[i];
        // Signed distances of both ends from the plane, positive on the side the normal points to.
        const float ds = D3DXVec3Dot(&t.n, &start) + t.d, de = D3DXVec3Dot(&t.n, &end) + t.d;
        const float g = D3DXVec3Dot(&dir, &t.n);
        // Accepts only segments that pass from the front to the plane or behind it. The check on g
        // keeps the division below from dividing by zero when the direction has no part along the
        // normal.
        if (!(de <= 0.0f && ds > 0.0f) || g == 0.0f) {
            continue;
        }
        // For a start 5 above an upward face and a direction straight down, ds is 5 and g is -1,
        // so h is 5, the distance travelled.
        const float h = -ds / g;
        const V p = start + dir * h;
        // Comparing the distance first spares the costly angle test for triangles farther away
        // than the best so far. Equality passes, so the later of two equally near triangles wins,
        // as in the sphere scan.
        if (h <= *distance && PlainInside(t, p)) {
            *point = p;
            *normal = t.n;
            *distance = h;
            hit = 1;
        }
    }
    return hit;
}

// Bit for bit: the fast scans may not move a contact by an ulp.
bool Same(const V& a, const V& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

// A rough bed of 7 by 7 cells (98 triangles, and a steep wall of 3 more:
// not a whole number of fours) asked thousands of sphere and segment
// questions, many of them at the triangles' edges and corners, where the
// inside test's tolerance decides: every answer is the plain scan's.
TEST_F(CollisionMeshTest, ScansAnswerAsThePlainScanToTheBit)
{
    auto height = [](float x, float z) { return 0.4f * std::sin(1.3f * x) * std::cos(0.9f * z) - 0.1f * x; };
    std::vector<Triangle> triangles;
    for (int i = 0; i < 7; ++i) {
        for (int j = 0; j < 7; ++j) {
            // Each cell is split into two triangles along its diagonal, giving 7 * 7 * 2 = 98.
            // Neighbouring cells compute shared corners from the same x and z, so the bed has no
            // gaps.
            const float x0 = static_cast<float>(i), x1 = x0 + 1, z0 = static_cast<float>(j), z1 = z0 + 1;
            const V a(x0, height(x0, z0), z0), b(x0, height(x0, z1), z1), c(x1, height(x1, z0), z0),
                d(x1, height(x1, z1), z1);
            triangles.push_back({a, b, c});
            triangles.push_back({c, b, d});
        }
    }
    // These stand upright in the plane x = 3, so their normals point sideways and they cut through
    // the bed. They bring the count to 101, one more than a multiple of four, so a scan working in
    // fours has a remainder to handle.
    for (int k = 0; k < 3; ++k) {
        const float z = 1.5f + 2.0f * static_cast<float>(k);
        triangles.push_back({V(3, -1, z), V(3, 2, z + 0.5f), V(3, -1, z + 1)});
    }
    CCollisionMesh mesh;
    ASSERT_EQ(mesh.Build(MakeList(triangles, 0x002, 12), 0), 1);
    ASSERT_EQ(mesh.GetTriangleCount(), 101u);

    uint32_t seed = 12345;
    // A linear congruential generator that relies on unsigned wrap-around. The low 8 bits are
    // dropped, and the remaining 24 are divided by 2 to the 24th, which a float holds exactly. The
    // fixed seed keeps the numbers the same from run to run.
    auto random = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    int sphereHits = 0, segmentHits = 0;
    for (int q = 0; q < 4000; ++q) {
        // Every other question aims at a corner or an edge's middle.
        V at(random(-1, 8), random(-1.5f, 1.5f), random(-1, 8));
        if (q % 2) {
            // Rounding to float could bring the random value up to 101 itself, so the remainder
            // keeps the index in range.
            const CollisionTriangle& t = mesh.GetTriangles()[static_cast<uint32_t>(random(0, 101)) % 101];
            const V& corner = q % 4 == 1 ? t.p0 : t.p1;
            const V mid = (corner + t.p2) * 0.5f;
            // Of the odd questions, those with q % 8 equal to 1 or 3 aim at a corner, and 5 or 7
            // at the middle of the edge from that corner to p2. The sideways jitter is small, to
            // stay near the tolerance, while the height varies more so that both sides of the
            // surface are tried.
            at = (q % 8 < 4 ? corner : mid) + V(random(-0.02f, 0.02f), random(-0.3f, 0.3f), random(-0.02f, 0.02f));
        }
        const float radius = random(0.01f, 0.6f);
        // Both sets of outputs start with the same values, so they can be compared after a miss
        // too: an output written by only one of the scans would show up as a difference.
        V fastPoint(7, 7, 7), fastNormal(7, 7, 7), plainPoint(7, 7, 7), plainNormal(7, 7, 7);
        float fastAmount = 7, plainAmount = 7;
        const int fast = mesh.HitSphere(at, radius, &fastPoint, &fastNormal, &fastAmount);
        ASSERT_EQ(fast, PlainSphere(mesh, at, radius, &plainPoint, &plainNormal, &plainAmount)) << "sphere " << q;
        ASSERT_TRUE(Same(fastPoint, plainPoint) && Same(fastNormal, plainNormal) && fastAmount == plainAmount)
            << "sphere " << q;
        sphereHits += fast;

        const V end = at + V(random(-3, 3), random(-2.5f, 0.5f), random(-3, 3));
        // Two questions out of three start 0.7 higher, which puts more starts in front of the bed,
        // as a hit requires. The rest start right at the aimed point, on or close to the surface.
        const V start = q % 3 ? at + V(0, 0.7f, 0) : at;
        const int fastSegment = mesh.HitSegment(start, end, &fastPoint, &fastNormal, &fastAmount);
        ASSERT_EQ(fastSegment, PlainSegment(mesh, start, end, &plainPoint, &plainNormal, &plainAmount))
            << "segment " << q;
        ASSERT_TRUE(Same(fastPoint, plainPoint) && Same(fastNormal, plainNormal) && fastAmount == plainAmount)
            << "segment " << q;
        segmentHits += fastSegment;
    }
    // The questions reach both outcomes often.
    EXPECT_GT(sphereHits, 400);
    // The limits are a tenth and nine tenths of the 4000 questions. Should a change to the bed or
    // the ranges make nearly all of them hit or miss, the comparison would prove little, and these
    // checks would fail.
    EXPECT_LT(sphereHits, 3600);
    EXPECT_GT(segmentHits, 400);
    EXPECT_LT(segmentHits, 3600);
}
