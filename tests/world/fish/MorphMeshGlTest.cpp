// The generated morph shader on the GL backend: a key quad and its target
// raised above it, drawn at the weights 0, 0.5 and 1; the drawn rows follow
// the blend.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "sampledata/ModelWrite.h"
#include "support/GlTestDevice.h"
#include "support/ScopedWorkDir.h"
#include "world/fish/MorphMesh.h"

namespace {

constexpr uint32_t kSize = 64;

// A quad from x -0.5 to 0.5 and y from y0 to y0 + 0.8, facing -z.
Bytes Quad(float y0)
{
    SampleMesh m;
    m.AddVertex(-0.5f, y0, 0.5f, 0, 0, -1, 0, 0);
    m.AddVertex(0.5f, y0, 0.5f, 0, 0, -1, 1, 0);
    m.AddVertex(0.5f, y0 + 0.8f, 0.5f, 0, 0, -1, 1, 1);
    m.AddVertex(-0.5f, y0 + 0.8f, 0.5f, 0, 0, -1, 0, 1);
    m.indices = {0, 1, 2, 0, 2, 3};
    m.attributes = {0, 0};
    SampleMaterial mat;
    mat.indexCount = 6;
    m.materials = {mat};
    return EncodeXop(m, 4);
}

} // namespace

TEST(MorphMeshGlTest, DrawnShapeFollowsTheWeight)
{
    ScopedWorkDir cwd;
    ScopedWorkDir::Write("m/key.xop", Quad(-0.9f));
    ScopedWorkDir::Write("m/open.xop", Quad(-0.1f));
    std::filesystem::create_directories("data/shader");
    std::filesystem::copy_file(std::string(TARNWICK_DATA_ROOT) + "/data/shader/morph.xvu", "data/shader/morph.xvu");
    GlTestDevice gl;
    if (!gl.Create(kSize, kSize)) {
        GTEST_SKIP() << "no GL device here";
    }
    IDirect3DDevice8* d = gl.Device();
    CModelLibrary models;
    CTextureLibrary textures;
    models.SetFolder("m\\");
    textures.SetFolder("m\\");
    CMorphMesh morph;
    ASSERT_EQ(morph.Load(d, "key.xop", "open.xop", nullptr, &models, &textures), 1);

    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    d->SetTransform(D3DTS_WORLD, &identity);
    d->SetTransform(D3DTS_VIEW, &identity);
    d->SetTransform(D3DTS_PROJECTION, &identity);
    D3DLIGHT8 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = D3DCOLORVALUE{1, 1, 1, 1};
    light.Direction = D3DVECTOR{0, 0, 1};
    d->SetLight(0, &light);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_ZENABLE, 0);
    // A row in normalised y, top down on screen.
    auto row = [](float y) { return static_cast<uint32_t>((1.0f - y) * 0.5f * kSize); };
    struct Case {
        float weight;
        bool low, middle, high; // y = -0.7, -0.3 and 0.5
    } cases[] = {{0.0f, true, true, false}, {0.5f, false, true, false}, {1.0f, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        ASSERT_EQ(d->BeginScene(), D3D_OK);
        d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        morph.BeginDraw(d);
        d->SetTransform(D3DTS_WORLD, &identity);
        morph.Draw(d, c.weight);
        morph.EndDraw(d);
        d->EndScene();
        auto lit = [&](float y) { return (gl.Pixel(kSize / 2, row(y)) & 0xFFFFFF) > 0x202020; };
        EXPECT_EQ(lit(-0.7f), c.low);
        EXPECT_EQ(lit(-0.3f), c.middle);
        EXPECT_EQ(lit(0.5f), c.high);
        EXPECT_FALSE(lit(0.85f)); // above the target at every weight
    }
}
