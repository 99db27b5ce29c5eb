// The lake's particle effects: splashes standing on the water, expanding
// ripple rings (and a second pool of rain rings), puffs of sand at the bottom
// and rising bubbles. Every pool is a fixed array: spawning never allocates,
// and a full pool replaces the effect nearest its end. Nobody removes an
// effect; each one runs out by itself. Fish, lures, the play phases and the
// rain keep a pointer to the stage's CWaterEffects and spawn into it by
// position; the waterfall owns a CSplashSet of its own.
#pragma once

#include <array>
#include <cstdint>

#include "engine/render/Billboard.h"
#include "host/dx/DxMath.h"
#include "host/gfx/D3D8.h"

class CTextureLibrary;

// A splash or a sand puff.
struct SplashRecord {
    uint32_t live = 0;
    float x = 0, y = 0, z = 0;
    float size = 0;
    int32_t frame = 0;
    int32_t counter = 0;
};

struct BubbleRecord {
    uint32_t live = 0;
    float x = 0, y = 0, z = 0;
    float size = 0;
    float rise = 0; // upward speed per step
};

struct RingRecord {
    uint32_t live = 0;
    D3DXMATRIX turn;  // about the vertical axis, as given at spawn; not drawn
    D3DXMATRIX world; // Scaling(size, 1, size) with the position as translation
    D3DXVECTOR3 position{0, 0, 0};
    float size = 0;
    int32_t life = 0;    // steps left; also picks the quad drawn
    int32_t counter = 0; // counts towards the update rate
};

constexpr int32_t SPLASH_RECORDS = 24;
constexpr int32_t SPLASH_FRAMES = 30;
constexpr int32_t RING_RECORDS = 256;
constexpr int32_t RING_QUADS = 64;
constexpr int32_t RING_LIFE_OFFSET = 1;       // surface rings live 63
constexpr int32_t RAIN_RING_LIFE_OFFSET = 24; // rain rings live 40
constexpr int32_t SAND_PUFF_RECORDS = 64;
constexpr int32_t SAND_PUFF_FRAMES = 16;
constexpr D3DCOLOR SAND_PUFF_COLOUR = 0xff283830;
constexpr int32_t BUBBLE_RECORDS = 128;

// The fixed array of one effect's records.
template <typename Record, int32_t Count>
class CEffectPool {
public:
    const std::array<Record, Count>& Records() const { return m_Records; }

protected:
    // The first free record; when none is free, the one that older ranks
    // before the others (the lowest index among equals).
    template <typename Older>
    Record& Choose(Older older)
    {
        size_t best = 0;
        for (size_t i = 0; i < m_Records.size(); ++i) {
            if (!m_Records[i].live) return m_Records[i];
            if (older(m_Records[i], m_Records[best])) best = i;
        }
        return m_Records[best];
    }
    void Clear()
    {
        for (Record& r : m_Records)
            r.live = 0;
    }

    std::array<Record, Count> m_Records{};
};

// Upright splash billboards of 30 frames ("spl%02d.dds" in "spl.tpk").
class CSplashSet : public CEffectPool<SplashRecord, SPLASH_RECORDS> {
public:
    // Loads the frames from "data\cmn\" and clears every record; 1 or 0.
    int Load(IDirect3DDevice8* device, CTextureLibrary* textures);
    // A splash of the size centred at the position.
    void Spawn(float x, float y, float z, float size);
    void Update();
    // Stream and format of the quad, then every live splash in index order.
    void Draw(IDirect3DDevice8* device);
    void Release();

private:
    CBillboardQuad m_Billboard;
};

// Flat rings on the water: one texture ("ring.dds" in "aso.tpk") and 64
// prebuilt quads whose alpha rises from quad 0 to quad 63; a ring draws the
// quad its remaining life picks, so it fades as it spreads.
class CRippleRings : public CEffectPool<RingRecord, RING_RECORDS> {
public:
    explicit CRippleRings(int32_t lifeOffset) : m_LifeOffset(lifeOffset) {}
    ~CRippleRings() { Release(); }
    CRippleRings(const CRippleRings&) = delete;
    CRippleRings& operator=(const CRippleRings&) = delete;

