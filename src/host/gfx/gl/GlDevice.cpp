/*
 * Draws Direct3D 8 calls with GL 3.3. DoDraw reduces the state and the vertex format to a key,
 * finds or builds the program for it, applies render states, textures and uniforms, and then sends
 * the vertices. Images are kept with their top row first, so nothing is flipped until DoPresent
 * blits the back buffer into the window. State goes through m_Cache, and uniforms through a copy
 * held by each program, to leave out repeated GL calls; code that changes such state directly must
 * restore it or mark it stale. EndFrame keeps the GPU at most one frame behind.
 */
#include "host/gfx/gl/GlDevice.h"

// GCC 12 warns falsely about string concatenation with literals (-Wrestrict).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/gfx/gl/GlOpaqueAlpha.h"
#include "host/gfx/gl/GlResource.h"
#include "host/gfx/gl/GlUnitDepth.h"
#include "host/gfx/gl/GlViewCull.h"
#include "host/gfx/gl/VsGlslTranslator.h"
#include "host/os/HostWindow.h"

namespace {

constexpr uint8_t kFirstPixelFog = 2; // GlFragmentKey::fog: 2 exp, 3 exp2, 4 linear, per pixel

// Render states are 32-bit integers, and the float ones, such as the fog start, carry the float's
// bits. A numeric conversion would give a different value.
float Fl(uint32_t bits) { return std::bit_cast<float>(bits); }

// Splits a packed ARGB colour into floats from 0 to 1 in the order red, green, blue, alpha.
// 0x80FF4000 gives 1.0, 0.251, 0.0 and 0.502.
void ColorOf(D3DCOLOR c, float out[4])
{
    out[0] = ((c >> 16) & 255) / 255.0f;
    out[1] = ((c >> 8) & 255) / 255.0f;
    out[2] = (c & 255) / 255.0f;
    out[3] = (c >> 24) / 255.0f;
}

GLenum BlendFactor(uint32_t b)
{
    switch (b) {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_ONE:
        return GL_ONE;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    // Factors without a case above blend as one.
    default:
        return GL_ONE;
    }
}

GLenum CompareFunc(uint32_t f)
{
    // Indexed by the D3DCMP value, which runs from 1 (never) to 8 (always); 4, less or equal,
    // gives GL_LEQUAL. Entry 0 is no Direct3D value and compares as always, like anything above 8.
    static const GLenum kFuncs[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                    GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return f <= 8 ? kFuncs[f] : GL_ALWAYS;
}

GLenum PrimitiveMode(D3DPRIMITIVETYPE type)
{
    switch (type) {
    case D3DPT_POINTLIST:
        return GL_POINTS;
    case D3DPT_LINELIST:
        return GL_LINES;
    case D3DPT_LINESTRIP:
        return GL_LINE_STRIP;
    case D3DPT_TRIANGLELIST:
        return GL_TRIANGLES;
    case D3DPT_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    default:
        return GL_TRIANGLE_FAN;
    }
}

// Needs no vertex arrays: the ids 0 to 3 give the corners (0,0), (1,0), (0,1) and (1,1), which as
// a strip make the rectangle. Corner 0 carries texture coordinate 0, so the image's first row
// lands at uRect.y.
const char* kCursorVertex = R"(#version 330 core
uniform vec4 uRect; // x0, y0, x1, y1 in clip space
out vec2 vUv;
void main()
{
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    vUv = vec2(corner.x, corner.y);
    gl_Position = vec4(mix(uRect.x, uRect.z, corner.x), mix(uRect.y, uRect.w, corner.y), 0.0, 1.0);
}
)";

const char* kCursorFragment = R"(#version 330 core
uniform sampler2D uTex;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv); }
)";

// The names of GlDevice::Uniform, in its order.
const char* const kUniformNames[] = {
    "uViewport",      "uClipPlanes",   "uTFactor",  "uAlphaRef",  "uFogColor",     "uFogParams",  "c",
    "uWorld",         "uView",         "uProj",     "uTexMatrix", "uNormalMatrix", "uMatDiffuse", "uMatAmbient",
    "uMatSpecular",   "uMatEmissive",  "uMatPower", "uAmbient",   "uLightCount",   "uLightDir",   "uLightDiffuse",
    "uLightSpecular", "uLightAmbient", "uGrid",     "uGridCells",
};

// The GLSL type of each, as floats per element (9 a mat3, 16 a mat4; 0 the
// one int, the light count).
const uint8_t kUniformFloats[] = {4, 4, 4, 1, 3, 3, 4, 16, 16, 16, 16, 9, 4, 4, 4, 4, 1, 4, 0, 3, 4, 4, 4, 4, 4};

// Units 0 and 1 belong to the two texture stages, so the grid's values sit beside them and need no
// rebinding of the stages.
constexpr GLuint kGridDataUnit = 2; // the texture unit of a screen grid's vertex values

} // namespace

GlDevice::GlDevice(std::shared_ptr<GlContext> context, const GfxAdapterDesc& adapter, uint32_t ordinal,
                   HostWindow* focusWindow)
    : GfxDevice(adapter, ordinal, focusWindow), m_Context(std::move(context)), gl(m_Context->Api()), m_Cache(gl)
{
    // Both tables are indexed by Uniform, so a uniform added to the enum without its name or its
    // size stops the build here.
    static_assert(sizeof kUniformNames / sizeof kUniformNames[0] == UNI_COUNT);
    static_assert(sizeof kUniformFloats == UNI_COUNT);
    m_Context->MakeCurrent();
    gl.GenVertexArrays(1, &m_Vao);
    // A core profile context draws only with a vertex array object bound. This one also holds the
    // attribute pointers and the index buffer binding that the draws set.
    gl.BindVertexArray(m_Vao);
    gl.GenFramebuffers(1, &m_Fbo);
    gl.GenBuffers(kGfxStreamCount, m_StreamVbo);
    gl.GenBuffers(1, &m_StreamEbo);
    gl.GenSamplers(2, m_Samplers);
    // A sampler object overrides the parameters of whatever texture is bound to its unit, so
    // filtering and wrapping belong to the stage, as in Direct3D, and not to the texture.
    gl.BindSampler(0, m_Samplers[0]);
    gl.BindSampler(1, m_Samplers[1]);
    // Rows are stored top down, which mirrors the screen in GL's terms: a
    // triangle clockwise on the screen is counter-clockwise to GL, and
    // Direct3D's front faces are the clockwise ones.
    gl.FrontFace(GL_CCW);
    // The exact strip of a screen grid, for comparing pictures.
    const char* grid = std::getenv("TARNWICK_GL_GRID");
    // Screen grids are drawn as one quad unless the variable holds exactly strip; unset or any
    // other value keeps the quad.
    m_GridAsQuad = !(grid && std::strcmp(grid, "strip") == 0);
}

GlDevice::~GlDevice()
{
    // The deletes below act on the current context, which may be another one by now.
    m_Context->MakeCurrent();
    if (m_FrameDone) gl.DeleteSync(m_FrameDone);
    // Refused keys are stored with id 0, and GL ignores deleting program or shader 0, so the loops
    // need no test.
    for (auto& [key, program] : m_Programs)
        gl.DeleteProgram(program.id);
    for (auto& [key, shader] : m_VertexShaders)
        gl.DeleteShader(shader);
    for (auto& [key, shader] : m_FragmentShaders)
        gl.DeleteShader(shader);
    if (m_CursorProgram) gl.DeleteProgram(m_CursorProgram);
    if (m_CursorTexture) gl.DeleteTextures(1, &m_CursorTexture);
    if (m_GridTexture) gl.DeleteTextures(1, &m_GridTexture);
    gl.DeleteSamplers(2, m_Samplers);
    gl.DeleteBuffers(kGfxStreamCount, m_StreamVbo);
    gl.DeleteBuffers(1, &m_StreamEbo);
    gl.DeleteFramebuffers(1, &m_Fbo);
    gl.DeleteVertexArrays(1, &m_Vao);
}

void GlDevice::DefaultBackBufferSize(uint32_t* width, uint32_t* height)
{
    int w = 0, h = 0;
    // Without a focus window both sizes stay 0 and the 640 by 480 default applies; each dimension
    // falls back separately.
    if (SDL_Window* window = HostWindowSdl(FocusWindow())) SDL_GetWindowSize(window, &w, &h);
    *width = w > 0 ? static_cast<uint32_t>(w) : 640;
    *height = h > 0 ? static_cast<uint32_t>(h) : 480;
}

GfxTexture* GlDevice::NewTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
                                 D3DPOOL pool)
{
    return new GlTexture(m_Context, Tracker(), width, height, levels, usage, format, pool);
}

