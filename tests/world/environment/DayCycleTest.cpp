// The sky, the sun lights and the fogs through the day: their presets,
// their cross-fades and the sun's course.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/MathHelpers.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "host/gfx/null/NullGfxConfig.h"
#include "support/NullDeviceScope.h"
#include "world/environment/EnvironmentFixtures.h"
#include "world/environment/FogControl.h"
#include "world/environment/Sky.h"
#include "world/environment/SunLight.h"

namespace {

// A day fade takes 6001 steps in float arithmetic (1 - 6000 x 1/6000 is
// still a little above 0).
constexpr int kFadeSteps = 6001;

// The above-water sun presets of the first spot under fine weather.
constexpr uint32_t kDiffuse[3] = {0xA6A688, 0xF0F0F0, 0xA69C88};
constexpr uint32_t kAmbient[3] = {0x82826E, 0xA0A0A0, 0x827864};

// Puts 0x5A into the alpha byte of each packed diffuse colour, so a light that unpacked the alpha
// too would show it.
void SetFineSun(CSunLight& light)
{
    for (int i = 0; i < 3; ++i)
        light.SetPreset(i, kDiffuse[i] | 0x5A000000u, kAmbient[i]);
}

// One 8-bit channel of a packed colour as 0..1: shift 16 is red, 8 green, 0 blue. 0xA6 gives 166 /
// 255, about 0.651.
float Ch(uint32_t argb, int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; }

// The first spot's above-water fog under fine weather.
void SetFineFog(CFogControl& fog)
{
    // Channels are on the 0..255 scale here, unlike the sun's colours, because the fog packs them
    // straight into bytes.
    const FogColour colours[3] = {{129, 118, 115}, {128, 128, 128}, {128, 42, 20}};
    const float densities[3] = {0.007f, 0.002f, 0.0058f};
    for (int i = 0; i < 3; ++i) {
        fog.m_ColourPresets[i] = colours[i];
        fog.m_DensityPresets[i] = densities[i];
    }
}

} // namespace

TEST(SunLight, PresetsApplyAsUnpackedColoursForEveryTimeOfDay)
{
    CSunLight light;
    SetFineSun(light);
    // Set before any preset is applied, so that finding 0.25 afterwards proves the presets leave
    // alpha alone; 0x5A would have come out as about 0.353.
    light.Diffuse.a = 0.25f;
    for (int i = 0; i < 3; ++i) {
        light.ApplyPreset(i);
        EXPECT_EQ(light.State(), i);
        EXPECT_FLOAT_EQ(light.Diffuse.r, Ch(kDiffuse[i], 16)) << i;
        EXPECT_FLOAT_EQ(light.Diffuse.g, Ch(kDiffuse[i], 8)) << i;
        EXPECT_FLOAT_EQ(light.Diffuse.b, Ch(kDiffuse[i], 0)) << i;
        EXPECT_FLOAT_EQ(light.Ambient.r, Ch(kAmbient[i], 16)) << i;
        EXPECT_FLOAT_EQ(light.Ambient.b, Ch(kAmbient[i], 0)) << i;
        EXPECT_FLOAT_EQ(light.Diffuse.a, 0.25f) << "the packed alpha is ignored";
    }
}

