#include "host/audio/HostAudioMixer.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/os/HostClock.h"

namespace {

void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card, ALSA reports every step of SDL's failed device probe
// on stderr; the game says once that it plays without sound instead. SDL
// opens the same library, so its handler is the one set here.
void QuietAlsaErrors()
{
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) {
        return;
    }
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetErrorHandler = int (*)(ErrorHandler);
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&SilentAlsaError);
    }
    // The library stays loaded, and with it the handler.
}

constexpr uint32_t kSdlFrames = 1024;
constexpr uint32_t kNullChunkFrames = 4096;

std::mutex g_CurrentMutex;
std::weak_ptr<HostAudioMixer> g_Current;
HostAudioOutput g_Selected = HostAudioOutput::Sdl;

std::shared_ptr<HostAudioMixer> CurrentMixer()
{
    std::lock_guard<std::mutex> lock(g_CurrentMutex);
    return g_Current.lock();
}

// The streams every mixer pulls; the lock is held while they are called.
struct HostAudioStream {
    HostAudioStreamFn fn;
    void* user;
};
std::mutex g_StreamMutex;
std::vector<HostAudioStream> g_Streams;

bool AnyStream()
{
    std::lock_guard<std::mutex> lock(g_StreamMutex);
    return !g_Streams.empty();
}

int16_t SampleAt(const WAVEFORMATEX& format, const uint8_t* frame, int channel)
{
    if (format.nChannels == 1) {
        channel = 0;
    }
    if (format.wBitsPerSample == 8) {
        return static_cast<int16_t>((static_cast<int>(frame[channel]) - 128) * 256);
    }
    const uint8_t* p = frame + 2 * channel;
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

} // namespace

void HostAudioGains(int32_t volume, int32_t pan, float* left, float* right)
{
    float gain = volume <= DSBVOLUME_MIN ? 0.0f : std::pow(10.0f, static_cast<float>(volume) / 2000.0f);
    if (volume >= DSBVOLUME_MAX) {
        gain = 1.0f;
    }
    *left = gain;
    *right = gain;
    if (pan > 0) {
        *left = pan >= DSBPAN_RIGHT ? 0.0f : gain * std::pow(10.0f, static_cast<float>(-pan) / 2000.0f);
    } else if (pan < 0) {
        *right = pan <= DSBPAN_LEFT ? 0.0f : gain * std::pow(10.0f, static_cast<float>(pan) / 2000.0f);
    }
}

bool HostAudioFormatIsPcm(const WAVEFORMATEX& format)
{
    if (format.wFormatTag == WAVE_FORMAT_PCM) {
        return true;
    }
    if (format.wFormatTag != WAVE_FORMAT_EXTENSIBLE || format.cbSize < 22) {
        return false;
    }
    // The extra bytes follow the structure, as with every format but PCM.
    const uint8_t* extra = reinterpret_cast<const uint8_t*>(&format) + sizeof(WAVEFORMATEX);
    static const uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                              0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    const uint16_t validBits = static_cast<uint16_t>(extra[0] | (extra[1] << 8));
    return validBits == format.wBitsPerSample && std::memcmp(extra + 6, kPcmSubFormat, 16) == 0;
}

bool HostAudioFormatPlayable(const WAVEFORMATEX& format)
{
    if (!HostAudioFormatIsPcm(format)) {
        return false;
    }
    if (format.nChannels != 1 && format.nChannels != 2) {
        return false;
    }
    if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16) {
        return false;
    }
    if (format.nBlockAlign != format.nChannels * format.wBitsPerSample / 8) {
        return false;
    }
    return format.nSamplesPerSec >= DSBFREQUENCY_MIN && format.nSamplesPerSec <= DSBFREQUENCY_MAX;
}

uint64_t HostAudioConvertedFrames(const WAVEFORMATEX& format, uint64_t bytes)
{
    uint64_t frames = bytes / format.nBlockAlign;
    if (format.nSamplesPerSec == HOST_AUDIO_RATE) {
        return frames;
    }
    return (frames * HOST_AUDIO_RATE + format.nSamplesPerSec - 1) / format.nSamplesPerSec;
}

