// The morph mesh on the null device with hand-made models: what Load accepts,
// and the constants and streams of one draw.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "host/gfx/VertexShaderAssembler.h"
#include "sampledata/ModelWrite.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"
#include "world/fish/MorphMesh.h"

namespace {

// A quad of two triangles; lift moves its vertices up, order swaps its indices.
Bytes Quad(float lift, bool extraVertex = false, bool reorder = false, uint32_t kind = 4)
{
    SampleMesh m;
    m.AddVertex(0, lift, 0, 0, 0, -1, 0, 0);
    m.AddVertex(1, lift, 0, 0, 0, -1, 1, 0);
    m.AddVertex(1, 1 + lift, 0, 0, 0, -1, 1, 1);
    m.AddVertex(0, 1 + lift, 0, 0, 0, -1, 0, 1);
    // No index refers to the fifth vertex, so the drawn shape is unchanged and only the vertex
    // count, 5 against the key's 4, sets this model apart.
    if (extraVertex) m.AddVertex(2, 2, 0, 0, 0, -1, 0, 0);
    // Both orders hold six indices over the same two triangles, with the winding reversed. A
    // comparison of counts alone would miss the difference.
    m.indices = reorder ? std::vector<uint16_t>{0, 2, 1, 0, 3, 2} : std::vector<uint16_t>{0, 1, 2, 0, 2, 3};
    m.attributes = {0, 0};
    SampleMaterial mat;
    // One diffuse and one ambient channel get their own values, so the products in the draw test
    // can be traced: 0.8 x 0.5 = 0.4 in c21.x and 0.4 x 0.25 = 0.1 in c22.y.
    mat.diffuse[0] = 0.5f;
    mat.ambient[1] = 0.25f;
    mat.indexCount = 6;
    m.materials = {mat};
    return EncodeXop(m, kind);
}

// Assembles the text and packs its tokens one 32-bit word after another. A failed assembly marks
// the test as failed but does not stop it, so the caller still gets whatever tokens there are.
Bytes Shader(const char* text)
{
    std::vector<uint32_t> tokens;
    std::string error;
    EXPECT_TRUE(VertexShaderAssemble(text, &tokens, &error)) << error;
    Bytes b;
    for (uint32_t t : tokens)
        PutU32(b, t);
    return b;
}

// Blends the key position v0 by c2.x with the target position v1 by c2.y. At weight 0.25, c2 is
// (0.75, 0.25), so a target lifted by 0.5 raises the shape by 0.125. The shader reads only c2, c4
// to c7 and c21; the tests check the other constants on the device, not through it.
const char* kShader = "vs.1.1\nmul r0, v0, c2.x\nmad r0, v1, c2.y, r0\nm4x4 oPos, r0, c4\nmov oD0, c21\n";

// Each test gets a new fixture, so one that overwrites the shader file does not affect the next.
// Members are destroyed in reverse order: the libraries go before the device, and the working
// folder last.
class MorphMeshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp and skips the test body, so no files are written outside
        // the scoped folder.
        ASSERT_TRUE(m_Cwd.Ok());
        ScopedWorkDir::Write("m/key.xop", Quad(0));
        ScopedWorkDir::Write("m/open.xop", Quad(0.5f));
        ScopedWorkDir::Write("m/more.xop", Quad(0.5f, true));
        ScopedWorkDir::Write("m/order.xop", Quad(0.5f, false, true));
        ScopedWorkDir::Write("m/strip.xop", Quad(0.5f, false, false, 5));
        ScopedWorkDir::Write("data/shader/morph.xvu", Shader(kShader));
        m_Models.SetFolder("m\\");
        m_Textures.SetFolder("m\\");
    }
    IDirect3DDevice8* Dev() { return m_Gfx.Device(); }
    const GfxState& State() { return m_Gfx.Null()->State(); }

    ScopedWorkDir m_Cwd;
    NullDeviceScope m_Gfx;
    CModelLibrary m_Models;
    CTextureLibrary m_Textures;
};

} // namespace

TEST_F(MorphMeshTest, TargetMustMatchTheKey)
{
    struct Case {
        const char* target;
        const char* third;
        int want;
    } cases[] = {
        {"open.xop", nullptr, 1},    {"open.xop", "open.xop", 1}, {"missing.xop", nullptr, 0},
        {"more.xop", nullptr, 0},    {"order.xop", nullptr, 0},   {"strip.xop", nullptr, 0},
        {"open.xop", "more.xop", 0}, {"open.xop", "none.xop", 0},
    };
    // The third model is optional, but when named it must exist and match the key just as the
    // target must.
    for (const Case& c : cases) {
        CMorphMesh morph;
        EXPECT_EQ(morph.Load(Dev(), "key.xop", c.target, c.third, &m_Models, &m_Textures), c.want)
            << c.target << " " << (c.third ? c.third : "-");
    }
}

TEST_F(MorphMeshTest, ShaderFileMustReadAndMake)
{
    struct Case {
        Bytes file;
        int want;
    } cases[] = {
        {Shader(kShader), 1},
        {Bytes{}, 0},
        {Bytes{0x01, 0x01, 0xFE, 0xFF, 0x12, 0x34, 0x56, 0x78}, 0}, // version and garbage, no end
    };
    // The models are the matching pair throughout, so the result depends on the shader file alone.
    for (const Case& c : cases) {
        ScopedWorkDir::Write("data/shader/morph.xvu", c.file);
        CMorphMesh morph;
        EXPECT_EQ(morph.Load(Dev(), "key.xop", "open.xop", nullptr, &m_Models, &m_Textures), c.want);
    }
    ScopedWorkDir::Remove("data/shader/morph.xvu");
    CMorphMesh morph;
    EXPECT_EQ(morph.Load(Dev(), "key.xop", "open.xop", nullptr, &m_Models, &m_Textures), 0);
}

