// RIFF WAVE files of PCM samples: "RIFF" of type "WAVE" with a 16-byte
// "fmt " chunk and a "data" chunk. Header-only, so that the tests can make
// their own files with it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ByteWrite.h"

namespace wavewrite {

// A chunk or form tag: its four characters.
inline void Tag(Bytes& b, const char* tag)
{
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<uint8_t>(tag[i]));
    }
}

// A WAVE file around sample bytes already in the given PCM format.
inline std::vector<uint8_t> WaveFile(uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<uint8_t>& data)
{
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    const uint32_t pad = data.size() & 1;
    std::vector<uint8_t> b;
    Tag(b, "RIFF");
    PutU32(b, static_cast<uint32_t>(4 + 8 + 16 + 8 + data.size() + pad));
    Tag(b, "WAVE");
    Tag(b, "fmt ");
    PutU32(b, 16);
    PutU16(b, 1);
    PutU16(b, channels);
    PutU32(b, rate);
    PutU32(b, rate * align);
    PutU16(b, align);
    PutU16(b, bits);
    Tag(b, "data");
    PutU32(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    if (pad) {
        b.push_back(0);
    }
    return b;
}

// Float samples (-1..1, interleaved when stereo) as 8-bit unsigned or
// 16-bit signed PCM.
inline std::vector<uint8_t> PcmBytes(const std::vector<float>& samples, uint16_t bits)
{
    std::vector<uint8_t> b;
    b.reserve(samples.size() * bits / 8);
    for (float s : samples) {
        float c = std::clamp(s, -1.0f, 1.0f);
        if (bits == 8) {
            b.push_back(static_cast<uint8_t>(std::lrint(c * 127.0f) + 128));
        } else {
            PutU16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lrint(c * 32767.0f))));
        }
    }
    return b;
}

inline std::vector<uint8_t> WaveFromFloats(uint16_t channels, uint32_t rate, uint16_t bits,
                                           const std::vector<float>& samples)
{
    return WaveFile(channels, rate, bits, PcmBytes(samples, bits));
}

} // namespace wavewrite
