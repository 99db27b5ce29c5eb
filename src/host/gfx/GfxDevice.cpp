/*
 * Implements the device calls that do not depend on a backend: they check arguments, keep state
 * and references, and leave the real work to the Do... methods. Most calls start with Enter, which
 * gets the call's name and arguments and whose failure usually ends the call. Most state setters
 * write to m_State or, between BeginStateBlock and EndStateBlock, to the block being recorded,
 * with a mark for the value touched. A draw needs an open scene; it reads m_State, resolves layout
 * and streams into a GfxDrawCall and passes that to IssueDraw. Initialise must succeed before the
 * device is used.
 */
#include "host/gfx/GfxDevice.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "host/gfx/GfxFormat.h"

namespace {

uint32_t F(float f) { return std::bit_cast<uint32_t>(f); }
// An object argument as the call log records it: its serial, 0 for none.
uint32_t P(const GfxObject* object) { return object ? object->Serial() : 0; }

constexpr uint32_t kMaxTextureSize = 4096;
// 64 MiB. DrawPrimitive also uses this as the bound for its start vertex, which keeps start plus
// element count within 32 bits.
constexpr uint32_t kMaxBufferBytes = 64u << 20;

} // namespace

// Makes no surface yet; the back buffer and the bound render target come from MakeSurfaces,
// reached through Initialise or Reset.
GfxDevice::GfxDevice(const GfxAdapterDesc& adapter, uint32_t ordinal, HostWindow* focusWindow)
    : m_Adapter(adapter), m_Ordinal(ordinal), m_FocusWindow(focusWindow),
      m_Tracker(std::make_shared<GfxResourceTracker>())
{}

// Besides the surfaces, references are held by the live state, by the finished state blocks and by
// a block still being recorded. Each has to let go here, or the textures and buffers bound in it
// would never be freed.
GfxDevice::~GfxDevice()
{
    ReleaseBindings(m_State);
    for (auto& [token, block] : m_Blocks)
        ReleaseBindings(block.values);
    if (m_Recording) {
        ReleaseBindings(m_Recording->values);
        delete m_Recording;
    }
    ReleaseSurfaces();
}

// Turns a primitive count into the number of vertices or indices a draw reads: 10 triangles take
// 30 as a list but 12 as a strip or fan. An unknown type gives 0; the draw calls keep that out
// with PrimitiveValid, because they go on to subtract 1 from an end position.
uint32_t GfxDevice::VertexCountOf(D3DPRIMITIVETYPE type, uint32_t n)
{
    switch (type) {
    case D3DPT_POINTLIST:
        return n;
    case D3DPT_LINELIST:
        return 2 * n;
    case D3DPT_LINESTRIP:
        return n + 1;
    case D3DPT_TRIANGLELIST:
        return 3 * n;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return n + 2;
    default:
        return 0;
    }
}

// ---- creation, reset, present ---------------------------------------------------

void GfxDevice::DefaultBackBufferSize(uint32_t* width, uint32_t* height)
{
    *width = 640;
    *height = 480;
}

// Checks the parameters and fills in what was left open, writing into p even when a later check
// fails, so callers pass a copy. A windowed device gets defaults for a missing size or format.
// Full screen nothing is filled in there: size and format must equal a listed mode.
HRESULT GfxDevice::CheckParams(D3DPRESENT_PARAMETERS* p)
{
    if (!p || p->BackBufferCount > 1 || p->MultiSampleType != D3DMULTISAMPLE_NONE) {
        return D3DERR_INVALIDCALL;
    }
    if (p->Windowed) {
        if (!(m_Adapter.caps2 & D3DCAPS2_CANRENDERWINDOWED)) {
            return D3DERR_NOTAVAILABLE;
        }
        // One missing side replaces both: with the default above, 800 x 0 becomes 640 x 480, not
        // 800 x 480.
        if (p->BackBufferWidth == 0 || p->BackBufferHeight == 0) {
            DefaultBackBufferSize(&p->BackBufferWidth, &p->BackBufferHeight);
        }
        if (p->BackBufferFormat == D3DFMT_UNKNOWN) {
            p->BackBufferFormat = m_Adapter.desktop.Format;
        }
        if (!GfxIsBackBufferFormat(p->BackBufferFormat)) {
            return D3DERR_INVALIDCALL;
        }
    } else {
        bool found = false;
        for (const auto& m : m_Adapter.modes) {
            found = found || (m.Width == p->BackBufferWidth && m.Height == p->BackBufferHeight &&
                              m.Format == p->BackBufferFormat);
        }
        if (!found) {
            return D3DERR_INVALIDCALL;
        }
    }
    // A windowed size has no mode table to match, so this is what bounds it.
    if (p->BackBufferWidth > kMaxTextureSize || p->BackBufferHeight > kMaxTextureSize) {
        return D3DERR_INVALIDCALL;
    }
    if (p->EnableAutoDepthStencil) {
        auto& formats = m_Adapter.depthFormats;
        if (std::find(formats.begin(), formats.end(), p->AutoDepthStencilFormat) == formats.end()) {
            return D3DERR_INVALIDCALL;
        }
    }
    if (p->BackBufferCount == 0) {
        p->BackBufferCount = 1;
    }
    return D3D_OK;
}

// Overwrites the surface pointers and the whole state, so the old surfaces and bindings must be
// released before, and m_AutoDepth must already be null if no automatic depth buffer is wanted.
// The bound pointers take references of their own: SetRenderTarget can later drop a binding while
// m_BackBuffer and m_AutoDepth keep the surfaces alive.
HRESULT GfxDevice::MakeSurfaces()
{
    m_BackBuffer = NewSurface(m_Params.BackBufferWidth, m_Params.BackBufferHeight, m_Params.BackBufferFormat,
                              D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, true);
    if (m_Params.EnableAutoDepthStencil) {
        m_AutoDepth = NewSurface(m_Params.BackBufferWidth, m_Params.BackBufferHeight, m_Params.AutoDepthStencilFormat,
                                 D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, true);
    }
    m_RenderTarget = m_BackBuffer;
    m_RenderTarget->AddRef();
    m_DepthStencil = m_AutoDepth;
    if (m_DepthStencil) {
        m_DepthStencil->AddRef();
    }
    GfxDefaultState(&m_State, m_Params.BackBufferWidth, m_Params.BackBufferHeight);
    DoSetRenderTarget();
    return D3D_OK;
}

// Uses the same order as Reset: check, DoReset, then surfaces. The check runs on m_Params itself,
// so later readers of size and format see the filled-in values and not the zeros the caller may
// have passed.
HRESULT GfxDevice::Initialise(const D3DPRESENT_PARAMETERS& params)
{
    m_Params = params;
    HRESULT hr = CheckParams(&m_Params);
    if (FAILED(hr)) {
        return hr;
    }
    hr = DoReset(m_Params);
    if (FAILED(hr)) {
        return hr;
    }
    return MakeSurfaces();
}

// Drops the references that a state holds on textures, vertex buffers and the index buffer. It
// serves the device's state and the blocks alike. Strides and the base vertex index stay as they
// are.
void GfxDevice::ReleaseBindings(GfxState& state)
{
    for (auto*& t : state.textures)
        SafeRelease(t);
    for (auto& s : state.streams)
        SafeRelease(s.buffer);
    SafeRelease(state.indices);
}

void GfxDevice::ReleaseSurfaces()
{
    SafeRelease(m_RenderTarget);
    SafeRelease(m_DepthStencil);
    SafeRelease(m_BackBuffer);
    SafeRelease(m_AutoDepth);
}

// Reports the level that Reset stores: D3D_OK after a success, D3DERR_DEVICENOTRESET after a
// failure in Enter, in DoReset or because of resources still alive. A reset refused for bad
// parameters does not change it.
HRESULT GfxDevice::TestCooperativeLevel()
{
    HRESULT hr = Enter("TestCooperativeLevel", {});
    return FAILED(hr) ? hr : m_Cooperative;
}

HRESULT GfxDevice::GetDeviceCaps(D3DCAPS8* caps)
{
    HRESULT hr = Enter("GetDeviceCaps", {});
    if (FAILED(hr)) return hr;
    if (!caps) return D3DERR_INVALIDCALL;
    *caps = GfxAdapterCaps(m_Adapter, m_Ordinal);
    return D3D_OK;
}

