// Block-compressed texels (DXT1 to DXT5) to 0xAARRGGBB and back, for the
// mip levels a DDS file lacks. DXT2 and DXT4 hold premultiplied colours and
// stay so: their texels are decoded and encoded as they are.
#pragma once

#include <cstdint>
#include <vector>

#include "host/gfx/D3D8Types.h"

// Decodes a level of width by height texels; bits holds every 4x4 block.
std::vector<uint32_t> DxtDecode(D3DFORMAT format, const uint8_t* bits, uint32_t width, uint32_t height);

// Encodes texels into the format's blocks, edge texels repeated where a
// block passes the level.
std::vector<uint8_t> DxtEncode(D3DFORMAT format, const std::vector<uint32_t>& argb, uint32_t width, uint32_t height);