TEST(SunLight, CrossFadesToTheNextPresetOverTheDay)
{
    struct Case {
        int from, to;
    };
    // The day is a ring of three presets: the last one fades back to the first.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 0}}) {
        CSunLight light;
        SetFineSun(light);
        light.ApplyPreset(c.from);
        light.StartNextPreset();
        EXPECT_EQ(light.State(), PRESET_FADING);
        // The argument sets only the sun's place on its course. The fade advances by one step per
        // call whatever the argument is, so 0 holds the sun still while the colours change.
        light.Update(0.0f);
        EXPECT_NEAR(light.Diffuse.r, Ch(kDiffuse[c.from], 16), 0.001f) << "start " << c.from;
        // With the call above this makes 3000 updates, half of a 6000-step fade.
        for (int i = 1; i < 3000; ++i)
            light.Update(0.0f);
        // From preset 0 to 1 the green goes from 166 to 240, so the middle is 203 / 255, about
        // 0.796.
        float half = 0.5f * (Ch(kDiffuse[c.from], 8) + Ch(kDiffuse[c.to], 8));
        EXPECT_NEAR(light.Diffuse.g, half, 0.001f) << "middle " << c.from;
        light.StartNextPreset(); // a second step during the fade changes nothing
        EXPECT_NEAR(light.Fade(), 0.5f, 0.001f);
        // Brings the total to 6000 updates. The light must still be fading then and must arrive on
        // the next call, which pins the length of the fade to the exact step.
        for (int i = 3000; i < kFadeSteps - 1; ++i)
            light.Update(0.0f);
        EXPECT_EQ(light.State(), PRESET_FADING);
        light.Update(0.0f);
        EXPECT_EQ(light.State(), c.to);
        EXPECT_FLOAT_EQ(light.Fade(), 0.0f);
        // On arrival the colours must be exactly those of the target preset, with no rest of the
        // float blend left in them.
        EXPECT_FLOAT_EQ(light.Diffuse.b, Ch(kDiffuse[c.to], 0)) << "end " << c.from;
        EXPECT_FLOAT_EQ(light.Ambient.r, Ch(kAmbient[c.to], 16)) << "end " << c.from;
    }
}

TEST(SunLight, FollowsTheSunHalfATurnOverTheDay)
{
    CSunLight light;
    // No preset is set here: the sun's course does not depend on the colours.
    light.Update(0.0f);
    EXPECT_FLOAT_EQ(light.Position.x, 225.0f);
    EXPECT_FLOAT_EQ(light.Position.y, 0.0f);
    EXPECT_FLOAT_EQ(light.Position.z, 390.0f);
    // The direction is the unit vector from the sun back to the origin. The length is about
    // 450.25, so it starts near (-0.5, 0, -0.866).
    float len = std::sqrt(225.0f * 225.0f + 390.0f * 390.0f);
    EXPECT_NEAR(light.Direction.x, -225.0f / len, 1e-5f);
    EXPECT_NEAR(light.Direction.z, -390.0f / len, 1e-5f);

    // The axis is at right angles to the base position: half a turn sends
    // the sun to the opposite side, a quarter turn up into the sky.
    light.Update(1.0f);
    EXPECT_NEAR(light.Position.x, -225.0f, 0.05f);
    EXPECT_NEAR(light.Position.y, 0.0f, 0.05f);
    EXPECT_NEAR(light.Position.z, -390.0f, 0.05f);
    // Going from 1 back to 0.5 works because the place is worked out from the argument, not added
    // up from call to call.
    light.Update(0.5f);
    EXPECT_GT(light.Position.y, 300.0f);
    // The light shines downwards while the sun is high, so the sign is opposite to that of the
    // position.
    EXPECT_LT(light.Direction.y, -0.7f);
    EXPECT_NEAR(Vec3Length(D3DXVECTOR3(light.Direction)), 1.0f, 1e-5f);
}

