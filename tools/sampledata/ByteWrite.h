// Little-endian byte writers shared by every writer of the generator and by
// the tests that build files by hand.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline void PutU8(Bytes& b, uint32_t v) { b.push_back(static_cast<uint8_t>(v)); }

inline void PutU16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

inline void PutU32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

inline void PutF32(Bytes& b, float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    PutU32(b, u);
}

// The characters, no terminator.
inline void PutString(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
