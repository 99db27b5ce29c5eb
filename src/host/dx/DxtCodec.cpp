/*
 * Converts whole texture levels between 4x4 DXT blocks and 0xAARRGGBB texels. Decoding walks the
 * blocks left to right and top to bottom, works out 16 alpha values and 16 colours for each, and
 * merges them into the output. Encoding walks in the same order, gathers 16 texels as R, G, B, A
 * bytes and leaves the colour compression to stb_dxt. Both round the level up to whole blocks, so
 * a 5x5 level takes 2x2 of them.
 */
#include "host/dx/DxtCodec.h"

#include <cstring>

#define STB_DXT_STATIC
#define STB_DXT_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_dxt.h>
#pragma GCC diagnostic pop

namespace {

// The top bits of each channel are copied into its empty low bits so that the range ends meet: 31
// becomes 255, 0 stays 0, and 16 becomes 128 | 4 = 132.
uint32_t Rgb565(uint32_t v)
{
    uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
    return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

// wa and wb must add up to div, or a channel could pass 255 and carry into its neighbour. The
// division truncates: 255 and 0 with weights 2 and 1 over 3 give 170.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb, uint32_t div)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t ca = (a >> shift) & 255, cb = (b >> shift) & 255;
        out |= ((ca * wa + cb * wb) / div) << shift;
    }
    return out;
}

// The colour part of a block: 16 texels as 0x00RRGGBB, plus whether a
// texel is the transparent black of three-colour DXT1 blocks.
void DecodeColours(const uint8_t* block, bool dxt1, uint32_t rgb[16], bool clear[16])
{
    uint32_t c0 = block[0] | (block[1] << 8), c1 = block[2] | (block[3] << 8);
    uint32_t palette[4] = {Rgb565(c0), Rgb565(c1), 0, 0};
    // The order of the two raw 565 values selects the mode, and equal values mean three colours.
    // Formats other than DXT1 have four colours in either order.
    bool four = !dxt1 || c0 > c1;
    if (four) {
        palette[2] = Mix(palette[0], palette[1], 2, 1, 3);
        palette[3] = Mix(palette[0], palette[1], 1, 2, 3);
    } else {
        palette[2] = Mix(palette[0], palette[1], 1, 1, 2);
    }
    uint32_t indices = block[4] | (block[5] << 8) | (block[6] << 16) | (static_cast<uint32_t>(block[7]) << 24);
    for (int i = 0; i < 16; ++i) {
        uint32_t k = (indices >> (2 * i)) & 3;
        rgb[i] = palette[k];
        clear[i] = !four && k == 3;
    }
}

// With a0 above a1 the table gets six steps between them, so 255 and 0 give 218 at index 2.
// Otherwise it gets four steps, then the fixed values 0 and 255.
void DecodeInterpolatedAlpha(const uint8_t* block, uint8_t alpha[16])
{
    uint32_t a0 = block[0], a1 = block[1];
    uint32_t table[8] = {a0, a1};
    if (a0 > a1) {
        for (int i = 1; i < 7; ++i) {
            table[i + 1] = ((7 - i) * a0 + i * a1) / 7;
        }
    } else {
        for (int i = 1; i < 5; ++i) {
            table[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        }
        table[6] = 0;
        table[7] = 255;
    }
    // The 3-bit indices cross byte borders (texel 5 uses bits 15 to 17), so the six bytes are
    // joined into one number first.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) {
        bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    }
    for (int i = 0; i < 16; ++i) {
        alpha[i] = static_cast<uint8_t>(table[(bits >> (3 * i)) & 7]);
    }
}

} // namespace

std::vector<uint32_t> DxtDecode(D3DFORMAT format, const uint8_t* bits, uint32_t width, uint32_t height)
{
    std::vector<uint32_t> out(size_t(width) * height);
    const bool dxt1 = format == D3DFMT_DXT1;
    const bool explicitAlpha = format == D3DFMT_DXT2 || format == D3DFMT_DXT3;
    const uint32_t blockBytes = dxt1 ? 8 : 16;
    const uint32_t blocksWide = (width + 3) / 4;
    for (uint32_t by = 0; by < (height + 3) / 4; ++by) {
        for (uint32_t bx = 0; bx < blocksWide; ++bx) {
            const uint8_t* block = bits + (size_t(by) * blocksWide + bx) * blockBytes;
            uint8_t alpha[16];
            if (dxt1) {
                for (uint8_t& a : alpha) {
                    a = 255;
                }
            } else if (explicitAlpha) {
                for (int i = 0; i < 16; ++i) {
                    // Even texels sit in the low nibble. Times 17 spreads 0 to 15 over 0 to 255
                    // exactly.
                    uint32_t nibble = (block[i / 2] >> (4 * (i & 1))) & 15;
                    alpha[i] = static_cast<uint8_t>(nibble * 17);
                }
            } else {
                DecodeInterpolatedAlpha(block, alpha);
            }
            uint32_t rgb[16];
            bool clear[16];
            DecodeColours(dxt1 ? block : block + 8, dxt1, rgb, clear);
            for (int i = 0; i < 16; ++i) {
                uint32_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                if (x < width && y < height) {
                    out[size_t(y) * width + x] = clear[i] ? 0 : (static_cast<uint32_t>(alpha[i]) << 24) | rgb[i];
                }
            }
        }
    }
    return out;
}

std::vector<uint8_t> DxtEncode(D3DFORMAT format, const std::vector<uint32_t>& argb, uint32_t width, uint32_t height)
{
    const bool dxt1 = format == D3DFMT_DXT1;
    const bool explicitAlpha = format == D3DFMT_DXT2 || format == D3DFMT_DXT3;
    std::vector<uint8_t> out;
    out.reserve(size_t((width + 3) / 4) * ((height + 3) / 4) * (dxt1 ? 8 : 16));
    for (uint32_t by = 0; by < (height + 3) / 4; ++by) {
        for (uint32_t bx = 0; bx < (width + 3) / 4; ++bx) {
            uint8_t rgba[64];
            for (uint32_t i = 0; i < 16; ++i) {
                uint32_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                uint32_t c = argb[size_t(y < height ? y : height - 1) * width + (x < width ? x : width - 1)];
                rgba[i * 4 + 0] = static_cast<uint8_t>(c >> 16);
                rgba[i * 4 + 1] = static_cast<uint8_t>(c >> 8);
                rgba[i * 4 + 2] = static_cast<uint8_t>(c);
                rgba[i * 4 + 3] = static_cast<uint8_t>(c >> 24);
            }
            uint8_t block[16];
            if (dxt1) {
                stb_compress_dxt_block(block, rgba, 0, STB_DXT_NORMAL);
                out.insert(out.end(), block, block + 8);
            } else if (explicitAlpha) {
                for (int i = 0; i < 16; i += 2) {
                    // Two texels share a byte, the first in the low nibble as DxtDecode reads it:
                    // alphas 0xAB and 0xCD are stored as 0xCA.
                    out.push_back(static_cast<uint8_t>((rgba[i * 4 + 3] >> 4) | (rgba[i * 4 + 7] & 0xF0)));
                }
                stb_compress_dxt_block(block, rgba, 0, STB_DXT_NORMAL);
                out.insert(out.end(), block, block + 8);
            } else {
                // With the alpha flag set, stb_dxt writes 8 bytes of alpha and then 8 of colour,
                // hence the 16 bytes copied.
                stb_compress_dxt_block(block, rgba, 1, STB_DXT_NORMAL);
                out.insert(out.end(), block, block + 16);
            }
        }
    }
    return out;
}
