// The OpenGL device: renders into a framebuffer of the back buffer's size
// (or the render target set), presents by scaling it into the window with
// the aspect kept, and draws the device cursor on top.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/gfx/GfxDevice.h"
#include "host/gfx/gl/GlContext.h"
#include "host/gfx/gl/GlScreenGrid.h"
#include "host/gfx/gl/GlShaderSource.h"
#include "host/gfx/gl/GlStateCache.h"

class GlDevice : public GfxDevice {
public:
    GlDevice(std::shared_ptr<GlContext> context, const GfxAdapterDesc& adapter, uint32_t ordinal,
             HostWindow* focusWindow);
    ~GlDevice() override;

    // Keeps the window's picture of the next present (the scaled back buffer
    // and the cursor, as the window shows them), for screenshots. False when
    // the device renders off screen.
    bool RequestWindowCapture();
    // That picture as ARGB, rows top down; false while none has been kept.
    bool TakeWindowCapture(std::vector<uint32_t>* argb, uint32_t* width, uint32_t* height);
    // Returns once GL has finished every draw given so far.
    void FinishDrawing();
    // How many primitives are given between two hand-overs of the draws to
    // the rasteriser (at least one).
    void SetRasterBatch(uint32_t primitives) { m_RasterBatch = primitives ? primitives : 1; }
    // How many vertex stages GL holds compiled (fixed-function keys and
    // vertex shaders).
    size_t CompiledVertexStages() const { return m_VertexShaders.size(); }

protected:
    GfxTexture* NewTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
                           D3DPOOL pool) override;
    GfxSurface* NewSurface(uint32_t width, uint32_t height, D3DFORMAT format, uint32_t usage, D3DPOOL pool,
                           bool deviceOwned) override;
    GfxVertexBuffer* NewVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool) override;
    GfxIndexBuffer* NewIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool) override;

    HRESULT DoClear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color, float z) override;
    HRESULT DoDraw(const GfxDrawCall& draw) override;
    HRESULT DoPresent() override;
    HRESULT DoCreateVertexShader(uint32_t handle, const GfxVertexShader& shader) override;
    void DoDeleteVertexShader(uint32_t handle) override;
    void DoSetRenderTarget() override { m_TargetDirty = true; }
    void DefaultBackBufferSize(uint32_t* width, uint32_t* height) override;

