#include "host/audio/DSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/audio/HostAudioMixer.h"
#include "support/AudioTestClock.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// frames of a sine wave of a frequency and amplitude, at a rate.
std::vector<int16_t> Tone(uint32_t rate, double hz, double amplitude, size_t frames)
{
    std::vector<int16_t> s(frames);
    for (size_t i = 0; i < frames; ++i) {
        s[i] = static_cast<int16_t>(std::lrint(amplitude * std::sin(2.0 * kPi * hz * i / rate)));
    }
    return s;
}

// The level of one frequency in the left channel of interleaved stereo at the
// output rate, relative to a sine of the amplitude, in decibels: a DFT at
// that frequency under a Blackman-Harris window, whose side lobes lie 92 dB
// down.
double LevelAt(const std::vector<int16_t>& mix, double hz, double amplitude)
{
    const size_t n = mix.size() / 2;
    double re = 0.0;
    double im = 0.0;
    double windowSum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double x = 2.0 * kPi * i / (n - 1);
        const double w = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        const double phase = 2.0 * kPi * hz * i / HOST_AUDIO_RATE;
        re += w * mix[2 * i] * std::cos(phase);
        im += w * mix[2 * i] * std::sin(phase);
        windowSum += w;
    }
    const double level = 2.0 * std::sqrt(re * re + im * im) / windowSum;
    return 20.0 * std::log10(std::max(level, 1e-9) / amplitude);
}

