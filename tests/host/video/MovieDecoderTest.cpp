/*
 * Decodes the logo movie from memory and checks its size, timing, pictures and sound, then feeds
 * damaged copies of it to fresh decoders. The fixture opens and drains a decoder before each of
 * its tests, so they work on the stored frames and chunks and find the decoder already at its end.
 * Picture checks go through PictureAt, which undoes the bottom-up row order, and mostly through
 * Share, which turns a colour test over a box into a percentage. Sound checks join the chunks into
 * one interleaved stereo track and measure its loudness with Rms.
 */
#include "host/video/MovieDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "MovieTestFiles.h"
#include "sampledata/Movie.h"

using namespace movie_test;

namespace {

struct Bgr {
    int b, g, r;
};

// The pixel at (x, y) of the picture as seen, y counted from the top.
Bgr PictureAt(const MovieVideoFrame& frame, int pitch, int height, int x, int y)
{
    // Seen row 0 is the last row in the buffer: with height 240 and pitch 960 it begins at byte
    // 239 * 960 = 229440.
    const uint8_t* p = &frame.pixels[size_t(height - 1 - y) * pitch + size_t(x) * 3];
    return {p[0], p[1], p[2]};
}

// The range counts single values, not stereo pairs, and excludes to. The divisor stays to - from
// even when the samples run out earlier, so the lacking part counts as silence; an empty range
// gives 0.
double Rms(const std::vector<int16_t>& samples, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to && i < samples.size(); ++i) {
        sum += double(samples[i]) * samples[i];
    }
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

class MovieDecoderLogo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the framework skip the test body.
        ASSERT_EQ(m_Decoder.Open(LogoMovieBytes()), S_OK);
        m_Movie = DecodeAll(m_Decoder);
    }
    MovieDecoder m_Decoder;
    DecodedMovie m_Movie;
};

} // namespace

TEST_F(MovieDecoderLogo, OpensWithTheVideoSizeAndPaddedPitch)
{
    EXPECT_EQ(m_Decoder.Width(), logo_movie::kWidth);
    EXPECT_EQ(m_Decoder.Height(), logo_movie::kHeight);
    // 320 pixels of 3 bytes make 960, already a multiple of 4.
    EXPECT_EQ(m_Decoder.Pitch(), 960);
    EXPECT_TRUE(m_Decoder.HasAudio());
}

TEST_F(MovieDecoderLogo, DecodesEveryFrameInTimeOrder)
{
    EXPECT_EQ(m_Movie.last, MovieDecodeResult::End);
    ASSERT_EQ(m_Movie.frames.size(), size_t(logo_movie::kFrameCount));
    // The movie's clock starts with its earliest stream; the pictures follow
    // 40 ms apart from just after it.
    int64_t first = m_Movie.frames[0].startMicros;
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 50000);
    for (size_t i = 0; i < m_Movie.frames.size(); ++i) {
        const MovieVideoFrame& f = m_Movie.frames[i];
        EXPECT_EQ(f.pixels.size(), size_t(960) * 240);
        // Compared exactly, so rounding must not build up: frame 74 has to start 2960000
        // microseconds after frame 0.
        EXPECT_EQ(f.startMicros, first + int64_t(i) * 40000) << "frame " << i;
        EXPECT_EQ(f.endMicros - f.startMicros, 40000) << "frame " << i;
    }
    // Once ended, it stays ended.
    MovieVideoFrame v;
    MovieAudioChunk a;
    EXPECT_EQ(m_Decoder.Decode(v, a), MovieDecodeResult::End);
}

namespace {

// The share in hundredths of the pixels of a box of the picture that are of
// a kind.
int Share(const MovieVideoFrame& frame, const logo_movie::Box& box, bool (*kind)(int, int, int))
{
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            Bgr p = PictureAt(frame, 960, logo_movie::kHeight, x, y);
            // The kind tests take red first, the reverse of the order in Bgr.
            n += kind(p.r, p.g, p.b);
        }
    }
    // The division rounds down, so a share of 0 means less than one hundredth: in a box of 320 by
    // 10 pixels, 31 hits give 3100 / 3200 = 0 and 32 give 1. The box must not be empty.
    return 100 * n / ((box.right - box.left) * (box.bottom - box.top));
}

} // namespace

TEST_F(MovieDecoderLogo, FramesShowTheLakeAndTheLetteringTheRightWayUp)
{
    using namespace logo_movie;
    const Box whole = {0, 0, kWidth, kHeight};
    const Box skyStrip = {0, 0, kWidth, 10};
    const Box bottomStrip = {0, kHeight - 10, 200, kHeight};
    struct Case {
        const char* what;
        int frame;
        Box box;
        bool (*kind)(int, int, int);
        int least, most; // hundredths of the box
    } cases[] = {
        {"faded in from black", 0, whole, IsBlack, 99, 100},
        {"and out to black", kFrameCount - 1, whole, IsBlack, 99, 100},
        {"the sky at the top", 37, skyStrip, IsSky, 90, 100},
        {"the deep water at the bottom", 37, bottomStrip, IsDeepWater, 90, 100},
        {"no sky at the bottom", 37, bottomStrip, IsSky, 0, 0},
        {"the name's gold once in place", kNameInFrame + 2, kNameBox, IsGold, 7, 40},
        {"the name's gold", 37, kNameBox, IsGold, 7, 40},
        {"the name's outline", 37, kNameBox, IsOutline, 5, 40},
        {"the name's gold before the fade", kFrameCount - kFadeFrames - 2, kNameBox, IsGold, 7, 40},
        {"the subtitle", 37, kSubtitleBox, IsLight, 6, 40},
        {"no gold in the sky above the name", 37, skyStrip, IsGold, 0, 0},
    };
    ASSERT_EQ(m_Movie.frames.size(), size_t(kFrameCount));
    for (const Case& c : cases) {
        int share = Share(m_Movie.frames[c.frame], c.box, c.kind);
        EXPECT_GE(share, c.least) << c.what << " (frame " << c.frame << ")";
        EXPECT_LE(share, c.most) << c.what << " (frame " << c.frame << ")";
    }
    // Bottom row first: the first row of the buffer is the deep water.
    const uint8_t* first = m_Movie.frames[37].pixels.data();
    // Read straight from the buffer, without PictureAt, so the indices run 2, 1, 0 to pass red
    // first.
    EXPECT_TRUE(IsDeepWater(first[2], first[1], first[0]));
}

