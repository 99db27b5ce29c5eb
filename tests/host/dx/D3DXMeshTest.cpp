/*
 * Builds one small mesh and checks creation, attribute sorting, subset drawing, cloning and
 * adjacency against results worked out by hand. MakeMesh fills the vertex, index and attribute
 * buffers through locks, and Indices reads the faces back for comparison. Tests that draw clear
 * the null device's recorded calls first, so that the draws they count are their own. The meshes
 * use 16-bit indices, and every mesh is released before its device scope ends.
 */
#include "host/dx/D3DXMesh.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/NullDeviceScope.h"

namespace {

struct Vertex {
    float x, y, z, nx, ny, nz;
    uint32_t color;
    float u, v;
};
// 12 bytes of position, 12 of normal, 4 of colour and 8 of coordinates. The members follow the
// order of FVF_LIT, so whole vertices can be copied to and from a locked buffer; padding would
// break the fixed stride of 36.
static_assert(sizeof(Vertex) == 36);

constexpr uint32_t FVF_LIT = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Five faces over seven vertices with attributes 2, 0, 1, 0, 2.
ID3DXMesh* MakeMesh(IDirect3DDevice8* device)
{
    ID3DXMesh* mesh = nullptr;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. Callers check for null instead.
    EXPECT_EQ(D3DXCreateMeshFVF(5, 7, D3DXMESH_MANAGED, FVF_LIT, device, &mesh), D3D_OK);
    if (!mesh) {
        return nullptr;
    }
    uint8_t* p = nullptr;
    mesh->LockVertexBuffer(0, &p);
    for (uint32_t i = 0; i < 7; ++i) {
        // x and the low bits of the colour carry the vertex number, so a vertex can be recognised
        // after sorting, drawing or cloning.
        Vertex v{static_cast<float>(i), 0, 0, 0, 1, 0, 0xFF000000u | i, 0.5f, 0.25f};
        std::memcpy(p + 36 * i, &v, 36);
    }
    mesh->UnlockVertexBuffer();
    const uint16_t indices[15] = {0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4, 4, 5, 6};
    mesh->LockIndexBuffer(0, &p);
    std::memcpy(p, indices, sizeof indices);
    mesh->UnlockIndexBuffer();
    uint32_t* a = nullptr;
    mesh->LockAttributeBuffer(0, &a);
    const uint32_t attributes[5] = {2, 0, 1, 0, 2};
    std::memcpy(a, attributes, sizeof attributes);
    mesh->UnlockAttributeBuffer();
    return mesh;
}

// Copies the indices out while the buffer is locked, as the pointer is good only until the unlock.
// Three 2-byte indices per face give 30 bytes for the five faces of MakeMesh.
std::vector<uint16_t> Indices(ID3DXMesh* mesh)
{
    uint8_t* p = nullptr;
    mesh->LockIndexBuffer(D3DLOCK_READONLY, &p);
    std::vector<uint16_t> out(3 * mesh->GetNumFaces());
    std::memcpy(out.data(), p, 2 * out.size());
    mesh->UnlockIndexBuffer();
    return out;
}

} // namespace

// The size is the sum of the parts named by the format bits. 0x142 is position 12, diffuse 4 and
// one coordinate pair 8, so 24; 0x144 has a four-float transformed position instead and gives 28.
// Two blend weights add 8 bytes to the position. Formats that cannot be a vertex give 0.
TEST(D3DXMeshTest, VertexSizeOfFormats)
{
    struct Case {
        uint32_t fvf;
        uint32_t size;
    } cases[] = {
        {0x144, 28},
        {0x142, 24},
        {0x112, 32},
        {0x152, 36},
        {0x002, 12},
        {D3DFVF_XYZB2 | D3DFVF_NORMAL, 32},
        {D3DFVF_XYZ | D3DFVF_TEX2 | (1u << 16), 12 + 12 + 8}, // first set three floats
        {D3DFVF_XYZ | D3DFVF_SPECULAR | D3DFVF_PSIZE, 20},
        {0x000, 0},         // no position
        {0x010, 0},         // a normal alone
        {0x002 | 0x900, 0}, // nine coordinate sets
    };
    for (const Case& c : cases) {
        EXPECT_EQ(D3DXGetFVFVertexSize(c.fvf), c.size) << std::hex << c.fvf;
    }
}

