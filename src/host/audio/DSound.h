// The DirectSound-shaped mixer the game plays its sounds through: one sound
// object with a primary buffer (the output format, 22050 Hz, 16 bits, two
// channels) and secondary buffers made from a WAVE format and a size.
// Duplicates share one sample store. Buffers play once or looping, stop
// keeping their position, and carry a volume in hundredths of a decibel and a
// pan. The samples of a buffer are converted to the output format when it is
// unlocked, so any PCM rate, 8 or 16 bits, mono or stereo plays. A buffer
// stopped or released while it plays reports itself stopped at once, and the
// output fades it out over 5 ms instead of breaking off.
//
// The mix goes to SDL's audio thread, or to the null output (host/audio/
// HostAudio.h) that plays in the host clock's time; without an audio device
// the null output stands in and the game plays silently.
//
// Numeric values are those of the platform the game was written for.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "host/os/HostTypes.h"

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DS_NO_VIRTUALIZATION = static_cast<HRESULT>(0x0878000Au);
constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DSERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001Eu);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
constexpr HRESULT DSERR_PRIOLEVELNEEDED = static_cast<HRESULT>(0x88780046u);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096u);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);

constexpr uint32_t DSSCL_NORMAL = 1;
constexpr uint32_t DSSCL_PRIORITY = 2;
constexpr uint32_t DSSCL_EXCLUSIVE = 3;
constexpr uint32_t DSSCL_WRITEPRIMARY = 4;

constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 0x1;
constexpr uint32_t DSBCAPS_CTRLPAN = 0x40;
constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x80;

constexpr uint32_t DSBPLAY_LOOPING = 0x1;

constexpr uint32_t DSBSTATUS_PLAYING = 0x1;
constexpr uint32_t DSBSTATUS_BUFFERLOST = 0x2;
constexpr uint32_t DSBSTATUS_LOOPING = 0x4;

constexpr uint32_t DSBLOCK_ENTIREBUFFER = 0x2;

constexpr int32_t DSBVOLUME_MIN = -10000;
constexpr int32_t DSBVOLUME_MAX = 0;
constexpr int32_t DSBPAN_LEFT = -10000;
constexpr int32_t DSBPAN_RIGHT = 10000;

constexpr uint32_t DSBSIZE_MIN = 4;
constexpr uint32_t DSBSIZE_MAX = 0x0FFFFFFF;
constexpr uint32_t DSBFREQUENCY_MIN = 100;
constexpr uint32_t DSBFREQUENCY_MAX = 200000;

constexpr uint16_t WAVE_FORMAT_PCM = 1;
// A format whose 22 extra bytes give the valid bits, the channel mask and
// the sub-format's GUID (PCM among others).
constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

// The output format of the mix.
constexpr uint32_t HOST_AUDIO_RATE = 22050;
constexpr uint32_t HOST_AUDIO_CHANNELS = 2;

#pragma pack(push, 1)
// A wave format as stored in a WAVE file's "fmt " chunk; cbSize extra bytes
// follow it in memory for formats other than PCM.
struct WAVEFORMATEX {
    uint16_t wFormatTag = 0;
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
    uint16_t cbSize = 0;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);

struct GUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};
};
// The null identifier (also the default 3D algorithm).
inline constexpr GUID GUID_NULL{};

struct DSBUFFERDESC {
    uint32_t dwSize = sizeof(DSBUFFERDESC);
    uint32_t dwFlags = 0;
    uint32_t dwBufferBytes = 0;
    uint32_t dwReserved = 0;
    const WAVEFORMATEX* lpwfxFormat = nullptr;
    GUID guid3DAlgorithm;
};

class HostAudioMixer;
struct HostAudioVoice;

// Reference counted as on the platform: the object deletes itself when the
// count reaches 0; Release returns the count that remains.
class IDirectSoundBuffer {
public:
    uint32_t AddRef() { return ++m_RefCount; }
    uint32_t Release();

    HRESULT GetStatus(uint32_t* status);
    HRESULT Play(uint32_t reserved, uint32_t priority, uint32_t flags);
    HRESULT Stop();
    // Positions are byte offsets in the buffer's own format.
    HRESULT SetCurrentPosition(uint32_t position);
    HRESULT GetCurrentPosition(uint32_t* play, uint32_t* write);
    // -10000 (silent) to 0 (full volume); other values are refused.
    HRESULT SetVolume(int32_t volume);
    HRESULT GetVolume(int32_t* volume);
    // -10000 (left only) to 10000 (right only).
    HRESULT SetPan(int32_t pan);
    HRESULT GetPan(int32_t* pan);
    // The primary buffer only: the output format.
    HRESULT SetFormat(const WAVEFORMATEX* format);
    // The whole buffer (DSBLOCK_ENTIREBUFFER) or bytes from offset, in one part.
    HRESULT Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2, uint32_t* bytes2,
                 uint32_t flags);
    // The samples written under the lock take effect here.
    HRESULT Unlock(void* part1, uint32_t bytes1, void* part2, uint32_t bytes2);
    HRESULT Restore();

private:
    friend class IDirectSound8;
    friend void HostAudioLabelBuffer(IDirectSoundBuffer* buffer, const char* label);
    IDirectSoundBuffer(std::shared_ptr<HostAudioMixer> mixer, std::unique_ptr<HostAudioVoice> voice);
    ~IDirectSoundBuffer();

    std::atomic<uint32_t> m_RefCount{1};
    std::shared_ptr<HostAudioMixer> m_Mixer;
    std::unique_ptr<HostAudioVoice> m_Voice;
};

class IDirectSound8 {
public:
    uint32_t AddRef() { return ++m_RefCount; }
    uint32_t Release();

    HRESULT SetCooperativeLevel(HostWindow* window, uint32_t level);
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer);
    HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** out);

private:
    friend HRESULT DirectSoundCreate8(const GUID* device, IDirectSound8** out, void* outer);
    explicit IDirectSound8(std::shared_ptr<HostAudioMixer> mixer);
    ~IDirectSound8();

    std::atomic<uint32_t> m_RefCount{1};
    std::shared_ptr<HostAudioMixer> m_Mixer;
    uint32_t m_CooperativeLevel = 0;
};

// A sound object on the default output (the device argument must be null).
// Opens the output chosen with HostAudioSelectOutput.
HRESULT DirectSoundCreate8(const GUID* device, IDirectSound8** out, void* outer);
