// The sound object of the game. The game application creates one and hands it
// to every scene, which makes its clips through it.
#pragma once

#include <cstdint>
#include <memory>

#include "host/audio/DSound.h"
#include "host/os/HostTypes.h"

class CSoundClip;

class CSoundDevice {
public:
    CSoundDevice() = default;
    ~CSoundDevice();
    CSoundDevice(const CSoundDevice&) = delete;
    CSoundDevice& operator=(const CSoundDevice&) = delete;

    // Makes a new sound object for the default output with the cooperative
    // level for the window and the primary format. Returns the first failure.
    HRESULT Init(HostWindow* window, uint32_t cooperativeLevel, uint32_t channels, uint32_t rate, uint32_t bits);
    HRESULT SetPrimaryFormat(uint32_t channels, uint32_t rate, uint32_t bits);
    // A clip of count buffers over the samples of a WAVE file. Returns 0,
    // DS_NO_VIRTUALIZATION (a success) or a failure, with no clip made.
    HRESULT CreateClip(CSoundClip** out, const char* fileName, uint32_t flags, const GUID& algorithm3D, uint32_t count);
    // The clip of one buffer with volume control that every scene and stage
    // sound is, into into; into holds nothing after a failure.
    HRESULT LoadClip(const char* fileName, std::unique_ptr<CSoundClip>& into);

    IDirectSound8* m_DirectSound = nullptr;
};
