// Pictures the GL tests leave in the build folder for a person to look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes ARGB pixels, rows top down, as an RGB PNG; false on failure.
bool WritePngPicture(const std::string& path, const std::vector<uint32_t>& argb, uint32_t width, uint32_t height);
