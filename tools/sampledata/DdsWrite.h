// A writer of DDS texture files for the generator and the tests: an ARGB
// picture, encoded in one of the texture formats the engine reads, with an
// optional mip chain made by 2x2 box filtering.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "ByteWrite.h"
#include "host/dx/DxtCodec.h"
#include "host/gfx/D3D8Types.h"

struct SampleImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> argb; // row by row, top row first, 0xAARRGGBB

    SampleImage() = default;
    SampleImage(uint32_t w, uint32_t h, uint32_t fill = 0) : width(w), height(h), argb(size_t(w) * h, fill) {}

    uint32_t& At(uint32_t x, uint32_t y) { return argb[size_t(y) * width + x]; }
    uint32_t At(uint32_t x, uint32_t y) const { return argb[size_t(y) * width + x]; }
};

namespace ddswrite {

constexpr uint32_t kDdsdCaps = 0x1, kDdsdHeight = 0x2, kDdsdWidth = 0x4, kDdsdPitch = 0x8;
constexpr uint32_t kDdsdPixelFormat = 0x1000, kDdsdMipMapCount = 0x20000, kDdsdLinearSize = 0x80000;
constexpr uint32_t kDdpfAlphaPixels = 0x1, kDdpfFourCC = 0x4, kDdpfRgb = 0x40;
constexpr uint32_t kCapsComplex = 0x8, kCapsTexture = 0x1000, kCapsMipMap = 0x400000;

inline bool IsCompressed(D3DFORMAT f)
{
    return f == D3DFMT_DXT1 || f == D3DFMT_DXT2 || f == D3DFMT_DXT3 || f == D3DFMT_DXT4 || f == D3DFMT_DXT5;
}

inline uint32_t BytesPerTexel(D3DFORMAT f)
{
    return (f == D3DFMT_A8R8G8B8 || f == D3DFMT_X8R8G8B8) ? 4 : 2;
}

// The next smaller level: each texel the average of up to four.
inline SampleImage HalfSize(const SampleImage& src)
{
    SampleImage dst(src.width > 1 ? src.width / 2 : 1, src.height > 1 ? src.height / 2 : 1);
    for (uint32_t y = 0; y < dst.height; ++y) {
        for (uint32_t x = 0; x < dst.width; ++x) {
            uint32_t sum[4] = {0, 0, 0, 0};
            uint32_t count = 0;
            for (uint32_t dy = 0; dy < 2; ++dy) {
                for (uint32_t dx = 0; dx < 2; ++dx) {
                    uint32_t sx = x * 2 + dx, sy = y * 2 + dy;
                    if (sx < src.width && sy < src.height) {
                        uint32_t c = src.At(sx, sy);
                        for (int k = 0; k < 4; ++k) {
                            sum[k] += (c >> (8 * k)) & 0xFF;
                        }
                        ++count;
                    }
                }
            }
            uint32_t c = 0;
            for (int k = 0; k < 4; ++k) {
                c |= ((sum[k] + count / 2) / count) << (8 * k);
            }
            dst.At(x, y) = c;
        }
    }
    return dst;
}

inline uint32_t Pack16(uint32_t argb, D3DFORMAT f)
{
    uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    switch (f) {
    case D3DFMT_R5G6B5:
        return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    case D3DFMT_X1R5G5B5:
        return 0x8000 | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case D3DFMT_A1R5G5B5:
        return (a >= 128 ? 0x8000u : 0u) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    default: // D3DFMT_A4R4G4B4
        return ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
    }
}

inline void EncodeLevel(Bytes& out, const SampleImage& img, D3DFORMAT f)
{
    if (!IsCompressed(f)) {
        for (uint32_t c : img.argb) {
            if (f == D3DFMT_A8R8G8B8) {
                PutU32(out, c);
            } else if (f == D3DFMT_X8R8G8B8) {
                PutU32(out, c | 0xFF000000u);
            } else {
                PutU16(out, Pack16(c, f));
            }
        }
        return;
    }
    // DXT2 and DXT4 hold premultiplied colours.
    std::vector<uint32_t> argb = img.argb;
    if (f == D3DFMT_DXT2 || f == D3DFMT_DXT4) {
        for (uint32_t& c : argb) {
            uint32_t a = c >> 24;
            uint32_t r = ((c >> 16) & 0xFF) * a / 255, g = ((c >> 8) & 0xFF) * a / 255, b = (c & 0xFF) * a / 255;
            c = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    std::vector<uint8_t> blocks = DxtEncode(f, argb, img.width, img.height);
    out.insert(out.end(), blocks.begin(), blocks.end());
}

inline uint32_t LevelBytes(uint32_t w, uint32_t h, D3DFORMAT f)
{
    if (IsCompressed(f)) {
        return ((w + 3) / 4) * ((h + 3) / 4) * (f == D3DFMT_DXT1 ? 8u : 16u);
    }
    return w * h * BytesPerTexel(f);
}

} // namespace ddswrite

// The number of levels of a full mip chain down to 1 by 1.
inline int DdsFullMipCount(uint32_t width, uint32_t height)
{
    int levels = 1;
    while (width > 1 || height > 1) {
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        ++levels;
    }
    return levels;
}

// A DDS file of the image in the format, with mipLevels levels (0, or more
// than the full chain: the full chain down to 1 by 1).
inline Bytes EncodeDds(const SampleImage& image, D3DFORMAT format, int mipLevels = 1)
{
    using namespace ddswrite;
    int full = DdsFullMipCount(image.width, image.height);
    int levels = (mipLevels < 1 || mipLevels > full) ? full : mipLevels;
    const bool compressed = IsCompressed(format);

    Bytes out;
    out.reserve(128 + LevelBytes(image.width, image.height, format) * 2);
    PutU32(out, 0x20534444); // "DDS "
    PutU32(out, 124);
    uint32_t flags = kDdsdCaps | kDdsdHeight | kDdsdWidth | kDdsdPixelFormat;
    flags |= compressed ? kDdsdLinearSize : kDdsdPitch;
    if (levels > 1) {
        flags |= kDdsdMipMapCount;
    }
    PutU32(out, flags);
    PutU32(out, image.height);
    PutU32(out, image.width);
    PutU32(out, compressed ? LevelBytes(image.width, image.height, format) : image.width * BytesPerTexel(format));
    PutU32(out, 0);                                    // depth
    PutU32(out, levels > 1 ? uint32_t(levels) : 0u);   // mip map count
    for (int i = 0; i < 11; ++i) {
        PutU32(out, 0);
    }
    // Pixel format.
    PutU32(out, 32);
    if (compressed) {
        PutU32(out, kDdpfFourCC);
        PutU32(out, static_cast<uint32_t>(format));
        for (int i = 0; i < 5; ++i) {
            PutU32(out, 0);
        }
    } else {
        uint32_t bits = BytesPerTexel(format) * 8, r = 0, g = 0, b = 0, a = 0;
        switch (format) {
        case D3DFMT_A8R8G8B8: r = 0xFF0000; g = 0xFF00; b = 0xFF; a = 0xFF000000u; break;
        case D3DFMT_X8R8G8B8: r = 0xFF0000; g = 0xFF00; b = 0xFF; break;
        case D3DFMT_R5G6B5: r = 0xF800; g = 0x07E0; b = 0x001F; break;
        case D3DFMT_X1R5G5B5: r = 0x7C00; g = 0x03E0; b = 0x001F; break;
        case D3DFMT_A1R5G5B5: r = 0x7C00; g = 0x03E0; b = 0x001F; a = 0x8000; break;
        default: r = 0x0F00; g = 0x00F0; b = 0x000F; a = 0xF000; break; // A4R4G4B4
        }
        PutU32(out, kDdpfRgb | (a ? kDdpfAlphaPixels : 0u));
        PutU32(out, 0);
        PutU32(out, bits);
        PutU32(out, r);
        PutU32(out, g);
        PutU32(out, b);
        PutU32(out, a);
    }
    PutU32(out, kCapsTexture | (levels > 1 ? kCapsComplex | kCapsMipMap : 0u));
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0); // reserved

    SampleImage level = image;
    for (int i = 0; i < levels; ++i) {
        if (i > 0) {
            level = HalfSize(level);
        }
        EncodeLevel(out, level, format);
    }
    return out;
}
