// The sounds of the lake around an outing: three sounds of the lake spot,
// played now and then at random, and a rain loop. Stopped until the outing's
// music first plays.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/platform/SoundClip.h"
#include "engine/platform/SoundTable.h"
#include "host/os/HostTypes.h"

class CPlayerProfile;
class CSoundDevice;

class CAmbience {
public:
    CAmbience() = default;
    ~CAmbience() { Release(); }
    CAmbience(const CAmbience&) = delete;
    CAmbience& operator=(const CAmbience&) = delete;

    // The three sounds of the profile's lake spot, then the rain loop.
    // Returns 1, or the first failure.
    HRESULT Load(CSoundDevice* device, CPlayerProfile* profile);
    // One frame step at the time of day (SKY_PHASE_*).
    void Update(int32_t underwater, int32_t timeOfDay);
    // Stops every sound and the random ones from playing.
    void StopAll();
    void SetVolume(int32_t volume);
    void SetVolumeLevel(int32_t level);
    // The rain loop's level, kept as its base volume.
    void SetRainLevel(int32_t level);
    void Release();

    void SetStopped(int32_t stopped) { m_Stopped = stopped; }
    int32_t IsStopped() const { return m_Stopped; }
    int32_t IsLoaded() const { return m_Loaded; }
    CSoundClip* GetSound(int32_t index) const;
    CSoundClip* GetRain() const { return m_Rain.get(); }
    int32_t GetRainBaseVolume() const { return m_RainBaseVolume; }

private:
    CSoundDevice* m_Device = nullptr;
    std::array<std::unique_ptr<CSoundClip>, AMBIENCE_SOUND_COUNT> m_Sounds;
    std::unique_ptr<CSoundClip> m_Rain;
    CPlayerProfile* m_Profile = nullptr;
    int32_t m_RainBaseVolume = 0;
    int32_t m_Loaded = 0;
    int32_t m_Stopped = 1;
    int32_t m_Rainy = 0;
};
