/*
 * Records device calls in a deque and carries out colour clears in memory. Enter appends a record
 * for a call, and DoDraw later fills in that same last record, so no other call may be logged
 * between the two. A record therefore counts as complete only when the next call arrives or the
 * device is destroyed, and that is when the sink receives it. The log limit and the sink work on
 * the same deque, which is why a sink needs at least one call to be held.
 */
#include "host/gfx/null/NullDevice.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "host/gfx/GfxFormat.h"
#include "host/gfx/null/NullGfxConfig.h"

NullDevice::NullDevice(const GfxAdapterDesc& adapter, uint32_t ordinal, HostWindow* focusWindow)
    : GfxDevice(adapter, ordinal, focusWindow)
{
    // Lets locks fail by name from the same fault table that Enter asks. The lambda captures
    // nothing, so it does not depend on this device.
    Tracker()->lockFault = [](const char* name) {
        HRESULT result = D3D_OK;
        return NullGfxShouldFail(name, &result) ? result : D3D_OK;
    };
    NullGfxSetLastDevice(this);
    if (NullGfxCallLog()) {
        m_LogLimit = kDefaultLogLimit;
    }
}

void NullDevice::SetLogLimit(size_t limit)
{
    // With a sink the last call has yet to be handed over and must stay held, so a limit of 0
    // becomes 1.
    m_LogLimit = m_Sink && limit == 0 ? 1 : limit;
    if (m_Sink) {
        // The sink has seen all but the last.
        while (m_Calls.size() > 1 && m_Calls.size() > m_LogLimit) {
            m_Calls.pop_front();
        }
        return;
    }
    while (m_Calls.size() > m_LogLimit) {
        m_Calls.pop_front();
    }
}

void NullDevice::SetCallSink(std::function<void(const NullGfxCall&)> sink)
{
    m_Sink = std::move(sink);
    if (!m_Sink) {
        return;
    }
    // Writing i + 1 avoids taking 1 from an unsigned size of 0. The last call is held back because
    // DoDraw may still fill it in.
    for (size_t i = 0; i + 1 < m_Calls.size(); ++i) {
        m_Sink(m_Calls[i]);
    }
    // Setting the same limit again raises 0 to 1, so a sink also works on a device that kept no
    // log.
    SetLogLimit(m_LogLimit);
}

NullDevice::~NullDevice()
{
    // No further call will come to push the last one out, so it is handed over here.
    if (m_Sink && !m_Calls.empty()) {
        m_Sink(m_Calls.back());
    }
    // A device made later may have taken the place, and then it must stay registered.
    if (NullGfxLastDevice() == this) {
        NullGfxSetLastDevice(nullptr);
    }
}

// The bits are reinterpreted, not converted: 0x3F800000 gives 1.0. An index past the end gives 0.
float NullGfxCall::ArgFloat(size_t i) const { return i < args.size() ? std::bit_cast<float>(args[i]) : 0.0f; }

std::string NullGfxCall::Text() const
{
    std::string out = name + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        char buf[32];
        if (i == 0 && name == "SetRenderState") {
            out += GfxRenderStateName(static_cast<D3DRENDERSTATETYPE>(args[0]));
        } else if (i == 1 && name == "SetTextureStageState") {
            out += ", ";
            out += GfxStageStateName(static_cast<D3DTEXTURESTAGESTATETYPE>(args[1]));
        } else {
            std::snprintf(buf, sizeof buf, "%s%u", i ? ", " : "", args[i]);
            out += buf;
        }
    }
    out += ")";
    if (FAILED(result)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, " -> 0x%08X", static_cast<uint32_t>(result));
        out += buf;
    }
    return out;
}

// The fault table is asked even when nothing is logged, because asking is what counts the call.
HRESULT NullDevice::Enter(const char* name, std::initializer_list<uint32_t> args)
{
    HRESULT result = D3D_OK;
    bool fail = NullGfxShouldFail(name, &result);
    if (m_LogLimit > 0) {
        // A new call means the one before is complete; the sink must get it before the limit can
        // drop it.
        if (m_Sink && !m_Calls.empty()) {
            m_Sink(m_Calls.back());
        }
        if (m_Calls.size() >= m_LogLimit) {
            m_Calls.pop_front();
        }
        NullGfxCall call;
        call.name = name;
        call.args.assign(args.begin(), args.end());
        call.result = fail ? result : D3D_OK;
        m_Calls.push_back(std::move(call));
    }
    return fail ? result : D3D_OK;
}

