/*
 * Turns a WAVE recording into interleaved stereo samples and derives loudness, spectrum, click and
 * level figures from them. ReadAudioMix fills the AudioMix that the measures then read without
 * changing it, so they share no state and can run in any order. Positions are frames, so frame f
 * has its samples at 2 * f and 2 * f + 1, and each measure cuts an end beyond the recording back
 * to its length. The two spectral measures go through AudioFft, the cut measure uses
 * AudioLargestStep, and MeasureAudioLevel builds two new mixes that it weighs with
 * AudioWindowLoudness by way of LongWindowLoudness.
 */
#include "AudioMeasures.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>

#include "engine/platform/RiffWave.h"
#include "host/audio/HostAudioMixer.h"

namespace {

// Kept as a double so that divisions such as kRate / kFftSize keep their fraction; frame counts
// are cast back to size_t, which drops it.
constexpr double kRate = HOST_AUDIO_RATE;
constexpr int kFullScale = 32767;

constexpr size_t kFftSize = 512;
constexpr double kLineLowHz = 150.0;
constexpr double kLineHighHz = 10000.0;
// A Hann window spreads a steady tone over neighbouring bins. These bins on either side are kept
// out of the median so that a line does not raise the level it is compared with.
constexpr size_t kLineOwnBins = 2;
constexpr size_t kBandMinBins = 8;
// A band is weighed against at least this many others.
constexpr size_t kBandMinAround = 4;

constexpr double kCutSilenceSeconds = 0.01;
constexpr double kCutFadeSeconds = 0.005;

// The filters settle on this much before a window measured ungated.
constexpr double kSettleSeconds = 0.1;
// A window longer than libebur128's default for short-term loudness (3 s)
// is asked for.
constexpr unsigned long kDefaultWindowMs = 3000;

// Takes an amplitude ratio, hence the factor 20: 0.5 gives about -6 dB. Zero has no logarithm and
// gives -200, the floor used for silence throughout.
double Decibels(double ratio) { return ratio > 0.0 ? 20.0 * std::log10(ratio) : -200.0; }

} // namespace

// The length must be a power of two, since both the reordering and the doubling passes rely on
// halving it. The result is not scaled by the length; the callers here only compare powers from
// the same transform size, so the factor cancels.
void AudioFft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    // Puts the elements in bit-reversed order, with j counting upwards from its top bit. For n =
    // 8, j runs 0, 4, 2, 6, 1, 5, 3, 7 as i runs 0 to 7.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        // Each pair comes up twice, once from either side; swapping only when i < j keeps the
        // second visit from undoing the first.
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    // Joins transforms of len / 2 into transforms of len, in place. Both u and v must be read
    // before either slot is written.
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// On a failure *out is left as it was, because its samples are touched only by the conversion at
// the end.
bool ReadAudioMix(const std::string& path, bool asPlayed, AudioMix* out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CRiffWave wave;
    if (FAILED(wave.OpenMemory(bytes.data(), bytes.size()))) {
        return false;
    }
    const WAVEFORMATEX* format = wave.GetFormat();
    if (!format || !HostAudioFormatPlayable(*format)) {
        return false;
    }
    if (!asPlayed && (format->nChannels != 2 || format->wBitsPerSample != 16 || format->nSamplesPerSec != kRate)) {
        return false;
    }
    std::vector<uint8_t> data(wave.GetSize());
    uint32_t read = 0;
    if (FAILED(wave.Read(data.data(), static_cast<uint32_t>(data.size()), &read))) {
        return false;
    }
    // Converts the count actually read, not the buffer's size, so a short read adds no zero bytes
    // to the mix.
    HostAudioConvert(*format, data.data(), read, out->samples);
    return true;
}

