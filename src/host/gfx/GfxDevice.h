// The device both backends share: it checks every call, keeps all state,
// records and applies state blocks, owns the back buffer and depth surface
// and the lost/not-reset states. A backend supplies the resource objects,
// clearing, drawing, presenting and the vertex shaders' translation.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/gfx/FvfLayout.h"
#include "host/gfx/GfxAdapter.h"
#include "host/gfx/GfxResource.h"
#include "host/gfx/GfxState.h"
#include "host/gfx/VertexShaderProgram.h"

// Sets out a Direct3D 8 device as fixed public calls over replaceable hooks. A draw is gathered
// into one GfxDrawCall, which carries either a fixed-function layout or a vertex shader, and
// reaches the backend through DoDraw. Settings live in one GfxState; a StateBlock pairs a second
// GfxState with marks saying which of its values count. Shaders and state blocks sit in maps keyed
// by number, so callers hold plain integers rather than pointers.
struct GfxVertexShader {
    VsDeclaration declaration;
    std::vector<VsInstruction> code;
    uint32_t usage = 0;
};

// One draw, resolved: vertex bytes of each stream (from buffers or user
// memory), the layout, and the indices.
struct GfxDrawCall {
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    uint32_t primitiveCount = 0;
    uint32_t elementCount = 0; // vertices, or indices when indexed
    struct Stream {
        // Borrowed memory: the struct frees nothing, so the bytes must stay valid until the draw
        // has been issued. A stream with no data keeps null here and 0 in size.
        const uint8_t* data = nullptr; // vertex 0 of the draw's base
        // Bounds the reads from data, not from the start of the buffer. With a stride of 32, a
        // size of 96 covers three whole strides, vertices 0 to 2.
        uint32_t size = 0;             // bytes readable from data
        uint32_t stride = 0;
        GfxVertexBuffer* buffer = nullptr; // null for user memory
        // Together with buffer this names the same bytes as data, for a backend that binds the
        // buffer object instead of reading memory. It means nothing when buffer is null.
        uint32_t bufferOffset = 0;         // where data starts in the buffer
    } streams[kGfxStreamCount];
    const FvfLayout* fvf = nullptr;          // fixed function
    const GfxVertexShader* shader = nullptr; // or a vertex shader
    uint32_t shaderHandle = 0;
    // Counted from vertex 0 of data, so a draw with firstVertex 10 and elementCount 6 uses
    // vertices 10 to 15.
    uint32_t firstVertex = 0; // non-indexed draws start here
    bool indexed = false;
    // The base vertex is already part of the stream's data and must not be added again. With base
    // vertex 100 and stride 32, data starts 3200 bytes further on, and index 5 reads vertex 105 of
    // the buffer.
    const uint16_t* indices = nullptr; // elementCount indices, relative to the stream base
    GfxIndexBuffer* indexBuffer = nullptr;
    // An index takes two bytes, so a draw starting at index 30 has offset 60.
    uint32_t indexOffset = 0; // bytes into the index buffer
    uint32_t minIndex = 0;
    uint32_t maxIndex = 0;
};

// No hook here is pure virtual, so a backend overrides just the ones it needs and inherits the
// base behaviour for the rest.
class GfxDevice : public IDirect3DDevice8 {
public:
    // Surfaces are left to Initialise because virtual calls made in a base constructor do not
    // reach the backend's overrides, and a constructor has no HRESULT to return.
    GfxDevice(const GfxAdapterDesc& adapter, uint32_t ordinal, HostWindow* focusWindow);
    // The backend's part is already destroyed when this runs, so hooks called from here would
    // resolve to the base versions.
    ~GfxDevice() override;

    // Creates the back buffer and depth surface; called once by the maker.
    HRESULT Initialise(const D3DPRESENT_PARAMETERS& params);

