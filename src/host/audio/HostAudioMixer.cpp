#include "host/audio/HostAudioMixer.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <numeric>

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

// A stopped sound fades out.
constexpr uint32_t kTailFrames = kHostAudioEaseFrames;

// The output's limiter: a mix that stays under its ceiling (-2 dBFS) passes
// exactly as it is; a louder peak is brought down to the ceiling at once, and
// the gain comes back with a time constant of 50 ms. The ceiling leaves room
// for the peaks between the samples, so the output keeps a decibel clear of
// full scale however the samples are turned back into sound.
constexpr float kLimiterCeiling = 26029.0f;
constexpr float kLimiterReleaseFrames = HOST_AUDIO_RATE / 20.0f;

std::mutex g_CurrentMutex;
std::weak_ptr<HostAudioMixer> g_Current;
HostAudioOutput g_Selected = HostAudioOutput::Sdl;
// The next mixer opened keeps its mix and play record from its start.
bool g_RecordFromOpen = false;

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

// The rate converter's low-pass filter: a sinc under a Kaiser window, in
// frames of the lower of the two rates. The stop band begins at half that
// rate, where an upsampled clip's first images lie and above which a
// downsampled one would fold back, and lies 80 dB down; the pass band ends
// 8% of the rate below it.
constexpr int kSincHalfTaps = 32;     // taps on each side
constexpr double kSincCutoff = 0.46;  // cycles per frame, mid-transition
constexpr double kKaiserBeta = 7.857; // 80 dB of stop band
constexpr int kSincSteps = 512;       // table entries per frame
// The most sets of weights a conversion works out to a frame of the lower
// rate, and the output frames it takes the source for at a time.
constexpr double kPhasesPerFrame = 4096.0;
constexpr size_t kConvertBlockFrames = 4096;

// The modified Bessel function of the first kind, order 0.
double BesselI0(double x)
{
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 50; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
        if (term < sum * 1e-17) {
            break;
        }
    }
    return sum;
}

