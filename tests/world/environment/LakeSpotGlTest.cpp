// Every generated lake spot drawn on the GL backend the way the spot passes
// draw it (the see-through bed, the reflection grid, banks, trees, ridge and
// effects above water; banks, bed, structures and the surface tiles below),
// from the start of the fly-through, from behind the boat where it starts
// and from under water. The pictures go into the build folder
// ("lake_pictures/"); a few sampled pixels are checked.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/render/Billboard.h"
#include "engine/render/MathHelpers.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/StaticModel.h"
#include "engine/render/TextureLibrary.h"
#include "host/dx/D3DXRenderToSurface.h"
#include "host/gfx/GfxCapture.h"
#include "sampledata/LakeSpots.h"
#include "support/GlTestDevice.h"
#include "support/PngWrite.h"
#include "support/ScopedWorkDir.h"
#include "world/environment/CameraPath.h"
#include "world/environment/LakeBottom.h"
#include "world/environment/StageFxMeshes.h"
#include "world/environment/StructureSet.h"
#include "world/environment/WaterEffects.h"
#include "world/environment/WaterSurface.h"
#include "world/environment/Waterfall.h"

namespace {

// Loads one lake spot into a LakeScene, draws it into a headless GL target through the Direct3D 8
// interface, and hands the pixels back to the test for a few colour checks. The order of calls
// matters: Load, then Stir to age the effects, then Look before each draw, then Capture before the
// next draw replaces the picture. Look keeps the camera in members that DrawAbove,
// RenderReflection and DrawUnder read. The draw methods share the device's render states, so each
// starts from Defaults or from states its caller set, and changes them step by step.
constexpr uint32_t kWidth = 640, kHeight = 480;

// Takes 0xRRGGBB, ignores the top byte and sets alpha to 1, so 0x669999 becomes (0.4, 0.6, 0.6,
// 1).
D3DCOLORVALUE Rgb(uint32_t rgb)
{
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

// The direction is the way the light travels, so a negative y shines downwards. It is normalised
// in the by-value copy and callers may pass any non-zero length. Specular stays zero from the
// empty initialiser.
D3DLIGHT8 Light(uint32_t diffuse, uint32_t ambient, D3DXVECTOR3 direction)
{
    D3DLIGHT8 l{};
    l.Type = D3DLIGHT_DIRECTIONAL;
    l.Diffuse = Rgb(diffuse);
    l.Ambient = Rgb(ambient);
    D3DXVec3Normalize(&direction, &direction);
    l.Direction = D3DVECTOR{direction.x, direction.y, direction.z};
    l.Range = 1000;
    return l;
}

// SetRenderState takes only a 32-bit integer, and fog density must arrive as the float's raw bits.
// A plain cast would turn 0.003f into 0; 1.0f passes here as 0x3F800000.
uint32_t FloatBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Channels are ints so that the test can add three of them or subtract them without wrapping.
struct Rgb8 {
    int r, g, b;
};

// Drops the alpha byte, so 0xFF103838 and 0x103838 both give (16, 56, 56).
Rgb8 Split(uint32_t argb) { return {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)}; }

// One spot's lake world, loaded as the stage loads it, and drawn as the
// spot passes draw it (the sky is a gradient standing in for the dome).
class LakeScene {
public:
    // Only remembers its arguments. The device is borrowed and must outlive the scene, and nothing
    // can be drawn until Load has succeeded.
    LakeScene(IDirect3DDevice8* device, int spot) : m_Device(device), m_Spot(spot) {}

