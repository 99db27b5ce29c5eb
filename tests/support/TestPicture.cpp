/*
 * Packs ARGB pixels into 24-bit RGB, makes the folders the path needs, and has stb write the PNG;
 * true means stb reported success.
 */
#include "support/TestPicture.h"

#include <filesystem>
#include <system_error>

// try: one implementation
#include <stb/stb_image_write.h>

bool WriteTestPicture(const std::string& path, const std::vector<uint32_t>& argb, uint32_t width, uint32_t height)
{
    // Pixels beyond width * height are ignored; the cast makes the product size_t before it can
    // wrap at 32 bits.
    if (argb.size() < static_cast<size_t>(width) * height) {
        return false;
    }
    // The folder error is dropped.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        rgb[i * 3 + 0] = static_cast<uint8_t>(argb[i] >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(argb[i] >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(argb[i]);
    }
    return stbi_write_png(path.c_str(), static_cast<int>(width), static_cast<int>(height), 3, rgb.data(),
                          static_cast<int>(width * 3)) != 0;
}
