/*
 * Encodes small models as .xop and .xbg images, loads them through CModel and checks the buffers,
 * materials and draw calls that result. The null device records the calls with their arguments and
 * vertices, and the tests read that record after drawing in a scene. The second half feeds the
 * loaders cut or altered images and failing device calls, where a load must return 0 and the model
 * must still accept a Release. All samples share one grid of six vertices, so the expected numbers
 * can be followed by hand.
 */
#include "engine/render/Model.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/TextureLibrary.h"
#include "host/dx/D3DXMesh.h"
#include "sampledata/DdsWrite.h"
#include "sampledata/ModelWrite.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

namespace {

// Sets the same alpha in diffuse and ambient, since fading changes both. The range counts indices;
// samples of the mesh kind leave it at zero and assign faces through attributes.
SampleMaterial Mat(const char* texture, uint32_t start, uint32_t count, float alpha = 1.0f)
{
    SampleMaterial m;
    m.diffuse[3] = alpha;
    m.ambient[3] = alpha;
    m.texture = texture;
    m.startIndex = start;
    m.indexCount = count;
    return m;
}

// A 3 by 2 grid of vertices: two quads side by side.
SampleMesh Grid()
{
    SampleMesh m;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // The vertices are numbered row by row: 0, 1, 2 at y = 0 and 3, 4, 5 above them. Each
            // takes eight floats, or 32 bytes.
            m.AddVertex(float(x), float(y), 0, 0, 0, -1, x * 0.5f, float(y));
        }
    }
    return m;
}

// Two strips of one quad each, two materials.
SampleMesh Strips()
{
    SampleMesh m = Grid();
    m.indices = {0, 3, 1, 4, 1, 4, 2, 5};
    m.materials = {Mat("left.dds", 0, 4), Mat("", 4, 4, 0.25f)};
    return m;
}

// Four triangles as a list; material 1 owns faces 1 and 3.
SampleMesh Faces()
{
    SampleMesh m = Grid();
    m.indices = {0, 3, 1, 1, 3, 4, 1, 4, 2, 2, 4, 5};
    m.attributes = {0, 1, 0, 1};
    m.materials = {Mat("left.dds", 0, 0), Mat("", 0, 0)};
    return m;
}

// Holds the device, an empty working folder and a shared texture library. The models are local to
// each test, so they are gone before any of these.
class ModelTest : public ::testing::Test {
protected:
    // The texture goes into "data/Cmn", the default folder of a texture library, so the bare name
    // in the materials finds it.
    void SetUp() override { m_Cwd.Write("data/Cmn/left.dds", EncodeDds(SampleImage(4, 4, 0xFF00FF00), D3DFMT_R5G6B5)); }

    // The library may be left out, in which case the model finds its textures through one of its
    // own.
    int Xop(CModel& model, const Bytes& image, CTextureLibrary* lib = nullptr)
    {
        return model.LoadXopFromMemory(Dev(), image.data(), image.size(), D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, lib, 1);
    }
    // The image goes through a file on disk, which each call overwrites.
    int Xbg(CModel& model, const Bytes& file)
    {
        m_Cwd.Write("m.xbg", file);
        return model.LoadXbg(Dev(), "m.xbg", D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, &m_Lib, 1);
    }
    // Draws inside a scene, as the game does, after clearing the log.
    void DrawInScene(CModel& model, float fade = -1.0f)
    {
        m_Gfx.Null()->ClearCalls();
        Dev()->BeginScene();
        // A negative fade selects the plain Draw, which leaves 0 usable as a real fade value.
        if (fade < 0) {
            model.Draw(Dev());
        } else {
            model.DrawFaded(Dev(), fade);
        }
        Dev()->EndScene();
    }
    std::vector<const NullGfxCall*> Calls(const char* name) { return m_Gfx.Null()->CallsNamed(name); }
    IDirect3DDevice8* Dev() { return m_Gfx.Device(); }

    NullDeviceScope m_Gfx{NullDeviceScope::DeviceOnly{}};
    ScopedWorkDir m_Cwd;
    CTextureLibrary m_Lib;
};

} // namespace