HRESULT GfxDevice::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* params)
{
    HRESULT hr = Enter("GetCreationParameters", {});
    if (FAILED(hr)) return hr;
    if (!params) return D3DERR_INVALIDCALL;
    *params = m_Creation;
    return D3D_OK;
}

HRESULT GfxDevice::GetDisplayMode(D3DDISPLAYMODE* mode)
{
    HRESULT hr = Enter("GetDisplayMode", {});
    if (FAILED(hr)) return hr;
    if (!mode) return D3DERR_INVALIDCALL;
    // A windowed device runs in the desktop's mode; full screen, the mode is that of the back
    // buffer.
    if (m_Params.Windowed) {
        *mode = m_Adapter.desktop;
    } else {
        *mode = {m_Params.BackBufferWidth, m_Params.BackBufferHeight, 60, m_Params.BackBufferFormat};
    }
    return D3D_OK;
}

// Goes in stages. Bad parameters are refused with the device unchanged. Then the device drops its
// own bindings, and if default-pool resources are still alive it stops there, with textures,
// streams and indices already unbound. Only after that are the surfaces replaced and the state set
// to defaults. State blocks are not released, so a default-pool resource bound in one keeps the
// reset from succeeding until the block is deleted.
HRESULT GfxDevice::Reset(D3DPRESENT_PARAMETERS* params)
{
    HRESULT hr = Enter("Reset", {params ? params->BackBufferWidth : 0, params ? params->BackBufferHeight : 0,
                                 params ? static_cast<uint32_t>(params->BackBufferFormat) : 0,
                                 params ? static_cast<uint32_t>(params->Windowed) : 0});
    // A failure in Enter counts as a failed reset, so Present is refused and draws do nothing
    // until a later reset succeeds.
    if (FAILED(hr)) {
        m_Cooperative = D3DERR_DEVICENOTRESET;
        return hr;
    }
    // A lost device cannot be reset yet. The caller is expected to poll TestCooperativeLevel until
    // it gives D3DERR_DEVICENOTRESET.
    if (m_Cooperative == D3DERR_DEVICELOST) {
        return D3DERR_DEVICELOST;
    }
    if (!params || m_InScene) {
        return D3DERR_INVALIDCALL;
    }
    // Works on a copy, so a refused reset leaves the caller's record alone; the filled-in values
    // are written back once DoReset has succeeded.
    D3DPRESENT_PARAMETERS p = *params;
    hr = CheckParams(&p);
    if (FAILED(hr)) {
        return hr;
    }
    // The device's own bindings go first; what stays alive is the caller's.
    ReleaseBindings(m_State);
    SafeRelease(m_RenderTarget);
    SafeRelease(m_DepthStencil);
    // The old surfaces still exist at this point, so the render target and depth surface can be
    // bound again. The device keeps a valid target for later calls although it now waits for
    // another reset.
    if (m_Tracker->defaultPoolAlive > 0) {
        m_RenderTarget = m_BackBuffer;
        m_RenderTarget->AddRef();
        m_DepthStencil = m_AutoDepth;
        if (m_DepthStencil) m_DepthStencil->AddRef();
        DoSetRenderTarget();
        m_Cooperative = D3DERR_DEVICENOTRESET;
        return D3DERR_INVALIDCALL;
    }
    ReleaseSurfaces();
    hr = DoReset(p);
    if (FAILED(hr)) {
        m_Cooperative = D3DERR_DEVICENOTRESET;
        return hr;
    }
    m_Params = p;
    *params = p;
    m_Cooperative = D3D_OK;
    return MakeSurfaces();
}

// Supports the plain form: the whole back buffer into the device's own window, after EndScene. Any
// level other than D3D_OK is answered as lost, including the one left by a failed reset.
HRESULT GfxDevice::Present(const RECT* source, const RECT* dest, HostWindow* overrideWindow, const void* dirty)
{
    HRESULT hr = Enter("Present", {});
    if (FAILED(hr)) return hr;
    if (m_Cooperative != D3D_OK) {
        return D3DERR_DEVICELOST;
    }
    if (m_InScene || source || dest || overrideWindow || dirty) {
        return D3DERR_INVALIDCALL;
    }
    return DoPresent();
}

// Hands out a reference that the caller must release. Holding it does not block a Reset, because
// the device makes its own surfaces without the tracker.
HRESULT GfxDevice::GetBackBuffer(uint32_t index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface)
{
    HRESULT hr = Enter("GetBackBuffer", {index});
    if (FAILED(hr)) return hr;
    if (index != 0 || !surface || !m_BackBuffer) return D3DERR_INVALIDCALL;
    m_BackBuffer->AddRef();
    *surface = m_BackBuffer;
    return D3D_OK;
}

// ---- cursor ---------------------------------------------------------------------

HRESULT GfxDevice::SetCursorProperties(uint32_t hotX, uint32_t hotY, IDirect3DSurface8* bitmap)
{
    HRESULT hr = Enter("SetCursorProperties", {hotX, hotY, P(bitmap)});
    if (FAILED(hr)) return hr;
    // The cast also turns a null bitmap into a null surface, so the test below refuses both null
    // and foreign objects. The hot spot must lie inside the image: for a bitmap 32 wide, 31 is the
    // highest hotX.
    auto* surface = dynamic_cast<GfxSurface*>(bitmap);
    if (!surface || !GfxIsTextureFormat(surface->Format()) || hotX >= surface->Width() || hotY >= surface->Height()) {
        return D3DERR_INVALIDCALL;
    }
    m_Cursor.hotX = hotX;
    m_Cursor.hotY = hotY;
    m_Cursor.width = surface->Width();
    m_Cursor.height = surface->Height();
    // The pixels are kept in m_Cursor, so later changes to the surface do not show until this
    // method is called again.
    m_Cursor.argb = surface->ReadArgb();
    // Lets a reader that remembers the last number notice a new image without comparing pixels.
    ++m_Cursor.generation;
    return D3D_OK;
}

void GfxDevice::SetCursorPosition(int32_t x, int32_t y, uint32_t flags)
{
    // The method has no result to report a failure with, so the position is stored whatever Enter
    // returns. ShowCursor ignores it too, since its return value is the earlier visibility.
    Enter("SetCursorPosition", {static_cast<uint32_t>(x), static_cast<uint32_t>(y), flags});
    m_Cursor.x = x;
    m_Cursor.y = y;
}

int32_t GfxDevice::ShowCursor(int32_t show)
{
    Enter("ShowCursor", {static_cast<uint32_t>(show)});
    int32_t was = m_Cursor.shown ? 1 : 0;
    m_Cursor.shown = show != 0;
    return was;
}

// ---- resources -------------------------------------------------------------------

GfxTexture* GfxDevice::NewTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
                                  D3DPOOL pool)
{
    return new GfxTexture(m_Tracker, width, height, levels, usage, format, pool);
}

// A surface the device owns gets no tracker, so it is not counted among the resources that must be
// gone before a Reset. One made for the caller is counted.
GfxSurface* GfxDevice::NewSurface(uint32_t width, uint32_t height, D3DFORMAT format, uint32_t usage, D3DPOOL pool,
                                  bool deviceOwned)
{
    return new GfxSurface(deviceOwned ? nullptr : m_Tracker, width, height, format, usage, pool);
}

GfxVertexBuffer* GfxDevice::NewVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool)
{
    return new GfxVertexBuffer(m_Tracker, length, usage, fvf, pool);
}

GfxIndexBuffer* GfxDevice::NewIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool)
{
    return new GfxIndexBuffer(m_Tracker, length, usage, format, pool);
}

// Lets through the default, managed and system-memory pools, whose values are 0, 1 and 2.
static bool PoolValid(D3DPOOL pool) { return pool <= D3DPOOL_SYSTEMMEM; }