TEST(D3DXMeshTest, CreateRefusesWhatSixteenBitMeshesCannotHold)
{
    NullDeviceScope scope;
    struct Case {
        const char* name;
        uint32_t faces, vertices, options, fvf;
    } cases[] = {
        {"no faces", 0, 3, D3DXMESH_MANAGED, 0x112},
        {"no vertices", 1, 0, D3DXMESH_MANAGED, 0x112},
        {"too many vertices", 1, 65536, D3DXMESH_MANAGED, 0x112},
        {"32-bit indices", 1, 3, D3DXMESH_MANAGED | D3DXMESH_32BIT, 0x112},
        {"unknown format", 1, 3, D3DXMESH_MANAGED, 0x010},
    };
    for (const Case& c : cases) {
        // Starts as a non-null value, so the check below proves that a refused call writes null to
        // the output.
        ID3DXMesh* mesh = reinterpret_cast<ID3DXMesh*>(1);
        EXPECT_TRUE(FAILED(D3DXCreateMeshFVF(c.faces, c.vertices, c.options, c.fvf, scope.Device(), &mesh))) << c.name;
        EXPECT_EQ(mesh, nullptr) << c.name;
    }
    // The arguments below are valid, so the failure comes from the index buffer, at a point where
    // the mesh is partly built. The caller must still get null.
    NullGfxFailCall("CreateIndexBuffer");
    ID3DXMesh* mesh = nullptr;
    EXPECT_EQ(D3DXCreateMeshFVF(1, 3, D3DXMESH_MANAGED, 0x112, scope.Device(), &mesh), E_FAIL);
    EXPECT_EQ(mesh, nullptr);
}

// The attribute sort reorders faces stably and never touches the vertices;
// each subset then draws exactly its own faces.
TEST(D3DXMeshTest, AttributeSortKeepsVerticesAndDrawsSubsets)
{
    NullDeviceScope scope;
    ID3DXMesh* mesh = MakeMesh(scope.Device());
    ASSERT_NE(mesh, nullptr);
    uint8_t* before = nullptr;
    mesh->LockVertexBuffer(D3DLOCK_READONLY, &before);
    // A copy of the bytes, since the locked pointer may not be used after the unlock.
    std::vector<uint8_t> vertices(before, before + 7 * 36);
    mesh->UnlockVertexBuffer();

    // The attributes 2, 0, 1, 0, 2 sort to 0, 0, 1, 2, 2, with faces of equal attribute kept in
    // their earlier order.
    ASSERT_EQ(mesh->OptimizeInplace(D3DXMESHOPT_IGNOREVERTS | D3DXMESHOPT_ATTRSORT, nullptr), D3D_OK);
    // The faces in the order 1, 3, 2, 0, 4.
    EXPECT_EQ(Indices(mesh), (std::vector<uint16_t>{1, 3, 2, 3, 5, 4, 2, 3, 4, 0, 1, 2, 4, 5, 6}));
    uint8_t* after = nullptr;
    mesh->LockVertexBuffer(D3DLOCK_READONLY, &after);
    EXPECT_EQ(std::memcmp(after, vertices.data(), vertices.size()), 0);
    mesh->UnlockVertexBuffer();

    uint32_t count = 0;
    // The first call, without a table, only asks for the number of ranges; the second fills them
    // in.
    mesh->GetAttributeTable(nullptr, &count);
    ASSERT_EQ(count, 3u);
    D3DXATTRIBUTERANGE table[3];
    mesh->GetAttributeTable(table, &count);
    EXPECT_EQ(table[0].FaceStart, 0u);
    EXPECT_EQ(table[0].FaceCount, 2u);
    // Attribute 0 owns faces (1, 3, 2) and (3, 5, 4), which use vertices 1 to 5: start 1, count 5.
    EXPECT_EQ(table[0].VertexStart, 1u);
    EXPECT_EQ(table[0].VertexCount, 5u);
    EXPECT_EQ(table[2].AttribId, 2u);
    // Two faces of attribute 0 and one of attribute 1 come first.
    EXPECT_EQ(table[2].FaceStart, 3u);

    scope.Null()->ClearCalls();
    ASSERT_EQ(mesh->DrawSubset(2), D3D_OK);
    ASSERT_EQ(mesh->DrawSubset(7), D3D_OK); // no such subset: nothing drawn
    auto draws = scope.Null()->Draws();
    ASSERT_EQ(draws.size(), 1u);
    auto drawn = NullDeviceScope::VerticesOf<Vertex>(*draws[0]);
    ASSERT_EQ(drawn.size(), 6u);
    // Faces 0 and 4 use vertices 0, 1, 2 and 4, 5, 6, and x equals the vertex number.
    const float xs[6] = {0, 1, 2, 4, 5, 6};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(drawn[i].x, xs[i]);
    }
    mesh->Release();
}