    // Returns false at the first object that fails, since the && chains stop there and leave the
    // later ones unloaded. The loaders differ in how they report success: the bed returns 1 and
    // the reflection target returns 0, hence the explicit comparisons.
    bool Load()
    {
        char folder[32], mpk[32], tpk[32];
        std::snprintf(folder, sizeof folder, "Data\\Point%d\\", m_Spot);
        std::snprintf(mpk, sizeof mpk, "point%d.mpk", m_Spot);
        std::snprintf(tpk, sizeof tpk, "point%d.tpk", m_Spot);
        m_Folder = folder;
        m_Models.SetFolder(folder);
        m_Models.SetPackName(mpk);
        m_Textures.SetFolder(folder);
        m_Textures.SetPackName(tpk);
        bool ok = m_Ground.Load(m_Device, "gd.xop", &m_Models, &m_Textures) &&
                  m_Fx.Load(m_Device, m_Spot, &m_Models, &m_Textures, m_Spot == 3) &&
                  m_SeeThrough.Load(m_Device, "ugl.xop", &m_Models, &m_Textures) &&
                  m_Background.Load(m_Device, "bg.xop", &m_Models, &m_Textures) &&
                  m_Trees.Load(m_Device, "ln.xop", &m_Models, &m_Textures) &&
                  m_Bottom.Load(m_Device, "ug_%02d.xop", &m_Models, &m_Textures) == 1;
        if (!ok) {
            return false;
        }
        // The spot's own files have to be loaded before this point, because the next lines replace
        // the pack names and the texture folder they were found with.
        m_Models.SetPackName("");
        m_Textures.SetPackName("");
        m_Textures.SetFolder("Data\\Cmn\\");
        m_Shared.SetFolder("Data\\Cmn\\");
        m_SharedModels.SetFolder("Data\\Cmn\\");
        // Spots 2 and 4 have the wider boat area, so their water gets other grid arguments: 7 * 30
        // = 210 against 3 * 45 = 135 for the rest.
        const bool large = m_Spot == 2 || m_Spot == 4;
        ok = m_Effects.Load(m_Device, &m_Shared) && m_Structures.LoadKinds(m_Device, &m_SharedModels, &m_Shared) &&
             m_Structures.PlaceInstances(folder) && m_Path.Load(folder) &&
             m_Water.Create(m_Device, large ? 7 : 3, large ? 7 : 3, large ? 30.0f : 45.0f, large ? 30.0f : 45.0f,
                            &m_Shared) &&
             m_Reflection.Create(m_Device) == 0;
        EXPECT_TRUE(ok) << "the common objects";
        // Only spot 1 loads the waterfall. Elsewhere the member stays unloaded, which is why each
        // update and draw of it is guarded by the same test.
        if (ok && m_Spot == 1) {
            m_Models.SetFolder("data\\point1\\");
            ok = m_Waterfall.Load(m_Device, "data\\point1\\", &m_Models, &m_Textures, &m_Shared);
            EXPECT_TRUE(ok) << "the waterfall";
        }
        return ok;
    }

    // Ripples and splashes around a point on the water, some steps old.
    void Stir(float x, float z)
    {
        // Spawning and updating are interleaved so that the ripples differ in age: with the six
        // updates after the splash, the first has been through 6 * 8 + 6 = 54 updates and the last
        // through 14. They run from x - 2 to x + 1.5 and alternate between z and z + 1.5.
        for (int i = 0; i < 6; ++i) {
            m_Effects.SpawnRipple(x + 0.7f * i - 2, 0, z + (i % 2) * 1.5f, 1);
            for (int s = 0; s < 8; ++s) {
                m_Effects.Update();
            }
        }
        m_Effects.SpawnLandingSplash(x, 0, z);
        for (int s = 0; s < 6; ++s) {
            m_Effects.Update();
        }
        // The puff and the bubble come after the last update of the effects, so they are drawn
        // just as they were spawned.
        m_Effects.SpawnSandPuff(x, -2, z + 3);
        m_Effects.SpawnBubble(x, -1.5f, z + 2, 0.05f);
        if (m_Spot == 1) {
            D3DXMATRIX listener;
            D3DXMatrixTranslation(&listener, 0.1f, 0, 0.1f);
            for (int s = 0; s < 40; ++s) {
                m_Waterfall.Update(0.0025f, 0.005f, listener);
            }
        }
    }

