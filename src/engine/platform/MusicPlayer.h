// The menu music: one clip at a time, chosen by index and loaded again only
// when the index changes, so the music goes on without a break between
// screens that share it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/platform/SoundClip.h"
#include "engine/platform/SoundTable.h"
#include "host/os/HostTypes.h"

class CPlayerProfile;
class CSoundDevice;

// Play's loop flag: the piece once, or over and over.
enum MusicLoop : int32_t { MUSIC_ONCE = 0, MUSIC_LOOPED = 1 };

class CMusicPlayer {
public:
    CMusicPlayer() = default;
    ~CMusicPlayer() { Release(); }
    CMusicPlayer(const CMusicPlayer&) = delete;
    CMusicPlayer& operator=(const CMusicPlayer&) = delete;

    // Keeps the sound device and the profile. Returns 0.
    HRESULT Bind(CSoundDevice* device, CPlayerProfile* profile);
    // Loads the music of index 0..4 unless it is loaded already; another
    // loaded piece is stopped and dropped first. A failure leaves no clip.
    HRESULT Select(int32_t index);
    // Plays the clip (looped with MUSIC_LOOPED) unless the music switch is off.
    HRESULT Play(int32_t loop);
    // Stops and rewinds the clip.
    HRESULT Stop();
    // The clip takes the profile's effect level.
    HRESULT ApplyVolume();
    // Stops, rewinds and drops the clip.
    void Release();

    CSoundClip* GetClip() const { return m_Clip.get(); }
    int32_t GetIndex() const { return m_Index; }

private:
    CSoundDevice* m_Device = nullptr;
    std::unique_ptr<CSoundClip> m_Clip;
    CPlayerProfile* m_Profile = nullptr;
    int32_t m_Index = -1; // valid while a clip is loaded
};