TEST_F(MorphMeshTest, DrawSetsTheBlendAndTheTwoStreams)
{
    CMorphMesh morph;
    ASSERT_EQ(morph.Load(Dev(), "key.xop", "open.xop", nullptr, &m_Models, &m_Textures), 1);
    D3DLIGHT8 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = D3DCOLORVALUE{0.8f, 0.6f, 0.4f, 1.0f};
    light.Ambient = D3DCOLORVALUE{0.2f, 0.4f, 0.6f, 0.5f};
    light.Direction = D3DVECTOR{1, 0, 0};
    Dev()->SetLight(0, &light);
    float density = 0.25f;
    uint32_t bits;
    // Render states are 32-bit integers, so the density travels as the bit pattern of its float.
    std::memcpy(&bits, &density, 4);
    Dev()->SetRenderState(D3DRS_FOGDENSITY, bits);
    // The world turned a quarter about y and scaled: the light travels along
    // the model's own +z, normalised.
    D3DXMATRIX world, turn, scale;
    // With row vectors this turn takes the model's (0, 0, 1) to (1, 0, 0), the light's direction
    // in the world. Taken back into the model, the light is (0, 0, 1) in c20.
    D3DXMatrixRotationY(&turn, 1.5707964f);
    D3DXMatrixScaling(&scale, 3, 3, 3);
    world = scale * turn;
    // Drops the calls recorded during Load, so the counts below cover only the drawing and the
    // release.
    m_Gfx.Null()->ClearCalls();
    morph.BeginDraw(Dev());
    Dev()->SetTransform(D3DTS_WORLD, &world);
    morph.Draw(Dev(), 0.25f);
    const auto& c = State().vsConstants;
    EXPECT_FLOAT_EQ(c[2][0], 0.75f);
    EXPECT_FLOAT_EQ(c[2][1], 0.25f);
    EXPECT_NEAR(c[20][0], 0.0f, 1e-5f);
    EXPECT_NEAR(c[20][2], 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(c[21][0], 0.8f * 0.5f); // light diffuse x material diffuse
    EXPECT_FLOAT_EQ(c[21][3], 1.0f);
    EXPECT_FLOAT_EQ(c[22][1], 0.4f * 0.25f);
    EXPECT_FLOAT_EQ(c[22][3], 0.5f);
    EXPECT_FLOAT_EQ(c[23][2], 0.25f);
    // c4 to c7: the transposed world x view x projection (view and projection identity here).
    EXPECT_NEAR(c[4][2], world._31, 1e-6f);
    // Here _31 is 3 and _13 is -3, so a matrix passed without transposing would fail on the sign.
    EXPECT_NEAR(c[6][0], world._13, 1e-6f);
    auto draws = m_Gfx.Null()->Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->args[0], static_cast<uint32_t>(D3DPT_TRIANGLELIST));
    EXPECT_EQ(draws[0]->args[2], 4u); // the key's vertices
    EXPECT_EQ(draws[0]->args[4], 2u); // index count / 3
    EXPECT_EQ(draws[0]->vertexShader, morph.m_Shader);
    EXPECT_EQ(draws[0]->renderStates[D3DRS_FOGTABLEMODE], D3DFOG_NONE);
    morph.EndDraw(Dev());
    EXPECT_EQ(State().renderStates[D3DRS_FOGTABLEMODE], D3DFOG_EXP2);
    auto streams = m_Gfx.Null()->CallsNamed("SetStreamSource");
    ASSERT_EQ(streams.size(), 3u);
    EXPECT_EQ(streams[1]->args[0], 1u);
    // The stride is eight floats: position, normal and one texture coordinate pair, 12 + 12 + 8
    // bytes.
    EXPECT_EQ(streams[1]->args[2], 32u);
    EXPECT_EQ(streams[2]->args[1], 0u); // stream 1 cleared
    morph.Release();
    EXPECT_EQ(m_Gfx.Null()->CallsNamed("DeleteVertexShader").size(), 1u);
}

// A device processing vertices in software: the shader and the draw switch
// software processing on and off around the draw, with table fog.
TEST_F(MorphMeshTest, SoftwareDeviceDrawsWithSoftwareProcessing)
{
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DPRESENT_PARAMETERS p = m_Gfx.Params();
    IDirect3DDevice8* sw = nullptr;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &sw), D3D_OK);
    {
        // The libraries and the mesh belong to this second device, not the fixture's, and the
        // inner block destroys them before the device is released.
        CModelLibrary models;
        CTextureLibrary textures;
        models.SetFolder("m\\");
        textures.SetFolder("m\\");
        CMorphMesh morph;
        ASSERT_EQ(morph.Load(sw, "key.xop", "open.xop", nullptr, &models, &textures), 1);
        EXPECT_EQ(morph.m_Software, 1u);
        auto* null = dynamic_cast<NullDevice*>(sw);
        ASSERT_NE(null, nullptr);
        EXPECT_EQ(null->CallsNamed("CreateVertexShader").back()->args[0], 16u);
        sw->BeginScene();
        morph.BeginDraw(sw);
        EXPECT_EQ(null->State().renderStates[D3DRS_SOFTWAREVERTEXPROCESSING], 1u);
        EXPECT_EQ(null->State().renderStates[D3DRS_FOGTABLEMODE], static_cast<uint32_t>(D3DFOG_EXP2));
        morph.Draw(sw, 1.0f);
        morph.EndDraw(sw);
        sw->EndScene();
        EXPECT_EQ(null->State().renderStates[D3DRS_SOFTWAREVERTEXPROCESSING], 0u);
        EXPECT_EQ(null->Draws().size(), 1u);
    }
    SafeRelease(sw);
    SafeRelease(d3d);
}
