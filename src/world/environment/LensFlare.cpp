/*
 * Draws a sun sprite and a row of ghosts on the line from the sun through the middle of a 640 by
 * 480 screen. SetSunScreenPos places and colours the sprites, so it must run after a colour change
 * for the change to show. ReadProbe looks up the sun's place in a small probe texture and sets
 * m_SunClear, without which DrawGhosts draws nothing; both draw methods also need m_Visible.
 * Device objects lost in a reset are dropped by InvalidateDeviceObjects and made again by
 * RestoreDeviceObjects.
 */
#include "world/environment/LensFlare.h"

#include <cmath>
#include <cstdio>

#include "engine/render/MathHelpers.h"
#include "engine/render/TextureLibrary.h"
#include "host/dx/D3DXRenderToSurface.h"
#include "host/dx/D3DXTexture.h"

// Each step factor counts from the ghost before, not from the sun, so a change to one entry moves
// all that follow it. The half size must stay half the size or the ghost sits off the line.
const LensFlareGhost LENS_FLARE_GHOSTS[LENS_FLARE_GHOST_COUNT] = {
    {16, 8, 1.8f, 1}, {96, 48, 0.3f, 2}, {64, 32, 0.8f, 0}, {32, 16, 1.2f, 2},
    {12, 6, 0.5f, 1}, {8, 4, 0.2f, 0},   {32, 16, 1.5f, 1}, {64, 32, 1.0f, 0},
};

const float g_FlarePresetColours[3][3] = {{255, 255, 100}, {255, 255, 255}, {200, 180, 90}};
// The distance from the middle of the screen to a corner, 400.
const float g_FlareFadeDistance = std::sqrt(320.0f * 320.0f + 240.0f * 240.0f);

namespace {

constexpr float kSunSize = 400.0f;
constexpr uint32_t kAllColourWrites = 0xF;

// Two triangles in strip order, 200 by 200 in the plane y = 0.
const FlareQuadVertex kWaterQuad[4] = {
    {100, 0, 100, 0xFFFFFFFF},
    {-100, 0, 100, 0xFFFFFFFF},
    {100, 0, -100, 0xFFFFFFFF},
    {-100, 0, -100, 0xFFFFFFFF},
};

uint32_t Channel(float v) { return static_cast<uint32_t>(static_cast<int32_t>(v)) & 0xFF; }

// The top byte stays 0, so that SetSunScreenPos can add its own alpha.
D3DCOLOR PackRgb(float r, float g, float b) { return Channel(r) * 0x10000u + Channel(g) * 0x100u + Channel(b); }

} // namespace

int32_t LensFlareProjectSun(const D3DXVECTOR3& sun, const D3DXMATRIX& view, const D3DXMATRIX& projection, float* x,
                            float* y)
{
    D3DXVECTOR3 p;
    TransformCoord(&p, sun, view);
    // Tested in view space first, because a point behind the camera can also project to a place on
    // the screen. The negated test refuses a NaN too.
    if (!(p.z > 0.0f)) return 0;
    D3DXMATRIX toScreen;
    D3DXMatrixMultiply(&toScreen, &view, &projection);
    D3DXMatrixMultiply(&toScreen, &toScreen, &g_ScreenMatrix640);
    TransformCoord(&p, sun, toScreen);
    // The outputs are written only on success; otherwise the caller's values stand.
    if (!(p.x > 0.0f && p.x < 639.0f && p.y > 0.0f && p.y < 479.0f)) return 0;
    *x = p.x;
    *y = p.y;
    return 1;
}

CLensFlare::CLensFlare() = default;

CLensFlare::~CLensFlare() { Release(); }

const FlareQuadVertex* CLensFlare::WaterQuad() { return kWaterQuad; }

