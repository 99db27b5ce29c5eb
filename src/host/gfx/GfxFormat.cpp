/*
 * Describes the storage of each supported format and converts texels to and from 32-bit ARGB, with
 * alpha in the top byte. GfxGetFormatInfo is the single table behind the pitch, row, size and kind
 * functions, and GfxDecodeLevel uses it to choose between a straight copy, a texel loop and DXT
 * block decoding. There is no shared state. A new uncompressed colour format needs a table entry
 * and also a case in both texel converters, whose defaults do not convert.
 */
#include "host/gfx/GfxFormat.h"

#include <cstring>

GfxFormatInfo GfxGetFormatInfo(D3DFORMAT format)
{
    // The values follow the order of GfxFormatInfo: known, compressed, bytesPerUnit, hasAlpha,
    // depth.
    switch (format) {
    case D3DFMT_A8R8G8B8:
        return {true, false, 4, true, false};
    case D3DFMT_X8R8G8B8:
        return {true, false, 4, false, false};
    case D3DFMT_R5G6B5:
        return {true, false, 2, false, false};
    case D3DFMT_X1R5G5B5:
        return {true, false, 2, false, false};
    case D3DFMT_A1R5G5B5:
        return {true, false, 2, true, false};
    case D3DFMT_A4R4G4B4:
        return {true, false, 2, true, false};
    case D3DFMT_DXT1:
        // Eight bytes cover 16 texels. Alpha counts as present because a block can hold a
        // transparent entry.
        return {true, true, 8, true, false};
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
        // Each block is 8 bytes of alpha followed by 8 bytes of colour.
        return {true, true, 16, true, false};
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
        return {true, false, 2, false, true};
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D32:
        return {true, false, 4, false, true};
    default:
        return {};
    }
}

bool GfxIsTextureFormat(D3DFORMAT format)
{
    GfxFormatInfo info = GfxGetFormatInfo(format);
    return info.known && !info.depth;
}

bool GfxIsDepthFormat(D3DFORMAT format) { return GfxGetFormatInfo(format).depth; }

bool GfxIsBackBufferFormat(D3DFORMAT format)
{
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8 || format == D3DFMT_R5G6B5 ||
           format == D3DFMT_X1R5G5B5;
}

// Rows are packed without padding. A width of 5 gives 10 bytes in R5G6B5, and (5 + 3) / 4 = 2
// blocks or 16 bytes in DXT1.
uint32_t GfxLevelPitch(D3DFORMAT format, uint32_t width)
{
    GfxFormatInfo info = GfxGetFormatInfo(format);
    if (!info.known) {
        return 0;
    }
    if (info.compressed) {
        return ((width + 3) / 4) * info.bytesPerUnit;
    }
    return width * info.bytesPerUnit;
}

// Block formats round up, so a level 1 or 2 texels high still has one row of blocks. An unknown
// format returns the height, but GfxLevelSize is 0 all the same because its pitch is 0.
uint32_t GfxLevelRows(D3DFORMAT format, uint32_t height)
{
    return GfxGetFormatInfo(format).compressed ? (height + 3) / 4 : height;
}

uint32_t GfxLevelSize(D3DFORMAT format, uint32_t width, uint32_t height)
{
    return GfxLevelPitch(format, width) * GfxLevelRows(format, height);
}

// Widens a channel to 8 bits by repeating its top bits at the bottom, so that full scale reaches
// 255: for 5 bits, 31 gives 248 | 7 = 255 and 16 gives 128 | 4 = 132. Multiplying by 17 does the
// same for 4 bits. The value must already be masked to its width.
static uint32_t Expand(uint32_t v, int bits)
{
    switch (bits) {
    case 1:
        return v ? 255 : 0;
    case 4:
        return v * 17;
    case 5:
        return (v << 3) | (v >> 2);
    case 6:
        return (v << 2) | (v >> 4);
    default:
        return v;
    }
}