TEST(FogControl, PresetsPackTruncatedChannels)
{
    // Fractions are cut off, not rounded: 129.9 becomes 129, or 0x81. Alpha is filled with 0xFF.
    EXPECT_EQ(PackFogColour(129.9f, 118.2f, 115.0f), 0xFF817673u);
    // 256 is 0x100, whose low byte is 0, so red wraps to black instead of stopping at 255. Callers
    // must keep channels below 256.
    EXPECT_EQ(PackFogColour(256.0f, 0.0f, 1.5f), 0xFF000001u) << "each channel is masked to 8 bits";
    CFogControl fog;
    // A new fog is white with density 0.1 until a preset is applied.
    EXPECT_EQ(fog.m_Colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(fog.m_Density, 0.1f);
    SetFineFog(fog);
    const uint32_t expected[3] = {0xFF817673u, 0xFF808080u, 0xFF802A14u};
    for (int i = 0; i < 3; ++i) {
        fog.ApplyPreset(i);
        EXPECT_EQ(fog.m_Colour, expected[i]);
        EXPECT_FLOAT_EQ(fog.m_Density, fog.m_DensityPresets[i]);
    }
}

TEST(FogControl, CrossFadesColourAndDensity)
{
    CFogControl fog;
    SetFineFog(fog);
    fog.ResetFade();
    fog.ApplyPreset(2);
    fog.StartNextPreset(); // evening fades back to morning
    ASSERT_EQ(fog.State(), PRESET_FADING);
    fog.Update();
    EXPECT_EQ(fog.m_Colour, 0xFF802A14u) << "start: still the evening colour (truncated)";
    // 3000 updates in all, counting the one above.
    for (int i = 1; i < 3000; ++i)
        fog.Update();
    // About halfway from (128, 42, 20) to (129, 118, 115), truncated.
    const float f = fog.Fade();
    EXPECT_NEAR(f, 0.5f, 0.001f);
    // Fade() is the share of the old colour, so it weights the evening values and 1 - f the
    // morning ones. The packed colour must match the fade as it stands after the update.
    EXPECT_EQ(fog.m_Colour, PackFogColour((1 - f) * 129 + f * 128, (1 - f) * 118 + f * 42, (1 - f) * 115 + f * 20));
    // Green is 118 - 76f. At exactly one half that would be 80, but the summed float steps leave f
    // a hair above it, and cutting off the fraction gives 79.
    EXPECT_EQ((fog.m_Colour >> 8) & 0xFF, 79u);
    EXPECT_NEAR(fog.m_Density, 0.5f * (0.0058f + 0.007f), 1e-5f);
    // This loop adds 3001 updates, which completes the 6001 that a fade needs.
    for (int i = 3000; i < kFadeSteps; ++i)
        fog.Update();
    EXPECT_EQ(fog.State(), 0);
    EXPECT_EQ(fog.m_Colour, 0xFF817673u);
    EXPECT_FLOAT_EQ(fog.m_Density, 0.007f);
    uint32_t before = fog.m_Colour;
    fog.Update(); // steady: nothing changes
    EXPECT_EQ(fog.m_Colour, before);
}

TEST(FogControl, AppliesColourAndDensityToTheDevice)
{
    NullDeviceScope gfx;
    CFogControl fog;
    fog.m_Colour = 0xFF102030;
    fog.m_Density = 0.045f;
    fog.Apply(gfx.Device());
    uint32_t colour = 0, density = 0;
    gfx.Device()->GetRenderState(D3DRS_FOGCOLOR, &colour);
    gfx.Device()->GetRenderState(D3DRS_FOGDENSITY, &density);
    EXPECT_EQ(colour, 0xFF102030u);
    float d;
    // Direct3D takes the fog density as the raw bits of a float in an integer render state, so the
    // bits are copied back rather than converted; a plain cast would turn them into a huge number.
    std::memcpy(&d, &density, sizeof d);
    EXPECT_FLOAT_EQ(d, 0.045f);
}

// ---- the sky ----------------------------------------------------------------

class SkyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Cwd.Ok());
        m_Models.SetFolder("data\\Cmn\\");
        m_Textures.SetFolder("data\\Cmn\\");
    }
    int Load() { return m_Sky.Load(m_Gfx.Device(), "sky.xop", &m_Models, &m_Textures); }
    NullDevice* Null() { return m_Gfx.Null(); }

    // Members are destroyed in reverse order, so the sky and both libraries go before the device
    // they were loaded with, and the working folder goes last.
    ScopedWorkDir m_Cwd;
    NullDeviceScope m_Gfx;
    CModelLibrary m_Models;
    CTextureLibrary m_Textures;
    CSky m_Sky;
};

TEST_F(SkyTest, LoadsDomeTexturesAndShader)
{
    ASSERT_TRUE(envfixture::WriteSkyData());
    ASSERT_EQ(Load(), 1);
    // The sky names its own texture pack for the load and must clear the name again, or later
    // lookups in the shared library would still refer to that pack.
    EXPECT_STREQ(m_Textures.m_PackName, "");
    EXPECT_EQ(m_Sky.State(), 0);
    EXPECT_EQ(m_Sky.CurrentTexture(), 0);
    EXPECT_EQ(m_Sky.TargetTexture(), 1);
    EXPECT_FALSE(m_Sky.SoftwareProcessing());
    EXPECT_FLOAT_EQ(m_Sky.m_Transform.m_Scale, 3.0f);
    EXPECT_EQ(m_Sky.Texture(3), m_Sky.Texture(4)) << "clouds and rain share the cloud texture";
    for (int i = 0; i < SKY_TEXTURE_COUNT; ++i)
        EXPECT_NE(m_Sky.Texture(i), nullptr) << i;
    EXPECT_EQ(Null()->CallsNamed("CreateVertexShader").size(), 1u);
}

