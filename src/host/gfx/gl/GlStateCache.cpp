/*
 * Filters GL state calls: each setter compares its arguments with the value last sent and returns
 * without a GL call if that value is known and equal. Otherwise it marks the state known, stores
 * the value and sends it. Known flags are kept apart from the values, so that no stored value has
 * to stand for "unknown". The comparisons hold only while these states are changed through this
 * class, or Invalidate follows a change made elsewhere.
 */
#include "host/gfx/gl/GlStateCache.h"

#include <cstring>

// Only the known marks are cleared and GL is not called; the old values stay but are not consulted
// until they are sent again.
void GlStateCache::Invalidate()
{
    m_CapsKnown = 0;
    m_ScalarsKnown = 0;
    m_AttribsKnown = false;
    m_ConstantsKnown = 0;
    m_SamplersKnown[0] = m_SamplersKnown[1] = false;
}

uint32_t GlStateCache::CapBit(GLenum cap)
{
    switch (cap) {
    case GL_DEPTH_TEST:
        return 1u << 0;
    case GL_BLEND:
        return 1u << 1;
    case GL_CULL_FACE:
        return 1u << 2;
    case GL_SCISSOR_TEST:
        return 1u << 3;
    default:
        // GL_CLIP_DISTANCE0 + 5 gives bit 9. Only the capabilities listed in the header may come
        // here, as another would shift by an unrelated amount.
        return 1u << (4 + (cap - GL_CLIP_DISTANCE0)); // the six clip distances
    }
}

void GlStateCache::Enable(GLenum cap, bool on)
{
    uint32_t bit = CapBit(cap);
    if ((m_CapsKnown & bit) && ((m_Caps & bit) != 0) == on) return;
    m_CapsKnown |= bit;
    m_Caps = on ? m_Caps | bit : m_Caps & ~bit;
    if (on) {
        gl.Enable(cap);
    } else {
        gl.Disable(cap);
    }
}

// The scalar states: each is sent when unknown or different.
void GlStateCache::DepthFunc(GLenum func)
{
    if (Known(KNOWN_DEPTH_FUNC) && m_DepthFunc == func) return;
    m_ScalarsKnown |= KNOWN_DEPTH_FUNC;
    m_DepthFunc = func;
    gl.DepthFunc(func);
}

void GlStateCache::DepthMask(bool on)
{
    if (Known(KNOWN_DEPTH_MASK) && m_DepthMask == on) return;
    m_ScalarsKnown |= KNOWN_DEPTH_MASK;
    m_DepthMask = on;
    gl.DepthMask(on ? GL_TRUE : GL_FALSE);
}

void GlStateCache::ColorMask(uint32_t rgba)
{
    if (Known(KNOWN_COLOR_MASK) && m_ColorMask == rgba) return;
    m_ScalarsKnown |= KNOWN_COLOR_MASK;
    m_ColorMask = rgba;
    // A mask of 7 writes red, green and blue and leaves alpha alone.
    gl.ColorMask((rgba & 1) != 0, (rgba & 2) != 0, (rgba & 4) != 0, (rgba & 8) != 0);
}

void GlStateCache::BlendFunc(GLenum source, GLenum destination)
{
    if (Known(KNOWN_BLEND_FUNC) && m_BlendSource == source && m_BlendDestination == destination) return;
    m_ScalarsKnown |= KNOWN_BLEND_FUNC;
    m_BlendSource = source;
    m_BlendDestination = destination;
    gl.BlendFunc(source, destination);
}

void GlStateCache::CullFace(GLenum face)
{
    if (Known(KNOWN_CULL_FACE) && m_CullFace == face) return;
    m_ScalarsKnown |= KNOWN_CULL_FACE;
    m_CullFace = face;
    gl.CullFace(face);
}

