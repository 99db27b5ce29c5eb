/*
 * Builds a small two-bone model as a node tree, writes it packed into a scratch folder, loads it
 * through CShaderModel or CXModel on a null device, and checks the result in the object or in the
 * calls the device recorded. The helpers feed one another: Translation fills the matrices,
 * TwoBoneMesh uses them as bone offsets, and TwoBoneFile puts the mesh under its frames. Skinning
 * needs an order of calls: Load, FindSkinnedContainer, a change to a frame's local matrix,
 * Animate, UpdateSkin, then Draw. Expected positions follow from the numbers in the helpers, so a
 * change there shifts them.
 */
#include "engine/render/XModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/render/ShaderModel.h"
#include "sampledata/DdsWrite.h"
#include "sampledata/LzWrite.h"
#include "sampledata/XWrite.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

namespace {

using xwrite::Node;

class XModelFolder : public ScopedWorkDir {
public:
    // The folder must exist before a test writes skin.dds into it; the loader finds the texture
    // there although the material names only the bare file.
    XModelFolder() { MakeDir("data/cmn"); }
    // Model files have to go through here, since the loader refuses bytes that are not packed;
    // textures are written plain with Write.
    static void WritePacked(const char* name, const std::vector<uint8_t>& bytes) { Write(name, LzPack(bytes)); }
};

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Fills the caller's array and hands it back so that the call can stand inside another call's
// arguments. The offset goes into elements 12 to 14, the fourth row, which is where D3DX keeps it
// for row vectors (_41, _42, _43).
float* Translation(float (&m)[16], float x, float y, float z)
{
    std::memcpy(m, kIdentity, sizeof m);
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

// Root at (0, 1, 0) with a tip one higher; v0 rides the root, v1 and v2
// the tip. Two faces, one per material; the second material is textured.
Node TwoBoneMesh(const char* secondBone = "Tip")
{
    // Each offset undoes the rest position of its bone: Root rests at y 1, so -1; Tip rests one
    // above it at y 2, so -2. In the rest pose offset and frame cancel out and the vertices stay
    // where the file puts them.
    float offRoot[16], offTip[16];
    Node mesh = xwrite::Mesh("Limb", {0, 0.5f, 0, 0, 1.5f, 0, 1, 1.5f, 0}, {{0, 1, 2}, {0, 2, 1}});
    // The list {1, 0} gives a material per face: the first face takes the textured material 1 and
    // the second face material 0. That is why subset 0 draws the second face.
    mesh.Add(xwrite::MeshMaterialList({1, 0},
                                      {xwrite::Material(0.5f, 0.25f, 0, 1), xwrite::Material(1, 1, 1, 1, "skin.dds")}));
    mesh.Add(xwrite::SkinWeights("Root", {0}, {1}, Translation(offRoot, 0, -1, 0)));
    mesh.Add(xwrite::SkinWeights(secondBone, {1, 2}, {1, 1}, Translation(offTip, 0, -2, 0)));
    return mesh;
}

std::vector<Node> TwoBoneFile(Node mesh)
{
    float m[16];
    Node root = xwrite::Frame("Root", Translation(m, 0, 1, 0));
    Node tip = xwrite::Frame("Tip", Translation(m, 0, 1, 0));
    root.Add(tip);
    root.Add(xwrite::Reference("Tip")); // references are skipped
    root.Add(std::move(mesh));
    // A frame without a name still becomes a frame of the model. It comes third, which gives it
    // the made-up name NoName_003.
    Node unnamed = xwrite::Object("Frame");
    return {root, unnamed};
}

struct V3 {
    float x, y, z;
};

// Reads back what a recorded draw was given. The position is taken from the first 12 bytes of each
// vertex, and the stride steps over whatever follows it.
std::vector<V3> DrawnPositions(const NullGfxCall& draw)
{
    std::vector<V3> out;
    for (size_t at = 0; at + 12 <= draw.vertices.size(); at += draw.stride) {
        V3 v;
        std::memcpy(&v, draw.vertices.data() + at, 12);
        out.push_back(v);
    }
    return out;
}

} // namespace

// Frames, names, matrices, bones, materials and textures of a small file.
TEST(XModelTest, LoadsFramesPartsAndBones)
{
    XModelFolder folder;
    // Declared ahead of the model so that it is destroyed after it, and the model can still
    // release its device objects.
    NullDeviceScope scope;
    XModelFolder::WritePacked("limb.x", xwrite::WriteBinary(TwoBoneFile(TwoBoneMesh())));
    SampleImage image(4, 4, 0xFF808080u);
    XModelFolder::Write("data/cmn/skin.dds", EncodeDds(image, D3DFMT_A8R8G8B8));

    CShaderModel model;
    ASSERT_EQ(model.Load(scope.Device(), "limb.x", nullptr), 1);
    ASSERT_EQ(model.Frames().size(), 3u);
    EXPECT_EQ(model.Frames()[0]->m_Name, "Root");
    EXPECT_EQ(model.Frames()[1]->m_Name, "Tip");
    EXPECT_EQ(model.Frames()[1]->Parent(), model.Frames()[0]);
    EXPECT_EQ(model.Frames()[2]->m_Name, "NoName_003");
    EXPECT_EQ(model.Frames()[2]->Parent(), nullptr);
    EXPECT_FLOAT_EQ(model.Frames()[1]->m_Local._42, 1.0f); // taken as it stands

    ASSERT_EQ(model.Frames()[0]->Parts().size(), 1u);
    CXMeshPart* part = model.Frames()[0]->Parts()[0];
    EXPECT_EQ(part->m_Name, "Limb");
    EXPECT_EQ(part->m_BoneCount, 2u);
    // The part holds pointers into the frames, not copies, so matrices worked out later for a
    // frame reach the skinning without being passed on.
    EXPECT_EQ(part->BoneCombined()[1], &model.Frames()[1]->m_Combined);
    EXPECT_EQ(part->BoneLocal()[0], &model.Frames()[0]->m_Local);
    EXPECT_FLOAT_EQ(part->BoneOffsetMatrices()[1]._42, -2.0f);
    ASSERT_EQ(part->m_MaterialCount, 2u);
    // Ambient follows diffuse, no specular.
    EXPECT_FLOAT_EQ(part->m_Materials[0].Ambient.g, 0.25f);
    EXPECT_FLOAT_EQ(part->m_Materials[0].Specular.r, 0.0f);
    EXPECT_EQ(part->Textures()[0], nullptr);
    EXPECT_NE(part->Textures()[1], nullptr); // from the own library's folder
    // Two meshes are kept: a dynamic one for drawing and a source in system memory, which a device
    // reset does not touch and which still holds the unskinned vertices.
    EXPECT_EQ(part->DrawMesh()->GetOptions(), D3DXMESH_DYNAMIC);
    EXPECT_EQ(part->SourceMesh()->GetOptions(), D3DXMESH_SYSTEMMEM);
    EXPECT_EQ(model.FindSkinnedContainer(), 1);
    EXPECT_EQ(model.SkinnedPart(), part);
}

// The base reader turns file matrices into the engine's handedness.
TEST(XModelTest, BaseReaderMirrorsFileMatrices)
{
    XModelFolder folder;
    NullDeviceScope scope;
    float m[16];
    Node root = xwrite::Frame("Root", Translation(m, 2, 1, 3));
    // This file has no Tip frame, so both bones are bound to Root; a bone that names no frame
    // would make the load fail.
    root.Add(TwoBoneMesh("Root"));
    XModelFolder::WritePacked("m.x", xwrite::WriteBinary({root}));
    CXModel model;
    ASSERT_EQ(model.Load(scope.Device(), "m.x", nullptr), 1);
    const D3DXMATRIX& l = model.Frames()[0]->m_Local;
    // Only x changes sign: the translation (2, 1, 3) comes out as (-2, 1, 3) and _11 as -1.
    // CShaderModel, in contrast, keeps the file's matrices.
    EXPECT_NEAR(l._11, -1.0f, 1e-6f);
    EXPECT_NEAR(l._22, 1.0f, 1e-6f);
    EXPECT_NEAR(l._33, 1.0f, 1e-6f);
    EXPECT_NEAR(l._41, -2.0f, 1e-5f);
    EXPECT_NEAR(l._42, 1.0f, 1e-5f);
    EXPECT_NEAR(l._43, 3.0f, 1e-5f);
}

// Skinning follows the bones; drawing goes subset by subset with the part's
// materials; a device reset brings back the unskinned pose.
TEST(XModelTest, SkinsDrawsAndSurvivesADeviceReset)
{
    XModelFolder folder;
    NullDeviceScope scope;
    // The same model as in the load test, this time in the text form of the format, so that both
    // forms are read.
    std::string text = xwrite::WriteText(TwoBoneFile(TwoBoneMesh()));
    XModelFolder::WritePacked("limb.x", std::vector<uint8_t>(text.begin(), text.end()));
    CShaderModel model;
    ASSERT_EQ(model.Load(scope.Device(), "limb.x", nullptr), 1);
    ASSERT_EQ(model.FindSkinnedContainer(), 1);
    CXFrame* tip = model.Frames()[1];
    D3DXMATRIX turn, up;
    D3DXMatrixRotationZ(&turn, D3DX_PI / 2);
    D3DXMatrixTranslation(&up, 0, 1, 0);
    // With row vectors the left matrix acts first: the tip turns a quarter about its own origin
    // and is then lifted by one. The other order would swing the lift round as well.
    tip->m_Local = turn * up;
    // Animate must come before UpdateSkin: the new local matrix has to reach the combined matrices
    // that the bones point at.
    model.Animate(0);
    model.UpdateSkin();

    scope.Null()->ClearCalls();
    model.Draw(scope.Device());
    auto draws = scope.Null()->Draws();
    ASSERT_EQ(draws.size(), 2u);
    // Subset 0 is the second face (0, 2, 1): worked out by hand.
    auto v = DrawnPositions(*draws[0]);
    // Vertex 2 comes second in this face. From (1, 1.5) the tip's offset gives (1, -0.5), the
    // quarter turn (0.5, 1), the lift (0.5, 2) and Root's own height (0.5, 3). Vertex 1 goes the
    // same way from (0, 1.5) to (0.5, 2), and vertex 0 stays at 0.5 because Root has not moved.
    ASSERT_EQ(v.size(), 3u);
    EXPECT_NEAR(v[0].y, 0.5f, 1e-5f);
    EXPECT_NEAR(v[1].x, 0.5f, 1e-5f);
    EXPECT_NEAR(v[1].y, 3.0f, 1e-5f);
    EXPECT_NEAR(v[2].x, 0.5f, 1e-5f);
    EXPECT_NEAR(v[2].y, 2.0f, 1e-5f);
    auto materials = scope.Null()->CallsNamed("SetMaterial");
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_FLOAT_EQ(materials[0]->ArgFloat(0), 0.5f);
    EXPECT_FLOAT_EQ(materials[1]->ArgFloat(0), 1.0f);
    EXPECT_EQ(draws[0]->textures[0], nullptr);
    EXPECT_EQ(draws[1]->textures[0], model.SkinnedPart()->Textures()[1]);

    // Faded: the alpha goes into copies of the materials.
    scope.Null()->ClearCalls();
    model.DrawFaded(scope.Device(), 0.25f);
    materials = scope.Null()->CallsNamed("SetMaterial");
    ASSERT_EQ(materials.size(), 2u);
    // A D3DMATERIAL8 starts with the diffuse and then the ambient colour, four floats each, so
    // floats 3 and 7 are their alphas.
    EXPECT_FLOAT_EQ(materials[0]->ArgFloat(3), 0.25f);
    EXPECT_FLOAT_EQ(materials[0]->ArgFloat(7), 0.25f);
    // The part's own material must keep its alpha, or the next plain Draw would come out faded
    // too.
    EXPECT_FLOAT_EQ(model.SkinnedPart()->m_Materials[0].Diffuse.a, 1.0f);

    EXPECT_EQ(model.InvalidateDeviceObjects(), 0);
    scope.Null()->ClearCalls();
    model.Draw(scope.Device()); // nothing to draw while lost
    model.UpdateSkin();
    EXPECT_TRUE(scope.Null()->Draws().empty());
    EXPECT_EQ(model.RestoreDeviceObjects(scope.Device()), 0);
    EXPECT_EQ(model.RestoreDeviceObjects(scope.Device()), 0); // again, without leaking
    model.Draw(scope.Device());
    draws = scope.Null()->Draws();
    ASSERT_EQ(draws.size(), 2u);
    v = DrawnPositions(*draws[0]);
    EXPECT_NEAR(v[1].x, 1.0f, 1e-5f); // unskinned until the next skinning
    EXPECT_NEAR(v[1].y, 1.5f, 1e-5f);

    // The caller's matrices, fewer than the bones: the tip gets none and its
    // vertices keep their source place.
    D3DXMATRIX lift;
    D3DXMatrixTranslation(&lift, 0, 10, 0);
    scope.Null()->ClearCalls();
    model.DrawWithBones(scope.Device(), &lift, 1);
    draws = scope.Null()->Draws();
    ASSERT_EQ(draws.size(), 2u);
    v = DrawnPositions(*draws[0]);
    // The caller's matrix is used as it is, without the bone's offset: 0.5 + 10 = 10.5, where the
    // offset of -1 would have given 9.5.
    EXPECT_NEAR(v[0].y, 10.5f, 1e-5f);
    EXPECT_NEAR(v[1].y, 1.5f, 1e-5f);

    // A restore that fails halfway has to leave the model as if still lost: drawing and skinning
    // then do nothing.
    NullGfxFailCall("CreateVertexBuffer");
    EXPECT_EQ(model.RestoreDeviceObjects(scope.Device()), E_FAIL);
    scope.Null()->ClearCalls();
    model.Draw(scope.Device());
    model.UpdateSkin();
    EXPECT_TRUE(scope.Null()->Draws().empty());
}

// Files the loader refuses give 0 and leave a model that releases cleanly.
TEST(XModelTest, BrokenFilesFailTheLoad)
{
    XModelFolder folder;
    NullDeviceScope scope;
    float m[16];
    // Packs the tree properly, so that a case built with it can fail only for what is wrong inside
    // the tree.
    auto file = [](std::vector<Node> top) { return LzPack(xwrite::WriteBinary(top)); };
    Node noBones = xwrite::Mesh("M", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
    Node frameWith = xwrite::Frame("Root", kIdentity);
    // Index 7 points past the three vertices. The mesh gets a valid bone below, so that the face
    // and not a lack of bones is what fails.
    Node badFace = xwrite::Mesh("M", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 7}});
    badFace.Add(xwrite::SkinWeights("Root", {0}, {1}, kIdentity));
    Bytes good = file(TwoBoneFile(TwoBoneMesh()));
    XModelFolder::Write("good.x", good);
    XModelFolder::Write("bad.xak", LzPack(Bytes{1, 0, 0, 0, 200, 0, 0, 0}));