HRESULT CLensFlare::Load(IDirect3DDevice8* device, CTextureLibrary* textures)
{
    if (!device || !textures) return E_FAIL;
    Release();
    textures->SetPackName("lnz.tpk");
    m_SunTexture = textures->GetTexture(device, "lnz_00.dds", 1);
    bool ok = m_SunTexture != nullptr;
    for (int32_t i = 0; ok && i < 3; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "lnz_%02d.dds", i + 1);
        m_GhostTextures[i] = textures->GetTexture(device, name, 1);
        ok = m_GhostTextures[i] != nullptr;
    }
    textures->SetPackName("");
    if (!ok) return E_FAIL;

    for (int32_t i = 0; i < LENS_FLARE_GHOST_COUNT; ++i) {
        float size = LENS_FLARE_GHOSTS[i].size;
        m_GhostSprites[i].Create(device, size, size, 0, 0, 1, 1);
    }
    m_SunSprite.Create(device, kSunSize, kSunSize, 0.01f, 0.01f, 0.99f, 0.99f);

    // A managed texture outlives a device reset, so only its renderer has to be made again.
    // ReadProbe counts on this format's two bytes per texel.
    HRESULT hr = D3DXCreateTexture(device, LENS_FLARE_PROBE_SIZE, LENS_FLARE_PROBE_SIZE, 1, 0, D3DFMT_R5G6B5,
                                   D3DPOOL_MANAGED, &m_ProbeTexture);
    if (SUCCEEDED(hr)) hr = m_ProbeTexture->GetSurfaceLevel(0, &m_ProbeSurface);
    if (SUCCEEDED(hr)) hr = CreateProbeRenderer(device);
    if (FAILED(hr)) return hr;

    D3DCAPS8 caps;
    hr = device->GetDeviceCaps(&caps);
    if (FAILED(hr)) return hr;
    // Decides for good which way DrawDepthMark works, and whether a spare target is needed at all.
    m_ColourWriteMasking = (caps.PrimitiveMiscCaps & D3DPMISCCAPS_COLORWRITEENABLE) != 0;
    if (!m_ColourWriteMasking) {
        hr = CreateSpareTarget(device);
        if (FAILED(hr)) return hr;
    }

    m_Fade = CPresetFade{};
    m_Visible = 0;
    m_ProbeToggle = 0;
    m_SunClear = 0;
    return 0;
}

HRESULT CLensFlare::CreateProbeRenderer(IDirect3DDevice8* device)
{
    // Released first because RestoreDeviceObjects calls this again on a live object.
    SafeRelease(m_ProbeRenderer);
    if (!m_ProbeSurface) return E_FAIL;
    D3DSURFACE_DESC desc;
    HRESULT hr = m_ProbeSurface->GetDesc(&desc);
    if (FAILED(hr)) return hr;
    return D3DXCreateRenderToSurface(device, desc.Width, desc.Height, desc.Format, 0, D3DFMT_UNKNOWN, &m_ProbeRenderer);
}

HRESULT CLensFlare::CreateSpareTarget(IDirect3DDevice8* device)
{
    SafeRelease(m_SpareSurface);
    SafeRelease(m_SpareTarget);
    IDirect3DSurface8* target = nullptr;
    HRESULT hr = device->GetRenderTarget(&target);
    if (FAILED(hr)) return hr;
    D3DSURFACE_DESC desc;
    hr = target->GetDesc(&desc);
    // GetRenderTarget added a reference; it is given back before the result is checked, so a
    // failure does not leak it.
    target->Release();
    if (FAILED(hr)) return hr;
    // The same size and format as the current target, so that it can be paired with the current
    // depth buffer. A default-pool texture must be released before the device is reset.
    hr = device->CreateTexture(desc.Width, desc.Height, 1, D3DUSAGE_RENDERTARGET, desc.Format, D3DPOOL_DEFAULT,
                               &m_SpareTarget);
    if (SUCCEEDED(hr)) hr = m_SpareTarget->GetSurfaceLevel(0, &m_SpareSurface);
    if (FAILED(hr)) {
        SafeRelease(m_SpareSurface);
        SafeRelease(m_SpareTarget);
    }
    return hr;
}

void CLensFlare::SetPreset(int32_t index)
{
    if (index < 0 || index > 2) return;
    const float* c = g_FlarePresetColours[index];
    m_Colour = PackRgb(c[0], c[1], c[2]);
    // The next fade starts from the colour shown, as the fogs' and lights'
    // do: a day that starts at midday or in the evening fades on from there.
    m_Fade.m_State = index;
    m_Fade.m_From = index;
}

void CLensFlare::StartNextPreset() { m_Fade.Start(); }

