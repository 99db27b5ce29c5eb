/*
 * Implements sound devices and buffers in the manner of DirectSound over one software mixer. A
 * buffer owns a voice that stays registered with the mixer for the buffer's lifetime, while the
 * sound data sits in a store that duplicates share. Callers write raw bytes between Lock and
 * Unlock, and Unlock converts them into the samples that the mix reads. Calls that change playback
 * take the mixer's mutex and run CatchUp before they touch the voice, so CatchUp still works with
 * the state from before the change.
 */
#include "host/audio/DSound.h"

#include <algorithm>
#include <cstring>

#include "host/audio/HostAudioMixer.h"

namespace {

// Converted samples above this size are refused, so that a small file of a
// very low rate cannot ask for an unbounded buffer; so are source samples
// above the same size, so that a huge file of a very high rate cannot hold
// the memory and the time of its conversion (the largest sound of the game
// is a tenth of it).
constexpr uint64_t kMaxConvertedBytes = 64u << 20;
constexpr uint64_t kMaxSourceBytes = 64u << 20;

// Counts whole frames; a part of a frame at the end is left out.
uint64_t SourceFrames(const HostAudioStore& store) { return store.raw.size() / store.format.nBlockAlign; }

} // namespace

// ---- IDirectSoundBuffer ------------------------------------------------------

IDirectSoundBuffer::IDirectSoundBuffer(std::shared_ptr<HostAudioMixer> mixer, std::unique_ptr<HostAudioVoice> voice)
    : m_Mixer(std::move(mixer)), m_Voice(std::move(voice))
{
    std::lock_guard<std::mutex> lock(m_Mixer->Mutex());
    m_Mixer->CatchUp();
    m_Mixer->AddVoice(m_Voice.get());
}

IDirectSoundBuffer::~IDirectSoundBuffer()
{
    // The mixer was given a plain pointer to the voice, so it has to be removed before the members
    // are destroyed. The guard is gone at the end of this body, while m_Mixer still keeps the
    // mutex alive.
    std::lock_guard<std::mutex> lock(m_Mixer->Mutex());
    m_Mixer->CatchUp();
    m_Mixer->RemoveVoice(m_Voice.get());
}

