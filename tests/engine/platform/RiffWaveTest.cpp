/*
 * Checks the RIFF WAVE reader on files built in memory, both well formed and broken. Helpers
 * assemble chunks whose size fields can disagree with their bodies, and the reader must either
 * expose the format and the sample bytes or fail and hold nothing. One test goes through real
 * files to check how names are resolved.
 */
#include "engine/platform/RiffWave.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sampledata/WaveWrite.h"
#include "support/ScopedWorkDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Neighbouring bytes differ and the pattern repeats only after 256 bytes, so a read that starts at
// a slightly wrong offset shows up in the comparison.
Bytes Samples(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) {
        b[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    return b;
}

// Overwrites four bytes in place, low byte first as RIFF stores them. The buffer must already
// reach at + 4.
void PutU32At(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// A file of chunks put together by hand: "RIFF", size, "WAVE", then the
// chunks as given (id, size field, body).
struct RawChunk {
    const char* id;
    // Written as given and never checked against the body, so a test can claim any size.
    uint32_t size;
    // Must include the pad byte of an odd-sized chunk, because Riff adds none.
    Bytes body;
};
// The RIFF size is the file length minus the first 8 bytes, plus sizeAdjust. A 16-byte "fmt " and
// a 2-byte "data" chunk make 46 bytes and a size of 38; an adjustment of 2 claims 40.
Bytes Riff(const char* riff, const char* type, const std::vector<RawChunk>& chunks, int sizeAdjust = 0)
{
    Bytes b;
    wavewrite::Tag(b, riff);
    // Holds the place of the size, which is known only once the chunks are in.
    PutU32(b, 0);
    wavewrite::Tag(b, type);
    for (const RawChunk& c : chunks) {
        wavewrite::Tag(b, c.id);
        PutU32(b, c.size);
        b.insert(b.end(), c.body.begin(), c.body.end());
    }
    PutU32At(b, 4, static_cast<uint32_t>(static_cast<int>(b.size()) - 8 + sizeAdjust));
    return b;
}

// Gives the 16-byte form without a count of extra bytes. One channel of 16 bits at 22050 Hz yields
// 44100 bytes per second in blocks of 2; at 4 bits the block size rounds down to 0.
Bytes FmtPcm(uint16_t channels, uint32_t rate, uint16_t bits)
{
    Bytes b;
    PutU16(b, 1);
    PutU16(b, channels);
    PutU32(b, rate);
    PutU32(b, rate * channels * bits / 8);
    PutU16(b, channels * bits / 8);
    PutU16(b, bits);
    return b;
}

HRESULT OpenBytes(CRiffWave& wave, const Bytes& bytes) { return wave.OpenMemory(bytes.data(), bytes.size()); }

TEST(RiffWaveTest, ReadsFormatAndSamples)
{
    const Bytes data = Samples(1001); // odd: a pad byte follows
    const Bytes file = wavewrite::WaveFile(2, 11025, 8, data);
    CRiffWave wave;
    ASSERT_EQ(OpenBytes(wave, file), S_OK);
    const WAVEFORMATEX* f = wave.GetFormat();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->wFormatTag, 1);
    EXPECT_EQ(f->nChannels, 2);
    EXPECT_EQ(f->nSamplesPerSec, 11025u);
    EXPECT_EQ(f->wBitsPerSample, 8);
    EXPECT_EQ(f->nBlockAlign, 2);
    // The 16-byte "fmt " chunk has no such field, so the reader has to supply the 0 itself.
    EXPECT_EQ(f->cbSize, 0);
    EXPECT_EQ(wave.GetSize(), 1001u);

    // Reads count off the data chunk and never run past it.
    Bytes got(2000, 0xEE);
    uint32_t read = 0;
    ASSERT_EQ(wave.Read(got.data(), 600, &read), S_OK);
    EXPECT_EQ(read, 600u);
    // Of the 1001 bytes 401 are left, so the request for 1000 is cut short and still succeeds.
    ASSERT_EQ(wave.Read(got.data() + 600, 1000, &read), S_OK);
    EXPECT_EQ(read, 401u);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), got.begin()));
    // The first byte behind the samples keeps its fill value, so neither the pad byte nor anything
    // else was copied.
    EXPECT_EQ(got[1001], 0xEE);
    // Reading at the end is a success with 0 bytes, not an error.
    ASSERT_EQ(wave.Read(got.data(), 10, &read), S_OK);
    EXPECT_EQ(read, 0u);
    // Back to the start of the samples.
    ASSERT_EQ(wave.SeekToData(), S_OK);
    ASSERT_EQ(wave.Read(got.data(), 10, &read), S_OK);
    EXPECT_EQ(read, 10u);
    EXPECT_EQ(wave.Read(nullptr, 10, &read), E_INVALIDARG);
    EXPECT_EQ(wave.Read(got.data(), 10, nullptr), E_INVALIDARG);
}

TEST(RiffWaveTest, FindsChunksPastOthers)
{
    // A "LIST" chunk of odd size (with its pad byte) before "fmt ", and a
    // "fact" chunk between "fmt " and "data".
    Bytes list = {'a', 'b', 'c', 0};
    // The list body has 4 bytes for a size of 3. A reader that ignored the padding would look for
    // "fmt " one byte early.
    const Bytes file = Riff(
        "RIFF", "WAVE",
        {{"LIST", 3, list}, {"fmt ", 16, FmtPcm(1, 22050, 16)}, {"fact", 4, {1, 0, 0, 0}}, {"data", 8, Samples(8)}});
    CRiffWave wave;
    ASSERT_EQ(OpenBytes(wave, file), S_OK);
    EXPECT_EQ(wave.GetSize(), 8u);
    EXPECT_EQ(wave.GetFormat()->nSamplesPerSec, 22050u);
}

