/*
 * Owns the DirectSound object and builds every clip on it. Init creates the object and passes on
 * to SetPrimaryFormat, which sets the mixer's output format through a short-lived primary buffer.
 * CreateClip reads size and format from an opened wave, makes one sound buffer to suit, duplicates
 * it as often as asked and hands buffers and wave to a new CSoundClip. Without the object, both of
 * these return CO_E_NOTINITIALIZED.
 */
#include "engine/platform/SoundDevice.h"

#include <memory>
#include <new>
#include <vector>

#include "engine/platform/RiffWave.h"
#include "engine/platform/SoundClip.h"
#include "host/audio/HostAudio.h"
#include "host/os/HostFiles.h"

CSoundDevice::~CSoundDevice()
{
    if (m_DirectSound) {
        m_DirectSound->Release();
        m_DirectSound = nullptr;
    }
}

HRESULT CSoundDevice::Init(HostWindow* window, uint32_t cooperativeLevel, uint32_t channels, uint32_t rate,
                           uint32_t bits)
{
    // A repeated Init starts over: the old object goes before a new one is made.
    if (m_DirectSound) {
        m_DirectSound->Release();
        m_DirectSound = nullptr;
    }
    HRESULT hr = DirectSoundCreate8(nullptr, &m_DirectSound, nullptr);
    if (FAILED(hr)) {
        return hr;
    }
    hr = m_DirectSound->SetCooperativeLevel(window, cooperativeLevel);
    if (FAILED(hr)) {
        return hr;
    }
    return SetPrimaryFormat(channels, rate, bits);
}

HRESULT CSoundDevice::SetPrimaryFormat(uint32_t channels, uint32_t rate, uint32_t bits)
{
    if (!m_DirectSound) {
        return CO_E_NOTINITIALIZED;
    }
    DSBUFFERDESC desc;
    // DirectSound wants a primary buffer described with size 0 and no format; the format is set
    // afterwards with SetFormat.
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    desc.dwBufferBytes = 0;
    desc.lpwfxFormat = nullptr;
    IDirectSoundBuffer* primary = nullptr;
    HRESULT hr = m_DirectSound->CreateSoundBuffer(&desc, &primary, nullptr);
    if (FAILED(hr)) {
        return hr;
    }
    WAVEFORMATEX format;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<uint16_t>(channels);
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = static_cast<uint16_t>(bits);
    // One sample frame over all channels: 16 bits and 2 channels give 16 / 8 * 2 = 4 bytes, so
    // 22050 Hz needs 88200 bytes a second.
    format.nBlockAlign = static_cast<uint16_t>(bits / 8 * channels);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    hr = primary->SetFormat(&format);
    primary->Release();
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CSoundDevice::CreateClip(CSoundClip** out, const char* fileName, uint32_t flags, const GUID& algorithm3D,
                                 uint32_t count)
{
    if (!m_DirectSound) {
        return CO_E_NOTINITIALIZED;
    }
    if (!fileName || !out || count == 0) {
        return E_INVALIDARG;
    }
    std::unique_ptr<CRiffWave> wave(new (std::nothrow) CRiffWave());
    if (!wave) {
        return E_OUTOFMEMORY;
    }
    HRESULT hr = wave->Open(fileName, WAVEFILE_READ);
    if (FAILED(hr)) {
        return hr;
    }
    const uint32_t size = wave->GetSize();
    if (size == 0) {
        return E_FAIL;
    }

    DSBUFFERDESC desc;
    desc.dwFlags = flags;
    desc.dwBufferBytes = size;
    desc.lpwfxFormat = wave->GetFormat();
    desc.guid3DAlgorithm = algorithm3D;
    // Null entries let the clean-up below tell the buffers that were made from those that were
    // not.
    std::vector<IDirectSoundBuffer*> buffers(count, nullptr);
    // Kept apart from hr, which the duplication loop overwrites, because a DS_NO_VIRTUALIZATION
    // success must reach the final return.
    HRESULT result = m_DirectSound->CreateSoundBuffer(&desc, &buffers[0], nullptr);
    if (FAILED(result)) {
        HostNoteFileProblem(fileName, result == DSERR_OUTOFMEMORY ? "its samples are more than a sound may hold"
                                      : result == DSERR_BADFORMAT ? "its sample format cannot be played"
                                                                  : "no sound buffer takes its samples");
        return result;
    }
    HostAudioLabelBuffer(buffers[0], fileName);
    // Duplicates share the sample memory of the first buffer, so filling that one serves them all.
    for (uint32_t i = 1; i < count; ++i) {
        hr = m_DirectSound->DuplicateSoundBuffer(buffers[0], &buffers[i]);
        if (FAILED(hr)) {
            for (IDirectSoundBuffer* buffer : buffers) {
                if (buffer) {
                    buffer->Release();
                }
            }
            return hr;
        }
    }
    *out = new CSoundClip(std::move(buffers), size, std::move(wave));
    return result == DS_NO_VIRTUALIZATION ? DS_NO_VIRTUALIZATION : S_OK;
}

HRESULT CSoundDevice::LoadClip(const char* fileName, std::unique_ptr<CSoundClip>& into)
{
    CSoundClip* clip = nullptr;
    // On failure clip stays null, so the reset below empties into; an older clip there lives until
    // the new load has been tried.
    HRESULT hr = CreateClip(&clip, fileName, DSBCAPS_CTRLVOLUME, GUID_NULL, 1);
    into.reset(clip);
    return hr;
}
