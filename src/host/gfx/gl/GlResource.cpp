/*
 * Keeps GL objects in step with the CPU bytes of textures, surfaces and buffers by comparing
 * generations. Ensure makes the object on first need, uploads when the generation differs from the
 * last one sent, and returns the GL name; ReadBack goes the other way, through ARGB words. The
 * buffers also answer questions about their contents by scanning the CPU bytes, and remember each
 * answer under the generation and layout it was found for. Ensure expects the context to be
 * current already, while the destructors make it current themselves.
 */
#include "host/gfx/gl/GlResource.h"

#include <cstring>
#include <vector>

#include "host/gfx/GfxFormat.h"
#include "host/gfx/gl/GlOpaqueAlpha.h"
#include "host/gfx/gl/GlUnitDepth.h"

// Writes read-back ARGB pixels into a level's bytes in its own format.
static void StoreArgb(D3DFORMAT format, const uint32_t* argb, uint32_t width, uint32_t height, uint8_t* bits)
{
    // These two formats hold the same 32-bit words as the source, so the level is copied whole.
    // X8R8G8B8's unused byte takes whatever alpha was read.
    if (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) {
        std::memcpy(bits, argb, static_cast<size_t>(width) * height * 4);
        return;
    }
    uint32_t bpp = GfxGetFormatInfo(format).bytesPerUnit;
    // The source rows are packed at width texels, but the destination rows advance by the format's
    // own pitch, so the two offsets are worked out separately.
    uint32_t pitch = GfxLevelPitch(format, width);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            GfxArgbToTexel(format, argb[y * width + x], bits + y * pitch + x * bpp);
        }
    }
}

// ---- textures ---------------------------------------------------------------------

// Whether GL's RGBA8 copy of a texture gives back its bytes: a managed
// texture the game neither renders into nor streams, in a format whose
// every texel survives the way through ARGB (not the block-compressed ones;
// X8R8G8B8's unused byte reads back as 255).
static bool KeptExactlyByGl(D3DFORMAT format, uint32_t usage, D3DPOOL pool)
{
    const bool exact = format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 ||
                       format == D3DFMT_A1R5G5B5 || format == D3DFMT_A4R4G4B4;
    return exact && pool == D3DPOOL_MANAGED && (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DYNAMIC)) == 0;
}

GlTexture::GlTexture(std::shared_ptr<GlContext> context, std::shared_ptr<GfxResourceTracker> tracker, uint32_t width,
                     uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format, D3DPOOL pool)
    : GfxTexture(std::move(tracker), width, height, levels, usage, format, pool), m_Context(std::move(context))
{}

GlTexture::~GlTexture()
{
    if (m_Texture) {
        // Another context may be current when the last reference goes, and the name means
        // something only in this one. The shared pointer keeps the context alive until the delete
        // is done.
        m_Context->MakeCurrent();
        m_Context->Api().DeleteTextures(1, &m_Texture);
    }
}