// Like the other create calls, sets the output to null as soon as the pointer itself is known to
// be there, so a call refused by a later check leaves null and not an old pointer. A failure in
// Enter comes before that and leaves the output alone.
HRESULT GfxDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
                                 D3DPOOL pool, IDirect3DTexture8** texture)
{
    HRESULT hr = Enter("CreateTexture",
                       {width, height, levels, usage, static_cast<uint32_t>(format), static_cast<uint32_t>(pool)});
    if (FAILED(hr)) return hr;
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    constexpr uint32_t kUsages = D3DUSAGE_RENDERTARGET | D3DUSAGE_DYNAMIC;
    if (width == 0 || height == 0 || width > kMaxTextureSize || height > kMaxTextureSize || (usage & ~kUsages) ||
        !PoolValid(pool) || !GfxIsTextureFormat(format)) {
        return D3DERR_INVALIDCALL;
    }
    // A render target must be in the default pool and in an uncompressed format.
    bool target = (usage & D3DUSAGE_RENDERTARGET) != 0;
    if (target && (pool != D3DPOOL_DEFAULT || GfxGetFormatInfo(format).compressed)) {
        return D3DERR_INVALIDCALL;
    }
    // Counts the full mip chain, the first level included, by halving until both sides are 1. The
    // shorter side stays at 1: 256 x 64 passes through 4 x 1 and 2 x 1 to 1 x 1, which makes 9
    // levels.
    uint32_t full = 1;
    for (uint32_t w = width, h = height; w > 1 || h > 1; w = std::max(1u, w / 2), h = std::max(1u, h / 2)) {
        ++full;
    }
    // Zero asks for the whole chain, and a number past its end is cut to fit instead of refused.
    if (levels == 0 || levels > full) {
        levels = full;
    }
    // A render target gets a single level whatever was asked for.
    if (target) {
        levels = 1;
    }
    *texture = NewTexture(width, height, levels, usage, format, pool);
    return D3D_OK;
}

HRESULT GfxDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                                      IDirect3DVertexBuffer8** buffer)
{
    HRESULT hr = Enter("CreateVertexBuffer", {length, usage, fvf, static_cast<uint32_t>(pool)});
    if (FAILED(hr)) return hr;
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    constexpr uint32_t kUsages =
        D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC | D3DUSAGE_SOFTWAREPROCESSING | D3DUSAGE_DONOTCLIP | D3DUSAGE_POINTS;
    // Scratch space: only whether the code decodes matters here. An fvf of 0 leaves the vertex
    // format open, so it skips the decode that would refuse it.
    FvfLayout layout;
    if (length == 0 || length > kMaxBufferBytes || (usage & ~kUsages) || !PoolValid(pool) ||
        (fvf != 0 && !FvfDecode(fvf, &layout))) {
        return D3DERR_INVALIDCALL;
    }
    *buffer = NewVertexBuffer(length, usage, fvf, pool);
    return D3D_OK;
}

HRESULT GfxDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                     IDirect3DIndexBuffer8** buffer)
{
    HRESULT hr =
        Enter("CreateIndexBuffer", {length, usage, static_cast<uint32_t>(format), static_cast<uint32_t>(pool)});
    if (FAILED(hr)) return hr;
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    constexpr uint32_t kUsages =
        D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC | D3DUSAGE_SOFTWAREPROCESSING | D3DUSAGE_DONOTCLIP | D3DUSAGE_POINTS;
    // Only 16-bit indices pass, and the draw calls rely on it: they count two bytes per index and
    // read the store as uint16_t.
    if (length == 0 || length > kMaxBufferBytes || (usage & ~kUsages) || !PoolValid(pool) || format != D3DFMT_INDEX16) {
        return D3DERR_INVALIDCALL;
    }
    *buffer = NewIndexBuffer(length, usage, format, pool);
    return D3D_OK;
}

HRESULT GfxDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                             D3DMULTISAMPLE_TYPE multiSample, IDirect3DSurface8** surface)
{
    HRESULT hr = Enter("CreateDepthStencilSurface", {width, height, static_cast<uint32_t>(format)});
    if (FAILED(hr)) return hr;
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    // The same list that CheckParams uses for the automatic depth buffer. The surface is made with
    // the tracker, so the caller has to release it before a Reset.
    auto& formats = m_Adapter.depthFormats;
    if (width == 0 || height == 0 || width > kMaxTextureSize || height > kMaxTextureSize ||
        multiSample != D3DMULTISAMPLE_NONE || std::find(formats.begin(), formats.end(), format) == formats.end()) {
        return D3DERR_INVALIDCALL;
    }
    *surface = NewSurface(width, height, format, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, false);
    return D3D_OK;
}

// Copies row by row because the two pitches can differ. It trusts its caller for the rest:
// CopyRects has made sure that the rectangle fits both surfaces, that the formats are equal, so
// one unit size serves both, and that the surfaces are two different objects, since memcpy does
// not allow overlap.
HRESULT GfxDevice::DoCopyRect(GfxSurface* source, const RECT& r, GfxSurface* destination, POINT at)
{
    GfxFormatInfo info = GfxGetFormatInfo(source->Format());
    uint32_t bpp = info.bytesPerUnit;
    const uint8_t* src = source->Bits();
    uint8_t* dst = destination->Bits();
    uint32_t sp = source->Pitch(), dp = destination->Pitch();
    for (int32_t y = r.top; y < r.bottom; ++y) {
        // With 2 bytes per unit, a rectangle at left 4, top 10 going to (8, 2) copies its first
        // row from source byte 10 * sp + 8 to destination byte 2 * dp + 16.
        std::memcpy(dst + (at.y + y - r.top) * dp + at.x * bpp, src + y * sp + r.left * bpp,
                    static_cast<size_t>(r.right - r.left) * bpp);
    }
    destination->Touch();
    return D3D_OK;
}

HRESULT GfxDevice::CopyRects(IDirect3DSurface8* source, const RECT* sourceRects, uint32_t count,
                             IDirect3DSurface8* destination, const POINT* destPoints)
{
    HRESULT hr = Enter("CopyRects", {P(source), count, P(destination)});
    if (FAILED(hr)) return hr;
    auto* src = dynamic_cast<GfxSurface*>(source);
    auto* dst = dynamic_cast<GfxSurface*>(destination);
    if (!src || !dst || src == dst || src->Format() != dst->Format() || !GfxIsTextureFormat(src->Format()) ||
        GfxGetFormatInfo(src->Format()).compressed || (dst->Usage() & D3DUSAGE_RENDERTARGET)) {
        return D3DERR_INVALIDCALL;
    }
    // Checks each rectangle before anything is copied, so a bad one in the middle of the list
    // leaves the destination unchanged.
    RECT whole{0, 0, static_cast<int32_t>(src->Width()), static_cast<int32_t>(src->Height())};
    // Without rectangles there is one copy of the whole surface to the origin, and count and
    // destPoints are ignored. With rectangles but no points, each one lands at its own left and
    // top.
    uint32_t n = sourceRects ? count : 1;
    std::vector<std::pair<RECT, POINT>> copies;
    for (uint32_t i = 0; i < n; ++i) {
        RECT r = sourceRects ? sourceRects[i] : whole;
        POINT at = !sourceRects ? POINT{0, 0} : destPoints ? destPoints[i] : POINT{r.left, r.top};
        // Empty and reversed rectangles are refused, not skipped. The far edges in the destination
        // are added in 64 bits, so a huge at.x cannot wrap round and pass.
        if (r.left < 0 || r.top < 0 || r.right <= r.left || r.bottom <= r.top || r.right > whole.right ||
            r.bottom > whole.bottom || at.x < 0 || at.y < 0 ||
            static_cast<int64_t>(at.x) + (r.right - r.left) > dst->Width() ||
            static_cast<int64_t>(at.y) + (r.bottom - r.top) > dst->Height()) {
            return D3DERR_INVALIDCALL;
        }
        copies.push_back({r, at});
    }
    // A render target is read back before DoCopyRect uses its Bits, once for all the rectangles. A
    // level of a texture goes through the texture, which needs the level number.
    if (src->Usage() & D3DUSAGE_RENDERTARGET) {
        if (src->Texture()) {
            src->Texture()->ReadBack(src->Level());
        } else {
            src->ReadBack();
        }
    }
    for (const auto& [r, at] : copies) {
        hr = DoCopyRect(src, r, dst, at);
        if (FAILED(hr)) return hr;
    }
    return D3D_OK;
}

// ---- render targets ------------------------------------------------------------------

