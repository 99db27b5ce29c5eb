// Measures a recording of the game's mix (the driver's --audio-record) and
// prints every figure, each checked one beside its limit; exits 1 when one
// is outside it, 2 when the arguments or the files cannot be used.
//
//   audiocheck MIX.wav [--name NAME] [--span FROM TO] [--loudness]
//              [--voice AT FILE BED]... [--count-up FROM TO] [--cut FROM TO]
//              [--gone AT FILE START]... [--level FILE FROM TO LOW HIGH STARTS]...
//              [--loop-level FILE FROM TO LOW HIGH START]... [--quietest FROM TO FLOOR]...
//              [--through FILE STARTS FLOOR]...
//
// Positions are frames of the recording (22050 a second), as the driver
// prints them. Over the span (the whole recording by default): no sample at
// full scale, the true peak at -1 dBTP or under, and with --loudness the
// integrated loudness within -23 +- 2 LUFS; the sample peak, the samples
// over -1 dBFS, the loudness range and the loudest three seconds are
// printed beside them.
//
// --voice: a voice (the sound file FILE) started at AT is heard: over its
// length the mix is at least 3 LU louder than in the half second before BED
// (the start of the first voice of the catch shown, so that the bed is the
// music and ambience under it).
// --count-up: the catch panel's count-up over [FROM, TO) is no tone or
// buzz: no line of its spectrum stands more than 15 dB over the band around
// it; and the comb the tick makes, restarted every frame step, has no ring
// in it: no sixth of an octave of the count-up stands more than 6 dB over
// the octave around it.
// --cut: where the sound in [FROM, TO) is cut off into a silence (the menu
// music as an outing loads), the last sample before the silence steps to it
// no further than the end of a 5 ms ramp from full scale (298).
// --gone: the looping sound FILE, started at START, has left the mix 100 ms
// after AT: what of it the mix holds then is at least 30 dB under what it
// held in the second before AT.
// --level: the sound FILE, played once from each of STARTS (a list of
// positions split by commas, as the driver printed them), stands LOW to
// HIGH dB against the rest of the mix (the bed) over the frames it plays in
// [FROM, TO). --loop-level: the same of FILE looping from START.
// --quietest: something is heard all through [FROM, TO): no 400 ms window
// of it is quieter than FLOOR LUFS (digital silence reads -200).
// --through: the sound FILE, played once from each of STARTS, is heard all
// through, gaps and all: no 100 ms window of the mix over its length, less
// 100 ms at either end, is quieter than FLOOR LUFS.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AudioMeasures.h"

