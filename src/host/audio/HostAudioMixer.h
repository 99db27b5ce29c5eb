// The mixer behind the DirectSound-shaped objects: the voices of every
// secondary buffer, mixed into the output under one lock. SDL's audio thread
// takes the lock in its callback; the null output mixes on the calling thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/audio/DSound.h"
#include "host/audio/HostAudio.h"

// A sound that starts or stops away from silence eases in or out over 5 ms,
// so that the output never steps.
constexpr uint32_t kHostAudioEaseFrames = HOST_AUDIO_RATE / 200;

// The samples of a buffer and its duplicates.
struct HostAudioStore {
    WAVEFORMATEX format;
    std::vector<uint8_t> raw; // in the buffer's format, as written under Lock
    std::vector<int16_t> mix; // converted: stereo frames at the output rate
    std::string label;
};

// The playing state of one buffer.
struct HostAudioVoice {
    bool primary = false;
    uint32_t flags = 0;
    std::shared_ptr<HostAudioStore> store;
    bool playing = false;
    bool looping = false;
    bool lost = false;
    bool locked = false;
    int failedRestores = 0;
    uint64_t position = 0; // in frames of the converted samples
    int32_t volume = 0;
    int32_t pan = 0;
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    // Frames of its fade-in heard so far: a voice that starts at a sample
    // other than 0 rises from silence over kHostAudioEaseFrames.
    uint32_t easedFrames = kHostAudioEaseFrames;
};

// What a voice plays on after it was stopped or released while playing: the
// samples from where it stood, faded out over a few milliseconds, so that the
// output ends in a ramp rather than a step. The voice itself is stopped at
// once; only the mix hears the fade.
struct HostAudioTail {
    const HostAudioVoice* voice = nullptr; // null once its buffer is released
    std::shared_ptr<HostAudioStore> store;
    uint64_t position = 0;
    bool looping = false;
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    uint32_t framesLeft = 0;
};

class HostAudioMixer {
public:
    // The mixer for a new sound object, on the selected output.
    static std::shared_ptr<HostAudioMixer> Open();
    ~HostAudioMixer();

    HostAudioOutput Output() const { return m_Output; }

    // The lock over every voice and store. While it is held, call CatchUp
    // before looking at a voice, so that the null output is up to date.
    std::mutex& Mutex() { return m_Mutex; }
    void CatchUp();

    void AddVoice(HostAudioVoice* voice);
    // A playing voice that goes away fades out.
    void RemoveVoice(HostAudioVoice* voice);
    // A stopped voice starts: noted in the play record. Started again where it
    // was stopped, at the same moment, it goes on without its fade; otherwise,
    // starting at a sample other than 0, it eases in.
    void StartVoice(HostAudioVoice& voice);
    // A voice is set to play from a frame: while it plays, what it played
    // fades out and it eases in from there.
    void MoveVoice(HostAudioVoice& voice, uint64_t position);
    // A voice stops: a playing one fades out in the mix.
    void StopVoice(HostAudioVoice& voice);
    // A voice or a stream starts: its label goes into the play record.
    void NotePlayed(const std::string& label);

    // Mixes frames of the output into out (stereo, 16 bits). Lock held.
    void Mix(int16_t* out, uint32_t frames);

    // Null output.
    void SetRecording(bool enable);
    std::vector<int16_t> TakeMix();
    std::vector<std::string> TakePlayed();
    void LoseBuffers(int failedRestores);

private:
    HostAudioMixer() = default;
    static void SdlCallback(void* self, uint8_t* stream, int bytes);
    void StartTail(const HostAudioVoice& voice);
    // The fade-in from the voice's position, when its sample there is not 0.
    static void EaseIn(HostAudioVoice& voice);
    void MixTails(uint32_t frames);
    // Brings the float mix into 16 bits under the output's limiter.
    void Limit(int16_t* out, uint32_t frames);

    std::mutex m_Mutex;
    HostAudioOutput m_Output = HostAudioOutput::Null;
    uint32_t m_SdlDevice = 0;
    std::vector<HostAudioVoice*> m_Voices;
    // Finished tails are dropped on the game's side, so that the audio thread
    // never frees a store.
    std::vector<HostAudioTail> m_Tails;
    float m_LimiterGain = 1.0f;
    std::vector<float> m_Scratch;
    std::vector<int16_t> m_StreamScratch;

    // Null output: frames mixed since the clock reading at origin.
    uint64_t m_OriginMicros = 0;
    uint64_t m_FramesDone = 0;
    bool m_Recording = false;
    std::vector<int16_t> m_Recorded;
    std::vector<std::string> m_Played;
};

// Volume and pan in hundredths of a decibel to the gains of the two channels.
void HostAudioGains(int32_t volume, int32_t pan, float* left, float* right);

// Checks a PCM format the mixer can play: 1 or 2 channels, 8 or 16 bits, the
// block alignment they give, and a rate the platform accepts.
bool HostAudioFormatPlayable(const WAVEFORMATEX& format);
// PCM, plain or in the extensible form (whose extra bytes must follow the
// structure in memory) with every bit of its samples valid.
bool HostAudioFormatIsPcm(const WAVEFORMATEX& format);

// Stereo frames at the output rate that bytes of the format become.
uint64_t HostAudioConvertedFrames(const WAVEFORMATEX& format, uint64_t bytes);

// Converts samples of a playable format to stereo 16-bit frames at the output
// rate. Another rate goes through a windowed-sinc filter that keeps its images
// and what would fold back 80 dB down; the samples are taken as one period of
// a loop, so that a looping buffer's seam is as smooth as its middle. The
// work is bounded by the larger of the source and the output (the filter's
// taps widen with the rate as the output shrinks), and what is held beside
// them by the highest rate; the answer says how much of each it took.
struct HostAudioConvertCost {
    uint64_t weightSets = 0; // the filter's phases worked out
    uint64_t heldFloats = 0; // weights and source floats held beside the source and the output
    uint64_t products = 0;   // multiply-adds of the filter
};
HostAudioConvertCost HostAudioConvert(const WAVEFORMATEX& format, const uint8_t* data, size_t bytes,
                                      std::vector<int16_t>& out);
