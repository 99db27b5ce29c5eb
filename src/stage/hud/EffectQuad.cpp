/*
 * Moves and fades flat banner quads by countdown. A banner keeps its four vertices in memory and a
 * copy in a vertex buffer; SetQuadCell and SetColour change only the first, and Fill carries the
 * change to the second. Create builds both, Start rewinds the counter and the position, Update
 * moves m_Transform and counts down once per call, and Render draws while m_Active is set. Buffers
 * in the default pool go through Invalidate before a device reset and Restore after it, refilled
 * from the kept vertices.
 */
#include "stage/hud/EffectQuad.h"

#include <cstring>

#include "engine/render/MathHelpers.h"

namespace {

constexpr uint32_t kQuadBytes = 4 * sizeof(EffectVertex);
constexpr float kDegrees = 0.017453292f;

// Maps a countdown of 31 to 0 onto alpha in steps of 8: 31 gives 248, 1 gives 8. A count above 31
// would lose its top bits in the shift, so callers use it only from 31 down.
D3DCOLOR FadeColour(int32_t counter) { return (static_cast<uint32_t>(counter) << 27) | 0xFFFFFFu; }

} // namespace

CEffectQuad::~CEffectQuad() { CEffectQuad::Release(); }

int CEffectQuad::Create(IDirect3DDevice8* device) { return CreateQuad(device, false); }

