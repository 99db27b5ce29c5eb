// Bounds-checked little-endian reads over the bytes of a file the game
// loaded (models, motion files, pack directories): every read first checks
// that the bytes are there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

inline uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

inline float ReadF32(const uint8_t* p)
{
    uint32_t v = ReadU32(p);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

class ImageReader {
public:
    ImageReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    // False, leaving *v alone, when fewer than four bytes remain.
    bool U32(uint32_t* v)
    {
        if (m_Size - m_Pos < 4) {
            return false;
        }
        *v = ReadU32(m_Data + m_Pos);
        m_Pos += 4;
        return true;
    }

    // The next n bytes, or null when fewer remain.
    const uint8_t* Take(uint64_t n)
    {
        if (n > m_Size - m_Pos) {
            return nullptr;
        }
        const uint8_t* p = m_Data + m_Pos;
        m_Pos += static_cast<size_t>(n);
        return p;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Pos = 0;
};
