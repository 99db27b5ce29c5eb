// The integer rectangle of all hit tests.
#pragma once

#include <cstdint>

class CIntRect {
public:
    CIntRect() = default;
    CIntRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
        : m_Left(left), m_Top(top), m_Right(right), m_Bottom(bottom)
    {}

    void CopyFrom(const CIntRect& other);
    // Every edge counts as inside; a rectangle with right < left or
    // bottom < top contains nothing.
    int Contains(int32_t x, int32_t y) const;

    int32_t m_Left = 0;
    int32_t m_Top = 0;
    int32_t m_Right = 0;
    int32_t m_Bottom = 0;
};

// A rectangle of the 640 by 480 layout frame in client pixels, by the layout
// scale (each edge truncated).
inline CIntRect ScaledRect(float left, float top, float right, float bottom, float sx, float sy)
{
    return CIntRect(static_cast<int32_t>(left * sx), static_cast<int32_t>(top * sy), static_cast<int32_t>(right * sx),
                    static_cast<int32_t>(bottom * sy));
}

// A rectangle of the layout frame in a viewport of width by height pixels,
// in whole numbers (x becomes width x / 640, truncated).
inline CIntRect FrameRectIn(int32_t width, int32_t height, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return CIntRect(width * left / 640, height * top / 480, width * right / 640, height * bottom / 480);
}
