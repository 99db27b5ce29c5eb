// Sizes of the texture and surface formats the device stores, and the
// conversion of their texels to 32-bit ARGB for read-back and upload.
#pragma once

#include <cstdint>

#include "host/gfx/D3D8Types.h"

struct GfxFormatInfo {
    bool known = false;
    bool compressed = false;   // 4x4 blocks
    uint32_t bytesPerUnit = 0; // bytes per texel, or per 4x4 block when compressed
    bool hasAlpha = false;
    bool depth = false;
};

GfxFormatInfo GfxGetFormatInfo(D3DFORMAT format);
bool GfxIsTextureFormat(D3DFORMAT format);
bool GfxIsDepthFormat(D3DFORMAT format);
bool GfxIsBackBufferFormat(D3DFORMAT format);

// Bytes per row of a level (per row of blocks when compressed) and bytes of
// the whole level; 0 for an unknown format.
uint32_t GfxLevelPitch(D3DFORMAT format, uint32_t width);
uint32_t GfxLevelRows(D3DFORMAT format, uint32_t height);
uint32_t GfxLevelSize(D3DFORMAT format, uint32_t width, uint32_t height);

// One uncompressed texel to ARGB and back. Missing channels read as opaque
// alpha / are dropped on the way back.
uint32_t GfxTexelToArgb(D3DFORMAT format, const uint8_t* texel);
void GfxArgbToTexel(D3DFORMAT format, uint32_t argb, uint8_t* texel);

// Decodes one level (any known colour format, DXT included) to ARGB rows of
// width x height; out must hold width * height values.
void GfxDecodeLevel(D3DFORMAT format, const uint8_t* data, uint32_t width, uint32_t height, uint32_t* out);
