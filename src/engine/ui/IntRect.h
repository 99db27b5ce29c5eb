// The integer rectangle of all hit tests.
#pragma once

#include <cstdint>

class CIntRect {
public:
    CIntRect() = default;
    CIntRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
        : m_Left(left), m_Top(top), m_Right(right), m_Bottom(bottom) {}

    void CopyFrom(const CIntRect& other);
    // Every edge counts as inside; a rectangle with right < left or
    // bottom < top contains nothing.
    int Contains(int32_t x, int32_t y) const;

    int32_t m_Left = 0;
    int32_t m_Top = 0;
    int32_t m_Right = 0;
    int32_t m_Bottom = 0;
};