GfxSurface* GlDevice::NewSurface(uint32_t width, uint32_t height, D3DFORMAT format, uint32_t usage, D3DPOOL pool,
                                 bool deviceOwned)
{
    // A surface the device owns gets no tracker, unlike one the application asked for.
    return new GlSurface(m_Context, deviceOwned ? nullptr : Tracker(), width, height, format, usage, pool);
}

GfxVertexBuffer* GlDevice::NewVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool)
{
    return new GlVertexBuffer(m_Context, Tracker(), length, usage, fvf, pool);
}

GfxIndexBuffer* GlDevice::NewIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool)
{
    return new GlIndexBuffer(m_Context, Tracker(), length, usage, format, pool);
}

// ---- targets and clearing -----------------------------------------------------------

bool GlDevice::BindTarget()
{
    m_Context->MakeCurrent();
    // While the target is unchanged the framebuffer is taken to be still bound. Code that binds
    // another one must therefore put it back, as ReadTexture does, or set m_TargetDirty, as
    // DoPresent does.
    if (!m_TargetDirty) return true;
    m_TargetDirty = false;
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    GfxSurface* target = RenderTargetSurface();
    GLuint colour = 0;
    // A render target may be a surface of a texture, in which case the texture owns the GL object;
    // otherwise the surface has its own. Either way level 0 is attached.
    if (target->Texture()) {
        colour = static_cast<GlTexture*>(target->Texture())->Ensure();
    } else {
        colour = static_cast<GlSurface*>(target)->Ensure();
    }
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    // With no depth surface, renderbuffer 0 is attached, which detaches the one left from an
    // earlier target.
    GLuint depth = DepthSurface() ? static_cast<GlSurface*>(DepthSurface())->Ensure() : 0;
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    gl.DrawBuffer(GL_COLOR_ATTACHMENT0);
    return gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

HRESULT GlDevice::DoClear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color, float z)
{
    // Also makes the context current, which everything below depends on.
    if (!BindTarget()) return D3DERR_DRIVERINTERNALERROR;
    const D3DVIEWPORT8& vp = State().viewport;
    // A clear writes every channel and the depth whatever the write masks say.
    m_Cache.ColorMask(0xF);
    m_Cache.DepthMask(true);
    // glClear ignores the viewport but respects the scissor box, so the box is what limits the
    // clear to the viewport and the rectangles.
    m_Cache.Enable(GL_SCISSOR_TEST, true);
    float c[4];
    ColorOf(color, c);
    gl.ClearColor(c[0], c[1], c[2], c[3]);
    gl.ClearDepth(z);
    GLbitfield mask =
        ((flags & D3DCLEAR_TARGET) ? GL_COLOR_BUFFER_BIT : 0) | ((flags & D3DCLEAR_ZBUFFER) ? GL_DEPTH_BUFFER_BIT : 0);
    int32_t vx1 = static_cast<int32_t>(vp.X), vy1 = static_cast<int32_t>(vp.Y);
    int32_t vx2 = vx1 + static_cast<int32_t>(vp.Width), vy2 = vy1 + static_cast<int32_t>(vp.Height);
    // With no rectangles the loop runs once over the whole viewport. Otherwise each is cut to the
    // viewport: (600, 400)-(700, 500) in a 640 by 480 viewport at the origin becomes a box at 600,
    // 400 of 40 by 80. The y needs no flip, because rows are stored top down.
    for (uint32_t i = 0; i < (count ? count : 1); ++i) {
        int32_t x1 = vx1, y1 = vy1, x2 = vx2, y2 = vy2;
        if (count) {
            x1 = std::max(x1, rects[i].x1);
            y1 = std::max(y1, rects[i].y1);
            x2 = std::min(x2, rects[i].x2);
            y2 = std::min(y2, rects[i].y2);
        }
        // A rectangle wholly outside the viewport comes out empty or inverted, and a negative size
        // would be a GL error.
        if (x2 <= x1 || y2 <= y1) continue;
        gl.Scissor(x1, y1, x2 - x1, y2 - y1);
        gl.Clear(mask);
    }
    // Draws set no scissor box of their own, so a test left on would cut them to the last
    // rectangle.
    m_Cache.Enable(GL_SCISSOR_TEST, false);
    return D3D_OK;
}

// ---- programs -------------------------------------------------------------------------------

GLuint GlDevice::CompileShader(GLenum type, const char* source)
{
    GLuint shader = gl.CreateShader(type);
    // The null length array tells GL that the source ends at its zero byte.
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // Failure is reported as 0, which is never a valid shader name; callers store or test that
    // value.
    if (!ok) {
        char log[2048];
        gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "gl: shader does not compile:\n%s\n%s\n", log, source);
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

// The program of a draw's key; made (and its stages compiled) the first
// time a key is seen. A key GL refuses is remembered as refused.
GlDevice::Program* GlDevice::FindProgram(const ProgramKey& key, const GfxDrawCall& draw)
{
    auto it = m_Programs.find(key);
    // Id 0 marks a key that failed before, so it fails at once and is not compiled and logged
    // again on every draw.
    if (it != m_Programs.end()) return it->second.id ? &it->second : nullptr;
    // Stages are cached apart from programs, so a new pairing of known stages costs only a link.
    // The draw itself is looked at just for the source of a new vertex stage; whatever shapes that
    // source must be in the key, or two different draws would share one program.
    auto vit = m_VertexShaders.find(key.vertex);
    if (vit == m_VertexShaders.end()) {
        std::string source =
            draw.shader ? VsTranslateToGlsl(*draw.shader, key.vertex.clipMask) : GlFixedVertexSource(key.vertex.fixed);
        // A stage that does not compile is stored as 0 too, so other programs that use it fail
        // without another attempt.
        vit = m_VertexShaders.emplace(key.vertex, CompileShader(GL_VERTEX_SHADER, source.c_str())).first;
    }
    auto fit = m_FragmentShaders.find(key.fragment);
    if (fit == m_FragmentShaders.end()) {
        std::string source = GlFragmentSource(key.fragment);
        fit = m_FragmentShaders.emplace(key.fragment, CompileShader(GL_FRAGMENT_SHADER, source.c_str())).first;
    }
    Program program;
    if (vit->second && fit->second) {
        program.id = gl.CreateProgram();
        gl.AttachShader(program.id, vit->second);
        gl.AttachShader(program.id, fit->second);
        gl.LinkProgram(program.id);
        GLint ok = 0;
        gl.GetProgramiv(program.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048];
            gl.GetProgramInfoLog(program.id, sizeof log, nullptr, log);
            std::fprintf(stderr, "gl: program does not link: %s\n", log);
            gl.DeleteProgram(program.id);
            program.id = 0;
        }
    }
    Program& stored = m_Programs.emplace(key, program).first->second;
    if (!stored.id) return nullptr;
    // A uniform the linker dropped gets location -1, which Send tests for.
    for (uint32_t i = 0; i < UNI_COUNT; ++i)
        stored.uniforms[i] = gl.GetUniformLocation(stored.id, kUniformNames[i]);
    // glUniform1i writes to the program in use, so the new one has to be made current first. The
    // texture units are part of the program's state and never change, so setting them once is
    // enough.
    m_Cache.UseProgram(stored.id);
    gl.Uniform1i(gl.GetUniformLocation(stored.id, "uTex0"), 0);
    gl.Uniform1i(gl.GetUniformLocation(stored.id, "uTex1"), 1);
    if (key.fragment.screenGrid)
        gl.Uniform1i(gl.GetUniformLocation(stored.id, "uGridData"), static_cast<GLint>(kGridDataUnit));
    return &stored;
}

HRESULT GlDevice::DoCreateVertexShader(uint32_t handle, const GfxVertexShader& shader)
{
    m_Context->MakeCurrent();
    // Compiled now, so a program GL refuses fails its creation; kept for
    // the draws without clip planes.
    std::string source = VsTranslateToGlsl(shader, 0);
    // Shaders whose GLSL is identical share one compiled stage and its programs. If handle 5 came
    // first and 9 has the same text, m_ShaderFirst maps both to 5 and the entry counts two users;
    // draws with 9 then look up programs under 5.
    auto shared = m_ShadersBySource.find(source);
    if (shared != m_ShadersBySource.end()) {
        ++shared->second.users;
        m_ShaderFirst[handle] = shared->second.handle;
        return D3D_OK;
    }
    GLuint vs = CompileShader(GL_VERTEX_SHADER, source.c_str());
    if (!vs) return D3DERR_INVALIDCALL;
    // Filed under the key FindProgram would build for this handle with no clip planes, so the
    // first such draw finds the stage ready. Other clip masks are translated and compiled when a
    // draw first needs them.
    VertexStageKey key;
    key.shaderHandle = handle;
    m_VertexShaders[key] = vs;
    m_ShadersBySource.emplace(std::move(source), SharedShader{handle, 1});
    m_ShaderFirst[handle] = handle;
    return D3D_OK;
}

