#include "engine/platform/LzFile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "host/os/HostFileWrite.h"
#include "host/os/HostFiles.h"

namespace {

// Reads the stream most significant bit first through a 64-bit cache whose
// top bit is the next one; refilled eight bytes at a time where the stream
// has them.
class BitReader {
public:
    BitReader(const uint8_t* bytes, size_t size) : m_Bytes(bytes), m_Size(size) {}

    // Bits still to read, cached or not.
    size_t Left() const { return (m_Size - m_Next) * 8 + static_cast<size_t>(m_Count); }

    // Tops the cache up to at least 57 bits, or to all the stream has left.
    void Refill()
    {
        if (m_Size - m_Next >= 8) {
            uint64_t word;
            std::memcpy(&word, m_Bytes + m_Next, 8);
            m_Cache |= __builtin_bswap64(word) >> m_Count;
            m_Next += static_cast<size_t>((63 - m_Count) >> 3);
            m_Count |= 56;
            return;
        }
        while (m_Count <= 56 && m_Next < m_Size) {
            m_Cache |= static_cast<uint64_t>(m_Bytes[m_Next++]) << (56 - m_Count);
            m_Count += 8;
        }
    }

    int Cached() const { return m_Count; }

    // The next bits (at most 32) without taking them; only while at least
    // that many are cached.
    uint32_t Peek(int bits) const { return static_cast<uint32_t>(m_Cache >> (64 - bits)); }
    void Skip(int bits)
    {
        m_Cache <<= bits;
        m_Count -= bits;
    }

private:
    const uint8_t* m_Bytes;
    size_t m_Size;
    size_t m_Next = 0;
    uint64_t m_Cache = 0;
    int m_Count = 0;
};

// Where each four-byte sequence of the encoder's buffer occurs, newest first.
// A window search can only end where a match starts, so these tell how far a
// search can still succeed.
class MatchStarts {
public:
    static constexpr int32_t kNone = -1;

    MatchStarts(const uint8_t* buffer, size_t size) : m_Buffer(buffer), m_Size(size), m_Prev(size, kNone) {}

    // Adds every position below end.
    void InsertUpTo(size_t end)
    {
        for (; m_Inserted < end; ++m_Inserted) {
            if (m_Inserted + 4 <= m_Size) {
                int32_t& head = m_Head[Hash(m_Buffer + m_Inserted)];
                m_Prev[m_Inserted] = head;
                head = static_cast<int32_t>(m_Inserted);
            }
        }
    }
    int32_t Newest(const uint8_t* bytes) const { return m_Head[Hash(bytes)]; }
    int32_t Older(int32_t at) const { return m_Prev[static_cast<size_t>(at)]; }

private:
    static constexpr int kHashBits = 15;
    static uint32_t Hash(const uint8_t* p)
    {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return (v * 2654435761u) >> (32 - kHashBits);
    }

