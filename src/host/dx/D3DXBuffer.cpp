/*
 * Allocates a zero-filled byte block and hands it to the caller.
 */
#include "host/dx/D3DXBuffer.h"

HRESULT D3DXCreateBuffer(uint32_t size, ID3DXBuffer** buffer)
{
    if (buffer == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *buffer = new ID3DXBuffer(size);
    return D3D_OK;
}