void GlDevice::DoDeleteVertexShader(uint32_t handle)
{
    m_Context->MakeCurrent();
    auto first = m_ShaderFirst.find(handle);
    // A handle that was never created, or is already deleted, is ignored.
    if (first == m_ShaderFirst.end()) return;
    const uint32_t shared = first->second;
    m_ShaderFirst.erase(first);
    for (auto it = m_ShadersBySource.begin(); it != m_ShadersBySource.end(); ++it) {
        if (it->second.handle != shared) continue;
        // The GL objects stay filed under the first handle even when that very handle is the one
        // deleted. With 5 and 9 sharing, deleting 5 leaves one user, and the objects go only when
        // 9 is deleted as well.
        if (--it->second.users > 0) return; // others still draw with it
        m_ShadersBySource.erase(it);
        break;
    }
    // One shader can have many programs, one for each clip mask and fragment key it was drawn
    // with, so the whole map is searched. erase returns the next element, which is why the loop
    // has no step of its own.
    for (auto it = m_Programs.begin(); it != m_Programs.end();) {
        if (it->first.vertex.shaderHandle == shared) {
            gl.DeleteProgram(it->second.id);
            it = m_Programs.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_VertexShaders.begin(); it != m_VertexShaders.end();) {
        if (it->first.shaderHandle == shared) {
            gl.DeleteShader(it->second);
            it = m_VertexShaders.erase(it);
        } else {
            ++it;
        }
    }
    m_Cache.Invalidate(); // a deleted program's id may come back for another
}

GlVertexKey GlDevice::MakeVertexKey(const GfxDrawCall& draw) const
{
    const GfxState& s = State();
    const auto& rs = s.renderStates;
    const FvfLayout& f = *draw.fvf;
    GlVertexKey k;
    k.transformed = f.transformed;
    k.hasNormal = f.normalOffset >= 0;
    k.hasDiffuse = f.diffuseOffset >= 0;
    k.hasSpecular = f.specularOffset >= 0;
    // Pre-transformed vertices are already on the screen and skip lighting, whatever the render
    // state says.
    k.lighting = rs[D3DRS_LIGHTING] && !f.transformed;
    k.specularEnable = rs[D3DRS_SPECULARENABLE] != 0;
    k.normalize = rs[D3DRS_NORMALIZENORMALS] != 0;
    k.localViewer = rs[D3DRS_LOCALVIEWER] != 0;
    k.colorVertex = rs[D3DRS_COLORVERTEX] != 0;
    k.materialSource[0] = static_cast<uint8_t>(rs[D3DRS_DIFFUSEMATERIALSOURCE]);
    k.materialSource[1] = static_cast<uint8_t>(rs[D3DRS_SPECULARMATERIALSOURCE]);
    k.materialSource[2] = static_cast<uint8_t>(rs[D3DRS_AMBIENTMATERIALSOURCE]);
    k.materialSource[3] = static_cast<uint8_t>(rs[D3DRS_EMISSIVEMATERIALSOURCE]);
    if (!f.transformed && rs[D3DRS_VERTEXBLEND] != D3DVBF_DISABLE) {
        // With lastBetaUByte4 the last weight slot holds four matrix indices instead of a float. A
        // format of 4 weights with that flag has 3 floats, and the number of blend weights is held
        // to what the vertex really has.
        uint32_t floats = f.weights - (f.lastBetaUByte4 ? 1 : 0);
        k.blendMatrices = static_cast<uint8_t>(std::min<uint32_t>(rs[D3DRS_VERTEXBLEND], floats));
        k.indexed = rs[D3DRS_INDEXEDVERTEXBLENDENABLE] && f.lastBetaUByte4;
        k.vertexWeights = static_cast<uint8_t>(floats);
    }
    // Table fog takes precedence: the vertex fog settings count only while the table mode is none.
    // Range fog is zeroed along with the vertex mode, so that a state without effect does not make
    // a second program.
    k.fogFromVertex = rs[D3DRS_FOGENABLE] && rs[D3DRS_FOGTABLEMODE] == D3DFOG_NONE;
    k.fogVertexMode = k.fogFromVertex ? static_cast<uint8_t>(rs[D3DRS_FOGVERTEXMODE]) : 0;
    k.rangeFog = k.fogVertexMode ? rs[D3DRS_RANGEFOGENABLE] != 0 : 0;
    for (int stage = 0; stage < 2; ++stage) {
        // The upper half of this state picks generated coordinates and the low bits pick the
        // coordinate set: 0x00020001 gives texGen 2 and texIndex 1. Pre-transformed vertices never
        // use generated coordinates.
        uint32_t tci = s.stageStates[stage][D3DTSS_TEXCOORDINDEX];
        k.texGen[stage] = f.transformed ? 0 : static_cast<uint8_t>(tci >> 16);
        k.texIndex[stage] = static_cast<uint8_t>(tci & 7);
        // A size of 0 says that the vertex does not carry the coordinate set the stage asks for.
        k.texSize[stage] = k.texIndex[stage] < f.texCount ? static_cast<uint8_t>(f.texSize[k.texIndex[stage]]) : 0;
        k.texTransform[stage] =
            f.transformed ? 0 : static_cast<uint8_t>(s.stageStates[stage][D3DTSS_TEXTURETRANSFORMFLAGS]);
    }
    k.clipMask = f.transformed ? 0 : static_cast<uint8_t>(rs[D3DRS_CLIPPLANEENABLE]);
    // With _34 at 0 and _44 at 1, as in an orthographic matrix, w does not follow the view depth,
    // so the fog distance has to come from z.
    k.fogFromZ = !f.transformed && s.projection._34 == 0.0f && s.projection._44 == 1.0f;
    return k;
}

GlFragmentKey GlDevice::MakeFragmentKey() const
{
    const GfxState& s = State();
    const auto& rs = s.renderStates;
    GlFragmentKey k;
    for (int stage = 0; stage < 2; ++stage) {
        const auto& ts = s.stageStates[stage];
        auto& out = k.stages[stage];
        out.colorOp = static_cast<uint8_t>(ts[D3DTSS_COLOROP]);
        out.colorArg1 = static_cast<uint8_t>(ts[D3DTSS_COLORARG1]);
        out.colorArg2 = static_cast<uint8_t>(ts[D3DTSS_COLORARG2]);
        out.alphaOp = static_cast<uint8_t>(ts[D3DTSS_ALPHAOP]);
        out.alphaArg1 = static_cast<uint8_t>(ts[D3DTSS_ALPHAARG1]);
        out.alphaArg2 = static_cast<uint8_t>(ts[D3DTSS_ALPHAARG2]);
        out.hasTexture = s.textures[stage] != nullptr;
        // The first disabled stage ends the cascade. Its arguments and texture are reset, so
        // leftovers that nothing reads do not split equal draws over several keys and programs.
        if (out.colorOp == D3DTOP_DISABLE) {
            out = GlFragmentKey::Stage();
            out.colorOp = D3DTOP_DISABLE;
            if (stage == 0) k.stages[1].colorOp = D3DTOP_DISABLE;
            break;
        }
    }
    if (k.stages[0].colorOp == D3DTOP_DISABLE) k.stages[1] = GlFragmentKey::Stage();
    // 0 stands for no alpha test, which is free because the D3DCMP values begin at 1.
    k.alphaFunc = rs[D3DRS_ALPHATESTENABLE] ? static_cast<uint8_t>(rs[D3DRS_ALPHAFUNC]) : 0;
    if (rs[D3DRS_FOGENABLE]) {
        uint32_t table = rs[D3DRS_FOGTABLEMODE];
        // 1 takes the factor from the vertex stage; 2, 3 and 4 are the modes from kFirstPixelFog
        // on, computed for each pixel.
        k.fog = table == D3DFOG_NONE ? 1 : table == D3DFOG_EXP ? 2 : table == D3DFOG_EXP2 ? 3 : 4;
    }
    k.specularAdd = rs[D3DRS_SPECULARENABLE] != 0;
    return k;
}

// ---- state -----------------------------------------------------------------------------------

// Whether every fragment of the draw ends with alpha exactly 1: its texture
// stages over what is known of the diffuse colour, the textures and the
// texture factor. Vertex shaders' colours are not looked into.
bool GlDevice::AlphaIsOne(const GfxDrawCall& draw, const ProgramKey& key)
{
    const GfxState& s = State();
    GlAlphaInputs in;
    if (!draw.shader) {
        const GlVertexKey& v = key.vertex.fixed;
        const FvfLayout& f = *draw.fvf;
        // Looks at the colours at one offset of stream 0, either through the vertex buffer or in
        // the memory the draw passed. A negative offset means the format has no such colour, which
        // counts as not opaque.
        auto colours = [&](int32_t offset) {
            if (offset < 0) return false;
            const auto& st = draw.streams[0];
            if (st.buffer) {
                return static_cast<GlVertexBuffer*>(st.buffer)->ColoursOpaque(st.bufferOffset, st.stride,
                                                                              static_cast<uint32_t>(offset));
            }
            return GlVertexColoursOpaque(st.data, st.size, st.stride, static_cast<uint32_t>(offset));
        };
        if (v.lighting) {
            // The lit alpha is the diffuse material source's, as the vertex stage picks it.
            const uint8_t source = v.materialSource[0];
            if (v.colorVertex && source == D3DMCS_COLOR1 && v.hasDiffuse) {
                in.diffuse = colours(f.diffuseOffset);
            } else if (v.colorVertex && source == D3DMCS_COLOR2 && v.hasSpecular) {
                in.diffuse = colours(f.specularOffset);
            } else {
                // Neither vertex colour is the source here, so the material's own diffuse alpha
                // decides for the whole draw.
                in.diffuse = s.material.Diffuse.a >= 1.0f;
            }
        } else {
            // A vertex without a diffuse colour reads the white constant that SetAttributes sets,
            // whose alpha is 1.
            in.diffuse = !v.hasDiffuse || colours(f.diffuseOffset);
        }
    }
    for (uint32_t stage = 0; stage < 2; ++stage) {
        auto* texture = static_cast<GlTexture*>(s.textures[stage]);
        // The key has hasTexture cleared for stages past the end of the cascade, so a texture
        // still bound there is not examined.
        if (texture && key.fragment.stages[stage].hasTexture) {
            texture->Ensure();
            in.texture[stage] = texture->Opaque();
        }
    }
    // The top byte of the factor is its alpha, and only 0xFF converts to exactly 1.
    in.textureFactor = (s.renderStates[D3DRS_TEXTUREFACTOR] >> 24) == 0xFF;
    return GlFragmentAlphaIsOne(key.fragment, in);
}

void GlDevice::ApplyRenderStates(bool blendIsCopy)
{
    const GfxState& s = State();
    const auto& rs = s.renderStates;
    const D3DVIEWPORT8& vp = s.viewport;
    m_Cache.Viewport(static_cast<GLint>(vp.X), static_cast<GLint>(vp.Y), static_cast<GLsizei>(vp.Width),
                     static_cast<GLsizei>(vp.Height));
    m_Cache.DepthRange(vp.MinZ, vp.MaxZ);
    // Depth testing needs a depth surface as well as the state. GL also writes no depth while the
    // test is off, so the depth mask below matters only when it is on.
    bool depth = rs[D3DRS_ZENABLE] && DepthSurface();
    m_Cache.Enable(GL_DEPTH_TEST, depth);
    if (depth) m_Cache.DepthFunc(CompareFunc(rs[D3DRS_ZFUNC]));
    m_Cache.DepthMask(rs[D3DRS_ZWRITEENABLE] != 0);
    m_Cache.ColorMask(rs[D3DRS_COLORWRITEENABLE]);
    // When the caller has found that blending would only copy the source, it is switched off; the
    // factors then have no effect and are not sent.
    const bool blend = rs[D3DRS_ALPHABLENDENABLE] != 0 && !blendIsCopy;
    m_Cache.Enable(GL_BLEND, blend);
    if (blend) m_Cache.BlendFunc(BlendFactor(rs[D3DRS_SRCBLEND]), BlendFactor(rs[D3DRS_DESTBLEND]));
    uint32_t cull = rs[D3DRS_CULLMODE];
    m_Cache.Enable(GL_CULL_FACE, cull != D3DCULL_NONE);
    // Clockwise on the screen is GL's front face here, as the constructor arranged, so culling the
    // clockwise triangles means culling GL_FRONT.
    if (cull != D3DCULL_NONE) m_Cache.CullFace(cull == D3DCULL_CW ? GL_FRONT : GL_BACK);
    uint32_t fill = rs[D3DRS_FILLMODE];
    m_Cache.PolygonMode(fill == D3DFILL_POINT ? GL_POINT : fill == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL);
    // Visits every plane, so one enabled for an earlier draw is switched off again when its bit is
    // clear.
    for (uint32_t i = 0; i < kGfxClipPlaneCount; ++i) {
        m_Cache.Enable(GL_CLIP_DISTANCE0 + i, (rs[D3DRS_CLIPPLANEENABLE] & (1u << i)) != 0);
    }
}

void GlDevice::ApplyTextures(const GlFragmentKey& key)
{
    const GfxState& s = State();
    for (uint32_t stage = 0; stage < kGfxBlendStages; ++stage) {
        auto* texture = static_cast<GlTexture*>(s.textures[stage]);
        if (!texture || !key.stages[stage].hasTexture) continue; // the stage reads white, not a texture
        GLuint object = texture->Ensure();                       // uploads through another unit
        // The unit is selected after Ensure, because an upload in there leaves a different unit
        // active.
        gl.ActiveTexture(GL_TEXTURE0 + stage);
        gl.BindTexture(GL_TEXTURE_2D, object);
        const auto& ts = s.stageStates[stage];
        bool linearMin = ts[D3DTSS_MINFILTER] == D3DTEXF_LINEAR;
        GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
        // GL joins the minifying and the mip filter in one value: linear with point mips gives
        // GL_LINEAR_MIPMAP_NEAREST. With a single level or no mip filter the plain filter stays,
        // and only the base level is read.
        if (texture->GetLevelCount() > 1 && ts[D3DTSS_MIPFILTER] == D3DTEXF_POINT) {
            minFilter = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        } else if (texture->GetLevelCount() > 1 && ts[D3DTSS_MIPFILTER] == D3DTEXF_LINEAR) {
            minFilter = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        }
        auto wrap = [](uint32_t a) {
            // Address modes other than clamp and mirror repeat the texture.
            return a == D3DTADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : a == D3DTADDRESS_MIRROR ? GL_MIRRORED_REPEAT : GL_REPEAT;
        };
        m_Cache.SamplerParameters(m_Samplers[stage], stage, minFilter,
                                  ts[D3DTSS_MAGFILTER] == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST,
                                  wrap(ts[D3DTSS_ADDRESSU]), wrap(ts[D3DTSS_ADDRESSV]));
    }
    // Unit 0 is left active again, which the other methods here do as well after using a different
    // unit.
    gl.ActiveTexture(GL_TEXTURE0);
}

static void Multiply(const D3DMATRIX& a, const D3DMATRIX& b, D3DMATRIX* out)
{
    // Collects the product in a local first, so out may be one of the two inputs.
    D3DMATRIX r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
        }
    }
    *out = r;
}

