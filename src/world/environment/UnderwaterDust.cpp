/*
 * Keeps a fixed set of drifting specks in the water near the camera. Load builds one small quad,
 * fetches two textures and scatters the specks; Update tumbles and moves them and brings strays
 * back; Draw sends the same quad through each speck's own world matrix. A null vertex buffer marks
 * the object as not loaded, and Update and Draw then return at once.
 */
#include "world/environment/UnderwaterDust.h"

#include <cmath>
#include <cstring>

#include "engine/platform/GameRandom.h"
#include "engine/render/TextureLibrary.h"

namespace {

constexpr float kHalf = 0.007f;
constexpr uint32_t kQuadBytes = 4 * sizeof(DustVertex);

// Upper left, upper right, lower left, lower right: the order in which a strip makes two triangles
// of four corners.
const DustVertex kQuad[4] = {
    {-kHalf, kHalf, 0, 0xFFFFFFFF, 0, 0},
    {kHalf, kHalf, 0, 0xFFFFFFFF, 1, 0},
    {-kHalf, -kHalf, 0, 0xFFFFFFFF, 0, 1},
    {kHalf, -kHalf, 0, 0xFFFFFFFF, 1, 1},
};

float Fraction() { return GameRandFraction(); }

// Three draws of 0.005 u - 0.0025, given to z, y and x in that order.
D3DXVECTOR3 RandomDrift()
{
    D3DXVECTOR3 v;
    v.z = 0.005f * Fraction() - 0.0025f;
    v.y = 0.005f * Fraction() - 0.0025f;
    v.x = 0.005f * Fraction() - 0.0025f;
    return v;
}

} // namespace

CUnderwaterDust::CUnderwaterDust() : m_Specks(std::make_unique<DustSpeck[]>(DUST_SPECK_COUNT)) {}

CUnderwaterDust::~CUnderwaterDust() { Release(); }

int CUnderwaterDust::Load(IDirect3DDevice8* device, CTextureLibrary* textures)
{
    if (!device || !textures) return 0;
    // Lets go of the buffer of an earlier Load, which would otherwise leak when the pointer is
    // overwritten.
    Release();
    if (FAILED(device->CreateVertexBuffer(kQuadBytes, D3DUSAGE_WRITEONLY, DUST_FVF, D3DPOOL_MANAGED, &m_VertexBuffer)))
        return 0;
    uint8_t* data = nullptr;
    if (FAILED(m_VertexBuffer->Lock(0, kQuadBytes, &data, 0)) || !data) {
        SafeRelease(m_VertexBuffer);
        return 0;
    }
    std::memcpy(data, kQuad, kQuadBytes);
    m_VertexBuffer->Unlock();

    textures->SetFolder("data\\cmn\\");
    m_Textures[0] = textures->GetTexture(device, "dust_00.dds", 1);
    m_Textures[1] = m_Textures[0] ? textures->GetTexture(device, "dust_01.dds", 1) : nullptr;
    if (!m_Textures[0] || !m_Textures[1]) {
        Release();
        return 0;
    }

    for (int32_t i = 0; i < DUST_SPECK_COUNT; ++i) {
        DustSpeck& s = m_Specks[i];
        s.transform.Reset();
        // Drawn in separate statements to fix the order z, y, x; as constructor arguments the
        // calls could run in any order and change the scatter for the same random sequence.
        float z = 10.0f * Fraction() - 5.0f;
        float y = -10.0f * Fraction();
        float x = 10.0f * Fraction() - 5.0f;
        s.transform.m_Position = D3DXVECTOR3(x, y, z);
        s.transform.Scale(1.5f * Fraction() + 0.5f);
        s.velocity = RandomDrift();
        s.texture = GameRand() % 2;
    }
    return 1;
}

void CUnderwaterDust::Update(const CTransform& camera, const D3DXMATRIX* view)
{
    if (!m_VertexBuffer) return;
    for (int32_t i = 0; i < DUST_SPECK_COUNT; ++i) {
        DustSpeck& s = m_Specks[i];
        s.transform.Pitch(Fraction() * 0.05f);
        s.transform.Yaw(Fraction() * 0.05f);
        s.transform.Roll(Fraction() * 0.05f);
        s.transform.m_Position += s.velocity;
        // Past the surface at y = 0 the vertical drift is reversed: a speck at -0.001 drifting by
        // 0.002 reaches 0.001 and is back at -0.001 a step later.
        if (s.transform.m_Position.y > 0.0f) s.velocity.y = -s.velocity.y;
        float dx = s.transform.m_Position.x - camera.m_Position.x;
        float dz = s.transform.m_Position.z - camera.m_Position.z;
        if (std::sqrt(dx * dx + dz * dz) > 6.0f) {
            // Back 5 away from the camera in a random direction, at its own height.
            float a = Fraction() * 6.283185f;
            // Coming back at 5 rather than 6 leaves a margin of 1, so the speck is not a stray
            // again at once. Its horizontal drift is at most about 0.0035 a step, so with a still
            // camera it stays for some 280 steps.
            s.transform.m_Position.x = camera.m_Position.x + 5.0f * std::sin(a);
            s.transform.m_Position.z = camera.m_Position.z + 5.0f * std::cos(a);
            s.velocity = RandomDrift();
        }
    }
}

void CUnderwaterDust::Draw(IDirect3DDevice8* device)
{
    if (!device || !m_VertexBuffer) return;
    device->SetVertexShader(DUST_FVF);
    device->SetStreamSource(0, m_VertexBuffer, sizeof(DustVertex));
    for (int32_t i = 0; i < DUST_SPECK_COUNT; ++i) {
        DustSpeck& s = m_Specks[i];
        device->SetTexture(0, m_Textures[s.texture]);
        device->SetTransform(D3DTS_WORLD, s.transform.GetWorldMatrix());
        // Two triangles from the four shared corners.
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    }
}

void CUnderwaterDust::Release()
{
    SafeRelease(m_VertexBuffer);
    m_Textures[0] = nullptr;
    m_Textures[1] = nullptr;
}