TEST_F(ModelTest, StripModelDrawsOneStripPerMaterial)
{
    CModel model;
    ASSERT_EQ(Xop(model, EncodeXop(Strips(), 5), &m_Lib), 1);
    const ModelBuffers* b = model.GetBuffers();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->vertexCount, 6u);
    EXPECT_EQ(b->indexCount, 8u);
    EXPECT_EQ(b->primitiveType, 5u);
    ASSERT_EQ(b->materials.size(), 2u);
    EXPECT_NE(b->materials[0].texture, nullptr);
    // The library hands out one texture per name, so the same pointer proves that the model used
    // the library it was given.
    EXPECT_EQ(b->materials[0].texture, m_Lib.GetTexture(Dev(), "left.dds", 1));
    EXPECT_EQ(b->materials[1].texture, nullptr);
    EXPECT_FLOAT_EQ(b->materials[1].material.Diffuse.a, 0.25f);
    // The count treats the whole index buffer as one strip, 8 - 2 = 6, and is not the sum of the
    // two strips of 2 triangles that are drawn.
    EXPECT_EQ(model.GetPrimitiveCount(), 6u);

    DrawInScene(model);
    auto draws = Calls("DrawIndexedPrimitive");
    ASSERT_EQ(draws.size(), 2u);
    // The arguments are the primitive type, lowest index, vertex count, first index and primitive
    // count. The second strip differs only in starting at index 4.
    EXPECT_EQ(draws[0]->args, (std::vector<uint32_t>{5, 0, 6, 0, 2}));
    EXPECT_EQ(draws[1]->args, (std::vector<uint32_t>{5, 0, 6, 4, 2}));
    EXPECT_EQ(m_Gfx.Null()->Draws().size(), 2u);
    EXPECT_EQ(Calls("SetVertexShader")[0]->args[0], SAMPLE_FVF_MODEL);
    EXPECT_EQ(Calls("SetStreamSource")[0]->args[2], 32u);
    // The vertices drawn are the file's: the second strip is 1, 4, 2, 5.
    ASSERT_EQ(draws[1]->vertices.size(), 4u * 32);
    float x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        // The position opens each 32-byte vertex, so x is at byte 0 and y at byte 4.
        std::memcpy(&x[i], &draws[1]->vertices[32 * i], 4);
        std::memcpy(&y[i], &draws[1]->vertices[32 * i + 4], 4);
    }
    EXPECT_EQ((std::vector<float>{x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]}),
              (std::vector<float>{1, 0, 1, 1, 2, 0, 2, 1}));
}

TEST_F(ModelTest, MeshModelDrawsOneSubsetPerMaterial)
{
    CModel model;
    ASSERT_EQ(Xop(model, EncodeXop(Faces(), 4)), 1); // with a library of its own
    ASSERT_NE(model.GetMesh(), nullptr);
    EXPECT_EQ(model.GetPrimitiveCount(), 4u);
    ASSERT_NE(model.GetBuffers()->materials[0].texture, nullptr); // from "data\Cmn\"
    // The model keeps its own buffers beside the mesh.
    EXPECT_NE(model.GetBuffers()->vertexBuffer, nullptr);
    EXPECT_NE(model.GetBuffers()->indexBuffer, nullptr);

    DrawInScene(model);
    // The face attributes alternate 0, 1, 0, 1, yet there is one draw per material: the faces are
    // grouped by subset.
    auto draws = m_Gfx.Null()->Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0]->args[0], 4u);
    EXPECT_EQ(draws[0]->args[4], 2u); // two faces of material 0
    EXPECT_EQ(draws[1]->args[4], 2u);
    EXPECT_EQ(draws[0]->textures[0], model.GetBuffers()->materials[0].texture);
    // The texture of the first material must not stay bound for one that names none.
    EXPECT_EQ(draws[1]->textures[0], nullptr);
}

TEST_F(ModelTest, OtherKindsLoadAndDrawNothing)
{
    CModel model;
    // Kind 7 is neither the list (4) nor the strip (5). The load still succeeds, but there is
    // nothing Draw can do with it.
    ASSERT_EQ(Xop(model, EncodeXop(Strips(), 7)), 1);
    DrawInScene(model);
    EXPECT_TRUE(m_Gfx.Null()->Draws().empty());
}

TEST_F(ModelTest, XbgPrimitiveCodeIsTheOppositeOfTheXopKind)
{
    struct Case {
        bool list;
        std::vector<uint16_t> indices;
        uint32_t type, primitives;
    };
    // Both primitive counts follow from the indices: nine as a list give 9 / 3 = 3 triangles, six
    // as a strip give 6 - 2 = 4.
    const Case cases[] = {
        {true, {0, 3, 1, 1, 3, 4, 1, 4, 2}, 4, 3},
        {false, {0, 3, 1, 4, 2, 5}, 5, 4},
    };
    for (const Case& c : cases) {
        SampleMesh mesh = Grid();
        mesh.indices = c.indices;
        mesh.materials = {Mat("left.dds", 0, uint32_t(c.indices.size()))};
        CModel model;
        ASSERT_EQ(Xbg(model, EncodeXbg(mesh, c.list)), 1);
        EXPECT_EQ(model.GetBuffers()->primitiveType, c.type);
        EXPECT_EQ(model.GetPrimitiveCount(), c.primitives);
        EXPECT_NE(model.GetBuffers()->materials[0].texture, nullptr);
        DrawInScene(model);
        auto draws = m_Gfx.Null()->Draws();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0]->args, (std::vector<uint32_t>{c.type, 0, 6, 0, c.primitives}));
    }
}

