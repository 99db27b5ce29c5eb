/*
 * Packs the colour bytes of ARGB pixels tightly, three per pixel, and hands them to stb to be
 * written as a PNG.
 */
#include "support/PngWrite.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

bool WritePngPicture(const std::string& path, const std::vector<uint32_t>& argb, uint32_t width, uint32_t height)
{
    // Refuses empty pictures and short buffers; surplus pixels are ignored.
    if (argb.size() < size_t(width) * height || width == 0 || height == 0) return false;
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        // Alpha is dropped: 0x80FF4020 becomes FF, 40, 20.
        rgb[3 * i] = static_cast<uint8_t>(argb[i] >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(argb[i] >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(argb[i]);
    }
    return stbi_write_png(path.c_str(), static_cast<int>(width), static_cast<int>(height), 3, rgb.data(),
                          static_cast<int>(width) * 3) != 0;
}
