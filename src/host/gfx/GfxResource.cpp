/*
 * Keeps the bytes of textures, surfaces and buffers in memory and hands out pointers to them
 * through locks. A surface either owns its bytes or stands for one level of a texture, in which
 * case it forwards its work there and holds a reference on it. A lock without D3DLOCK_READONLY
 * raises a generation counter, which lets results derived from the bytes be recognised as stale,
 * as IndexRange does. The shared tracker counts live default-pool resources and can make locks
 * fail. Render targets go through ReadBack before their bytes are read or locked.
 */
#include "host/gfx/GfxResource.h"

#include <algorithm>
#include <cstring>

#include "host/gfx/GfxFormat.h"

// Both the tracker and its hook are optional, and without them the lock goes ahead. A failing code
// from the hook is passed on to the caller of the lock.
static HRESULT LockFault(const std::shared_ptr<GfxResourceTracker>& tracker, const char* name)
{
    return tracker && tracker->lockFault ? tracker->lockFault(name) : D3D_OK;
}

static void TrackAdd(const std::shared_ptr<GfxResourceTracker>& tracker, D3DPOOL pool)
{
    if (tracker && pool == D3DPOOL_DEFAULT) {
        ++tracker->defaultPoolAlive;
    }
}

// Must see the same pool as the matching TrackAdd, or the count drifts; the owners keep m_Pool for
// their destructors.
static void TrackRemove(const std::shared_ptr<GfxResourceTracker>& tracker, D3DPOOL pool)
{
    if (tracker && pool == D3DPOOL_DEFAULT) {
        --tracker->defaultPoolAlive;
    }
}

// Points a lock at the rectangle (the whole level without one); false for a
// rectangle outside the level or, on block formats, off the block grid.
static bool LockBits(D3DFORMAT format, uint8_t* bits, uint32_t width, uint32_t height, const RECT* rect,
                     D3DLOCKED_RECT* locked)
{
    // Filled in before the rectangle is checked, so the contents of locked mean nothing when the
    // result is false.
    uint32_t pitch = GfxLevelPitch(format, width);
    locked->Pitch = static_cast<int32_t>(pitch);
    locked->pBits = bits;
    if (!rect) {
        return true;
    }
    // Empty and reversed rectangles are refused too. The signed tests come first, so a negative
    // edge never reaches the unsigned casts.
    if (rect->left < 0 || rect->top < 0 || rect->right <= rect->left || rect->bottom <= rect->top ||
        static_cast<uint32_t>(rect->right) > width || static_cast<uint32_t>(rect->bottom) > height) {
        return false;
    }
    GfxFormatInfo info = GfxGetFormatInfo(format);
    if (info.compressed) {
        if ((rect->left & 3) || (rect->top & 3)) {
            return false;
        }
        // Texel positions become block positions. In a DXT1 level 16 wide the pitch is 32, so left
        // 8 and top 4 give 1 * 32 + 2 * 8 = 48 bytes.
        locked->pBits = bits + (rect->top / 4) * pitch + (rect->left / 4) * info.bytesPerUnit;
    } else {
        locked->pBits = bits + rect->top * pitch + rect->left * info.bytesPerUnit;
    }
    return true;
}

// ---- textures ---------------------------------------------------------------

GfxTexture::GfxTexture(std::shared_ptr<GfxResourceTracker> tracker, uint32_t width, uint32_t height, uint32_t levels,
                       uint32_t usage, D3DFORMAT format, D3DPOOL pool)
    : m_Tracker(std::move(tracker)), m_Usage(usage), m_Format(format), m_Pool(pool)
{
    // Each level halves the one before, rounding down but never below 1: 8x2 is followed by 4x1,
    // 2x1 and 1x1. The level count is used as given, and 0 makes a texture without levels.
    uint32_t w = width, h = height;
    for (uint32_t i = 0; i < levels; ++i) {
        Level level;
        level.width = w;
        level.height = h;
        level.bytes.assign(GfxLevelSize(format, w, h), 0);
        m_Levels.push_back(std::move(level));
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    // Counted last: if an allocation above throws, the destructor does not run and the count stays
    // right.
    TrackAdd(m_Tracker, m_Pool);
}

GfxTexture::~GfxTexture() { TrackRemove(m_Tracker, m_Pool); }

uint32_t GfxTexture::GetLevelCount() { return static_cast<uint32_t>(m_Levels.size()); }

HRESULT GfxTexture::GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc)
{
    if (level >= m_Levels.size() || !desc) {
        return D3DERR_INVALIDCALL;
    }
    desc->Format = m_Format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = m_Usage;
    desc->Pool = m_Pool;
    // Worked out from the dimensions and not from the stored bytes, which are empty after
    // DropBytes.
    desc->Size = static_cast<uint32_t>(GfxLevelSize(m_Format, m_Levels[level].width, m_Levels[level].height));
    desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    desc->Width = m_Levels[level].width;
    desc->Height = m_Levels[level].height;
    return D3D_OK;
}