    HRESULT TestCooperativeLevel() override;
    HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
    HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* params) override;
    HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;
    HRESULT Present(const RECT* source, const RECT* dest, HostWindow* overrideWindow, const void* dirty) override;
    HRESULT GetBackBuffer(uint32_t index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) override;

    HRESULT SetCursorProperties(uint32_t hotX, uint32_t hotY, IDirect3DSurface8* bitmap) override;
    void SetCursorPosition(int32_t x, int32_t y, uint32_t flags) override;
    int32_t ShowCursor(int32_t show) override;

    HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture8** texture) override;
    HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer8** buffer) override;
    HRESULT CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer8** buffer) override;
    HRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multiSample, IDirect3DSurface8** surface) override;
    HRESULT CopyRects(IDirect3DSurface8* source, const RECT* sourceRects, uint32_t count,
                      IDirect3DSurface8* destination, const POINT* destPoints) override;

    HRESULT SetRenderTarget(IDirect3DSurface8* renderTarget, IDirect3DSurface8* depthStencil) override;
    HRESULT GetRenderTarget(IDirect3DSurface8** renderTarget) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface8** depthStencil) override;

    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color, float z,
                  uint32_t stencil) override;
    HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT8* viewport) override;

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetMaterial(const D3DMATERIAL8* material) override;
    HRESULT GetMaterial(D3DMATERIAL8* material) override;
    HRESULT SetLight(uint32_t index, const D3DLIGHT8* light) override;
    HRESULT GetLight(uint32_t index, D3DLIGHT8* light) override;
    HRESULT LightEnable(uint32_t index, int32_t enable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) override;
    HRESULT SetClipPlane(uint32_t index, const float* plane) override;
    HRESULT SetTexture(uint32_t stage, IDirect3DTexture8* texture) override;
    HRESULT GetTexture(uint32_t stage, IDirect3DTexture8** texture) override;
    HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) override;
    HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t* value) override;

    HRESULT BeginStateBlock() override;
    HRESULT EndStateBlock(uint32_t* token) override;
    HRESULT ApplyStateBlock(uint32_t token) override;
    HRESULT CaptureStateBlock(uint32_t token) override;
    HRESULT DeleteStateBlock(uint32_t token) override;

    HRESULT CreateVertexShader(const uint32_t* declaration, const uint32_t* function, uint32_t* handle,
                               uint32_t usage) override;
    // Takes either a shader handle or an FVF code in the same argument; IsShaderHandle tells them
    // apart.
    HRESULT SetVertexShader(uint32_t handle) override;
    HRESULT GetVertexShader(uint32_t* handle) override;
    HRESULT DeleteVertexShader(uint32_t handle) override;
    // In Direct3D a register holds four floats and count is in registers, so a count of 4 reads 64
    // bytes from data.
    HRESULT SetVertexShaderConstant(uint32_t reg, const void* data, uint32_t count) override;
    HRESULT SetStreamSource(uint32_t stream, IDirect3DVertexBuffer8* buffer, uint32_t stride) override;
    // Direct3D 8 sets the base vertex here rather than in the draw call, so it stays in force for
    // later indexed draws.
    HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, uint32_t baseVertexIndex) override;

    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, uint32_t minIndex, uint32_t numVertices, uint32_t startIndex,
                                 uint32_t primitiveCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* vertexData,
                            uint32_t stride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t minIndex, uint32_t numVertices,
                                   uint32_t primitiveCount, const void* indexData, D3DFORMAT indexFormat,
                                   const void* vertexData, uint32_t stride) override;

    // -- for tests, the capture helper and the backends ------------------------
    // Puts the device into the lost (D3DERR_DEVICELOST) or not-reset
    // (D3DERR_DEVICENOTRESET) state, or back to D3D_OK.
    void SetCooperativeState(HRESULT state) { m_Cooperative = state; }
    // Refers to the live state, not a snapshot: later calls on the device show through it.
    const GfxState& State() const { return m_State; }
    const D3DPRESENT_PARAMETERS& PresentParameters() const { return m_Params; }
    // Set once by the maker, before Initialise.
    void SetCreationParameters(const D3DDEVICE_CREATION_PARAMETERS& params) { m_Creation = params; }
    // This and the next two accessors return the plain pointer without adding a reference, so the
    // caller must not release it. Each is null until a surface is set.
    GfxSurface* BackBufferSurface() const { return m_BackBuffer; }
    GfxSurface* RenderTargetSurface() const { return m_RenderTarget; }
    GfxSurface* DepthSurface() const { return m_DepthStencil; }
    const GfxVertexShader* FindVertexShader(uint32_t handle) const;
    struct Cursor {
        uint32_t hotX = 0, hotY = 0;
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> argb;
        int32_t x = 0, y = 0;
        bool shown = false;
        uint64_t generation = 0;
    };
    const Cursor& CursorState() const { return m_Cursor; }

    // Direct3D FVF codes leave bit 0 clear, so an odd number marks a shader. D3DFVF_XYZ with
    // D3DFVF_DIFFUSE is 0x42, even and thus an FVF code, while 3 counts as a shader handle.
    static bool IsShaderHandle(uint32_t handle) { return (handle & 1u) != 0; }
    // Under Direct3D's rules 4 triangles take 12 vertices as a list but 6 as a strip or fan. For
    // indexed draws the same number counts indices.
    static uint32_t VertexCountOf(D3DPRIMITIVETYPE type, uint32_t primitiveCount);