GLuint GlTexture::Ensure()
{
    if (m_Uploaded == Generation()) {
        return m_Texture;
    }
    const GlApi& gl = m_Context->Api();
    // The storage is made once; later uploads (a movie's every frame) only
    // replace the texels.
    bool made = m_Texture != 0;
    if (!made) {
        gl.GenTextures(1, &m_Texture);
    }
    m_Uploaded = Generation();
    // Binding on unit 7 leaves the textures bound on the lower units alone; unit 0 is made active
    // again at the end.
    gl.ActiveTexture(GL_TEXTURE7);
    gl.BindTexture(GL_TEXTURE_2D, m_Texture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Starts true for anything but a render target, and one texel below alpha 255 on any level
    // then clears it. Once it is false, the && below skips the scan of the remaining levels.
    m_Opaque = (Usage() & D3DUSAGE_RENDERTARGET) == 0;
    for (uint32_t level = 0; level < GetLevelCount(); ++level) {
        uint32_t w = Width(level), h = Height(level);
        // A8R8G8B8 bytes are the ARGB words GL takes; the rest are decoded.
        const void* texels = LevelBits(level);
        if (Format() != D3DFMT_A8R8G8B8) {
            // GL has copied the texels by the time the upload call returns, so the scratch memory
            // is free again for the next level.
            uint32_t* argb = m_Context->Scratch(static_cast<size_t>(w) * h);
            GfxDecodeLevel(Format(), LevelBits(level), w, h, argb);
            texels = argb;
        }
        m_Opaque = m_Opaque && GlTexelsOpaque(static_cast<const uint32_t*>(texels), static_cast<size_t>(w) * h);
        if (made) {
            // BGRA with the reversed packed type reads each word as alpha, red, green, blue from
            // the top byte down: 0xFF102030 gives alpha FF, red 10, green 20, blue 30.
            gl.TexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(w),
                             static_cast<GLsizei>(h), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels);
        } else {
            gl.TexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, static_cast<GLsizei>(w),
                          static_cast<GLsizei>(h), 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels);
        }
    }
    if (!made) {
        // GL expects a full mip chain by default and treats a shorter one as incomplete when a
        // mipmap filter samples it. With 3 levels the highest index is 2.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(GetLevelCount() - 1));
    }
    gl.BindTexture(GL_TEXTURE_2D, 0);
    gl.ActiveTexture(GL_TEXTURE0);
    // Only after the first upload: a texture the game locks again keeps its
    // bytes from then on rather than reading them back from GL each time.
    if (!made && KeptExactlyByGl(Format(), Usage(), Pool())) {
        DropBytes();
    }
    return m_Texture;
}

void GlTexture::RecoverLevel(uint32_t level, uint8_t* bits)
{
    // Goes through a temporary because an ARGB texel takes four bytes, while the level's own
    // format may take two. There is no Ensure here: GL's copy is the source, and an upload would
    // need the very bytes being recovered.
    std::vector<uint32_t> argb(static_cast<size_t>(Width(level)) * Height(level));
    m_Context->ReadTexture(m_Texture, Width(level), Height(level), argb.data(), level);
    StoreArgb(Format(), argb.data(), Width(level), Height(level), bits);
}

void GlTexture::ReadBack(uint32_t level)
{
    // Only level 0 of a render target is read back; any other request leaves the CPU bytes as they
    // are.
    if (level != 0 || !(Usage() & D3DUSAGE_RENDERTARGET)) {
        return;
    }
    // A texture not used so far has no GL object to read, and newer CPU bytes must go up before
    // the pixels come down over them.
    Ensure();
    std::vector<uint32_t> argb(static_cast<size_t>(Width(0)) * Height(0));
    m_Context->ReadTexture(m_Texture, Width(0), Height(0), argb.data());
    StoreArgb(Format(), argb.data(), Width(0), Height(0), LevelBits(0));
}

// ---- stand-alone surfaces -------------------------------------------------------------

GlSurface::GlSurface(std::shared_ptr<GlContext> context, std::shared_ptr<GfxResourceTracker> tracker, uint32_t width,
                     uint32_t height, D3DFORMAT format, uint32_t usage, D3DPOOL pool)
    : GfxSurface(std::move(tracker), width, height, format, usage, pool), m_Context(std::move(context)),
      m_Depth(GfxIsDepthFormat(format))
{}

GlSurface::~GlSurface()
{
    if (m_Object) {
        m_Context->MakeCurrent();
        // Renderbuffers and textures have separate name spaces in GL, so the same number passed to
        // the wrong delete call could free an unrelated object.
        if (m_Depth) {
            m_Context->Api().DeleteRenderbuffers(1, &m_Object);
        } else {
            m_Context->Api().DeleteTextures(1, &m_Object);
        }
    }
}

