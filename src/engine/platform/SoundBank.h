// The eleven interface sounds, played by id, shared by every scene. The first
// scene that asks loads them; they stay through scene changes until the
// device resources go.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/platform/SoundClip.h"
#include "host/os/HostTypes.h"

class CPlayerProfile;
class CSoundDevice;

constexpr int32_t SOUND_BANK_COUNT = 11;

// The bank's sounds by id.
enum BankSound : int32_t {
    BANK_SOUND_FADED_IN = 0,     // a screen has faded in
    BANK_SOUND_BACK = 1,         // back or cancel
    BANK_SOUND_DECISION = 2,     // a choice
    BANK_SOUND_DECIDED = 3,      // an item decided or a screen left
    BANK_SOUND_MOVE = 4,         // a cursor move
    BANK_SOUND_PAUSE_OPENED = 5, // the pause menu opened
    BANK_SOUND_MENU_CLOSED = 6,  // a menu closed
    BANK_SOUND_CONFIRM = 7,      // a confirmation opened or answered no
    BANK_SOUND_TICK = 8,         // a count tick
    BANK_SOUND_ALERT = 9,        // an alert peak
};

class CSoundBank {
public:
    CSoundBank() = default;
    ~CSoundBank() { Release(); }
    CSoundBank(const CSoundBank&) = delete;
    CSoundBank& operator=(const CSoundBank&) = delete;

    // Returns 1 when loaded already, 0 once loaded, or the first failure.
    HRESULT LoadAll(CSoundDevice* device, CPlayerProfile* profile);
    // Rewinds the sound and plays it (looped when asked). An id outside
    // 0..10 or a sound not loaded plays nothing.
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
