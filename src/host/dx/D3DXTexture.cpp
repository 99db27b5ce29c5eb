#include "host/dx/D3DXTexture.h"

#include <cstring>
#include <vector>

#include "host/dx/DdsImage.h"
#include "host/dx/DxtCodec.h"
#include "host/os/HostFiles.h"

namespace {

uint32_t FullChain(uint32_t w, uint32_t h)
{
    uint32_t levels = 1;
    while (w > 1 || h > 1) {
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        ++levels;
    }
    return levels;
}

// Texels of the uncompressed formats as 0xAARRGGBB and back.
uint32_t Expand(uint32_t v, uint32_t bits)
{
    return bits == 1 ? (v ? 255u : 0u) : bits == 4 ? v * 17u : bits == 5 ? (v << 3) | (v >> 2) : (v << 2) | (v >> 4);
}

uint32_t ReadTexel(const uint8_t* p, D3DFORMAT f)
{
    if (f == D3DFMT_A8R8G8B8 || f == D3DFMT_X8R8G8B8) {
        uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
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
        v = (a >= 128 ? 0x8000u : 0u) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        break;
    default:
        v = ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
        break;
    }
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// A level's texels as 0xAARRGGBB.
std::vector<uint32_t> DecodeLevel(D3DFORMAT f, const uint8_t* bits, const DdsLevel& layout)
{
    if (DdsIsCompressed(f)) {
        return DxtDecode(f, bits, layout.width, layout.height);
    }
    std::vector<uint32_t> argb(size_t(layout.width) * layout.height);
    uint32_t texel = layout.rowBytes / layout.width;
    for (uint32_t y = 0; y < layout.height; ++y) {
        for (uint32_t x = 0; x < layout.width; ++x) {
            argb[size_t(y) * layout.width + x] = ReadTexel(bits + size_t(y) * layout.rowBytes + x * texel, f);
        }
    }
    return argb;
}

std::vector<uint8_t> EncodeLevel(D3DFORMAT f, const std::vector<uint32_t>& argb, const DdsLevel& layout)
{
    if (DdsIsCompressed(f)) {
        return DxtEncode(f, argb, layout.width, layout.height);
    }
    std::vector<uint8_t> bits(layout.size);
    uint32_t texel = layout.rowBytes / layout.width;
    for (uint32_t y = 0; y < layout.height; ++y) {
        for (uint32_t x = 0; x < layout.width; ++x) {
            WriteTexel(&bits[size_t(y) * layout.rowBytes + x * texel], f, argb[size_t(y) * layout.width + x]);
        }
    }
    return bits;
}

// The next level down: each texel the average of the two by two above it.
std::vector<uint32_t> HalveLevel(const std::vector<uint32_t>& src, uint32_t w, uint32_t h, uint32_t nw, uint32_t nh)
{
    std::vector<uint32_t> dst(size_t(nw) * nh);
    for (uint32_t y = 0; y < nh; ++y) {
        for (uint32_t x = 0; x < nw; ++x) {
            uint32_t sum[4] = {0, 0, 0, 0}, count = 0;
            for (uint32_t dy = 0; dy < 2; ++dy) {
                for (uint32_t dx = 0; dx < 2; ++dx) {
                    uint32_t sx = x * 2 + dx, sy = y * 2 + dy;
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
                c |= ((sum[k] + count / 2) / count) << (8 * k);
            }
            dst[size_t(y) * nw + x] = c;
        }
    }
    return dst;
}

HRESULT FillLevel(IDirect3DTexture8* texture, uint32_t level, const uint8_t* bits, const DdsLevel& layout)
{
    D3DLOCKED_RECT locked;
    HRESULT hr = texture->LockRect(level, &locked, nullptr, 0);
    if (FAILED(hr)) {
        return hr;
    }
    if (!locked.pBits || locked.Pitch < static_cast<int32_t>(layout.rowBytes)) {
        texture->UnlockRect(level);
        return D3DERR_INVALIDCALL;
    }
    uint8_t* dst = static_cast<uint8_t*>(locked.pBits);
    for (uint32_t row = 0; row < layout.rows; ++row) {
        std::memcpy(dst + size_t(row) * static_cast<uint32_t>(locked.Pitch), bits + size_t(row) * layout.rowBytes,
                    layout.rowBytes);
    }
    return texture->UnlockRect(level);
}

} // namespace

HRESULT D3DXCreateTexture(IDirect3DDevice8* device, uint32_t width, uint32_t height, uint32_t mipLevels,
                          uint32_t usage, D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture)
{
    if (!device || !texture) {
        return D3DERR_INVALIDCALL;
    }
    *texture = nullptr;
    if (width == 0 || width == D3DX_DEFAULT) {
        width = 256;
    }
    if (height == 0 || height == D3DX_DEFAULT) {
        height = 256;
    }
    uint32_t full = FullChain(width, height);
    if (mipLevels == 0 || mipLevels == D3DX_DEFAULT || mipLevels > full) {
        mipLevels = full;
    }
    return device->CreateTexture(width, height, mipLevels, usage, format, pool, texture);
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* device, const void* data, size_t size, uint32_t width,
                                            uint32_t height, uint32_t mipLevels, uint32_t usage, D3DFORMAT format,
                                            D3DPOOL pool, uint32_t filter, uint32_t mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* info, void* palette, IDirect3DTexture8** texture)
{
    if (!device || !texture) {
        return D3DERR_INVALIDCALL;
    }
    *texture = nullptr;
    DdsImage image;
    if (!data || !DdsParse(static_cast<const uint8_t*>(data), size, &image)) {
        return D3DERR_INVALIDCALL;
    }
    if (colorKey != 0 || (width != 0 && width != D3DX_DEFAULT && width != image.width) ||
        (height != 0 && height != D3DX_DEFAULT && height != image.height) ||
        (format != D3DFMT_UNKNOWN && format != image.format)) {
        return E_NOTIMPL;
    }
    uint32_t full = FullChain(image.width, image.height);
    uint32_t levels = (mipLevels == 0 || mipLevels == D3DX_DEFAULT || mipLevels > full) ? full : mipLevels;

    IDirect3DTexture8* tex = nullptr;
    HRESULT hr = device->CreateTexture(image.width, image.height, levels, usage, image.format, pool, &tex);
    if (FAILED(hr)) {
        return hr;
    }
    uint32_t fromFile = levels < image.levelCount ? levels : image.levelCount;
    for (uint32_t i = 0; i < fromFile && SUCCEEDED(hr); ++i) {
        hr = FillLevel(tex, i, image.levels[i].bits, image.levels[i]);
    }
    if (SUCCEEDED(hr) && levels > fromFile) {
        // The levels the file lacks, made from its smallest one.
        DdsLevel previous = image.levels[fromFile - 1];
        std::vector<uint32_t> argb = DecodeLevel(image.format, previous.bits, previous);
        for (uint32_t i = fromFile; i < levels && SUCCEEDED(hr); ++i) {
            DdsLevel layout = DdsLevelLayout(image.format, previous.width > 1 ? previous.width / 2 : 1,
                                             previous.height > 1 ? previous.height / 2 : 1);
            argb = HalveLevel(argb, previous.width, previous.height, layout.width, layout.height);
            std::vector<uint8_t> bits = EncodeLevel(image.format, argb, layout);
            hr = FillLevel(tex, i, bits.data(), layout);
            previous = layout;
        }
    }
    if (FAILED(hr)) {
        tex->Release();
        return hr;
    }
    if (info) {
        info->Width = image.width;
        info->Height = image.height;
        info->Depth = 1;
        info->MipLevels = image.levelCount;
        info->Format = image.format;
    }
    *texture = tex;
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice8* device, const char* fileName, uint32_t width, uint32_t height,
                                     uint32_t mipLevels, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                     uint32_t filter, uint32_t mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                     void* palette, IDirect3DTexture8** texture)
{
    if (texture) {
        *texture = nullptr;
    }
    std::vector<uint8_t> file;
    if (!fileName || !HostReadFile(fileName, file, HOST_MAX_FILE_BYTES)) {
        return D3DERR_NOTFOUND;
    }
    return D3DXCreateTextureFromFileInMemoryEx(device, file.data(), file.size(), width, height, mipLevels, usage,
                                               format, pool, filter, mipFilter, colorKey, info, palette, texture);
}