TEST_F(ModelTest, EachLoaderRefusesTheOtherFormat)
{
    m_Cwd.Write("a.xop", EncodeXop(Strips(), 5));
    m_Cwd.Write("a.xbg", EncodeXbg(Strips(), false));
    CModel a, b, c, d;
    EXPECT_EQ(a.LoadXbg(Dev(), "a.xop", 0, D3DPOOL_MANAGED, &m_Lib, 1), 0);
    EXPECT_EQ(b.LoadXop(Dev(), "a.xbg", 0, D3DPOOL_MANAGED, &m_Lib, 1), 0);
    EXPECT_EQ(c.LoadXop(Dev(), "a.xop", 0, D3DPOOL_MANAGED, &m_Lib, 1), 1);
    EXPECT_EQ(d.LoadXop(Dev(), "missing.xop", 0, D3DPOOL_MANAGED, &m_Lib, 1), 0);
}

TEST_F(ModelTest, DrawFadedRestoresTheMaterials)
{
    CModel model;
    ASSERT_EQ(Xop(model, EncodeXop(Strips(), 5), &m_Lib), 1);
    DrawInScene(model, 0.5f);
    auto materials = Calls("SetMaterial");
    ASSERT_EQ(materials.size(), 2u);
    ASSERT_EQ(m_Gfx.Null()->Draws().size(), 2u);
    // The material as set: diffuse alpha is the fourth float, ambient alpha the eighth.
    D3DMATERIAL8 set;
    // GetMaterial returns the last material set, the one with alpha 0.25. It reads 0.5 here
    // because the fade replaces the alpha; multiplying would give 0.125.
    Dev()->GetMaterial(&set);
    EXPECT_FLOAT_EQ(set.Diffuse.a, 0.5f);
    EXPECT_FLOAT_EQ(set.Ambient.a, 0.5f);
    // The fade must not remain in the model, or a later plain Draw would show it.
    EXPECT_FLOAT_EQ(model.GetBuffers()->materials[0].material.Diffuse.a, 1.0f);
    EXPECT_FLOAT_EQ(model.GetBuffers()->materials[1].material.Diffuse.a, 0.25f);
}

TEST_F(ModelTest, ReleaseTwiceIsSafeAndFreesTheBuffers)
{
    CModel model;
    ASSERT_EQ(Xop(model, EncodeXop(Faces(), 4)), 1);
    IDirect3DVertexBuffer8* vb = model.GetBuffers()->vertexBuffer;
    // The extra reference keeps the buffer alive after the model lets go. The test's own Release
    // then returns 0 only if the model gave up its reference.
    vb->AddRef();
    model.Release();
    EXPECT_EQ(model.GetBuffers(), nullptr);
    EXPECT_EQ(vb->Release(), 0u);
    // Both calls act on a model that holds nothing, and must simply return.
    model.Release();
    model.Draw(Dev());
}

TEST_F(ModelTest, EveryCutOfAnXopFails)
{
    const Bytes images[] = {EncodeXop(Strips(), 5), EncodeXop(Faces(), 4)};
    for (const Bytes& image : images) {
        // Tries each length from empty to one byte short, so a cut falls inside every section of
        // the image.
        for (size_t n = 0; n < image.size(); ++n) {
            CModel model;
            EXPECT_EQ(Xop(model, Bytes(image.begin(), image.begin() + n), &m_Lib), 0) << "cut at " << n;
        }
    }
}

