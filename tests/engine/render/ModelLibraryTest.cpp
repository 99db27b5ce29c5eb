/*
 * Checks how CModelLibrary finds models by folder and name, in loose files or in a pack, and what
 * it remembers afterwards. The tests write a file, ask for a model, then remove or replace the
 * file, so that the next answer shows whether it came from the cache. Vertex counts tell the
 * sample models apart. The later tests use the data folder's X files, which have one list per
 * model class and must be invalidated and restored around a device reset.
 */
#include "engine/render/ModelLibrary.h"

#include <gtest/gtest.h>

#include "engine/render/TextureLibrary.h"
#include "sampledata/ModelWrite.h"
#include "sampledata/PackWrite.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

namespace {

// A strip model of n quads in a row, one material.
Bytes StripXop(uint32_t quads)
{
    SampleMesh m;
    // A row of n quads needs n + 1 pairs of vertices, so the model has 2n + 2 of them: 4, 6 and 8
    // for one, two and three quads.
    for (uint32_t x = 0; x <= quads; ++x) {
        m.AddVertex(float(x), 0, 0, 0, 1, 0, 0, 0);
        m.AddVertex(float(x), 1, 0, 0, 1, 0, 0, 1);
    }
    for (uint16_t i = 0; i < m.vertexCount; ++i) {
        // The vertices were added in zigzag order, so counting straight up already gives a valid
        // strip.
        m.indices.push_back(i);
    }
    SampleMaterial mat;
    mat.indexCount = static_cast<uint32_t>(m.indices.size());
    m.materials = {mat};
    // 5 is the triangle strip kind, matching the index order above.
    return EncodeXop(m, 5);
}

// Builds a single triangle as an index list, which is what the true flag selects, so the loaded
// model has one primitive.
Bytes StripXbg()
{
    SampleMesh m;
    m.AddVertex(0, 0, 0, 0, 1, 0, 0, 0);
    m.AddVertex(0, 1, 0, 0, 1, 0, 0, 1);
    m.AddVertex(1, 0, 0, 0, 1, 0, 1, 0);
    m.indices = {0, 1, 2};
    SampleMaterial mat;
    mat.indexCount = 3;
    m.materials = {mat};
    return EncodeXbg(m, true);
}

// Sets up an empty working folder, a device and one library of each kind. The model library is
// declared last and so is destroyed first, while the textures and the device still exist.
class ModelLibraryTest : public ::testing::Test {
protected:
    CModel* Xop(const char* name) { return m_Lib.GetXop(m_Gfx.Device(), name, 0, D3DPOOL_MANAGED, &m_Textures, 1); }
    CModel* Xbg(const char* name) { return m_Lib.GetXbg(m_Gfx.Device(), name, 0, D3DPOOL_MANAGED, &m_Textures, 1); }
    // Writes the pack where the library's default folder and the name "cmn.mpk" lead. It returns
    // void because ASSERT_TRUE requires that, so a failed build ends the helper and not the
    // calling test.
    void WritePack(const std::vector<PackMember>& members)
    {
        Bytes file;
        ASSERT_TRUE(BuildPackFile(members, file));
        m_Cwd.Write("data/Cmn/cmn.mpk", file);
    }
    // A missing model counts as 0 vertices, so a failed load fails the comparison and doesn't
    // crash the test.
    uint32_t Vertices(CModel* m) { return m ? m->GetBuffers()->vertexCount : 0; }

    NullDeviceScope m_Gfx{NullDeviceScope::DeviceOnly{}};
    ScopedWorkDir m_Cwd;
    CTextureLibrary m_Textures;
    CModelLibrary m_Lib;
};

} // namespace

