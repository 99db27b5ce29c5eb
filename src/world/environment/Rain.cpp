/*
 * Keeps the streaks as vertex pairs in system memory, moves them there in Update and copies the
 * whole array into a dynamic vertex buffer that Draw renders as lines. A restore only refills a
 * new buffer from that array, so after a device reset the rain carries on where it stood. Upload,
 * Update and Draw do nothing without a buffer.
 */
#include "world/environment/Rain.h"

#include <cstring>

#include "engine/platform/GameRandom.h"
#include "engine/render/MathHelpers.h"
#include "world/environment/WaterEffects.h"

namespace {

constexpr D3DCOLOR kTopColour = 0x0DB3B3B3;
constexpr D3DCOLOR kBottomColour = 0x33B3B3B3;
constexpr float kStartSpeed = -0.5f;

float Fraction() { return GameRandFraction(); }

} // namespace

CRain::CRain()
    : m_Vertices(std::make_unique<RainVertex[]>(RAIN_STREAK_COUNT * 2)),
      m_Speeds(std::make_unique<RainSpeeds[]>(RAIN_STREAK_COUNT))
{}

CRain::~CRain() { Release(); }

int CRain::Init(IDirect3DDevice8* device)
{
    for (int32_t i = 0; i < RAIN_STREAK_COUNT; ++i) {
        RainVertex& top = m_Vertices[2 * i];
        RainVertex& bottom = m_Vertices[2 * i + 1];
        top.x = 30.0f * Fraction() - 15.0f;
        top.y = 40.0f * Fraction();
        top.z = 30.0f * Fraction() - 15.0f;
        top.colour = kTopColour;
        // A top below 2 puts the bottom under the water; the first Update then lifts it to 0, or
        // rebirths the streak if its top sinks too.
        bottom = RainVertex{top.x, top.y - 2.0f, top.z, kBottomColour};
        m_Speeds[i] = RainSpeeds{kStartSpeed, kStartSpeed};
    }
    if (FAILED(CreateBuffer(device))) return 0;
    Upload();
    return 1;
}

HRESULT CRain::CreateBuffer(IDirect3DDevice8* device)
{
    SafeRelease(m_VertexBuffer);
    if (!device) return E_FAIL;
    HRESULT hr = device->CreateVertexBuffer(RAIN_BUFFER_BYTES, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, RAIN_FVF,
                                            D3DPOOL_DEFAULT, &m_VertexBuffer);
    if (FAILED(hr)) m_VertexBuffer = nullptr;
    return hr;
}

void CRain::Upload()
{
    if (!m_VertexBuffer) return;
    uint8_t* data = nullptr;
    // Discarding leaves the locked memory undefined, so all 9600 bytes must be written each time.
    if (FAILED(m_VertexBuffer->Lock(0, RAIN_BUFFER_BYTES, &data, D3DLOCK_DISCARD)) || !data) return;
    std::memcpy(data, m_Vertices.get(), RAIN_BUFFER_BYTES);
    m_VertexBuffer->Unlock();
}

void CRain::Update(const D3DXMATRIX& cameraWorld, CWaterEffects* effects)
{
    if (!m_On || !m_VertexBuffer) return;
    // 10 units ahead of the camera, on the water.
    const float cx = cameraWorld._31 * 10.0f + cameraWorld._41;
    // Only reborn streaks use this spot; those already falling keep their place in the world when
    // the camera moves.
    const float cz = cameraWorld._33 * 10.0f + cameraWorld._43;
    for (int32_t i = 0; i < RAIN_STREAK_COUNT; ++i) {
        RainVertex& top = m_Vertices[2 * i];
        RainVertex& bottom = m_Vertices[2 * i + 1];
        RainSpeeds& speed = m_Speeds[i];
        top.y += speed.top;
        if (top.y < 0.0f) {
            // Reborn about 20 up around the spot ahead.
            top.x = 30.0f * Fraction() - 15.0f + cx;
            top.y = 2.0f * Fraction() + 20.0f;
            top.z = 30.0f * Fraction() - 15.0f + cz;
            bottom.x = top.x;
            bottom.z = top.z;
            bottom.y = 2.0f * Fraction() + 19.0f;
            speed = RainSpeeds{kStartSpeed, kStartSpeed};
            continue;
        }
        bottom.y += speed.bottom;
        if (bottom.y < 0.0f) {
            bottom.y = 0.0f;
            // Zero stays zero under the scaling below, so the landed end rests at 0 and cannot
            // land again; until the top arrives, only the one-in-30 branch makes ripples for it.
            speed.bottom = 0.0f;
            if (effects) effects->SpawnRainRipple(bottom.x, 0.0f, bottom.z);
        } else if (GameRand() % 30 == 0) {
            float dz = Fraction() - 0.5f;
            float dx = Fraction() - 0.5f;
            if (effects) effects->SpawnRainRipple(bottom.x + dx, 0.0f, bottom.z + dz);
        }
        // The bottom gains speed faster, so the streak stretches: from 20 up the top passes the
        // water on step 34, a bottom from 19 up on step 31.
        speed.top *= 1.01f;
        speed.bottom *= 1.015f;
    }
    Upload();
}

void CRain::Draw(IDirect3DDevice8* device)
{
    if (!m_On || !device || !m_VertexBuffer) return;
    device->SetTransform(D3DTS_WORLD, &g_IdentityMatrix);
    device->SetVertexShader(RAIN_FVF);
    device->SetStreamSource(0, m_VertexBuffer, sizeof(RainVertex));
    device->SetTexture(0, nullptr);
    device->DrawPrimitive(D3DPT_LINELIST, 0, RAIN_STREAK_COUNT);
}

HRESULT CRain::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    HRESULT hr = CreateBuffer(device);
    if (FAILED(hr)) return hr;
    Upload();
    return 0;
}

// Direct3D refuses to reset the device while a default-pool buffer like this one still exists.
void CRain::InvalidateDeviceObjects() { SafeRelease(m_VertexBuffer); }

void CRain::Release() { SafeRelease(m_VertexBuffer); }