    // Must run before any draw method, as it gives m_View its first value. It sets the projection
    // on the device but not the view, which each draw sets itself because the reflection needs a
    // different one.
    void Look(const D3DXVECTOR3& eye, const D3DXVECTOR3& target)
    {
        m_Eye = eye;
        m_Target = target;
        D3DXVECTOR3 up(0, 1, 0);
        D3DXMatrixLookAtLH(&m_View, &eye, &target, &up);
        // The vertical field of view is 50 degrees in radians. The aspect ratio is written out and
        // has to follow kWidth and kHeight if they change.
        D3DXMatrixPerspectiveFovLH(&m_Projection, 0.87266463f, 640.0f / 480.0f, 0.1f, 400.0f);
        m_Device->SetTransform(D3DTS_PROJECTION, &m_Projection);
        CBillboard board;
        board.SetFacingMatrix(m_View);
        board.SetUprightRotation(m_View);
        // Visibility is worked out for this view only, so a moved camera needs a new Look before
        // the structures are drawn.
        m_Structures.UpdateVisibility(m_View);
    }

    // The common starting point of DrawAbove and DrawUnder. It sets the blend factors but leaves
    // blending itself, culling and the fog switch alone, so each pass must set those before its
    // first draw.
    void Defaults()
    {
        IDirect3DDevice8* d = m_Device;
        d->SetRenderState(D3DRS_LIGHTING, 1);
        d->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        d->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        d->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        // With the comparison below, pixels with alpha under 8 of 255 are discarded and write no
        // depth, so cut-out textures keep their holes even where blending is off.
        d->SetRenderState(D3DRS_ALPHAREF, 8);
        d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        for (uint32_t stage = 0; stage < 2; ++stage) {
            d->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
            d->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        }
        d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
        d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        // Squared exponential fog keeps e^-(distance * density)^2 of a pixel's own colour. At
        // density 0.1, 10 units away leaves about 37 percent and 20 units about 2 percent; at
        // 0.003, 100 units still leaves about 91 percent.
        d->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_EXP2);
        d->LightEnable(0, 1);
    }

    void AboveFog() { Fog(0xFF808080u, 0.003f); }
    // The colours must match UnderColour, so that the distant bed fades into the cleared
    // background without a visible edge.
    void UnderFog() { Fog(m_Spot <= 2 ? 0xFF103838u : 0xFF102030u, 0.1f); }
    void Fog(uint32_t colour, float density)
    {
        m_Device->SetRenderState(D3DRS_FOGCOLOR, colour);
        m_Device->SetRenderState(D3DRS_FOGDENSITY, FloatBits(density));
    }
    void SunLight() { SetLight(Light(0xF0F0F0, 0xA0A0A0, D3DXVECTOR3(-0.5f, -0.7f, 0.5f))); }
    void UnderLight() { SetLight(Light(0x669999, 0x4C664C, D3DXVECTOR3(-0.5f, -0.7f, 0.5f))); }
    // Light slot 0 is the only one used, so each call replaces the previous light for the lit
    // draws that follow.
    void SetLight(const D3DLIGHT8& l) { m_Device->SetLight(0, &l); }
    uint32_t UnderColour() const { return m_Spot <= 2 ? 0xFF103838u : 0xFF102030u; }