// Every call makes a new surface object. Two surfaces for the same level still share the texture's
// bytes and its lock flag.
HRESULT GfxTexture::GetSurfaceLevel(uint32_t level, IDirect3DSurface8** surface)
{
    if (level >= m_Levels.size() || !surface) {
        return D3DERR_INVALIDCALL;
    }
    *surface = new GfxSurface(this, level);
    return D3D_OK;
}

HRESULT GfxTexture::LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags)
{
    // The lock flag belongs to the level, so different levels can be locked at the same time but
    // one level cannot be locked twice.
    if (level >= m_Levels.size() || !locked || m_Levels[level].locked) {
        return D3DERR_INVALIDCALL;
    }
    HRESULT hr = LockFault(m_Tracker, "IDirect3DTexture8::LockRect");
    if (FAILED(hr)) {
        return hr;
    }
    Level& l = m_Levels[level];
    if (m_Usage & D3DUSAGE_RENDERTARGET) {
        ReadBack(level);
    }
    if (!LockBits(m_Format, LevelBits(level), l.width, l.height, rect, locked)) {
        return D3DERR_INVALIDCALL;
    }
    // Set only once the rectangle is accepted, so a refused lock leaves the level unlocked and the
    // generation as it was. The generation rises at the lock and not at the unlock, so the bytes
    // can still change under the new number until UnlockRect.
    l.locked = true;
    if (!(flags & D3DLOCK_READONLY)) {
        ++m_Generation;
    }
    return D3D_OK;
}

HRESULT GfxTexture::UnlockRect(uint32_t level)
{
    if (level >= m_Levels.size() || !m_Levels[level].locked) {
        return D3DERR_INVALIDCALL;
    }
    m_Levels[level].locked = false;
    return D3D_OK;
}

// Gives width * height values, or an empty vector for a level that does not exist. For a depth
// format GfxDecodeLevel writes nothing and the zeros remain.
std::vector<uint32_t> GfxTexture::ReadLevelArgb(uint32_t level)
{
    std::vector<uint32_t> out;
    if (level >= m_Levels.size()) {
        return out;
    }
    if (m_Usage & D3DUSAGE_RENDERTARGET) {
        ReadBack(level);
    }
    const Level& l = m_Levels[level];
    out.assign(static_cast<size_t>(l.width) * l.height, 0);
    GfxDecodeLevel(m_Format, LevelBits(level), l.width, l.height, out.data());
    return out;
}

// The way to the bytes of a level, which brings them back after DropBytes. One flag covers the
// whole texture, so the first access rebuilds every level and not just the one asked for.
uint8_t* GfxTexture::LevelBits(uint32_t level)
{
    if (m_Dropped) {
        // Cleared before the loop, so a call back into LevelBits during recovery does not start
        // the rebuild again.
        m_Dropped = false;
        for (uint32_t i = 0; i < m_Levels.size(); ++i) {
            Level& l = m_Levels[i];
            // Zeroed before RecoverLevel, so whatever that call does not fill reads as zero.
            l.bytes.assign(GfxLevelSize(m_Format, l.width, l.height), 0);
            RecoverLevel(i, l.bytes.data());
        }
    }
    return m_Levels[level].bytes.data();
}

void GfxTexture::DropBytes()
{
    for (Level& l : m_Levels) {
        // Swapping with an empty vector gives the memory back, where clear() would keep the
        // capacity. Pointers taken from these bytes earlier are no longer valid.
        std::vector<uint8_t>().swap(l.bytes);
    }
    m_Dropped = true;
}

// ---- surfaces -----------------------------------------------------------------

GfxSurface::GfxSurface(GfxTexture* parent, uint32_t level) : m_Parent(parent), m_Level(level) { m_Parent->AddRef(); }

// This form owns its bytes and is counted in the tracker. A level surface is not, because its
// texture already is.
GfxSurface::GfxSurface(std::shared_ptr<GfxResourceTracker> tracker, uint32_t width, uint32_t height, D3DFORMAT format,
                       uint32_t usage, D3DPOOL pool)
    : m_Tracker(std::move(tracker)), m_Width(width), m_Height(height), m_Format(format), m_Usage(usage), m_Pool(pool)
{
    m_Bytes.assign(GfxLevelSize(format, width, height), 0);
    TrackAdd(m_Tracker, m_Pool);
}