TEST_F(SkyTest, AnyMissingPieceFailsTheLoad)
{
    struct Case {
        const char* what;
        bool model, shader;
        // Counts entries of the pack, not sky states; -1 leaves nothing out. The two differ:
        // states 3 and 4 share pack entry 3, the clouds, and entry 4 is the night texture.
        int skipTexture;
        // A null pointer means the shader flag decides. An empty string is not null, so it writes
        // a file of zero bytes.
        const char* shaderText;
    };
    const Case cases[] = {
        {"no dome", false, true, -1, nullptr},
        {"no cloud texture", true, true, 3, nullptr},
        {"no night texture", true, true, 4, nullptr},
        {"no shader", true, false, -1, nullptr},
        {"a shader that is no token stream", true, true, -1, "not a shader at all"},
        {"an empty shader file", true, true, -1, ""},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh folder; otherwise a file written for one case could fill the gap
        // that the next one tests.
        ScopedWorkDir cwd;
        ASSERT_TRUE(cwd.Ok());
        if (c.model) {
            ASSERT_TRUE(ScopedWorkDir::Write("data/Cmn/sky.xop", EncodeXop(envfixture::QuadStrip(), 5)));
        }
        ASSERT_TRUE(envfixture::WriteSkyPack("data/Cmn/sky.tpk", c.skipTexture));
        if (c.shaderText) {
            ASSERT_TRUE(ScopedWorkDir::Write("data/shader/SkyBlend.xvu",
                                             Bytes(c.shaderText, c.shaderText + std::strlen(c.shaderText))));
        } else if (c.shader) {
            ASSERT_TRUE(envfixture::WriteSkyShader());
        }
        CModelLibrary models;
        CTextureLibrary textures;
        models.SetFolder("data\\Cmn\\");
        textures.SetFolder("data\\Cmn\\");
        CSky sky;
        EXPECT_EQ(sky.Load(m_Gfx.Device(), "sky.xop", &models, &textures), 0) << c.what;
        // The pack name must be cleared on the failing paths too, not only after a full load.
        EXPECT_STREQ(textures.m_PackName, "") << c.what;
    }
}

TEST_F(SkyTest, SoftwareVertexProcessingWithoutHardwareProcessing)
{
    ASSERT_TRUE(envfixture::WriteSkyData());
    // The fixture's device cannot serve here, because the kind of vertex processing is fixed when
    // a device is created.
    envfixture::CustomNullDevice custom(NullGfxDefaultConfig(), D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    IDirect3DDevice8* device = custom.Device();
    ASSERT_NE(device, nullptr);
    CModelLibrary models;
    CTextureLibrary textures;
    models.SetFolder("data\\Cmn\\");
    textures.SetFolder("data\\Cmn\\");
    CSky sky;
    ASSERT_EQ(sky.Load(device, "sky.xop", &models, &textures), 1);
    EXPECT_TRUE(sky.SoftwareProcessing());
    NullDevice* null = custom.Null();
    auto creates = null->CallsNamed("CreateVertexShader");
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0]->args[0], D3DUSAGE_SOFTWAREPROCESSING);
    auto buffers = null->CallsNamed("CreateVertexBuffer");
    ASSERT_FALSE(buffers.empty());
    // Buffers drawn with software vertex processing must be created for it, so the usage flag is
    // checked on the latest buffer as well as on the shader.
    EXPECT_EQ(buffers.back()->args[1], D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING);

    // Starts a fade, because only a fading sky takes the second, shader-driven pass. Clearing the
    // calls then drops those made by the load.
    sky.StepDayCycle();
    null->ClearCalls();
    sky.Draw(device);
    int on = 0, off = 0;
    for (const NullGfxCall* c : null->CallsNamed("SetRenderState")) {
        // Counts the switches to software processing and back apart from each other. One of each
        // means the mode is turned on for the draw and not left on for whatever is drawn next.
        if (c->args[0] == D3DRS_SOFTWAREVERTEXPROCESSING) (c->args[1] ? on : off)++;
    }
    EXPECT_EQ(on, 1);
    EXPECT_EQ(off, 1);
    EXPECT_EQ(null->Draws().size(), 2u);
    // Gives back the shader, the models and the textures while the custom device still exists.
    sky.ReleaseShader();
    models.ReleaseAll();
    textures.ReleaseAll();
}