WAVEFORMATEX Pcm(uint16_t channels, uint32_t rate, uint16_t bits)
{
    WAVEFORMATEX f;
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = bits;
    f.nBlockAlign = static_cast<uint16_t>(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

// A 16-bit mono buffer at the output rate holding the samples.
IDirectSoundBuffer* SamplesBuffer(IDirectSound8* sound, const std::vector<int16_t>& samples, uint32_t flags)
{
    WAVEFORMATEX format = Pcm(1, 22050, 16);
    DSBUFFERDESC desc;
    desc.dwFlags = flags;
    desc.dwBufferBytes = static_cast<uint32_t>(samples.size() * 2);
    desc.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    EXPECT_EQ(sound->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    if (!buffer) {
        return nullptr;
    }
    void* p = nullptr;
    uint32_t n = 0;
    EXPECT_EQ(buffer->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    std::memcpy(p, samples.data(), n);
    EXPECT_EQ(buffer->Unlock(p, n, nullptr, 0), DS_OK);
    return buffer;
}

// A 16-bit mono buffer at the output rate holding a constant level.
IDirectSoundBuffer* ConstantBuffer(IDirectSound8* sound, int16_t level, uint32_t frames, uint32_t flags)
{
    return SamplesBuffer(sound, std::vector<int16_t>(frames, level), flags);
}

class DSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(DirectSoundCreate8(nullptr, &m_Sound, nullptr), DS_OK);
        ASSERT_EQ(m_Sound->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
        ASSERT_EQ(HostAudioCurrentOutput(), HostAudioOutput::Null);
        HostAudioNullSetRecording(true);
    }
    void TearDown() override
    {
        HostAudioNullSetRecording(false);
        m_Sound->Release();
    }

    IDirectSoundBuffer* Constant(int16_t level, uint32_t frames, uint32_t flags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN)
    {
        return ConstantBuffer(m_Sound, level, frames, flags);
    }

    AudioTestClock m_Clock;
    IDirectSound8* m_Sound = nullptr;
};

TEST(DSoundConvertTest, FormatsBecomeStereo16BitAt22050)
{
    // 8-bit unsigned mono: 128 is silence, each step is 256 in 16 bits.
    {
        WAVEFORMATEX f = Pcm(1, 22050, 8);
        const uint8_t data[] = {128, 255, 0, 129};
        std::vector<int16_t> out;
        HostAudioConvert(f, data, sizeof(data), out);
        EXPECT_EQ(out, (std::vector<int16_t>{0, 0, 32512, 32512, -32768, -32768, 256, 256}));
    }
    // 16-bit stereo passes unchanged; a trailing half frame is dropped.
    {
        WAVEFORMATEX f = Pcm(2, 22050, 16);
        const uint8_t data[] = {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F, 0x55};
        std::vector<int16_t> out;
        HostAudioConvert(f, data, sizeof(data), out);
        EXPECT_EQ(out, (std::vector<int16_t>{1, -1, -32768, 32767}));
    }
    // Half the rate: twice the frames, rounded up.
    {
        WAVEFORMATEX f = Pcm(1, 11025, 16);
        const int16_t data[] = {0, 1000, 2000};
        std::vector<int16_t> out;
        HostAudioConvert(f, reinterpret_cast<const uint8_t*>(data), sizeof(data), out);
        EXPECT_EQ(out.size(), 12u);
    }
    // A slow wave at half the rate comes out as the same wave sampled at the
    // output's times, in between the source frames too.
    {
        WAVEFORMATEX f = Pcm(1, 11025, 16);
        std::vector<int16_t> data = Tone(11025, 100.0, 10000.0, 11025);
        std::vector<int16_t> out;
        HostAudioConvert(f, reinterpret_cast<const uint8_t*>(data.data()), data.size() * 2, out);
        ASSERT_EQ(out.size(), 2u * 22050);
        int worst = 0;
        for (size_t i = 0; i < 22050; ++i) {
            const int expected = static_cast<int>(std::lrint(10000.0 * std::sin(2.0 * kPi * 100.0 * i / 22050.0)));
            worst = std::max(worst, std::abs(out[2 * i] - expected));
        }
        EXPECT_LE(worst, 3);
    }
    // Twice the rate: half the frames.
    {
        WAVEFORMATEX f = Pcm(1, 44100, 16);
        std::vector<int16_t> data(100, 7);
        std::vector<int16_t> out;
        HostAudioConvert(f, reinterpret_cast<const uint8_t*>(data.data()), data.size() * 2, out);
        EXPECT_EQ(out.size(), 100u);
        EXPECT_EQ(out[99], 7);
    }
}

TEST(DSoundConvertTest, OtherRatesLeaveNoImages)
{
    // Each tone, written at its rate, is heard at its own frequency at full
    // level; what an upsampling leaves as an image (the rate less the tone)
    // or a downsampling would fold back (the output's rate less it) is 60 dB
    // down or more. Linear interpolation left the first one 12 dB down.
    struct Case {
        const char* name;
        uint32_t rate;
        uint16_t bits;
        double tone;
        double heard;  // where the output has it, Hz (0: not at all)
        double images; // where an image or a fold would lie, Hz
    };
    const Case cases[] = {
        {"8-bit crickets' tone at 11025 Hz", 11025, 8, 4200.0, 4200.0, 6825.0},
        {"16 bits at 8000 Hz", 8000, 16, 3000.0, 3000.0, 5000.0},
        {"16 bits at 44100 Hz", 44100, 16, 3000.0, 3000.0, 19050.0 - 11025.0},
        {"above the output's band at 44100 Hz", 44100, 16, 15000.0, 0.0, 22050.0 - 15000.0},
        {"above the output's band at 30011 Hz", 30011, 16, 15000.0, 0.0, 22050.0 - 15000.0},
        {"in the band at 30011 Hz", 30011, 16, 5000.0, 5000.0, 30011.0 - 5000.0 - 22050.0},
        {"in the band at 199999 Hz", 199999, 8, 5000.0, 5000.0, 7050.0},
        {"far above the output's band at 199999 Hz", 199999, 16, 95000.0, 0.0, 95000.0 - 4 * 22050.0},
    };
    const double amplitude = 12000.0;
    for (const Case& c : cases) {
        WAVEFORMATEX f = Pcm(1, c.rate, c.bits);
        std::vector<int16_t> tone = Tone(c.rate, c.tone, amplitude, c.rate / 2);
        std::vector<uint8_t> bytes;
        for (int16_t v : tone) {
            if (c.bits == 8) {
                bytes.push_back(static_cast<uint8_t>(std::lrint(v / 256.0) + 128));
            } else {
                bytes.push_back(static_cast<uint8_t>(v & 0xFF));
                bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
            }
        }
        std::vector<int16_t> out;
        HostAudioConvert(f, bytes.data(), bytes.size(), out);
        if (c.heard > 0.0) {
            EXPECT_NEAR(LevelAt(out, c.heard, amplitude), 0.0, 0.2) << c.name;
        }
        EXPECT_LT(LevelAt(out, c.images, amplitude), -60.0) << c.name;
    }
}

// What a conversion works out and holds does not grow with the clip beyond
// the filter over the larger of its source and its output: a rate whose
// phases are many, up to the highest, works out a bounded set of weights
// once, and takes the source a block at a time.
TEST(DSoundConvertTest, TheCostIsBoundedByTheSourceAndTheOutput)
{
    struct Case {
        uint32_t rate;
        uint16_t channels;
    };
    const Case cases[] = {{8000, 1}, {11025, 2}, {30011, 1}, {44100, 2}, {199999, 1}, {200000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        WAVEFORMATEX f = Pcm(c.channels, c.rate, 16);
        HostAudioConvertCost costs[2];
        for (int n = 0; n < 2; ++n) {
            const uint64_t frames = uint64_t(c.rate) * (n == 0 ? 1 : 6);
            std::vector<uint8_t> bytes(frames * f.nBlockAlign, 0x11);
            std::vector<int16_t> out;
            costs[n] = HostAudioConvert(f, bytes.data(), bytes.size(), out);
            const uint64_t outFrames = out.size() / 2;
            EXPECT_EQ(outFrames, HostAudioConvertedFrames(f, bytes.size()));
            EXPECT_LE(costs[n].weightSets, 4096u);
            // The filter's 65 taps at the lower of the two rates, and a few
            // for the rounding of its reach.
            EXPECT_LE(costs[n].products, 68 * std::max(frames, outFrames) * c.channels);
            EXPECT_GT(costs[n].products, 0u);
        }
        EXPECT_EQ(costs[1].heldFloats, costs[0].heldFloats) << "held beside a clip six times as long";
        EXPECT_LT(costs[0].heldFloats * sizeof(float), 2u << 20);
    }
}

TEST(DSoundRecordingTest, RecordingAskedForBeforeTheSoundObjectOpensKeepsItsFirstSounds)
{
    // A sound played in the moment the sound object opens, as the first
    // scene's music is; the recording asked for, or not, while none is open.
    // The wish holds for the next opening only.
    struct Row {
        const char* name;
        std::vector<bool> asked;
        bool recorded;
    };
    const Row rows[] = {
        {"asked for", {true}, true},
        {"not asked for after a recorded opening", {}, false},
        {"asked for, then not", {true, false}, false},
    };
    AudioTestClock clock;
    for (const Row& row : rows) {
        for (bool enable : row.asked) {
            HostAudioNullSetRecording(enable);
        }
        IDirectSound8* sound = nullptr;
        ASSERT_EQ(DirectSoundCreate8(nullptr, &sound, nullptr), DS_OK) << row.name;
        ASSERT_EQ(sound->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
        IDirectSoundBuffer* buffer = ConstantBuffer(sound, 5000, 4410, 0);
        ASSERT_NE(buffer, nullptr);
        HostAudioLabelBuffer(buffer, "data\\sound\\first.wav");
        ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
        AudioTestClock::Advance(100);

        const std::vector<std::string> played = HostAudioNullTakePlayed();
        const std::vector<int16_t> mix = HostAudioNullTakeMix();
        if (row.recorded) {
            EXPECT_EQ(played, std::vector<std::string>{"data\\sound\\first.wav"}) << row.name;
            ASSERT_EQ(mix.size(), 2u * 2205) << row.name;
            EXPECT_EQ(mix[2 * kStartEaseFrames], 5000) << row.name;
            EXPECT_EQ(PeakOf(mix, 0, 2205, 1), 5000) << row.name;
        } else {
            EXPECT_TRUE(played.empty()) << row.name;
            EXPECT_TRUE(mix.empty()) << row.name;
        }
        HostAudioNullSetRecording(false);
        buffer->Release();
        sound->Release();
    }
}

TEST_F(DSoundTest, AStoppedOrReleasedSoundFadesOutInTheMix)
{
    // A steady level is the worst case for a break: stopped at once, it would
    // step from 20000 to 0 in one frame. Released after its stop, a buffer
    // adds no second fade.
    struct Case {
        const char* name;
        bool stopFirst;
    };
    const Case cases[] = {{"stopped, then released", true}, {"released while playing", false}};
    for (const Case& c : cases) {
        IDirectSoundBuffer* buffer = Constant(20000, 2205);
        ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        AudioTestClock::Advance(300);
        if (c.stopFirst) {
            ASSERT_EQ(buffer->Stop(), DS_OK);
            // The buffer is stopped at once; only the output fades.
            uint32_t status = 1;
            buffer->GetStatus(&status);
            EXPECT_EQ(status, 0u) << c.name;
        }
        buffer->Release();
        AudioTestClock::Advance(100);
        std::vector<int16_t> mix = HostAudioNullTakeMix();
        ASSERT_EQ(mix.size(), 2u * 8820) << c.name;
        int step = 0;
        for (size_t i = 2; i < mix.size(); ++i) {
            step = std::max(step, std::abs(mix[i] - mix[i - 2]));
        }
        EXPECT_LE(step, 20000 / 100) << c.name;
        EXPECT_EQ(PeakOf(mix, 6615, 6616, 0), 20000) << c.name;
        EXPECT_GT(PeakOf(mix, 6615 + kStopFadeFrames / 2, 6616 + kStopFadeFrames / 2, 0), 9000) << c.name;
        EXPECT_EQ(PeakOf(mix, 6615 + kStopFadeFrames, 8820, 0), 0) << c.name;
    }
}

TEST_F(DSoundTest, StoppedAndPlayedAtOnceGoesOnAndRewoundRestarts)
{
    IDirectSoundBuffer* buffer = Constant(8000, 2205);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    AudioTestClock::Advance(100);
    // Stopped and played again in the same moment: as if never stopped,
    // with no fade heard over it.
    buffer->Stop();
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    AudioTestClock::Advance(100);
    std::vector<int16_t> mix = HostAudioNullTakeMix();
    EXPECT_EQ(PeakOf(mix, 0, 4410, 0), 8000);
    EXPECT_EQ(PeakOf(mix, 0, 4410, 1), 8000);
    // Stopped, rewound and played: the buffer starts from its beginning at
    // once, easing in while the output fades what it stopped, so that the
    // steady level goes on through the restart.
    buffer->Stop();
    ASSERT_EQ(buffer->SetCurrentPosition(0), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    uint32_t position = 1;
    buffer->GetCurrentPosition(&position, nullptr);
    EXPECT_EQ(position, 0u);
    AudioTestClock::Advance(200);
    mix = HostAudioNullTakeMix();
    EXPECT_EQ(PeakOf(mix, 0, 2205, 0), 8000);
    EXPECT_GE(*std::min_element(mix.begin(), mix.begin() + 2 * 2205), 7999);
    EXPECT_EQ(PeakOf(mix, 2205, 4410, 0), 0);
    buffer->Release();
}

TEST_F(DSoundTest, ASoundStartingAwayFromSilenceEasesIn)
{
    // A clip whose first sample is at full scale would step out of the
    // silence before it: it rises over the ease instead, steadily, and from
    // then on plays as it is. One that starts at 0 plays sample for sample
    // as it is, and so does one started again where it was stopped. Moved
    // while it plays, a sound eases in where it goes as what it played fades
    // out, so that a steady level goes on through the move.
    constexpr int16_t kFull = 32767;
    constexpr int32_t kVolume = -300; // under the limiter's ceiling
    const float gain = std::pow(10.0f, kVolume / 2000.0f);
    const int16_t steady = static_cast<int16_t>(std::lrint(kFull * gain));
    // Full scale from its first sample, and a ramp from 0 up to full scale
    // over its first 100 frames.
    std::vector<int16_t> full(4410, kFull);
    std::vector<int16_t> fromZero(4410, kFull);
    for (size_t i = 0; i < 100; ++i) {
        fromZero[i] = static_cast<int16_t>(kFull * i / 100);
    }
    enum class Start { Play, PlayFromAPosition, MovedWhilePlaying, PlayedAgainAtOnce };
    struct Case {
        const char* name;
        const std::vector<int16_t>* samples;
        Start start;
        bool eases;
    };
    const Case cases[] = {
        {"full scale, played", &full, Start::Play, true},
        {"full scale, played from a position", &full, Start::PlayFromAPosition, true},
        {"full scale, moved while it plays", &full, Start::MovedWhilePlaying, true},
        {"from 0, played", &fromZero, Start::Play, false},
        {"stopped and played again at once", &full, Start::PlayedAgainAtOnce, false},
    };
    for (const Case& c : cases) {
        IDirectSoundBuffer* buffer = SamplesBuffer(m_Sound, *c.samples, DSBCAPS_CTRLVOLUME);
        ASSERT_NE(buffer, nullptr);
        ASSERT_EQ(buffer->SetVolume(kVolume), DS_OK);
        if (c.start == Start::PlayFromAPosition) {
            ASSERT_EQ(buffer->SetCurrentPosition(2 * 1000), DS_OK);
        }
        if (c.start == Start::MovedWhilePlaying || c.start == Start::PlayedAgainAtOnce) {
            ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
            AudioTestClock::Advance(100);
        }
        HostAudioNullTakeMix();
        if (c.start == Start::MovedWhilePlaying) {
            ASSERT_EQ(buffer->SetCurrentPosition(0), DS_OK);
        } else {
            if (c.start == Start::PlayedAgainAtOnce) {
                ASSERT_EQ(buffer->Stop(), DS_OK);
            }
            ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
        }
        AudioTestClock::Advance(100);
        const std::vector<int16_t> mix = HostAudioNullTakeMix();
        ASSERT_EQ(mix.size(), 2u * 2205) << c.name;
        if (c.start == Start::MovedWhilePlaying) {
            // The fade of what it played and the ease of where it went add up
            // to the level it had.
            for (size_t i = 0; i < 2 * 2205; ++i) {
                ASSERT_NEAR(mix[i], steady, 1) << c.name << ", sample " << i;
            }
        } else if (c.eases) {
            EXPECT_LE(std::abs(mix[0]), steady / 100) << c.name;
            for (size_t f = 1; f < kStartEaseFrames; ++f) {
                ASSERT_GT(mix[2 * f], mix[2 * (f - 1)]) << c.name << ", frame " << f;
                ASSERT_LT(mix[2 * f], steady) << c.name << ", frame " << f;
                ASSERT_EQ(mix[2 * f + 1], mix[2 * f]) << c.name << ", frame " << f;
            }
            EXPECT_EQ(PeakOf(mix, kStartEaseFrames, 2205, 0), steady) << c.name;
            EXPECT_EQ(*std::min_element(mix.begin() + 2 * kStartEaseFrames, mix.end()), steady) << c.name;
        } else {
            const size_t from = c.start == Start::PlayedAgainAtOnce ? 2205 : 0;
            for (size_t f = 0; f < 2205; ++f) {
                const int16_t expected = static_cast<int16_t>(std::lrint((*c.samples)[from + f] * gain));
                ASSERT_EQ(mix[2 * f], expected) << c.name << ", frame " << f;
                ASSERT_EQ(mix[2 * f + 1], expected) << c.name << ", frame " << f;
            }
        }
        // Its fade as it goes is heard before the next case.
        buffer->Release();
        AudioTestClock::Advance(10);
        HostAudioNullTakeMix();
    }
}

TEST_F(DSoundTest, TheOutputStaysUnderFullScale)
{
    // Below the limiter's ceiling the mix passes exactly; two loud voices
    // together are held under it, and once they stop, the gain comes back.
    IDirectSoundBuffer* quiet = Constant(24000, 2205);
    IDirectSoundBuffer* loud = Constant(26000, 2205);
    IDirectSoundBuffer* louder = nullptr;
    ASSERT_EQ(m_Sound->DuplicateSoundBuffer(loud, &louder), DS_OK);
    quiet->Play(0, 0, 0);
    AudioTestClock::Advance(100);
    EXPECT_EQ(PeakOf(HostAudioNullTakeMix(), 0, 2205, 0), 24000);

    loud->Play(0, 0, 0);
    louder->Play(0, 0, 0);
    AudioTestClock::Advance(100);
    std::vector<int16_t> mix = HostAudioNullTakeMix();
    const int peak = PeakOf(mix, 0, 2205, 0);
    EXPECT_LE(peak, 26029); // -2 dBFS, the ceiling
    EXPECT_GE(peak, 25000); // brought down, not silenced
    AudioTestClock::Advance(400);
    HostAudioNullTakeMix();
    quiet->SetCurrentPosition(0);
    quiet->Play(0, 0, 0);
    AudioTestClock::Advance(100);
    EXPECT_GE(PeakOf(HostAudioNullTakeMix(), 0, 2205, 0), 23990);
    quiet->Release();
    loud->Release();
    louder->Release();
}

TEST_F(DSoundTest, BufferDescriptionsAreChecked)
{
    struct Case {
        const char* name;
        WAVEFORMATEX format;
        uint32_t bytes;
        HRESULT expected;
    };
    WAVEFORMATEX nonPcm = Pcm(1, 22050, 16);
    nonPcm.wFormatTag = 2;
    WAVEFORMATEX badAlign = Pcm(2, 22050, 16);
    badAlign.nBlockAlign = 3;
    const Case cases[] = {
        {"16-bit stereo", Pcm(2, 22050, 16), 400, DS_OK},
        {"8-bit mono, 8000 Hz", Pcm(1, 8000, 8), 400, DS_OK},
        {"not PCM", nonPcm, 400, DSERR_BADFORMAT},
        {"three channels", Pcm(3, 22050, 16), 600, DSERR_BADFORMAT},
        {"no channels", Pcm(0, 22050, 16), 400, DSERR_BADFORMAT},
        {"24 bits", Pcm(1, 22050, 24), 300, DSERR_BADFORMAT},
        {"block alignment", badAlign, 400, DSERR_BADFORMAT},
        {"rate too low", Pcm(1, 99, 16), 400, DSERR_BADFORMAT},
        {"rate too high", Pcm(1, 200001, 16), 400, DSERR_BADFORMAT},
        {"too small", Pcm(1, 22050, 16), 2, DSERR_INVALIDPARAM},
        {"converted too large", Pcm(1, 100, 8), 200000, DSERR_OUTOFMEMORY},
        {"150 MB source at 199999 Hz", Pcm(1, 199999, 8), 150000000, DSERR_OUTOFMEMORY},
        {"source just too large at 200000 Hz", Pcm(2, 200000, 16), (64u << 20) + 4, DSERR_OUTOFMEMORY},
        {"largest source at 200000 Hz", Pcm(2, 200000, 16), 64u << 20, DS_OK},
    };
    for (const Case& c : cases) {
        DSBUFFERDESC desc;
        desc.dwFlags = DSBCAPS_CTRLVOLUME;
        desc.dwBufferBytes = c.bytes;
        desc.lpwfxFormat = &c.format;
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(m_Sound->CreateSoundBuffer(&desc, &buffer, nullptr), c.expected) << c.name;
        EXPECT_EQ(buffer != nullptr, c.expected == DS_OK) << c.name;
        if (buffer) {
            buffer->Release();
        }
    }
}

TEST_F(DSoundTest, PcmInTheExtensibleFormIsPlayable)
{
#pragma pack(push, 1)
    struct Extensible {
        WAVEFORMATEX format;
        uint16_t validBits;
        uint32_t channelMask;
        uint8_t subFormat[16];
    };
#pragma pack(pop)
    const uint8_t pcm[16] = {0x01, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    const uint8_t ieeeFloat[16] = {0x03, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    auto make = [](const uint8_t* guid, uint16_t bits, uint16_t validBits) {
        Extensible e{};
        e.format = Pcm(2, 22050, bits);
        e.format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
        e.format.cbSize = 22;
        e.validBits = validBits;
        e.channelMask = 3;
        std::memcpy(e.subFormat, guid, 16);
        return e;
    };
    struct Case {
        const char* name;
        Extensible format;
        HRESULT expected;
    };
    Extensible shortExtra = make(pcm, 16, 16);
    shortExtra.format.cbSize = 20;
    const Case cases[] = {
        {"16-bit PCM", make(pcm, 16, 16), DS_OK},
        {"8-bit PCM", make(pcm, 8, 8), DS_OK},
        {"float samples", make(ieeeFloat, 16, 16), DSERR_BADFORMAT},
        {"fewer valid bits than stored", make(pcm, 16, 12), DSERR_BADFORMAT},
        {"extra bytes cut short", shortExtra, DSERR_BADFORMAT},
    };
    for (const Case& c : cases) {
        DSBUFFERDESC desc;
        desc.dwFlags = DSBCAPS_CTRLVOLUME;
        desc.dwBufferBytes = 400;
        desc.lpwfxFormat = &c.format.format;
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(m_Sound->CreateSoundBuffer(&desc, &buffer, nullptr), c.expected) << c.name;
        if (buffer) {
            buffer->Release();
        }
    }
}

TEST_F(DSoundTest, VolumeAndPanRefuseValuesOutOfRange)
{
    IDirectSoundBuffer* buffer = Constant(1000, 100);
    IDirectSoundBuffer* plain = Constant(1000, 100, 0);
    struct Case {
        int32_t volume;
        HRESULT expected;
    };
    const Case cases[] = {{0, DS_OK},
                          {-10000, DS_OK},
                          {-2500, DS_OK},
                          {-10001, DSERR_INVALIDPARAM},
                          {1, DSERR_INVALIDPARAM},
                          {-20000, DSERR_INVALIDPARAM}};
    for (const Case& c : cases) {
        ASSERT_EQ(buffer->SetVolume(-1234), DS_OK);
        EXPECT_EQ(buffer->SetVolume(c.volume), c.expected) << c.volume;
        int32_t now = 0;
        buffer->GetVolume(&now);
        EXPECT_EQ(now, c.expected == DS_OK ? c.volume : -1234) << c.volume;
    }
    EXPECT_EQ(buffer->SetPan(10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetPan(-10000), DS_OK);
    EXPECT_EQ(plain->SetVolume(0), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetPan(0), DSERR_CONTROLUNAVAIL);
    buffer->Release();
    plain->Release();
}

TEST_F(DSoundTest, OnceStopsAtTheEndBackAtTheStart)
{
    IDirectSoundBuffer* buffer = Constant(1000, 2205); // 100 ms
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    AudioTestClock::Advance(50);
    uint32_t status = 0;
    buffer->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING);
    uint32_t position = 0;
    buffer->GetCurrentPosition(&position, nullptr);
    EXPECT_EQ(position, 1102u * 2);
    AudioTestClock::Advance(100);
    buffer->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    buffer->GetCurrentPosition(&position, nullptr);
    EXPECT_EQ(position, 0u);

    std::vector<int16_t> mix = HostAudioNullTakeMix();
    ASSERT_EQ(mix.size(), 3307u * 2);
    EXPECT_EQ(mix[2 * kStartEaseFrames], 1000);
    EXPECT_EQ(mix[2 * 2204 + 1], 1000);
    EXPECT_EQ(mix[2 * 2205], 0);
    EXPECT_EQ(HostAudioNullTakePlayed().size(), 1u);
    buffer->Release();
}

TEST_F(DSoundTest, LoopingGoesOnAndStopKeepsThePosition)
{
    IDirectSoundBuffer* buffer = Constant(1000, 2205);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    AudioTestClock::Advance(300);
    uint32_t status = 0;
    buffer->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    EXPECT_EQ(buffer->Stop(), DS_OK);
    uint32_t stopped = 0;
    buffer->GetCurrentPosition(&stopped, nullptr);
    AudioTestClock::Advance(100);
    uint32_t later = 1;
    buffer->GetCurrentPosition(&later, nullptr);
    EXPECT_EQ(later, stopped);
    // Playing a playing buffer does not restart it nor count as a start.
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(HostAudioNullTakePlayed().size(), 2u);
    std::vector<int16_t> mix = HostAudioNullTakeMix();
    EXPECT_EQ(PeakOf(mix, 0, 6615, 0), 1000);
    EXPECT_EQ(PeakOf(mix, 6616 + kStopFadeFrames, 8820, 0), 0);
    EXPECT_EQ(buffer->SetCurrentPosition(4410), DSERR_INVALIDPARAM);
    buffer->Release();
}

TEST_F(DSoundTest, DuplicatesShareTheSamplesAndMixTogether)
{
    IDirectSoundBuffer* original = Constant(1000, 2205);
    IDirectSoundBuffer* copy = nullptr;
    ASSERT_EQ(m_Sound->DuplicateSoundBuffer(original, &copy), DS_OK);
    ASSERT_EQ(copy->SetVolume(-2000), DS_OK); // a tenth
    original->Play(0, 0, 0);
    copy->Play(0, 0, 0);
    AudioTestClock::Advance(50);
    std::vector<int16_t> mix = HostAudioNullTakeMix();
    EXPECT_EQ(mix[2 * kStartEaseFrames], 1100);
    original->Release();
    // The copy still plays from the shared samples after the original is gone
    // (and its fade has ended).
    copy->SetCurrentPosition(0);
    copy->Play(0, 0, 0);
    AudioTestClock::Advance(50);
    mix = HostAudioNullTakeMix();
    EXPECT_EQ(mix[2 * kStopFadeFrames], 100);
    copy->Release();
}

TEST_F(DSoundTest, PanAttenuatesTheOtherSide)
{
    IDirectSoundBuffer* buffer = Constant(10000, 2205);
    ASSERT_EQ(buffer->SetPan(2000), DS_OK); // right: the left at a tenth
    buffer->Play(0, 0, 0);
    AudioTestClock::Advance(10);
    std::vector<int16_t> mix = HostAudioNullTakeMix();
    EXPECT_EQ(mix[2 * kStartEaseFrames], 1000);
    EXPECT_EQ(mix[2 * kStartEaseFrames + 1], 10000);
    buffer->Release();
}

TEST_F(DSoundTest, LostBuffersRefuseUntilRestored)
{
    IDirectSoundBuffer* buffer = Constant(1000, 2205);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    HostAudioNullLoseBuffers(2);
    uint32_t status = 0;
    buffer->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_BUFFERLOST);
    EXPECT_EQ(buffer->Play(0, 0, 0), DSERR_BUFFERLOST);
    void* p = nullptr;
    uint32_t n = 0;
    EXPECT_EQ(buffer->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DSERR_BUFFERLOST);
    EXPECT_EQ(buffer->Restore(), DSERR_BUFFERLOST);
    EXPECT_EQ(buffer->Restore(), DSERR_BUFFERLOST);
    EXPECT_EQ(buffer->Restore(), DS_OK);
    // Restored, but its samples are gone.
    HostAudioNullTakeMix();
    EXPECT_EQ(buffer->Play(0, 0, 0), DS_OK);
    AudioTestClock::Advance(50);
    EXPECT_EQ(PeakOf(HostAudioNullTakeMix(), 0, 1102, 0), 0);
    buffer->Release();
}

TEST_F(DSoundTest, PrimaryBufferTakesTheOutputFormat)
{
    DSBUFFERDESC desc;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(m_Sound->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
    WAVEFORMATEX format = Pcm(2, 22050, 16);
    EXPECT_EQ(primary->SetFormat(&format), DS_OK);
    format.nChannels = 5;
    EXPECT_EQ(primary->SetFormat(&format), DSERR_BADFORMAT);
    primary->Release();

    desc.dwBufferBytes = 100;
    EXPECT_EQ(m_Sound->CreateSoundBuffer(&desc, &primary, nullptr), DSERR_INVALIDPARAM);
}

} // namespace