GfxSurface::~GfxSurface()
{
    // Mirrors the two constructors: a level surface gives back its reference on the texture, and
    // an owning one leaves the tracker's count.
    if (m_Parent) {
        m_Parent->Release();
    } else {
        TrackRemove(m_Tracker, m_Pool);
    }
}

// For a level surface these answers come from the texture, and the surface's own size, format and
// usage members play no part.
uint32_t GfxSurface::Width() const { return m_Parent ? m_Parent->Width(m_Level) : m_Width; }
uint32_t GfxSurface::Height() const { return m_Parent ? m_Parent->Height(m_Level) : m_Height; }
D3DFORMAT GfxSurface::Format() const { return m_Parent ? m_Parent->Format() : m_Format; }
uint32_t GfxSurface::Usage() const { return m_Parent ? m_Parent->Usage() : m_Usage; }
uint8_t* GfxSurface::Bits() { return m_Parent ? m_Parent->LevelBits(m_Level) : m_Bytes.data(); }
uint32_t GfxSurface::Pitch() const { return GfxLevelPitch(Format(), Width()); }

// Records a change of the bytes made without a lock. A level surface passes it to the texture, and
// its own m_Generation does not move.
void GfxSurface::Touch()
{
    if (m_Parent) {
        m_Parent->Touch();
    } else {
        ++m_Generation;
    }
}

HRESULT GfxSurface::GetDesc(D3DSURFACE_DESC* desc)
{
    if (!desc) {
        return D3DERR_INVALIDCALL;
    }
    if (m_Parent) {
        return m_Parent->GetLevelDesc(m_Level, desc);
    }
    desc->Format = m_Format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = m_Usage;
    desc->Pool = m_Pool;
    desc->Size = static_cast<uint32_t>(m_Bytes.size());
    desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    desc->Width = m_Width;
    desc->Height = m_Height;
    return D3D_OK;
}

HRESULT GfxSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags)
{
    if (m_Parent) {
        return m_Parent->LockRect(m_Level, locked, rect, flags);
    }
    // One flag covers the whole surface, so two separate rectangles cannot be locked together.
    // Depth formats are refused outright.
    if (!locked || m_Locked || GfxIsDepthFormat(m_Format)) {
        return D3DERR_INVALIDCALL;
    }
    if (m_Usage & D3DUSAGE_RENDERTARGET) {
        ReadBack();
    }
    if (!LockBits(m_Format, m_Bytes.data(), m_Width, m_Height, rect, locked)) {
        return D3DERR_INVALIDCALL;
    }
    m_Locked = true;
    if (!(flags & D3DLOCK_READONLY)) {
        ++m_Generation;
    }
    return D3D_OK;
}

HRESULT GfxSurface::UnlockRect()
{
    if (m_Parent) {
        return m_Parent->UnlockRect(m_Level);
    }
    if (!m_Locked) {
        return D3DERR_INVALIDCALL;
    }
    m_Locked = false;
    return D3D_OK;
}

std::vector<uint32_t> GfxSurface::ReadArgb()
{
    if (m_Parent) {
        return m_Parent->ReadLevelArgb(m_Level);
    }
    std::vector<uint32_t> out(static_cast<size_t>(m_Width) * m_Height, 0);
    // A depth surface reads as zeros of the full size, and returning here keeps it away from
    // ReadBack.
    if (GfxIsDepthFormat(m_Format)) {
        return out;
    }
    if (m_Usage & D3DUSAGE_RENDERTARGET) {
        ReadBack();
    }
    GfxDecodeLevel(m_Format, m_Bytes.data(), m_Width, m_Height, out.data());
    return out;
}

// ---- buffers -------------------------------------------------------------------

GfxBufferStore::GfxBufferStore(std::shared_ptr<GfxResourceTracker> tracker, uint32_t length, D3DPOOL pool)
    : m_Tracker(std::move(tracker)), m_Bytes(length, 0), m_Pool(pool)
{
    TrackAdd(m_Tracker, m_Pool);
}

GfxBufferStore::~GfxBufferStore() { TrackRemove(m_Tracker, m_Pool); }

