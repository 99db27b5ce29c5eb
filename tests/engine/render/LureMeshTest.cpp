/*
 * Loads skinned lures through CLureMesh and checks how bone segments move their vertices. One test
 * builds a small chain file whose joint positions are easy to work out by hand, the other takes
 * two lures from the data folder. Both follow the same order: Load, FindSkinnedContainer,
 * BuildBonePalette, and only then GetBoneChain and UpdateBones. The results are read back from the
 * part's draw mesh or from the null device's record of draw calls.
 */
#include "engine/render/LureMesh.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "engine/render/ShaderModel.h"
#include "engine/render/Transform.h"
#include "sampledata/LzWrite.h"
#include "sampledata/XWrite.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

namespace {

using xwrite::Node;

// The frames and the skin weights both take their names from here, because a bone in an X file is
// tied to its frame by name.
std::string JointName(int b)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "J%d", b);
    return buf;
}

// A five-bone chain along -z with joint offsets 1, 2, 3, 4 and a vertex on
// each joint.
Bytes ChainFile()
{
    // The first step places the root joint and the other four are the offsets between joints.
    // Summed along -z they put the joints at -0.5, -1.5, -3.5, -6.5 and -10.5.
    const float steps[5] = {0.5f, 1, 2, 3, 4};
    std::vector<float> xyz;
    float z = 0;
    for (float s : steps) {
        z -= s;
        xyz.insert(xyz.end(), {0, 0, z});
    }
    Node mesh = xwrite::Mesh("Body", xyz, {{0, 1, 2}, {2, 3, 4}});
    Node chain;
    z = 0;
    std::vector<Node> weights;
    for (int b = 0; b < 5; ++b) {
        z -= steps[b];
        // The offset matrix takes a vertex from mesh space into its bone's space, so it undoes the
        // joint's rest position: joint 1 lies at z = -1.5 and gets +1.5. The translation sits in
        // the last row, as D3DX multiplies row vectors.
        float offset[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -z, 1};
        // Bone b owns vertex b alone with full weight, so each vertex shows the movement of one
        // bone.
        mesh.Add(xwrite::SkinWeights(JointName(b), {static_cast<uint32_t>(b)}, {1}, offset));
    }
    // The chain is built from the tip back to the root, so that each frame receives a child that
    // is already complete. A local matrix holds just the step from the parent, not the running z.
    for (int b = 4; b >= 0; --b) {
        float local[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -steps[b], 1};
        Node frame = xwrite::Frame(JointName(b), local);
        if (b < 4) {
            frame.Add(chain);
        }
        chain = frame;
    }
    // After the loop chain is the root frame J0, and the mesh goes directly under it.
    chain.Add(mesh);
    return LzPack(xwrite::WriteBinary({chain}));
}

// Reads the positions out of the draw mesh, so it shows the result of the last UpdateBones. It
// steps by the mesh's own vertex size and copies only the first 12 bytes, the three position
// floats.
std::vector<D3DXVECTOR3> Skinned(CXMeshPart* part)
{
    uint8_t* p = nullptr;
    part->DrawMesh()->LockVertexBuffer(D3DLOCK_READONLY, &p);
    std::vector<D3DXVECTOR3> out(part->DrawMesh()->GetNumVertices());
    for (size_t i = 0; i < out.size(); ++i) {
        std::memcpy(&out[i], p + i * part->DrawMesh()->GetNumBytesPerVertex(), 12);
    }
    part->DrawMesh()->UnlockVertexBuffer();
    return out;
}

} // namespace

TEST(LureMeshTest, ChainOfFiveBonesBendsByItsSegments)
{
    ScopedWorkDir folder;
    ScopedWorkDir::Write("chain.x", ChainFile());
    {
        NullDeviceScope scope;
        // Declared after the device scope, so the lure is destroyed while the device still exists.
        CLureMesh lure;
        ASSERT_EQ(lure.Load(scope.Device(), "chain.x", nullptr), 1);
        ASSERT_EQ(lure.FindSkinnedContainer(), 1);
        lure.BuildBonePalette();
        // Five bones give four segments, since the last bone has none of its own.
        EXPECT_EQ(lure.m_SegmentCount, 4);
        D3DXVECTOR3 chain[4];
        lure.GetBoneChain(chain);
        const float expected[4] = {-0.5f, -1.5f, -3.5f, -6.5f};
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(chain[i].z, expected[i]) << i;
        }
        // Straight segments give the rest pose, however often they are applied.
        CTransform straight[4];
        lure.UpdateBones(straight);
        lure.UpdateBones(straight);
        auto v = Skinned(lure.SkinnedPart());
        EXPECT_NEAR(v[4].z, -10.5f, 1e-5f);
        // Turning segment 2 a quarter about y swings the joints behind it.
        D3DXMatrixRotationY(&straight[2].m_Orientation, D3DX_PI / 2);
        lure.UpdateBones(straight);
        v = Skinned(lure.SkinnedPart());
        // Vertex 1 lies ahead of the turned joint and must stay where it was.
        EXPECT_NEAR(v[1].z, -1.5f, 1e-5f);
        EXPECT_NEAR(v[3].x, -3.0f, 1e-5f); // (0, 0, -3) turned: (-3, 0, 0)
        EXPECT_NEAR(v[3].z, -3.5f, 1e-5f);
        // Joint 4 rests 3 + 4 = 7 behind joint 2, so the quarter turn carries it to x = -7.
        EXPECT_NEAR(v[4].x, -7.0f, 1e-5f); // the last bone follows its parent
    }
}

TEST(LureMeshTest, GeneratedSoftLures)
{
    NullDeviceScope scope;
    CTextureLibrary textures;
    struct Lure {
        const char* name;
        int segments;
    } lures[] = {{"Data\\Lure\\lur_10.x", 9}, {"Data\\Lure\\lur_24.x", 10}};
    for (const Lure& l : lures) {
        CLureMesh lure;
        ASSERT_EQ(lure.Load(scope.Device(), l.name, &textures), 1) << l.name;
        ASSERT_EQ(lure.FindSkinnedContainer(), 1);
        lure.BuildBonePalette();
        EXPECT_EQ(lure.m_SegmentCount, l.segments);
        // GetBoneChain fills one position per segment, so the buffer needs that many entries. The
        // transforms given to UpdateBones below are sized the same way.
        std::vector<D3DXVECTOR3> chain(l.segments);
        lure.GetBoneChain(chain.data());
        for (int i = 1; i < l.segments; ++i) {
            EXPECT_LT(chain[i].z, chain[i - 1].z); // the body trails behind the nose
        }
        std::vector<CTransform> bends(l.segments);
        for (auto& t : bends) {
            t.Yaw(0.2f);
        }
        lure.UpdateBones(bends.data());
        // Clearing the record here means the single draw counted below comes from this lure alone.
        scope.Null()->ClearCalls();
        lure.Draw(scope.Device());
        EXPECT_EQ(scope.Null()->Draws().size(), 1u);
    }
}