private:
    // The uniforms of the shader family, located once when a program links.
    enum Uniform : uint32_t {
        UNI_VIEWPORT,
        UNI_CLIP_PLANES,
        UNI_TFACTOR,
        UNI_ALPHA_REF,
        UNI_FOG_COLOR,
        UNI_FOG_PARAMS,
        UNI_CONSTANTS,
        UNI_WORLD,
        UNI_VIEW,
        UNI_PROJ,
        UNI_TEX_MATRIX,
        UNI_NORMAL_MATRIX,
        UNI_MAT_DIFFUSE,
        UNI_MAT_AMBIENT,
        UNI_MAT_SPECULAR,
        UNI_MAT_EMISSIVE,
        UNI_MAT_POWER,
        UNI_AMBIENT,
        UNI_LIGHT_COUNT,
        UNI_LIGHT_DIR,
        UNI_LIGHT_DIFFUSE,
        UNI_LIGHT_SPECULAR,
        UNI_LIGHT_AMBIENT,
        UNI_GRID,
        UNI_GRID_CELLS,
        UNI_COUNT,
    };
    struct Program {
        GLuint id = 0;
        GLint uniforms[UNI_COUNT] = {};
        std::vector<float> held[UNI_COUNT]; // the values last sent to each
    };
    // A vertex stage: a vertex shader's handle and clip planes, or the
    // fixed-function key (handle 0).
    struct VertexStageKey {
        uint32_t shaderHandle = 0;
        uint32_t clipMask = 0;
        GlVertexKey fixed;
        auto operator<=>(const VertexStageKey&) const = default;
    };
    struct ProgramKey {
        VertexStageKey vertex;
        GlFragmentKey fragment;
        auto operator<=>(const ProgramKey&) const = default;
    };

    bool BindTarget();
    GLuint CompileShader(GLenum type, const char* source);
    Program* FindProgram(const ProgramKey& key, const GfxDrawCall& draw);
    GlVertexKey MakeVertexKey(const GfxDrawCall& draw) const;
    GlFragmentKey MakeFragmentKey() const;
    bool AlphaIsOne(const GfxDrawCall& draw, const ProgramKey& key);
    bool OutsideView(const GfxDrawCall& draw, const GlVertexKey& key);
    // Whether every vertex of a pre-transformed draw has a reciprocal w of 1.
    bool AtUnitDepth(const GfxDrawCall& draw);
    // Blending is left off when it would copy the source unchanged.
    void ApplyRenderStates(bool blendIsCopy);
    void ApplyTextures(const GlFragmentKey& key);
    void SetUniforms(Program& program, const GfxDrawCall& draw, const GlVertexKey& key);
    void Send(Program& program, Uniform uniform, const float* values, uint32_t floats);
    void SetAttributes(const GfxDrawCall& draw);
    // Whether a draw is a screen grid the device draws as one quad
    // (GlScreenGrid): its shape and lattice.
    bool IsScreenGrid(const GfxDrawCall& draw, const ProgramKey& key, GlGridShape* shape, GlLattice* lattice);
    // Uploads the grid's vertex values and draws the quad over its outline.
    void DrawScreenGrid(const GfxDrawCall& draw, Program& program, GlGridShape shape, const GlLattice& lattice);
    void DrawCursor(int x, int y, float scale);
    void ReadWindow(int width, int height);
    void EndFrame();
    void QueueForRaster(uint32_t primitives);

    std::shared_ptr<GlContext> m_Context;
    const GlApi& gl;
    GLuint m_Vao = 0;
    GLuint m_Fbo = 0;
    GLuint m_StreamVbo[kGfxStreamCount] = {};
    GLuint m_StreamEbo = 0;
    GLuint m_Samplers[2] = {};
    bool m_TargetDirty = true;
    GlStateCache m_Cache;
    std::map<VertexStageKey, GLuint> m_VertexShaders;
    // Vertex shaders of the same GLSL share the first one's stages and
    // programs (every fish head makes its own morph shader): each handle's
    // first, and per first the handles that use it.
    struct SharedShader {
        uint32_t handle = 0;
        uint32_t users = 0;
    };
    std::map<std::string, SharedShader> m_ShadersBySource;
    std::map<uint32_t, uint32_t> m_ShaderFirst;
    std::map<GlFragmentKey, GLuint> m_FragmentShaders;
    std::map<ProgramKey, Program> m_Programs;
    // The cursor, drawn into the window at present time.
    GLuint m_CursorTexture = 0;
    uint64_t m_CursorGeneration = 0;
    GLuint m_CursorProgram = 0;
    GLint m_CursorRect = -1;
    bool m_WindowCaptureAsked = false;
    std::vector<uint32_t> m_WindowPixels;
    uint32_t m_WindowWidth = 0, m_WindowHeight = 0;
    GLsync m_FrameDone = nullptr; // the last presented frame, drawn when signalled
    // Primitives between two hand-overs to the rasteriser (QueueForRaster):
    // an outing's frame gives 30 000 to 50 000.
    uint32_t m_RasterBatch = 10000;
    uint32_t m_PrimitivesQueued = 0; // given since the rasteriser last took the draws
    // Screen grids are drawn as one quad unless TARNWICK_GL_GRID=strip
    // asked for the exact strip when the device was made.
    bool m_GridAsQuad = true;
    GLuint m_GridTexture = 0;           // the vertex values of the last screen grid drawn
    std::vector<uint32_t> m_GridTexels; // four a vertex: u, v (float bits), diffuse, 0
    std::vector<uint8_t> m_GridCorners; // the grid's corner vertices, as the quad's strip
};
