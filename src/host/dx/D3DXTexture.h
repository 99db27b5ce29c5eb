// Texture creation in the shape of D3DX 8: an empty texture, or a texture
// from a DDS file on disk or in memory. Each creates the texture through the
// device (CreateTexture, then LockRect per level), so it works on every
// backend.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/gfx/D3D8.h"

constexpr uint32_t D3DX_DEFAULT = 0xFFFFFFFFu;

constexpr uint32_t D3DX_FILTER_NONE = 1;
constexpr uint32_t D3DX_FILTER_POINT = 2;
constexpr uint32_t D3DX_FILTER_LINEAR = 3;
constexpr uint32_t D3DX_FILTER_TRIANGLE = 4;
constexpr uint32_t D3DX_FILTER_BOX = 5;

// What a file held, for callers that ask.
struct D3DXIMAGE_INFO {
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t Depth = 0;
    uint32_t MipLevels = 0;
    D3DFORMAT Format = D3DFMT_UNKNOWN;
};

// width and height 0 or D3DX_DEFAULT give 256; mipLevels 0 or D3DX_DEFAULT
// the full chain.
HRESULT D3DXCreateTexture(IDirect3DDevice8* device, uint32_t width, uint32_t height, uint32_t mipLevels, uint32_t usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture);

// The image keeps its own size (width and height D3DX_DEFAULT or 0) and
// format (D3DFMT_UNKNOWN or the file's). mipLevels 0 or D3DX_DEFAULT ask for
// the full chain; levels the file lacks are made from its smallest level by
// box filtering (DXT levels decoded, filtered and encoded again). A colour key
// and a palette are not supported (E_NOTIMPL for a key); a resize or a format
// conversion neither. A file that is no DDS image fails with
// D3DERR_INVALIDCALL.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* device, const void* data, size_t size, uint32_t width,
                                            uint32_t height, uint32_t mipLevels, uint32_t usage, D3DFORMAT format,
                                            D3DPOOL pool, uint32_t filter, uint32_t mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* info, void* palette, IDirect3DTexture8** texture);

// The same from a file name as the game gives it (resolved by the host).
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice8* device, const char* fileName, uint32_t width, uint32_t height,
                                     uint32_t mipLevels, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                     uint32_t filter, uint32_t mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                     void* palette, IDirect3DTexture8** texture);