uint32_t GfxTexelToArgb(D3DFORMAT format, const uint8_t* t)
{
    // Built low byte first whatever the host's byte order. It is read for every format, so t must
    // point at two readable bytes at least.
    uint32_t v16 = static_cast<uint32_t>(t[0]) | (static_cast<uint32_t>(t[1]) << 8);
    switch (format) {
    case D3DFMT_A8R8G8B8: {
        uint32_t v;
        std::memcpy(&v, t, 4);
        return v;
    }
    case D3DFMT_X8R8G8B8: {
        uint32_t v;
        std::memcpy(&v, t, 4);
        // The top byte of X8R8G8B8 carries no meaning, so it is forced to opaque.
        return v | 0xFF000000u;
    }
    case D3DFMT_R5G6B5:
        return 0xFF000000u | (Expand((v16 >> 11) & 31, 5) << 16) | (Expand((v16 >> 5) & 63, 6) << 8) |
               Expand(v16 & 31, 5);
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
        uint32_t a = format == D3DFMT_A1R5G5B5 ? Expand(v16 >> 15, 1) : 255;
        return (a << 24) | (Expand((v16 >> 10) & 31, 5) << 16) | (Expand((v16 >> 5) & 31, 5) << 8) |
               Expand(v16 & 31, 5);
    }
    case D3DFMT_A4R4G4B4:
        return (Expand(v16 >> 12, 4) << 24) | (Expand((v16 >> 8) & 15, 4) << 16) | (Expand((v16 >> 4) & 15, 4) << 8) |
               Expand(v16 & 15, 4);
    default:
        // Formats without a case, block and depth formats among them, read as opaque white.
        return 0xFFFFFFFFu;
    }
}