TEST_F(SkyTest, DayCycleStepsFadeFromStateToState)
{
    ASSERT_TRUE(envfixture::WriteSkyData());
    ASSERT_EQ(Load(), 1);
    struct Case {
        int state;
        bool fades;
        int target;
    };
    // States 0 to 2 form the ring of the day. States 3 to 5 have no successor, so a step leaves
    // them as they are, with themselves as target.
    const Case cases[] = {{0, true, 1}, {1, true, 2}, {2, true, 0}, {3, false, 3}, {4, false, 4}, {5, false, 5}};
    for (const Case& c : cases) {
        m_Sky.SetState(c.state);
        m_Sky.StepDayCycle();
        EXPECT_EQ(m_Sky.State(), c.fades ? PRESET_FADING : c.state) << c.state;
        // The current texture stays the old one during the fade and changes only when the target
        // is reached.
        EXPECT_EQ(m_Sky.CurrentTexture(), c.state);
        EXPECT_EQ(m_Sky.TargetTexture(), c.target);
        if (!c.fades) continue;
        m_Sky.Update();
        m_Sky.StepDayCycle(); // ignored while fading
        // Had the second step restarted the fade, this would be 1 again instead of one step below
        // it.
        EXPECT_NEAR(m_Sky.Fade(), 1.0f - DAY_FADE_STEP, 1e-6f);
        for (int i = 1; i < kFadeSteps; ++i)
            m_Sky.Update();
        EXPECT_EQ(m_Sky.State(), c.target) << c.state;
        EXPECT_EQ(m_Sky.CurrentTexture(), c.target);
    }
}