GLuint GlSurface::Ensure()
{
    const GlApi& gl = m_Context->Api();
    // Depth contents are not uploaded: the storage is made once, and the generation plays no part.
    if (m_Depth) {
        if (!m_Object) {
            gl.GenRenderbuffers(1, &m_Object);
            gl.BindRenderbuffer(GL_RENDERBUFFER, m_Object);
            gl.RenderbufferStorage(GL_RENDERBUFFER,
                                   Format() == D3DFMT_D16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                                   static_cast<GLsizei>(Width()), static_cast<GLsizei>(Height()));
            gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
        }
        return m_Object;
    }
    if (!m_Object) {
        gl.GenTextures(1, &m_Object);
    }
    if (m_Uploaded != Generation()) {
        m_Uploaded = Generation();
        // Unlike a texture, a surface is decoded whatever its format, and its storage is specified
        // anew at each upload under the same GL name.
        uint32_t* argb = m_Context->Scratch(static_cast<size_t>(Width()) * Height());
        GfxDecodeLevel(Format(), Bits(), Width(), Height(), argb);
        gl.ActiveTexture(GL_TEXTURE7);
        gl.BindTexture(GL_TEXTURE_2D, m_Object);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(Width()), static_cast<GLsizei>(Height()), 0,
                      GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
        // With a single level, the maximum must be 0 and the minifying filter must not use
        // mipmaps, as GL's default does, or the texture would be incomplete.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.BindTexture(GL_TEXTURE_2D, 0);
        gl.ActiveTexture(GL_TEXTURE0);
    }
    return m_Object;
}

void GlSurface::ReadBack()
{
    if (m_Depth) {
        return;
    }
    // Sends pending CPU writes first; otherwise the read would overwrite them with older pixels.
    Ensure();
    std::vector<uint32_t> argb(static_cast<size_t>(Width()) * Height());
    m_Context->ReadTexture(m_Object, Width(), Height(), argb.data());
    StoreArgb(Format(), argb.data(), Width(), Height(), Bits());
}

// ---- buffers ------------------------------------------------------------------------------

static GLuint EnsureBuffer(const GlContext& context, GLuint* buffer, uint64_t* uploaded, const GfxBufferStore& store)
{
    const GlApi& gl = context.Api();
    if (!*buffer) {
        gl.GenBuffers(1, buffer);
    }
    if (*uploaded != store.Generation()) {
        *uploaded = store.Generation();
        // The copy target is not part of any vertex array's state, so an upload between draws does
        // not disturb the index buffer bound for drawing.
        gl.BindBuffer(GL_COPY_WRITE_BUFFER, *buffer);
        // The whole store is replaced, and draws already given still see the old contents.
        gl.BufferData(GL_COPY_WRITE_BUFFER, store.Length(), store.Bytes(), GL_DYNAMIC_DRAW);
        gl.BindBuffer(GL_COPY_WRITE_BUFFER, 0);
    }
    return *buffer;
}

GlVertexBuffer::GlVertexBuffer(std::shared_ptr<GlContext> context, std::shared_ptr<GfxResourceTracker> tracker,
                               uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool)
    : GfxVertexBuffer(std::move(tracker), length, usage, fvf, pool), m_Context(std::move(context))
{}

GlVertexBuffer::~GlVertexBuffer()
{
    if (m_Buffer) {
        m_Context->MakeCurrent();
        m_Context->Api().DeleteBuffers(1, &m_Buffer);
    }
}

GLuint GlVertexBuffer::Ensure() { return EnsureBuffer(*m_Context, &m_Buffer, &m_Uploaded, Store()); }

bool GlVertexBuffer::Bounds(uint32_t base, uint32_t stride, uint32_t first, uint32_t last, GlBox* box)
{
    const GfxBufferStore& store = Store();
    // New contents make the kept boxes stale. When 64 ranges are held, the next call also empties
    // the list before searching, which bounds both memory and the linear search.
    if (m_BoundsGeneration != store.Generation() || m_Bounds.size() >= kBoundsKept) {
        m_BoundsGeneration = store.Generation();
        m_Bounds.clear();
    }
    for (const BoundsOfRange& r : m_Bounds) {
        if (r.base == base && r.stride == stride && r.first == first && r.last == last) {
            *box = r.box;
            return r.known;
        }
    }
    BoundsOfRange r{base, stride, first, last, false, GlBox{}};
    // A base past the end stays unknown, since the subtraction below would wrap: with length 96
    // and base 128 it would give a huge size. A base equal to the length leaves 0 bytes.
    if (base <= store.Length()) {
        r.known = GlVertexBounds(store.Bytes() + base, store.Length() - base, stride, first, last, &r.box);
    }
    // Failures are kept too, so a range without a known box is not scanned again for the same
    // contents.
    m_Bounds.push_back(r);
    *box = r.box;
    return r.known;
}

