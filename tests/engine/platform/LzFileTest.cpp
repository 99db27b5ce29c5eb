#include "engine/platform/LzFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/GameRandom.h"
#include "sampledata/LzWrite.h"
#include "support/ScopedWorkDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The 4-byte expanded size, then the stream.
Bytes WithHeader(uint32_t s, const Bytes& stream)
{
    Bytes f;
    f.reserve(4 + stream.size());
    for (int i = 0; i < 4; ++i) {
        f.push_back(static_cast<uint8_t>(s >> (8 * i)));
    }
    for (uint8_t b : stream) {
        f.push_back(b);
    }
    return f;
}

Bytes Str(const char* s) { return Bytes(s, s + std::strlen(s)); }

// The engine's compressor over a buffer: header and stream, as LzCompressFile writes.
Bytes Compress(const Bytes& src)
{
    Bytes input(LZ_WINDOW_SIZE + src.size(), 0);
    for (size_t i = 0; i < src.size(); ++i) {
        input[LZ_WINDOW_SIZE + i] = src[i];
    }
    Bytes out((src.size() * 9 + 7) / 8, 0);
    uint32_t length = 0;
    LzEncode(out.data(), &length, input.data() + LZ_WINDOW_SIZE, static_cast<uint32_t>(src.size()));
    out.resize(length);
    return WithHeader(static_cast<uint32_t>(src.size()), out);
}

bool Expand(const Bytes& file, Bytes& data)
{
    uint8_t* block = nullptr;
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    if (!LzExpandImage(file.data(), file.size(), &block, &bytes, &size)) {
        return false;
    }
    for (uint32_t i = 0; i < LZ_WINDOW_SIZE; ++i) {
        EXPECT_EQ(block[i], 0) << "window byte " << i;
    }
    data.assign(bytes, bytes + size);
    delete[] block;
    return true;
}

// Builds a bit stream item by item, most significant bit first.
class Stream {
public:
    Stream& Literal(uint8_t b) { return Bits(0, 1).Bits(b, 8); }
    Stream& Match(uint32_t p, uint32_t n) { return Bits(1, 1).Bits(p, 15).Bits(n, 8); }
    Stream& Bits(uint32_t v, int count)
    {
        for (int k = count - 1; k >= 0; --k) {
            if (m_Bit == 0) {
                m_Bytes.push_back(0);
            }
            m_Bytes.back() |= static_cast<uint8_t>(((v >> k) & 1u) << (7 - m_Bit));
            m_Bit = (m_Bit + 1) & 7;
        }
        return *this;
    }
    Bytes File(uint32_t s) const { return WithHeader(s, m_Bytes); }

private:
    Bytes m_Bytes;
    int m_Bit = 0;
};

Bytes RandomBytes(size_t n, uint32_t seed)
{
    GameSrand(seed);
    Bytes b(n);
    for (auto& v : b) {
        v = static_cast<uint8_t>(GameRand() >> 3);
    }
    return b;
}

// Text-like data with repeats near and far.
Bytes Structured(size_t n)
{
    const char* words[] = {"bass ", "lure ", "the ", "lake ", "rod and line ", "\0\0\0\0", "crank "};
    Bytes b;
    GameSrand(7);
    while (b.size() < n) {
        const char* w = words[GameRand() % 7];
        size_t len = w[0] ? std::strlen(w) : 4;
        b.insert(b.end(), w, w + len);
    }
    b.resize(n);
    return b;
}

void WriteFile(const char* name, const Bytes& b)
{
    FILE* f = std::fopen(name, "wb");
    ASSERT_NE(f, nullptr);
    if (!b.empty()) {
        ASSERT_EQ(std::fwrite(b.data(), 1, b.size(), f), b.size());
    }
    std::fclose(f);
}

Bytes ReadFile(const char* name)
{
    Bytes b;
    FILE* f = std::fopen(name, "rb");
    if (!f) {
        return b;
    }
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        b.push_back(static_cast<uint8_t>(c));
    }
    std::fclose(f);
    return b;
}

} // namespace

