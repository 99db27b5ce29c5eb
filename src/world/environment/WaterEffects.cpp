/*
 * Keeps five pools of short-lived water effects running: splashes, surface rings, rain rings, sand
 * puffs and bubbles. A spawn turns a position and some random fractions into one record, taking a
 * free slot or overwriting the one its pool ranks nearest its end. Update then ages each live
 * record by one call and clears its live flag when it runs out, and the draw methods show what is
 * still live. Lifetimes are counted in Update calls, not in seconds. Load has to succeed before
 * anything is drawn, since it makes the textures and ring buffers and clears the pools.
 */
#include "world/environment/WaterEffects.h"

#include <cstring>

#include "engine/platform/GameRandom.h"
#include "engine/render/TextureLibrary.h"

namespace {

constexpr const char* kCommonFolder = "data\\cmn\\";

struct RingVertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
// The size is also the stride given to SetStreamSource: 12 bytes of position, 4 of colour and 8 of
// texture coordinates.
static_assert(sizeof(RingVertex) == 24);
constexpr uint32_t kRingBufferBytes = RING_QUADS * 4 * sizeof(RingVertex); // 6144

float R() { return GameRandFraction(); }

// Which record a full pool gives up: the splash or puff furthest through
// its frames, the ring with the least life left, the highest bubble.
bool LaterFrame(const SplashRecord& a, const SplashRecord& b) { return a.frame > b.frame; }
// Life alone decides, not size or age, which works because all the rings in one pool start with
// the same life.
bool LessLife(const RingRecord& a, const RingRecord& b) { return a.life < b.life; }
bool Higher(const BubbleRecord& a, const BubbleRecord& b) { return a.y > b.y; }

// The strip's frame of every live splash or puff, standing upright.
template <typename Strip, typename Records>
void DrawUprightFrames(IDirect3DDevice8* device, Strip& strip, const Records& records)
{
    // States are set once for the whole pool. A live record's frame is below the strip's frame
    // count, because the Update methods clear live as soon as the count is reached.
    strip.SetStates(device);
    for (const SplashRecord& r : records) {
        if (r.live) strip.DrawUprightFrame(device, r.x, r.y, r.z, r.size, r.frame);
    }
}

// The scaling matrix has no translation, so writing the fourth row gives scale first, then move.
// Height is scaled by 1 because the ring is flat.
D3DXMATRIX RingWorld(const D3DXVECTOR3& position, float size)
{
    D3DXMATRIX world;
    D3DXMatrixScaling(&world, size, 1, size);
    world._41 = position.x;
    world._42 = position.y;
    world._43 = position.z;
    return world;
}

} // namespace

// ---- CSplashSet -----------------------------------------------------------------

int CSplashSet::Load(IDirect3DDevice8* device, CTextureLibrary* textures)
{
    textures->SetFolder(kCommonFolder);
    if (!m_Billboard.LoadFrames(device, "spl.tpk", "spl%02d.dds", textures, SPLASH_FRAMES)) return 0;
    Clear();
    return 1;
}

void CSplashSet::Spawn(float x, float y, float z, float size)
{
    // The whole record is replaced, so a reused slot keeps neither the old frame nor the old
    // counter.
    Choose(LaterFrame) = SplashRecord{1, x, y, z, size, 0, 0};
}

void CSplashSet::Update()
{
    for (SplashRecord& r : m_Records) {
        if (!r.live) continue;
        // The counter flips between 1 and 0, so the frame moves on at every second update. From 0
        // it goes to -1 & 1 = 1, then back to 0. With 30 frames a splash ends on its 60th update.
        r.counter = (r.counter - 1) & 1;
        if (r.counter == 0 && ++r.frame >= SPLASH_FRAMES) r.live = 0;
    }
}

void CSplashSet::Draw(IDirect3DDevice8* device) { DrawUprightFrames(device, m_Billboard, m_Records); }

void CSplashSet::Release() { m_Billboard.Release(); }

// ---- CRippleRings ---------------------------------------------------------------

