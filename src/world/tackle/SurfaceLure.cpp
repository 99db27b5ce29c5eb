/*
 * Moves the popper through one tick and draws it together with its tassel. UpdatePhysics settles
 * height and facing, then adds the sideways step and the drift, and last compares where the lure
 * began and ended to choose rings, sounds and appeal, so the order of its steps matters. The
 * tassel's points are computed once in the constructor and stay in memory as the source for both
 * vertex buffers. The dynamic buffer has to be released before a device reset and made again after
 * it; the managed one outlives resets.
 */
#include "world/tackle/SurfaceLure.h"

#include <cstring>

#include "engine/platform/GameRandom.h"
#include "engine/platform/GameSound.h"
#include "engine/render/MathHelpers.h"
#include "world/environment/WaterEffects.h"

namespace {

constexpr uint32_t kTasselFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
constexpr uint32_t kTasselColour = 0xFF808080;

HRESULT FillBuffer(IDirect3DVertexBuffer8* buffer, const LureLineVertex* vertices, uint32_t flags)
{
    uint8_t* data = nullptr;
    HRESULT hr = buffer->Lock(0, TASSEL_BUFFER_BYTES, &data, flags);
    if (FAILED(hr)) {
        return hr;
    }
    std::memcpy(data, vertices, TASSEL_BUFFER_BYTES);
    return buffer->Unlock();
}

} // namespace

CSurfaceLure::CSurfaceLure()
{
    D3DXMATRIX r;
    // The turn is 15 degrees, so 24 lines close a full circle of radius 0.008, lying 0.03 below
    // the hook's origin.
    D3DXMatrixRotationY(&r, 0.2617994f);
    D3DXVECTOR3 p(0, -0.03f, 0.008f);
    for (int32_t k = 0; k < TASSEL_LINES; ++k) {
        m_TasselVertices[2 * k] = {0, -0.001f, 0, kTasselColour};
        m_TasselVertices[2 * k + 1] = {p.x, p.y, p.z, kTasselColour};
        TransformCoord(&p, p, r);
    }
}

int CSurfaceLure::Load(IDirect3DDevice8* device, int32_t model, CModelLibrary* models, CTextureLibrary* textures)
{
    if (!LoadHooked(device, model, models, textures)) {
        return 0;
    }
    // The hooks and the tassel's second hook are needed for the draw.
    if (m_HookCount < 2) {
        return 0;
    }
    // A failure from here on returns with the buffers made so far still held; Release frees them,
    // and the destructor calls it.
    if (FAILED(device->CreateVertexBuffer(TASSEL_BUFFER_BYTES, D3DUSAGE_WRITEONLY, kTasselFvf, D3DPOOL_MANAGED,
                                          &m_StaticTassel)) ||
        FAILED(FillBuffer(m_StaticTassel, m_TasselVertices, 0))) {
        return 0;
    }
    if (FAILED(CreateDynamicTassel(device))) {
        return 0;
    }
    m_AppealStep = model == 0 ? 1 : model == 12 ? 2 : m_AppealStep;
    return 1;
}

HRESULT CSurfaceLure::CreateDynamicTassel(IDirect3DDevice8* device)
{
    HRESULT hr = device->CreateVertexBuffer(TASSEL_BUFFER_BYTES, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, kTasselFvf,
                                            D3DPOOL_DEFAULT, &m_DynamicTassel);
    if (FAILED(hr)) {
        return hr;
    }
    return FillBuffer(m_DynamicTassel, m_TasselVertices, D3DLOCK_DISCARD);
}

HRESULT CSurfaceLure::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    SafeRelease(m_DynamicTassel);
    return CreateDynamicTassel(device);
}

HRESULT CSurfaceLure::InvalidateDeviceObjects()
{
    SafeRelease(m_DynamicTassel);
    return 0;
}

void CSurfaceLure::Release()
{
    CHookedLure::Release();
    SafeRelease(m_StaticTassel);
    SafeRelease(m_DynamicTassel);
}

void CSurfaceLure::DrawTassel(IDirect3DDevice8* device, IDirect3DVertexBuffer8* buffer)
{
    if (!buffer || m_HookCount < 2) {
        return;
    }
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetTexture(0, nullptr);
    device->SetVertexShader(kTasselFvf);
    device->SetStreamSource(0, buffer, sizeof(LureLineVertex));
    device->SetTransform(D3DTS_WORLD, m_Hooks[1].m_Transform.GetWorldMatrix());
    device->DrawPrimitive(D3DPT_LINELIST, 0, TASSEL_LINES);
    device->SetRenderState(D3DRS_LIGHTING, 1);
}

void CSurfaceLure::Draw(IDirect3DDevice8* device)
{
    DrawReflected(device, false, 1.0f);
    DrawTassel(device, m_StaticTassel);
}