AudioSpanFigures MeasureAudioSpan(const AudioMix& mix, size_t from, size_t to)
{
    AudioSpanFigures figures;
    to = std::min(to, mix.Frames());
    if (from >= to) {
        return figures;
    }
    // Comes to 29204, so samples of magnitude 29205 and up are counted as over -1 dBFS.
    const int minusOne = static_cast<int>(32768.0 * std::pow(10.0, -1.0 / 20.0));
    // Walks samples rather than frames, so both channels count separately. The magnitude is taken
    // as an int because -32768 has no positive 16-bit counterpart; the peak can therefore be
    // 32768.
    for (size_t i = 2 * from; i < 2 * to; ++i) {
        const int v = std::abs(static_cast<int>(mix.samples[i]));
        figures.peak = std::max(figures.peak, v);
        figures.fullScale += v >= kFullScale ? 1 : 0;
        figures.overMinusOne += v > minusOne ? 1 : 0;
    }
    ebur128_state* state = ebur128_init(2, static_cast<unsigned long>(kRate),
                                        EBUR128_MODE_I | EBUR128_MODE_S | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);
    if (!state) {
        return figures;
    }
    // Fed a tenth of a second at a time, the loudest short-term loudness is
    // read once three seconds have been heard.
    const size_t block = static_cast<size_t>(kRate / 10);
    for (size_t at = from; at < to; at += block) {
        const size_t n = std::min(block, to - at);
        ebur128_add_frames_short(state, mix.samples.data() + 2 * at, n);
        double shortTerm = 0.0;
        // At 22050 Hz a block is 2205 frames, so the first reading comes after the 30th block.
        // Earlier the three-second window would still be partly empty and read too low.
        if (at + n - from >= 3 * static_cast<size_t>(kRate) &&
            ebur128_loudness_shortterm(state, &shortTerm) == EBUR128_SUCCESS && std::isfinite(shortTerm)) {
            figures.loudestShortTerm = std::max(figures.loudestShortTerm, shortTerm);
        }
    }
    double value = 0.0;
    // Silence gives a loudness of minus infinity; the finite check then leaves the default of -200
    // in place.
    if (ebur128_loudness_global(state, &value) == EBUR128_SUCCESS && std::isfinite(value)) {
        figures.loudness = value;
    }
    ebur128_loudness_range(state, &figures.range);
    double left = 0.0;
    double right = 0.0;
    ebur128_true_peak(state, 0, &left);
    ebur128_true_peak(state, 1, &right);
    figures.truePeak = Decibels(std::max(left, right));
    ebur128_destroy(&state);
    return figures;
}

double AudioWindowLoudness(const AudioMix& mix, size_t from, size_t to)
{
    to = std::min(to, mix.Frames());
    if (from >= to) {
        return -200.0;
    }
    ebur128_state* state = ebur128_init(2, static_cast<unsigned long>(kRate), EBUR128_MODE_S);
    if (!state) {
        return -200.0;
    }
    // Whole milliseconds, rounded down: 2205 frames give 100. The lower bound of 1 keeps a span of
    // a few frames from asking for an empty window.
    const unsigned long windowMs = std::max(1ul, static_cast<unsigned long>((to - from) * 1000.0 / kRate));
    if (windowMs > kDefaultWindowMs) {
        ebur128_set_max_window(state, windowMs);
    }
    // Near the start of the recording there may be less than the full settling time before the
    // window, so only the frames that exist are used.
    const size_t settle = std::min(from, static_cast<size_t>(kSettleSeconds * kRate));
    ebur128_add_frames_short(state, mix.samples.data() + 2 * (from - settle), to - from + settle);
    double value = -200.0;
    // The library measures the last windowMs of what it was fed. The settling frames came first,
    // so they shape the filters' state but fall outside the window.
    ebur128_loudness_window(state, windowMs, &value);
    ebur128_destroy(&state);
    return std::isfinite(value) ? value : -200.0;
}

