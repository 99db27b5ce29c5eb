// The GL copies of the shared resources: a texture object per texture, a
// texture or renderbuffer per stand-alone surface, a buffer object per
// vertex or index buffer. Each is brought up to date from the CPU copy when
// the generation moved, and render targets read their pixels back. A
// managed texture that GL holds exactly lets its CPU copy go after its first
// upload; a lock or a read takes it back from GL.
#pragma once

#include <memory>
#include <vector>

#include "host/gfx/GfxResource.h"
#include "host/gfx/gl/GlContext.h"
#include "host/gfx/gl/GlScreenGrid.h"
#include "host/gfx/gl/GlViewCull.h"

class GlTexture : public GfxTexture {
public:
    GlTexture(std::shared_ptr<GlContext> context, std::shared_ptr<GfxResourceTracker> tracker, uint32_t width,
              uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format, D3DPOOL pool);
    ~GlTexture() override;
    // The texture object with the CPU copy's contents (uploaded if needed).
    GLuint Ensure();
    void ReadBack(uint32_t level) override;
    // Whether every texel of every level has alpha 255, as last uploaded by
    // Ensure (never for a render target, whose texels GL writes).
    bool Opaque() const { return m_Opaque; }

protected:
    void RecoverLevel(uint32_t level, uint8_t* bits) override;

private:
    std::shared_ptr<GlContext> m_Context;
    GLuint m_Texture = 0;
    uint64_t m_Uploaded = 0;
    bool m_Opaque = false;
};

class GlSurface : public GfxSurface {
public:
    GlSurface(std::shared_ptr<GlContext> context, std::shared_ptr<GfxResourceTracker> tracker, uint32_t width,
              uint32_t height, D3DFORMAT format, uint32_t usage, D3DPOOL pool);
    ~GlSurface() override;
    // A colour texture (render-target surfaces) or a depth renderbuffer.
    GLuint Ensure();
    bool IsDepth() const { return m_Depth; }
    void ReadBack() override;

private:
    std::shared_ptr<GlContext> m_Context;
    bool m_Depth = false;
    GLuint m_Object = 0;
    uint64_t m_Uploaded = 0;
};

class GlVertexBuffer : public GfxVertexBuffer {
public:
    GlVertexBuffer(std::shared_ptr<GlContext> context, std::shared_ptr<GfxResourceTracker> tracker, uint32_t length,
                   uint32_t usage, uint32_t fvf, D3DPOOL pool);
    ~GlVertexBuffer() override;
    GLuint Ensure();
    // Whether every vertex from byte `base` on holds a colour of alpha 255 at
    // `offset`; scanned once per content and layout.
    bool ColoursOpaque(uint32_t base, uint32_t stride, uint32_t offset);
    // The box of the positions of vertices first to last of `stride` bytes
    // from byte `base` on (GlVertexBounds), kept per content for the ranges
    // the draws ask for; false when not known.
    bool Bounds(uint32_t base, uint32_t stride, uint32_t first, uint32_t last, GlBox* box);
    // Whether the reciprocal w of vertices first to last of `stride` bytes
    // from byte `base` on is exactly 1 (GlVertexRhwAllOne); scanned once per
    // content and range.
    bool RhwAllOne(uint32_t base, uint32_t stride, uint32_t first, uint32_t last);
    // Whether the shape's vertices of `stride` bytes from byte `base` on
    // form a regular screen lattice (GlScreenLattice); scanned once per
    // content and layout.
    bool ScreenLattice(uint32_t base, uint32_t stride, GlGridShape shape, GlLattice* lattice);

private:
    struct BoundsOfRange {
        uint32_t base = 0, stride = 0, first = 0, last = 0;
        bool known = false;
        GlBox box;
    };
    // Ranges kept at most; a buffer drawn in more ranges starts afresh.
    static constexpr size_t kBoundsKept = 64;
    struct OpaqueScan {
        uint64_t generation = ~0ull;
        uint32_t base = 0, stride = 0, offset = 0;
        bool operator==(const OpaqueScan&) const = default;
    };
    struct RhwScan {
        uint64_t generation = ~0ull;
        uint32_t base = 0, stride = 0, first = 0, last = 0;
        bool operator==(const RhwScan&) const = default;
    };
    std::shared_ptr<GlContext> m_Context;
    GLuint m_Buffer = 0;
    uint64_t m_Uploaded = 0;
    OpaqueScan m_OpaqueScan;
    RhwScan m_RhwScan;
    bool m_RhwAllOne = false;
    struct LatticeScan {
        uint64_t generation = ~0ull;
        uint32_t base = 0, stride = 0;
        GlGridShape shape;
        bool operator==(const LatticeScan&) const = default;
    };
    LatticeScan m_LatticeScan;
    bool m_IsLattice = false;
    GlLattice m_Lattice;
    bool m_ColoursOpaque = false;
    uint64_t m_BoundsGeneration = 0;
    std::vector<BoundsOfRange> m_Bounds;
};

class GlIndexBuffer : public GfxIndexBuffer {
public:
    GlIndexBuffer(std::shared_ptr<GlContext> context, std::shared_ptr<GfxResourceTracker> tracker, uint32_t length,
                  uint32_t usage, D3DFORMAT format, D3DPOOL pool);
    ~GlIndexBuffer() override;
    GLuint Ensure();
    // Whether `count` indices from byte `offset` on are the row-joined strip
    // of a lattice (GlRowJoinedStrip); checked once per content and range.
    bool RowJoinedStrip(uint32_t offset, uint32_t count, GlGridShape* shape);

private:
    struct StripScan {
        uint64_t generation = ~0ull;
        uint32_t offset = 0, count = 0;
        bool operator==(const StripScan&) const = default;
    };
    StripScan m_StripScan;
    bool m_IsStrip = false;
    GlGridShape m_StripShape;
    std::shared_ptr<GlContext> m_Context;
    GLuint m_Buffer = 0;
    uint64_t m_Uploaded = 0;
};