void CSurfaceLure::DrawFaded(IDirect3DDevice8* device, float alpha)
{
    DrawReflected(device, true, alpha);
    if (!m_DynamicTassel) {
        return;
    }
    // An alpha of 0.5 gives 127 and so 0x7F808080: the grey stays and only the top byte changes.
    // Alpha has to lie between 0 and 1 to fit that byte.
    const uint32_t colour = (static_cast<uint32_t>(static_cast<int32_t>(alpha * 255.0f)) << 24) | 0x808080;
    LureLineVertex faded[TASSEL_VERTICES];
    for (int32_t i = 0; i < TASSEL_VERTICES; ++i) {
        faded[i] = m_TasselVertices[i];
        faded[i].colour = colour;
    }
    if (FAILED(FillBuffer(m_DynamicTassel, faded, D3DLOCK_DISCARD))) {
        return;
    }
    DrawTassel(device, m_DynamicTassel);
}

void CSurfaceLure::UpdatePhysics(const D3DXVECTOR3& pull, const D3DXVECTOR3& rodTip, CWaterEffects* effects,
                                 CGameSound* sound, int32_t approaching)
{
    D3DXVECTOR3& p = m_Transform.m_Position;
    const D3DXVECTOR3 start = p;
    float v = Vec3Length(pull);

    if (m_FreshInWater && m_WaterTicks == 0) {
        D3DXMatrixIdentity(&m_Transform.m_Orientation);
        m_FreshInWater = 0;
        m_LastSpeed = 0;
        m_YawAdj = 0;
        m_Drift = D3DXVECTOR3(0, 0, 0);
        // Without this the first SwingSide would compare against a direction left from before the
        // lure entered the water.
        m_PrevDir = DirectionToTip(rodTip);
    }
    if (m_GroundContact) {
        m_Velocity = D3DXVECTOR3(0, 0, 0);
    }
    p += m_Velocity;
    m_Velocity *= 0.85f;
    // In the air the pull moves the lure level but at its full length: a pull of (0, 0.03, 0.04)
    // is 0.05 long and moves it 0.05 along z.
    if (p.y > 0.0f && !m_GroundContact) {
        p += LureNormalize(D3DXVECTOR3(pull.x, 0, pull.z)) * v;
    } else {
        p += pull;
    }
    HoldAtSurface(rodTip, 0.005f);

    // Taken after the pull and the lift, so that ApplyDrift carries on the sideways step and the
    // old drift but not the pull.
    const D3DXVECTOR3 a = p;
    const D3DXVECTOR3 dir = DirectionToTip(rodTip);
    D3DXVECTOR3 side;
    int32_t s = SwingSide(dir, &side);
    if (v > 0.001f && p.y < 0.005f) {
        D3DXVECTOR3 toTip = LureNormalize(D3DXVECTOR3(rodTip.x, p.y, rodTip.z) - p);
        // The step lies 85 degrees off the line to the tip, on the side the direction swung to:
        // about 0.0035 sideways and 0.0003 forward. With no swing the angle is 0 and the whole
        // step goes toward the tip.
        p += LureTurnY(toTip, static_cast<float>(s) * 85.0f * 0.017453292f) * 0.0035f;
    }
    m_PrevDir = dir;
    ApplyDrift(a);
    // Has to come before Yaw, since it measures the angle from the facing that HoldAtSurface has
    // just set.
    SmoothHeading(start);
    m_Transform.Yaw(m_YawAdj);

    // In the wake band the speed value becomes the distance moved, and the
    // pop test and lastSpeed below take it so.
    if (p.y > -0.005f && p.y < 0.01f) {
        v = Vec3Length(p - start);
        if (v > 0.001f && GameRand() % 3 == 0 && effects) {
            effects->SpawnTurnedRipple(p.x, p.y, p.z, WakeHeading(), 0);
        }
    }
    if (start.y > 0.005f && p.y <= 0.0f) {
        if (effects) {
            effects->SpawnRipple(p.x, p.y, p.z, 1);
        }
        if (sound) {
            sound->PlayEffectNoRewind(GAME_SOUND_SURFACE_LANDING);
        }
        m_YawAdj = 0;
        m_Drift = D3DXVECTOR3(0, 0, 0);
    }
    // A pop needs a jump in speed as well as speed: 0.016 after 0.010 pops, 0.016 after 0.012 does
    // not. This height band lies inside the wake band, so v is the distance moved here.
    if (v > 0.0145f && v - m_LastSpeed > 0.005f && p.y > -0.005f && p.y < 0.005f) {
        if (effects) {
            D3DXVECTOR3 at = p + m_PrevDir * 0.025f;
            effects->SpawnRipple(at.x, at.y, at.z, 1);
        }
        if (sound) {
            sound->PlayEffectNoRewind(GAME_SOUND_SPLASH);
        }
    }
    m_LastSpeed = v;
    RisingRing(effects, start.y);
    CountAppeal(approaching, Vec3Length(start - p), 0.003f, m_AppealStep, 0, 180);
}
