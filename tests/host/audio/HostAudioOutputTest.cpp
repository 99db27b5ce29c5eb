/*
 * Checks which output the host audio layer ends up with and that it stands up to use from two
 * threads. Each test sets SDL's driver variable first, then asks for the SDL output, then creates
 * the DirectSound object, and only after that reads back the output in use. The order matters
 * because the request and the variable must both be in place when creation opens the device.
 */
#include "host/audio/HostAudio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/audio/DSound.h"

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_Name(name)
    {
        // The old value is copied into a string before setenv, which may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) {
            m_Had = true;
            m_Old = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (m_Had) {
            setenv(m_Name.c_str(), m_Old.c_str(), 1);
        } else {
            // A variable that was absent is removed again, since an empty value is not the same as
            // none.
            unsetenv(m_Name.c_str());
        }
    }

private:
    std::string m_Name;
    std::string m_Old;
    bool m_Had = false;
};

TEST(HostAudioOutputTest, WithoutAnAudioDeviceTheGameGoesOnSilently)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    HostAudioSelectOutput(HostAudioOutput::Sdl);
    IDirectSound8* sound = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &sound, nullptr), DS_OK);
    // Creation still reports DS_OK when the driver cannot open; the fallback shows only here.
    EXPECT_EQ(HostAudioCurrentOutput(), HostAudioOutput::Null);
    EXPECT_EQ(sound->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    sound->Release();
}

TEST(HostAudioOutputTest, SdlOutputMixesOnItsOwnThread)
{
    // SDL's dummy driver opens as asked and mixes in real time.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    HostAudioSelectOutput(HostAudioOutput::Sdl);
    IDirectSound8* sound = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &sound, nullptr), DS_OK);
    ASSERT_EQ(HostAudioCurrentOutput(), HostAudioOutput::Sdl);
    WAVEFORMATEX format;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = 22050;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    DSBUFFERDESC desc;
    desc.dwFlags = DSBCAPS_CTRLVOLUME;
    // 1000 frames of 2 bytes, about 45 ms at 22050 Hz.
    desc.dwBufferBytes = 2000;
    desc.lpwfxFormat = &format;
    // Buffers made, played, changed and dropped while the audio thread mixes.
    for (int i = 0; i < 50; ++i) {
        IDirectSoundBuffer* buffer = nullptr;
        ASSERT_EQ(sound->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
        buffer->Play(0, 0, DSBPLAY_LOOPING);
        void* p = nullptr;
        uint32_t n = 0;
        ASSERT_EQ(buffer->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        static_cast<uint8_t*>(p)[0] = static_cast<uint8_t>(i);
        ASSERT_EQ(buffer->Unlock(p, n, nullptr, 0), DS_OK);
        // Hundredths of a decibel: the loop runs from 0 down to -4900, which is -49 dB.
        buffer->SetVolume(-100 * i);
        // Released while still looping, with no Stop before it.
        buffer->Release();
    }
    sound->Release();
}

} // namespace
