/*
 * Plays one sound through a set of DirectSound buffers, so that several plays of it can overlap.
 * The clip keeps its wave after the first fill because a lost buffer comes back without its
 * contents: Play picks a buffer, has it restored if needed and then fills it again from the wave.
 */
#include "engine/platform/SoundClip.h"

#include <cstring>

#include "engine/platform/GameRandom.h"
#include "host/os/HostClock.h"

namespace {

// A buffer that stays lost (the sound device is taken by another program)
// is given up on after this many tries, 10 ms apart; the next Play tries again.
constexpr int kRestoreAttempts = 20;

} // namespace

// The count is taken from the member, since the parameter has been moved from by then. This relies
// on m_Buffers being declared ahead of m_Count.
CSoundClip::CSoundClip(std::vector<IDirectSoundBuffer*> buffers, uint32_t bufferSize, std::unique_ptr<CRiffWave> wave)
    : m_Buffers(std::move(buffers)), m_BufferSize(bufferSize), m_Wave(std::move(wave)),
      m_Count(static_cast<uint32_t>(m_Buffers.size()))
{
    if (m_Buffers.empty()) {
        return;
    }
    FillBuffer(m_Buffers[0], 0);
    for (IDirectSoundBuffer* buffer : m_Buffers) {
        buffer->SetCurrentPosition(0);
        buffer->SetVolume(0);
    }
    m_Volume = 0;
}

CSoundClip::~CSoundClip()
{
    // The clip owns a reference to each buffer and gives it up here.
    for (IDirectSoundBuffer* buffer : m_Buffers) {
        if (buffer) {
            buffer->Release();
        }
    }
    m_Buffers.clear();
    if (m_Wave) {
        m_Wave->Close();
    }
}

// In hundredths of a decibel: level 1 gives -160, level 3 gives -80 and level 5 gives 0,
// DirectSound's loudest. Level 0 leaves the line and goes to the minimum, as the formula would
// give a clearly audible -200.
int32_t CSoundClip::VolumeOfLevel(int32_t level) { return level == 0 ? DSBVOLUME_MIN : 40 * level - 200; }

// S_FALSE, for a buffer that was not lost, still passes as success. Callers that must know whether
// the contents are gone look at *restored, which may be null if they don't care.
HRESULT CSoundClip::RestoreBuffer(IDirectSoundBuffer* buffer, int32_t* restored)
{
    if (!buffer) {
        return CO_E_NOTINITIALIZED;
    }
    if (restored) {
        *restored = 0;
    }
    uint32_t status = 0;
    HRESULT hr = buffer->GetStatus(&status);
    if (FAILED(hr)) {
        return hr;
    }
    if ((status & DSBSTATUS_BUFFERLOST) == 0) {
        return S_FALSE;
    }
    for (int attempt = 0; attempt < kRestoreAttempts; ++attempt) {
        hr = buffer->Restore();
        if (hr != DSERR_BUFFERLOST) {
            break;
        }
        // Blocks the calling thread, for some 200 ms in all if the buffer stays lost.
        HostSleepMilliseconds(10);
    }
    if (FAILED(hr)) {
        return hr;
    }
    if (restored) {
        *restored = 1;
    }
    return S_OK;
}