// Sends a uniform unless the program holds these values already.
void GlDevice::Send(Program& p, Uniform u, const float* values, uint32_t floats)
{
    // The last values sent are held for each program, since uniforms belong to the program and
    // survive switching to another. The length is compared too, so going from two lights to three
    // sends the arrays again. A location of -1 means that the program does not read the uniform.
    std::vector<float>& held = p.held[u];
    if (p.uniforms[u] < 0 || (held.size() == floats && std::equal(values, values + floats, held.begin()))) return;
    held.assign(values, values + floats);
    // glUniform writes to the program in use, so p must already be current. The count floats is
    // the total and not the number of elements: 64 floats for a mat4 uniform send 4 matrices.
    GLint at = p.uniforms[u];
    uint32_t size = kUniformFloats[u];
    switch (size) {
    case 0:
        gl.Uniform1i(at, static_cast<GLint>(values[0]));
        break;
    case 1:
        gl.Uniform1f(at, values[0]);
        break;
    case 3:
        gl.Uniform3fv(at, static_cast<GLsizei>(floats / 3), values);
        break;
    case 4:
        gl.Uniform4fv(at, static_cast<GLsizei>(floats / 4), values);
        break;
    case 9:
        gl.UniformMatrix3fv(at, static_cast<GLsizei>(floats / 9), GL_FALSE, values);
        break;
    default:
        // Sent without transposing: the rows of a row-vector Direct3D matrix become GLSL columns,
        // so matrix times vector in GLSL equals vector times matrix in Direct3D.
        gl.UniformMatrix4fv(at, static_cast<GLsizei>(floats / 16), GL_FALSE, values);
        break;
    }
}

