// The null device: does everything the shared device does (state, checks,
// readable resources, reset and lost states) and draws nothing; when asked,
// it logs every call with its arguments, draws with the vertices they used,
// so a test can assert what was drawn.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "host/gfx/GfxDevice.h"

struct NullGfxCall {
    std::string name;
    std::vector<uint32_t> args; // floats as their bits, pointers truncated
    // Draws only: the vertices in the order drawn (indices resolved), the
    // stride, the handle, the textures of stages 0 and 1 (not referenced),
    // the world matrix and all render states at the time.
    std::vector<uint8_t> vertices;
    uint32_t stride = 0;
    uint32_t vertexShader = 0;
    std::array<IDirect3DTexture8*, 2> textures{};
    std::array<uint32_t, 2> textureSerials{}; // theirs, taken while they were bound
    D3DMATRIX world{};
    std::array<uint32_t, kGfxRenderStateCount> renderStates{};
    HRESULT result = D3D_OK; // the injected failure, if any
    bool drawn = false;      // the draw passed its checks and was issued

    bool IsDraw() const { return name.rfind("Draw", 0) == 0; }
    float ArgFloat(size_t i) const;
    // One readable line, e.g. "SetRenderState(CULLMODE, 1)".
    std::string Text() const;
};

class NullDevice : public GfxDevice {
public:
    NullDevice(const GfxAdapterDesc& adapter, uint32_t ordinal, HostWindow* focusWindow);
    ~NullDevice() override;

    const std::deque<NullGfxCall>& Calls() const { return m_Calls; }
    void ClearCalls() { m_Calls.clear(); }
    // The calls of one name, in order.
    std::vector<const NullGfxCall*> CallsNamed(const std::string& name) const;
    // The draws that were issued (passed their checks).
    std::vector<const NullGfxCall*> Draws() const;
    uint32_t PresentCount() const { return m_Presents; }
    // The whole log as text, one call a line.
    std::string LogText() const;
    // Keeps at most this many calls (the oldest go first); 0 keeps none.
    // A device logs from the start when NullGfxCallLog() was on as it was
    // made, and keeps nothing otherwise.
    void SetLogLimit(size_t limit);
    // Hands every call, once it is complete (a draw with its vertices), to
    // the sink, whatever the log keeps; the last one when the device goes.
    // The calls already held, but the last, go to it at once.
    void SetCallSink(std::function<void(const NullGfxCall&)> sink);

protected:
    HRESULT Enter(const char* name, std::initializer_list<uint32_t> args) override;
    // Clears fill the target's bytes, so screenshots of the null device
    // show the clear colours.
    HRESULT DoClear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color, float z) override;
    HRESULT DoDraw(const GfxDrawCall& draw) override;
    HRESULT DoPresent() override;

private:
    static constexpr size_t kDefaultLogLimit = 20000;
    std::deque<NullGfxCall> m_Calls;
    size_t m_LogLimit = 0;
    uint32_t m_Presents = 0;
    std::function<void(const NullGfxCall&)> m_Sink;
};