TEST_F(ModelLibraryTest, LooseModelsLoadOnceAndShareTheOwnList)
{
    m_Cwd.Write("data/Cmn/boat.xop", StripXop(2));
    m_Cwd.Write("data/Cmn/spoon.xbg", StripXbg());
    CModel* boat = Xop("boat.xop");
    ASSERT_NE(boat, nullptr);
    EXPECT_EQ(Vertices(boat), 6u);
    // With the file removed, only the cache can answer. The changed case in the next request shows
    // that letter case plays no part in the lookup.
    m_Cwd.Remove("data/Cmn/boat.xop");
    EXPECT_EQ(Xop("BOAT.xop"), boat); // cached: the file is gone
    EXPECT_EQ(Xbg("boat.xop"), boat); // the two getters share one list

    CModel* spoon = Xbg("spoon.xbg");
    ASSERT_NE(spoon, nullptr);
    EXPECT_EQ(spoon->GetPrimitiveCount(), 1u);
    EXPECT_EQ(Xop(nullptr), nullptr);
}

TEST_F(ModelLibraryTest, FailedNamesStayAbsentForBothGettersUntilReleaseAll)
{
    m_Cwd.Write("data/Cmn/hull.xop", StripXop(1));
    EXPECT_EQ(Xbg("hull.xop"), nullptr); // wrong magic for .xbg
    EXPECT_EQ(Xop("hull.xop"), nullptr); // cached as absent for both
    EXPECT_EQ(Xop("late.xop"), nullptr);
    // The file exists now, but the failed request before it left an entry marking the name as
    // absent, and that entry wins.
    m_Cwd.Write("data/Cmn/late.xop", StripXop(1));
    EXPECT_EQ(Xop("late.xop"), nullptr);

    // ReleaseAll drops the absent entries along with the models, so both files are tried again.
    // The folder setting survives it.
    m_Lib.ReleaseAll();
    EXPECT_NE(Xop("hull.xop"), nullptr);
    EXPECT_NE(Xop("late.xop"), nullptr);
    EXPECT_STREQ(m_Lib.m_Folder, "data\\Cmn\\");
}

// A folder and name too long for a key are refused, not cut short: the cut
// key would name another file and answer for every name sharing its start.
TEST_F(ModelLibraryTest, NamesTooLongForAKeyLoadNothing)
{
    // The folder takes 9 characters and the stem 246, together 255, which leaves no room for
    // ".xop".
    const std::string stem(246, 'b'); // "data\Cmn\" and this fill the key
    // This file bears the name that a cut key would lead to, so a library that shortened the key
    // would find it and return a model for both requests.
    m_Cwd.Write("data/Cmn/" + stem, StripXop(1));
    EXPECT_EQ(Xop((stem + ".xop").c_str()), nullptr);
    EXPECT_EQ(Xop((stem + "2.xop").c_str()), nullptr);
}

TEST_F(ModelLibraryTest, PackLoadsEveryMemberOnceAsXop)
{
    // The three members cover a good model, bytes that are no model, and a good .xop image under
    // an .xbg name.
    WritePack({{"a.xop", StripXop(1)}, {"broken.xop", Bytes{1, 2, 3, 4}}, {"b.xbg", StripXop(3)}});
    m_Lib.SetPackName("cmn.mpk");
    CModel* a = Xop("A.XOP");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Vertices(a), 4u);
    // From here on a model can only come from what the first request cached.
    m_Cwd.Remove("data/Cmn/cmn.mpk");
    // A member named .xbg is an .xop image too, and a hit now.
    CModel* b = Xbg("b.xbg");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Vertices(b), 8u);
    // An invalid member got no entry: asking for it goes to the (missing) pack.
    EXPECT_EQ(Xop("broken.xop"), nullptr);

    m_Lib.SetPackName("");
    // The members stay in the cache after the pack name has changed.
    EXPECT_EQ(Xop("a.xop"), a);
    EXPECT_EQ(Xbg("b.xbg"), b);
}