// Without an attribute table every run of a subset's faces is drawn.
TEST(D3DXMeshTest, DrawSubsetWithoutTableDrawsEveryRun)
{
    NullDeviceScope scope;
    ID3DXMesh* mesh = MakeMesh(scope.Device());
    ASSERT_NE(mesh, nullptr);
    // Compacting without the attribute sort leaves the faces in place, so attribute 0 stays split
    // between faces 1 and 3. Each start index is three times the face number: 3 and 9.
    ASSERT_EQ(mesh->OptimizeInplace(D3DXMESHOPT_IGNOREVERTS | D3DXMESHOPT_COMPACT, nullptr), D3D_OK);
    scope.Null()->ClearCalls();
    mesh->DrawSubset(0);
    auto draws = scope.Null()->Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0]->args[3], 3u); // start index of face 1
    EXPECT_EQ(draws[1]->args[3], 9u); // face 3
    mesh->Release();
}

TEST(D3DXMeshTest, CloneToAnotherFormatCopiesSharedParts)
{
    NullDeviceScope scope;
    ID3DXMesh* mesh = MakeMesh(scope.Device());
    ASSERT_NE(mesh, nullptr);
    ID3DXMesh* plain = nullptr;
    // 0x112 has position, normal and coordinates but no diffuse colour. Cloning there and back
    // shows which parts survive a change of format and what fills a part the source lacks.
    ASSERT_EQ(mesh->CloneMeshFVF(D3DXMESH_DYNAMIC, 0x112, scope.Device(), &plain), D3D_OK);
    ID3DXMesh* back = nullptr;
    ASSERT_EQ(plain->CloneMeshFVF(D3DXMESH_SYSTEMMEM, FVF_LIT, scope.Device(), &back), D3D_OK);
    EXPECT_EQ(plain->GetNumBytesPerVertex(), 32u);
    EXPECT_EQ(Indices(back), Indices(mesh));
    uint8_t* p = nullptr;
    back->LockVertexBuffer(D3DLOCK_READONLY, &p);
    Vertex v;
    // Vertex 3 has a non-zero x, so a copy taken with the wrong stride or offset would show.
    std::memcpy(&v, p + 36 * 3, 36);
    back->UnlockVertexBuffer();
    EXPECT_EQ(v.x, 3.0f);
    EXPECT_EQ(v.ny, 1.0f);
    EXPECT_EQ(v.color, 0u); // the plain format had no colour
    EXPECT_EQ(v.u, 0.5f);
    EXPECT_EQ(v.v, 0.25f);

    IDirect3DVertexBuffer8* vb = nullptr;
    // This hands out a reference of its own, which is released apart from the mesh.
    plain->GetVertexBuffer(&vb);
    D3DVERTEXBUFFER_DESC desc;
    vb->GetDesc(&desc);
    // The dynamic option must reach the buffer both as its usage flag and as the default pool.
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    EXPECT_TRUE(desc.Usage & D3DUSAGE_DYNAMIC);
    vb->Release();
    for (ID3DXMesh* m : {mesh, plain, back}) {
        m->Release();
    }
}

// Adjacency holds three entries per face: entry 3 * f + e names the face across the edge from
// corner e to the next corner, or 0xFFFFFFFF where there is none. Face 1 is (1, 3, 2), so its last
// edge, 2-1, is entry 5 and leads back to face 0.
TEST(D3DXMeshTest, AdjacencyPairsFacesAcrossSharedEdges)
{
    NullDeviceScope scope;
    ID3DXMesh* mesh = MakeMesh(scope.Device());
    ASSERT_NE(mesh, nullptr);
    uint32_t adjacency[15];
    ASSERT_EQ(mesh->GenerateAdjacency(0.0f, adjacency), D3D_OK);
    // Face 0 (0,1,2) meets face 1 (1,3,2) across edge 1-2.
    EXPECT_EQ(adjacency[0], 0xFFFFFFFFu);
    EXPECT_EQ(adjacency[1], 1u);
    EXPECT_EQ(adjacency[2], 0xFFFFFFFFu);
    EXPECT_EQ(adjacency[3 * 1 + 2], 0u);
    mesh->Release();
}