    // The sky: a gradient where nothing else was drawn.
    void Sky()
    {
        IDirect3DDevice8* d = m_Device;
        d->SetTexture(0, nullptr);
        uint32_t cull = 0;
        // The cull mode is saved and put back because the callers draw the background right after
        // the sky and rely on the mode they had set.
        d->GetRenderState(D3DRS_CULLMODE, &cull);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // Just in front of the cleared depth of 1, so the quad passes the depth test only where
        // nothing nearer was drawn. With the 0.1 to 400 projection this depth lies about 385 units
        // away.
        const float z = 0.99999f;
        // Screen coordinates are shifted by half a pixel because Direct3D 8 puts pixel centres on
        // whole numbers. The two upper corners share one colour and the two lower ones another,
        // which makes the gradient vertical.
        RhwVertex q[4] = {{-0.5f, -0.5f, z, 1, 0xFF5C8FD0u, 0, 0},
                          {kWidth - 0.5f, -0.5f, z, 1, 0xFF5C8FD0u, 1, 0},
                          {-0.5f, kHeight - 0.5f, z, 1, 0xFFD8E4EEu, 0, 1},
                          {kWidth - 0.5f, kHeight - 0.5f, z, 1, 0xFFD8E4EEu, 1, 1}};
        // The code is the vertex format flags for a transformed position, a diffuse colour and one
        // texture coordinate set (0x004 + 0x040 + 0x100), and must match the layout of RhwVertex.
        d->SetVertexShader(0x144);
        d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(RhwVertex));
        d->SetRenderState(D3DRS_CULLMODE, cull);
    }

    // Mirrors the camera in the water plane y = 0 instead of flipping the world: an eye at 1.98
    // looking at 1.6 becomes -1.98 looking at -1.6. The geometry keeps its winding, so the culling
    // is the same as for the direct view.
    void RenderReflection()
    {
        IDirect3DDevice8* d = m_Device;
        D3DXVECTOR3 eye(m_Eye.x, -m_Eye.y, m_Eye.z), target(m_Target.x, -m_Target.y, m_Target.z), up(0, 1, 0);
        D3DXMATRIX view;
        D3DXMatrixLookAtLH(&view, &eye, &target, &up);
        d->SetTransform(D3DTS_VIEW, &view);
        // If the target can't be opened, the pass is skipped without an error and the texture
        // isn't redrawn. The mirrored view is already on the device by then, so the caller has to
        // set its own view in either case.
        if (FAILED(m_Reflection.BeginScene())) {
            return;
        }
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, UnderColour(), 1.0f, 0);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        d->SetRenderState(D3DRS_LIGHTING, 1);
        d->SetRenderState(D3DRS_FOGENABLE, 1);
        m_Trees.Draw(d);
        d->SetRenderState(D3DRS_LIGHTING, 0);
        m_Ground.Draw(d);
        if (m_Spot <= 2) {
            m_Fx.DrawAll(d);
        } else {
            // From spot 3 on the third mesh is left out here, because DrawAbove draws it with the
            // bed under the water.
            m_Fx.DrawFirstTwo(d);
        }
        if (m_Spot == 1) {
            m_Waterfall.Draw(d, 0);
        }
        // Fog would tint the sky, and written depth would let it hide distant background, so both
        // are off around it.
        d->SetRenderState(D3DRS_FOGENABLE, 0);
        d->SetRenderState(D3DRS_ZWRITEENABLE, 0);
        Sky();
        d->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        d->SetRenderState(D3DRS_FOGENABLE, 1);
        d->SetRenderState(D3DRS_LIGHTING, 1);
        // The background is blended, so it has to come after the sky that shows through it.
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        m_Background.Draw(d);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        m_Reflection.EndScene();
    }

    void DrawAbove()
    {
        IDirect3DDevice8* d = m_Device;
        Defaults();
        AboveFog();
        // The reflection has a scene of its own and must be finished before this one begins;
        // DrawGrid reads its texture further down.
        RenderReflection();
        d->BeginScene();
        // Replaces the mirrored view that RenderReflection left on the device.
        d->SetTransform(D3DTS_VIEW, &m_View);
        // The see-through: the bed under the water.
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, UnderColour(), 1.0f, 0);
        UnderLight();
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        d->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        d->SetRenderState(D3DRS_FOGENABLE, 1);
        m_SeeThrough.Draw(d);
        d->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        if (m_Spot >= 3) {
            d->SetRenderState(D3DRS_LIGHTING, 0);
            // Drawn before the water grid so that the reflection is laid over it, unlike the first
            // two meshes, which come after the water.
            m_Fx.DrawThird(d);
            d->SetRenderState(D3DRS_LIGHTING, 1);
        }
        d->SetRenderState(D3DRS_LIGHTING, 0);
        d->SetRenderState(D3DRS_FOGENABLE, 0);
        // Without the depth buffer, the underwater effects and the water grid cover the bed by
        // drawing order alone and leave no depth behind. Moving them later would paint them over
        // the banks and trees.
        d->SetRenderState(D3DRS_ZENABLE, 0);
        // Adds the source squared to the picture, so a channel of 0.5 adds 0.25 and black adds
        // nothing. The usual factors must be restored before the water grid is blended.
        d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCCOLOR);
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        m_Effects.DrawUnderwater(d);
        d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        d->SetRenderState(D3DRS_FOGENABLE, 1);
        // The reflection over it.
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        SetLight(Light(0xFFFFFF, 0, D3DXVECTOR3(-1, -1, -1)));
        m_Water.DrawGrid(d, m_Reflection.Texture());
        // Everything above the water.
        d->SetRenderState(D3DRS_ZENABLE, 1);
        d->SetRenderState(D3DRS_LIGHTING, 1);
        SunLight();
        // Banks and trees are drawn without blending and write depth, so the sky and background
        // that follow fill only what they leave open.
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        d->SetRenderState(D3DRS_LIGHTING, 0);
        m_Ground.Draw(d);
        if (m_Spot <= 2) {
            m_Fx.DrawAll(d);
        } else {
            m_Fx.DrawFirstTwo(d);
        }
        if (m_Spot == 1) {
            m_Waterfall.Draw(d, 0);
        }
        d->SetRenderState(D3DRS_LIGHTING, 1);
        m_Trees.Draw(d);
        d->SetRenderState(D3DRS_FOGENABLE, 0);
        d->SetRenderState(D3DRS_LIGHTING, 0);
        d->SetRenderState(D3DRS_ZWRITEENABLE, 0);
        Sky();
        d->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        d->SetRenderState(D3DRS_LIGHTING, 1);
        d->SetRenderState(D3DRS_FOGENABLE, 1);
        m_Background.Draw(d);
        // Ripples and splashes come last and write no depth, so overlapping ones don't cut holes
        // in each other.
        d->SetRenderState(D3DRS_ZWRITEENABLE, 0);
        d->SetRenderState(D3DRS_LIGHTING, 0);
        d->SetRenderState(D3DRS_FOGENABLE, 0);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        m_Effects.DrawSurface(d);
        d->SetRenderState(D3DRS_LIGHTING, 1);
        d->SetRenderState(D3DRS_FOGENABLE, 1);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        d->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        d->EndScene();
    }

    // The reflection texture over the whole picture (to look at it).
    void DrawReflectionTexture()
    {
        IDirect3DDevice8* d = m_Device;
        d->BeginScene();
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        d->SetRenderState(D3DRS_LIGHTING, 0);
        d->SetRenderState(D3DRS_FOGENABLE, 0);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        d->SetTexture(0, m_Reflection.Texture());
        DrawRhwQuad(d, 0, 0, 256, 256, 0xFFFFFFFFu);
        d->SetTexture(0, nullptr);
        d->EndScene();
    }

    // Draws no reflection and needs only a preceding Look. The banks get the sun's light and the
    // bed the dimmer underwater light, both in the dense underwater fog.
    void DrawUnder()
    {
        IDirect3DDevice8* d = m_Device;
        Defaults();
        d->BeginScene();
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, UnderColour(), 1.0f, 0);
        d->SetTransform(D3DTS_VIEW, &m_View);
        SunLight();
        UnderFog();
        d->SetRenderState(D3DRS_FOGENABLE, 1);
        d->SetRenderState(D3DRS_LIGHTING, 1);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        m_Ground.Draw(d);
        if (m_Spot >= 3) {
            d->SetRenderState(D3DRS_LIGHTING, 0);
        }
        m_Fx.DrawAll(d);
        if (m_Spot == 1) {
            // The second argument differs from the 0 passed in the views from above and in the
            // reflection.
            m_Waterfall.Draw(d, 1);
        }
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        // The surface effects write no depth, so the bed and structures drawn later replace them
        // where they share a pixel.
        d->SetRenderState(D3DRS_ZWRITEENABLE, 0);
        d->SetRenderState(D3DRS_LIGHTING, 0);
        d->SetRenderState(D3DRS_FOGENABLE, 0);
        m_Effects.DrawSurface(d);
        d->SetRenderState(D3DRS_LIGHTING, 1);
        d->SetRenderState(D3DRS_FOGENABLE, 1);
        d->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        UnderLight();
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        // The bed is drawn solid: with the alpha test and blending both off, its texture's alpha
        // can't open holes in it. The test goes back on for the structures.
        d->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        m_Bottom.Draw(d);
        d->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        d->SetRenderState(D3DRS_LIGHTING, 0);
        m_Structures.Draw(d);
        d->SetRenderState(D3DRS_LIGHTING, 1);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        // The surface is blended over the finished bed and structures, and writes no depth so that
        // the underwater effects after it aren't hidden behind it.
        d->SetRenderState(D3DRS_ZWRITEENABLE, 0);
        // This light travels straight up, so it reaches faces whose normals point down, at full
        // strength for (0, -1, 0).
        SetLight(Light(0xCCCCCC, 0, D3DXVECTOR3(0, 1, 0)));
        m_Water.Draw(d);
        d->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        d->SetRenderState(D3DRS_LIGHTING, 0);
        // Fog must be off for additive blending, or each particle would add the fog colour to the
        // picture as well.
        d->SetRenderState(D3DRS_FOGENABLE, 0);
        d->SetRenderState(D3DRS_ZWRITEENABLE, 0);
        d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCCOLOR);
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        m_Effects.DrawUnderwater(d);
        d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        d->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        d->SetRenderState(D3DRS_LIGHTING, 1);
        d->SetRenderState(D3DRS_FOGENABLE, 1);
        d->EndScene();
    }

    // Public because the test takes the fly-through's first camera from the path and looks up a
    // structure to aim at.
    CCameraPath m_Path;
    CLakeBottom m_Bottom;
    CStructureSet m_Structures;