protected:
    // Called first by every public call with its name and arguments; a
    // failure code is returned by the call without doing anything.
    virtual HRESULT Enter(const char* name, std::initializer_list<uint32_t> args) { return D3D_OK; }

    // Resource objects of the backend.
    virtual GfxTexture* NewTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
                                   D3DPOOL pool);
    virtual GfxSurface* NewSurface(uint32_t width, uint32_t height, D3DFORMAT format, uint32_t usage, D3DPOOL pool,
                                   bool deviceOwned);
    virtual GfxVertexBuffer* NewVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool);
    virtual GfxIndexBuffer* NewIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool);

    // The work of a backend. The arguments have been checked.
    virtual HRESULT DoClear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color, float z)
    {
        return D3D_OK;
    }
    // The pointers in draw may lead to the application's own memory, so a backend that defers work
    // must copy what it needs before returning.
    virtual HRESULT DoDraw(const GfxDrawCall& draw) { return D3D_OK; }
    virtual HRESULT DoPresent() { return D3D_OK; }
    virtual HRESULT DoReset(const D3DPRESENT_PARAMETERS& params) { return D3D_OK; }
    // The handle lets a backend file its translation under the number that later arrives as
    // shaderHandle in a draw. DoDeleteVertexShader gets the same number to drop it.
    virtual HRESULT DoCreateVertexShader(uint32_t handle, const GfxVertexShader& shader) { return D3D_OK; }
    virtual void DoDeleteVertexShader(uint32_t handle) {}
    // Handles one rectangle per call, while CopyRects takes an array. A RECT's right and bottom
    // are exclusive: 0,0 to 16,16 placed at 8,8 covers 8 to 23 on both axes.
    virtual HRESULT DoCopyRect(GfxSurface* source, const RECT& rect, GfxSurface* destination, POINT at);
    // Passes no surfaces; an override reads them from RenderTargetSurface and DepthSurface, so
    // both must be updated before the call.
    virtual void DoSetRenderTarget() {}

    // The size the back buffer takes when the parameters leave it 0.
    virtual void DefaultBackBufferSize(uint32_t* width, uint32_t* height);

    HostWindow* FocusWindow() const { return m_FocusWindow; }
    const std::shared_ptr<GfxResourceTracker>& Tracker() const { return m_Tracker; }

