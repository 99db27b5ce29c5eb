/*
 * Keeps a chain of points between two ends, shapes it as a straight line or by one tick of sinking
 * and relaxing, and sends it to a dynamic vertex buffer for drawing. Both shaping calls read the
 * stored ends, so those have to be set first, and both finish in Upload, which fills the system
 * copy and then the buffer. The buffer lives in the default pool, so it must be released before a
 * device reset and made again after it, while the points and the system copy survive.
 */
#include "world/tackle/FishingLine.h"

#include <cmath>
#include <cstring>

#include "engine/render/MathHelpers.h"

const float g_LineColours[LINE_TYPE_COUNT][3] = {
    {127 / 255.0f, 127 / 255.0f, 127 / 255.0f}, {133 / 255.0f, 45 / 255.0f, 137 / 255.0f},
    {74 / 255.0f, 200 / 255.0f, 88 / 255.0f},   {38 / 255.0f, 126 / 255.0f, 194 / 255.0f},
    {197 / 255.0f, 44 / 255.0f, 99 / 255.0f},
};

namespace {

constexpr uint32_t LINE_BUFFER_BYTES = LINE_POINT_COUNT * sizeof(LineVertex);
// 64 points make 63 links; the same number is the index of the last point and the primitive count
// of the strip.
constexpr int32_t LINE_LINKS = LINE_POINT_COUNT - 1;
constexpr int32_t RELAX_PASSES = 20;

uint32_t ColourByte(float c)
{
    if (c >= 1.0f) {
        return 255;
    }
    if (c <= 0.0f) {
        return 0;
    }
    return static_cast<uint32_t>(c * 255.0f + 0.5f);
}

} // namespace

CFishingLine::CFishingLine() : m_RodEnd(0, 0, 0), m_LureEnd(0, 0, 0)
{
    for (D3DXVECTOR3& p : m_Points) {
        p = D3DXVECTOR3(0, 0, 0);
    }
}

CFishingLine::~CFishingLine() { Release(); }

HRESULT CFishingLine::CreateBuffer(IDirect3DDevice8* device)
{
    SafeRelease(m_VertexBuffer);
    return device->CreateVertexBuffer(LINE_BUFFER_BYTES, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, LINE_FVF,
                                      D3DPOOL_DEFAULT, &m_VertexBuffer);
}

HRESULT CFishingLine::Create(IDirect3DDevice8* device)
{
    HRESULT hr = CreateBuffer(device);
    if (FAILED(hr)) {
        m_VertexBuffer = nullptr;
        return hr;
    }
    m_VertexCopy = std::make_unique<LineVertex[]>(LINE_POINT_COUNT);
    return 0;
}

D3DCOLOR CFishingLine::VertexColour() const
{
    // A type outside the table draws as type 0.
    int32_t type = m_LineType >= 0 && m_LineType < LINE_TYPE_COUNT ? m_LineType : 0;
    const float* c = g_LineColours[type];
    // Each channel fits in one byte, so adding the shifted values can't carry into a neighbour.
    // Type 1 (133, 45, 137) gives 0x57852D89, with 0x57 as alpha.
    return 0x57000000u + ColourByte(c[0]) * 0x10000u + ColourByte(c[1]) * 0x100u + ColourByte(c[2]);
}