void GlStateCache::PolygonMode(GLenum mode)
{
    if (Known(KNOWN_POLYGON_MODE) && m_PolygonMode == mode) return;
    m_ScalarsKnown |= KNOWN_POLYGON_MODE;
    m_PolygonMode = mode;
    gl.PolygonMode(GL_FRONT_AND_BACK, mode);
}

void GlStateCache::Viewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    GLint v[4] = {x, y, width, height};
    if (Known(KNOWN_VIEWPORT) && std::memcmp(v, m_Viewport, sizeof v) == 0) return;
    m_ScalarsKnown |= KNOWN_VIEWPORT;
    std::memcpy(m_Viewport, v, sizeof v);
    gl.Viewport(x, y, width, height);
}

void GlStateCache::DepthRange(float nearZ, float farZ)
{
    if (Known(KNOWN_DEPTH_RANGE) && m_DepthRange[0] == nearZ && m_DepthRange[1] == farZ) return;
    m_ScalarsKnown |= KNOWN_DEPTH_RANGE;
    m_DepthRange[0] = nearZ;
    m_DepthRange[1] = farZ;
    gl.DepthRange(nearZ, farZ);
}

void GlStateCache::UseProgram(GLuint program)
{
    if (Known(KNOWN_PROGRAM) && m_Program == program) return;
    m_ScalarsKnown |= KNOWN_PROGRAM;
    m_Program = program;
    gl.UseProgram(program);
}

void GlStateCache::AttribArrays(uint32_t mask)
{
    // While nothing is known, all 16 bits count as changed. Otherwise only the differences do:
    // going from arrays 0 and 1 (3) to 0 and 2 (5) gives 6, so 1 is disabled and 2 enabled.
    uint32_t changed = m_AttribsKnown ? mask ^ m_Attribs : (1u << kAttribs) - 1;
    for (GLuint i = 0; i < kAttribs; ++i) {
        if (!(changed & (1u << i))) continue;
        if (mask & (1u << i)) {
            gl.EnableVertexAttribArray(i);
        } else {
            gl.DisableVertexAttribArray(i);
        }
    }
    m_AttribsKnown = true;
    m_Attribs = mask;
    // Constants of attributes that now read an array are forgotten; the others stay known.
    m_ConstantsKnown &= ~mask;
}

void GlStateCache::AttribConstant(GLuint location, float x, float y, float z, float w)
{
    float v[4] = {x, y, z, w};
    // The location must be below kAttribs, as it indexes m_Constants and picks the bit.
    uint32_t bit = 1u << location;
    // Compares bits, not numbers: 0.0 and -0.0 differ and cost one more call, while an identical
    // NaN is not sent again.
    if ((m_ConstantsKnown & bit) && std::memcmp(v, m_Constants[location], sizeof v) == 0) return;
    m_ConstantsKnown |= bit;
    std::memcpy(m_Constants[location], v, sizeof v);
    gl.VertexAttrib4f(location, x, y, z, w);
}

void GlStateCache::SamplerParameters(GLuint sampler, uint32_t stage, GLint minFilter, GLint magFilter, GLint wrapS,
                                     GLint wrapT)
{
    GLint v[4] = {minFilter, magFilter, wrapS, wrapT};
    // The cache goes by stage, 0 or 1, and does not look at the sampler's name. A stage must
    // therefore keep the same sampler object until the next Invalidate, or a new one would miss
    // parameters that seem already sent.
    if (m_SamplersKnown[stage] && std::memcmp(v, m_Samplers[stage], sizeof v) == 0) return;
    GLint* known = m_Samplers[stage];
    bool all = !m_SamplersKnown[stage];
    if (all || known[0] != minFilter) gl.SamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
    if (all || known[1] != magFilter) gl.SamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magFilter);
    if (all || known[2] != wrapS) gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrapS);
    if (all || known[3] != wrapT) gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrapT);
    // Stored after the four tests, because known points at the old values they compare with.
    std::memcpy(known, v, sizeof v);
    m_SamplersKnown[stage] = true;
}