TEST_F(ModelTest, LyingXopFilesFail)
{
    const Bytes strips = EncodeXop(Strips(), 5);
    const Bytes faces = EncodeXop(Faces(), 4);
    // The image is taken by value, so the original stays intact for the next case, and memcpy can
    // write at an offset that isn't aligned.
    auto patched = [](Bytes b, size_t at, uint32_t v) {
        std::memcpy(&b[at], &v, 4);
        return b;
    };
    // The offsets follow the image's layout. The index count comes after a 20-byte header and six
    // 32-byte vertices, at 212; with its own 4 bytes and eight 2-byte indices the strip's
    // materials start at 232, and twelve indices put the face count at 240.
    const size_t indexCountAt = 20 + 6 * 32;
    const size_t stripMaterialsAt = indexCountAt + 4 + 8 * 2;
    const size_t facesAt = indexCountAt + 4 + 12 * 2;
    struct Case {
        const char* what;
        Bytes image;
    };
    SampleMesh badIndex = Strips();
    // 6 is the first index past the vertices 0 to 5.
    badIndex.indices[3] = 6;
    SampleMesh badRange = Strips();
    // The range starts at 4, so five indices would end at 9 in a buffer of 8.
    badRange.materials[1].indexCount = 5;
    const Case cases[] = {
        {"wrong magic", patched(strips, 0, 0x02504F58)},
        {"huge vertex count", patched(strips, 16, 0x40000000)},
        {"huge index count", patched(strips, indexCountAt, 0xFFFFFFFF)},
        {"huge material count", patched(strips, stripMaterialsAt, 0x01000000)},
        {"stride below the vertex size", patched(strips, 12, 16)},
        {"unknown vertex format", patched(strips, 8, 0)},
        {"index past the vertices", EncodeXop(badIndex, 5)},
        {"material range past the indices", EncodeXop(badRange, 5)},
        {"face count not a third of the indices", patched(faces, facesAt, 3)},
        {"mesh stride other than the vertex size",
         [&] {
             // Six blank vertices of 36 bytes keep the vertex data in step with the larger stride,
             // so the stride itself is what gets refused.
             SampleMesh m = Faces();
             m.stride = 36;
             m.vertices.clear();
             m.vertexCount = 0;
             for (int i = 0; i < 6; ++i) {
                 m.vertices.resize(m.vertices.size() + 36, 0);
                 ++m.vertexCount;
             }
             return EncodeXop(m, 4);
         }()},
    };
    for (const Case& c : cases) {
        CModel model;
        EXPECT_EQ(Xop(model, c.image, &m_Lib), 0) << c.what;
        // A model whose load failed must still accept a Release.
        model.Release();
    }
}

TEST_F(ModelTest, LyingXbgFilesFail)
{
    SampleMesh mesh = Strips();
    const Bytes good = EncodeXbg(mesh, false);
    // Each case starts from a fresh copy of the good file, so only one field is wrong at a time.
    auto patched = [&](size_t at, uint32_t v) {
        Bytes b = good;
        std::memcpy(&b[at], &v, 4);
        return b;
    };
    const size_t rec = 16;
    struct Case {
        const char* what;
        Bytes file;
    };
    // Several values go just one past what the mesh holds: 7 vertices for 6, 3 materials for 2, 9
    // indices for 8. That tests the exact limit, while the huge ones test sizes far beyond the
    // file.
    const Case cases[] = {
        {"no parts", patched(4, 0)},
        {"parts past block A", patched(4, 2)},
        {"block A past the file", patched(8, 0x7FFFFFFF)},
        {"block B past the file", patched(12, 0x7FFFFFFF)},
        {"vertices past block B", patched(rec + 76, 7)},
        {"index offset before block A", patched(rec + 84, 8)},
        {"indices past block A", patched(rec + 92, 400)},
        {"material offset past block A", patched(rec + 112, 0x10000)},
        {"materials past block A", patched(rec + 108, 3)},
        {"stride other than the vertex size", patched(rec + 100, 36)},
        {"material range past the indices", patched(rec + 192 + 16 + 148, 9)},
        {"short header", Bytes(good.begin(), good.begin() + 12)},
        {"cut block B", Bytes(good.begin(), good.end() - 1)},
    };
    for (const Case& c : cases) {
        CModel model;
        EXPECT_EQ(Xbg(model, c.file), 0) << c.what;
    }
    CModel model;
    // The unaltered file loads, so each failure above is due to its change and not to the sample.
    EXPECT_EQ(Xbg(model, good), 1);
}

TEST_F(ModelTest, DeviceFailuresFailTheLoad)
{
    const char* calls[] = {"CreateVertexBuffer", "CreateIndexBuffer"};
    for (const char* call : calls) {
        NullGfxFailCall(call, 1, D3DERR_OUTOFVIDEOMEMORY);
        CModel a;
        EXPECT_EQ(Xop(a, EncodeXop(Strips(), 5), &m_Lib), 0) << call;
        a.Release();
        // The fault is set again so that the second loader meets it as well.
        NullGfxFailCall(call, 1, D3DERR_OUTOFVIDEOMEMORY);
        CModel b;
        EXPECT_EQ(Xbg(b, EncodeXbg(Strips(), false)), 0) << call;
        // Cleared so that no fault is left over for the next call's round.
        NullGfxClearFaults();
    }
}