void GlDevice::SetUniforms(Program& p, const GfxDrawCall& draw, const GlVertexKey& key)
{
    const GfxState& s = State();
    const auto& rs = s.renderStates;
    const D3DVIEWPORT8& vp = s.viewport;
    float v[4] = {static_cast<float>(vp.X), static_cast<float>(vp.Y), static_cast<float>(vp.Width),
                  static_cast<float>(vp.Height)};
    Send(p, UNI_VIEWPORT, v, 4);
    // Stale planes do no harm while none is enabled, so they are sent only when the mask is not
    // zero.
    if (rs[D3DRS_CLIPPLANEENABLE]) Send(p, UNI_CLIP_PLANES, &s.clipPlanes[0][0], 4 * kGfxClipPlaneCount);
    ColorOf(rs[D3DRS_TEXTUREFACTOR], v);
    Send(p, UNI_TFACTOR, v, 4);
    // The reference goes over as stored, on the scale of 0 to 255, and not divided down to 0 to 1.
    v[0] = static_cast<float>(rs[D3DRS_ALPHAREF]);
    Send(p, UNI_ALPHA_REF, v, 1);
    ColorOf(rs[D3DRS_FOGCOLOR], v);
    Send(p, UNI_FOG_COLOR, v, 3);
    float fog[3] = {Fl(rs[D3DRS_FOGSTART]), Fl(rs[D3DRS_FOGEND]), Fl(rs[D3DRS_FOGDENSITY])};
    Send(p, UNI_FOG_PARAMS, fog, 3);
    // A vertex shader takes its transforms and lights from its constants, so the matrices,
    // material and lights below do not concern it.
    if (draw.shader) {
        Send(p, UNI_CONSTANTS, &s.vsConstants[0][0], 4 * kGfxVsConstCount);
        return;
    }
    if (key.transformed) return;
    // Indexed vertices may pick any matrix of the palette, so all of it goes over. Otherwise there
    // is one matrix more than there are weights: 3 weights use 4 matrices, and no blending uses
    // just the first.
    uint32_t worlds = key.indexed ? kGlPaletteSize : key.blendMatrices + 1u;
    Send(p, UNI_WORLD, &s.world[0].m[0][0], 16 * worlds);
    Send(p, UNI_VIEW, &s.view.m[0][0], 16);
    Send(p, UNI_PROJ, &s.projection.m[0][0], 16);
    Send(p, UNI_TEX_MATRIX, &s.texture[0].m[0][0], 16 * kGfxBlendStages);
    // Normals go through the inverse transpose of world x view.
    D3DMATRIX wv;
    Multiply(s.world[0], s.view, &wv);
    float a[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a[i][j] = wv.m[i][j];
    float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    // A singular matrix has no inverse; a factor of 0 turns the normals to zero and keeps
    // infinities out of the shader.
    float inv = det != 0.0f ? 1.0f / det : 0.0f;
    // The cofactor matrix divided by the determinant is the inverse transpose.
    float n[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Taking the other rows and columns in cyclic order builds the cofactor's sign in. For
            // i 0 and j 1 this gives a12 * a20 - a10 * a22, which is already the negated minor.
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            n[i][j] = (a[i1][j1] * a[i2][j2] - a[i1][j2] * a[i2][j1]) * inv;
        }
    }
    // Uploaded as columns = rows of the row-vector matrix, as the others.
    Send(p, UNI_NORMAL_MATRIX, &n[0][0], 9);
    if (!key.lighting) return;
    const D3DMATERIAL8& m = s.material;
    Send(p, UNI_MAT_DIFFUSE, &m.Diffuse.r, 4);
    Send(p, UNI_MAT_AMBIENT, &m.Ambient.r, 4);
    Send(p, UNI_MAT_SPECULAR, &m.Specular.r, 4);
    Send(p, UNI_MAT_EMISSIVE, &m.Emissive.r, 4);
    Send(p, UNI_MAT_POWER, &m.Power, 1);
    ColorOf(rs[D3DRS_AMBIENT], v);
    Send(p, UNI_AMBIENT, v, 4);
    float dirs[8][3], diffuse[8][4], specular[8][4], ambient[8][4];
    uint32_t count = 0;
    for (const auto& slot : s.lights) {
        // The arrays hold 8 lights, so enabled ones beyond the eighth are passed over. Enabled
        // lights are packed to the front, whatever slots they come from.
        if (!slot.enabled || count == 8) continue;
        const D3DLIGHT8& l = slot.light;
        // The direction in camera space, normalised, pointing at the light.
        float d[3];
        // The row-vector product with the view's upper 3 by 3 part leaves its translation out,
        // since a direction has no position.
        for (int j = 0; j < 3; ++j)
            d[j] = l.Direction.x * s.view.m[0][j] + l.Direction.y * s.view.m[1][j] + l.Direction.z * s.view.m[2][j];
        float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // Direct3D's direction runs away from the light, hence the minus sign. A zero vector stays
        // zero instead of being divided by its length.
        for (int j = 0; j < 3; ++j)
            dirs[count][j] = len > 0.0f ? -d[j] / len : 0.0f;
        std::memcpy(diffuse[count], &l.Diffuse, 16);
        std::memcpy(specular[count], &l.Specular, 16);
        std::memcpy(ambient[count], &l.Ambient, 16);
        ++count;
    }
    v[0] = static_cast<float>(count);
    Send(p, UNI_LIGHT_COUNT, v, 1);
    // With a count of 0 the arrays stay as they are; they hold no initialised entry to send.
    if (count) {
        Send(p, UNI_LIGHT_DIR, &dirs[0][0], 3 * count);
        Send(p, UNI_LIGHT_DIFFUSE, &diffuse[0][0], 4 * count);
        Send(p, UNI_LIGHT_SPECULAR, &specular[0][0], 4 * count);
        Send(p, UNI_LIGHT_AMBIENT, &ambient[0][0], 4 * count);
    }
}

// ---- vertices and drawing -------------------------------------------------------------------

static void Attribute(const GlApi& gl, GLuint location, GLint size, GLenum type, GLboolean normalized, uint32_t stride,
                      uintptr_t offset, uint32_t* mask)
{
    // GL stores the buffer bound to GL_ARRAY_BUFFER at this moment along with the pointer, so the
    // caller binds the right one first. The offset passed as a pointer counts bytes from the start
    // of that buffer.
    gl.VertexAttribPointer(location, size, type, normalized, static_cast<GLsizei>(stride),
                           reinterpret_cast<const void*>(offset));
    *mask |= 1u << location;
}

