// The WAVE reader over arbitrary bytes, then the mixer over what it read: a
// buffer of the file's format and size, filled from the file and converted.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/platform/RiffWave.h"
#include "host/audio/DSound.h"
#include "host/audio/HostAudio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CRiffWave wave;
    if (FAILED(wave.OpenMemory(data, size))) {
        return 0;
    }
    static IDirectSound8* sound = [] {
        HostAudioSelectOutput(HostAudioOutput::Null);
        IDirectSound8* s = nullptr;
        DirectSoundCreate8(nullptr, &s, nullptr);
        s->SetCooperativeLevel(nullptr, 2);
        return s;
    }();
    DSBUFFERDESC desc;
    desc.dwFlags = DSBCAPS_CTRLVOLUME;
    desc.dwBufferBytes = wave.GetSize();
    desc.lpwfxFormat = wave.GetFormat();
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(sound->CreateSoundBuffer(&desc, &buffer, nullptr))) {
        return 0;
    }
    void* p = nullptr;
    uint32_t n = 0;
    if (SUCCEEDED(buffer->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER))) {
        uint32_t read = 0;
        wave.Read(static_cast<uint8_t*>(p), n, &read);
        buffer->Unlock(p, n, nullptr, 0);
    }
    buffer->Play(0, 0, 0);
    buffer->Release();
    return 0;
}