int CEffectQuad::CreateQuad(IDirect3DDevice8* device, bool dynamic)
{
    CEffectQuad::Release();
    m_Dynamic = dynamic;
    m_Vertices = std::make_unique<EffectVertex[]>(4);
    const float xs[4] = {-7.4f, 7.4f, -7.4f, 7.4f}, ys[4] = {1.2f, 1.2f, -1.2f, -1.2f};
    for (int i = 0; i < 4; ++i)
        m_Vertices[i] = EffectVertex{xs[i], ys[i], 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
    // The virtual call picks the subclass's cell. It has to come after the vertices exist and
    // before Fill copies them.
    SetCell();
    m_VertexBuffer = MakeBuffer(device, dynamic);
    Fill(m_VertexBuffer, m_Vertices.get(), dynamic);
    m_Active = 0;
    m_Done = 0;
    return 1;
}

void CEffectQuad::Init() { m_Transform.Reset(); }

void CEffectQuad::SetQuadCell(HudCellId cell)
{
    if (!m_Vertices) return;
    const HudUV uv = HudCellUV(cell);
    const float us[4] = {uv.u0, uv.u1, uv.u0, uv.u1}, vs[4] = {uv.v0, uv.v0, uv.v1, uv.v1};
    for (int i = 0; i < 4; ++i) {
        m_Vertices[i].u = us[i];
        m_Vertices[i].v = vs[i];
    }
}

void CEffectQuad::SetColour(D3DCOLOR argb)
{
    if (!m_Vertices) return;
    for (int i = 0; i < 4; ++i)
        m_Vertices[i].colour = argb;
}

IDirect3DVertexBuffer8* CEffectQuad::MakeBuffer(IDirect3DDevice8* device, bool dynamic)
{
    if (!device) return nullptr;
    IDirect3DVertexBuffer8* buffer = nullptr;
    const uint32_t usage = dynamic ? D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC : D3DUSAGE_WRITEONLY;
    if (FAILED(device->CreateVertexBuffer(kQuadBytes, usage, EFFECT_FVF, dynamic ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED,
                                          &buffer)))
        return nullptr;
    return buffer;
}

void CEffectQuad::Fill(IDirect3DVertexBuffer8* buffer, const EffectVertex* vertices, bool dynamic)
{
    if (!buffer || !vertices) return;
    uint8_t* data = nullptr;
    // Discard hands back fresh memory, so the card can go on reading the old contents. It is valid
    // only for a dynamic buffer, so the dynamic argument must match how the buffer was made.
    if (FAILED(buffer->Lock(0, kQuadBytes, &data, dynamic ? D3DLOCK_DISCARD : 0)) || !data) return;
    std::memcpy(data, vertices, kQuadBytes);
    buffer->Unlock();
}

void CEffectQuad::DrawBuffer(IDirect3DDevice8* device, IDirect3DVertexBuffer8* buffer)
{
    if (!buffer) return;
    device->SetVertexShader(EFFECT_FVF);
    device->SetStreamSource(0, buffer, sizeof(EffectVertex));
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

void CEffectQuad::Render(IDirect3DDevice8* device)
{
    if (!m_Active || !device) return;
    device->SetTransform(D3DTS_WORLD, m_Transform.GetWorldMatrix());
    DrawBuffer(device, m_VertexBuffer);
}

HRESULT CEffectQuad::Restore(IDirect3DDevice8* device)
{
    if (!m_Dynamic) return 0;
    SafeRelease(m_VertexBuffer);
    if (!device) return E_FAIL;
    const uint32_t usage = D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC;
    HRESULT hr = device->CreateVertexBuffer(kQuadBytes, usage, EFFECT_FVF, D3DPOOL_DEFAULT, &m_VertexBuffer);
    if (FAILED(hr)) {
        m_VertexBuffer = nullptr;
        return hr;
    }
    Fill(m_VertexBuffer, m_Vertices.get(), true);
    return 0;
}

HRESULT CEffectQuad::Invalidate()
{
    // A device reset fails while default-pool buffers are still held, so they go first; managed
    // ones stay.
    if (m_Dynamic) SafeRelease(m_VertexBuffer);
    return 0;
}

void CEffectQuad::Release()
{
    m_Vertices.reset();
    SafeRelease(m_VertexBuffer);
}

// The lost-fish banner.

void CSpinGrowFastEffect::SetCell() { SetQuadCell(HUD_CELL_GOT_AWAY); }

int CSpinGrowFastEffect::Create(IDirect3DDevice8* device) { return CreateQuad(device, true); }

void CSpinGrowFastEffect::Start()
{
    SetVec3(&m_Transform.m_Position, 0, 0, 0);
    m_Active = 1;
    m_Done = 1;
    m_Counter = 128;
    m_SwingIndex = 0;
    SetColour(0xFFFFFFFFu);
    Fill(m_VertexBuffer, m_Vertices.get(), true);
}

void CSpinGrowFastEffect::Update()
{
    if (!m_Active) return;
    // With the counter at 128 to 34 the banner flies 95 steps of 1.2, or 114 units; 33 and 32 hold
    // it, and 31 to 0 fade it. The swing is rebuilt from rest each time, so the table value is the
    // whole angle, not an addition to the last one.
    if (m_Counter >= 34) {
        CTransform swing;
        swing.Reset();
        swing.Roll(g_SineTable[m_SwingIndex]);
        m_Transform.m_Orientation = swing.m_Orientation;
        m_SwingIndex = (m_SwingIndex + 4) % 256;
        m_Transform.m_Position.z += 1.2f;
    } else if (m_Counter <= 31) {
        SetColour(FadeColour(m_Counter));
        Fill(m_VertexBuffer, m_Vertices.get(), true);
    }
    if (--m_Counter < 0) {
        m_Counter = 0;
        m_Done = 1;
        m_Active = 0;
    }
}

// The strike banner.

CRiseEffect::~CRiseEffect() { CRiseEffect::Release(); }

void CRiseEffect::SetCell() { SetQuadCell(HUD_CELL_STRIKE); }

int CRiseEffect::Create(IDirect3DDevice8* device)
{
    // CreateQuad releases only the base's buffer, so the echo buffer of an earlier Create is let
    // go here.
    CRiseEffect::Release();
    CreateQuad(device, true);
    for (int i = 0; i < 4; ++i) {
        m_EchoVertices[i] = m_Vertices[i];
        m_EchoVertices[i].colour = 0xFF404040u;
    }
    m_EchoBuffer = MakeBuffer(device, true);
    Fill(m_EchoBuffer, m_EchoVertices, true);
    return 1;
}

void CRiseEffect::Start()
{
    SetVec3(&m_Transform.m_Position, 0, 0, 128);
    m_Counter = 90;
    m_Active = 1;
    m_Done = 1;
}

void CRiseEffect::Update()
{
    if (!m_Active) return;
    // Over 90 updates the alpha falls from 128 to 39 and the banner comes 100 units nearer, from
    // 128 to 28. The echoes are drawn additively, so they dim through their grey, 0x5A5A5A at
    // first, rather than through alpha.
    SetColour((static_cast<uint32_t>(m_Counter + 38) << 24) | 0xFFFFFFu);
    Fill(m_VertexBuffer, m_Vertices.get(), true);
    const D3DCOLOR grey = 0xFF000000u | (static_cast<uint32_t>(m_Counter) * 0x010101u);
    for (EffectVertex& v : m_EchoVertices)
        v.colour = grey;
    Fill(m_EchoBuffer, m_EchoVertices, true);
    m_Transform.m_Position.z -= 1.1111112f;
    if (--m_Counter <= 0) {
        m_Counter = 0;
        m_Active = 0;
    }
}

float CRiseEffect::EchoScale() const
{
    // With the counter at 46, k is 2 and the result 4; with the counter at 1 the result is 9.
    const float k = 1.0f + static_cast<float>(91 - m_Counter) / 45.0f;
    return k * k;
}

void CRiseEffect::Render(IDirect3DDevice8* device)
{
    if (!m_Active || !device) return;
    CEffectQuad::Render(device);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    const float s = EchoScale();
    D3DXMATRIX world = *m_Transform.GetWorldMatrix(), scale;
    D3DXMatrixScaling(&scale, s, s, 1.0f);
    for (int i = 0; i < 3; ++i) {
        // Each pass scales the matrix left by the last, so the echoes stand at s, s squared and s
        // cubed. The scale comes first in the product and so works about the quad's own centre
        // without shifting its position.
        D3DXMatrixMultiply(&world, &scale, &world);
        device->SetTransform(D3DTS_WORLD, &world);
        DrawBuffer(device, m_EchoBuffer);
    }
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

HRESULT CRiseEffect::Restore(IDirect3DDevice8* device)
{
    HRESULT hr = CEffectQuad::Restore(device);
    if (FAILED(hr)) return hr;
    SafeRelease(m_EchoBuffer);
    const uint32_t usage = D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC;
    hr = device->CreateVertexBuffer(kQuadBytes, usage, EFFECT_FVF, D3DPOOL_DEFAULT, &m_EchoBuffer);
    if (FAILED(hr)) {
        m_EchoBuffer = nullptr;
        return hr;
    }
    Fill(m_EchoBuffer, m_EchoVertices, true);
    return 0;
}

HRESULT CRiseEffect::Invalidate()
{
    CEffectQuad::Invalidate();
    SafeRelease(m_EchoBuffer);
    return 0;
}

void CRiseEffect::Release()
{
    CEffectQuad::Release();
    SafeRelease(m_EchoBuffer);
}

// The start-of-day banner.

void CSpinInEffect::SetCell() { SetQuadCell(HUD_CELL_START); }

void CSpinInEffect::Init()
{
    m_Active = 0;
    m_Done = 0;
}

void CSpinInEffect::Start()
{
    SetVec3(&m_Transform.m_Position, 0, 0, 96);
    m_Counter = 128;
    m_FlipStep = 96;
    m_Flip.Reset();
    SetColour(0xFFFFFFFFu);
    Fill(m_VertexBuffer, m_Vertices.get(), false);
    m_Active = 1;
    m_Done = 0;
}

void CSpinInEffect::Update()
{
    if (!m_Active) return;
    if (m_Counter >= 33) {
        // The steps 96 to 1 turn by their square over 208 degrees, from 44.3 down to almost
        // nothing. Together they make 299536 / 208, about 1440 degrees or four full turns, so the
        // banner ends facing as it began; changing either number breaks that.
        m_Flip.Pitch(static_cast<float>(m_FlipStep * m_FlipStep) / 208.0f * kDegrees);
        --m_FlipStep;
        m_Transform.m_Orientation = m_Flip.m_Orientation;
    } else if (m_Counter <= 31) {
        m_Transform.m_Position.z += 0.04f;
        SetColour(FadeColour(m_Counter));
        Fill(m_VertexBuffer, m_Vertices.get(), false);
    }
    if (--m_Counter < 0) {
        m_Counter = 0;
        m_Done = 1;
        m_Active = 0;
    }
}

void CSpinInEffect::Render(IDirect3DDevice8* device)
{
    if (!m_Active || !device) return;
    // The flip shows the quad's back, which culling would hide.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    CEffectQuad::Render(device);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

// The time-up banner.

void CGrowEffect::SetCell() { SetQuadCell(HUD_CELL_TIME_UP); }

void CGrowEffect::Init()
{
    m_Active = 0;
    m_Done = 0;
}

void CGrowEffect::Start()
{
    SetVec3(&m_Transform.m_Position, 0, 0, 0);
    m_Counter = 120;
    m_Active = 1;
    m_Done = 0;
}

void CGrowEffect::Update()
{
    if (!m_Active) return;
    if (m_Counter > 30) m_Transform.m_Position.z += 1.2f;
    if (--m_Counter < 0) {
        m_Counter = 0;
        // m_Active stays set, so after 90 steps outward, 108 units in all, the banner goes on
        // being drawn at rest.
        m_Done = 1;
    }
}
