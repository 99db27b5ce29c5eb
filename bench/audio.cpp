// The cost of the mix: one second of output (22050 frames) with a number of
// looping voices, on the null output and the virtual clock.
#include <benchmark/benchmark.h>

#include <vector>

#include "host/audio/DSound.h"
#include "host/audio/HostAudio.h"
#include "host/audio/HostAudioMixer.h"
#include "host/os/HostClock.h"

namespace {

// A sound object on the null output.
IDirectSound8* OpenNullSound()
{
    HostAudioSelectOutput(HostAudioOutput::Null);
    IDirectSound8* sound = nullptr;
    DirectSoundCreate8(nullptr, &sound, nullptr);
    sound->SetCooperativeLevel(nullptr, DSSCL_PRIORITY);
    return sound;
}

// A buffer of mono samples at 11025 Hz.
IDirectSoundBuffer* CreateMonoBuffer(IDirectSound8* sound, uint16_t bits, uint32_t seconds)
{
    WAVEFORMATEX format;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = 11025;
    format.wBitsPerSample = bits;
    format.nBlockAlign = static_cast<uint16_t>(bits / 8);
    DSBUFFERDESC desc;
    desc.dwFlags = DSBCAPS_CTRLVOLUME;
    desc.dwBufferBytes = 11025u * format.nBlockAlign * seconds;
    desc.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    sound->CreateSoundBuffer(&desc, &buffer, nullptr);
    return buffer;
}

} // namespace

static void BM_MixOneSecond(benchmark::State& state)
{
    HostClockUseVirtual(true);
    HostClockSetMicros(0);
    IDirectSound8* sound = OpenNullSound();
    std::vector<IDirectSoundBuffer*> buffers(static_cast<size_t>(state.range(0)));
    for (IDirectSoundBuffer*& buffer : buffers) {
        buffer = CreateMonoBuffer(sound, 16, 1);
        buffer->SetVolume(-600);
        buffer->Play(0, 0, DSBPLAY_LOOPING);
    }
    for (auto _ : state) {
        HostClockAdvanceMicros(1000000);
        HostAudioNullUpdate();
    }
    for (IDirectSoundBuffer* buffer : buffers) {
        buffer->Release();
    }
    sound->Release();
    HostClockUseVirtual(false);
}
BENCHMARK(BM_MixOneSecond)->Arg(1)->Arg(8)->Arg(24);

// Converting a clip at load: ten seconds of 8-bit mono at 11025 Hz.
static void BM_ConvertAtUnlock(benchmark::State& state)
{
    IDirectSound8* sound = OpenNullSound();
    IDirectSoundBuffer* buffer = CreateMonoBuffer(sound, 8, 10);
    for (auto _ : state) {
        void* p = nullptr;
        uint32_t n = 0;
        buffer->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
        buffer->Unlock(p, n, nullptr, 0);
    }
    buffer->Release();
    sound->Release();
}
BENCHMARK(BM_ConvertAtUnlock);

BENCHMARK_MAIN();

// Converting a clip of 8-bit mono at 199999 Hz (a rate of the most phases)
// of a number of seconds: the time grows with the clip's length in output
// frames (the complexity fitted is O(N) in them), and each output frame costs
// the filter's taps at that rate.
static void BM_ConvertHighRate(benchmark::State& state)
{
    WAVEFORMATEX format;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = 199999;
    format.wBitsPerSample = 8;
    format.nBlockAlign = 1;
    format.nAvgBytesPerSec = format.nSamplesPerSec;
    format.cbSize = 0;
    std::vector<uint8_t> clip(static_cast<size_t>(format.nSamplesPerSec) * static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < clip.size(); ++i) {
        clip[i] = static_cast<uint8_t>(128 + ((i * 7) % 61) - 30);
    }
    std::vector<int16_t> out;
    HostAudioConvertCost cost;
    for (auto _ : state) {
        cost = HostAudioConvert(format, clip.data(), clip.size(), out);
        benchmark::DoNotOptimize(out.data());
    }
    const int64_t outFrames = static_cast<int64_t>(out.size() / 2);
    state.SetItemsProcessed(state.iterations() * outFrames);
    state.SetComplexityN(outFrames);
    state.counters["taps_per_output_frame"] = static_cast<double>(cost.products) / static_cast<double>(outFrames);
    state.counters["held_MiB"] = static_cast<double>(cost.heldFloats * sizeof(float)) / (1 << 20);
}
BENCHMARK(BM_ConvertHighRate)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
