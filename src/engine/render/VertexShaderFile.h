// Vertex shaders kept as files ("data\shader\*.xvu"): the raw stream of
// 32-bit vs.1.1 tokens the device takes, version token first and end token
// last, with no header and not LZ-packed.
#pragma once

#include <cstdint>

#include "host/gfx/D3D8.h"

// Reads the file whole into a zero-filled buffer 4 bytes longer than the
// file and creates the shader from the declaration and those tokens with
// the usage. Returns 0 with the handle, E_FAIL for a missing or unreadable
// file, or the device's code for a stream it refuses.
HRESULT CreateVertexShaderFromFile(IDirect3DDevice8* device, const char* fileName, const uint32_t* declaration,
                                   uint32_t usage, uint32_t* handle);