    int Load(IDirect3DDevice8* device, CTextureLibrary* textures);
    // A ring of the size (its radius scale) at the position; turn is an
    // angle about the vertical axis.
    void Spawn(float x, float y, float z, float size, float turn);
    void Update();
    void Draw(IDirect3DDevice8* device);
    void Release();

private:
    int32_t m_LifeOffset;
    IDirect3DTexture8* m_Texture = nullptr; // owned by the texture library
    IDirect3DVertexBuffer8* m_VertexBuffer = nullptr;
};

// Sand puffs: an upright strip of 16 frames ("Suna_%02d.dds" in "suna.tpk"),
// tinted the colour of the bed, fading frame by frame.
class CSandPuffs : public CEffectPool<SplashRecord, SAND_PUFF_RECORDS> {
public:
    int Load(IDirect3DDevice8* device, CTextureLibrary* textures);
    void Spawn(float x, float y, float z, float size);
    void Update();
    void Draw(IDirect3DDevice8* device);
    void Release();

private:
    CBillboardStrip m_Strip;
};

// Bubbles: camera-facing quads of "bub.dds" that wander, speed up and grow
// as they rise, and end at the surface.
class CBubbleSet : public CEffectPool<BubbleRecord, BUBBLE_RECORDS> {
public:
    int Load(IDirect3DDevice8* device, CTextureLibrary* textures);
    // A bubble of size to twice size, rising at a random speed.
    void Spawn(float x, float y, float z, float size);
    void Update();
    void Draw(IDirect3DDevice8* device);
    void Release();

private:
    CBillboardQuad m_Billboard;
};

// Spawns take world positions; r below is a fresh random fraction, drawn in
// the order the sizes and offsets are written.
class CWaterEffects {
public:
    CWaterEffects() = default;
    ~CWaterEffects() { Release(); }
    CWaterEffects(const CWaterEffects&) = delete;
    CWaterEffects& operator=(const CWaterEffects&) = delete;

    // Splashes, surface rings, rain rings, sand puffs, bubbles in turn; 1, or
    // 0 at the first member that fails. Every running effect is dropped.
    int Load(IDirect3DDevice8* device, CTextureLibrary* textures);

    // A lure landing after a cast: a ring and three splashes.
    void SpawnLandingSplash(float x, float y, float z);
    // A ring, and a small splash when withSplash is nonzero.
    void SpawnRipple(float x, float y, float z, int32_t withSplash);
    // As SpawnRipple, the ring turned to heading + 1.57.
    void SpawnTurnedRipple(float x, float y, float z, float heading, int32_t withSplash);
    // The lure touching the bottom.
    void SpawnSmallSandPuff(float x, float y, float z);
    // A fish touching the bottom.
    void SpawnSandPuff(float x, float y, float z);
    // A fish thrashing at the surface: a ring and two large splashes.
    void SpawnThrashSplash(float x, float y, float z);
    // A fish taking a surface lure: a ring and one splash.
    void SpawnStrikeSplash(float x, float y, float z);
    void SpawnBubble(float x, float y, float z, float size);
    // A raindrop's ring, in the rain pool.
    void SpawnRainRipple(float x, float y, float z);

    // One frame step: splashes, surface rings, rain rings, sand puffs, bubbles.
    void Update();
    // Splashes (additive), then both ring pools. Leaves source blend SRCALPHA,
    // destination blend INVSRCALPHA and cull mode NONE.
    void DrawSurface(IDirect3DDevice8* device);
    // Sand puffs, then bubbles. Leaves source blend SRCCOLOR and destination
    // blend ONE: the caller sets its blend again afterwards.
    void DrawUnderwater(IDirect3DDevice8* device);
    void Release();

    const CSplashSet& Splashes() const { return m_Splashes; }
    const CRippleRings& Rings() const { return m_Rings; }
    const CRippleRings& RainRings() const { return m_RainRings; }
    const CSandPuffs& SandPuffs() const { return m_SandPuffs; }
    const CBubbleSet& Bubbles() const { return m_Bubbles; }

private:
    void Ripple(float x, float y, float z, float turn, int32_t withSplash);

    CSplashSet m_Splashes;
    CRippleRings m_Rings{RING_LIFE_OFFSET};
    CRippleRings m_RainRings{RAIN_RING_LIFE_OFFSET};
    CSandPuffs m_SandPuffs;
    CBubbleSet m_Bubbles;
};