void GfxArgbToTexel(D3DFORMAT format, uint32_t argb, uint8_t* t)
{
    // Narrowing drops the low bits, which undoes Expand exactly: 132 >> 3 is 16 again.
    uint32_t a = argb >> 24, r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
    uint32_t v16 = 0;
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        // Alpha is stored even for X8R8G8B8; GfxTexelToArgb replaces it when reading.
        std::memcpy(t, &argb, 4);
        return;
    case D3DFMT_R5G6B5:
        v16 = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
        break;
    case D3DFMT_X1R5G5B5:
        v16 = 0x8000u | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        break;
    case D3DFMT_A1R5G5B5:
        // One bit of alpha is kept, so 128 and above become opaque and 127 and below transparent.
        v16 = ((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        break;
    case D3DFMT_A4R4G4B4:
        v16 = ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
        break;
    default:
        // The texel is left unwritten for formats that have no case.
        return;
    }
    t[0] = static_cast<uint8_t>(v16);
    t[1] = static_cast<uint8_t>(v16 >> 8);
}

static uint32_t Rgb565(uint32_t c, uint32_t a)
{
    return (a << 24) | (Expand((c >> 11) & 31, 5) << 16) | (Expand((c >> 5) & 63, 6) << 8) | Expand(c & 31, 5);
}

// Decodes the 8 colour bytes of a block: two 5-6-5 end colours, then 32 bits holding a 2-bit
// palette index for each texel, row by row.
static void DecodeColourBlock(const uint8_t* b, bool dxt1, uint32_t out[16])
{
    uint32_t c0 = b[0] | (b[1] << 8), c1 = b[2] | (b[3] << 8);
    uint32_t p[4];
    p[0] = Rgb565(c0, 255);
    p[1] = Rgb565(c1, 255);
    // Blends the three colour channels with weights wx and wy over d, rounding down, and sets
    // alpha to opaque. Channels 255 and 0 with weights 2 and 1 over 3 give 170.
    auto mix = [](uint32_t x, uint32_t y, int wx, int wy, int d) {
        uint32_t r = 0;
        for (int s = 0; s < 24; s += 8) {
            uint32_t cx = (x >> s) & 255, cy = (y >> s) & 255;
            r |= ((cx * wx + cy * wy) / d) << s;
        }
        return r | 0xFF000000u;
    };
    // In DXT1 the order of the raw 16-bit end colours picks the palette. With c0 > c1 there are
    // two blends at thirds; otherwise there is one halfway blend and a transparent black. The
    // other DXT formats use the thirds in either order.
    if (!dxt1 || c0 > c1) {
        p[2] = mix(p[0], p[1], 2, 1, 3);
        p[3] = mix(p[0], p[1], 1, 2, 3);
    } else {
        p[2] = mix(p[0], p[1], 1, 1, 2);
        p[3] = 0x00000000u;
    }
    uint32_t bits = b[4] | (b[5] << 8) | (b[6] << 16) | (static_cast<uint32_t>(b[7]) << 24);
    for (int i = 0; i < 16; ++i) {
        // Texel i uses bits 2i and 2i + 1, so a first index byte of 0xE4 gives entries 0, 1, 2, 3
        // along the top row.
        out[i] = p[(bits >> (2 * i)) & 3];
    }
}

void GfxDecodeLevel(D3DFORMAT format, const uint8_t* data, uint32_t width, uint32_t height, uint32_t* out)
{
    GfxFormatInfo info = GfxGetFormatInfo(format);
    // out stays untouched for these formats, so a caller that wants defined values must fill it
    // beforehand.
    if (!info.known || info.depth) {
        return;
    }
    if (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) {
        // Stored as the ARGB words themselves (little endian).
        std::memcpy(out, data, static_cast<size_t>(width) * height * 4);
        if (format == D3DFMT_X8R8G8B8) {
            for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i)
                out[i] |= 0xFF000000u;
        }
        return;
    }
    if (!info.compressed) {
        uint32_t pitch = GfxLevelPitch(format, width);
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                out[y * width + x] = GfxTexelToArgb(format, data + y * pitch + x * info.bytesPerUnit);
            }
        }
        return;
    }
    // Partly filled blocks are stored whole. A 6x6 level has 2x2 blocks, and the first block of
    // the second row is number 2, at byte 32 in a 16-byte format.
    uint32_t bw = (width + 3) / 4, bh = (height + 3) / 4;
    for (uint32_t by = 0; by < bh; ++by) {
        for (uint32_t bx = 0; bx < bw; ++bx) {
            const uint8_t* block = data + (by * bw + bx) * info.bytesPerUnit;
            uint32_t texels[16];
            if (format == D3DFMT_DXT1) {
                DecodeColourBlock(block, true, texels);
            } else {
                DecodeColourBlock(block + 8, false, texels);
                if (format == D3DFMT_DXT2 || format == D3DFMT_DXT3) {
                    for (int i = 0; i < 16; ++i) {
                        // Two texels share a byte, the even one in the low half: texel 5 takes the
                        // high half of byte 2.
                        uint32_t a = (block[i / 2] >> ((i & 1) * 4)) & 15;
                        texels[i] = (texels[i] & 0xFFFFFFu) | (Expand(a, 4) << 24);
                    }
                } else {
                    uint32_t a0 = block[0], a1 = block[1], pal[8];
                    pal[0] = a0;
                    pal[1] = a1;
                    // With a0 > a1 the six remaining entries are blends in sevenths: 255 and 0
                    // give 218 for entry 2. Otherwise four blends in fifths are followed by fixed
                    // 0 and 255.
                    if (a0 > a1) {
                        for (int i = 1; i < 7; ++i)
                            pal[i + 1] = ((7 - i) * a0 + i * a1) / 7;
                    } else {
                        for (int i = 1; i < 5; ++i)
                            pal[i + 1] = ((5 - i) * a0 + i * a1) / 5;
                        pal[6] = 0;
                        pal[7] = 255;
                    }
                    // The 3-bit indices cross byte borders, so all 48 bits are gathered into one
                    // word first; texel 15 takes bits 45 to 47.
                    uint64_t bits = 0;
                    for (int i = 0; i < 6; ++i)
                        bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
                    for (int i = 0; i < 16; ++i) {
                        texels[i] = (texels[i] & 0xFFFFFFu) | (pal[(bits >> (3 * i)) & 7] << 24);
                    }
                }
            }
            for (int i = 0; i < 16; ++i) {
                uint32_t x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
                // Blocks at the right and bottom edges can reach past the level. At width 6 the
                // second block covers x 4 to 7, and 6 and 7 are dropped.
                if (x < width && y < height) {
                    out[y * width + x] = texels[i];
                }
            }
        }
    }
}