uint32_t IDirectSoundBuffer::Release()
{
    // The count is copied because the member no longer exists after the delete.
    uint32_t left = --m_RefCount;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT IDirectSoundBuffer::GetStatus(uint32_t* status)
{
    if (!status) {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(m_Mixer->Mutex());
    m_Mixer->CatchUp();
    const HostAudioVoice& v = *m_Voice;
    *status = (v.playing ? DSBSTATUS_PLAYING : 0) | (v.playing && v.looping ? DSBSTATUS_LOOPING : 0) |
              (v.lost ? DSBSTATUS_BUFFERLOST : 0);
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Play(uint32_t reserved, uint32_t priority, uint32_t flags)
{
    if (reserved != 0 || (flags & ~DSBPLAY_LOOPING) != 0) {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(m_Mixer->Mutex());
    m_Mixer->CatchUp();
    HostAudioVoice& v = *m_Voice;
    if (v.lost) {
        return DSERR_BUFFERLOST;
    }
    // A primary buffer has no samples of its own, so playing it succeeds without starting a voice.
    if (v.primary) {
        return DS_OK;
    }
    // Playing a buffer that is already playing changes only its looping; it goes on from where it
    // is.
    v.looping = (flags & DSBPLAY_LOOPING) != 0;
    if (!v.playing) {
        m_Mixer->StartVoice(v);
    }
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Stop()
{
    std::lock_guard<std::mutex> lock(m_Mixer->Mutex());
    m_Mixer->CatchUp();
    m_Mixer->StopVoice(*m_Voice);
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetCurrentPosition(uint32_t position)
{
    std::lock_guard<std::mutex> lock(m_Mixer->Mutex());
    m_Mixer->CatchUp();
    HostAudioVoice& v = *m_Voice;
    if (v.primary) {
        return DSERR_INVALIDCALL;
    }
    const HostAudioStore& store = *v.store;
    if (position >= store.raw.size()) {
        return DSERR_INVALIDPARAM;
    }
    // Maps a byte offset to a source frame and then to a mix frame; the mix holds two samples per
    // frame. With 2 bytes per frame, 1000 source frames and 2000 mix frames, byte 1001 is in frame
    // 500 and gives mix frame 1000. The 64-bit values keep the product from overflowing.
    uint64_t sourceFrames = SourceFrames(store);
    uint64_t mixFrames = store.mix.size() / 2;
    uint64_t frame = position / store.format.nBlockAlign;
    m_Mixer->MoveVoice(v, sourceFrames == 0 ? 0 : frame * mixFrames / sourceFrames);
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write)
{
    std::lock_guard<std::mutex> lock(m_Mixer->Mutex());
    m_Mixer->CatchUp();
    const HostAudioVoice& v = *m_Voice;
    if (v.primary) {
        return DSERR_INVALIDCALL;
    }
    const HostAudioStore& store = *v.store;
    uint64_t sourceFrames = SourceFrames(store);
    uint64_t mixFrames = store.mix.size() / 2;
    uint32_t bytes = 0;
    if (mixFrames != 0) {
        // The reverse of SetCurrentPosition: mix frame 1000 of 2000, with 1000 source frames of 2
        // bytes, gives byte 1000. Multiplying by the frame size last keeps the result on a frame
        // boundary.
        bytes = static_cast<uint32_t>(v.position * sourceFrames / mixFrames * store.format.nBlockAlign);
    }
    // Either pointer may be null, and both cursors report the same position.
    if (play) {
        *play = bytes;
    }
    if (write) {
        *write = bytes;
    }
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetVolume(int32_t volume)
{
    std::lock_guard<std::mutex> lock(m_Mixer->Mutex());
    m_Mixer->CatchUp();
    HostAudioVoice& v = *m_Voice;
    if ((v.flags & DSBCAPS_CTRLVOLUME) == 0) {
        return DSERR_CONTROLUNAVAIL;
    }
    // Values outside the range are refused, not clamped, and the old volume stays.
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) {
        return DSERR_INVALIDPARAM;
    }
    v.volume = volume;
    // Both gains depend on volume and pan together, so a change of either works them out again
    // from both.
    HostAudioGains(v.volume, v.pan, &v.gainLeft, &v.gainRight);
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetVolume(int32_t* volume)
{
    if (!volume) {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(m_Mixer->Mutex());
    if ((m_Voice->flags & DSBCAPS_CTRLVOLUME) == 0) {
        return DSERR_CONTROLUNAVAIL;
    }
    *volume = m_Voice->volume;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetPan(int32_t pan)
{
    std::lock_guard<std::mutex> lock(m_Mixer->Mutex());
    m_Mixer->CatchUp();
    HostAudioVoice& v = *m_Voice;
    if ((v.flags & DSBCAPS_CTRLPAN) == 0) {
        return DSERR_CONTROLUNAVAIL;
    }
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) {
        return DSERR_INVALIDPARAM;
    }
    v.pan = pan;
    HostAudioGains(v.volume, v.pan, &v.gainLeft, &v.gainRight);
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetPan(int32_t* pan)
{
    if (!pan) {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(m_Mixer->Mutex());
    if ((m_Voice->flags & DSBCAPS_CTRLPAN) == 0) {
        return DSERR_CONTROLUNAVAIL;
    }
    *pan = m_Voice->pan;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetFormat(const WAVEFORMATEX* format)
{
    // No lock is needed for this test: a voice gets its primary mark before its buffer is built,
    // and no call here changes it later.
    if (!m_Voice->primary) {
        return DSERR_INVALIDCALL;
    }
    if (!format) {
        return DSERR_INVALIDPARAM;
    }
    if (!HostAudioFormatPlayable(*format)) {
        return DSERR_BADFORMAT;
    }
    // The output keeps mixing at 22050 Hz, 16 bits, stereo, the format the
    // game asks for; any other playable format is accepted and changes nothing.
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2,
                                 uint32_t* bytes2, uint32_t flags)
{
    if (!part1 || !bytes1) {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(m_Mixer->Mutex());
    m_Mixer->CatchUp();
    HostAudioVoice& v = *m_Voice;
    if (v.primary || v.locked) {
        return DSERR_INVALIDCALL;
    }
    if (v.lost) {
        return DSERR_BUFFERLOST;
    }
    std::vector<uint8_t>& raw = v.store->raw;
    // With this flag the caller's offset and size are ignored and the whole buffer is locked.
    if (flags & DSBLOCK_ENTIREBUFFER) {
        offset = 0;
        bytes = static_cast<uint32_t>(raw.size());
    }
    // Testing the offset first keeps the subtraction from going below zero, and avoids a sum that
    // could wrap round.
    if (offset > raw.size() || bytes > raw.size() - offset) {
        return DSERR_INVALIDPARAM;
    }
    // Until Unlock clears this, another Lock on the same buffer is refused. The range never wraps
    // past the end of the buffer, so the second part is always empty.
    v.locked = true;
    *part1 = raw.data() + offset;
    *bytes1 = bytes;
    if (part2) {
        *part2 = nullptr;
    }
    if (bytes2) {
        *bytes2 = 0;
    }
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Unlock(void* part1, uint32_t bytes1, void* part2, uint32_t bytes2)
{
    // This copy of the pointer keeps the store alive while the mutex is free. The conversion runs
    // without the mutex, so a long sound does not hold up the mixer, and it covers the whole store
    // whatever sizes the caller passes.
    std::shared_ptr<HostAudioStore> store;
    {
        std::lock_guard<std::mutex> lock(m_Mixer->Mutex());
        if (!m_Voice->locked) {
            return DSERR_INVALIDCALL;
        }
        m_Voice->locked = false;
        store = m_Voice->store;
    }
    // The raw bytes belong to the calling thread; only the converted samples
    // are read by the mix, and they are swapped in under the lock.
    std::vector<int16_t> mix;
    HostAudioConvert(store->format, store->raw.data(), store->raw.size(), mix);
    std::lock_guard<std::mutex> lock(m_Mixer->Mutex());
    m_Mixer->CatchUp();
    // Duplicates share the store, so they get the new samples too. The old ones are freed with the
    // local vector, which is destroyed after the guard has let go of the mutex.
    store->mix.swap(mix);
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Restore()
{
    std::lock_guard<std::mutex> lock(m_Mixer->Mutex());
    m_Mixer->CatchUp();
    HostAudioVoice& v = *m_Voice;
    if (!v.lost) {
        return DS_OK;
    }
    // The number of refusals still to give: at 2, the first two calls report a lost buffer and the
    // third restores it.
    if (v.failedRestores > 0) {
        --v.failedRestores;
        return DSERR_BUFFERLOST;
    }
    v.lost = false;
    v.position = 0;
    // The memory of a lost buffer is gone: its owner writes it anew.
    std::fill(v.store->raw.begin(), v.store->raw.end(), v.store->format.wBitsPerSample == 8 ? 0x80 : 0);
    std::fill(v.store->mix.begin(), v.store->mix.end(), 0);
    return DS_OK;
}

void HostAudioLabelBuffer(IDirectSoundBuffer* buffer, const char* label)
{
    // A primary buffer has no store to hold a label.
    if (!buffer || !label || !buffer->m_Voice->store) {
        return;
    }
    std::lock_guard<std::mutex> lock(buffer->m_Mixer->Mutex());
    buffer->m_Voice->store->label = label;
}

// ---- IDirectSound8 -----------------------------------------------------------

IDirectSound8::IDirectSound8(std::shared_ptr<HostAudioMixer> mixer) : m_Mixer(std::move(mixer)) {}

IDirectSound8::~IDirectSound8() = default;

uint32_t IDirectSound8::Release()
{
    uint32_t left = --m_RefCount;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT IDirectSound8::SetCooperativeLevel(HostWindow*, uint32_t level)
{
    if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) {
        return DSERR_INVALIDPARAM;
    }
    m_CooperativeLevel = level;
    return DS_OK;
}

// Once the first check has passed, the caller's pointer is cleared, so each later failure leaves
// it null. A primary buffer must come without size and format and needs a cooperative level set
// first; any other needs both, within the limits.
HRESULT IDirectSound8::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer)
{
    if (!desc || !out || outer || desc->dwSize != sizeof(DSBUFFERDESC)) {
        return DSERR_INVALIDPARAM;
    }
    *out = nullptr;
    auto voice = std::make_unique<HostAudioVoice>();
    voice->flags = desc->dwFlags;
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
        if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) {
            return DSERR_INVALIDPARAM;
        }
        if (m_CooperativeLevel == 0) {
            return DSERR_PRIOLEVELNEEDED;
        }
        voice->primary = true;
        *out = new IDirectSoundBuffer(m_Mixer, std::move(voice));
        return DS_OK;
    }
    if (!desc->lpwfxFormat) {
        return DSERR_INVALIDPARAM;
    }
    if (!HostAudioFormatPlayable(*desc->lpwfxFormat)) {
        return DSERR_BADFORMAT;
    }
    if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX) {
        return DSERR_INVALIDPARAM;
    }
    const uint64_t converted = HostAudioConvertedFrames(*desc->lpwfxFormat, desc->dwBufferBytes);
    // A converted frame is two 16-bit samples, 4 bytes, so the limit allows 16777216 frames. The
    // test comes before the buffers are allocated.
    if (converted * 4 > kMaxConvertedBytes || desc->dwBufferBytes > kMaxSourceBytes) {
        return DSERR_OUTOFMEMORY;
    }
    auto store = std::make_shared<HostAudioStore>();
    store->format = *desc->lpwfxFormat;
    store->format.wFormatTag = WAVE_FORMAT_PCM; // plain or extensible, the samples are the same
    store->format.cbSize = 0;
    // Samples of 8 bits are unsigned, so their silence is the middle value 0x80; wider ones use 0.
    store->raw.assign(desc->dwBufferBytes, desc->lpwfxFormat->wBitsPerSample == 8 ? 0x80 : 0);
    // Silence converts to silence: the samples are worked out once, when the
    // owner unlocks what it wrote.
    store->mix.assign(static_cast<size_t>(converted) * 2, 0);
    voice->store = std::move(store);
    *out = new IDirectSoundBuffer(m_Mixer, std::move(voice));
    return DS_OK;
}

HRESULT IDirectSound8::DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** out)
{
    if (!original || !out) {
        return DSERR_INVALIDPARAM;
    }
    *out = nullptr;
    auto voice = std::make_unique<HostAudioVoice>();
    {
        // The guard ends with this block because the buffer's constructor takes the same mutex,
        // and a std::mutex must not be locked twice by one thread.
        std::lock_guard<std::mutex> lock(m_Mixer->Mutex());
        const HostAudioVoice& from = *original->m_Voice;
        if (from.primary) {
            return DSERR_INVALIDCALL;
        }
        voice->flags = from.flags;
        // Only the pointer is copied: both buffers use the same samples, which live until the last
        // of them is gone. Playing state and position are not taken over, so the duplicate starts
        // with its own.
        voice->store = from.store;
        voice->volume = from.volume;
        voice->pan = from.pan;
        voice->gainLeft = from.gainLeft;
        voice->gainRight = from.gainRight;
    }
    *out = new IDirectSoundBuffer(m_Mixer, std::move(voice));
    return DS_OK;
}

HRESULT DirectSoundCreate8(const GUID* device, IDirectSound8** out, void* outer)
{
    if (!out || outer) {
        return DSERR_INVALIDPARAM;
    }
    *out = nullptr;
    // A null pointer and GUID_NULL both ask for the default device, the only one offered.
    if (device && std::memcmp(device, &GUID_NULL, sizeof(GUID)) != 0) {
        return DSERR_INVALIDPARAM;
    }
    *out = new IDirectSound8(HostAudioMixer::Open());
    return DS_OK;
}
