// Tests of sound run the null audio output on the virtual clock: every second
// of the clock is exactly 22050 frames of mix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/audio/HostAudio.h"
#include "host/os/HostClock.h"

class AudioTestClock {
public:
    AudioTestClock()
    {
        m_WasVirtual = HostClockIsVirtual();
        m_Micros = HostClockMicros();
        HostClockUseVirtual(true);
        HostClockSetMicros(0);
        HostAudioSelectOutput(HostAudioOutput::Null);
    }
    ~AudioTestClock()
    {
        HostAudioSelectOutput(HostAudioOutput::Sdl);
        HostClockSetMicros(m_Micros);
        HostClockUseVirtual(m_WasVirtual);
    }
    AudioTestClock(const AudioTestClock&) = delete;
    AudioTestClock& operator=(const AudioTestClock&) = delete;

    // Moves the clock on by a number of milliseconds (a multiple of 100 gives
    // whole frames).
    static void Advance(uint32_t ms) { HostClockAdvanceMicros(static_cast<uint64_t>(ms) * 1000); }

private:
    bool m_WasVirtual = false;
    uint64_t m_Micros = 0;
};

// A sound stopped or released while it plays fades out in the mix over 5 ms
// of frames after the moment it stopped.
constexpr size_t kStopFadeFrames = 110;
// A sound that starts at a sample other than 0 rises from silence over as
// many frames.
constexpr size_t kStartEaseFrames = 110;

// The peak of the absolute sample values of one channel (0 left, 1 right) of
// interleaved stereo, over frames [first, last).
inline int PeakOf(const std::vector<int16_t>& mix, size_t first, size_t last, int channel)
{
    int peak = 0;
    for (size_t f = first; f < last && 2 * f + 1 < mix.size(); ++f) {
        int v = mix[2 * f + channel];
        peak = v < 0 ? (-v > peak ? -v : peak) : (v > peak ? v : peak);
    }
    return peak;
}