// Completes the record Enter pushed for this draw. `drawn` is set only here, so a draw that was
// logged but never issued keeps false and Draws leaves it out.
HRESULT NullDevice::DoDraw(const GfxDrawCall& draw)
{
    if (m_LogLimit == 0 || m_Calls.empty() || !m_Calls.back().IsDraw()) {
        return D3D_OK;
    }
    NullGfxCall& call = m_Calls.back();
    call.drawn = true;
    const GfxState& s = State();
    call.stride = draw.streams[0].stride;
    call.vertexShader = draw.shaderHandle;
    call.textures = {s.textures[0], s.textures[1]};
    call.textureSerials = {s.textures[0] ? s.textures[0]->Serial() : 0, s.textures[1] ? s.textures[1]->Serial() : 0};
    call.world = s.world[0];
    call.renderStates = s.renderStates;
    uint32_t stride = call.stride;
    call.vertices.resize(static_cast<size_t>(draw.elementCount) * stride);
    // Indices 0, 1, 2, 2, 1, 3 store six vertices, with 1 and 2 twice. An index counts from the
    // start of the stream data, and only stream 0 is copied.
    for (uint32_t i = 0; i < draw.elementCount; ++i) {
        uint32_t v = draw.firstVertex + i;
        if (draw.indexed) {
            uint16_t index;
            std::memcpy(&index, reinterpret_cast<const uint8_t*>(draw.indices) + 2 * i, 2);
            v = index;
        }
        std::memcpy(call.vertices.data() + static_cast<size_t>(i) * stride, draw.streams[0].data + v * stride, stride);
    }
    return D3D_OK;
}

HRESULT NullDevice::DoClear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color, float z)
{
    GfxSurface* target = RenderTargetSurface();
    if (!(flags & D3DCLEAR_TARGET) || !target) {
        return D3D_OK;
    }
    // The viewport, cut to the target: a state block may bring back a
    // viewport recorded for a larger one.
    const D3DVIEWPORT8& vp = State().viewport;
    // The sums are made in 64 bits so that they cannot wrap. X 600 and width 800 on a target 1024
    // wide give the columns 600 to 1023, as the right edge is exclusive.
    D3DRECT whole{static_cast<int32_t>(std::min(vp.X, target->Width())),
                  static_cast<int32_t>(std::min(vp.Y, target->Height())),
                  static_cast<int32_t>(std::min<uint64_t>(static_cast<uint64_t>(vp.X) + vp.Width, target->Width())),
                  static_cast<int32_t>(std::min<uint64_t>(static_cast<uint64_t>(vp.Y) + vp.Height, target->Height()))};
    const size_t bytes = GfxGetFormatInfo(target->Format()).bytesPerUnit;
    uint8_t texel[4] = {};
    GfxArgbToTexel(target->Format(), color, texel);
    uint8_t* const bits = target->Bits();
    const size_t pitch = target->Pitch();
    // A count of 0 still makes one pass, over the whole viewport. Given rectangles are cut to it,
    // and those left empty are skipped.
    for (uint32_t i = 0; i < (count ? count : 1); ++i) {
        D3DRECT r = count ? rects[i] : whole;
        int32_t x1 = std::max(r.x1, whole.x1), y1 = std::max(r.y1, whole.y1);
        int32_t x2 = std::min(r.x2, whole.x2), y2 = std::min(r.y2, whole.y2);
        if (x1 >= x2 || y1 >= y2) {
            continue;
        }
        // One row filled texel by texel, the others copied from it.
        const size_t rowBytes = size_t(x2 - x1) * bytes;
        uint8_t* first = bits + size_t(y1) * pitch + size_t(x1) * bytes;
        for (size_t at = 0; at < rowBytes; at += bytes) {
            std::memcpy(first + at, texel, bytes);
        }
        for (int32_t y = y1 + 1; y < y2; ++y) {
            std::memcpy(bits + size_t(y) * pitch + size_t(x1) * bytes, first, rowBytes);
        }
    }
    target->Touch();
    return D3D_OK;
}

HRESULT NullDevice::DoPresent()
{
    ++m_Presents;
    return D3D_OK;
}

// The pointers lead into m_Calls and hold only while those calls stay in the log; a later call may
// drop the oldest.
std::vector<const NullGfxCall*> NullDevice::CallsNamed(const std::string& name) const
{
    std::vector<const NullGfxCall*> out;
    for (const auto& c : m_Calls) {
        if (c.name == name) out.push_back(&c);
    }
    return out;
}

std::vector<const NullGfxCall*> NullDevice::Draws() const
{
    std::vector<const NullGfxCall*> out;
    for (const auto& c : m_Calls) {
        if (c.drawn) out.push_back(&c);
    }
    return out;
}

std::string NullDevice::LogText() const
{
    std::string out;
    for (const auto& c : m_Calls) {
        out += c.Text();
        out += '\n';
    }
    return out;
}
