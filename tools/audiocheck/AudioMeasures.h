// The measures audiocheck takes of a recording of the game's mix: stereo
// 16-bit frames at the output rate (22050 Hz), positions in frames.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// An in-place radix-2 FFT of a power-of-two length.
void AudioFft(std::vector<std::complex<double>>& a);

struct AudioMix {
    std::vector<int16_t> samples; // interleaved stereo
    size_t Frames() const { return samples.size() / 2; }
};

// A WAVE file read through the game's own reader. As the mixer plays it:
// any playable format, converted to stereo 16-bit frames at the output
// rate. Otherwise only a file already in that format is taken.
bool ReadAudioMix(const std::string& path, bool asPlayed, AudioMix* out);

// The figures of frames [from, to): the sample peak, the samples at full
// scale (|s| >= 32767) and over -1 dBFS, and the ITU-R BS.1770 figures
// libebur128 gives: the true peak (dBTP), the integrated loudness (LUFS),
// the loudness range (LU) and the loudest short-term loudness (LUFS).
struct AudioSpanFigures {
    int peak = 0;
    size_t fullScale = 0;
    size_t overMinusOne = 0;
    double truePeak = -200.0;
    double loudness = -200.0;
    double range = 0.0;
    double loudestShortTerm = -200.0;
};
AudioSpanFigures MeasureAudioSpan(const AudioMix& mix, size_t from, size_t to);

// The loudness of frames [from, to) as one window: K-weighted and ungated
// (LUFS), the filters settled on up to 100 ms before it.
double AudioWindowLoudness(const AudioMix& mix, size_t from, size_t to);

// The lines of the spectrum of frames [from, to) (the two channels' mean)
// between 150 Hz and 10 kHz, strongest first: each local top of the
// averaged spectrum (Hann windows of 512 frames, 43 Hz apart, half
// overlapped) and how far it stands over the median of the band around it
// (a third of an octave either side, at least 8 bins, less its own 2 bins).
struct AudioLine {
    double hz = 0.0;
    double excess = 0.0; // dB
};
std::vector<AudioLine> AudioSpectralLines(const AudioMix& mix, size_t from, size_t to);

// The strongest hump of the spectrum of frames [from, to) (the two
// channels' mean, one Hann-windowed FFT of the whole span) between 150 Hz and
// 10 kHz: the power of each sixth of an octave (centred a twelfth of an
// octave apart) against the median of those from a sixth of an octave to an
// octave either side of it. A sound restarted at a steady rate (the count
// tick, every frame step) is a comb of lines whatever it is; their powers
// summed by the band are the sound's own colour, and a ring in it stands out
// as a hump.
struct AudioBandPeak {
    bool found = false;
    double hz = 0.0;
    double excess = 0.0; // dB
};
AudioBandPeak MeasureAudioBandPeak(const AudioMix& mix, size_t from, size_t to);

// The largest step from one sample to the next of either channel over
// frames [from, to), and where it ends.
int AudioLargestStep(const AudioMix& mix, size_t from, size_t to, size_t* where);

// A cut into silence in frames [from, to): where the first 10 ms of
// digital silence begin, the step of the last sample before it to 0, the
// largest step of the 5 ms before it and of the second before those.
struct AudioCut {
    bool found = false;
    size_t at = 0;
    int into = 0;
    int fading = 0;
    int before = 0;
};
AudioCut MeasureAudioCut(const AudioMix& mix, size_t from, size_t to);

// How much of a sound the mix holds over frames [from, to): the gain of
// the least-squares fit of the sound's frames, laid from start on and
// looping, to the mix.
double AudioProjection(const AudioMix& mix, const AudioMix& sound, size_t start, size_t from, size_t to);

// The level of a sound in the mix against the rest of it: the sound's
// frames laid at each start (played once through, or with loop from the
// one start on, looping), each start moved to where the sound fits the mix
// best within `slack` frames of it (a start is known to the step it fell
// in); the least-squares gain of all of it to the mix; and over the frames
// it covers inside [from, to), the loudness (LUFS, ungated) of the sound at
// that gain and of the mix less it, the bed.
struct AudioLevel {
    bool found = false;
    double gain = 0.0;
    double level = -200.0;
    double bed = -200.0;
    double seconds = 0.0; // the frames covered
};
AudioLevel MeasureAudioLevel(const AudioMix& mix, const AudioMix& sound, const std::vector<size_t>& starts, bool loop,
                             size_t from, size_t to, size_t slack);