int CRippleRings::Load(IDirect3DDevice8* device, CTextureLibrary* textures)
{
    textures->SetPackName("aso.tpk");
    textures->SetFolder(kCommonFolder);
    m_Texture = textures->GetTexture(device, "ring.dds", 1);
    textures->SetPackName("");
    if (!m_Texture) return 0;
    // A second Load drops the earlier buffer here, otherwise it would leak.
    SafeRelease(m_VertexBuffer);
    // A managed buffer survives a device reset, so the rings need no restore step.
    if (FAILED(device->CreateVertexBuffer(kRingBufferBytes, D3DUSAGE_WRITEONLY, BILLBOARD_FVF, D3DPOOL_MANAGED,
                                          &m_VertexBuffer)))
        return 0;
    uint8_t* data = nullptr;
    if (FAILED(m_VertexBuffer->Lock(0, kRingBufferBytes, &data, 0)) || !data) {
        SafeRelease(m_VertexBuffer);
        return 0;
    }
    RingVertex quads[RING_QUADS * 4];
    for (uint32_t k = 0; k < RING_QUADS; ++k) {
        // Alpha climbs from 1 * 255 / 64 = 3 in quad 0 to 64 * 255 / 64 = 255 in quad 63, over
        // plain white.
        D3DCOLOR colour = ((k + 1) * 255 / RING_QUADS) << 24 | 0xFFFFFFu;
        RingVertex* q = &quads[k * 4];
        // Each quad is one unit wide, flat and centred on the origin, so a ring's size is the side
        // of its square in world units.
        q[0] = {-0.5f, 0, 0.5f, colour, 0, 0};
        q[1] = {0.5f, 0, 0.5f, colour, 1, 0};
        q[2] = {0.5f, 0, -0.5f, colour, 1, 1};
        q[3] = {-0.5f, 0, -0.5f, colour, 0, 1};
    }
    std::memcpy(data, quads, kRingBufferBytes);
    m_VertexBuffer->Unlock();
    Clear();
    return 1;
}

void CRippleRings::Spawn(float x, float y, float z, float size, float turn)
{
    RingRecord& r = Choose(LessLife);
    r.live = 1;
    D3DXMatrixRotationY(&r.turn, turn);
    r.position = D3DXVECTOR3(x, y, z);
    r.size = size;
    r.world = RingWorld(r.position, size);
    // A surface ring starts at 64 - 1 = 63 and a rain ring at 64 - 24 = 40, so rain rings begin
    // fainter and end sooner.
    r.life = RING_QUADS - m_LifeOffset;
    r.counter = 0;
}

void CRippleRings::Update()
{
    // With a rate of 1 the remainder is always 0, so every update is a step.
    constexpr int32_t kRate = 1, kStep = 1;
    for (RingRecord& r : m_Records) {
        if (!r.live) continue;
        r.counter = (r.counter + 1) % kRate;
        if (r.counter != 0) continue;
        r.life -= kStep;
        // Life 0 is still drawn, with the faintest quad. A negative life must never reach Draw,
        // where the cast to unsigned would give a huge start vertex.
        if (r.life < 0) {
            r.live = 0;
            continue;
        }
        // Growth compounds: after 63 steps a surface ring is about 6.4 times its spawn size.
        r.size *= 1.03f;
        r.world = RingWorld(r.position, r.size);
    }
}

void CRippleRings::Draw(IDirect3DDevice8* device)
{
    if (!m_VertexBuffer) return;
    device->SetTexture(0, m_Texture);
    device->SetVertexShader(BILLBOARD_FVF);
    device->SetStreamSource(0, m_VertexBuffer, sizeof(RingVertex));
    // Life 63 starts at vertex 126 and reads up to 129, well inside the 256 in the buffer. Corners
    // run in the same cyclic order in every quad, so a straddling fan still forms the full square.
    for (const RingRecord& r : m_Records) {
        if (!r.live) continue;
        device->SetTransform(D3DTS_WORLD, &r.world);
        // Two vertices a step: an odd life straddles two neighbouring quads.
        device->DrawPrimitive(D3DPT_TRIANGLEFAN, 2 * static_cast<uint32_t>(r.life), 2);
    }
}

// The records stay as they are. Draw does nothing afterwards, because it checks for the buffer.
void CRippleRings::Release()
{
    SafeRelease(m_VertexBuffer);
    m_Texture = nullptr;
}