std::vector<AudioLine> AudioSpectralLines(const AudioMix& mix, size_t from, size_t to)
{
    std::vector<AudioLine> lines;
    to = std::min(to, mix.Frames());
    if (to < from + kFftSize) {
        return lines;
    }
    std::vector<double> power(kFftSize / 2 + 1, 0.0);
    std::vector<std::complex<double>> a(kFftSize);
    // Windows advance by half their length, and a remainder too short for a whole window is not
    // measured. The array is refilled each time because AudioFft overwrites it.
    for (size_t at = from; at + kFftSize <= to; at += kFftSize / 2) {
        for (size_t i = 0; i < kFftSize; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / kFftSize);
            const size_t f = at + i;
            a[i] = w * (mix.samples[2 * f] + mix.samples[2 * f + 1]) * 0.5;
        }
        AudioFft(a);
        for (size_t k = 0; k < power.size(); ++k) {
            // The sum is not divided by the number of windows, since only ratios between bins are
            // used below.
            power[k] += std::norm(a[k]);
        }
    }
    const double binHz = kRate / kFftSize;
    // The distance to a third of an octave above a bin, as a share of its number: about 0.26, so
    // bin 100 reaches 25 bins either way while bin 4 falls back on the minimum of 8.
    const double third = std::pow(2.0, 1.0 / 3.0) - 1.0;
    for (size_t k = 1; k + 1 < power.size(); ++k) {
        const double hz = static_cast<double>(k) * binHz;
        if (hz < kLineLowHz || hz > kLineHighHz || power[k] < power[k - 1] || power[k] < power[k + 1]) {
            continue;
        }
        const size_t reach = std::max(kBandMinBins, static_cast<size_t>(static_cast<double>(k) * third));
        std::vector<double> band;
        // Starts at bin 1 at the lowest, leaving out the constant offset. For bin 4 the band is
        // bins 1 and 7 to 12. The own-bin test adds to j instead of subtracting from k, as an
        // unsigned difference would wrap for low bins.
        for (size_t j = k > reach ? k - reach : 1; j <= std::min(k + reach, power.size() - 1); ++j) {
            if (j + kLineOwnBins < k || j > k + kLineOwnBins) {
                band.push_back(power[j]);
            }
        }
        // Only the middle element needs its sorted place. The median is used because other strong
        // lines in the band hardly move it, as they would a mean.
        std::nth_element(band.begin(), band.begin() + static_cast<std::ptrdiff_t>(band.size() / 2), band.end());
        const double median = band[band.size() / 2];
        lines.push_back({hz, median > 0.0 ? 10.0 * std::log10(power[k] / median) : 200.0});
    }
    std::sort(lines.begin(), lines.end(), [](const AudioLine& x, const AudioLine& y) { return x.excess > y.excess; });
    return lines;
}

AudioBandPeak MeasureAudioBandPeak(const AudioMix& mix, size_t from, size_t to)
{
    AudioBandPeak peak;
    to = std::min(to, mix.Frames());
    if (to <= from + kFftSize) {
        return peak;
    }
    const size_t frames = to - from;
    // Rounds the length up to a power of two for AudioFft. The frames beyond the span stay zero,
    // and the Hann window spans only the real frames, so it fades out before the padding.
    size_t n = 1;
    while (n < frames) {
        n <<= 1;
    }
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < frames; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / frames);
        const size_t f = from + i;
        a[i] = w * (mix.samples[2 * f] + mix.samples[2 * f + 1]) * 0.5;
    }
    AudioFft(a);
    const double binHz = kRate / static_cast<double>(n);
    // The power of each sixth of an octave, centred a twelfth of an octave
    // apart.
    const double half = std::pow(2.0, 1.0 / 12.0);
    std::vector<double> centre, power;
    // Each band reaches a twelfth of an octave either side of its centre, so neighbours overlap by
    // half and a hump on one band's edge lies near the middle of the next.
    for (double hz = kLineLowHz; hz <= kLineHighHz; hz *= half) {
        const size_t lo = static_cast<size_t>(std::ceil(hz / half / binHz));
        const size_t hi = std::min(n / 2, static_cast<size_t>(std::floor(hz * half / binHz)));
        double sum = 0.0;
        for (size_t k = lo; k <= hi; ++k) {
            sum += std::norm(a[k]);
        }
        centre.push_back(hz);
        power.push_back(sum);
    }
    for (size_t b = 0; b < power.size(); ++b) {
        std::vector<double> around;
        for (size_t j = 0; j < power.size(); ++j) {
            const double octaves = std::fabs(std::log2(centre[j] / centre[b]));
            // Centres are a twelfth apart, so this takes those 3 to 12 steps away and skips the
            // nearer ones that may share the hump. The small tolerance stops rounding from
            // deciding the cases at exactly 2 and 12 steps.
            if (octaves > 1.0 / 6.0 + 1e-9 && octaves <= 1.0 + 1e-9) {
                around.push_back(power[j]);
            }
        }
        if (around.size() < kBandMinAround) {
            continue;
        }
        std::nth_element(around.begin(), around.begin() + static_cast<std::ptrdiff_t>(around.size() / 2), around.end());
        const double median = around[around.size() / 2];
        const double over = median > 0.0 ? 10.0 * std::log10(power[b] / median) : (power[b] > 0.0 ? 200.0 : 0.0);
        // The first band measured is taken whatever its excess, which may be negative; on a tie
        // the lower frequency stays.
        if (!peak.found || over > peak.excess) {
            peak.found = true, peak.hz = centre[b], peak.excess = over;
        }
    }
    return peak;
}

