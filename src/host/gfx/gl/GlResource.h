// The GL copies of the shared resources: a texture object per texture, a
// texture or renderbuffer per stand-alone surface, a buffer object per
// vertex or index buffer. Each is brought up to date from the CPU copy when
// the generation moved, and render targets read their pixels back.
#pragma once

#include <memory>

#include "host/gfx/GfxResource.h"
#include "host/gfx/gl/GlContext.h"

class GlTexture : public GfxTexture {
public:
    GlTexture(std::shared_ptr<GlContext> context, std::shared_ptr<GfxResourceTracker> tracker, uint32_t width,
              uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format, D3DPOOL pool);
    ~GlTexture() override;
    // The texture object with the CPU copy's contents (uploaded if needed).
    GLuint Ensure();
    void ReadBack(uint32_t level) override;

private:
    std::shared_ptr<GlContext> m_Context;
    GLuint m_Texture = 0;
    uint64_t m_Uploaded = 0;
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

private:
    std::shared_ptr<GlContext> m_Context;
    GLuint m_Buffer = 0;
    uint64_t m_Uploaded = 0;
};

class GlIndexBuffer : public GfxIndexBuffer {
public:
    GlIndexBuffer(std::shared_ptr<GlContext> context, std::shared_ptr<GfxResourceTracker> tracker, uint32_t length,
                  uint32_t usage, D3DFORMAT format, D3DPOOL pool);
    ~GlIndexBuffer() override;
    GLuint Ensure();

private:
    std::shared_ptr<GlContext> m_Context;
    GLuint m_Buffer = 0;
    uint64_t m_Uploaded = 0;
};