void GlDevice::SetAttributes(const GfxDrawCall& draw)
{
    // The fixed function reads a single interleaved stream, while a shader's declaration may
    // spread its inputs over several.
    uint32_t streams = draw.shader ? draw.shader->declaration.streamCount : 1;
    uintptr_t base[kGfxStreamCount] = {};
    uint32_t mask = 0;
    for (uint32_t i = 0; i < streams; ++i) {
        const auto& st = draw.streams[i];
        if (st.buffer) {
            gl.BindBuffer(GL_ARRAY_BUFFER, static_cast<GlVertexBuffer*>(st.buffer)->Ensure());
            base[i] = st.bufferOffset;
        } else {
            gl.BindBuffer(GL_ARRAY_BUFFER, m_StreamVbo[i]);
            // Vertices passed by memory are copied into the stream's own buffer here, so the
            // caller's memory is no longer needed once BufferData returns.
            gl.BufferData(GL_ARRAY_BUFFER, st.size, st.data, GL_STREAM_DRAW);
            base[i] = 0;
        }
        if (!draw.shader) break;
        for (const auto& e : draw.shader->declaration.elements) {
            if (e.stream != i) continue;
            uintptr_t at = base[i] + e.offset;
            switch (e.type) {
            case D3DVSDT_FLOAT1:
                Attribute(gl, e.reg, 1, GL_FLOAT, GL_FALSE, st.stride, at, &mask);
                break;
            case D3DVSDT_FLOAT2:
                Attribute(gl, e.reg, 2, GL_FLOAT, GL_FALSE, st.stride, at, &mask);
                break;
            case D3DVSDT_FLOAT3:
                Attribute(gl, e.reg, 3, GL_FLOAT, GL_FALSE, st.stride, at, &mask);
                break;
            case D3DVSDT_FLOAT4:
                Attribute(gl, e.reg, 4, GL_FLOAT, GL_FALSE, st.stride, at, &mask);
                break;
            case D3DVSDT_D3DCOLOR:
                // A size of GL_BGRA makes GL read the bytes of a packed colour in their memory
                // order of blue, green, red, alpha and deliver them as rgba, scaled to 0 to 1.
                Attribute(gl, e.reg, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, st.stride, at, &mask);
                break;
            case D3DVSDT_UBYTE4:
                // Not normalised: the shader receives the bytes as 0 to 255.
                Attribute(gl, e.reg, 4, GL_UNSIGNED_BYTE, GL_FALSE, st.stride, at, &mask);
                break;
            case D3DVSDT_SHORT2:
                Attribute(gl, e.reg, 2, GL_SHORT, GL_FALSE, st.stride, at, &mask);
                break;
            default:
                Attribute(gl, e.reg, 4, GL_SHORT, GL_FALSE, st.stride, at, &mask);
                break;
            }
        }
    }
    if (draw.shader) {
        // Inputs the declaration leaves out are constants of the program.
        m_Cache.AttribArrays(mask);
        return;
    }
    const FvfLayout& f = *draw.fvf;
    uint32_t stride = draw.streams[0].stride;
    // Pre-transformed positions have a fourth float, the reciprocal of w.
    Attribute(gl, GLATTR_POSITION, f.transformed ? 4 : 3, GL_FLOAT, GL_FALSE, stride, base[0], &mask);
    if (f.weightOffset >= 0) {
        uint32_t floats = f.weights - (f.lastBetaUByte4 ? 1 : 0);
        if (floats) {
            Attribute(gl, GLATTR_WEIGHTS, static_cast<GLint>(std::min(floats, 4u)), GL_FLOAT, GL_FALSE, stride,
                      base[0] + f.weightOffset, &mask);
        }
        if (f.lastBetaUByte4) {
            // The indices follow the float weights directly: with 3 floats they start 12 bytes
            // after weightOffset.
            Attribute(gl, GLATTR_INDICES, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, base[0] + f.weightOffset + 4 * floats,
                      &mask);
        }
    }
    if (f.normalOffset >= 0)
        Attribute(gl, GLATTR_NORMAL, 3, GL_FLOAT, GL_FALSE, stride, base[0] + f.normalOffset, &mask);
    if (f.diffuseOffset >= 0) {
        Attribute(gl, GLATTR_DIFFUSE, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, base[0] + f.diffuseOffset, &mask);
    }
    if (f.specularOffset >= 0) {
        Attribute(gl, GLATTR_SPECULAR, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, base[0] + f.specularOffset, &mask);
    }
    for (uint32_t t = 0; t < f.texCount; ++t) {
        Attribute(gl, GLATTR_TEX0 + t, static_cast<GLint>(f.texSize[t]), GL_FLOAT, GL_FALSE, stride,
                  base[0] + f.texOffset[t], &mask);
    }
    // Sets exactly the arrays of this draw, so one enabled by an earlier format does not go on
    // reading from an old buffer.
    m_Cache.AttribArrays(mask);
    // What a vertex without a normal or colours reads (weights, indices and
    // absent coordinate sets are never read without their arrays).
    if (f.normalOffset < 0) m_Cache.AttribConstant(GLATTR_NORMAL, 0.0f, 0.0f, 0.0f, 1.0f);
    if (f.diffuseOffset < 0) m_Cache.AttribConstant(GLATTR_DIFFUSE, 1.0f, 1.0f, 1.0f, 1.0f);
    if (f.specularOffset < 0) m_Cache.AttribConstant(GLATTR_SPECULAR, 0.0f, 0.0f, 0.0f, 0.0f);
}

// Whether no triangle of a fixed-function draw can reach a pixel: its
// positions' box lies beyond a side of the view.
bool GlDevice::OutsideView(const GfxDrawCall& draw, const GlVertexKey& key)
{
    const GfxState& s = State();
    const bool triangles =
        draw.type == D3DPT_TRIANGLELIST || draw.type == D3DPT_TRIANGLESTRIP || draw.type == D3DPT_TRIANGLEFAN;
    // The box holds untransformed positions and is tested through the first world matrix alone, so
    // blended and indexed vertices are excluded. Points and lines have a width that can reach into
    // the view from outside, which leaves only solid triangles.
    if (draw.shader || !triangles || key.transformed || key.blendMatrices || key.indexed ||
        s.renderStates[D3DRS_FILLMODE] != D3DFILL_SOLID) {
        return false;
    }
    const auto& st = draw.streams[0];
    GlBox box;
    auto* buffer = static_cast<GlVertexBuffer*>(st.buffer);
    // Only the vertices from minIndex to maxIndex are measured. When no bounds can be had the
    // answer is false, and the draw simply takes place.
    const bool known = buffer ? buffer->Bounds(st.bufferOffset, st.stride, draw.minIndex, draw.maxIndex, &box)
                              : GlVertexBounds(st.data, st.size, st.stride, draw.minIndex, draw.maxIndex, &box);
    return known && GlBoxOutsideView(box, s.world[0], s.view, s.projection, static_cast<float>(s.viewport.Width),
                                     static_cast<float>(s.viewport.Height));
}

bool GlDevice::AtUnitDepth(const GfxDrawCall& draw)
{
    // Asks whether each vertex the draw can reach has a reciprocal w of 1. The caller must have
    // checked that the format is pre-transformed, as others have no such value.
    const auto& st = draw.streams[0];
    auto* buffer = static_cast<GlVertexBuffer*>(st.buffer);
    return buffer ? buffer->RhwAllOne(st.bufferOffset, st.stride, draw.minIndex, draw.maxIndex)
                  : GlVertexRhwAllOne(st.data, st.size, st.stride, draw.minIndex, draw.maxIndex);
}

HRESULT GlDevice::DoDraw(const GfxDrawCall& draw)
{
    ProgramKey key;
    if (draw.shader) {
        // Translates the handle to the first one created with the same source, under which the
        // stages and programs are filed.
        auto first = m_ShaderFirst.find(draw.shaderHandle);
        key.vertex.shaderHandle = first != m_ShaderFirst.end() ? first->second : draw.shaderHandle;
        key.vertex.clipMask = State().renderStates[D3DRS_CLIPPLANEENABLE];
    } else {
        key.vertex.fixed = MakeVertexKey(draw);
        // An invisible draw is a success and ends before the target, the program or any state is
        // touched.
        if (OutsideView(draw, key.vertex.fixed)) return D3D_OK;
    }
    if (!BindTarget()) return D3DERR_DRIVERINTERNALERROR;
    key.fragment = MakeFragmentKey();
    // A pre-transformed draw at depth 1 throughout interpolates linearly on
    // the screen and fogs every pixel by one factor, which the vertex stage
    // works out.
    if (!draw.shader && key.vertex.fixed.transformed && AtUnitDepth(draw)) {
        // Both keys must be changed together, because the vertex stage's outputs have to match
        // what the fragment stage reads. The vertex key carries the fog mode to compute, and the
        // fragment key just the fact that it is done.
        key.vertex.fixed.screenLinear = 1;
        key.fragment.screenLinear = 1;
        if (key.fragment.fog >= kFirstPixelFog) {
            key.vertex.fixed.fogOnce = key.fragment.fog;
            key.fragment.fogOnce = 1;
        }
    }
    // A draw whose alpha is 1 throughout keeps or drops all of its fragments
    // alike and blends as a copy: neither the discard nor the blend is needed.
    const auto& rs = State().renderStates;
    // The search through the vertex and texture alphas runs only when an alpha test or blending
    // could gain from it.
    const bool opaque = (key.fragment.alphaFunc || rs[D3DRS_ALPHABLENDENABLE]) && AlphaIsOne(draw, key);
    // Only a test that lets alpha 1 through is dropped from the key. One that rejects it stays, so
    // that the draw still discards its pixels.
    if (opaque && key.fragment.alphaFunc && GlAlphaTestKeepsOpaque(key.fragment.alphaFunc, rs[D3DRS_ALPHAREF])) {
        key.fragment.alphaFunc = 0;
    }
    GlGridShape gridShape;
    GlLattice lattice;
    // Asked after screenLinear is settled above, which the grid test reads, and before
    // FindProgram, since the grid needs a fragment stage of its own.
    const bool grid = m_GridAsQuad && IsScreenGrid(draw, key, &gridShape, &lattice);
    key.fragment.screenGrid = grid;
    Program* program = FindProgram(key, draw);
    if (!program) return D3DERR_DRIVERINTERNALERROR;
    // Has to come before SetUniforms, which writes to the program in use; FindProgram makes only a
    // newly built one current.
    m_Cache.UseProgram(program->id);
    ApplyRenderStates(opaque && GlBlendCopiesOpaque(rs[D3DRS_SRCBLEND], rs[D3DRS_DESTBLEND]));
    ApplyTextures(key.fragment);
    SetUniforms(*program, draw, key.vertex.fixed);
    if (grid) {
        DrawScreenGrid(draw, *program, gridShape, lattice);
        // The grid went out as one quad, so it counts as two triangles however many the strip had.
        QueueForRaster(2);
        return D3D_OK;
    }
    SetAttributes(draw);
    GLenum mode = PrimitiveMode(draw.type);
    if (!draw.indexed) {
        gl.DrawArrays(mode, static_cast<GLint>(draw.firstVertex), static_cast<GLsizei>(draw.elementCount));
    } else if (draw.indexBuffer) {
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GlIndexBuffer*>(draw.indexBuffer)->Ensure());
        // With an index buffer bound, the last argument is an offset in bytes into it and not an
        // address.
        gl.DrawElements(mode, static_cast<GLsizei>(draw.elementCount), GL_UNSIGNED_SHORT,
                        reinterpret_cast<const void*>(static_cast<uintptr_t>(draw.indexOffset)));
    } else {
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_StreamEbo);
        // Indices are 16 bits wide, hence two bytes for each element.
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, draw.elementCount * 2, draw.indices, GL_STREAM_DRAW);
        gl.DrawElements(mode, static_cast<GLsizei>(draw.elementCount), GL_UNSIGNED_SHORT, nullptr);
    }
    QueueForRaster(draw.primitiveCount);
    return D3D_OK;
}

