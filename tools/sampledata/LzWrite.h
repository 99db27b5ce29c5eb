// A fast writer of the engine's LZ packed files (see engine/platform/LzFile.h)
// for the generator, which packs megabytes: a hash-chain search over the same
// 32767-byte zero-started window. Its streams follow the same rules as the
// engine's compressor (matches of 4 to 255 bytes that end before the current
// position), so any reader of the format expands them; the exact items may
// differ from the engine's own search.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "ByteWrite.h"

namespace lzwrite {

constexpr uint32_t kWindow = 32767;
constexpr uint32_t kMinMatch = 4;
constexpr uint32_t kMaxMatch = 255;
constexpr uint32_t kHashBits = 16;
constexpr int kChainDepth = 96;

class BitSink {
public:
    explicit BitSink(Bytes& out) : m_Out(out) {}

    void Put(uint32_t value, int bits)
    {
        for (int k = bits - 1; k >= 0; --k) {
            if (m_Fill == 0) {
                m_Out.push_back(0);
            }
            if ((value >> k) & 1u) {
                m_Out.back() |= static_cast<uint8_t>(0x80u >> m_Fill);
            }
            m_Fill = (m_Fill + 1) & 7;
        }
    }

private:
    Bytes& m_Out;
    int m_Fill = 0;
};

inline uint32_t Hash4(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return (v * 2654435761u) >> (32 - kHashBits);
}

} // namespace lzwrite

// Appends the LZ bit stream of src (no size header) to out.
inline void LzPackStream(const Bytes& src, Bytes& out)
{
    using namespace lzwrite;
    const size_t length = src.size();
    const size_t total = kWindow + length;
    Bytes buf(total, 0);
    if (length > 0) {
        std::memcpy(buf.data() + kWindow, src.data(), length);
    }
    std::vector<int32_t> head(size_t(1) << kHashBits, -1);
    std::vector<int32_t> prev(total, -1);
    auto insert = [&](size_t q) {
        if (q + 4 <= total) {
            uint32_t h = Hash4(&buf[q]);
            prev[q] = head[h];
            head[h] = static_cast<int32_t>(q);
        }
    };
    for (size_t q = 0; q < kWindow; ++q) {
        insert(q);
    }

    out.reserve(out.size() + length * 9 / 8 + 8);
    BitSink bits(out);
    size_t q = kWindow;
    while (q < total) {
        uint32_t best = 0;
        size_t bestAt = 0;
        if (q + kMinMatch <= total) {
            size_t lowest = q - kWindow;
            int depth = kChainDepth;
            for (int32_t c = head[Hash4(&buf[q])]; c >= 0 && static_cast<size_t>(c) >= lowest && depth > 0;
                 c = prev[c], --depth) {
                size_t at = static_cast<size_t>(c);
                // A match ends at least one byte before the current position.
                size_t limit = q - at - 1;
                if (limit > kMaxMatch) {
                    limit = kMaxMatch;
                }
                if (limit > total - q) {
                    limit = total - q;
                }
                if (limit <= best) {
                    continue;
                }
                size_t n = 0;
                while (n < limit && buf[at + n] == buf[q + n]) {
                    ++n;
                }
                if (n > best) {
                    best = static_cast<uint32_t>(n);
                    bestAt = at;
                    if (n == kMaxMatch) {
                        break;
                    }
                }
            }
        }
        if (best >= kMinMatch) {
            bits.Put(1, 1);
            bits.Put(static_cast<uint32_t>(bestAt - (q - kWindow)), 15);
            bits.Put(best, 8);
            for (uint32_t k = 0; k < best; ++k) {
                insert(q + k);
            }
            q += best;
        } else {
            bits.Put(0, 1);
            bits.Put(buf[q], 8);
            insert(q);
            ++q;
        }
    }
}

// A whole packed file: the 32-bit expanded size, then the stream.
inline Bytes LzPack(const Bytes& src)
{
    Bytes out;
    PutU32(out, static_cast<uint32_t>(src.size()));
    LzPackStream(src, out);
    return out;
}