TEST_F(ModelLibraryTest, NamesMissingFromThePackAreNotCached)
{
    WritePack({{"a.xop", StripXop(1)}});
    m_Lib.SetPackName("cmn.mpk");
    // This miss reads the pack but leaves no absent entry behind, unlike a miss among loose files.
    // That is why the loose file written further down can still be found.
    EXPECT_EQ(Xop("other.xop"), nullptr);
    m_Lib.SetPackName("");
    // The pack's members were cached on the way; the missing name was not.
    EXPECT_NE(Xop("a.xop"), nullptr);
    m_Cwd.Write("data/Cmn/other.xop", StripXop(2));
    EXPECT_EQ(Vertices(Xop("other.xop")), 6u);
}

TEST_F(ModelLibraryTest, BrokenPacksLoadNothingAndAreNotCached)
{
    Bytes image;
    // The image is built uncompressed so that a directory field can be altered before it is
    // packed.
    ASSERT_TRUE(BuildPackImage({{"a.xop", StripXop(1)}}, image));
    Bytes lying = image;
    // The first entry starts after the two leading bytes and keeps its size at offset 16. Setting
    // the two low bytes makes the size at least 65535, far more than this small image holds.
    lying[2 + 16] = 0xFF; // member size past the end
    lying[2 + 17] = 0xFF;
    m_Lib.SetPackName("cmn.mpk");
    m_Cwd.Write("data/Cmn/cmn.mpk", LzPack(lying));
    EXPECT_EQ(Xop("a.xop"), nullptr);
    m_Cwd.Write("data/Cmn/cmn.mpk", Bytes{0xFF, 0xFF, 0xFF, 0x7F, 0});
    EXPECT_EQ(Xop("a.xop"), nullptr);
    // A good pack under the same name loads at once, so the two failures before it left nothing in
    // the cache.
    m_Cwd.Write("data/Cmn/cmn.mpk", LzPack(image));
    EXPECT_NE(Xop("a.xop"), nullptr);
}

TEST_F(ModelLibraryTest, FolderIsPartOfTheKey)
{
    m_Cwd.Write("data/Cmn/rock.xop", StripXop(1));
    m_Cwd.Write("data/Point1/rock.xop", StripXop(2));
    CModel* common = Xop("rock.xop");
    // The folder is put directly in front of the name, so it needs its closing separator.
    m_Lib.SetFolder("data\\Point1\\");
    CModel* spot = Xop("rock.xop");
    ASSERT_NE(common, nullptr);
    ASSERT_NE(spot, nullptr);
    EXPECT_NE(common, spot);
    EXPECT_EQ(Vertices(spot), 6u);
}

namespace {

// Works in the real data folder, as these model classes are loaded from its X files.
class ModelLibraryXTest : public ::testing::Test {
protected:
    NullDeviceScope m_Gfx{NullDeviceScope::DeviceOnly{}};
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};
    CTextureLibrary m_Textures;
    CModelLibrary m_Lib;
    IDirect3DDevice8* Dev() { return m_Gfx.Device(); }
};

} // namespace

