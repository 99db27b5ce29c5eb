// The interface sounds of the sound table (SOUND_BANK_COUNT of them, one for
// each BankSound), played by id, shared by every scene. The first scene that
// asks loads them; they stay through scene changes until the device
// resources go.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/platform/SoundClip.h"
#include "engine/platform/SoundTable.h"
#include "host/os/HostTypes.h"

class CPlayerProfile;
class CSoundDevice;

class CSoundBank {
public:
    CSoundBank() = default;
    ~CSoundBank() { Release(); }
    CSoundBank(const CSoundBank&) = delete;
    CSoundBank& operator=(const CSoundBank&) = delete;

    // Returns 1 when loaded already, 0 once loaded, or the first failure.
    HRESULT LoadAll(CSoundDevice* device, CPlayerProfile* profile);
    // Rewinds the sound and plays it (looped when asked). An id that is not a
    // BankSound or a sound not loaded plays nothing.
    HRESULT Play(int32_t id, int32_t loop);
    void StopAll();
    // Every sound takes the profile's effect level.
    void ApplyVolume(CPlayerProfile* profile);
    void Release();

    CSoundClip* GetClip(int32_t id) const;
    int32_t IsLoaded() const { return m_Loaded; }

private:
    CSoundDevice* m_Device = nullptr;
    std::array<std::unique_ptr<CSoundClip>, SOUND_BANK_COUNT> m_Clips;
    CPlayerProfile* m_Profile = nullptr;
    int32_t m_Loaded = 0;
};