// ---- CSandPuffs -----------------------------------------------------------------

int CSandPuffs::Load(IDirect3DDevice8* device, CTextureLibrary* textures)
{
    if (!m_Strip.LoadFrames(device, "suna.tpk", "Suna_%02d.dds", textures, SAND_PUFF_FRAMES)) return 0;
    m_Strip.SetColour(SAND_PUFF_COLOUR);
    Clear();
    return 1;
}

void CSandPuffs::Spawn(float x, float y, float z, float size)
{
    Choose(LaterFrame) = SplashRecord{1, x, y, z, size, 0, 0};
}

void CSandPuffs::Update()
{
    constexpr int32_t kFrameMask = 7;
    for (SplashRecord& r : m_Records) {
        if (!r.live) continue;
        // The counter wraps at 8, so each of the 16 frames lasts eight updates and a puff ends on
        // its 128th, having risen about 0.09.
        r.counter = (r.counter + 1) & kFrameMask;
        if (r.counter == 0 && ++r.frame >= SAND_PUFF_FRAMES) r.live = 0;
        // The puff rises and swells on every step, the last one too.
        r.y += 0.0007f;
        r.size *= 1.02f;
    }
}

void CSandPuffs::Draw(IDirect3DDevice8* device) { DrawUprightFrames(device, m_Strip, m_Records); }

void CSandPuffs::Release() { m_Strip.Release(); }

// ---- CBubbleSet -----------------------------------------------------------------

int CBubbleSet::Load(IDirect3DDevice8* device, CTextureLibrary* textures)
{
    // Neither this nor CSandPuffs::Load sets a folder itself. In CWaterEffects::Load both run
    // after loads that do, so keep that order.
    if (!m_Billboard.LoadTexture(device, 1, 1, "bub.dds", textures)) return 0;
    Clear();
    return 1;
}

void CBubbleSet::Spawn(float x, float y, float z, float size)
{
    BubbleRecord& r = Choose(Higher);
    // The two fractions are drawn in separate statements, size first, which fixes their order in
    // the random sequence.
    float grown = size + R() * size;
    float rise = R() * 0.0015f;
    r = BubbleRecord{1, x, y, z, grown, rise};
}

void CBubbleSet::Update()
{
    for (BubbleRecord& r : m_Records) {
        if (!r.live) continue;
        // Each axis drifts by up to 0.0025 either way. The z drift takes the earlier fraction, so
        // swapping these lines changes which axis gets which draw.
        float dz = R() * 0.005f - 0.0025f;
        float dx = R() * 0.005f - 0.0025f;
        r.x += dx;
        r.z += dz;
        r.y += r.rise;
        r.rise += R() * 0.0002f;
        r.size *= 1.003f;
        // The water surface is y = 0. A bubble exactly on it lives on, and one spawned above it
        // ends at its first update.
        if (r.y > 0) r.live = 0;
    }
}

void CBubbleSet::Draw(IDirect3DDevice8* device)
{
    m_Billboard.SetTextureAndStream(device);
    for (const BubbleRecord& r : m_Records) {
        if (r.live) m_Billboard.DrawFacing(device, r.x, r.y, r.z, r.size);
    }
}

void CBubbleSet::Release() { m_Billboard.Release(); }

// ---- CWaterEffects --------------------------------------------------------------

int CWaterEffects::Load(IDirect3DDevice8* device, CTextureLibrary* textures)
{
    if (!device || !textures) return 0;
    // The chain stops at the first failure. Members already loaded keep their resources until
    // Release or the destructor.
    return m_Splashes.Load(device, textures) && m_Rings.Load(device, textures) && m_RainRings.Load(device, textures) &&
                   m_SandPuffs.Load(device, textures) && m_Bubbles.Load(device, textures)
               ? 1
               : 0;
}

void CWaterEffects::SpawnLandingSplash(float x, float y, float z)
{
    m_Rings.Spawn(x, y, z, (R() + 1) * 0.1f, 0);
    float s = R() * 0.1f + 0.2f;
    // Splashes are centred on their position, so raising one by half its size stands its lower
    // edge on the water: a size of 0.3 is centred 0.15 above y.
    m_Splashes.Spawn(x, y + s / 2, z, s);
    s = (R() + 1) * 0.1f;
    float dx = 0.1f * R();
    m_Splashes.Spawn(x - dx, y + s / 2, z, s);
    s = (R() + 1) * 0.1f;
    float dz = 0.1f * R();
    m_Splashes.Spawn(x, y + s / 2, z + dz, s);
}