void HostAudioConvert(const WAVEFORMATEX& format, const uint8_t* data, size_t bytes, std::vector<int16_t>& out)
{
    const size_t frames = bytes / format.nBlockAlign;
    const size_t outFrames = static_cast<size_t>(HostAudioConvertedFrames(format, bytes));
    out.assign(outFrames * 2, 0);
    if (frames == 0) {
        return;
    }
    const size_t align = format.nBlockAlign;
    if (format.nSamplesPerSec == HOST_AUDIO_RATE) {
        for (size_t i = 0; i < frames; ++i) {
            out[2 * i] = SampleAt(format, data + i * align, 0);
            out[2 * i + 1] = SampleAt(format, data + i * align, 1);
        }
        return;
    }
    const double step = static_cast<double>(format.nSamplesPerSec) / HOST_AUDIO_RATE;
    for (size_t i = 0; i < outFrames; ++i) {
        double at = static_cast<double>(i) * step;
        size_t i0 = std::min(static_cast<size_t>(at), frames - 1);
        size_t i1 = std::min(i0 + 1, frames - 1);
        float frac = static_cast<float>(at - static_cast<double>(i0));
        for (int c = 0; c < 2; ++c) {
            float a = SampleAt(format, data + i0 * align, c);
            float b = SampleAt(format, data + i1 * align, c);
            out[2 * i + c] = static_cast<int16_t>(std::lrint(a + (b - a) * frac));
        }
    }
}

std::shared_ptr<HostAudioMixer> HostAudioMixer::Open()
{
    std::shared_ptr<HostAudioMixer> mixer(new HostAudioMixer());
    mixer->m_OriginMicros = HostClockMicros();
    // Room for the largest block either output mixes, so that the audio
    // thread never allocates.
    mixer->m_Scratch.reserve(size_t(std::max(kSdlFrames, kNullChunkFrames)) * 2);
    mixer->m_StreamScratch.reserve(mixer->m_Scratch.capacity());

    HostAudioOutput selected;
    {
        std::lock_guard<std::mutex> lock(g_CurrentMutex);
        selected = g_Selected;
    }
    if (selected == HostAudioOutput::Sdl) {
        QuietAlsaErrors();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "audio: %s; the game plays without sound\n", SDL_GetError());
        } else {
            SDL_AudioSpec want{};
            want.freq = static_cast<int>(HOST_AUDIO_RATE);
            want.format = AUDIO_S16SYS;
            want.channels = static_cast<Uint8>(HOST_AUDIO_CHANNELS);
            want.samples = kSdlFrames;
            want.callback = &HostAudioMixer::SdlCallback;
            want.userdata = mixer.get();
            SDL_AudioSpec have{};
            SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (device == 0) {
                std::fprintf(stderr, "audio: %s; the game plays without sound\n", SDL_GetError());
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            } else {
                mixer->m_SdlDevice = device;
                mixer->m_Output = HostAudioOutput::Sdl;
                SDL_PauseAudioDevice(device, 0);
            }
        }
    }

    std::lock_guard<std::mutex> lock(g_CurrentMutex);
    g_Current = mixer;
    return mixer;
}

HostAudioMixer::~HostAudioMixer()
{
    if (m_SdlDevice != 0) {
        SDL_CloseAudioDevice(m_SdlDevice);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void HostAudioMixer::SdlCallback(void* self, uint8_t* stream, int bytes)
{
    HostAudioMixer* mixer = static_cast<HostAudioMixer*>(self);
    std::lock_guard<std::mutex> lock(mixer->m_Mutex);
    mixer->Mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(bytes) / 4);
}

void HostAudioMixer::CatchUp()
{
    if (m_Output != HostAudioOutput::Null) {
        return;
    }
    uint64_t now = HostClockMicros();
    if (now < m_OriginMicros) {
        // The clock was set back: start counting from here.
        m_OriginMicros = now;
        m_FramesDone = 0;
        return;
    }
    uint64_t due = (now - m_OriginMicros) * HOST_AUDIO_RATE / 1000000;
    if (due <= m_FramesDone) {
        m_FramesDone = due;
        return;
    }
    uint64_t frames = due - m_FramesDone;
    m_FramesDone = due;

    bool anyPlaying = std::any_of(m_Voices.begin(), m_Voices.end(), [](const HostAudioVoice* v) { return v->playing; });
    if (!anyPlaying && !m_Recording && !AnyStream()) {
        return;
    }
    std::vector<int16_t> chunk;
    while (frames > 0) {
        uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(frames, kNullChunkFrames));
        chunk.resize(static_cast<size_t>(n) * 2);
        Mix(chunk.data(), n);
        if (m_Recording) {
            m_Recorded.insert(m_Recorded.end(), chunk.begin(), chunk.end());
        }
        frames -= n;
    }
}

void HostAudioMixer::AddVoice(HostAudioVoice* voice)
{
    m_Voices.push_back(voice);
}

void HostAudioMixer::RemoveVoice(HostAudioVoice* voice)
{
    m_Voices.erase(std::remove(m_Voices.begin(), m_Voices.end(), voice), m_Voices.end());
}

void HostAudioMixer::NoteStarted(const HostAudioVoice& voice)
{
    if (m_Recording && voice.store) {
        m_Played.push_back(voice.store->label);
    }
}

