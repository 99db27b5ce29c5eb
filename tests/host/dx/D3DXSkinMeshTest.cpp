/*
 * Builds small skinned meshes in memory, loads them through the X file reader and checks the
 * loaded parts and the skinned positions. TwoBoneMesh describes the main mesh, Load writes every
 * result into a Loaded that releases them, and Skin applies bone matrices to a target mesh and
 * copies its vertices out. A target comes from GenerateSkinnedMesh, which also takes the smallest
 * weight to honour, before UpdateSkinnedMesh can fill it. Other tests feed in contradictory meshes
 * and expect a failure with no skin mesh.
 */
#include "host/dx/D3DXSkinMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "host/dx/DxMath.h"
#include "sampledata/XWrite.h"
#include "support/NullDeviceScope.h"

namespace {

using xwrite::Node;

// Sixteen floats, row by row, with any translation in the last row. As bone A's offset it means
// that A's joint space is model space.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Bone B's offset: from model space into the space of a joint at (0, 1, 0).
const float kOffsetB[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1};

// Four vertices: v0 on bone A, v1 on bone B, v2 shared evenly, v3 with a
// weight of 0.05 on B (below the 0.1 rule). Normals make v1 split in two.
Node TwoBoneMesh()
{
    Node mesh = xwrite::Mesh("Arm", {0, 0, 0, 0, 2, 0, 0, 1.5f, 0, 1, 0, 0}, {{0, 1, 2}, {0, 3, 1}});
    // Face 0 uses normal 0 at all corners. Face 1 has corners 0, 3, 1 with normals 0, 0, 1, so v1
    // needs normal (1, 0, 0) in one face and (0, 0, 1) in the other.
    mesh.Add(xwrite::MeshNormals({1, 0, 0, 0, 0, 1}, {{0, 0, 0}, {0, 0, 1}}));
    // Face 0 takes material 1 and face 1 material 0, so a loader that sorted faces or mixed up the
    // order would be noticed.
    mesh.Add(xwrite::MeshMaterialList({1, 0}, {xwrite::Material(1, 0, 0, 1), xwrite::Material(0, 1, 0, 1, "a.dds")}));
    // Vertex numbers and weights run in parallel. Over both bones each vertex sums to 1, for
    // example 0.95 + 0.05 for v3.
    mesh.Add(xwrite::SkinWeights("A", {0, 2, 3}, {1, 0.5f, 0.95f}, kIdentity));
    mesh.Add(xwrite::SkinWeights("B", {1, 2, 3}, {1, 0.5f, 0.05f}, kOffsetB));
    return mesh;
}

struct Loaded {
    // Begins as a failure, so a Load that stops early is not taken for a success.
    HRESULT hr = E_FAIL;
    ID3DXSkinMesh* skin = nullptr;
    ID3DXBuffer* adjacency = nullptr;
    ID3DXBuffer* materials = nullptr;
    ID3DXBuffer* names = nullptr;
    ID3DXBuffer* offsets = nullptr;
    uint32_t materialCount = 0;
    // Releases whatever was set. The pointers start as null, so a partial or failed load is
    // cleaned up the same way.
    ~Loaded()
    {
        SafeRelease(skin);
        SafeRelease(adjacency);
        SafeRelease(materials);
        SafeRelease(names);
        SafeRelease(offsets);
    }
};

// Opens the bytes as an X file in memory and hands its first top-level object to the skin mesh
// loader. Trouble with reading the file is a fatal assertion, but the loader's own result only
// goes to out.hr, because some tests expect it to fail.
void Load(IDirect3DDevice8* device, const std::vector<uint8_t>& bytes, Loaded& out)
{
    IDirectXFile* file = nullptr;
    DirectXFileCreate(&file);
    DXFILELOADMEMORY mem{bytes.data(), static_cast<uint32_t>(bytes.size())};
    IDirectXFileEnumObject* e = nullptr;
    HRESULT hr = file->CreateEnumObject(&mem, DXFILELOAD_FROMMEMORY, &e);
    // Released before the check so that a failed open does not leak it.
    file->Release();
    ASSERT_EQ(hr, DXFILE_OK);
    IDirectXFileData* mesh = nullptr;
    ASSERT_EQ(e->GetNextDataObject(&mesh), DXFILE_OK);
    out.hr = D3DXLoadSkinMeshFromXof(mesh, D3DXMESH_MANAGED, device, &out.adjacency, &out.materials, &out.materialCount,
                                     &out.names, &out.offsets, &out.skin);
    mesh->Release();
    e->Release();
}

// 24 bytes, the layout of a position and normal format. Skin copies whole vertices into it, so it
// suits only meshes without colour or coordinates.
struct V {
    float x, y, z, nx, ny, nz;
};

std::vector<V> Skin(ID3DXSkinMesh* skin, ID3DXMesh* target, const std::vector<D3DXMATRIX>& bones)
{
    EXPECT_EQ(skin->UpdateSkinnedMesh(bones.data(), static_cast<uint32_t>(bones.size()), nullptr, target), D3D_OK);
    uint8_t* p = nullptr;
    target->LockVertexBuffer(D3DLOCK_READONLY, &p);
    std::vector<V> out(target->GetNumVertices());
    std::memcpy(out.data(), p, out.size() * sizeof(V));
    target->UnlockVertexBuffer();
    return out;
}

// A small tolerance is needed because a quarter turn in floats leaves tiny remainders where the
// exact result is 0.
void ExpectNear(const V& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

} // namespace

TEST(D3DXSkinMeshTest, LoadKeepsFileVertexOrderAndGivesBonesAndMaterials)
{
    NullDeviceScope scope;
    Loaded l;
    Load(scope.Device(), xwrite::WriteBinary({TwoBoneMesh()}), l);
    ASSERT_EQ(l.hr, D3D_OK);
    EXPECT_EQ(l.skin->GetNumBones(), 2u);
    EXPECT_EQ(l.skin->GetNumFaces(), 2u);
    // v1 has two normals: its second use is a copy appended after the file's four.
    EXPECT_EQ(l.skin->GetNumVertices(), 5u);
    EXPECT_EQ(l.skin->GetFVF(), static_cast<uint32_t>(D3DFVF_XYZ | D3DFVF_NORMAL));
    // The buffer begins with an array of string pointers, one per bone, in the order the weights
    // stand in the file.
    auto** names = static_cast<char**>(l.names->GetBufferPointer());
    EXPECT_STREQ(names[0], "A");
    EXPECT_STREQ(names[1], "B");
    auto* offsets = static_cast<D3DMATRIX*>(l.offsets->GetBufferPointer());
    // Row 4, column 2 is the y translation, -1 in kOffsetB.
    EXPECT_EQ(offsets[1]._42, -1.0f);
    ASSERT_EQ(l.materialCount, 2u);
    auto* mats = static_cast<D3DXMATERIAL*>(l.materials->GetBufferPointer());
    // A material without a texture has a null name, not an empty one.
    EXPECT_EQ(mats[0].pTextureFilename, nullptr);
    EXPECT_STREQ(mats[1].pTextureFilename, "a.dds");
    EXPECT_EQ(mats[1].MatD3D.Diffuse.g, 1.0f);
    auto* adjacency = static_cast<uint32_t*>(l.adjacency->GetBufferPointer());
    EXPECT_EQ(adjacency[0], 1u); // faces 0 (0, 1, 2) and 1 (0, 3, 1) share the edge 0-1

    ID3DXMesh* source = nullptr;
    ASSERT_EQ(l.skin->GenerateSkinnedMesh(D3DXMESH_SYSTEMMEM, 0.1f, nullptr, &source), D3D_OK);
    uint32_t* attributes = nullptr;
    source->LockAttributeBuffer(D3DLOCK_READONLY, &attributes);
    // Still 1, 0 as in the file: generating the mesh has not sorted the faces by attribute.
    EXPECT_EQ(attributes[0], 1u);
    EXPECT_EQ(attributes[1], 0u);
    source->UnlockAttributeBuffer();
    uint8_t* p = nullptr;
    source->LockVertexBuffer(D3DLOCK_READONLY, &p);
    V v[5];
    std::memcpy(v, p, sizeof v);
    source->UnlockVertexBuffer();
    ExpectNear(v[1], 0, 2, 0);
    EXPECT_EQ(v[1].nx, 1.0f);
    ExpectNear(v[4], 0, 2, 0); // the copy of v1 with the second normal
    EXPECT_EQ(v[4].nz, 1.0f);
    source->Release();
}

// Bone A stays put, bone B turns a quarter about z round its joint at
// (0, 1, 0): worked out by hand for every vertex.
TEST(D3DXSkinMeshTest, SkinsTwoBonesAtKnownPoses)
{
    NullDeviceScope scope;
    Loaded l;
    {
        std::string text = xwrite::WriteText({TwoBoneMesh()});
        // The text and the bytes are gone after this block, so the skin mesh has to hold its own
        // copy of all it needs. This test also covers the text form, where the others load binary.
        Load(scope.Device(), std::vector<uint8_t>(text.begin(), text.end()), l);
    }
    ASSERT_EQ(l.hr, D3D_OK);
    D3DXMATRIX offsetB(kOffsetB), turn, joint, poseB, identity;
    D3DXMatrixIdentity(&identity);
    D3DXMatrixRotationZ(&turn, D3DX_PI / 2);
    D3DXMatrixTranslation(&joint, 0, 1, 0);
    // Vectors are rows, so the product applies from left to right: into joint space, turn, back
    // out. v1 goes from (0, 2) to (0, 1), to (-1, 0), to (-1, 1). The offset is already included
    // in the matrix given to UpdateSkinnedMesh.
    poseB = offsetB * turn * joint;

    struct Case {
        const char* name;
        float minWeight;
        std::vector<D3DXMATRIX> bones;
        float v1[3], v2[3], v3[3];
        // The normal of v1 turns with its bone from x to y but must not pick up the translation.
        float n1[3];
    } cases[] = {
        {"rest pose", 0.1f, {identity, identity}, {0, 2, 0}, {0, 1.5f, 0}, {1, 0, 0}, {1, 0, 0}},
        // v2: (A (0, 1.5) + B (-0.5, 1)) / 2; v3 drops its 0.05 on B.
        {"B turned", 0.1f, {identity, poseB}, {-1, 1, 0}, {-0.25f, 1.25f, 0}, {1, 0, 0}, {0, 1, 0}},
        // Without the rule v3 = 0.95 (1, 0) + 0.05 (1, 2).
        {"B turned, every weight", 0.0f, {identity, poseB}, {-1, 1, 0}, {-0.25f, 1.25f, 0}, {1, 0.1f, 0}, {0, 1, 0}},
        // Only one matrix: B contributes nothing; v1 has no other bone.
        {"one matrix", 0.0f, {identity}, {0, 2, 0}, {0, 1.5f, 0}, {1, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ID3DXMesh* target = nullptr;
        // A fresh target per case, since the weight limit is set here and not in the update. When
        // v3 loses its 0.05 the remaining 0.95 must be scaled up to 1, or x would be 0.95.
        // Likewise v2 with one matrix must reach y 1.5, not the 0.75 of A's half alone.
        ASSERT_EQ(l.skin->GenerateSkinnedMesh(D3DXMESH_SYSTEMMEM, c.minWeight, nullptr, &target), D3D_OK);
        auto v = Skin(l.skin, target, c.bones);
        ExpectNear(v[0], 0, 0, 0);
        ExpectNear(v[1], c.v1[0], c.v1[1], c.v1[2]);
        ExpectNear(v[2], c.v2[0], c.v2[1], c.v2[2]);
        ExpectNear(v[3], c.v3[0], c.v3[1], c.v3[2]);
        ExpectNear(v[4], c.v1[0], c.v1[1], c.v1[2]); // the split copy moves with v1
        EXPECT_NEAR(v[1].nx, c.n1[0], 1e-5f);
        EXPECT_NEAR(v[1].ny, c.n1[1], 1e-5f);
        target->Release();
    }
}

TEST(D3DXSkinMeshTest, UpdateRefusesAMeshOfAnotherShape)
{
    NullDeviceScope scope;
    Loaded l;
    Load(scope.Device(), xwrite::WriteBinary({TwoBoneMesh()}), l);
    ASSERT_EQ(l.hr, D3D_OK);
    ID3DXMesh* other = nullptr;
    // Two faces and five vertices match the skin mesh; only the format differs, 32 bytes per
    // vertex with coordinates against 24.
    ASSERT_EQ(D3DXCreateMeshFVF(2, 5, D3DXMESH_SYSTEMMEM, 0x112, scope.Device(), &other), D3D_OK);
    // Left unset, as both calls should be refused whatever the matrices hold.
    D3DXMATRIX bones[2];
    EXPECT_EQ(l.skin->UpdateSkinnedMesh(bones, 2, nullptr, other), D3DERR_INVALIDCALL);
    EXPECT_EQ(l.skin->UpdateSkinnedMesh(bones, 2, nullptr, nullptr), D3DERR_INVALIDCALL);
    other->Release();
}

// Meshes whose parts contradict each other are refused.
TEST(D3DXSkinMeshTest, BrokenMeshesAreRefused)
{
    NullDeviceScope scope;
    // Adds one part to a sound triangle, so that the added part is the only reason for a refusal.
    auto with = [](Node child) {
        Node mesh = xwrite::Mesh("M", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
        mesh.Add(std::move(child));
        return mesh;
    };
    struct Case {
        const char* name;
        Node mesh;
    } cases[] = {
        {"face index past the vertices", xwrite::Mesh("M", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 3}})},
        {"face of two corners", xwrite::Mesh("M", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1}})},
        {"no faces", xwrite::Mesh("M", {0, 0, 0}, {})},
        {"normal face count differs", with(xwrite::MeshNormals({0, 0, 1}, {}))},
        {"normal face corners differ", with(xwrite::MeshNormals({0, 0, 1}, {{0, 0, 0, 0}}))},
        {"normal index past the normals", with(xwrite::MeshNormals({0, 0, 1}, {{0, 0, 1}}))},
        {"fewer coordinates than vertices", with(xwrite::MeshTextureCoords({0, 0, 1, 1}))},
        {"material past the list", with(xwrite::MeshMaterialList({1}, {xwrite::Material(1, 1, 1, 1)}))},
        {"more materials than the list holds", [&] {
             Node list = xwrite::MeshMaterialList({0}, {xwrite::Material(1, 1, 1, 1)});
             // Overwrites the material count after the list is built, so it claims 60000 while one
             // material follows.
             list.values[0].i = 60000;
             return with(list);
         }()},
        {"weight on a missing vertex", with(xwrite::SkinWeights("A", {5}, {1}, kIdentity))},
        {"colour of a missing vertex", [&] {
             Node c = xwrite::Object("MeshVertexColors");
             // One entry, for vertex 9 of a mesh with three vertices, followed by the four colour
             // values.
             c.Int(1).Int(9).Float(1).Float(1).Float(1).Float(1);
             return with(c);
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, so a null skin is this load's result and not left over from another.
        Loaded l;
        Load(scope.Device(), xwrite::WriteBinary({c.mesh}), l);
        EXPECT_TRUE(FAILED(l.hr));
        EXPECT_EQ(l.skin, nullptr);
    }
}

// A material given by reference is not looked up: its slot keeps the
// default material, and the materials after it stay in their places.
TEST(D3DXSkinMeshTest, ReferencedMaterialKeepsTheDefault)
{
    NullDeviceScope scope;
    Node mesh = xwrite::Mesh("M", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
    Node list = xwrite::MeshMaterialList({1}, {});
    // The list was built with no materials, so the count is set by hand to cover the reference and
    // the inline material added next.
    list.values[0].i = 2;
    list.Add(xwrite::Reference("Red"));
    list.Add(xwrite::Material(0, 0, 1, 1));
    mesh.Add(list);
    mesh.Add(xwrite::SkinWeights("A", {0, 1, 2}, {1, 1, 1}, kIdentity));
    Loaded l;
    Load(scope.Device(), xwrite::WriteBinary({mesh}), l);
    ASSERT_EQ(l.hr, D3D_OK);
    ASSERT_EQ(l.materialCount, 2u);
    auto* mats = static_cast<D3DXMATERIAL*>(l.materials->GetBufferPointer());
    // Nothing named Red is in the file, yet the load succeeds. Slot 0 holds the default grey of
    // 0.5, and the blue material stays in slot 1, where the face's index points.
    EXPECT_FLOAT_EQ(mats[0].MatD3D.Diffuse.r, 0.5f);
    EXPECT_FLOAT_EQ(mats[1].MatD3D.Diffuse.b, 1.0f);
}