private:
    IDirect3DDevice8* m_Device;
    int m_Spot;
    std::string m_Folder;
    // The first library of each kind is redirected during Load, while m_SharedModels and m_Shared
    // stay on the common folder.
    CModelLibrary m_Models, m_SharedModels;
    CTextureLibrary m_Textures, m_Shared;
    CStaticModel m_Ground, m_SeeThrough, m_Background, m_Trees;
    CStageFxMeshes m_Fx;
    CWaterEffects m_Effects;
    CWaterSurface m_Water;
    CRenderTexture m_Reflection;
    CWaterfall m_Waterfall;
    D3DXMATRIX m_View, m_Projection;
    D3DXVECTOR3 m_Eye{0, 0, 0}, m_Target{0, 0, 1};
};

class LakeSpotGlTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running, so machines without GL report a
        // skip and not a failure.
        if (!m_Gl.Create(kWidth, kHeight)) {
            GTEST_SKIP() << "no headless GL here";
        }
        ASSERT_TRUE(m_Cwd.Ok());
    }

    // Reads back whatever was drawn last and returns it row by row from the top, so the pixel (x,
    // y) is at y * kWidth + x. The spot number in the file name keeps the five runs from
    // overwriting each other's pictures.
    std::vector<uint32_t> Capture(const char* name)
    {
        std::vector<uint32_t> argb;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(GfxCaptureRenderTarget(m_Gl.Device(), &argb, &w, &h));
        char path[256];
        std::snprintf(path, sizeof path, "%s/lake_pictures/spot%d_%s.png", TARNWICK_DATA_ROOT, GetParam(), name);
        std::error_code ec;
        // The error code overload doesn't throw, and an existing folder is fine; if the folder
        // can't be made, the failed write below reports it.
        std::filesystem::create_directories(std::string(TARNWICK_DATA_ROOT) + "/lake_pictures", ec);
        EXPECT_TRUE(WritePngPicture(path, argb, w, h)) << path;
        return argb;
    }

    GlTestDevice m_Gl;
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};
};

} // namespace