TEST_F(ModelLibraryXTest, EachClassKeepsItsOwnList)
{
    m_Lib.SetFolder("data\\human\\");
    // The motion file is given by its path from the data root, while the model name is looked up
    // in the folder that was set.
    const char* motion = "data\\human\\Motion.xak";
    CKeyframeModel* keyed = m_Lib.GetKeyframedModel(Dev(), "man_h.x", motion, &m_Textures);
    CSkinnedModel* skinned = m_Lib.GetSkinnedModel(Dev(), "man_h.x", motion, &m_Textures);
    ASSERT_NE(keyed, nullptr);
    ASSERT_NE(skinned, nullptr);
    // The two pointers have different types, so they are compared through CXModel, the base they
    // share.
    EXPECT_NE(static_cast<CXModel*>(keyed), static_cast<CXModel*>(skinned));
    EXPECT_EQ(m_Lib.GetKeyframedModel(Dev(), "MAN_H.X", motion, &m_Textures), keyed);
    EXPECT_EQ(m_Lib.GetSkinnedModel(Dev(), "man_h.x", motion, &m_Textures), skinned);

    m_Lib.SetFolder("data\\fish\\lmbs\\");
    CShaderModel* body = m_Lib.GetFrameModel(Dev(), "body.x", &m_Textures);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(m_Lib.GetFrameModel(Dev(), "body.x", &m_Textures), body);
    m_Lib.SetFolder("data\\lure\\");
    EXPECT_NE(m_Lib.GetLureMesh(Dev(), "lur_10.x", &m_Textures), nullptr);
    // A missing file is cached as absent.
    EXPECT_EQ(m_Lib.GetLureMesh(Dev(), "lur_99.x", &m_Textures), nullptr);
    EXPECT_EQ(m_Lib.GetLureMesh(Dev(), "lur_99.x", &m_Textures), nullptr);
    EXPECT_EQ(m_Lib.GetFrameModel(Dev(), nullptr, &m_Textures), nullptr);

    EXPECT_EQ(m_Lib.InvalidateDeviceObjects(), S_OK);
    EXPECT_EQ(m_Lib.RestoreDeviceObjects(Dev()), S_OK);
    // A model that cannot restore fails the restore.
    EXPECT_EQ(m_Lib.InvalidateDeviceObjects(), S_OK);
    // Restoring needs new vertex buffers, so making their creation fail must show up in the result
    // of the restore.
    NullGfxFailCall("CreateVertexBuffer", 1, D3DERR_OUTOFVIDEOMEMORY, 0);
    EXPECT_TRUE(FAILED(m_Lib.RestoreDeviceObjects(Dev())));
    // The fault has to be cleared before the models are loaded again below, as loading creates
    // vertex buffers too.
    NullGfxClearFaults();
    m_Lib.ReleaseAll();
    m_Lib.SetFolder("data\\human\\");
    EXPECT_NE(m_Lib.GetSkinnedModel(Dev(), "man_h.x", motion, &m_Textures), nullptr);
}

// The skinned models' draw meshes live in the default pool: they hold up a
// device reset until invalidated, and draw again once restored.
TEST_F(ModelLibraryXTest, DeviceResetBetweenInvalidateAndRestore)
{
    m_Lib.SetFolder("data\\human\\");
    CKeyframeModel* figure = m_Lib.GetKeyframedModel(Dev(), "woman.x", "data\\human\\Motion.xak", &m_Textures);
    CSkinnedModel* hands = m_Lib.GetSkinnedModel(Dev(), "man_h.x", "data\\human\\Motion.xak", &m_Textures);
    m_Lib.SetFolder("data\\fish\\lmbs\\");
    CShaderModel* body = m_Lib.GetFrameModel(Dev(), "body.x", &m_Textures);
    m_Lib.SetFolder("data\\lure\\");
    CLureMesh* lure = m_Lib.GetLureMesh(Dev(), "lur_10.x", &m_Textures);
    ASSERT_TRUE(figure && hands && body && lure);

    // Reset takes a pointer it may write through, so each attempt gets a fresh copy of the
    // parameters.
    D3DPRESENT_PARAMETERS again = m_Gfx.Params();
    EXPECT_EQ(Dev()->Reset(&again), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_Lib.InvalidateDeviceObjects(), S_OK);
    again = m_Gfx.Params();
    ASSERT_EQ(Dev()->Reset(&again), D3D_OK);
    ASSERT_EQ(m_Lib.RestoreDeviceObjects(Dev()), S_OK);

    CXModel* models[] = {figure, hands, body, lure};
    for (CXModel* model : models) {
        // The record is emptied for each model, so a draw by an earlier one can't hide a later one
        // that draws nothing.
        m_Gfx.Null()->ClearCalls();
        Dev()->BeginScene();
        model->Draw(Dev());
        Dev()->EndScene();
        EXPECT_FALSE(m_Gfx.Null()->Draws().empty());
    }
}
