/*
 * Holds the null backend's settings in globals that its objects read and tests change.
 * NullGfxFailCall arms a fault under a call's name, and NullGfxShouldFail counts the calls of that
 * name against it.
 */
#include "host/gfx/null/NullGfxConfig.h"

#include <map>

namespace {

struct Fault {
    uint32_t nth = 1;
    uint32_t times = 1;
    HRESULT result = E_FAIL;
    uint32_t seen = 0;
};

NullGfxConfig g_Config = NullGfxDefaultConfig();
std::map<std::string, Fault> g_Faults;
NullDevice* g_LastDevice = nullptr;

} // namespace

NullGfxConfig NullGfxDefaultConfig()
{
    NullGfxConfig config;
    GfxAdapterDesc adapter = GfxDefaultAdapter(1920, 1080);
    adapter.description = "TARNWICK null adapter";
    config.adapters.push_back(adapter);
    return config;
}

void NullGfxSetConfig(const NullGfxConfig& config) { g_Config = config; }

const NullGfxConfig& NullGfxGetConfig() { return g_Config; }

// The call-log switch and the last device are left as they are.
void NullGfxResetConfig()
{
    g_Config = NullGfxDefaultConfig();
    g_Faults.clear();
}

void NullGfxFailCall(const std::string& name, uint32_t nth, HRESULT result, uint32_t times)
{
    Fault f;
    f.nth = nth == 0 ? 1 : nth;
    f.times = times;
    f.result = result;
    // Arming a name again replaces its fault and starts the count from zero.
    g_Faults[name] = f;
}

void NullGfxClearFaults() { g_Faults.clear(); }

bool NullGfxShouldFail(const char* name, HRESULT* result)
{
    if (g_Faults.empty()) {
        return false;
    }
    auto it = g_Faults.find(name);
    if (it == g_Faults.end()) {
        return false;
    }
    Fault& f = it->second;
    ++f.seen;
    // With nth 3 and times 2, calls 3 and 4 fail and call 5 passes. On a pass, `result` is left
    // untouched.
    if (f.seen < f.nth || (f.times != 0 && f.seen >= f.nth + f.times)) {
        return false;
    }
    *result = f.result;
    return true;
}

namespace {
bool g_CallLog = false;
} // namespace

void NullGfxSetCallLog(bool on) { g_CallLog = on; }

bool NullGfxCallLog() { return g_CallLog; }

NullDevice* NullGfxLastDevice() { return g_LastDevice; }

void NullGfxSetLastDevice(NullDevice* device) { g_LastDevice = device; }
