#include "host/video/MoviePlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MovieTestFiles.h"
#include "host/audio/DSound.h"
#include "host/audio/HostAudio.h"
#include "host/os/HostClock.h"
#include "support/AudioTestClock.h"
#include "support/ScopedWorkDir.h"

using namespace movie_test;

namespace {

const char* const kLogoName = "data\\mov\\Vorthe_Logo_OP.mpg";

// Runs on the virtual clock from 0; the real clock is back afterwards.
class MoviePlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HostClockUseVirtual(true);
        HostClockSetMicros(0);
        MovieDecoder decoder;
        ASSERT_EQ(decoder.Open(LogoMovieBytes()), S_OK);
        m_Expected = DecodeAll(decoder);
        ASSERT_EQ(m_Expected.frames.size(), 75u);
    }
    void TearDown() override { HostClockUseVirtual(false); }

    // The index of the first decoded picture from `from` on that these bytes
    // are, or -1. (The first and the last picture are both black.)
    int FrameIndexOf(const std::vector<uint8_t>& pixels, size_t from = 0) const
    {
        for (size_t i = from; i < m_Expected.frames.size(); ++i) {
            if (m_Expected.frames[i].pixels == pixels) {
                return int(i);
            }
        }
        return -1;
    }

    // The decoded sound, each chunk at its time stamp.
    std::vector<int16_t> SoundTrack() const
    {
        std::vector<int16_t> track;
        for (const MovieAudioChunk& c : m_Expected.audio) {
            track.resize(size_t(c.startSample) * 2);
            track.insert(track.end(), c.samples.begin(), c.samples.end());
        }
        return track;
    }

    DecodedMovie m_Expected;
};

} // namespace

TEST_F(MoviePlayerTest, HandsOverEveryPictureWholeAndInOrderWhileTheThreadDecodes)
{
    MoviePlayer player;
    ASSERT_EQ(player.Open(kLogoName), S_OK);
    EXPECT_EQ(player.Width(), 320);
    EXPECT_EQ(player.Pitch(), 960);
    EXPECT_FALSE(player.TakeFrame(m_Expected.frames[0].pixels)); // not started
    ASSERT_EQ(player.Start(), S_OK);

    // 10 ms steps: each picture is taken once, in its own step, never torn.
    std::vector<uint8_t> pixels;
    std::vector<int> shown;
    MovieEvent event = MovieEvent::None;
    int64_t endedAt = 0;
    for (int step = 0; step < 1000 && event == MovieEvent::None; ++step) {
        if (player.TakeFrame(pixels)) {
            int index = FrameIndexOf(pixels, shown.empty() ? 0 : size_t(shown.back() + 1));
            ASSERT_GE(index, 0) << "step " << step;
            int64_t now = int64_t(step) * 10000;
            EXPECT_LE(m_Expected.frames[index].startMicros, now);
            EXPECT_GT(m_Expected.frames[index].endMicros, now);
            shown.push_back(index);
        }
        event = player.PollEvent();
        endedAt = int64_t(step) * 10000;
        HostClockAdvanceMicros(10000);
    }
    ASSERT_EQ(shown.size(), 75u);
    for (int i = 0; i < 75; ++i) {
        EXPECT_EQ(shown[i], i);
    }
    EXPECT_EQ(event, MovieEvent::Complete);
    EXPECT_GE(endedAt, m_Expected.frames.back().endMicros);
    EXPECT_LT(endedAt, m_Expected.frames.back().endMicros + 10000);
    // Reported once.
    EXPECT_EQ(player.PollEvent(), MovieEvent::None);
}

TEST_F(MoviePlayerTest, SkipsPicturesThatAreLate)
{
    MoviePlayer player;
    ASSERT_EQ(player.Open(kLogoName), S_OK);
    ASSERT_EQ(player.Start(), S_OK);
    std::vector<uint8_t> pixels;
    HostClockSetMicros(m_Expected.frames[10].startMicros);
    ASSERT_TRUE(player.TakeFrame(pixels));
    EXPECT_EQ(FrameIndexOf(pixels), 10);
    EXPECT_FALSE(player.TakeFrame(pixels)); // nothing new in the same instant
    HostClockSetMicros(m_Expected.frames[30].startMicros + 1);
    ASSERT_TRUE(player.TakeFrame(pixels));
    EXPECT_EQ(FrameIndexOf(pixels), 30);
    player.Stop();
    EXPECT_FALSE(player.TakeFrame(pixels));
    EXPECT_EQ(player.PollEvent(), MovieEvent::None);
}

TEST_F(MoviePlayerTest, SoundKeepsToItsTimeStampsCountingSilence)
{
    MoviePlayer player;
    ASSERT_EQ(player.Open(kLogoName), S_OK);
    ASSERT_TRUE(player.HasAudio());
    ASSERT_EQ(player.Start(), S_OK);
    // Play the pictures to the end, so that the thread has decoded all sound.
    std::vector<uint8_t> pixels;
    for (int step = 0; step < 400 && player.PollEvent() == MovieEvent::None; ++step) {
        player.TakeFrame(pixels);
        HostClockAdvanceMicros(10000);
    }
    std::vector<int16_t> expected;
    for (const MovieAudioChunk& c : m_Expected.audio) {
        size_t at = size_t(c.startSample) * 2;
        if (expected.size() < at + c.samples.size()) {
            expected.resize(at + c.samples.size(), 0);
        }
        std::copy(c.samples.begin(), c.samples.end(), expected.begin() + at);
    }
    // Pulled in odd-sized pieces as a mixer would, and past the end into silence.
    std::vector<int16_t> pulled;
    std::vector<int16_t> piece(2 * 1000);
    while (pulled.size() < expected.size() + 4000) {
        player.ReadAudio(piece.data(), 1000);
        pulled.insert(pulled.end(), piece.begin(), piece.end());
    }
    ASSERT_GT(expected.size(), 100000u);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), pulled.begin()));
    for (size_t i = expected.size(); i < pulled.size(); ++i) {
        ASSERT_EQ(pulled[i], 0) << i;
    }
}