HRESULT GfxDevice::SetRenderTarget(IDirect3DSurface8* renderTarget, IDirect3DSurface8* depthStencil)
{
    HRESULT hr = Enter("SetRenderTarget", {P(renderTarget), P(depthStencil)});
    if (FAILED(hr)) return hr;
    // A null target keeps the current one, while a null depth surface unbinds the depth buffer.
    GfxSurface* target = renderTarget ? dynamic_cast<GfxSurface*>(renderTarget) : m_RenderTarget;
    auto* depth = dynamic_cast<GfxSurface*>(depthStencil);
    // The depth surface may be larger than the target but not smaller in either direction.
    if (!target || !(target->Usage() & D3DUSAGE_RENDERTARGET) || (depthStencil && !depth) ||
        (depth && (!GfxIsDepthFormat(depth->Format()) || depth->Width() < target->Width() ||
                   depth->Height() < target->Height()))) {
        return D3DERR_INVALIDCALL;
    }
    // The new reference is taken before the old one is dropped: if the surface is already bound,
    // releasing first could destroy it.
    target->AddRef();
    SafeRelease(m_RenderTarget);
    m_RenderTarget = target;
    if (depth) depth->AddRef();
    SafeRelease(m_DepthStencil);
    m_DepthStencil = depth;
    // The viewport goes back to the full target on each successful call, even if the target stays
    // the same. It is written to the live state also while a block is being recorded.
    m_State.viewport = D3DVIEWPORT8{0, 0, target->Width(), target->Height(), 0.0f, 1.0f};
    DoSetRenderTarget();
    return D3D_OK;
}

HRESULT GfxDevice::GetRenderTarget(IDirect3DSurface8** renderTarget)
{
    HRESULT hr = Enter("GetRenderTarget", {});
    if (FAILED(hr)) return hr;
    if (!renderTarget || !m_RenderTarget) return D3DERR_INVALIDCALL;
    m_RenderTarget->AddRef();
    *renderTarget = m_RenderTarget;
    return D3D_OK;
}

// With no depth surface bound, the caller's pointer is set to null and the result is
// D3DERR_NOTFOUND. Otherwise the caller gets a reference it must release.
HRESULT GfxDevice::GetDepthStencilSurface(IDirect3DSurface8** depthStencil)
{
    HRESULT hr = Enter("GetDepthStencilSurface", {});
    if (FAILED(hr)) return hr;
    if (!depthStencil) return D3DERR_INVALIDCALL;
    *depthStencil = m_DepthStencil;
    if (!m_DepthStencil) return D3DERR_NOTFOUND;
    m_DepthStencil->AddRef();
    return D3D_OK;
}

// ---- scene -------------------------------------------------------------------------

HRESULT GfxDevice::BeginScene()
{
    HRESULT hr = Enter("BeginScene", {});
    if (FAILED(hr)) return hr;
    // Scenes do not nest. The draw calls need this flag, while Present and Reset are refused as
    // long as it is set.
    if (m_InScene) return D3DERR_INVALIDCALL;
    m_InScene = true;
    return D3D_OK;
}

HRESULT GfxDevice::EndScene()
{
    HRESULT hr = Enter("EndScene", {});
    if (FAILED(hr)) return hr;
    if (!m_InScene) return D3DERR_INVALIDCALL;
    m_InScene = false;
    return D3D_OK;
}

HRESULT GfxDevice::Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color, float z,
                         uint32_t stencil)
{
    HRESULT hr = Enter("Clear", {count, flags, color, F(z), stencil});
    if (FAILED(hr)) return hr;
    // Stencil is a known flag but is refused, alone or combined. The depth value must be in range
    // even when only the target is cleared, and the negated test also refuses NaN, for which both
    // comparisons are false. Clearing works outside a scene.
    if ((flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) || (count > 0 && !rects) ||
        ((flags & D3DCLEAR_ZBUFFER) && !m_DepthStencil) || (flags & D3DCLEAR_STENCIL) || !(z >= 0.0f && z <= 1.0f)) {
        return D3DERR_INVALIDCALL;
    }
    return DoClear(rects ? count : 0, rects, flags, color, z);
}

HRESULT GfxDevice::SetViewport(const D3DVIEWPORT8* v)
{
    HRESULT hr = Enter("SetViewport", {v ? v->X : 0, v ? v->Y : 0, v ? v->Width : 0, v ? v->Height : 0,
                                       v ? F(v->MinZ) : 0, v ? F(v->MaxZ) : 0});
    if (FAILED(hr)) return hr;
    // An empty viewport is refused. The depth range is tested in negated form so that a NaN in
    // MinZ or MaxZ fails too.
    if (!v || v->Width == 0 || v->Height == 0 || !(v->MinZ >= 0.0f && v->MinZ <= v->MaxZ && v->MaxZ <= 1.0f)) {
        return D3DERR_INVALIDCALL;
    }
    // The target bound when the block is applied is not known yet, so a recorded viewport skips
    // the size check below.
    if (m_Recording) {
        m_Recording->values.viewport = *v;
        m_Recording->viewport = true;
        return D3D_OK;
    }
    // The sums are made in 64 bits: an X of 0xFFFFFFFF with a width of 2 would wrap to 1 in 32
    // bits and seem to fit.
    if (static_cast<uint64_t>(v->X) + v->Width > m_RenderTarget->Width() ||
        static_cast<uint64_t>(v->Y) + v->Height > m_RenderTarget->Height()) {
        return D3DERR_INVALIDCALL;
    }
    m_State.viewport = *v;
    return D3D_OK;
}

HRESULT GfxDevice::GetViewport(D3DVIEWPORT8* viewport)
{
    // Reads the live state without calling Enter, as do the getters for transforms, material,
    // lights, render states, textures, stage states and the vertex shader. Values recorded into an
    // open block do not show here.
    if (!viewport) return D3DERR_INVALIDCALL;
    *viewport = m_State.viewport;
    return D3D_OK;
}

// ---- fixed-function state -----------------------------------------------------------

D3DMATRIX* GfxDevice::TransformSlot(GfxState& s, D3DTRANSFORMSTATETYPE type)
{
    // Maps a transform type to its matrix in the given state, so one lookup serves the device and
    // the blocks. D3DTS_TEXTURE0 is 16, so type 18 gives texture[2]. Callers dereference the
    // result directly, so GfxTransformKnown, which they ask first, must not accept a type that
    // ends in the null below.
    if (type == D3DTS_VIEW) return &s.view;
    if (type == D3DTS_PROJECTION) return &s.projection;
    if (type >= D3DTS_TEXTURE0 && type <= D3DTS_TEXTURE7) return &s.texture[type - D3DTS_TEXTURE0];
    if (type >= D3DTS_WORLD && type < D3DTS_WORLD + kGfxWorldMatrixCount) return &s.world[type - D3DTS_WORLD];
    return nullptr;
}

HRESULT GfxDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* m)
{
    // Enter runs before the null check, so it also sees calls that are then refused. That is why
    // the matrix is read only when there is one.
    HRESULT hr = m ? Enter("SetTransform", {static_cast<uint32_t>(state), F(m->_11), F(m->_12), F(m->_13), F(m->_14),
                                            F(m->_21), F(m->_22), F(m->_23), F(m->_24), F(m->_31), F(m->_32), F(m->_33),
                                            F(m->_34), F(m->_41), F(m->_42), F(m->_43), F(m->_44)})
                   : Enter("SetTransform", {static_cast<uint32_t>(state)});
    if (FAILED(hr)) return hr;
    if (!m || !GfxTransformKnown(state)) return D3DERR_INVALIDCALL;
    if (m_Recording) {
        *TransformSlot(m_Recording->values, state) = *m;
        m_Recording->transforms[state] = true;
        return D3D_OK;
    }
    *TransformSlot(m_State, state) = *m;
    return D3D_OK;
}

HRESULT GfxDevice::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* m)
{
    if (!m || !GfxTransformKnown(state)) return D3DERR_INVALIDCALL;
    *m = *TransformSlot(m_State, state);
    return D3D_OK;
}