void CLensFlare::UpdateFade()
{
    if (!m_Fade.Step(LENS_FLARE_FADE_STEP)) return;
    const float fade = m_Fade.m_Fade;
    const float* from = g_FlarePresetColours[m_Fade.m_From];
    const float* to = g_FlarePresetColours[m_Fade.m_To];
    float mixed[3];
    for (int k = 0; k < 3; ++k)
        mixed[k] = (1.0f - fade) * to[k] + fade * from[k];
    // Halfway from the first preset to the second, blue is 0.5 x 255 + 0.5 x 100 = 177.5, cut to
    // 177.
    m_Colour = PackRgb(mixed[0], mixed[1], mixed[2]);
}

uint32_t CLensFlare::AlphaAt(float x, float y)
{
    float dx = 320.0f - x, dy = 240.0f - y;
    float distance = std::sqrt(dx * dx + dy * dy);
    // Full at the middle and 0 at the corners: a sun at (320, 0) is 240 away and gets 255 x 160 /
    // 400 = 102.
    float alpha = 255.0f * (g_FlareFadeDistance - distance) / g_FlareFadeDistance;
    if (!(alpha > 0.0f)) return 0;
    return alpha >= 255.0f ? 255u : static_cast<uint32_t>(alpha);
}

void CLensFlare::SetSunScreenPos(float x, float y)
{
    m_SunX = x;
    m_SunY = y;
    // A step is 0.2375 of the way to the middle. With the sun at x = 120 it is 47.5, so the first
    // ghost lies at 120 + 1.8 x 47.5 = 205.5 and the last, after factors that add up to 7.3, at
    // 466.75, well past the middle.
    const float stepX = (320.0f - x) * 0.125f * 1.9f;
    const float stepY = (240.0f - y) * 0.125f * 1.9f;
    const uint32_t alpha = AlphaAt(x, y) << 24;

    m_SunSprite.SetPosition(x - kSunSize / 2, y - kSunSize / 2, 1.0f, 1);
    // The mask keeps the colour out of the top byte, so the sum cannot disturb the alpha.
    m_SunSprite.SetColour(alpha + (m_Colour & 0xFFFFFF));
    m_SunSprite.Upload();

    float px = x, py = y;
    for (int32_t i = 0; i < LENS_FLARE_GHOST_COUNT; ++i) {
        const LensFlareGhost& g = LENS_FLARE_GHOSTS[i];
        px += g.stepFactor * stepX;
        py += g.stepFactor * stepY;
        m_GhostSprites[i].SetPosition(px - g.halfSize, py - g.halfSize, 0.0f, 1);
        // Ghosts stay white whatever the preset; only the sun takes m_Colour.
        m_GhostSprites[i].SetColour(alpha + 0xFFFFFF);
        m_GhostSprites[i].Upload();
    }
}

int32_t CLensFlare::IsProbeFrame()
{
    // Every call flips the toggle, so call this once a frame: the first call after Load can say
    // yes, the second says no.
    m_ProbeToggle = 1 - m_ProbeToggle;
    if (m_ProbeToggle != 1 || !m_ProbeRenderer) return 0;
    return m_Visible;
}

void CLensFlare::ProbeTexel(float x, float y, uint32_t* column, uint32_t* row)
{
    // The nearest texel as the rounding has it, held to 0 ... 15.
    auto texel = [](float v) {
        // The factors turn 640 by 480 into 16 by 16. A sun at (320, 200) gives 8.5 and about 7.17
        // here, so column 8 and row 7.
        float t = v + 0.5f;
        if (!(t >= 1.0f)) return 0u;
        return t >= 15.0f ? 15u : static_cast<uint32_t>(t);
    };
    *column = texel(x * 0.025f);
    *row = texel(y * 0.033333335f);
}

void CLensFlare::ReadProbe()
{
    if (!m_ProbeTexture) return;
    uint32_t column = 0, row = 0;
    ProbeTexel(m_SunX, m_SunY, &column, &row);
    D3DLOCKED_RECT locked;
    // When the lock fails, the last answer stays in force.
    if (FAILED(m_ProbeTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)) || !locked.pBits) return;
    // Rows are Pitch bytes apart, which may be more than the 32 bytes of their texels.
    const uint8_t* at = static_cast<const uint8_t*>(locked.pBits) + size_t(row) * locked.Pitch + column * 2;
    uint16_t texel = static_cast<uint16_t>(at[0] | (at[1] << 8));
    // Only a texel of exactly 0 counts as clear, so whatever is to hide the sun must leave another
    // value in the probe.
    m_SunClear = texel == 0 ? 1 : 0;
    m_ProbeTexture->UnlockRect(0);
}