// With a buffer of 1000 bytes and 400 bytes of samples, a nonzero repeat writes 400, 400 and 200
// bytes; otherwise the last 600 become silence.
HRESULT CSoundClip::FillBuffer(IDirectSoundBuffer* buffer, int32_t repeat)
{
    if (!buffer || !m_Wave) {
        return CO_E_NOTINITIALIZED;
    }
    HRESULT hr = RestoreBuffer(buffer, nullptr);
    if (FAILED(hr)) {
        return hr;
    }
    void* locked = nullptr;
    uint32_t lockedBytes = 0;
    hr = buffer->Lock(0, m_BufferSize, &locked, &lockedBytes, nullptr, nullptr, 0);
    if (FAILED(hr)) {
        return hr;
    }
    uint8_t* out = static_cast<uint8_t*>(locked);
    const WAVEFORMATEX* format = m_Wave->GetFormat();
    // 8-bit PCM is unsigned with its midpoint at 0x80; wider samples are signed and rest at zero.
    const uint8_t silence = format && format->wBitsPerSample == 8 ? 0x80 : 0x00;

    // An earlier fill has used up the samples, so reading starts over.
    m_Wave->SeekToData();
    uint32_t read = 0;
    hr = m_Wave->Read(out, lockedBytes, &read);
    if (FAILED(hr)) {
        buffer->Unlock(locked, lockedBytes, nullptr, 0);
        return hr;
    }
    if (read == 0) {
        std::memset(out, silence, lockedBytes);
    } else if (read < lockedBytes) {
        if (repeat) {
            uint32_t filled = read;
            while (filled < lockedBytes) {
                m_Wave->SeekToData();
                hr = m_Wave->Read(out + filled, lockedBytes - filled, &read);
                // A read of zero bytes would keep this loop running forever.
                if (FAILED(hr) || read == 0) {
                    break;
                }
                filled += read;
            }
            if (filled < lockedBytes) {
                std::memset(out + filled, silence, lockedBytes - filled);
            }
        } else {
            std::memset(out + read, silence, lockedBytes - read);
        }
    }
    buffer->Unlock(locked, lockedBytes, nullptr, 0);
    return S_OK;
}

HRESULT CSoundClip::Play(uint32_t priority, uint32_t flags)
{
    if (m_Buffers.empty()) {
        return CO_E_NOTINITIALIZED;
    }
    IDirectSoundBuffer* chosen = nullptr;
    for (IDirectSoundBuffer* buffer : m_Buffers) {
        // Starts at zero, so a buffer whose status cannot be read counts as idle.
        uint32_t status = 0;
        buffer->GetStatus(&status);
        if ((status & DSBSTATUS_PLAYING) == 0) {
            chosen = buffer;
            break;
        }
    }
    if (!chosen) {
        // All are busy, so a random one is taken. The unsigned cast keeps the index from going
        // negative, and the count is not zero here.
        chosen = m_Buffers[static_cast<uint32_t>(GameRand()) % m_Count];
    }
    if (!chosen) {
        return E_FAIL;
    }
    int32_t restored = 0;
    RestoreBuffer(chosen, &restored);
    // Restoring brings back the memory but not the samples.
    if (restored) {
        FillBuffer(chosen, 0);
        for (IDirectSoundBuffer* buffer : m_Buffers) {
            buffer->SetCurrentPosition(0);
        }
    }
    return chosen->Play(0, priority, flags);
}

HRESULT CSoundClip::StopAll()
{
    HRESULT hr = S_OK;
    for (IDirectSoundBuffer* buffer : m_Buffers) {
        // Goes on past a failure so that every buffer is stopped. S_OK is zero and a failure's top
        // bit survives the OR, but codes may mix: test the result with FAILED, not against one
        // code.
        hr |= buffer->Stop();
    }
    return hr;
}

HRESULT CSoundClip::Rewind()
{
    HRESULT hr = S_OK;
    for (IDirectSoundBuffer* buffer : m_Buffers) {
        hr |= buffer->SetCurrentPosition(0);
    }
    return hr;
}

int32_t CSoundClip::IsPlaying() const
{
    for (IDirectSoundBuffer* buffer : m_Buffers) {
        uint32_t status = 0;
        buffer->GetStatus(&status);
        if (status & DSBSTATUS_PLAYING) {
            return 1;
        }
    }
    return 0;
}

HRESULT CSoundClip::SetVolume(int32_t volume)
{
    if (m_Buffers.empty()) {
        return CO_E_NOTINITIALIZED;
    }
    HRESULT hr = m_Buffers[0]->SetVolume(volume);
    m_Volume = volume;
    return hr;
}

HRESULT CSoundClip::SetVolumeLevel(int32_t level) { return SetVolume(VolumeOfLevel(level)); }

IDirectSoundBuffer* CSoundClip::GetBuffer(uint32_t index)
{
    if (m_Buffers.empty() || index >= m_Count) {
        return nullptr;
    }
    return m_Buffers[index];
}