HRESULT GfxDevice::SetMaterial(const D3DMATERIAL8* m)
{
    HRESULT hr =
        m ? Enter("SetMaterial", {F(m->Diffuse.r), F(m->Diffuse.g), F(m->Diffuse.b), F(m->Diffuse.a), F(m->Ambient.r),
                                  F(m->Ambient.g), F(m->Ambient.b), F(m->Ambient.a), F(m->Specular.r), F(m->Specular.g),
                                  F(m->Specular.b), F(m->Specular.a), F(m->Emissive.r), F(m->Emissive.g),
                                  F(m->Emissive.b), F(m->Emissive.a), F(m->Power)})
          : Enter("SetMaterial", {});
    if (FAILED(hr)) return hr;
    if (!m) return D3DERR_INVALIDCALL;
    if (m_Recording) {
        m_Recording->values.material = *m;
        m_Recording->material = true;
        return D3D_OK;
    }
    m_State.material = *m;
    return D3D_OK;
}

HRESULT GfxDevice::GetMaterial(D3DMATERIAL8* m)
{
    if (!m) return D3DERR_INVALIDCALL;
    *m = m_State.material;
    return D3D_OK;
}

// Makes index a valid slot: index 5 on an empty list gives six slots. Growing can move the
// elements, so references to slots must be taken afterwards. The callers keep the index below 64,
// which bounds the list.
static void GrowLights(std::vector<GfxLightSlot>& lights, uint32_t index)
{
    if (lights.size() <= index) lights.resize(index + 1);
}

HRESULT GfxDevice::SetLight(uint32_t index, const D3DLIGHT8* l)
{
    HRESULT hr =
        l ? Enter("SetLight", {index, static_cast<uint32_t>(l->Type), F(l->Diffuse.r), F(l->Diffuse.g), F(l->Diffuse.b),
                               F(l->Diffuse.a), F(l->Direction.x), F(l->Direction.y), F(l->Direction.z)})
          : Enter("SetLight", {index});
    if (FAILED(hr)) return hr;
    // Only directional lights are drawn; a zero direction has no meaning.
    if (!l || index >= 64 || l->Type != D3DLIGHT_DIRECTIONAL ||
        (l->Direction.x == 0.0f && l->Direction.y == 0.0f && l->Direction.z == 0.0f)) {
        return D3DERR_INVALIDCALL;
    }
    GfxState& s = m_Recording ? m_Recording->values : m_State;
    GrowLights(s.lights, index);
    // The enabled flag is left alone, so changing a light that is on keeps it on.
    s.lights[index].light = *l;
    s.lights[index].set = true;
    if (m_Recording) m_Recording->lights[index] = true;
    return D3D_OK;
}

HRESULT GfxDevice::GetLight(uint32_t index, D3DLIGHT8* light)
{
    if (!light || index >= m_State.lights.size() || !m_State.lights[index].set) return D3DERR_INVALIDCALL;
    *light = m_State.lights[index].light;
    return D3D_OK;
}

HRESULT GfxDevice::LightEnable(uint32_t index, int32_t enable)
{
    HRESULT hr = Enter("LightEnable", {index, static_cast<uint32_t>(enable)});
    if (FAILED(hr)) return hr;
    if (index >= 64) return D3DERR_INVALIDCALL;
    GfxState& s = m_Recording ? m_Recording->values : m_State;
    GrowLights(s.lights, index);
    // Counts the other enabled lights and leaves this one out, so that enabling a light twice is
    // not refused at the limit. While recording, the count covers the block's lights, not the
    // device's.
    uint32_t active = 0;
    for (uint32_t i = 0; i < s.lights.size(); ++i)
        active += (i != index && s.lights[i].enabled) ? 1 : 0;
    if (enable && active >= kGfxMaxActiveLights) {
        return D3DERR_INVALIDCALL;
    }
    if (!s.lights[index].set) {
        // Enabling a light never set gives the platform's default light.
        D3DLIGHT8 light;
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1, 1, 1, 0};
        light.Direction = {0, 0, 1};
        s.lights[index].light = light;
        s.lights[index].set = true;
    }
    s.lights[index].enabled = enable != 0;
    if (m_Recording) m_Recording->lightEnables[index] = true;
    return D3D_OK;
}

HRESULT GfxDevice::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value)
{
    HRESULT hr = Enter("SetRenderState", {static_cast<uint32_t>(state), value});
    if (FAILED(hr)) return hr;
    // The range test comes first because the state becomes an array index below.
    if (state >= kGfxRenderStateCount || !GfxRenderStateKnown(state) || !GfxRenderStateValueValid(state, value)) {
        return D3DERR_INVALIDCALL;
    }
    if (m_Recording) {
        m_Recording->values.renderStates[state] = value;
        m_Recording->renderStates[state] = true;
        return D3D_OK;
    }
    m_State.renderStates[state] = value;
    return D3D_OK;
}

HRESULT GfxDevice::GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value)
{
    if (!value || state >= kGfxRenderStateCount || !GfxRenderStateKnown(state)) return D3DERR_INVALIDCALL;
    *value = m_State.renderStates[state];
    return D3D_OK;
}

HRESULT GfxDevice::SetClipPlane(uint32_t index, const float* plane)
{
    HRESULT hr = plane ? Enter("SetClipPlane", {index, F(plane[0]), F(plane[1]), F(plane[2]), F(plane[3])})
                       : Enter("SetClipPlane", {index});
    if (FAILED(hr)) return hr;
    if (!plane || index >= kGfxClipPlaneCount) return D3DERR_INVALIDCALL;
    GfxState& s = m_Recording ? m_Recording->values : m_State;
    for (int i = 0; i < 4; ++i)
        s.clipPlanes[index][i] = plane[i];
    if (m_Recording) m_Recording->clipPlanes |= 1u << index;
    return D3D_OK;
}

// Takes the new reference before dropping the old one, so setting the texture that a slot already
// holds cannot destroy it. A null texture empties the slot.
void GfxDevice::SetTextureRef(IDirect3DTexture8*& slot, IDirect3DTexture8* texture)
{
    if (texture) texture->AddRef();
    SafeRelease(slot);
    slot = texture;
}

HRESULT GfxDevice::SetTexture(uint32_t stage, IDirect3DTexture8* texture)
{
    HRESULT hr = Enter("SetTexture", {stage, P(texture)});
    if (FAILED(hr)) return hr;
    // Stages from kGfxBlendStages on take null alone, so a caller can still clear every stage in a
    // loop. The cast makes sure that a bound texture is one of this device family's own objects.
    if (stage >= kGfxStageCount || (texture && !dynamic_cast<GfxTexture*>(texture)) ||
        (texture && stage >= kGfxBlendStages)) {
        return D3DERR_INVALIDCALL;
    }
    if (m_Recording) {
        SetTextureRef(m_Recording->values.textures[stage], texture);
        m_Recording->textures |= 1u << stage;
        return D3D_OK;
    }
    SetTextureRef(m_State.textures[stage], texture);
    return D3D_OK;
}

HRESULT GfxDevice::GetTexture(uint32_t stage, IDirect3DTexture8** texture)
{
    if (!texture || stage >= kGfxStageCount) return D3DERR_INVALIDCALL;
    *texture = m_State.textures[stage];
    if (*texture) (*texture)->AddRef();
    return D3D_OK;
}

HRESULT GfxDevice::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value)
{
    HRESULT hr = Enter("SetTextureStageState", {stage, static_cast<uint32_t>(type), value});
    if (FAILED(hr)) return hr;
    // Stage and type index a table below, so their ranges are tested before the type and its value
    // are looked at.
    if (stage >= kGfxStageCount || type >= kGfxStageStateCount || !GfxStageStateKnown(type) ||
        !GfxStageStateValueValid(type, value)) {
        return D3DERR_INVALIDCALL;
    }
    // Two stages blend; the ones after them can only be switched off.
    if (stage >= kGfxBlendStages && (type == D3DTSS_COLOROP || type == D3DTSS_ALPHAOP) && value != D3DTOP_DISABLE) {
        return D3DERR_INVALIDCALL;
    }
    if (m_Recording) {
        m_Recording->values.stageStates[stage][type] = value;
        m_Recording->stageStates[stage][type] = true;
        return D3D_OK;
    }
    m_State.stageStates[stage][type] = value;
    return D3D_OK;
}

HRESULT GfxDevice::GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t* value)
{
    if (!value || stage >= kGfxStageCount || type >= kGfxStageStateCount || !GfxStageStateKnown(type)) {
        return D3DERR_INVALIDCALL;
    }
    *value = m_State.stageStates[stage][type];
    return D3D_OK;
}