bool GlVertexBuffer::ColoursOpaque(uint32_t base, uint32_t stride, uint32_t offset)
{
    const GfxBufferStore& store = Store();
    const OpaqueScan scan{store.Generation(), base, stride, offset};
    // Only the last question is remembered, so two layouts asked for in turn are scanned each
    // time. The generation in an unused key is all ones, which keeps the first call from matching.
    if (!(scan == m_OpaqueScan)) {
        m_OpaqueScan = scan;
        // The scan runs to the end of the buffer, not just over the vertices drawn. With 96 bytes
        // left, stride 24 and offset 12, it tests the alpha bytes at 15, 39, 63 and 87.
        m_ColoursOpaque = base <= store.Length() &&
                          GlVertexColoursOpaque(store.Bytes() + base, store.Length() - base, stride, offset);
    }
    return m_ColoursOpaque;
}

bool GlVertexBuffer::RhwAllOne(uint32_t base, uint32_t stride, uint32_t first, uint32_t last)
{
    const GfxBufferStore& store = Store();
    const RhwScan scan{store.Generation(), base, stride, first, last};
    // The vertex range is part of the key, so a draw of other vertices in the same buffer replaces
    // the kept answer.
    if (!(scan == m_RhwScan)) {
        m_RhwScan = scan;
        m_RhwAllOne = base <= store.Length() &&
                      GlVertexRhwAllOne(store.Bytes() + base, store.Length() - base, stride, first, last);
    }
    return m_RhwAllOne;
}

bool GlVertexBuffer::ScreenLattice(uint32_t base, uint32_t stride, GlGridShape shape, GlLattice* lattice)
{
    const GfxBufferStore& store = Store();
    const LatticeScan scan{store.Generation(), base, stride, shape};
    // The shape is compared as well, because the same bytes can form a lattice for one shape and
    // not for another.
    if (!(scan == m_LatticeScan)) {
        m_LatticeScan = scan;
        m_IsLattice = base <= store.Length() &&
                      GlScreenLattice(store.Bytes() + base, store.Length() - base, stride, shape, &m_Lattice);
    }
    *lattice = m_Lattice;
    // The lattice is handed out on either answer, but describes the vertices only when this is
    // true.
    return m_IsLattice;
}

GlIndexBuffer::GlIndexBuffer(std::shared_ptr<GlContext> context, std::shared_ptr<GfxResourceTracker> tracker,
                             uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool)
    : GfxIndexBuffer(std::move(tracker), length, usage, format, pool), m_Context(std::move(context))
{}

GlIndexBuffer::~GlIndexBuffer()
{
    if (m_Buffer) {
        m_Context->MakeCurrent();
        m_Context->Api().DeleteBuffers(1, &m_Buffer);
    }
}

GLuint GlIndexBuffer::Ensure() { return EnsureBuffer(*m_Context, &m_Buffer, &m_Uploaded, Store()); }

bool GlIndexBuffer::RowJoinedStrip(uint32_t offset, uint32_t count, GlGridShape* shape)
{
    const GfxBufferStore& store = Store();
    const StripScan scan{store.Generation(), offset, count};
    if (!(scan == m_StripScan)) {
        m_StripScan = scan;
        // Cleared first, so a range that fails the checks below cannot inherit the previous
        // range's answer.
        m_IsStrip = false;
        // Halving the bytes left avoids the overflow that doubling the count could bring. With
        // length 100 and offset 40, 60 bytes remain, so 30 indices pass and 31 do not.
        if (Format() == D3DFMT_INDEX16 && offset % 2 == 0 && offset <= store.Length() &&
            (store.Length() - offset) / 2 >= count) {
            // The indices are copied out so that they can be read as 16-bit values without casting
            // the byte pointer.
            std::vector<uint16_t> indices(count);
            std::memcpy(indices.data(), store.Bytes() + offset, static_cast<size_t>(count) * 2);
            m_IsStrip = GlRowJoinedStrip(indices.data(), count, &m_StripShape);
        }
    }
    *shape = m_StripShape;
    // As with the lattice, the shape counts only when the answer is true; after a failure it may
    // still be an earlier one.
    return m_IsStrip;
}