// A pre-transformed strip at depth 1 over a regular screen lattice, whose
// values reach the pixels as they are: the diffuse and one pair of
// coordinates read by stage 0 alone, no specular, filled solid.
bool GlDevice::IsScreenGrid(const GfxDrawCall& draw, const ProgramKey& key, GlGridShape* shape, GlLattice* lattice)
{
    const GlVertexKey& v = key.vertex.fixed;
    const GlFragmentKey& f = key.fragment;
    // Each condition rules out something the quad's fragment stage would not reproduce: other
    // attributes, generated or transformed coordinates, a second texture, clip planes, or visible
    // inner edges in wireframe. Both buffers are required because the strip and lattice tests are
    // asked of them.
    if (draw.shader || draw.type != D3DPT_TRIANGLESTRIP || !draw.indexBuffer || !draw.streams[0].buffer ||
        !v.screenLinear || !v.hasDiffuse || v.hasSpecular || v.texGen[0] || v.texTransform[0] || v.texIndex[0] ||
        v.texSize[0] != 2 || v.clipMask || f.stages[1].hasTexture ||
        State().renderStates[D3DRS_FILLMODE] != D3DFILL_SOLID) {
        return false;
    }
    const auto& st = draw.streams[0];
    if (!static_cast<GlIndexBuffer*>(draw.indexBuffer)->RowJoinedStrip(draw.indexOffset, draw.elementCount, shape))
        return false;
    // Multiplied in 64 bits, since two large 32-bit counts could wrap and slip past the size test.
    const uint64_t vertices = static_cast<uint64_t>(shape->columns) * shape->rows;
    // The last vertex needs only the bytes of its format and not a whole stride. A lattice of 17
    // by 13 with 28-byte vertices ends at 220 * 28 + 28 = 6188 bytes, and a smaller stream is
    // drawn as an ordinary strip.
    if ((vertices - 1) * st.stride + draw.fvf->stride > st.size) return false;
    return static_cast<GlVertexBuffer*>(st.buffer)->ScreenLattice(st.bufferOffset, st.stride, *shape, lattice);
}

// The quad is the lattice's four corners in the order of the strip's first
// cell, so that it turns the way the strip's triangles do and meets the
// same culling; its edges are the strip's outer edges, so it covers the
// pixels the strip covers.
void GlDevice::DrawScreenGrid(const GfxDrawCall& draw, Program& program, GlGridShape shape, const GlLattice& lattice)
{
    const auto& st = draw.streams[0];
    const FvfLayout& fvf = *draw.fvf;
    const uint32_t count = shape.columns * shape.rows;
    m_GridTexels.resize(static_cast<size_t>(count) * 4);
    // Packs each vertex into one texel of four integers: the bits of the two coordinates, the
    // packed diffuse colour and a zero. Integers carry the bits through unchanged, with no
    // rounding or filtering.
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* vertex = st.data + static_cast<size_t>(i) * st.stride;
        uint32_t* texel = &m_GridTexels[static_cast<size_t>(i) * 4];
        std::memcpy(texel, vertex + fvf.texOffset[0], 8);
        std::memcpy(texel + 2, vertex + fvf.diffuseOffset, 4);
        texel[3] = 0;
    }
    gl.ActiveTexture(GL_TEXTURE0 + kGridDataUnit);
    if (!m_GridTexture) {
        gl.GenTextures(1, &m_GridTexture);
        gl.BindTexture(GL_TEXTURE_2D, m_GridTexture);
        // Integer textures cannot be filtered, and the default minifying filter expects mip
        // levels; without these settings the texture would be incomplete and not readable.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    gl.BindTexture(GL_TEXTURE_2D, m_GridTexture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32UI, static_cast<GLsizei>(shape.columns), static_cast<GLsizei>(shape.rows),
                  0, GL_RGBA_INTEGER, GL_UNSIGNED_INT, m_GridTexels.data());
    gl.ActiveTexture(GL_TEXTURE0);
    const float grid[4] = {lattice.x0, lattice.y0, lattice.dx, lattice.dy};
    // Cells are one fewer than vertices in each direction: 17 by 13 vertices make 16 by 12 cells.
    const float cells[4] = {static_cast<float>(shape.columns - 1), static_cast<float>(shape.rows - 1), 0.0f, 0.0f};
    Send(program, UNI_GRID, grid, 4);
    Send(program, UNI_GRID_CELLS, cells, 4);
    const uint32_t last = shape.rows - 1;
    // In the order last row left, first row left, last row right, first row right. For 3 columns
    // and 2 rows these are the vertices 3, 0, 5 and 2.
    const uint32_t corners[4] = {last * shape.columns, 0, last * shape.columns + shape.columns - 1, shape.columns - 1};
    // The corners keep the stream's stride, so the attribute offsets of the format hold unchanged;
    // bytes past the format stay zero.
    m_GridCorners.assign(static_cast<size_t>(st.stride) * 4, 0);
    for (uint32_t i = 0; i < 4; ++i) {
        std::memcpy(&m_GridCorners[static_cast<size_t>(i) * st.stride],
                    st.data + static_cast<size_t>(corners[i]) * st.stride, fvf.stride);
    }
    GfxDrawCall quad = draw;
    quad.streams[0].data = m_GridCorners.data();
    quad.streams[0].size = static_cast<uint32_t>(m_GridCorners.size());
    // Without a buffer SetAttributes takes the path for memory and uploads the four corners, which
    // leaves the game's vertex buffer alone.
    quad.streams[0].buffer = nullptr;
    SetAttributes(quad);
    gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// A software rasteriser starts on a frame's draws only when they are
// flushed to it. Handing them over in batches lets it fill the pixels of
// the draws given so far while the game goes on giving the rest.
void GlDevice::QueueForRaster(uint32_t primitives)
{
    m_PrimitivesQueued += primitives;
    // Counted over whole draws, so a draw as large as the batch is flushed at once. EndFrame sets
    // the count back as well, because it flushes too.
    if (m_PrimitivesQueued >= m_RasterBatch) {
        gl.Flush();
        m_PrimitivesQueued = 0;
    }
}

// ---- present -----------------------------------------------------------------------------------