// ---- state blocks ---------------------------------------------------------------------

HRESULT GfxDevice::BeginStateBlock()
{
    HRESULT hr = Enter("BeginStateBlock", {});
    if (FAILED(hr)) return hr;
    if (m_Recording) return D3DERR_INVALIDCALL;
    // From here to EndStateBlock, the setters that can be recorded write to this block and leave
    // the device's state alone, so draws do not see the values. The block starts from defaults,
    // not from the current state; that does no harm because CopyBlock moves only the entries
    // marked as recorded.
    m_Recording = new StateBlock();
    GfxDefaultState(&m_Recording->values, m_State.viewport.Width, m_State.viewport.Height);
    return D3D_OK;
}

HRESULT GfxDevice::EndStateBlock(uint32_t* token)
{
    HRESULT hr = Enter("EndStateBlock", {});
    if (FAILED(hr)) return hr;
    // A null token is refused with the recording still open, so the caller can end it again
    // properly.
    if (!m_Recording || !token) return D3DERR_INVALIDCALL;
    uint32_t t = m_NextBlock++;
    // The move hands the block's texture and buffer references to the entry in the map. The
    // leftover is therefore deleted without ReleaseBindings, which would drop them a second time.
    m_Blocks.emplace(t, std::move(*m_Recording));
    delete m_Recording;
    m_Recording = nullptr;
    *token = t;
    return D3D_OK;
}

// Copies the states the mask names from one state into a block's values
// (capture) or into the device (apply), keeping references right.
void GfxDevice::CopyBlock(StateBlock& block, const StateBlock& mask, const GfxState& from, bool applyToDevice)
{
    // Both callers pass the block as its own mask, so a capture refreshes the entries that were
    // recorded and adds no new ones.
    GfxState& to = applyToDevice ? m_State : block.values;
    for (uint32_t i = 0; i < kGfxRenderStateCount; ++i) {
        if (mask.renderStates[i]) to.renderStates[i] = from.renderStates[i];
    }
    for (uint32_t s = 0; s < kGfxStageCount; ++s) {
        for (uint32_t i = 0; i < kGfxStageStateCount; ++i) {
            if (mask.stageStates[s][i]) to.stageStates[s][i] = from.stageStates[s][i];
        }
        if (mask.textures & (1u << s)) SetTextureRef(to.textures[s], from.textures[s]);
    }
    // The recorded types have passed GfxTransformKnown in SetTransform, so the slots exist.
    // TransformSlot wants a state it may change, hence the cast; the source is only read.
    for (auto& [type, on] : mask.transforms) {
        auto t = static_cast<D3DTRANSFORMSTATETYPE>(type);
        *TransformSlot(to, t) = *TransformSlot(const_cast<GfxState&>(from), t);
    }
    // A light that the source has no slot for leaves the destination's values as they were; only
    // the list grows. The enabled flag is not copied here because LightEnable has marks of its
    // own.
    for (auto& [index, on] : mask.lights) {
        GrowLights(to.lights, index);
        if (index < from.lights.size()) {
            to.lights[index].light = from.lights[index].light;
            to.lights[index].set = from.lights[index].set;
        }
    }
    for (auto& [index, on] : mask.lightEnables) {
        GrowLights(to.lights, index);
        if (index < from.lights.size()) {
            to.lights[index].enabled = from.lights[index].enabled;
            // The light travels with the flag if the destination has none. A block that recorded
            // only LightEnable on an unset light thus brings the default light along, instead of
            // enabling an empty slot.
            if (!to.lights[index].set) {
                to.lights[index].light = from.lights[index].light;
                to.lights[index].set = from.lights[index].set;
            }
        }
    }
    if (mask.material) to.material = from.material;
    for (uint32_t i = 0; i < kGfxClipPlaneCount; ++i) {
        if (mask.clipPlanes & (1u << i)) to.clipPlanes[i] = from.clipPlanes[i];
    }
    if (mask.vertexShader) to.vertexShader = from.vertexShader;
    for (uint32_t i = 0; i < kGfxStreamCount; ++i) {
        if (mask.streams & (1u << i)) {
            // The reference is added before the old buffer is released, in case both are the same.
            // The struct copy after that carries pointer and stride and changes no count.
            if (from.streams[i].buffer) from.streams[i].buffer->AddRef();
            SafeRelease(to.streams[i].buffer);
            to.streams[i] = from.streams[i];
        }
    }
    // The base vertex index belongs to the index binding, as SetIndices sets both under one mark.
    if (mask.indices) {
        if (from.indices) from.indices->AddRef();
        SafeRelease(to.indices);
        to.indices = from.indices;
        to.baseVertexIndex = from.baseVertexIndex;
    }
    if (mask.viewport) to.viewport = from.viewport;
    for (uint32_t i = 0; i < kGfxVsConstCount; ++i) {
        if (mask.vsConstants[i]) to.vsConstants[i] = from.vsConstants[i];
    }
}

HRESULT GfxDevice::ApplyStateBlock(uint32_t token)
{
    HRESULT hr = Enter("ApplyStateBlock", {token});
    if (FAILED(hr)) return hr;
    auto it = m_Blocks.find(token);
    // Neither applying nor capturing is possible while a block is being recorded.
    if (it == m_Blocks.end() || m_Recording) return D3DERR_INVALIDCALL;
    // Values go straight into m_State, past the setters and their checks. The device takes its own
    // references and the block keeps its own, so a block can be applied again and again.
    CopyBlock(it->second, it->second, it->second.values, true);
    return D3D_OK;
}

HRESULT GfxDevice::CaptureStateBlock(uint32_t token)
{
    HRESULT hr = Enter("CaptureStateBlock", {token});
    if (FAILED(hr)) return hr;
    auto it = m_Blocks.find(token);
    if (it == m_Blocks.end() || m_Recording) return D3DERR_INVALIDCALL;
    CopyBlock(it->second, it->second, m_State, false);
    return D3D_OK;
}

HRESULT GfxDevice::DeleteStateBlock(uint32_t token)
{
    HRESULT hr = Enter("DeleteStateBlock", {token});
    if (FAILED(hr)) return hr;
    auto it = m_Blocks.find(token);
    if (it == m_Blocks.end()) return D3DERR_INVALIDCALL;
    // The state holds plain pointers, so erasing the entry alone would leave its textures and
    // buffers with a reference nobody drops.
    ReleaseBindings(it->second.values);
    m_Blocks.erase(it);
    return D3D_OK;
}

// ---- vertex processing ------------------------------------------------------------------

HRESULT GfxDevice::CreateVertexShader(const uint32_t* declaration, const uint32_t* function, uint32_t* handle,
                                      uint32_t usage)
{
    HRESULT hr = Enter("CreateVertexShader", {usage});
    if (FAILED(hr)) return hr;
    // A declaration without a function, which on the platform means fixed-function processing, is
    // refused.
    if (!declaration || !function || !handle || (usage & ~D3DUSAGE_SOFTWAREPROCESSING)) return D3DERR_INVALIDCALL;
    GfxVertexShader shader;
    shader.usage = usage;
    hr = VsParseDeclaration(declaration, &shader.declaration);
    if (FAILED(hr)) return hr;
    hr = VsParseFunction(function, &shader.code);
    if (FAILED(hr)) return hr;
    // Counter value 3 gives the handle 0x30001. FvfDecode accepts no code with bit 0 set, so a
    // shader handle cannot be taken for a valid vertex format although both are passed to
    // SetVertexShader.
    uint32_t h = (m_NextShader++ << 16) | 1u;
    // The backend goes first: if it fails, the shader is not stored and the caller's handle is not
    // written. The number is used up all the same.
    hr = DoCreateVertexShader(h, shader);
    if (FAILED(hr)) return hr;
    m_Shaders.emplace(h, std::move(shader));
    *handle = h;
    return D3D_OK;
}

// Gives null for an unknown handle. The pointer leads into m_Shaders, so it must not be used after
// DeleteVertexShader for the same handle.
const GfxVertexShader* GfxDevice::FindVertexShader(uint32_t handle) const
{
    auto it = m_Shaders.find(handle);
    return it == m_Shaders.end() ? nullptr : &it->second;
}

