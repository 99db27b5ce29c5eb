#include "engine/platform/LzFile.h"

#include <cstring>
#include <new>
#include <vector>

#include "host/os/HostFileWrite.h"
#include "host/os/HostFiles.h"

namespace {

// Reads the stream most significant bit first, a byte at a time into a
// small cache.
class BitReader {
public:
    BitReader(const uint8_t* bytes, size_t size) : m_Bytes(bytes), m_BitsLeft(size * 8) {}

    bool Has(size_t bits) const { return m_BitsLeft >= bits; }

    // At most 24 bits, and only when Has(bits).
    uint32_t Read(int bits)
    {
        while (m_CacheBits < bits) {
            m_Cache = (m_Cache << 8) | m_Bytes[m_Next++];
            m_CacheBits += 8;
        }
        m_CacheBits -= bits;
        m_BitsLeft -= static_cast<size_t>(bits);
        return static_cast<uint32_t>(m_Cache >> m_CacheBits) & ((1u << bits) - 1);
    }

private:
    const uint8_t* m_Bytes;
    size_t m_BitsLeft;
    size_t m_Next = 0;
    uint64_t m_Cache = 0;
    int m_CacheBits = 0;
};

class BitWriter {
public:
    explicit BitWriter(uint8_t* out) : m_Out(out) {}

    void Write(uint32_t value, int bits)
    {
        for (int k = bits - 1; k >= 0; --k) {
            if ((value >> k) & 1u) {
                m_Out[m_Pos >> 3] |= static_cast<uint8_t>(0x80u >> (m_Pos & 7));
            }
            ++m_Pos;
        }
    }

    uint32_t Length() const { return static_cast<uint32_t>((m_Pos + 7) >> 3); }

private:
    uint8_t* m_Out;
    size_t m_Pos = 0;
};

uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

size_t LzMaxExpandedSize(size_t compressedSize)
{
    size_t bits = compressedSize * 8;
    return bits / 24 * 255 + bits % 24 / 9;
}

uint32_t LzDecode(uint8_t* block, uint32_t size, const uint8_t* compressed, size_t compressedSize)
{
    BitReader in(compressed, compressedSize);
    uint8_t* out = block + LZ_WINDOW_SIZE;
    size_t pos = 0;
    while (pos < size) {
        if (!in.Has(1)) {
            break;
        }
        if (in.Read(1) == 0) {
            if (!in.Has(8)) {
                break;
            }
            out[pos++] = static_cast<uint8_t>(in.Read(8));
            continue;
        }
        if (!in.Has(23)) {
            break;
        }
        uint32_t p = in.Read(15);
        uint32_t n = in.Read(8);
        // The source is pos - 32767 + P in the output, pos + P in the block;
        // it may reach the bytes being written, so copy one by one.
        const uint8_t* src = block + pos + p;
        for (uint32_t k = 0; k < n && pos < size; ++k) {
            out[pos] = src[k];
            ++pos;
        }
    }
    return static_cast<uint32_t>(pos);
}

int LzFindMatch(const uint8_t* window, const uint8_t* pattern, uint32_t windowSize, uint32_t n, uint32_t* offset)
{
    uint32_t a = *offset;
    while (a + n < windowSize) {
        if (std::memcmp(window + a, pattern, n) == 0) {
            *offset = a;
            return 1;
        }
        // Skip by where the byte after the candidate first occurs in the pattern.
        uint8_t next = window[a + n];
        uint32_t j = 0;
        while (j < n && pattern[j] != next) {
            ++j;
        }
        a += j < n ? n - j : n + 1;
    }
    *offset = 0;
    return 0;
}

uint32_t LzFindLongestMatch(const uint8_t* window, const uint8_t* pattern, uint32_t windowSize, uint32_t lookahead,
                            uint32_t* offset)
{
    uint32_t found = 0;
    uint32_t at = 0;
    for (uint32_t n = LZ_MIN_MATCH; n < lookahead; ++n) {
        uint32_t a = at;
        if (!LzFindMatch(window, pattern, windowSize, n, &a)) {
            break;
        }
        at = a;
        found = n;
    }
    *offset = found ? at : 0;
    return found;
}

void LzEncode(uint8_t* out, uint32_t* outLength, const uint8_t* input, uint32_t inputLength)
{
    BitWriter bits(out);
    uint32_t i = 0;
    while (i < inputLength) {
        uint32_t lookahead = inputLength - i < LZ_LOOKAHEAD ? inputLength - i : LZ_LOOKAHEAD;
        uint32_t p = 0;
        uint32_t n = LzFindLongestMatch(input + i - LZ_WINDOW_SIZE, input + i, LZ_WINDOW_SIZE, lookahead, &p);
        if (n >= LZ_MIN_MATCH) {
            bits.Write(1, 1);
            bits.Write(p, 15);
            bits.Write(n, 8);
            i += n;
        } else {
            bits.Write(0, 1);
            bits.Write(input[i], 8);
            ++i;
        }
    }
    *outLength = bits.Length();
}

int LzExpandImage(const uint8_t* image, size_t imageSize, uint8_t** block, uint8_t** data, uint32_t* size)
{
    if (imageSize < 4) {
        return 0;
    }
    uint32_t expanded = ReadU32(image);
    size_t streamSize = imageSize - 4;
    if (expanded > LZ_MAX_EXPANDED_SIZE || expanded > LzMaxExpandedSize(streamSize)) {
        return 0;
    }
    size_t blockSize = static_cast<size_t>(expanded) + LZ_WINDOW_SIZE;
    uint8_t* b = new (std::nothrow) uint8_t[blockSize]();
    if (!b) {
        return 0;
    }
    LzDecode(b, expanded, image + 4, streamSize);
    *block = b;
    *data = b + LZ_WINDOW_SIZE;
    *size = expanded;
    return 1;
}

int LzLoadFile(const char* fileName, uint8_t** block, uint8_t** data, uint32_t* size)
{
    if (!fileName) {
        return 0;
    }
    std::vector<uint8_t> file;
    if (!HostReadFile(fileName, file, HOST_MAX_FILE_BYTES)) {
        return 0;
    }
    return LzExpandImage(file.data(), file.size(), block, data, size);
}

int LzCompressFile(const char* destFileName, const char* sourceFileName)
{
    if (!destFileName || !sourceFileName) {
        return 0;
    }
    std::vector<uint8_t> source;
    if (!HostReadFile(sourceFileName, source, HOST_MAX_FILE_BYTES)) {
        return 0;
    }
    uint32_t length = static_cast<uint32_t>(source.size());
    std::vector<uint8_t> input(LZ_WINDOW_SIZE + static_cast<size_t>(length), 0);
    if (length > 0) {
        std::memcpy(input.data() + LZ_WINDOW_SIZE, source.data(), length);
    }
    // The file: the expanded size, then the stream.
    std::vector<uint8_t> file(4 + (static_cast<size_t>(length) * 9 + 7) / 8, 0);
    for (int i = 0; i < 4; ++i) {
        file[i] = static_cast<uint8_t>(length >> (8 * i));
    }
    uint32_t streamLength = 0;
    LzEncode(file.data() + 4, &streamLength, input.data() + LZ_WINDOW_SIZE, length);
    return HostWriteWholeFile(destFileName, file.data(), 4 + static_cast<size_t>(streamLength)) ? 1 : 0;
}