// What the null output recorded of one play of the logo movie and 100 ms
// after its stop, the mixer caught up at every step as the game's sound calls
// do, or only at the end.
struct RecordedPlay {
    std::vector<int16_t> mix;
    std::vector<std::string> played;
};

RecordedPlay PlayLogoOnTheNullOutput(uint64_t startMicros, uint64_t stepMicros, bool mixEachStep)
{
    RecordedPlay play;
    IDirectSound8* sound = nullptr;
    EXPECT_EQ(DirectSoundCreate8(nullptr, &sound, nullptr), DS_OK);
    if (!sound) {
        return play;
    }
    HostAudioNullSetRecording(true);
    HostClockSetMicros(startMicros);
    MoviePlayer player;
    EXPECT_EQ(player.Open(kLogoName), S_OK);
    EXPECT_EQ(player.Start(), S_OK);
    std::vector<uint8_t> pixels;
    for (int step = 0; step < 10000 && player.PollEvent() == MovieEvent::None; ++step) {
        if (mixEachStep) {
            HostAudioNullUpdate();
        }
        player.TakeFrame(pixels);
        HostClockAdvanceMicros(stepMicros);
    }
    player.Stop();
    HostClockAdvanceMicros(100000);
    play.mix = HostAudioNullTakeMix();
    play.played = HostAudioNullTakePlayed();
    HostAudioNullSetRecording(false);
    sound->Release();
    return play;
}

TEST_F(MoviePlayerTest, OnTheNullOutputTheWholeSoundIsMixedFromTheStartAndEndsWithTheStop)
{
    AudioTestClock clock;
    const std::vector<int16_t> track = SoundTrack();
    ASSERT_GT(track.size(), 2u * 22050);

    struct Row {
        uint64_t startMicros; // since the sound object opened
        uint64_t stepMicros;
        bool mixEachStep;
    };
    const Row rows[] = {
        {0, 10000, false},     // mixed once the thread has decoded everything
        {0, 1000, true},       // the driver's loop passes
        {250000, 16667, true}, // frame steps, the movie a quarter second in
        {1000037, 40000, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "start " << row.startMicros << " step " << row.stepMicros
                                          << (row.mixEachStep ? " mixed each step" : " mixed at the end"));
        HostClockSetMicros(0);
        RecordedPlay first = PlayLogoOnTheNullOutput(row.startMicros, row.stepMicros, row.mixEachStep);
        HostClockSetMicros(0);
        RecordedPlay second = PlayLogoOnTheNullOutput(row.startMicros, row.stepMicros, row.mixEachStep);
        EXPECT_EQ(first.played, std::vector<std::string>{kLogoName});
        EXPECT_TRUE(first.mix == second.mix) << "two plays mixed differently";

        // Silence up to the frame due at the start, then the track whole,
        // then silence to the stop and after it.
        const size_t at = size_t(row.startMicros * 22050 / 1000000) * 2;
        ASSERT_GE(first.mix.size(), at + track.size());
        EXPECT_TRUE(
            std::all_of(first.mix.begin(), first.mix.begin() + std::ptrdiff_t(at), [](int16_t v) { return v == 0; }));
        size_t differing = 0;
        for (size_t i = 0; i < track.size(); ++i) {
            differing += first.mix[at + i] != track[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0u) << "of " << track.size() << " samples";
        EXPECT_GE(first.mix.size(), at + track.size() + 2 * 2205);
        EXPECT_TRUE(std::all_of(first.mix.begin() + std::ptrdiff_t(at + track.size()), first.mix.end(),
                                [](int16_t v) { return v == 0; }));
    }
}

TEST_F(MoviePlayerTest, BrokenMoviesFailToOpenOrEndWithAnEvent)
{
    std::vector<uint8_t> logo = LogoMovieBytes();
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.Ok());
    ASSERT_TRUE(dir.Write("half.mpg", std::vector<uint8_t>(logo.begin(), logo.begin() + logo.size() / 2)));
    ASSERT_TRUE(dir.Write("junk.mpg", std::vector<uint8_t>(4096, 0x47)));

    MoviePlayer player;
    EXPECT_EQ(player.Open("missing.mpg"), E_FAIL);
    EXPECT_EQ(player.Start(), E_FAIL);
    EXPECT_EQ(player.Open("junk.mpg"), E_FAIL);

    ASSERT_EQ(player.Open("HALF.MPG"), S_OK);
    ASSERT_EQ(player.Start(), S_OK);
    std::vector<uint8_t> pixels;
    int taken = 0;
    MovieEvent event = MovieEvent::None;
    for (int step = 0; step < 1000 && event == MovieEvent::None; ++step) {
        taken += player.TakeFrame(pixels) ? 1 : 0;
        event = player.PollEvent();
        HostClockAdvanceMicros(10000);
    }
    EXPECT_NE(event, MovieEvent::None);
    EXPECT_GT(taken, 10);
    EXPECT_LT(taken, 75);
}
