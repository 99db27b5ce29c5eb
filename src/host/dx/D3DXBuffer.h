// A block of bytes handed out by the mesh functions: adjacency, materials,
// bone names and bone offsets.
#pragma once

#include <cstdint>
#include <vector>

#include "host/gfx/D3D8.h"

class ID3DXBuffer : public GfxObject {
public:
    explicit ID3DXBuffer(uint32_t size) : m_Bytes(size) {}

    void* GetBufferPointer() { return m_Bytes.data(); }

private:
    std::vector<uint8_t> m_Bytes;
};