    struct Case {
        const char* name;
        Bytes bytes;
        // Null runs the case through Load; a name runs it through LoadWithMotion, with a good
        // model so that only the motion file is at fault.
        const char* motion;
    } cases[] = {
        {"not packed", xwrite::WriteBinary(TwoBoneFile(TwoBoneMesh())), nullptr},
        {"packed garbage", LzPack(Bytes(100, 'x')), nullptr},
        {"cut short", Bytes(good.begin(), good.begin() + good.size() / 2), nullptr},
        {"mesh outside a frame", file({TwoBoneMesh()}), nullptr},
        {"matrix outside a frame", file({xwrite::Object("FrameTransformMatrix").Floats(m, 16)}), nullptr},
        {"bone without a frame", file(TwoBoneFile(TwoBoneMesh("Elbow"))), nullptr},
        {"mesh without bones", file({frameWith.Add(noBones)}), nullptr},
        {"mesh the reader refuses", file({xwrite::Frame("Root", kIdentity).Add(badFace)}), nullptr},
        {"missing motion file", good, "none.xak"},
        {"broken motion file", good, "bad.xak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XModelFolder::Write("case.x", c.bytes);
        auto* model = new CShaderModel;
        int ok = c.motion ? model->LoadWithMotion(scope.Device(), "case.x", c.motion, nullptr)
                          : model->Load(scope.Device(), "case.x", nullptr);
        EXPECT_EQ(ok, 0);
        // Release has to cope with whatever a failed load left half built, at each of the stages
        // above.
        model->Release();
        delete model;
    }
    CShaderModel missing;
    EXPECT_EQ(missing.Load(scope.Device(), "nothing.x", nullptr), 0);
}