namespace {

constexpr double kRate = 22050.0;
constexpr double kTruePeakLimit = -1.0;    // dBTP
constexpr double kLoudnessTarget = -23.0;  // LUFS
constexpr double kLoudnessTolerance = 2.0; // LU
constexpr double kVoiceOverBed = 3.0;      // LU
constexpr double kBedSeconds = 0.5;
constexpr double kToneLineLimit = 15.0; // dB over the band around a line
constexpr double kToneBandLimit = 6.0;  // dB, a sixth of an octave over the octave around it
constexpr int kCutStepLimit = 300;
constexpr double kGoneLimit = -30.0; // dB
constexpr double kGoneAfterSeconds = 0.1;
constexpr double kGoneWindowSeconds = 1.0;
// A start printed by the driver is the end of the step the sound began in.
constexpr size_t kStartSlack = 800;
constexpr double kQuietWindowSeconds = 0.4;
constexpr double kThroughWindowSeconds = 0.1;

int g_Failures = 0;
std::string g_Name;

std::string Format(const char* format, double a = 0, double b = 0, double c = 0, double d = 0, double e = 0)
{
    char text[256];
    std::snprintf(text, sizeof text, format, a, b, c, d, e);
    return text;
}

void Figure(const std::string& text) { std::printf("audiocheck: %s: %s\n", g_Name.c_str(), text.c_str()); }

void Checked(const std::string& text, bool ok)
{
    Figure(text + (ok ? " ok" : " FAIL"));
    g_Failures += ok ? 0 : 1;
}

double Seconds(size_t frame) { return static_cast<double>(frame) / kRate; }

std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

AudioMix ReadSound(const std::string& path)
{
    AudioMix sound;
    if (!ReadAudioMix(path, true, &sound) || sound.Frames() == 0) {
        std::fprintf(stderr, "audiocheck: cannot read %s\n", path.c_str());
        std::exit(2);
    }
    return sound;
}

void CheckSpan(const AudioMix& mix, size_t from, size_t to, bool checkLoudness)
{
    const AudioSpanFigures f = MeasureAudioSpan(mix, from, to);
    Figure(Format("%.1f s to %.1f s", Seconds(from), Seconds(to)));
    Checked(Format("samples at full scale %.0f (limit 0)", static_cast<double>(f.fullScale)), f.fullScale == 0);
    Figure(Format("sample peak %.2f dBFS, %.0f samples over -1 dBFS", 20.0 * std::log10(f.peak / 32768.0 + 1e-12),
                  static_cast<double>(f.overMinusOne)));
    Checked(Format("true peak %.2f dBTP (limit %.1f)", f.truePeak, kTruePeakLimit), f.truePeak <= kTruePeakLimit);
    const std::string loudness = Format("integrated loudness %.1f LUFS", f.loudness);
    if (checkLoudness) {
        Checked(loudness + Format(" (limit %.0f +- %.0f)", kLoudnessTarget, kLoudnessTolerance),
                std::fabs(f.loudness - kLoudnessTarget) <= kLoudnessTolerance);
    } else {
        Figure(loudness);
    }
    Figure(Format("loudness range %.1f LU, loudest 3 s %.1f LUFS", f.range, f.loudestShortTerm));
}

void CheckVoice(const AudioMix& mix, size_t at, const std::string& file, size_t bed)
{
    const AudioMix voice = ReadSound(file);
    const size_t bedFrames = static_cast<size_t>(kBedSeconds * kRate);
    const size_t end = std::min(at + voice.Frames(), mix.Frames());
    if (at >= end || bed < bedFrames || bed > mix.Frames()) {
        Checked(Format("voice at %.2f s lies outside the recording", Seconds(at)), false);
        return;
    }
    const double heard = AudioWindowLoudness(mix, at, end);
    const double under = AudioWindowLoudness(mix, bed - bedFrames, bed);
    Checked(BaseName(file) +
                Format(" at %.2f s: %.1f LUFS over its %.2f s, %+.1f LU over the bed before it", Seconds(at), heard,
                       Seconds(end - at), heard - under) +
                Format(" (%.1f LUFS; limit %+.0f)", under, kVoiceOverBed),
            heard - under >= kVoiceOverBed);
}

void CheckCountUp(const AudioMix& mix, size_t from, size_t to)
{
    const std::vector<AudioLine> lines = AudioSpectralLines(mix, from, to);
    const AudioBandPeak hump = MeasureAudioBandPeak(mix, from, to);
    if (lines.empty() || !hump.found) {
        Checked(Format("count-up at %.2f s is too short to measure", Seconds(from)), false);
        return;
    }
    const AudioSpanFigures f = MeasureAudioSpan(mix, from, to);
    std::string text = Format("count-up %.2f s to %.2f s (sample peak %.1f dBFS): strongest lines", Seconds(from),
                              Seconds(to), 20.0 * std::log10(f.peak / 32768.0 + 1e-12));
    for (size_t i = 0; i < std::min<size_t>(3, lines.size()); ++i) {
        text += Format(" %.0f Hz %+.1f dB", lines[i].hz, lines[i].excess);
    }
    Checked(text + Format(" over the band around them (limit %+.0f)", kToneLineLimit),
            lines[0].excess <= kToneLineLimit);
    // Restarted every frame step, the tick is a comb of lines whatever it
    // sounds like; what must not stand out of it is a ring's tone.
    Checked(Format("count-up's strongest sixth of an octave at %.0f Hz: %+.1f dB over the octave around it", hump.hz,
                   hump.excess) +
                Format(" (limit %+.0f)", kToneBandLimit),
            hump.excess <= kToneBandLimit);
}

void CheckCut(const AudioMix& mix, size_t from, size_t to)
{
    const AudioCut cut = MeasureAudioCut(mix, from, to);
    if (!cut.found) {
        Checked(Format("no cut into silence between %.3f s and %.3f s", Seconds(from), Seconds(to)), false);
        return;
    }
    Checked(Format("cut at %.3f s: steps %.0f into the silence (limit %.0f); at most %.0f in the 5 ms before it, ",
                   Seconds(cut.at), cut.into, kCutStepLimit, cut.fading) +
                Format("%.0f in the second before that", cut.before),
            cut.into <= kCutStepLimit);
}

void CheckGone(const AudioMix& mix, size_t at, const std::string& file, size_t start)
{
    const AudioMix sound = ReadSound(file);
    const size_t window = static_cast<size_t>(kGoneWindowSeconds * kRate);
    const size_t after = at + static_cast<size_t>(kGoneAfterSeconds * kRate);
    if (start > at || at - start < window || after + window > mix.Frames()) {
        Checked(Format("%.2f s: the second before or after lies outside the sound or the recording", Seconds(at)),
                false);
        return;
    }
    const double was = AudioProjection(mix, sound, start, at - window, at);
    const double left = AudioProjection(mix, sound, start, after, after + window);
    const double db = std::fabs(was) > 0.0 ? 20.0 * std::log10(std::fabs(left) / std::fabs(was) + 1e-12) : 0.0;
    Checked(
        BaseName(file) +
            Format(" started at %.3f s, cut at %.3f s: at a gain of %.3f before, ", Seconds(start), Seconds(at), was) +
            Format("%+.1f dB of that from 100 ms after (limit %+.0f)", db, kGoneLimit),
        db <= kGoneLimit && std::fabs(was) > 0.01);
}

void CheckLevel(const AudioMix& mix, const std::string& file, size_t from, size_t to, double low, double high,
                const std::vector<size_t>& starts, bool loop)
{
    const AudioMix sound = ReadSound(file);
    const AudioLevel l = MeasureAudioLevel(mix, sound, starts, loop, from, to, kStartSlack);
    if (!l.found) {
        Checked(BaseName(file) + Format(" is not laid in %.2f s to %.2f s", Seconds(from), Seconds(to)), false);
        return;
    }
    const std::string played =
        loop ? std::string(" looping") : Format(" played %.0f times", static_cast<double>(starts.size()));
    Checked(
        BaseName(file) + played + Format(" over %.1f s: %.1f LUFS (gain %.3f), ", l.seconds, l.level, l.gain) +
            Format("%+.1f dB against the bed of %.1f LUFS (limit %+.0f to %+.0f)", l.level - l.bed, l.bed, low, high),
        l.level - l.bed >= low && l.level - l.bed <= high);
}

// The quietest window of a length over [from, to), a quarter window apart,
// and where it begins.
double Quietest(const AudioMix& mix, size_t from, size_t to, size_t window, size_t* at)
{
    double quietest = 0.0;
    *at = from;
    for (size_t f = from; f + window <= to; f += window / 4) {
        const double l = AudioWindowLoudness(mix, f, f + window);
        if (l < quietest) {
            quietest = l, *at = f;
        }
    }
    return quietest;
}

void CheckQuietest(const AudioMix& mix, size_t from, size_t to, double floor)
{
    const size_t window = static_cast<size_t>(kQuietWindowSeconds * kRate);
    to = std::min(to, mix.Frames());
    if (from + window > to) {
        Checked(Format("%.2f s to %.2f s is too short to measure", Seconds(from), Seconds(to)), false);
        return;
    }
    size_t at = from;
    const double quietest = Quietest(mix, from, to, window, &at);
    Checked(Format("%.2f s to %.2f s: the quietest 400 ms (at %.2f s) %.1f LUFS (limit %.0f)", Seconds(from),
                   Seconds(to), Seconds(at), quietest, floor),
            quietest >= floor);
}

void CheckThrough(const AudioMix& mix, const std::string& file, const std::vector<size_t>& starts, double floor)
{
    const AudioMix sound = ReadSound(file);
    const size_t window = static_cast<size_t>(kThroughWindowSeconds * kRate);
    for (size_t start : starts) {
        const size_t from = start + window;
        const size_t to = std::min(start + sound.Frames(), mix.Frames());
        if (to < from + 2 * window) {
            Checked(BaseName(file) + Format(" at %.2f s is too short to measure", Seconds(start)), false);
            continue;
        }
        size_t at = from;
        const double quietest = Quietest(mix, from, to - window, window, &at);
        Checked(BaseName(file) + Format(" at %.2f s: the quietest 100 ms of it (at %.2f s) %.1f LUFS (limit %.0f)",
                                        Seconds(start), Seconds(at), quietest, floor),
                quietest >= floor);
    }
}

bool Number(const char* text, size_t* value)
{
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    *value = static_cast<size_t>(v);
    return end && *end == '\0' && end != text;
}

bool Decibels(const char* text, double* value)
{
    char* end = nullptr;
    *value = std::strtod(text, &end);
    return end && *end == '\0' && end != text;
}

bool Starts(const char* text, std::vector<size_t>* starts)
{
    std::string list = text;
    size_t at = 0;
    while (at <= list.size()) {
        const size_t comma = std::min(list.find(',', at), list.size());
        size_t v = 0;
        if (!Number(list.substr(at, comma - at).c_str(), &v)) {
            return false;
        }
        starts->push_back(v);
        at = comma + 1;
    }
    return !starts->empty();
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: audiocheck MIX.wav [--name NAME] [--span FROM TO] [--loudness]\n"
                 "                  [--voice AT FILE BED]... [--count-up FROM TO] [--cut FROM TO]\n"
                 "                  [--gone AT FILE START]... [--level FILE FROM TO LOW HIGH STARTS]...\n"
                 "                  [--loop-level FILE FROM TO LOW HIGH START]... [--quietest FROM TO FLOOR]...\n"
                 "                  [--through FILE STARTS FLOOR]...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        return Usage();
    }
    AudioMix mix;
    if (!ReadAudioMix(argv[1], false, &mix)) {
        std::fprintf(stderr, "audiocheck: %s is no WAVE file of 22050 Hz stereo 16-bit\n", argv[1]);
        return 2;
    }
    g_Name = argv[1];
    size_t from = 0;
    size_t to = mix.Frames();
    bool loudness = false;
    // The checks of moments, in the order given, after the span's.
    struct Moment {
        std::string verb;
        size_t a = 0;
        size_t b = 0;
        std::string file;
        double low = 0.0;
        double high = 0.0;
        std::vector<size_t> starts;
    };
    std::vector<Moment> moments;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const int left = argc - i - 1;
        Moment m;
        m.verb = arg;
        if (arg == "--name" && left >= 1) {
            g_Name = argv[++i];
        } else if (arg == "--span" && left >= 2 && Number(argv[i + 1], &from) && Number(argv[i + 2], &to)) {
            i += 2;
        } else if (arg == "--loudness") {
            loudness = true;
        } else if ((arg == "--voice" || arg == "--gone") && left >= 3 && Number(argv[i + 1], &m.a) &&
                   Number(argv[i + 3], &m.b)) {
            m.file = argv[i + 2];
            moments.push_back(m);
            i += 3;
        } else if ((arg == "--level" || arg == "--loop-level") && left >= 6 && Number(argv[i + 2], &m.a) &&
                   Number(argv[i + 3], &m.b) && Decibels(argv[i + 4], &m.low) && Decibels(argv[i + 5], &m.high) &&
                   Starts(argv[i + 6], &m.starts)) {
            m.file = argv[i + 1];
            moments.push_back(m);
            i += 6;
        } else if (arg == "--through" && left >= 3 && Starts(argv[i + 2], &m.starts) && Decibels(argv[i + 3], &m.low)) {
            m.file = argv[i + 1];
            moments.push_back(m);
            i += 3;
        } else if (arg == "--quietest" && left >= 3 && Number(argv[i + 1], &m.a) && Number(argv[i + 2], &m.b) &&
                   Decibels(argv[i + 3], &m.low)) {
            moments.push_back(m);
            i += 3;
        } else if ((arg == "--count-up" || arg == "--cut") && left >= 2 && Number(argv[i + 1], &m.a) &&
                   Number(argv[i + 2], &m.b)) {
            moments.push_back(m);
            i += 2;
        } else {
            return Usage();
        }
    }
    to = std::min(to, mix.Frames());
    if (from >= to) {
        std::fprintf(stderr, "audiocheck: the span is empty\n");
        return 2;
    }
    CheckSpan(mix, from, to, loudness);
    for (const Moment& m : moments) {
        if (m.verb == "--voice") {
            CheckVoice(mix, m.a, m.file, m.b);
        } else if (m.verb == "--gone") {
            CheckGone(mix, m.a, m.file, m.b);
        } else if (m.verb == "--level" || m.verb == "--loop-level") {
            CheckLevel(mix, m.file, m.a, m.b, m.low, m.high, m.starts, m.verb == "--loop-level");
        } else if (m.verb == "--quietest") {
            CheckQuietest(mix, m.a, m.b, m.low);
        } else if (m.verb == "--through") {
            CheckThrough(mix, m.file, m.starts, m.low);
        } else if (m.verb == "--count-up") {
            CheckCountUp(mix, m.a, m.b);
        } else {
            CheckCut(mix, m.a, m.b);
        }
    }
    Figure(g_Failures == 0 ? "all within their limits" : Format("%.0f out of their limits", g_Failures));
    return g_Failures == 0 ? 0 : 1;
}