void HostAudioMixer::Mix(int16_t* out, uint32_t frames)
{
    m_Scratch.assign(static_cast<size_t>(frames) * 2, 0.0f);
    for (HostAudioVoice* voice : m_Voices) {
        if (!voice->playing || voice->primary || !voice->store) {
            continue;
        }
        const std::vector<int16_t>& samples = voice->store->mix;
        const uint64_t length = samples.size() / 2;
        for (uint32_t i = 0; i < frames; ++i) {
            if (voice->position >= length) {
                voice->position = 0;
                if (!voice->looping || length == 0) {
                    voice->playing = false;
                    break;
                }
            }
            const size_t at = static_cast<size_t>(voice->position) * 2;
            m_Scratch[2 * i] += samples[at] * voice->gainLeft;
            m_Scratch[2 * i + 1] += samples[at + 1] * voice->gainRight;
            ++voice->position;
        }
        if (voice->playing && !voice->looping && voice->position >= length) {
            // A sound played once stops at its end, back at the start.
            voice->playing = false;
            voice->position = 0;
        }
    }
    {
        std::lock_guard<std::mutex> lock(g_StreamMutex);
        m_StreamScratch.resize(static_cast<size_t>(frames) * 2);
        for (const HostAudioStream& stream : g_Streams) {
            stream.fn(stream.user, m_StreamScratch.data(), frames);
            for (size_t i = 0; i < m_Scratch.size(); ++i) {
                m_Scratch[i] += m_StreamScratch[i];
            }
        }
    }
    for (size_t i = 0; i < m_Scratch.size(); ++i) {
        float s = std::clamp(m_Scratch[i], -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(std::lrint(s));
    }
}

void HostAudioMixer::SetRecording(bool enable)
{
    m_Recording = enable;
    m_Recorded.clear();
    m_Played.clear();
}

std::vector<int16_t> HostAudioMixer::TakeMix()
{
    std::vector<int16_t> mix;
    mix.swap(m_Recorded);
    return mix;
}

std::vector<std::string> HostAudioMixer::TakePlayed()
{
    std::vector<std::string> played;
    played.swap(m_Played);
    return played;
}

void HostAudioMixer::LoseBuffers(int failedRestores)
{
    for (HostAudioVoice* voice : m_Voices) {
        if (!voice->primary) {
            voice->lost = true;
            voice->playing = false;
            voice->failedRestores = failedRestores;
        }
    }
}

// ---- the host interface ------------------------------------------------------

void HostAudioSelectOutput(HostAudioOutput output)
{
    std::lock_guard<std::mutex> lock(g_CurrentMutex);
    g_Selected = output;
}

HostAudioOutput HostAudioCurrentOutput()
{
    std::shared_ptr<HostAudioMixer> mixer = CurrentMixer();
    return mixer ? mixer->Output() : HostAudioOutput::Null;
}

void HostAudioAddStream(HostAudioStreamFn fn, void* user)
{
    std::lock_guard<std::mutex> lock(g_StreamMutex);
    g_Streams.push_back({fn, user});
}

void HostAudioRemoveStream(void* user)
{
    std::lock_guard<std::mutex> lock(g_StreamMutex);
    g_Streams.erase(std::remove_if(g_Streams.begin(), g_Streams.end(),
                                   [user](const HostAudioStream& s) { return s.user == user; }),
                    g_Streams.end());
}

void HostAudioNullUpdate()
{
    if (std::shared_ptr<HostAudioMixer> mixer = CurrentMixer()) {
        std::lock_guard<std::mutex> lock(mixer->Mutex());
        mixer->CatchUp();
    }
}

void HostAudioNullSetRecording(bool enable)
{
    if (std::shared_ptr<HostAudioMixer> mixer = CurrentMixer()) {
        std::lock_guard<std::mutex> lock(mixer->Mutex());
        mixer->CatchUp();
        mixer->SetRecording(enable);
    }
}

std::vector<int16_t> HostAudioNullTakeMix()
{
    if (std::shared_ptr<HostAudioMixer> mixer = CurrentMixer()) {
        std::lock_guard<std::mutex> lock(mixer->Mutex());
        mixer->CatchUp();
        return mixer->TakeMix();
    }
    return {};
}

std::vector<std::string> HostAudioNullTakePlayed()
{
    if (std::shared_ptr<HostAudioMixer> mixer = CurrentMixer()) {
        std::lock_guard<std::mutex> lock(mixer->Mutex());
        mixer->CatchUp();
        return mixer->TakePlayed();
    }
    return {};
}

void HostAudioNullLoseBuffers(int failedRestores)
{
    if (std::shared_ptr<HostAudioMixer> mixer = CurrentMixer()) {
        std::lock_guard<std::mutex> lock(mixer->Mutex());
        mixer->CatchUp();
        mixer->LoseBuffers(failedRestores);
    }
}
