// A writer of DDS texture files for the generator and the tests: an ARGB
// picture, encoded in one of the texture formats the engine reads, with an
// optional mip chain made by 2x2 box filtering (the texture loader's own
// texel codec and filter).
#pragma once

#include <cstdint>
#include <vector>

#include "ByteWrite.h"
#include "host/dx/DdsImage.h"
#include "host/dx/TexelCodec.h"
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

// DXT2 and DXT4 hold premultiplied colours.
inline std::vector<uint32_t> Premultiplied(std::vector<uint32_t> argb)
{
    for (uint32_t& c : argb) {
        uint32_t a = c >> 24;
        uint32_t r = ((c >> 16) & 0xFF) * a / 255, g = ((c >> 8) & 0xFF) * a / 255, b = (c & 0xFF) * a / 255;
        c = (a << 24) | (r << 16) | (g << 8) | b;
    }
    return argb;
}

} // namespace ddswrite

// A DDS file of the image in the format, with mipLevels levels (0, or more
// than the full chain: the full chain down to 1 by 1).
inline Bytes EncodeDds(const SampleImage& image, D3DFORMAT format, int mipLevels = 1)
{
    using namespace ddswrite;
    const int full = static_cast<int>(DdsFullMipCount(image.width, image.height));
    const int levels = (mipLevels < 1 || mipLevels > full) ? full : mipLevels;
    const bool compressed = DdsIsCompressed(format);
    const DdsLevel top = DdsLevelLayout(format, image.width, image.height);

    Bytes out;
    out.reserve(DDS_HEADER_BYTES + top.size * 2);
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
    PutU32(out, compressed ? static_cast<uint32_t>(top.size) : top.rowBytes);
    PutU32(out, 0);                                  // depth
    PutU32(out, levels > 1 ? uint32_t(levels) : 0u); // mip map count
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
        uint32_t bits = top.rowBytes / image.width * 8, r = 0, g = 0, b = 0, a = 0;
        switch (format) {
        case D3DFMT_A8R8G8B8:
            r = 0xFF0000;
            g = 0xFF00;
            b = 0xFF;
            a = 0xFF000000u;
            break;
        case D3DFMT_X8R8G8B8:
            r = 0xFF0000;
            g = 0xFF00;
            b = 0xFF;
            break;
        case D3DFMT_R5G6B5:
            r = 0xF800;
            g = 0x07E0;
            b = 0x001F;
            break;
        case D3DFMT_X1R5G5B5:
            r = 0x7C00;
            g = 0x03E0;
            b = 0x001F;
            break;
        case D3DFMT_A1R5G5B5:
            r = 0x7C00;
            g = 0x03E0;
            b = 0x001F;
            a = 0x8000;
            break;
        default:
            r = 0x0F00;
            g = 0x00F0;
            b = 0x000F;
            a = 0xF000;
            break; // A4R4G4B4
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

    std::vector<uint32_t> argb = image.argb;
    DdsLevel layout = top;
    for (int i = 0; i < levels; ++i) {
        if (i > 0) {
            DdsLevel next = DdsLevelLayout(format, layout.width > 1 ? layout.width / 2 : 1,
                                           layout.height > 1 ? layout.height / 2 : 1);
            argb = TexelHalveLevel(argb, layout.width, layout.height, next.width, next.height);
            layout = next;
        }
        bool premultiply = format == D3DFMT_DXT2 || format == D3DFMT_DXT4;
        Bytes bits = TexelEncodeLevel(format, premultiply ? Premultiplied(argb) : argb, layout);
        out.insert(out.end(), bits.begin(), bits.end());
    }
    return out;
}
