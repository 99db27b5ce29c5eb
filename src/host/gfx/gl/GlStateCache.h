// The GL state the device's draws set, as last sent to GL, so that a draw
// sends only what differs from the one before. Anything else that touches
// these states (present, the cursor) calls Invalidate afterwards, and the
// next draw sends everything again.
#pragma once

#include <cstdint>

#include "host/gfx/gl/GlApi.h"

class GlStateCache {
public:
    explicit GlStateCache(const GlApi& api) : gl(api) {}

    void Invalidate();

    // GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE, GL_SCISSOR_TEST and
    // GL_CLIP_DISTANCE0 to 5.
    void Enable(GLenum cap, bool on);
    void DepthFunc(GLenum func);
    void DepthMask(bool on);
    void ColorMask(uint32_t rgba); // bit 0 red .. bit 3 alpha
    void BlendFunc(GLenum source, GLenum destination);
    void CullFace(GLenum face);
    void PolygonMode(GLenum mode);
    void Viewport(GLint x, GLint y, GLsizei width, GLsizei height);
    void DepthRange(float nearZ, float farZ);
    void UseProgram(GLuint program);
    // Enables the attribute arrays of the mask and disables the others.
    void AttribArrays(uint32_t mask);
    // The value an attribute without an array reads.
    void AttribConstant(GLuint location, float x, float y, float z, float w);
    void SamplerParameters(GLuint sampler, uint32_t stage, GLint minFilter, GLint magFilter, GLint wrapS, GLint wrapT);

private:
    static constexpr uint32_t kAttribs = 16;
    enum : uint32_t {
        KNOWN_DEPTH_FUNC = 1u << 0,
        KNOWN_DEPTH_MASK = 1u << 1,
        KNOWN_COLOR_MASK = 1u << 2,
        KNOWN_BLEND_FUNC = 1u << 3,
        KNOWN_CULL_FACE = 1u << 4,
        KNOWN_POLYGON_MODE = 1u << 5,
        KNOWN_VIEWPORT = 1u << 6,
        KNOWN_DEPTH_RANGE = 1u << 7,
        KNOWN_PROGRAM = 1u << 8,
    };
    static uint32_t CapBit(GLenum cap);
    bool Known(uint32_t bit) const { return (m_ScalarsKnown & bit) != 0; }

    const GlApi& gl;
    uint32_t m_CapsKnown = 0;
    uint32_t m_Caps = 0;
    uint32_t m_ScalarsKnown = 0; // KNOWN_* bits of the states below
    GLenum m_DepthFunc = 0;
    bool m_DepthMask = false;
    uint32_t m_ColorMask = 0;
    GLenum m_BlendSource = 0, m_BlendDestination = 0;
    GLenum m_CullFace = 0;
    GLenum m_PolygonMode = 0;
    GLint m_Viewport[4] = {};
    float m_DepthRange[2] = {};
    GLuint m_Program = 0;
    bool m_AttribsKnown = false;
    uint32_t m_Attribs = 0;
    // GL leaves an attribute's value undefined after a draw that read it
    // from an array, so a constant is known only until its array is used.
    uint32_t m_ConstantsKnown = 0;
    float m_Constants[kAttribs][4] = {};
    bool m_SamplersKnown[2] = {};
    GLint m_Samplers[2][4] = {};
};