TEST(RiffWaveTest, KeepsExtraBytesOfOtherFormats)
{
    // The PCM fields serve as a base of 16 bytes; the count and the two extra bytes bring the
    // chunk to the 20 declared below.
    Bytes fmt = FmtPcm(1, 22050, 4);
    fmt[0] = 0x11; // an ADPCM tag
    PutU16(fmt, 2);
    fmt.push_back(0xF9);
    fmt.push_back(0x01);
    const Bytes file = Riff("RIFF", "WAVE", {{"fmt ", 20, fmt}, {"data", 4, Samples(4)}});
    CRiffWave wave;
    ASSERT_EQ(OpenBytes(wave, file), S_OK);
    const WAVEFORMATEX* f = wave.GetFormat();
    EXPECT_EQ(f->wFormatTag, 0x11);
    EXPECT_EQ(f->cbSize, 2);
    // The extra bytes must follow the structure directly in memory, where users of WAVEFORMATEX
    // look for them.
    const uint8_t* extra = reinterpret_cast<const uint8_t*>(f) + sizeof(WAVEFORMATEX);
    EXPECT_EQ(extra[0], 0xF9);
    EXPECT_EQ(extra[1], 0x01);
}

TEST(RiffWaveTest, BrokenFilesFail)
{
    Bytes longFmt = FmtPcm(1, 22050, 16);
    longFmt[0] = 2; // not PCM: a count of extra bytes must follow
    Bytes lyingExtra = longFmt;
    PutU16(lyingExtra, 40); // 40 extra bytes claimed, none there

    Bytes shortFmt = FmtPcm(1, 22050, 16);
    shortFmt.resize(14);

    // Only the tail is cut; the headers still claim all 100 sample bytes.
    Bytes truncated = wavewrite::WaveFile(1, 22050, 16, Samples(100));
    truncated.resize(truncated.size() - 10);
    Bytes lyingData = wavewrite::WaveFile(1, 22050, 16, Samples(100));
    // The field sits at 40: 12 bytes of RIFF header, 24 of "fmt " chunk and 4 of "data" id. Added
    // to the data offset 44 in 32 bits, this size would wrap to 28 and seem to fit.
    PutU32At(lyingData, 40, 0xFFFFFFF0u); // "data" size

    struct Case {
        const char* name;
        Bytes file;
    };
    // Apart from the first two, each row spoils one thing in an otherwise plain file, so a failure
    // points at a single check.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"eleven bytes", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V'}},
        {"not RIFF", Riff("RIFX", "WAVE", {{"fmt ", 16, FmtPcm(1, 22050, 16)}, {"data", 2, Samples(2)}})},
        {"not WAVE", Riff("RIFF", "AVI ", {{"fmt ", 16, FmtPcm(1, 22050, 16)}, {"data", 2, Samples(2)}})},
        {"short fmt", Riff("RIFF", "WAVE", {{"fmt ", 14, shortFmt}, {"data", 2, Samples(2)}})},
        {"no fmt", Riff("RIFF", "WAVE", {{"data", 2, Samples(2)}})},
        {"no data", Riff("RIFF", "WAVE", {{"fmt ", 16, FmtPcm(1, 22050, 16)}})},
        {"non-PCM without its count", Riff("RIFF", "WAVE", {{"fmt ", 16, longFmt}, {"data", 2, Samples(2)}})},
        {"non-PCM extra bytes past fmt", Riff("RIFF", "WAVE", {{"fmt ", 18, lyingExtra}, {"data", 2, Samples(2)}})},
        {"RIFF size past the end",
         Riff("RIFF", "WAVE", {{"fmt ", 16, FmtPcm(1, 22050, 16)}, {"data", 2, Samples(2)}}, 2)},
        {"truncated samples", truncated},
        {"data size past the end", lyingData},
        {"chunk size past RIFF", Riff("RIFF", "WAVE", {{"fmt ", 1000, FmtPcm(1, 22050, 16)}, {"data", 2, Samples(2)}})},
    };
    const Bytes good = wavewrite::WaveFile(1, 22050, 16, Samples(100));
    for (const Case& c : cases) {
        // Over a wave that held a good file: nothing of it may linger.
        CRiffWave wave;
        ASSERT_EQ(OpenBytes(wave, good), S_OK);
        EXPECT_EQ(OpenBytes(wave, c.file), E_FAIL) << c.name;
        EXPECT_EQ(wave.GetFormat(), nullptr) << c.name;
        EXPECT_EQ(wave.GetSize(), 0u) << c.name;
    }
}

TEST(RiffWaveTest, OpensFilesByGameName)
{
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.Ok());
    // Written with forward slashes and opened below with backslashes, so the reader must translate
    // the separators.
    ASSERT_TRUE(ScopedWorkDir::Write("data/sound/bgm99.wma", wavewrite::WaveFile(2, 22050, 16, Samples(40))));
    CRiffWave wave;
    // The extension does not matter: RIFF WAVE data loads like any other.
    EXPECT_EQ(wave.Open("data\\sound\\bgm99.wma", WAVEFILE_READ), S_OK);
    EXPECT_EQ(wave.GetSize(), 40u);
    EXPECT_EQ(wave.Open("data\\sound\\missing.wav", WAVEFILE_READ), E_FAIL);
    EXPECT_EQ(wave.Open(nullptr, WAVEFILE_READ), E_INVALIDARG);
}

} // namespace
