/*
 * Makes textures through the device, either empty or filled from a DDS image. The file-name entry
 * point reads the bytes and hands them to the in-memory one, which parses them, widens 24-bit
 * texels, creates the texture and then writes it level by level through FillLevel. Levels beyond
 * those in the file are computed from the last one copied. The parsed image only points at its
 * texels, so the input bytes, or the buffer of expanded ones, must stay alive until the last level
 * is written.
 */
#include "host/dx/D3DXTexture.h"

#include <cstring>
#include <vector>

#include "host/dx/DdsImage.h"
#include "host/dx/TexelCodec.h"
#include "host/os/HostFiles.h"

namespace {

// Copies one tightly packed level into the texture row by row, because the locked pitch may be
// larger than layout.rowBytes. For DXT formats a row is a row of blocks, so layout.rows and not
// the height bounds the loop.
HRESULT FillLevel(IDirect3DTexture8* texture, uint32_t level, const uint8_t* bits, const DdsLevel& layout)
{
    D3DLOCKED_RECT locked;
    HRESULT hr = texture->LockRect(level, &locked, nullptr, 0);
    if (FAILED(hr)) {
        return hr;
    }
    // The signed comparison turns away a negative pitch as well as one too short for a row; either
    // would put the copy outside the locked memory. The level is unlocked before leaving.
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

// A 24-bit picture becomes X8R8G8B8, as the platform's loader makes it (no
// device takes 24-bit textures): every level expanded into bytes, and the
// image's levels pointed at them.
void ExpandR8G8B8(DdsImage* image, std::vector<uint8_t>* bytes)
{
    // The whole size is summed before anything is written, because the levels will point into the
    // vector and a later growth would move its storage. Levels of 4x2, 2x1 and 1x1 need 32 + 8 + 4
    // = 44 bytes and start at 0, 32 and 40.
    size_t total = 0;
    for (uint32_t i = 0; i < image->levelCount; ++i) {
        total += size_t(image->levels[i].width) * image->levels[i].height * 4;
    }
    bytes->assign(total, 0);
    size_t at = 0;
    for (uint32_t i = 0; i < image->levelCount; ++i) {
        // A copy, since the entry in image->levels is replaced below while its old bits and row
        // size are still needed for reading.
        const DdsLevel from = image->levels[i];
        DdsLevel to = DdsLevelLayout(D3DFMT_X8R8G8B8, from.width, from.height);
        uint8_t* out = bytes->data() + at;
        for (uint32_t y = 0; y < from.rows; ++y) {
            const uint8_t* src = from.bits + size_t(y) * from.rowBytes;
            uint8_t* dst = out + size_t(y) * to.rowBytes;
            for (uint32_t x = 0; x < from.width; ++x) {
                dst[4 * x + 0] = src[3 * x + 0];
                dst[4 * x + 1] = src[3 * x + 1];
                dst[4 * x + 2] = src[3 * x + 2];
                // The fourth byte is the unused X channel, set to opaque so that it reads as full
                // alpha wherever it is taken for one.
                dst[4 * x + 3] = 0xFF;
            }
        }
        to.bits = out;
        image->levels[i] = to;
        at += to.size;
    }
    image->format = D3DFMT_X8R8G8B8;
}

} // namespace

HRESULT D3DXCreateTexture(IDirect3DDevice8* device, uint32_t width, uint32_t height, uint32_t mipLevels, uint32_t usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture)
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
    // A request for more levels than the size allows is cut to the full chain, which is 9 levels
    // for 256 by 256.
    uint32_t full = DdsFullMipCount(width, height);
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
    // Kept from before the expansion: the caller may ask for either the file's 24-bit format or
    // the expanded one, and info reports what the file held.
    const D3DFORMAT fileFormat = image.format;
    std::vector<uint8_t> expanded;
    if (image.format == D3DFMT_R8G8B8) {
        ExpandR8G8B8(&image, &expanded);
    }
    if (colorKey != 0 || (width != 0 && width != D3DX_DEFAULT && width != image.width) ||
        (height != 0 && height != D3DX_DEFAULT && height != image.height) ||
        (format != D3DFMT_UNKNOWN && format != image.format && format != fileFormat)) {
        return E_NOTIMPL;
    }
    uint32_t full = DdsFullMipCount(image.width, image.height);
    uint32_t levels = (mipLevels == 0 || mipLevels == D3DX_DEFAULT || mipLevels > full) ? full : mipLevels;

    IDirect3DTexture8* tex = nullptr;
    HRESULT hr = device->CreateTexture(image.width, image.height, levels, usage, image.format, pool, &tex);
    if (FAILED(hr)) {
        return hr;
    }
    // The smaller of the two counts. A caller asking for fewer levels than the file has gets the
    // largest ones, and the rest of the file is ignored.
    uint32_t fromFile = levels < image.levelCount ? levels : image.levelCount;
    for (uint32_t i = 0; i < fromFile && SUCCEEDED(hr); ++i) {
        hr = FillLevel(tex, i, image.levels[i].bits, image.levels[i]);
    }
    if (SUCCEEDED(hr) && levels > fromFile) {
        // The levels the file lacks, made from its smallest one.
        DdsLevel previous = image.levels[fromFile - 1];
        // Decoded once and then carried from level to level as ARGB. Each new level is halved from
        // these texels and not from encoded bits, so DXT losses do not add up down the chain.
        std::vector<uint32_t> argb = TexelDecodeLevel(image.format, previous.bits, previous);
        for (uint32_t i = fromFile; i < levels && SUCCEEDED(hr); ++i) {
            // Halves each side but stops at 1. A file with 8x8 and 4x4 levels and a full chain of
            // 4 gets 2x2 and 1x1 made here.
            DdsLevel layout = DdsLevelLayout(image.format, previous.width > 1 ? previous.width / 2 : 1,
                                             previous.height > 1 ? previous.height / 2 : 1);
            argb = TexelHalveLevel(argb, previous.width, previous.height, layout.width, layout.height);
            std::vector<uint8_t> bits = TexelEncodeLevel(image.format, argb, layout);
            hr = FillLevel(tex, i, bits.data(), layout);
            previous = layout;
        }
    }
    // One exit for a failure in either loop. The half-filled texture is released and the caller's
    // pointer stays null.
    if (FAILED(hr)) {
        tex->Release();
        return hr;
    }
    if (info) {
        info->Width = image.width;
        info->Height = image.height;
        info->Depth = 1;
        // The number of levels found in the file, which can differ from the number the texture
        // has.
        info->MipLevels = image.levelCount;
        info->Format = fileFormat;
    }
    *texture = tex;
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice8* device, const char* fileName, uint32_t width, uint32_t height,
                                     uint32_t mipLevels, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                     uint32_t filter, uint32_t mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                     void* palette, IDirect3DTexture8** texture)
{
    // Cleared here too, because a failed read returns before the in-memory function could do it. A
    // null texture pointer is left for that function to refuse.
    if (texture) {
        *texture = nullptr;
    }
    std::vector<uint8_t> file;
    if (!fileName || !HostReadFile(fileName, file, HOST_MAX_FILE_BYTES)) {
        return D3DERR_NOTFOUND;
    }
    HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(device, file.data(), file.size(), width, height, mipLevels, usage,
                                                     format, pool, filter, mipFilter, colorKey, info, palette, texture);
    if (FAILED(hr)) {
        HostNoteFileProblem(fileName, "no texture could be made of it");
    }
    return hr;
}