void CWaterEffects::SpawnRipple(float x, float y, float z, int32_t withSplash) { Ripple(x, y, z, 0, withSplash); }

void CWaterEffects::SpawnTurnedRipple(float x, float y, float z, float heading, int32_t withSplash)
{
    // 1.57 radians is about a quarter turn.
    Ripple(x, y, z, heading + 1.57f, withSplash);
}

void CWaterEffects::Ripple(float x, float y, float z, float turn, int32_t withSplash)
{
    m_Rings.Spawn(x, y, z, (R() + 1) * 0.05f, turn);
    // Without a splash only one random fraction is used, so the flag also shifts later random
    // results.
    if (withSplash) {
        float s = R() * 0.05f + 0.1f;
        m_Splashes.Spawn(x, y + s / 2, z, s);
    }
}

void CWaterEffects::SpawnSmallSandPuff(float x, float y, float z) { m_SandPuffs.Spawn(x, y, z, R() * 0.04f + 0.01f); }

void CWaterEffects::SpawnSandPuff(float x, float y, float z) { m_SandPuffs.Spawn(x, y, z, (R() + 1) * 0.05f); }

void CWaterEffects::SpawnThrashSplash(float x, float y, float z)
{
    // Both offsets are drawn before the call, because C++ leaves the order of evaluating arguments
    // open. The ring lands up to 0.05 off on each axis.
    float dx = R() * 0.1f - 0.05f;
    float dz = R() * 0.1f - 0.05f;
    m_Rings.Spawn(x + dx, y, z + dz, R() * 0.3f + 0.1f, 0);
    float s = R() * 0.5f + 0.7f;
    float back = 0.5f * R();
    m_Splashes.Spawn(x, y + s / 2, z - back, s);
    s = R() * 0.5f + 0.7f;
    float side = 0.5f * R();
    back = 0.5f * R();
    m_Splashes.Spawn(x + side, y + s / 2, z - back, s);
}

void CWaterEffects::SpawnStrikeSplash(float x, float y, float z)
{
    float dx = R() * 0.1f - 0.05f;
    float dz = R() * 0.1f - 0.05f;
    m_Rings.Spawn(x + dx, y, z + dz, R() * 0.2f + 0.1f, 0);
    float s = R() * 0.5f + 0.1f;
    m_Splashes.Spawn(x, y + s / 2, z, s);
}

void CWaterEffects::SpawnBubble(float x, float y, float z, float size) { m_Bubbles.Spawn(x, y, z, size); }

// The separate pool means that heavy rain can only replace rain rings, never those made by lures
// or fish.
void CWaterEffects::SpawnRainRipple(float x, float y, float z) { m_RainRings.Spawn(x, y, z, R() * 0.2f + 0.035f, 0); }

void CWaterEffects::Update()
{
    m_Splashes.Update();
    m_Rings.Update();
    m_RainRings.Update();
    m_SandPuffs.Update();
    m_Bubbles.Update();
}

void CWaterEffects::DrawSurface(IDirect3DDevice8* device)
{
    // With ONE and ONE the splash colours are simply added, so black parts of a frame leave the
    // picture unchanged.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    m_Splashes.Draw(device);
    // The source alpha now scales what is added, which lets a ring fade with its quad. Culling is
    // off so that the flat quads show from above and below.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_Rings.Draw(device);
    m_RainRings.Draw(device);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void CWaterEffects::DrawUnderwater(IDirect3DDevice8* device)
{
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    m_SandPuffs.Draw(device);
    m_Bubbles.Draw(device);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCCOLOR);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
}

// Must bear repeated calls: the destructor runs it, and each ring set then releases itself again
// in its own destructor.
void CWaterEffects::Release()
{
    m_Splashes.Release();
    m_Rings.Release();
    m_RainRings.Release();
    m_SandPuffs.Release();
    m_Bubbles.Release();
}
