// One sound of the game: the samples of a WAVE file in one sound buffer (or
// several copies of it), played, stopped, rewound and set in volume by its
// owner. The wave stays open so that a lost buffer can be filled again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/RiffWave.h"
#include "host/audio/DSound.h"

class CSoundClip {
public:
    // Takes over the buffers and the wave; fills the first buffer from the
    // wave and sets every buffer to position 0 and full volume.
    CSoundClip(std::vector<IDirectSoundBuffer*> buffers, uint32_t bufferSize, std::unique_ptr<CRiffWave> wave);
    virtual ~CSoundClip();
    CSoundClip(const CSoundClip&) = delete;
    CSoundClip& operator=(const CSoundClip&) = delete;

    // Starts a buffer that is not playing (a random one when all are); a
    // playing clip goes on where it is. Flags: DSBPLAY_LOOPING or 0.
    HRESULT Play(uint32_t priority, uint32_t flags);
    HRESULT StopAll();
    HRESULT Rewind();
    int32_t IsPlaying() const;
    // Hundredths of a decibel on the first buffer; remembered even when the
    // buffer refuses it.
    HRESULT SetVolume(int32_t volume);
    // Option level 0 (silent) to 5 (full).
    HRESULT SetVolumeLevel(int32_t level);
    IDirectSoundBuffer* GetBuffer(uint32_t index);
    // The volume last set.
    int32_t GetVolume() const { return m_Volume; }

    HRESULT FillBuffer(IDirectSoundBuffer* buffer, int32_t repeat);
    // *restored (when given) is set when the buffer was lost and is back;
    // a buffer that was not lost gives S_FALSE.
    HRESULT RestoreBuffer(IDirectSoundBuffer* buffer, int32_t* restored);

    // The volume of an option level: -10000 for 0, else 40 * level - 200.
    static int32_t VolumeOfLevel(int32_t level);

private:
    std::vector<IDirectSoundBuffer*> m_Buffers;
    uint32_t m_BufferSize = 0;
    std::unique_ptr<CRiffWave> m_Wave;
    uint32_t m_Count = 0;
    int32_t m_Volume = 0;
};