HRESULT GfxDevice::SetVertexShader(uint32_t handle)
{
    HRESULT hr = Enter("SetVertexShader", {handle});
    if (FAILED(hr)) return hr;
    if (IsShaderHandle(handle)) {
        if (!FindVertexShader(handle)) return D3DERR_INVALIDCALL;
    } else {
        // A format code is decoded at its first use and kept in m_Layouts. PrepareLayout relies on
        // this: it looks the code up and does not decode.
        auto it = m_Layouts.find(handle);
        if (it == m_Layouts.end()) {
            FvfLayout layout;
            // Points are drawn one pixel wide: a size per vertex is refused.
            if (!FvfDecode(handle, &layout) || layout.pointSizeOffset >= 0) return D3DERR_INVALIDCALL;
            m_Layouts.emplace(handle, layout);
        }
    }
    if (m_Recording) {
        m_Recording->values.vertexShader = handle;
        m_Recording->vertexShader = true;
        return D3D_OK;
    }
    m_State.vertexShader = handle;
    return D3D_OK;
}

HRESULT GfxDevice::GetVertexShader(uint32_t* handle)
{
    if (!handle) return D3DERR_INVALIDCALL;
    *handle = m_State.vertexShader;
    return D3D_OK;
}

HRESULT GfxDevice::DeleteVertexShader(uint32_t handle)
{
    HRESULT hr = Enter("DeleteVertexShader", {handle});
    if (FAILED(hr)) return hr;
    auto it = m_Shaders.find(handle);
    if (it == m_Shaders.end()) return D3DERR_INVALIDCALL;
    // The backend is told while the entry still exists; the stored shader goes after that.
    DoDeleteVertexShader(handle);
    m_Shaders.erase(it);
    // Deleting the current shader leaves code 0, which has no position and so no layout. Draws are
    // refused until another shader or format is set. State blocks that recorded the handle keep
    // it.
    if (m_State.vertexShader == handle) m_State.vertexShader = 0;
    return D3D_OK;
}

HRESULT GfxDevice::SetVertexShaderConstant(uint32_t reg, const void* data, uint32_t count)
{
    HRESULT hr = Enter("SetVertexShaderConstant", {reg, count});
    if (FAILED(hr)) return hr;
    // The count is compared with the room left after reg, because reg + count could wrap. The test
    // on reg stands before it, so the subtraction cannot go below zero. A count of 0 passes and
    // copies nothing.
    if (!data || reg >= kGfxVsConstCount || count > kGfxVsConstCount - reg) return D3DERR_INVALIDCALL;
    GfxState& s = m_Recording ? m_Recording->values : m_State;
    // A register is four floats, 16 bytes, so a 4 x 4 matrix takes a count of 4 and fills 64
    // bytes.
    std::memcpy(&s.vsConstants[reg], data, static_cast<size_t>(count) * 16);
    if (m_Recording) {
        for (uint32_t i = 0; i < count; ++i)
            m_Recording->vsConstants[reg + i] = true;
    }
    return D3D_OK;
}

HRESULT GfxDevice::SetStreamSource(uint32_t stream, IDirect3DVertexBuffer8* buffer, uint32_t stride)
{
    HRESULT hr = Enter("SetStreamSource", {stream, P(buffer), stride});
    if (FAILED(hr)) return hr;
    // The cast here is what allows ResolveBufferedStreams to use a plain static_cast later. A
    // stride of 0 is accepted at this point and refused by a buffered draw.
    if (stream >= kGfxStreamCount || (buffer && !dynamic_cast<GfxVertexBuffer*>(buffer)) || stride > 1024) {
        return D3DERR_INVALIDCALL;
    }
    GfxState& s = m_Recording ? m_Recording->values : m_State;
    // The new reference comes first, since the caller may bind the same buffer again with another
    // stride. SetIndices follows the same order.
    if (buffer) buffer->AddRef();
    SafeRelease(s.streams[stream].buffer);
    s.streams[stream] = GfxStream{buffer, stride};
    if (m_Recording) m_Recording->streams |= 1u << stream;
    return D3D_OK;
}

HRESULT GfxDevice::SetIndices(IDirect3DIndexBuffer8* buffer, uint32_t baseVertexIndex)
{
    HRESULT hr = Enter("SetIndices", {P(buffer), baseVertexIndex});
    if (FAILED(hr)) return hr;
    if (buffer && !dynamic_cast<GfxIndexBuffer*>(buffer)) return D3DERR_INVALIDCALL;
    GfxState& s = m_Recording ? m_Recording->values : m_State;
    if (buffer) buffer->AddRef();
    SafeRelease(s.indices);
    s.indices = buffer;
    // DrawIndexedPrimitive applies this by moving the start of the streams; the indices themselves
    // are not changed.
    s.baseVertexIndex = baseVertexIndex;
    if (m_Recording) m_Recording->indices = true;
    return D3D_OK;
}

// ---- drawing ---------------------------------------------------------------------------

// The layout of the current vertex shader or format, and the stride each
// stream needs at least.
HRESULT GfxDevice::PrepareLayout(GfxDrawCall* draw, uint32_t stream0Stride)
{
    // On success the draw has either a shader or a format layout, and the later steps choose by
    // that. A format reads one stream, so its stride is checked here; a shader can read several,
    // so its strides are checked by the caller or in ResolveBufferedStreams.
    uint32_t handle = m_State.vertexShader;
    draw->shaderHandle = handle;
    if (IsShaderHandle(handle)) {
        // The lookup is repeated for each draw because applying a state block can bring back the
        // handle of a shader deleted since.
        draw->shader = FindVertexShader(handle);
        if (!draw->shader) return D3DERR_INVALIDCALL;
        return D3D_OK;
    }
    auto it = m_Layouts.find(handle);
    if (it == m_Layouts.end()) return D3DERR_INVALIDCALL;
    draw->fvf = &it->second;
    if (stream0Stride < it->second.stride) return D3DERR_INVALIDCALL;
    return D3D_OK;
}

// Points the draw's streams into the bound vertex buffers from the base
// vertex on; every stream must hold vertexEnd vertices past the base.
HRESULT GfxDevice::ResolveBufferedStreams(GfxDrawCall* draw, uint32_t baseVertex, uint32_t vertexEnd)
{
    // A fixed format reads stream 0 alone; a shader needs as many streams as it declares, counted
    // from 0 without gaps.
    uint32_t needed = draw->shader ? draw->shader->declaration.streamCount : 1;
    for (uint32_t i = 0; i < needed; ++i) {
        const GfxStream& s = m_State.streams[i];
        auto* vb = static_cast<GfxVertexBuffer*>(s.buffer);
        if (!vb || s.stride == 0) return D3DERR_INVALIDCALL;
        if (draw->shader && s.stride < draw->shader->declaration.streamStride[i]) return D3DERR_INVALIDCALL;
        if (draw->fvf && s.stride < draw->fvf->stride) return D3DERR_INVALIDCALL;
        // Products are made in 64 bits, so a large base vertex cannot wrap into the buffer.
        // vertexEnd must be at least 1, which the callers ensure.
        uint64_t start = static_cast<uint64_t>(baseVertex) * s.stride;
        uint32_t vertexSize = draw->fvf ? draw->fvf->stride : draw->shader->declaration.streamStride[i];
        // The last vertex needs its own size, not a full stride. Base 10, stride 32, vertexEnd 4
        // and a vertex of 24 bytes give start 320 and end 320 + 96 + 24 = 440, so a buffer of 440
        // bytes is enough.
        uint64_t end = start + static_cast<uint64_t>(vertexEnd - 1) * s.stride + vertexSize;
        if (end > vb->Store().Length()) return D3DERR_INVALIDCALL;
        // Set after the range check, which guarantees that start lies inside the store and that
        // the size below does not go negative. Data and bufferOffset name the same place, once in
        // memory and once within the buffer.
        draw->streams[i].data = vb->Store().Bytes() + start;
        draw->streams[i].size = static_cast<uint32_t>(vb->Store().Length() - start);
        draw->streams[i].stride = s.stride;
        draw->streams[i].buffer = vb;
        draw->streams[i].bufferOffset = static_cast<uint32_t>(start);
    }
    return D3D_OK;
}