// The filter at offset u frames, from a table read between its entries.
float SincKernel(double u)
{
    static const std::vector<float> table = [] {
        std::vector<float> t(static_cast<size_t>(kSincHalfTaps) * kSincSteps + 2, 0.0f);
        const double norm = BesselI0(kKaiserBeta);
        for (size_t j = 0; j + 1 < t.size(); ++j) {
            const double x = static_cast<double>(j) / kSincSteps;
            const double r = x / kSincHalfTaps;
            const double a = 2.0 * kSincCutoff * x;
            const double sinc = x == 0.0 ? 1.0 : std::sin(std::numbers::pi * a) / (std::numbers::pi * a);
            const double window = r >= 1.0 ? 0.0 : BesselI0(kKaiserBeta * std::sqrt(1.0 - r * r)) / norm;
            t[j] = static_cast<float>(2.0 * kSincCutoff * sinc * window);
        }
        return t;
    }();
    const double x = std::fabs(u) * kSincSteps;
    const size_t j = static_cast<size_t>(x);
    if (j + 1 >= table.size()) {
        return 0.0f;
    }
    const float frac = static_cast<float>(x - static_cast<double>(j));
    return table[j] + (table[j + 1] - table[j]) * frac;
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

HostAudioConvertCost HostAudioConvert(const WAVEFORMATEX& format, const uint8_t* data, size_t bytes,
                                      std::vector<int16_t>& out)
{
    HostAudioConvertCost cost;
    const size_t frames = bytes / format.nBlockAlign;
    const size_t outFrames = static_cast<size_t>(HostAudioConvertedFrames(format, bytes));
    out.assign(outFrames * 2, 0);
    if (frames == 0) {
        return cost;
    }
    const size_t align = format.nBlockAlign;
    if (format.nSamplesPerSec == HOST_AUDIO_RATE) {
        for (size_t i = 0; i < frames; ++i) {
            out[2 * i] = SampleAt(format, data + i * align, 0);
            out[2 * i + 1] = SampleAt(format, data + i * align, 1);
        }
        return cost;
    }
    const int channels = format.nChannels;
    // The filter's scale and reach in source frames: a clip of a higher rate
    // than the output is filtered at the output's band. Output frame i lies at
    // source frame i * rate / 22050, whose fraction takes one of 22050 / gcd
    // values; the weights of each are worked out once. Where those are more
    // than kPhasesPerFrame to a frame of the lower rate, the fraction is taken
    // to the nearest lower of that many even steps, an eighth of the kernel
    // table's own step: the weights are still worked out once, never per
    // frame, and the table of them stays the same size at every rate.
    const uint64_t rate = format.nSamplesPerSec;
    const double scale = std::min(1.0, static_cast<double>(HOST_AUDIO_RATE) / static_cast<double>(rate));
    const long long reach = static_cast<long long>(std::ceil(kSincHalfTaps / scale));
    const size_t taps = static_cast<size_t>(2 * reach + 1);
    const uint64_t exactPhases = HOST_AUDIO_RATE / std::gcd(rate, static_cast<uint64_t>(HOST_AUDIO_RATE));
    const uint64_t evenPhases = static_cast<uint64_t>(std::ceil(kPhasesPerFrame * scale));
    const bool exact = exactPhases <= evenPhases;
    const uint64_t phases = exact ? exactPhases : evenPhases;
    auto fillWeights = [&](double frac, float* w) {
        double total = 0.0;
        for (size_t j = 0; j < taps; ++j) {
            w[j] = SincKernel((frac + static_cast<double>(reach) - static_cast<double>(j)) * scale);
            total += w[j];
        }
        // The weights of every phase add up to one, so that a steady level
        // stays exactly as it was.
        for (size_t j = 0; j < taps; ++j) {
            w[j] = static_cast<float>(w[j] / total);
        }
    };
    std::vector<float> weights(taps * phases);
    const uint64_t phaseStep = HOST_AUDIO_RATE / exactPhases;
    for (uint64_t p = 0; p < phases; ++p) {
        const double frac = exact ? static_cast<double>(p * phaseStep) / HOST_AUDIO_RATE
                                  : static_cast<double>(p) / static_cast<double>(phases);
        fillWeights(frac, weights.data() + p * taps);
    }
    auto phaseOf = [&](uint64_t remainder) {
        return exact ? remainder / phaseStep : remainder * phases / HOST_AUDIO_RATE;
    };
    // The source is taken as floats a block of output frames at a time, with
    // the filter's reach on both sides, so that what is held beside the clip
    // does not grow with it. The clip repeats: a looping buffer's seam is
    // filtered like its middle.
    const long long count = static_cast<long long>(frames);
    std::vector<float> window(static_cast<size_t>(kConvertBlockFrames * rate / HOST_AUDIO_RATE + 2) + taps);
    for (size_t block = 0; block < outFrames; block += kConvertBlockFrames) {
        const size_t end = std::min(outFrames, block + kConvertBlockFrames);
        const long long lo = static_cast<long long>(static_cast<uint64_t>(block) * rate / HOST_AUDIO_RATE) - reach;
        const long long hi =
            static_cast<long long>(static_cast<uint64_t>(end - 1) * rate / HOST_AUDIO_RATE) - reach + taps;
        const size_t span = static_cast<size_t>(hi - lo);
        for (int c = 0; c < channels; ++c) {
            long long k = ((lo % count) + count) % count;
            for (size_t j = 0; j < span; ++j) {
                window[j] = SampleAt(format, data + static_cast<size_t>(k) * align, c);
                if (++k == count) {
                    k = 0;
                }
            }
            for (size_t i = block; i < end; ++i) {
                const uint64_t at = static_cast<uint64_t>(i) * rate;
                const long long whole = static_cast<long long>(at / HOST_AUDIO_RATE);
                const float* w = weights.data() + phaseOf(at % HOST_AUDIO_RATE) * taps;
                const float* x = window.data() + (whole - reach - lo);
                float sum = 0.0f;
                for (size_t j = 0; j < taps; ++j) {
                    sum += w[j] * x[j];
                }
                out[2 * i + c] = static_cast<int16_t>(std::lrint(std::clamp(sum, -32768.0f, 32767.0f)));
            }
        }
        if (channels == 1) {
            for (size_t i = block; i < end; ++i) {
                out[2 * i + 1] = out[2 * i];
            }
        }
    }
    cost.weightSets = phases;
    cost.heldFloats = window.size() + weights.size();
    cost.products = static_cast<uint64_t>(outFrames) * taps * static_cast<uint64_t>(channels);
    return cost;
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
        mixer->m_Recording = g_RecordFromOpen;
        g_RecordFromOpen = false;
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

    bool anyPlaying =
        std::any_of(m_Voices.begin(), m_Voices.end(), [](const HostAudioVoice* v) { return v->playing; }) ||
        std::any_of(m_Tails.begin(), m_Tails.end(), [](const HostAudioTail& t) { return t.framesLeft > 0; });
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

void HostAudioMixer::AddVoice(HostAudioVoice* voice) { m_Voices.push_back(voice); }

void HostAudioMixer::RemoveVoice(HostAudioVoice* voice)
{
    StartTail(*voice);
    for (HostAudioTail& tail : m_Tails) {
        if (tail.voice == voice) {
            tail.voice = nullptr;
        }
    }
    m_Voices.erase(std::remove(m_Voices.begin(), m_Voices.end(), voice), m_Voices.end());
}

void HostAudioMixer::StartVoice(HostAudioVoice& voice)
{
    voice.playing = true;
    bool resumed = false;
    for (HostAudioTail& tail : m_Tails) {
        if (tail.voice == &voice && tail.position == voice.position && tail.framesLeft == kTailFrames) {
            tail.framesLeft = 0;
            resumed = true;
        }
    }
    if (!resumed) {
        EaseIn(voice);
    }
    if (voice.store) {
        NotePlayed(voice.store->label);
    }
}

void HostAudioMixer::MoveVoice(HostAudioVoice& voice, uint64_t position)
{
    const bool jumps = voice.playing && position != voice.position;
    if (jumps) {
        StartTail(voice);
    }
    voice.position = position;
    if (jumps) {
        EaseIn(voice);
    }
}

void HostAudioMixer::EaseIn(HostAudioVoice& voice)
{
    voice.easedFrames = kHostAudioEaseFrames;
    if (!voice.store) {
        return;
    }
    const std::vector<int16_t>& samples = voice.store->mix;
    const size_t at = static_cast<size_t>(voice.position) * 2;
    if (at + 1 < samples.size() && (samples[at] != 0 || samples[at + 1] != 0)) {
        voice.easedFrames = 0;
    }
}

void HostAudioMixer::NotePlayed(const std::string& label)
{
    if (m_Recording) {
        m_Played.push_back(label);
    }
}

void HostAudioMixer::StartTail(const HostAudioVoice& voice)
{
    if (!voice.playing || voice.primary || !voice.store) {
        return;
    }
    m_Tails.erase(
        std::remove_if(m_Tails.begin(), m_Tails.end(), [](const HostAudioTail& t) { return t.framesLeft == 0; }),
        m_Tails.end());
    HostAudioTail tail;
    tail.voice = &voice;
    tail.store = voice.store;
    tail.position = voice.position;
    tail.looping = voice.looping;
    tail.gainLeft = voice.gainLeft;
    tail.gainRight = voice.gainRight;
    tail.framesLeft = kTailFrames;
    m_Tails.push_back(std::move(tail));
}

void HostAudioMixer::StopVoice(HostAudioVoice& voice)
{
    StartTail(voice);
    voice.playing = false;
}

void HostAudioMixer::MixTails(uint32_t frames)
{
    for (HostAudioTail& tail : m_Tails) {
        const std::vector<int16_t>& samples = tail.store->mix;
        const uint64_t length = samples.size() / 2;
        for (uint32_t i = 0; i < frames && tail.framesLeft > 0; ++i) {
            if (tail.position >= length) {
                if (!tail.looping || length == 0) {
                    tail.framesLeft = 0;
                    break;
                }
                tail.position = 0;
            }
            const float fade = static_cast<float>(tail.framesLeft) / static_cast<float>(kTailFrames);
            const size_t at = static_cast<size_t>(tail.position) * 2;
            m_Scratch[2 * i] += samples[at] * tail.gainLeft * fade;
            m_Scratch[2 * i + 1] += samples[at + 1] * tail.gainRight * fade;
            ++tail.position;
            --tail.framesLeft;
        }
    }
}

void HostAudioMixer::Limit(int16_t* out, uint32_t frames)
{
    const float release = 1.0f - std::exp(-1.0f / kLimiterReleaseFrames);
    float gain = m_LimiterGain;
    for (uint32_t i = 0; i < frames; ++i) {
        const float left = m_Scratch[2 * i];
        const float right = m_Scratch[2 * i + 1];
        gain += (1.0f - gain) * release;
        const float peak = std::max(std::fabs(left), std::fabs(right)) * gain;
        if (peak > kLimiterCeiling) {
            gain *= kLimiterCeiling / peak;
        }
        out[2 * i] = static_cast<int16_t>(std::lrint(std::clamp(left * gain, -kLimiterCeiling, kLimiterCeiling)));
        out[2 * i + 1] = static_cast<int16_t>(std::lrint(std::clamp(right * gain, -kLimiterCeiling, kLimiterCeiling)));
    }
    m_LimiterGain = gain;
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
            float ease = 1.0f;
            if (voice->easedFrames < kHostAudioEaseFrames) {
                ease = static_cast<float>(voice->easedFrames) / static_cast<float>(kHostAudioEaseFrames);
                ++voice->easedFrames;
            }
            m_Scratch[2 * i] += samples[at] * voice->gainLeft * ease;
            m_Scratch[2 * i + 1] += samples[at + 1] * voice->gainRight * ease;
            ++voice->position;
        }
        if (voice->playing && !voice->looping && voice->position >= length) {
            // A sound played once stops at its end, back at the start.
            voice->playing = false;
            voice->position = 0;
        }
    }
    MixTails(frames);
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
    Limit(out, frames);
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

void HostAudioAddStream(HostAudioStreamFn fn, void* user, const std::string& label)
{
    // Under the mixer's lock from the catch-up on: the stream's first frame
    // is the one due now.
    std::shared_ptr<HostAudioMixer> mixer = CurrentMixer();
    std::unique_lock<std::mutex> mixing;
    if (mixer) {
        mixing = std::unique_lock<std::mutex>(mixer->Mutex());
        mixer->CatchUp();
        mixer->NotePlayed(label);
    }
    std::lock_guard<std::mutex> lock(g_StreamMutex);
    g_Streams.push_back({fn, user});
}

void HostAudioRemoveStream(void* user)
{
    std::shared_ptr<HostAudioMixer> mixer = CurrentMixer();
    std::unique_lock<std::mutex> mixing;
    if (mixer) {
        mixing = std::unique_lock<std::mutex>(mixer->Mutex());
        mixer->CatchUp();
    }
    std::lock_guard<std::mutex> lock(g_StreamMutex);
    g_Streams.erase(
        std::remove_if(g_Streams.begin(), g_Streams.end(), [user](const HostAudioStream& s) { return s.user == user; }),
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
        return;
    }
    std::lock_guard<std::mutex> lock(g_CurrentMutex);
    g_RecordFromOpen = enable;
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
