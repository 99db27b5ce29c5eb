// A stand-in for the quit overlay until the front end brings it: nothing
// drawn; Return answers leave (0), Escape answers cancel (2).
#pragma once

#include <cstdint>

#include "host/os/HostTypes.h"

class IDirect3DDevice8;
class CSoundBank;
class CPlayerProfile;
class CKeyMouseInput;

class CPlaceholderQuitOverlay {
public:
    HRESULT Init(IDirect3DDevice8* device, CSoundBank* sounds, CPlayerProfile* profile, int32_t variant);
    // Returns 1 once the overlay has closed, else 0.
    int32_t Update(CKeyMouseInput* input);
    void Render() {}
    HRESULT RestoreDeviceObjects() { return 0; }
    HRESULT InvalidateDeviceObjects() { return 0; }
    HRESULT DeleteDeviceObjects() { return 0; }

    // Leave (0), save and leave (1) or cancel (2).
    int32_t m_Answer = 2;

private:
    bool m_KeysReleased = false;
};
