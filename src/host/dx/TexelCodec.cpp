/*
 * Turns texture levels into 0xAARRGGBB texels and back, and halves them in that form, so one
 * filter serves all the formats. Compressed levels go to the DXT codec whole. Other levels are
 * handled texel by texel, little-endian, with the row step and texel size taken from the layout.
 */
#include "host/dx/TexelCodec.h"

#include "host/dx/DxtCodec.h"

namespace {

// Texels of the uncompressed formats as 0xAARRGGBB and back.
uint32_t Expand(uint32_t v, uint32_t bits)
{
    // Each width is stretched so that its largest value becomes 255. The last branch is the 6-bit
    // case, so any width other than 1, 4 or 5 is treated as 6.
    return bits == 1 ? (v ? 255u : 0u) : bits == 4 ? v * 17u : bits == 5 ? (v << 3) | (v >> 2) : (v << 2) | (v >> 4);
}

uint32_t ReadTexel(const uint8_t* p, D3DFORMAT f)
{
    if (f == D3DFMT_A8R8G8B8 || f == D3DFMT_X8R8G8B8) {
        uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
        // The X byte may hold anything, so it is replaced by full alpha and the texel counts as
        // opaque.
        return f == D3DFMT_X8R8G8B8 ? v | 0xFF000000u : v;
    }
    uint32_t v = p[0] | (p[1] << 8);
    uint32_t a = 255, r, g, b;
    switch (f) {
    case D3DFMT_R5G6B5:
        r = Expand(v >> 11, 5), g = Expand((v >> 5) & 63, 6), b = Expand(v & 31, 5);
        break;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        a = f == D3DFMT_A1R5G5B5 ? Expand(v >> 15, 1) : 255;
        r = Expand((v >> 10) & 31, 5), g = Expand((v >> 5) & 31, 5), b = Expand(v & 31, 5);
        break;
    default: // A4R4G4B4
        a = Expand(v >> 12, 4), r = Expand((v >> 8) & 15, 4), g = Expand((v >> 4) & 15, 4), b = Expand(v & 15, 4);
        break;
    }
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Cuts each channel down to its top bits, which undoes Expand exactly: 5-bit 16 is read as 132,
// and 132 >> 3 is 16 again.
void WriteTexel(uint8_t* p, D3DFORMAT f, uint32_t c)
{
    if (f == D3DFMT_A8R8G8B8 || f == D3DFMT_X8R8G8B8) {
        for (int i = 0; i < 4; ++i) {
            p[i] = static_cast<uint8_t>(c >> (8 * i));
        }
        return;
    }
    uint32_t a = c >> 24, r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255, v;
    switch (f) {
    case D3DFMT_R5G6B5:
        v = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
        break;
    case D3DFMT_X1R5G5B5:
        v = 0x8000 | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        break;
    case D3DFMT_A1R5G5B5:
        // One bit of alpha is left, so 127 becomes clear and 128 opaque.
        v = (a >= 128 ? 0x8000u : 0u) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        break;
    default:
        v = ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
        break;
    }
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

} // namespace

std::vector<uint32_t> TexelDecodeLevel(D3DFORMAT f, const uint8_t* bits, const DdsLevel& layout)
{
    if (DdsIsCompressed(f)) {
        return DxtDecode(f, bits, layout.width, layout.height);
    }
    std::vector<uint32_t> argb(size_t(layout.width) * layout.height);
    // The bytes per texel follow from the layout: a row of 32 bytes for 16 texels gives 2. The
    // width must not be zero, and a row must hold nothing but its texels.
    uint32_t texel = layout.rowBytes / layout.width;
    for (uint32_t y = 0; y < layout.height; ++y) {
        for (uint32_t x = 0; x < layout.width; ++x) {
            argb[size_t(y) * layout.width + x] = ReadTexel(bits + size_t(y) * layout.rowBytes + x * texel, f);
        }
    }
    return argb;
}

std::vector<uint8_t> TexelEncodeLevel(D3DFORMAT f, const std::vector<uint32_t>& argb, const DdsLevel& layout)
{
    if (DdsIsCompressed(f)) {
        return DxtEncode(f, argb, layout.width, layout.height);
    }
    // layout.size must cover height rows of rowBytes each, since the writes below are not checked
    // against it.
    std::vector<uint8_t> bits(layout.size);
    uint32_t texel = layout.rowBytes / layout.width;
    for (uint32_t y = 0; y < layout.height; ++y) {
        for (uint32_t x = 0; x < layout.width; ++x) {
            WriteTexel(&bits[size_t(y) * layout.rowBytes + x * texel], f, argb[size_t(y) * layout.width + x]);
        }
    }
    return bits;
}

std::vector<uint32_t> TexelHalveLevel(const std::vector<uint32_t>& src, uint32_t w, uint32_t h, uint32_t nw,
                                      uint32_t nh)
{
    std::vector<uint32_t> dst(size_t(nw) * nh);
    for (uint32_t y = 0; y < nh; ++y) {
        for (uint32_t x = 0; x < nw; ++x) {
            uint32_t sum[4] = {0, 0, 0, 0}, count = 0;
            for (uint32_t dy = 0; dy < 2; ++dy) {
                for (uint32_t dx = 0; dx < 2; ++dx) {
                    uint32_t sx = x * 2 + dx, sy = y * 2 + dy;
                    // In a level one texel wide or high, part of the 2x2 square lies outside and
                    // is left out of the average. nw and nh must keep x * 2 below w and y * 2
                    // below h, or count stays zero and the division below fails.
                    if (sx < w && sy < h) {
                        uint32_t c = src[size_t(sy) * w + sx];
                        for (int k = 0; k < 4; ++k) {
                            sum[k] += (c >> (8 * k)) & 255;
                        }
                        ++count;
                    }
                }
            }
            uint32_t c = 0;
            for (int k = 0; k < 4; ++k) {
                // Adding half the count rounds to nearest: a sum of 10 over 4 texels gives 12 / 4
                // = 3, not 2.
                c |= ((sum[k] + count / 2) / count) << (8 * k);
            }
            dst[size_t(y) * nw + x] = c;
        }
    }
    return dst;
}
