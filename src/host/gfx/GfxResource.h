// The resources both backends share: every texture level, surface and
// buffer keeps its bytes on the CPU, so a lock always gives readable data
// (a texture whose backend dropped them gets them back first).
// A backend derives from these to keep its own copies (GL objects) in step,
// using the generation counters that every unlock bumps.
#pragma once

#include <memory>
#include <vector>

#include "host/gfx/D3D8.h"

// Counts a device's default-pool resources; shared with the resources so a
// resource may outlive its device.
struct GfxResourceTracker {
    uint32_t defaultPoolAlive = 0;
    // Asked first by every lock ("IDirect3DTexture8::LockRect",
    // "IDirect3DVertexBuffer8::Lock", "IDirect3DIndexBuffer8::Lock"); a
    // failure code fails the lock. The null device uses it for its faults.
    HRESULT (*lockFault)(const char* name) = nullptr;
};

class GfxTexture : public IDirect3DTexture8 {
public:
    GfxTexture(std::shared_ptr<GfxResourceTracker> tracker, uint32_t width, uint32_t height, uint32_t levels,
               uint32_t usage, D3DFORMAT format, D3DPOOL pool);
    ~GfxTexture() override;

    uint32_t GetLevelCount() override;
    HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(uint32_t level, IDirect3DSurface8** surface) override;
    HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) override;
    HRESULT UnlockRect(uint32_t level) override;

    uint32_t Width(uint32_t level) const { return m_Levels[level].width; }
    uint32_t Height(uint32_t level) const { return m_Levels[level].height; }
    D3DFORMAT Format() const { return m_Format; }
    uint32_t Usage() const { return m_Usage; }
    D3DPOOL Pool() const { return m_Pool; }
    // A level's bytes, brought back first when the backend dropped them.
    uint8_t* LevelBits(uint32_t level);
    // Bumped by every unlock of any level: the backend re-uploads when it changed.
    uint64_t Generation() const { return m_Generation; }
    void Touch() { ++m_Generation; }
    // The texture's level as ARGB pixels (render targets read back first).
    std::vector<uint32_t> ReadLevelArgb(uint32_t level);

    // A backend that renders into the texture copies its pixels back here.
    virtual void ReadBack(uint32_t level) {}

protected:
    // Frees the bytes of every level: the backend's own copy holds them
    // exactly, and RecoverLevel fills them back on the next access.
    void DropBytes();
    bool BytesDropped() const { return m_Dropped; }
    // Writes a level's texels from the backend's copy into `bits` (the
    // level's size in its format).
    virtual void RecoverLevel(uint32_t level, uint8_t* bits) {}

private:
    struct Level {
        uint32_t width = 0;
        uint32_t height = 0;
        std::vector<uint8_t> bytes;
        bool locked = false;
    };
    std::shared_ptr<GfxResourceTracker> m_Tracker;
    std::vector<Level> m_Levels;
    uint32_t m_Usage;
    D3DFORMAT m_Format;
    D3DPOOL m_Pool;
    uint64_t m_Generation = 1;
    bool m_Dropped = false;
};

// A surface is either a level of a texture (sharing its bytes and holding a
// reference to it) or stands alone: the back buffer and depth surfaces.
class GfxSurface : public IDirect3DSurface8 {
public:
    GfxSurface(GfxTexture* parent, uint32_t level);
    GfxSurface(std::shared_ptr<GfxResourceTracker> tracker, uint32_t width, uint32_t height, D3DFORMAT format,
               uint32_t usage, D3DPOOL pool);
    ~GfxSurface() override;

    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) override;
    HRESULT UnlockRect() override;

    GfxTexture* Texture() const { return m_Parent; }
    uint32_t Level() const { return m_Level; }
    uint32_t Width() const;
    uint32_t Height() const;
    D3DFORMAT Format() const;
    uint32_t Usage() const;
    uint8_t* Bits();
    uint32_t Pitch() const;
    uint64_t Generation() const { return m_Parent ? m_Parent->Generation() : m_Generation; }
    void Touch();
    // The pixels as ARGB, read back from the backend first.
    std::vector<uint32_t> ReadArgb();

    virtual void ReadBack() {}

private:
    GfxTexture* m_Parent = nullptr;
    uint32_t m_Level = 0;
    std::shared_ptr<GfxResourceTracker> m_Tracker;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    D3DFORMAT m_Format = D3DFMT_UNKNOWN;
    uint32_t m_Usage = 0;
    D3DPOOL m_Pool = D3DPOOL_DEFAULT;
    std::vector<uint8_t> m_Bytes;
    bool m_Locked = false;
    uint64_t m_Generation = 1;
};

// Vertex and index buffers: the bytes, the description, and a generation.
class GfxBufferStore {
public:
    GfxBufferStore(std::shared_ptr<GfxResourceTracker> tracker, uint32_t length, D3DPOOL pool);
    ~GfxBufferStore();
    HRESULT Lock(const char* name, uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags);
    HRESULT Unlock();
    uint32_t Length() const { return static_cast<uint32_t>(m_Bytes.size()); }
    const uint8_t* Bytes() const { return m_Bytes.data(); }
    uint64_t Generation() const { return m_Generation; }
    bool Locked() const { return m_LockCount > 0; }

private:
    std::shared_ptr<GfxResourceTracker> m_Tracker;
    std::vector<uint8_t> m_Bytes;
    D3DPOOL m_Pool;
    uint32_t m_LockCount = 0;
    uint64_t m_Generation = 1;
};

class GfxVertexBuffer : public IDirect3DVertexBuffer8 {
public:
    GfxVertexBuffer(std::shared_ptr<GfxResourceTracker> tracker, uint32_t length, uint32_t usage, uint32_t fvf,
                    D3DPOOL pool);
    HRESULT Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;
    GfxBufferStore& Store() { return m_Store; }

private:
    GfxBufferStore m_Store;
    D3DVERTEXBUFFER_DESC m_Desc;
};

class GfxIndexBuffer : public IDirect3DIndexBuffer8 {
public:
    GfxIndexBuffer(std::shared_ptr<GfxResourceTracker> tracker, uint32_t length, uint32_t usage, D3DFORMAT format,
                   D3DPOOL pool);
    HRESULT Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;
    GfxBufferStore& Store() { return m_Store; }
    D3DFORMAT Format() const { return m_Desc.Format; }
    // The smallest and the largest of count 16-bit indices from byte offset
    // on, which the caller has checked lie in the buffer. A model draws the
    // same ranges of an unchanged buffer frame after frame: the last few
    // answers are kept for the buffer's content as it is, and asked again
    // only after a lock for writing.
    void IndexRange(uint32_t offset, uint32_t count, uint32_t* lo, uint32_t* hi);

private:
    struct KnownRange {
        uint64_t generation = 0; // 0: none kept
        uint32_t offset = 0, count = 0, lo = 0, hi = 0;
    };
    static constexpr uint32_t kKnownRanges = 8;

    GfxBufferStore m_Store;
    D3DINDEXBUFFER_DESC m_Desc;
    KnownRange m_Known[kKnownRanges];
    uint32_t m_NextKnown = 0;
};
