/*
 * Reads a DDS header and works out where each mip level lies in the bytes, without copying any
 * texels. DdsParse takes the pixel format from FormatOf, limits the level count to a full chain,
 * and walks the levels with DdsLevelLayout, checking each against the bytes left. The layout and
 * mip count functions do not depend on a file and also serve code that builds levels of its own.
 */
#include "host/dx/DdsImage.h"

namespace {

constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_RGB = 0x40;
constexpr uint32_t DDSCAPS2_CUBEMAP = 0x200;
constexpr uint32_t DDSCAPS2_VOLUME = 0x200000;

// Puts a little-endian value together byte by byte, so p needs no alignment and the host's byte
// order does not matter.
uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

struct MaskFormat {
    uint32_t bits, r, g, b, a;
    bool alpha;
    D3DFORMAT format;
};

// A row must match in bit count, colour masks and alpha flag together. The last mask counts only
// in rows with alpha.
const MaskFormat kMaskFormats[] = {
    {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, true, D3DFMT_A8R8G8B8},
    {32, 0xFF0000, 0xFF00, 0xFF, 0, false, D3DFMT_X8R8G8B8},
    {24, 0xFF0000, 0xFF00, 0xFF, 0, false, D3DFMT_R8G8B8},
    {16, 0xF800, 0x07E0, 0x001F, 0, false, D3DFMT_R5G6B5},
    {16, 0x7C00, 0x03E0, 0x001F, 0, false, D3DFMT_X1R5G5B5},
    {16, 0x7C00, 0x03E0, 0x001F, 0x8000, true, D3DFMT_A1R5G5B5},
    {16, 0x0F00, 0x00F0, 0x000F, 0xF000, true, D3DFMT_A4R4G4B4},
};

// Takes the 32-byte pixel format block inside the header. A FourCC flag decides alone: an unknown
// code gives D3DFMT_UNKNOWN even if RGB masks are present.
D3DFORMAT FormatOf(const uint8_t* pf)
{
    if (U32(pf) != 32) {
        return D3DFMT_UNKNOWN;
    }
    uint32_t flags = U32(pf + 4);
    if (flags & DDPF_FOURCC) {
        uint32_t cc = U32(pf + 8);
        const D3DFORMAT dxt[] = {D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3, D3DFMT_DXT4, D3DFMT_DXT5};
        for (D3DFORMAT f : dxt) {
            // The DXT values of D3DFORMAT are their FourCC codes, so the two compare directly.
            if (cc == static_cast<uint32_t>(f)) {
                return f;
            }
        }
        return D3DFMT_UNKNOWN;
    }
    if (!(flags & DDPF_RGB)) {
        return D3DFMT_UNKNOWN;
    }
    bool alpha = (flags & DDPF_ALPHAPIXELS) != 0;
    uint32_t bits = U32(pf + 12), r = U32(pf + 16), g = U32(pf + 20), b = U32(pf + 24), a = U32(pf + 28);
    for (const MaskFormat& m : kMaskFormats) {
        // The alpha mask is compared only when the alpha flag is set. A 32-bit file without the
        // flag is X8R8G8B8 whatever its mask field holds.
        if (m.bits == bits && m.r == r && m.g == g && m.b == b && m.alpha == alpha && (!alpha || m.a == a)) {
            return m.format;
        }
    }
    return D3DFMT_UNKNOWN;
}

} // namespace

bool DdsIsCompressed(D3DFORMAT format)
{
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT2 || format == D3DFMT_DXT3 || format == D3DFMT_DXT4 ||
           format == D3DFMT_DXT5;
}

// Each side halves, rounding down, and stays at 1 once there, so the longer side sets the count:
// 5x3 goes to 2x1 and 1x1, 3 levels.
uint32_t DdsFullMipCount(uint32_t width, uint32_t height)
{
    uint32_t levels = 1;
    while (width > 1 || height > 1) {
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        ++levels;
    }
    return levels;
}

DdsLevel DdsLevelLayout(D3DFORMAT format, uint32_t width, uint32_t height)
{
    DdsLevel level;
    level.width = width;
    level.height = height;
    if (DdsIsCompressed(format)) {
        // Sides round up to whole 4x4 blocks, of 8 bytes for DXT1 and 16 for the others. A 10x6
        // DXT1 level has 3 blocks a row, 24 bytes, in 2 block rows, 48 bytes in all; a 1x1 level
        // still takes a full block.
        level.rowBytes = (width + 3) / 4 * (format == D3DFMT_DXT1 ? 8u : 16u);
        level.rows = (height + 3) / 4;
    } else {
        uint32_t texel = (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) ? 4u
                         : format == D3DFMT_R8G8B8                                ? 3u
                                                                                  : 2u;
        level.rowBytes = width * texel;
        level.rows = height;
    }
    level.size = static_cast<size_t>(level.rowBytes) * level.rows;
    return level;
}

bool DdsParse(const uint8_t* bytes, size_t size, DdsImage* image)
{
    *image = DdsImage();
    if (!bytes || size < DDS_HEADER_BYTES || U32(bytes) != MakeFourCC('D', 'D', 'S', ' ') || U32(bytes + 4) != 124) {
        return false;
    }
    uint32_t flags = U32(bytes + 8);
    uint32_t height = U32(bytes + 12);
    uint32_t width = U32(bytes + 16);
    uint32_t mipCount = U32(bytes + 28);
    uint32_t caps2 = U32(bytes + 112);
    D3DFORMAT format = FormatOf(bytes + 76);
    if (format == D3DFMT_UNKNOWN || width == 0 || height == 0 || width > DDS_MAX_DIMENSION ||
        height > DDS_MAX_DIMENSION || (caps2 & (DDSCAPS2_CUBEMAP | DDSCAPS2_VOLUME))) {
        return false;
    }
    uint32_t levels = (flags & DDSD_MIPMAPCOUNT) && mipCount > 0 ? mipCount : 1;
    // A chain longer than down to 1 by 1 is cut there.
    uint32_t full = 1;
    for (uint32_t w = width, h = height; w > 1 || h > 1; ++full) {
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    // Also keeps the array in range: the largest side allowed, 16384, gives 15 levels, which is
    // DDS_MAX_LEVELS.
    if (levels > full) {
        levels = full;
    }
    size_t at = DDS_HEADER_BYTES;
    uint32_t w = width, h = height;
    for (uint32_t i = 0; i < levels; ++i) {
        DdsLevel level = DdsLevelLayout(format, w, h);
        // The offset never passes size, as the header length was checked first and each level
        // before it was added, so the subtraction cannot wrap. An 8x8 DXT1 chain of 4 levels
        // starts at 128, 160, 168 and 176 and ends at 184.
        if (level.size > size - at) {
            return false;
        }
        level.bits = bytes + at;
        at += level.size;
        image->levels[i] = level;
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    // Filled in only after every level has fitted, so a failed parse leaves levelCount at 0.
    image->width = width;
    image->height = height;
    image->format = format;
    image->levelCount = levels;
    return true;
}