TEST_P(LakeSpotGlTest, DrawsTheSpotFromThePathTheBoatAndUnderWater)
{
    const int spot = GetParam();
    // A local of the test body, so the scene is destroyed before the fixture's device.
    LakeScene scene(m_Gl.Device(), spot);
    ASSERT_TRUE(scene.Load());
    // Spot 4 starts its boat away from the centre; LakeSpotDataTest checks that both starting
    // points lie inside the boat area.
    const float bx = spot == 4 ? -16.0f : 0.1f, bz = spot == 4 ? 5.05f : 0.1f;
    // Nine units ahead of the boat, in the direction the boat camera looks.
    scene.Stir(bx, bz + 9);

    D3DXVECTOR3 eye, target;
    scene.m_Path.GetEye(&eye);
    scene.m_Path.GetTarget(&target);
    scene.Look(eye, target);
    scene.DrawAbove();
    std::vector<uint32_t> path = Capture("path_start");

    // The camera drops 0.38 over 4.22 units, about 5 degrees, which leaves sky at the top of the
    // picture and near water at the bottom.
    scene.Look(D3DXVECTOR3(bx, 1.98f, bz - 1.22f), D3DXVECTOR3(bx, 1.6f, bz + 3));
    scene.DrawAbove();
    std::vector<uint32_t> boat = Capture("boat_start");
    if (spot == 1) {
        // The river's falls, seen across the water from out along the
        // river's line: their white water stands in the middle.
        const float a = lakespots::kRiverAngle, r = 30;
        scene.Look(D3DXVECTOR3(r * std::sin(a), 2.5f, r * std::cos(a)),
                   D3DXVECTOR3(52 * std::sin(a), 3, 52 * std::cos(a)));
        scene.DrawAbove();
        std::vector<uint32_t> falls = Capture("falls");
        int white = 0;
        // The window is 160 by 120 pixels, so 2000 white ones are about a tenth of it. It ends at
        // half height, where the sky gradient has reached a red of only 154; further down, from
        // about row 302, plain sky would pass the 170 limit and be counted.
        for (uint32_t y = kHeight / 4; y < kHeight / 2; ++y) {
            for (uint32_t x = kWidth * 3 / 8; x < kWidth * 5 / 8; ++x) {
                Rgb8 c = Split(falls[y * kWidth + x]);
                white += c.r > 170 && c.g > 170 && c.b > 170 ? 1 : 0;
            }
        }
        EXPECT_GT(white, 2000) << "the falls' white water";
    }

    // Under water, looking at the spot's first boulder or stump from a few
    // steps away, as the camera follows a lure along the bed.
    D3DXVECTOR3 at(bx, -4, bz + 8);
    // Takes the first instance of kind 2, or of kind 3 if there is none. A spot with neither keeps
    // the point 8 units ahead of the boat at a depth of 4.
    for (int32_t kind : {2, 3}) {
        if (scene.m_Structures.InstanceCount(kind) > 0) {
            at = scene.m_Structures.Instances(kind)[0].position;
            break;
        }
    }
    D3DXVECTOR3 toCentre(-at.x, 0, -at.z);
    D3DXVec3Normalize(&toCentre, &toCentre);
    // Steps back towards the lake's centre, which keeps the camera over the water and off the
    // bank.
    D3DXVECTOR3 from = at + toCentre * 5.0f;
    // Keeps the camera at least 0.6 under the surface: an object at -4 gives -2.2, while one at
    // -1.5 would give 0.3 and is held at -0.6.
    from.y = std::fmin(at.y + 1.8f, -0.6f);
    scene.Look(from, at + D3DXVECTOR3(0, 0.5f, 0));
    scene.DrawUnder();
    std::vector<uint32_t> under = Capture("under_water");

    // From behind the boat: the near water below, darker and bluer than
    // the sky at the top of the picture.
    Rgb8 water = Split(boat[(kHeight - 20) * kWidth + kWidth / 2]);
    // Ten rows from the top this view points about 19 degrees above the horizon, while the water
    // sample, 20 rows from the bottom, points about 28 degrees below it.
    Rgb8 sky = Split(boat[10 * kWidth + kWidth / 2]);
    EXPECT_LT(water.r + water.g + water.b, sky.r + sky.g + sky.b) << "water below the sky";
    // Under water: the bed ahead, lit, not the clear colour.
    Rgb8 bed = Split(under[(kHeight * 7 / 8) * kWidth + kWidth / 2]);
    // Repeats the colours of UnderColour without the alpha byte, which Split ignores; the two must
    // be changed together.
    Rgb8 clear = Split(spot <= 2 ? 0x103838 : 0x102030);
    // The fog fades to this same clear colour, so the check fails both when no bed is drawn and
    // when it lies too deep in the fog to be seen.
    EXPECT_GT(std::abs(bed.r - clear.r) + std::abs(bed.g - clear.g) + std::abs(bed.b - clear.b), 12) << "the bed";
    (void)path;
}

// Each value runs as a test of its own with a fresh device. GoogleTest numbers them from 0 by
// default, so spot 1 is reported with the suffix /0.
INSTANTIATE_TEST_SUITE_P(Spots, LakeSpotGlTest, ::testing::Values(1, 2, 3, 4, 5));