void GlDevice::DrawCursor(int x, int y, float scale)
{
    const Cursor& cursor = CursorState();
    if (!cursor.shown || cursor.argb.empty()) return;
    // Built the first time a cursor is shown. The shaders can be deleted right after the link,
    // since GL keeps them while they are attached to the program.
    if (!m_CursorProgram) {
        GLuint vs = CompileShader(GL_VERTEX_SHADER, kCursorVertex);
        GLuint fs = CompileShader(GL_FRAGMENT_SHADER, kCursorFragment);
        m_CursorProgram = gl.CreateProgram();
        gl.AttachShader(m_CursorProgram, vs);
        gl.AttachShader(m_CursorProgram, fs);
        gl.LinkProgram(m_CursorProgram);
        gl.DeleteShader(vs);
        gl.DeleteShader(fs);
        m_CursorRect = gl.GetUniformLocation(m_CursorProgram, "uRect");
        gl.GenTextures(1, &m_CursorTexture);
    }
    gl.ActiveTexture(GL_TEXTURE0);
    // Takes the stage's sampler off the unit, so that the cursor texture's own nearest filter
    // applies; the last line of the method puts it back.
    gl.BindSampler(0, 0);
    gl.BindTexture(GL_TEXTURE_2D, m_CursorTexture);
    // The image is uploaded only when its generation has changed, not on every frame.
    if (m_CursorGeneration != cursor.generation) {
        m_CursorGeneration = cursor.generation;
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(cursor.width),
                      static_cast<GLsizei>(cursor.height), 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, cursor.argb.data());
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    int ww = 0, wh = 0;
    m_Context->DrawableSize(&ww, &wh);
    // In a window the position is on the desktop, where the client area
    // starts at the window's corner.
    RECT place{};
    if (PresentParameters().Windowed) {
        HostGetWindowRect(FocusWindow(), &place);
    }
    // Buffer pixels are scaled to drawable pixels and moved by the picture's corner. With scale 2,
    // x 0, a cursor at 100, the window at 20 and a hot spot of 4, x0 is (100 - 20 - 4) * 2 = 152.
    float x0 = x + (cursor.x - place.left - static_cast<float>(cursor.hotX)) * scale;
    float y0 = y + (cursor.y - place.top - static_cast<float>(cursor.hotY)) * scale;
    float x1 = x0 + cursor.width * scale, y1 = y0 + cursor.height * scale;
    m_Cache.UseProgram(m_CursorProgram);
    // Window rows run bottom up: the cursor's top row goes to the larger y.
    gl.Uniform4f(m_CursorRect, x0 / ww * 2 - 1, 1 - y0 / wh * 2, x1 / ww * 2 - 1, 1 - y1 / wh * 2);
    // The last draw of the frame may have left any of these states set, so each one that could
    // hide or distort the cursor is set here. The viewport and colour mask come from DoPresent.
    m_Cache.Enable(GL_BLEND, true);
    m_Cache.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_Cache.Enable(GL_DEPTH_TEST, false);
    m_Cache.Enable(GL_CULL_FACE, false);
    for (uint32_t i = 0; i < kGfxClipPlaneCount; ++i)
        m_Cache.Enable(GL_CLIP_DISTANCE0 + i, false);
    m_Cache.PolygonMode(GL_FILL);
    // The vertex shader works from gl_VertexID alone, so no array may stay enabled.
    m_Cache.AttribArrays(0);
    gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl.BindSampler(0, m_Samplers[0]);
}

// Tells the window where the back buffer landed, in window coordinates
// (the drawable may have more pixels than the window under scaling).
static void PublishPresentMapping(SDL_Window* window, int drawableWidth, float scale, int dx, int dy, uint32_t bw,
                                  uint32_t bh)
{
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window, &winW, &winH);
    // A 640 by 480 buffer on a 2560 by 1440 drawable has scale 3 and offset 320. If the window is
    // 1280 wide the factor is 0.5, so the window is told scale 1.5 and offset 160.
    float toWindow = winW > 0 ? static_cast<float>(winW) / static_cast<float>(drawableWidth) : 1.0f;
    HostPresentMapping map;
    map.scale = scale * toWindow;
    map.offsetX = static_cast<float>(dx) * toWindow;
    map.offsetY = static_cast<float>(dy) * toWindow;
    map.bufferWidth = static_cast<int32_t>(bw);
    map.bufferHeight = static_cast<int32_t>(bh);
    HostSetPresentMapping(map);
}

HRESULT GlDevice::DoPresent()
{
    SDL_Window* window = m_Context->Window();
    if (!window) {
        EndFrame();
        return D3D_OK; // headless: the frame stays in the back buffer for capture
    }
    m_Context->MakeCurrent();
    GLuint colour = static_cast<GlSurface*>(BackBufferSurface())->Ensure();
    int ww = 0, wh = 0;
    m_Context->DrawableSize(&ww, &wh);
    uint32_t bw = BackBufferSurface()->Width(), bh = BackBufferSurface()->Height();
    // A window without any area has nothing to scale into, and the divisions by its size in the
    // cursor code would fail.
    if (ww <= 0 || wh <= 0) return D3D_OK;
    // Scale to fit, aspect kept, centred; the bars are black.
    float scale = std::min(static_cast<float>(ww) / bw, static_cast<float>(wh) / bh);
    // The smaller ratio makes both dimensions fit: 640 by 480 in 1920 by 1080 gives min(3, 2.25) =
    // 2.25, a picture of 1440 by 1080 and bars of 240 on the left and right.
    int dw = static_cast<int>(bw * scale), dh = static_cast<int>(bh * scale);
    int dx = (ww - dw) / 2, dy = (wh - dh) / 2;
    PublishPresentMapping(window, ww, scale, dx, dy, bw, bh);
    // Reuses the drawing framebuffer for reading. The game's render target may be a texture at
    // this point, so the back buffer is attached explicitly.
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_Fbo);
    gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.DrawBuffer(GL_BACK);
    // Clears and blits are cut by the scissor test, and a clear also obeys the colour mask, so
    // both are reset before the bars are painted.
    m_Cache.Enable(GL_SCISSOR_TEST, false);
    m_Cache.ColorMask(0xF);
    m_Cache.Viewport(0, 0, ww, wh);
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    // The back buffer's first row is its top: flip into the window.
    gl.BlitFramebuffer(0, 0, static_cast<GLint>(bw), static_cast<GLint>(bh), dx, dy + dh, dx + dw, dy,
                       GL_COLOR_BUFFER_BIT, dw == static_cast<int>(bw) ? GL_NEAREST : GL_LINEAR);
    // The cursor is drawn into the window itself, after the blit, so it never becomes part of the
    // back buffer.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    DrawCursor(dx, wh - dy - dh, scale);
    // Read before the swap, because the contents of the window's back buffer are undefined
    // afterwards.
    if (m_WindowCaptureAsked) {
        ReadWindow(ww, wh);
    }
    m_Context->Swap();
    EndFrame();
    // The framebuffer binding and its colour attachment were both changed above, so the next draw
    // or clear has to attach the target again.
    m_TargetDirty = true;
    return D3D_OK;
}

// At most one frame is drawn behind the one being given: the software
// rasteriser takes draws as fast as they come, and every frame queued to it
// keeps its binned scene in memory until drawn (headless, where nothing
// else waits for it, an outing's memory grew by hundreds of megabytes).
void GlDevice::EndFrame()
{
    m_Context->MakeCurrent();
    // The fence marks the end of this frame's commands, and the flush after it makes sure that it
    // reaches the GPU and can be signalled.
    GLsync done = gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    gl.Flush();
    m_PrimitivesQueued = 0;
    // Waits for the previous frame's fence, not for the one just made: at the end of frame 7 it
    // waits until frame 6 is done, while 7 may still be running. The first frame has none to wait
    // for.
    if (m_FrameDone) {
        gl.ClientWaitSync(m_FrameDone, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        gl.DeleteSync(m_FrameDone);
    }
    m_FrameDone = done;
}

void GlDevice::FinishDrawing()
{
    m_Context->MakeCurrent();
    // Blocks until the GPU has carried out everything given to it, the current frame included,
    // which is more than EndFrame waits for.
    gl.Finish();
}

bool GlDevice::RequestWindowCapture()
{
    // Only notes the wish. The next DoPresent that reaches the window takes the picture, and
    // TakeWindowCapture then hands it over; headless there is no window to read and the request is
    // refused.
    m_WindowCaptureAsked = m_Context->Window() != nullptr;
    return m_WindowCaptureAsked;
}

void GlDevice::ReadWindow(int width, int height)
{
    // Cleared at once, so that one request yields one picture.
    m_WindowCaptureAsked = false;
    m_WindowWidth = static_cast<uint32_t>(width);
    m_WindowHeight = static_cast<uint32_t>(height);
    std::vector<uint32_t> rows(static_cast<size_t>(width) * height);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.ReadBuffer(GL_BACK);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.ReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    // Window rows run bottom up.
    m_WindowPixels.resize(rows.size());
    // Copies the rows in reverse: with a height of 480, row 0 of the result is row 479 of what GL
    // returned.
    for (int y = 0; y < height; ++y) {
        std::memcpy(&m_WindowPixels[static_cast<size_t>(y) * width], &rows[static_cast<size_t>(height - 1 - y) * width],
                    static_cast<size_t>(width) * 4);
    }
}

bool GlDevice::TakeWindowCapture(std::vector<uint32_t>* argb, uint32_t* width, uint32_t* height)
{
    // No picture has been taken since the last call, and the caller's variables are left as they
    // were.
    if (m_WindowPixels.empty()) {
        return false;
    }
    *argb = std::move(m_WindowPixels);
    // A moved-from vector may hold anything, so it is emptied explicitly; the test above relies on
    // that to hand each picture out once.
    m_WindowPixels.clear();
    *width = m_WindowWidth;
    *height = m_WindowHeight;
    return true;
}
