// The texels of a texture level as 0xAARRGGBB, in every format a DDS file
// holds, and the box filter that makes a mip level from the one above: the
// texture loader builds the levels a file lacks with them, and the sample
// data generator writes its textures with them.
#pragma once

#include <cstdint>
#include <vector>

#include "host/dx/DdsImage.h"

// A level's texels, row by row; bits holds the level as the layout gives it.
std::vector<uint32_t> TexelDecodeLevel(D3DFORMAT format, const uint8_t* bits, const DdsLevel& layout);

// The level's bytes in the format (DXT blocks repeat edge texels where a
// block passes the level).
std::vector<uint8_t> TexelEncodeLevel(D3DFORMAT format, const std::vector<uint32_t>& argb, const DdsLevel& layout);

// The next level down, nw by nh: each texel the average of the up to four of
// the w by h level above it.
std::vector<uint32_t> TexelHalveLevel(const std::vector<uint32_t>& src, uint32_t w, uint32_t h, uint32_t nw,
                                      uint32_t nh);