TEST_F(MovieDecoderLogo, TheSunsPathGlittersBetweenFrames)
{
    using namespace logo_movie;
    ASSERT_EQ(m_Movie.frames.size(), size_t(kFrameCount));
    Bgr a = PictureAt(m_Movie.frames[30], 960, kHeight, kGlitterX, kGlitterY);
    Bgr b = PictureAt(m_Movie.frames[36], 960, kHeight, kGlitterX, kGlitterY);
    // Six frames, or 240 ms, lie between the two pictures; the three channel differences are
    // summed, so a change in any of them counts.
    EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 30);
}

TEST_F(MovieDecoderLogo, SoundIsThreeSecondsOfStereoWithTheChimeAtTheStart)
{
    std::vector<int16_t> all;
    for (const MovieAudioChunk& c : m_Movie.audio) {
        // An odd count would split a left and right pair and swap the sides of all that follows.
        ASSERT_EQ(c.samples.size() % 2, 0u);
        // Chunks follow each other without gaps or overlaps.
        EXPECT_EQ(c.startSample, int64_t(all.size() / 2));
        all.insert(all.end(), c.samples.begin(), c.samples.end());
    }
    size_t frames = all.size() / 2;
    EXPECT_NEAR(double(frames), 3.0 * MOVIE_AUDIO_RATE, 1500.0);
    // Nothing is left in the resampler: the sound ends with whole MPEG audio
    // frames (1152 samples at the file's 44100 Hz, 576 at 22050 Hz).
    EXPECT_EQ(frames % 576, 0u) << frames;
    // Doubled because each moment holds two values: half a second at 22050 Hz is 11025 pairs. The
    // next range runs from 1.5 to 2 seconds.
    EXPECT_GT(Rms(all, 0, 2 * 11025), 1000.0);      // the first half second rings
    EXPECT_LT(Rms(all, 2 * 33075, 2 * 44100), 5.0); // silence after the chime
}

TEST(MovieDecoderBroken, BrokenAndTruncatedMoviesEndCleanly)
{
    std::vector<uint8_t> logo = LogoMovieBytes();
    // A movie file that could not be read gives an empty vector; this stops the test before the
    // offsets below are used.
    ASSERT_GT(logo.size(), 100000u);
    std::vector<uint8_t> garbage(50000);
    uint32_t seed = 12345;
    for (uint8_t& b : garbage) {
        // A fixed seed gives the same bytes in every run. They come from bits 16 to 23, as the low
        // bits of such a generator repeat after short cycles.
        seed = seed * 214013u + 2531011u;
        b = uint8_t(seed >> 16);
    }
    std::vector<uint8_t> holed = logo;
    std::fill(holed.begin() + holed.size() / 3, holed.begin() + holed.size() / 2, 0);
    std::vector<uint8_t> scrambled = logo;
    // The first 4096 bytes stay whole so that the movie still opens; after them about one byte in
    // a hundred changes.
    for (size_t i = 4096; i < scrambled.size(); i += 97) {
        scrambled[i] ^= 0x5A;
    }
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool opens;
        size_t minFrames, maxFrames;
    } cases[] = {
        {"empty", {}, false, 0, 0},
        {"garbage", garbage, false, 0, 0},
        {"first 64 bytes", std::vector<uint8_t>(logo.begin(), logo.begin() + 64), false, 0, 0},
        {"first half", std::vector<uint8_t>(logo.begin(), logo.begin() + logo.size() / 2), true, 20, 60},
        {"all but the last byte", std::vector<uint8_t>(logo.begin(), logo.end() - 1), true, 70, 75},
        {"a hole of zeros", holed, true, 20, 75},
        {"scrambled bytes", scrambled, true, 0, 75},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovieDecoder decoder;
        HRESULT hr = decoder.Open(c.bytes);
        if (!c.opens) {
            EXPECT_EQ(hr, E_FAIL);
            MovieVideoFrame v;
            MovieAudioChunk a;
            // After a failed Open, Decode has to report an error rather than an ordinary end.
            EXPECT_EQ(decoder.Decode(v, a), MovieDecodeResult::Error);
            continue;
        }
        ASSERT_EQ(hr, S_OK);
        DecodedMovie movie = DecodeAll(decoder);
        EXPECT_NE(movie.last, MovieDecodeResult::Video);
        EXPECT_GE(movie.frames.size(), c.minFrames);
        EXPECT_LE(movie.frames.size(), c.maxFrames);
        for (const MovieVideoFrame& f : movie.frames) {
            // Damage may cost pictures, but each one handed out must still have its full size.
            EXPECT_EQ(f.pixels.size(), size_t(decoder.Pitch()) * decoder.Height());
        }
    }
}