HRESULT GfxDevice::IssueDraw(GfxDrawCall& draw)
{
    // The draw calls come here after their own checks, so a wrong call is refused on a lost device
    // as well.
    if (m_Cooperative != D3D_OK) {
        return D3D_OK; // a lost device draws nothing and says nothing
    }
    return DoDraw(draw);
}

// The highest count equals MaxPrimitiveCount in the capabilities. It also keeps VertexCountOf
// within 32 bits: 3 * 1,048,575 is 3,145,725.
static bool PrimitiveValid(D3DPRIMITIVETYPE type, uint32_t count)
{
    return type >= D3DPT_POINTLIST && type <= D3DPT_TRIANGLEFAN && count > 0 && count <= 0xFFFFF;
}

HRESULT GfxDevice::DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primitiveCount)
{
    HRESULT hr = Enter("DrawPrimitive", {static_cast<uint32_t>(type), startVertex, primitiveCount});
    if (FAILED(hr)) return hr;
    if (!m_InScene || !PrimitiveValid(type, primitiveCount)) return D3DERR_INVALIDCALL;
    GfxDrawCall draw;
    draw.type = type;
    draw.primitiveCount = primitiveCount;
    draw.elementCount = VertexCountOf(type, primitiveCount);
    hr = PrepareLayout(&draw, m_State.streams[0].stride);
    if (FAILED(hr)) return hr;
    if (startVertex > kMaxBufferBytes) return D3DERR_INVALIDCALL; // past any buffer, and no wrap below
    // The streams stay at vertex 0 and the start goes into firstVertex, so the range check has to
    // reach from 0 to the end of the draw.
    hr = ResolveBufferedStreams(&draw, 0, startVertex + draw.elementCount);
    if (FAILED(hr)) return hr;
    draw.firstVertex = startVertex;
    // Two listed triangles from vertex 100 read six vertices, so the range is 100 to 105, both
    // included.
    draw.minIndex = startVertex;
    draw.maxIndex = startVertex + draw.elementCount - 1;
    return IssueDraw(draw);
}

HRESULT GfxDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, uint32_t minIndex, uint32_t numVertices,
                                        uint32_t startIndex, uint32_t primitiveCount)
{
    // The caller's minIndex and numVertices go to Enter and no further; the range that is used
    // comes from the indices themselves.
    HRESULT hr =
        Enter("DrawIndexedPrimitive", {static_cast<uint32_t>(type), minIndex, numVertices, startIndex, primitiveCount});
    if (FAILED(hr)) return hr;
    if (!m_InScene || !PrimitiveValid(type, primitiveCount)) return D3DERR_INVALIDCALL;
    auto* ib = static_cast<GfxIndexBuffer*>(m_State.indices);
    if (!ib) return D3DERR_INVALIDCALL;
    GfxDrawCall draw;
    draw.type = type;
    draw.primitiveCount = primitiveCount;
    draw.elementCount = VertexCountOf(type, primitiveCount);
    // Two bytes per index, in 64 bits. Once this end is known to lie within the buffer, startIndex
    // * 2 below fits 32 bits.
    uint64_t indexEnd = (static_cast<uint64_t>(startIndex) + draw.elementCount) * 2;
    if (indexEnd > ib->Store().Length()) return D3DERR_INVALIDCALL;
    draw.indexed = true;
    draw.indexBuffer = ib;
    draw.indexOffset = startIndex * 2;
    draw.indices = reinterpret_cast<const uint16_t*>(ib->Store().Bytes() + draw.indexOffset);
    // The scan comes after the length check, so it stays inside the buffer.
    uint32_t lo = 0, hi = 0;
    ib->IndexRange(draw.indexOffset, draw.elementCount, &lo, &hi);
    draw.minIndex = lo;
    draw.maxIndex = hi;
    hr = PrepareLayout(&draw, m_State.streams[0].stride);
    if (FAILED(hr)) return hr;
    // The largest index must itself be readable, hence hi + 1. With base vertex 100 and a largest
    // index of 23, the buffer has to hold vertices up to 123.
    hr = ResolveBufferedStreams(&draw, m_State.baseVertexIndex, hi + 1);
    if (FAILED(hr)) return hr;
    return IssueDraw(draw);
}

HRESULT GfxDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* vertexData,
                                   uint32_t stride)
{
    HRESULT hr = Enter("DrawPrimitiveUP", {static_cast<uint32_t>(type), primitiveCount, stride});
    if (FAILED(hr)) return hr;
    if (!m_InScene || !PrimitiveValid(type, primitiveCount) || !vertexData || stride == 0) return D3DERR_INVALIDCALL;
    GfxDrawCall draw;
    draw.type = type;
    draw.primitiveCount = primitiveCount;
    draw.elementCount = VertexCountOf(type, primitiveCount);
    hr = PrepareLayout(&draw, stride);
    if (FAILED(hr)) return hr;
    // A caller's pointer can feed one stream, so a shader that declares more is refused.
    // PrepareLayout does not check a shader's stride, so that is done here.
    if (draw.shader &&
        (draw.shader->declaration.streamCount != 1 || stride < draw.shader->declaration.streamStride[0])) {
        return D3DERR_INVALIDCALL;
    }
    draw.streams[0].data = static_cast<const uint8_t*>(vertexData);
    draw.streams[0].size = draw.elementCount * stride;
    draw.streams[0].stride = stride;
    draw.maxIndex = draw.elementCount - 1;
    // The user-pointer forms unbind stream 0, as on the platform.
    SafeRelease(m_State.streams[0].buffer);
    // With the stride at 0 as well, a later buffered draw is refused until SetStreamSource is
    // called again. A call refused by the checks above leaves the binding in place.
    m_State.streams[0].stride = 0;
    return IssueDraw(draw);
}

HRESULT GfxDevice::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t minIndex, uint32_t numVertices,
                                          uint32_t primitiveCount, const void* indexData, D3DFORMAT indexFormat,
                                          const void* vertexData, uint32_t stride)
{
    HRESULT hr =
        Enter("DrawIndexedPrimitiveUP", {static_cast<uint32_t>(type), minIndex, numVertices, primitiveCount, stride});
    if (FAILED(hr)) return hr;
    if (!m_InScene || !PrimitiveValid(type, primitiveCount) || !indexData || !vertexData || stride == 0 ||
        indexFormat != D3DFMT_INDEX16 || numVertices == 0) {
        return D3DERR_INVALIDCALL;
    }
    GfxDrawCall draw;
    draw.type = type;
    draw.primitiveCount = primitiveCount;
    draw.elementCount = VertexCountOf(type, primitiveCount);
    hr = PrepareLayout(&draw, stride);
    if (FAILED(hr)) return hr;
    if (draw.shader &&
        (draw.shader->declaration.streamCount != 1 || stride < draw.shader->declaration.streamStride[0])) {
        return D3DERR_INVALIDCALL;
    }
    // The caller's vertex count bounds the indices: one past it would read
    // memory the caller never gave.
    uint32_t lo = 0xFFFF, hi = 0;
    const auto* idx = static_cast<const uint16_t*>(indexData);
    for (uint32_t i = 0; i < draw.elementCount; ++i) {
        lo = std::min<uint32_t>(lo, idx[i]);
        hi = std::max<uint32_t>(hi, idx[i]);
    }
    // With minIndex 10 and numVertices 5, index 14 is the last one allowed and 15 is refused. The
    // sum is made in 64 bits so that it cannot wrap.
    if (hi >= static_cast<uint64_t>(minIndex) + numVertices) return D3DERR_INVALIDCALL;
    draw.indexed = true;
    draw.indices = idx;
    draw.minIndex = lo;
    draw.maxIndex = hi;
    draw.streams[0].data = static_cast<const uint8_t*>(vertexData);
    // Index 0 is the first vertex at the pointer, whatever minIndex says, so the size counts from
    // there: a largest index of 14 and a stride of 32 make 480 bytes.
    draw.streams[0].size = (hi + 1) * stride;
    draw.streams[0].stride = stride;
    SafeRelease(m_State.streams[0].buffer);
    m_State.streams[0].stride = 0;
    // The indexed form unbinds the index buffer as well, so DrawIndexedPrimitive needs a new
    // SetIndices after it.
    SafeRelease(m_State.indices);
    return IssueDraw(draw);
}