HRESULT CFishingLine::Upload()
{
    if (!m_VertexCopy || m_VertexBuffer == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    D3DCOLOR colour = VertexColour();
    for (int32_t i = 0; i < LINE_POINT_COUNT; ++i) {
        m_VertexCopy[i] = {m_Points[i].x, m_Points[i].y, m_Points[i].z, colour};
    }
    uint8_t* data = nullptr;
    // Discard hands back memory with undefined contents, so the whole buffer has to be rewritten
    // below.
    HRESULT hr = m_VertexBuffer->Lock(0, LINE_BUFFER_BYTES, &data, D3DLOCK_DISCARD);
    if (FAILED(hr)) {
        return hr;
    }
    std::memcpy(data, m_VertexCopy.get(), LINE_BUFFER_BYTES);
    return m_VertexBuffer->Unlock();
}

void CFishingLine::ReelIn(float amount)
{
    m_LineLength -= amount;
    if (m_LineLength < 0.0f) {
        m_LineLength = 0.0f;
    }
}

void CFishingLine::SetEndsAndStretch(const D3DXVECTOR3& rodEnd, const D3DXVECTOR3& lureEnd)
{
    m_RodEnd = rodEnd;
    m_LureEnd = lureEnd;
    float d = Vec3Length(Vec3Sub(lureEnd, rodEnd));
    if (d > m_LineLength) {
        m_LineLength = d;
    }
}

void CFishingLine::SetEnds(const D3DXVECTOR3& rodEnd, const D3DXVECTOR3& lureEnd, float length)
{
    m_RodEnd = rodEnd;
    m_LureEnd = lureEnd;
    m_LineLength = length;
}

HRESULT CFishingLine::Straighten()
{
    D3DXVECTOR3 d = Vec3Sub(m_LureEnd, m_RodEnd);
    float length = Vec3Length(d);
    // With the lure at the rod tip every point sits on the tip.
    D3DXVECTOR3 dir = length > 0.0f ? Vec3Scale(d, 1.0f / length) : D3DXVECTOR3(0, 0, 0);
    // 1/63, one step per link, so the last point lands on the lure end. The line length plays no
    // part here.
    float step = length * 0.015873017f;
    for (int32_t i = 0; i < LINE_POINT_COUNT; ++i) {
        m_Points[i] = Vec3Add(m_RodEnd, Vec3Scale(dir, step * static_cast<float>(i)));
    }
    return Upload();
}

HRESULT CFishingLine::Simulate()
{
    for (int32_t i = 0; i < LINE_POINT_COUNT; ++i) {
        if (m_Points[i].y > 0.0f) {
            m_Points[i].y -= 0.005f;
        } else {
            // Below the surface the sinking fades toward the lure: 0.001 at the rod end, 1/64 of
            // that at the last point.
            m_Points[i].y -= static_cast<float>(LINE_POINT_COUNT - i) / 64.0f * 0.001f;
        }
    }
    // 1/66 of the length for 63 links, so the chain is relaxed to about 95% of the line: 6.6 gives
    // links of 0.1 and 6.3 in all.
    float rest = m_LineLength * 0.015151516f;
    for (int32_t pass = 0; pass < RELAX_PASSES; ++pass) {
        // The link corrections move the end points too, so each pass pins them again, and so do
        // the lines after the last pass.
        m_Points[0] = m_RodEnd;
        m_Points[LINE_LINKS] = m_LureEnd;
        for (int32_t k = 0; k < LINE_LINKS; ++k) {
            // The link's error and direction from one length (a normalised
            // zero link is zero), written out: this loop is the line's cost.
            D3DXVECTOR3& a = m_Points[k];
            D3DXVECTOR3& b = m_Points[k + 1];
            float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
            float length = std::sqrt(dx * dx + dy * dy + dz * dz);
            float e = rest - length;
            float inv = length == 0.0f ? 0.0f : 1.0f / length;
            float nx = dx * inv, ny = dy * inv, nz = dz * inv;
            // Both ends move by the full error along the link: with a rest of 0.1, a link of 0.12
            // comes out at 0.08 until the next link moves its far point again.
            a.x -= nx * e, a.y -= ny * e, a.z -= nz * e;
            b.x += nx * e, b.y += ny * e, b.z += nz * e;
        }
    }
    m_Points[0] = m_RodEnd;
    m_Points[LINE_LINKS] = m_LureEnd;
    return Upload();
}

void CFishingLine::AddStrain(float amount)
{
    m_Strain = m_Strain + amount - 0.01f;
    if (m_Strain < 0.0f) {
        m_Strain = 0.0f;
    }
}

HRESULT CFishingLine::Draw(IDirect3DDevice8* device)
{
    if (m_VertexBuffer == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    device->SetTransform(D3DTS_WORLD, &g_IdentityMatrix);
    device->SetTexture(0, nullptr);
    device->SetStreamSource(0, m_VertexBuffer, sizeof(LineVertex));
    device->SetVertexShader(LINE_FVF);
    return device->DrawPrimitive(D3DPT_LINESTRIP, 0, LINE_LINKS);
}

HRESULT CFishingLine::InvalidateDeviceObjects()
{
    SafeRelease(m_VertexBuffer);
    return 0;
}

HRESULT CFishingLine::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    // The new buffer holds no points until the next Upload.
    HRESULT hr = CreateBuffer(device);
    if (FAILED(hr)) {
        m_VertexBuffer = nullptr;
        return hr;
    }
    return 0;
}

void CFishingLine::Release()
{
    SafeRelease(m_VertexBuffer);
    m_VertexCopy.reset();
}
