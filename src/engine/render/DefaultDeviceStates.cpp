/*
 * Writes a fixed baseline of fixed-function and shader state straight to the device, keeping
 * nothing itself and checking no result. Only the projection depends on the caller, through the
 * viewport's aspect. States not named here keep whatever value the device already has.
 */
#include "engine/render/DefaultDeviceStates.h"

#include "engine/render/Camera.h"
#include "host/dx/DxMath.h"

void SetDefaultDeviceStates(IDirect3DDevice8* device, const D3DVIEWPORT8& viewport)
{
    D3DXMATRIX projection;
    // The viewport's height must not be zero, since it divides the width.
    D3DXMatrixPerspectiveFovLH(&projection, CAMERA_FOV_Y,
                               static_cast<float>(viewport.Width) / static_cast<float>(viewport.Height), 0.1f, 400.0f);
    device->SetTransform(D3DTS_PROJECTION, &projection);

    D3DLIGHT8 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = D3DCOLORVALUE{0.7f, 0.7f, 0.7f, 1.0f};
    light.Ambient = D3DCOLORVALUE{0.3f, 0.3f, 0.3f, 1.0f};
    // A directional light shines by its direction alone; Direct3D ignores its position and range.
    light.Position = D3DVECTOR{10.0f, 10.0f, 10.0f};
    D3DXVECTOR3 direction(-1.0f, -1.0f, -1.0f);
    // Each component becomes about -0.577, giving unit length; a longer vector would brighten the
    // lighting.
    D3DXVec3Normalize(&direction, &direction);
    light.Direction = D3DVECTOR{direction.x, direction.y, direction.z};
    light.Range = 1000.0f;
    device->SetLight(0, &light);
    device->LightEnable(0, 1);

    device->SetRenderState(D3DRS_LIGHTING, 1);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_SPECULARENABLE, 0);
    device->SetRenderState(D3DRS_DITHERENABLE, 1);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    for (uint32_t stage = 0; stage < 2; ++stage) {
        device->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    }
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    // With greater-or-equal, an alpha of 8 out of 255 is still drawn and 7 is dropped.
    device->SetRenderState(D3DRS_ALPHAREF, 8);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    // These are only the factors: blending takes effect once D3DRS_ALPHABLENDENABLE is on, which
    // is not set here.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Likewise the fog's mode and colour are chosen without switching fog on.
    device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_EXP2);
    device->SetRenderState(D3DRS_FOGCOLOR, 0xFFFFFFFFu);

    const float c0[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float c1[4] = {1.0f, 0.5f, 0.75f, 0.1f};
    device->SetVertexShaderConstant(0, c0, 1);
    device->SetVertexShaderConstant(1, c1, 1);
}