    const uint8_t* m_Buffer;
    size_t m_Size;
    size_t m_Inserted = 0;
    std::vector<int32_t> m_Prev;
    std::vector<int32_t> m_Head = std::vector<int32_t>(size_t(1) << kHashBits, kNone);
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
    // Matches are copied in 16-byte pieces that may run past their end; the
    // items after them write over those bytes. This is how far any piece
    // wrote, so that a stream ending early still leaves the rest untouched.
    size_t written = 0;
    while (pos < size) {
        in.Refill();
        const size_t left = in.Left();
        if (left < 24) {
            // The stream's last bits: a literal may still fit.
            if (left >= 9 && in.Peek(1) == 0) {
                out[pos++] = static_cast<uint8_t>(in.Peek(9));
                in.Skip(9);
                continue;
            }
            break;
        }
        // A refill leaves at least 57 bits (or all that is left); take items
        // while a whole one is surely cached.
        while (in.Cached() >= 24 && pos < size) {
            if (in.Peek(1) == 0) {
                out[pos++] = static_cast<uint8_t>(in.Peek(9));
                in.Skip(9);
                continue;
            }
            const uint32_t item = in.Peek(24);
            in.Skip(24);
            const uint32_t p = (item >> 8) & 0x7FFF;
            const uint32_t n = std::min<uint32_t>(item & 0xFF, static_cast<uint32_t>(size - pos));
            // The source is 32767 - P bytes back: pos + P in the block. A
            // source nearer than the length reaches the bytes being written.
            const uint8_t* src = block + pos + p;
            uint8_t* dst = out + pos;
            const uint32_t distance = LZ_WINDOW_SIZE - p;
            const size_t rounded = (static_cast<size_t>(n) + 15) & ~size_t(15);
            if (distance >= 16 && size - pos >= rounded) {
                for (size_t k = 0; k < rounded; k += 16) {
                    std::memcpy(dst + k, src + k, 16);
                }
                written = std::max(written, pos + rounded);
            } else if (distance >= 8 && size - pos >= size_t(n) + 8) {
                // Eight bytes at a time: each piece reads only bytes written before it.
                for (size_t k = 0; k < n; k += 8) {
                    std::memcpy(dst + k, src + k, 8);
                }
                written = std::max(written, pos + n + 8);
            } else if (distance >= 1 && distance < 8 && size - pos >= size_t(n) + 8) {
                // A run with a short period: the output repeats the first
                // distance bytes, so every stretch of a whole number of
                // periods starts with the same eight bytes.
                uint8_t pattern[8];
                for (uint32_t k = 0; k < 8; ++k) {
                    pattern[k] = src[k % distance];
                }
                const uint32_t period = distance * (8 / distance);
                for (size_t k = 0; k < n; k += period) {
                    std::memcpy(dst + k, pattern, 8);
                }
                written = std::max(written, pos + n + 8);
            } else if (distance >= n) {
                std::memcpy(dst, src, n);
            } else {
                for (uint32_t k = 0; k < n; ++k) {
                    dst[k] = src[k];
                }
            }
            pos += n;
        }
    }
    if (written > pos) {
        std::memset(out + pos, 0, written - pos);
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
    // The same choices as LzFindLongestMatch at every position, without its
    // hopeless scans: a search for n bytes that has passed the newest place
    // where n bytes match can no longer succeed, so it stops there.
    BitWriter bits(out);
    const uint8_t* buffer = input - LZ_WINDOW_SIZE;
    MatchStarts starts(buffer, LZ_WINDOW_SIZE + static_cast<size_t>(inputLength));
    uint32_t stamp[256] = {};
    uint16_t first[256] = {};
    // The zeros the buffer starts with: the empty window, and any zeros the
    // input starts with.
    size_t zeroEnd = LZ_WINDOW_SIZE;
    while (zeroEnd - LZ_WINDOW_SIZE < inputLength && buffer[zeroEnd] == 0) {
        ++zeroEnd;
    }
    uint32_t i = 0;
    while (i < inputLength) {
        const uint32_t lookahead = inputLength - i < LZ_LOOKAHEAD ? inputLength - i : LZ_LOOKAHEAD;
        const uint8_t* pattern = input + i;
        const uint8_t* window = input + i - LZ_WINDOW_SIZE;
        const size_t here = LZ_WINDOW_SIZE + static_cast<size_t>(i); // the pattern in the buffer
        starts.InsertUpTo(here);

        uint32_t found = 0;
        uint32_t at = 0;
        if (lookahead > LZ_MIN_MATCH) {
            // First places of the pattern's bytes, for the search's skips.
            const uint32_t mark = i + 1;
            for (uint32_t k = 0; k + 1 < LZ_MIN_MATCH; ++k) {
                if (stamp[pattern[k]] != mark) {
                    stamp[pattern[k]] = mark;
                    first[pattern[k]] = static_cast<uint16_t>(k);
                }
            }
            int32_t newest = starts.Newest(pattern);
            bool patternHasNonZero = false;
            for (uint32_t k = 0; k + 1 < LZ_MIN_MATCH; ++k) {
                patternHasNonZero |= pattern[k] != 0;
            }
            // Window offsets below this stand in the leading zeros.
            const size_t zeroEndInWindow = zeroEnd > i ? zeroEnd - i : 0;
            for (uint32_t n = LZ_MIN_MATCH; n < lookahead; ++n) {
                const uint8_t added = pattern[n - 1];
                patternHasNonZero |= added != 0;
                if (stamp[added] != mark) {
                    stamp[added] = mark;
                    first[added] = static_cast<uint16_t>(n - 1);
                }
                // The newest start of n matching bytes that ends before the pattern.
                while (newest != MatchStarts::kNone && static_cast<size_t>(newest) >= i &&
                       !(static_cast<size_t>(newest) + n < here && std::memcmp(buffer + newest, pattern, n) == 0)) {
                    newest = starts.Older(newest);
                }
                if (newest == MatchStarts::kNone || static_cast<size_t>(newest) < i) {
                    break;
                }
                const uint32_t last = static_cast<uint32_t>(static_cast<size_t>(newest) - i);
                // LzFindMatch's search from the last offset found, up to there.
                uint32_t a = at;
                bool matched = false;
                if (patternHasNonZero && a + n < zeroEndInWindow) {
                    // Over zeros every step fails and skips the same: take
                    // them all at once, up to where the zeros end.
                    const uint32_t step = stamp[0] == mark && first[0] < n ? n - first[0] : n + 1;
                    const size_t span = zeroEndInWindow - n - a;
                    a += static_cast<uint32_t>((span + step - 1) / step * step);
                }
                while (a + n < LZ_WINDOW_SIZE && a <= last) {
                    if (std::memcmp(window + a, pattern, n) == 0) {
                        matched = true;
                        break;
                    }
                    const uint8_t next = window[a + n];
                    const uint32_t j = stamp[next] == mark ? first[next] : n;
                    a += j < n ? n - j : n + 1;
                }
                if (!matched) {
                    break;
                }
                at = a;
                found = n;
            }
        }
        if (found >= LZ_MIN_MATCH) {
            bits.Write(1, 1);
            bits.Write(at, 15);
            bits.Write(found, 8);
            i += found;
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
    if (!LzExpandImage(file.data(), file.size(), block, data, size)) {
        HostNoteFileProblem(fileName, "not a packed file whose stream expands to the size it gives");
        return 0;
    }
    return 1;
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
