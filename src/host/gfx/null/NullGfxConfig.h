// What the null backend pretends to be, and the failures it is told to
// produce. Tests set these before Direct3DCreate8 (the adapters) or at any
// time (the faults); NullGfxResetConfig puts everything back.
#pragma once

#include <string>
#include <vector>

#include "host/gfx/GfxAdapter.h"

class NullDevice;

struct NullGfxConfig {
    std::vector<GfxAdapterDesc> adapters;
};

// One adapter as GfxDefaultAdapter, with a 1920 by 1080 desktop.
NullGfxConfig NullGfxDefaultConfig();
void NullGfxSetConfig(const NullGfxConfig& config);
const NullGfxConfig& NullGfxGetConfig();
// The default config, no faults.
void NullGfxResetConfig();

// Fails calls of the given name (a device or Direct3D method,
// "Direct3DCreate8", or a lock: "IDirect3DTexture8::LockRect",
// "IDirect3DVertexBuffer8::Lock", "IDirect3DIndexBuffer8::Lock"): counting from now, the nth call and the (times - 1)
// after it return result (times 0: every call from the nth on).
void NullGfxFailCall(const std::string& name, uint32_t nth = 1, HRESULT result = E_FAIL, uint32_t times = 1);
void NullGfxClearFaults();
// Counts the call and tells whether it is to fail (and with what).
bool NullGfxShouldFail(const char* name, HRESULT* result);

// Whether null devices made from now on log their calls (off by default:
// the log copies every draw's vertices; tests that read it turn it on).
void NullGfxSetCallLog(bool on);
bool NullGfxCallLog();

// The null device made last and still alive (null when none is).
NullDevice* NullGfxLastDevice();
void NullGfxSetLastDevice(NullDevice* device);