void CLensFlare::DrawDepthMark(IDirect3DDevice8* device)
{
    auto drawQuad = [device]() {
        device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        device->SetTransform(D3DTS_WORLD, &g_IdentityMatrix);
        device->SetTexture(0, nullptr);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, kWaterQuad, sizeof(FlareQuadVertex));
    };
    if (m_ColourWriteMasking) {
        // Depth only; afterwards the colour writes in force before.
        uint32_t mask = kAllColourWrites;
        // A device may refuse to report the state; then all channels are switched back on.
        if (FAILED(device->GetRenderState(D3DRS_COLORWRITEENABLE, &mask))) mask = kAllColourWrites;
        device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
        drawQuad();
        device->SetRenderState(D3DRS_COLORWRITEENABLE, mask);
        return;
    }
    // Without colour-write masking the quad's colour goes to the spare target.
    if (!m_SpareSurface) return;
    IDirect3DSurface8* target = nullptr;
    IDirect3DSurface8* depth = nullptr;
    if (SUCCEEDED(device->GetRenderTarget(&target)) && SUCCEEDED(device->GetDepthStencilSurface(&depth)) &&
        SUCCEEDED(device->SetRenderTarget(m_SpareSurface, depth))) {
        drawQuad();
        // Put back at once, or the rest of the frame would go to the spare target.
        device->SetRenderTarget(target, depth);
    }
    // Both getters added references, which are given back even if a later call in the chain
    // failed.
    SafeRelease(target);
    SafeRelease(depth);
}

void CLensFlare::DrawSun(IDirect3DDevice8* device)
{
    if (!m_Visible || !device) return;
    // Comes first because it turns blending off and depth writes on, the opposite of what the sun
    // needs.
    DrawDepthMark(device);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetTexture(0, m_SunTexture);
    m_SunSprite.Draw(device);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
}

void CLensFlare::DrawGhosts(IDirect3DDevice8* device)
{
    if (!m_Visible || !m_SunClear || !device) return;
    // Without the depth test the ghosts lie over the whole scene. Blending is not set here, so
    // they rely on it being on, as DrawSun leaves it.
    device->SetRenderState(D3DRS_ZENABLE, 0);
    for (int32_t i = 0; i < LENS_FLARE_GHOST_COUNT; ++i) {
        device->SetTexture(0, m_GhostTextures[LENS_FLARE_GHOSTS[i].texture]);
        m_GhostSprites[i].Draw(device);
    }
    device->SetRenderState(D3DRS_ZENABLE, 1);
}

HRESULT CLensFlare::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    for (CSprite2D& ghost : m_GhostSprites) {
        HRESULT hr = ghost.RestoreDeviceObjects(device, 1);
        if (FAILED(hr)) return hr;
    }
    HRESULT hr = m_SunSprite.RestoreDeviceObjects(device, 1);
    if (FAILED(hr)) return hr;
    // Works from the probe surface, which InvalidateDeviceObjects keeps for this purpose.
    hr = CreateProbeRenderer(device);
    if (FAILED(hr)) return hr;
    return m_ColourWriteMasking ? 0 : CreateSpareTarget(device);
}

HRESULT CLensFlare::InvalidateDeviceObjects()
{
    for (CSprite2D& ghost : m_GhostSprites)
        ghost.InvalidateDeviceObjects();
    m_SunSprite.InvalidateDeviceObjects();
    SafeRelease(m_ProbeRenderer);
    // The surface goes before the texture it belongs to, and both before the reset, which fails
    // while default-pool objects remain.
    SafeRelease(m_SpareSurface);
    SafeRelease(m_SpareTarget);
    return 0;
}

void CLensFlare::Release()
{
    for (CSprite2D& ghost : m_GhostSprites)
        ghost.Release();
    m_SunSprite.Release();
    SafeRelease(m_ProbeRenderer);
    SafeRelease(m_ProbeSurface);
    SafeRelease(m_ProbeTexture);
    SafeRelease(m_SpareSurface);
    SafeRelease(m_SpareTarget);
    // Textures from the library are only forgotten here, not released.
    m_SunTexture = nullptr;
    for (IDirect3DTexture8*& t : m_GhostTextures)
        t = nullptr;
}
