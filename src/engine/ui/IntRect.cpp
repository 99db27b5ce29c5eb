/*
 * Copies an integer rectangle and tests points against its inclusive edges.
 */
#include "engine/ui/IntRect.h"

void CIntRect::CopyFrom(const CIntRect& other) { *this = other; }

int CIntRect::Contains(int32_t x, int32_t y) const
{
    return m_Left <= x && x <= m_Right && m_Top <= y && y <= m_Bottom;
}