// Starts at frame 1 at the earliest because each frame is compared with the one before it, which
// may lie just ahead of the window. When no sample changes, *where is not written, so the caller
// must set it first.
int AudioLargestStep(const AudioMix& mix, size_t from, size_t to, size_t* where)
{
    int largest = 0;
    for (size_t f = std::max<size_t>(from, 1); f < std::min(to, mix.Frames()); ++f) {
        for (int c = 0; c < 2; ++c) {
            const int step = std::abs(mix.samples[2 * f + c] - mix.samples[2 * (f - 1) + c]);
            if (step > largest) {
                largest = step;
                *where = f;
            }
        }
    }
    return largest;
}

AudioCut MeasureAudioCut(const AudioMix& mix, size_t from, size_t to)
{
    AudioCut cut;
    const size_t run = static_cast<size_t>(kCutSilenceSeconds * kRate);
    to = std::min(to, mix.Frames());
    size_t silent = 0;
    for (size_t f = from; f < to; ++f) {
        silent = mix.samples[2 * f] == 0 && mix.samples[2 * f + 1] == 0 ? silent + 1 : 0;
        // A silence that begins with the window cuts nothing.
        if (silent == run && f + 1 - run > from) {
            cut.found = true;
            cut.at = f + 1 - run;
            break;
        }
    }
    if (!cut.found) {
        return cut;
    }
    cut.into = std::max(std::abs(static_cast<int>(mix.samples[2 * cut.at - 2])),
                        std::abs(static_cast<int>(mix.samples[2 * cut.at - 1])));
    const size_t fade = static_cast<size_t>(kCutFadeSeconds * kRate);
    const size_t second = static_cast<size_t>(kRate);
    const size_t fadeFrom = cut.at > fade ? cut.at - fade : 0;
    size_t where = 0;
    // Ends before the cut, so the drop to zero itself is not counted here; it is held in cut.into.
    // Comparing the three figures shows whether that drop stands out from the sound's own
    // movement.
    cut.fading = AudioLargestStep(mix, fadeFrom, cut.at, &where);
    cut.before = AudioLargestStep(mix, fadeFrom > second ? fadeFrom - second : 0, fadeFrom, &where);
    return cut;
}

// Both channels share one gain, the sum of products over the sound's own energy: a mix holding
// exactly half the sound gives 0.5. A window that opens before start, an empty sound or a silent
// one gives 0.
double AudioProjection(const AudioMix& mix, const AudioMix& sound, size_t start, size_t from, size_t to)
{
    double dot = 0.0;
    double norm = 0.0;
    const size_t length = sound.Frames();
    if (length == 0 || from < start) {
        return 0.0;
    }
    for (size_t f = from; f < std::min(to, mix.Frames()); ++f) {
        const size_t k = (f - start) % length;
        for (int c = 0; c < 2; ++c) {
            const double e = sound.samples[2 * k + c];
            dot += mix.samples[2 * f + c] * e;
            norm += e * e;
        }
    }
    return norm > 0.0 ? dot / norm : 0.0;
}