// Streams worked out by hand from the item layout.
TEST(LzFile, CompressorWritesTheKnownStreams)
{
    struct Case {
        const char* what;
        Bytes source;
        Bytes file;
    };
    const Case cases[] = {
        {"empty source", {}, {0, 0, 0, 0}},
        // Match P=0 N=7 into the zero window, then a literal: the last byte is never matched.
        {"leading zeros", Bytes(8, 0), {8, 0, 0, 0, 0x80, 0x00, 0x07, 0x00, 0x00}},
        // "abcd" again five bytes on: P = 32767 - 5.
        {"repeat", Str("abcdXabcdY"), {10, 0, 0, 0, 0x30, 0x98, 0x8c, 0x66, 0x42, 0xc7, 0xff, 0xd0, 0x21, 0x64}},
        // An adjacent repeat would end at the current position: literals only.
        {"adjacent repeat", Str("abcdabcd"), {8, 0, 0, 0, 0x30, 0x98, 0x8c, 0x66, 0x43, 0x09, 0x88, 0xc6, 0x64}},
        // Four bytes or fewer: literals, 36 bits in 5 bytes.
        {"four zero bytes", Bytes(4, 0), {4, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Compress(c.source), c.file) << c.what;
        Bytes back;
        ASSERT_TRUE(Expand(c.file, back)) << c.what;
        EXPECT_EQ(back, c.source) << c.what;
    }
}

TEST(LzFile, DecodesHandMadeStreams)
{
    struct Case {
        const char* what;
        Bytes file;
        Bytes expect;
    };
    const Case cases[] = {
        {"literals", Stream().Literal('h').Literal('i').File(2), Str("hi")},
        // Eight literals are 72 bits: the stream ends on a byte boundary with no padding.
        {"byte boundary",
         Stream()
             .Literal('a')
             .Literal('b')
             .Literal('c')
             .Literal('d')
             .Literal('e')
             .Literal('f')
             .Literal('g')
             .Literal('h')
             .File(8),
         Str("abcdefgh")},
        // A copy that overlaps the bytes it produces repeats them.
        {"overlapping copy", Stream().Literal('x').Literal('y').Match(32765, 6).File(8), Str("xyxyxyxy")},
        // P = 32767 points at the byte being written, still zero.
        {"copy of itself", Stream().Literal('q').Match(32767, 3).File(4), Bytes{'q', 0, 0, 0}},
        {"zero-length match", Stream().Literal('a').Match(100, 0).Literal('b').File(2), Str("ab")},
        // The final match would pass S and is cut there.
        {"match cut at S", Stream().Literal('a').Literal('b').Match(32765, 200).File(5), Str("ababa")},
        // The stream runs out inside a match item before S: the rest stays zero.
        {"ends early", Stream().Literal('z').Bits(1, 1).Bits(0, 7).File(3), Bytes{'z', 0, 0}},
    };
    for (const Case& c : cases) {
        Bytes back;
        ASSERT_TRUE(Expand(c.file, back)) << c.what;
        EXPECT_EQ(back, c.expect) << c.what;
    }
}

// Copies far from the end of the output are made in whole pieces that may
// write past the match: what follows writes over them, and a stream that
// ends there leaves the bytes after the last item zero all the same.
TEST(LzFile, CopiesOfEveryDistanceEndExactlyWhereTheMatchEnds)
{
    struct Case {
        const char* what;
        uint32_t distance;
        uint32_t length;
    };
    const Case cases[] = {
        {"the byte itself", 0, 7}, {"a run of one byte", 1, 20}, {"period three", 3, 31}, {"period seven", 7, 9},
        {"eight back", 8, 19},     {"fifteen back", 15, 40},     {"sixteen back", 16, 5}, {"far back", 300, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 300 literals 1, 2, 3 ... then the match, then the stream ends; the
        // file claims 64 bytes more than it holds.
        Stream stream;
        Bytes expect;
        for (uint32_t i = 0; i < 300; ++i) {
            stream.Literal(static_cast<uint8_t>(i * 7 + 1));
            expect.push_back(static_cast<uint8_t>(i * 7 + 1));
        }
        stream.Match(LZ_WINDOW_SIZE - c.distance, c.length);
        for (uint32_t k = 0; k < c.length; ++k) {
            const size_t from = expect.size() - c.distance;
            expect.push_back(c.distance == 0 ? 0 : expect[from]);
        }
        const uint32_t size = static_cast<uint32_t>(expect.size()) + 64;
        expect.resize(size, 0);
        Bytes back;
        ASSERT_TRUE(Expand(stream.File(size), back));
        EXPECT_EQ(back, expect);

        // And the same match followed by a literal: it lands right after it.
        stream.Literal(0xEE);
        expect[300 + c.length] = 0xEE;
        ASSERT_TRUE(Expand(stream.File(size), back));
        EXPECT_EQ(back, expect);
    }
}

TEST(LzFile, DecodeStopsAtTheEndOfTheStream)
{
    std::vector<uint8_t> block(LZ_WINDOW_SIZE + 64, 0);
    const uint8_t stream[] = {0x3D, 0x00};                // a literal 'z', then padding
    EXPECT_EQ(LzDecode(block.data(), 64, stream, 1), 0u); // only the first byte is given
    for (size_t i = LZ_WINDOW_SIZE; i < block.size(); ++i) {
        EXPECT_EQ(block[i], 0) << i;
    }
    EXPECT_EQ(LzDecode(block.data(), 64, stream, 2), 1u);
    EXPECT_EQ(block[LZ_WINDOW_SIZE], 'z');
    EXPECT_EQ(block[LZ_WINDOW_SIZE + 1], 0);
}

TEST(LzFile, RejectsSizesTheStreamCannotProduce)
{
    struct Case {
        const char* what;
        Bytes file;
        bool ok;
    };
    const Case cases[] = {
        {"no header", {}, false},
        {"short header", {1, 0, 0}, false},
        {"size with no stream", {1, 0, 0, 0}, false},
        {"size far beyond the stream", {0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0, 0xFF}, false},
        {"block size would wrap", {0x01, 0x80, 0xFF, 0xFF, 0x80, 0, 0xFF}, false},
        // One 24-bit match yields at most 255 bytes.
        {"one match, 255 bytes", {0xFF, 0, 0, 0, 0x80, 0x00, 0xFF}, true},
        {"one match, 256 bytes", {0x00, 1, 0, 0, 0x80, 0x00, 0xFF}, false},
    };
    for (const Case& c : cases) {
        Bytes back;
        EXPECT_EQ(Expand(c.file, back), c.ok) << c.what;
    }
    EXPECT_EQ(LzMaxExpandedSize(0), 0u);
    EXPECT_EQ(LzMaxExpandedSize(2), 1u); // 16 bits: one literal
    EXPECT_EQ(LzMaxExpandedSize(3), 255u);
}

TEST(LzFile, RoundTripsThroughBothEncoders)
{
    struct Case {
        const char* what;
        Bytes data;
    };
    Bytes runs;
    for (int i = 0; i < 3000; ++i) {
        runs.push_back(static_cast<uint8_t>((i / 37) & 3));
    }
    // A random run again 31800 bytes on, near the far end of the window.
    Bytes farRepeat = RandomBytes(800, 3);
    farRepeat.resize(31800, 0);
    Bytes again(farRepeat.begin(), farRepeat.begin() + 800);
    farRepeat.insert(farRepeat.end(), again.begin(), again.end());
    const Case cases[] = {
        {"random", RandomBytes(3000, 1)}, {"runs", runs},
        {"structured", Structured(9000)}, {"repeat near the window's far end", farRepeat},
        {"zeros", Bytes(1000, 0)},
    };
    for (const Case& c : cases) {
        Bytes engine = Compress(c.data);
        Bytes fast = LzPack(c.data);
        Bytes back;
        ASSERT_TRUE(Expand(engine, back)) << c.what;
        EXPECT_EQ(back, c.data) << c.what << " (engine)";
        ASSERT_TRUE(Expand(fast, back)) << c.what;
        EXPECT_EQ(back, c.data) << c.what << " (generator)";
    }
}

// The stream as the window search gives it, item by item: what the
// compressor must write byte for byte, however it finds its matches.
Bytes StreamBySearch(const Bytes& src)
{
    Bytes input(LZ_WINDOW_SIZE + src.size(), 0);
    std::copy(src.begin(), src.end(), input.begin() + LZ_WINDOW_SIZE);
    Bytes out((src.size() * 9 + 7) / 8 + 1, 0);
    size_t bit = 0;
    auto put = [&](uint32_t value, int count) {
        for (int k = count - 1; k >= 0; --k, ++bit)
            if ((value >> k) & 1u) out[bit >> 3] |= static_cast<uint8_t>(0x80u >> (bit & 7));
    };
    const uint8_t* data = input.data() + LZ_WINDOW_SIZE;
    for (uint32_t i = 0; i < src.size();) {
        const uint32_t lookahead = std::min<uint32_t>(static_cast<uint32_t>(src.size()) - i, LZ_LOOKAHEAD);
        uint32_t p = 0;
        const uint32_t n = LzFindLongestMatch(data + i - LZ_WINDOW_SIZE, data + i, LZ_WINDOW_SIZE, lookahead, &p);
        if (n >= LZ_MIN_MATCH) {
            put(1, 1), put(p, 15), put(n, 8);
            i += n;
        } else {
            put(0, 1), put(data[i], 8);
            ++i;
        }
    }
    out.resize((bit + 7) / 8);
    return out;
}

TEST(LzFile, CompressorWritesWhatTheWindowSearchFinds)
{
    Bytes text;
    const char* words[] = {"bass ", "lure ", "cast ", "reel ", "line ", "rod "};
    GameSrand(5);
    while (text.size() < 6000)
        for (char c : std::string(words[GameRand() % 6]))
            text.push_back(static_cast<uint8_t>(c));
    Bytes sparse(5000, 0);
    for (size_t k = 0; k < sparse.size(); k += 97)
        sparse[k] = static_cast<uint8_t>(k);
    Bytes longRuns;
    for (int i = 0; i < 4000; ++i)
        longRuns.push_back(static_cast<uint8_t>((i / 300) % 2 ? 0xAA : i & 1));
    Bytes farRepeat = RandomBytes(700, 9);
    farRepeat.resize(32500, 7);
    farRepeat.insert(farRepeat.end(), farRepeat.begin(), farRepeat.begin() + 700);
    struct Case {
        const char* what;
        Bytes data;
    };
    const Case cases[] = {
        {"empty", {}},
        {"shorter than a match", Str("abc")},
        {"random", RandomBytes(4000, 2)},
        {"words", text},
        {"sparse over zeros", sparse},
        {"long runs", longRuns},
        {"structured", Structured(7000)},
        {"repeat past the window", farRepeat},
    };
    for (const Case& c : cases) {
        Bytes file = Compress(c.data);
        EXPECT_EQ(Bytes(file.begin() + 4, file.end()), StreamBySearch(c.data)) << c.what;
    }
}

TEST(LzFile, IncompressibleDataTakesNineBitsAByte)
{
    // Bytes that never repeat a four-byte run.
    Bytes data;
    for (int i = 0; i < 256; ++i) {
        data.push_back(static_cast<uint8_t>(i * 7 + 1));
    }
    Bytes file = Compress(data);
    EXPECT_EQ(file.size(), 4u + (data.size() * 9 + 7) / 8);
}

TEST(LzFile, GeneratorStreamsOfLargeDataStayCompact)
{
    Bytes data = Structured(1 << 20);
    Bytes packed = LzPack(data);
    EXPECT_LT(packed.size(), data.size() / 3);
    Bytes back;
    ASSERT_TRUE(Expand(packed, back));
    EXPECT_EQ(back, data);
}

TEST(LzFile, CompressesAndLoadsFiles)
{
    ScopedWorkDir cwd;
    ASSERT_TRUE(cwd.Ok());
    Bytes data = Structured(3000);
    WriteFile("plain.bin", data);
    ASSERT_EQ(LzCompressFile("Packed.DAT", "plain.bin"), 1);
    EXPECT_EQ(ReadFile("Packed.DAT"), Compress(data));

    uint8_t* block = nullptr;
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    // Names resolve without case.
    ASSERT_EQ(LzLoadFile("packed.dat", &block, &bytes, &size), 1);
    EXPECT_EQ(bytes, block + LZ_WINDOW_SIZE);
    EXPECT_EQ(Bytes(bytes, bytes + size), data);
    delete[] block;

    WriteFile("empty.bin", {});
    ASSERT_EQ(LzCompressFile("empty.lz", "empty.bin"), 1);
    EXPECT_EQ(ReadFile("empty.lz"), (Bytes{0, 0, 0, 0}));
    ASSERT_EQ(LzLoadFile("empty.lz", &block, &bytes, &size), 1);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(bytes, block + LZ_WINDOW_SIZE);
    delete[] block;

    block = nullptr;
    EXPECT_EQ(LzLoadFile("missing.lz", &block, &bytes, &size), 0);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(LzCompressFile("out.lz", "missing.bin"), 0);
    EXPECT_EQ(LzCompressFile("no_such_dir/out.lz", "plain.bin"), 0);
}