HRESULT GfxBufferStore::Lock(const char* name, uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags)
{
    if (!data) {
        return D3DERR_INVALIDCALL;
    }
    HRESULT hr = LockFault(m_Tracker, name);
    if (FAILED(hr)) {
        *data = nullptr;
        return hr;
    }
    // Size 0 means everything from offset to the end. The sum is made in 64 bits so that it cannot
    // wrap: offset 0xFFFFFFF0 with size 0x20 gives 0x100000010 and is refused, where 32 bits would
    // give 0x10.
    uint64_t end = size == 0 ? m_Bytes.size() : static_cast<uint64_t>(offset) + size;
    // offset needs its own test because with size 0 it takes no part in end. An offset equal to
    // the length passes and gives a pointer just past the last byte.
    if (offset > m_Bytes.size() || end > m_Bytes.size()) {
        *data = nullptr;
        return D3DERR_INVALIDCALL;
    }
    *data = m_Bytes.data() + offset;
    // Unlike textures and surfaces, buffers count their locks, so locks may overlap and each needs
    // its own Unlock.
    ++m_LockCount;
    if (!(flags & D3DLOCK_READONLY)) {
        ++m_Generation;
    }
    return D3D_OK;
}

HRESULT GfxBufferStore::Unlock()
{
    // An Unlock without a matching Lock is refused, which keeps the count from dropping below
    // zero.
    if (m_LockCount == 0) {
        return D3DERR_INVALIDCALL;
    }
    --m_LockCount;
    return D3D_OK;
}

GfxVertexBuffer::GfxVertexBuffer(std::shared_ptr<GfxResourceTracker> tracker, uint32_t length, uint32_t usage,
                                 uint32_t fvf, D3DPOOL pool)
    : m_Store(std::move(tracker), length, pool)
{
    m_Desc.Format = D3DFMT_UNKNOWN;
    m_Desc.Usage = usage;
    m_Desc.Pool = pool;
    m_Desc.Size = length;
    m_Desc.FVF = fvf;
}

HRESULT GfxVertexBuffer::Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags)
{
    // The name goes to the tracker's lockFault hook, which can tell vertex from index buffer locks
    // by it.
    return m_Store.Lock("IDirect3DVertexBuffer8::Lock", offset, size, data, flags);
}

HRESULT GfxVertexBuffer::Unlock() { return m_Store.Unlock(); }

HRESULT GfxVertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc)
{
    if (!desc) {
        return D3DERR_INVALIDCALL;
    }
    *desc = m_Desc;
    return D3D_OK;
}

GfxIndexBuffer::GfxIndexBuffer(std::shared_ptr<GfxResourceTracker> tracker, uint32_t length, uint32_t usage,
                               D3DFORMAT format, D3DPOOL pool)
    : m_Store(std::move(tracker), length, pool)
{
    m_Desc.Format = format;
    m_Desc.Usage = usage;
    m_Desc.Pool = pool;
    m_Desc.Size = length;
}

HRESULT GfxIndexBuffer::Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags)
{
    return m_Store.Lock("IDirect3DIndexBuffer8::Lock", offset, size, data, flags);
}

HRESULT GfxIndexBuffer::Unlock() { return m_Store.Unlock(); }

// Finds the lowest and highest 16-bit index in a run and remembers recent answers. offset is in
// bytes and count in indices; the caller must keep offset + 2 * count within the buffer, as it is
// not checked here.
void GfxIndexBuffer::IndexRange(uint32_t offset, uint32_t count, uint32_t* lo, uint32_t* hi)
{
    // While the buffer is locked its bytes may still change under the same
    // generation: nothing is kept then.
    const bool keep = !m_Store.Locked();
    const uint64_t generation = m_Store.Generation();
    if (keep) {
        for (const KnownRange& k : m_Known) {
            // A writable lock raises the generation, so answers from before it stop matching and
            // need no clearing.
            if (k.generation == generation && k.offset == offset && k.count == count) {
                *lo = k.lo;
                *hi = k.hi;
                return;
            }
        }
    }
    // Starting from the opposite extremes lets the first index set both: 5, 2, 9 ends as 2 and 9.
    // With count 0 they stay as they are, and low above high marks an empty run.
    uint32_t low = 0xFFFF, high = 0;
    const uint8_t* bytes = m_Store.Bytes() + offset;
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t v;
        // Copied byte by byte because an odd offset would leave the index unaligned.
        std::memcpy(&v, bytes + 2 * static_cast<size_t>(i), 2);
        low = std::min<uint32_t>(low, v);
        high = std::max<uint32_t>(high, v);
    }
    *lo = low;
    *hi = high;
    if (keep) {
        // The entries form a ring: once all kKnownRanges slots are used, the oldest answer is
        // overwritten.
        m_Known[m_NextKnown] = {generation, offset, count, low, high};
        m_NextKnown = (m_NextKnown + 1) % kKnownRanges;
    }
}

HRESULT GfxIndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc)
{
    if (!desc) {
        return D3DERR_INVALIDCALL;
    }
    *desc = m_Desc;
    return D3D_OK;
}