namespace {

// The ungated loudness of a whole mix of any length, as the power mean of
// windows of up to 2 s (libebur128's window of the length asked for takes
// memory by the millisecond).
double LongWindowLoudness(const AudioMix& mix)
{
    const size_t window = static_cast<size_t>(2.0 * kRate);
    double power = 0.0;
    for (size_t at = 0; at < mix.Frames(); at += window) {
        const size_t end = std::min(mix.Frames(), at + window);
        const double l = AudioWindowLoudness(mix, at, end);
        // Loudness is turned back into power and weighted by frames, so a short last window counts
        // only for its length. Two equal windows at -20 and -30 average to about -22.6, not -25.
        power += static_cast<double>(end - at) * std::pow(10.0, l / 10.0);
    }
    return mix.Frames() && power > 0.0 ? 10.0 * std::log10(power / static_cast<double>(mix.Frames())) : -200.0;
}

} // namespace

AudioLevel MeasureAudioLevel(const AudioMix& mix, const AudioMix& sound, const std::vector<size_t>& starts, bool loop,
                             size_t from, size_t to, size_t slack)
{
    AudioLevel level;
    const size_t length = sound.Frames();
    to = std::min(to, mix.Frames());
    if (length == 0 || from >= to || starts.empty()) {
        return level;
    }
    // The laid sound over [from, to) and which frames it covers.
    std::vector<double> laid(2 * (to - from), 0.0);
    std::vector<uint8_t> covered(to - from, 0);
    // The fit compares at most the sound's first second, which bounds the work: each start costs
    // up to 2 * slack + 1 positions times this many frames.
    const size_t fitFrames = std::min<size_t>(length, static_cast<size_t>(kRate));
    for (size_t start : starts) {
        size_t best = start;
        double bestDot = -1.0;
        // The lower end stops at 0 because the subtraction is unsigned. If the recording ends too
        // soon for any position to fit, the start stays where it was given.
        for (size_t at = start > slack ? start - slack : 0; at <= start + slack && at + fitFrames <= mix.Frames();
             ++at) {
            double dot = 0.0;
            for (size_t k = 0; k < fitFrames; ++k) {
                dot += static_cast<double>(mix.samples[2 * (at + k)]) * sound.samples[2 * k] +
                       static_cast<double>(mix.samples[2 * (at + k) + 1]) * sound.samples[2 * k + 1];
            }
            if (dot > bestDot) {
                bestDot = dot, best = at;
            }
        }
        const size_t end = loop ? to : std::min(to, best + length);
        // A sound that began before the window is joined partway: with best 1000 and from 1500 the
        // first frame laid is its frame 500. Overlapping starts add up, which is why the laid
        // sound is held as doubles.
        for (size_t f = std::max(best, from); f < end; ++f) {
            const size_t k = (f - best) % length;
            laid[2 * (f - from)] += sound.samples[2 * k];
            laid[2 * (f - from) + 1] += sound.samples[2 * k + 1];
            covered[f - from] = 1;
        }
        if (loop) {
            break;
        }
    }
    double dot = 0.0, norm = 0.0;
    for (size_t i = 0; i < laid.size(); ++i) {
        dot += mix.samples[2 * from + i] * laid[i];
        norm += laid[i] * laid[i];
    }
    // Nothing audible was laid inside the window, so there is no gain to solve for and found stays
    // false.
    if (norm <= 0.0) {
        return level;
    }
    level.gain = dot / norm;
    AudioMix heard, bed;
    for (size_t f = 0; f < covered.size(); ++f) {
        // Uncovered frames are left out of both mixes, so the sound and the bed are weighed over
        // the same moments and pauses between starts lower neither.
        if (!covered[f]) {
            continue;
        }
        for (int c = 0; c < 2; ++c) {
            const double s = level.gain * laid[2 * f + c];
            // The bed is what remains of the mix: a sample of 5000 with a laid 8000 at gain 0.5
            // splits into 4000 heard and 1000 bed. Both are clamped since either may pass the
            // 16-bit range.
            const double rest = mix.samples[2 * (from + f) + c] - s;
            heard.samples.push_back(static_cast<int16_t>(std::clamp(std::lround(s), -32768l, 32767l)));
            bed.samples.push_back(static_cast<int16_t>(std::clamp(std::lround(rest), -32768l, 32767l)));
        }
    }
    level.found = true;
    level.seconds = static_cast<double>(heard.Frames()) / kRate;
    level.level = LongWindowLoudness(heard);
    level.bed = LongWindowLoudness(bed);
    return level;
}