TEST_F(SkyTest, DrawsPlainWhenSteadyAndBlendedWhileFading)
{
    ASSERT_TRUE(envfixture::WriteSkyData());
    ASSERT_EQ(Load(), 1);
    IDirect3DDevice8* dev = m_Gfx.Device();
    D3DXMATRIX view, projection;
    D3DXMatrixTranslation(&view, 0, -2, 5);
    D3DXMatrixPerspectiveFovLH(&projection, 0.87f, 4.0f / 3.0f, 0.1f, 400.0f);
    dev->SetTransform(D3DTS_VIEW, &view);
    dev->SetTransform(D3DTS_PROJECTION, &projection);
    m_Sky.m_Transform.m_Position = D3DXVECTOR3(1, 2, 3);

    Null()->ClearCalls();
    m_Sky.Draw(dev);
    auto draws = Null()->Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->name, "DrawIndexedPrimitive");
    EXPECT_EQ(draws[0]->args[0], uint32_t(D3DPT_TRIANGLESTRIP));
    // A strip of n indices makes n - 2 triangles, so the fixture's quad gives two.
    EXPECT_EQ(draws[0]->args[4], 2u) << "index count 4 - 2";
    EXPECT_EQ(draws[0]->textures[0], m_Sky.Texture(0));
    // In Direct3D 8 this value is either a vertex format code or a shader handle, and handles have
    // their lowest bit set. 0x112 has it clear, so the steady sky goes through the fixed pipeline.
    EXPECT_EQ(draws[0]->vertexShader, 0x112u);
    D3DXMATRIX expected;
    // Vectors are rows here, so the left matrix acts first: the dome is mirrored in z in model
    // space and only then scaled, turned and moved.
    D3DXMatrixMultiply(&expected, &g_FlipZMatrix, m_Sky.m_Transform.GetWorldMatrix());
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(draws[0]->world.m[r][k], expected.m[r][k]);

    m_Sky.StepDayCycle();
    // A quarter of the fade: Fade() is now about 0.75, so the target has a share of 0.25.
    for (int i = 0; i < 1500; ++i)
        m_Sky.Update();
    Null()->ClearCalls();
    m_Sky.Draw(dev);
    draws = Null()->Draws();
    ASSERT_EQ(draws.size(), 2u);
    // The old texture is drawn opaque and the target is blended over it. In the other order the
    // opaque pass would cover the blend.
    EXPECT_EQ(draws[0]->textures[0], m_Sky.Texture(0));
    EXPECT_EQ(draws[0]->renderStates[D3DRS_ALPHABLENDENABLE], 0u);
    EXPECT_EQ(draws[1]->textures[0], m_Sky.Texture(1));
    EXPECT_EQ(draws[1]->renderStates[D3DRS_ALPHABLENDENABLE], 1u);
    EXPECT_EQ(draws[1]->vertexShader & 1u, 1u) << "drawn through the sky shader";
    const auto& c = Null()->State().vsConstants;
    EXPECT_FLOAT_EQ(c[2][0], 1.0f);
    EXPECT_FLOAT_EQ(c[2][2], 1.0f);
    // The fourth component carries the opacity of the target texture, which grows from 0 to 1
    // while Fade() falls.
    EXPECT_NEAR(c[2][3], 1.0f - m_Sky.Fade(), 1e-6f);
    EXPECT_NEAR(c[2][3], 0.25f, 0.001f);
    D3DXMATRIX product;
    D3DXMatrixMultiply(&expected, &g_FlipZMatrix, m_Sky.m_Transform.GetWorldMatrix());
    D3DXMatrixMultiply(&product, &expected, &view);
    D3DXMatrixMultiply(&product, &product, &projection);
    // A shader gets each output component from a dot product with one constant register, so each
    // register must hold a column of world x view x projection. Hence the swapped indices.
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(c[4 + r][k], product.m[k][r], 1e-5f) << "c4..c7 hold the transposed product";
    // Starts at 1 so that reading 0 proves the draw switched blending off again.
    uint32_t blend = 1;
    dev->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
    EXPECT_EQ(blend, 0u);

    // Past the end of the fade the plain draw shows the target.
    for (int i = 1500; i < kFadeSteps; ++i)
        m_Sky.Update();
    Null()->ClearCalls();
    m_Sky.Draw(dev);
    draws = Null()->Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->textures[0], m_Sky.Texture(1));
}

TEST_F(SkyTest, TurnsSlowlyAboutItsVerticalAxis)
{
    ASSERT_TRUE(envfixture::WriteSkyData());
    ASSERT_EQ(Load(), 1);
    // A state that never fades, so only the turning is at work.
    m_Sky.SetState(3);
    for (int i = 0; i < 1000; ++i)
        m_Sky.Update();
    // 1000 updates turn the dome by 0.1 radian, or 0.0001 each.
    EXPECT_NEAR(m_Sky.m_Transform.m_AngleY, 0.1f, 1e-4f);
    // The orientation matrix includes the scale of 3, so this entry is 3 x cos(0.1), about 2.985.
    // The y axis is the axis of the turn and keeps the plain 3.
    EXPECT_NEAR(m_Sky.m_Transform.m_Orientation._11, 3.0f * std::cos(0.1f), 1e-3f);
    EXPECT_NEAR(m_Sky.m_Transform.m_Orientation._22, 3.0f, 1e-5f);
    EXPECT_EQ(m_Sky.State(), 3) << "clouds never fade";
}

TEST_F(SkyTest, ReleaseShaderDeletesItOnce)
{
    ASSERT_TRUE(envfixture::WriteSkyData());
    ASSERT_EQ(Load(), 1);
    m_Sky.ReleaseShader();
    // The second call must find nothing left to delete, so releasing twice is allowed.
    m_Sky.ReleaseShader();
    EXPECT_EQ(Null()->CallsNamed("DeleteVertexShader").size(), 1u);
}