private:
    struct StateBlock {
        // Full-sized whatever was recorded; an entry has meaning only where the matching mark
        // below is set.
        GfxState values;
        // One mark per render state, sized up front. Indexing a vector is unchecked, so a state
        // number must be below kGfxRenderStateCount before it is used here.
        std::vector<bool> renderStates = std::vector<bool>(kGfxRenderStateCount, false);
        std::vector<std::vector<bool>> stageStates =
            std::vector<std::vector<bool>>(kGfxStageCount, std::vector<bool>(kGfxStageStateCount, false));
        std::map<uint32_t, bool> transforms;
        std::map<uint32_t, bool> lights; // set
        // Kept apart from lights because a light's description and its on/off switch are set by
        // separate calls, and a block may hold one without the other.
        std::map<uint32_t, bool> lightEnables;
        bool material = false;
        // Stage n is bit n, so textures for stages 0 and 2 give 5. A marked stage with a null
        // texture differs from an unmarked one: the first records unbinding.
        uint32_t textures = 0;   // stage bits
        uint32_t clipPlanes = 0; // plane bits
        bool vertexShader = false;
        uint32_t streams = 0;
        bool indices = false;
        bool viewport = false;
        std::vector<bool> vsConstants = std::vector<bool>(kGfxVsConstCount, false);
    };

    HRESULT CheckParams(D3DPRESENT_PARAMETERS* params);
    HRESULT MakeSurfaces();
    // Static and given its state, so it can serve the device's own state as well as the values of
    // a block.
    static void ReleaseBindings(GfxState& state);
    void ReleaseSurfaces();
    void SetTextureRef(IDirect3DTexture8*& slot, IDirect3DTexture8* texture);
    // Source, marks and target are separate arguments, so one routine can serve both directions:
    // capturing reads from the device's state, applying reads from a block's values.
    void CopyBlock(StateBlock& to, const StateBlock& mask, const GfxState& from, bool applyToDevice);
    // Returns a pointer into the given state, so a write through it changes that state directly.
    D3DMATRIX* TransformSlot(GfxState& state, D3DTRANSFORMSTATETYPE type);
    // The stride is passed in because user-memory draws bring their own instead of using the one
    // set with SetStreamSource.
    HRESULT PrepareLayout(GfxDrawCall* draw, uint32_t stream0Stride);
    HRESULT ResolveBufferedStreams(GfxDrawCall* draw, uint32_t baseVertex, uint32_t vertexEnd);
    HRESULT IssueDraw(GfxDrawCall& draw);

    GfxAdapterDesc m_Adapter;
    uint32_t m_Ordinal;
    HostWindow* m_FocusWindow;
    D3DPRESENT_PARAMETERS m_Params;
    D3DDEVICE_CREATION_PARAMETERS m_Creation;
    // Shared ownership lets the tracker outlive the device if a resource still holds a copy.
    std::shared_ptr<GfxResourceTracker> m_Tracker;
    GfxState m_State;
    GfxSurface* m_BackBuffer = nullptr;
    GfxSurface* m_AutoDepth = nullptr;
    // The current target, which SetRenderTarget can point elsewhere; m_BackBuffer still names the
    // device's own surface then. m_DepthStencil and m_AutoDepth are split the same way.
    GfxSurface* m_RenderTarget = nullptr;
    GfxSurface* m_DepthStencil = nullptr;
    HRESULT m_Cooperative = D3D_OK;
    bool m_InScene = false;
    Cursor m_Cursor;
    // A std::map keeps its elements in place when others are added or removed, so a pointer to a
    // shader stays good until that shader is erased.
    std::map<uint32_t, GfxVertexShader> m_Shaders;
    // Starts odd, as IsShaderHandle requires; an even handle would be taken for an FVF code.
    uint32_t m_NextShader = 1;
    std::map<uint32_t, FvfLayout> m_Layouts;
    std::map<uint32_t, StateBlock> m_Blocks;
    uint32_t m_NextBlock = 1;
    // Null while no block is being recorded.
    StateBlock* m_Recording = nullptr;
};
